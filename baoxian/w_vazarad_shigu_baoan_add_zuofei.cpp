/*
 * Supplies the shared voiding window with its texts, list, table and the condition, beginning with
 * "and", that narrows the cases.
 */
#include "w_vazarad_shigu_baoan_add_zuofei.h"

w_vazarad_shigu_baoan_add_zuofei::w_vazarad_shigu_baoan_add_zuofei()
    : policy_number_void({"w_vazarad_shigu_baoan_add_zuofei", "作废车辆出险报案单", " 作废车辆出险报案单",
                          "d_vazarad_baoan_zuofei", "baoxianchuxian",
                          " and bz_baoan = 1 and bz_peifu = 0 and bz_lingxianjin = 0", false,
                          "未作废记录不能删除，请先作废后再删除"}) {}
