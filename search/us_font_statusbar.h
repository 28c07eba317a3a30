// us_font_statusbar: the font of one status-bar panel. A new record holds empty texts, zeros and false.
#pragma once

#include <cstdint>
#include <string>

struct us_font_statusbar {
    std::string facename;
    int16_t alignment = 0;
    int16_t textsize = 0;
    bool bold = false;
    bool italic = false;
    bool strikethrough = false;
    bool underline = false;
    int32_t textcolor = 0;
    int32_t backcolor = 0;
};
