// w_backup: "数据库备份". Backs the database up into a new folder named after the date and minute under a
// base folder the clerk chooses, and shows when and where the last backup was made (the sys_item row
// "bauck", committed alone, or left with another window's uncommitted work when there is some). Its
// restore row lies below the window's visible area; its script restores from the chosen file after two
// questions. While a backup or restore runs the window cannot be closed (vt::WindowWork).
#pragma once

#include <string>

#include "nvo_process.h"
#include "nvo_public_function.h"
#include "w_response.h"

class w_backup : public w_response {
  public:
    vt::SingleLineEdit* sle_1;
    vt::StaticText* st_3;
    vt::CommandButton* cb_1;
    vt::CommandButton* cb_2;
    vt::CommandButton* cb_3;
    vt::StaticText* st_1;
    vt::CommandButton* cb_4;
    vt::CommandButton* cb_5;
    vt::SingleLineEdit* sle_2;
    vt::StaticText* st_4;
    vt::SingleLineEdit* sle_3;
    vt::StaticText* st_5;
    vt::SingleLineEdit* sle_4;
    vt::StaticText* st_6;
    vt::SingleLineEdit* sle_5;
    vt::StaticText* st_7;
    vt::Picture* p_1;
    vt::StaticText* st_2;
    vt::StaticText* st_8;
    vt::StaticText* st_9;
    vt::GroupBox* gb_1;
    vt::Line* ln_1;

    std::unique_ptr<nvo_process> invo_process;
    nvo_public_function invo_public_function;  // the folder services

    w_backup();

    // The dated folder of a backup taken now under `base`: the base without its trailing separator, a
    // separator and the twelve digits yyyymmddhhmm of the workstation clock.
    static std::string datedFolder(std::string base, const std::string& stamp);

  private:
    void backup();
    void restore();
};
