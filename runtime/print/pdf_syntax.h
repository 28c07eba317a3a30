// The PDF file's syntax as the PDF printer's writer and its fonts write it: numbers, hex codes and
// compressed streams, appended to a byte string without a general formatter (they are on the hot path of
// every page).
#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

namespace vt::print {

inline void putInt(std::string& out, long long v) {
    if (v < 0) {
        out += '-';
        v = -v;
    }
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v > 0);
    while (n > 0) out += digits[--n];
}

// Appends a number with at most four decimals and no trailing zeros: what PDF operands need.
inline void putNumber(std::string& out, double v) {
    if (!std::isfinite(v)) v = 0;
    long long scaled = std::llround(v * 10000.0);
    if (scaled < 0) {
        out += '-';
        scaled = -scaled;
    }
    putInt(out, scaled / 10000);
    if (const int frac = int(scaled % 10000); frac != 0) {
        char f[4] = {char('0' + frac / 1000), char('0' + frac / 100 % 10), char('0' + frac / 10 % 10),
                     char('0' + frac % 10)};
        size_t len = 4;
        while (f[len - 1] == '0') --len;
        out += '.';
        out.append(f, len);
    }
}

inline void putHex4(std::string& out, unsigned v) {
    static const char kHex[] = "0123456789ABCDEF";
    const char h[4] = {kHex[(v >> 12) & 15], kHex[(v >> 8) & 15], kHex[(v >> 4) & 15], kHex[v & 15]};
    out.append(h, 4);
}

// `size` bytes at `data` compressed by zlib at `level`; empty when zlib fails.
std::string deflated(const char* data, size_t size, int level);

// A stream object's body: `data` compressed at zlib's `level`, after the entries `dict` of its dictionary.
std::string streamObject(std::string_view data, int level, std::string_view dict = {});

// The file's objects as the parts of a document that write their own objects see them (the fonts): a
// number for each object to come, and the object's body written once under its number, anywhere in the
// file (the cross-reference table finds it).
class PdfObjects {
  public:
    virtual int object() = 0;
    virtual void writeObject(int number, std::string_view body) = 0;

  protected:
    ~PdfObjects() = default;
};

}  // namespace vt::print
