// How far an element's panel nodes lie from the contour its point table
// describes: the distance of every node from the contour's own curve (a
// chord-length spline through the rows), relative to that curve's
// half-thickness at the node's x; and the curve's foremost point.
#include "solver/panel/node_offset.h"

#include <cmath>
#include <cstdio>

#include "solver/panel/splines.h"

namespace sorvane {

// kNodeOffsetBound, measured again with the contour's own half-thickness as
// the denominator (the nodes' own spread, taken before, is the larger
// wherever the nodes bulge out: NACA 2412 at 160 panels on 81 points a
// surface 8.4 % against 6.5 %, the main element of examples/main_flap.dat
// 3.5 % against 3.2 %). On 270 generated NACA tables (1408 to 6412, 60 to
// 160 cosine-spaced stations a surface with the nose row at the mean line's
// leading edge, 80 to 240 panels) at 0 to 10 degrees, nodes about the nose
// row against the same table's nodes placed on its contour's nose: the Cp
// of the panels within 0.05 chords of the nose turns more often about the
// nose row from 9.4 % on at 0 degrees, from 6.8 % at 2, from 2.5 % at 4,
// from 2.3 % at 6 and from 1.0 % at 8 and 10 degrees; two of them
// (NACA 2408 and 6412 on 160 stations, 200 panels, at 6 and at 8 and 10
// degrees) do so with every node within the table's resolution, the nose
// node lying at the row instead of the contour's foremost point. So no bound
// on this ratio keeps every nose Cp monotone at every incidence. 4 % keeps
// every case whose nodes it passed before as it was, and on the matrices of
// tools/bl_matrix.py the cases beyond it are exactly those it remarked on
// before (80 of 1,032 and 150 of 1,950 low-Reynolds-number cases, NACA 2412
// and 2415); their nodes are placed on the contour's nose, where the lowest
// Cp had grown with the panel count (NACA 2412 at 6 degrees on 81 points a
// surface: -2.92 at 160 panels, -3.93 at 240; now -2.50 and -2.51).
//
// kResolutionMultiple. The table's points are known to half a unit of its
// last decimal in x and in y, 0.7 units in distance, and a cubic spline
// through them carries that between the rows with a factor below 2: curves
// through the same rows cannot be told apart much closer than 1.5 units.
// Rounding NACA 00xx tables of 40 to 100 stations a surface from eight
// decimals to four, five or six moved the measured distance of any node by
// at most 0.15 units; 3 units leave room for tables less smooth than
// those. The node next to the trailing edge of mh150.dat (seven decimals)
// lies 2.1 units off at 160 panels, 1.3 at 200, 0.95 at 240.
//
// The last interval of a branch. Behind the last row before the trailing
// edge the table states the contour's thickness only at that row and at
// the edge, where on a closed edge it is zero; the node's spline (natural in
// t = +-sqrt(x)) and the contour's own curve (natural in the chord length)
// end differently there, and their distance shrinks towards the edge only
// as fast as the thickness does, so that the ratio tends to that of two end
// slopes at every panel count. On mh150.dat, a thin cusp whose last
// interval is 0.014 chords long, the last node lies 9.5e-8 to 7.2e-7
// chords off, 6.5 to 7.8 % of the half-thickness at its x at 80 to 240
// panels, while no node ahead of that interval exceeds 1.5 %; on NACA
// tables, whose edge is a wedge, the last nodes stay below 0.03 %. Behind
// the last row the half-thickness is therefore taken as no less than at
// that row, the last thickness the table states: mh150's last nodes then
// come to 1.4 % at most.

namespace {

// A point of the chord-length spline with its first and second derivatives
// in the running length, on interval r (rows r and r+1).
struct CurvePoint {
  double x, y, dx, dy, ddx, ddy;
};
CurvePoint curve_at(const double* XP, const double* YP, const NodeOffsetWork& w, int r,
                    double s) {
  CurvePoint p{};
  SPLINE_EVAL(2, w.S + r, XP + r, w.MX + r, s, p.x, p.dx, p.ddx);
  SPLINE_EVAL(2, w.S + r, YP + r, w.MY + r, s, p.y, p.dy, p.ddy);
  return p;
}

// The point of interval r of the curve nearest to (px, py): Newton's method
// on the squared distance in the running length, from the projection onto
// the interval's chord, kept within the interval.
struct Nearest {
  double d2;          // squared distance
  bool first, last;   // at the interval's first or last row
};
Nearest nearest_on(const double* XP, const double* YP, const NodeOffsetWork& w, int r,
                   double px, double py) {
  const double sa = w.S[r], sb = w.S[r + 1];
  const double cx = XP[r + 1] - XP[r], cy = YP[r + 1] - YP[r];
  const double cc = cx * cx + cy * cy;
  double u = cc > 0.0 ? ((px - XP[r]) * cx + (py - YP[r]) * cy) / cc : 0.0;
  u = std::fmin(1.0, std::fmax(0.0, u));
  double s = sa + u * (sb - sa);
  for (int pass = 0; pass < 8; ++pass) {
    const CurvePoint p = curve_at(XP, YP, w, r, s);
    const double ex = p.x - px, ey = p.y - py;
    const double g = ex * p.dx + ey * p.dy;
    const double tt = p.dx * p.dx + p.dy * p.dy;
    double h = tt + ex * p.ddx + ey * p.ddy;
    if (!(h > 0.0)) h = tt;
    if (!(h > 0.0)) break;
    const double next = std::fmin(sb, std::fmax(sa, s - g / h));
    const double step = std::fabs(next - s);
    s = next;
    if (step <= 1e-12 * (sb - sa)) break;
  }
  const CurvePoint p = curve_at(XP, YP, w, r, s);
  return {(p.x - px) * (p.x - px) + (p.y - py) * (p.y - py), s == sa, s == sb};
}

// The interval lo..lo+1 of a run of values v[first..last] that holds x,
// for values that rise (rising) or fall along the run; the end interval
// when x lies beyond the run.
int bracket(const double* v, int first, int last, double x, bool rising) {
  int lo = first, hi = last;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if ((v[mid] <= x) == rising) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo;
}

// The smallest x of interval r of the curve, where it lies inside the
// interval (x' = 0 with x'' > 0); false when x is smallest at a row.
// x'(B), B = s - S[r], is a quadratic: a B^2 + b B + c = 0 with the
// coefficients below (the spline's slope formula times 2H).
bool interval_minimum(const double* XP, const double* YP, const NodeOffsetWork& w, int r,
                      double* s, double* x, double* y) {
  const double H = w.S[r + 1] - w.S[r];
  const double m0 = w.MX[r], m1 = w.MX[r + 1];
  const double a = m1 - m0, b = 2.0 * m0 * H,
               c = 2.0 * (XP[r + 1] - XP[r]) - H * H * (2.0 * m0 + m1) / 3.0;
  double roots[2];
  int count = 0;
  if (std::fabs(a) <= 1e-14 * (std::fabs(b) / H + std::fabs(c) / (H * H))) {
    if (b != 0.0) roots[count++] = -c / b;
  } else {
    const double disc = b * b - 4.0 * a * c;
    if (disc >= 0.0) {
      const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
      roots[count++] = q / a;
      if (q != 0.0) roots[count++] = c / q;
    }
  }
  bool found = false;
  for (int i = 0; i < count; ++i) {
    const double B = roots[i];
    if (!(B > 0.0 && B < H)) continue;
    const CurvePoint p = curve_at(XP, YP, w, r, w.S[r] + B);
    if (!(p.ddx > 0.0)) continue;
    if (!found || p.x < *x) {
      *s = w.S[r] + B;
      *x = p.x;
      *y = p.y;
      found = true;
    }
  }
  return found;
}

// The contour's foremost point next to row le (0-based), the row of the
// smallest x.
ContourNose find_nose(int n, const double* XP, const double* YP, int le,
                      const NodeOffsetWork& w) {
  ContourNose nose;
  nose.row = le;
  nose.s = w.S[le];
  nose.x = XP[le];
  nose.y = YP[le];
  for (int r : {le - 1, le}) {
    if (r < 0 || r + 1 > n - 1) continue;
    double s = 0, x = 0, y = 0;
    if (interval_minimum(XP, YP, w, r, &s, &x, &y) && x < nose.x) {
      nose.between = true;
      nose.afterRow = r == le;
      nose.s = s;
      nose.x = x;
      nose.y = y;
    }
  }
  return nose;
}

// The running length on interval r between sa and sb (x(sa), x(sb) on
// either side of x) where the curve's x is x: Newton's method kept inside
// the bracket by bisection.
double solve_x(const double* XP, const double* YP, const NodeOffsetWork& w, int r, double sa,
               double sb, double x) {
  double xa = curve_at(XP, YP, w, r, sa).x - x;
  double xb = curve_at(XP, YP, w, r, sb).x - x;
  if (xa == 0.0) return sa;
  if (xb == 0.0 || !((xa < 0.0) != (xb < 0.0))) return sb;
  double s = sa + (sb - sa) * xa / (xa - xb);
  for (int pass = 0; pass < 40; ++pass) {
    const CurvePoint p = curve_at(XP, YP, w, r, s);
    const double f = p.x - x;
    if (f == 0.0) break;
    if ((f < 0.0) == (xa < 0.0)) {
      sa = s;
      xa = f;
    } else {
      sb = s;
      xb = f;
    }
    double next = p.dx != 0.0 ? s - f / p.dx : 0.5 * (sa + sb);
    if (!(next > std::fmin(sa, sb) && next < std::fmax(sa, sb))) next = 0.5 * (sa + sb);
    const double step = std::fabs(next - s);
    s = next;
    if (step <= 1e-14 * (w.S[r + 1] - w.S[r])) break;
  }
  return s;
}

// The y of one branch of the contour's own curve at x: the branch before
// the nose (rows 0..lb, then the nose) or the branch after it (the nose,
// then rows la..n-1). At or beyond a branch's ends its end value.
struct Branches {
  int lb, la;  // last row before the nose, first row after it
};
Branches branches_of(const ContourNose& nose, int le) {
  return {nose.between && nose.afterRow ? le : le - 1, nose.between && !nose.afterRow ? le : le + 1};
}
double branch_y(int n, const double* XP, const double* YP, const NodeOffsetWork& w,
                const Branches& b, bool before, double x) {
  const ContourNose& nose = w.nose;
  if (x <= nose.x) return nose.y;
  if (before) {
    if (x >= XP[0]) return YP[0];
    if (x <= XP[b.lb]) {
      const double s = solve_x(XP, YP, w, b.lb, w.S[b.lb], nose.s, x);
      return curve_at(XP, YP, w, b.lb, s).y;
    }
    const int r = bracket(XP, 0, b.lb, x, false);
    return curve_at(XP, YP, w, r, solve_x(XP, YP, w, r, w.S[r], w.S[r + 1], x)).y;
  }
  if (x >= XP[n - 1]) return YP[n - 1];
  if (x <= XP[b.la]) {
    const int r = b.la - 1;
    return curve_at(XP, YP, w, r, solve_x(XP, YP, w, r, nose.s, w.S[b.la], x)).y;
  }
  const int r = bracket(XP, b.la, n - 1, x, true);
  return curve_at(XP, YP, w, r, solve_x(XP, YP, w, r, w.S[r], w.S[r + 1], x)).y;
}

// Half the distance in y between the two branches of the contour's own
// curve at x.
double half_thickness(int n, const double* XP, const double* YP, const NodeOffsetWork& w,
                      const Branches& b, double x) {
  return 0.5 * std::fabs(branch_y(n, XP, YP, w, b, true, x) - branch_y(n, XP, YP, w, b, false, x));
}

}  // namespace


NodeOffset measure_node_offset(int n, const double* XP, const double* YP, int m, int last,
                               const double* nodeX, const double* nodeY, double resolution,
                               NodeOffsetWork& w) {
  NodeOffset worst;
  w.nose = ContourNose{};
  w.byNose = NodeOffset{};
  if (n < 3 || n > kSplinePoints || m < 1 || last <= m) return worst;
  int le = 0;  // the first row of the smallest x
  for (int i = 1; i < n; ++i)
    if (XP[i] < XP[le]) le = i;
  if (le < 1 || le > n - 2) return worst;
  w.S[0] = 0.0;
  for (int i = 1; i < n; ++i) {
    w.S[i] = w.S[i - 1] + std::hypot(XP[i] - XP[i - 1], YP[i] - YP[i - 1]);
    if (!(w.S[i] > w.S[i - 1])) return worst;
  }
  SPLINE_COEF(0.0, 0.0, 0.0, n, w.S, XP, w.MX, 0, w.fit);
  SPLINE_COEF(0.0, 0.0, 0.0, n, w.S, YP, w.MY, 0, w.fit);

  w.nose = find_nose(n, XP, YP, le, w);
  const Branches br = branches_of(w.nose, le);
  // Nodes ahead of both rows next to the nose row lie by the nose, whose
  // two intervals are both searched.
  const double noseReach = std::fmax(XP[le - 1], XP[le + 1]);
  const double ignored = kResolutionMultiple * resolution;
  const double xNose = nodeX[m];
  // The stretch the kink of a spline about the nose row reaches.
  const double noseEndAfter = XP[le + kNoseRows < n - 1 ? le + kNoseRows : n - 1];
  const double noseEndBefore = XP[le - kNoseRows > 0 ? le - kNoseRows : 0];
  for (int q = 1; q < last; ++q) {
    if (q == m) continue;  // the nose node
    const double px = nodeX[q], py = nodeY[q];
    // The contour interval at the node's x on its own branch.
    const bool afterLe = q < m;
    const int r = afterLe ? bracket(XP, le, n - 1, px, true) : bracket(XP, 0, le, px, false);
    // That interval, and its neighbour where the nearest point lies at the
    // row they share (at the nose, the other branch); by the nose both of
    // its intervals.
    const Nearest at = nearest_on(XP, YP, w, r, px, py);
    double d2 = at.d2;
    if (at.first && r > 0) d2 = std::fmin(d2, nearest_on(XP, YP, w, r - 1, px, py).d2);
    if (at.last && r + 1 < n - 1) d2 = std::fmin(d2, nearest_on(XP, YP, w, r + 1, px, py).d2);
    if (px < noseReach) {
      for (int rn : {le - 1, le})
        if (rn != r) d2 = std::fmin(d2, nearest_on(XP, YP, w, rn, px, py).d2);
    }
    const double d = std::sqrt(d2);
    if (!(d > ignored)) continue;
    // Behind the last row of its branch the half-thickness is never taken
    // below that at the row (see the top).
    const double lastRowX = afterLe ? XP[n - 2] : XP[1];
    const double half = std::fmax(half_thickness(n, XP, YP, w, br, px),
                                  px > lastRowX ? half_thickness(n, XP, YP, w, br, lastRowX) : 0.0);
    if (!(half > 0.0)) continue;
    const double ratio = d / half;
    const NodeOffset here{d, ratio, q + 1, px - xNose, nodeX[0] - xNose};
    if (ratio > worst.ratio) worst = here;
    if (px < (afterLe ? noseEndAfter : noseEndBefore) && ratio > w.byNose.ratio) w.byNose = here;
  }
  return worst;
}

std::string node_offset_remark(const NodeOffset* offsets, int nelem) {
  int worst = 0;
  for (int k = 1; k <= nelem; ++k) {
    if (offsets[k - 1].ratio > kNodeOffsetBound &&
        (worst == 0 || offsets[k - 1].ratio > offsets[worst - 1].ratio))
      worst = k;
  }
  if (worst == 0) return "";
  const NodeOffset& o = offsets[worst - 1];
  const double c = o.chord > 0.0 ? o.chord : 1.0;
  char text[320];
  std::snprintf(text, sizeof text,
                "element %d: panel node %d lies %.2g chords off the contour of its point table, "
                "%.3g %% of the half-thickness there (%.2g chords behind the leading edge); "
                "give the element fewer panels or a finer point table there",
                worst, o.node, o.distance / c, 100.0 * o.ratio, o.x / c);
  std::string remark = text;
  for (int k = 1; k <= nelem; ++k) {
    if (k == worst || !(offsets[k - 1].ratio > kNodeOffsetBound)) continue;
    std::snprintf(text, sizeof text, "; element %d too (%.3g %%)", k,
                  100.0 * offsets[k - 1].ratio);
    remark += text;
  }
  return remark;
}

}  // namespace sorvane
