// uo_comctl_datetime: the date picker windows place like any other control (default: short date). `style`
// holds the window style as placed; its picker style chooses the form: 0x46000009 edits a time of day,
// 0x46000004 a date in the long date format, anything else a date in the short format. The control
// always has an empty state, shown as "[NONE]".
//
// Reading and setting go through the service object iuodatetime, bound to this control's window when it
// is constructed; of_getobject hands a copy of it to the global date functions.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "nvo_comctl_datetime.h"
#include "value/value.h"
#include "window/window.h"

class uo_comctl_datetime : public vt::DatePicker {
  public:
    uo_comctl_datetime();
    ~uo_comctl_datetime() override;

    long style = 0x46000000;
    nvo_comctl_datetime iuodatetime;

    void of_getobject(nvo_comctl_datetime& auodatetimepicker) const { auodatetimepicker = iuodatetime; }
    // The value as a datetime, or null when the picker shows none.
    vt::Value of_getdate() const;
    // The value by the declared type of `out`: String gives yyyymmdd, Date the day, Time the time of day,
    // DateTime (or Any) both; a picker without a value gives null.
    void of_getdate(vt::Value& out) const;
    // Sets the value by the type of `v`: a Date at 00:00:00, a DateTime as it is, a Time on 1900-01-01, a
    // text as a date (eight digits yyyymmdd, or a date text; unreadable text leaves the picker empty); null
    // of any type clears the picker.
    void of_setdate(const vt::Value& v);

    // ---- the picker window, as the service drives it ----
    long handle() const { return handle_; }
    vt::Value pickerValue() const;
    bool setPickerValue(const vt::Value& v);  // a DateTime or null
    std::optional<vt::DateTime> minimum() const { return min_; }
    std::optional<vt::DateTime> maximum() const { return max_; }
    void setRange(std::optional<vt::DateTime> min, std::optional<vt::DateTime> max);
    void setDisplayFormat(const std::string& format);
    long calendarColor(int index) const;
    long setCalendarColor(int index, long rgb);  // the colour before, -1 for an unknown index
    // Destroys the picker window: hidden, and its handle no longer a window.
    void destroyWindow();
    // Applies `style` (called at construction; again after a script changes it).
    void applyStyle();

  private:
    long handle_ = 0;
    vt::Date date_;  // the day kept by a time picker
    vt::Time time_;  // the time of day kept by a date picker
    std::optional<vt::DateTime> min_, max_;
    std::array<long, 6> colors_;
};
