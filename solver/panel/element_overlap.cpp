// Elements placed into one another: crossing or touching panels, an element
// inside another, an additional control point inside or on an element; and
// an element whose own panels cross or touch.
//
// One element's own outline. Testing every pair of its panels would cost
// N^2/2 segment tests (179,101 for 599 panels) at every solution, that is
// at every arrow click. In the element's chord frame (XPN0, YPN0) its nodes
// run in x: nodes 1..m+1 (m = N/2) fall from the trailing edge to the
// leading edge and nodes m+1..N+1 rise back (half-cosine stations), so each
// surface is a chain of panels whose x intervals follow one another. Two
// panels can only meet where their x intervals overlap: a walk along both
// chains in x finds those pairs in O(N) (each panel has the few panels of
// the other surface at its x; panels of its own surface beyond its
// neighbours only where a panel between them has no extent in x).
//
// The pairs are chosen in the chord frame but decided in the configuration
// frame, by the same segment test as two elements are. XPN, YPN are XPN0,
// YPN0 turned, moved and stretched, each value rounded: a meeting decided on
// the rounded configuration values can lie a few units in the last place of
// the coordinates outside the chord-frame x intervals. Each interval is
// therefore widened by kCandidateMargin of the coordinates' magnitude, a
// million times that rounding and still far below the shortest panel's
// extent in x (3e-5 of the chord at the leading edge of 599 panels), so it
// adds next to no pairs. A chain whose x does not run one way (nodes not
// placed by the element geometry) is checked pair by pair.
#include "solver/panel/element_overlap.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "solver/panel/leading_edge_row.h"
#include "solver/panel/table_rows.h"
#include "solver/state/limits.h"
#include "solver/state/options.h"
#include "solver/state/problem_state.h"
#include "solver/state/result.h"

namespace sorvane {
namespace {

// The outline of one element: its nodes 0..last (configuration frame) and,
// where its trailing edge is blunt, the base from node last back to node
// 0; segment i runs from node i to node i+1, the base is segment last.
struct Outline {
  int k = 0;
  const double* x = nullptr;
  const double* y = nullptr;
  int last = 0;       // index of node NPANELS+1
  bool base = false;  // the trailing-edge ends lie apart
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;

