// w_cheliang_feiyong_dengji_new_view "车辆收费录入": one fee bill shown and its receipt printed again, opened
// by the fee line audit with the bill's number. A stored bill is shown read-only, header and lines, so
// the receipt printed is the bill the database holds; the window writes nothing. Opened with an empty
// number it lays out a blank bill (the provisional number of the operator's day, the server time, the
// maker and one empty line) whose line recalculates as in the fee bill editor, and which can only be
// printed.
//
// w_cheliang_feiyong_dengji_new_viewold is the earlier design of the same window: its header keeps the
// form's own heading ("车辆收费登记"), and its picture button pb_1 opens the editor's vehicle finder and
// empties the lines grid. The finder's choice is meant for the fee bill editor, so from here it is handed
// to no window.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

class w_cheliang_feiyong_dengji_new_view : public vt::Window {
  public:
    vt::PictureButton* pb_1 = nullptr;  // the earlier design's finder button
    vt::DataWindow* dw_detail;
    vt::StaticText* st_1;
    vt::CommandButton* cb_1;  // print
    vt::CommandButton* cb_4;  // close
    vt::DataWindow* dw_main;
    vt::GroupBox* gb_1;
    vt::DataWindow* dw_print;

    std::string is_收费编号;

    // `earlier`: the design of w_cheliang_feiyong_dengji_new_viewold.
    explicit w_cheliang_feiyong_dengji_new_view(bool earlier = false);

  private:
    void wf_open();
    void wf_pick_vehicle();
    void wf_print();

    bool earlier_;
};
