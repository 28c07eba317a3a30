// expiry_history_list: the lists of past expiry handlings, one per kind (insurance, second-level
// maintenance, operating permit, annual inspection, affiliation), each a member of presswork's list frame
// over its history table. Besides the frame's query, print, workbook, delete and exit, a list reopens its
// current row in the kind's handling form ("[F2] 修改车辆" or a double-click on a row) with the row's
// 编号 and "EDIT"; the form reads the list again through the list's class name. A delete removes the one
// history row by its 编号 and leaves the vehicle's dates as the handling wrote them.
//
// One more member lists the accident register instead of a history: it opens the accident form with the
// row's 事故编号 as a plain text key (the form does not read this list again), and its delete removes the
// accident record shown, by its id.
#pragma once

#include <vector>

#include "list_frame.h"

struct expiry_history_kind {
    const char* className;           // the list window
    const char* title;               // title, banner and heading
    const char* dataObject;          // dw_1
    const char* form;                // the handling form that modify opens
    const char* printTitle;          // the second title line of the print
    const char* keyColumn = "编号";  // the column modify hands to the form
    bool plainKey = false;           // the form takes the key as text instead of a handling record
    int headingWidth = 923;          // st_1's width
};

const std::vector<expiry_history_kind>& expiry_history_kinds();

class expiry_history_list : public list_frame {
  public:
    explicit expiry_history_list(const expiry_history_kind& kind);

    vt::CommandButton* cb_查询;
    vt::CommandButton* cb_修改;
    vt::CommandButton* cb_删除;
    // Built hidden, without a script.
    vt::CommandButton* cb_取销;
    vt::CommandButton* cb_查找;
    vt::DataWindow* dw_上级部门;

    // Opens the current row in the handling form ("系统没有数据不能修改" without one).
    void wf_modify();

    // Registers every kind's list under its class name.
    static void registerAll();

  private:
    const expiry_history_kind& kind_;
};
