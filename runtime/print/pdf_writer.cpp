// The PDF printer's writer (see pdf_writer.h): the paint engine, its content streams, the embedded font
// subsets and the file's objects.
#include "print/pdf_writer.h"

#include <QDateTime>
#include <QGlyphRun>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>
#include <QSaveFile>
#include <QTextLayout>

#include <hb-subset.h>
#include <hb.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <future>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dwrender/glyphs.h"
#include "platform/private_file.h"
#include "text/invariant.h"

namespace vt::print {

namespace {

// ---- bytes ----

void putInt(std::string& out, long long v) {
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

// A cross-reference entry of an object in use: its offset in exactly ten digits, the entry exactly the
// twenty bytes a reader steps through the table by.
void putXrefEntry(std::string& out, long long offset) {
    VT_ASSERT(offset < 10'000'000'000LL, "an object past the offsets the table can hold");
    char digits[10];
    for (int i = 9; i >= 0; --i) {
        digits[i] = char('0' + offset % 10);
        offset /= 10;
    }
    out.append(digits, 10);
    out += " 00000 n \n";
}

// Appends a number with at most four decimals and no trailing zeros: what PDF operands need, without the
// cost of a general formatter on the hot path.
void putNumber(std::string& out, double v) {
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

void putHex4(std::string& out, unsigned v) {
    static const char kHex[] = "0123456789ABCDEF";
    const char h[4] = {kHex[(v >> 12) & 15], kHex[(v >> 8) & 15], kHex[(v >> 4) & 15], kHex[v & 15]};
    out.append(h, 4);
}

// A colour component (0..255) as the fraction PDF takes, three places.
void putComponent(std::string& out, int c) {
    if (c <= 0) {
        out += '0';
    } else if (c >= 255) {
        out += '1';
    } else {
        putNumber(out, std::round(c * 1000.0 / 255.0) / 1000.0);
    }
}

std::string deflated(const char* data, size_t size, int level) {
    uLongf bound = compressBound(uLong(size));
    std::string out(size_t(bound), '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &bound, reinterpret_cast<const Bytef*>(data),
                  uLong(size), level) != Z_OK)
        return {};
    out.resize(size_t(bound));
    return out;
}

// A PDF text string of any text: UTF-16BE with its byte order mark, in hex.
std::string textString(const QString& s) {
    std::string out = "<FEFF";
    for (QChar c : s) putHex4(out, c.unicode());
    out += '>';
    return out;
}

// ---- TrueType tables ----

unsigned u16(const QByteArray& t, qsizetype at) {
    if (at < 0 || at + 2 > t.size()) return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(t.constData()) + at;
    return unsigned(b[0]) << 8 | b[1];
}
int s16(const QByteArray& t, qsizetype at) {
    return int(int16_t(uint16_t(u16(t, at))));
}
uint32_t u32(const QByteArray& t, qsizetype at) {
    return uint32_t(u16(t, at)) << 16 | u16(t, at + 2);
}
// ---- CFF tables ----

// An INDEX of a CFF table: its entries' count and where each entry's bytes lie. `count` is -1 for an INDEX
// that does not fit its table.
struct CffIndex {
    int count = -1;
    qsizetype offsets = 0, data = 0, end = 0;
    int offSize = 0;

    qsizetype offset(const QByteArray& t, int i) const {
        qsizetype v = 0;
        for (int k = 0; k < offSize; ++k) v = v << 8 | uint8_t(t[offsets + qsizetype(i) * offSize + k]);
        return data + v;
    }
};

CffIndex cffIndex(const QByteArray& t, qsizetype at) {
    CffIndex ix;
    if (at < 0 || at + 2 > t.size()) return ix;
    const int count = int(u16(t, at));
    if (count == 0) {
        ix.count = 0;
        ix.end = at + 2;
        return ix;
    }
    if (at + 3 > t.size()) return ix;
    ix.offSize = uint8_t(t[at + 2]);
    if (ix.offSize < 1 || ix.offSize > 4) return ix;
    ix.offsets = at + 3;
    ix.data = ix.offsets + qsizetype(count + 1) * ix.offSize - 1;
    if (ix.data >= t.size()) return ix;
    ix.end = ix.offset(t, count);
    if (ix.end > t.size() || ix.offset(t, 0) != ix.data + 1) return ix;
    ix.count = count;
    return ix;
}

// What the writer needs of a CFF font's top dictionary: whether the font is keyed by CIDs, and where its
// charset and its glyphs' programs lie.
struct CffTop {
    bool cidKeyed = false;
    long charset = 0, charStrings = -1;
};

bool readCffTop(const QByteArray& t, qsizetype at, qsizetype end, CffTop& top) {
    long operands[48];
    int n = 0;
    while (at < end) {
        const int b = uint8_t(t[at]);
        if (b <= 21) {
            int op = b;
            ++at;
            if (b == 12) {
                if (at >= end) return false;
                op = 1200 + uint8_t(t[at++]);
            }
            if (op == 1230) top.cidKeyed = true;               // ROS
            if (op == 15 && n > 0) top.charset = operands[0];  // charset
            if (op == 17 && n > 0) top.charStrings = operands[0];
            n = 0;
            continue;
        }
        long v = 0;
        if (b == 28 && at + 3 <= end) {
            v = s16(t, at + 1);
            at += 3;
        } else if (b == 29 && at + 5 <= end) {
            v = long(int32_t(u32(t, at + 1)));
            at += 5;
        } else if (b == 30) {  // a real: its nibbles up to the one that ends it
            for (++at; at < end; ++at)
                if ((uint8_t(t[at]) & 0x0F) == 0x0F || (uint8_t(t[at]) & 0xF0) == 0xF0) break;
            ++at;
        } else if (b >= 32 && b <= 246) {
            v = b - 139;
            ++at;
        } else if (b >= 247 && b <= 250 && at + 2 <= end) {
            v = (b - 247) * 256 + uint8_t(t[at + 1]) + 108;
            at += 2;
        } else if (b >= 251 && b <= 254 && at + 2 <= end) {
            v = -(b - 251) * 256 - uint8_t(t[at + 1]) - 108;
            at += 2;
        } else {
            return false;
        }
        if (n < 48) operands[n++] = v;
    }
    return top.charStrings > 0;
}

// ---- faces ----

// How a face's glyphs are drawn in the file.
enum class Outlines {
    None,      // filled shapes of its glyphs' outlines
    TrueType,  // a TrueType subset (CIDFontType2)
    Cff,       // a CFF subset (CIDFontType0)
};

// A face of the document: what its font objects need, and the glyphs drawn with it.
struct Face {
    int number = 0;  // /F<number>
    QRawFont raw;
    QByteArray head, hhea, maxp, hmtx, loca, glyf, post, os2, cff;
    Outlines outlines = Outlines::None;
    bool cidKeyed = false;       // a CFF font keyed by CIDs: its glyphs are shown by their CIDs
    std::vector<uint16_t> cids;  // per glyph id, of a font keyed by CIDs
    int unitsPerEm = 1000;
    unsigned glyphCount = 0, metricCount = 0;
    bool boldFace = false, italicFace = false, fixedPitch = false;
    std::vector<double> widths;  // per glyph id, thousandths of the em; -1 not yet read
    std::vector<uint8_t> used;   // per glyph id
    std::vector<QString> text;   // per glyph id: the characters it stands for
    // The face's tables as the font file the subsetter reads, made at the first subset and shared by
    // every copy of the face (see keptFaces); a CFF face's `cff` is a view into it.
    std::shared_ptr<QByteArray> file = std::make_shared<QByteArray>();

    qsizetype glyphOffset(unsigned g) const {
        return u16(head, 50) == 0 ? qsizetype(u16(loca, g * 2)) * 2 : qsizetype(u32(loca, g * 4));
    }
    double width(unsigned g) {
        if (g >= widths.size()) return 0;
        double& w = widths[g];
        if (w < 0) {
            const unsigned m = std::min(g, metricCount ? metricCount - 1 : 0);
            w = std::round(u16(hmtx, m * 4) * 1000.0 / unitsPerEm);
        }
        return w;
    }
    // Takes a glyph's width, the first time it is drawn, from the advance layout gives it in `raw`'s
    // size: shaped advances are not whole thousandths of the em, and a glyph drawn at its width then
    // needs no move of the pen to stand where layout put it (kerning aside). Drawn in other sizes, a
    // glyph may stand a fraction of a pixel off its width and the text moves the pen.
    void takeWidth(unsigned g, const QRawFont& raw) {
        if (g >= widths.size() || widths[g] >= 0) return;
        const QList<QPointF> advance = raw.advancesForGlyphIndexes(QList<quint32>{g});
        const double size = raw.pixelSize();
        // Kept as the file writes it (four places), so the pen here moves as the reader's does.
        if (advance.size() == 1 && size > 0) widths[g] = std::round(advance[0].x() / size * 1e7) / 1e4;
    }
    // The code a glyph is shown by in the page's text (Identity-H: the code is the CID). A TrueType
    // subset and a CFF font keyed by names keep their glyph ids; a CFF font keyed by CIDs is shown by the
    // CIDs its charset gives, which its subset keeps while it renumbers the glyphs.
    unsigned code(unsigned g) const { return cidKeyed ? cids[g] : g; }
};

// Reads the face's CFF table: true when a subset can carry it (one font, its glyphs those of the face, a
// CID for each glyph of a font keyed by CIDs).
bool readCff(Face& f) {
    const QByteArray& t = f.cff;
    if (t.size() < 4 || uint8_t(t[0]) != 1) return false;
    const CffIndex names = cffIndex(t, uint8_t(t[2]));
    if (names.count != 1) return false;
    const CffIndex tops = cffIndex(t, names.end);
    if (tops.count != 1) return false;
    CffTop top;
    if (!readCffTop(t, tops.offset(t, 0), tops.offset(t, 1), top)) return false;
    const CffIndex programs = cffIndex(t, top.charStrings);
    if (programs.count <= 0 || unsigned(programs.count) != f.glyphCount) return false;
    f.cidKeyed = top.cidKeyed;
    if (!f.cidKeyed) return true;
    // The charset: a CID for each glyph after glyph 0, one by one (format 0) or in ranges (1 and 2).
    const qsizetype at = top.charset;
    if (at <= 0 || at >= t.size()) return false;
    const int format = uint8_t(t[at]);
    f.cids.assign(f.glyphCount, 0);
    unsigned g = 1;
    qsizetype p = at + 1;
    while (g < f.glyphCount) {
        if (format == 0) {
            if (p + 2 > t.size()) return false;
            f.cids[g++] = uint16_t(u16(t, p));
            p += 2;
        } else if (format == 1 || format == 2) {
            const qsizetype step = format == 1 ? 3 : 4;
            if (p + step > t.size()) return false;
            const unsigned first = u16(t, p), left = format == 1 ? uint8_t(t[p + 2]) : u16(t, p + 2);
            p += step;
            for (unsigned k = 0; k <= left && g < f.glyphCount; ++k) {
                if (first + k > 0xFFFF) return false;
                f.cids[g++] = uint16_t(first + k);
            }
        } else {
            return false;
        }
    }
    return true;
}

QByteArray fontFile(uint32_t version,
                    std::initializer_list<std::pair<const char*, const QByteArray*>> tables);

Face loadFace(const QRawFont& raw) {
    Face f;
    f.raw = raw;
    f.head = raw.fontTable("head");
    f.hhea = raw.fontTable("hhea");
    f.maxp = raw.fontTable("maxp");
    f.hmtx = raw.fontTable("hmtx");
    f.post = raw.fontTable("post");
    f.os2 = raw.fontTable("OS/2");
    f.unitsPerEm = int(u16(f.head, 18));
    if (f.unitsPerEm < 16) f.unitsPerEm = 1000;
    f.glyphCount = u16(f.maxp, 4);
    f.metricCount = std::min<unsigned>(u16(f.hhea, 34), unsigned(f.hmtx.size() / 4));
    if (f.os2.size() >= 64) {
        f.boldFace = u16(f.os2, 62) & 0x20;
        f.italicFace = u16(f.os2, 62) & 0x01;
    } else {
        f.boldFace = u16(f.head, 44) & 1;
        f.italicFace = u16(f.head, 44) & 2;
    }
    f.fixedPitch = u32(f.post, 12) != 0;
    const bool metrics = f.head.size() >= 54 && f.hhea.size() >= 36 && f.maxp.size() >= 6 &&
                         f.glyphCount > 0 && f.metricCount > 0;
    f.glyf = raw.fontTable("glyf");
    if (!f.glyf.isEmpty()) {
        f.loca = raw.fontTable("loca");
        const qsizetype locaNeeded = qsizetype(f.glyphCount + 1) * (s16(f.head, 50) == 0 ? 2 : 4);
        if (metrics && f.loca.size() >= locaNeeded && f.glyphOffset(f.glyphCount) <= f.glyf.size())
            f.outlines = Outlines::TrueType;
    } else if (metrics) {
        // The CFF table (megabytes for a Chinese face) is held once, inside the subsetter's file.
        const QByteArray cff = raw.fontTable("CFF ");
        if (!cff.isEmpty()) {
            *f.file = fontFile(
                0x4F54544F,  // 'OTTO'
                {{"CFF ", &cff}, {"head", &f.head}, {"hhea", &f.hhea}, {"hmtx", &f.hmtx}, {"maxp", &f.maxp}});
            // The CFF table comes first in the file, after its directory of five tables.
            f.cff = QByteArray::fromRawData(f.file->constData() + 12 + 5 * 16, cff.size());
            if (readCff(f)) f.outlines = Outlines::Cff;
        }
    }
    f.widths.assign(f.glyphCount, -1);
    f.used.assign(f.glyphCount, 0);
    f.text.resize(f.glyphCount);
    return f;
}

// The faces of the last document written, by their key (FontUse), without what a document marks in them:
// the next document in the same faces takes their tables from here instead of reading them again (a
// Chinese face's outlines are megabytes). Never destroyed: the process's end may come after the fonts'.
std::map<QByteArray, Face>& keptFaces() {
    static auto* kept = new std::map<QByteArray, Face>();
    return *kept;
}

// A face for a new document: a copy of the kept one of `key` with nothing marked yet, or read from `raw`.
Face documentFace(const QByteArray& key, const QRawFont& raw) {
    auto it = key.isEmpty() ? keptFaces().end() : keptFaces().find(key);
    if (it == keptFaces().end()) return loadFace(raw);
    Face f = it->second;
    f.raw = raw;  // the tables it still reads, read through this document's font
    f.widths.assign(f.glyphCount, -1);
    f.used.assign(f.glyphCount, 0);
    f.text.assign(f.glyphCount, QString());
    return f;
}

// Keeps the faces of a document written for the next one.
void keepFaces(const std::map<QByteArray, Face*>& faces) {
    std::map<QByteArray, Face>& kept = keptFaces();
    kept.clear();
    for (const auto& [key, face] : faces) {
        Face f = *face;
        f.raw = QRawFont();  // no font kept alive past its document, nor read after the fonts are gone
        f.number = 0;
        f.widths = {};
        f.used = {};
        f.text = {};
        kept.emplace(key, std::move(f));
    }
}

// The face's PostScript name (name id 6), as PDF names may hold it.
QByteArray postScriptName(const Face& f) {
    const QByteArray name = f.raw.fontTable("name");
    const unsigned count = u16(name, 2), strings = u16(name, 4);
    QByteArray out;
    for (unsigned i = 0; i < count && out.isEmpty(); ++i) {
        const qsizetype rec = 6 + qsizetype(i) * 12;
        const unsigned platform = u16(name, rec), id = u16(name, rec + 6);
        const unsigned length = u16(name, rec + 8), offset = u16(name, rec + 10);
        if (id != 6 || qsizetype(strings + offset + length) > name.size()) continue;
        const bool wide = platform == 0 || platform == 3;
        for (unsigned k = 0; k < length; k += wide ? 2 : 1) {
            const unsigned c = wide ? u16(name, strings + offset + k) : uint8_t(name[strings + offset + k]);
            if (c > 32 && c < 127 && !std::strchr("()<>[]{}/%#", int(c))) out.append(char(c));
        }
    }
    if (out.isEmpty()) out = "Font" + QByteArray::number(f.number);
    return out;
}

// Calls fn(character, glyph) for each character the face's Unicode cmap maps (its best subtable: format 12
// over format 4).
template <typename Fn>
void forEachMapped(const QByteArray& cmap, Fn fn) {
    const unsigned tables = u16(cmap, 2);
    qsizetype best = -1;
    int bestRank = 0;
    for (unsigned i = 0; i < tables; ++i) {
        const unsigned platform = u16(cmap, 4 + i * 8), encoding = u16(cmap, 6 + i * 8);
        const qsizetype offset = qsizetype(u32(cmap, 8 + i * 8));
        const unsigned format = u16(cmap, offset);
        int rank = 0;
        if (format == 12 && (platform == 0 || (platform == 3 && encoding == 10))) rank = 3;
        if (format == 4 && (platform == 0 || (platform == 3 && encoding == 1))) rank = std::max(rank, 2);
        if (rank > bestRank) {
            bestRank = rank;
            best = offset;
        }
    }
    if (best < 0) return;
    if (u16(cmap, best) == 12) {
        const uint32_t groups = u32(cmap, best + 12);
        for (uint32_t i = 0; i < groups; ++i) {
            const qsizetype at = best + 16 + qsizetype(i) * 12;
            const uint32_t start = u32(cmap, at), end = u32(cmap, at + 4), glyph = u32(cmap, at + 8);
            if (end < start || end - start > 0x110000) break;
            for (uint32_t c = start; c <= end; ++c) fn(c, glyph + (c - start));
        }
    } else {
        const unsigned segments = u16(cmap, best + 6) / 2;
        const qsizetype ends = best + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                        ranges = deltas + 2 * segments;
        for (unsigned s = 0; s < segments; ++s) {
            const unsigned end = u16(cmap, ends + 2 * s), start = u16(cmap, starts + 2 * s);
            const unsigned delta = u16(cmap, deltas + 2 * s), range = u16(cmap, ranges + 2 * s);
            for (unsigned c = start; c <= end && c <= 0xFFFF; ++c) {
                unsigned g = 0;
                if (range == 0) {
                    g = (c + delta) & 0xFFFF;
                } else {
                    g = u16(cmap, ranges + 2 * s + range + 2 * (c - start));
                    if (g != 0) g = (g + delta) & 0xFFFF;
                }
                if (g != 0) fn(c, g);
            }
        }
    }
}

// How far a character is from the one a glyph that several characters share copies out as: 0 for an
// ordinary character, 1 for a compatibility form, a radical, a private character or a ligature.
int oddness(uint32_t code) {
    const bool odd = (code >= 0x2E80 && code <= 0x2FDF) || (code >= 0xF900 && code <= 0xFAFF) ||
                     (code >= 0x2F800 && code <= 0x2FA1F) || (code >= 0xE000 && code <= 0xF8FF) ||
                     (code >= 0xFB00 && code <= 0xFB06);
    return odd ? 1 : 0;
}

// The text a glyph of a character copies out as: a ligature (ﬁ, ﬃ) as the letters typed.
QString copiedText(uint32_t code) {
    const char32_t c = code;
    const QString text = QString::fromUcs4(&c, 1);
    return code >= 0xFB00 && code <= 0xFB06 ? text.normalized(QString::NormalizationForm_KC) : text;
}

// A glyph that a substitution puts in place of others.
struct Substitution {
    unsigned to;
    std::vector<unsigned> from;  // one glyph, or a ligature's components in order
    bool alternate;              // one of the alternates offered for a glyph (not one shaping puts in)
};

// The substitutions of a GSUB table (single, alternate and ligature) that give a glyph of `wanted`.
std::vector<Substitution> substitutions(const QByteArray& t, const std::vector<uint8_t>& wanted) {
    std::vector<Substitution> out;
    auto want = [&](unsigned g) { return g < wanted.size() && wanted[g]; };
    // The glyphs of a coverage table, by coverage index.
    auto coverage = [&](qsizetype at) {
        std::vector<unsigned> glyphs;
        const unsigned format = u16(t, at), count = u16(t, at + 2);
        for (unsigned i = 0; i < count && at + 4 + qsizetype(i + 1) * (format == 1 ? 2 : 6) <= t.size();
             ++i) {
            if (format == 1) {
                glyphs.push_back(u16(t, at + 4 + 2 * i));
            } else if (format == 2) {
                const qsizetype r = at + 4 + qsizetype(i) * 6;
                const unsigned first = u16(t, r), last = u16(t, r + 2), index = u16(t, r + 4);
                if (last < first || index != glyphs.size()) break;
                for (unsigned g = first; g <= last; ++g) glyphs.push_back(g);
            }
        }
        return glyphs;
    };
    const qsizetype list = u16(t, 8);
    const unsigned lookups = u16(t, list);
    for (unsigned l = 0; l < lookups; ++l) {
        const qsizetype lookup = list + u16(t, list + 2 + 2 * l);
        const unsigned type = u16(t, lookup), subtables = u16(t, lookup + 4);
        for (unsigned k = 0; k < subtables; ++k) {
            qsizetype sub = lookup + u16(t, lookup + 6 + 2 * k);
            unsigned kind = type;
            if (kind == 7) {  // an extension: the subtable further on
                kind = u16(t, sub + 2);
                sub += qsizetype(u32(t, sub + 4));
            }
            if (sub <= 0 || sub >= t.size()) continue;
            const unsigned format = u16(t, sub);
            const std::vector<unsigned> covered = coverage(sub + u16(t, sub + 2));
            for (size_t i = 0; i < covered.size(); ++i) {
                const unsigned from = covered[i];
                if (kind == 1 && format == 1) {
                    const unsigned to = (from + u16(t, sub + 4)) & 0xFFFF;
                    if (want(to)) out.push_back({to, {from}, false});
                } else if (kind == 1 && format == 2) {
                    if (i >= u16(t, sub + 4)) break;
                    const unsigned to = u16(t, sub + 6 + 2 * qsizetype(i));
                    if (want(to)) out.push_back({to, {from}, false});
                } else if (kind == 3 && format == 1) {
                    if (i >= u16(t, sub + 4)) break;
                    const qsizetype set = sub + u16(t, sub + 6 + 2 * qsizetype(i));
                    for (unsigned a = 0, n = u16(t, set); a < n; ++a)
                        if (const unsigned to = u16(t, set + 2 + 2 * a); want(to))
                            out.push_back({to, {from}, true});
                } else if (kind == 4 && format == 1) {
                    if (i >= u16(t, sub + 4)) break;
                    const qsizetype set = sub + u16(t, sub + 6 + 2 * qsizetype(i));
                    for (unsigned a = 0, n = u16(t, set); a < n; ++a) {
                        const qsizetype lig = set + u16(t, set + 2 + 2 * a);
                        const unsigned to = u16(t, lig), parts = u16(t, lig + 2);
                        if (!want(to) || parts == 0 || parts > 16) continue;
                        std::vector<unsigned> parts_ = {from};
                        for (unsigned c = 1; c < parts; ++c) parts_.push_back(u16(t, lig + 2 + 2 * c));
                        out.push_back({to, std::move(parts_), false});
                    }
                } else {
                    break;
                }
            }
        }
    }
    return out;
}

// Glyphs that shaping put in place of others (the digits of a Latin run in a CJK face, half- and
// full-width forms, ligatures) have no character in the cmap: each copies out as the characters of the
// glyphs that a substitution of the face's GSUB table replaces by it (through up to three
// substitutions), ordinary characters before compatibility forms, and a substitution that shaping makes
// before one of the alternates a face offers.
void mapSubstitutedGlyphs(Face& f, const QByteArray& cmap) {
    std::vector<uint8_t> wanted(f.glyphCount, 0);
    bool any = false;
    for (unsigned g = 1; g < f.glyphCount; ++g)
        if (f.used[g] && f.text[g].isEmpty()) {
            wanted[g] = 1;
            any = true;
        }
    if (!any) return;
    const QByteArray gsub = f.raw.fontTable("GSUB");
    if (gsub.size() < 10) return;
    const auto edges = substitutions(gsub, wanted);
    if (edges.empty()) return;
    std::vector<uint32_t> charOf(f.glyphCount, 0);
    std::vector<int> rankOf(f.glyphCount, 99);
    forEachMapped(cmap, [&](uint32_t code, uint32_t g) {
        if (g >= f.glyphCount || code == 0xFFFF || oddness(code) >= rankOf[g]) return;
        rankOf[g] = oddness(code);
        charOf[g] = code;
    });
    std::map<unsigned, QString> derived;  // glyph -> text, of the glyphs mapped here
    for (int pass = 0; pass < 3; ++pass) {
        std::map<unsigned, std::pair<int, QString>> found;  // glyph -> rank, text
        for (const auto& [to, from, alternate] : edges) {
            if (derived.count(to)) continue;
            QString text;
            int rank = alternate ? 1 : 0;  // ordinary characters first, then what shaping puts in
            for (unsigned g : from) {
                if (auto it = derived.find(g); it != derived.end()) {
                    text += it->second;
                } else if (g < f.glyphCount && charOf[g] != 0) {
                    text += copiedText(charOf[g]);
                    rank = std::max(rank, 2 * rankOf[g] + (alternate ? 1 : 0));
                } else {
                    text.clear();
                    break;
                }
            }
            if (text.isEmpty()) continue;
            auto it = found.find(to);
            if (it == found.end() || rank < it->second.first) found[to] = {rank, text};
        }
        if (found.empty()) break;
        for (auto& [g, rankAndText] : found) derived[g] = rankAndText.second;
    }
    for (auto& [g, text] : derived)
        if (wanted[g]) f.text[g] = text;
}

// The characters of the glyphs drawn, from the face's cmap. A glyph that several characters share copies
// out as the most ordinary of them (not a compatibility form, a radical or a private character).
void mapGlyphsFromCmap(Face& f) {
    const QByteArray cmap = f.raw.fontTable("cmap");
    std::vector<int> rankOf(f.glyphCount, 99);
    forEachMapped(cmap, [&](uint32_t code, uint32_t g) {
        if (g >= f.glyphCount || !f.used[g] || code == 0xFFFF || oddness(code) >= rankOf[g]) return;
        rankOf[g] = oddness(code);
        f.text[g] = copiedText(code);
    });
    mapSubstitutedGlyphs(f, cmap);
}

// A font file of the tables given (tags in alphabetical order; empty tables left out), as the subsetter
// reads one: a raw font gives its tables one by one. The checksums are not filled in: nothing reads them.
QByteArray fontFile(uint32_t version,
                    std::initializer_list<std::pair<const char*, const QByteArray*>> tables) {
    unsigned count = 0;
    qsizetype size = 12;
    for (const auto& [tag, table] : tables)
        if (!table->isEmpty()) {
            ++count;
            size += 16 + (table->size() + 3) / 4 * 4;
        }
    QByteArray out(size, '\0');
    auto* b = reinterpret_cast<unsigned char*>(out.data());
    auto put16 = [](unsigned char* at, unsigned v) {
        at[0] = uint8_t(v >> 8);
        at[1] = uint8_t(v);
    };
    auto put32 = [&](unsigned char* at, uint32_t v) {
        put16(at, v >> 16);
        put16(at + 2, v & 0xFFFF);
    };
    unsigned power = 1, log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    put32(b, version);
    put16(b + 4, count);
    put16(b + 6, power * 16);
    put16(b + 8, log);
    put16(b + 10, count * 16 - power * 16);
    unsigned char* record = b + 12;
    qsizetype at = 12 + qsizetype(count) * 16;
    for (const auto& [tag, table] : tables) {
        if (table->isEmpty()) continue;
        std::memcpy(record, tag, 4);
        put32(record + 8, uint32_t(at));
        put32(record + 12, uint32_t(table->size()));
        std::memcpy(b + at, table->constData(), size_t(table->size()));
        at += (table->size() + 3) / 4 * 4;
        record += 16;
    }
    return out;
}

// The face cut to the glyphs drawn (and glyph 0) by HarfBuzz's subsetter, the hinting kept: for TrueType
// outlines a font file with the same glyph ids, the glyphs not drawn (nor used by a drawn composite)
// emptied; for CFF outlines the subset's CFF table, where a font keyed by CIDs is renumbered (its charset
// keeps each glyph's CID, which the page shows it by) and one keyed by names keeps its glyph ids. A face
// the subsetter refuses is embedded whole.
QByteArray subset(const Face& f) {
    const bool cff = f.outlines == Outlines::Cff;
    QByteArray& file = *f.file;
    if (file.isEmpty() && !cff) {
        const QByteArray cvt = f.raw.fontTable("cvt "), fpgm = f.raw.fontTable("fpgm"),
                         prep = f.raw.fontTable("prep");
        file = fontFile(0x00010000, {{"cvt ", &cvt},
                                     {"fpgm", &fpgm},
                                     {"glyf", &f.glyf},
                                     {"head", &f.head},
                                     {"hhea", &f.hhea},
                                     {"hmtx", &f.hmtx},
                                     {"loca", &f.loca},
                                     {"maxp", &f.maxp},
                                     {"prep", &prep}});
    }
    hb_blob_t* blob =
        hb_blob_create(file.constData(), unsigned(file.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* whole = hb_face_create(blob, 0);
    QByteArray out;
    if (hb_subset_input_t* input = hb_subset_input_create_or_fail()) {
        if (!f.cidKeyed) hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
        hb_set_t* glyphs = hb_subset_input_glyph_set(input);
        hb_set_add(glyphs, 0);
        for (unsigned g = 0; g < f.glyphCount; ++g)
            if (f.used[g]) hb_set_add(glyphs, g);
        if (hb_face_t* cut = hb_subset_or_fail(whole, input)) {
            hb_blob_t* bytes =
                cff ? hb_face_reference_table(cut, HB_TAG('C', 'F', 'F', ' ')) : hb_face_reference_blob(cut);
            unsigned length = 0;
            const char* data = hb_blob_get_data(bytes, &length);
            out = QByteArray(data, qsizetype(length));
            hb_blob_destroy(bytes);
            hb_face_destroy(cut);
        }
        hb_subset_input_destroy(input);
    }
    hb_face_destroy(whole);
    hb_blob_destroy(blob);
    if (out.isEmpty()) out = cff ? f.cff : file;
    return out;
}

// The glyphs drawn with a face, as (code, glyph id) in the order of their codes.
std::vector<std::pair<unsigned, unsigned>> drawnGlyphs(const Face& f) {
    std::vector<std::pair<unsigned, unsigned>> out;
    for (unsigned g = 0; g < f.glyphCount; ++g)
        if (f.used[g]) out.emplace_back(f.code(g), g);
    std::sort(out.begin(), out.end());
    return out;
}

// The ToUnicode map of a face: the code of each glyph drawn to its characters.
std::string toUnicode(const Face& f, const std::vector<std::pair<unsigned, unsigned>>& drawn) {
    std::string entries;
    int inBlock = 0, blocks = 0;
    std::string out =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::string block;
    auto flush = [&] {
        if (inBlock == 0) return;
        putInt(out, inBlock);
        out += " beginbfchar\n";
        out += block;
        out += "endbfchar\n";
        block.clear();
        inBlock = 0;
        ++blocks;
    };
    for (const auto& [code, g] : drawn) {
        if (f.text[g].isEmpty()) continue;
        block += '<';
        putHex4(block, code);
        block += "> <";
        for (QChar c : f.text[g]) putHex4(block, c.unicode());
        block += ">\n";
        if (++inBlock == 100) flush();
    }
    flush();
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

// A raw font as drawn: its face and what the face itself lacks of the requested weight and slant.
struct FontUse {
    QRawFont raw;
    Face* face = nullptr;
    bool bold = false;
    bool oblique = false;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The engine

class PdfEngine : public QPaintEngine, public dw::GlyphRunTarget {
  public:
    PdfEngine(QString path, QString title, QString creator)
        : QPaintEngine(QPaintEngine::AllFeatures),
          path_(std::move(path)),
          title_(std::move(title)),
          creator_(std::move(creator)) {}

    void setLayout(const QPageLayout& layout) { layout_ = layout; }

    bool begin(QPaintDevice*) override {
        if (open_) return true;
        // A printed list holds owners' names, plates and phones: a new file is its user's alone, as the
        // database and its backups (made so before the first byte).
        if (!preparePrivateFile(path_.toStdString())) return false;
        file_.setFileName(path_);
        if (!file_.open(QIODevice::WriteOnly)) return false;
        open_ = true;
        ok_ = true;
        offsets_.assign(5, 0);  // 1 catalog, 2 page tree, 3 resources, 4 document information
        write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
        startPage();
        return true;
    }
    bool end() override {
        if (!open_) return true;
        finishPage();
        writePacked();
        writeFonts();
        keepFaces(faceOf_);
        writeTail();
        open_ = false;
        // The last bytes are flushed here, where a failure shows: the commit would not tell it.
        if (!file_.flush() || file_.error() != QFileDevice::NoError) ok_ = false;
        if (!ok_) file_.cancelWriting();
        return file_.commit();
    }
    bool newPage(const QPageLayout& layout) {
        if (!open_) {
            layout_ = layout;
            return true;
        }
        finishPage();
        layout_ = layout;
        startPage();
        return ok_;
    }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState&) override {}  // read from the painter as each draw needs it

    void drawRects(const QRectF* rects, int count) override {
        QPainter& p = *painter();
        const QTransform t = p.combinedTransform();
        if (!startShape(p)) return;
        for (int i = 0; i < count; ++i) {
            if (t.type() <= QTransform::TxScale) {
                putRect(t.mapRect(rects[i]));
                page_ += " re\n";
            } else {
                putPolygon(t.map(QPolygonF(rects[i])), true);
            }
        }
        paintShape(false);
    }
    // The integer forms pass their whole batch on: the engine's defaults would convert them 32 at a time,
    // and the grid's lines would be stroked in as many pieces.
    void drawRects(const QRect* rects, int count) override {
        std::vector<QRectF> all(rects, rects + count);
        drawRects(all.data(), count);
    }
    void drawLines(const QLineF* lines, int count) override {
        QPainter& p = *painter();
        if (!strokeOnly(p)) return;
        const QTransform t = p.combinedTransform();
        for (int i = 0; i < count; ++i) {
            putPoint(t.map(lines[i].p1()));
            page_ += " m ";
            putPoint(t.map(lines[i].p2()));
            page_ += " l\n";
        }
        page_ += "S\n";
    }
    void drawLines(const QLine* lines, int count) override {
        std::vector<QLineF> all(lines, lines + count);
        drawLines(all.data(), count);
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        QPainter& p = *painter();
        const QTransform t = p.combinedTransform();
        QPolygonF polygon;
        for (int i = 0; i < count; ++i) polygon << t.map(points[i]);
        if (mode == PolylineMode) {
            if (!strokeOnly(p)) return;
            putPolygon(polygon, false);
            page_ += "S\n";
            return;
        }
        if (!startShape(p)) return;
        putPolygon(polygon, true);
        paintShape(mode == OddEvenMode);
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i) polygon << QPointF(points[i]);
        drawPolygon(polygon.constData(), count, mode);
    }
    void drawPath(const QPainterPath& path) override {
        QPainter& p = *painter();
        if (!startShape(p)) return;
        putPath(p.combinedTransform().map(path));
        paintShape(path.fillRule() == Qt::OddEvenFill);
    }
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
        if (pm.isNull()) return;
        drawPicture(r, sr, pm.cacheKey(), [&] { return pm.toImage(); });
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                   Qt::ImageConversionFlags) override {
        if (image.isNull()) return;
        drawPicture(r, sr, image.cacheKey(), [&] { return image; });
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap& pm, const QPointF& offset) override {
        if (pm.isNull() || pm.width() <= 0 || pm.height() <= 0) return;
        QPainter& p = *painter();
        applyClip(p);
        endText();
        const QRectF box = p.combinedTransform().mapRect(r);
        page_ += "q ";
        putRect(box);
        page_ += " re W n\n";
        // Tiles from the one that covers the top left corner, `offset` being where the pixmap starts.
        const double w = pm.width(), h = pm.height();
        const double left = r.left() - std::fmod(std::fmod(offset.x(), w) + w, w);
        const double top = r.top() - std::fmod(std::fmod(offset.y(), h) + h, h);
        for (double y = top; y < r.bottom(); y += h)
            for (double x = left; x < r.right(); x += w)
                drawPicture(QRectF(x, y, w, h), QRectF(0, 0, w, h), pm.cacheKey(),
                            [&] { return pm.toImage(); });
        page_ += "Q\n";
        forgetState();
    }
    // Text of QPainter::drawText: laid out again on its font (which falls back to other faces for the
    // characters it lacks) and drawn as glyph runs. The painter draws its lines over and under itself.
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        const QString text = item.text();
        if (text.isEmpty()) return;
        QFont font = item.font();
        font.setUnderline(false);
        font.setOverline(false);
        font.setStrikeOut(false);
        QTextLayout layout(text, font, paintDevice());
        QTextOption option;
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        const QPointF origin = at - QPointF(0, line.ascent());
        for (const QGlyphRun& run : layout.glyphRuns()) drawRun(*painter(), origin, run);
    }

    void drawGlyphRun(QPainter& p, QPointF at, const QGlyphRun& run) override { drawRun(p, at, run); }

  private:
    // ---- page and state ----

    void startPage() {
        page_.clear();
        page_.reserve(std::max<size_t>(reserve_, 64 * 1024));
        const QRect box = layout_.fullRectPoints();
        pageHeight_ = box.height();
        pageWidth_ = box.width();
        VT_ASSERT(pageWidth_ >= 0 && pageHeight_ >= 0, "a page of negative size");
        page_ += "0.75 0 0 -0.75 0 ";
        putInt(page_, pageHeight_);
        page_ += " cm\n";
        clipOn_ = false;
        forgetState();
    }
    void finishPage() {
        endText();
        if (clipOn_) page_ += "Q\n";
        clipOn_ = false;
        reserve_ = std::max(reserve_, page_.size());
        const int contents = object();
        // A page's stream is compressed beside the drawing of the next one, and written when that one ends:
        // the cross-reference table finds an object wherever it stands.
        writePacked();
        packing_ = std::async(std::launch::async,
                              [data = std::move(page_)] { return streamObject(data, Z_BEST_SPEED); });
        packedObject_ = contents;
        page_ = std::string();
        const int pageObject = object();
        std::string pg = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
        putInt(pg, pageWidth_);
        pg += ' ';
        putInt(pg, pageHeight_);
        pg += "] /Resources 3 0 R /Contents ";
        putInt(pg, contents);
        pg += " 0 R >>";
        writeObject(pageObject, pg);
        pages_.push_back(pageObject);
    }
    // Forgets what the stream has set, as after a restore of the graphics state.
    void forgetState() {
        fill_ = stroke_ = -1;
        lineWidth_ = -1;
        cap_ = join_ = -1;
        dashed_ = false;
        dashKnown_ = false;
        textFace_ = nullptr;
        textSize_ = -1;
        textMode_ = -1;
    }
    void beginText() {
        if (inText_) return;
        page_ += "BT\n";
        inText_ = true;
    }
    void endText() {
        if (!inText_) return;
        page_ += "ET\n";
        inText_ = false;
    }
    // Makes the stream's clip the painter's: the bounding rectangle of its clip in device pixels.
    void applyClip(QPainter& p) {
        const bool on = p.hasClipping();
        QRectF box;
        if (on) box = p.combinedTransform().mapRect(p.clipBoundingRect());
        if (on == clipOn_ && (!on || box == clip_)) return;
        endText();
        if (clipOn_) {
            page_ += "Q\n";
            forgetState();
        }
        clipOn_ = on;
        clip_ = box;
        if (!on) return;
        page_ += "q ";
        putRect(box);
        page_ += " re W n\n";
    }

    void setFill(const QColor& c) { setColor(fill_, c, " rg\n"); }
    void setStroke(const QColor& c) { setColor(stroke_, c, " RG\n"); }
    // Sets a colour (`op` "rg" or "RG") unless the stream has it already in `known`.
    void setColor(int& known, const QColor& c, const char* op) {
        const int v = int(c.rgb() & 0xFFFFFF);
        if (v == known) return;
        known = v;
        putColor(v);
        page_ += op;
    }
    void putColor(int v) {
        putComponent(page_, (v >> 16) & 255);
        page_ += ' ';
        putComponent(page_, (v >> 8) & 255);
        page_ += ' ';
        putComponent(page_, v & 255);
    }
    void setLineWidth(double w) {
        if (w == lineWidth_) return;
        lineWidth_ = w;
        putNumber(page_, w);
        page_ += " w\n";
    }
    // The stroking state of a pen under a transform of scale `scale`.
    void setPen(const QPen& pen, double scale) {
        setStroke(pen.color());
        const double w =
            pen.isCosmetic() || pen.widthF() <= 0 ? std::max(1.0, pen.widthF()) : pen.widthF() * scale;
        setLineWidth(w);
        const int cap = pen.capStyle() == Qt::FlatCap ? 0 : pen.capStyle() == Qt::RoundCap ? 1 : 2;
        const int join = pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin ? 0
                         : pen.joinStyle() == Qt::RoundJoin                                      ? 1
                                                                                                 : 2;
        if (cap != cap_) {
            cap_ = cap;
            putInt(page_, cap);
            page_ += " J\n";
        }
        if (join != join_) {
            join_ = join;
            putInt(page_, join);
            page_ += " j\n";
        }
        const bool dashed = pen.style() != Qt::SolidLine;
        if (dashed || !dashKnown_ || dashed_) {
            if (dashed) {
                page_ += '[';
                for (qreal d : pen.dashPattern()) {
                    putNumber(page_, d * w);
                    page_ += ' ';
                }
                page_ += "] 0 d\n";
            } else {
                page_ += "[] 0 d\n";
            }
            dashed_ = dashed;
            dashKnown_ = true;
        }
    }
    static bool visible(const QColor& c) { return c.alpha() > 0; }
    static double scaleOf(const QTransform& t) { return std::sqrt(std::abs(t.determinant())); }

    // Prepares a filled and/or stroked shape; false when neither the pen nor the brush shows.
    bool startShape(QPainter& p) {
        const QPen& pen = p.pen();
        const QBrush& brush = p.brush();
        stroking_ = pen.style() != Qt::NoPen && visible(pen.color());
        filling_ = brush.style() != Qt::NoBrush && visible(brush.color());
        if (!stroking_ && !filling_) return false;
        applyClip(p);
        endText();
        if (filling_) setFill(brush.color());
        if (stroking_) setPen(pen, scaleOf(p.combinedTransform()));
        return true;
    }
    bool strokeOnly(QPainter& p) {
        const QPen& pen = p.pen();
        if (pen.style() == Qt::NoPen || !visible(pen.color())) return false;
        applyClip(p);
        endText();
        setPen(pen, scaleOf(p.combinedTransform()));
        return true;
    }
    // Paths are built and painted outside text objects (BT ... ET), where PDF allows no path operator;
    // every drawing that makes one ends the text object first.
    void paintShape(bool evenOdd) {
        VT_ASSERT(!inText_, "a shape painted inside a text object");
        if (filling_ && stroking_)
            page_ += evenOdd ? "B*\n" : "B\n";
        else if (filling_)
            page_ += evenOdd ? "f*\n" : "f\n";
        else
            page_ += "S\n";
    }
    void putPoint(QPointF pt) {
        putNumber(page_, pt.x());
        page_ += ' ';
        putNumber(page_, pt.y());
    }
    void putRect(const QRectF& r) {
        putPoint(r.topLeft());
        page_ += ' ';
        putNumber(page_, r.width());
        page_ += ' ';
        putNumber(page_, r.height());
    }
    void putPolygon(const QPolygonF& polygon, bool close) {
        for (qsizetype i = 0; i < polygon.size(); ++i) {
            putPoint(polygon[i]);
            page_ += i == 0 ? " m\n" : " l\n";
        }
        if (close && !polygon.isEmpty()) page_ += "h\n";
    }
    void putPath(const QPainterPath& path) {
        VT_ASSERT(!inText_, "a path built inside a text object");
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.isMoveTo()) {
                putPoint(e);
                page_ += " m\n";
            } else if (e.isLineTo()) {
                putPoint(e);
                page_ += " l\n";
            } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
                putPoint(e);
                page_ += ' ';
                putPoint(path.elementAt(i + 1));
                page_ += ' ';
                putPoint(path.elementAt(i + 2));
                page_ += " c\n";
                i += 2;
            }
        }
    }

