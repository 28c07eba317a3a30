#include "window_parts.h"

#include "f_getdate.h"

vt::StaticText* place_banner(vt::Window& w, const char* name, vt::Rect r, const char* text, int height) {
    auto* st = w.add<vt::StaticText>(name, r);
    st->setText(text);
    st->setFont("宋体", height, 700, true);
    st->setBorder(vt::StaticText::Border::Box);
    st->setBackColor(kBanner);
    return st;
}

vt::StaticText* place_label(vt::Window& w, const char* name, vt::Rect r, const char* text, long color,
                            bool big) {
    auto* st = w.add<vt::StaticText>(name, r);
    st->setText(text);
    st->setFont("宋体", big ? -14 : -10, big ? 700 : 400);
    st->setTextColor(color);
    return st;
}

vt::SingleLineEdit* place_edit(vt::Window& w, const char* name, vt::Rect r, int tab) {
    auto* e = w.add<vt::SingleLineEdit>(name, r);
    e->setFont("宋体", -12);
    e->setTabOrder(tab);
    return e;
}

vt::CommandButton* place_button(vt::Window& w, const char* name, vt::Rect r, const char* text, int tab,
                                int height) {
    auto* b = w.add<vt::CommandButton>(name, r);
    b->setText(text);
    b->setFont("宋体", height);
    b->setTabOrder(tab);
    return b;
}

vt::Date picker_date(const uo_comctl_datetime* picker) {
    return vt::ToDate(f_getdate(picker));
}
