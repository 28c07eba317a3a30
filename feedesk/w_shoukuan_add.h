// w_shoukuan_add "收 款 凭 证 录 入": the cashier's collection voucher form. The clerk finds the vehicle by
// plate, owner or registration number; the card shows it and the fee grid holds one row per ordinary fee
// kind with what was paid last time; the clerk types the amounts, sets each row's months and what the
// owner stays owing.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "s_id.h"
#include "value/value.h"
#include "window/window.h"

class uo_comctl_datetime;

class w_shoukuan_add : public vt::Window {
  public:
    w_shoukuan_add();

    vt::SingleLineEdit* sle_chezhu;
    vt::StaticText* st_11;
    vt::SingleLineEdit* sle_id;
    vt::StaticText* st_9;
    vt::SingleLineEdit* sle_chehao;
    vt::StaticText* st_16;
    uo_comctl_datetime* uo_1;
    vt::StaticText* st_12;
    vt::SingleLineEdit* sle_qiankuan;
    vt::DataWindow* dw_qiankuanmingxi;
    vt::DataWindow* dw_fapiaomingxi;
    vt::StaticText* st_10;
    vt::CommandButton* cb_11;
    vt::DataWindow* dw_luru;
    vt::CommandButton* cb_save;
    vt::DataWindow* dw_3;
    vt::CommandButton* cb_10;
    vt::CommandButton* cb_3;
    vt::StaticText* st_1;
    vt::StaticText* st_7;
    vt::CommandButton* cb_exit;
    vt::StaticText* st_8;
    vt::StaticText* st_6;
    vt::StaticText* st_5;
    vt::StaticText* st_4;
    vt::StaticText* st_3;
    vt::CommandButton* cb_9;
    vt::SingleLineEdit* sle_nian2;
    vt::CommandButton* cb_8;
    vt::CommandButton* cb_7;
    vt::SingleLineEdit* sle_yue2;
    vt::CommandButton* cb_6;
    vt::CommandButton* cb_5;
    vt::SingleLineEdit* sle_yue1;
    vt::CommandButton* cb_4;
    vt::CommandButton* cb_2;
    vt::SingleLineEdit* sle_nian1;
    vt::CommandButton* cb_1;
    uo_comctl_datetime* uo_2;
    vt::DataWindow* dw_1;
    vt::DataWindow* dw_fapiao;
    vt::GroupBox* gb_1;
    vt::GroupBox* gb_2;
    vt::GroupBox* gb_3;

    int ii_row = 0;
    s_id is_id;
    long il_fapiaohao = 0;

    // Fills the fee grid for the vehicle `ll_danganhao`: one row per ordinary fee kind in display order,
    // with the month its newest live line paid and the total of that line's receipt for the kind.
    void wf_luru(long ll_danganhao);
    // Writes the period of the four period fields, with its remark, into the fee grid's current row.
    void wf_beizhu(long ll_arge);
    void wf_beizhu() {}

    // Builds the voucher of the fee grid into the line, receipt and arrears grids and opens the save to it;
    // a refused run says why and leaves the save closed.
    void wf_generate();

    // Stores the generated voucher (lines, receipt, arrears) in one unit of work, offers the receipt and
    // clears the form for the next voucher; a refused or failed save keeps the voucher as it stands.
    void wf_save();
    // Fills the receipt layout dw_fapiao with the stored receipt `ll_fapiaohao`: one item line per fee kind
    // of its live lines, the vehicle, the amounts and the amount paid in words. Prints nothing.
    void wf_fapiao(long ll_fapiaohao);

    // The whole receivable of the fee grid: every row's amount, an empty one counting 0.
    vt::Decimal receivable() const;

  private:
    void blankVehicle();
    void loadVehicle(long id);
    // Runs a lookup of the vehicle register on `column` = `text`.
    void lookUp(const char* column, const std::string& text, const char* finderKind, const char* notFound);
    void lookUpArchive(const std::string& text);
    void arrearsEntered();
};
