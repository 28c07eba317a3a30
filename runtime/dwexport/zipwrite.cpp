// The zip writer of the office files: raw deflate through zlib, little-endian headers.
#include "dwexport/zipwrite.h"

#include <zlib.h>

#include <cstdint>
#include <limits>

namespace vt::dw {
namespace {

// Low byte first; bits above the lower 16 are dropped, so callers keep counts and lengths within
// 0xFFFF.
void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// Low half first: 0x04034b50 comes out as the bytes 50 4B 03 04, the "PK" mark of a local header.
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Raw deflate (no zlib header), as a zip member holds it.
bool deflateRaw(const std::string& in, std::string& out) {
    z_stream z{};
    // Negative window bits make zlib leave out its own header and checksum; the zip headers carry
    // the CRC instead.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // Room for the worst case, so the single deflate call below can finish without a loop.
    out.resize(deflateBound(&z, uLong(in.size())));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return rc == Z_STREAM_END;
}

constexpr uint32_t kDosTime = 0;       // 00:00:00
// Day in bits 0-4, month from bit 5, years since 1980 from bit 9: 1 << 5 | 1 = 0x21.
constexpr uint32_t kDosDate = 0x0021;  // 1980-01-01, the first day a zip can name

}  // namespace

bool zipArchive(const std::vector<ZipMember>& members, std::string& out) {
    constexpr uint64_t kMax = std::numeric_limits<uint32_t>::max();
    std::string archive, directory;
    for (const ZipMember& m : members) {
        if (m.data.size() >= kMax || m.data.size() > std::numeric_limits<uInt>::max()) return false;
        std::string packed;
        if (!deflateRaw(m.data, packed)) return false;
        // Taken over the unpacked data, which is what a reader checks after inflating.
        const uint32_t crc = uint32_t(
            crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(m.data.data()), uInt(m.data.size())));
        // Where this member's local header will start; taken before anything is appended, since
        // the directory entry points back to it.
        const uint64_t offset = archive.size();
        // 30 is the fixed part of a local header: a 5-byte name and 100 packed bytes at offset 0
        // put the next member at 135.
        if (offset + 30 + m.name.size() + packed.size() >= kMax) return false;
        // One writer serves both headers, so their shared fields cannot differ.
        auto header = [&](std::string& to, bool central) {
            put32(to, central ? 0x02014b50 : 0x04034b50);
            if (central) put16(to, 20);  // made by: version 2.0
            put16(to, 20);               // needed to extract: version 2.0 (deflate)
            put16(to, 0);                // flags
            put16(to, 8);                // deflated
            put16(to, kDosTime);
            put16(to, kDosDate);
            put32(to, crc);
            put32(to, uint32_t(packed.size()));
            put32(to, uint32_t(m.data.size()));
            put16(to, uint32_t(m.name.size()));
            put16(to, 0);  // extra field
            if (central) {
                put16(to, 0);  // comment
                put16(to, 0);  // disk
                put16(to, 0);  // internal attributes
                put32(to, 0);  // external attributes
                put32(to, uint32_t(offset));
            }
            to += m.name;
        };
        // The directory grows apart because it must follow the last member's data.
        header(archive, false);
        archive += packed;
        header(directory, true);
    }
    if (members.size() > 0xFFFF || archive.size() + directory.size() >= kMax) return false;
    // Read before the append, while the size is still the directory's start.
    const uint64_t directoryAt = archive.size();
    archive += directory;
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    // Entries on this disk, then in total: the same for a single-disk archive.
    put16(archive, uint32_t(members.size()));
    put16(archive, uint32_t(members.size()));
    put32(archive, uint32_t(directory.size()));
    put32(archive, uint32_t(directoryAt));
    put16(archive, 0);
    out = std::move(archive);
    return true;
}

}  // namespace vt::dw
