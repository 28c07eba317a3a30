#include "uo_pfc_statusbar.h"

#include <algorithm>

#include "text/text.h"
#include "window/graphics.h"

namespace vt {

namespace {

constexpr int kPictureWidth = 73;  // 16 pixels
constexpr int kPictureHeight = 64;

StaticText::Border borderOf(const std::string& bevel) {
    const std::string b = Lower(Trim(bevel));
    if (b == "none") return StaticText::Border::None;
    if (b == "raised") return StaticText::Border::Raised;
    return StaticText::Border::Lowered;
}

StaticText::Align alignOf(int alignment) {
    if (alignment == 1) return StaticText::Align::Right;
    if (alignment == 2) return StaticText::Align::Center;
    return StaticText::Align::Left;
}

}  // namespace

uo_pfc_statusbar::uo_pfc_statusbar() {
    setClassName("uo_pfc_statusbar");
    resize(2700, uo_pfc_statusbar::kHeight);
    setBackColor(kButtonFace);
}

int uo_pfc_statusbar::addPanels(const std::vector<Panel>& panels) {
    for (StaticText* old : panels_) old->setVisible(false);
    panels_.clear();
    const int serial = static_cast<int>(controls().size());
    int x = 0;
    for (size_t i = 0; i < panels.size(); ++i) {
        const Panel& p = panels[i];
        const std::string n = std::to_string(serial + static_cast<int>(i) + 1);
        int textX = x;
        if (!Trim(p.picturename).empty()) {
            auto* picture = add<Picture>(
                "p_panel_" + n,
                {x + 8, (uo_pfc_statusbar::kHeight - kPictureHeight) / 2, kPictureWidth, kPictureHeight});
            picture->setPictureName(p.picturename);
            textX += kPictureWidth + 12;
        }
        const int width = pixelsToUnitsX(p.width);
        auto* t = add<StaticText>("st_panel_" + n,
                                  {textX, 0, std::max(width - (textX - x), 1), uo_pfc_statusbar::kHeight});
        t->setBorder(borderOf(p.bevel));
        t->setAlignment(alignOf(p.alignment));
        t->setFont(p.facename.empty() ? "宋体" : p.facename, p.textsize > 0 ? -p.textsize : -9,
                   p.bold ? 700 : 400, false, p.underline);
        t->setText(p.text);
        panels_.push_back(t);
        x += width;
    }
    return static_cast<int>(panels_.size());
}

int uo_pfc_statusbar::of_settext(int panel, const std::string& text) {
    if (panel < 1 || panel > static_cast<int>(panels_.size())) return -1;
    panels_[panel - 1]->setText(text);
    return 1;
}

std::string uo_pfc_statusbar::of_gettext(int panel) const {
    if (panel < 1 || panel > static_cast<int>(panels_.size())) return {};
    return panels_[panel - 1]->text();
}

int uo_pfc_statusbar::of_resize() {
    auto* w = dynamic_cast<Window*>(parentObject());
    if (!w) return -1;
    setGeometry({0, w->workspaceHeight() - kHeight, w->workspaceWidth(), kHeight});
    return 1;
}

}  // namespace vt
