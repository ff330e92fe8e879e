// Panel nodes off the contour of their table: the measure against an
// ellipse, whose distances and thickness are known exactly; the resolution
// of a table's numbers; the nodes of real and generated cambered tables
// whose nose lies between two rows, placed on their contour, checked
// against the contour's own curve and the NACA formulas; and the remark of
// a solution whose nodes stay off their contour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "solver/panel/node_offset.h"
#include "solver/panel/splines.h"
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
  static constexpr int rows = 161, m = 60, last = 120;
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
    if (moved > 0) this->push(moved, push);
  }
  // Pushes node q (0-based) out along the ellipse's normal by p.
  void push(int q, double p) {
    // Outward normal of (x - 0.5)^2 / 0.25 + y^2 / b^2 = 1.
    const double x = nodeX[q], y = nodeY[q];
    const double nx = (x - 0.5) / 0.25, ny = y / (b * b), len = std::hypot(nx, ny);
    nodeX[q] += p * nx / len;
    nodeY[q] += p * ny / len;
  }
  // The ellipse's half-thickness at x.
  static double half(double x) { return b * std::sqrt(1.0 - (2 * x - 1) * (2 * x - 1)); }
  NodeOffset measure(double resolution = 0.0) const {
    NodeOffsetWork w;
    return measure_node_offset(rows, XP, YP, m, last, nodeX, nodeY, resolution, w);
  }
};

TEST(NodeOffset, MeasuresTheDistanceFromTheContourAgainstItsOwnHalfThickness) {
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
    // Over the ellipse's own half-thickness at the node's x.
    const double half = Ellipse::half(e.nodeX[c.moved]);
    EXPECT_NEAR(o.ratio, std::fabs(c.push) / half, 0.02 * std::fabs(c.push) / half);
    EXPECT_DOUBLE_EQ(o.chord, 1.0);
  }

  // Both nodes of a station pushed out by a quarter of the half-thickness
  // there: the nodes' own distance apart says 0.2 of their half-thickness,
  // the contour's 0.25 of its own.
  Ellipse bulge(0, 0);
  const int q = 45;  // and its partner on the other surface, 2m - q
  const double h = Ellipse::half(bulge.nodeX[q]);
  bulge.push(q, 0.25 * h);
  bulge.push(2 * Ellipse::m - q, 0.25 * h);
  EXPECT_NEAR(bulge.measure().ratio, 0.25, 0.005);
}

// A node closer to the contour than the table's numbers can state is not
// counted: the ellipse's node 31 pushed out by 2.5 and by 3.5 units of a
// resolution of 1e-5.
TEST(NodeOffset, DistancesWithinTheTablesResolutionAreNotCounted) {
  const double resolution = 1e-5;
  ASSERT_EQ(kResolutionMultiple, 3.0);
  EXPECT_EQ(Ellipse(30, 2.5 * resolution).measure(resolution).node, 0);
  const NodeOffset counted = Ellipse(30, 3.5 * resolution).measure(resolution);
  EXPECT_EQ(counted.node, 31);
  EXPECT_NEAR(counted.distance, 3.5 * resolution, 0.05 * resolution);
}

