// The query dialogs of tallydesk: the settings of every date-range report, with or without a pick list.
// register_tallydesk registers each under its class name.
#pragma once

#include <vector>

#include "picker_report.h"
#include "range_report.h"

struct PickerReportSettings {
    RangeReportSettings report;
    PickerSettings picker;
};

const std::vector<RangeReportSettings>& range_reports();
const std::vector<PickerReportSettings>& picker_reports();

void register_report_members();
