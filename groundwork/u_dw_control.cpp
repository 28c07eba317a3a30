/*
 * Turns mouse events on the bar into Modify texts that move four frame lines and recolour
 * captions, around one shared hover state: current_obj and is_lowered. Moving picks or drops the
 * current button, a press sinks its frame, and a release while it is sunk raises the frame and
 * then triggers buttonpressed. The border methods change that state at once but leave most of the
 * drawing to the text they return, so a caller that drops the text leaves state and screen apart.
 * Protection is stored in the button's tag, which mousemove reads to refuse a hover.
 */
#include "u_dw_control.h"

#include <QCursor>
#include <QEvent>
#include <QWidget>

#include <array>

#include "text/text.h"
#include "window/graphics.h"

namespace {

bool isButton(const std::string& name) {
    return name.rfind("button_", 0) == 0;
}
// The prefix "button_" is 7 characters long, so "button_save" gives "save" and a bare "button_"
// gives an empty key. Callers check the prefix, not this function.
std::string keyOf(std::string_view name) {
    return name.size() > 7 ? std::string(name.substr(7)) : std::string();
}
// Text that does not start with a number gives 0, so a failed describe counts as 0 in the
// coordinates built from it.
int toInt(const std::string& s) {
    return int(std::strtol(vt::Trim(s).c_str(), nullptr, 10));
}

// One line's end points for a look: x1, y1, x2, y2.
using Points = std::array<int, 4>;

// The four lines in the order top, bottom, left, right, raised or sunken.
std::array<Points, 4> positions(int x1, int y1, int x2, int y2, bool raised) {
    if (raised) return {{{x1, y1, x2, y1}, {x1, y2, x2, y2}, {x1, y1, x1, y2}, {x2, y1, x2, y2}}};
    // The colours stay with the lines, so the sunken look comes from swapping places: for 10, 20,
    // 110, 70 border_top goes to y 70, border_bottom to y 20, border_left to x 110 and
    // border_right to x 10. Switching looks therefore needs new coordinates but no new colours.
    return {{{x1, y2, x2, y2}, {x1, y1, x2, y1}, {x2, y1, x2, y2}, {x1, y1, x1, y2}}};
}

constexpr std::array<const char*, 4> kLines = {"border_top", "border_bottom", "border_left", "border_right"};

// Hides the hover when the pointer leaves the bar's painted area.
class LeaveWatcher : public QObject {
  public:
    explicit LeaveWatcher(u_dw_control* bar, QObject* parent) : QObject(parent), bar_(bar) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Leave) bar_->triggerEvent("timer");
        // False lets the event go on to the watched widget; the filter only listens.
        return false;
    }

  private:
    u_dw_control* bar_;
};

}  // namespace

u_dw_control::u_dw_control() {
    setClassName("u_dw_control");
    // The colours are set in this event, not in the C++ constructor, so the strings are empty
    // until it has run.
    on("constructor", [this](vt::Args&) {
        normal_color = "0";
        selected_color = "8388608";
        disable_color = "33554431";
        shade_color = "276856960";
        is_lowered = false;
        current_obj.clear();
        reset();
        insertRow(0);
    });
    on("mousemove", [this](vt::Args& a) {
        auto* dwo = static_cast<vt::DataWindowObject*>(a.object(3));
        const std::string n = dwo ? vt::Lower(vt::Trim(dwo->name())) : "";
        const std::string g = isButton(n) ? vt::Lower(vt::Trim(dwo->property("tag"))) : "";
        if (isButton(n) && g != "disabled") {
            if (current_obj.empty()) {
                current_obj = n;
                modify(add_3d_raised_border(current_obj));
            } else if (current_obj != n) {
                // The order matters: hide_3d_border reads the old current_obj and clears it, so
                // the new name can be stored only afterwards. Its text also comes first, so that
                // the new frame's coordinates follow the -1 values for the same four lines.
                std::string text = hide_3d_border();
                current_obj = n;
                text += add_3d_raised_border(current_obj);
                modify(text);
            }
        } else if (!current_obj.empty()) {
            modify(hide_3d_border());
            current_obj.clear();
        }
    });
    on("timer", [this](vt::Args&) {
        if (current_obj.empty() || !canvas()) return;
        const QPoint p = widget()->mapFromGlobal(QCursor::pos());
        const int x = vt::pixelsToUnitsX(p.x()), y = vt::pixelsToUnitsY(p.y());
        // The real pointer position is checked again, so a timer event that arrives while the
        // pointer is still inside keeps the hover. The border positions themselves (0, or the full
        // width or height) count as outside.
        if (x <= 0 || y <= 0 || x >= width() || y >= height()) {
            modify(hide_3d_border());
            current_obj.clear();
        }
    });
    on("mousedown", [this](vt::Args& a) {
        auto* dwo = static_cast<vt::DataWindowObject*>(a.object(3));
        // Only the hovered button can be sunk. mousemove gives no hover to a disabled button, and
        // set_protect drops the hover of the one it protects.
        if (dwo && !current_obj.empty() && vt::Lower(vt::Trim(dwo->name())) == current_obj)
            modify(add_3d_lowered_border(current_obj));
    });
    on("mouseup", [this](vt::Args& a) {
        auto* dwo = static_cast<vt::DataWindowObject*>(a.object(3));
        // is_lowered ties the release to a press on the same button. After a press on one button
        // and a move to another, the new hover has reset the flag, so the release there triggers
        // nothing, and neither does one after moving back.
        if (dwo && !current_obj.empty() && vt::Lower(vt::Trim(dwo->name())) == current_obj && is_lowered) {
            const std::string name = current_obj;
            // Raising the frame also clears is_lowered, so the press is already used up when the
            // buttonpressed handlers run.
            modify(add_3d_raised_border(name));
            triggerEvent("buttonpressed", {name});
        }
    });
    on("buttonpressed", [](vt::Args&) -> vt::Value { return 0; });
    if (canvas()) canvas()->installEventFilter(new LeaveWatcher(this, canvas()));
}

