#include "w_car_vazarad_erbao_search.h"

#include "policy_kinds.h"
#include "text/text.h"

namespace {

bool inRange(const std::string& text, long min, long max) {
    const std::string t = vt::Trim(text);
    if (t.empty() || t.size() > 4) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    const long n = std::stol(t);
    return n >= min && n <= max;
}

}  // namespace

w_car_vazarad_erbao_search::w_car_vazarad_erbao_search()
    : w_car_vazarad_baojing_search({"w_car_vazarad_erbao_search", "二保失效提前预警查询", "d_jidujian_chaxun",
                                    "dw_jidujianleixing", "ddd_jidujianleixing", "类  型",
                                    "二保到期提前预警表"}) {
    dw_jidujianleixing = dw_baoxianleixing;
    cb_exit->setText("退出");
    cb_exit->buttontext = "[ESC]退出";
    sle_nian->setLimit(4);
    sle_yue->setLimit(2);
    on("open", [this](vt::Args&) {
        lastYear_ = sle_nian->text();
        lastMonth_ = sle_yue->text();
        set_header_text(dw_1, "t_title", vt::globals().get("is_报表标题").toString() + "二保到期提前预警表");
    });
    sle_nian->on("modified", [this](vt::Args&) { keepValid(sle_nian, 1000, 9999, lastYear_); });
    sle_yue->on("modified", [this](vt::Args&) { keepValid(sle_yue, 1, 12, lastMonth_); });
    // The arrows write valid values.
    for (vt::CommandButton* arrow : {cb_2, cb_3, cb_4, cb_5})
        arrow->on("clicked", [this](vt::Args&) {
            lastYear_ = sle_nian->text();
            lastMonth_ = sle_yue->text();
        });
}

void w_car_vazarad_erbao_search::keepValid(vt::SingleLineEdit* box, long min, long max, std::string& last) {
    if (inRange(box->text(), min, max)) {
        // The value checked is the value the period is built from: without the blanks.
        last = vt::Trim(box->text());
        if (box->text() != last) box->setText(last);
    } else {
        box->setText(last);
    }
}

void w_car_vazarad_erbao_search::beforeQuery() {
    keepValid(sle_nian, 1000, 9999, lastYear_);
    keepValid(sle_yue, 1, 12, lastMonth_);
}

void w_car_vazarad_erbao_search::narrow() {
    dw_jidujianleixing->acceptText();
    const vt::Value kind = dw_jidujianleixing->getItem(1, "id");
    dw_1->setFilter("cheliang_jidujian_leixing =" + std::to_string(kind.isNull() ? 0 : kind.toInt64()));
    dw_1->filter();
}
