// w_dueroll_add_shoufei_zuofei "收车辆服务费作废": the voiding window of the fixed-dues payments, a member of
// the voiding windows of the fixed dues. A void takes the payment's amount out of the received amount of
// its month in its plan row, a restore puts it back; a void payment can be deleted for good, its plan
// left as it is.
#pragma once

void register_w_dueroll_add_shoufei_zuofei();
