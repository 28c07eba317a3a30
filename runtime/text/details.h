// A message's details: what the clerk needs no word of (an engine's own line, a file's path), kept after
// the message under kDetailsHeading. A message box shows them behind its details button; a log keeps the
// text as written. withDetails appends them (none: the text alone); splitDetails parts a text at the first
// heading into the message and its details.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace vt {

inline constexpr std::string_view kDetailsHeading = "\n\n详细信息:\n";

inline std::string withDetails(std::string text, std::string_view details) {
    if (!details.empty()) text.append(kDetailsHeading).append(details);
    return text;
}

inline std::pair<std::string, std::string> splitDetails(std::string_view text) {
    const size_t at = text.find(kDetailsHeading);
    if (at == std::string_view::npos) return {std::string(text), {}};
    return {std::string(text.substr(0, at)), std::string(text.substr(at + kDetailsHeading.size()))};
}

}  // namespace vt