// The resolution of a table: the finest decimal its numbers use, trailing
// zeros stating nothing, in the unit of the scaled contour.
TEST(NodeOffset, TableResolutionIsTheFinestDecimalOfItsNumbers) {
  struct Case {
    std::vector<double> x, y;
    double scale, resolution;
  };
  const std::vector<Case> cases = {
      {{1.0, 0.99676, 0.00048}, {0.0, 0.00048, -0.00333}, 1.0, 1e-5},  // written 0.9967600
      {{1.0, 0.9859975, 0.0001}, {0.0, 0.0040949, -0.0001}, 1.0, 1e-7},
      {{1.0, 0.5, 0.0}, {0.0, 0.25, -0.25}, 1.0, 1e-2},
      {{2.0, 1.0, 0.0}, {0.0, 1.0, -3.0}, 1.0, 1.0},
      {{0.99676 * 0.3, 0.00048 * 0.3}, {0.00048 * 0.3, 0.0}, 0.3, 0.3e-5},  // with its scale
      {{1.0, 1.0 / 3.0}, {0.0, 0.1}, 1.0, 0.0},  // more decimals than a field holds
      {{1.0, 0.5}, {0.0, 0.1}, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    const double r =
        table_resolution(c.x.data(), c.y.data(), static_cast<int>(c.x.size()), c.scale);
    EXPECT_NEAR(r, c.resolution, 1e-9 * c.resolution) << c.x[1] << " " << c.scale;
  }
}

// The contour of element 1 as loaded, as a fine polyline: a natural cubic
// spline of x and y in the running chord length through its rows, 64
// points an interval (the tests' own sampling, not the measure's search).
struct FineContour {
  std::vector<double> x, y;
  std::size_t nose = 0;  // the point of smallest x

  FineContour() {
    const ProblemState& s = state();
    const int n = s.NCONT(1);
    std::vector<double> X(n), Y(n), S(n), MX(n), MY(n);
    for (int i = 0; i < n; ++i) {
      X[i] = s.X0(i + 1, 1);
      Y[i] = s.Y0(i + 1, 1);
      S[i] = i == 0 ? 0.0 : S[i - 1] + std::hypot(X[i] - X[i - 1], Y[i] - Y[i - 1]);
    }
    SPLINE_COEF(0, 0, 0, n, S.data(), X.data(), MX.data(), 0);
    SPLINE_COEF(0, 0, 0, n, S.data(), Y.data(), MY.data(), 0);
    for (int i = 0; i + 1 < n; ++i) {
      for (int k = 0; k < 64; ++k) {
        const double t = S[i] + (S[i + 1] - S[i]) * k / 64.0;
        double v, sl, cv;
        SPLINE_EVAL(2, &S[i], &X[i], &MX[i], t, v, sl, cv);
        x.push_back(v);
        SPLINE_EVAL(2, &S[i], &Y[i], &MY[i], t, v, sl, cv);
        y.push_back(v);
      }
    }
    x.push_back(X[n - 1]);
    y.push_back(Y[n - 1]);
    nose = std::min_element(x.begin(), x.end()) - x.begin();
  }
  double distance(double px, double py) const {
    double best = 1e300;
    for (std::size_t i = 0; i + 1 < x.size(); ++i) {
      const double ax = x[i + 1] - x[i], ay = y[i + 1] - y[i], len2 = ax * ax + ay * ay;
      double u = len2 > 0 ? ((px - x[i]) * ax + (py - y[i]) * ay) / len2 : 0.0;
      u = std::clamp(u, 0.0, 1.0);
      best = std::fmin(best, std::hypot(px - x[i] - u * ax, py - y[i] - u * ay));
    }
    return best;
  }
  // y of one side at px: the points before the nose or after it.
  double side_y(double px, bool before) const {
    const std::size_t a = before ? 0 : nose, b = before ? nose : x.size() - 1;
    for (std::size_t i = a; i < b; ++i) {
      const double lo = std::fmin(x[i], x[i + 1]), hi = std::fmax(x[i], x[i + 1]);
      if (px >= lo && px <= hi && hi > lo) return y[i] + (y[i + 1] - y[i]) * (px - x[i]) / (x[i + 1] - x[i]);
    }
    return y[nose];
  }
  double half_thickness(double px) const {
    return 0.5 * std::fabs(side_y(px, true) - side_y(px, false));
  }
};

// A table of tests/data/tables (public UIUC aerofoil coordinates),
// placed from its contour so that its nodes lie in the table's own
// coordinates, at an incidence and panel count.
std::string uiuc_table(const std::string& dir, const std::string& name, double alpha,
                       int panels) {
  std::vector<std::string> l = testing::read_lines(
      testing::source_path("tests/data/tables/" + name + ".dat"));
  testing::set_field(l[1], 5, testing::field10(1));       // IPOS
  testing::set_field(l[3], 0, testing::field10(alpha));   // ALPHA
  testing::set_field(l[5], 3, testing::field10(panels));  // NPANELS
  std::string text;
  for (const std::string& s : l) text += s + "\n";
  const std::string path = testing::scratch_dir(dir) + "/" + name + ".dat";
  testing::write_file(path, text);
  return path;
}

std::string remark() {
  const ProblemState& s = state();
  return std::string(s.SOLUTION_REMARK.c, s.SOLUTION_REMARK.trimmed_length());
}

double lowest_cp() {
  const ProblemState& s = state();
  double low = 1e300;
  for (int i = 1; i <= s.NPANELS(1); ++i) low = std::fmin(low, s.CP(i, 1));
  return low;
}

// The farthest node of element 1 (trailing-edge nodes aside, and those
// behind xmax) from its contour, over the contour's half-thickness at the
// node's x.
double worst_node_ratio(const FineContour& c, double xmax = 1e300) {
  const ProblemState& s = state();
  double worst = 0;
  for (int i = 2; i <= s.NPANELS(1); ++i) {
    if (s.XPN(i, 1) > xmax) continue;
    const double h = c.half_thickness(s.XPN(i, 1));
    if (h > 0) worst = std::fmax(worst, c.distance(s.XPN(i, 1), s.YPN(i, 1)) / h);
  }
  return worst;
}

// The Selig S3002 (61 rows): its nose rows (0.00048, 0.00360) and
// (0.00051, -0.00333) have none between them, and the contour's foremost
// point lies between them. Its nodes lie on its contour at 80 to 240 panels
// (odd counts too), and its lowest Cp at 8 degrees is the section's, about
// -3.6, at every count: with nodes about the nose row the worst lay 116 %
// of the half-thickness off at 160 panels and the lowest Cp was -42.2.
TEST(NodeOffset, CamberedNoseBetweenRowsIsPlacedOnItsContour) {
  std::vector<double> lows;
  for (int panels : {80, 120, 160, 161, 200, 240}) {
    SCOPED_TRACE(std::to_string(panels) + " panels");
    ASSERT_EQ(testing::load_and_solve(uiuc_table("node_offset_s3002", "s3002", 8, panels)), "");
    EXPECT_EQ(remark(), "");
    EXPECT_LT(worst_node_ratio(FineContour()), 0.02);
    lows.push_back(lowest_cp());
    EXPECT_NEAR(lows.back(), -3.6, 0.05 * 3.6);
    text::units().close_all();
  }
  const auto [lo, hi] = std::minmax_element(lows.begin(), lows.end());
  EXPECT_LT(*hi / *lo, 1.0 + 1e-9);  // both negative: hi is the weaker suction
  EXPECT_GT(*hi / *lo, 0.97);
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

// The farthest of element 1's panel nodes from the section c.
double farthest_node_from_section(const testing::NacaCase& c) {
  const ProblemState& s = state();
  double worst = 0;
  for (int i = 1; i <= s.NPANELS(1) + 1; ++i)
    worst = std::fmax(worst, distance_from_section(c, s.XPN(i, 1), s.YPN(i, 1)));
  return worst;
}

// A generated NACA table of 161 cosine-spaced points (81 a surface) with
// its nose row at the mean line's leading edge, placed from its contour.
std::string naca_table(const std::string& dir, testing::NacaCase* naca, const char* digits,
                       double alpha, int panels) {
  *naca = testing::naca_section(digits, alpha, 3.0, panels);
  naca->stations = 80;
  std::string text = testing::naca_geometry(*naca);
  text.replace(text.find('\n') + 51, 10, testing::field10(1));
  const std::string path = testing::scratch_dir(dir) + "/case.dat";
  testing::write_file(path, text);
  return path;
}

// NACA 2412 on that table at 6 degrees: the same lowest Cp at 80 to 240
// panels within 3 % (with nodes about the nose row it grew from -2.49 to
// -3.93), no remark, and from 160 panels on, where the nodes about the nose
// row left the contour, every node on the section of the formulas within
// 3 units of the table's fifth decimal (at 80 and 120 panels the nodes
// stay as they were, within the bound, up to 1.2e-4 off at the nose).
// NACA 4412 and 0012, whose nodes never left the contour, keep them on the
// section to the fifth decimal; the examples carry no remark.
TEST(NodeOffset, NacaTableOfEightyOnePointsASurfaceConvergesAtTheNose) {
  std::vector<double> lows;
  for (int panels : {80, 120, 160, 200, 240}) {
    SCOPED_TRACE(std::to_string(panels) + " panels");
    testing::NacaCase naca;
    ASSERT_EQ(testing::load_and_solve(naca_table("node_offset_2412", &naca, "2412", 6, panels)),
              "");
    EXPECT_EQ(remark(), "");
    lows.push_back(lowest_cp());
    if (panels >= 160) {
      EXPECT_LT(farthest_node_from_section(naca), 3e-5);
    }
    text::units().close_all();
  }
  const auto [lo, hi] = std::minmax_element(lows.begin(), lows.end());
  EXPECT_GT(*hi / *lo, 0.97) << *lo << " to " << *hi;

  for (const char* digits : {"4412", "0012"}) {
    SCOPED_TRACE(digits);
    testing::NacaCase naca;
    ASSERT_EQ(testing::load_and_solve(naca_table("node_offset_naca", &naca, digits, 6, 160)), "");
    EXPECT_EQ(remark(), "");
    EXPECT_LT(farthest_node_from_section(naca), 2e-5);
    text::units().close_all();
  }
  int n = 0;
  for (const char* example : {"naca0012.dat", "main_flap.dat", "slat_main_flap.dat"}) {
    SCOPED_TRACE(example);
    ASSERT_EQ(testing::load_and_solve(
                  testing::example_copy("node_offset_example" + std::to_string(n++), example)),
              "");
    EXPECT_EQ(remark(), "");
    text::units().close_all();
  }
}

// A blunt cambered table fine at its trailing edge (its row next to the
// upper end lies behind the mean x of the two ends, so that each surface
// ends at its own end point) and coarse at its nose (stations
// 1 - (1 - j/100)^2, eight decimals): at an even and an odd panel count
// the nodes lie on its contour and the trailing-edge nodes at its end
// points. With nodes about the nose row the worst lay 31 % of the
// half-thickness off.
TEST(NodeOffset, BluntTableWithItsOwnEndsIsPlacedOnItsContour) {
  const testing::NacaCase naca = testing::naca_section("4212", 4, 3.0, 160);
  // NACA 4212 with the last thickness coefficient -0.1015: 5 t 0.0021 x^4
  // more thickness than naca_point's closed section, normal to the camber.
  auto point = [&](double x, double side) {
    testing::SectionPoint q = testing::naca_point(naca, x, side);
    const double more = 5 * naca.thickness * 0.0021 * x * x * x * x;
    const double p = naca.camber_at, m = naca.camber;
    const double slope = x < p ? 2 * m / (p * p) * (p - x) : 2 * m / ((1 - p) * (1 - p)) * (p - x);
    const double th = std::atan(slope);
    q.x -= side * more * std::sin(th);
    q.y += side * more * std::cos(th);
    return q;
  };
  std::vector<testing::SectionPoint> rows;
  auto station = [](int j) { return 1 - (1 - j / 100.0) * (1 - j / 100.0); };
  for (int j = 100; j >= 1; --j) rows.push_back(point(station(j), 1));
  rows.push_back({0.0, 0.0});
  for (int j = 1; j <= 100; ++j) rows.push_back(point(station(j), -1));
  ASSERT_GT(rows[1].x, 0.5 * (rows.front().x + rows.back().x));
  auto f8 = [](double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%10.8f", v);
    if (std::string(buf).size() > 10) std::snprintf(buf, sizeof buf, "%10.7f", v);
    return std::string(buf);
  };
  using testing::field10;
  for (int panels : {160, 161}) {
    SCOPED_TRACE(std::to_string(panels) + " panels");
    std::string t = "blunt NACA 4212, coarse nose\n";
    t += field10(0) + field10(1) + field10(0.005) + field10(0) + field10(0) + field10(1) +
         field10(0) + "\n";
    t += "alpha\n" + field10(4) + field10(0) + field10(0) + field10(1) + field10(0.25) +
         field10(0) + "\n";
    t += "element\n" + field10(1) + field10(2) + field10(rows.size()) + field10(panels) +
         field10(0) + field10(0) + field10(101) + field10(1) + "\n";
    t += "placement\n" + field10(0) + field10(0) + field10(0) + field10(0) + field10(0) +
         field10(0.25) + field10(0) + "\n";
    t += "table\n";
    for (const testing::SectionPoint& r : rows) t += f8(r.x) + f8(r.y) + field10(0) + "\n";
    const std::string path = testing::scratch_dir("node_offset_blunt") + "/case.dat";
    testing::write_file(path, t);
    ASSERT_EQ(testing::load_and_solve(path), "");
    EXPECT_EQ(remark(), "");
    const ProblemState& s = state();
    const int N = s.NPANELS(1);
    EXPECT_LT(std::hypot(s.XPN(1, 1) - rows.back().x, s.YPN(1, 1) - rows.back().y), 1e-7);
    EXPECT_LT(std::hypot(s.XPN(N + 1, 1) - rows.front().x, s.YPN(N + 1, 1) - rows.front().y),
              1e-7);
    EXPECT_LT(worst_node_ratio(FineContour()), 0.02);
    text::units().close_all();
  }
}

// The Martin Hepperle MH 150 (59 rows of seven decimals) ends in a thin cusp
// whose last interval is 0.014 chords long. There the node's spline and the
// contour's own curve end differently, and the node next to the edge lies
// 7.2e-7 chords off at 80 panels (7 units of the table's last decimal) and
// 2.1e-7 at 160 (2 units): more than 4 % of the half-thickness at its x,
// which goes to zero at the edge. Neither is a node off its contour: no
// remark. Its nose, between two rows, is placed on its contour.
TEST(NodeOffset, NoRemarkAtASharpTrailingEdgeNorBelowTheTablesResolution) {
  for (int panels : {80, 160}) {
    SCOPED_TRACE(std::to_string(panels) + " panels");
    ASSERT_EQ(testing::load_and_solve(uiuc_table("node_offset_mh150", "mh150", 0, panels)), "");
    EXPECT_EQ(remark(), "");
    const ProblemState& s = state();
    const FineContour c;
    const int q = panels;  // the node before the trailing edge, at the edge's end of the nodes
    const double d = c.distance(s.XPN(q, 1), s.YPN(q, 1));
    EXPECT_GT(d / c.half_thickness(s.XPN(q, 1)), 0.04);
    EXPECT_GT(d, panels == 80 ? 3e-7 : 1.5e-7);
    EXPECT_LT(worst_node_ratio(c, 0.98), kNodeOffsetBound);
    text::units().close_all();
  }
}

// The Rhodes G36 has a flat nose: its two nose rows share their x and lie
// 0.0012 chords apart, with nothing between them. Placed on its contour,
// its nodes still leave it at the nose by a little more than the bound,
// and the solution says so: the node, its distance from the contour and
// that distance over the contour's own half-thickness at the node's x,
// as the contour's curve sampled finely gives them.
TEST(NodeOffset, RemarkGivesTheRatioToTheContoursOwnHalfThickness) {
  ASSERT_EQ(testing::load_and_solve(uiuc_table("node_offset_rhodes", "rhodesg36", 0, 160)), "");
  const std::string r = remark();
  int node = 0;
  double distance = 0, percent = 0, x = 0;
  ASSERT_EQ(std::sscanf(r.c_str(),
                        "element 1: panel node %d lies %lf chords off the contour of its point "
                        "table, %lf %% of the half-thickness there (%lf chords behind the "
                        "leading edge); give the element fewer panels or a finer point table "
                        "there",
                        &node, &distance, &percent, &x),
            4)
      << r;
  EXPECT_GT(percent, 100 * kNodeOffsetBound);
  const ProblemState& s = state();
  const FineContour c;
  const double d = c.distance(s.XPN(node, 1), s.YPN(node, 1));
  EXPECT_NEAR(distance, d, 0.05 * d);
  EXPECT_NEAR(percent, 100 * d / c.half_thickness(s.XPN(node, 1)), 0.05 * percent);
  // Behind the foremost point of the contour, where the nose node lies.
  EXPECT_NEAR(x, s.XPN(node, 1) - c.x[c.nose], 2e-6);
  text::units().close_all();
}

}  // namespace
}  // namespace sorvane