  int segments() const { return base ? last + 1 : last; }
  int to(int i) const { return i < last ? i + 1 : 0; }
};

Outline outline_of(const ProblemState& s, int k) {
  Outline o;
  o.k = k;
  o.x = s.XPN.column(k);
  o.y = s.YPN.column(k);
  o.last = s.NPANELS(k);
  o.base = o.x[0] != o.x[o.last] || o.y[0] != o.y[o.last];
  const auto [xlo, xhi] = std::minmax_element(o.x, o.x + o.last + 1);
  const auto [ylo, yhi] = std::minmax_element(o.y, o.y + o.last + 1);
  o.xmin = *xlo;
  o.xmax = *xhi;
  o.ymin = *ylo;
  o.ymax = *yhi;
  return o;
}

// Twice the signed area of the triangle a, b, c: positive when c lies left
// of the line from a to b, 0 when the three lie on one line.
inline double orient(double ax, double ay, double bx, double by, double cx, double cy) {
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Whether c, on the line through a and b, lies between them (ends included).
inline bool within(double ax, double ay, double bx, double by, double cx, double cy) {
  return std::min(ax, bx) <= cx && cx <= std::max(ax, bx) && std::min(ay, by) <= cy &&
         cy <= std::max(ay, by);
}

// How two segments meet.
enum class Meeting { kApart, kCross, kTouch };

struct SegmentMeeting {
  Meeting how = Meeting::kApart;
  double x = 0, y = 0;  // where (a point the two share)
};

SegmentMeeting meet(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                    double dy) {
  SegmentMeeting m;
  if (std::max(ax, bx) < std::min(cx, dx) || std::max(cx, dx) < std::min(ax, bx) ||
      std::max(ay, by) < std::min(cy, dy) || std::max(cy, dy) < std::min(ay, by))
    return m;
  const double d1 = orient(cx, cy, dx, dy, ax, ay);
  const double d2 = orient(cx, cy, dx, dy, bx, by);
  const double d3 = orient(ax, ay, bx, by, cx, cy);
  const double d4 = orient(ax, ay, bx, by, dx, dy);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
    const double u = d1 / (d1 - d2);
    m.how = Meeting::kCross;
    m.x = ax + u * (bx - ax);
    m.y = ay + u * (by - ay);
    return m;
  }
  // A shared point: an end of one segment on the other.
  m.how = Meeting::kTouch;
  if (d1 == 0 && within(cx, cy, dx, dy, ax, ay)) {
    m.x = ax, m.y = ay;
  } else if (d2 == 0 && within(cx, cy, dx, dy, bx, by)) {
    m.x = bx, m.y = by;
  } else if (d3 == 0 && within(ax, ay, bx, by, cx, cy)) {
    m.x = cx, m.y = cy;
  } else if (d4 == 0 && within(ax, ay, bx, by, dx, dy)) {
    m.x = dx, m.y = dy;
  } else {
    m.how = Meeting::kApart;
  }
  return m;
}

// Where a point lies against an outline.
enum class Place { kOutside, kInside, kOnPanel, kOnBase };

struct PointPlace {
  Place where = Place::kOutside;
  int panel = 0;  // the panel it lies on (1-based), for kOnPanel
};

// Even-odd rule over the closed outline (the base closes it); a point on a
// panel or on the base of a blunt trailing edge is on the element.
PointPlace place_of(const Outline& o, double px, double py) {
  PointPlace p;
  if (px < o.xmin || px > o.xmax || py < o.ymin || py > o.ymax) return p;
  bool inside = false;
  for (int i = 0; i < o.segments(); ++i) {
    const int j = o.to(i);
    const double ax = o.x[i], ay = o.y[i], bx = o.x[j], by = o.y[j];
    if (orient(ax, ay, bx, by, px, py) == 0 && within(ax, ay, bx, by, px, py)) {
      p.where = i < o.last ? Place::kOnPanel : Place::kOnBase;
      p.panel = i + 1;
      return p;
    }
    if ((ay > py) != (by > py)) {
      const double xcross = ax + (py - ay) / (by - ay) * (bx - ax);
      if (px < xcross) inside = !inside;
    }
  }
  if (inside) p.where = Place::kInside;
  return p;
}

// How far from its own base an element's additional control point may lie
// and still count as on it, relative to the element's size (the larger of
// the extent of its nodes and their distance from the origin, which is what
// the rounding is relative to). With DADD = 0 the point is the base's
// midpoint, computed as the mean of the two trailing-edge nodes: that mean
// and the point's distance from the base are each a few units in the last
// place of the coordinates off (1e-16 relative); 1e-12 lies four orders
// above that and seven below the smallest distance a geometry file gives
// DADD (1e-5 of a chord-sized element in a ten-character field), the same
// bound as the placement's test of the point on a trailing-edge node.
constexpr double kOnOwnBase = 1e-12;

// Whether (px, py) lies on the base of outline o within kOnOwnBase.
bool on_own_base(const Outline& o, double px, double py) {
  if (!o.base) return false;
  const double ax = o.x[o.last], ay = o.y[o.last], bx = o.x[0], by = o.y[0];
  const double dx = bx - ax, dy = by - ay;
  const double u = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  const double size =
      std::max({o.xmax - o.xmin, o.ymax - o.ymin, std::fabs(o.xmin), std::fabs(o.xmax),
                std::fabs(o.ymin), std::fabs(o.ymax)});
  return std::hypot(ax + u * dx - px, ay + u * dy - py) <= kOnOwnBase * size;
}

// Names of the places of a message.
std::string point_text(double x, double y, double cosSweep) {
  return "(" + number_text(x) + ", " + number_text(y * cosSweep) + ")";
}
std::string segment_text(const Outline& o, int i) {
  if (i == o.last) return "the trailing-edge base of element " + std::to_string(o.k);
  return "panel " + std::to_string(i + 1) + " of element " + std::to_string(o.k);
}
std::string pair_text(const Outline& a, const Outline& b) {
  return "elements " + std::to_string(a.k) + " and " + std::to_string(b.k) + " overlap: ";
}
constexpr const char* kMoveApart = "; move the elements apart";

bool boxes_meet(const Outline& a, const Outline& b) {
  return !(a.xmax < b.xmin || b.xmax < a.xmin || a.ymax < b.ymin || b.ymax < a.ymin);
}

// The first crossing or touching of a segment of a with one of b.
std::string crossing(const Outline& a, const Outline& b, double cosSweep) {
  for (int i = 0; i < a.segments(); ++i) {
    const int i2 = a.to(i);
    const double ax = a.x[i], ay = a.y[i], bx = a.x[i2], by = a.y[i2];
    if (std::max(ax, bx) < b.xmin || std::min(ax, bx) > b.xmax || std::max(ay, by) < b.ymin ||
        std::min(ay, by) > b.ymax)
      continue;
    for (int j = 0; j < b.segments(); ++j) {
      const int j2 = b.to(j);
      const SegmentMeeting m = meet(ax, ay, bx, by, b.x[j], b.y[j], b.x[j2], b.y[j2]);
      if (m.how == Meeting::kApart) continue;
      return pair_text(a, b) + segment_text(a, i) +
             (m.how == Meeting::kCross ? " crosses " : " touches ") + segment_text(b, j) +
             " at " + point_text(m.x, m.y, cosSweep) + kMoveApart;
    }
  }
  return "";
}

// Whether one of two outlines that do not meet lies inside the other.
std::string containment(const Outline& a, const Outline& b, double cosSweep) {
  const Outline* pairs[2][2] = {{&a, &b}, {&b, &a}};
  for (const auto& p : pairs) {
    const Outline& inner = *p[0];
    const Outline& outer = *p[1];
    if (place_of(outer, inner.x[0], inner.y[0]).where == Place::kOutside) continue;
    return pair_text(a, b) + "element " + std::to_string(inner.k) + " lies inside element " +
           std::to_string(outer.k) + " (its node 1 at " +
           point_text(inner.x[0], inner.y[0], cosSweep) + ")" + kMoveApart;
  }
  return "";
}

// ---- One element's own outline ----

// Widening of the chord-frame x intervals that choose the pairs of panels to
// test, relative to the magnitude of the element's coordinates (see the top).
constexpr double kCandidateMargin = 1e-9;

// One surface of an element as a chain of panels in rising chord-frame x:
// position r holds panel (segment) first + step * r.
struct Chain {
  const double* x = nullptr;  // chord-frame x of the element's nodes
  int first = 0, step = 1, count = 0;

