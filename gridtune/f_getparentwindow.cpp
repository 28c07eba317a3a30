/*
 * Climbs the parent chain from the given window, itself included, to the nearest open MDI frame,
 * then picks frame, parent or the window itself by window type and sheet list.
 */
#include "f_getparentwindow.h"

#include "window/window.h"

namespace {

bool isValidWindow(vt::Window* w) {
    return w && w->isOpen();
}

bool isFrame(vt::Window* w) {
    return w->windowType() == vt::WindowType::MDI || w->windowType() == vt::WindowType::MDIHelp;
}

}  // namespace

vt::Window* f_getparentwindow(vt::Window* v_win) {
    if (!isValidWindow(v_win)) return v_win;

    vt::Window* frame = nullptr;
    for (vt::Window* w = v_win; isValidWindow(w); w = w->parentWindow()) {
        if (isFrame(w)) {
            frame = w;
            break;
        }
    }

    if (frame) {
        if (v_win->windowType() == vt::WindowType::Child) return frame;
        // A sheet is recognised by its place in the frame's list, whatever its type says.
        for (vt::Window* sheet = frame->firstSheet(); sheet; sheet = frame->nextSheet(sheet))
            if (sheet == v_win) return frame;
        return v_win;
    }
    vt::Window* parent = v_win->parentWindow();
    if (v_win->windowType() == vt::WindowType::Child && isValidWindow(parent)) return parent;
    return v_win;
}
