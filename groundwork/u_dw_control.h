// u_dw_control: a bar of picture buttons drawn by a data object. Each button is three objects named after
// its key: button_<key> (the area under the pointer; tag "disabled" while protected), text_<key> (the
// caption) and picture_<key> (the picture on show; its tag holds the other picture). The button under the
// pointer gets a raised one-line 3D frame and the hover colour, a pressed one a sunken frame; a press and a
// release on the same button raise buttonpressed(name). The frame is four lines (border_top, border_bottom,
// border_left, border_right) created once in the data window and moved with Modify afterwards. When the
// pointer leaves the control, the timer event runs once and clears a hover left behind.
#pragma once

#include <string>
#include <string_view>

#include "u_dw_base.h"

class u_dw_control : public u_dw_base {
  public:
    u_dw_control();

    std::string current_obj;
    bool is_lowered = false;
    std::string normal_color;
    std::string selected_color;
    std::string disable_color;
    std::string shade_color;

    // Modify texts for the frame (see the top of the file); the caller applies them.
    std::string add_3d_raised_border(std::string_view name);
    std::string add_3d_lowered_border(std::string_view name);
    std::string hide_3d_border();

    void set_protect(std::string_view button_name, bool on_off);
    bool get_protect(std::string_view button_name);

  private:
    struct Rect {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        std::string band;
    };
    Rect rectOf(std::string_view name);
    bool linesExist();
    void createLines(const Rect& r, bool raised);
    static std::string moveText(const Rect& r, bool raised);
};
