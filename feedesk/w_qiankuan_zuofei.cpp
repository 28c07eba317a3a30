/*
 * Configures the shared number_void_frame for borrowing and back-payment documents and supplies
 * the void and restore step. Only wf_void is overridden, so deleting a listed row is left to the
 * frame.
 */
#include "w_qiankuan_zuofei.h"

#include "qiankuan_post.h"
#include "sql/transaction.h"

namespace {

// The unnamed namespace keeps this apart from the function of the same name in
// w_huankuanjihua_zuofei.cpp; without it the two would clash at link time.
list_frame_settings zuofei_settings() {
    using Role = list_frame_button::Role;
    return {
        .className = "w_qiankuan_zuofei",
        .title = "补交欠款作废",
        .width = 4759,
        .height = 2580,
        .grid = {69, 324, 4535, 1908},
        .ruleY = 268,
        .buttonsY = 2296,
        .dataObject = "d_qiankuan_zuofei",
        .arguments = {vt::Value(0)},
        .query = list_query::FilterOnly,
        .printTitle = "补交欠款",
        .printTitleLine = 2,
        .buttons = {{"cb_3", "[F5]查询信息", 1742, 370, Role::Query},
                    {"cb_查询", "[F5]删除信息", 2112, 370, Role::Delete},
                    {"cb_保存", "[F5] 打印信息", 2473, 370, Role::Print},
                    {"cb_导入excel", "[F6]导入excel", 2843, 379, Role::Export},
                    {"cb_退出", "[F7]退出", 3232, 366, Role::Exit}},
    };
}

constexpr const char* kNotFound = "该单据号不存在或已经作废,请核实!";

}  // namespace

// The base is constructed before the members, so sle_number can be copied here and both pointers
// name one box.
w_qiankuan_zuofei::w_qiankuan_zuofei()
    : number_void_frame(zuofei_settings(), {"  补交欠款作废", "请输入要作废的单据号：", "sle_danjuhao",
                                            kNotFound, kNotFound, true}),
      sle_danjuhao(sle_number) {}

int w_qiankuan_zuofei::wf_void(const std::string& number, bool restore) {
    vt::Transaction& tx = vt::sqlca();
    // One call serves both directions, chosen by restore, and r is the outcome after the commit.
    const money_result r = money_commit(tx, qiankuan_zuofei(tx, wf_number(number), restore));
    if (r.ok()) return kVoidDone;
    return r.state == money_result::status::changed ? kVoidMissing : kVoidFailed;
}
