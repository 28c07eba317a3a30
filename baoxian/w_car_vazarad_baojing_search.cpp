/*
 * Lists policies by a half-month range of dates and narrows the result to one insurance kind. The
 * constructor lays out the controls and wires the events; opening fills in today's year and month
 * and connects the list to the database. A query then turns the year, month and half into two
 * bounds, writes the headings, retrieves, and filters the retrieved rows. The Settings constructor
 * lets the same layout serve another list, kind picker and heading.
 */
#include "w_car_vazarad_baojing_search.h"

#include "datawindow/definition.h"
#include "dwcontrol/datawindow_control.h"
#include "of_getdaysinmonth.h"
#include "policy_kinds.h"

namespace {

vt::CommandButton* arrow(vt::Window& w, const char* name, int x, int y, const char* text) {
    auto* b = w.add<vt::CommandButton>(name, {x, y, 73, 52});
    b->setText(text);
    b->setFont("宋体", -5);
    return b;
}

// Buttons made here share one row and size, so callers choose only the horizontal position.
vt::CommandButton* button(vt::Window& w, const char* name, int x, const char* text) {
    auto* b = w.add<vt::CommandButton>(name, {x, 1996, 517, 112});
    b->setText(text);
    b->setFont("宋体", -12);
    return b;
}

std::string twoDigits(long n) {
    return vt::String(vt::Value(n), "00");
}

}  // namespace

// For "2024", "2" and the second half this gives 2024-2-16 00:00:00 to 2024-2-29 23:59:59; the
// first half runs from the 1st to the 15th. The upper bound is the last second of its day, so
// times during that day are not beyond it. The month arrives both unpadded ("2", from opening) and
// padded ("02", from the arrows), and ToDate has to read both.
std::pair<vt::DateTime, vt::DateTime> w_car_vazarad_baojing_search::wf_bounds(const std::string& year,
                                                                              const std::string& month,
                                                                              bool firstHalf) {
    const vt::Time dayStart;
    const vt::Time dayEnd = *vt::Time::make(23, 59, 59);
    const std::string prefix = year + "-" + month + "-";
    if (firstHalf)
        return {vt::DateTime(vt::ToDate(prefix + "01"), dayStart),
                vt::DateTime(vt::ToDate(prefix + "15"), dayEnd)};
    const vt::Date sixteenth = vt::ToDate(prefix + "16");
    // The month's length is asked for through its 16th, a day that exists in every month; 31 is
    // used when no length comes back.
    const long days = of_getdaysinmonth(sixteenth).value_or(31);
    return {vt::DateTime(sixteenth, dayStart), vt::DateTime(vt::ToDate(prefix + twoDigits(days)), dayEnd)};
}

w_car_vazarad_baojing_search::w_car_vazarad_baojing_search()
    : w_car_vazarad_baojing_search({"w_car_vazarad_baojing_search", "保险失效提前预警查询",
                                    "d_vazarad_chaxun", "dw_baoxianleixing", "ddd_vazarad_leixing",
                                    "保险类型", "保险到期提前预警表"}) {}

