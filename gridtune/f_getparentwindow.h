// f_getparentwindow: the window a given window belongs to.
#pragma once

namespace vt {
class Window;
}

// The MDI frame for a sheet or for a child window inside a frame; the parent for a child window outside
// any frame; otherwise (a main, pop-up or response window, the frame itself) the window itself. A null or
// closed window comes back as it was given.
vt::Window* f_getparentwindow(vt::Window* v_win);
