#include "w_system_error.h"

#include "dwexport/saveas.h"
#include "print/print.h"
#include "sql/transaction.h"
#include "system_error_record.h"
#include "value/value.h"

namespace {

const char* const kLabels[] = {"Error Number  : ", "Error Message : ", "Window/Menu   : ",
                               "Object        : ", "Event         : ", "Line Number   : "};

}  // namespace

w_system_error::w_system_error() {
    setClassName("w_system_error");
    setWindowType(vt::WindowType::Main);
    setTitle("");
    setTitleBar(true);
    setControlMenu(false);
    setMinBox(false);
    setMaxBox(false);
    setResizable(false);
    move(0, 0);
    resize(2135, 1392);
    setBackColor(79741120);

    // Buttons below the report, from the left: 保存文件, 打开文件, 退出程序, 继续, 打印.
    const int buttons = 1184;
    cb_exit = add<vt::CommandButton>("cb_exit", {873, buttons, 370, 88});
    cb_exit->setText("退出程序(&X)");
    dw_error = add<vt::DataWindow>("dw_error", {50, 28, 2025, 684});
    dw_error->setDataObject("d_system_error");
    dw_error->setEnabled(false);
    cb_3 = add<vt::CommandButton>("cb_3", {114, buttons, 370, 88});
    cb_3->setText("保存文件(&S)");
    cb_continue = add<vt::CommandButton>("cb_continue", {1253, buttons, 370, 88});
    cb_continue->setText("继续(&C)");
    cb_print = add<vt::CommandButton>("cb_print", {1632, buttons, 370, 88});
    cb_print->setText("打印(&P)");
    cb_4 = add<vt::CommandButton>("cb_4", {494, buttons, 370, 88});
    cb_4->setText("打开文件(&O)");
    mle_report = add<vt::MultiLineEdit>("mle_report", {50, 728, 2025, 424});
    mle_report->setDisplayOnly(true);
    mle_report->setTabOrder(0);
    for (vt::CommandButton* b : {cb_exit, cb_3, cb_continue, cb_print, cb_4})
        b->setFont("Times New Roman", -9, 400);
    mle_report->setFont("宋体", -9, 400);

    on("open", [this](vt::Args&) {
        const vt::ErrorObject& err = vt::error();
        const long row = dw_error->insertRow(1);
        fillSystemErrorRecord(*dw_error, row, err);
        mle_report->setText(vt::maskPasswords(openMessage().stringParm));
    });

    cb_3->on("clicked", [this](vt::Args&) {
        vt::FileRequest request;
        request.title = "Select File";
        request.extension = "psr";
        request.filter = "Report Files (*.psr),*.psr,";
        request.path = is_reportfile.empty() ? dw_error->dataObject() : is_reportfile;
        if (vt::GetFileSaveName(request) != 1) return;
        vt::dw::saveReport(dw_error->model(), request.path);
    });
    cb_4->on("clicked", [this](vt::Args&) {
        vt::FileRequest request;
        request.title = "请选择文件路径名";
        request.extension = "psr";
        request.filter = "Report File(*.psr),*.psr";
        if (vt::GetFileOpenName(request) != 1) return;
        // Only a report file of our own is taken; anything else leaves the record shown.
        vt::dw::DataStore probe;
        if (vt::dw::loadReport(probe, request.path) != 1) return;
        if (dw_error->setDataObject(request.path) == 1) is_reportfile = request.path;
    });
    cb_continue->on("clicked", [this](vt::Args&) { vt::Close(this); });
    cb_exit->on("clicked", [](vt::Args&) {
        // Newest first, as the user would close them; a window that keeps itself open ends the exit.
        std::vector<vt::Window*> open = vt::openWindows();
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (vt::Close(*it) != 1) return;
    });
    cb_print->on("clicked", [this](vt::Args&) {
        const long job = vt::print::PrintOpen("System Error");
        vt::print::Print(job, "System error message - " + vt::String(vt::Value(vt::Today())) + " - " +
                                  vt::String(vt::Value(vt::Now().time()), "HH:MM:SS"));
        vt::print::Print(job, " ");
        for (int c = 1; c <= 6; ++c)
            vt::print::Print(job,
                             std::string(kLabels[c - 1]) + dw_error->model().getItemString(1, c).toString());
        vt::print::PrintClose(job);
    });
}
