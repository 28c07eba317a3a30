// w_xs_ajjlsc: the generation parameters: the form, Enter as Tab, the check of the day and the answer.
#include "w_xs_ajjlsc.h"

#include <cstdio>

#include "window/center.h"

w_xs_ajjlsc::w_xs_ajjlsc() : wroot_sheet("") {
    setClassName("w_xs_ajjlsc");
    setWindowType(vt::WindowType::Response);
    setTitle("还款记录生成");
    setMinBox(false);
    setResizable(false);
    resize(1300, 560);

    dw_1 = add<vt::DataWindow>("dw_1", {40, 30, 1200, 240});
    dw_1->setDataObject("d_xs_ajhksccs");
    dw_1->setBorder(false);
    pb_1 = add<uo_cmd_pic>("pb_1", {430, 300, 329, 112});
    pb_1->setText("确定(&O)");
    pb_1->setPictureName(".\\bmp\\cmd\\ok.gif");
    pb_2 = add<uo_cmd_pic>("pb_2", {800, 300, 329, 112});
    pb_2->setText("退出(&E)");
    pb_2->setPictureName(".\\bmp\\cmd\\exit.gif");

    // The form is this one inserted row. The 确定 handler reads its values from row 1, so the row
    // has to exist before the button can be used.
    on("open", [this](vt::Args&) {
        vt::window_center(this);
        dw_1->insertRow(1);
    });
    dw_1->bindEvent("ue_enter", vt::EventId::ProcessEnter);
    dw_1->on("ue_enter", [this](vt::Args&) -> vt::Value {
        dw_1->sendTab();
        return 1;
    });
    // A due date needs a day the months have and a first month to start from.
    pb_1->on("clicked", [this](vt::Args&) {
        // Moves text still being typed in the edit field into the row. Without it getItem would
        // return the value from before the last edit.
        dw_1->acceptText();
        const vt::Value day = dw_1->getItem(1, "ysrq");
        const vt::Value month = dw_1->getItem(1, "ksyf");
        // Null is tested before the range, so toInt64 is never asked of an empty day. Days 1 and
        // 31 pass, 0 and 32 do not, and the day is not checked against the length of the first
        // month.
        if (day.isNull() || day.toInt64() < 1 || day.toInt64() > 31 || month.isNull()) {
            vt::MessageBox("提示", "请输入正确的每月还款日期！");
            return;
        }
        // Only year and month are taken from ksyf; its own day is dropped in favour of ysrq.
        const vt::Date first = month.toDateTime().date();
        char text[16];
        // March 2024 with day 5 gives "20240305": zero padding keeps the day at two digits, so the
        // text can be split by position.
        std::snprintf(text, sizeof text, "%04d%02d%02d", first.year(), first.month(),
                      static_cast<int>(day.toInt64()));
        vt::CloseWithReturn(this, std::string(text));
    });
    pb_2->on("clicked", [this](vt::Args&) { vt::CloseWithReturn(this, std::string()); });
}
