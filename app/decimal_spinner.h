// A real spinner that shows the value it holds and moves by exactly its
// increment.
//
// The toolkit's real spinner rounds every arrow click to its granularity
// (a click of 0.004 on a spinner of granularity 0.01 goes nowhere; one of
// 0.006 moves by 0.01) and shows its value with six significant digits, so
// that 12.34567 reads 12.3457 while 12.34567 is in effect. This spinner
// rounds nothing to a granularity: a click (arrow, Up or Down key, or one
// notch of the mouse wheel, see spinner_wheel.h) moves the value by the
// increment, and the sum is taken as the decimal it stands for
// (decimal_sum), so that three clicks of 0.004 from 0.4 give the double of
// 0.412 and not 0.41200000000000003, and no error gathers
// however many clicks follow. A value set by the program or typed is kept
// as it is. The text is the shortest that reads back as the value held.
#pragma once

#include "app/fox_compat.h"
#include "app/spinner_wheel.h"

namespace sorvane::gui {

// The shortest text that reads back as value: fixed point with the fewest
// decimals (at most 17) that do, else the fewest significant digits in
// "%G" form (a value below 1e-17 or so that is no short decimal).
FX::FXString shortest_text(double value);

// The fewest decimals (at most 15) of a decimal number whose nearest double
// x is, or -1 when x is no such number (or too large for its last decimal
// to survive a sum).
int decimals_of(double x);

// sum, the result of adding a whole multiple of step to value in doubles,
// as the decimal it stands for: rounded to as many decimals as value and
// step have, so that the rounding error of the sum is gone (0.0104 - 0.01
// gives 0.0004, not 0.0003999999999999993). Where value or step is no
// such decimal, sum as it is.
double decimal_sum(double sum, double value, double step);

class DecimalSpinner : public FX::FXRealSpinner {
  FXDECLARE(DecimalSpinner)

 protected:
  DecimalSpinner() {}

 public:
  DecimalSpinner(FX::FXComposite* parent, FX::FXint columns, FX::FXObject* target,
                 FX::FXSelector sel, FX::FXuint opts);

  // The value within the range, shown by its shortest text; a click's sum
  // is first taken as its decimal (decimal_sum).
  virtual void setValue(FX::FXdouble value, FX::FXbool notify = FALSE);

  // The toolkit's click paths, each marked as a click for setValue.
  long onCmdIncrement(FX::FXObject*, FX::FXSelector, void*);
  long onCmdDecrement(FX::FXObject*, FX::FXSelector, void*);
  long onKeyPress(FX::FXObject*, FX::FXSelector, void*);
  // The wheel over the text, an arrow or the frame: one arrow click per
  // notch.
  long onMouseWheel(FX::FXObject*, FX::FXSelector, void*);
  // Enter in the text: the typed value (within the range) shown by its
  // shortest text, then sent to the target.
  long onCmdEntry(FX::FXObject*, FX::FXSelector, void*);
  // A change of the text: the value typed so far (within the range), also
  // sent to the target as a command where asked (setSendsWhileTyped).
  long onChgEntry(FX::FXObject*, FX::FXSelector, void*);

  // Whether every change of the typed value is sent to the target as a
  // command at once, as Enter sends it (for a spinner whose value only sets
  // something, so that what it shows is always in effect).
  void setSendsWhileTyped(bool sends) { sendsWhileTyped = sends; }

 private:
  bool clicking = false;
  bool sendsWhileTyped = false;
  WheelNotches notches;
};

}  // namespace sorvane::gui
