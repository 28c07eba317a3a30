// w_calendar_1: the calendar notepad ("日历记事本"), on the skinned window. It shows one month as a grid of
// day cells (d_calendar), steps through months and years (2000 to 2099), keeps one note per day in
// calendar.INI (section "RECORD", key yyyy/mm/dd) and runs a clock.
//
// Unsaved changes live in the save button's enabled state. They are never dropped without a question:
// choosing another day, another month or year, and closing the window by any means ask "修改内容未保存!
// 需要保存吗?" first; a note the file system refuses to store keeps the save button enabled and says
// "保存失败". Line breaks inside a note are kept in the file as "^r^n".
#pragma once

#include <optional>
#include <string>

#include "dwcontrol/datawindow_control.h"
#include "uo_xp_button.h"
#include "w_anc_xe.h"

class w_calendar_1 : public w_anc_xe {
  public:
    w_calendar_1();

    vt::StaticText* st_2;
    uo_xp_button* uo_2;  // close
    uo_xp_button* uo_1;  // save
    vt::MultiLineEdit* mle_record;
    vt::SingleLineEdit* sle_date;
    vt::StaticText* st_month;
    vt::DropDownListBox* ddlb_month;
    vt::StaticText* st_nextmonth;
    vt::StaticText* st_priormonth;
    vt::DropDownListBox* ddlb_year;
    vt::DataWindow* dw_calendar;
    vt::RoundRectangle* rr_1;

    bool ib_movein = false;
    static constexpr const char* is_getbackcolor0 = "15780518";
    static constexpr const char* is_getbackcolor1 = "15793151";
    static constexpr const char* is_mouseclickcolor = "2685455";
    static constexpr const char* is_mousemousecolor = "12381951";
    std::optional<std::string> is_mpriorobj = std::string();
    std::string is_ori_mcolor;
    std::string is_ori_color;
    std::string is_ori_border;
    std::string id_priorobj;  // the selected day cell's name ("" until the first selection)

    // ---- calendar arithmetic ----
    // 1 for a cell of the Sunday or Saturday column, -1 otherwise.
    static int of_checkweek(std::optional<int> ai_this);
    // "01".."12" for "一月".."十二月"; otherwise "不能识别的月份!" is shown and "Error" returned.
    static std::string wf_get_monthnum(const std::optional<std::string>& as_month);
    // "yyyy", "mm", "dd" or "yyyy/mm/dd" of the selected cell; "Error" when none or an empty one is selected.
    std::string of_get_date(const std::optional<std::string>& as_type) const;
    static std::string wf_get_cweekname(std::optional<vt::Date> as_date);
    // Days of the month; 0 when the texts name no month.
    static int wf_get_monthdays(const std::string& as_year, const std::string& as_month);
    // 0 (Sunday) to 6 (Saturday).
    static int wf_get_weekdays(vt::Date ad_date);

    // ---- notes ----
    static std::string wf_get_thisdayrecord(const std::string& as_date);
    void wf_read_record();
    // Asks about unsaved changes: 1 saved or nothing to save, -1 answered No (or the save failed).
    int wf_querysave();
    // Writes a note under its key; false (and nothing shown) when the file system refuses it.
    static bool storeNote(const std::string& key, const std::string& note);

    // The button actions, as the buttons' clicks run them.
    void saveClicked();
    void closeClicked();

  private:
    // The save: true when the note is stored (or there is no selected day, nothing to do: false).
    bool writeNote();
    void stepMonth(int direction);
    // Asks about a typed note (wf_querysave): true when none is left unsaved (saved, declined or none), false
    // when its save failed and the calendar must stay on its day.
    bool mayLeaveNote();
    std::string shownYear_, shownMonth_;  // the month on show, as the lists name it
    void loadNote(const std::string& note);
    bool closeAsked_ = false;
    bool loading_ = false;
};
