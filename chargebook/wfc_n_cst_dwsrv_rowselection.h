// wfc_n_cst_dwsrv_rowselection: row highlighting for a wfc_u_dw grid in one of three styles: single (the
// clicked row alone), multiple (a click toggles the row) and extended (Ctrl toggles, Shift selects from
// the anchor row, and a click on a selected row or a Ctrl-click waits for the button to come up).
//
// The grid forwards only its click (wfc_clicked). A grid that wants the rest forwards, in this order, a
// left press (wfc_lbuttondown), the click, the release (wfc_lbuttonup); a right press with the row under
// the pointer (wfc_rbuttondown), then its release; and after every change of the current row,
// wfc_rowfocuschanged. Rows are 1-based; 0 stands for no row. Results: 1 done, -1 refused.
#pragma once

#include <optional>
#include <vector>

#include "wfc_n_cst_dwsrv.h"

namespace vt {
class DataWindowObject;
}

class wfc_n_cst_dwsrv_rowselection : public wfc_n_cst_dwsrv {
  public:
    static constexpr int single = 0;
    static constexpr int multiple = 1;
    static constexpr int extended = 2;

    int ii_style = single;
    long il_prevclickedrow = 0;  // a click deferred to the button-up (0: none)
    long il_currclickedrow = 0;  // the row last clicked, until the next focus change
    long il_prevrow = 0;
    long il_prevrowcount = 0;
    bool ib_prevcntrl = false;
    bool ib_prevshift = false;
    bool ib_keyboard = true;
    long il_anchorrow = 0;
    bool ib_lbuttonpressed = false;
    bool ib_rbuttonpressed = false;

    wfc_n_cst_dwsrv_rowselection();

    int wfc_clicked(int ai_xpos, int ai_ypos, long al_row, vt::DataWindowObject* adwo_obj);
    void wfc_lbuttondown(unsigned long aul_flags, int ai_xpos, int ai_ypos);
    void wfc_lbuttonup(unsigned long aul_flags, int ai_xpos, int ai_ypos);
    void wfc_rbuttondown(int ai_xpos, int ai_ypos, long al_row, vt::DataWindowObject* adw_obj);
    void wfc_rbuttonup(int ai_xpos, int ai_ypos, long al_row, vt::DataWindowObject* adw_obj);
    int wfc_rowfocuschanged(long al_row);
    int of_buttonup();
    int of_getstyle() const { return ii_style; }
    int of_invertselection();
    int of_keybrowselect(long al_row);
    int of_keybrowselectext(long al_row, bool ab_cntrlpressed, bool ab_shiftpressed);
    int of_rowselect(long al_row);
    int of_rowselectext(long al_row, bool ab_cntrlpressed, bool ab_shiftpressed);
    int of_rowselectmulti(long al_row);
    int of_rowselectsingle(long al_row);
    // Writes the selected rows in ascending order to positions 1, 2, ... of `al_selectedrows` (index 0 is
    // position 1; the array grows as needed and keeps what lies beyond); their number, or -1.
    long of_selectedcount(std::vector<long>& al_selectedrows);
    int of_setkeyboard(std::optional<bool> ab_switch);
    int of_setstyle(std::optional<int> ai_style);

  private:
    void forgetDeferredClick();
    void selectRange(long from, long to);
    void makeCurrent(long al_row);
};
