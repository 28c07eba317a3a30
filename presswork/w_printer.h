// w_printer: "打印设置窗口", the print settings of the report print tool. Opened as a response window on
// the tool's report data window; it shows that data window's paper, orientation, margins and zoom with the
// printers, and OK ("设置完成(&O)") or Print ("打印(&P)") write the choices into the data window and make
// the chosen printer the program's current printer. Nothing is written before every choice has been
// checked, and nothing is written on Cancel.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "pressworker_1.h"
#include "printsettings.h"
#include "printsettings_pages.h"
#include "window/window.h"

class w_printer : public vt::Window {
  public:
    vt::CommandButton* cb_3;
    vt::CommandButton* cb_advance;
    vt::Tab* tab_print;
    vt::CommandButton* cb_2;
    vt::CommandButton* cb_1;

    // tabpage_printer
    vt::TabPage* tabpage_printer;
    vt::CheckBox* cbx_collate;
    vt::DropDownListBox* ddlb_printername;
    vt::CheckBox* cbx_normal;
    vt::SingleLineEdit* sle_range;
    vt::RadioButton* rb_range;
    vt::RadioButton* rb_current;
    vt::RadioButton* rb_all;
    vt::Picture* p_l;
    vt::StaticText* st_device;
    vt::RadioButton* rb_l;
    vt::RadioButton* rb_t;
    vt::StaticText* st_port;
    vt::Picture* p_t;

    // tabpage_page
    printsettings::MarginsPage margins;
    // tabpage_paper
    vt::TabPage* tabpage_paper;
    vt::StaticText* st_papersize;
    vt::SingleLineEdit* sle_paperinfo;
    vt::ListBox* lb_papersize;
    vt::ScrollBar* vsb_paperwidth;
    vt::ScrollBar* vsb_paperheight;
    vt::SingleLineEdit* sle_paperheight;
    vt::SingleLineEdit* sle_paperwidth;
    // tabpage_other
    printsettings::OtherPage other;

    vt::Owned<pressworker_1> i_pressworker;
    vt::Ref<vt::DataWindow> i_dw_data;

    w_printer();

    // Checks every choice, then writes them: false (the window stays open) when a check refused them, with
    // its message shown, or when a write failed.
    bool wf_setup();

  private:
    void postOpen();
    void paperChosen(int index);

    printsettings::LoadedMargins loaded_;
};
