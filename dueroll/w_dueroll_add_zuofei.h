// w_dueroll_add_zuofei: "服务费信息作废", the voiding of fixed-dues schedules. A member of the list frame
// over the schedules of one state (rb_1 live, rb_2 void) with what each month owes, received and still
// owes. Void (cb_1) and restore (cb_3) act on the schedule whose number (id) is typed: its flag and the
// flags of the payments of its plate and year change in one unit of work, the message after the commit.
// The delete (cb_查询) removes a void schedule and the payments of its plate and year, after a question,
// in one unit of work; the filter, print and export are the frame's. The yearly plans' voiding window
// (w_dueroll_add_year_zuofei) is the same window over the yearly plan and its payments.
#pragma once

#include "fixed_plan.h"
#include "list_frame.h"

class w_dueroll_add_zuofei : public list_frame {
  public:
    struct Kind {
        const char* className = "w_dueroll_add_zuofei";
        const fixed_plan* plan = &kMonthlyPlan;
        const char* dataObject = "dw_gukaodengji_dueroll_zuofei";
    };
    w_dueroll_add_zuofei();
    explicit w_dueroll_add_zuofei(const Kind& kind);

    vt::CommandButton* cb_1;  // 作废
    vt::RadioButton* rb_1;    // 未作废
    vt::RadioButton* rb_2;    // 已作废
    vt::StaticText* st_2;
    vt::CommandButton* cb_3;  // 取消作废
    vt::SingleLineEdit* sle_baoxiandanhao;

    // Voids (restore = false) or restores the schedule whose number is typed.
    void wf_zuofei(bool restore);
    // Deletes the current schedule of the void list with its payments.
    void wf_delete_schedule();

  private:
    Kind kind_;
    // Reads the list again for the radio button that is checked.
    void wf_refresh();
};
