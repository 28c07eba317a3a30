// The filter, delete, print and workbook buttons of the list windows: the custom filter dialog on the list
// (when no row passes, a message and every row again), the list handed to the print tool w_printtool under
// its title lines, with the date and page line under it ("无打印数据" for an empty list), and the list saved
// as a workbook (rootpane's list_export.h, which the base list windows below presswork use too).
#pragma once

#include <functional>
#include <string>

#include "dwcontrol/datawindow_control.h"
#include "list_export.h"
#include "row_guard.h"

// Opens the custom filter dialog on `list` (its sort cleared first); `afterDialog` runs once it has closed.
// True when rows pass the filter; otherwise the filter is taken off after the message `notFound`.
bool list_filter(vt::DataWindow* list, const std::function<void()>& afterDialog = {},
                 const std::string& notFound = "没有找到指定条件的客户资料！\r\n现在重新显示所有客户资料！");
// `emptyText` is the message that refuses an empty list; null hands an empty list over all the same.
void list_print(vt::DataWindow* list, std::string title1, std::string title2, int underline1,
                int underline2 = 0, const char* emptyText = "无打印数据");
// How a list deletes its current row.
struct list_delete_policy {
    // Checked before the question; false ends the delete there (the check shows why), nothing read again.
    std::function<bool(long row)> allowed;
    // Writes the deletion of the row inside the unit of work: done; changed when it wrote nothing and told
    // the clerk why (the row changed meanwhile, or its own refusal); failed when a statement failed, its
    // reason left in sqlca's SQLErrText for the delete's one box. By default the row is deleted through
    // the list's update settings.
    std::function<money_result(long row)> remove;
    // Reads the list again; by default a retrieve without arguments.
    std::function<void()> reread;
    // The question asked before the deletion.
    const char* question = "是否真的删除当前行数据？";
};
// The default deletion of a list's row: the row leaves the list and the list's update writes it (with any
// pending edit of other rows) by the update settings' keys, so a row another desk changed meanwhile in a
// key column is told as changed meanwhile and nothing is written; a failed write is left for the one box
// of list_delete_end. The update flags stay for the commit.
money_result list_delete_row(vt::DataWindow* list, long row);
// Ends the unit of work of a deletion on sqlca as its removal went: committed when done (the list's update
// flags reset), else rolled back; a failed removal, or a COMMIT that failed, is told in one box,
// "数据库错误!" with the database's reason (f_dberror_box). True when committed.
bool list_delete_end(vt::DataWindow* list, money_result removed);
// Asks the policy's question ("是否真的删除当前行数据？") and on Yes deletes the current row in one
// transaction (`remove`, then list_delete_end). The rows are read again whatever the answer
// ("没有数据不能删除" for an empty list).
void list_delete(vt::DataWindow* list, const list_delete_policy& policy);
void list_delete(vt::DataWindow* list, const std::function<money_result(long row)>& remove = {});
