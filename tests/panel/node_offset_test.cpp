// Panel nodes off the contour of their table: the measure against an
// ellipse, whose distances are known exactly, and the remark of a solution,
// checked against the NACA formulas the tables come from.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "solver/panel/node_offset.h"
#include "solver/state/problem_state.h"
#include "solver/text/units.h"
#include "tests/boundary_layer/bl_cases.h"
#include "tests/example_copy.h"
#include "tests/load_and_solve.h"
#include "tests/test_support.h"

namespace sorvane {
namespace {

// An ellipse of chord 1 and half-thickness b about (0.5, 0): its upper
// surface as the table's first rows from x 1 to the nose at x 0, the lower
// surface back (161 rows, even steps of the angle), and nodes on the exact
// ellipse at 60 half-cosine stations a surface in the order the element
// geometry gives them (lower surface from the trailing edge to the nose,
// then the upper back). The node `moved` (0-based, 0 for none) is pushed
// out along the ellipse's normal by `push`.
struct Ellipse {
  static constexpr double b = 0.06;
  static constexpr int rows = 161, ile = 81, m = 60, last = 120;
  double XP[rows], YP[rows], nodeX[last + 1], nodeY[last + 1];

  Ellipse(int moved, double push) {
    for (int i = 0; i < rows; ++i) {
      const double th = 2.0 * M_PI * i / (rows - 1);
      XP[i] = 0.5 + 0.5 * std::cos(th);
      YP[i] = b * std::sin(th);
    }
    for (int j = 0; j <= m; ++j) {
      const double th = M_PI * j / m;  // x = 0.5 (1 - cos th): half-cosine stations
      const double x = 0.5 * (1.0 - std::cos(th)), y = b * std::sin(th);
      nodeX[m - j] = nodeX[m + j] = x;
      nodeY[m - j] = -y;
      nodeY[m + j] = y;
    }
    if (moved > 0) {
      // Outward normal of (x - 0.5)^2 / 0.25 + y^2 / b^2 = 1.
      const double x = nodeX[moved], y = nodeY[moved];
      const double nx = (x - 0.5) / 0.25, ny = y / (b * b), len = std::hypot(nx, ny);
      nodeX[moved] += push * nx / len;
      nodeY[moved] += push * ny / len;
    }
  }
  NodeOffset measure() const {
    NodeOffsetWork w;
    return measure_node_offset(rows, XP, YP, ile, m, last, nodeX, nodeY, w);
  }
};

TEST(NodeOffset, MeasuresTheDistanceFromTheContourAndTheHalfThicknessThere) {
  // Nodes on the ellipse: none lies measurably off it (the most, 1.2e-5 at
  // the node next to the blunt end at x = 1, where the natural end of the
  // curve through the rows is not the ellipse's round end).
  EXPECT_LT(Ellipse(0, 0).measure().ratio, 0.005);

  struct Case {
    int moved;   // 0-based node
    double push;
  };
  for (const Case c : {Case{57, 2e-4}, Case{63, -1e-4}, Case{30, 5e-4}, Case{110, 3e-4}}) {
    SCOPED_TRACE("node " + std::to_string(c.moved + 1));
    const Ellipse e(c.moved, c.push);
    const NodeOffset o = e.measure();
    EXPECT_EQ(o.node, c.moved + 1);
    EXPECT_NEAR(o.distance, std::fabs(c.push), 0.01 * std::fabs(c.push));
    EXPECT_DOUBLE_EQ(o.x, e.nodeX[c.moved]);
    // The half-thickness at the node: the ellipse's b sqrt(1 - (2x - 1)^2),
    // from the node itself and the other surface's nodes (exact there) at
    // its x.
    const double x = e.nodeX[c.moved];
    const double half = 0.5 * (std::fabs(e.nodeY[c.moved]) +
                               Ellipse::b * std::sqrt(1.0 - (2 * x - 1) * (2 * x - 1)));
    EXPECT_NEAR(o.ratio, std::fabs(c.push) / half, 0.02 * std::fabs(c.push) / half);
    EXPECT_DOUBLE_EQ(o.chord, 1.0);
  }
}

// Distance of (px, py) from the section of the NACA formulas, both
// surfaces: the nearest of fine steps of sqrt(x), refined by golden
// sections.
double distance_from_section(const testing::NacaCase& c, double px, double py) {
  double best = 1e300;
  for (double side : {1.0, -1.0}) {
    auto d = [&](double u) {
      const testing::SectionPoint q = testing::naca_point(c, u * u, side);
      return std::hypot(q.x - px, q.y - py);
    };
    constexpr int kSteps = 20000;
    int at = 0;
    for (int i = 1; i <= kSteps; ++i)
      if (d(double(i) / kSteps) < d(double(at) / kSteps)) at = i;
    double lo = std::fmax(0.0, (at - 1.0) / kSteps), hi = std::fmin(1.0, (at + 1.0) / kSteps);
    for (int pass = 0; pass < 60; ++pass) {
      const double a = hi - 0.618 * (hi - lo), b = lo + 0.618 * (hi - lo);
      (d(a) < d(b) ? hi : lo) = d(a) < d(b) ? b : a;
    }
    best = std::fmin(best, d(0.5 * (lo + hi)));
  }
  return best;
}

// A solution's remark on nodes off the contour, on tables of 161 cosine-
// spaced points with the nose row at the mean line's leading edge at 160
// panels: NACA 2412, whose nose nodes leave the contour (the remark names
// the node, and that node lies off the section of the formulas by the
// distance the remark gives), and NACA 4412 and 0012, whose nodes stay on
// it; and the examples as they stand. Everything else of the solution is as
// without the remark.
TEST(NodeOffset, RemarkOnASolutionWhoseNodesLeaveTheirContour) {
  struct Case {
    const char* digits;  // a generated section, or
    const char* example; // an example file
    bool remark;
  };
  const Case cases[] = {
      {"2412", nullptr, true},         {"4412", nullptr, false},
      {"0012", nullptr, false},        {nullptr, "naca0012.dat", false},
      {nullptr, "main_flap.dat", false}, {nullptr, "slat_main_flap.dat", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits ? c.digits : c.example);
    const std::string dir = "node_offset" + std::to_string(n++);
    testing::NacaCase naca;
    std::string path;
    if (c.digits) {
      naca = testing::naca_section(c.digits, 2.0, 3.0, 160);
      naca.stations = 80;
      // Placed from the contour, so that the nodes lie in the table's own
      // coordinates.
      std::string text = testing::naca_geometry(naca);
      text.replace(text.find('\n') + 51, 10, testing::field10(1));
      path = testing::scratch_dir(dir) + "/case.dat";
      testing::write_file(path, text);
    } else {
      path = testing::example_copy(dir, c.example);
    }
    ASSERT_EQ(testing::load_and_solve(path), "");
    const ProblemState& s = state();
    const std::string remark(s.SOLUTION_REMARK.c, s.SOLUTION_REMARK.trimmed_length());
    if (!c.remark) {
      EXPECT_EQ(remark, "");
      if (c.digits) {
        // Every node on the section, to the table's five decimals.
        double worst = 0;
        for (int i = 1; i <= s.NPANELS(1) + 1; ++i)
          worst = std::fmax(worst, distance_from_section(naca, s.XPN(i, 1), s.YPN(i, 1)));
        EXPECT_LT(worst, 2e-5);
      }
      text::units().close_all();
      continue;
    }
    int node = 0;
    double distance = 0, percent = 0, x = 0;
    ASSERT_EQ(std::sscanf(remark.c_str(),
                          "element 1: panel node %d lies %lf chords off the contour of its point "
                          "table, %lf %% of the half-thickness there (%lf chords behind the "
                          "leading edge); give the element fewer panels or a finer point table "
                          "there",
                          &node, &distance, &percent, &x),
              4)
        << remark;
    const std::string advice = "give the element fewer panels or a finer point table there";
    EXPECT_EQ(remark.substr(remark.size() - advice.size()), advice) << remark;
    EXPECT_GT(percent, 100 * kNodeOffsetBound);
    const double off = distance_from_section(naca, s.XPN(node, 1), s.YPN(node, 1));
    EXPECT_NEAR(off, distance, 0.15 * distance);
    EXPECT_GT(off, 2e-4);
    EXPECT_LT(x, 0.01);
    text::units().close_all();
  }
}

}  // namespace
}  // namespace sorvane
