// w_guakao_dengji_view "挂靠登记修改": every registered vehicle in a display-only grid, from which a vehicle
// is filtered, opened in the registration form, deleted, printed (as a list or as cards), exported, or its
// owner's mobile number handed to the group-message window. Vehicles are changed in the form only.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

class w_guakao_dengji_view : public vt::Window {
  public:
    vt::StaticText* st_3;
    vt::StaticText* st_1;
    vt::RectangleControl* r_1;
    vt::Picture* p_1;
    vt::GroupBox* gb_2;
    vt::DataWindow* dw_1;
    vt::DataWindow* dw_2;
    vt::CommandButton* cb_查询;
    vt::CommandButton* cb_修改;
    vt::CommandButton* cb_删除;
    vt::CommandButton* cb_2;
    vt::CommandButton* cb_保存;
    vt::CommandButton* cb_导入excel;
    vt::CommandButton* cb_1;
    vt::CommandButton* cb_退出;

    w_guakao_dengji_view();

  private:
    void wf_filter();
    void wf_modify();
    void wf_delete();
    void wf_print_tool();
    void wf_export();
    void wf_sms();
};
