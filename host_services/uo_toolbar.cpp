// The button bar read from a menu.
#include "uo_toolbar.h"

namespace vt {

uo_toolbar_button::uo_toolbar_button() {
    setClassName("uo_toolbar_button");
    on("clicked", [this](Args&) {
        if (MenuItem* i = item(); i && i->enabled()) i->click();
    });
}

uo_toolbar_space::uo_toolbar_space() {
    setClassName("uo_toolbar_space");
}

uo_toolbar::uo_toolbar() {
    setClassName("uo_toolbar");
}

int uo_toolbar::of_readmenu(Menu* menu) {
    menu_ = menu;
    return menu ? 1 : -1;
}

int uo_toolbar::of_setalign(std::string align) {
    align_ = std::move(align);
    return 1;
}

int uo_toolbar::of_setbuttonsize(int width, int height) {
    if (width < 1 || height < 1) return -1;
    buttonWidth_ = width;
    buttonHeight_ = height;
    return 1;
}

int uo_toolbar::of_hidebottom() {
    hideText_ = true;
    return 1;
}

// The leaves under `item` in menu order; `gap` marks the first leaf of each new top-level group.
void uo_toolbar::collect(MenuItem* item, std::vector<MenuItem*>& out, bool& gap) {
    for (MenuItem* child : item->items()) {
        if (!child->visible() || child->text() == "-") continue;
        if (child->items().empty()) {
            if (gap && !out.empty()) out.push_back(nullptr);
            gap = false;
            out.push_back(child);
        } else {
            collect(child, out, gap);
        }
        if (item == menu_.get()) gap = true;
    }
}

int uo_toolbar::of_draw() {
    Menu* menu = menu_.get();
    if (!menu) return 0;
    std::vector<MenuItem*> leaves;
    bool gap = false;
    collect(menu, leaves, gap);
    auto label = [this](MenuItem* i) {
        std::string t = i->text();
        if (size_t tab = t.find('\t'); tab != std::string::npos) t.erase(tab);
        return hideText_ ? std::string() : t;
    };
    if (drawn_) {
        for (uo_toolbar_button* b : buttons_) {
            if (MenuItem* i = b->item()) {
                b->setText(label(i));
                b->setEnabled(i->enabled());
            }
        }
        return static_cast<int>(buttons_.size());
    }
    drawn_ = true;
    int x = 0;
    int n = 0;
    for (MenuItem* i : leaves) {
        if (!i) {
            add<uo_toolbar_space>("uo_toolbar_space_" + std::to_string(n), {x, 0, 40, buttonHeight_});
            x += 40;
            continue;
        }
        auto* b = add<uo_toolbar_button>("uo_toolbar_button_" + std::to_string(++n),
                                         {x, 0, buttonWidth_, buttonHeight_});
        b->setItem(i);
        b->setText(label(i));
        b->setEnabled(i->enabled());
        buttons_.push_back(b);
        x += buttonWidth_;
    }
    return static_cast<int>(buttons_.size());
}

int uo_toolbar::of_resize() {
    resize(width(), buttonHeight_);
    return 1;
}

}  // namespace vt
