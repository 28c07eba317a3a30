// uo_coolbutton: a command button that paints itself: a gradient or skin face, a border, an icon beside,
// above or below the caption, a focus rectangle, a hover and a pressed look, and an optional tooltip.
//
// A window places it like a command button, sets the public settings (style, pictures, picture
// alignment, tooltip kind; the tooltip text is the tag) and scripts "clicked". The mouse and the keys run
// the state machine below (user events ue_lbuttondown, ue_mousemove, ue_lbuttonup, ue_lbuttondblclk,
// ue_keydown, ue_keyup; positions in layout units, compared directly with width and height); every
// completed press posts "clicked" once.
//
// Drawing. The button keeps two images: the frame (what the window shows) and the prepared background
// (a gradient rendered band by band, or a skin strip of five faces). of_init_draw refreshes the pictures
// and the background and composes a frame; of_paint composes a frame over the prepared background. The
// pictures and the background are cached and rebuilt only when what they are made from has changed, and
// a paint of the window only copies the current frame (it composes one when none is current).
//
// The arithmetic (picture size, picture and text rectangles, style table, gradient bands, skin pieces,
// picture placement, skin frame, tooltip text) is public as functions so that it can be checked alone.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <string>
#include <string_view>
#include <vector>

#include "tagrect.h"
#include "window/owner_button.h"
#include "window/window.h"

class QPainter;

class uo_coolbutton : public vt::OwnerDrawnButton {
  public:
    // Gradient kinds.
    static constexpr int style_hgradient = 0;
    static constexpr int style_vgradient = 1;
    static constexpr int style_vheadergradient = 2;
    static constexpr int style_vedgegradient = 3;
    // Tooltip kinds (tipstyle).
    static constexpr int style_normal = 0;
    static constexpr int style_balloontip = 1;
    // Key codes the state machine reacts to.
    static constexpr int kSpace = 32;
    static constexpr int kEnter = 13;
    // The longest tooltip text, in bytes of the system's code page.
    static constexpr int kTipBytes = 80;

    // ---- settings (public instance variables) ----
    bool havefocus = true;  // allows the focus rectangle
    bool border = false;    // flat frame while neither pressed nor hot
    long style = 5;         // look, 0 to 9 (of_init)
    std::string normalpicname = "custom038!";
    std::string mmovepicname;
    int picsize = 16;     // requested picture edge in pixels; below 1 chooses it from the button's size
    int pic_align = 0;    // 0 left, 1 top, 2 right, 3 bottom; 4 also drops the three-dimensional edges
    int tooltiptype = 0;  // 0 none, 1 plain, 2 balloon
    bool ib_xp = false;   // the face is a skin bitmap (styles 7 to 9)
    int gradienttype = 1;
    long bordercolor = 12615680;
    long fontcolor = 0;
    long moveinfontcolor = 0;
    long colorfrom = 16777215;
    long colorto = 15979955;

    uo_coolbutton();
    ~uo_coolbutton() override;

    // Applies `style` (the style table): colours, gradient kind and skin; falls back to style 5 when the
    // skin library cannot be loaded. Sets the resting colours from the result.
    void of_init();
    // Refreshes picture size, pictures and background, then composes a frame.
    void of_init_draw();
    // Turns drawing on (it is on from creation): reruns the constructor and draws.
    void of_allowdraw();
    void of_gradientfill(QPainter& hdc, tagrect rect, long ai_colorfrom, long ai_colorto, int ai_style);
    static void of_color2rgb(long lg_color, int& r, int& g, int& b);

