// w_dw_prnpreview: "打印预览窗口", the classic print preview. Opened with a data window (its rows are
// copied, sorted and grouped into the window's own page data window dw_print), a data object name (a
// fresh retrieval) or a data store (a fresh retrieval of its data object; its rows are not used); pages,
// zoom, rulers, printing and the print settings dialog act on that copy only.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "window/registry.h"
#include "window/window.h"

class w_dw_prnpreview : public vt::Window {
  public:
    vt::CommandButton* cb_prior;
    vt::CommandButton* cb_next;
    vt::ScrollBar* vsb_scale;
    vt::SingleLineEdit* sle_scale;
    vt::CommandButton* cb_rule;
    vt::CommandButton* cb_print;
    vt::CommandButton* cb_option;
    vt::CommandButton* cb_close;
    vt::StaticText* st_page;
    vt::DataWindow* dw_print;
    vt::StaticText* st_edge;

    std::string i_str_zoom;
    int i_int_currentpage = 0;

    w_dw_prnpreview();

    // Loads the report named by an open parameter into dw_print and starts the loading state; the open
    // event calls it, and so may an opener that finds the window open already.
    void wf_load(const vt::MessageObject& parm);

  private:
    void applyZoom();

    bool loaded_ = false;  // a report came from the parameter
    bool empty_ = false;   // it holds no row
};
