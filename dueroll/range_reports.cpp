/*
 * Registers the date-range reports with the window class registry and supplies what differs
 * between them. Plain reports are rows of settings handed to the shared range_report; two have
 * classes of their own, one because it retrieves with a fee type's id as well, the other because
 * its grid runs a stored procedure whose owner is configured. register_range_reports has to run
 * before a report can be opened by its class name.
 */
#include "range_reports.h"

#include <memory>
#include <vector>

#include "datawindow/definition.h"
#include "window/window.h"

namespace {

const std::vector<RangeReportSettings>& plainReports() {
    // Static because the factories made in register_range_reports keep references to these
    // elements; a vector that died with the call would leave them dangling.
    static const std::vector<RangeReportSettings> reports = {
        {"w_dueroll_othershoukuan_report", "代收费按月统计报表", "代收费按月统计报表-按收费时间查询",
         "dw_shoukuan_otherfree_search_report", "", "代收费按月统计报表"},
        {"w_dueroll_fuwufei_report", "服务费收款统计报表", "服务费收款统计报表-按收费时间查询",
         "dw_shoukuan_otherfree_search_report", "", "服务费收款统计报表"},
        {"w_shoukuan_chezhujiekuan_huizong_search", "车主借款汇总报表", "车主借款汇总报表-按借款日期",
         "dw_cheliang_qiankuan_huizong_report", "", "车主借款汇总报表"},
        {"w_shoukuan_othershouzhi_huizong_search", "其他收支汇总报表", "其他收支汇总报表-按发生日期",
         "dw_caiwu_shouzhi_report_search", "", "其他收支汇总报表"},
        {"w_dueroll_yinhangdaikuan_report", "银行贷款汇总报表", "银行贷款汇总报表-按购车时间查询",
         "dw_car_xsgl_blank_anjie_report", "", "银行贷款汇总报表"},
        {"w_dueroll_yinhangmingxi_report", "银行贷款还款明细", "银行贷款还款明细报表-按应交时间查询",
         "dw_xs_ajhkb_huankuan_mingxi_list", "", "银行贷款还款明细"},
    };
    return reports;
}

const RangeReportSettings kByFeeType{"w_shoukuan_othershoukuan_leixing_report",
                                     "代收费按收费类型统计报表",
                                     "代收费按收费类型统计报表",
                                     "dw_shoukuan_otherfree_leixing_report",
                                     "",
                                     "代收费按收费类型统计报表"};
const PickerSettings kFeeType{"请选择费用类型", "dw_cheliang_feiyongleixing_ddw", "feiyongleixing",
                              "请选择收费类型再查询"};
const RangeReportSettings kFinance{"w_shoukuan_mouthtotal_report",
                                   "公司财务汇总表",
                                   "公司财务汇总表-按时间查询",
                                   "dw_shoukuan_mouth_total_report2",
                                   "",
                                   "公司财务汇总表"};

}  // namespace

w_shoukuan_othershoukuan_leixing_report::w_shoukuan_othershoukuan_leixing_report()
    : picker_report(kByFeeType, kFeeType) {}

// Puts the id before the two dates, as the grid takes its arguments by position. The id stays 0
// when the read fails, finds no row or finds null.
std::vector<vt::Value> w_shoukuan_othershoukuan_leixing_report::of_retrieve_arguments() {
    vt::Value id(0L);
    vt::Value found;
    if (vt::sqlca().selectInto("select id from cheliang_feiyongleixing where feiyongleixing = :name",
                               {vt::Value(sle_1->text())}, {&found}) == 0 &&
        !found.isNull())
        id = found;
    return {id, vt::Value(w_start), vt::Value(w_end)};
}

w_shoukuan_mouthtotal_report::w_shoukuan_mouthtotal_report() : range_report(kFinance) {
    // Reads the owner at each opening, before the grid can retrieve; the call is quoted because it
    // sits inside the modify string.
    on("open", [this](vt::Args&) {
        dw_1->modify("DataWindow.Table.Procedure=" +
                     vt::dw::tildeQuote(of_procedure_call(vt::setting(kProcedureOwner))));
    });
}

std::string w_shoukuan_mouthtotal_report::of_procedure_call(const std::string& owner) {
    // The owner "dbo" gives "1 execute dbo.p_月财务数据汇总;0 ..."; an empty owner leaves out the dot
    // too.
    return "1 execute " + (owner.empty() ? std::string() : owner + ".") +
           "p_月财务数据汇总;0 @w_start = :w_start, @w_end = :w_end";
}

void register_range_reports() {
    for (const RangeReportSettings& s : plainReports())
        vt::classes().add(s.className, [&s] { return std::make_unique<range_report>(s); });
    vt::registerClass<w_shoukuan_othershoukuan_leixing_report>("w_shoukuan_othershoukuan_leixing_report");
    vt::registerClass<w_shoukuan_mouthtotal_report>("w_shoukuan_mouthtotal_report");
}
