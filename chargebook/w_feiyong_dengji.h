// w_feiyong_dengji "车辆费用登记录入": the entry form of one fee registration (a row of tab_费用登记表).
// Opened with "" it adds a registration: one new row stamped with the server's time. Opened with a
// registration number it changes that registration, whose unit and period columns are then display-only.
// The heading st_3 tells the mode. pb_1 opens the vehicle finder w_find_cp, which writes the picked plate
// and owner into the form's row; Esc asks as the leave button does, F5 saves, Enter moves to the next field
// (from the last one back to the first). The leave button asks on a new registration also when nothing
// was entered, Esc and the close box only when something was.
//
// Choosing the unit (月, 季, 年) opens that unit's period column and empties and locks the other two;
// "否" for 本次是否欠款 sets the owed amount to 0 and locks it, "是" opens it again.
//
// The save checks the row (plate given and registered, number given, due date given, a new number not
// stored yet, the due date not before the registration time) and writes it in one transaction, by its
// hidden id with every column compared as read, so a row another desk changed meanwhile fails; the database
// keeps a number that is not blank unique. A failed save keeps the row as typed. "Yes" to the leave
// question runs the same checks and closes only when the row was stored. Closing a changed registration
// reads the maintenance list w_feiyong_dengji_view again when it is open.
#pragma once

#include <string>

#include "check_digit.h"
#include "dwcontrol/datawindow_control.h"
#include "f_barcode2string.h"
#include "value/value.h"
#include "window/window.h"

class w_feiyong_dengji : public vt::Window {
  public:
    w_feiyong_dengji();

    vt::PictureButton* pb_1;
    vt::DataWindow* dw_1;
    vt::CommandButton* cb_3;  // "[F5]保存"
    vt::CommandButton* cb_2;  // "[ESC]放弃"
    vt::StaticText* st_3;
    vt::Picture* p_1;
    vt::GroupBox* gb_2;
    vt::GroupBox* gb_1;
    vt::RectangleControl* r_1;

    // The number the form was opened with: "" in add mode.
    std::string is_收费编号;

    // The save button; answers whether the row was stored. `failureTitle`/`failureText` report a failed
    // write.
    bool wf_save(const char* failureTitle = "数据", const char* failureText = "数据保存失败！");
    // Asked to show registration `key` while open: takes it when nothing was typed into the form, else
    // keeps what it holds.
    void of_retarget(const std::string& key);

    // The bar-code functions every form of this kind carries; nothing calls them.
    static std::string f_barcode2string(const vt::Value& barcode) { return ::f_barcode2string(barcode); }
    static vt::Value check_digit(const vt::Value& barcode) { return ::check_digit(barcode); }

  private:
    void wf_open(const std::string& key);
    bool wf_check();
    void wf_unit_chosen(long row, const std::string& unit);
    void wf_owing_chosen(long row, const std::string& owing);
    bool of_holds_typing() const;
    bool addMode() const { return is_收费编号.empty(); }
};
