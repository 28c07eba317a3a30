// list_frame: the one frame of the record list windows. A pop-up window with an optional banner (the
// heading st_3 on a white band, the picture "BMP\BT_1.bmp" beside it), the rule gb_2, an optional second
// heading st_1, the list dw_1 read at open with the member's retrieval arguments, and one row of buttons
// under it. Each member is a settings record (list_frame_settings): a member that adds nothing is
// registered from its record alone (list_frame::registerMember); one with controls of its own derives
// from list_frame and adds them in its constructor.
//
// What the frame does for every member, on the list buttons (list_output.h):
//   query   the custom filter dialog on dw_1; `FilterOnly` narrows the rows already read, `Retrieve`
//           reads them again under the filter in force (a cancelled dialog then acts as a refresh); when
//           no row passes, the member's message and every row again;
//   presets buttons that set a fixed filter on the rows read; a filter stays in force across every
//           later read of dw_1 until a query replaces or clears it;
//   print   the print tool on dw_1, the print title on the member's title line (underlined unless the
//           member says not), the report title is_报表标题 on the other (underlined when the member
//           says so), the date and page line under it (without a row the member's message, by default
//           "无打印数据", or an empty print where the member has none);
//   export  the rows shown, in their order, as a workbook with the column heading texts (computed fields
//           such as totals and row numbers are not written; "无数据,不能导出" without a row, unless the
//           member saves an empty list too); a file that cannot be written is reported;
//   delete  exactly the current row, after the member's own check and the question, in one unit of work
//           (wf_delete_allowed, wf_delete_row), and the list read again;
//   row click makes the clicked row current (members that ask for it); a value of the wrong type typed
//           into a cell is refused with "数据类型不匹配" naming the column's number; exit closes the window,
//           which never asks anything on closing.
// The bracketed key names in the captions are text: the frame binds no key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "row_guard.h"
#include "window/window.h"

// A button of the row under the list, in creation (and tab) order.
struct list_frame_button {
    enum class Role {
        Own,     // the member wires it
        Query,   // the custom filter dialog
        Preset,  // sets `filter` on the rows read
        Delete,  // deletes the current row
        Print,   // cb_保存's role
        Export,  // cb_导入excel's role
        Exit,    // cb_退出's role
    };
    const char* name;
    const char* caption;
    int x;
    int width;
    Role role = Role::Own;
    const char* filter = nullptr;  // a preset's filter criteria ("" shows every row)
    int y = 0;                     // 0: the row's y
};

enum class list_query {
    FilterOnly,  // the rows read at open (or by the member) are only filtered
    Retrieve,    // every query reads the rows again
};

struct list_frame_settings {
    const char* className;
    const char* title;
    const char* banner = nullptr;   // st_3's text; null: no banner
    const char* heading = nullptr;  // st_1's text under the rule; null: none
    int headingWidth = 923;         // st_1's width
    int width = 4759;
    int height = 2548;
    vt::Rect grid{};  // dw_1
    int ruleY = 188;
    int buttonsY = 0;
    const char* dataObject = nullptr;
    std::vector<vt::Value> arguments{};  // dw_1's retrieval arguments at open
    bool center = true;
    list_query query = list_query::FilterOnly;
    const char* notFound = "没有找到指定条件的客户资料！\r\n现在重新显示所有客户资料！";
    const char* printTitle = nullptr;
    int printTitleLine = 1;                 // 1 or 2; the other line carries is_报表标题
    bool underlinePrintTitle = true;        // false: the print title line is not underlined
    bool underlineReportTitle = false;      // true: the line of is_报表标题 is underlined
    const char* printEmpty = "无打印数据";  // the message that refuses an empty print; null prints it
    bool exportEmpty = false;               // an empty list is saved as its column headers alone
    const char* exportEmptyText = nullptr;  // the member's own message refusing an empty export, or null
    bool rowClick = true;
    std::vector<list_frame_button> buttons{};
    const char* deleteQuestion = "是否真的删除当前行数据？";  // asked before a delete
};

class list_frame : public vt::Window {
  public:
    explicit list_frame(list_frame_settings settings);
    ~list_frame() override;

    // Registers a member that adds nothing to the frame under its class name.
    static void registerMember(const list_frame_settings& settings);

    vt::StaticText* st_3 = nullptr;
    vt::RectangleControl* r_1 = nullptr;
    vt::Picture* p_1 = nullptr;
    vt::GroupBox* gb_2;
    vt::StaticText* st_1 = nullptr;
    vt::DataWindow* dw_1;
    vt::CommandButton* cb_保存 = nullptr;
    vt::CommandButton* cb_导入excel = nullptr;
    vt::CommandButton* cb_退出 = nullptr;

    // The button of the row named `name`; null when the member has none.
    vt::CommandButton* button(std::string_view name) const;
    const list_frame_settings& settings() const { return settings_; }

    // Binds dw_1 and reads it with the current arguments; the filter in force stays.
    void wf_retrieve();
    // The retrieval arguments of every later read.
    void wf_set_arguments(std::vector<vt::Value> arguments) { arguments_ = std::move(arguments); }
    const std::vector<vt::Value>& wf_arguments() const { return arguments_; }

    void wf_query();
    void wf_preset(const char* filter);
    void wf_print();
    void wf_export();
    virtual void wf_delete();

  protected:
    // The member's check before the delete question; false refuses (the member shows why).
    virtual bool wf_delete_allowed(long row);
    // Writes the deletion of `row` inside the open unit of work: done; changed when nothing was written and
    // the member told why; failed when a statement failed (the frame tells it with the database's reason).
    // By default the row is deleted through dw_1's update settings.
    virtual money_result wf_delete_row(long row);

  private:
    list_frame_settings settings_;
    std::vector<vt::Value> arguments_;
    std::vector<vt::CommandButton*> buttons_;
};