  int segment(int r) const { return first + step * r; }
  double lo(int r) const {
    const int i = segment(r);
    return std::min(x[i], x[i + 1]);
  }
  double hi(int r) const {
    const int i = segment(r);
    return std::max(x[i], x[i + 1]);
  }
};

// Two segments of one outline that share a node: its index as seen from
// each (at a closed trailing edge nodes 0 and last are one point).
struct Joint {
  int i = -1, j = -1;    // segments, i < j
  int at_i = 0, at_j = 0;  // the shared node as an end of i and of j
};

// The neighbour joint of segments i < j of o, or one with i = -1 when they
// share no node.
Joint joint_of(const Outline& o, int i, int j) {
  if (j == i + 1 && j < o.last) return {i, j, j, j};
  if (o.base && j == o.last) {
    if (i == 0) return {i, j, 0, 0};
    if (i == o.last - 1) return {i, j, o.last, o.last};
  }
  if (!o.base && i == 0 && j == o.last - 1) return {i, j, 0, o.last};
  return {};
}

// The end of segment i other than its node `at`.
int far_end(const Outline& o, int i, int at) { return at == i ? o.to(i) : i; }

// What the check of one outline found.
struct OwnHit {
  bool found = false;
  OwnMeeting::How how = OwnMeeting::How::kCross;
  int i = 0, j = 0;  // segments (0-based), i < j
  double x = 0, y = 0;  // configuration frame
};

// Neighbours folding back: the far end of one lies on the other (the three
// nodes on one line, the far end between the shared node and the other far
// end). Touching at the shared node alone is sound.
bool fold_back(const Outline& o, const Joint& jt, OwnHit* hit) {
  const int b = jt.at_i;
  const int p = far_end(o, jt.i, jt.at_i), q = far_end(o, jt.j, jt.at_j);
  const double bx = o.x[b], by = o.y[b];
  const double px = o.x[p], py = o.y[p], qx = o.x[q], qy = o.y[q];
  if (orient(px, py, bx, by, qx, qy) != 0) return false;
  double x, y;
  if (within(bx, by, px, py, qx, qy) && (qx != bx || qy != by)) {
    x = qx, y = qy;
  } else if (within(bx, by, qx, qy, px, py) && (px != bx || py != by)) {
    x = px, y = py;
  } else {
    return false;
  }
  *hit = {true, OwnMeeting::How::kFoldBack, jt.i, jt.j, x, y};
  return true;
}

// Segments i and j that are no neighbours, decided as two elements' are.
bool segments_meet(const Outline& o, int i, int j, OwnHit* hit) {
  if (i > j) std::swap(i, j);
  const int i2 = o.to(i), j2 = o.to(j);
  const SegmentMeeting m =
      meet(o.x[i], o.y[i], o.x[i2], o.y[i2], o.x[j], o.y[j], o.x[j2], o.y[j2]);
  if (m.how == Meeting::kApart) return false;
  *hit = {true, m.how == Meeting::kCross ? OwnMeeting::How::kCross : OwnMeeting::How::kTouch, i,
          j, m.x, m.y};
  return true;
}

// Any pair of segments (neighbours folding back included).
bool pair_meets(const Outline& o, int i, int j, OwnHit* hit) {
  if (i > j) std::swap(i, j);
  const Joint jt = joint_of(o, i, j);
  return jt.i >= 0 ? fold_back(o, jt, hit) : segments_meet(o, i, j, hit);
}

// Where the two surfaces of an element meet by no more than its table's
// numbers can state, they do not cross. A table written with five decimals
// gives a thin section's rows next to the trailing edge the same y on both
// surfaces: a stretch of zero thickness, about which the spline of each
// surface wiggles by less than a millionth of the chord, so that the panels
// of the two surfaces cross or touch there by that much. The solution of
// such a table is sound (NACA 0006 on 201 rows of five decimals gives a lift
// that changes by less than 1e-5 from 398 to 598 panels), and where the
// panels lie on one another the elimination refuses it as singular. A table
// whose surfaces really cross (S9104's trailing edge, sheared shut) passes
// them through each other by far more.
struct SurfaceMeeting {
  const double* x = nullptr;  // chord-frame nodes 0..last, the leading edge node le
  const double* y = nullptr;
  int le = 0, last = 0;
  double normal = 1.0;     // the sign of (y of nodes le..last) - (y of nodes 0..le) apart
  double tolerance = 0.0;  // kResolutionMultiple times the table's resolution

