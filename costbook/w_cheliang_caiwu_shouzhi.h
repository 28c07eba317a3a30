// w_cheliang_caiwu_shouzhi "收支管理": the entry form of the cash book (table_other_Change_Money), one
// record of other income or expense at a time. Opened with "" it starts a new record ("收支管理增加登记")
// proposing the server's time and the operator gs_yhmc; opened with a record number it shows the first
// record of that number for correction ("收支管理增加修改").
//
// "[F5]保存" (F5, and "[F4]打印", which saves as well) writes the form in one transaction: a new record
// takes the table's defaults (its audit flag "0"), a correction changes the one record that was read, by
// its id, and only while the record still holds what was read. After a save the form holds a blank row for
// a further record. "[ESC]放弃" asks whether to save what was typed: Yes saves and closes, and a failed save
// keeps the form open with its input; No rolls back and closes. Esc and the close box ask as the leave button
// does. Closing a correction reads the edit list w_cheliang_caiwu_shouzhi_edit again while it is open.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

class w_cheliang_caiwu_shouzhi : public vt::Window {
  public:
    w_cheliang_caiwu_shouzhi();

    vt::StaticText* st_3;
    vt::Picture* p_1;
    vt::GroupBox* gb_2;
    vt::DataWindow* dw_1;
    vt::CommandButton* cb_1;  // "[F4]打印"
    vt::CommandButton* cb_3;  // "[F5]保存"
    vt::CommandButton* cb_2;  // "[ESC]放弃"
    vt::GroupBox* gb_1;
    vt::RectangleControl* r_1;

    std::string is_收支编号;

    // Saves the form; answers whether it was stored.
    bool wf_save();
    // Asked to show record `key` while open: takes it when nothing was typed into the form, else keeps
    // what it holds.
    void of_retarget(const std::string& key);

  private:
    void wf_open(const std::string& key);
    bool of_holds_typing() const;
};
