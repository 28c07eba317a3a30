// w_code_table: the code-table window. One editable grid over a whole code table and four buttons (add,
// save, delete, close). Every code-table window of the system is this frame opened under its own class
// name with its own settings (code_tables.h): title, grid, a few sizes, and which save and delete it uses.
//
// Saves: the checked save tests every new or changed row for an empty or repeated code and name before it
// writes; the plain save writes as it stands; the reporting save also says when the write failed. Deletes
// ask first (the guarded delete refuses on an empty grid); a Yes writes the deletion together with the
// other pending edits, after the checked save's tests where the window has them. Nothing typed is lost on a
// No or on a failure: the grid then stays as it was. 关闭 (Esc too) and every other way out ask the leave
// question while a row typed is unsaved; Yes saves as 保存 does.
#pragma once

#include <string>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

enum class CodeTableSave { Checked, Plain, Reporting };
enum class CodeTableDelete { Confirmed, Guarded };

// What the checked save tests: the grid's code and name columns, the four messages and the table the two
// counts read.
struct CodeTableChecks {
    std::string codeColumn;
    std::string nameColumn;
    std::string emptyCode;
    std::string emptyName;
    std::string repeatedCode;
    std::string repeatedName;
    std::string table;
};

// Positions and sizes in layout units; the defaults are the fee standards window's.
struct CodeTableLayout {
    int width = 2994, height = 1760;
    int gridX = 59, gridY = 288, gridWidth = 2752, gridHeight = 1064;
    int buttonsY = 1516;
    int buttonX[4] = {658, 965, 1266, 1573};
    int headingX = 23, headingWidth = 654, headingHeight = 88;
    int pictureX = 910, pictureWidth = 2240;
    int frameX = 23, frameWidth = 2821, frameHeight = 1180;
    int bandWidth = 1248;
};

struct CodeTableSettings {
    std::string className;
    std::string title;
    std::string dataObject;
    CodeTableSave save = CodeTableSave::Checked;
    CodeTableDelete del = CodeTableDelete::Guarded;
    CodeTableChecks checks;  // for the checked save only
    CodeTableLayout layout;
};

class w_code_table : public vt::Window {
  public:
    vt::DataWindow* dw_1;
    vt::CommandButton* cb_1;  // add
    vt::CommandButton* cb_4;  // save
    vt::CommandButton* cb_5;  // delete
    vt::CommandButton* cb_6;  // close
    vt::DataWindow* dw_print;
    vt::StaticText* st_3;
    vt::Picture* p_1;
    vt::GroupBox* gb_2;
    vt::GroupBox* gb_1;
    vt::GroupBox* gb_4;
    vt::RectangleControl* r_1;

    explicit w_code_table(CodeTableSettings settings);

    const CodeTableSettings& settings() const { return settings_; }

  private:
    void wf_add();
    // Saves the rows typed; answers whether nothing is left unsaved.
    bool wf_save();
    void wf_delete();
    // The checked save's tests over every new or changed row but `skip` (a row about to be deleted), in
    // row order. False after a message: the offending row is then current.
    bool wf_check_rows(long skip = 0);
    // Rows of the table other than the row's own stored copy holding `value` in `column`; -1 when the
    // count failed (reported).
    long storedCount(long row, const std::string& column, const std::string& value);
    // Other rows of the grid but `skip` holding `value` in `column`.
    long gridCount(long row, long skip, const std::string& column, const std::string& value);

    CodeTableSettings settings_;
};

// Shows the database's error for a failed statement of a code-table window and rolls its work back.
void code_table_report_failure(vt::Transaction& tx);
