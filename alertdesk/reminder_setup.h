// The reminder settings forms: one row per reminder kind (a check box for its on/off flag, a box for its
// number of days, for kind 105 the year, inside a hint text), an optional box for opening the reminder
// board at start-up, a save and a cancel button. The three settings windows are this form with their own
// rows, texts and places.
//
// The form loads through f_b_tx. A save writes every row of the form in one transaction (an empty box as
// 0) and reports by the outcome of the commit; only after a successful commit are the flag globals set,
// the start-up keys written and the frame raised. [ESC]放弃 (Esc too) and every other way out ask the leave
// question while a box or tick differs from what was loaded or saved; Yes saves.
#pragma once

#include <vector>

#include "entry_boxes.h"
#include "host_services.h"
#include "platform/platform.h"
#include "window/window.h"

// setup.ini: the value the start-up key of the reminder board (vt::kReminderBoardAtStart) had when a
// settings window opened, which nothing reads.
inline constexpr vt::Setting kAutoTixing{"setup.ini", "auto_message", "autotixing", "0"};

class reminder_setup {
  public:
    struct Row {
        long id;
        const char* cbx;
        const char* label;
        const char* em;
        bool year;  // four digits, else two
        const char* st;
        const char* hint;
        const char* flagGlobal;
        const char* numberGlobal;
        vt::Rect cbxAt, emAt, stAt;
    };
    struct Layout {
        std::vector<Row> rows;
        const char* startupBox;  // null: the form has no start-up box
        vt::Rect startupAt;
        vt::Rect saveAt, cancelAt, groupAt;
        const char* boxFace;  // face of the check boxes, number boxes and the year hint
    };

    struct Line {
        vt::CheckBox* cbx;
        vt::EditMask* em;
        vt::StaticText* st;
    };
    std::vector<Line> lines;
    vt::CheckBox* startup = nullptr;
    vt::CommandButton* cb_3;
    vt::CommandButton* cb_2;
    vt::GroupBox* gb_1;

    // The row of kind `id` (101 to 111) with its controls' names, label, hint and globals, placed at the
    // given rectangles; `label` and `hint` replace the kind's usual texts when given.
    static Row kindRow(long id, vt::Rect cbxAt, vt::Rect emAt, vt::Rect stAt, const char* label = nullptr,
                       const char* hint = nullptr);

    // Places the form's controls on `w` and wires its events; `w` runs wf_load when it opens.
    reminder_setup(vt::Window* w, const Layout& layout);

    void wf_load();
    // Saves every row; answers whether the commit succeeded.
    bool wf_save();

  private:
    vt::Window* w_;
    const Layout& layout_;
    int ii_show_ = 0;
    entry_boxes boxes_;  // the ticks and boxes as loaded or saved
};
