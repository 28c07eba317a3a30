/*
 * Supplies the voucher side of a list window whose base class, number_void_frame, carries the
 * rest. zuofei_settings describes the layout, the buttons and the list, and the constructor adds
 * the texts around the number box. wf_void and wf_delete_row override the two steps that change
 * stored vouchers. Both work on the shared connection vt::sqlca() and report through money_result,
 * which wf_void reduces to one of three codes.
 */
#include "w_shoukuan_zuofei.h"

#include "row_guard.h"
#include "sql/transaction.h"
#include "voucher_void.h"
#include "window/center.h"

namespace {

list_frame_settings zuofei_settings() {
    using Role = list_frame_button::Role;
    return {
        .className = "w_shoukuan_zuofei",
        .title = "收款凭证作废",
        .width = 4759,
        .height = 2580,
        .grid = {69, 324, 4535, 1908},
        .ruleY = 268,
        .buttonsY = 2296,
        .dataObject = "d_fanpiao_zuofei",
        .arguments = {vt::Value(0)},
        .query = list_query::FilterOnly,
        .printTitle = "收款凭证明细打印",
        .printTitleLine = 2,
        .buttons = {{"cb_3", "[F3]查询信息", 1742, 370, Role::Query},
                    {"cb_查询", "[F4]删除信息", 2112, 370, Role::Delete},
                    {"cb_保存", "[F5] 打印信息", 2473, 370, Role::Print},
                    {"cb_导入excel", "[F6]导入excel", 2843, 379, Role::Export},
                    {"cb_退出", "[F7]退出", 3232, 366, Role::Exit}},
    };
}

constexpr const char* kNotFound = "该发票号不存在或已经作废,请核实!";

}  // namespace

// Bases are constructed before members, so sle_number has its value when sle_fapiaohao copies it;
// both then name the same box.
w_shoukuan_zuofei::w_shoukuan_zuofei()
    : number_void_frame(zuofei_settings(), {.heading = "  作废收款凭证",
                                            .label = "请输入要作废的发票号：",
                                            .box = "sle_fapiaohao",
                                            .notFound = kNotFound,
                                            .notVoid = kNotFound,
                                            .backToInForce = true,
                                            .emptyTitle = "提醒",
                                            .emptyText = "发票号不能为空请输入发票号码",
                                            .key = "fapiaohao"}),
      sle_fapiaohao(sle_number) {}

// The voucher leaves the state it is in for the target state (voucher_set_void), one unit of work.
int w_shoukuan_zuofei::wf_void(const std::string& number, bool restore) {
    if (settings().center) vt::window_center(this);
    vt::Transaction& tx = vt::sqlca();
    // voucher_set_void runs first, as the argument, so money_commit receives its outcome and ends
    // the unit of work accordingly.
    const money_result r = money_commit(tx, voucher_set_void(tx, wf_number(number), restore));
    if (r.ok()) return kVoidDone;
    // A changed result means no voucher was found in the state to leave, so it counts as a missing
    // number; other failures count as failed.
    return r.state == money_result::status::changed ? kVoidMissing : kVoidFailed;
}

// The receipt row while it is still void, then the void arrears rows and void lines of the voucher. A
// receipt another desk restored meanwhile is told as a row changed meanwhile.
money_result w_shoukuan_zuofei::wf_delete_row(long row) {
    const vt::Value n = dw_1->getItem(row, "fapiaohao");
    // Without a receipt number there is no voucher to purge, so this fails before touching the
    // database.
    if (n.isNull()) return money_result::failed(vt::sqlca());
    const money_result purged = voucher_purge_rows(vt::sqlca(), n.toInt64());
    if (purged.ok()) return number_void_frame::wf_delete_row(row);
    if (purged.state != money_result::status::changed) return purged;
    row_changed_message();
    return money_result::changed();
}
