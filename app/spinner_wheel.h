// The mouse wheel over a spinner: each notch is one click of its arrows.
//
// The toolkit (FOX 1.6) gives a turn of the wheel as a mouse-wheel message
// to the window under the pointer, whose code is 120 times the notches
// turned (notches queued together come as one message), and the release of
// the wheel's button, when it is read apart from its press, as one more such
// message with the code 0. A text field hands the message to its spinner,
// an arrow hands it on as well, and a message nobody takes goes up to the
// parents. The toolkit's own spinners step once per message by the sign of
// the code alone, 0 counting as down, and ten steps with Control: a notch
// down moved two steps and a notch up none whenever the release came late,
// and notches queued together moved one step.
//
// The spinners of both windows take the wheel over their text, their arrows
// and their frame and step once per whole notch, each step an arrow click
// of their own (the same value, the same message to their target), with or
// without a modifier key: the step is the one the window shows.
#pragma once

#include "app/fox_compat.h"

namespace sorvane::gui {

// Whole notches out of the codes of the wheel messages.
class WheelNotches {
 public:
  // The code of one notch.
  static constexpr int kNotch = 120;

  // The whole notches the message of this code completes: positive up,
  // negative down; 0 for the release (code 0) and for a part of a notch (a
  // wheel that reports finer than notches), which is kept until the rest
  // comes. A turn the other way drops the part kept.
  int take(int code);

 private:
  long long part_ = 0;
};

// One arrow click of spinner (an FXSpinner or FXRealSpinner, or a class
// derived from one) per whole notch of the wheel message ptr, sent to the
// spinner as its up or down arrow sends a click, so that the spinner's own
// click handlers do the step. A spinner that takes no clicks (disabled, or
// not editable) leaves the message to its parents.
template <class Spinner>
long wheel_as_clicks(Spinner* spinner, FX::FXObject* up, FX::FXObject* down,
                     WheelNotches& notches, void* ptr) {
  if (!ptr || !spinner->isEnabled() || !spinner->isEditable()) return 0;
  const int n = notches.take(static_cast<const FX::FXEvent*>(ptr)->code);
  for (int i = 0; i < n; ++i)
    spinner->handle(up, FXSEL(FX::SEL_COMMAND, Spinner::ID_INCREMENT), nullptr);
  for (int i = 0; i > n; --i)
    spinner->handle(down, FXSEL(FX::SEL_COMMAND, Spinner::ID_DECREMENT), nullptr);
  return 1;
}

// An integer spinner whose wheel notches are clicks of its arrows.
class IntegerSpinner : public FX::FXSpinner {
  FXDECLARE(IntegerSpinner)

 protected:
  IntegerSpinner() {}

 public:
  IntegerSpinner(FX::FXComposite* parent, FX::FXint columns, FX::FXObject* target,
                 FX::FXSelector sel, FX::FXuint opts);

  // The wheel over the text, an arrow or the frame.
  long onMouseWheel(FX::FXObject*, FX::FXSelector, void*);

 private:
  WheelNotches notches;
};

}  // namespace sorvane::gui
