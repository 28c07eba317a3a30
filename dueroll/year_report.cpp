/*
 * Provides two yearly reports on one dialog frame, told apart by their settings: class name, title
 * and data object. The year in ddlb_1 becomes the single argument of the query, and printing works
 * on the grid as it stands. The owing report adds a filter button to this base.
 */
#include "year_report.h"

#include "list_output.h"
#include "window/window.h"

namespace {

// year_report keeps a reference to its settings, not a copy, so these objects must outlive the
// windows; at namespace scope they last for the whole program.
const year_report_settings kMonthly{"w_dueroll_mouth_search_year", "服务费按月统计报表",
                                    "dw_dueroll_mouth_search_year"};
const year_report_settings kOwing{"w_dueroll_guanlifei_report", "欠服务费车主列表",
                                  "dw_dueroll_guanlifei_report"};

}  // namespace

year_report::year_report(const year_report_settings& settings) : settings_(settings) {
    setClassName(settings.className);
    setTitle(settings.title);
    st_3->setText(settings.title);
    st_3->move(50, st_3->y());
    st_3->resize(1047, st_3->height());
    dw_1->move(50, 436);
    dw_1->resize(3433, 1448);
    dw_1->setDataObject(settings.dataObject);
    dw_1->setScrollBars(true, true);

    gb_1 = add<vt::GroupBox>("gb_1", {59, 212, 2066, 184});
    gb_1->setText("请选择年份要进行");
    gb_1->setFont("宋体", -10);
    ddlb_1 = add<vt::DropDownListBox>("ddlb_1", {315, 276, 1413, 1116});
    ddlb_1->setFont("宋体", -10);
    ddlb_1->setAllowEdit(true);
    ddlb_1->setTabOrder(80);
    for (int year = 2010; year <= 2050; ++year) ddlb_1->addItem(std::to_string(year));
    ddlb_1->setText("");  // no year is chosen until the user picks or types one
    ddlb_1->bringToTop();
    of_pass_keys(*ddlb_1);

    on("open", [this](vt::Args&) { dw_1->setTransObject(vt::sqlca()); });
    uo_cb_1->on("clicked", [this](vt::Args&) { wf_query(); });
    uo_cb_3->on("clicked", [this](vt::Args&) { wf_print(); });
}

void year_report::wf_query() {
    const std::string text = ddlb_1->text();
    if (text.empty()) {
        vt::MessageBox("提示", "请选择年后再查询");
        return;
    }
    // A text that is not a number asks for the year 0.
    const long is_year = static_cast<long>(vt::Integer(text));
    of_retrieve({vt::Value(is_year)});
}

void year_report::wf_print() {
    list_print(dw_1, vt::globals().get("is_报表标题").toString(), settings_.title, 0);
}

w_dueroll_guanlifei_report::w_dueroll_guanlifei_report() : year_report(kOwing) {
    setClassName("w_dueroll_guanlifei_report");
    uo_cb_1->move(1518, 1968);
    uo_cb_1->buttontext = "[F3] 查询";
    uo_1 = add<pfc_picture_command_button>("uo_1", {1911, 1972, 393, 116});
    uo_1->buttontext = "[F4] 过滤";
    uo_1->bitmapname = "preview!";
    uo_1->setTabOrder(30);
    uo_1->bringToTop();

    // The button follows the lower right corner in full (100, 100) and keeps its size (0, 0) when
    // the window is resized.
    on("open", [this](vt::Args&) { inv_resize->of_register(uo_1, 100, 100, 0, 0); });
    uo_1->on("clicked", [this](vt::Args&) { wf_filter(); });
}

void w_dueroll_guanlifei_report::wf_filter() {
    // A filter can put another record under the same row number, so the event is raised by hand
    // with the current row to let its handlers catch up.
    if (list_filter(dw_1, {}, "没有找到指定条件的信息！\r\n现在重新显示所有信息！"))
        dw_1->triggerEvent("rowfocuschanged", {dw_1->getRow()});
}

void register_year_reports() {
    // This report has no class of its own, so a factory passes the settings; the owing report has
    // a default constructor and can be registered by type.
    vt::classes().add(kMonthly.className, [] { return std::make_unique<year_report>(kMonthly); });
    vt::registerClass<w_dueroll_guanlifei_report>("w_dueroll_guanlifei_report");
}
