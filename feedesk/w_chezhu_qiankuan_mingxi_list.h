// w_chezhu_qiankuan_mingxi_list "车主欠费明细表": every vehicle whose running arrears are not zero (negative
// ones too), with the owner, plate, phones, area and arrears, and their total. A member of the list frame,
// display-only: the query narrows the rows read at open; print and export are the frame's.
#pragma once

#include "list_frame.h"

const list_frame_settings& w_chezhu_qiankuan_mingxi_list();
