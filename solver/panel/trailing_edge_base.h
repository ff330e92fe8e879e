// The base of a blunt trailing edge, closed by a panel of its own.
//
// A contour whose two trailing-edge points lie apart leaves a gap between its
// end panels. Left open, the panel solution lets the flow turn round both
// corners into the gap, and the end panels show a suction no flow has. The
// base is a region of still air behind the edge, which the flow leaves at
// both corners. It is closed here by one panel from the last node back to the
// first, carrying a uniform source and a uniform vortex whose strengths follow
// from the end panels' surface velocities (Drela's treatment of a blunt edge
// in XFOIL, 1989), so that the base adds no unknown:
//
//   U     = the mean speed at which the flow leaves the two corners,
//   sigma = U (s x t),   gamma = U (s . t),
//
// where t is the unit vector along the base in the sense of the contour run
// counter-clockwise and s the mean of the two end panels' unit tangents,
// pointing downstream. For a base square to the flow the panel is a pure
// source: it sends the wake's volume flux, U times the base height, off the
// base. Its stream function is taken with the branch cut of every source
// point running downstream along s, so that the cuts sweep the strip behind
// the base (the wake) and cross no body upstream of it.
//
// A closed trailing edge (first and last node at one point) has no base:
// nothing of this applies and the solution is that of the closed contour.
#pragma once

#include <string>

namespace sorvane {

// The base of one element, in the frame of its nodes.
struct TrailingEdgeBase {
  bool present = false;
  // The base runs from its first end (node N+1) to its second (node 1).
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double xm = 0, ym = 0;  // midpoint
  double h = 0;           // half length
  double tx = 0, ty = 0;  // unit vector from the first end to the second
  double dx = 1, dy = 0;  // downstream direction of the wake (unit)
  // The base strengths per unit of (gamma(N) - gamma(1)), the surface
  // velocities of the last and the first panel: sigma = source *
  // (gamma(N) - gamma(1)), gamma_base = vortex * (gamma(N) - gamma(1)).
  double source = 0, vortex = 0;
};

// The base of an element with nodes x[0..n], y[0..n] (n = NPANELS >= 2):
// absent when nodes 0 and n coincide.
TrailingEdgeBase trailing_edge_base(const double* x, const double* y, int n);

// A direction for the branch cuts of the base's source.
struct CutDirection {
  double x = 1, y = 0;  // unit vector
};

// The cut direction with which the stream function of base b is taken on an
// element with nodes x[0..n], y[0..n] (and, when extra is given, the segment
// from the midpoint of nodes 0 and n to the point extra[0], extra[1]: its
// additional control point). The stream function of a source is many-valued:
// on each element it must be one branch, so the cuts, which sweep the strip
// behind the base, must not meet the element. That is the wake direction
// (b.dx, b.dy) wherever the strip misses the element; otherwise the nearest
// direction, turned in steps of 5 degrees to either side up to 85, whose
// strip misses it (the wake direction itself when none does). An element's
// branch differs from another's by a constant, which its own stream-function
// value takes up, so the solution does not depend on the choice.
CutDirection cut_direction(const TrailingEdgeBase& b, const double* x, const double* y, int n,
                           const double* extra);

// (1/(2 pi)) times the integral over the base of the polar angle of (px, py)
// seen from each point of the base, measured counter-clockwise with its
// branch cut along d: the stream function at (px, py) of a uniform source of
// unit strength on the base (up to a constant the same everywhere).
double base_source_stream(const TrailingEdgeBase& b, const CutDirection& d, double px, double py);

// A base that runs more along the flow than across it is no trailing edge:
// one surface of the point table ends short of the other (a table cut off
// before its trailing edge). The solution still closes it as still air, and
// its numbers stay bounded, but they are those of another section.
// Bases shorter than kBaseRemarkLength of the element's chord are left out:
// so small a gap is a rounding of the table's last digits whatever its
// direction.
constexpr double kBaseRemarkLength = 1e-3;

// What the remark needs of one element's base.
// Lengths are relative to the x of the farther trailing-edge end from the
// leading edge, the length the section would have.
struct BaseExtent {
  int element = 0;     // 1-based; 0 for none
  double length = 0;   // of the base
  double shorter = 0;  // x of the nearer end
};

// Whether base b lies more along the flow than across it and is long enough
// to be remarked on, for an element of length `chord`.
bool base_lies_along_the_flow(const TrailingEdgeBase& b, double chord);

// The remark on the bases that run along the flow: "" for none; otherwise
// the element with the longest, how long, where both surfaces end and what
// it means; extents[0..count-1].
std::string base_remark(const BaseExtent* extents, int count);

}  // namespace sorvane
