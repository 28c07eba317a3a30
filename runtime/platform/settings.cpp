// Settings declared once: a Setting names its ini file, section, key and default, and these two calls
// are the only way the system reads or writes it.
#include "platform/platform.h"

namespace vt {

std::string setting(const Setting& s) {
    return ProfileString(s.file, s.section, s.key, s.defaultValue);
}

int setSetting(const Setting& s, std::string_view value) {
    return SetProfileString(s.file, s.section, s.key, value);
}

}  // namespace vt