// The describe answer holds one value per line. For "10\n20\n100\n50\nheader" the corners are 10,
// 20 and 110, 70, and the band is what follows the fourth line break. Missing lines leave empty
// parts, which count as 0, and an empty band.
u_dw_control::Rect u_dw_control::rectOf(std::string_view name) {
    const std::string n(name);
    const std::string answer =
        describe(n + ".x " + n + ".y " + n + ".width " + n + ".height " + n + ".band ");
    std::array<std::string, 4> parts;
    size_t pos = 0;
    for (auto& part : parts) {
        const size_t lf = answer.find('\n', pos);
        part = answer.substr(pos, lf == std::string::npos ? std::string::npos : lf - pos);
        pos = lf == std::string::npos ? answer.size() : lf + 1;
    }
    Rect r;
    r.x1 = toInt(parts[0]);
    r.y1 = toInt(parts[1]);
    r.x2 = r.x1 + toInt(parts[2]);
    r.y2 = r.y1 + toInt(parts[3]);
    r.band = answer.substr(std::min(pos, answer.size()));
    return r;
}

bool u_dw_control::linesExist() {
    // An existing line answers with its own name, which has 10 characters; the short "!" or "?"
    // for an unknown object stays below that.
    return describe("border_top.name").size() >= 10;
}

// Applies its text itself instead of returning it, because setPosition can only move lines that
// already exist.
void u_dw_control::createLines(const Rect& r, bool raised) {
    static constexpr std::array<const char*, 4> names = {
        " name=border_top    x1='", " name=border_bottom x1='", " name=border_left   x1='",
        " name=border_right  x1='"};
    const auto at = positions(r.x1, r.y1, r.x2, r.y2, raised);
    std::string text;
    for (size_t i = 0; i < 4; ++i) {
        // Indexes 1 and 3 are border_bottom and border_right. They keep shade_color for good, and
        // the other two keep disable_color.
        const bool dark = i == 1 || i == 3;
        const char* gap = raised && dark ? "'   " : "'  ";
        text += "create line(band=" + r.band + names[i] + std::to_string(at[i][0]) + "' y1='" +
                std::to_string(at[i][1]) + "' x2='" + std::to_string(at[i][2]) + "' y2='" +
                std::to_string(at[i][3]) + "' pen.style='0' pen.width='1' pen.color='" +
                (dark ? shade_color : disable_color) + gap +
                "background.mode='2' background.color='16777215' )";
    }
    modify(text);
    // Behind the other objects of the band, so that pictures and captions stay on top.
    for (const char* line : kLines) setPosition(line, "", false);
}

std::string u_dw_control::moveText(const Rect& r, bool raised) {
    const auto at = positions(r.x1, r.y1, r.x2, r.y2, raised);
    std::string text;
    for (size_t i = 0; i < 4; ++i) {
        // k runs through x1, y1, x2, y2 in the order of Points. Each value's closing quote is
        // written by the next round, and the last one of a line after this loop.
        for (int k = 0; k < 4; ++k) {
            std::string prop = std::string(kLines[i]) + (k % 2 == 0 ? ".x" : ".y") + (k < 2 ? "1" : "2");
            // 16 is the length of "border_bottom.x1", the longest name built here; a longer line
            // name would be cut off.
            prop.resize(16, ' ');
            text += (k == 0 ? "" : "' ") + prop + "='" + std::to_string(at[i][size_t(k)]);
        }
        text += i == 3 ? "'" : "' ";
    }
    return text;
}

std::string u_dw_control::add_3d_raised_border(std::string_view name) {
    current_obj = std::string(name);
    is_lowered = false;
    const std::string caption = "text_" + keyOf(name) + ".color='" + selected_color + "' ";
    const Rect r = rectOf(name);
    if (!linesExist()) {
        createLines(r, true);
        // The new lines are already in place, so only the caption colour is left for the caller to
        // apply.
        return caption;
    }
    return caption + " " + moveText(r, true);
}

