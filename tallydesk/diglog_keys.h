// The keys of the query dialogs that work wherever the focus is: Esc closes the window, F4 and F5 press
// the query and print buttons, Page Down and Page Up page through the result grid, and Enter moves on
// like Tab. The grid and the input fields hand these keys to the window instead of using them.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

// Hands the dialog keys pressed in `control` to `window`'s key event.
void diglog_pass_keys(vt::Window& window, vt::Control& control);
// Runs a dialog key that reached `window`'s key event; false for any other key.
bool diglog_key(vt::Window& window, long long key, vt::Control& query, vt::Control& print,
                vt::DataWindow& grid);
