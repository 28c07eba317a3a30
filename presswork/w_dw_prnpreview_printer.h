// w_dw_prnpreview_printer: "打印设置窗口" of the classic print preview. A response window opened on the
// preview's page data window: it shows that data window's paper, orientation, margins (in centimetres,
// by the data window's units) and print scale with the printers, and OK writes the choices back into the
// data window, makes the chosen printer the program's current printer and has the preview recount its
// pages. Cancel writes nothing.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "pressworker.h"
#include "printsettings.h"
#include "printsettings_pages.h"
#include "window/window.h"

class w_dw_prnpreview_printer : public vt::Window {
  public:
    vt::Tab* tab_print;
    vt::CommandButton* cb_2;
    vt::CommandButton* cb_1;

    // tabpage_printer
    vt::TabPage* tabpage_printer;
    vt::SingleLineEdit* sle_range;
    vt::RadioButton* rb_range;
    vt::RadioButton* rb_current;
    vt::RadioButton* rb_all;
    vt::Picture* p_l;
    vt::Picture* p_t;
    vt::StaticText* st_driver;
    pressworker* ddlb_printername;
    vt::RadioButton* rb_l;
    vt::RadioButton* rb_t;
    vt::DropDownListBox* ddlb_papersize;
    vt::StaticText* st_port;
    // tabpage_page and tabpage_other
    printsettings::MarginsPage margins;
    printsettings::OtherPage other;

    vt::Ref<vt::DataWindow> i_dw_data;
    // The chosen paper as an entry of ddlb_papersize (42 the printer's own paper); a code the list does
    // not hold is kept as it was read, so that OK hands it back.
    int i_int_index = 0;

    w_dw_prnpreview_printer();

  private:
    void initialize();
    void apply();

    printsettings::LoadedMargins loaded_;
};
