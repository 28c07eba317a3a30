// fee_bill_form: the header form (dw_car_feiyong_dengji_new_total) and the fee line grid
// (dw_car_feiyong_dengji_new_detail) of a fee bill, as every window that shows one works them: the fee bill
// editor and the bill views.
//
// A new bill's header gets the server time, the provisional number of the operator's day and the maker.
// In the line grid, choosing a line's fee fills the fee's category and the balance carried from the
// vehicle's newest stored line of that fee; entering 本次应收 proposes 收费标准 + 应收欠款, entering 欠款余额
// proposes 收费标准 + 应收欠款 - 本次实收 (a value typed afterwards stays); Enter moves on as Tab does.
// The print fills the receipt from the header and the lines on screen and opens its preview.
#pragma once

#include <string>

namespace vt {
class DataWindow;
}

// Lays out a new bill in the empty header form `dw_main`: one row with the server time, the provisional
// number of the operator's day ("获得单编号失败！" when it cannot be read, then sequence 001) and the maker.
void fee_bill_form_new(vt::DataWindow* dw_main);

// Wires the recalculation of the line grid `dw_detail` of the bill in `dw_main`, and Enter as Tab.
void fee_bill_form_wire_lines(vt::DataWindow* dw_main, vt::DataWindow* dw_detail);

// Prints the bill on screen through the receipt `dw_print` ("无打印数据" without a line); answers the bill
// number printed, empty when nothing was.
std::string fee_bill_form_print(vt::DataWindow* dw_main, vt::DataWindow* dw_detail, vt::DataWindow* dw_print);

// A read that failed (not one that found nothing) ends the open unit of work, so that it does not make the
// next save fail.
void fee_bill_form_end_failed_reads();
