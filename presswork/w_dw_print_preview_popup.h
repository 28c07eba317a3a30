// w_dw_print_preview_popup: the print preview pop-up of a document. gf_dw_printpreview_popup opens it as a
// response window with the caller's data window; the pop-up shows a private copy of it in print preview
// with paging, display zoom, print scaling, rulers, page range and copies, printer choice and printing.
// The caller's data window is never changed.
//
// w_dw_print_preview_popup_danju, the voucher variant, is the same window built as a modeless pop-up with
// a few differences of its own (see that class).
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

class w_dw_print_preview_popup : public vt::Window {
  public:
    w_dw_print_preview_popup();

    vt::DataWindow* dw_print = nullptr;
    vt::StaticText* st_scale = nullptr;
    vt::CheckBox* cbx_rule = nullptr;
    vt::StaticText* st_1 = nullptr;
    vt::EditMask* em_page = nullptr;
    vt::StaticText* st_font = nullptr;
    vt::DropDownListBox* ddlb_pre = nullptr;
    vt::CommandButton* cb_font_1 = nullptr;
    vt::CommandButton* cb_font_2 = nullptr;
    vt::EditMask* em_font = nullptr;
    vt::CommandButton* cb_first = nullptr;
    vt::CommandButton* cb_prior = nullptr;
    vt::CommandButton* cb_next = nullptr;
    vt::CommandButton* cb_last = nullptr;
    vt::CommandButton* cb_option = nullptr;
    vt::CommandButton* cb_printer = nullptr;
    vt::CommandButton* cb_print = nullptr;
    vt::CommandButton* cb_exit = nullptr;

    int ii_print_mode = 1;
    std::string is_print_range = "0";
    int ii_print_copies = 1;
    vt::Ref<vt::DataWindow> idw_data;
    int ii_pagecount = 0;

    // Shows a copy of `data` in dw_print: its definition, rows of every buffer and state, in print preview
    // with rulers, the page display, title, zoom and scaling boxes set afresh. A document without rows is
    // refused with the warning and the window closes. The open event runs it with the data window it was
    // opened with; a second call of the voucher preview runs it with the new one.
    void wf_show(vt::DataWindow* data);

  protected:
    enum class Kind { Report, Voucher };
    explicit w_dw_print_preview_popup(Kind kind);

  private:
    void place();
    void script();
    void setPage();
    void applyZoom();
    void applyScale();
    void stepScale(int step);
    void printOptions();

    Kind kind_;
};
