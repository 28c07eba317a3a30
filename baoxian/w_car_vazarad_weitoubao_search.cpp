/*
 * Lists the vehicles whose cover for one insured kind has ended or never existed. Opening the
 * window loads the fleet into the hidden dw_2; extract then walks those rows, looks each id up in
 * one map of latest policies and appends the uninsured vehicles to dw_1. Since extract does not
 * read the fleet again, a vehicle registered meanwhile appears only after the window is reopened.
 */
#include "w_car_vazarad_weitoubao_search.h"

#include "f_getdate.h"
#include "policy_kinds.h"
#include "policy_sql.h"
#include "window_parts.h"

w_car_vazarad_weitoubao_search::w_car_vazarad_weitoubao_search() {
    setClassName("w_car_vazarad_weitoubao_search");
    setWindowType(vt::WindowType::Response);
    setTitle("未投保车辆表");
    resize(4165, 2084);
    setCenter(true);

    dw_1 = add<vt::DataWindow>("dw_1", {18, 304, 4073, 1636});
    dw_1->setDataObject("d_vazarad_chaxun2");
    dw_1->setScrollBars(true, true);
    dw_1->setTabOrder(110);
    cb_6 = place_button(*this, "cb_6", {3365, 60, 517, 112}, "打印", 120);
    cb_exit = place_button(*this, "cb_exit", {3900, 60, 230, 112}, "退出", 130);
    cb_exit->setFont("", -9);
    cb_7 = place_button(*this, "cb_7", {2825, 60, 517, 112}, "在结果中查找", 30);
    dw_baoxianleixing = add<vt::DataWindow>("dw_baoxianleixing", {407, 60, 1015, 100});
    dw_baoxianleixing->setDataObject("ddd_vazarad_leixing");
    dw_baoxianleixing->setBorder(true);
    dw_baoxianleixing->setScrollBars(false, false);
    dw_baoxianleixing->setTabOrder(40);
    st_7 = add<vt::StaticText>("st_7", {69, 76, 325, 64});
    st_7->setText("保险类型");
    st_7->setFont("宋体", -12);
    cb_8 = place_button(*this, "cb_8", {2267, 60, 517, 112}, "提取数据", 30);
    uo_1 = add<uo_comctl_datetime>("uo_1", {1563, 64, 654, 92});
    uo_1->setTabOrder(100);
    dw_2 = add<vt::DataWindow>("dw_2", {329, 332, 686, 400});
    dw_2->setDataObject("d_cheliang_list");
    dw_2->setVisible(false);
    hpb_1 = add<vt::ProgressBar>("hpb_1", {5, 180, 4366, 64});

    on("open", [this](vt::Args&) {
        uo_1->of_setdate(vt::Value(vt::Today()));  // the platform's picker starts on today
        kind_picker_open(dw_baoxianleixing);
        dw_2->setTransObject(vt::sqlca());
        if (dw_2->retrieve() < 0) policy_dberror(vt::sqlca());
        hpb_1->setVisible(false);
    });
    cb_8->on("clicked", [this](vt::Args&) { extract(); });
    cb_exit->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

void w_car_vazarad_weitoubao_search::extract() {
    const std::optional<std::string> kind = kind_picker_name(dw_baoxianleixing);
    // Without a chosen kind the run ends before anything is touched, so the previous list and its
    // headings stay.
    if (!kind) return;
    // The time part is midnight: for a picked 1 May, a policy ending 1 May 00:00 is listed, while
    // one ending 1 May 08:00 still counts as cover.
    const vt::DateTime cutoff(vt::ToDate(f_getdate(uo_1)), vt::Time());
    set_header_text(dw_1, "t_title",
                    vt::globals().get("is_报表标题").toString() + "未投(" + *kind + ")车辆表");
    set_header_text(dw_1, "t_riqi", vt::String(vt::Value(cutoff), "yyyy年mm月dd日") + "零时");

    hpb_1->setVisible(true);
    dw_1->reset();
    // Drawing stays off until the last line; a return added in between would leave the grid frozen
    // and the progress bar showing.
    dw_1->setRedraw(false);
    hpb_1->setRange(0, static_cast<int>(dw_2->rowCount()));
    hpb_1->setStep(1);
    // Every vehicle's latest policy of the kind in one read; no vehicle is judged on a failed read
    // (reported).
    const auto policies = policy_latest_of_all(vt::sqlca(), *kind);
    // After a failed read the body never runs but the closing lines still do; the empty list then
    // does not mean that the whole fleet is insured.
    for (long n = 1; policies && n <= dw_2->rowCount(); ++n) {
        hpb_1->setPosition(static_cast<int>(n));
        const vt::Value id = dw_2->getItem(n, "id");
        const auto found = policies->find(static_cast<long>(id.toInt64()));
        const std::optional<LatestPolicy> latest =
            found == policies->end() ? std::nullopt : std::optional<LatestPolicy>(found->second);
        // A latest row without an end date proves no cover, so its vehicle is listed too.
        if (latest && !latest->shixiaoriqi.isNull() && latest->shixiaoriqi.toDateTime() > cutoff) continue;
        const long row = dw_1->insertRow(0);
        dw_1->setItem(row, "id", id);
        for (const char* column : {"chehao", "chezhu", "lianxidianhua"})
            dw_1->setItem(row, column, dw_2->getItem(n, column));
        // Without a policy the kind and date columns stay as insertRow left them.
        if (!latest) continue;
        dw_1->setItem(row, "baoxianleixing", vt::Value(*kind));
        dw_1->setItem(row, "toubaoriqi", latest->toubaoriqi);
        dw_1->setItem(row, "kaishiriqi", latest->kaishiriqi);
        dw_1->setItem(row, "shixiaoriqi", latest->shixiaoriqi);
    }
    hpb_1->setVisible(false);
    dw_1->setRedraw(true);
}
