// w_fuwuzongtai "服务总台": the counter clerk's one-screen status sheet of one vehicle. The clerk finds the
// vehicle with one of four search boxes (plate digits, owner, phone or engine number, archive number) and
// sees its register panel, one status row per obligation (road fee, insurance, annual inspection,
// quarterly check, then each fee type: how far it is paid and the last amounts) and, on a click on a status
// row, the records behind it. The desk only reads.
//
// w_fuwuzongtai7 is the same desk over the fleet table's panel; the two differ in the panel's data object,
// the panel's plate column and the special reminder shown before the status rows.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "vehicle_lookup.h"
#include "window/window.h"

class w_fuwuzongtai : public vt::Window {
  public:
    w_fuwuzongtai();

    vt::StaticText* st_2;
    vt::SingleLineEdit* sle_chehao;
    vt::SingleLineEdit* sle_id;
    vt::StaticText* st_11;
    vt::SingleLineEdit* sle_chezhu;
    vt::SingleLineEdit* sle_qita;
    vt::StaticText* st_tip;
    vt::DataWindow* dw_feiyongleixing;
    vt::DataWindow* dw_list;
    vt::DataWindow* dw_luru;
    vt::CommandButton* cb_3;
    vt::StaticText* st_7;
    vt::DataWindow* dw_1;
    vt::StaticText* st_13;
    vt::StaticText* st_9;

    void wf_beizhu() {}
    // Fills the status grid for the vehicle `ll_danganhao` (the grid is emptied first).
    void wf_luru(long ll_danganhao);
    void wf_luru_bak() {}

    // The markers that the special status rows carry in feiyongleixing_id.
    static constexpr long kRoadFee = 888;
    static constexpr long kInsurance = 999;
    static constexpr long kAnnualInspection = 777;
    static constexpr long kQuarterlyCheck = 666;

  protected:
    struct desk_settings {
        const char* className;
        const char* panel;        // the vehicle panel's data object
        const char* plateColumn;  // the panel's plate, for the history titles
        bool reminder;            // the panel's special reminder is shown before the status rows
    };
    explicit w_fuwuzongtai(const desk_settings& settings);

  private:
    void blankPanel();
    // Shows the vehicle `id`: its panel, then its status rows.
    void loadVehicle(long id);
    // The status grid's click: the history behind status row `row`.
    void showHistory(long row);
    long appendRow(long marker, const vt::Value& caption, bool special);

    desk_settings settings_;
    vehicle_lookup lookup_;
};
