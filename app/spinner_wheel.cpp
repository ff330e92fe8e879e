// Wheel notches as arrow clicks, and the integer spinner that takes them.
#include "app/spinner_wheel.h"

using namespace FX;

namespace sorvane::gui {

int WheelNotches::take(int code) {
  if ((code > 0 && part_ < 0) || (code < 0 && part_ > 0)) part_ = 0;
  part_ += code;
  const long long whole = part_ / kNotch;  // toward zero: the part keeps its sign
  part_ -= whole * kNotch;
  return static_cast<int>(whole);
}

FXDEFMAP(IntegerSpinner) IntegerSpinnerMap[] = {
    FXMAPFUNC(SEL_MOUSEWHEEL, 0, IntegerSpinner::onMouseWheel),
    FXMAPFUNCS(SEL_MOUSEWHEEL, FXSpinner::ID_INCREMENT, FXSpinner::ID_ENTRY,
               IntegerSpinner::onMouseWheel),
};

FXIMPLEMENT(IntegerSpinner, FXSpinner, IntegerSpinnerMap, ARRAYNUMBER(IntegerSpinnerMap))

IntegerSpinner::IntegerSpinner(FXComposite* parent, FXint columns, FXObject* target,
                               FXSelector sel, FXuint opts)
    : FXSpinner(parent, columns, target, sel, opts) {}

long IntegerSpinner::onMouseWheel(FXObject*, FXSelector, void* ptr) {
  return wheel_as_clicks(this, upButton, downButton, notches, ptr);
}

}  // namespace sorvane::gui
