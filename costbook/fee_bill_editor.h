// fee_bill_editor: the fee bill editor, one window design behind the fee bill windows that enter a bill in a
// header form and a grid of fee lines (w_cheliang_feiyong_dengji_new, the menu's editor, its test variant
// w_cheliang_feiyong_dengji_new_test, the entry form w_cheliang_feiyong_dengji_new5 and the larger design
// editor w_cheliang_feiyong_dengji_new_design). A variant names its title, size and layout and its save
// policy (fee_bill_save.h); everything else is this class.
//
// Opened with an empty string it starts a new bill ("结算登记录入"): the header shows a provisional number
// of the operator's day, the server time and the maker; the save takes the final number. Opened with a
// bill number it shows that bill for modification ("结算登记修改"): the header can be changed, the lines
// are only shown, and the vehicle cannot be exchanged (its postings are made).
//
// A new bill's lines: "增加费用" adds a line for the header's plate, which recalculates as fee_bill_form.h
// says; "删除费用" removes a line from the grid only.
// The vehicle finder (pb_1) fills the header of the editor that opened it and empties the lines.
//
// The save checks plate and lines (and a variant's payment rule) before anything is written, asks whether
// to print, writes the bill in one unit of work (fee_bill_save) and prints only after the commit; a new
// bill then starts the next one, a modification closes the editor and refreshes the fee bill list. Every way
// out (取消 and Esc, the close box, the frame's exit) asks the leave question while the header or a line
// typed is unsaved; Yes saves as 保存 does and leaves once it is stored.
#pragma once

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "fee_bill_save.h"
#include "window/window.h"

struct fee_bill_layout {
    std::string title;
    vt::Rect window, gb_1, dw_main, pb_1, st_1, dw_detail, shl_1, shl_2, cb_3, cb_1, cb_4;
};

class fee_bill_editor : public vt::Window {
  public:
    vt::StaticText* st_2;
    vt::DataWindow* dw_print;
    vt::PictureButton* pb_1;
    vt::DataWindow* dw_detail;
    vt::CommandButton* cb_1;  // print
    vt::StaticHyperLink* shl_2;
    vt::StaticHyperLink* shl_1;
    vt::StaticText* st_1;
    vt::CommandButton* cb_4;  // cancel
    vt::DataWindow* dw_main;
    vt::GroupBox* gb_1;
    vt::CommandButton* cb_3;  // save

    std::string is_收费编号;

    // The layouts of the editor (w_cheliang_feiyong_dengji_new), of the entry form (_new5) and of the
    // design editor (_new_design).
    static const fee_bill_layout& editorLayout();
    static const fee_bill_layout& entryFormLayout();
    static const fee_bill_layout& designLayout();

    // True while the editor holds a new bill.
    bool newBill() const;

    fee_bill_editor(const char* className, const fee_bill_layout& layout, fee_bill_policy policy);

  private:
    void wf_open();
    void wf_pick_vehicle();
    void wf_add_line();
    void wf_delete_line();
    void wf_print();
    // Saves the bill; answers whether it is stored. `leaving`: the leave question's Yes, after which the
    // editor closes rather than starting the next bill.
    bool wf_save(bool leaving = false);
    void wf_close();
    std::string headerMode() const;

    fee_bill_policy policy_;
};
