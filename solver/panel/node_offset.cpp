// How far an element's panel nodes lie from the contour its point table
// describes: the distance of every node from a chord-length spline through
// the contour rows, relative to the local half-thickness.
#include "solver/panel/node_offset.h"

#include <cmath>
#include <cstdio>

#include "solver/panel/splines.h"

namespace sorvane {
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

// y of a run of nodes at x, linear between the two that hold it.
double y_at(const double* X, const double* Y, int first, int last, double x, bool rising) {
  const int j = bracket(X, first, last, x, rising);
  const double d = X[j + 1] - X[j];
  if (d == 0.0) return Y[j];
  const double u = std::fmin(1.0, std::fmax(0.0, (x - X[j]) / d));
  return Y[j] + u * (Y[j + 1] - Y[j]);
}

}  // namespace

NodeOffset measure_node_offset(int n, const double* XP, const double* YP, int ile, int m,
                               int last, const double* nodeX, const double* nodeY,
                               NodeOffsetWork& w) {
  NodeOffset worst;
  if (n < 3 || n > kSplinePoints || ile < 2 || ile > n - 1 || m < 1 || last <= m) return worst;
  w.S[0] = 0.0;
  for (int i = 1; i < n; ++i) {
    w.S[i] = w.S[i - 1] + std::hypot(XP[i] - XP[i - 1], YP[i] - YP[i - 1]);
    if (!(w.S[i] > w.S[i - 1])) return worst;
  }
  SPLINE_COEF(0.0, 0.0, 0.0, n, w.S, XP, w.MX, 0, w.fit);
  SPLINE_COEF(0.0, 0.0, 0.0, n, w.S, YP, w.MY, 0, w.fit);

  const int le = ile - 1;  // 0-based leading-edge row
  for (int q = 1; q < last; ++q) {
    if (q == m) continue;  // the leading-edge node lies on its row
    const double px = nodeX[q], py = nodeY[q];
    // The contour interval at the node's x on its own branch, and the
    // nodes of the other branch for the thickness there.
    const bool afterLe = q < m;
    const int r = afterLe ? bracket(XP, le, n - 1, px, true) : bracket(XP, 0, le, px, false);
    const double yOther = afterLe ? y_at(nodeX, nodeY, m, last, px, true)
                                  : y_at(nodeX, nodeY, 0, m, px, false);
    // The interval at the node's x, and its neighbour where the nearest
    // point lies at the row they share (at the nose, the other branch).
    const Nearest at = nearest_on(XP, YP, w, r, px, py);
    double d2 = at.d2;
    if (at.first && r > 0) d2 = std::fmin(d2, nearest_on(XP, YP, w, r - 1, px, py).d2);
    if (at.last && r + 1 < n - 1) d2 = std::fmin(d2, nearest_on(XP, YP, w, r + 1, px, py).d2);
    const double d = std::sqrt(d2);
    const double half = 0.5 * std::fabs(py - yOther);
    if (!(d > 0.0) || !(half > 0.0)) continue;
    const double ratio = d / half;
    if (ratio > worst.ratio) worst = NodeOffset{d, ratio, q + 1, px, nodeX[0]};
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
