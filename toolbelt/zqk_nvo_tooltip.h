// zqk_nvo_tooltip: balloon tips on areas of any window or control. The object owns one balloon tooltip
// window for its life and keeps only its handle and the last tool id: a tool is named by its owner (the
// window or control it lies on) and the id of_add handed out; the tooltip window holds the rest.
//
// Use from a window: hold one instance (vt::Create<zqk_nvo_tooltip>()), of_add each area with its
// rectangle in the owner's client pixels and keep the id, and call of_show(owner, true) from the owner's
// mouse-move event so the tooltip window sees where the pointer rests. A tracking tip is placed with
// of_setposition (screen pixels) and switched with of_settrack.
#pragma once

#include <QFont>

#include <optional>
#include <string>

#include "us_rect.h"
#include "window/window.h"

class QWidget;

class zqk_nvo_tooltip : public vt::NonVisualObject {
  public:
    static constexpr const char* tooltips_class = "tooltips_class32";
    static constexpr unsigned long cw_usedefault = 2147483648UL;
    static constexpr long wm_user = 1024;
    static constexpr long ws_ex_topmost = 8;
    static constexpr long ttm_addtool = 1028;
    static constexpr long ttm_relayevent = 1031;
    // The window style of the tooltip window: always tip, no prefix, balloon.
    static constexpr unsigned kStyle = 67;
    // A tool text keeps at most this many bytes of the system's code page.
    static constexpr int kTextBytes = 79;

    long hwndtt = 0;  // the tooltip window made by the constructor
    long toolid = 1;  // the last id handed out: the first tool gets 2
    long toolinfo_size = 40;
    int ttf_centertip = 2;
    int ttf_rtlreading = 4;
    int tts_balloon = 64;

    zqk_nvo_tooltip();

    // Adds a tool on the rectangle `r` of `hwnd`; its id, or 0 when the text is null or blank (no id used)
    // or the tool was refused (the id is used up).
    long of_add(vt::Object* hwnd, const us_rect& r, const std::optional<std::string>& tips);
    // Removes the tool; always 0.
    long of_del(vt::Object* hwnd, long uid);
    // The tool's text length in bytes of the system's code page (0 for no such tool); the text itself
    // into `text` when given.
    int of_gettext(vt::Object* hwnd, long uid, std::string* text = nullptr);
    void of_setfont(const QFont& font);
    // The tracking tip's position in screen pixels.
    void of_setposition(int x, int y);
    void of_setrect(vt::Object* hwnd, long uid, const us_rect& r);
    // Always true.
    bool of_settext(vt::Object* hwnd, long uid, const std::string& newtips);
    // Shows (true) or hides (false or null) the tool as a tracking tip.
    void of_settrack(vt::Object* hwnd, long uid, std::optional<bool> status);
    // Relays a mouse move of `hwnd`: with `isshow` true the one the runtime is dispatching now (the
    // message object's wordParm and longParm), otherwise one at the top-left corner with no button down.
    void of_show(vt::Object* hwnd, std::optional<bool> isshow);

    // The lParam of a tracking position: x in the low 16 bits, y in the high 16 bits.
    static unsigned long positionParam(int x, int y);
    // The widget a window or control shows its client area in; null for anything else.
    static QWidget* ownerWidget(vt::Object* hwnd);
};
