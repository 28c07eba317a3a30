// uo_commandbutton: the finders' search button. A command button that paints its own face in three looks
// (0 normal, 1 over: the mouse is over it, 2 down: pressed): a caption area and a picture area in the
// look's colours, a one-pixel frame, an icon from a file, an optional background bitmap, an optional 3D
// edge, the caption with an optional shadow, and an optional focus rectangle; it can register a tooltip
// (the tag is the tip text) with its n_tooltip.
//
// Input. Moving onto the button takes the mouse capture and shows the over look; moving off releases it
// and shows the normal look; a left press shows the down look; a left release over the button posts
// "clicked" and shows the normal look, so a press dragged off and released elsewhere clicks nothing.
// Enter or Space on the focused button shows the over look while held and clicks on release. A paint,
// a focus or an enable change shows the normal look. A disabled button is drawn in the normal look with
// a greyed picture and caption.
//
// Pictures are read from the files named in normalpicname and movepicname (".ico") and bkpicname
// (".bmp", stretched over the face) whenever the button is built: at construction, after a resize and in
// of_refresh.
#pragma once

#include <QBrush>
#include <QPixmap>

#include <optional>
#include <string>

#include "n_tooltip.h"
#include "window/owner_button.h"
#include "window/tooltip.h"
#include "window/window.h"

class QPainter;

class uo_commandbutton : public vt::OwnerDrawnButton {
  public:
    using rect = vt::PixelRect;

    // Caption alignment (captionalign) and picture position (pic_align) codes.
    static constexpr int align_left = 0, align_center = 1, align_right = 2;
    static constexpr int pic_left = 0, pic_top = 1, pic_right = 2, pic_bottom = 3, pic_under_caption = 4;
    // Text flags.
    static constexpr long dt_top = 0, dt_left = 0, dt_center = 1, dt_right = 2, dt_vcenter = 4, dt_bottom = 8,
                          dt_wordbreak = 16, dt_singleline = 32, dt_noclip = 256, dt_noprefix = 2048;
    static constexpr long kDisabledText = 8421504;  // RGB(128, 128, 128)

    // ---- settings ----
    bool chimb = false;
    int captionalign = align_left;
    bool iconok = true;
    std::string normalpicname;
    std::string movepicname;
    std::string bkpicname;
    int iconsizewidth = 16;
    int iconsizeheight = 16;
    int pic_align = pic_left;
    bool borderok = true;
    long bordercolor = vt::RGB(255, 255, 255);
    long bordercolorover = vt::RGB(10, 36, 106);
    long bordercolordown = vt::RGB(10, 36, 106);
    long backcolor = vt::RGB(219, 216, 209);
    long backcolorover = vt::RGB(182, 189, 210);
    long backcolordown = vt::RGB(133, 146, 181);
    long backcoloricon = vt::RGB(224, 224, 224);
    long backcoloriconover = vt::RGB(182, 189, 210);
    long backcoloricondown = vt::RGB(241, 241, 241);
    long fontcolor = 0;
    long fontcolorover = 0;
    long fontcolordown = 0;
    bool fontshadow = false;
    long shadowcolor = 0;
    int shadowsize = 0;
    bool multiline = false;
    bool showfocus = false;
    std::optional<int> tooltiptype = 0;  // 0 none; 1 plain, 2 balloon tooltip
    bool tooltiptitle = false;
    std::optional<int> title = 0;  // title text and icon of the tooltip, 0 to 4
    int tooltipmaxwidth = 500;
    long tooltipbkcolor = vt::RGB(255, 255, 231);
    long tooltiptextcolor = 0;
    vt::Owned<n_tooltip> tooltip;

    // ---- state ----
    long h_normalpic = 0;  // 0: no picture
    long h_movepic = 0;
    long h_bkpic = 0;
    rect usrrect;
    rect picrect;
    rect textrect;
    bool focus = false;

    uo_commandbutton();
    ~uo_commandbutton() override;

    // Rebuilds the button after its settings changed at run time, and paints it.
    void of_refresh();
    void of_init();
    void of_destroy();
    void of_paint(int buttontype);
    void of_getpichandle();
    void of_setrect();
    // The text flags for the caption; with multiline, turns every "~n" of the caption into a line feed.
    long of_gettextpro();
    void of_drawtext(QPainter& hd, int buttontype);

    // The title text and icon code the tooltip gets for a `title` code.
    static std::pair<std::string, int> tooltipTitle(std::optional<int> code);

  private:
    QPixmap normalPic_;
    QPixmap movePic_;
    QBrush bkBrush_;
    long nextHandle_ = 1;

    void readClientRect();
};
