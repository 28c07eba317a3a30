/*
 * Presents the shared registration list under member captions and ties its buttons to the base
 * class's filter, form opening and delete. Opening a row edits it in the same form as the
 * maintenance list does, so a change or a delete here acts on the vehicle register itself.
 */
#include "w_member_make_card_view.h"

#include "list_output.h"
#include "sql/transaction.h"

w_member_make_card_view::w_member_make_card_view()
    : registration_list("w_member_make_card_view", "本店所有会员资料列表", 4713, 2528, 1776,
                        {658, 800, 686, 400}) {
    setMaxBox(true);
    setResizable(true);
    // Both titles exist already from the base constructor; here their text is replaced.
    st_3->setText("挂靠登记修改");
    st_1->setText("挂靠登记修改");
    cb_1 = button("cb_1", "[F1] 添加新会员", {869, 2148, 400, 108});
    cb_查询 = button("cb_查询", "[F5] 会员查询", {1273, 2148, 400, 108});
    cb_修改 = button("cb_修改", "[F2] 修改信息", {1677, 2148, 400, 108});
    cb_删除 = button("cb_删除", "[F4]删除会员", {2081, 2148, 400, 108});
    cb_保存 = button("cb_保存", "[F5] 会员续费", {2485, 2148, 400, 108});
    cb_导入excel = button("cb_导入excel", "[F6]导入excel", {2889, 2148, 400, 108});
    cb_退出 = button("cb_退出", "[F7]退出", {3293, 2148, 400, 108});
    for (vt::CommandButton* b : {cb_1, cb_查询, cb_修改, cb_删除, cb_保存, cb_导入excel, cb_退出})
        b->setFont("Arial", -9);

    dw_1->on("doubleclicked", [this](vt::Args& a) {
        if (a.toLong(2) > 0) cb_修改->triggerEvent("clicked");
    });
    cb_查询->on("clicked", [this](vt::Args&) { wf_filter(); });
    cb_修改->on("clicked", [this](vt::Args&) { wf_open_current("w_guakao_dengji"); });
    cb_删除->on("clicked", [this](vt::Args&) { wf_delete(); });
    // Calls the export directly with its own argument in place of wf_export.
    cb_导入excel->on("clicked", [this](vt::Args&) { list_export(dw_1, false); });
    cb_退出->on("clicked", [this](vt::Args&) { vt::Close(this); });
}
