#include "w_guakao_change_dengji.h"

#include "sql/transaction.h"

w_guakao_change_dengji::w_guakao_change_dengji()
    : change_form(Look{"w_guakao_change_dengji",
                       "车辆挂靠注销",
                       2181,
                       1368,
                       "dw_guakao_change_dengji",
                       "table_挂靠注销记录表",
                       "挂靠注销编号",
                       5,
                       "注销时间",
                       "车辆挂靠注销登记",
                       "车辆挂靠注销修改",
                       "w_find_guakao",
                       "w_guakao_change_dengji_view",
                       "cb_2",
                       {110, 312, 1929, 732},
                       {73, 256, 2039, 860},
                       {1730, 428, 101, 72},
                       1140,
                       731,
                       15,
                       false,
                       true,
                       true}) {
    cb_2 = cb_leave;
    on("open", [this](vt::Args&) { is_注销编号 = is_key; });
}

change_form::Check w_guakao_change_dengji::wf_check(long row, bool add) {
    return wf_check_record(row, add, "挂靠注销编号不能为空，请填写<挂靠注销编号>再登记!.....",
                           "注销时间不能为空，请填写<注销时间>再登记!.....");
}

long w_guakao_change_dengji::wf_register(long row, bool add) {
    if (!add) return 0;
    return vt::sqlca().execute(
               "update table_车辆登记表 set 车辆状态 = '已注销', 状态 = '0' where 车牌号码 = :plate",
               {dw_1->getItem(row, "车牌号")}) == 0
               ? 0
               : -1;
}
