// uo_xp_button: a push button of three bitmaps side by side (left cap, a middle piece stretched to the
// button's width, right cap) with a caption over the middle. The pictures follow the state: flat (1),
// raised under the pointer (2), pressed (3), disabled (4) and the flat look of a default button (5), from
// "pics\xp\xp_button_<state>_<piece>.bmp". The middle piece follows the pointer with the mouse capture
// and reports a click by triggering ue_clicked, which the window placing the button scripts.
//
// The three pieces are owner-drawn faces (xp_button_piece) on the system's owner-drawn button base: each
// paints its bitmap, and the middle one hands its pointer messages to the button's tracking as the user
// events ue_mousemove, ue_lbuttondown and ue_lbuttonup. The pieces take no focus and no keys.
#pragma once

#include <QPixmap>

#include <string>

#include "window/owner_button.h"
#include "window/window.h"

// One piece of the button: a bitmap by name, stretched to the piece or, at its original size, with the
// piece sized to the bitmap, and greyed while the button is disabled. A bitmap that cannot be read leaves
// the piece in the button's background.
class xp_button_piece : public vt::OwnerDrawnButton {
  public:
    // `tracking`: the piece reports the pointer (the middle piece); the caps report nothing.
    explicit xp_button_piece(bool tracking);

    const std::string& pictureName() const { return name_; }
    bool setPictureName(std::string name);
    void setOriginalSize(bool original);

  private:
    void paintFace();
    std::string name_;
    QPixmap picture_;
    bool original_ = false;
};

class uo_xp_button : public vt::UserObject {
  public:
    uo_xp_button();

    xp_button_piece* p_bkd;
    xp_button_piece* p_right;
    xp_button_piece* p_left;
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
