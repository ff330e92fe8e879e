// Elements moved into one another: the flap of examples/main_flap.dat
// pushed into the main element, shrunk into it, placed on its nose, and the
// additional control points inside an element. Each is a failed solution
// whose message names both elements and where; configurations that lie
// apart solve. An element whose own panels cross or touch (a real table
// whose surfaces cross, synthetic outlines folding back or crossing their
// base) is refused naming both panels; sound outlines pass. An additional
// control point on its own base stands at every angle, on another
// element's base it is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "solver/panel/element_geometry.h"
#include "solver/panel/element_overlap.h"
#include "solver/panel/panel_placement.h"
#include "solver/panel/table_rows.h"
#include "solver/state/problem_state.h"
#include "solver/text/units.h"
#include "tests/panel/element_state.h"
#include "tests/example_copy.h"
#include "tests/load_and_solve.h"
#include "tests/test_support.h"

namespace sorvane {
namespace {

using testing::example_copy;
using testing::set_field;

// Lines of examples/main_flap.dat (0-based): record 1, record 2, the flap's
// parameter record (a) and its placement record (b).
constexpr int kRecord1 = 1, kRecord2 = 3, kFlapParameters = 133, kFlapPlacement = 135;

struct Edit {
  int line, field;
  const char* value;
};

// Distance of (px, py) from the segment a-b.
double distance_to_segment(double ax, double ay, double bx, double by, double px, double py) {
  const double dx = bx - ax, dy = by - ay;
  double u = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
  u = std::fmin(1.0, std::fmax(0.0, u));
  return std::hypot(ax + u * dx - px, ay + u * dy - py);
}

// A crossing message names "panel I of element K crosses (or touches)
// panel J of element E at (x, y)": that point must lie on both panels, in
// the true (unstretched) y of a swept configuration.
void expect_point_on_named_panels(const std::string& msg) {
  int i = 0, k = 0, j = 0, e = 0;
  char verb[16] = {};
  double x = 0, y = 0;
  const std::size_t at = msg.find("panel ");
  ASSERT_NE(at, std::string::npos) << msg;
  ASSERT_EQ(std::sscanf(msg.c_str() + at,
                        "panel %d of element %d %15s panel %d of element %d at (%lf, %lf)", &i,
                        &k, verb, &j, &e, &x, &y),
            7)
      << msg;
  const ProblemState& s = state();
  for (const auto& [panel, element] : {std::pair{i, k}, std::pair{j, e}}) {
    const double c = s.COSSWEPT;
    EXPECT_LT(distance_to_segment(s.XPN(panel, element), s.YPN(panel, element) * c,
                                  s.XPN(panel + 1, element), s.YPN(panel + 1, element) * c, x, y),
              1e-5)
        << msg;
  }
}

TEST(ElementOverlap, ElementsMovedIntoEachOtherAreRefusedNamingBoth) {
  struct Case {
    const char* what;
    std::vector<Edit> edits;
    std::vector<const char*> words;  // in the message; none: the configuration solves
    bool onPanels = false;           // the message names two panels and the point
  };
  const Case cases[] = {
      {"flap Xc= 0.3: its nose deep in the main element",
       {{kFlapPlacement, 2, "0.30000"}},
       {"elements 1 and 2 overlap: ", " crosses ", "move the elements apart"},
       true},
      {"flap Yc= 0: its nose cuts the main trailing edge",
       {{kFlapPlacement, 3, "0.00000"}},
       {"elements 1 and 2 overlap: ", " crosses "},
       true},
      {"the same at 30 degrees of sweep",
       {{kFlapPlacement, 3, "0.00000"}, {kRecord2, 2, "30.00000"}},
       {"elements 1 and 2 overlap: ", " crosses "},
       true},
      {"placed from their contours: the flap on the main element's nose",
       {{kRecord1, 5, "1.00000"}},
       {"elements 1 and 2 overlap: ", " touches ", "at (0, 0)"},
       true},
      {"a flap of 0.02 chords wholly inside the main element",
       {{kRecord1, 2, "0.00100"}, {kFlapParameters, 7, "0.02000"},
        {kFlapPlacement, 2, "0.30000"}, {kFlapPlacement, 3, "0.02000"}},
       {"elements 1 and 2 overlap: element 2 lies inside element 1 (its node 1 at (0.3"}},
      {"the main element's additional point in the flap's nose",
       {{kFlapPlacement, 2, "1.00200"}, {kFlapPlacement, 3, "0.00000"},
        {kFlapPlacement, 4, "0.00000"}},
       {"the additional control point of element 1 at (1.00", " lies inside element 2"}},
      {"a negative DADD: the additional point inside its own element",
       {{kRecord1, 2, "-0.00500"}},
       {"element 1: the additional control point at (0.99", " lies inside the element itself",
        "DADD = -0.005"}},
      // Apart: the flap moved up, and the additional point inside the flap
      // where the trailing-edge condition does not use it.
      {"flap Yc= 0.02", {{kFlapPlacement, 3, "0.02000"}}, {}},
      {"the additional point in the flap's nose with Cp EQ",
       {{kFlapPlacement, 2, "1.00200"}, {kFlapPlacement, 3, "0.00000"},
        {kFlapPlacement, 4, "0.00000"}, {kRecord1, 4, "1.00000"}},
       {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path =
        example_copy("overlap" + std::to_string(n++), "main_flap.dat",
                     [&](std::vector<std::string>& l) {
                       for (const Edit& e : c.edits) set_field(l[e.line], e.field, e.value);
                     });
    const std::string loaded = testing::load_geometry(path);
    ASSERT_EQ(loaded, "");
    const std::string msg = testing::solve_loaded();
    if (c.words.empty()) {
      EXPECT_EQ(msg, "");
    } else {
      EXPECT_EQ(state().SOLUTION_STATUS, SolutionStatus::kFailed);
      EXPECT_EQ(msg.rfind("Solution failed: ", 0), 0u) << msg;
      for (const char* w : c.words) EXPECT_NE(msg.find(w), std::string::npos) << msg;
      if (c.onPanels) expect_point_on_named_panels(msg);
      // Refused before the system is set up: no result of it is written.
      const std::string out = testing::read_file(path.substr(0, path.size() - 3) + "out");
      EXPECT_EQ(out.find("AIRFOIL'S CALCULATION RESULT"), std::string::npos);
    }
    text::units().close_all();
  }
}

// ---- One element's own outline ----

// A meeting of an element's own panels as its message names it: two panels,
// or a panel and the base (other = 0).
struct Own {
  int element = 0, panel = 0, other = 0;
  std::string how;  // "cross", "touch", "fold back onto each other", "crosses", ...
  double x = 0, y = 0;
};

bool parse_own(const std::string& msg, Own* o) {
  static const std::regex two(
      R"(element (\d): its panels (\d+) and (\d+) (cross|touch|fold back onto each other) at \(([^,]+), ([^)]+)\): )");
  static const std::regex base(
      R"(element (\d): its panel (\d+) (crosses|touches|folds back along) its trailing-edge base at \(([^,]+), ([^)]+)\): )");
  std::smatch m;
  if (std::regex_search(msg, m, two)) {
    *o = {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), m[4], std::stod(m[5]),
          std::stod(m[6])};
    return true;
  }
  if (std::regex_search(msg, m, base)) {
    *o = {std::stoi(m[1]), std::stoi(m[2]), 0, m[3], std::stod(m[4]), std::stod(m[5])};
    return true;
  }
  return false;
}

// The nodes (1-based) of panel p of element k, or of its base for p = 0.
std::pair<int, int> ends_of(int k, int p) {
  const int n = state().NPANELS(k);
  return p == 0 ? std::pair{n + 1, 1} : std::pair{p, p + 1};
}

// The point a message names lies on both the segments it names, in the
// true (unstretched) y, within what its six digits give.
void expect_on_both(const Own& o) {
  const ProblemState& s = state();
  const double c = s.COSSWEPT;
  for (int p : {o.panel, o.other}) {
    const auto [i, j] = ends_of(o.element, p);
    EXPECT_LT(distance_to_segment(s.XPN(i, o.element), s.YPN(i, o.element) * c,
                                  s.XPN(j, o.element), s.YPN(j, o.element) * c, o.x, o.y),
              1e-6 * (1 + std::fabs(o.x) + std::fabs(o.y)))
        << (p == 0 ? std::string("base") : "panel " + std::to_string(p));
  }
}

// Independent of the check: whether element k's outline (its panels, and
// the base where its trailing-edge nodes differ) meets itself anywhere but
// where neighbours share a node, every pair tested on the configuration
// values.
bool meets_itself(int k) {
  const ProblemState& s = state();
  const int n = s.NPANELS(k);
  std::vector<double> x(s.XPN.column(k), s.XPN.column(k) + n + 1);
  std::vector<double> y(s.YPN.column(k), s.YPN.column(k) + n + 1);
  const bool base = x[0] != x[n] || y[0] != y[n];
  std::vector<std::pair<int, int>> seg;  // 0-based node pairs
  for (int i = 0; i < n; ++i) seg.push_back({i, i + 1});
  if (base) seg.push_back({n, 0});
  auto side = [&](int a, int b, int p) {
    return (x[b] - x[a]) * (y[p] - y[a]) - (y[b] - y[a]) * (x[p] - x[a]);
  };
  auto on = [&](int a, int b, int p) {
    return side(a, b, p) == 0 && std::min(x[a], x[b]) <= x[p] && x[p] <= std::max(x[a], x[b]) &&
           std::min(y[a], y[b]) <= y[p] && y[p] <= std::max(y[a], y[b]);
  };
  auto same = [&](int a, int b) { return x[a] == x[b] && y[a] == y[b]; };
  const int ns = static_cast<int>(seg.size());
  for (int u = 0; u < ns; ++u) {
    for (int v = u + 1; v < ns; ++v) {
      const auto [a, b] = seg[u];
      const auto [c, d] = seg[v];
      const bool neighbours =
          v == u + 1 || (u == 0 && v == ns - 1);  // the outline is a closed loop of segments
      if (neighbours) {
        // The node they share (as a point), and the far ends.
        const int shared = same(b, c) ? b : a;
        const int far_u = shared == a ? b : a;
        const int far_v = same(c, shared) ? d : c;
        if ((on(c, d, far_u) && !same(far_u, shared)) || (on(a, b, far_v) && !same(far_v, shared)))
          return true;
        continue;
      }
      const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
      if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
      if (on(c, d, a) || on(c, d, b) || on(a, b, c) || on(a, b, d)) return true;
    }
  }
  return false;
}

// The x of the rows of a point table (contour order as the file lists it).
std::vector<double> table_x(const std::string& path) {
  std::vector<double> x;
  const std::vector<std::string> l = testing::read_lines(path);
  for (std::size_t i = 9; i < l.size() && l[i].size() >= 20; ++i) x.push_back(std::stod(l[i].substr(0, 10)));
  return x;
}

// The real table whose surfaces cross (its trailing edge sheared shut, rows
// 13-14 with 73-74 and 10-11 with 75-76) is refused in every condition and
// placement, naming one panel of each surface that really meet where the
// message says, and the table rows about that place on both surfaces.
TEST(ElementOverlap, RealTableWhoseSurfacesCrossIsRefusedNamingBothPanels) {
  // Lines (0-based) of the file: record 1, record 2, the parameter and the
  // placement record.
  constexpr int kR1 = 1, kR2 = 3, kPar = 5, kPlace = 7;
  struct Case {
    const char* what;
    std::vector<Edit> edits;
    bool tableFrame;  // the element lies where its table puts it
  };
  const Case cases[] = {
      {"as the table is (alpha 0, 160 panels)", {}, true},
      {"alpha 4, Cp EQ", {{kR2, 0, "4.00000"}, {kR1, 4, "1.00000"}}, true},
      {"161 panels", {{kPar, 3, "161.00000"}}, true},
      {"599 panels", {{kPar, 3, "599.00000"}}, true},
      {"40 panels", {{kPar, 3, "40.00000"}}, true},
      {"turned 25 degrees about its quarter chord, moved, swept 30 degrees",
       {{kPlace, 0, "0.25000"}, {kPlace, 2, "1.70000"}, {kPlace, 3, "-0.40000"},
        {kPlace, 4, "25.00000"}, {kR2, 2, "30.00000"}},
       false},
  };
  const std::vector<double> rowX = table_x(testing::source_path("tests/data/tables/s9104_surfaces_cross.dat"));
  ASSERT_EQ(rowX.size(), 81u);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines =
        testing::read_lines(testing::source_path("tests/data/tables/s9104_surfaces_cross.dat"));
    for (const Edit& e : c.edits) set_field(lines[e.line], e.field, e.value);
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    const std::string path =
        testing::scratch_dir("own_s9104_" + std::to_string(n++)) + "/s9104.dat";
    testing::write_file(path, text);
    ASSERT_EQ(testing::load_geometry(path), "");
    const std::string msg = testing::solve_loaded();
    EXPECT_EQ(state().SOLUTION_STATUS, SolutionStatus::kFailed);
    Own o;
    ASSERT_TRUE(parse_own(msg, &o)) << msg;
    EXPECT_EQ(o.element, 1);
    EXPECT_EQ(o.how, "cross") << msg;
    EXPECT_NE(msg.find(": its two surfaces cross there; check its point table between row "),
              std::string::npos)
        << msg;
    // One panel of each surface (nodes 1..m+1 and m+1..N+1).
    const int m = state().NPANELS(1) / 2;
    EXPECT_LE(o.panel, m) << msg;
    EXPECT_GT(o.other, m) << msg;
    expect_on_both(o);
    EXPECT_TRUE(meets_itself(1));
    // The rows named lie about the crossing on both surfaces: two pairs of
    // neighbouring rows whose x enclose the crossing's (in the table's own
    // frame; its chord lies along x from 0 to 1).
    int r1 = 0, r2 = 0, r3 = 0, r4 = 0;
    ASSERT_EQ(std::sscanf(msg.c_str() + msg.find("between row "),
                          "between row %d and row %d and between row %d and row %d", &r1, &r2,
                          &r3, &r4),
              4)
        << msg;
    for (auto [a, b] : {std::pair{r1, r2}, std::pair{r3, r4}}) {
      EXPECT_EQ(b, a + 1) << msg;
      if (c.tableFrame) {
        EXPECT_LE(std::min(rowX[a - 1], rowX[b - 1]) - 0.01, o.x) << msg;
        EXPECT_GE(std::max(rowX[a - 1], rowX[b - 1]) + 0.01, o.x) << msg;
      }
    }
    EXPECT_TRUE((r1 < 41) != (r3 < 41)) << "one pair on each surface: " << msg;
    text::units().close_all();
  }
}

// Nodes of an element in its chord frame.
struct Node {
  double x, y;
};

// A lens of chord 1 with n panels at the half-cosine stations of the
// element geometry (nodes 1..m+1 from the trailing edge to the leading edge
// above, m+1..n+1 back below; for odd n the lower surface has m+1
// intervals), half-thickness 0.1 sqrt(x)(1 - x), its trailing edge open by
// te.
std::vector<Node> lens(int n, double te) {
  const int m = n / 2, mh = n - m;
  auto half = [&](double x) { return 0.1 * std::sqrt(x) * (1 - x) + 0.5 * te * x; };
  std::vector<Node> v;
  for (int j = m; j >= 0; --j) {
    const double x = 0.5 * (1 - std::cos(j * testing::kPi / m));
    v.push_back({x, half(x)});
  }
  for (int j = 1; j <= mh; ++j) {
    const double x = 0.5 * (1 - std::cos(j * testing::kPi / mh));
    v.push_back({x, -half(x)});
  }
  v.front().x = v.back().x = 1.0;
  return v;
}

// A placement of an element: axis, position, deflection, sweep.
struct Placement {
  double xax, xx, yy, dfl, sweep;
};
constexpr Placement kInPlace{0, 0, 0, 0, 0};
constexpr Placement kMoved{0.25, 1.3, -0.45, 17.0, 30.0};

class OwnOutline : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testing::set_element_state(
        0.01, 2, testing::test_scratch_dir("own_") + "/case.out"));
    state().ITE = 1;  // the additional points are not looked at
  }
  void TearDown() override { text::units().close(82); }

  // Element k with the nodes given, placed; "" or the fault of the
  // placement, else the check's message.
  static std::string check(int k, const std::vector<Node>& nodes, const Placement& p) {
    ProblemState& s = state();
    s.NELEM = std::max(s.NELEM, k);
    s.NPANELS(k) = static_cast<int>(nodes.size()) - 1;
    s.NCONT(k) = 0;  // no point table: the message names no rows
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      s.XPN0(static_cast<int>(i) + 1, k) = nodes[i].x;
      s.YPN0(static_cast<int>(i) + 1, k) = nodes[i].y;
    }
    s.XAX(k) = p.xax;
    s.YAX(k) = 0;
    s.XX(k) = p.xx;
    s.YY(k) = p.yy;
    s.DFL(k) = p.dfl;
    s.SWEPT = p.sweep;
    s.COSSWEPT = std::cos(p.sweep * s.RAD);
    const std::string placed = GEOM_PAN();
    if (!placed.empty()) return "placement: " + placed;
    return element_overlap();
  }
};

