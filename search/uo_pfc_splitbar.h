// uo_pfc_splitbar (also named uo_splitbar): a split bar between groups of controls. The owner registers
// the controls on each side with of_register; while the left button is held the bar follows the pointer
// within limits that leave every neighbour at least ii_minobjectsize, and on release the controls on the
// left (top) side grow by the distance the bar travelled while those on the right (bottom) side move by it
// and shrink by as much. The bar is vertical when it is at least as tall as it is wide, horizontal
// otherwise; it decides once, in its constructor, and takes its thickness then.
#pragma once

#include <string>
#include <vector>

#include "window/splitbar.h"
#include "window/window.h"

class uo_pfc_splitbar : public vt::SplitBar {
  public:
    // Orientations and the sides of of_register.
    static constexpr int vertical = 1;
    static constexpr int horizontal = 2;
    static constexpr int left = 1;
    static constexpr int right = 2;
    static constexpr int above = 3;
    static constexpr int below = 4;
    // The limit kinds of of_getextremepoint.
    static constexpr int leftmost = 1;
    static constexpr int rightmost = 2;
    static constexpr int topmost = 3;
    static constexpr int bottommost = 4;
    // No drag in progress.
    static constexpr int unitialized = -32000;
    // Where the limit search starts on each side.
    static constexpr int kFarthest = 16959;

    std::string is_verticalpointer = "SizeWE!";
    std::string is_horizontalpointer = "SizeNS!";
    int ii_lefttopbound = 0;
    std::vector<vt::Ref<vt::Control>> idrg_lefttop;
    std::vector<float> ir_lefttopx, ir_lefttopy, ir_lefttopwidth, ir_lefttopheight;
    int ii_rightbottombound = 0;
    std::vector<vt::Ref<vt::Control>> idrg_rightbottom;
    std::vector<float> ir_rightbottomx, ir_rightbottomy, ir_rightbottomwidth, ir_rightbottomheight;
    int ii_style = -1;
    int ii_barwidth = -1;
    long il_barcolor = 78682240;
    long il_barmovecolor = 8421504;
    int ii_minobjectsize = 20;
    bool ib_performredraw = true;
    bool ib_supported = true;
    int ii_prevpositionx = unitialized;
    int ii_prevpositiony = unitialized;
    vt::Ref<vt::Window> iw_parent;
    vt::Ref<vt::UserObject> iuo_parent;
    vt::Ref<vt::Control> itab_parent;  // a tab page or a tab
    int ii_rounding = 5;

    uo_pfc_splitbar();

    int of_setbarcolor(long al_color);
    int of_setbarmovecolor(long al_color);
    int of_lbuttonup(unsigned long aul_flags, int ai_xpos, int ai_ypos);
    int of_mousemove(unsigned long aul_flags, int ai_xpos, int ai_ypos);
    int of_register(vt::Control* adrg_object, int ai_position);
    int of_updateobjectdata();
    int of_redraw(int ai_prevx, int ai_prevwidth, int ai_prevy, int ai_prevheight);
    int of_getextremepoint(int ai_extremetype);
    int of_setminobjectsize(int ai_minsize);
    int of_getminobjectsize() const { return ii_minobjectsize; }
    long of_getbarcolor() const { return il_barcolor; }
    long of_getbarmovecolor() const { return il_barmovecolor; }
    std::string of_gethorizontalpointer() const { return is_horizontalpointer; }
    std::string of_getverticalpointer() const { return is_verticalpointer; }
    int of_sethorizontalpointer(const std::string& as_icon);
    int of_setverticalpointer(const std::string& as_icon);
    // False only on a platform that cannot show the bar (the Macintosh).
    bool of_issupported() const;
    int of_reset();

  private:
    // The pointer's position in the parent (user object, else tab, else window); false when none is valid.
    bool pointerInParent(int& x, int& y) const;
    bool registered(const vt::Control* c) const;
};
