// Elements placed into one another.
//
// The panel method solves for the flow about bodies that lie apart: an
// element moved into another (its panels crossing the other's, one lying
// inside the other) or an additional control point inside an element gives
// numbers that describe no flow. The check runs on the placed nodes of a
// solution, before its system is assembled.
#pragma once

#include <string>

namespace sorvane {

// Looks at the configuration-frame nodes XPN, YPN and, with the
// additional-point trailing-edge condition, the additional control points
// XC, YC (row NPANELS(k)+1) of elements 1..NELEM as GEOM_PAN left them.
// An element's outline is its panels, closed at a blunt trailing edge by
// its base (the segment from node NPANELS+1 back to node 1). Returns "" or
// one message naming both elements and where:
//   - a panel (or base) of one element crosses or touches one of another;
//   - an element lies wholly inside another;
//   - an additional control point lies inside an element or on one of its
//     panels (its own element included; on its own base it stands, as
//     DADD 0 on a blunt trailing edge puts it there).
std::string element_overlap();

}  // namespace sorvane
