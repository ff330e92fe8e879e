// The mouse wheel over the spinners of both windows: one notch is one arrow
// click, whichever way it turns, however the toolkit delivers it.
//
// The toolkit gives a notch as a mouse-wheel message to the window under
// the pointer (code 120 up, -120 down) and, when the wheel button's release
// is read apart from its press, one more message with the code 0; notches
// read together come as one message of several times 120. A message that
// the window under the pointer does not take goes up to its parents.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/app/bl_fixture.h"
#include "tests/app/x_input.h"

namespace sorvane::testing {
namespace {

using namespace FX;
using W = Sorvane_2D;

// The wheel message with this code and these modifier keys, delivered as
// the toolkit delivers it: to the window under the pointer, then up its
// parents until one takes it.
long wheel(FXWindow* under, int code, FXuint keys = 0) {
  FXEvent ev = FXEvent();
  ev.type = SEL_MOUSEWHEEL;
  ev.code = code;
  ev.state = keys;
  ev.win_x = ev.win_y = 2;
  for (FXWindow* w = under; w && w != test_app().getRootWindow(); w = w->getParent())
    if (w->handle(&test_app(), FXSEL(SEL_MOUSEWHEEL, 0), &ev)) return 1;
  return 0;
}

// One notch up (+1) or down (-1) whose release is read apart from its
// press: two messages.
void notch(FXWindow* under, int direction) {
  wheel(under, direction * 120);
  wheel(under, 0);
}

// A spinner's text field, and its arrow of the given direction
// (ARROW_UP or ARROW_DOWN).
FXTextField* text_of(FXWindow* spinner) {
  for (FXWindow* c = spinner->getFirst(); c; c = c->getNext())
    if (auto* f = dynamic_cast<FXTextField*>(c)) return f;
  ADD_FAILURE() << "no text field";
  return nullptr;
}

FXArrowButton* arrow_of(FXWindow* spinner, FXuint direction) {
  for (FXWindow* c = spinner->getFirst(); c; c = c->getNext())
    if (auto* a = dynamic_cast<FXArrowButton*>(c))
      if (a->getArrowStyle() & direction) return a;
  ADD_FAILURE() << "no such arrow";
  return nullptr;
}

// A click on an arrow as the pointer gives it, once the toolkit has brought
// the arrows up to date (an arrow at its end of the range takes no click).
void press_arrow(FXArrowButton* arrow) {
  settle();
  FXEvent ev = FXEvent();
  ev.code = LEFTBUTTON;
  ev.win_x = ev.win_y = 2;
  ev.type = SEL_LEFTBUTTONPRESS;
  arrow->handle(arrow, FXSEL(SEL_LEFTBUTTONPRESS, 0), &ev);
  ev.type = SEL_LEFTBUTTONRELEASE;
  arrow->handle(arrow, FXSEL(SEL_LEFTBUTTONRELEASE, 0), &ev);
}

// All a step can change: the spinner's value and text, the solution count,
// the inputs in the state, and every spinner's increment (what the two
// step spinners set).
struct Effect {
  double value = 0;
  std::string text;
  int solutions = 0;
  std::vector<double> inputs, increments;
  bool operator==(const Effect& o) const {
    return value == o.value && text == o.text && solutions == o.solutions &&
           inputs == o.inputs && increments == o.increments;
  }
};

// The flow spinners, the step spinners and the placement spinners of the
// present elements.
std::vector<FXRealSpinner*> every_spinner(W* w) {
  std::vector<FXRealSpinner*> all = {w->alphaSpinner, w->machSpinner, w->sweptSpinner,
                                     w->positionStepSpinner, w->angleStepSpinner};
  for (int i = 0; i < state().NELEM; ++i)
    for (FXRealSpinner* s : w->elements[i].placementSpinners()) all.push_back(s);
  return all;
}

Effect effect_of(W* w, FXRealSpinner* spinner) {
  const ProblemState& s = state();
  Effect e;
  e.value = spinner->getValue();
  e.text = text_of(spinner)->getText().text();
  e.solutions = s.NCOMPUTE;
  e.inputs = {s.ALPHA, s.MACH, s.SWEPT};
  for (int k = 1; k <= s.NELEM; ++k)
    for (double v : {s.XAX(k), s.YAX(k), s.XX(k), s.YY(k), s.DFL(k)}) e.inputs.push_back(v);
  for (FXRealSpinner* each : every_spinner(w)) e.increments.push_back(each->getIncrement());
  return e;
}

std::string describe(const Effect& e) {
  std::string d = "value " + std::to_string(e.value) + " text " + e.text + " solutions " +
                  std::to_string(e.solutions) + " inputs";
  for (double v : e.inputs) d += " " + std::to_string(v);
  d += " increments";
  for (double v : e.increments) d += " " + std::to_string(v);
  return d;
}

// Every spinner of the main window, over its text: a notch up does what a
// click on its up arrow does, and a notch down what a click on its down
// arrow does, each the same value as the arrow's (rounded as the arrow
// rounds), the same text, the same single solution (or none, for the two
// step spinners) and the same message to the window (the step spinners
// set the increments of the others).
TEST_F(WindowTest, WheelNotchOverAnySpinnerIsOneArrowClick) {
  ASSERT_TRUE(load(example_copy("wheel_clicks", "main_flap.dat"))) << window->lastError.text();
  settle();
  // Every value within its range, one step from either end at least (a
  // step at an end goes nowhere, and the other arrow would not bring it
  // back), and a position step that sums of doubles miss.
  type_into(text_of(window->machSpinner), "0.3");
  type_into(text_of(window->sweptSpinner), "10");
  type_into(text_of(window->positionStepSpinner), "0.0307");
  const std::vector<FXRealSpinner*> all = every_spinner(window);
  for (std::size_t i = 0; i < all.size(); ++i) {
    FXRealSpinner* const s = all[i];
    SCOPED_TRACE("spinner " + std::to_string(i));
    double lo = 0, hi = 0;
    s->getRange(lo, hi);
    ASSERT_TRUE(s->getValue() - s->getIncrement() > lo && s->getValue() + s->getIncrement() < hi);
    FXTextField* const text = text_of(s);
    for (const int direction : {+1, -1}) {
      SCOPED_TRACE(direction > 0 ? "up" : "down");
      const Effect before = effect_of(window, s);
      press_arrow(arrow_of(s, direction > 0 ? ARROW_UP : ARROW_DOWN));
      const Effect byArrow = effect_of(window, s);
      press_arrow(arrow_of(s, direction > 0 ? ARROW_DOWN : ARROW_UP));
      ASSERT_EQ(effect_of(window, s).value, before.value);
      const int solutions = state().NCOMPUTE;
      notch(text, direction);
      Effect byWheel = effect_of(window, s);
      EXPECT_EQ(byWheel.solutions, solutions + (byArrow.solutions - before.solutions));
      byWheel.solutions = byArrow.solutions;
      EXPECT_TRUE(byWheel == byArrow) << "wheel: " << describe(byWheel)
                                       << "\narrow: " << describe(byArrow);
      // And a notch the other way brings the value back.
      notch(text, -direction);
      EXPECT_EQ(s->getValue(), before.value);
    }
  }
}

// "Alpha=" at 4 with its step 0.1: a notch down gives 3.9 and a notch up
// 4 again, three down and three up 3.9, 3.8, 3.7, 3.8, 3.9, 4, each notch
// one solution with that incidence; "Save Result" and the state read the
// value shown.
TEST_F(WindowTest, WheelOnAlphaStepsOneTenthPerNotch) {
  ASSERT_TRUE(load(example_copy("wheel_alpha", "main_flap.dat"))) << window->lastError.text();
  ASSERT_EQ(window->alphaSpinner->getValue(), 4.0);
  FXTextField* const text = text_of(window->alphaSpinner);
  const int directions[] = {-1, +1, -1, -1, -1, +1, +1, +1};
  const double expected[] = {3.9, 4.0, 3.9, 3.8, 3.7, 3.8, 3.9, 4.0};
  const char* shown[] = {"3.9", "4", "3.9", "3.8", "3.7", "3.8", "3.9", "4"};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE("notch " + std::to_string(i + 1));
    const int solutions = state().NCOMPUTE;
    notch(text, directions[i]);
    EXPECT_EQ(window->alphaSpinner->getValue(), expected[i]);
    EXPECT_EQ(state().ALPHA, expected[i]);
    EXPECT_EQ(state().NCOMPUTE, solutions + 1);
    EXPECT_EQ(std::string(text->getText().text()), shown[i]);
  }
}

// Notches read together come as one message: each is one click (three
// solutions for three notches). A wheel that reports thirds of a notch
// steps once the third comes, and a turn the other way drops the part.
// Control, Alt or Shift held: still one step a notch, the step shown. The
// cases follow one another on "Alpha=" (4, step 0.1).
TEST_F(WindowTest, WheelNotchesReadTogetherFinerWheelsAndModifierKeys) {
  ASSERT_TRUE(load(example_copy("wheel_codes", "main_flap.dat"))) << window->lastError.text();
  FXRealSpinner* const alpha = window->alphaSpinner;
  FXTextField* const text = text_of(alpha);
  struct Case {
    const char* what;
    std::vector<int> codes;
    FXuint keys;
    int steps;  // clicks up (> 0) or down (< 0) in all
  };
  const Case cases[] = {
      {"three notches down read together", {-360}, 0, -3},
      {"two notches up read together, then the release", {240, 0}, 0, 2},
      {"two thirds of a notch up", {40, 40}, 0, 0},
      {"the last third", {40}, 0, 1},
      {"two thirds up, then a notch down", {40, 40, -120}, 0, -1},
      {"a notch down with Control", {-120, 0}, CONTROLMASK, -1},
      {"a notch up with Alt", {120, 0}, ALTMASK, 1},
      {"a notch up with Shift", {120, 0}, SHIFTMASK, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double before = alpha->getValue();
    const int solutions = state().NCOMPUTE;
    for (int code : c.codes) EXPECT_EQ(wheel(text, code, c.keys), 1);
    const double expected = std::round((before + 0.1 * c.steps) * 1e8) / 1e8;
    EXPECT_EQ(alpha->getValue(), expected);
    EXPECT_EQ(state().ALPHA, expected);
    EXPECT_EQ(state().NCOMPUTE, solutions + std::abs(c.steps));
  }
}

// The wheel over a spinner's arrows or its frame moves it as over its text:
// by the notch, not by the arrow it is over.
TEST_F(WindowTest, WheelOverTheArrowsAndTheFrameMovesTheSpinner) {
  ASSERT_TRUE(load(example_copy("wheel_parts", "main_flap.dat"))) << window->lastError.text();
  FXRealSpinner* const alpha = window->alphaSpinner;
  const std::array<FXWindow*, 3> parts = {arrow_of(alpha, ARROW_UP), arrow_of(alpha, ARROW_DOWN),
                                          alpha};
  const char* names[] = {"up arrow", "down arrow", "frame"};
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(names[p]);
    const int solutions = state().NCOMPUTE;
    notch(parts[p], -1);
    EXPECT_EQ(alpha->getValue(), 3.9);
    notch(parts[p], +1);
    EXPECT_EQ(alpha->getValue(), 4.0);
    EXPECT_EQ(state().NCOMPUTE, solutions + 2);
  }
}

// The wheel of the X server: buttons 5 (down) and 4 (up) pressed and
// released with the pointer over "Alpha=", as a user turns it. The toolkit
// reads each release apart from its press here (the press is handled
// before the release is sent), and both at once when they come together.
TEST_F(WindowTest, RealWheelUnderThePointerStepsOncePerNotch) {
  FXApp& app = test_app();
  ASSERT_TRUE(x_input_available(app)) << "the display takes no made-up input";
  ASSERT_TRUE(load(example_copy("wheel_x", "main_flap.dat"))) << window->lastError.text();
  window->raise();
  x_drain(app);
  FXTextField* const text = text_of(window->alphaSpinner);
  x_move_pointer(app, text, 5, 5);
  ASSERT_EQ(app.getCursorWindow(), text) << "the pointer is not over Alpha=";
  const unsigned buttons[] = {5, 5, 5, 4, 4, 4, 5, 4};
  const double expected[] = {3.9, 3.8, 3.7, 3.8, 3.9, 4.0, 3.9, 4.0};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE("notch " + std::to_string(i + 1));
    const int solutions = state().NCOMPUTE;
    if (i < 6) {
      x_button(app, buttons[i], true);
      x_button(app, buttons[i], false);
    } else {
      x_click_at_once(app, buttons[i]);
    }
    EXPECT_EQ(window->alphaSpinner->getValue(), expected[i]);
    EXPECT_EQ(state().NCOMPUTE, solutions + 1);
  }
}

// The boundary-layer window's "N elem.=": a notch is one element on, up or
// down, around the ends as its arrows go.
TEST_F(BlWindowTest, WheelOnTheElementSpinnerMovesOneElementPerNotch) {
  loadThree("blwheel");
  window->elementTabBook->setCurrent(2, TRUE);
  BlCalc_2D* d = click();
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->elementSpinner->getValue(), 3);
  FXTextField* const text = text_of(d->elementSpinner);
  const int directions[] = {+1, -1, -1, -1, -1};
  const int expected[] = {1, 3, 2, 1, 3};
  const char* colors[] = {"Black", "Blue", "Red", "Black", "Blue"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE("notch " + std::to_string(i + 1));
    notch(text, directions[i]);
    EXPECT_EQ(d->elementSpinner->getValue(), expected[i]);
    EXPECT_EQ(d->currentElement, expected[i] - 1);
    EXPECT_EQ(d->colorSwatch->getBackColor(), fxcolorfromname(colors[i]));
  }
  // Over its arrows too.
  notch(arrow_of(d->elementSpinner, ARROW_DOWN), +1);
  EXPECT_EQ(d->elementSpinner->getValue(), 1);
}

}  // namespace
}  // namespace sorvane::testing
