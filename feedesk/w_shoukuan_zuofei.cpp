#include "w_shoukuan_zuofei.h"

#include "arrears_change.h"
#include "sql/transaction.h"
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

w_shoukuan_zuofei::w_shoukuan_zuofei()
    : number_void_frame(zuofei_settings(),
                        {"  作废收款凭证", "请输入要作废的发票号：", "sle_fapiaohao", kNotFound, kNotFound,
                         true, "提醒", "发票号不能为空请输入发票号码"}),
      sle_fapiaohao(sle_number) {}

// The voucher leaves the state it is in (bz_zuofei <> target) for the target state: the receipt row
// first, guarded by its state, so that two clerks cannot move the arrears of one voucher twice.
int w_shoukuan_zuofei::wf_void(const std::string& number, bool restore) {
    if (settings().center) vt::window_center(this);
    const vt::Value n(wf_number(number));
    const vt::Value target(restore ? 0 : 1);
    vt::Transaction& tx = vt::sqlca();
    int32_t found = 0;
    vt::Value owing;
    vt::Value vehicle;
    tx.selectInto(
        "select fapiaohao, qiankuan, danganhao from fapiaomingxi where fapiaohao = :n and bz_zuofei <> "
        ":target",
        {n, target}, {&found, &owing, &vehicle});
    if (found < 1) {
        tx.rollback();
        return 100;
    }
    bool ok = tx.execute(
                  "update fapiaomingxi set bz_zuofei = :target where fapiaohao = :n and "
                  "bz_zuofei <> :target",
                  {target, n}) == 0;
    ok = ok && tx.execute("update shoukuan set bz_zuofei = :target where fapiaohao = :n and bz_guding = 0",
                          {target, n}) >= 0;
    const vt::Decimal q = owing.isNull() ? vt::Decimal(0) : owing.toDecimal();
    if (ok && q > vt::Decimal(0)) {
        ok = tx.execute("update qiankuanmingxi set bz_zuofei = :target where fapiaohao = :n", {target, n}) >=
                 0 &&
             arrears_change(tx, static_cast<int32_t>(vehicle.isNull() ? 0 : vehicle.toInt64()),
                            vt::Value(restore ? q : -q)) >= 0;
    }
    if (ok && tx.commit() == 0) return 0;
    tx.rollback();
    return -1;
}

// The void arrears rows and void lines of the voucher, then its receipt row through the list.
bool w_shoukuan_zuofei::wf_delete_row(long row) {
    vt::Transaction& tx = vt::sqlca();
    const vt::Value n = dw_1->getItem(row, "fapiaohao");
    return tx.execute("delete from qiankuanmingxi where fapiaohao = :n and bz_zuofei = 1", {n}) >= 0 &&
           tx.execute("delete from shoukuan where fapiaohao = :n and bz_zuofei = 1", {n}) >= 0 &&
           list_frame::wf_delete_row(row);
}
