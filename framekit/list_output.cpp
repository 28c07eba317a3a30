#include "list_output.h"

#include "f_dberror_box.h"
#include "row_guard.h"
#include "sql/transaction.h"
#include "str_printtool.h"
#include "window/window.h"

bool list_filter(vt::DataWindow* list, const std::function<void()>& afterDialog,
                 const std::string& notFound) {
    list->setSort("");
    // The query goes to the database where it can evaluate it, so it costs what it finds.
    list->model().setFilterInDatabase(true);
    // The dialog's filter is applied by the read after it, so the query reads once.
    list->model().deferFilter(true);
    vt::OpenWithParm("w_dw_filter", static_cast<vt::Object*>(list));
    list->model().deferFilter(false);
    if (afterDialog) afterDialog();
    if (list->model().filterDeferred()) list->filter();
    if (list->model().heldRowCount() < 1) {
        // A read that failed was told as it failed: no rows are shown as found, and the query stays.
        if (list->model().readFailed()) return false;
        vt::MessageBox("提示", notFound, vt::MsgIcon::Exclamation);
        list->setFilter("");
        list->filter();
        return false;
    }
    list->setRow(1);
    list->scrollToRow(1);
    return true;
}

void list_delete(vt::DataWindow* list, const std::function<money_result(long row)>& remove) {
    list_delete(list, list_delete_policy{.allowed = {}, .remove = remove, .reread = {}});
}

money_result list_delete_row(vt::DataWindow* list, long row) {
    if (list->acceptText() != 1 || list->deleteRow(row) != 1) return money_result::changed();
    return row_update(*list, vt::sqlca(), false);
}

bool list_delete_end(vt::DataWindow* list, money_result removed) {
    vt::Transaction& tx = vt::sqlca();
    if (removed.ok() && tx.commit() == 0) {
        list->model().resetUpdate();
        return true;
    }
    // The reason is the failed write's or the COMMIT's.
    const std::string reason = removed.state == money_result::status::failed ? removed.error : tx.SQLErrText;
    tx.rollback();
    if (removed.state != money_result::status::changed) f_dberror_box(reason);
    return false;
}

void list_delete(vt::DataWindow* list, const list_delete_policy& policy) {
    const long row = list->getRow();
    if (row < 1) {
        vt::MessageBox("提示", "没有数据不能删除");
        return;
    }
    if (policy.allowed && !policy.allowed(row)) return;
    if (vt::MessageBox("注意", policy.question, vt::MsgIcon::Question, vt::MsgButtons::YesNo) == 1)
        list_delete_end(list, policy.remove ? policy.remove(row) : list_delete_row(list, row));
    if (policy.reread) {
        policy.reread();
    } else {
        list->retrieve();
        list->filter();
    }
}

void list_print(vt::DataWindow* list, std::string title1, std::string title2, int underline1, int underline2,
                const char* emptyText) {
    if (emptyText && list->rowCount() < 1) {
        vt::MessageBox("提示", emptyText);
        return;
    }
    str_printtool parm;
    parm.str_dw = vt::Ref<vt::DataWindow>(list);
    parm.str_title_1 = std::move(title1);
    parm.str_title_2 = std::move(title2);
    parm.str_title_3 = "todaypage";
    parm.str_underline_1 = underline1;
    parm.str_underline_2 = underline2;
    parm.str_underline_3 = 0;
    parm.str_align_3 = 3;
    vt::OpenWithParm("w_printtool", std::move(parm));
}
