// The parts the two print settings dialogs build alike: the margins page and the other-settings page with
// their spin buttons and output-file controls, and the handlers of the page-range and orientation choices
// of their printer pages. Each dialog places them on its own tab control and reads their fields when it
// applies the settings.
#pragma once

#include <array>
#include <initializer_list>
#include <string>

#include "dwcontrol/datawindow_control.h"
#include "printsettings.h"
#include "window/window.h"

namespace printsettings {

// A static text in the dialogs' font ("宋体", 9 points).
vt::StaticText* label(vt::Container& on, const char* name, const char* text, vt::Rect r,
                      bool disabled = false);
vt::RadioButton* radio(vt::Container& on, const char* name, const char* text, vt::Rect r);
vt::CheckBox* checkBox(vt::Container& on, const char* name, const char* text, vt::Rect r);
vt::GroupBox* groupBox(vt::Container& on, const char* name, const char* text, vt::Rect r, int tabOrder);
vt::CommandButton* button(vt::Container& on, const char* name, const char* text, vt::Rect r, int tabOrder);
// A display-only number field and the small scroll bar laid over its right end as its spin button.
vt::SingleLineEdit* numberField(vt::Container& on, const char* name, vt::Rect r, int tabOrder);
vt::ScrollBar* spinButton(vt::Container& on, const char* name, vt::Rect r);
// The orientation pictures are drawn at their own size.
vt::Picture* picture(vt::Container& on, const char* name, const char* file, vt::Rect r);

// The data window a settings dialog was opened on; without one the dialog has nothing to set up and closes
// (null is answered).
vt::DataWindow* takeDataWindow(vt::Window& dialog);
// The page-range check before anything is written: on a refused range the message is shown, the printer
// page selected and the caret put in the range box; true then.
bool refuseRange(vt::Tab& tab, vt::RadioButton* range, vt::SingleLineEdit* box);

// Radio buttons that exclude one another, apart from the other buttons on the same page.
void groupRadios(std::initializer_list<vt::RadioButton*> buttons);

// Page range: "页码范围(G)：" enables the range box and puts the caret in it; the other two empty and
// disable it.
void wirePageRange(vt::RadioButton* all, vt::RadioButton* current, vt::RadioButton* range,
                   vt::SingleLineEdit* box);
// Orientation: the picture of the chosen orientation shows, the other hides.
void wireOrientation(vt::RadioButton* portrait, vt::RadioButton* landscape, vt::Picture* p_t,
                     vt::Picture* p_l);
void showOrientation(bool landscape, vt::RadioButton* portrait, vt::RadioButton* landscape_, vt::Picture* p_t,
                     vt::Picture* p_l);

struct MarginsPage {
    vt::TabPage* page = nullptr;
    vt::SingleLineEdit* sle_left = nullptr;
    vt::SingleLineEdit* sle_top = nullptr;
    vt::SingleLineEdit* sle_right = nullptr;
    vt::SingleLineEdit* sle_bottom = nullptr;
    vt::ScrollBar* vsb_left = nullptr;
    vt::ScrollBar* vsb_top = nullptr;
    vt::ScrollBar* vsb_right = nullptr;
    vt::ScrollBar* vsb_bottom = nullptr;
    // Left, top, right, bottom.
    std::array<std::string, 4> texts() const;
    void show(const LoadedMargins& margins);
};
// "页边距" with its four margin fields stepped by 0.1 cm; `bottomY` places the bottom row, `quietLabels`
// draws the labels disabled.
MarginsPage addMarginsPage(vt::Tab& tab, int bottomY, bool quietLabels);

struct OtherPage {
    vt::TabPage* page = nullptr;
    vt::RadioButton* rb_printsingle = nullptr;
    vt::RadioButton* rb_printdouble = nullptr;
    vt::RadioButton* rb_printall = nullptr;
    vt::CommandButton* cb_selectfile = nullptr;
    vt::SingleLineEdit* sle_printtofile = nullptr;
    vt::CheckBox* cbx_printtofile = nullptr;
    vt::ScrollBar* vsb_bile = nullptr;
    vt::SingleLineEdit* sle_bili = nullptr;
    vt::ScrollBar* vsb_copies = nullptr;
    vt::SingleLineEdit* sle_copies = nullptr;
    // 0 all pages, 1 even pages, 2 odd pages.
    int rangeInclude() const;
    // Print to file off: the box cleared and both file controls disabled (the path stays).
    void fileOff();
};
// "其它": zoom, output file, copies and the page parity.
OtherPage addOtherPage(vt::Tab& tab, const char* tabPicture, bool quietLabels);

}  // namespace printsettings
