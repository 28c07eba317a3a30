// range_report: the date-range report of the query dialogs. One class serves every report of the kind:
// a settings record gives the class name, caption, banner, the grid's data object and the print titles,
// and the query reads the picker's range into w_start and w_end and retrieves the grid with them ("无此范围
// 统计数据！" when it finds no row; a read the database refuses is its error report alone). The
// reports with a pick list (picker_report) add their own check and retrieval argument through the hooks.
#pragma once

#include <string>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "value/value.h"
#include "w_diglog.h"

struct RangeReportSettings {
    std::string className;
    std::string title;        // caption
    std::string heading;      // banner text st_3
    std::string dataObject;   // the result grid dw_1
    std::string printObject;  // the hidden dw_print, which nothing reads ("": none)
    std::string printTitle;   // the report's own title line
    // The report's own title goes first (underlined) and the operator's report title second; otherwise
    // the operator's title goes first.
    bool ownTitleFirst = false;
    int underline1 = 0;  // underline of the first title line when the operator's title stands there
};

class range_report : public w_diglog {
  public:
    explicit range_report(const RangeReportSettings& settings);

    vt::DataWindow* dw_print = nullptr;

    vt::DateTime w_start;
    vt::DateTime w_end;

    const RangeReportSettings& settings() const { return settings_; }

    // The query and the print; the buttons' clicks (and F4, F5) run them after the base's part.
    void wf_query();
    void wf_print();

  protected:
    // Runs before the range is read; false stops the query (the hook has said why).
    virtual bool of_query_allowed() { return true; }
    // The retrieval arguments after the range.
    virtual std::vector<vt::Value> of_more_arguments() { return {}; }
    // Every retrieval argument: by default the range, then of_more_arguments().
    virtual std::vector<vt::Value> of_retrieve_arguments();
    // Runs first when the print button is clicked.
    virtual void of_before_print() {}

  private:
    const RangeReportSettings& settings_;
};
