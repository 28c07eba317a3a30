// mortgage_list: the four list windows of the mortgages, one class registered under each member's name.
// A display-only grid (dw_1) of every registration or every repayment in number order, under the banner
// with the window's title. Every member filters through the custom filter dialog, hands the rows shown to
// the print tool and exports them as a workbook. The modify lists ("_view") also open the entry form on
// the current row's plate (a double-click does the same; the form reads the list again when it closes)
// and delete the current row after a question, exactly that row. The repayment lists also preview one
// slip for every repayment of the table ("[F5] 打印详细").
#pragma once

#include <memory>
#include <string>

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

class mortgage_list : public vt::Window {
  public:
    struct Member {
        const char* className;
        const char* title;
        const char* grid;        // data object of dw_1
        const char* form;        // the entry form of a modify list, else null
        const char* printTitle;  // the title the print tool prints
        bool slips;              // holds the slip print cb_1 and dw_print
        const char* notFound;    // the message of a query that leaves no row
    };
    // The four members, for registration by name.
    static const Member kMembers[4];

    vt::StaticText* st_3;
    vt::StaticText* st_1;
    vt::Picture* p_1;
    vt::GroupBox* gb_2;
    vt::RectangleControl* r_1;
    vt::DataWindow* dw_1;
    vt::DataWindow* dw_print = nullptr;
    vt::CommandButton* cb_查询;
    vt::CommandButton* cb_修改 = nullptr;
    vt::CommandButton* cb_删除 = nullptr;
    vt::CommandButton* cb_1 = nullptr;
    vt::CommandButton* cb_保存;
    vt::CommandButton* cb_导入excel;
    vt::CommandButton* cb_退出;

    explicit mortgage_list(const Member& member);

    void wf_query();
    void wf_modify();
    void wf_delete();
    void wf_print();
    void wf_print_slips();
    void wf_export();

  private:
    bool modifyList() const { return member_.form != nullptr; }

    Member member_;
};
