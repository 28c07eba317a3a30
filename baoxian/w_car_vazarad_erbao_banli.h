// w_car_vazarad_erbao_banli "二保办理 ": the live maintenance records not yet handled. Ticking "已办理" on a
// row marks it handled and stamps its handling time from the date and time pickers (clearing the tick
// stamps it again); "保存" writes the ticks and stamps in one unit of work. The list is read when the
// window opens and on "查找"; every way out (退出, Esc, the close box) asks the leave question while a tick
// is unsaved, Yes saves them.
//
// The settlement list w_car_vazarad_erbao_jiesuan is the same window over the records not yet paid, where
// "已付款" is ticked and nothing is stamped. A row is written by its id and the flag's value as read, so
// a record that another workstation ticked meanwhile fails the save, which then keeps the ticks.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "pfc_picture_command_button.h"
#include "s_id.h"
#include "uo_comctl_datetime.h"
#include "window/window.h"

class w_car_vazarad_erbao_banli : public vt::Window {
  public:
    w_car_vazarad_erbao_banli();

    vt::DataWindow* dw_1;
    vt::CommandButton* cb_1;  // 保存
    pfc_picture_command_button* cb_exit;
    vt::StaticText* st_7;
    uo_comctl_datetime* uo_1;  // date of the stamp
    uo_comctl_datetime* uo_2;  // time of the stamp
    vt::StaticText* st_1;
    vt::CommandButton* cb_2;  // 查找
    s_id is_id;

  protected:
    struct Settings {
        const char* className;
        const char* title;
        const char* banner;
        const char* list;
    };
    explicit w_car_vazarad_erbao_banli(const Settings& settings);

  private:
    // Writes the ticks; answers whether they are stored.
    bool save();
};

class w_car_vazarad_erbao_jiesuan : public w_car_vazarad_erbao_banli {
  public:
    w_car_vazarad_erbao_jiesuan();
};
