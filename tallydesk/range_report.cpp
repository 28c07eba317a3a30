/*
 * Turns a settings record into a working report dialog and runs its query and print. A query
 * passes the hook of_query_allowed, reads the range into w_start and w_end, checks it and hands
 * the arguments to of_retrieve; a print calls of_before_print and then list_print.
 */
#include "range_report.h"

#include "list_output.h"
#include "window/window.h"

// The settings are kept by reference and read again at each print, so the record must outlive the
// window.
range_report::range_report(const RangeReportSettings& settings) : settings_(settings) {
    setClassName(settings.className);
    setTitle(settings.title);
    st_3->setText(settings.heading);
    st_3->resize(1700, st_3->height());  // the longest banner, twelve characters, stands whole
    dw_1->setDataObject(settings.dataObject);
    dw_1->setScrollBars(true, true);
    if (!settings.printObject.empty()) {
        dw_print = add<vt::DataWindow>("dw_print", {3013, 52, 133, 100});
        dw_print->setDataObject(settings.printObject);
        dw_print->setVisible(false);
        dw_print->setTabOrder(0);
    }

    uo_cb_1->on("clicked", [this](vt::Args&) { wf_query(); });
    uo_cb_3->on("clicked", [this](vt::Args&) { wf_print(); });
}

void range_report::wf_query() {
    if (!of_query_allowed()) return;
    // On a click the base's handler has already set em_2 to the current time for a preset section,
    // so w_end includes it. Calling wf_query directly skips that step.
    uo_1->getdatetime(w_start, w_end);
    // Equal start and end pass.
    if (w_start > w_end) {
        vt::MessageBox("提示", "开始时间大于结束时间!");
        return;
    }
    of_retrieve(of_retrieve_arguments());
}

std::vector<vt::Value> range_report::of_retrieve_arguments() {
    std::vector<vt::Value> args{vt::Value(w_start), vt::Value(w_end)};
    for (vt::Value& more : of_more_arguments()) args.push_back(std::move(more));
    return args;
}

void range_report::wf_print() {
    of_before_print();
    const std::string reportTitle = vt::globals().get("is_报表标题").toString();
    // With ownTitleFirst the first line's underline is fixed at 1 and underline1 is ignored.
    if (settings_.ownTitleFirst) {
        list_print(dw_1, settings_.printTitle, reportTitle, 1);
    } else {
        list_print(dw_1, reportTitle, settings_.printTitle, settings_.underline1);
    }
}
