#include "policy_number_void.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "policy_save.h"
#include "policy_sql.h"
#include "row_guard.h"
#include "series_names.h"
#include "sql/transaction.h"
#include "window_parts.h"

namespace {

list_frame_settings list_settings(const policy_void_settings& s) {
    using Role = list_frame_button::Role;
    return {
        .className = s.className,
        .title = s.title,
        .width = 4041,
        .height = 2120,
        .grid = {18, 352, 3941, 1388},
        .buttonsY = 1796,
        .dataObject = s.dataObject,
        .arguments = {vt::Value(0)},
        .query = list_query::FilterOnly,
        .printTitle = s.title,
        .printTitleLine = 2,
        .underlinePrintTitle = false,
        .buttons = {{"cb_5", "[F5]查询信息", 1847, 370, Role::Query},
                    {"cb_查询", "[F5]删除信息", 2222, 370, Role::Delete},
                    {"cb_保存", "[F5] 打印信息", 2592, 370, Role::Print},
                    {"cb_导入excel", "[F6]导入excel", 2962, 379, Role::Export},
                    {"cb_退出", "[F7]退出", 3351, 366, Role::Exit}},
    };
}

number_void_settings void_settings(const policy_void_settings& s) {
    return {
        .heading = s.banner,
        .label = "请输入要作废的保险单号：",
        .box = "sle_baoxiandanhao",
        .notFound = "该保险单号不存在或已经作废,请核实!",
        .notVoid = "该保险单号不存在或未被作废,请核实!",
        .backToInForce = false,
        .restored = "取消作废成功!",
        .restoreFailed = "取消作废失败!",
        .restoreButton = "cb_3",
        .inForceDeleteRefusal = s.inForceDeleteRefusal,
    };
}

// The rows an un-void of `number` gives back, each checked as the entry save checks a new row
// (policy_period_check), named by its kind's row in the entry's kind grid (the kinds as that grid reads
// them).
money_result revive_periods(vt::Transaction& tx, const std::string& number) {
    std::vector<std::string> kinds;
    auto kindRows = tx.declareCursor("select 投保险种名称 from tab_投保险种");
    long rc = kindRows->open();
    for (std::string kind; rc == 0 && (rc = kindRows->fetch({&kind})) == 0;) kinds.push_back(kind);
    kindRows->close();
    if (rc < 0) return money_result::failed(tx);
    std::vector<policy_line> lines;
    auto rows = tx.declareCursor(
        "select danganhao, baoxianleixing, kaishiriqi, shixiaoriqi from baoxianmingxi where baoxiandanhao = "
        ":n "
        "and bz_zuofei = 1",
        {vt::Value(number)});
    rc = rows->open();
    for (;;) {
        policy_line l{number, vt::Value::null(vt::Type::String), {}, vt::Value::null(vt::Type::DateTime), 0};
        if (rc != 0 || (rc = rows->fetch({&l.vehicle, &l.kind, &l.start, &l.end})) != 0) break;
        const auto at = std::find(kinds.begin(), kinds.end(), l.kind);
        l.item = at == kinds.end() ? long(lines.size()) + 1 : long(at - kinds.begin()) + 1;
        lines.push_back(std::move(l));
    }
    rows->close();
    if (rc < 0) return money_result::failed(tx);
    for (const policy_line& l : lines) {
        const money_result period = policy_period_check(tx, l);
        if (!period.ok()) return period;
    }
    return money_result::done();
}

}  // namespace

policy_number_void::policy_number_void(const policy_void_settings& settings)
    : number_void_frame(list_settings(settings), void_settings(settings)),
      cb_excel(button("cb_导入excel")),
      cb_exit(button("cb_退出")),
      cb_print(button("cb_保存")),
      cb_delete(button("cb_查询")),
      cb_5(button("cb_5")),
      cb_3(cb_2),
      sle_baoxiandanhao(sle_number),
      policy_(settings) {
    // The insurance desk's dialog: the banner at the top left, the number row in 宋体, no rule.
    setWindowType(vt::WindowType::Response);
    gb_2->setVisible(false);
    st_1->setGeometry({0, 24, 1100, 112});
    style_banner(st_1, -16);
    rb_1->setGeometry({1344, 108, 517, 80});
    rb_2->setGeometry({1879, 112, 517, 80});
    st_2->setGeometry({293, 256, 896, 64});
    sle_baoxiandanhao->setGeometry({1230, 236, 987, 108});
    cb_1->setGeometry({2263, 232, 389, 112});
    cb_3->setGeometry({2674, 232, 389, 112});
    for (vt::Control* c : std::initializer_list<vt::Control*>{rb_1, rb_2, st_2, cb_1, cb_3})
        c->setFont("宋体", -12);
    sle_baoxiandanhao->setFont("", -12);
    rb_1->setTabOrder(0);
    rb_2->setTabOrder(0);
    sle_baoxiandanhao->setTabOrder(20);
    cb_1->setTabOrder(20);
    cb_3->setTabOrder(30);
    dw_1->setTabOrder(30);
    cb_5->setTabOrder(40);
    cb_delete->setTabOrder(50);
    cb_print->setTabOrder(60);
    cb_excel->setTabOrder(70);
    cb_exit->setTabOrder(70);
}

int policy_number_void::wf_void(const std::string& number, bool restore) {
    const int flag = restore ? 0 : 1;
    vt::Transaction& tx = vt::sqlca();
    const std::string rows =
        std::string(" from ") + policy_.table + " where baoxiandanhao = :n" + policy_.scope;

    // An un-void gives the number a valid row again, as a save does: under the number's lock, so that a
    // policy another desk is saving under it meanwhile is seen (or waits for this one).
    if (restore && policy_.refuseRevive && tx.lockSeries(series::kPolicies) != 0) {
        tx.rollback();
        policy_dberror(tx);
        return kVoidReported;
    }
    // The rows the action changes, and the number's valid rows.
    int64_t toChange = 0;
    int64_t live = 0;
    if (!number.empty()) {
        tx.selectInto(
            "select sum(case when bz_zuofei <> :f then 1 else 0 end), "
            "sum(case when bz_zuofei = 0 then 1 else 0 end)" +
                rows,
            {vt::Value(flag), vt::Value(number)}, {&toChange, &live});
        if (tx.SQLCode.value_or(-1) == -1) {
            tx.rollback();
            policy_dberror(tx);
            return kVoidReported;
        }
    }
    if (toChange <= 0 || (policy_.refuseRevive && restore && live > 0)) {
        tx.rollback();
        return kVoidMissing;
    }
    // Nor may it make two policies of one kind in force overlap: refused as the entry save refuses it.
    if (restore && policy_.refuseRevive) {
        const money_result period = revive_periods(tx, number);
        if (!period.ok()) {
            tx.rollback();
            if (period.state == money_result::status::failed)
                policy_dberror(tx);
            else if (period.state == money_result::status::refused)
                vt::MessageBox(vt::globals().get("gs_tishi").toString(), period.error,
                               vt::MsgIcon::Information);
            return kVoidReported;
        }
    }
    // The rows still in the state the check counted.
    const money_result changed =
        row_act(tx,
                std::string("update ") + policy_.table +
                    " set bz_zuofei = :f where baoxiandanhao = :n and bz_zuofei <> :f" + policy_.scope,
                {vt::Value(flag), vt::Value(number)});
    if (changed.ok() && tx.commit() == 0) return kVoidDone;
    tx.rollback();
    return changed.state == money_result::status::changed ? kVoidChanged : kVoidFailed;
}
