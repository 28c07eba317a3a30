#include "w_car_vazarad_erbao_banli.h"

#include "entry_form.h"
#include "f_getdate.h"
#include "window_parts.h"

w_car_vazarad_erbao_banli::w_car_vazarad_erbao_banli()
    : w_car_vazarad_erbao_banli(
          {"w_car_vazarad_erbao_banli", "二保办理 ", "二 保 办 理 ", "d_jidujian_banli"}) {}

w_car_vazarad_erbao_jiesuan::w_car_vazarad_erbao_jiesuan()
    : w_car_vazarad_erbao_banli(
          {"w_car_vazarad_erbao_jiesuan", "季度检办理 ", "季 度 检 结 算", "d_jidujian_jiesuan"}) {}

w_car_vazarad_erbao_banli::w_car_vazarad_erbao_banli(const Settings& settings) {
    setClassName(settings.className);
    setWindowType(vt::WindowType::Response);
    setTitle(settings.title);
    resize(4110, 2256);
    setCenter(true);

    dw_1 = add<vt::DataWindow>("dw_1", {18, 200, 4050, 1940});
    dw_1->setDataObject(settings.list);
    dw_1->setScrollBars(true, true);
    dw_1->setTabOrder(50);
    cb_1 = add<vt::CommandButton>("cb_1", {2500, 52, 400, 112});
    cb_1->setText("保存");
    cb_1->setFont("宋体", -12);
    cb_1->setTabOrder(10);
    cb_exit = place_exit_button(*this, {3400, 52, 448, 116}, 60);
    st_7 = place_banner(*this, "st_7", {0, 32, 900, 136}, settings.banner);
    uo_1 = add<uo_comctl_datetime>("uo_1", {1180, 60, 430, 92});
    uo_1->setTabOrder(30);
    uo_2 = add<uo_comctl_datetime>("uo_2", {1620, 60, 400, 92});
    uo_2->style = 0x46000009;
    uo_2->applyStyle();
    uo_2->setTabOrder(40);
    st_1 = add<vt::StaticText>("st_1", {960, 76, 200, 64});
    st_1->setText("时间:");
    st_1->setFont("宋体", -12);
    cb_2 = add<vt::CommandButton>("cb_2", {2950, 52, 400, 112});
    cb_2->setText("查找");
    cb_2->setFont("宋体", -12);
    cb_2->setTabOrder(20);

    on("open", [this](vt::Args&) {
        // The pickers start on the workstation's date and time, as the platform's pickers do.
        const vt::DateTime now = vt::Now();
        uo_1->of_setdate(vt::Value(now));
        uo_2->of_setdate(vt::Value(now));
        dw_1->setTransObject(vt::sqlca());
        dw_1->retrieve();
    });
    dw_1->on("itemchanged", [this](vt::Args& a) -> vt::Value {
        const vt::Object* dwo = a.object(1);
        if (!dwo || dwo->name() != "yibanli") return 0;
        const vt::Date day = vt::ToDate(f_getdate(uo_1));
        const vt::Time time = vt::ToTime(f_getdate(uo_2));
        dw_1->setItem(a.toLong(0), "riqi", vt::Value(vt::DateTime(day, time)));
        return 0;
    });
    cb_1->on("clicked", [this](vt::Args&) { save(); });
    cb_2->on("clicked", [this](vt::Args&) { dw_1->retrieve(); });
    cb_exit->on("clicked", [this](vt::Args&) { vt::Close(this); });
    cb_exit->cancel = true;
    entry_leave_question(this, dw_1, [this] { return save(); });
}

bool w_car_vazarad_erbao_banli::save() {
    vt::Transaction& tx = vt::sqlca();
    const std::string tishi = vt::globals().get("gs_tishi").toString();
    const auto tell = [&tishi](bool saved) {
        vt::MessageBox(tishi, saved ? "数据提交成功！" : "数据提交失败！", vt::MsgIcon::Information);
    };
    if (dw_1->update() != 1) {
        tx.rollback();
        tell(false);
        return false;
    }
    const bool saved = tx.commit() == 0;  // a COMMIT that fails rolls back
    tell(saved);
    return saved;
}
