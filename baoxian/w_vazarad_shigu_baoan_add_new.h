// w_vazarad_shigu_baoan_add_new "车辆出险报案登记表": the pop-up report form of an accident case. The
// clerk types the vehicle in or picks it in the finder, which writes it into the form's row; the report
// and accident moments come from two pairs of pickers. The case is saved under its final number; the
// clerk then goes on with the next one or closes the form. Leaving with entries asks whether to save
// them; a save that fails keeps the form open.
#pragma once

#include <optional>
#include <string>

#include "dwcontrol/datawindow_control.h"
#include "money_result.h"
#include "plate_carried.h"
#include "uo_comctl_datetime.h"
#include "value/value.h"
#include "window/window.h"

class w_vazarad_shigu_baoan_add_new : public vt::Window {
  public:
    w_vazarad_shigu_baoan_add_new();

    vt::RectangleControl* r_1;
    vt::StaticText* st_3;
    vt::Picture* p_1;
    vt::GroupBox* gb_2;
    vt::GroupBox* gb_1;
    vt::DataWindow* dw_1;
    vt::PictureButton* pb_1;
    uo_comctl_datetime* uo_1;  // report date
    uo_comctl_datetime* uo_2;  // report time
    uo_comctl_datetime* uo_3;  // accident date
    uo_comctl_datetime* uo_4;  // accident time
    vt::DataWindow* dw_print;
    vt::CommandButton* cb_3;  // [F5]保存
    vt::CommandButton* cb_1;  // [F6]打印
    vt::CommandButton* cb_2;  // [ESC]放弃

    // The plate whose claim slip the print button shows.
    std::string is_编号;

    // The finder wrote the vehicle `picked.vehicle` into the form's row, under the plate `picked.plate`
    // that the register gave it then.
    void wf_vehicle_picked(plate_read picked) { picked_ = std::move(picked); }

    // The bar-code text functions every entry form carries.
    static vt::Value check_digit(const vt::Value& barcode);
    static std::string f_barcode2string(const vt::Value& barcode);

  private:
    // Completes and inserts the form's row under its final number and commits; not done, rolled back, when
    // anything failed (changed, told, when the vehicle's plate changed meanwhile).
    money_result write();
    void save();
    void print();

    std::optional<plate_read> picked_;
};
