// w_restore: "数据恢复". After a confirmation, restores the database from the backup file that hosts.ini
// names, through the procedure dbo.P_数据库恢复 on sqlca, while the progress window shows; on success the
// drawn bar then runs from 5% to 100% within a second and the end is announced once.
#pragma once

#include "sql/transaction.h"
#include "uo_progress.h"
#include "value/value.h"
#include "window/window.h"

class w_restore : public vt::Window {
  public:
    uo_progress* st_2;
    vt::StaticText* st_1;
    vt::CommandButton* cb_3;
    vt::CommandButton* cb_2;
    vt::StaticText* st_3;
    vt::Picture* p_1;
    vt::GroupBox* gb_2;
    vt::GroupBox* gb_1;
    vt::RectangleControl* r_1;

    vt::Decimal ii_pos;

    w_restore();

  private:
    void restore();
    // The database error of the call, shown after which the call and the progress window are closed.
    void callFailed(vt::Procedure& proc);
    // Runs the restore procedure under the hourglass; false after a database error (reported).
    bool callProcedure(long& ret, vt::Value& error);
};
