// dues_charge_window: what the charging windows of the fixed dues share. Along the top the banner and the
// lookup boxes (plate, owner, archive number; framekit's vehicle_lookup), under them the vehicle panel
// dw_1 and the plan list dw_luru, at the foot the hint, "保存" (cb_2) and "关闭" (cb_1, Esc too). A vehicle
// found by a box is shown in the panel and its plan loaded into the list by wf_luru; every key in a box first
// blanks the panel. The members add their own way of taking the amounts and their save; a member on the
// yearly dues names their book, its plan rows showing one total for the year. Every way out asks the leave
// question while the amounts the cashier typed are not charged (the member tells which boxes hold them).
#pragma once

#include "dues_book.h"
#include "dues_charge.h"
#include "dwcontrol/datawindow_control.h"
#include "fixed_plan.h"
#include "s_id.h"
#include "uo_gridsort.h"
#include "vehicle_lookup.h"
#include "window/window.h"

class dues_charge_window : public vt::Window {
  public:
    vt::StaticText* st_7;
    vt::CommandButton* cb_3;  // hidden
    vt::StaticText* st_1;     // hidden
    vt::StaticText* st_2;
    vt::SingleLineEdit* sle_chehao;
    vt::StaticText* st_11;
    vt::SingleLineEdit* sle_chezhu;
    vt::StaticText* st_9;
    vt::SingleLineEdit* sle_id;
    vt::GroupBox* gb_1;
    uo_gridsort* dw_1;
    uo_gridsort* dw_luru;
    uo_gridsort* dw_guding_update;  // hidden
    vt::CommandButton* cb_2;        // save
    vt::CommandButton* cb_1;        // close
    vt::StaticText* st_3;

    s_id istr_id;
    int ii_row = 0;
    long il_fapiaohao = 0;

    // Loads the plan of vehicle `ll_danganhao` into dw_luru, which the caller has emptied: one placeholder
    // row per fixed fee type (monthly: 1.00 in every month; yearly: the vehicle's 管理费金额 as the
    // total), replaced by the plan rows of the plate of the vehicle's live plan row. The void rule of the
    // window's plan runs first, as an action of its own.
    void wf_luru(long ll_danganhao);
    void wf_beizhu() {}

  protected:
    struct Layout {
        const char* className;
        const char* planList;  // dw_luru's data object
        int planListHeight;
        vt::Rect archiveLabel, archiveBox;
        const dues_book* book = &kMonthlyDues;
        // The plan whose void rule runs before a vehicle loads, and whose fee types the plan list offers.
        const fixed_plan* voidRule = &kMonthlyPlan;
    };
    explicit dues_charge_window(const Layout& layout);

    // Names in `charge` the plan the list read for `year` (dues_charge::listedPlan): the live service-fee
    // plan row of that year as the list read it and the plate it was listed under, whatever was typed over
    // in the list or the panel since; none when the list read none.
    void wf_listed_plan(dues_charge& charge, const vt::Value& year) const;

    // What follows a save, `r` its charge's answer once committed: its message; once posted, the plan list
    // read again, the entry `entry` emptied to one row and, when the cashier wants it, the receipt of the
    // voucher in `receipt` marked printed and previewed. Answers whether the charge is stored.
    bool wf_after_charge(const money_answer<std::string>& r, const std::string& plate,
                         const std::string& clerk, vt::DataWindow* entry, vt::DataWindow* receipt);

    vehicle_lookup lookup_;
    const dues_book& book_;
    const fixed_plan& voidRule_;
};
