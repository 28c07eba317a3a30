// Moving the focus on without a key (see focus_move.h).
#include "dwcontrol/focus_move.h"

#include <QApplication>

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

namespace vt {

int moveFocusOn(Control& from, bool backwards) {
    if (auto* dw = dynamic_cast<DataWindow*>(&from)) {
        const int moved = dw->sendTab(backwards);
        // Both 1 (moved) and -1 (entry refused) end here; only 0 goes on to the window's next
        // control.
        if (moved != 0) return moved;
    }
    Window* w = from.window();
    if (!w) return 0;
    const QWidget* before = QApplication::focusWidget();
    w->focusNext(backwards, &from);
    // Comparing the focus widget before and after tells whether focusNext moved anything.
    return QApplication::focusWidget() != before ? 1 : 0;
}

}  // namespace vt
