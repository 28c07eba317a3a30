/*
 * Sets up two list windows on the shared list_frame, one for modifying and deleting fee lines and
 * one for auditing them. Each is described by a settings table; buttons with a special Role are
 * left to the frame, the others get their handler in the constructor. Audit state "1" closes a
 * line to deletion and its whole bill to modification, and that state is read from the database
 * because the grid may be out of date. fee_line_delete works on the transaction it is given and
 * leaves commit or rollback to its caller.
 */
#include "fee_line_lists.h"

#include "row_guard.h"

#include <string>

#include "row_audit.h"
#include "sql/transaction.h"
#include "text/text.h"
#include "window/window_object.h"

namespace {

using Role = list_frame_button::Role;

constexpr const char* kAuditedFilter = "table_car_feiyong_detail_审核状态=\"1\"";
constexpr const char* kUnauditedFilter = "table_car_feiyong_detail_审核状态=\"0\"";
constexpr const char* kNotFound = "没有找到指定条件的数据资料！\r\n现在重新显示所有数据资料！";
// Audit and unaudit share this target, so both work on the same table, state column and id column.
const row_audit_target kFeeLines{"table_Car_feiyong_detail", "审核状态", "table_car_feiyong_detail_id",
                                 "系统没有数据不需要审核", "系统没有数据"};

long lineId(vt::DataWindow* dw, long row) {
    return static_cast<long>(dw->getItem(row, "table_car_feiyong_detail_id").toInt64());
}

// Trimmed because char columns pad with blanks; a null number gives an empty string.
std::string billNumber(vt::DataWindow* dw, long row) {
    const vt::Value v = dw->getItem(row, "table_cheliangfeiyong_total_收费编号");
    return v.isNull() ? std::string() : vt::Trim(v.toString());
}

// The audit state the database holds for line `id` now; empty when the line is gone.
std::string storedState(long id) {
    // Read as a vt::Value so that a null state can be told from text. A null state and a missing
    // line both end up empty, and wf_delete_allowed lets both through; fee_line_delete then tells
    // them apart.
    vt::Value state;
    vt::sqlca().selectInto("select 审核状态 from table_Car_feiyong_detail where id = :id", {vt::Value(id)},
                           {&state});
    return state.isNull() ? std::string() : vt::Trim(state.toString());
}

// Sets the double-click of dw_1 on a line to click `button`.
void doubleClickClicks(vt::DataWindow* dw, vt::CommandButton* button) {
    // The row is checked because a double-click can also land outside the lines. Triggering the
    // button's own event keeps one handler for both ways in.
    dw->on("doubleclicked", [button](vt::Args& a) {
        if (a.toLong(2) > 0) button->triggerEvent("clicked");
    });
}

// The static object is built on first use and outlives the call, so the returned reference stays
// valid. A button's role decides what it does, not its name: cb_保存 carries Role::Print and
// cb_导入excel carries Role::Export. cb_修改 has no role and is wired by name in the constructor, so a
// rename has to be made in both places.
const list_frame_settings& listSettings() {
    static const list_frame_settings settings{
        .className = "w_cheliang_feiyong_dengji_new_list",
        .title = "结算登记修改",
        .banner = "结算登记修改",
        .heading = "结算登记修改",
        .width = 4759,
        .height = 2548,
        .grid = {73, 352, 4535, 1756},
        .buttonsY = 2164,
        .dataObject = "dw_caiwu_shouzhi_new_list",
        .query = list_query::Retrieve,
        .notFound = kNotFound,
        .printTitle = "费用登记修改",
        .printTitleLine = 1,
        .buttons = {{"cb_5", "[F1]已审核查询", 942, 411, Role::Preset, kAuditedFilter},
                    {"cb_4", "[F2]未审核查询", 1358, 411, Role::Preset, kUnauditedFilter},
                    {"cb_查询", "[F3]查询费用", 1760, 375, Role::Query},
                    {"cb_修改", "[F4] 修改费用", 2135, 375},
                    {"cb_删除", "[F5]删除费用", 2514, 375, Role::Delete},
                    {"cb_保存", "[F6] 打印费用", 2894, 375, Role::Print},
                    {"cb_导入excel", "[F9]导入excel", 3269, 375, Role::Export},
                    {"cb_退出", "[F10]退出", 3643, 375, Role::Exit}},
    };
    return settings;
}

// cb_修改, cb_1, cb_2 and cb_3 have no role here, and the constructor must wire each of them by the
// same name.
const list_frame_settings& checkingSettings() {
    static const list_frame_settings settings{
        .className = "w_cheliang_feiyong_dengji_new_checking",
        .title = "应收款审核",
        .banner = "应收款登记审核",
        .heading = "应收款登记审核",
        .width = 4759,
        .height = 2548,
        .grid = {73, 352, 4535, 1756},
        .buttonsY = 2164,
        .dataObject = "dw_caiwu_shouzhi_new_list",
        .buttons = {{"cb_修改", "[F11] 查看明晰", 1061, 402},
                    {"cb_1", "[F1]全部记录", 1463, 466},
                    {"cb_5", "[F1]已审核查询", 1920, 411, Role::Preset, kAuditedFilter},
                    {"cb_4", "[F2]未审核查询", 2336, 411, Role::Preset, kUnauditedFilter},
                    {"cb_2", "[F7]审核记录", 2752, 375},
                    {"cb_3", "[F8]弃审记录", 3127, 375},
                    {"cb_导入excel", "[F9]导入excel", 3497, 375, Role::Export},
                    {"cb_退出", "[F10]退出", 3872, 375, Role::Exit}},
    };
    return settings;
}

}  // namespace

