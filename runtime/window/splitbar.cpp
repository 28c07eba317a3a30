/*
 * Translates stock pointer names into Qt cursors for a draggable bar and supplies the button test
 * and clamping that a drag needs.
 */
#include "window/splitbar.h"

#include <QCursor>
#include <QLabel>

#include <utility>

#include "text/text.h"
#include "window/keyboard.h"

namespace vt {

namespace {

// The match ignores case, and a name outside the table, an empty one included, gives the arrow.
Qt::CursorShape cursorOf(std::string_view name) {
    static const std::pair<const char*, Qt::CursorShape> stock[] = {
        {"SizeWE!", Qt::SizeHorCursor},     {"SizeNS!", Qt::SizeVerCursor},
        {"SizeNESW!", Qt::SizeBDiagCursor}, {"SizeNWSE!", Qt::SizeFDiagCursor},
        {"Cross!", Qt::CrossCursor},        {"HourGlass!", Qt::WaitCursor},
        {"IBeam!", Qt::IBeamCursor},        {"UpArrow!", Qt::UpArrowCursor},
        {"Hand!", Qt::PointingHandCursor},  {"Arrow!", Qt::ArrowCursor},
    };
    for (const auto& [stockName, shape] : stock) {
        if (equalsNoCase(name, stockName)) return shape;
    }
    return Qt::ArrowCursor;
}

}  // namespace

SplitBar::SplitBar() : SplitBar("statictext", ControlKind::StaticText) {}

SplitBar::SplitBar(std::string className, ControlKind kind) : StaticText(std::move(className), kind) {
    // A QLabel leaves its background unpainted by default, so the parent would show through the
    // bar.
    label_->setAutoFillBackground(true);
}

void SplitBar::setPointer(std::string_view name) {
    // The name is kept as given, even when the cursor falls back to the arrow.
    pointer_ = std::string(name);
    if (widget()) widget()->setCursor(cursorOf(name));
}

bool SplitBar::leftButtonDown() {
    return KeyDown(KeyLeftButton);
}

// The low test runs first: with limits 10 and 50, 5 gives 10, 70 gives 50 and 30 stays.
int SplitBar::clampToLimits(int at, int low, int high) {
    if (at < low) return low;
    if (high < at) return high;
    return at;
}

}  // namespace vt
