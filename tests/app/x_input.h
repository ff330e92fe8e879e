// Real pointer input for window tests: the X server's test extension moves
// the pointer and presses its buttons, so that the toolkit reads the events
// as it reads a user's, and the event queue is drained through the
// toolkit's own event loop.
#pragma once

#include "app/fox_compat.h"

namespace sorvane::testing {

// Whether the display takes made-up input (the test extension).
bool x_input_available(FX::FXApp& app);

// Moves the pointer to the point (x, y) of window and handles what follows.
void x_move_pointer(FX::FXApp& app, FX::FXWindow* window, int x, int y);

// Presses (down) or releases a pointer button (1 left, 4 wheel up, 5 wheel
// down), then has the toolkit handle every event the server sends back.
void x_button(FX::FXApp& app, unsigned button, bool down);

// Both halves of a button click sent at once, then handled: the toolkit
// may read them together.
void x_click_at_once(FX::FXApp& app, unsigned button);

// Has the toolkit handle every event queued on its display.
void x_drain(FX::FXApp& app);

}  // namespace sorvane::testing
