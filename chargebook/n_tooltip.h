// n_tooltip: registers controls as tools of one tooltip window, each with its own tip text; the window
// (plain, or balloon for tip style 0) is made at the first registration and destroyed with the object.
// A registration also sets the whole window's maximum width, colours and title, so every tool shows the
// appearance of the latest one. Tool ids start at 1 and are never given out again, failed adds included.
//
// Texts are cut to what fits the platform's text blocks (119 bytes when registering, 254 when changed
// later), never inside a character.
#pragma once

#include <QFont>

#include <optional>
#include <string>
#include <vector>

#include "window/tooltip.h"
#include "window/window.h"

class QWidget;

// The values and the state both tooltip objects declare (n_tooltip and wfc_n_tooltip).
struct tooltip_names {
    static constexpr const char* tooltips_class = "tooltips_class32";
    static constexpr unsigned long cw_usedefault = 2147483648UL;
    static constexpr long wm_user = 1024;
    static constexpr long ws_ex_topmost = 8;
    static constexpr long wm_setfont = 48;
    static constexpr long ttm_addtool = 1028;
    static constexpr long ttm_newtoolrect = 1030;
    static constexpr long ttm_relayevent = 1031;
    static constexpr long ttm_updatetiptext = 1036;
    static constexpr long ttm_trackactivate = 1041;
    static constexpr long ttm_trackposition = 1042;

    long hwndtt = 0;  // the tooltip window, 0 while there is none
    long toolid = 1;  // the id the next tool gets
    int ttf_centertip = 2;
    int ttf_rtlreading = 4;
    int ttf_subclass = 16;
    int ttf_track = 32;
    int ttf_absolute = 128;
    int ttf_transparent = 256;
    int ttf_di_setitem = -32768;
};

class n_tooltip : public vt::NonVisualObject, public tooltip_names {
  public:
    static constexpr long wm_getfont = 49;
    static constexpr long ttm_deltool = 1029;
    static constexpr long ttm_setmaxtipwidth = 1048;
    static constexpr long ttm_getmaxtipwidth = 1049;
    static constexpr long ttm_settipbkcolor = 1043;
    static constexpr long ttm_settiptextcolor = 1044;
    static constexpr long ttm_settitlea = 1056;

    int tts_balloon = 64;
    int tti_none = 0;
    int tti_info = 1;
    int tti_warning = 2;
    int tti_error = 3;
    std::vector<QWidget*> iul_handle;  // element id: the control registered under that id

    // Bytes a text may take, its terminating zero included.
    static constexpr int kRegisterBlock = 120;
    static constexpr int kUpdateBlock = 255;

    n_tooltip();

    // Adds a tool for the control; its id, or -1 (with the error box) when the window refused it.
    int of_addtool(vt::Control* ado_object, const std::string& as_tiptext, int ai_flags);
    // Makes the window if there is none (balloon for tip style 0), sets its width, colours and title, and
    // adds the control as an automatic tool.
    int of_controlregister(vt::Control* controlobject, std::optional<int> tipstyle, const std::string& tip,
                           int title, const std::string& titlename, int maxwidth, long bkcolor,
                           long textcolor);
    QFont of_getfont() const;
    void of_relaymsg(vt::Control* ado_object);
    int of_removetool(vt::Control* ado_object, int ai_toolid);
    void of_setfont(const QFont& hfont);
    void of_setmaxwidth(long al_maxwidth);
    void of_settipbkcolor(long aul_color);
    void of_settipposition(int ai_x, int ai_y);
    void of_settiptext(vt::Control* ado_object, long al_uid, const std::string& as_tiptext);
    void of_settiptextcolor(long aul_color);
    void of_settiptitle(int ai_icon, const std::string& as_title);
    void of_settrack(vt::Control* ado_object, int ai_uid, std::optional<bool> ab_status);
    void of_updatetiprect(vt::Control* ado_object, long al_uid, long al_left, long al_top, long al_right,
                          long al_bottom);

    // The tool operations shared with wfc_n_tooltip, on the window `hwndtt`.
    // Adds the control as a tool (the whole control is its hot area) with the text cut to `blockBytes`;
    // the new id, or -1 after the error box.
    static int addTool(long hwndtt, long& toolid, vt::Control* object, const std::string& text, int flags,
                       int blockBytes);
    static void relay(long hwndtt, vt::Control* object);
    static void setTipPosition(long hwndtt, int x, int y);
    static void setTipText(long hwndtt, vt::Control* object, long uid, const std::string& text);
    static void setTrack(long hwndtt, vt::Control* object, long uid, std::optional<bool> on);
    static void updateTipRect(long hwndtt, vt::Control* object, long uid, long left, long top, long right,
                              long bottom);
};
