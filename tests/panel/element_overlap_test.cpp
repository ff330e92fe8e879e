// Elements moved into one another: the flap of examples/main_flap.dat
// pushed into the main element, shrunk into it, placed on its nose, and the
// additional control points inside an element. Each is a failed solution
// whose message names both elements and where; configurations that lie
// apart solve.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "solver/state/problem_state.h"
#include "solver/text/units.h"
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

}  // namespace
}  // namespace sorvane
