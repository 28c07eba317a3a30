// w_car_vazarad_baojing_search "保险失效提前预警查询": the valid policy rows of one insured kind whose
// expiry falls in one half of a month (the 1st to the 15th, or the 16th to the month's last day), with the
// vehicle's archive number, plate, owner and phone, in order of the policies' start. Reads only; the year
// and month arrows, the halves and the kind take effect at the next "提取数据".
//
// The maintenance expiry warning is the same window over the maintenance records: a descendant gives its
// names, texts and list, and narrows the list by kind its own way.
#pragma once

#include <string>
#include <utility>

#include "dwcontrol/datawindow_control.h"
#include "pfc_picture_command_button.h"
#include "window/window.h"

class w_car_vazarad_baojing_search : public vt::Window {
  public:
    w_car_vazarad_baojing_search();

    // What a member of the family names and shows.
    struct Settings {
        const char* className;
        const char* title;
        const char* list;         // the list's data object
        const char* kindControl;  // the kind picker's name and data object, and its label
        const char* kindPicker;
        const char* kindLabel;
        const char* heading;  // put after the report title
    };

    vt::DataWindow* dw_1;
    vt::CommandButton* cb_1;  // 提取数据
    vt::SingleLineEdit* sle_nian;
    vt::SingleLineEdit* sle_yue;
    vt::RadioButton* rb_1;    // (1-15号)
    vt::RadioButton* rb_2;    // (16号到月底)
    vt::CommandButton* cb_3;  // year down
    vt::CommandButton* cb_2;  // year up
    vt::CommandButton* cb_5;  // month up
    vt::CommandButton* cb_4;  // month down
    vt::CommandButton* cb_6;  // 打印
    pfc_picture_command_button* cb_exit;
    vt::CommandButton* cb_7;  // 在结果中查找
    vt::DataWindow* dw_baoxianleixing;
    vt::StaticText* st_1;
    vt::StaticText* st_2;

    // The first and last moment of a half month given as year and month texts; a text that makes no date
    // gives 1900-01-01 at the bound's time.
    static std::pair<vt::DateTime, vt::DateTime> wf_bounds(const std::string& year, const std::string& month,
                                                           bool firstHalf);

  protected:
    explicit w_car_vazarad_baojing_search(const Settings& settings);
    // Runs before the bounds are read from the year and month boxes.
    virtual void beforeQuery() {}
    // Keeps the list's rows of the chosen kind (after each retrieve).
    virtual void narrow();
    void query();

  private:
    void stepYear(int by);
    void stepMonth(int by);

    const char* heading_;
};
