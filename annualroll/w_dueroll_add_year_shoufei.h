// w_dueroll_add_year_shoufei " 收取车辆每月管理费": charges a vehicle's yearly fixed dues. The cashier finds
// the vehicle with a lookup box, picks the year and types the amount in dw_2; "保存" checks them against
// the one live service-fee plan row of the plate and year, adds the amount to what it has received and
// writes the payment under a voucher number of its own, in one unit of work, and once committed offers
// the receipt (dw_fapiao, hidden) in the print preview.
#pragma once

#include "dues_entry_charge_window.h"

class w_dueroll_add_year_shoufei : public dues_entry_charge_window {
  public:
    w_dueroll_add_year_shoufei();

    bool wf_save() override;
};
