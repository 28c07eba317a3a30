/*
 * Factories that add a control to the window given, set its look and return the pointer, so the
 * caller can keep it and attach handlers; none are attached here. Control names fixed in these
 * functions are the ones the window's own code sees, while the others come from the caller.
 */
#include "window_parts.h"

#include "f_getdate.h"

vt::StaticText* place_banner(vt::Window& w, const char* name, vt::Rect r, const char* text, int height) {
    auto* st = w.add<vt::StaticText>(name, r);
    st->setText(text);
    style_banner(st, height);
    return st;
}

// Kept apart from place_banner so that both ways of making a banner share one look.
void style_banner(vt::StaticText* st, int height) {
    st->setFont("宋体", height, 700, true);
    st->setBorder(vt::StaticText::Border::Box);
    st->setBackColor(kBanner);
}

vt::StaticText* place_label(vt::Window& w, const char* name, vt::Rect r, const char* text, long color) {
    auto* st = w.add<vt::StaticText>(name, r);
    st->setText(text);
    st->setFont("宋体", -10, 400);
    st->setTextColor(color);
    return st;
}

std::tuple<vt::StaticText*, vt::SingleLineEdit*, vt::StaticText*, vt::SingleLineEdit*> place_search_row(
    vt::Window& w, const char* plateLabel, const char* plateText, int boxHeight, int plateTab, int ownerTab) {
    // A braced list is evaluated left to right, so the controls are added in the order label, box,
    // label, box. Each label ends where its box begins: 14 + 480 = 494 and 1065 + 485 = 1550.
    return {lookup_label(w, plateLabel, {14, 160, 480, 76}, plateText, kNavy),
            lookup_box(w, "sle_chehao", {494, 144, 517, boxHeight}, plateTab),
            lookup_label(w, "st_11", {1065, 160, 485, 76}, "车主姓名:", kNavy),
            lookup_box(w, "sle_chezhu", {1550, 144, 517, boxHeight}, ownerTab)};
}

uo_gridsort* place_vehicle_card(vt::Window& w, vt::Rect r) {
    auto* dw = w.add<uo_gridsort>("dw_1", r);
    dw->setDataObject("dw_car_gkdj_info_shigu_search");
    dw->setBorder(false);
    dw->setTabOrder(0);
    return dw;
}

vt::CommandButton* place_button(vt::Window& w, const char* name, vt::Rect r, const char* text, int tab,
                                int height) {
    auto* b = w.add<vt::CommandButton>(name, r);
    b->setText(text);
    b->setFont("宋体", height);
    b->setTabOrder(tab);
    return b;
}

vt::CheckBox* place_check(vt::Window& w, const char* name, vt::Rect r, const char* text, int tab,
                          int height) {
    auto* c = w.add<vt::CheckBox>(name, r);
    c->setText(text);
    c->setFont("宋体", height);
    c->setTabOrder(tab);
    return c;
}

// Unlike place_vehicle_card, the name and DataWindow are the caller's, so one window can hold
// several grids.
uo_gridsort* place_grid(vt::Window& w, const char* name, vt::Rect r, const char* dataObject, bool horizontal,
                        bool vertical, int tab) {
    auto* dw = w.add<uo_gridsort>(name, r);
    dw->setDataObject(dataObject);
    dw->setScrollBars(horizontal, vertical);
    dw->setTabOrder(tab);
    return dw;
}

pfc_picture_command_button* place_exit_button(vt::Window& w, vt::Rect r, int tab) {
    auto* b = w.add<pfc_picture_command_button>("cb_exit", r);
    b->buttontext = "[ESC]退出";
    b->bitmapname = "exit";
    b->setTabOrder(tab);
    return b;
}

// Both controls exist though hidden, so the returned pointers can be used like those of visible
// ones.
std::pair<vt::CommandButton*, vt::StaticText*> place_hidden_find(vt::Window& w) {
    auto* find = w.add<vt::CommandButton>("cb_3", {3657, 64, 517, 112});
    find->setText("查找");
    find->setVisible(false);
    auto* caption = w.add<vt::StaticText>("st_1", {2926, 96, 146, 64});
    caption->setText("车号");
    caption->setVisible(false);
    return {find, caption};
}

// An empty picker is not reported separately: a caller that must tell it from a chosen day has to
// compare the result with 1900-01-01.
vt::Date picker_date(const uo_comctl_datetime* picker) {
    return vt::ToDate(f_getdate(picker));
}
