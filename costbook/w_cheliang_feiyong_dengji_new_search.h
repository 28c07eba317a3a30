// w_cheliang_feiyong_dengji_new_search: "结算登记查询", every line of every stored fee bill with its bill
// header, read-only. A member of the list frame: each query reads the lines again under the filter chosen
// in the custom filter dialog (a cancelled dialog keeps the filter in force); print ("车辆费用信息列表" on
// the first title line) and export are the frame's.
#pragma once

#include "list_frame.h"

const list_frame_settings& w_cheliang_feiyong_dengji_new_search();
