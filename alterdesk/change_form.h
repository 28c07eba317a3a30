// change_form: the entry form of a change record (owner transfer, plate change, cancellation, lay-up), on
// the numbered register frame.
// Opened with "" (or nothing) it adds a record: one new row with a proposed number, the server's time and
// the operator; opened with a record number it edits that record, whose number is then display-only. The
// heading tells the mode, and follows it: after a stored change of a record the form adds the next one. The
// pick button opens the form's vehicle finder; Esc asks as the leave button does, F5 saves, Enter moves on
// like Tab.
//
// The save follows the row: a new row takes the add path with its checks, a retrieved row the modify path.
// Everything one save writes (the register and the record) commits together or not at all. The number
// shown at opening is provisional: a new record whose number was left as proposed takes the next number of
// its series when it is stored; a number typed over it is kept when no record has it. After a stored new
// record the form is ready for the next one (a fresh number, the time and the operator). "Yes" to the
// leave question runs the same save and closes only when it stored the record.
#pragma once

#include <string>

#include "numbered_frame.h"

class change_form : public numbered_frame {
  public:
    // Saves the current row as the save button does; answers whether it was stored.
    bool wf_save(bool leaving = false);

  protected:
    // The frame's look of a change form (its banner, band, rule, and the leave button right of the save
    // button are the change forms' own: change_form fills them in), and what a change record adds.
    struct Look : numbered_frame::Look {
        const char* timeColumn;        // set to the server's time in a new row
        bool timeEditableOnModify;     // the time is display-only until the form is opened on a record
        bool proposesOperator = true;  // a new record starts with the operator's name
        // A stored record keeps its vehicle: opened on a record, its plate (车牌号) takes no input and the
        // finder is not offered.
        bool vehicleFixedOnModify = false;
    };
    explicit change_form(const Look& look);

    enum class Check { Passed, Refused, Failed };
    // The form's checks, in its order. `add`: the row is new.
    virtual Check wf_check(long row, bool add) = 0;
    // The register writes of the save, inside its unit of work after the record's write: 0 when done, 1
    // when refused with the form's own message, -1 when a statement failed.
    virtual long wf_register(long row, bool add) = 0;

    // Shows a refusal of the checks under "提示".
    static void tip(const std::string& text);
    // A refusal of the checks for what `column` holds: the message under "提示", then the keyboard in that
    // field (entry_refuse).
    void refuse(const char* column, const std::string& text);
    // Null or the empty string.
    static bool blank(const vt::Value& v);
    // The record number is empty: null, or blanks only.
    bool numberBlank(long row) const;
    // The duplicate check of a new record: a number other than the proposed one is refused with
    // "<column>数据重复，请重新输入!....." when a record has it.
    Check wf_check_duplicate(long row, bool add);
    // The plate of the record (column 车牌号): refused when empty or carried by no registered vehicle.
    Check wf_check_plate(long row);
    // The checks of a cancellation or lay-up, in their order: the plate, the number, the operator, the
    // time, and for a new record the duplicate number.
    Check wf_check_record(long row, bool add, const char* numberEmpty, const char* timeEmpty);
    // Counts the register rows carrying `plate` into `count`; false when the count failed.
    static bool wf_count_plate(const vt::Value& plate, long& count);
    std::string operatorName() const;

    std::string is_key;  // the record number the form was opened with; empty in add mode

  private:
    static numbered_frame::Look frameLook(numbered_frame::Look look);
    // A new row with the proposed number, the server's time and the operator.
    void wf_new_row();
    // The fields as the mode has them: the time editable and the vehicle fixed on a record.
    void wf_modify_mode(bool modify);

    Look look_;
};
