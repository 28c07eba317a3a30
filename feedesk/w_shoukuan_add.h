// w_shoukuan_add "收 款 凭 证 录 入": the cashier's collection voucher form. The clerk finds the vehicle by
// plate, owner or registration number; the card shows it and the fee grid holds one row per ordinary fee
// kind with what was paid last time; the clerk types the amounts, sets each row's months and what the
// owner stays owing.
//
// The other collection voucher forms are this form under other settings (collection_form_settings): the
// voucher they generate and save, its numbers and its money are the same in all of them.
#pragma once

#include <optional>
#include <string>

#include "dwcontrol/datawindow_control.h"
#include "plate_carried.h"
#include "receipt_fill.h"
#include "s_id.h"
#include "value/value.h"
#include "vehicle_lookup.h"
#include "window/window.h"

class uo_comctl_datetime;

// What a collection voucher form varies.
struct collection_form_settings {
    enum class Lookup {
        // The plate, the owner and the registration number each matched whole in the vehicle register.
        Register,
        // Any part of the plate in the register, more than one match refused; any part of the owner in
        // the fleet table chedui_cheliang; the archive box takes the fleet table's id.
        Fleet,
    };
    Lookup lookup = Lookup::Register;
    // The registration-number lookup ends the transaction of sqlca after its read.
    bool archiveLookupEndsTransaction = false;
    // The fee grid lists the fixed periodic fee kinds too.
    bool allFeeKinds = false;
    // The repayment date shows from the start, and a date left on the collection day is no promise;
    // otherwise it shows once the arrears field is used, and the collection day is refused for it.
    bool repaymentAlwaysShown = false;
    // After a save the server clock is read again.
    bool readServerClock = true;
    receipt_options receipt;
};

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
    // Answers whether the voucher was stored.
    bool wf_save();
    // Fills the receipt layout dw_fapiao with the stored receipt `ll_fapiaohao`: one item line per fee kind
    // of its live lines, the vehicle, the amounts and the amount paid in words. Prints nothing.
    void wf_fapiao(long ll_fapiaohao);

    // The whole receivable of the fee grid: every row's amount, an empty one counting 0.
    vt::Decimal receivable() const;

  protected:
    explicit w_shoukuan_add(const collection_form_settings& settings);

    // Shows vehicle `id` in the card and fills the fee grid for it.
    void loadVehicle(long id);
    // The layout of a form whose repayment date shows from the start: the date row, `dy` lower than
    // this form's, carries it right after the collection date, and has no group box around it.
    void repaymentInDateRow(int dy);
    // The vehicle finder on `kind` and `text`; the id chosen, or 0 when none was.
    static long findVehicle(const char* kind, const std::string& text);

  private:
    // 设置缴费所属日期 names the fee line it sets, the grid's current row, once there is one: the period
    // goes where the button says. A variant that gave the button a caption of its own keeps it.
    void namePeriodLine();
    std::string periodCaption_;
    // Puts the arrears box beside its label in the fee grid's summary line, wherever that line shows (at
    // the grid's foot while the line is below its view), and the repayment date with its label at the
    // line's right end, unless the date row carries them.
    void placeArrearsBox();
    static constexpr vt::Rect kArrearsBoxAtFoot{1623, 2256, 475, 84};
    // Shows the repayment date and its label, for good: where the summary line carries them, on it.
    void showRepaymentDate();
    bool repaymentOnSummaryLine_ = true;
    bool repaymentShown_ = false;
    void blankVehicle();
    // The plate box: the whole plate, several opening the finder; on the fleet form any part of it,
    // several refused.
    void lookUpPlate(const std::string& text);
    // The registration-number box, matched as written.
    void lookUpArchive(const std::string& text);
    void arrearsEntered();

    const collection_form_settings settings_;
    vehicle_lookup lookup_;  // the owner box, the fleet form's id box and the finder of shared plates
    // The vehicle the card showed when it was found, and the plate the register gave it then.
    std::optional<plate_read> picked_;
};
