// A zip archive in memory, as the office file formats hold their parts: each member deflated, with its
// CRC and sizes in the local header and in the central directory (no data descriptors, no zip64).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vt::dw {

struct ZipMember {
    std::string name;  // the path inside the archive, "/" between folders
    std::string data;
};

// The archive of the members, in their order. False (and `out` untouched) when a member or the archive is
// too large for a zip without zip64 (4 GiB) or the compressor fails.
bool zipArchive(const std::vector<ZipMember>& members, std::string& out);

}  // namespace vt::dw
