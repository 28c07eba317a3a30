/*
 * Adds the maintenance buttons to the shared registration list and gathers phone numbers for a
 * group message. Apart from the message button, the buttons call the base class or close the
 * window. wf_sms passes its result to the message window through two globals, a count and a joined
 * list of numbers, which are set before that window opens.
 */
#include "w_guakao_dengji_view.h"

#include "list_output.h"

w_guakao_dengji_view::w_guakao_dengji_view()
    : registration_list("w_guakao_dengji_view", "挂靠登记修改", 4713, 2528, 1776, {658, 800, 686, 400}) {
    // The row runs wider than 357-unit buttons, which cut "[F6]导入excel" and "[F7]短信群发" in 9-point type.
    cb_查询 = button("cb_查询", "[F1]查询车辆", {869, 2148, 450, 108});
    cb_修改 = button("cb_修改", "[F2]修改车辆", {1323, 2148, 450, 108});
    cb_删除 = button("cb_删除", "[F3]删除车辆", {1777, 2148, 450, 108});
    cb_2 = button("cb_2", "[F4]打印资料", {2231, 2148, 450, 108});
    cb_保存 = button("cb_保存", "[F5]打印车辆", {2685, 2148, 450, 108});
    cb_导入excel = button("cb_导入excel", "[F6]导入excel", {3139, 2148, 450, 108});
    cb_1 = button("cb_1", "[F7]短信群发  ", {3593, 2148, 450, 108});
    cb_退出 = button("cb_退出", "[F8]退出", {4047, 2148, 450, 108});
    for (vt::CommandButton* b : {cb_查询, cb_修改, cb_删除, cb_2, cb_保存, cb_导入excel, cb_1, cb_退出})
        b->setFont("宋体", -9);

    // A double-click goes through the button's own event, so both ways of opening the form stay
    // the same.
    dw_1->on("doubleclicked", [this](vt::Args& a) {
        if (a.toLong(2) > 0) cb_修改->triggerEvent("clicked");
    });
    cb_查询->on("clicked", [this](vt::Args&) { wf_filter(); });
    cb_修改->on("clicked", [this](vt::Args&) { wf_open_current("w_guakao_dengji"); });
    cb_删除->on("clicked", [this](vt::Args&) { wf_delete(); });
    cb_2->on("clicked", [this](vt::Args&) { wf_print_cards(); });
    cb_保存->on("clicked", [this](vt::Args&) { wf_print_tool(); });
    cb_导入excel->on("clicked", [this](vt::Args&) { wf_export(); });
    cb_1->on("clicked", [this](vt::Args&) { wf_sms(); });
    cb_退出->on("clicked", [this](vt::Args&) { vt::Close(this); });
}

void w_guakao_dengji_view::wf_sms() {
    const long rows = dw_1->rowCount();
    if (rows < 1) {
        vt::MessageBox("提示", "无数据,不能发短信");
        return;
    }
    vt::globals().set("is_shoujicount", vt::Value(static_cast<int>(rows)));
    // A single number is handed over bare, without the ";" the loop puts after each number.
    if (rows == 1) {
        vt::globals().set("is_电话号码", vt::Value(dw_1->getItem(1, "电话号码2").toString()));
        vt::Open("w_sms_guakaoall_main");
        return;
    }
    // The numbers are gathered afresh, so no owner of an earlier list receives this message.
    std::string numbers;
    for (long row = 1; row <= rows; ++row) {
        const vt::Value number = dw_1->getItem(row, "电话号码2");
        // One blank number stops the whole message: the window is not opened, and the global holds
        // just the numbers of the rows before it.
        if (number.isNull() || number.toString().empty()) {
            vt::globals().set("is_电话号码", vt::Value(numbers));
            vt::MessageBox("提示", "资料列表中有电话号码为空，请填写电话号码后再发送短信!");
            return;
        }
        // Each number goes in front, so rows A, B and C give "C;B;A;".
        numbers = number.toString() + ";" + numbers;
    }
    vt::globals().set("is_电话号码", vt::Value(numbers));
    vt::Open("w_sms_guakaoall_main");
}
