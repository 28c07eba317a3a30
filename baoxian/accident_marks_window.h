// accident_marks_window: the claim-voucher and compensation windows, one frame. The window lists the
// cases of its stage; the clerk sets a moment in the date and time pickers and marks cases (an amount
// entered, a box ticked), each mark stamping the pickers' moment on its row, and saves the marks in one
// unit of work (accident_stage_submit). Its messages are titled "数据". Every way out (the exit button, Esc,
// the close box) asks the leave question while a mark is unsaved; Yes saves the marks.
#pragma once

#include "accident_stage_row.h"
#include "dwcontrol/datawindow_control.h"
#include "pfc_picture_command_button.h"
#include "uo_comctl_datetime.h"
#include "window/window.h"

struct AccidentMarks {
    const char* className;
    const char* title;
    int width, height;
    AccidentStage stage;
    const char* dataObject;
    const char* statusName;   // the control of "当前状态："
    const char* note;         // the operating note above the list, or null
    const char* pickerLabel;  // the pickers' label
    const char* markColumn;   // a change of this column marks the row ...
    const char* markValue;    // ... when it changes to this value (null: to any value)
    const char* stampColumn;  // and stamps the pickers' moment here
};

class accident_marks_window : public vt::Window {
  public:
    vt::StaticText* st_7;
    vt::StaticText* st_status;
    vt::StaticText* st_note = nullptr;
    vt::DataWindow* dw_1;
    vt::StaticText* st_1;
    uo_comctl_datetime* uo_1;  // date
    uo_comctl_datetime* uo_2;  // time of day
    vt::CommandButton* cb_1;
    pfc_picture_command_button* cb_exit;

  protected:
    explicit accident_marks_window(const AccidentMarks& marks);
};
