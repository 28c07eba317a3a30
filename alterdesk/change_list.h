// change_list: the list windows of the change records and of the cancelled vehicles. One design: a banner
// with the list's title, a display-only grid of one table, and a row of buttons under it: query through the
// custom filter dialog, print through the print tool, export as a workbook and exit; the views add modify
// (the current record in its entry form, also on a double-click) and delete (exactly the row shown, by its
// record number, after a question); single members add one action of their own. The bracketed key names
// in the captions are text: no key is bound. Every action that changes the table reads the grid again,
// under the filter of the last query.
#pragma once

#include <optional>
#include <string>

#include "dwcontrol/datawindow_control.h"
#include "row_guard.h"
#include "window/window.h"

class change_list : public vt::Window {
  public:
    struct Look {
        const char* className;
        const char* title;    // the window's title and st_1's text
        const char* heading;  // st_3's text
        const char* dataObject;
        int width;
        int height;
        int gridHeight;
        int buttonsY;
        const char* queryCaption;   // cb_查询
        const char* modifyCaption;  // cb_修改, null in a read-only list
        const char* deleteName;     // the delete button's control name, null without one
        const char* deleteCaption;
        const char* printCaption;          // cb_保存
        const char* form;                  // the entry form modify opens
        const char* keyColumn;             // the record number handed to it
        const char* printTitle;            // the report's second title; null: the window's title at the click
        const char* noData;                // the query's message when nothing is left
        bool rowClicks;                    // a click makes the row current
        const char* actionName = nullptr;  // the member's own action button, if any
        const char* actionCaption = nullptr;
        bool actionFirst = false;  // first in the row (else after delete)
        // The record that put its vehicle into the state it is in cannot be deleted (nothing would be left
        // to undo that state from); older records of the vehicle can. Null: every record deletes.
        const char* heldTable = nullptr;    // the record table
        const char* heldTime = nullptr;     // its time column: the latest record of a plate holds the state
        const char* heldState = nullptr;    // the register condition of a vehicle in that state
        const char* heldMessage = nullptr;  // the refusal, under "提示"
    };
    explicit change_list(const Look& look);

    vt::RectangleControl* r_1;
    vt::StaticText* st_3;
    vt::Picture* p_1;
    vt::GroupBox* gb_2;
    vt::StaticText* st_1;
    vt::DataWindow* dw_1;
    vt::CommandButton* cb_查询;
    vt::CommandButton* cb_修改 = nullptr;
    vt::CommandButton* cb_delete = nullptr;  // cb_1 or cb_删除, as the list names it
    vt::CommandButton* cb_action = nullptr;  // the member's own action
    vt::CommandButton* cb_保存;
    vt::CommandButton* cb_导入excel;
    vt::CommandButton* cb_退出;

    // The no-data messages of the query.
    static constexpr const char* kNoDataA = "没有找到指定条件的数据！\r\n现在重新显示所有数据资料！";
    static constexpr const char* kNoDataB = "没有找到指定条件的数据资料！\r\n现在重新显示所有数据资料！";
    static constexpr const char* kNoDataC = "没有找到指定条件的客户资料！\r\n现在重新显示所有客户资料！";

  protected:
    // A button in the row under the grid, placed after the ones before it.
    vt::CommandButton* button(const char* name, const char* caption, int width = 370);
    // Reads the grid again under the filter of the last query.
    void wf_retrieve();
    // Deletes `row` from the table in the open unit of work that `earlier` (what the action wrote before
    // it) leaves done, and ends that unit of work as list_delete_end does: committed, or rolled back with
    // a failure told in one box.
    void wf_delete_row(long row, money_result earlier = money_result::done());

  private:
    void wf_query();
    void wf_modify();
    void wf_delete();
    // The record of `row` is the latest of a vehicle in the held state (or that could not be told, the
    // reason told in its box).
    bool wf_holds_state(long row);
    // The same, read in the open unit of work; empty when a statement failed (its reason in SQLErrText).
    std::optional<bool> wf_holds_state_now(long row);
    // The deletion of `row` under its records' lock, refused as changed meanwhile when the record has come
    // to hold its vehicle's state since the check before the question.
    money_result wf_remove_unheld(long row);
    void wf_print();
    void wf_export();

    Look look_;
    int nextX_ = 73;
};

// Registers the lists that are this design alone under their class names.
void register_change_lists();
