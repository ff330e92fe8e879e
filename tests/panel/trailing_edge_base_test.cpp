// The closed base of a blunt trailing edge. Checked against what does not
// come from the panel method: the stream function of a uniform source line
// integrated by brute force, the exact flow about a Rankine half-body cut
// off behind its nose (whose tail is a wake of parallel flow leaving the
// cut's two corners), the closed-edge section the blunt one approaches as
// its base shrinks, the bound a pressure of a subsonic flow keeps, and the
// agreement of the lift from the pressure with the lift from the
// circulation.
#include "solver/panel/trailing_edge_base.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "solver/state/problem_state.h"
#include "tests/load_and_solve.h"
#include "tests/panel/solution_cases.h"
#include "tests/test_support.h"

namespace sorvane {
namespace {

constexpr double kPi = 3.141592653589793;

// The polar angle of (px, py) seen from (sx, sy), measured counter-clockwise
// from -d, so that it jumps where the point lies straight along +d.
double angle_from(double sx, double sy, double px, double py, double dx, double dy) {
  const double vx = px - sx, vy = py - sy;
  return std::atan2(-dx * vy + dy * vx, -dx * vx - dy * vy);
}

// The stream function of a base of unit source strength, by the midpoint
// rule on a million points.
double stream_by_quadrature(const TrailingEdgeBase& b, const CutDirection& d, double px,
                            double py) {
  const int n = 1000000;
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const double u = (i + 0.5) / n;
    const double sx = b.x1 + u * (b.x2 - b.x1), sy = b.y1 + u * (b.y2 - b.y1);
    sum += angle_from(sx, sy, px, py, d.x, d.y);
  }
  return sum / n * 2.0 * b.h / (2.0 * kPi);
}

// Points all round a base from (1, -0.02) to (1, 0.03): ahead of it, on its
// line inside and beyond its ends, in the strip behind it (where the cuts of
// part of the base lie between the point and the base) and beside the
// strip, with the cut along the flow and turned 30 degrees either way.
TEST(TrailingEdgeBase, SourceStreamFunctionIsTheIntegralOfTheAngle) {
  const std::vector<double> x = {1.0, 0.99, 0.5, 0.0, 0.5, 0.99, 1.0};
  const std::vector<double> y = {-0.02, -0.021, -0.05, 0.0, 0.05, 0.031, 0.03};
  const TrailingEdgeBase b = trailing_edge_base(x.data(), y.data(), 6);
  ASSERT_TRUE(b.present);
  EXPECT_NEAR(b.h, 0.025, 1e-15);
  const double points[][2] = {{0.9, 0.0},  {1.0, 0.005}, {1.0, 0.2},     {1.0, -0.3},
                              {1.02, 0.0}, {1.3, 0.029}, {1.3, -0.019},  {1.3, 0.04},
                              {1.3, -0.1}, {5.0, 0.0},   {1.0001, 0.03}, {0.5, 0.0}};
  for (double turn : {0.0, 30.0, -30.0}) {
    const double a = turn * kPi / 180;
    const CutDirection d{std::cos(a), std::sin(a)};
    for (const auto& p : points) {
      SCOPED_TRACE(std::to_string(turn) + " deg at (" + std::to_string(p[0]) + ", " +
                   std::to_string(p[1]) + ")");
      // The quadrature's own error is 1.5e-8 at the point 1e-4 off an end.
      EXPECT_NEAR(base_source_stream(b, d, p[0], p[1]), stream_by_quadrature(b, d, p[0], p[1]),
                  5e-8);
    }
  }
}

// A closed trailing edge has no base, and a blunt one's base is square to
// the flow of a symmetric section: a pure source, sending the wake's flux.
TEST(TrailingEdgeBase, ClosedEdgeHasNoneSquareBaseIsASource) {
  cases::Element closed = cases::naca4(12, 40);
  const int n = static_cast<int>(closed.x.size()) - 1;
  closed.y.front() = closed.y.back() = 0.0;  // the formula leaves 1e-17 there
  EXPECT_FALSE(trailing_edge_base(closed.x.data(), closed.y.data(), n).present);
  const cases::Element blunt = cases::naca4_with_base(12, 40, 0.02);
  const TrailingEdgeBase b = trailing_edge_base(blunt.x.data(), blunt.y.data(), n);
  ASSERT_TRUE(b.present);
  EXPECT_NEAR(2 * b.h, 0.02, 1e-12);
  EXPECT_NEAR(b.vortex, 0.0, 1e-12);
  EXPECT_NEAR(std::fabs(b.source), 0.5, 5e-3);  // the end tangents meet at 11 degrees
  EXPECT_NEAR(b.dx, 1.0, 1e-12);
}

// The Rankine half-body, a source of unit strength in a unit stream, cut off
// three of its tail's widths behind its nose: its tail's flow leaves the
// cut's corners as a wake of nearly the free stream's speed. With the base
// closed, every panel's Cp lies within 0.01 of the exact flow's at its
// control point, under both trailing-edge conditions. Left open, the flow
// ran round both corners and the end panels had a Cp of -1660.
TEST(TrailingEdgeBase, CutRankineHalfBodyHasTheExactPressure) {
  const double b = 1 / (2 * kPi), x0 = -b, xcut = 3.0;
  auto surface = [&](double th) {
    const double r = b * (kPi - th) / std::sin(th);
    return std::make_pair(r * std::cos(th), r * std::sin(th));
  };
  double lo = 1e-6, hi = kPi - 1e-6;  // the angle where the surface reaches xcut
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (surface(mid).first > xcut ? lo : hi) = mid;
  }
  const double thc = 0.5 * (lo + hi), length = xcut - x0;
  const int n = 60;
  cases::Element e;
  std::vector<std::pair<double, double>> upper;
  for (int j = 0; j < n; ++j)
    upper.push_back(surface(thc + (kPi - thc) * 0.5 * (1 - std::cos(kPi * j / n))));
  for (const auto& p : upper) {
    e.x.push_back((p.first - x0) / length);
    e.y.push_back(p.second / length);
  }
  e.x.push_back(0.0);
  e.y.push_back(0.0);
  for (int j = n - 1; j >= 0; --j) {
    e.x.push_back((upper[j].first - x0) / length);
    e.y.push_back(-upper[j].second / length);
  }
  e.ile = n + 1;
  e.npanels = 200;
  const std::string dir = testing::scratch_dir("tb_rankine");
  for (int ite : {1, 0}) {
    SCOPED_TRACE(ite == 1 ? "Cp EQ" : "Add.Point");
    cases::Config c;
    c.ipos = 0;
    c.ite = ite;
    c.dadd = 0.005;
    c.elements = {e};
    ASSERT_EQ(cases::solve(c, dir, "rankine" + std::to_string(ite)), "");
    const ProblemState& s = state();
    double worst = 0;
    int where = 0;
    for (int i = 1; i <= s.NPANELS(1); ++i) {
      const double x = s.XC(i, 1) * length + x0, y = s.YC(i, 1) * length;
      const double r2 = x * x + y * y;
      const double u = 1 + x / (2 * kPi * r2), v = y / (2 * kPi * r2);
      const double d = std::fabs(s.CP(i, 1) - (1 - u * u - v * v));
      if (d > worst) worst = d, where = i;
    }
    EXPECT_LT(worst, 0.01) << "panel " << where;
  }
}

