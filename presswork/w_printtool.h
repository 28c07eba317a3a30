// w_printtool: "打印（预览）窗口", the report print tool. A list window opens it by name with a filled
// str_printtool; the tool makes its own read-only copy dw_2 of the list's layout that shares the list's
// rows, lets the user choose the columns in dw_1, and builds the printed report dw_3 with titles, footer,
// row numbers and ruled lines; page mode, zoom, print set-up and print act on that report. The tool closes
// when the list's data window goes away.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "str_printtool.h"
#include "uo_pfc_splitbar.h"
#include "window/resize.h"
#include "window/window.h"

class w_printtool : public vt::Window {
  public:
    vt::CommandButton* cb_9;
    vt::RadioButton* rb_2;
    vt::RadioButton* rb_1;
    vt::CheckBox* cbx_5;
    vt::CommandButton* cb_8;
    vt::CheckBox* cbx_4;
    vt::CheckBox* cbx_3;
    vt::CheckBox* cbx_2;
    vt::ScrollBar* vsb_1;
    vt::EditMask* em_1;
    vt::CheckBox* cbx_1;
    vt::DataWindow* dw_3;
    vt::CommandButton* cb_7;
    vt::CommandButton* cb_6;
    vt::CommandButton* cb_5;
    vt::CommandButton* cb_4;
    vt::CommandButton* cb_3;
    vt::CommandButton* cb_2;
    vt::CommandButton* cb_1;
    vt::CommandButton* cb_ok;
    vt::CommandButton* cb_cancel;
    vt::GroupBox* gb_1;
    vt::GroupBox* gb_2;
    uo_pfc_splitbar* st_spliter;
    vt::DataWindow* dw_2;
    vt::DataWindow* dw_1;

    w_printtool();

    // 1 when the resize service was started or stopped, 0 when nothing had to be done.
    int of_setresize(bool ab_switch);
    // The presentation style of a data window by its processing value: "Freeform", "Grid", ... or "???".
    std::string of_get_dwstyle(vt::DataWindow& as_dw) const;
    // Creates the empty column list dw_1, with a second mark column for free-form "subentry".
    void wf_create_dw_1();
    // Adds the row-number column quon_getrow ("序号") at the report's left edge, moving the others right.
    void of_add_getrow(int lwidth);

    vt::Ref<vt::DataWindow> idw_parm;
    int ii_xmin = 0;
    std::string dw_title_1, dw_title_2, dw_title_3;
    std::string freeform_display;
    int dw_underline_1 = 0, dw_underline_2 = 0, dw_underline_3 = 0;
    int dw_align_3 = 0;
    int quon_bz1 = 0;

  private:
    // The two report builders share one routine: the preview build of cb_4 (Preview) and the fine-print
    // rebuild of cb_8 (FinePrint) differ in their line table and in how the footer is made room for.
    enum class Build { Preview, FinePrint };
    void buildReport(Build kind);
    void postOpen();
    void applyColumnChoice();
    // Sets every row's mark of the buttons' target column: 1 all, 0 none, -1 the opposite.
    void markAll(int how);
    void applyZoom();
    vt::DataWindow& zoomTarget() { return dw_3->visible() ? *dw_3 : *dw_2; }
    void pageMode(vt::DataWindow& dw, bool on);

    vt::Owned<vt::pfc_n_cst_resize> inv_resize;
};
