/*
 * Builds the list's frame settings on the first call and returns that same object afterwards.
 */
#include "w_shoukuan_mingxi_list.h"

#include "report_list.h"

const list_frame_settings& w_shoukuan_mingxi_list() {
    static const list_frame_settings settings =
        report_list("w_shoukuan_mingxi_list", "收款明细报表", "d_shoukuan_list");
    return settings;
}
