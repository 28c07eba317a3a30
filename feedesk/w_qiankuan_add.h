// w_qiankuan_add "补交收费欠款": records one borrowing (a positive amount: the owner borrows from the
// company) or back-payment (a negative amount: the owner pays arrears back) of the vehicle found by one of
// the three lookup boxes. The save stores the document and moves the vehicle's 欠费总数 by its amount in
// one unit of work (qiankuan_post); after a committed back-payment it offers the receipt of the stored
// number. The vehicle, the date and the ticks stay for the next document of the same vehicle.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "dwcontrol/datawindow_control.h"
#include "uo_comctl_datetime.h"
#include "value/value.h"
#include "window/window.h"

class vehicle_lookup;

class w_qiankuan_add : public vt::Window {
  public:
    w_qiankuan_add();
    ~w_qiankuan_add() override;

    vt::StaticText* st_3;
    vt::Picture* p_1;
    vt::CommandButton* cb_1;
    vt::StaticText* st_2;
    vt::SingleLineEdit* sle_chehao;
    vt::StaticText* st_9;
    vt::SingleLineEdit* sle_id;
    vt::StaticText* st_11;
    vt::SingleLineEdit* sle_chezhu;
    vt::CheckBox* cbx_2;
    vt::CheckBox* cbx_1;
    vt::DataWindow* dw_luru;
    vt::DataWindow* dw_qiankuanmingxi;
    vt::CommandButton* cb_10;
    vt::CommandButton* cb_exit;
    vt::DataWindow* dw_fapiao;
    vt::GroupBox* gb_2;
    vt::GroupBox* gb_3;
    vt::RectangleControl* r_1;
    uo_comctl_datetime* uo_1;
    vt::GroupBox* gb_4;
    vt::GroupBox* gb_5;
    vt::GroupBox* gb_1;
    vt::DataWindow* dw_1;

    // Fills the hidden receipt with document `ll_fapiaohao`.
    void wf_fapiao(long ll_fapiaohao);
    // The save of cb_10; answers whether the document was stored.
    bool wf_save();

  private:
    std::unique_ptr<vehicle_lookup> lookup_;
    // The vehicle the panel showed when it was found, and its plate then.
    std::optional<std::pair<vt::Value, std::string>> picked_;
};
