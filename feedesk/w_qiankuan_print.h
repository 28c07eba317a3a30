// w_qiankuan_print "补交欠款发票打印": shows the receipt of an earlier back-payment by its document number
// and prints it through the preview. Only a back-payment in force is found; a void document or a
// borrowing is answered "找不到该发票号的记录,请核实!" and the receipt shown stays. Nothing is written.
#pragma once

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

class w_qiankuan_print : public vt::Window {
  public:
    w_qiankuan_print();

    vt::CommandButton* cb_2;
    vt::DataWindow* dw_fapiao;
    vt::StaticText* st_9;
    vt::CommandButton* cb_save;
    vt::CommandButton* cb_1;
    vt::CommandButton* cb_exit;
    vt::SingleLineEdit* sle_id;
    vt::GroupBox* gb_1;

    // The number read from sle_id at its last key.
    long il_fapiaohao = 0;

    // Fills the receipt with document `ll_fapiaohao`.
    void wf_fapiao(long ll_fapiaohao);

  private:
    // Shows the receipt of back-payment `number`, or says under `title` that there is none.
    void lookUp(long number, const char* title);
};
