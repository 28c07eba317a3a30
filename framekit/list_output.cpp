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
    vt::OpenWithParm("w_dw_filter", static_cast<vt::Object*>(list));
    if (afterDialog) afterDialog();
    if (list->model().heldRowCount() < 1) {
        vt::MessageBox("提示", notFound, vt::MsgIcon::Exclamation);
        list->setFilter("");
        list->filter();
        return false;
    }
    list->setRow(1);
    list->scrollToRow(1);
    return true;
}

void list_delete(vt::DataWindow* list, const std::function<bool(long row)>& remove) {
    list_delete(list, list_delete_policy{.allowed = {}, .remove = remove, .reread = {}});
}

bool list_delete_row(vt::DataWindow* list, long row) {
    if (list->acceptText() != 1 || list->deleteRow(row) != 1) return false;
    const money_result outcome = row_update(*list, vt::sqlca(), false);
    if (outcome.state == money_result::status::failed) f_dberror_box(outcome.error);
    return outcome.ok();
}

void list_delete(vt::DataWindow* list, const list_delete_policy& policy) {
    const long row = list->getRow();
    if (row < 1) {
        vt::MessageBox("提示", "没有数据不能删除");
        return;
    }
    if (policy.allowed && !policy.allowed(row)) return;
    if (vt::MessageBox("注意", policy.question, vt::MsgIcon::Question, vt::MsgButtons::YesNo) == 1) {
        vt::Transaction& tx = vt::sqlca();
        const bool removed = policy.remove ? policy.remove(row) : list_delete_row(list, row);
        if (removed && tx.commit() == 0) {
            list->model().resetUpdate();
        } else {
            // A removal that failed told why; a COMMIT that failed is told here, after its rollback.
            const std::string reason = tx.SQLErrText;
            tx.rollback();
            if (removed) f_dberror_box(reason);
        }
    }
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