    // ---- the arithmetic, as functions ----
    struct StyleLook {
        bool keepColors = false;  // skins keep colorfrom/colorto as they are
        long colorfrom = 16777215;
        long colorto = 12500640;
        int gradienttype = 1;
        std::string resbmp;  // empty: no skin
        int bmpbkheight = 36;
        int offsetwidht = 90;
        int minlength = 5;
    };
    static StyleLook styleLook(long style);
    // The automatic picture edge for a button of the given pixel size: 0.9 x the shorter side, down to a
    // multiple of 8.
    static int autoPicSize(int widthPixels, int heightPixels);
    // Cuts the client rectangle into the picture band (s pixels thick) and the text area by alignment.
    static void of_getrect(int aa_align, const tagrect& ast_cbrect, tagrect& ast_picrect,
                           tagrect& ast_textrect, int ai_picsize);
    // One fill of a gradient: a rectangle (rows or columns as painted) and its colour.
    struct Band {
        tagrect rect;
        int r = 0, g = 0, b = 0;  // components as computed (the band outside the rectangle may leave 0-255)
    };
    // The fills of of_gradientfill in painting order; `solid` is the colour of the solid fill used for a
    // style outside 0 to 3.
    static std::vector<Band> gradientBands(tagrect rect, long from, long to, int style, long solid);
    // One copy from the skin strip onto the face: a plain copy (source and destination the same size) or
    // a stretch.
    struct Blit {
        bool stretch = false;
        int sx = 0, sy = 0, sw = 0, sh = 0;
        int dx = 0, dy = 0, dw = 0, dh = 0;
        bool operator==(const Blit&) const = default;
    };
    // The copies that assemble a skin face of W x H from the frame at x offset xo (face w x h, corners m).
    static std::vector<Blit> skinBlits(int W, int H, int w, int h, int m, int xo);
    // Which face of the skin strip (0 normal, 1 pressed, 2 disabled, 3 hot, 4 default) a state shows.
    static int skinFace(bool isDefault, bool pushdown, bool captured, bool enabled);
    // The picture's top-left corner inside its band, before the pressed shift.
    static void pictureOrigin(int align, const tagrect& picrect, int picsize, int& x, int& y);
    // The tooltip text: the first 80 bytes of the tag, never half a double-byte character.
    static std::string tipText(std::string_view tag);
    // The focus rectangle for a client rectangle.
    static tagrect focusRect(const tagrect& winrect);

    // ---- looking in (tests and the host's diagnostics) ----
    const QImage& frame() const { return face(); }
    const QImage& background() const { return background_; }
    int initDrawCount() const { return initDraws_; }
    int paintCount() const { return paints_; }
    int backgroundBuilds() const { return backgroundBuilds_; }
    int pictureLoads() const { return pictureLoads_; }
    long tooltipWindow() const { return hwndtt; }
    int tipStyle() const { return tipstyle; }
    // The skin library stands for a file that may be missing on a workstation; tests switch it off.
    static void setSkinLibraryAvailable(bool available);

  protected:
    // ---- internal state (protected instance variables) ----
    bool allowdraw = true;
    unsigned long h_normalpic = 0;
    unsigned long h_movepic = 0;
    bool ib_captured = false;
    bool ib_pushdown = false;
    bool ib_keydown = false;
    bool ib_mousedown = false;
    bool ib_paint = false;
    bool ib_mousein = false;
    long colorstart = 0;
    long colorend = 0;
    int ii_picsize = 0;
    int ii_bkw = 0;
    int ii_bkh = 0;
    tagrect winrect;
    std::string resbmp;
    int bmpbkheight = 36;
    int offsetwidht = 90;
    int minlength = 5;
    int tipstyle = 0;
    long hwndtt = 0;
    long toolid = 1;

    int of_getpicsize();
    int of_loadbkbmp();
    void of_drawbmpbk(QPainter& hdc, const tagrect& ast_rect);
    void of_paint();
    int of_repaint(QPainter& hdc, tagrect picrect, tagrect& textrect, int& li_x, int& li_y);
    void of_drawborder(QPainter& hdc, const tagrect& ast_rect);
    void of_drawborder_xp(QPainter& hdc);
    void of_drawtext(QPainter& hdc, const std::string& as_text, tagrect ast_rect, bool ab_enabled);
    int of_drawfocus(QPainter& hdc);
    void of_destroyrc();
    int of_controlregister(vt::Control* controlobject, const std::string& tip, int flag);
    void of_showtip(vt::Control* controlobject);
    // A picture name as a pixmap of `size` pixels (icon file, bitmap file or stock picture); null when
    // the name names none.
    static QPixmap pictureFor(const std::string& name, int size);

  private:
    void setPressedColors();
    void setNormalColors();
    bool outside(long long x, long long y) const;
    void measure();

    QImage background_;  // the prepared background
    QPixmap normalPic_;
    QPixmap movePic_;
    std::string normalKey_;  // what the cached pictures were made from
    std::string moveKey_;
    std::string backgroundKey_;
    bool frameCurrent_ = false;
    long textColor_ = 134217728 + 8;  // the text colour the drawing context holds
    unsigned long nextHandle_ = 1;
    int initDraws_ = 0;
    int paints_ = 0;
    int backgroundBuilds_ = 0;
    int pictureLoads_ = 0;
};
