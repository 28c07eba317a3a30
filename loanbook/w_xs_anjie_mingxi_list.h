// w_xs_anjie_mingxi_list: "按揭还款明细报表", every instalment of every loan with the totals of principal,
// interest and amount, narrowed by the custom filter, printed and exported. It writes nothing.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

class w_xs_anjie_mingxi_list : public vt::Window {
  public:
    w_xs_anjie_mingxi_list();

    vt::StaticText* st_3;
    vt::Picture* p_1;
    vt::RectangleControl* r_1;
    vt::GroupBox* gb_2;
    vt::DataWindow* dw_1;
    vt::CommandButton* cb_导入excel;
    vt::CommandButton* cb_退出;
    vt::CommandButton* cb_保存;
    vt::CommandButton* cb_1;
};
