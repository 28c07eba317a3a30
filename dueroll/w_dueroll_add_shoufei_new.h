// w_dueroll_add_shoufei_new " 收取车辆每月管理费": charges a vehicle's fixed monthly dues. The cashier finds
// the vehicle with a lookup box, chooses the plan year in the month grid dw_2 and types under each month what
// is paid for it; "保存" posts every month or none under one voucher number and, once committed, offers
// the service-fee receipt (dw_fapiao, hidden) in the print preview.
#pragma once

#include "dues_entry_charge_window.h"

class w_dueroll_add_shoufei_new : public dues_entry_charge_window {
  public:
    w_dueroll_add_shoufei_new();

    bool wf_save() override;
};
