#include "w_fuwuzongtai7.h"

w_fuwuzongtai7::w_fuwuzongtai7()
    : w_fuwuzongtai(desk_settings{"w_fuwuzongtai7", "d_fuwuzongtai_cheliang", "chehao", true}) {}
