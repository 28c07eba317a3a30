// dues_void_window: the voiding windows of the fixed dues, monthly and yearly, members of presswork's
// void-by-number frame. They list the rows of one void state (rb_1 in force, rb_2 void; display only),
// void (cb_1) or restore (cb_3) the row whose number (自编号, its id) is typed into sle_baoxiandanhao,
// delete a void row for good (cb_查询) after a question, and filter (cb_5), print (cb_保存) and export
// (cb_导入excel) the list. A member is a settings record of one of two kinds:
//   plan     the schedules of a plan: a void or restore moves the schedule's flag and the payments of its
//            plate, year and fee type that it voids or revives (dues_plan_void); a deletion takes its void
//            payments with the schedule (dues_plan_purge);
//   payment  the payments of a book: a void takes the payment's amount out of the received amount of its
//            month in its live plan row, a restore puts it back (dues_payment_void); a deletion takes the
//            payment alone, and out of its void plan's received amount (dues_payment_purge).
//
// A void and a restore are one unit of work each, and their message follows its commit; the list is then
// read again for the radio button that ends selected (a restore ends on "未作废"). A deletion writes the
// deletion alone, by id, in one unit of work with what it takes with it.
#pragma once

#include <string>

#include "dues_book.h"
#include "fixed_plan.h"
#include "number_void_frame.h"

struct dues_void_settings {
    const char* className;
    const char* title;  // the window's title, its banner and the print's second heading
    const char* dataObject;
    // The plan kind: the plan whose schedules are voided. Null: the payment kind, over `book`.
    const fixed_plan* plan = nullptr;
    const dues_book* book = &kMonthlyDues;
    long backColor = vt::kButtonFace;  // the window's, the radio buttons' and the prompt's
};

class dues_void_window : public number_void_frame {
  public:
    explicit dues_void_window(dues_void_settings settings);

    // Registers a member under its class name.
    static void registerMember(const dues_void_settings& settings);

    vt::SingleLineEdit* sle_baoxiandanhao;  // the number box
    vt::CommandButton* cb_3;                // 取消作废
    vt::CommandButton* cb_查询;             // delete
    vt::CommandButton* cb_5;                // filter

  protected:
    int wf_void(const std::string& number, bool restore) override;
    money_result wf_delete_row(long row) override;

  private:
    int wf_void_schedule(const std::string& number, bool restore);

    dues_void_settings dues_;
};
