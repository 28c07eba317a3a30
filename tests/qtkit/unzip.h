// The members of a zip archive by name, inflated, as an office program reads them: an archive whose
// directory, headers or checksums do not hold gives no members at all.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <map>
#include <string>

namespace vt::test {

// Finds the end record from the back of the archive, walks the directory it points to, and copies
// or inflates each member into a map keyed by name. Reads past the end give 0, so an offset
// outside the archive fails its signature test. A failed check returns an empty map, dropping
// members already read.
inline std::map<std::string, std::string> unzip(const std::string& zip) {
    auto u16 = [&](size_t at) {
        return at + 2 > zip.size() ? 0u : uint32_t(uint8_t(zip[at])) | uint32_t(uint8_t(zip[at + 1])) << 8;
    };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    std::map<std::string, std::string> out;
    size_t eocd = zip.rfind(std::string("PK\x05\x06", 4));
    if (eocd == std::string::npos) return out;
    size_t at = u32(eocd + 16);
    for (uint32_t n = u16(eocd + 10); n > 0; --n) {
        if (u32(at) != 0x02014b50) return {};
        const uint32_t method = u16(at + 10), crc = u32(at + 16), csize = u32(at + 20), usize = u32(at + 24);
        const uint32_t nameLen = u16(at + 28), extra = u16(at + 30), comment = u16(at + 32);
        const uint32_t local = u32(at + 42);
        if (u32(local) != 0x04034b50 || u32(local + 14) != crc) return {};
        std::string name = zip.substr(at + 46, nameLen);
        // The local header's own lengths place the data, since its extra field may differ from the
        // directory's: a 5-byte name and no extra give `local` + 35.
        const size_t data = local + 30 + u16(local + 26) + u16(local + 28);
        if (data + csize > zip.size()) return {};
        std::string body(usize, '\0');
        if (method == 0) {
            body = zip.substr(data, csize);
        } else {
            z_stream z{};
            // Negative window bits select raw deflate, as zip members carry no zlib header.
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
            z.avail_in = csize;
            z.next_out = reinterpret_cast<Bytef*>(body.data());
            z.avail_out = usize;
            const int rc = inflate(&z, Z_FINISH);
            inflateEnd(&z);
            // Output room is exactly `usize`, so a stream inflating to more never reaches its end.
            if (rc != Z_STREAM_END) return {};
        }
        if (uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))) != crc)
            return {};
        out[name] = body;
        at += 46 + nameLen + extra + comment;
    }
    return out;
}

}  // namespace vt::test