fee_line_delete_result fee_line_delete(vt::Transaction& tx, long id) {
    // The bill number is fetched before the delete, because afterwards the line can no longer tell
    // which bill it belonged to.
    vt::Value bill;
    const long found = tx.selectInto("select 收费编号 from table_Car_feiyong_detail where id = :id",
                                     {vt::Value(id)}, {&bill});
    // 100 is the SQL code for "no row": the line is already gone, which is not a database failure.
    if (found == 100) return fee_line_delete_result::changed;
    if (found != 0) return fee_line_delete_result::failed;
    // The delete itself refuses a line audited since it was last read.
    const long rc = tx.execute(
        "delete from table_Car_feiyong_detail where id = :id and (审核状态 is null or 审核状态 <> '1')",
        {vt::Value(id)});
    if (rc < 0) return fee_line_delete_result::failed;
    // The line was found just above, so a delete that does not hit it is put down to the audit
    // condition.
    if (tx.rowChanged()) return fee_line_delete_result::audited;
    // Counted on the same transaction, so the line just deleted is no longer included. For a bill
    // of two lines the first delete leaves 1 and the header stays; the second leaves 0 and the
    // header goes too.
    int32_t left = 0;
    if (tx.selectInto("select count(*) from table_Car_feiyong_detail where 收费编号 = :bill", {bill},
                      {&left}) != 0)
        return fee_line_delete_result::failed;
    if (left == 0 &&
        tx.execute("delete from table_cheliangfeiyong_total where 收费编号 = :bill", {bill}) != 0)
        return fee_line_delete_result::failed;
    // Nothing is committed yet. A failure after the line's delete leaves that delete pending, so
    // the caller has to roll back on any result but this one.
    return fee_line_delete_result::deleted;
}

w_cheliang_feiyong_dengji_new_list::w_cheliang_feiyong_dengji_new_list() : list_frame(listSettings()) {
    button("cb_修改")->on("clicked", [this](vt::Args&) { wf_modify(); });
    doubleClickClicks(dw_1, button("cb_修改"));
}

