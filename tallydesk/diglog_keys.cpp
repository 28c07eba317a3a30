/*
 * Catches a key-down in a control, re-sends it as the window's key event, and turns a key that
 * reached the window into an action. diglog_pass_keys does the first half per control; diglog_key
 * does the second and answers whether the key was its own. The two halves share nothing but the
 * six keys, listed once in isDialogKey and once in the switch of diglog_key, so a new key has to
 * go into both.
 */
#include "diglog_keys.h"

#include "dwcontrol/focus_move.h"

namespace {

constexpr int kF4 = vt::KeyF1 + 3;
constexpr int kF5 = vt::KeyF1 + 4;

bool isDialogKey(long long key) {
    switch (key) {
        case vt::KeyEscape:
        case kF4:
        case kF5:
        case vt::KeyPageDown:
        case vt::KeyPageUp:
        case vt::KeyEnter:
            return true;
        default:
            return false;
    }
}

}  // namespace

void diglog_pass_keys(vt::Window& window, vt::Control& control) {
    control.bindEvent("ue_diglog_key", vt::EventId::KeyDown);
    // The handler keeps a reference to the window, so the window must outlive the control's
    // events. Answering 0 leaves the key to the control; 1 reports it as dealt with.
    control.on("ue_diglog_key", [&window](vt::Args& a) -> vt::Value {
        if (!isDialogKey(a.toLong(0))) return 0;
        window.triggerEvent("key", {a.toLong(0), a.toLong(1)});
        return 1;
    });
}

bool diglog_key(vt::Window& window, long long key, vt::Control& query, vt::Control& print,
                vt::DataWindow& grid) {
    switch (key) {
        case vt::KeyEscape:
            vt::Close(&window);
            return true;
        case kF4:
            query.triggerEvent("clicked", {0, 0, 0});
            return true;
        case kF5:
            print.triggerEvent("clicked", {0, 0, 0});
            return true;
        case vt::KeyPageDown:
            grid.scrollNextPage();
            return true;
        case vt::KeyPageUp:
            grid.scrollPriorPage();
            return true;
        case vt::KeyEnter:
            // With no focused control Enter moves nothing, yet still counts as handled.
            if (vt::Control* c = window.focusedControl()) vt::moveFocusOn(*c);
            return true;
        default:
            return false;
    }
}
