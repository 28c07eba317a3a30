// The PDF file's compressed streams (see pdf_syntax.h).
#include "print/pdf_syntax.h"

#include <zlib.h>

namespace vt::print {

std::string deflated(const char* data, size_t size, int level) {
    uLongf bound = compressBound(uLong(size));
    std::string out(size_t(bound), '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &bound, reinterpret_cast<const Bytef*>(data),
                  uLong(size), level) != Z_OK)
        return {};
    out.resize(size_t(bound));
    return out;
}

std::string streamObject(std::string_view data, int level, std::string_view dict) {
    const std::string packed = deflated(data.data(), data.size(), level);
    std::string o = "<< ";
    o += dict;
    o += " /Filter /FlateDecode /Length ";
    putInt(o, long(packed.size()));
    o += " >>\nstream\n";
    o += packed;
    o += "\nendstream";
    return o;
}

}  // namespace vt::print
