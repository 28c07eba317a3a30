// nvo_tooltips: tooltips for the controls of one window through a single tooltip window (plain or
// balloon), with a title and icon, a maximum width, a background colour, a font, tips that follow the
// mouse (relayed mouse moves) and tracking tips that the window places itself.
//
// Use from a window: hold one instance for the window's life (vt::Create<nvo_tooltips>()); set tipstyle
// to style_balloontip before the first addtool for balloons; addtool each control and keep the id. With
// ttf_subclass the tooltip window watches the control's mouse itself; without it the window relays the
// control's mouse moves with relaymsg (the runtime's message object carries the position) and hides the
// tip with hidetip. For a tracking tip add the tool with ttf_track, then settrack / settipposition.
#pragma once

#include <QFont>

#include <optional>
#include <string>

#include "window/window.h"

class nvo_tooltips : public vt::NonVisualObject {
  public:
    static constexpr int ttf_centertip = 2;
    static constexpr int ttf_rtlreading = 4;
    static constexpr int ttf_subclass = 16;
    static constexpr int ttf_track = 32;
    static constexpr int ttf_absolute = 128;
    static constexpr int ttf_transparent = 256;
    static constexpr int ttf_di_setitem = static_cast<int16_t>(0x8000);
    static constexpr int tts_balloon = 64;
    static constexpr int tti_none = 0;
    static constexpr int tti_info = 1;
    static constexpr int tti_warning = 2;
    static constexpr int tti_error = 3;
    static constexpr int style_normal = 0;
    static constexpr int style_balloontip = 1;

    long hwndtt = 0;  // the tooltip window; 0 until the first addtool creates it
    long toolid = 1;  // id of the next tool
    int tipstyle = style_normal;

    nvo_tooltips();

    // Registers `object` as a tool with `tiptext` and the ttf_ flags, creating the tooltip window first
    // when there is none (with the style tipstyle has then). Returns the tool's id (1, 2, ... in call
    // order; the id is used up even when refused), or -1 when the tool was refused.
    int addtool(vt::Control* object, const std::string& tiptext, int flags);
    // Removes a tool; 1 whatever happened.
    int removetool(vt::Control* object, int toolId);
    void settiptext(vt::Control* object, long uid, const std::string& tiptext);
    // The tool's rectangle in the control's client pixels, taken unchanged.
    void updatetiprect(vt::Control* object, long uid, long left, long top, long right, long bottom);
    // Shows (true) or hides (false or null) a tracking tool.
    void settrack(vt::Control* object, int uid, std::optional<bool> status);
    // The tracking tip's position in screen pixels.
    void settipposition(int x, int y);
    void setfont(const QFont& font);
    // The widest a tip may grow before it wraps, in layout units.
    void setmaxwidth(long al_maxwidth);
    void settipbkcolor(long aul_color);
    void settiptitle(int ai_icon, const std::string& as_title);
    // Relays the mouse message the runtime is delivering (position in vt::message().longParm: x in the
    // low 16 bits, y in the high 16 bits, client pixels of the control) as a mouse move of `object`.
    void relaymsg(vt::Control* object);
    // The same as a button press: the tip disappears.
    void hidetip(vt::Control* object);
    bool tipvisible() const;

    // The lParam of a tracking position: x in the low 16 bits, y in the high 16 bits.
    static unsigned long makePosition(int x, int y);
};
