#include "range_report.h"

#include "str_printtool.h"
#include "window/window.h"

range_report::range_report(const RangeReportSettings& settings) : settings_(settings) {
    setClassName(settings.className);
    setTitle(settings.title);
    st_3->setText(settings.heading);
    st_3->resize(1700, st_3->height());  // the longest banner, twelve characters, stands whole
    dw_1->setDataObject(settings.dataObject);
    dw_1->setScrollBars(true, true);
    dw_print = add<vt::DataWindow>("dw_print", {3013, 52, 133, 100});
    dw_print->setDataObject(settings.printObject);
    dw_print->setVisible(false);
    dw_print->setTabOrder(0);

    // A read the database refuses is told by the database error report, not as a range without data.
    dw_1->on("dberror", [this](vt::Args&) -> vt::Value {
        readFailed_ = true;
        return {};
    });
    uo_cb_1->on("clicked", [this](vt::Args&) { wf_query(); });
    uo_cb_3->on("clicked", [this](vt::Args&) { wf_print(); });
}

void range_report::wf_query() {
    if (!of_query_allowed()) return;
    uo_1->getdatetime(w_start, w_end);
    if (w_start > w_end) {
        vt::MessageBox("提示", "开始时间大于结束时间!");
        return;
    }
    std::vector<vt::Value> args{vt::Value(w_start), vt::Value(w_end)};
    for (vt::Value& more : of_more_arguments()) args.push_back(std::move(more));
    vt::OpenWithParm("w_message", std::string("正在统计数据..."));
    readFailed_ = false;
    dw_1->setTransObject(vt::sqlca());
    const long rows = dw_1->retrieve(args);
    if (vt::Window* progress = vt::openInstance("w_message")) vt::Close(progress);
    if (rows < 1 && !readFailed_) vt::MessageBox("提示信息", "无此范围统计数据！");
}

void range_report::wf_print() {
    of_before_print();
    if (dw_1->rowCount() < 1) {
        vt::MessageBox("提示", "无打印数据");
        return;
    }
    const std::string reportTitle = vt::globals().get("is_报表标题").toString();
    str_printtool parm;
    parm.str_dw = vt::Ref<vt::DataWindow>(dw_1);
    if (settings_.ownTitleFirst) {
        parm.str_title_1 = settings_.printTitle;
        parm.str_title_2 = reportTitle;
        parm.str_underline_1 = 1;
    } else {
        parm.str_title_1 = reportTitle;
        parm.str_title_2 = settings_.printTitle;
        parm.str_underline_1 = settings_.underline1;
    }
    parm.str_title_3 = "todaypage";
    parm.str_underline_2 = 0;
    parm.str_underline_3 = 0;
    parm.str_align_3 = 3;
    vt::OpenWithParm("w_printtool", std::move(parm));
}
