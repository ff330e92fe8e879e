// The decimal spinner: clicks by exactly the increment, the value held
// shown as its shortest text.
#include "app/decimal_spinner.h"

#include <fxkeys.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace FX;

namespace sorvane::gui {

FXDEFMAP(DecimalSpinner) DecimalSpinnerMap[] = {
    FXMAPFUNC(SEL_KEYPRESS, 0, DecimalSpinner::onKeyPress),
    FXMAPFUNC(SEL_COMMAND, FXRealSpinner::ID_ENTRY, DecimalSpinner::onCmdEntry),
    FXMAPFUNC(SEL_CHANGED, FXRealSpinner::ID_ENTRY, DecimalSpinner::onChgEntry),
    FXMAPFUNC(SEL_MOUSEWHEEL, 0, DecimalSpinner::onMouseWheel),
    FXMAPFUNCS(SEL_MOUSEWHEEL, FXRealSpinner::ID_INCREMENT, FXRealSpinner::ID_ENTRY,
               DecimalSpinner::onMouseWheel),
    FXMAPFUNC(SEL_COMMAND, FXRealSpinner::ID_INCREMENT, DecimalSpinner::onCmdIncrement),
    FXMAPFUNC(SEL_COMMAND, FXRealSpinner::ID_DECREMENT, DecimalSpinner::onCmdDecrement),
};

FXIMPLEMENT(DecimalSpinner, FXRealSpinner, DecimalSpinnerMap, ARRAYNUMBER(DecimalSpinnerMap))

FXString shortest_text(double value) {
  char text[400];
  // Fixed point with the fewest decimals that give the value back: 30, not
  // 3E+01; 0.85, not 0.850000.
  if (std::isfinite(value) && std::fabs(value) < 1e15)
    for (int decimals = 0; decimals <= 17; ++decimals) {
      std::snprintf(text, sizeof text, "%.*f", decimals, value);
      if (std::strtod(text, nullptr) == value) return FXString(text);
    }
  // A value too small or too large for that: the fewest significant digits.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*G", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return FXString(text);
}

int decimals_of(double x) {
  if (!std::isfinite(x)) return -1;
  double scale = 1.0;  // 10 to the d, exact
  for (int d = 0; d <= 15; ++d, scale *= 10.0) {
    const double scaled = std::round(x * scale);
    // Beyond 10^15 the sum's rounding error could reach the last decimal.
    if (std::fabs(scaled) > 1e15) return -1;
    if (scaled / scale == x) return d;
  }
  return -1;
}

double decimal_sum(double sum, double value, double step) {
  const int a = decimals_of(value), b = decimals_of(step);
  if (a < 0 || b < 0) return sum;
  double scale = 1.0;
  for (int d = a > b ? a : b; d > 0; --d) scale *= 10.0;
  // The decimal sum times 10^d is a whole number within 10^15 or so of
  // which sum * scale lies within a small fraction; divided by the exact
  // scale it is the double nearest the decimal.
  return std::round(sum * scale) / scale;
}

namespace {

// Marks the toolkit's handling of one click, so that setValue takes the
// sum it is given as its decimal.
class Click {
 public:
  explicit Click(bool& flag) : flag_(flag) { flag_ = true; }
  ~Click() { flag_ = false; }
  Click(const Click&) = delete;
  Click& operator=(const Click&) = delete;

 private:
  bool& flag_;
};

}  // namespace

DecimalSpinner::DecimalSpinner(FXComposite* parent, FXint columns, FXObject* target,
                               FXSelector sel, FXuint opts)
    : FXRealSpinner(parent, columns, target, sel, opts) {
  setGranularity(0.0);
}

void DecimalSpinner::setValue(FXdouble value, FXbool notify) {
  // Only the click's own sum, the value plus or minus the increment:
  // whatever the target then sets is kept as it is.
  if (clicking) {
    clicking = false;
    value = decimal_sum(value, pos, incr);
  }
  if (value < range[0]) value = range[0];
  if (value > range[1]) value = range[1];
  if (pos == value) return;
  textField->setText(shortest_text(value));
  pos = value;
  if (notify && target) target->tryHandle(this, FXSEL(SEL_COMMAND, message), &pos);
}

long DecimalSpinner::onCmdIncrement(FXObject* sender, FXSelector sel, void* ptr) {
  Click click(clicking);
  return FXRealSpinner::onCmdIncrement(sender, sel, ptr);
}

long DecimalSpinner::onCmdDecrement(FXObject* sender, FXSelector sel, void* ptr) {
  Click click(clicking);
  return FXRealSpinner::onCmdDecrement(sender, sel, ptr);
}

long DecimalSpinner::onMouseWheel(FXObject*, FXSelector, void* ptr) {
  return wheel_as_clicks(this, upButton, downButton, notches, ptr);
}

long DecimalSpinner::onKeyPress(FXObject* sender, FXSelector sel, void* ptr) {
  // Up and Down step the value; every other key goes to the text.
  const FXint code = static_cast<const FXEvent*>(ptr)->code;
  if (code != KEY_Up && code != KEY_KP_Up && code != KEY_Down && code != KEY_KP_Down)
    return FXRealSpinner::onKeyPress(sender, sel, ptr);
  Click click(clicking);
  return FXRealSpinner::onKeyPress(sender, sel, ptr);
}

long DecimalSpinner::onCmdEntry(FXObject*, FXSelector, void*) {
  // The text field's last change set the value (within the range).
  textField->setText(shortest_text(pos));
  if (target) target->tryHandle(this, FXSEL(SEL_COMMAND, message), &pos);
  return 1;
}

long DecimalSpinner::onChgEntry(FXObject* sender, FXSelector sel, void* ptr) {
  const FXdouble before = pos;
  const long handled = FXRealSpinner::onChgEntry(sender, sel, ptr);
  if (sendsWhileTyped && pos != before && target)
    target->tryHandle(this, FXSEL(SEL_COMMAND, message), &pos);
  return handled;
}

}  // namespace sorvane::gui
