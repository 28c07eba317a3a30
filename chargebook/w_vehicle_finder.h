// w_vehicle_finder: the vehicle finder pop-up every finder of the system is made from. It lists the
// vehicles of the register that are not laid up (dw_cheliang_list), narrows the list to the owners or
// plates that contain a typed text, and on OK (or a double-click on the list, or Enter on it) hands the
// current vehicle over as its finder_handover says, then closes. It opens with the keyboard in the list,
// on the whole list with the search box empty, unless its class presets a text (what a modal finder's
// opener hands over through popwindowreturn, or the plate the fee bill holds): a finder opened preset
// opens on its own search of that text: the text in the search box, the option of its column chosen, the
// rows containing it sorted by that column, row 1 current. A finder class names its title, its size, its
// hand-over and its preset, if any.
//
// Tab runs the search box, 检索, the list, 确定 and 取消, and from 取消 back to the search box; the two
// options are chosen by a click.
//
// The search is the finders' search (framekit/finder_search.h): Latin letters in any case ("b123" finds
// "粤B123"), "%" and "_" wildcards as in the vehicle search boxes (a quote or "\" is an ordinary
// character). Each search filters every retrieved row, sorts by the searched column and makes its first
// row the current row. The current row is always the one row lit (the list's setCurrentRowLit), from the
// opening on: after a search, a move, a sort by a heading, the row OK, Enter on the list and a
// double-click take is the row the clerk sees lit. Esc is 取消.
//
// A finder holds a search, never a record: a second open starts it afresh for the window it is opened
// from, whatever was typed into the search field.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "finder_handover.h"
#include "uo_commandbutton.h"
#include "w_autosize_other.h"
#include "wfc_u_dw.h"

class w_vehicle_finder : public w_autosize_other {
  public:
    vt::CommandButton* cb_3;  // cancel
    vt::CommandButton* cb_2;  // OK
    wfc_u_dw* dw_1;
    uo_commandbutton* cb_1;  // search
    vt::SingleLineEdit* sle_1;
    vt::RadioButton* rb_2;  // plate
    vt::RadioButton* rb_1;  // owner
    vt::GroupBox* gb_1;

    bool holdsUserInput() const override { return false; }

  protected:
    // What the finder opens searched for: a search kind ("车号尾数" the plate, "车主姓名" the owner; any
    // other kind, or an empty text, opens on the whole list) and its text.
    struct Preset {
        std::string kind;
        std::string text;
    };

    explicit w_vehicle_finder(std::unique_ptr<finder_handover> handover);
    // The opening's preset, asked before the list is read (the read is its search): by default none.
    virtual Preset of_preset() { return {}; }

  private:
    // Shows the rows whose `column` contains `text`, sorted by it, the first one current: what a search
    // shows, without the search's focus and message.
    void of_filter(std::string_view column, std::string_view text);
    void wf_search();
    void wf_ok();

    std::unique_ptr<finder_handover> handover_;
};