class BluntSection : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing::scratch_dir(
        "tb_" +
        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).substr(0, 12));
  }
  // A copy of a table of tests/data/tables in the test's scratch directory,
  // so that its listings are written there.
  std::string table(const std::string& name) {
    const std::string path = dir + "/" + name + ".dat";
    testing::write_file(
        path, testing::read_file(testing::source_path("tests/data/tables/" + name + ".dat")));
    return path;
  }
  std::string dir;

  // NACA 0012 at 4 degrees, 80 cosine stations a surface, 160 panels,
  // "Cp EQ", with a base `base` chords thick.
  std::string solve_naca0012(double base, const std::string& name) {
    cases::Config c;
    c.alpha = 4;
    c.ite = 1;
    c.ipos = 0;
    cases::Element e = cases::naca4_with_base(12, 80, base);
    e.npanels = 160;
    c.elements = {e};
    return cases::solve(c, dir, name);
  }
};

// The end panels' Cp lies between the lowest Cp of the section's other
// panels and the stagnation value 1 (the free stream's total pressure).
void expect_end_panels_within_the_flow(int k) {
  const ProblemState& s = state();
  const int N = s.NPANELS(k);
  double lowest = 1;
  for (int i = 2; i < N; ++i) lowest = std::fmin(lowest, s.CP(i, k));
  for (int i : {1, N}) {
    EXPECT_GE(s.CP(i, k), lowest) << "end panel " << i;
    EXPECT_LE(s.CP(i, k), 1.0) << "end panel " << i;
  }
}

// NACA 0012 with the standard thickness formula (a base 0.25 % of the chord)
// and with bases of 0.5, 1, 1.5 and 2 %: the end panels keep within the flow
// (the base left open gave -3.61, -8.5, -19.5 and -44.7 at 0.25, 0.5, 1 and 2 %), and the results
// move smoothly away from the closed section's: the lift within 0.4 % of it, the pressure drag
// within 4e-4 (the open base gave 0.0016 to 0.0102 against 0.00014), and the lift from the pressure
// within 0.6 % of the lift from the circulation.
TEST_F(BluntSection, EndPanelsStayWithinTheFlowAndResultsFollowTheBase) {
  ASSERT_EQ(solve_naca0012(0.0, "closed"), "");
  const double closedLift = state().CYS, closedDrag = state().CXS;
  for (double base : {0.0025, 0.005, 0.01, 0.015, 0.02}) {
    SCOPED_TRACE(base);
    ASSERT_EQ(solve_naca0012(base, "base" + std::to_string(base)), "");
    expect_end_panels_within_the_flow(1);
    EXPECT_NEAR(state().CYS, closedLift, 4e-3 * closedLift);
    EXPECT_NEAR(state().CXS, closedDrag, 4e-4);
    EXPECT_NEAR(state().CYS, state().CYGAMMAS, 6e-3 * state().CYGAMMAS);
  }
}

