// Elements placed into one another: crossing or touching panels, an element
// inside another, an additional control point inside or on an element.
#include "solver/panel/element_overlap.h"

#include <algorithm>
#include <cmath>
#include <string>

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
enum class Place { kOutside, kInside, kOnPanel };

struct PointPlace {
  Place where = Place::kOutside;
  int panel = 0;  // the panel it lies on (1-based), for kOnPanel
};

// Even-odd rule over the closed outline (the base closes it); a point on a
// panel is on the element. A point on the base of a blunt trailing edge is
// neither inside nor on a panel.
PointPlace place_of(const Outline& o, double px, double py) {
  PointPlace p;
  if (px < o.xmin || px > o.xmax || py < o.ymin || py > o.ymax) return p;
  bool inside = false;
  for (int i = 0; i < o.segments(); ++i) {
    const int j = o.to(i);
    const double ax = o.x[i], ay = o.y[i], bx = o.x[j], by = o.y[j];
    if (i < o.last && orient(ax, ay, bx, by, px, py) == 0 && within(ax, ay, bx, by, px, py)) {
      p.where = Place::kOnPanel;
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

// The additional control point of element k against every outline (the
// message is built only for a point that lies inside or on one).
std::string additional_point(const ProblemState& s, const Outline* outlines, int nelem, int k) {
  const double px = s.XC(s.NPANELS(k) + 1, k), py = s.YC(s.NPANELS(k) + 1, k);
  for (int e = 1; e <= nelem; ++e) {
    const PointPlace p = place_of(outlines[e - 1], px, py);
    if (p.where == Place::kOutside) continue;
    const std::string at = " at " + point_text(px, py, s.COSSWEPT) + " lies ";
    const std::string where = p.where == Place::kInside
                                  ? "inside "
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

}  // namespace sorvane
