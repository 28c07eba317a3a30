// w_vehicle_finder: the vehicle finder pop-up every finder of the system is made from. It lists the
// vehicles of the register that are not laid up (dw_cheliang_list), narrows the list to the owners or
// plates that contain a typed text, and on OK (or a double-click on the list, or Enter on it) hands the
// current vehicle over as its finder_handover says, then closes. It opens with the caret in its search
// box, which holds the plate the form holds (typed or stored), so that Enter searches for it. A finder class
// names its title, its size and its hand-over; one that pre-selects vehicles when it opens adds an open
// script of its own, which runs after this one.
//
// The search ignores the case of Latin letters ("b123" finds "粤B123"); "%" and "_" keep their wildcard
// meaning, as in the vehicle search boxes (a quote or "\" is an ordinary character). Each search filters
// every retrieved row, sorts by the searched column and makes its first row the current row. The current
// row is always the one row lit, from the opening on (after a search, a move, a sort by a heading): the
// row OK, Enter on the list and a double-click take is the row the clerk sees lit. A finder opened preset
// to a text shows what its search of that text shows. Esc is 取消.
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

    // The filter that keeps the rows whose `column` matches `text` anywhere, Latin letters in any case.
    static std::string containsFilter(std::string_view column, std::string_view text);
    // Shows the rows whose `column` contains `text`, sorted by it, the first one current: what a search
    // shows, without the search's focus and message.
    void of_filter(std::string_view column, std::string_view text);
    // The opening pre-selection by a search kind: "车号尾数" narrows to the plates, "车主姓名" to the
    // owners that contain `text`, as a search of it does; false (the list left whole) for any other kind.
    bool of_prefilter(std::string_view kind, std::string_view text);

  protected:
    explicit w_vehicle_finder(std::unique_ptr<finder_handover> handover);
    // The last step of the opening, once the list is retrieved: a finder that pre-selects vehicles does
    // it here.
    virtual void of_preselect() {}

  private:
    void wf_search();
    void wf_ok();

    std::unique_ptr<finder_handover> handover_;
};
