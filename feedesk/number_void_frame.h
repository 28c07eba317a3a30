// number_void_frame: the voiding windows of the fee desk's documents. A member of the list frame over the
// documents of one void state (rb_1 in force, rb_2 void, read with that state as the list's argument),
// with a number box and the buttons 作废 (cb_1) and 取消作废 (cb_2), which void or restore the document
// whose number is typed (text that is no number reads as 0) through the member's wf_void; the message
// follows the outcome of its unit of work. The delete purges only a void document, the member writing
// what belongs to it (wf_delete_row); the list's cells are display-only.
#pragma once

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
    const char* emptyText = nullptr;  // null: an empty box reads as 0
};

class number_void_frame : public list_frame {
  public:
    number_void_frame(list_frame_settings list, number_void_settings settings);

    vt::RadioButton* rb_1;
    vt::RadioButton* rb_2;
    vt::StaticText* st_2;
    vt::SingleLineEdit* sle_number;  // named as the settings say
    vt::CommandButton* cb_1;         // void
    vt::CommandButton* cb_2;         // restore

    // Voids (restore = false) or restores the document of the number typed.
    void wf_zuofei(bool restore);
    // Lists the documents of one void state: 0 in force, 1 void.
    void wf_list(int state);

  protected:
    // Voids or restores document `number` in one unit of work: 0 done, 100 no document of that number is in
    // the state the action changes, -1 failed (rolled back).
    virtual int wf_void(long number, bool restore) = 0;
    bool wf_delete_allowed(long row) override;

  private:
    number_void_settings voids_;
};
