// w_shoukuan_print "发票打印": prints a collection receipt again from what is stored. Lists the receipts in
// force that were never printed, newest first; finds a receipt in force by its number; fills the receipt
// layout and, once the clerk confirms, counts the print and opens the print preview.
#pragma once

#include <optional>

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

class w_shoukuan_print : public vt::Window {
  public:
    w_shoukuan_print();

    vt::StaticText* st_9;
    vt::SingleLineEdit* sle_id;
    vt::CommandButton* cb_save;
    vt::CommandButton* cb_1;
    vt::CommandButton* cb_2;
    vt::CommandButton* cb_exit;
    vt::GroupBox* gb_2;
    vt::DataWindow* dw_fapiaomingxi_weidayin;
    vt::GroupBox* gb_1;
    vt::DataWindow* dw_fapiao;

    // The receipt number taken last: typed and confirmed, or chosen in the list.
    long il_fapiaohao = 0;

    // Fills the receipt layout with receipt `ll_fapiaohao`.
    void wf_fapiao(long ll_fapiaohao);

  private:
    void lookUp();
    void print();

    // The receipt the layout shows; empty before the first fill.
    std::optional<long> shown_;
};
