/*
 * Cuts one token off szsource per call, so repeated calls with the same variable walk through a
 * text.
 */
#include "f_get_token.h"

namespace {

// Bytes of the UTF-8 character that starts at `lead`.
size_t charLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    return 4;
}

}  // namespace

std::optional<std::string> f_get_token(std::optional<std::string>& szsource,
                                       const std::optional<std::string>& szseparator) {
    if (!szsource || !szseparator) {
        szsource.reset();
        return std::nullopt;
    }
    // An empty separator counts as not found; find would report it at 0.
    const size_t nposition = szseparator->empty() ? std::string::npos : szsource->find(*szseparator);
    if (nposition == std::string::npos) {
        std::string szreturn = std::move(*szsource);
        szsource = std::string();
        return szreturn;
    }
    std::string szreturn = szsource->substr(0, nposition);
    // Skips one character, not the whole separator: "a--b" cut at "--" leaves "-b".
    const size_t rest = nposition + charLength(static_cast<unsigned char>((*szsource)[nposition]));
    szsource = szsource->substr(std::min(rest, szsource->size()));
    return szreturn;
}
