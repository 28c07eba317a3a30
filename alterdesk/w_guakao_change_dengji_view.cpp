/*
 * Configures the shared change list for cancellations and adds the restore, the reverse of what
 * w_guakao_change_dengji writes to the register. The restore takes the plate from the current row,
 * updates the vehicle and hands the outcome to wf_delete_row, so that both writes succeed or fail
 * together.
 */
#include "w_guakao_change_dengji_view.h"

#include "sql/transaction.h"

w_guakao_change_dengji_view::w_guakao_change_dengji_view()
    : change_list(Look{
          "w_guakao_change_dengji_view",
          "挂靠注销登记修改",
          "挂靠注销登记修改",
          "dw_guakao_change_dengji_view",
          4759,
          2548,
          1760,
          2140,
          "[F1]查询注销",
          "[F2] 修改注销",
          "cb_1",
          "[F3] 删除记录",
          "[F5] 打印注销",
          "w_guakao_change_dengji",
          "挂靠注销编号",
          "车辆注销信息列表",
          kNoDataA,
          true,
          "cb_删除",
          "[F4]恢复挂靠",
          false,
          "table_挂靠注销记录表",
          "注销时间",
          "车辆状态 = '已注销' or 状态 = '0'",
          "该车现在的注销就是这条记录登记的，不能删除！\r\n要恢复该车的挂靠，请用本窗口的<[F4]恢复挂靠>。"}) {
    cb_删除 = cb_action;
    cb_删除->on("clicked", [this](vt::Args&) { wf_restore(); });
}

void w_guakao_change_dengji_view::wf_restore() {
    const long row = dw_1->getRow();
    if (row == 0) {
        vt::MessageBox("提示", "没有数据不能取消注销");
        return;
    }
    // The plate is read before the question is shown, so the update works on the row that was
    // current at the click.
    const vt::Value plate = dw_1->getItem(row, "车牌号");
    if (vt::MessageBox(
            "注意",
            "你真的要将该注销车辆恢复为正常挂靠的车辆吗？(说明执行此操作将从挂靠注销表里删除该条注销信息，"
            "并将注销的车变为正常使用的车辆。即取消注销)",
            vt::MsgIcon::Question, vt::MsgButtons::YesNo) == 1) {
        const money_result restored = row_act(
            vt::sqlca(),
            "update table_车辆登记表 set 车辆状态 = '正常经营', 状态 = '1' where 车牌号码 = :plate", {plate});
        // Told once the delete's end has rolled the restore back.
        if (restored.state == money_result::status::changed)
            vt::sqlca().afterUnitOfWork(
                [] { vt::MessageBox("提示", "你输入的车牌号错误，请确定该车已经在挂靠登记中登记!....."); });
        // The call is made whatever row_act answered, because wf_delete_row also ends the unit of
        // work. Skipping it for a changed result would leave the restore open and the queued
        // message waiting.
        wf_delete_row(row, restored);
    }
    // Runs after a No and after a failure too, so the list shows what is stored now.
    wf_retrieve();
}