    // ---- pictures ----

    template <typename ImageOf>
    void drawPicture(const QRectF& r, const QRectF& sr, qint64 key, ImageOf imageOf) {
        QPainter& p = *painter();
        applyClip(p);
        endText();
        auto it = images_.find(key);
        if (it == images_.end()) it = images_.emplace(key, writeImage(imageOf())).first;
        const Picture& pic = it->second;
        if (pic.object == 0 || sr.width() <= 0 || sr.height() <= 0) return;
        // The whole picture placed so that its source rectangle fills `r`, clipped to `r`.
        const double kx = r.width() / sr.width(), ky = r.height() / sr.height();
        const QRectF whole(r.x() - sr.x() * kx, r.y() - sr.y() * ky, pic.width * kx, pic.height * ky);
        const QTransform t = p.combinedTransform();
        const QRectF box = t.mapRect(whole);
        page_ += "q ";
        if (sr != QRectF(0, 0, pic.width, pic.height)) {
            putRect(t.mapRect(r));
            page_ += " re W n ";
        }
        putNumber(page_, box.width());
        page_ += " 0 0 ";
        putNumber(page_, -box.height());
        page_ += ' ';
        putNumber(page_, box.x());
        page_ += ' ';
        putNumber(page_, box.y() + box.height());
        page_ += " cm /Im";
        putInt(page_, pic.number);
        page_ += " Do Q\n";
    }
    struct Picture {
        int object = 0;
        int number = 0;
        int width = 0, height = 0;
    };
    Picture writeImage(const QImage& source) {
        Picture pic;
        if (source.isNull()) return pic;
        const QImage image = source.convertToFormat(QImage::Format_ARGB32);
        pic.width = image.width();
        pic.height = image.height();
        std::string rgb, alpha;
        rgb.reserve(size_t(pic.width) * pic.height * 3);
        bool translucent = false;
        for (int y = 0; y < pic.height; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < pic.width; ++x) {
                rgb += char(qRed(line[x]));
                rgb += char(qGreen(line[x]));
                rgb += char(qBlue(line[x]));
                alpha += char(qAlpha(line[x]));
                translucent = translucent || qAlpha(line[x]) != 255;
            }
        }
        int mask = 0;
        if (translucent) {
            mask = object();
            writeObject(mask, imageObject(pic, alpha, "/DeviceGray", 0));
        }
        pic.object = object();
        pic.number = int(images_.size());
        writeObject(pic.object, imageObject(pic, rgb, "/DeviceRGB", mask));
        return pic;
    }
    static std::string imageObject(const Picture& pic, const std::string& samples, const char* space,
                                   int mask) {
        std::string o = "/Type /XObject /Subtype /Image /Width ";
        putInt(o, pic.width);
        o += " /Height ";
        putInt(o, pic.height);
        o += " /ColorSpace ";
        o += space;
        o += " /BitsPerComponent 8";
        if (mask) {
            o += " /SMask ";
            putInt(o, mask);
            o += " 0 R";
        }
        return streamObject(samples, Z_DEFAULT_COMPRESSION, o);
    }

