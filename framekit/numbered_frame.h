// numbered_frame: the frame of the register forms whose records carry a number of their own series (the
// change records, the accidents and claims, the mortgage registrations and repayments). One free-form grid
// dw_1 under a banner; opened with "" the form is in add mode, opened with a key it retrieves the records
// of that key, and the heading st_3 tells which. Esc asks as the leave button does, F5 saves, Enter moves on
// like Tab (or back to the first column from a given column on), a value that does not fit its column is
// refused with the column's position, and pb_1 opens the form's vehicle finder. A form opened on a key reads
// its list again when it closes.
//
// Numbers are the highest stored whole number of the series plus one, at least as wide as the series
// ("00001", "100000"); stored values that are not whole numbers are skipped. The number proposed in a new
// row is provisional: a row that still holds it when it is stored takes the series' next free number under
// the series' lock. What the form's messages, refusals and register writes are stays with each form.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "dwcontrol/datawindow_control.h"
#include "sql/transaction.h"
#include "window/window.h"

class numbered_frame : public vt::Window {
  public:
    vt::PictureButton* pb_1;
    vt::DataWindow* dw_1;
    vt::CommandButton* cb_3;      // "[F5]保存"
    vt::CommandButton* cb_leave;  // "[ESC]放弃", under the control name the form gives
    vt::StaticText* st_3;
    vt::Picture* p_1;
    vt::GroupBox* gb_2;
    vt::GroupBox* gb_1;
    vt::RectangleControl* r_1;

    // The next number of the series in `column` of `table` (the program's own names), at least `width`
    // digits; null when it could not be read.
    static std::optional<std::string> nextNumber(vt::Transaction& tx, std::string_view table,
                                                 std::string_view column, int width = 5);
    // The number proposed for a new record; the series' first number when the series cannot be read.
    std::string wf_get_code();

  protected:
    // The window of a form: the forms built on the frame derive their own look from it, adding what is
    // theirs, and fill in what every form of their kind shares (the members left null, empty or 0 below: a
    // lay-up form takes its series, captions and finder from the lay-up, a change form its banner).
    struct Look {
        const char* className;
        const char* title;
        int width;
        int height;
        const char* dataObject;
        const char* table = nullptr;         // the record table: its number series
        const char* numberColumn = nullptr;  // the record number
        int numberWidth = 5;                 // digits of the series
        const char* finder = nullptr;        // opened by pb_1
        const char* list;                    // read again when a form opened on a key closes
        const char* addCaption = nullptr;
        const char* modifyCaption = nullptr;
        const char* leaveName = "cb_2";  // the control name of the leave button
        vt::Rect pick;                   // pb_1
        vt::Rect grid;                   // dw_1
        vt::Rect frame;                  // gb_1
        vt::Rect banner{};               // p_1
        vt::Rect heading{};              // st_3
        vt::Rect band{};                 // r_1
        int lineY = 0;                   // gb_2, across the window
        int lineHeight = 0;
        int saveX;  // cb_3
        int leaveX = 0;
        int buttonsY;
        int enterToFirst = 0;     // Enter on this column or later goes to column 1 (0: never)
        bool plainBand = false;   // the band without an outline and the frame's caption in navy
        bool quietRetry = false;  // a number taken meanwhile is retried without the data window's report
    };
    explicit numbered_frame(const Look& look);

    // Shows the mode for `key` in the heading: true for add mode (""). A form once shown on a record reads
    // its list again when it closes, whatever mode it ends in.
    bool wf_show_mode(const std::string& key);
    // The number proposed in the current new row; empty when none is.
    const std::string& proposed() const { return proposed_; }
    void setProposed(std::string number) { proposed_ = std::move(number); }
    // Stores the form's rows in one unit of work and commits it; rolls back and answers false when any step
    // fails. `write` writes the rows and answers whether all of it succeeded. When `numbered` > 0, that row
    // still holds the proposal: it is given the series' next free number under the series' lock first, and
    // `write` runs again under the following number while the number proves taken.
    bool wf_store_rows(long numbered, const std::function<bool()>& write);
    // Opens the save's unit of work under the series' lock, before its checks read: a number found free,
    // the vehicle found in the register, stay so until the rows are stored, and a desk saving the same
    // number meanwhile is waited for and then seen. A check that refuses rolls back before it tells the
    // clerk (wf_refuse), so that no desk waits on a message box. False when the lock could not be taken.
    bool wf_lock_series();
    // Ends the save's unit of work, then refuses with `text` and puts the keyboard on `column`.
    void wf_refuse(const char* column, const std::string& title, const std::string& text);
    // The form's one message for a save that failed: "数据保存失败！", or "保存失败" when the clerk is
    // leaving, with the database's reason beneath it (the data windows' own reports were held back by
    // wf_store_rows).
    static void wf_tell_failure(bool leaving);
    // "数据保存成功！".
    static void wf_tell_saved();
    // The leave question on every way out of the form (entry_leave_question): Yes runs `save`, and the
    // form closes when it stored the rows. The leave button closes the form through it.
    void wf_leave_with(std::function<bool()> save);

  private:
    Look look_;
    std::string proposed_;
    bool numbering_ = false;
    bool shownOnRecord_ = false;
};
