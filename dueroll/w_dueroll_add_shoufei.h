// w_dueroll_add_shoufei " 收取车辆每月管理费" (the month-range window): charges one amount on the start month
// of a period that the cashier steps with the arrow buttons. The vehicle is found by plate, by owner or
// by phone or engine number of the fleet table, or by its id; the save books the amount on the start
// month of the live service-fee plan row and writes its payment under a voucher of its own, which waits
// unprinted for the reprint window. An amount typed and not charged is asked about on every way out.
#pragma once

#include "dues_charge_window.h"
#include "entry_boxes.h"

class w_dueroll_add_shoufei : public dues_charge_window {
  public:
    w_dueroll_add_shoufei();

    vt::StaticText* st_13;
    vt::SingleLineEdit* sle_qita;
    vt::GroupBox* gb_2;
    vt::StaticText* st_10;
    vt::SingleLineEdit* sle_nian1;
    vt::CommandButton* cb_7;
    vt::CommandButton* cb_6;
    vt::StaticText* st_12;
    vt::SingleLineEdit* sle_yue1;
    vt::CommandButton* cb_5;
    vt::CommandButton* cb_4;
    vt::StaticText* st_15;
    vt::SingleLineEdit* sle_nian2;
    vt::CommandButton* cb_9;
    vt::CommandButton* cb_8;
    vt::StaticText* st_4;
    vt::SingleLineEdit* sle_yue2;
    vt::CommandButton* cb_11;
    vt::CommandButton* cb_10;
    vt::StaticText* st_5;
    vt::StaticText* st_6;
    vt::SingleLineEdit* sle_1;
    vt::StaticText* st_8;

    // Charges the amount of sle_1; answers whether the charge is stored.
    bool wf_save();

  private:
    entry_boxes amount_;  // sle_1, as last opened or charged
};
