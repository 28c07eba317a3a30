// numbered_form: the register forms on the numbered register frame whose grid may hold several records
// (the accident form, the claim form, the mortgage registration and repayment forms). Opened with "" it
// prepares one new record with a proposed number; opened with a key (an accident number, a plate) it
// retrieves the records of that key. The heading st_3 shows the mode. Esc asks as the leave button does, F5
// saves, Enter moves on like Tab, and pb_1 opens the form's vehicle finder, which writes the picked vehicle
// into the current row.
//
// Numbers are the highest stored whole number plus one, at least five digits wide ("00001", "00042",
// "100000"); a stored number that is not a whole number is skipped. Every save checks each new or changed
// row, not only the current one: a new row needs a plate that the vehicle register knows and a number
// (when given) that no other record has; a retrieved row needs its plate and a number, again one that no
// other record has. A new row that still holds the number proposed at open is given the next free number,
// under the series' lock, when it is written. The rows are written in one transaction; a failed save keeps
// what was typed. "Yes" on leaving runs the same save and stays open when it fails.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "numbered_frame.h"
#include "value/value.h"

class numbered_form : public numbered_frame {
  public:
    vt::CommandButton* cb_2;  // leave

    // The key the form was opened with: "" for a new record, else the retrieval argument.
    std::string is_编号;

    // Runs the save of cb_3; answers whether the rows were stored.
    bool wf_save();

    // Asked to show another key while open: takes `key` when the form holds nothing the clerk typed,
    // else keeps its mode, key and rows.
    void of_retarget(const std::string& key);
    // Whether the rows hold anything beyond what the form itself prepared.
    bool of_holds_typing() const;

    // The bar-code functions every form of this kind carries.
    static std::string f_barcode2string(const vt::Value& barcode);
    static vt::Value check_digit(const vt::Value& barcode);

  protected:
    // The frame's look of a form (its heading and band are the kind's own, numbered_form fills them in;
    // the leave button is cb_2, numbers have five digits at least), and what the row checks use.
    struct Look : numbered_frame::Look {
        const char* plateColumn;
        // The refusals: an empty plate in a new and in a retrieved row, an empty number, a number in use.
        const char* addPlateEmpty;
        const char* modifyPlateEmpty;
        const char* numberEmpty;
        const char* numberInUse;
    };
    explicit numbered_form(const Look& look);

    // Fills a new row as the form prepares it (the number, and what a form adds to it); answers the
    // values set, so that they do not count as typed.
    virtual std::vector<std::pair<std::string, vt::Value>> wf_prepare(long row);
    // Runs after the mode was chosen at open ("" or a key).
    virtual void wf_opened(bool addMode) {}
    // After a successful save: the registration form starts over, the repayment form keeps its rows.
    virtual void wf_saved() {}
    bool addMode() const { return is_编号.empty(); }
    // One new row prepared for the next record.
    void wf_fresh_row(bool numbered);

  private:
    static numbered_frame::Look framed(numbered_frame::Look look);
    void wf_open(const std::string& key);
    // The checks of one row; shows the refusal and answers false when one refuses or a count fails.
    bool wf_check_row(long row, bool added);
    // Gives the new rows that still hold the proposal the next free number, writes and commits.
    bool wf_write();
    // Runs the checks and the write; tells a failed write with the form's message.
    bool wf_store(bool leaving);

    Look look_;
    std::vector<std::pair<std::string, vt::Value>> prepared_;
};
