// n_cst_gdi32: the drawing helper of the skinned windows, on QPainter. It hands out numbered handles as
// the platform's drawing calls do: bitmaps (pictures loaded from files), drawing surfaces (a memory
// surface shows the bitmap selected into it; a window surface is the window's own frame image) and
// windows (each skinned window registers itself and gets a handle).
//
// A skinned window keeps one frame image as large as the window: its caption strip and its border are
// drawn into that image through a window surface, and releasing the surface shows the image on screen.
// Handle 0 is "none" everywhere; operations on 0 or on a released handle draw nothing and answer failure.
#pragma once

#include <QImage>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

#include "window/tooltip.h"

using tagrect = vt::PixelRect;

// What the helper needs of a skinned window: its frame image and how it looks.
class n_cst_gdi32_window {
  public:
    virtual ~n_cst_gdi32_window() = default;
    // The top-level widget (its size is the window's size in pixels).
    virtual QWidget* frameWidget() const = 0;
    // The caption bar in pixels from the window's top-left corner.
    virtual tagrect captionRect() const = 0;
    // The image the window shows over its caption and border; drawn into through a window surface.
    virtual QImage& frameImage() = 0;
    // Shows the frame image on screen (after a window surface is released).
    virtual void presentFrame() = 0;
    virtual bool minBox() const = 0;
    virtual bool maxBox() const = 0;
    virtual bool maximized() const = 0;
};

class n_cst_gdi32 {
  public:
    // Window handles.
    unsigned long registerWindow(n_cst_gdi32_window* window);
    void unregisterWindow(unsigned long hwnd);

    unsigned long selectobject(unsigned long dc, unsigned long object);
    bool deleteobject(unsigned long object);
    bool bitblt(unsigned long destdc, long x, long y, long width, long height, unsigned long srcdc, long srcx,
                long srcy, unsigned long rop);
    unsigned long getwindowdc(unsigned long hwnd);
    unsigned long createcompatibledc(unsigned long dc);
    bool deletedc(unsigned long dc);
    int releasedc(unsigned long hwnd, unsigned long dc);
    bool offsetrect(tagrect& rect, long dx, long dy) const;
    int setwindowrgn(unsigned long hwnd, unsigned long region, bool redraw);
    // Index 4: the height of a caption bar.
    long getsystemmetrics(long index) const;
    long of_loadbmp(const std::string& file);
    long of_draw_winrgn(long hwnd, tagrect& rect);
    long of_drawico(const std::string& icon, long dc, int x, int y);
    long of_textout(long dc, const std::string& text, long color, int alignment, const tagrect& rect);
    long of_draw_caption(bool active, long skindc, long outputdc, const tagrect& caption);
    long of_getbmpsize(long bmp, int& width, int& height) const;
    long of_getwincaptionrect(long hwnd, tagrect& rect) const;
    long of_draw_captionbutton(bool active, long skindc, long outputdc, std::vector<tagrect>& rects,
                               long hwnd);
    long of_draw_boder(long hwnd, long windc, long color1, long color2, long color3, long color4);

    // For tests: how many bitmaps and surfaces are alive.
    size_t liveBitmaps() const { return bitmaps_.size(); }
    size_t liveSurfaces() const { return surfaces_.size(); }

    // Caption layout of the skin bitmap: the active and inactive bar, and the button images.
    static constexpr int kBarWidth = 240;
    static constexpr int kButtonWidth = 22;
    static constexpr int kCloseX = 480, kRestoreX = 530, kMaximizeX = 580, kMinimizeX = 630;
    static constexpr int kCaptionHeight = 22;  // the system caption; the skinned bar is 2 pixels higher

  private:
    struct Surface {
        unsigned long window = 0;  // a window surface draws into that window's frame image
        unsigned long bitmap = 0;  // a memory surface shows this bitmap (0: none)
    };
    // The image a surface draws into, or null.
    QImage* imageOf(unsigned long dc);
    n_cst_gdi32_window* windowOf(unsigned long hwnd) const;
    unsigned long next();

    unsigned long next_ = 0x1000;
    std::map<unsigned long, QImage> bitmaps_;
    std::map<unsigned long, Surface> surfaces_;
    std::map<unsigned long, n_cst_gdi32_window*> windows_;
};

// The program's one helper, made on first use and kept for the whole run.
n_cst_gdi32& guo_gdi();