// Synthetic outlines: the check's verdict is the verdict of testing every
// pair of segments, and a refusal names two segments that meet where it
// says, in its words; the same outline moved, turned and swept gets the
// same verdict (for meetings that do not hang on exact values) and always
// the exhaustive test's.
TEST_F(OwnOutline, PanelsMeetingAreFoundWhereverTheyLie) {
  struct Case {
    const char* what;
    int n;
    double te;
    std::function<void(std::vector<Node>&)> edit;
    const char* words;  // nullptr: the outline is sound
    int panel, other;   // named (0 where not checked; other -1: the base)
    bool exact;         // the meeting hangs on exact values (a fold, a touch)
  };
  const int m = 20;  // of 40 panels: the leading edge is node 21 (index 20)
  const Case cases[] = {
      {"a closed lens", 40, 0, nullptr, nullptr, 0, 0, false},
      {"a blunt lens", 40, 0.02, nullptr, nullptr, 0, 0, false},
      {"a closed lens of 41 panels", 41, 0, nullptr, nullptr, 0, 0, false},
      {"a blunt lens of 41 panels", 41, 0.02, nullptr, nullptr, 0, 0, false},
      {"a blunt lens of 3 panels", 3, 0.02, nullptr, nullptr, 0, 0, false},
      {"the lower surface above the upper near the trailing edge", 40, 0,
       [](std::vector<Node>& v) {
         for (std::size_t i = v.size() - 4; i + 1 < v.size(); ++i) v[i].y = 0.02;
       },
       ": its two surfaces cross there", 0, 0, false},
      {"a node of the lower surface on the upper one", 40, 0,
       [](std::vector<Node>& v) { v[2 * m - 5].y = v[5].y; },
       ": its two surfaces touch there", 0, 0, true},
      {"a panel folding back along its neighbour (upright in the chord frame)", 40, 0,
       [](std::vector<Node>& v) {
         v[6] = {v[5].x, v[5].y + 0.02};
         v[7] = {v[5].x, v[5].y + 0.01};
       },
       "its panels 6 and 7 fold back onto each other", 6, 7, true},
      {"the lower surface leaving the nose along the upper", 40, 0,
       [](std::vector<Node>& v) { v[m + 1] = {v[m - 1].x / 2, v[m - 1].y / 2}; },
       "its panels 20 and 21 fold back onto each other", 20, 21, true},
      {"a cusp: the last panel along the first at a closed trailing edge", 40, 0,
       [](std::vector<Node>& v) {
         v[1] = {1 - 1.0 / 64, 1.0 / 256};
         v[2 * m - 1] = {1 - 1.0 / 128, 1.0 / 512};
       },
       "its panels 1 and 40 fold back onto each other", 1, 40, true},
      {"a panel across its own base (the ends at their own x)", 40, 0.02,
       [](std::vector<Node>& v) {
         v.back() = {0.98, -0.01};
         v[0] = {1.0, 0.01};
         v[1] = {0.99, 0.005};
         v[2] = {0.985, -0.01};
       },
       "its panel 2 crosses its trailing-edge base", 2, -1, false},
      {"a first panel folding back along the base", 40, 0.02,
       [](std::vector<Node>& v) { v[1] = {1.0, 0.0}; },
       "its panel 1 folds back along its trailing-edge base", 1, -1, true},
      {"one surface running back across itself (x not one way)", 40, 0,
       [](std::vector<Node>& v) {
         v[8] = {0.654, 0.04};
         v[9] = {0.5, 0.05};
         v[10] = {0.578, 0.03};
         v[11] = {0.422, 0.08};
       },
       ": one of its surfaces runs back across itself there", 9, 11, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Node> v = lens(c.n, c.te);
    if (c.edit) c.edit(v);
    for (const Placement& p : {kInPlace, kMoved}) {
      SCOPED_TRACE(p.dfl);
      const std::string msg = check(1, v, p);
      ASSERT_EQ(msg.rfind("placement: ", 0), std::string::npos) << msg;
      EXPECT_EQ(!msg.empty(), meets_itself(1)) << msg;
      if (p.dfl != 0 && c.exact) continue;  // the turned values decide
      if (!c.words) {
        EXPECT_EQ(msg, "");
        continue;
      }
      EXPECT_EQ(msg.rfind("element 1: its panel", 0), 0u) << msg;
      EXPECT_NE(msg.find(c.words), std::string::npos) << msg;
      EXPECT_NE(msg.find("; check its point table there"), std::string::npos) << msg;
      Own o;
      ASSERT_TRUE(parse_own(msg, &o)) << msg;
      expect_on_both(o);
      if (c.panel) {
        EXPECT_EQ(o.panel, c.panel) << msg;
      }
      if (c.other) {
        EXPECT_EQ(o.other, c.other < 0 ? 0 : c.other) << msg;
      }
    }
  }
}

// examples/main_flap.dat with its trailing edges opened: each surface's y
// moved by +-a x (a = 0.005 for the main element, 0.01 for the flap, so
// that the end rows lie at (1, +-0.005) and (1, +-0.01)), DADD 0: the
// additional control points lie on the midpoints of the bases. edit
// changes more lines.
std::string opened_main_flap(const std::string& dir,
                             const std::function<void(std::vector<std::string>&)>& edit) {
  return example_copy(dir, "main_flap.dat", [&](std::vector<std::string>& l) {
    set_field(l[kRecord1], 2, "0.00000");
    // First row line, rows, leading-edge row, a: main element and flap.
    const int tables[2][3] = {{11, 121, 60}, {137, 161, 80}};
    const double open[2] = {0.005, 0.01};
    for (int e = 0; e < 2; ++e) {
      for (int r = 1; r <= tables[e][1]; ++r) {
        std::string& line = l[tables[e][0] + r - 1];
        const double x = std::stod(line.substr(0, 10)), y = std::stod(line.substr(10, 10));
        char v[16];
        std::snprintf(v, sizeof v, "%.5f", y + (r <= tables[e][2] ? open[e] : -open[e]) * x);
        set_field(line, 1, v);
      }
    }
    if (edit) edit(l);
  });
}

// A mirrored NACA 00tt table of `rows` cosine-spaced rows written with five
// decimals, as tools/make_examples.py writes tables, at 4 degrees: near the
// trailing edge of a thin section the rows of both surfaces round to the
// same y.
std::string five_decimal_naca00(const std::string& dir, int thickness, int rows, int panels) {
  auto f = [](double v) {
    char b[16];
    std::snprintf(b, sizeof b, "%10.5f", v);
    return std::string(b);
  };
  std::string text = "NACA 00xx, five decimals\n";
  text += f(0) + f(1) + f(0.005) + f(0) + f(0) + f(1) + f(0) + "\n";
  text += "     ALPHA      MACH     SWEPT      BREF      XREF      YREF\n";
  text += f(4) + f(0) + f(0) + f(1) + f(0.25) + f(0) + "\n";
  text += "     BELEM      ITAB     NROWS   NPANELS         -   ISMOOTH       ILE     SCALE\n";
  text += f(1) + f(1) + f(rows) + f(panels) + f(0) + f(0) + f(0) + f(1) + "\n";
  text += "       XAX       YAX        XX        YY       DFL       DXM       DYM\n";
  text += f(0) + f(0) + f(0) + f(0) + f(0) + f(0.25) + f(0) + "\n";
  text += "         X   Y UPPER   Y LOWER   D LOWER   D UPPER\n";
  const double t = thickness / 100.0, pi = 3.141592653589793;
  for (int j = 0; j < rows; ++j) {
    const double x = 0.5 * (1 - std::cos(pi * j / (rows - 1)));
    const double yt = 5 * t *
                      (0.2969 * std::sqrt(x) - 0.126 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                       0.1036 * x * x * x * x);
    text += f(x) + f(yt) + f(-yt) + f(0) + f(0) + "\n";
  }
  const std::string path = testing::scratch_dir(dir) + "/thin.dat";
  testing::write_file(path, text);
  return path;
}

// Contours from geometry files: the examples' flap with only its end rows
// moved apart (the spline through them overshoots, and its surfaces cross
// behind row 5 and row 157) is refused naming both panels; sound outlines
// solve: the examples, closed and blunt trailing edges, odd and small panel
// counts, and a thin table of five decimals whose surfaces meet only within
// its last digit (its lift, 0.46165 to 0.46167, the same as at 398 panels,
// where they do not meet).
TEST(ElementOverlap, ContoursFromFilesCrossingThemselvesAreRefused) {
  struct Case {
    const char* what;
    std::function<std::string()> file;
    const char* words;  // nullptr: solves
  };
  auto example = [](const char* name, std::vector<Edit> edits) {
    return [=] {
      return example_copy(std::string("own_file_") + name, name, [&](std::vector<std::string>& l) {
        for (const Edit& e : edits) set_field(l[e.line], e.field, e.value);
      });
    };
  };
  const Case cases[] = {
      {"the end rows alone moved apart (the flap's to (1, +-0.01)), DADD 0",
       example("main_flap.dat", {{kRecord1, 2, "0.00000"},
                                 {11, 1, "0.00500"},
                                 {131, 1, "-0.00500"},
                                 {137, 1, "0.01000"},
                                 {297, 1, "-0.01000"},
                                 {kFlapPlacement, 4, "11.40000"}}),
       "element 2: its panels 3 and 98 cross at ("},
      {"examples/naca0012.dat (closed trailing edge)", example("naca0012.dat", {}), nullptr},
      {"naca0012 at 121 panels", example("naca0012.dat", {{5, 3, "121.00000"}}), nullptr},
      {"naca0012 at 3 panels", example("naca0012.dat", {{5, 3, "3.00000"}}), nullptr},
      {"naca0012 at 599 panels", example("naca0012.dat", {{5, 3, "599.00000"}}), nullptr},
      {"examples/main_flap.dat", example("main_flap.dat", {}), nullptr},
      {"examples/slat_main_flap.dat", example("slat_main_flap.dat", {}), nullptr},
      {"main_flap with both trailing edges opened (blunt), DADD 0",
       [] { return opened_main_flap("own_file_opened", nullptr); }, nullptr},
      {"NACA 0006 on 201 rows of five decimals at 406 panels (its surfaces meet by less than "
       "the table's last digit where its rows give both the same y)",
       [] { return five_decimal_naca00("own_file_thin406", 6, 201, 406); }, nullptr},
      {"the same at 598 panels", [] { return five_decimal_naca00("own_file_thin598", 6, 201, 598); },
       nullptr},
      {"the same at 101 and 99 panels",
       [] {
         return opened_main_flap("own_file_opened_odd", [](std::vector<std::string>& l) {
           set_field(l[9], 3, "101.00000");
           set_field(l[kFlapParameters], 3, "99.00000");
         });
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = c.file();
    ASSERT_EQ(testing::load_geometry(path), "");
    const std::string msg = testing::solve_loaded();
    if (!c.words) {
      EXPECT_EQ(msg, "");
    } else {
      EXPECT_NE(msg.find(c.words), std::string::npos) << msg;
      EXPECT_NE(msg.find("its two surfaces cross there; check its point table between row "),
                std::string::npos)
          << msg;
      Own o;
      ASSERT_TRUE(parse_own(msg, &o)) << msg;
      expect_on_both(o);
      EXPECT_TRUE(meets_itself(o.element));
    }
    text::units().close_all();
  }
}

// With DADD 0 on a blunt trailing edge the additional control point is its
// base's midpoint, on the base within rounding: one verdict, it stands, at
// every flap angle from -30 to 60 degrees in steps of 0.1 (the reference
// refused 12 of them as "inside the element itself", among them 11.5 while
// 11.4 solved), checked with the placement and the check alone, and solved
// whole at the angles that were refused.
TEST(ElementOverlap, AdditionalPointOnItsOwnBaseStandsAtEveryAngle) {
  const std::string path = opened_main_flap("own_base_sweep", nullptr);
  ASSERT_EQ(testing::load_geometry(path), "");
  ProblemState& s = state();
  ASSERT_EQ(s.IPOS, 0);
  int refused = 0;
  std::string first;
  for (int j = 0; j <= 900; ++j) {
    s.DFL(2) = -30 + 0.1 * j;
    ASSERT_EQ(GEOM(), "");
    ASSERT_EQ(GEOM_PAN(), "");
    // The point lies on the flap's base (nodes N+1 and 1) within 1e-15 of
    // the chord.
    const int n = s.NPANELS(2);
    ASSERT_LT(distance_to_segment(s.XPN(n + 1, 2), s.YPN(n + 1, 2), s.XPN(1, 2), s.YPN(1, 2),
                                  s.XC(n + 1, 2), s.YC(n + 1, 2)),
              1e-15);
    const std::string msg = element_overlap();
    if (!msg.empty() && refused++ == 0) first = "at " + std::to_string(s.DFL(2)) + ": " + msg;
  }
  EXPECT_EQ(refused, 0) << first;
  for (const char* angle : {"-12.20000", "-0.80000", "0.80000", "2.90000", "11.40000",
                            "11.50000", "19.00000", "47.60000", "52.70000"}) {
    SCOPED_TRACE(angle);
    const std::string one = opened_main_flap(
        "own_base_angle", [&](std::vector<std::string>& l) { set_field(l[kFlapPlacement], 4, angle); });
    EXPECT_EQ(testing::load_and_solve(one), "");
    text::units().close_all();
  }
  text::units().close_all();
}

// An additional control point against the bases: on its own base (DADD 0,
// or within 1e-12 of the element's size of it) it stands, 1e-7 inside its
// element it is refused, 1e-7 behind it stands; exactly on another
// element's base it is refused as a point on a panel is (as 1e-7 inside
// that element is), 1e-7 behind that base it stands.
TEST_F(OwnOutline, AdditionalPointAgainstTheBases) {
  struct Case {
    const char* what;
    double dadd;      // of element 1 (a blunt lens, chord 1, at the origin)
    bool onOther;     // element 1's point moved to element 2's base, shifted by `shift`
    double shift;     // in x: negative into element 2
    const char* words;  // nullptr: stands
  };
  const Case cases[] = {
      {"DADD 0: on its own base", 0.0, false, 0, nullptr},
      {"1e-13 inside its own base", -1e-13, false, 0, nullptr},
      {"1e-7 behind its own base", 1e-7, false, 0, nullptr},
      {"1e-7 inside its own element", -1e-7, false, 0,
       "element 1: the additional control point at (1, 0) lies inside the element itself"},
      {"exactly on the base of element 2", 0.0, true, 0,
       "the additional control point of element 1 at (2.5, -0.25) lies on the trailing-edge base "
       "of element 2; move the elements apart"},
      {"1e-7 inside element 2", 0.0, true, -1e-7, "lies inside element 2"},
      {"1e-7 behind the base of element 2", 0.0, true, 1e-7, nullptr},
  };
  ProblemState& s = state();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.ITE = 0;
    s.DADD = c.dadd;
    s.NELEM = 1;
    check(1, lens(40, 0.02), kInPlace);  // its verdict comes again with element 2's
    // Element 2: a blunt lens whose base is the upright segment x = 2.5
    // from y = -0.26 to -0.24 (its midpoint (2.5, -0.25) exactly).
    std::string msg = check(2, lens(30, 0.02), {0, 1.5, -0.25, 0, 0});
    ASSERT_EQ(s.XPN(1, 2), 2.5);
    ASSERT_EQ(s.XPN(31, 2), 2.5);
    if (c.onOther) {
      s.XC(41, 1) = 2.5 + c.shift;
      s.YC(41, 1) = -0.25;
      msg = element_overlap();
    }
    if (!c.words) {
      EXPECT_EQ(msg, "");
    } else {
      EXPECT_NE(msg.find(c.words), std::string::npos) << msg;
      if (!c.onOther) {
        EXPECT_NE(msg.find("lies inside the element itself"), std::string::npos) << msg;
      }
    }
  }
  // The point of DADD 0 on its own base at turned, moved and swept
  // placements stands.
  s.NELEM = 1;
  s.DADD = 0;
  for (double dfl = -40; dfl <= 40; dfl += 0.7) {
    EXPECT_EQ(check(1, lens(40, 0.02), {0.3, 0.7, 0.2, dfl, 35}), "") << dfl;
  }
}

// Every message on an outline meeting itself fits the solution's message
// line after "Solution failed: ", at its widest: element 5, panels 598 and
// 599, numbers as wide as %g writes them, the widest row names of every
// table layout (a mirrored table of 301 rows, 601 rows in contour order or
// reversed).
TEST(ElementOverlap, WidestOwnMeetingMessagesFit) {
  const TableRows tables[] = {TableRows::of(1, 301, 601), TableRows::of(2, 601, 601),
                              TableRows::of(3, 601, 601)};
  std::size_t widest = 0;
  std::string longest;
  for (const TableRows& t : tables) {
    // The two widest pairs of neighbouring rows of the table.
    int best[2] = {1, 2};
    std::size_t width[2] = {0, 0};
    for (int r = 1; r < t.ncont; ++r) {
      const std::size_t w = t.name(r).size() + t.name(r + 1).size();
      if (w > width[0]) {
        best[1] = best[0], width[1] = width[0];
        best[0] = r, width[0] = w;
      } else if (w > width[1]) {
        best[1] = r, width[1] = w;
      }
    }
    for (auto where : {OwnMeeting::Where::kTwoSurfaces, OwnMeeting::Where::kOneSurface,
                       OwnMeeting::Where::kBase}) {
      for (auto how : {OwnMeeting::How::kCross, OwnMeeting::How::kTouch,
                       OwnMeeting::How::kFoldBack}) {
        OwnMeeting m;
        m.where = where;
        m.how = how;
        m.element = 5;
        m.panel = 598;
        m.other = where == OwnMeeting::Where::kBase ? 0 : 599;
        m.x = m.y = -1.23457e+300;
        m.rows[0] = best[0];
        m.rows[1] = where == OwnMeeting::Where::kBase ? 0 : best[1];
        const std::string msg = own_meeting_text(m, t);
        if (msg.size() > widest) widest = msg.size(), longest = msg;
      }
    }
  }
  EXPECT_LE(widest + std::string("Solution failed: ").size(),
            sizeof state().SOLUTION_MESSAGE.c)
      << longest;
}

}  // namespace
}  // namespace sorvane
