// st_position_for_help_window: the argument of u_dw_base's popup_help_window event, where a help pop-up
// would be placed beside a cell and what it would show. Nothing in the program raises the event yet; the
// fields are for whoever does.
#pragma once

#include <string>

namespace vt {
class DataWindow;
class Window;
}  // namespace vt
class u_dw_base;

struct st_position_for_help_window {
    int posx = 0;
    int hight_posy = 0;
    int lower_posy = 0;
    int normal_width = 0;
    std::string ms;
    std::string fie_name;
    long row = 0;
    u_dw_base* dw = nullptr;
    vt::Window* win = nullptr;
    vt::DataWindow* dw_sp = nullptr;
    std::string xgdj_code;
};
