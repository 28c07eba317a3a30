/*
 * Converts the face name between UTF-8 and the record's fixed GBK bytes.
 */
#include "logfont.h"

#include <algorithm>

#include "text/text.h"

void logfont::setFaceName(std::string_view utf8) {
    // Clearing first removes the tail of a longer earlier name.
    lffacename.fill('\0');
    const std::string gbk = vt::toGbk(utf8);
    std::copy_n(gbk.begin(), std::min(gbk.size(), lffacename.size()), lffacename.begin());
}

std::string logfont::faceName() const {
    const auto end = std::find(lffacename.begin(), lffacename.end(), '\0');
    return vt::fromGbkLossy(
        std::string_view(lffacename.data(), static_cast<size_t>(end - lffacename.begin())));
}
