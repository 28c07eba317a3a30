// w_anc_xe: the skinned window ("祖先窗口"). It draws its own caption bar (bar, buttons, icon and title
// from the caption bitmap of the skin that content.ini names) and a border in the skin's four colours, on
// a frameless window: dragging the caption moves the window, the border resizes it, and the painted
// buttons minimise, maximise or restore and close it. Without a skin (no content.ini, no bitmap) it is a
// standard window with the window system's frame.
//
// The caption's mouse handling keeps the platform's codes: ue_nchittest(x, y) answers 8 (minimise), 9
// (maximise) or 20 (close) over a painted button, ue_nclbuttondown / ue_nclbuttonup(code, x, y) press and
// release; positions are pixels from the window's top-left corner.
#pragma once

#include <QPointer>

#include <array>
#include <string>
#include <vector>

#include "n_cst_gdi32.h"
#include "window/window.h"

class w_anc_xe : public vt::Window, public n_cst_gdi32_window {
  public:
    enum class Align { Left = 0, Center = 1, Right = 2 };

    // Hit-test codes of the caption buttons, and the bar itself.
    static constexpr long kHitCaption = 2;
    static constexpr long kHitMinButton = 8;
    static constexpr long kHitMaxButton = 9;
    static constexpr long kHitClose = 20;
    static constexpr int kBorder = 4;

    w_anc_xe();
    ~w_anc_xe() override;

    Align i_title_align = Align::Left;
    std::string is_cmenu_pic = "xp1.bmp";
    // The window's tooltip object, of the class named nvo_tooltip, made and destroyed with the window
    // (none when no library of the program holds that class).
    vt::Owned<vt::Object> tooltip;
    unsigned long il_hwnd = 0;
    bool ib_ncpaint = true;
    unsigned long il_old = 0;
    int ii_mheight = 0;
    unsigned long il_windc = 0;
    unsigned long il_captionbar_bmp = 0;
    int il_captionbar_bmp_height = 0;
    int il_captionbar_bmp_width = 0;
    unsigned long il_memdc = 0;
    unsigned long il_outputdc = 0;
    long il_window_width = 0;
    tagrect ist_rectwnd;
    std::vector<tagrect> ist_rect;
    static constexpr int pic_blankwidth = 28;
    static constexpr int pic_tbwidth = 240;
    static constexpr int pic_cbwidth = 22;
    std::array<unsigned long, 4> il_caption_xpos{480, 530, 580, 630};
    long il_type = 0;
    long il_color1 = 0, il_color2 = 0, il_color3 = 0, il_color4 = 0;

    void wf_setnc_ifdraw(bool ab_ncpaint) { ib_ncpaint = ab_ncpaint; }
    void wf_setwinstate(vt::WindowState aws_state) { setWindowState(aws_state); }
    bool wf_judgesheet() const;
    void wf_setoutputdc(bool ab_activate);
    void wf_getini(const std::string& as_filename, const std::string& as_style);
    void wf_destroydc();
    void wf_init_draw();

    // Whether the window shows its skin (a caption bitmap is loaded).
    bool skinned() const { return il_captionbar_bmp != 0; }
    // The caption bar widget (null until the first skin is set up).
    QWidget* captionBar() const { return caption_; }

    // n_cst_gdi32_window
    QWidget* frameWidget() const override;
    tagrect captionRect() const override;
    QImage& frameImage() override;
    void presentFrame() override;
    bool minBox() const override { return minBox_; }
    bool maxBox() const override { return maxBox_; }
    bool maximized() const override { return windowState() == vt::WindowState::Maximized; }

    void setMinBox(bool b) {
        minBox_ = b;
        Window::setMinBox(b);
    }
    void setMaxBox(bool b) {
        maxBox_ = b;
        Window::setMaxBox(b);
    }
    void setControlMenu(bool c) {
        controlMenu_ = c;
        Window::setControlMenu(c);
    }
    bool controlMenu() const { return controlMenu_; }
    void setIcon(std::string name) {
        icon_ = name;
        Window::setIcon(std::move(name));
    }
    const std::string& icon() const { return icon_; }
    // The frame's width on each side: none while maximised.
    int border() const { return maximized() ? 0 : kBorder; }

  private:
    friend class SkinFrame;
    // The button rectangle (1..4) under a point, searched close, maximise, minimise, caption; 0 for none.
    int rectangleAt(long x, long y) const;
    // Switches between the skinned frame and the window system's own.
    void useSkinFrame(bool on);
    void placeCaption();
    bool minimizedOrNoSkin() const;

    QPointer<QWidget> caption_;
    QObject* frameFilter_ = nullptr;
    QImage frame_;
    bool minBox_ = true;
    bool maxBox_ = true;
    bool controlMenu_ = false;
    std::string icon_;
};
