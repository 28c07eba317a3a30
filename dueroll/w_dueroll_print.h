// w_dueroll_print "管理费发票补打": prints the service-fee receipt of a voucher again. Lists the payments in
// force whose receipt was never printed (one row per paid month); a row of the list, or a voucher number
// typed into sle_id and confirmed with Enter or "提取数据", fills the receipt. "打  印" marks the voucher of
// the receipt shown as printed, once the cashier confirms, and opens the print preview. The yearly dues'
// reprint window (w_dueroll_year_print) is the same window over their book and layouts.
#pragma once

#include <string>

#include "dues_book.h"
#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

class w_dueroll_print : public vt::Window {
  public:
    struct Kind {
        const char* className = "w_dueroll_print";
        const dues_book* book = &kMonthlyDues;
        const char* list = "dw_dueroll_weidaying_list";              // the unprinted payments
        const char* receipt = "dw_guanlifei_fapiao_print_new_list";  // the receipt layout
        vt::Rect exit{2240, 24, 448, 108};                           // cb_exit, over part of cb_2
    };
    w_dueroll_print();
    explicit w_dueroll_print(const Kind& kind);

    vt::CommandButton* cb_2;
    vt::DataWindow* dw_fapiao;
    vt::StaticText* st_9;
    vt::CommandButton* cb_save;
    vt::CommandButton* cb_1;
    vt::CommandButton* cb_exit;
    vt::DataWindow* dw_fapiaomingxi_weidayin;
    vt::SingleLineEdit* sle_id;
    vt::GroupBox* gb_1;
    vt::GroupBox* gb_2;

    // The voucher number taken last from the box or the list.
    std::string il_fapiaohao;

    // Fills the receipt with voucher `as_autoid`.
    void wf_fapiao(const std::string& as_autoid);

  private:
    void lookUp();
    void print();

    Kind kind_;
    // The voucher the receipt shows; empty before the first fill.
    std::string shown_;
};
