// Elements closer than their panels can resolve: the flap of
// examples/main_flap.dat raised face to face under the main element, and the
// slotted and trailing-edge positions that the panels resolve. What tells a
// resolved gap from an unresolved one independently of the measure is the
// solution with four times the panels: where the gap is resolved, the lift
// stays within 1 % of it.
#include "solver/panel/gap_resolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "solver/state/problem_state.h"
#include "tests/example_copy.h"
#include "tests/load_and_solve.h"
#include "tests/test_support.h"

namespace sorvane {
namespace {

struct Placed {
  double xx, yy, dfl;  // the flap's placement
  int main, flap;      // panel counts
};

// Loads the example, places its flap and solves; "" or the failure.
std::string solve_flap(const Placed& p) {
  static const std::string path = testing::example_copy("gap_flap", "main_flap.dat");
  const std::string loaded = testing::load_geometry(path);
  if (!loaded.empty()) return "load: " + loaded;
  ProblemState& s = state();
  s.XX(2) = p.xx;
  s.YY(2) = p.yy;
  s.DFL(2) = p.dfl;
  s.NPANELS(1) = p.main;
  s.NPANELS(2) = p.flap;
  return testing::solve_loaded();
}

std::string remark() {
  return std::string(state().SOLUTION_REMARK.c, state().SOLUTION_REMARK.trimmed_length());
}

// The flap at "Xc=" 0.6, "Angle=" 0, raised under the main element's lower
// surface (120 and 100 panels, 4 degrees) to gaps of 0.03, 0.01, 0.003,
// 0.001 and 1e-4 (the heights found by bisection on the gap). The first two
// are resolved: no remark, and the lift within 1 % of the lift with four
// times the panels. At 0.003 the solution stands with a remark that names
// both elements and the gap, and its lift is 9 % off; at 0.001 and below
// there is no solution (the lift from the pressure was 0.22 and -30 against
// 0.99 from the circulation, and the Cp -996 and -60000 in the gap).
TEST(GapResolution, FlapFaceToFaceUnresolvedInItsSlotResolved) {
  struct Case {
    double yy, gap;
    GapVerdict verdict;
  };
  const Case faceToFace[] = {{-0.066550, 0.03, GapVerdict::kResolved},
                             {-0.046535, 0.01, GapVerdict::kResolved},
                             {-0.039526, 0.003, GapVerdict::kRemark},
                             {-0.037524, 0.001, GapVerdict::kNoMeaning},
                             {-0.036623, 1e-4, GapVerdict::kNoMeaning}};
  for (const Case& c : faceToFace) {
    SCOPED_TRACE(c.gap);
    const std::string coarse = solve_flap({0.6, c.yy, 0.0, 120, 100});
    if (c.verdict == GapVerdict::kNoMeaning) {
      EXPECT_EQ(coarse.rfind("Solution failed: elements 1 and 2 lie ", 0), 0u) << coarse;
      EXPECT_NE(coarse.find("so that the pressures carry no meaning"), std::string::npos);
      continue;
    }
    ASSERT_EQ(coarse, "");
    const double lift = state().CYS;
    const std::string said = remark();
    ASSERT_EQ(solve_flap({0.6, c.yy, 0.0, 480, 400}), "");
    const double fine = state().CYS;
    if (c.verdict == GapVerdict::kResolved) {
      EXPECT_EQ(said, "");
      EXPECT_NEAR(lift, fine, 0.01 * fine);
    } else {
      char gap[32];
      std::snprintf(gap, sizeof gap, "lie %.2g apart", c.gap);
      EXPECT_EQ(said.rfind(std::string("elements 1 and 2 ") + gap, 0), 0u) << said;
      EXPECT_NE(said.find("give both elements more panels there or widen the gap"),
                std::string::npos);
      EXPECT_GT(std::fabs(lift - fine), 0.05 * fine);
    }
  }
  // Gaps the panels resolve keep their numbers without a remark: the flap
  // in its slot at 10 to 40 degrees, 1 to 3 % of the chord below the main
  // element, and raised towards the main element's sharp trailing edge to
  // gaps of 0.003 and 0.0015 (the file's 120 and 100 panels).
  const Placed slotted[] = {{0.99, -0.03952, 10, 120, 100}, {0.99, -0.01869, 10, 120, 100},
                            {0.99, -0.01126, 10, 120, 100}, {0.99, -0.03644, 20, 120, 100},
                            {0.99, -0.01613, 20, 120, 100}, {0.99, -0.00899, 20, 120, 100},
                            {0.99, -0.03410, 30, 120, 100}, {0.99, -0.01408, 30, 120, 100},
                            {0.99, -0.00553, 30, 120, 100}, {0.99, -0.03242, 40, 120, 100},
                            {0.99, -0.01242, 40, 120, 100}, {0.99, -0.00392, 40, 120, 100}};
  for (const Placed& p : slotted) {
    SCOPED_TRACE(std::to_string(p.dfl) + " deg, Yc " + std::to_string(p.yy));
    ASSERT_EQ(solve_flap(p), "");
    EXPECT_EQ(remark(), "");
    EXPECT_NEAR(state().CYS, state().CYGAMMAS, 3e-4 * state().CYGAMMAS);
  }
}

// The measure of the gap itself: two unit squares' worth of panels a known
// distance apart. The narrowest gap is found between the right nodes, with
// the panel lengths beside it, and only where it is narrower than them.
TEST(GapResolution, NarrowestGapAgainstThePanels) {
  const std::string loaded =
      testing::load_geometry(testing::example_copy("gap_squares", "main_flap.dat"));
  ASSERT_EQ(loaded, "");
  ProblemState& s = state();
  s.NELEM = 2;
  s.COSSWEPT = 1.0;
  // Element 1: the square (0,0)-(1,1) in four panels; element 2 the same
  // shifted right by 1 + gap, its panels of length 1 too.
  const double gapOf[] = {0.5, 2.0};
  for (double gap : gapOf) {
    const double x1[] = {1, 1, 0, 0, 1}, y1[] = {0, 1, 1, 0, 0};
    for (int i = 0; i < 5; ++i) {
      s.XPN(i + 1, 1) = x1[i];
      s.YPN(i + 1, 1) = y1[i];
      s.XPN(i + 1, 2) = x1[i] + 1 + gap;
      s.YPN(i + 1, 2) = y1[i] + 0.25;
    }
    s.NPANELS(1) = s.NPANELS(2) = 4;
    const ElementGap g = narrowest_gap();
    if (gap < 1.0) {
      EXPECT_EQ(g.a * g.b, 2);
      EXPECT_NEAR(g.gap, gap, 1e-15);
      EXPECT_NEAR(g.panelA, 1.0, 1e-15);
      EXPECT_NEAR(g.panelB, 1.0, 1e-15);
    } else {
      EXPECT_EQ(g.a, 0) << "a gap wider than the panels is resolved";
    }
  }
}

}  // namespace
}  // namespace sorvane
