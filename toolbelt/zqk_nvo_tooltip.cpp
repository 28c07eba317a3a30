#include "zqk_nvo_tooltip.h"

#include "text/text.h"
#include "window/tooltip.h"

namespace {

vt::PixelRect pixelRect(const us_rect& r) {
    return vt::PixelRect{r.left, r.top, r.right, r.bottom};
}

}  // namespace

zqk_nvo_tooltip::zqk_nvo_tooltip() {
    setClassName("zqk_nvo_tooltip");
    on("constructor", [this](vt::Args&) { hwndtt = vt::TooltipWindow::create(kStyle); });
    on("destructor", [this](vt::Args&) {
        if (hwndtt > 0) vt::TooltipWindow::destroy(hwndtt);
        hwndtt = 0;
    });
}

QWidget* zqk_nvo_tooltip::ownerWidget(vt::Object* hwnd) {
    if (auto* w = dynamic_cast<vt::Window*>(hwnd)) return w->area();
    if (auto* c = dynamic_cast<vt::Control*>(hwnd)) return c->widget();
    return nullptr;
}

unsigned long zqk_nvo_tooltip::positionParam(int x, int y) {
    return vt::TooltipWindow::packPoint(x, y);
}

long zqk_nvo_tooltip::of_add(vt::Object* hwnd, const us_rect& r, const std::optional<std::string>& tips) {
    if (!tips || vt::Trim(*tips).empty()) return 0;
    ++toolid;
    vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt);
    const int added =
        tt ? tt->addTool(ownerWidget(hwnd), toolid, 0, vt::Left(*tips, kTextBytes), pixelRect(r)) : 0;
    return added == 0 ? 0 : toolid;
}

long zqk_nvo_tooltip::of_del(vt::Object* hwnd, long uid) {
    if (vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt)) tt->delTool(ownerWidget(hwnd), uid);
    return 0;
}

int zqk_nvo_tooltip::of_gettext(vt::Object* hwnd, long uid, std::string* text) {
    const vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt);
    const vt::TooltipWindow::Tool* tool = tt ? tt->tool(ownerWidget(hwnd), uid) : nullptr;
    if (text) *text = tool ? tool->text : std::string();
    return tool ? static_cast<int>(vt::Len(tool->text)) : 0;
}

void zqk_nvo_tooltip::of_setfont(const QFont& font) {
    if (vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt)) tt->setFont(font);
}

void zqk_nvo_tooltip::of_setposition(int x, int y) {
    if (vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt)) {
        const QPoint at = vt::TooltipWindow::unpackPoint(positionParam(x, y));
        tt->trackPosition(at.x(), at.y());
    }
}

void zqk_nvo_tooltip::of_setrect(vt::Object* hwnd, long uid, const us_rect& r) {
    if (vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt))
        tt->newToolRect(ownerWidget(hwnd), uid, pixelRect(r));
}

bool zqk_nvo_tooltip::of_settext(vt::Object* hwnd, long uid, const std::string& newtips) {
    if (vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt)) {
        tt->updateTipText(ownerWidget(hwnd), uid, vt::Left(newtips, kTextBytes));
    }
    return true;
}

void zqk_nvo_tooltip::of_settrack(vt::Object* hwnd, long uid, std::optional<bool> status) {
    if (vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt)) {
        tt->trackActivate(ownerWidget(hwnd), uid, status.value_or(false));
    }
}

void zqk_nvo_tooltip::of_show(vt::Object* hwnd, std::optional<bool> isshow) {
    const long long lParam = isshow.value_or(false) ? vt::message().longParm : 0;
    if (vt::TooltipWindow* tt = vt::TooltipWindow::find(hwndtt)) {
        tt->relayEvent(ownerWidget(hwnd), vt::TooltipWindow::kMouseMove,
                       vt::TooltipWindow::unpackPoint(lParam));
    }
}
