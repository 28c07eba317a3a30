// w_haikuanjihua_add "车主借款登记": registers an owner loan of the vehicle found, with its repayment plan.
// 生成计划 (cb_1) checks the loan figures and fills the plan grid, one line per instalment, the shares cut
// at the cent and the rest in the last; the clerk may correct dates, numbers and amounts. 生成凭证 (cb_2)
// checks the plan against the figures and builds the loan row and its instalment rows in the hidden grids,
// enabling 保存. 保存 (cb_save) stores them in one unit of work under their final numbers. A new plan or a
// change of the vehicle drops the voucher, so what is saved is always the plan on screen, for the vehicle
// on screen. Every way out asks the leave question while the loan's boxes show other than when it opened or
// last stored, or a plan stands unsaved; Yes makes the voucher, unless it stands made, and saves it.
#pragma once

#include "entry_boxes.h"
#include "generation_watch.h"
#include "owner_loan_window.h"
#include "uo_comctl_datetime.h"

class w_haikuanjihua_add : public owner_loan_window {
  public:
    w_haikuanjihua_add();

    uo_comctl_datetime* uo_1;
    vt::StaticText* st_10;
    vt::StaticText* st_12;
    vt::SingleLineEdit* sle_qiankuanxiangmu;
    vt::StaticText* st_13;
    vt::SingleLineEdit* sle_zongqiankuan;
    vt::StaticText* st_3;
    vt::SingleLineEdit* sle_qishu;
    vt::StaticText* st_5;
    uo_comctl_datetime* uo_2;
    vt::StaticText* st_4;
    vt::SingleLineEdit* sle_jiange;
    vt::StaticText* st_2;
    vt::CommandButton* cb_1;
    vt::DataWindow* dw_haikuanjihua_mingxi_luru;
    vt::DataWindow* dw_haikuanjihua;
    vt::DataWindow* dw_mingxi;
    vt::CommandButton* cb_2;
    vt::CommandButton* cb_save;

    void wf_plan();
    void wf_voucher();
    // Stores the voucher made; answers whether it is stored.
    bool wf_save();

  protected:
    void wf_panel_emptied() override;

  private:
    // Drops a prepared voucher: the save needs a new one.
    void dropVoucher();
    // wf_voucher's run, its own writes into what it read dropping nothing.
    void makeVoucher();

    entry_boxes terms_;  // the loan's item, total, count, interval and days
    // What 生成凭证 read: the vehicle panel, the item, the total, the count, the loan's day and the plan.
    generation_watch voucher_{[this] { dropVoucher(); }};
};
