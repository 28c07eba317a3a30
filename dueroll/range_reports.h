// The date-range reports of the fixed dues and the company's books, on the date-range report dialog:
// receipts of collected fees by collection date (under two headings), collection lines of one fee type,
// owner loans by entry date, other income and expense, bank loans and their instalments, and the
// company financial summary. Each reads its range from the picker, lists the rows with their totals and
// prints the grid; nothing is written.
#pragma once

#include "picker_report.h"
#include "platform/platform.h"
#include "range_report.h"

// The database user that owns the stored procedures; it qualifies the financial summary's call.
inline constexpr vt::Setting kProcedureOwner{"app.ini", "Database", "procedure_owner", "dbo"};

// w_shoukuan_othershoukuan_leixing_report "代收费按收费类型统计报表": the collection lines of the fee type
// named in the pick list, retrieved with the fee type's id. A name that no fee type has exactly queries
// the id 0.
class w_shoukuan_othershoukuan_leixing_report : public picker_report {
  public:
    w_shoukuan_othershoukuan_leixing_report();

  protected:
    std::vector<vt::Value> of_retrieve_arguments() override;
};

// w_shoukuan_mouthtotal_report "公司财务汇总表": the rows the procedure p_月财务数据汇总 answers for the
// range, its call qualified by the configured owner.
class w_shoukuan_mouthtotal_report : public range_report {
  public:
    w_shoukuan_mouthtotal_report();

    // The call the grid runs: "1 execute <owner>.p_月财务数据汇总;0 @w_start = :w_start, @w_end = :w_end".
    static std::string of_procedure_call(const std::string& owner);
};

void register_range_reports();
