/*
 * Configures the shared number_void_frame for owner loans and supplies the two steps it leaves
 * open: voiding or restoring a loan by its typed number, and deleting a listed one. wf_void
 * commits its work and reduces the outcome to a kVoid code, while wf_delete_row hands its
 * money_result back whole.
 */
#include "w_huankuanjihua_zuofei.h"

#include "owner_loan.h"
#include "row_guard.h"
#include "sql/transaction.h"

namespace {

list_frame_settings zuofei_settings() {
    using Role = list_frame_button::Role;
    return {
        .className = "w_huankuanjihua_zuofei",
        .title = "车主借款作废",
        .width = 4759,
        .height = 2580,
        .grid = {69, 324, 4535, 1908},
        .ruleY = 268,
        .buttonsY = 2296,
        .dataObject = "d_haikuanjihua_zuofei",
        .arguments = {vt::Value(0)},
        .query = list_query::FilterOnly,
        .printTitle = "车主借款",
        .printTitleLine = 2,
        .buttons = {{"cb_3", "[F3]查询信息", 1723, 370, Role::Query},
                    {"cb_查询", "[F4]删除信息", 2103, 370, Role::Delete},
                    {"cb_保存", "[F5] 打印信息", 2473, 370, Role::Print},
                    {"cb_导入excel", "[F6]导入excel", 2843, 379, Role::Export},
                    {"cb_退出", "[F7]退出", 3232, 366, Role::Exit}},
    };
}

}  // namespace

w_huankuanjihua_zuofei::w_huankuanjihua_zuofei()
    : number_void_frame(zuofei_settings(),
                        {"  车主借款作废", "请输入要作废的单据号：", "sle_danjuhao",
                         "该单据号不存在或已经作废,请核实!", "该单据号不存在或未被作废,请核实!", false}),
      sle_danjuhao(sle_number) {}

int w_huankuanjihua_zuofei::wf_void(const std::string& number, bool restore) {
    vt::Transaction& tx = vt::sqlca();
    // owner_loan_zuofei runs first, as an argument, so money_commit receives its finished result
    // and r holds the outcome after the commit.
    const money_result r = money_commit(tx, owner_loan_zuofei(tx, wf_number(number), restore));
    if (r.ok()) return kVoidDone;
    // The state changed is kept apart from other failures, so that a number fitting no loan is not
    // reported as an error.
    return r.state == money_result::status::changed ? kVoidMissing : kVoidFailed;
}

// The loan row while it is still void, then its void instalments.
money_result w_huankuanjihua_zuofei::wf_delete_row(long row) {
    // Unlike wf_void, this makes no money_commit of its own; the caller gets the result even after
    // the message.
    const money_result purged = owner_loan_purge(vt::sqlca(), dw_1->getItem(row, "id"));
    if (purged.state == money_result::status::changed) row_changed_message();
    return purged;
}
