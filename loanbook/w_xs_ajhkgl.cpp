// w_xs_ajhkgl: the schedule grid, its regeneration and generation, and the save of the schedule.
#include "w_xs_ajhkgl.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "begin_trans.h"
#include "commit_trans.h"
#include "f_failure_box.h"
#include "f_setwhere.h"
#include "gf_setwhere.h"
#include "loan_calculation.h"
#include "loan_due_months.h"
#include "rollback_trans.h"
#include "series_names.h"
#include "sql/report_hold.h"
#include "sql/transaction.h"
#include "str_system.h"
#include "u_ncs_dwserver.h"
#include "window/center.h"

w_xs_ajhkgl::w_xs_ajhkgl() : wroot_sheet("") {
    setClassName("w_xs_ajhkgl");
    setWindowType(vt::WindowType::Response);
    setTitle("按揭还款管理");
    resize(3600, 1900);
    setMaxBox(false);

    dw_1 = add<vt::DataWindow>("dw_1", {20, 20, 3550, 1580});
    dw_1->setDataObject("d_xs_ajhkb");
    dw_1->setScrollBars(true, true);
    pb_1 = add<uo_cmd_pic>("pb_1", {2130, 1640, 329, 112});
    pb_1->setText("记录生成");
    pb_1->setPictureName(".\\程序模板\\bmp\\cmd\\byjh.gif");
    pb_2 = add<uo_cmd_pic>("pb_2", {2500, 1640, 329, 112});
    pb_2->setText("保存(&S)");
    pb_2->setPictureName(".\\程序模板\\bmp\\cmd\\save.gif");
    pb_3 = add<uo_cmd_pic>("pb_3", {2870, 1640, 329, 112});
    pb_3->setText("退出(&E)");
    pb_3->setPictureName(".\\程序模板\\bmp\\cmd\\exit.gif");

    on("open", [this](vt::Args&) {
        vt::window_center(this);
        dw_1->setTransObject(vt::sqlca());
        is_fds_ajbm = openMessage().stringParm;
        f_setwhere(&dw_1->model(), "fds_ajbm = " + setwhere_literal(is_fds_ajbm));
        vt::sqlca().rollback();
    });
    // A payment typed after a save can be saved again.
    dw_1->on("itemchanged", [this](vt::Args&) { pb_2->setEnabled(true); });
    pb_1->on("clicked", [this](vt::Args&) { wf_regenerate(); });
    pb_2->on("clicked", [this](vt::Args&) { wf_save(); });
    pb_3->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

void w_xs_ajhkgl::wf_regenerate() {
    vt::Transaction& t = vt::sqlca();
    int32_t stored = 0;
    t.selectInto("select count(*) from tb_xs_ajhkb where fds_ajbm = :code", {vt::Value(is_fds_ajbm)},
                 {&stored});
    t.rollback();
    if ((dw_1->rowCount() > 0 || stored > 0) &&
        vt::MessageBox("提示", "你确认要删除记录后再生成吗", vt::MsgIcon::Exclamation, vt::MsgButtons::YesNo,
                       2) == 2)
        return;
    vt::Open("w_xs_ajjlsc");
    const std::string parameters = vt::message().stringParm;
    if (parameters.empty()) return;
    dw_1->reset();
    // The stored schedule is replaced only by a complete new one: after a failed generation the grid
    // shows what is stored again, and the save replaces nothing.
    if (!ue_setajjl(parameters)) {
        dw_1->reset();
        dw_1->retrieve();
        regenerated_ = false;
        pb_2->setEnabled(false);
        return;
    }
    regenerated_ = true;
    pb_2->setEnabled(true);
}

bool w_xs_ajhkgl::ue_setajjl(const std::string& as_ksrq) {
    // yyyymmdd: the first month and the day of the month.
    if (as_ksrq.size() != 8 || as_ksrq.find_first_not_of("0123456789") != std::string::npos) return false;
    const auto first = vt::Date::make(std::stoi(as_ksrq.substr(0, 4)), std::stoi(as_ksrq.substr(4, 2)), 1);
    if (!first) return false;
    const int day = std::stoi(as_ksrq.substr(as_ksrq.size() - 2));
    vt::DateTime monthStart(*first, vt::Time());

    vt::Transaction& t = vt::sqlca();
    vt::Value amount, years, instalments, rate, method, buyer, contract, mobile;
    t.selectInto(
        "select fdn_dkje, fdn_dknx, fdn_dkqs, fdn_ajll, fds_hkfs, 购车人, 购车合同号, 手机 from tb_xs_ajblb "
        "where fds_ajbm = :code",
        {vt::Value(is_fds_ajbm)},
        {&amount, &years, &instalments, &rate, &method, &buyer, &contract, &mobile});
    // The contract's instalments; its years when they were never set.
    long long n = instalments.isNull() ? 0 : instalments.toInt64();
    if (n <= 0) n = years.isNull() ? 0 : years.toInt64() * 12;
    const vt::Value r = loan_monthly_rate(rate);
    const std::vector<LoanInstalment> rows =
        loan_instalments(amount.isNull() ? vt::Decimal(0) : amount.toDecimal(), static_cast<int>(n),
                         r.isNull() ? vt::Decimal(0) : r.toDecimal(), method.toString());
    std::string failed;
    const std::optional<std::vector<loan_due_month>> months =
        loan_due_months(t, monthStart, day, rows.size(), failed);
    if (!months) vt::OpenWithParm("w_system_error", u_ncs_dwserver::dbErrorReport(t, failed));
    const bool ok = months.has_value();
    for (size_t i = 0; ok && i < rows.size(); ++i) {
        const vt::DateTime& start = (*months)[i].start;
        const long row = dw_1->insertRow(0);
        char period[16], number[24];
        std::snprintf(period, sizeof period, "%04d%02d", start.date().year(), start.date().month());
        std::snprintf(number, sizeof number, "%03zu", i + 1);
        dw_1->setItem(row, "fdn_yjbj", vt::Value(rows[i].principal));
        dw_1->setItem(row, "fdn_yjlx", vt::Value(rows[i].interest));
        dw_1->setItem(row, "fdn_yjje", vt::Value(rows[i].amount));
        dw_1->setItem(row, "fds_ajqs", vt::Value(period));
        dw_1->setItem(row, "fds_yjrq", vt::Value((*months)[i].due));
        dw_1->setItem(row, "fds_hkbm", vt::Value(is_fds_ajbm + number));
        dw_1->setItem(row, "fds_ajbm", vt::Value(is_fds_ajbm));
        dw_1->setItem(row, "fds_czybm", vt::Value(str_sys.username));
        dw_1->setItem(row, "fds_ywdbm", vt::Value(""));
        dw_1->setItem(row, "客户名称", buyer);
        dw_1->setItem(row, "合同编号", contract);
        dw_1->setItem(row, "手机号码", mobile);
    }
    t.rollback();  // the reads hold nothing open
    if (!ok || rows.empty()) {
        dw_1->reset();
        return false;
    }
    return true;
}

bool w_xs_ajhkgl::saveInstalments(vt::DataWindow* grid, const std::string& replacedLoan) {
    vt::Transaction& t = vt::sqlca();
    bool stored = false;
    std::string reason;
    {
        // A failure is told once, by the window's text with the database's reason beneath it (an
        // instalment another desk replaced meanwhile included), never by the grid's own report too.
        const vt::ReportHold held(t);
        // The schedules' lock first, as the contract's delete takes it before it reads whether a
        // schedule keeps the contract; then the serializable level, where the server still takes one
        // after the lock. A lock not had (another desk held it past the wait) stores nothing.
        if (t.lockSeries(series::kCarLoanSchedules) != 0) {
            reason = t.SQLErrText;
            t.rollback();
        } else {
            begin_trans();
            if (!replacedLoan.empty())
                t.execute("delete from tb_xs_ajhkb where fds_ajbm = :code", {vt::Value(replacedLoan)});
            if (grid->update() != 1) {
                reason = t.SQLErrText;  // before the rollback's own outcome replaces it
                rollback_trans();
            } else {
                commit_trans();
                stored = t.SQLCode == 0;
                if (!stored) reason = t.SQLErrText;
            }
        }
    }
    if (!stored) {
        f_failure_box("提示", "保存失败！", reason);
        return false;
    }
    return true;
}

void w_xs_ajhkgl::wf_save() {
    if (!saveInstalments(dw_1, regenerated_ ? is_fds_ajbm : std::string())) return;
    regenerated_ = false;
    vt::MessageBox("提示", "保存成功！");
    pb_2->setEnabled(false);
}
