// form_controls: the controls the collection windows build alike: a command button in 宋体 10 point at
// its place in the tab order, a group box with a coloured caption, a typing box that is yellow while it
// has the focus, white otherwise, its whole text selected as it gets the focus (through its user event
// ue_clicked).
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

inline vt::CommandButton* form_button(vt::Window& w, const char* name, vt::Rect r, const char* text,
                                      int tab) {
    auto* b = w.add<vt::CommandButton>(name, r);
    b->setText(text);
    b->setFont("宋体", -10);
    b->setTabOrder(tab);
    return b;
}

// A group box framing part of a form, its caption in 宋体 9 point in `colour`.
inline vt::GroupBox* form_frame(vt::Window& w, const char* name, vt::Rect r, const char* text, long colour) {
    auto* gb = w.add<vt::GroupBox>(name, r);
    gb->setText(text);
    gb->setFont("宋体", -9);
    gb->setTextColor(colour);
    return gb;
}

inline void entry_box_colours(vt::SingleLineEdit* box) {
    constexpr long kYellow = 65535;
    constexpr long kWhite = 16777215;
    box->on("ue_clicked", [box](vt::Args&) { box->selectText(1, static_cast<int>(box->text().size())); });
    box->on("getfocus", [box](vt::Args&) {
        box->triggerEvent("ue_clicked");
        box->setBackColor(kYellow);
    });
    box->on("losefocus", [box](vt::Args&) { box->setBackColor(kWhite); });
}
