/*
 * Passes the settings by position, in the struct's member order: no extra scope, un-void refusal
 * on, no in-force delete refusal.
 */
#include "w_car_vazarad_add_zuofei.h"

w_car_vazarad_add_zuofei::w_car_vazarad_add_zuofei()
    : policy_number_void({"w_car_vazarad_add_zuofei", "作废保险单", "  作 废 保 险 单", "d_vazarad_zuofei",
                          "baoxianmingxi", "", true, nullptr}) {}
