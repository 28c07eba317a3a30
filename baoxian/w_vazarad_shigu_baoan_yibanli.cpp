#include "w_vazarad_shigu_baoan_yibanli.h"

#include "entry_form.h"
#include "row_guard.h"
#include "series_names.h"

#include "f_getdate.h"
#include "window_parts.h"

w_vazarad_shigu_baoan_yibanli::w_vazarad_shigu_baoan_yibanli() {
    setClassName("w_vazarad_shigu_baoan_yibanli");
    setWindowType(vt::WindowType::Response);
    setTitle("保险公司对帐管理");
    resize(4110, 2256);
    setCenter(true);

    st_1 = place_banner(*this, "st_1", {78, 36, 942, 112}, " 保险公司对帐管理", -16);
    rb_1 = add<vt::RadioButton>("rb_1", {1202, 64, 361, 80});
    rb_1->setText("未办理");
    rb_1->setFont("宋体", -12);
    rb_1->setChecked(true);
    rb_1->setTabOrder(0);
    rb_2 = add<vt::RadioButton>("rb_2", {1591, 64, 343, 80});
    rb_2->setText("已办理");
    rb_2->setFont("宋体", -12);
    rb_2->setTabOrder(0);
    dw_1 = add<vt::DataWindow>("dw_1", {59, 200, 3977, 1536});
    dw_1->setDataObject("d_vazarad_yibanli");
    dw_1->setScrollBars(true, true);
    dw_1->setTabOrder(130);
    cb_1 = add<vt::CommandButton>("cb_1", {1531, 1864, 517, 112});
    cb_1->setText("提交数据");
    cb_1->setFont("宋体", -12);
    cb_1->setTabOrder(20);
    cb_2 = add<vt::CommandButton>("cb_2", {2066, 1872, 517, 112});
    cb_2->setText("退出");
    cb_2->setFont("宋体", -12);
    cb_2->setTabOrder(30);
    uo_1 = add<uo_comctl_datetime>("uo_1", {2597, 1868, 430, 92});
    uo_1->setTabOrder(120);
    cbx_1 = add<vt::CheckBox>("cbx_1", {3031, 1880, 622, 80});
    cbx_1->setText("按投保日期过滤");
    cbx_1->setFont("宋体", -12);
    cbx_1->setTabOrder(0);

    on("open", [this](vt::Args&) {
        // The picker starts on the workstation's date, as the platform's date picker does.
        uo_1->of_setdate(vt::Value(vt::Today()));
        dw_1->setTransObject(vt::sqlca());
        dw_1->retrieve({vt::Value(0)});
    });
    rb_1->on("clicked", [this](vt::Args&) { dw_1->retrieve({vt::Value(0)}); });
    rb_2->on("clicked", [this](vt::Args&) { dw_1->retrieve({vt::Value(1)}); });
    cbx_1->on("clicked", [this](vt::Args&) { dateFilter(); });
    cb_1->on("clicked", [this](vt::Args&) { submit(); });
    cb_2->on("clicked", [this](vt::Args&) { vt::Close(this); });
    cb_2->setCancel(true);
    entry_leave_question(this, dw_1, [this] { return submit(); });
}

bool w_vazarad_shigu_baoan_yibanli::submit() {
    vt::Transaction& tx = vt::sqlca();
    const std::string tishi = vt::globals().get("gs_tishi").toString();
    if (dw_1->acceptText() != 1) return false;  // told as the refusal
    // A row another desk changed meanwhile is told as such; any other failure as the submit's. The policies'
    // lock before the first write, as a plate change takes it before it renames them.
    if (row_save(*dw_1, tx, tishi, "数据提交失败！", series::kPolicies)) {
        vt::MessageBox(tishi, "数据提交成功！");
        dw_1->retrieve({vt::Value(0)});
        rb_1->setChecked(true);
        dateFilter();
        return true;
    }
    // The rows as they stand now, with the ticks of those still listed.
    list_reread_keeping_marks(*dw_1, "id", [this] {
        dw_1->retrieve({vt::Value(rb_2->checked() ? 1 : 0)});
        dateFilter();
    });
    return false;
}

void w_vazarad_shigu_baoan_yibanli::dateFilter() {
    if (!cbx_1->checked()) {
        dw_1->setFilter("");
        dw_1->filter();
        return;
    }
    const std::string day = vt::String(vt::Value(vt::ToDate(f_getdate(uo_1))), "yyyy-mm-dd");
    dw_1->setFilter("toubaoriqi >= datetime('" + day + " 00:00:00') and toubaoriqi < datetime('" + day +
                    " 23:59:59')");
    dw_1->filter();
}
