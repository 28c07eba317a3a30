// logfont: a font description laid out field for field like the platform's LOGFONTA record: five 32-bit
// integers, eight single bytes (0..255, so the GB2312 character set 134 stays 134) and a face name of 32
// single-byte characters. A new record is all zero.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct logfont {
    int32_t lfheight = 0;
    int32_t lfwidth = 0;
    int32_t lfescapement = 0;
    int32_t lforientation = 0;
    int32_t lfweight = 0;
    uint8_t lfitalic = 0;
    uint8_t lfunderline = 0;
    uint8_t lfstrikeout = 0;
    uint8_t lfcharset = 0;
    uint8_t lfoutprecision = 0;
    uint8_t lfclipprecision = 0;
    uint8_t lfquality = 0;
    uint8_t lfpitchandfamily = 0;
    std::array<char, 32> lffacename{};

    // Assigning a string to the face name fills the array from its start (as GBK bytes, cut at 32).
    void setFaceName(std::string_view utf8);
    // The face name up to its first NUL, as UTF-8.
    std::string faceName() const;
};