  // The two surfaces' y at x by their nodes, linear between them: nodes
  // le..0 (falling index, rising x) and le..last.
  static double at(const double* xs, const double* ys, int from, int step, int count, double x,
                   int* r) {
    while (*r + 1 < count && xs[from + step * (*r + 1)] < x) ++*r;
    const int i = from + step * *r, j = from + step * (*r + 1);
    const double d = xs[j] - xs[i];
    const double u = d > 0.0 ? std::clamp((x - xs[i]) / d, 0.0, 1.0) : 0.0;
    return ys[i] + u * (ys[j] - ys[i]);
  }

  // How far the surfaces pass through each other about chord-frame x: the
  // largest inverted thickness over the stretch of nodes (of either surface,
  // in x) about x along which they lie within the tolerance of each other
  // or through each other. The thickness between nodes is linear, so its
  // extremes lie at the nodes.
  double depth_about(double xm) const {
    const int na = le + 1, nb = last - le + 1;  // nodes of each surface
    const double end = std::min(x[0], x[last]);
    if (!(xm <= end)) return INFINITY;  // not between the two surfaces: it counts
    int ia = 0, ib = 0, ra = 0, rb = 0;
    double deepest = -INFINITY, run = -INFINITY, prevX = -INFINITY;
    bool prevIn = false, holds = false;  // holds: the run has a node next to xm
    while (ia < na || ib < nb) {
      const double xa = ia < na ? x[le - ia] : INFINITY, xb = ib < nb ? x[le + ib] : INFINITY;
      const double xs = std::min(xa, xb);
      if (xa <= xb) ++ia;
      if (xb <= xa) ++ib;
      if (xs > end) break;
      const double inverted =
          -normal * (at(x, y, le, 1, nb, xs, &rb) - at(x, y, le, -1, na, xs, &ra));
      const bool in = inverted >= -tolerance;
      const bool next = prevX <= xm && xm <= xs;  // xm lies between the last node and this
      if (in) {
        if (!prevIn) run = -INFINITY, holds = false;
        run = std::max(run, inverted);
        holds = holds || next;
      } else if (prevIn && (holds || next)) {
        deepest = std::max(deepest, run);
      }
      prevX = xs;
      prevIn = in;
    }
    if (prevIn && holds) deepest = std::max(deepest, run);
    return deepest;
  }
};

// Whether a meeting of the outline counts: always, but for one of the two
// surfaces with each other (their panels crossing, touching or folding back
// at the nose or a closed trailing edge) that lies within the table's
// resolution.
bool counts(const ProblemState& s, const Outline& o, const SurfaceMeeting& m, const OwnHit& hit) {
  const int le = o.last / 2;
  const bool base = o.base && hit.j == o.last;
  if (base || (hit.i < le) == (hit.j < le) || !(m.tolerance > 0.0)) return true;
  // The meeting's chord-frame x, by its place along panel i.
  const int i = hit.i;
  const double ax = o.x[i], ay = o.y[i], dx = o.x[i + 1] - ax, dy = o.y[i + 1] - ay;
  const double l2 = dx * dx + dy * dy;
  const double u = l2 > 0.0 ? std::clamp(((hit.x - ax) * dx + (hit.y - ay) * dy) / l2, 0.0, 1.0)
                            : 0.0;
  const double* x0 = s.XPN0.column(o.k);
  return m.depth_about(x0[i] + u * (x0[i + 1] - x0[i])) > m.tolerance;
}

// The surfaces of element k as SurfaceMeeting measures them.
SurfaceMeeting surfaces_of(const ProblemState& s, const Outline& o) {
  SurfaceMeeting m;
  m.x = s.XPN0.column(o.k);
  m.y = s.YPN0.column(o.k);
  m.last = o.last;
  m.le = o.last / 2;
  // Nodes 0..le..last run clockwise (negative area) where nodes le..last
  // are the upper surface.
  double twice = 0.0;
  for (int i = 0; i <= o.last; ++i) {
    const int j = i < o.last ? i + 1 : 0;
    twice += m.x[i] * m.y[j] - m.x[j] * m.y[i];
  }
  m.normal = twice < 0.0 ? 1.0 : -1.0;
  const int n = s.NCONT(o.k);
  if (n >= 1 && n <= kContourRows)
    m.tolerance =
        kResolutionMultiple * table_resolution(s.X0.column(o.k), s.Y0.column(o.k), n, s.SCALE(o.k));
  return m;
}

// Every pair, for nodes whose chord-frame x does not run one way.
bool all_pairs(const ProblemState& s, const Outline& o, const SurfaceMeeting& m, OwnHit* hit) {
  for (int i = 0; i < o.segments(); ++i)
    for (int j = i + 1; j < o.segments(); ++j)
      if (pair_meets(o, i, j, hit) && counts(s, o, m, *hit)) return true;
  *hit = OwnHit{};
  return false;
}

// The first place where element k's outline o meets itself: neighbours
// folding back, then a panel on the base, then panels of the two surfaces
// (from the leading edge back), then panels of one surface.
OwnHit own_outline(const ProblemState& s, const Outline& o) {
  OwnHit hit;
  const int k = o.k, last = o.last, le = last / 2;  // node m+1, the leading edge
  const double* x0 = s.XPN0.column(k);
  const double* y0 = s.YPN0.column(k);
  const SurfaceMeeting surfaces = surfaces_of(s, o);
  auto found = [&](bool met) { return met && counts(s, o, surfaces, hit); };
  // Neighbours (a fold needs its three nodes on one line).
  for (int i = 0; i + 1 < last; ++i)
    if (orient(o.x[i], o.y[i], o.x[i + 1], o.y[i + 1], o.x[i + 2], o.y[i + 2]) == 0 &&
        found(fold_back(o, joint_of(o, i, i + 1), &hit)))
      return hit;
  if (o.base) {
    if (found(fold_back(o, joint_of(o, 0, last), &hit)) ||
        found(fold_back(o, joint_of(o, last - 1, last), &hit)))
      return hit;
  } else if (last > 2 && found(fold_back(o, joint_of(o, 0, last - 1), &hit))) {
    return hit;
  }
  // The surfaces as chains in rising x; the margin of the intervals.
  const Chain a{x0, le - 1, -1, le}, b{x0, le, 1, last - le};
  bool oneWay = true;
  for (int i = 0; i < le; ++i) oneWay &= x0[i] >= x0[i + 1];
  for (int i = le; i < last; ++i) oneWay &= x0[i] <= x0[i + 1];
  double reach = 0;
  for (int i = 0; i <= last; ++i) reach = std::max(reach, std::fabs(x0[i]) + std::fabs(y0[i]));
  const double w = 2 * kCandidateMargin *
                   (reach + std::fabs(s.XAX(k)) + std::fabs(s.YAX(k)) + std::fabs(s.XX(k)) +
                    std::fabs(s.YY(k)));
  if (!oneWay || !std::isfinite(w)) {
    all_pairs(s, o, surfaces, &hit);
    return hit;
  }
  // The base against the panels at its x but its neighbours (panels 1 and
  // N), from the trailing edge of each surface forward.
  if (o.base) {
    const double lo = std::min(x0[0], x0[last]) - w;
    for (const Chain* c : {&a, &b})
      for (int r = c->count - 1; r >= 0 && c->hi(r) >= lo; --r) {
        const int i = c->segment(r);
        if (i != 0 && i != last - 1 && segments_meet(o, i, last, &hit)) return hit;
      }
  }
  // Panels of the two surfaces whose x intervals overlap.
  int from = 0;
  for (int r = 0; r < a.count; ++r) {
    const double lo = a.lo(r) - w, hi = a.hi(r) + w;
    while (from < b.count && b.hi(from) < lo) ++from;
    for (int q = from; q < b.count && b.lo(q) <= hi; ++q) {
      // Neighbours of the two surfaces: at the leading edge, and at a
      // closed trailing edge (their folds are looked at above).
      const int i = a.segment(r), j = b.segment(q);
      if ((i == le - 1 && j == le) || (!o.base && i == 0 && j == last - 1)) continue;
      if (found(segments_meet(o, i, j, &hit))) return hit;
    }
  }
  // Panels of one surface beyond their neighbours.
  for (const Chain* c : {&a, &b})
    for (int r = 0; r < c->count; ++r)
      for (int q = r + 2; q < c->count && c->lo(q) <= c->hi(r) + w; ++q)
        if (segments_meet(o, c->segment(r), c->segment(q), &hit)) return hit;
  return OwnHit{};
}

// The chord-frame x of element k's contour rows (contour order) in the
// frame the element geometry builds from its stored leading-edge row (the
// trailing-edge midpoint and chord of leading_edge_row.h), shifted so that
// the smallest is 0. Empty for a contour that gives no frame. Where the last
// pass stored a new row (a negative x in the frame of the row before), its
// nodes were built in that earlier frame, turned from this one by the small
// angle between the two rows seen from the trailing edge: near enough to
// name the rows about a place.
std::vector<double> row_x(const ProblemState& s, int k) {
  const int n = s.NCONT(k), ile = s.ILE(k);
  std::vector<double> xp;
  if (n < 2 || n > kContourRows || ile < 1 || ile > n) return xp;
  const double* x = s.X0.column(k);
  const double* y = s.Y0.column(k);
  const ContourReach reach = contour_reach(x, y, n);
  const double c = chord_through_row(reach, x, y, ile);
  if (!(c > 0) || !std::isfinite(c)) return xp;
  const double ex = (reach.xm - x[ile - 1]) / c, ey = (reach.ym - y[ile - 1]) / c;
  xp.resize(n);
  for (int i = 0; i < n; ++i) xp[i] = (x[i] - x[ile - 1]) * ex + (y[i] - y[ile - 1]) * ey;
  const double least = std::min(0.0, *std::min_element(xp.begin(), xp.end()));
  for (double& v : xp) v -= least;
  return xp;
}

// The first of the two consecutive contour rows (1-based) about chord-frame
// x on the surface of segment i: rows ILE..n for nodes 1..m+1, rows 1..ILE
// for the others. The pair whose x interval lies nearest x (0 when inside
// it; the first on ties).
int rows_about(const ProblemState& s, int k, const std::vector<double>& xp, bool laterRows,
               double x) {
  const int n = static_cast<int>(xp.size()), ile = s.ILE(k);
  const int from = laterRows ? ile : 1, to = laterRows ? n : ile;  // rows from..to
  int best = 0;
  double nearest = 0;
  for (int r = from; r < to; ++r) {
    const double lo = std::min(xp[r - 1], xp[r]), hi = std::max(xp[r - 1], xp[r]);
    const double d = x < lo ? lo - x : x > hi ? x - hi : 0.0;
    if (best == 0 || d < nearest) best = r, nearest = d;
  }
  return best;
}

// The message of what own_outline found.
std::string own_fault(const ProblemState& s, const Outline& o, const OwnHit& hit) {
  const int k = o.k, le = o.last / 2;
  OwnMeeting m;
  m.how = hit.how;
  m.element = k;
  m.x = hit.x;
  m.y = hit.y * s.COSSWEPT;
  const bool base = o.base && hit.j == o.last;
  m.where = base                               ? OwnMeeting::Where::kBase
            : (hit.i < le) != (hit.j < le)     ? OwnMeeting::Where::kTwoSurfaces
                                               : OwnMeeting::Where::kOneSurface;
  m.panel = hit.i + 1;
  m.other = base ? 0 : hit.j + 1;
  const std::vector<double> xp = row_x(s, k);
  const double* x0 = s.XPN0.column(k);
  const int segs[2] = {hit.i, base ? -1 : hit.j};
  for (int e = 0; e < 2 && !xp.empty(); ++e) {
    const int i = segs[e];
    if (i < 0) continue;
    // The meeting's place along the panel, the same in both frames.
    const double ax = o.x[i], ay = o.y[i], dx = o.x[i + 1] - ax, dy = o.y[i + 1] - ay;
    const double u =
        std::clamp(((hit.x - ax) * dx + (hit.y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    m.rows[e] = rows_about(s, k, xp, i < le, x0[i] + u * (x0[i + 1] - x0[i]));
  }
  return own_meeting_text(m, TableRows::of(s.ITAB(k), s.NROWS(k), s.NCONT(k)));
}

// The additional control point of element k against every outline (the
// message is built only for a point that lies inside or on one). On its own
// base the point stands: DADD = 0 puts it at the base's midpoint, where the
// flow leaves a blunt trailing edge.
std::string additional_point(const ProblemState& s, const Outline* outlines, int nelem, int k) {
  const double px = s.XC(s.NPANELS(k) + 1, k), py = s.YC(s.NPANELS(k) + 1, k);
  for (int e = 1; e <= nelem; ++e) {
    const Outline& o = outlines[e - 1];
    if (e == k && on_own_base(o, px, py)) continue;
    const PointPlace p = place_of(o, px, py);
    if (p.where == Place::kOutside) continue;
    const std::string at = " at " + point_text(px, py, s.COSSWEPT) + " lies ";
    const std::string where = p.where == Place::kInside ? "inside "
                              : p.where == Place::kOnBase
                                  ? "on the trailing-edge base of "
                                  : "on panel " + std::to_string(p.panel) + " of ";
    if (e == k)
      return element_text(k) + "the additional control point" + at + where +
             "the element itself (DADD = " + number_text(s.DADD) +
             " does not put it behind the trailing edge)";
    return "the additional control point of element " + std::to_string(k) + at + where +
           "element " + std::to_string(e) + kMoveApart;
  }
  return "";
}

}  // namespace

std::string element_overlap() {
  const ProblemState& s = state();
  const int nelem = addressable_elements(s.NELEM);
  Outline outlines[kMaxElements];
  for (int k = 1; k <= nelem; ++k) {
    if (!panel_count_allowed(s.NPANELS(k))) return "";  // refused before this check
    outlines[k - 1] = outline_of(s, k);
  }
  for (int k = 1; k <= nelem; ++k) {
    const OwnHit hit = own_outline(s, outlines[k - 1]);
    if (hit.found) return own_fault(s, outlines[k - 1], hit);
  }
  for (int a = 0; a < nelem; ++a) {
    for (int b = a + 1; b < nelem; ++b) {
      if (!boxes_meet(outlines[a], outlines[b])) continue;
      std::string fault = crossing(outlines[a], outlines[b], s.COSSWEPT);
      if (fault.empty()) fault = containment(outlines[a], outlines[b], s.COSSWEPT);
      if (!fault.empty()) return fault;
    }
  }
  if (te_condition(s.ITE) == TrailingEdge::kEqualPressure) return "";
  for (int k = 1; k <= nelem; ++k) {
    const std::string fault = additional_point(s, outlines, nelem, k);
    if (!fault.empty()) return fault;
  }
  return "";
}

// "between row 10 and row 11", the rows in the file's order.
std::string rows_text(const TableRows& table, int r) {
  const bool back = table.file_row(r) > table.file_row(r + 1);
  return "between " + table.name(back ? r + 1 : r) + " and " + table.name(back ? r : r + 1);
}

std::string own_meeting_text(const OwnMeeting& m, const TableRows& table) {
  using How = OwnMeeting::How;
  using Where = OwnMeeting::Where;
  std::string t = element_text(m.element);
  const std::string at = " at (" + number_text(m.x) + ", " + number_text(m.y) + ")";
  if (m.where == Where::kBase) {
    t += "its panel " + std::to_string(m.panel) +
         (m.how == How::kCross   ? " crosses its trailing-edge base"
          : m.how == How::kTouch ? " touches its trailing-edge base"
                                 : " folds back along its trailing-edge base") +
         at + ": ";
  } else {
    t += "its panels " + std::to_string(m.panel) + " and " + std::to_string(m.other) +
         (m.how == How::kCross   ? " cross"
          : m.how == How::kTouch ? " touch"
                                 : " fold back onto each other") +
         at + ": ";
  }
  if (m.how == How::kFoldBack)
    t += "its outline turns back along itself there";
  else if (m.where == Where::kTwoSurfaces)
    t += m.how == How::kCross ? "its two surfaces cross there" : "its two surfaces touch there";
  else if (m.where == Where::kOneSurface)
    t += m.how == How::kCross ? "one of its surfaces runs back across itself there"
                              : "one of its surfaces touches itself there";
  else
    t += "a surface reaches the base that closes its trailing edge";
  t += "; check its point table ";
  std::string rows;
  for (int e = 0; e < 2; ++e) {
    if (m.rows[e] < 1 || (e == 1 && m.rows[1] == m.rows[0])) continue;
    rows += (rows.empty() ? "" : " and ") + rows_text(table, m.rows[e]);
  }
  if (m.where == Where::kBase && table.ncont > 1)
    rows += (rows.empty() ? "at its trailing-edge ends, " : " and its trailing-edge ends, ") +
            table.name(1) + " and " + table.name(table.ncont);
  return t + (rows.empty() ? "there" : rows);
}

}  // namespace sorvane