// Real tables with blunt trailing edges (the UIUC collection's HS1-712,
// S4096, MID-116 and LS(1)-0421 mod., bases of 1.8, 6.2, 0.82 and 0.90 % of
// the chord) at 0 and 4 degrees under both conditions: their end panels
// keep within the flow (open, they showed -37, -189, -22 and -18.5), and
// the lift from the pressure keeps within 2.5 % of the lift of the
// circulation; none of them is taken for a table cut off on one surface.
TEST_F(BluntSection, RealBluntTablesKeepTheirEndPanelsWithinTheFlow) {
  for (const char* name : {"hs1712", "s4096", "mid116", "ls421mod"}) {
    for (int ite : {0, 1}) {
      for (double alpha : {0.0, 4.0}) {
        SCOPED_TRACE(std::string(name) + " ITE " + std::to_string(ite) + " alpha " +
                     std::to_string(alpha));
        ASSERT_EQ(testing::load_geometry(table(name)), "");
        state().ITE = ite;
        state().ALPHA = alpha;
        ASSERT_EQ(testing::solve_loaded(), "");
        expect_end_panels_within_the_flow(1);
        EXPECT_NEAR(state().CYS, state().CYGAMMAS, 0.025 * std::fabs(state().CYGAMMAS));
        const std::string remark(state().SOLUTION_REMARK.c,
                                 state().SOLUTION_REMARK.trimmed_length());
        EXPECT_EQ(remark.find("still air"), std::string::npos) << remark;
      }
    }
  }
}

// MH 112 as the collection has it ends its lower surface at x = 0.862: its
// "base" runs along the flow. The solution stays bounded (open, it gave a Cp
// of -2118 and "Clift=" 4.33) and the remark says what is wrong with the
// table.
TEST_F(BluntSection, TableCutOffOnOneSurfaceIsBoundedAndRemarked) {
  ASSERT_EQ(testing::load_and_solve(table("mh112")), "");
  const ProblemState& s = state();
  for (int i = 1; i <= s.NPANELS(1); ++i) {
    EXPECT_GT(s.CP(i, 1), -3.0) << i;
    EXPECT_LE(s.CP(i, 1), 1.0) << i;
  }
  EXPECT_LT(std::fabs(s.CYS), 1.0);
  EXPECT_EQ(std::string(s.SOLUTION_REMARK.c, s.SOLUTION_REMARK.trimmed_length()),
            "element 1: its trailing-edge ends lie 0.139 chords apart, more along the flow than "
            "across it (one surface ends at 0.862 of the chord): its point table seems to end "
            "early on that surface; the gap between the ends is solved as a base of still air");
}

// A second element in the wake of a blunt one (NACA 0012 with a 2 % base, a
// 30 % NACA 0012 behind it, moved across the wake): the branch cuts of the
// base's source, which run down the wake, are turned clear of it, so the
// lift moves smoothly as it crosses the wake (taken straight through it,
// the cuts gave the second element a step in its stream function and the
// lift fell 5 % below that of the circulation), and the lift from the
// pressure keeps within 0.5 % of the lift of the circulation.
TEST_F(BluntSection, ElementInTheWakeOfABaseSolvesSmoothly) {
  std::vector<double> lift;
  const std::vector<double> heights = {-0.02, -0.01, 0.0, 0.01, 0.02};
  for (double y : heights) {
    SCOPED_TRACE(y);
    cases::Config c;
    c.alpha = 4;
    c.ite = 1;
    c.ipos = 0;
    cases::Element front = cases::naca4_with_base(12, 60, 0.02);
    front.npanels = 120;
    cases::Element back = cases::naca4(12, 60);
    back.npanels = 120;
    back.chord = back.scale = 0.3;
    back.xx = 1.1;
    back.yy = y;
    c.elements = {front, back};
    ASSERT_EQ(cases::solve(c, dir, "tandem"), "");
    EXPECT_NEAR(state().CYS, state().CYGAMMAS, 5e-3 * state().CYGAMMAS);
    lift.push_back(state().CYS);
  }
  for (std::size_t i = 1; i + 1 < lift.size(); ++i) {
    const double between = 0.5 * (lift[i - 1] + lift[i + 1]);
    EXPECT_NEAR(lift[i], between, 0.1 * std::fabs(lift[i + 1] - lift[i - 1])) << heights[i];
  }
}

}  // namespace
}  // namespace sorvane
