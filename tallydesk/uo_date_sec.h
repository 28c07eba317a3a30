// uo_date_sec: the date-range picker of the report dialogs. The person chooses a section in ddlb_section
// ("本日", "一周", "本月", "本年" or "自定义"); a preset section fills the start and end dates and times and
// locks the fields, "自定义" resets them to the whole of today and unlocks them. Owners read the range with
// getdatetime (start date + em_1's time, end date + em_2's time) and check themselves that the start does
// not lie after the end.
#pragma once

#include <string>

#include "uo_comctl_datetime.h"
#include "value/value.h"
#include "window/window.h"

class uo_date_sec : public vt::UserObject {
  public:
    uo_date_sec();

    uo_comctl_datetime* uo_end;
    vt::EditMask* em_2;  // end time
    vt::EditMask* em_1;  // start time
    vt::StaticText* st_start;
    vt::DropDownListBox* ddlb_section;
    vt::StaticText* st_1;
    vt::GroupBox* gb_title;
    uo_comctl_datetime* uo_start;

    std::string sdscu = "本日";
    std::string sdspw = "一周";
    std::string sdspm = "本月";
    std::string sdspy = "本年";
    std::string sdcus = "自定义";

    // Applies a section (trimmed first); a text that names none of the five changes nothing. The list's
    // selected item is left as it is.
    void of_set_section(const std::string& astr_datesection);
    // Days of the month; a month below 1 counts as 1, above 12 as 12.
    static long of_days_in_month(long al_year, long al_month);
    void of_change() {}
    void of_set_title(const std::string& astr_title);
    void getdate(vt::Date& ldate_start, vt::Date& ldate_end) const;
    void getdatetime(vt::DateTime& ldate_start, vt::DateTime& ldate_end) const;

  private:
    void setFieldsEnabled(bool enabled);
    bool holdsFocus_ = false;  // one of the fields has the focus
};