void w_cheliang_feiyong_dengji_new_list::wf_modify() {
    dw_1->acceptText();
    const long row = dw_1->getRow();
    if (row < 1) {
        vt::MessageBox("提示", "系统没有数据不能修改");
        return;
    }
    // The editor opens the whole bill, so one audited line of it closes the bill to modification.
    const std::string bill = billNumber(dw_1, row);
    int32_t audited = 0;
    vt::Transaction& tx = vt::sqlca();
    tx.selectInto("select count(*) from table_Car_feiyong_detail where 收费编号 = :bill and 审核状态 = '1'",
                  {vt::Value(bill)}, {&audited});
    // Ends the read before the message box or the editor opens, so that no transaction stays open
    // while the operator takes their time.
    tx.rollback();
    if (audited > 0) vt::MessageBox("提示", "该条记录已经审核！不能在修改");
    if (audited > 0) return;
    vt::OpenWithParm("w_cheliang_feiyong_dengji_new", bill);
}

// An early answer for the operator only: the line can still be audited between this check and the
// delete, which is why fee_line_delete repeats the condition in its statement.
bool w_cheliang_feiyong_dengji_new_list::wf_delete_allowed(long row) {
    const std::string state = storedState(lineId(dw_1, row));
    vt::sqlca().rollback();
    if (state == "1") vt::MessageBox("提示", "该条记录已经审核！不能在删除");
    return state != "1";
}

money_result w_cheliang_feiyong_dengji_new_list::wf_delete_row(long row) {
    switch (fee_line_delete(vt::sqlca(), lineId(dw_1, row))) {
        case fee_line_delete_result::deleted:
            return money_result::done();
        case fee_line_delete_result::audited:
            // Audited at another desk meanwhile: told once the frame's ROLLBACK has let go of the delete.
            vt::sqlca().afterUnitOfWork([] { vt::MessageBox("提示", "该条记录已经审核！不能在删除"); });
            // Answered as changed rather than failed, since no statement went wrong and there is
            // no database error to report.
            return money_result::changed();
        case fee_line_delete_result::changed:
            row_changed_message();
            return money_result::changed();
        case fee_line_delete_result::failed:
            break;
    }
    // The result is built from vt::sqlca(), the same transaction the delete ran on, so it refers
    // to the error of the statement that failed.
    return money_result::failed(vt::sqlca());
}

w_cheliang_feiyong_dengji_new_checking::w_cheliang_feiyong_dengji_new_checking()
    : list_frame(checkingSettings()) {
    button("cb_修改")->on("clicked", [this](vt::Args&) { wf_view(); });
    button("cb_1")->on("clicked", [this](vt::Args&) { wf_show_all(); });
    button("cb_2")->on("clicked", [this](vt::Args&) { wf_audit(); });
    button("cb_3")->on("clicked", [this](vt::Args&) { wf_unaudit(); });
    doubleClickClicks(dw_1, button("cb_修改"));
}

void w_cheliang_feiyong_dengji_new_checking::wf_show_all() {
    // The filter is cleared before retrieving; otherwise the fresh rows would still be narrowed by
    // the last audited or unaudited preset.
    dw_1->setFilter("");
    wf_retrieve();
}

void w_cheliang_feiyong_dengji_new_checking::wf_audit() {
    row_audit(*this, kFeeLines);
}

void w_cheliang_feiyong_dengji_new_checking::wf_unaudit() {
    row_unaudit(*this, kFeeLines);
}

// Unlike wf_modify this does not ask for the audit state, so a bill with audited lines opens as
// well.
void w_cheliang_feiyong_dengji_new_checking::wf_view() {
    dw_1->acceptText();
    const long row = dw_1->getRow();
    if (row < 1) {
        vt::MessageBox("提示", "系统没有数据不能修改");
        return;
    }
    vt::OpenWithParm("w_cheliang_feiyong_dengji_new_view", billNumber(dw_1, row));
}