std::string u_dw_control::add_3d_lowered_border(std::string_view name) {
    current_obj = std::string(name);
    is_lowered = true;
    const Rect r = rectOf(name);
    if (!linesExist()) {
        createLines(r, false);
        // The caption keeps its hover colour while pressed, so with the lines just created there
        // is nothing left to apply.
        return {};
    }
    return moveText(r, false);
}

std::string u_dw_control::hide_3d_border() {
    if (current_obj.empty()) return {};
    const std::string key = keyOf(current_obj);
    const std::string caption = "text_" + key, picture = "picture_" + key;
    current_obj.clear();
    is_lowered = false;
    // Every hover creates the lines if they are not there, so without them nothing has been drawn
    // that needs undoing.
    if (!linesExist()) return {};
    const std::string tag = vt::Trim(describe(picture + ".tag"));
    const std::string file = vt::Trim(describe(picture + ".filename"));
    std::string restore;
    // A tag starting with "##" marks a swapped picture: tag "##a.bmp" with filename "b.bmp"
    // becomes tag "b.bmp" with filename "a.bmp", without the mark.
    if (tag.rfind("##", 0) == 0)
        restore = " " + picture + ".tag='" + file + "'" + " " + picture + ".filename='" + tag.substr(2) + "'";
    // The lines are parked at -1 and not destroyed, so linesExist stays true and the next hover
    // only has to move them.
    return restore + " " + caption + ".color='" + normal_color + "' " +
           "border_top.x1   ='-1' border_top.y1   ='-1' border_top.x2   ='-1' border_top.y2   ='-1' "
           "border_bottom.x1='-1' border_bottom.y1='-1' border_bottom.x2='-1' border_bottom.y2='-1' "
           "border_left.x1  ='-1' border_left.y1  ='-1' border_left.x2  ='-1' border_left.y2  ='-1' "
           "border_right.x1 ='-1' border_right.y1 ='-1' border_right.x2 ='-1' border_right.y2 ='-1'";
}

void u_dw_control::set_protect(std::string_view button_name, bool on_off) {
    const std::string b = vt::Lower(vt::Trim(button_name));
    if (!isButton(b)) return;
    const std::string state = describe(b + ".tag");
    // Nothing happens when the state is already right. This check is needed because the picture
    // swap below undoes itself when run twice, and a second protect would create the _tmp caption
    // again.
    if ((state == "disabled") == on_off) return;
    std::string m;
    if (on_off && b == current_obj) m = hide_3d_border();
    const std::string key = keyOf(b), t = "text_" + key, p = "picture_" + key;
    const std::string g = vt::Trim(describe(p + ".tag")), f = vt::Trim(describe(p + ".filename"));
    // Picture and tag trade places: filename "a.bmp" with tag "b.bmp" shows b.bmp while protected,
    // and the same swap brings a.bmp back on release.
    m += " " + p + ".tag='" + f + "'" + " " + p + ".filename='" + g + "'";
    if (on_off) {
        auto d = [&](const char* prop) { return describe(t + prop); };
        int x = toInt(d(".x")), y = toInt(d(".y"));
        // The second caption sits one pixel up and to the left. With units 0 a pixel has to be
        // converted to layout units first; otherwise one unit is taken off directly.
        if (toInt(describe("DataWindow.Units")) == 0) {
            x -= vt::pixelsToUnitsX(1);
            y -= vt::pixelsToUnitsY(1);
        } else {
            x -= 1;
            y -= 1;
        }
        m += " " + b + ".tag='disabled'";
        m += " " + t + ".color='" + disable_color + "'";
        // The copy in shade_color together with the caption in disable_color gives the engraved
        // look. Font, size and band are read from the caption now, so a later change to the
        // caption does not reach the copy.
        m += " create text( name=" + t + "_tmp band=" + d(".band") + " alignment='" + d(".alignment") +
             "' text='" + d(".text") + "' font.face='" + d(".font.face") + "' font.height='" +
             d(".font.height") + "' font.weight='" + d(".font.weight") + "' font.family='" +
             d(".font.family") + "' font.pitch='" + d(".font.pitch") + "' font.charset='" +
             d(".font.charset") + "' height='" + d(".height") + "' width='" + d(".width") + "' x='" +
             std::to_string(x) + "' y='" + std::to_string(y) + "' border='0' color='" + shade_color +
             "' background.mode='1' background.color='0' )";
    } else {
        m += " " + b + ".tag=''";
        m += " " + t + ".color='" + normal_color + "'";
        // The name must match the one used in the create text above, or the copy would stay on the
        // bar.
        m += " destroy " + t + "_tmp";
    }
    modify(m);
}

// Cleans up the name as set_protect does and reads the same tag, so the two agree. A name without
// the button prefix gives false.
bool u_dw_control::get_protect(std::string_view button_name) {
    const std::string b = vt::Lower(vt::Trim(button_name));
    return isButton(b) && describe(b + ".tag") == "disabled";
}
