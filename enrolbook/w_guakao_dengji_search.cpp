/*
 * Puts six buttons under the shared registration list and ties each to one method of the base
 * class or to closing. The window has no logic of its own: what a click does to the list or the
 * card print is decided in registration_list, and the card viewer is opened by its window name.
 */
#include "w_guakao_dengji_search.h"

w_guakao_dengji_search::w_guakao_dengji_search()
    : registration_list("w_guakao_dengji_search", "挂靠登记查询", 4754, 2520, 1732, {293, 832, 686, 400}) {
    cb_1 = button("cb_1", "[F2]查询车辆", {1353, 2096, 370, 108});
    cb_2 = button("cb_2", "[F3]单条打印", {1719, 2096, 370, 108});
    cb_查询 = button("cb_查询", "[F4]打印资料", {2071, 2096, 370, 108});
    cb_保存 = button("cb_保存", "[F5] 打印车辆", {2441, 2096, 370, 108});
    cb_导入excel = button("cb_导入excel", "[F6]导入excel", {2811, 2096, 379, 108});
    cb_退出 = button("cb_退出", "[F7]退出", {3200, 2096, 366, 108});
    for (vt::CommandButton* b : {cb_1, cb_2, cb_查询, cb_保存, cb_导入excel, cb_退出})
        b->setFont("Arial", -9);

    // Argument 2 is the clicked row; 0, a click outside the rows, does nothing.
    dw_1->on("doubleclicked", [this](vt::Args& a) {
        if (a.toLong(2) > 0) cb_2->triggerEvent("clicked");
    });
    cb_1->on("clicked", [this](vt::Args&) { wf_filter(); });
    cb_2->on("clicked", [this](vt::Args&) { wf_open_current("w_guakao_dengji_search_view"); });
    cb_查询->on("clicked", [this](vt::Args&) { wf_print_cards(); });
    cb_保存->on("clicked", [this](vt::Args&) { wf_print_tool(); });
    cb_导入excel->on("clicked", [this](vt::Args&) { wf_export(); });
    cb_退出->on("clicked", [this](vt::Args&) { vt::Close(this); });
}
