// The data-clearing dialogs: w_data_dele_all ("数据总清", a plain dialog with sixteen boxes) and
// w_data_dele_all_asa ("数据清空", on w_parent_base, eleven of the boxes in view). The boxes name kinds of
// data this system does not hold, so confirming deletes nothing and says so. Ticking "商品资料" unticks
// and greys out "保留当前库存数"; unticking it makes that box available again.
#pragma once

#include <vector>

#include "w_parent_base.h"
#include "window/window.h"

class u_win_line;

// The boxes and their coupling, placed by each dialog.
struct ClearingBoxes {
    vt::CheckBox* cbx_1;
    vt::CheckBox* cbx_kcs;
    vt::CheckBox* cbx_hp;
    std::vector<vt::CheckBox*> all;
    vt::StaticText* st_1;

    // Creates the boxes on `holder`: the first line at `top`, then the grid of five rows; `hiddenColumn`
    // puts the first column out of view at the left (the variant shows two columns).
    ClearingBoxes(vt::Container& holder, int left, int top, bool hiddenColumn);
    // What confirming does: nothing is deleted; the clerk is told so.
    static void confirm();
};

class w_data_dele_all : public vt::Window {
  public:
    vt::StaticText* st_b;
    vt::StaticText* st_3;
    vt::StaticText* st_2;
    vt::StaticText* st_4;
    u_win_line* uo_2;
    vt::GroupBox* gb_1;
    vt::CommandButton* cb_ok;
    vt::CommandButton* cb_cancel;
    ClearingBoxes boxes;

    w_data_dele_all();
};

class w_data_dele_all_asa : public w_parent_base {
  public:
    vt::StaticText* st_2;
    ClearingBoxes boxes;

    w_data_dele_all_asa();
};