    // ---- text ----

    FontUse& fontUse(const QRawFont& raw) {
        if (lastUse_ && lastUse_->raw == raw) return *lastUse_;
        for (auto& u : uses_)
            if (u->raw == raw) return *(lastUse_ = u.get());
        auto use = std::make_unique<FontUse>();
        use->raw = raw;
        // A face is known by its own tables (its header and its names), not by the family the font
        // database gives it: the stand-in that draws the characters no installed face covers has no
        // family at all, and no tables either. Faces without tables are not shared.
        const QByteArray head = raw.fontTable("head");
        auto it = faceOf_.end();
        QByteArray key;
        if (!head.isEmpty()) {
            key = head + raw.fontTable("name") + raw.styleName().toUtf8();
            it = faceOf_.find(key);
        }
        if (it == faceOf_.end()) {
            faces_.push_back(std::make_unique<Face>(documentFace(key, raw)));
            faces_.back()->number = int(faces_.size()) - 1;
            use->face = faces_.back().get();
            if (!head.isEmpty()) faceOf_.emplace(key, use->face);
        } else {
            use->face = it->second;
        }
        const Face& f = *use->face;
        use->bold = raw.weight() >= QFont::Bold && !f.boldFace && !f.fixedPitch;
        use->oblique = raw.style() != QFont::StyleNormal && !f.italicFace;
        uses_.push_back(std::move(use));
        return *(lastUse_ = uses_.back().get());
    }

