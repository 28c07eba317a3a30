// w_xs_ajhkgl: "按揭还款管理", the repayment schedule of one loan, opened with its loan code. It shows the
// stored instalments, takes payments on them, and regenerates the schedule from the stored contract with
// the first month and repayment day of w_xs_ajjlsc. A regeneration only prepares the grid: the stored
// schedule is replaced by the new one in the save's one transaction, so a cancelled dialog or leaving
// without a save changes nothing.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "uo_cmd_pic.h"
#include "wroot_sheet.h"

class w_xs_ajhkgl : public wroot_sheet {
  public:
    w_xs_ajhkgl();

    std::string is_fds_ajbm;

    vt::DataWindow* dw_1;
    uo_cmd_pic* pb_1;  // 记录生成
    uo_cmd_pic* pb_2;  // 保存
    uo_cmd_pic* pb_3;  // 退出

    // Appends the instalments of the stored contract for the parameter text "yyyymm" + "dd"; writes
    // nothing. False when a due date could not be computed (the database error report was shown).
    bool ue_setajjl(const std::string& as_ksrq);
    void wf_regenerate();
    void wf_save();

    // Writes the instalments of `grid` in one transaction, after deleting the stored schedule of
    // `replacedLoan` when one is named; "保存失败！" with the database's reason beneath it, and false, when
    // anything failed.
    static bool saveInstalments(vt::DataWindow* grid, const std::string& replacedLoan);

  private:
    bool regenerated_ = false;  // the grid holds a new schedule that replaces the stored one at the save
};
