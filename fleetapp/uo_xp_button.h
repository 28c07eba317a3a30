// uo_xp_button: a push button of three bitmaps side by side (left cap, a middle piece stretched to the
// button's width, right cap) with a caption over the middle. The pictures follow the state: flat (1),
// raised under the pointer (2), pressed (3), disabled (4) and the flat look of a default button (5), from
// "pics\xp\xp_button_<state>_<piece>.bmp". The middle piece follows the pointer with the mouse capture
// and reports a click by triggering ue_clicked, which the window placing the button scripts.
#pragma once

#include <string>

#include "window/window.h"

class uo_xp_button : public vt::UserObject {
  public:
    uo_xp_button();

    vt::Picture* p_bkd;
    vt::Picture* p_right;
    vt::Picture* p_left;
    vt::StaticText* st_1;

    bool default_ = false;  // `default`: a default button shows set 5 when flat
    bool fontbold = false, fontitalic = false, fontunderline = false;
    // One flag for every button: a middle piece holds the capture the pointer tracking took.
    static bool ib_captured;

    void of_showpic(char ch_state);
    void of_btnup() { of_showpic('2'); }
    void of_btnflat() { of_showpic(default_ ? '5' : '1'); }
    void of_btndown() { of_showpic('3'); }
    void of_setcaption(const std::string& st_caption) { st_1->setText(st_caption); }
    void of_setenabled(bool bl_enabled);
    void of_setdefault(bool bl_default) {
        default_ = bl_default;
        of_btnflat();
    }

    // The state digit of the pictures shown now.
    char shownState() const { return state_; }

  private:
    char state_ = '1';
};
