// The fixed-dues reports of one year, on the report dialog frame without a date range: the year is
// picked (2010 to 2050) or typed in ddlb_1, the query lists every schedule row of that year with what each
// month owes, and the print hands the grid to the print tool. A month stored as -1 (not accrued) owes
// nothing.
//
// w_dueroll_mouth_search_year "服务费按月统计报表": due, received and owed per month of every schedule,
// void ones included and marked. w_dueroll_guanlifei_report "欠服务费车主列表": the owed amounts of the
// schedules in force, with a filter of the rows and totals of the rows that pass it.
#pragma once

#include <string>

#include "w_diglog2_parent.h"

struct year_report_settings {
    std::string className;
    std::string title;  // caption, banner and the print's second title line
    std::string dataObject;
};

class year_report : public w_diglog2_parent {
  public:
    explicit year_report(const year_report_settings& settings);

    vt::GroupBox* gb_1;
    vt::DropDownListBox* ddlb_1;

    void wf_query();
    void wf_print();

  private:
    const year_report_settings& settings_;
};

class w_dueroll_guanlifei_report : public year_report {
  public:
    w_dueroll_guanlifei_report();

    pfc_picture_command_button* uo_1;  // filter

    void wf_filter();
};

void register_year_reports();
