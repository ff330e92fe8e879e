// How far an element's panel nodes lie from the contour its point table
// describes, and where that contour's own nose lies.
//
// The element geometry places the nodes from a spline in y over t = +-sqrt(x)
// about the leading-edge row. Where the contour's foremost point lies
// between two rows (a cambered table whose nose row is the mean line's
// leading edge) that spline has a kink at the nose, and nodes finer than
// the table leave the contour there. The measure here compares the nodes
// with a curve through the same points that does not share that
// parameterisation: a natural cubic spline of x and y in the running sum of
// chord lengths between the points (the contour's own curve). The same
// curve gives the contour's foremost point, from which the element geometry
// places the nodes on the contour where the measure finds them off it.
#pragma once

#include <string>

#include "solver/panel/splines.h"
#include "solver/panel/table_rows.h"
#include "solver/state/problem_state.h"

namespace sorvane {

// The node farthest from the contour relative to the contour's
// half-thickness at its x.
struct NodeOffset {
  double distance = 0.0;  // its distance from the contour (contour's length unit)
  double ratio = 0.0;     // that distance over the contour's half-thickness there
  int node = 0;           // the node, 1-based (0: no node off the contour)
  double x = 0.0;         // its x behind the nose node of its placement
  double chord = 0.0;     // the trailing edge's x behind that node, the unit of the remark
};

// The ratio of a node's distance from the contour to the contour's
// half-thickness at the node's x above which the element geometry places
// the nodes on the contour's own nose and, where they stay off it even
// then, a solution carries a remark. Measured on generated NACA four-digit
// tables with the nose row at the mean line's leading edge and on the
// examples (node_offset.cpp says how).
constexpr double kNodeOffsetBound = 0.04;


// Rows from the nose row on either branch within which a kink of the
// spline about that row moves the nodes: a cubic spline's response to
// a kink falls by 2 - sqrt(3) = 0.27 from one interval to the next, to
// 0.5 % of its size four intervals away.
constexpr int kNoseRows = 4;

// The contour's foremost point: the smallest chord-frame x of its own curve
// on the two intervals next to its nose row, the first row of the smallest
// x (the leading-edge row, or in the first frame of a table that leaves the
// leading-edge row open, the row after it).
struct ContourNose {
  int row = 0;            // the nose row (0-based)
  bool between = false;   // the point lies between two rows, ahead of the nose row
  bool afterRow = false;  // on the interval after the nose row (else before it)
  double s = 0.0;         // its running chord length
  double x = 0.0, y = 0.0;
};

// Work of one measure: the contour's own curve (the running chord length
// and the second derivatives of x and y in it), the spline fit's work, and
// the nose the last measure found on that curve.
struct NodeOffsetWork {
  double S[kSplinePoints], MX[kSplinePoints], MY[kSplinePoints];
  SplineWork fit;
  ContourNose nose;
  // The node farthest off among those by the nose: ahead of the
  // kNoseRows-th row from the leading-edge row on their own branch.
  NodeOffset byNose;
};


// The contour and the nodes of one element in its chord frame.
//   contour rows 0..n-1 (XP, YP) run from the trailing edge to the nose
//     row, the first row of the smallest x, and back to the trailing edge;
//     x falls strictly to the nose row and rises strictly after it (the
//     element geometry's check of the parameter gives this);
//   nodes 0..m along the branch of the rows after the leading edge, from
//     the trailing edge to the leading edge (node m the nose node), nodes
//     m..last along the other branch from the leading edge to the trailing
//     edge; x falls along the first run and rises along the second;
//   resolution: table_resolution of the element's table.
// The contour's half-thickness at a node is half the distance in y between
// the two branches of the contour's own curve at its x, the branches parted
// at the contour's foremost point. The nose node and the trailing-edge
// nodes are not measured; by the nose, both intervals next to the nose row
// are searched for the nearest point. A node is not counted off the contour:
//   * when its distance is within kResolutionMultiple times the table's
//     resolution: the table's own numbers cannot place it closer;
//   * by the thickness the contour has behind the last row of its branch:
//     there the half-thickness is taken as no less than at that row (at a
//     sharp trailing edge it goes to zero; node_offset.cpp gives the
//     measurements).
// Also leaves the contour's foremost point in work.nose (not between rows
// when the curve cannot be fitted) and the farthest node by the nose in
// work.byNose.
NodeOffset measure_node_offset(int n, const double* XP, const double* YP, int m, int last,
                               const double* nodeX, const double* nodeY, double resolution,
                               NodeOffsetWork& work);

// The remark of a solution whose nodes leave their contour: "" when every
// element's ratio is within kNodeOffsetBound (nothing is built then);
// otherwise the element with the largest ratio, where, by how much and
// what to do, and the other elements beyond the bound. offsets[k-1] is
// element k's.
std::string node_offset_remark(const NodeOffset* offsets, int nelem);

}  // namespace sorvane
