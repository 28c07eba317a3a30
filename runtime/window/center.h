// Window centring: the one placing rule behind every "centre this window" of the system.
//
// A centring names a reference rectangle (the screen, or the work space of the window's parent), a factor
// per axis and a clamp rule. On each axis the window's corner goes to
//     origin + (reference size - window size) x factor
// computed in exact decimals and truncated toward zero, so a factor of 0.5 centres and 0.54 puts the
// window a little below the middle. The clamp rule says what happens on an axis where the window is as
// large as the reference or larger: either the coordinate is left as computed (it may be negative) or the
// window is placed at 1 on that axis.
//
// "The screen" is the screen that shows the program's frame (the frame of a sheet, else the open MDI
// frame), so on a desktop with several screens every window of the program centres on the same one; with
// no frame it is the screen that shows the window itself. All sizes are in layout units.
#pragma once

#include <optional>

#include "window/controls.h"

namespace vt {

class Window;

enum class CenterArea {
    Screen,           // the whole screen that shows the frame, in screen coordinates
    ParentWorkspace,  // the work space of the window's parent window (a sheet's frame), in the coordinates
                      // the window's move() takes
};

enum class CenterClamp {
    None,           // a window larger than the reference gets a negative coordinate
    OversizeAtOne,  // an axis on which the window is as large as the reference or larger gets 1
};

struct CenterPoint {
    int x = 0;
    int y = 0;
};

// The corner of a width x height window placed in `area` by the factors and the clamp rule.
CenterPoint centerTarget(const Rect& area, int width, int height, double xFactor, double yFactor,
                         CenterClamp clamp);

// The reference rectangle for `w`, or nothing when there is none (no screen; no parent for
// ParentWorkspace; an empty area).
std::optional<Rect> centerReference(const Window* w, CenterArea area);

// Moves `w` to centerTarget() of its reference rectangle. 1 when moved; -1 (and `w` untouched) for a
// null window or when there is no reference rectangle.
int centerWindow(Window* w, CenterArea area, double xFactor, double yFactor, CenterClamp clamp);

// The host's window_center, called by the open events of many windows (and by the runtime for windows that
// ask to be centred when they open): a sheet in the middle of its frame's work space, any other window in
// the middle of the screen; an oversize axis at 1. 1, or -1 when it could not be placed.
int window_center(Window* w);

}  // namespace vt
