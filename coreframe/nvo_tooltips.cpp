#include "nvo_tooltips.h"

#include "tooltips_class32.h"

namespace {

QWidget* handleOf(vt::Control* c) {
    return c ? c->widget() : nullptr;
}

QPoint messagePosition() {
    const auto l = static_cast<unsigned long>(vt::message().longParm);
    return QPoint(static_cast<int16_t>(l & 0xFFFF), static_cast<int16_t>((l >> 16) & 0xFFFF));
}

}  // namespace

nvo_tooltips::nvo_tooltips() {
    setClassName("nvo_tooltips");
    on("destructor", [this](vt::Args&) {
        if (hwndtt > 0) tooltips_class32::destroy(hwndtt);
    });
}

int nvo_tooltips::addtool(vt::Control* object, const std::string& tiptext, int flags) {
    if (hwndtt <= 0) {
        hwndtt = tooltips_class32::create(tipstyle == style_balloontip ? tooltips_class32::kStyleNoPrefix |
                                                                             tooltips_class32::kStyleBalloon
                                                                       : tooltips_class32::kStyleNoPrefix);
    }
    const long uid = toolid;
    ++toolid;
    tagrect rect;
    if (object) {
        rect.right = vt::unitsToPixelsX(object->width());
        rect.bottom = vt::unitsToPixelsY(object->height());
    }
    tooltips_class32* tt = tooltips_class32::find(hwndtt);
    const int answer = tt ? tt->addTool(handleOf(object), uid,
                                        static_cast<unsigned>(static_cast<int32_t>(flags)), tiptext, rect)
                          : 0;
    return answer != 0 ? static_cast<int16_t>(toolid - 1) : -1;
}

int nvo_tooltips::removetool(vt::Control* object, int toolId) {
    if (tooltips_class32* tt = tooltips_class32::find(hwndtt)) tt->delTool(handleOf(object), toolId);
    return 1;
}

void nvo_tooltips::settiptext(vt::Control* object, long uid, const std::string& tiptext) {
    if (tooltips_class32* tt = tooltips_class32::find(hwndtt))
        tt->updateTipText(handleOf(object), uid, tiptext);
}

void nvo_tooltips::updatetiprect(vt::Control* object, long uid, long left, long top, long right,
                                 long bottom) {
    if (tooltips_class32* tt = tooltips_class32::find(hwndtt)) {
        tt->newToolRect(handleOf(object), uid,
                        tagrect{static_cast<int32_t>(left), static_cast<int32_t>(top),
                                static_cast<int32_t>(right), static_cast<int32_t>(bottom)});
    }
}

void nvo_tooltips::settrack(vt::Control* object, int uid, std::optional<bool> status) {
    if (tooltips_class32* tt = tooltips_class32::find(hwndtt)) {
        tt->trackActivate(handleOf(object), uid, status.value_or(false));
    }
}

unsigned long nvo_tooltips::makePosition(int x, int y) {
    return (static_cast<unsigned long>(y & 0xFFFF) << 16) | static_cast<unsigned long>(x & 0xFFFF);
}

void nvo_tooltips::settipposition(int x, int y) {
    const unsigned long l = makePosition(x, y);
    if (tooltips_class32* tt = tooltips_class32::find(hwndtt)) {
        tt->trackPosition(static_cast<int16_t>(l & 0xFFFF), static_cast<int16_t>(l >> 16));
    }
}

void nvo_tooltips::setfont(const QFont& font) {
    if (tooltips_class32* tt = tooltips_class32::find(hwndtt)) tt->setFont(font);
}

void nvo_tooltips::setmaxwidth(long al_maxwidth) {
    const int pixels = vt::unitsToPixelsX(static_cast<int16_t>(al_maxwidth));
    if (tooltips_class32* tt = tooltips_class32::find(hwndtt)) tt->setMaxTipWidth(pixels);
}

void nvo_tooltips::settipbkcolor(long aul_color) {
    if (tooltips_class32* tt = tooltips_class32::find(hwndtt))
        tt->setTipBkColor(vt::colorFromLong(aul_color));
}

void nvo_tooltips::settiptitle(int ai_icon, const std::string& as_title) {
    if (tooltips_class32* tt = tooltips_class32::find(hwndtt)) tt->setTitle(ai_icon, as_title);
}

void nvo_tooltips::relaymsg(vt::Control* object) {
    if (tooltips_class32* tt = tooltips_class32::find(hwndtt)) {
        tt->relayEvent(handleOf(object), tooltips_class32::kMouseMove, messagePosition());
    }
}

void nvo_tooltips::hidetip(vt::Control* object) {
    if (tooltips_class32* tt = tooltips_class32::find(hwndtt)) {
        tt->relayEvent(handleOf(object), tooltips_class32::kLButtonDown, messagePosition());
    }
}

bool nvo_tooltips::tipvisible() const {
    const tooltips_class32* tt = tooltips_class32::find(hwndtt);
    return tt && tt->isVisible();
}
