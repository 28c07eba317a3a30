/*
 * Holds the settings of two list reports, each built on the first call and kept until the program
 * ends, so the returned references stay valid and later calls share the same object.
 */
#include "loan_reports.h"

#include "report_list.h"

const list_frame_settings& w_chezhu_qiankuan_huankuan_case_list() {
    static const list_frame_settings settings =
        report_list("w_chezhu_qiankuan_huankuan_case_list", "借款还款汇总表", "dw_qiankuan_huankuan_case");
    return settings;
}

const list_frame_settings& w_chezhu_qiankuan_huankuan_plan_list() {
    static const list_frame_settings settings = report_list(
        "w_chezhu_qiankuan_huankuan_plan_list", "借款还款明细表", "dw_chezhu_jiekuan_huankuan_plan_list");
    return settings;
}
