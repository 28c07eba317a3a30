// The PDF file's syntax as the PDF printer's writer and its fonts write it: numbers, hex codes and
// compressed streams, appended to a byte string without a general formatter (they are on the hot path of
// every page).
#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

namespace vt::print {

// The writers below write a number into a buffer with at least kNumberRoom bytes free and return the end
// of what they wrote: the page's text writes a run's glyphs and numbers into a buffer of its own and
// appends it whole.
constexpr size_t kNumberRoom = 32;

inline char* writeInt(char* at, long long v) {
    unsigned long long u =
        v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    char digits[20];
    int n = 0;
    do {
        digits[n++] = char('0' + u % 10);
        u /= 10;
    } while (u > 0);
    if (v < 0) *at++ = '-';
    while (n > 0) *at++ = digits[--n];
    return at;
}

// A number with at most four decimals and no trailing zeros: what PDF operands need. Rounded half away from
// zero, as llround rounds.
inline char* writeNumber(char* at, double v) {
    if (!std::isfinite(v)) v = 0;
    const double r = v * 10000.0;
    long long scaled = 0;
    if (std::abs(r) < 4e15) {
        // The fraction of a double below 2^52 is exact: rounding it needs no call.
        scaled = static_cast<long long>(r);
        const double fraction = r - double(scaled);
        if (fraction >= 0.5)
            ++scaled;
        else if (fraction <= -0.5)
            --scaled;
    } else {
        scaled = std::llround(r);
    }
    if (scaled < 0) {
        *at++ = '-';
        scaled = -scaled;
    }
    at = writeInt(at, scaled / 10000);
    if (int frac = int(scaled % 10000); frac != 0) {
        *at++ = '.';
        int len = 4;
        while (frac % 10 == 0) {
            frac /= 10;
            --len;
        }
        for (int k = len - 1; k >= 0; --k, frac /= 10) at[k] = char('0' + frac % 10);
        at += len;
    }
    return at;
}

inline void putInt(std::string& out, long long v) {
    char b[kNumberRoom];
    out.append(b, size_t(writeInt(b, v) - b));
}

inline void putNumber(std::string& out, double v) {
    char b[kNumberRoom];
    out.append(b, size_t(writeNumber(b, v) - b));
}

inline void putHex4(std::string& out, unsigned v) {
    static const char kHex[] = "0123456789ABCDEF";
    const char h[4] = {kHex[(v >> 12) & 15], kHex[(v >> 8) & 15], kHex[(v >> 4) & 15], kHex[v & 15]};
    out.append(h, 4);
}

// Levels of compression, 1 (fastest) to 12 (smallest): the pages' streams at the fastest; pictures and
// fonts, written once a document, smaller.
constexpr int kFastDeflate = 1;
constexpr int kSmallDeflate = 6;

// `size` bytes at `data` compressed (zlib's format, as FlateDecode reads it) at `level`; empty on failure.
std::string deflated(const char* data, size_t size, int level);

// A stream object's body: `data` compressed at `level`, after the entries `dict` of its dictionary.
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
