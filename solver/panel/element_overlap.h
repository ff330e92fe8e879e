// Elements placed into one another, and an element whose outline crosses
// itself.
//
// The panel method solves for the flow about bodies that lie apart: an
// element moved into another (its panels crossing the other's, one lying
// inside the other), an additional control point inside an element, or an
// element whose own panels cross or touch (its surfaces crossing near a
// sheared trailing edge, a panel folding back along its neighbour) gives
// numbers that describe no flow. The check runs on the placed nodes of a
// solution, before its system is assembled.
#pragma once

#include <string>

#include "solver/panel/table_rows.h"

namespace sorvane {

// Looks at the configuration-frame nodes XPN, YPN and, with the
// additional-point trailing-edge condition, the additional control points
// XC, YC (row NPANELS(k)+1) of elements 1..NELEM as GEOM_PAN left them.
// An element's outline is its panels, closed at a blunt trailing edge by
// its base (the segment from node NPANELS+1 back to node 1). Returns "" or
// one message naming the element or elements and where:
//   - two panels of one element (or a panel and its base) cross or touch,
//     other than neighbours at their shared node (panels 1 and NPANELS are
//     neighbours at a closed trailing edge, and the base is the neighbour
//     of both at a blunt one); neighbours that fold back along each other
//     count; the element's two surfaces meeting each other count only
//     where they pass through each other by more than kResolutionMultiple
//     units of the last digit its point table writes (table_resolution);
//   - a panel (or base) of one element crosses or touches one of another;
//   - an element lies wholly inside another;
//   - an additional control point lies inside an element or on one of its
//     panels or on its base (its own element included; on its own base it
//     stands, within the rounding of the base's midpoint, as DADD 0 on a
//     blunt trailing edge puts it there).
// Elements are looked at in order, each one's own outline first.
std::string element_overlap();

// Where one element's outline meets itself, as its message names it.
struct OwnMeeting {
  enum class Where {
    kTwoSurfaces,  // a panel of each surface (nodes 1..m+1, m+1..N+1; m = N/2)
    kOneSurface,   // two panels of one surface
    kBase,         // a panel and the base of the blunt trailing edge
  };
  enum class How { kCross, kTouch, kFoldBack };
  Where where = Where::kTwoSurfaces;
  How how = How::kCross;
  int element = 0;
  int panel = 0, other = 0;  // 1-based, panel < other; other is 0 for the base
  double x = 0, y = 0;       // where, configuration frame (true, unstretched y)
  // The first of the two contour rows (1-based, contour order) about the
  // meeting along the surface of `panel` and of `other`; 0 where unknown
  // (for the base: its two rows are the contour's ends).
  int rows[2] = {0, 0};
};

// The message of an outline that meets itself; `table` names the rows as
// the element's point table counts them.
std::string own_meeting_text(const OwnMeeting& m, const TableRows& table);

}  // namespace sorvane
