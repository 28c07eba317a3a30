/*
 * Forwards tooltip requests to one tooltip window that is known here only by the number hwndtt.
 * addtool creates that window on first use; the other methods look it up on each call and do
 * nothing when it is not found, so a font, colour, title or width set before the first addtool has
 * no effect. A tool is addressed by its control together with the id addtool returned. relaymsg
 * and hidetip read the pointer position from the runtime's current message, so they belong inside
 * the handling of a mouse message.
 */
#include "nvo_tooltips.h"

#include "tagrect.h"
#include "window/tooltip.h"

namespace {

// A null control gives a null widget, so the methods below can pass their argument through
// unchecked.
QWidget* handleOf(vt::Control* c) {
    return c ? c->widget() : nullptr;
}

QPoint messagePosition() {
    return vt::TooltipWindow::unpackPoint(vt::message().longParm);
}

}  // namespace

nvo_tooltips::nvo_tooltips() {
    setClassName("nvo_tooltips");
    on("destructor", [this](vt::Args&) {
        if (hwndtt > 0) vt::TooltipWindow::destroy(hwndtt);
    });
}

int nvo_tooltips::addtool(vt::Control* object, const std::string& tiptext, int flags) {
    // tipstyle is read only here; changing it while the window exists alters nothing.
    if (hwndtt <= 0) {
        hwndtt = vt::TooltipWindow::create(tipstyle == style_balloontip ? vt::TooltipWindow::kStyleNoPrefix |
                                                                              vt::TooltipWindow::kStyleBalloon
                                                                        : vt::TooltipWindow::kStyleNoPrefix);
    }
    const long uid = toolid;
    ++toolid;
    tagrect rect;
    // The tool covers the whole control: its size in layout units becomes the right and bottom
    // pixel edges. Without a control the rectangle keeps its default values.
    if (object) {
        rect.right = vt::unitsToPixelsX(object->width());
        rect.bottom = vt::unitsToPixelsY(object->height());
    }
    vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt);
    // The cast extends the sign: ttf_di_setitem is -32768 and arrives as 0xFFFF8000.
    const int answer = tt ? tt->addTool(handleOf(object), uid,
                                        static_cast<unsigned>(static_cast<int32_t>(flags)), tiptext, rect)
                          : 0;
    // toolid has moved on already, so the id just used is one less. It is returned as a 16-bit
    // number, which holds ids up to 32767 unchanged.
    return answer != 0 ? static_cast<int16_t>(toolid - 1) : -1;
}

int nvo_tooltips::removetool(vt::Control* object, int toolId) {
    if (vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt)) tt->delTool(handleOf(object), toolId);
    return 1;
}

void nvo_tooltips::settiptext(vt::Control* object, long uid, const std::string& tiptext) {
    if (vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt))
        tt->updateTipText(handleOf(object), uid, tiptext);
}

void nvo_tooltips::updatetiprect(vt::Control* object, long uid, long left, long top, long right,
                                 long bottom) {
    if (vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt)) {
        tt->newToolRect(handleOf(object), uid,
                        tagrect{static_cast<int32_t>(left), static_cast<int32_t>(top),
                                static_cast<int32_t>(right), static_cast<int32_t>(bottom)});
    }
}

void nvo_tooltips::settrack(vt::Control* object, int uid, std::optional<bool> status) {
    if (vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt)) {
        tt->trackActivate(handleOf(object), uid, status.value_or(false));
    }
}

unsigned long nvo_tooltips::makePosition(int x, int y) {
    return vt::TooltipWindow::packPoint(x, y);
}

void nvo_tooltips::settipposition(int x, int y) {
    if (vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt)) {
        // Packing and unpacking sends the position through the same 16 bits per coordinate that a
        // tracking message carries.
        const QPoint at = vt::TooltipWindow::unpackPoint(makePosition(x, y));
        tt->trackPosition(at.x(), at.y());
    }
}

void nvo_tooltips::setfont(const QFont& font) {
    if (vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt)) tt->setFont(font);
}

void nvo_tooltips::setmaxwidth(long al_maxwidth) {
    // The width is taken as a 16-bit number before the conversion, so the largest usable value is
    // 32767 layout units.
    const int pixels = vt::unitsToPixelsX(static_cast<int16_t>(al_maxwidth));
    if (vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt)) tt->setMaxTipWidth(pixels);
}

void nvo_tooltips::settipbkcolor(long aul_color) {
    if (vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt))
        tt->setTipBkColor(vt::colorFromLong(aul_color));
}

void nvo_tooltips::settiptitle(int ai_icon, const std::string& as_title) {
    if (vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt)) tt->setTitle(ai_icon, as_title);
}

void nvo_tooltips::relaymsg(vt::Control* object) {
    if (vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt)) {
        tt->relayEvent(handleOf(object), vt::TooltipWindow::kMouseMove, messagePosition());
    }
}

void nvo_tooltips::hidetip(vt::Control* object) {
    if (vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt)) {
        tt->relayEvent(handleOf(object), vt::TooltipWindow::kLButtonDown, messagePosition());
    }
}

bool nvo_tooltips::tipvisible() const {
    const vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt);
    return tt && tt->isVisible();
}
