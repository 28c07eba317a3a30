// picker_report: a date-range report with a pick list beside the range, for the reports that run for one
// fee name or one card state. The list dw_2 drops below the edit sle_1; typing searches the list for the
// first entry that begins with the text and highlights it; Enter, leaving the edit after a change, or a
// click on a row puts an entry into the edit. The query refuses an empty edit and passes its text as the
// third retrieval argument, as it stands.
#pragma once

#include <string>
#include <vector>

#include "range_report.h"

struct PickerSettings {
    std::string groupCaption;  // the frame around the edit
    std::string listObject;    // dw_2's data object, retrieved once at open
    std::string column;        // the list column searched and copied into the edit
    std::string emptyMessage;  // the query's refusal of an empty edit
};

class picker_report : public range_report {
  public:
    picker_report(const RangeReportSettings& settings, const PickerSettings& picker);

    vt::DropDownListBox* ddlb_1;
    vt::GroupBox* gb_1;
    vt::DataWindow* dw_2;
    vt::SingleLineEdit* sle_1;
    vt::PictureButton* pb_1;

    std::string w_商品;  // declared by the reports; nothing uses it

    // The picker's steps, as its events run them.
    void of_search();          // after each change of the edit's text
    void of_key(long key);     // a key pressed in the edit
    void of_confirm();         // the current row's entry into the edit
    void of_choose(long row);  // a click on a row
    void of_toggle_list();     // the list button

  protected:
    bool of_query_allowed() override;
    std::vector<vt::Value> of_more_arguments() override;
    void of_before_print() override { dw_2->setVisible(false); }

  private:
    const PickerSettings& picker_;
};
