// w_dw_statistic: "指标统计", the figures of one column of a data window: minimum, maximum and count, and for
// a numeric column also median, average, most frequent value and sum, over all rows and, with the box ticked,
// counting repeated values once. Every figure is the data-window engine's answer to an aggregate expression;
// nothing is written back. Opened by class name with the data window control as the object parameter; it
// stays open beside its caller and reads the data window afresh at each press of "统计(&S)".
#pragma once

#include <string>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

class w_dw_statistic : public vt::Window {
  public:
    vt::StaticText* st_9;
    vt::CheckBox* cbx_1;
    vt::RadioButton* rb_2;
    vt::RadioButton* rb_1;
    vt::SingleLineEdit* sle_7;
    vt::StaticText* st_8;
    vt::SingleLineEdit* sle_6;
    vt::StaticText* st_7;
    vt::SingleLineEdit* sle_5;
    vt::StaticText* st_6;
    vt::SingleLineEdit* sle_4;
    vt::StaticText* st_5;
    vt::SingleLineEdit* sle_3;
    vt::StaticText* st_4;
    vt::StaticText* st_3;
    vt::SingleLineEdit* sle_2;
    vt::CommandButton* cb_ok;
    vt::CommandButton* cb_cancel;
    vt::SingleLineEdit* sle_1;
    vt::StaticText* st_2;
    vt::StaticText* st_1;
    vt::DropDownListBox* ddlb_column;
    vt::GroupBox* gb_1;

    w_dw_statistic();

    // Removes one trailing ASCII colon (a header "金额:" is listed as "金额"; a full-width "：" stays).
    void wf_strip(std::string& as_zarg);

  protected:
    std::string is_column;
    vt::Ref<vt::DataWindow> idw_active;
    std::vector<std::string> is_columnname;  // entry k - 1 names the column of list entry k
    int is_column_no = 1;

  private:
    void fillColumns();
    void compute();
};
