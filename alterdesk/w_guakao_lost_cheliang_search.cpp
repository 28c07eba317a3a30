/*
 * Configures the shared change list for cancelled vehicles, with null in place of the modify and
 * delete captions, and gives the extra action button to the purge. wf_purge asks first, claims the
 * register row with a conditional update and passes that outcome to wf_delete_row.
 */
#include "w_guakao_lost_cheliang_search.h"

#include "row_guard.h"
#include "sql/transaction.h"

w_guakao_lost_cheliang_search::w_guakao_lost_cheliang_search()
    : change_list(Look{"w_guakao_lost_cheliang_search",
                       "已注销车辆管理",
                       "已注销车辆管理",
                       "dw_guakaodeng_xin_view_lost",
                       4681,
                       2484,
                       1700,
                       2090,
                       "[F5]查询车辆",
                       nullptr,
                       nullptr,
                       nullptr,
                       "[F5] 打印车辆",
                       nullptr,
                       nullptr,
                       "已注销车辆管理信息列表",
                       kNoDataC,
                       true,
                       "cb_1",
                       "[F5]删除车辆",
                       true}) {
    cb_1 = cb_action;
    cb_1->on("clicked", [this](vt::Args&) { wf_purge(); });
}

// The update sets 状态 to '0' only where it is '0' already, so it changes no value; it serves as a
// test and a hold on the row before the delete. If another desk has restored the vehicle, its row
// reads '1' and '正常经营', the update matches nothing, and the vehicle stays. Dropping either
// condition would let a vehicle in another state be deleted.
void w_guakao_lost_cheliang_search::wf_purge() {
    const long row = dw_1->getRow();
    if (row == 0) {
        vt::MessageBox("提示", "没有数据不能取消注销");
        return;
    }
    if (vt::MessageBox(
            "注意",
            "你真的要删除本条已注销车辆相关信息吗？(说明执行此操作后将会从挂靠登记表彻底删除该车信息，"
            "该车挂靠资料将从本系统消失)",
            vt::MsgIcon::Question, vt::MsgButtons::YesNo, 1) == 1) {
        // The row is held for the deletion only while the vehicle is still cancelled.
        wf_delete_row(
            row, row_act_told(vt::sqlca(),
                              "update table_车辆登记表 set 状态 = '0' where 车牌号码 = :plate and 状态 = "
                              "'0' and 车辆状态 = '已注销'",
                              {dw_1->getItem(row, "车牌号码")}));
    }
    wf_retrieve();
}
