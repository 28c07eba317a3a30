/*
 * Builds the settings on the first call and returns that same object afterwards.
 */
#include "w_chezhu_qiankuan_mingxi_list.h"

#include "report_list.h"

const list_frame_settings& w_chezhu_qiankuan_mingxi_list() {
    static const list_frame_settings settings =
        report_list("w_chezhu_qiankuan_mingxi_list", "车主欠费明细表", "dw_cheliang_qiankuan_list");
    return settings;
}
