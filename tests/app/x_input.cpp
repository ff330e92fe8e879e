// Made-up pointer input through the X server's test extension.
#include "tests/app/x_input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

namespace sorvane::testing {
namespace {

Display* display_of(FX::FXApp& app) { return static_cast<Display*>(app.getDisplay()); }

}  // namespace

bool x_input_available(FX::FXApp& app) {
  int event = 0, error = 0, major = 0, minor = 0;
  return XTestQueryExtension(display_of(app), &event, &error, &major, &minor);
}

void x_drain(FX::FXApp& app) {
  Display* d = display_of(app);
  // The server may send what a made-up event causes a little after the
  // round trip that follows it: a few rounds, a millisecond apart.
  for (int round = 0; round < 10; ++round) {
    app.flush(TRUE);
    for (int guard = 0; XPending(d) > 0 && guard < 100000; ++guard) app.runOneEvent(FALSE);
    app.runWhileEvents();
    usleep(1000);
  }
}

void x_move_pointer(FX::FXApp& app, FX::FXWindow* window, int x, int y) {
  FX::FXint rx = 0, ry = 0;
  window->translateCoordinatesTo(rx, ry, app.getRootWindow(), x, y);
  XTestFakeMotionEvent(display_of(app), -1, rx, ry, CurrentTime);
  x_drain(app);
}

void x_button(FX::FXApp& app, unsigned button, bool down) {
  XTestFakeButtonEvent(display_of(app), button, down ? True : False, CurrentTime);
  x_drain(app);
}

void x_click_at_once(FX::FXApp& app, unsigned button) {
  XTestFakeButtonEvent(display_of(app), button, True, CurrentTime);
  XTestFakeButtonEvent(display_of(app), button, False, CurrentTime);
  x_drain(app);
}

}  // namespace sorvane::testing
