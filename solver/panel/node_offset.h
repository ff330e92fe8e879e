// How far an element's panel nodes lie from the contour its point table
// describes.
//
// The element geometry places the nodes from a spline in y over t = +-sqrt(x)
// about the leading-edge row. Where the contour's foremost point lies
// between two rows (a cambered table whose nose row is the mean line's
// leading edge) that spline has a kink at the nose, and nodes finer than
// the table leave the contour there. The measure here compares the nodes
// with a curve through the same points that does not share that
// parameterisation: a natural cubic spline of x and y in the running sum of
// chord lengths between the points.
#pragma once

#include <string>

#include "solver/panel/splines.h"
#include "solver/state/problem_state.h"

namespace sorvane {

// The node farthest from the contour relative to the local half-thickness.
struct NodeOffset {
  double distance = 0.0;  // its distance from the contour (contour's length unit)
  double ratio = 0.0;     // that distance over the local half-thickness there
  int node = 0;           // the node, 1-based (0: no node off the contour)
  double x = 0.0;         // its chord-frame x (0 at the leading edge)
  double chord = 0.0;     // the x of the trailing edge, the unit of the remark
};

// The ratio of a node's distance from the contour to the local
// half-thickness above which a solution carries a remark. Measured on
// generated NACA four-digit tables with the nose row at the mean line's
// leading edge (80 and 100 cosine-spaced stations a surface, 80 to 240
// panels) and on the examples: the Cp of the nose panels runs smoothly up
// to about 3 %, the main element of examples/main_flap.dat has 3.2 % at
// its 120 panels on 121 points and the 18 % thick NACA 2418 3.4 % at 240
// panels on 161; from 4.6 % on (NACA 2415 at 160 panels on 161 points)
// the suction peak of the nose panels is no longer monotone, and NACA 2412
// at 160 panels on 161 points (6.5 %) shows a peak Cp of -2.92 at 6
// degrees where its finer table gives -2.50. NACA 00xx tables stay below
// 0.4 %, NACA 4412 and 4415 below 3 %.
constexpr double kNodeOffsetBound = 0.04;

// Work of one measure: the running chord length and the second derivatives
// of x and y in it, and the spline fit's work.
struct NodeOffsetWork {
  double S[kSplinePoints], MX[kSplinePoints], MY[kSplinePoints];
  SplineWork fit;
};

// The contour and the nodes of one element in its chord frame.
//   contour rows 0..n-1 (XP, YP): rows 0..ile-1 run from the trailing edge
//     to the leading edge (row ile-1, x 0), the rows after it back to the
//     trailing edge; x falls strictly along the first part and rises
//     strictly along the second (the element geometry checks this);
//   nodes 0..m along the branch of the rows after the leading edge, from
//     the trailing edge to the leading edge (node m at x 0), nodes m..last
//     along the other branch from the leading edge to the trailing edge;
//     x falls along the first run and rises along the second.
// The local half-thickness at a node is half the distance in y between the
// two branches of the nodes at its x. The leading-edge node and the
// trailing-edge nodes lie on contour rows and are not measured.
// The remark of a solution whose nodes leave their contour: "" when every
// element's ratio is within kNodeOffsetBound (nothing is built then);
// otherwise the element with the largest ratio, where, by how much and
// what to do, and the other elements beyond the bound. offsets[k-1] is
// element k's.
std::string node_offset_remark(const NodeOffset* offsets, int nelem);

NodeOffset measure_node_offset(int n, const double* XP, const double* YP, int ile, int m,
                               int last, const double* nodeX, const double* nodeY,
                               NodeOffsetWork& work);

}  // namespace sorvane
