/*
 * Configures the shared change form for cancellations and supplies the two steps particular to
 * them. wf_check passes the row on to wf_check_record with this form's two messages, and
 * wf_register carries a new cancellation over to the vehicle register.
 */
#include "w_guakao_change_dengji.h"

#include "sql/transaction.h"

w_guakao_change_dengji::w_guakao_change_dengji()
    : change_form(Look{{.className = "w_guakao_change_dengji",
                        .title = "车辆挂靠注销",
                        .width = 2181,
                        .height = 1368,
                        .dataObject = "dw_guakao_change_dengji",
                        .table = "table_挂靠注销记录表",
                        .numberColumn = "挂靠注销编号",
                        .finder = "w_find_guakao",
                        .list = "w_guakao_change_dengji_view",
                        .addCaption = "车辆挂靠注销登记",
                        .modifyCaption = "车辆挂靠注销修改",
                        .pick = {1730, 428, 101, 72},
                        .grid = {110, 312, 1929, 732},
                        .frame = {73, 256, 2039, 860},
                        .saveX = 731,
                        .buttonsY = 1140,
                        .enterToFirst = 15},
                       "注销时间",
                       false,
                       true,
                       true}) {
    cb_2 = cb_leave;
    // The copy is made when the open event runs and does not follow later changes of is_key.
    on("open", [this](vt::Args&) { is_注销编号 = is_key; });
}

change_form::Check w_guakao_change_dengji::wf_check(long row, bool add) {
    return wf_check_record(row, add, "挂靠注销编号不能为空，请填写<挂靠注销编号>再登记!.....",
                           "注销时间不能为空，请填写<注销时间>再登记!.....");
}

// Answers 0 for success and -1 for any other result of the update. A correction returns 0 before
// the register is reached, so changing the plate of an existing record alters neither vehicle's
// state here.
long w_guakao_change_dengji::wf_register(long row, bool add) {
    if (!add) return 0;
    return vt::sqlca().execute(
               "update table_车辆登记表 set 车辆状态 = '已注销', 状态 = '0' where 车牌号码 = :plate",
               {dw_1->getItem(row, "车牌号")}) == 0
               ? 0
               : -1;
}