    // Draws a glyph run at `at` in the painter's pen colour, as text of its face (or as outlines when the
    // face has none a subset can carry).
    void drawRun(QPainter& p, QPointF at, const QGlyphRun& run) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const qsizetype n = std::min(glyphs.size(), positions.size());
        if (n == 0) return;
        const QColor color = p.pen().color();
        if (!visible(color)) return;
        const QRawFont raw = run.rawFont();
        FontUse& use = fontUse(raw);
        Face& face = *use.face;
        const QTransform t = p.combinedTransform();
        applyClip(p);
        if (face.outlines == Outlines::None) {
            drawRunAsPaths(p, at, raw, glyphs, positions, color);
        } else {
            beginText();
            setFill(color);
            const double size = raw.pixelSize();
            if (&face != textFace_ || size != textSize_) {
                textFace_ = &face;
                textSize_ = size;
                page_ += "/F";
                putInt(page_, face.number);
                page_ += ' ';
                putNumber(page_, size);
                page_ += " Tf\n";
            }
            const int mode = use.bold ? 2 : 0;
            if (mode == 2) {
                setStroke(color);
                setLineWidth(size * scaleOf(t) / 24.0);
            }
            if (mode != textMode_) {
                textMode_ = mode;
                putInt(page_, mode);
                page_ += " Tr\n";
            }
            const double sx = t.m11(), sy = t.m22();
            const double unit = size * sx / 1000.0;  // device pixels per thousandth of the em
            double penX = 0, lineY = 0;
            bool open = false;
            for (qsizetype i = 0; i < n; ++i) {
                const unsigned g = glyphs[i];
                if (g >= face.glyphCount) continue;
                if (!face.used[g]) {
                    face.used[g] = 1;
                    face.takeWidth(g, raw);
                }
                const QPointF d = t.map(positions[i] + at);
                if (!open || d.y() != lineY) {
                    if (open) page_ += ">]TJ\n";
                    putNumber(page_, sx);
                    page_ += " 0 ";
                    putNumber(page_, use.oblique ? 0.3 * sy : 0);
                    page_ += ' ';
                    putNumber(page_, -sy);
                    page_ += ' ';
                    putPoint(d);
                    page_ += " Tm [<";
                    open = true;
                    lineY = d.y();
                    penX = d.x();
                } else if (std::abs(d.x() - penX) > 1e-4) {
                    const double adjust = std::round((penX - d.x()) / unit * 1000.0) / 1000.0;
                    page_ += '>';
                    putNumber(page_, adjust);
                    page_ += '<';
                    penX -= adjust * unit;
                }
                putHex4(page_, face.code(g));
                penX += face.width(g) * unit;
            }
            if (open) page_ += ">]TJ\n";
        }
        if (run.underline() || run.overline() || run.strikeOut()) drawDecorations(p, at, run, raw, color);
    }

    void drawRunAsPaths(QPainter& p, QPointF at, const QRawFont& raw, const QList<quint32>& glyphs,
                        const QList<QPointF>& positions, const QColor& color) {
        endText();
        setFill(color);
        const QTransform t = p.combinedTransform();
        // Glyph 0 of a face without tables stands for a character that no face could draw: it has no
        // outline of its own and is left out.
        const bool tables = !raw.fontTable("head").isEmpty();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            if (glyphs[i] == 0 && !tables) continue;
            QPainterPath path = raw.pathForGlyph(glyphs[i]);
            if (path.isEmpty()) continue;
            path.translate(positions[i] + at);
            putPath(t.map(path));
            page_ += "f\n";
        }
    }

    // The lines over, under and through a run, where QPainter::drawGlyphRun draws them.
    void drawDecorations(QPainter& p, QPointF at, const QGlyphRun& run, const QRawFont& raw,
                         const QColor& color) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
        double left = 1e300, right = -1e300;
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            left = std::min(left, positions[i].x());
            right = std::max(right, positions[i].x() + (i < advances.size() ? advances[i].x() : 0));
        }
        if (left > right) return;
        const double baseline = positions[0].y() + at.y();
        const double x1 = std::floor(left + at.x()), x2 = std::floor(right + at.x());
        const QTransform t = p.combinedTransform();
        endText();
        QPen pen(color, raw.lineThickness());
        pen.setCapStyle(Qt::FlatCap);
        setPen(pen, scaleOf(t));
        auto line = [&](double y) {
            putPoint(t.map(QPointF(x1, y)));
            page_ += " m ";
            putPoint(t.map(QPointF(x2, y)));
            page_ += " l S\n";
        };
        if (run.underline()) line(baseline + raw.underlinePosition());
        if (run.strikeOut()) line(baseline - raw.ascent() / 3);
        if (run.overline()) line(baseline - raw.ascent());
    }

    // ---- objects ----

    // Writes the page stream compressed beside the drawing, when there is one.
    void writePacked() {
        if (!packing_.valid()) return;
        writeObject(packedObject_, packing_.get());
        packedObject_ = 0;
    }

    int object() {
        offsets_.push_back(0);
        return int(offsets_.size()) - 1;
    }
    void write(std::string_view bytes) {
        if (file_.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) ok_ = false;
        written_ += qint64(bytes.size());
    }
    void writeObject(int number, std::string_view body) {
        // The cross-reference table holds one offset an object: each number given out is written once.
        VT_ASSERT(number >= 1 && size_t(number) < offsets_.size() && offsets_[size_t(number)] == 0,
                  "an object written twice, or under a number never given out");
        offsets_[size_t(number)] = written_;
        std::string head;
        putInt(head, number);
        head += " 0 obj\n";
        write(head);
        write(body);
        write("\nendobj\n");
    }
    // A stream object's body: `data` compressed, after the entries `dict` of its dictionary.
    static std::string streamObject(const std::string& data, int level, std::string_view dict = {}) {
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

    void writeFonts() {
        for (auto& owned : faces_) {
            Face& f = *owned;
            VT_ASSERT(f.widths.size() == f.glyphCount && f.used.size() == f.glyphCount &&
                          f.text.size() == f.glyphCount,
                      "a face keeps a width, a mark and a text for each of its glyphs");
            if (f.outlines == Outlines::None || std::find(f.used.begin(), f.used.end(), 1) == f.used.end())
                continue;
            const bool cff = f.outlines == Outlines::Cff;
            mapGlyphsFromCmap(f);
            const std::vector<std::pair<unsigned, unsigned>> drawn = drawnGlyphs(f);
            const QByteArray font = subset(f);
            // The subset tag: six capitals from the face and the glyphs it holds.
            uint32_t hash = 2166136261u;
            for (unsigned g = 0; g < f.glyphCount; ++g)
                if (f.used[g]) hash = (hash ^ g) * 16777619u;
            hash ^= uint32_t(f.number) * 2654435761u;
            std::string name;
            for (int i = 0; i < 6; ++i, hash /= 26) name += char('A' + hash % 26);
            name += '+';
            name += postScriptName(f).toStdString();

            const int type0 = object(), cid = object(), descriptor = object(), file = object(),
                      map = object();
            fontObjects_.emplace_back(f.number, type0);
            std::string o = "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                            " /Encoding /Identity-H /DescendantFonts [";
            putInt(o, cid);
            o += " 0 R] /ToUnicode ";
            putInt(o, map);
            o += " 0 R >>";
            writeObject(type0, o);

            o = "<< /Type /Font /Subtype /" + std::string(cff ? "CIDFontType0" : "CIDFontType2") +
                " /BaseFont /" + name +
                " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ";
            putInt(o, descriptor);
            o += cff ? " 0 R /DW 0 /W [" : " 0 R /CIDToGIDMap /Identity /DW 0 /W [";
            // The widths by code, a run of consecutive codes to an array.
            for (size_t i = 0; i < drawn.size();) {
                putInt(o, drawn[i].first);
                o += " [";
                size_t k = i;
                do {
                    putNumber(o, f.width(drawn[k].second));
                    o += ' ';
                    ++k;
                } while (k < drawn.size() && drawn[k].first == drawn[k - 1].first + 1);
                o += "] ";
                i = k;
            }
            o += "] >>";
            writeObject(cid, o);

            const double em = 1000.0 / f.unitsPerEm;
            int ascent = s16(f.hhea, 4), descent = s16(f.hhea, 6);
            if (ascent == 0 && descent == 0 && f.os2.size() >= 72) {
                ascent = s16(f.os2, 68);
                descent = s16(f.os2, 70);
            }
            o = "<< /Type /FontDescriptor /FontName /" + name + " /Flags ";
            putInt(o, (f.fixedPitch ? 1 : 0) | 4 | (f.italicFace ? 64 : 0));
            o += " /FontBBox [";
            for (int k = 0; k < 4; ++k) {
                putNumber(o, s16(f.head, 36 + 2 * k) * em);
                o += k < 3 ? " " : "]";
            }
            o += " /ItalicAngle ";
            putNumber(o, f.post.size() >= 8 ? s16(f.post, 4) + u16(f.post, 6) / 65536.0 : 0);
            o += " /Ascent ";
            putNumber(o, ascent * em);
            o += " /Descent ";
            putNumber(o, descent * em);
            o += " /CapHeight ";
            putNumber(o, (f.os2.size() >= 90 && u16(f.os2, 0) >= 2 ? s16(f.os2, 88) : ascent) * em);
            o += " /StemV ";
            putInt(o, u16(f.os2, 4) >= 600 ? 120 : 80);
            o += cff ? " /FontFile3 " : " /FontFile2 ";
            putInt(o, file);
            o += " 0 R >>";
            writeObject(descriptor, o);

            std::string kind = "/Subtype /CIDFontType0C";
            if (!cff) {
                kind = "/Length1 ";
                putInt(kind, font.size());
            }
            writeObject(file, streamObject(font.toStdString(), Z_DEFAULT_COMPRESSION, kind));
            writeObject(map, streamObject(toUnicode(f, drawn), Z_DEFAULT_COMPRESSION));
        }
    }

    void writeTail() {
        std::string o = "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font <<";
        for (const auto& [number, obj] : fontObjects_) {
            o += " /F";
            putInt(o, number);
            o += ' ';
            putInt(o, obj);
            o += " 0 R";
        }
        o += " >> /XObject <<";
        for (const auto& [key, pic] : images_) {
            if (pic.object == 0) continue;
            o += " /Im";
            putInt(o, pic.number);
            o += ' ';
            putInt(o, pic.object);
            o += " 0 R";
        }
        o += " >> >>";
        writeObject(3, o);
        o = "<< /Type /Pages /Count ";
        putInt(o, long(pages_.size()));
        o += " /Kids [";
        for (int pg : pages_) {
            putInt(o, pg);
            o += " 0 R ";
        }
        o += "] >>";
        writeObject(2, o);
        writeObject(1, "<< /Type /Catalog /Pages 2 0 R >>");
        o = "<< /Title " + textString(title_) + " /Creator " + textString(creator_) + " /Producer " +
            textString(creator_) + " /CreationDate (D:" +
            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString() +
            "Z) >>";
        writeObject(4, o);
        const qint64 xref = written_;
        o = "xref\n0 ";
        putInt(o, long(offsets_.size()));
        o += "\n0000000000 65535 f \n";
        for (size_t i = 1; i < offsets_.size(); ++i) {
            VT_ASSERT(offsets_[i] > 0, "an object given a number and never written");
            putXrefEntry(o, offsets_[i]);
        }
        o += "trailer\n<< /Size ";
        putInt(o, long(offsets_.size()));
        o += " /Root 1 0 R /Info 4 0 R >>\nstartxref\n";
        putInt(o, xref);
        o += "\n%%EOF\n";
        write(o);
    }

    QString path_, title_, creator_;
    QPageLayout layout_;
    QSaveFile file_;  // written under a name of its own beside the file, renamed when complete
    bool open_ = false, ok_ = true;
    qint64 written_ = 0;
    std::vector<qint64> offsets_;  // per object number
    std::vector<int> pages_;
    std::vector<std::pair<int, int>> fontObjects_;  // face number, Type0 object
    std::map<qint64, Picture> images_;
    std::vector<std::unique_ptr<Face>> faces_;
    std::map<QByteArray, Face*> faceOf_;
    std::vector<std::unique_ptr<FontUse>> uses_;
    FontUse* lastUse_ = nullptr;

    std::string page_;
    size_t reserve_ = 0;
    std::future<std::string> packing_;  // the last page's stream, compressed while the next is drawn
    int packedObject_ = 0;
    int pageWidth_ = 0, pageHeight_ = 0;
    bool inText_ = false, clipOn_ = false;
    QRectF clip_;
    int fill_ = -1, stroke_ = -1, cap_ = -1, join_ = -1, textMode_ = -1;
    double lineWidth_ = -1, textSize_ = -1;
    bool dashed_ = false, dashKnown_ = false;
    const Face* textFace_ = nullptr;
    bool stroking_ = false, filling_ = false;
};

// ---------------------------------------------------------------------------------------------------------
// The device

PdfDevice::PdfDevice(const QString& path, const QString& title, const QString& creator,
                     const QPageLayout& first)
    : layout_(first), engine_(std::make_unique<PdfEngine>(path, title, creator)) {
    engine_->setLayout(first);
}

PdfDevice::~PdfDevice() = default;

bool PdfDevice::newPage(const QPageLayout& layout) {
    layout_ = layout;
    return engine_->newPage(layout);
}

QPaintEngine* PdfDevice::paintEngine() const {
    return engine_.get();
}

int PdfDevice::metric(PaintDeviceMetric metric) const {
    // Every text measured asks the resolution: the page's size in pixels is worked out only when asked.
    switch (metric) {
        case PdmWidth:
            return layout_.fullRectPixels(96).width();
        case PdmHeight:
            return layout_.fullRectPixels(96).height();
        case PdmWidthMM:
            return int(std::lround(layout_.fullRect(QPageLayout::Millimeter).width()));
        case PdmHeightMM:
            return int(std::lround(layout_.fullRect(QPageLayout::Millimeter).height()));
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
    }
}

}  // namespace vt::print
