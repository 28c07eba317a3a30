// pfc_picture_command_button (also reached as u_vst_cb_big): a command button with a small picture left
// of its caption. The picture moves 3 units right and down while the button is held by the mouse or the
// Space key; the arrow keys move the focus to the next or previous control; Enter clicks. Every click of
// the inner button posts the object's own "clicked", which is where the host puts its action.
//
// A host sets buttontext and bitmapname (a file ending in bmp, gif or jpg, or a stock name ending in "!")
// before the object is constructed; the constructor sizes and dresses the button once.
#pragma once

#include <string>

#include "window/window.h"

class pfc_picture_command_button : public vt::UserObject {
  public:
    pfc_picture_command_button();

    vt::Picture* uo_bitmap;
    vt::CommandButton* command_button;

    std::string buttontext = "None";
    std::string bitmapname;
    bool default_ = false;  // the button's default-button setting
    bool cancel = false;
    int buttonwidth = 0;   // pixels; 0 stands for the object's width
    int buttonheight = 0;  // pixels; 0 stands for the object's height
    long il_picx = 0;      // resting place of the picture
    long il_picy = 0;
    bool lb_inbounds = false;  // the left mouse button went down on the button
    bool lb_keyboard = false;  // Space is held on the button

    void of_setresize(int is_width, int is_height);
    void of_setproperties();
    void of_setenabled(bool is_enabled);
    void of_releasemouse() {}

    // Whether a picture name puts the button in picture mode (endings compared without case).
    static bool isPictureName(const std::string& name);

  private:
    void pressLook(bool pressed);
    bool insideButton(long xpos, long ypos) const;
};
