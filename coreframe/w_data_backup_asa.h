// The simple backup and restore dialogs on the base dialog w_parent_base. w_data_backup_asa ("数据备份")
// backs the database up into a file the clerk picks with "..." and waits for it; w_data_w_restore_asa
// ("帐套恢复") restores the database from a backup file the clerk picks, after a warning.
#pragma once

#include "w_parent_base.h"

// The rows both dialogs share: a label, a display-only file field, "..." and a frame.
class w_data_file_dialog : public w_parent_base {
  public:
    vt::StaticText* st_1;
    vt::StaticText* st_2;
    vt::SingleLineEdit* sle_filename;
    vt::CommandButton* cb_4;
    vt::GroupBox* gb_3;
    vt::CommandButton* cb_1;

  protected:
    w_data_file_dialog();
    // Runs `work` with the buttons disabled and the hourglass shown. The work lets the clerk's input
    // through: the caller holds a vt::WindowWork from its start to the message that tells the end, so the
    // dialog stays open and a second F5 does nothing meanwhile.
    template <class F>
    auto busy(F&& work);
};

class w_data_backup_asa : public w_data_file_dialog {
  public:
    vt::MultiLineEdit* mle_1;
    w_data_backup_asa();
};

class w_data_w_restore_asa : public w_data_file_dialog {
  public:
    w_data_w_restore_asa();
};
