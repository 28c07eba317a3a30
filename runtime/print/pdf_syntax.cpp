// The PDF file's compressed streams (see pdf_syntax.h), compressed by libdeflate.
#include "print/pdf_syntax.h"

#include <libdeflate.h>

#include <algorithm>

namespace vt::print {

namespace {

// A compressor for each level, one set for each thread that compresses (the drawing and the page packer's
// thread), kept for the thread's life: making one takes memory of its own, longer than a page takes.
class Compressors {
  public:
    Compressors() = default;
    Compressors(const Compressors&) = delete;
    Compressors& operator=(const Compressors&) = delete;
    ~Compressors() {
        for (libdeflate_compressor* c : at_)
            if (c) libdeflate_free_compressor(c);
    }
    libdeflate_compressor* at(int level) {
        libdeflate_compressor*& c = at_[size_t(level)];
        if (!c) c = libdeflate_alloc_compressor(level);
        return c;
    }

  private:
    libdeflate_compressor* at_[13] = {};
};

}  // namespace

std::string deflated(const char* data, size_t size, int level) {
    thread_local Compressors compressors;
    libdeflate_compressor* c = compressors.at(std::clamp(level, 1, 12));
    if (!c) return {};
    std::string out(libdeflate_zlib_compress_bound(c, size), '\0');
    const size_t packed = libdeflate_zlib_compress(c, data, size, out.data(), out.size());
    if (packed == 0) return {};
    out.resize(packed);
    return out;
}

std::string streamObject(std::string_view data, int level, std::string_view dict) {
    const std::string packed = deflated(data.data(), data.size(), level);
    std::string o;
    o.reserve(dict.size() + packed.size() + 64);
    o += "<< ";
    o += dict;
    o += " /Filter /FlateDecode /Length ";
    putInt(o, long(packed.size()));
    o += " >>\nstream\n";
    o += packed;
    o += "\nendstream";
    return o;
}

}  // namespace vt::print
