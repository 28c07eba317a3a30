// number_void_frame: the windows that void documents by a typed number, and take the void back. A member
// of the list frame over the documents of one void state (rb_1 in force, rb_2 void, read with that state
// as the list's argument), with a number box and the buttons 作废 (cb_1) and 取消作废 (the restore button,
// cb_2 unless the member names it otherwise), which void or restore what the typed number (its blanks
// trimmed) names through the member's wf_void, each action one unit of work; the message follows its
// outcome. The delete purges only a void document, the member writing what belongs to it (wf_delete_row),
// after the member's own refusal while the documents in force are shown, if it has one; the list's cells
// are display-only. The purge states the state it expects (the key of the row and bz_zuofei = 1, in the
// list's update table): a row another desk restored meanwhile is left alone and the clerk is told
// (row_guard.h). After an action the list is read again for the radio button checked (or back to the
// documents in force, when the member says so: after every action, or after a restore only).
#pragma once

#include <string>

#include "list_frame.h"

struct number_void_settings {
    const char* heading;   // st_1
    const char* label;     // st_2, the number box's label
    const char* box;       // the number box's name
    const char* notFound;  // a void of a number that no document in force carries
    const char* notVoid;   // a restore of a number that no void document carries
    bool backToInForce;  // after a void or restore: the list in force with rb_1 checked; else the state shown
    const char* emptyTitle =
        nullptr;  // an empty box refused under this title with emptyText, nothing else done;
    const char* emptyText = nullptr;          // null: the member judges an empty number
    const char* restored = "作废成功!";       // a restore done
    const char* voidFailed = "作废失败!";     // a void that failed (rolled back)
    const char* restoreFailed = "作废失败!";  // a restore that failed (rolled back)
    const char* restoreButton = "cb_2";
    // The delete's refusal while the documents in force are shown, or null to judge the row's flag only.
    const char* inForceDeleteRefusal = nullptr;
    bool restoreBackToInForce = false;  // after a restore only: the list in force with rb_1 checked
    const char* key = "id";             // the list's key column, also its name in the update table
};

class number_void_frame : public list_frame {
  public:
    number_void_frame(list_frame_settings list, number_void_settings settings);

    // The outcomes of wf_void.
    static constexpr int kVoidDone = 0;
    static constexpr int kVoidMissing = 100;
    static constexpr int kVoidFailed = -1;
    static constexpr int kVoidReported = -2;  // failed, rolled back, and the member has shown why
    static constexpr int kVoidChanged = -3;   // the document left the state the list showed: nothing done

    vt::RadioButton* rb_1;
    vt::RadioButton* rb_2;
    vt::StaticText* st_2;
    vt::SingleLineEdit* sle_number;  // named as the settings say
    vt::CommandButton* cb_1;         // void
    vt::CommandButton* cb_2;         // restore, named as the settings say

    // Voids (restore = false) or restores the document of the number typed.
    void wf_zuofei(bool restore);
    // Lists the documents of one void state: 0 in force, 1 void.
    void wf_list(int state);
    // The delete of the current row, refused while the documents in force are shown if the member says so.
    void wf_delete() override;

  protected:
    // Voids or restores what `number` (the box's text, blanks trimmed) names in one unit of work: kVoidDone,
    // kVoidMissing (nothing of that number is in the state the action changes), kVoidFailed or kVoidReported.
    virtual int wf_void(const std::string& number, bool restore) = 0;
    // A document number typed: text that is no number reads as 0.
    static long wf_number(const std::string& number);
    bool wf_delete_allowed(long row) override;
    // The purge of the void document of the row: deleted by its key while still void, else the clerk is
    // told the row changed (changed). Members that purge more call it first, inside the same unit of work.
    money_result wf_delete_row(long row) override;

  private:
    number_void_settings voids_;
};