w_car_vazarad_baojing_search::w_car_vazarad_baojing_search(const Settings& settings)
    : heading_(settings.heading) {
    setClassName(settings.className);
    setWindowType(vt::WindowType::Response);
    setTitle(settings.title);
    resize(4128, 2208);
    setCenter(true);

    dw_1 = add<vt::DataWindow>("dw_1", {18, 200, 4073, 1760});
    dw_1->setDataObject(settings.list);
    dw_1->setScrollBars(true, true);
    cb_1 = button(*this, "cb_1", 1640, "提取数据");
    sle_nian = add<vt::SingleLineEdit>("sle_nian", {338, 52, 210, 100});
    sle_nian->setFont("宋体", -12);
    sle_yue = add<vt::SingleLineEdit>("sle_yue", {640, 52, 130, 100});
    sle_yue->setFont("宋体", -12);
    rb_1 = add<vt::RadioButton>("rb_1", {866, 64, 374, 80});
    rb_1->setText("(1-15号)");
    rb_1->setFont("宋体", -12);
    // The first half is preselected whatever today's day is. The query reads rb_1 alone, so rb_2
    // counts only as "rb_1 is not checked".
    rb_1->setChecked(true);
    rb_2 = add<vt::RadioButton>("rb_2", {1245, 64, 525, 80});
    rb_2->setText("(16号到月底)");
    rb_2->setFont("宋体", -12);
    cb_3 = arrow(*this, "cb_3", 552, 104, "▼");
    cb_2 = arrow(*this, "cb_2", 552, 52, "▲");
    cb_5 = arrow(*this, "cb_5", 774, 52, "▲");
    cb_4 = arrow(*this, "cb_4", 774, 104, "▼");
    cb_6 = button(*this, "cb_6", 2740, "打印");
    cb_exit = add<pfc_picture_command_button>("cb_exit", {3290, 1996, 448, 116});
    cb_exit->buttontext = "退出";
    cb_exit->bitmapname = "exit";
    cb_7 = button(*this, "cb_7", 2190, "在结果中查找");
    // The control's name comes from the settings too, so code must reach it through the member and
    // not through a fixed name.
    dw_baoxianleixing = add<vt::DataWindow>(settings.kindControl, {2090, 52, 1015, 100});
    dw_baoxianleixing->setDataObject(settings.kindPicker);
    dw_baoxianleixing->setBorder(true);
    dw_baoxianleixing->setScrollBars(false, false);
    st_1 = add<vt::StaticText>("st_1", {1775, 68, 310, 64});
    st_1->setText(settings.kindLabel);
    st_1->setFont("宋体", -12);
    st_2 = add<vt::StaticText>("st_2", {30, 68, 300, 64});
    st_2->setText("失效日期");
    st_2->setFont("宋体", -12);

    on("open", [this](vt::Args&) {
        const vt::Date today = vt::Today();
        sle_nian->setText(std::to_string(today.year()));
        sle_yue->setText(std::to_string(today.month()));
        // Must come before the first retrieve, which runs on this connection.
        dw_1->setTransObject(vt::sqlca());
        kind_picker_open(dw_baoxianleixing);
    });
    cb_1->on("clicked", [this](vt::Args&) { query(); });
    cb_2->on("clicked", [this](vt::Args&) { stepYear(1); });
    cb_3->on("clicked", [this](vt::Args&) { stepYear(-1); });
    cb_5->on("clicked", [this](vt::Args&) { stepMonth(1); });
    cb_4->on("clicked", [this](vt::Args&) { stepMonth(-1); });
    cb_exit->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

void w_car_vazarad_baojing_search::stepYear(int by) {
    sle_nian->setText(std::to_string(vt::Long(sle_nian->text()) + by));
}

void w_car_vazarad_baojing_search::stepMonth(int by) {
    const long m = vt::Long(sle_yue->text());
    const long year = vt::Long(sle_nian->text());
    // Stepping past either end of the year carries into sle_nian: 12/2024 up gives 1/2025, and
    // 1/2025 down gives 12/2024. Other steps are padded, so 3 becomes "04". The "00" format sets
    // only a minimum width, so a four-digit year is written whole.
    if (by > 0 && m == 12) {
        sle_yue->setText("1");
        sle_nian->setText(twoDigits(year + 1));
    } else if (by < 0 && m == 1) {
        sle_yue->setText("12");
        sle_nian->setText(twoDigits(year - 1));
    } else {
        sle_yue->setText(twoDigits(m + by));
    }
}

void w_car_vazarad_baojing_search::query() {
    // The hook runs before the inputs are read, so whatever it changes in them still counts for
    // this query.
    beforeQuery();
    const auto [from, to] = wf_bounds(sle_nian->text(), sle_yue->text(), rb_1->checked());
    set_header_text(dw_1, "t_title", vt::globals().get("is_报表标题").toString() + heading_);
    set_header_text(dw_1, "t_riqi", vt::String(vt::Value(from)) + "至" + vt::String(vt::Value(to)));
    dw_1->retrieve({vt::Value(from), vt::Value(to)});
    // Comes last because it works on the rows just retrieved; choosing a kind does not alter the
    // database query.
    narrow();
}

void w_car_vazarad_baojing_search::narrow() {
    const std::optional<std::string> kind = kind_picker_name(dw_baoxianleixing);
    // With no kind picked, the list's current filter and order are left as they are.
    if (!kind) return;
    // setFilter and setSort only store the expression; the filter and sort calls that follow apply
    // it. The kind's name is quoted so that it stays a single string literal in the expression.
    dw_1->setFilter("baoxianmingxi_baoxianleixing = " + vt::dw::tildeQuote(*kind));
    dw_1->filter();
    dw_1->setSort("baoxianmingxi_kaishiriqi A");
    dw_1->sort();
}
