// The fonts of a PDF document (see font_embedding.h): the faces' tables read, the glyphs drawn mapped to
// the characters they copy out as, the subsets cut and the font objects written.
#include "print/font_embedding.h"

#include <QFont>

#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

#include "text/invariant.h"

namespace vt::print {

// What is read of a face's tables: what its font objects need and the file the subsetter cuts.
struct FaceTables {
    QByteArray head, hhea, maxp, hmtx, loca, glyf, post, os2, cff;
    Outlines outlines = Outlines::None;
    bool cidKeyed = false;       // a CFF font keyed by CIDs: its glyphs are shown by their CIDs
    std::vector<uint16_t> cids;  // per glyph id, of a font keyed by CIDs
    int unitsPerEm = 1000;
    unsigned glyphCount = 0, metricCount = 0;
    bool boldFace = false, italicFace = false, fixedPitch = false;
    // The face's tables as the font file the subsetter reads, made at the first subset; a CFF face's
    // `cff` is a view into it.
    QByteArray file;

    qsizetype glyphOffset(unsigned g) const;
};

namespace {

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

// Reads the face's CFF table: true when a subset can carry it (one font, its glyphs those of the face, a
// CID for each glyph of a font keyed by CIDs).
bool readCff(FaceTables& f) {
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

std::shared_ptr<FaceTables> readFace(const QRawFont& raw) {
    auto read = std::make_shared<FaceTables>();
    FaceTables& f = *read;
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
            f.file = fontFile(
                0x4F54544F,  // 'OTTO'
                {{"CFF ", &cff}, {"head", &f.head}, {"hhea", &f.hhea}, {"hmtx", &f.hmtx}, {"maxp", &f.maxp}});
            // The CFF table comes first in the file, after its directory of five tables.
            f.cff = QByteArray::fromRawData(f.file.constData() + 12 + 5 * 16, cff.size());
            if (readCff(f)) f.outlines = Outlines::Cff;
        }
    }
    return read;
}

// The tables of the faces of the last document written, by their key (DocumentFonts::use): the next
// document in the same faces takes them from here instead of reading them again (a Chinese face's
// outlines are megabytes). Never destroyed: the process's end may come after the fonts'.
std::map<QByteArray, std::shared_ptr<FaceTables>>& keptFaces() {
    static auto* kept = new std::map<QByteArray, std::shared_ptr<FaceTables>>();
    return *kept;
}

// A face for a new document, nothing drawn in it yet: its tables kept under `key` or read from `raw`.
Face documentFace(const QByteArray& key, const QRawFont& raw) {
    std::shared_ptr<FaceTables> tables;
    if (!key.isEmpty())
        if (auto it = keptFaces().find(key); it != keptFaces().end()) tables = it->second;
    if (!tables) tables = readFace(raw);
    Face f;
    f.raw = raw;  // the tables it still reads, read through this document's font
    f.tables = tables;
    f.outlines = tables->outlines;
    f.glyphCount = tables->glyphCount;
    f.widths.assign(f.glyphCount, -1);
    f.used.assign(f.glyphCount, 0);
    f.text.assign(f.glyphCount, QString());
    if (tables->cidKeyed) f.cids = tables->cids.data();
    return f;
}

// Keeps the tables of the faces of a document written for the next one.
void keepFaces(const std::map<QByteArray, Face*>& faces) {
    std::map<QByteArray, std::shared_ptr<FaceTables>>& kept = keptFaces();
    kept.clear();
    for (const auto& [key, face] : faces) kept.emplace(key, face->tables);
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
    FaceTables& t = *f.tables;
    QByteArray& file = t.file;
    if (file.isEmpty() && !cff) {
        const QByteArray cvt = f.raw.fontTable("cvt "), fpgm = f.raw.fontTable("fpgm"),
                         prep = f.raw.fontTable("prep");
        file = fontFile(0x00010000, {{"cvt ", &cvt},
                                     {"fpgm", &fpgm},
                                     {"glyf", &t.glyf},
                                     {"head", &t.head},
                                     {"hhea", &t.hhea},
                                     {"hmtx", &t.hmtx},
                                     {"loca", &t.loca},
                                     {"maxp", &t.maxp},
                                     {"prep", &prep}});
    }
    hb_blob_t* blob =
        hb_blob_create(file.constData(), unsigned(file.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* whole = hb_face_create(blob, 0);
    QByteArray out;
    if (hb_subset_input_t* input = hb_subset_input_create_or_fail()) {
        if (!t.cidKeyed) hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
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
    if (out.isEmpty()) out = cff ? t.cff : file;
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

}  // namespace

qsizetype FaceTables::glyphOffset(unsigned g) const {
    return u16(head, 50) == 0 ? qsizetype(u16(loca, g * 2)) * 2 : qsizetype(u32(loca, g * 4));
}

// ---------------------------------------------------------------------------------------------------------
// The faces of a document

double Face::readWidth(unsigned g) {
    if (g >= widths.size()) return 0;
    const FaceTables& t = *tables;
    const unsigned m = std::min(g, t.metricCount ? t.metricCount - 1 : 0);
    return widths[g] = std::round(u16(t.hmtx, m * 4) * 1000.0 / t.unitsPerEm);
}

// Takes a glyph's width, the first time it is drawn, from the advance layout gives it in `raw`'s size:
// shaped advances are not whole thousandths of the em, and a glyph drawn at its width then needs no move
// of the pen to stand where layout put it (kerning aside). Drawn in other sizes, a glyph may stand a
// fraction of a pixel off its width and the text moves the pen.
void Face::takeWidth(unsigned g, const QRawFont& raw) {
    if (g >= widths.size() || widths[g] >= 0) return;
    const QList<QPointF> advance = raw.advancesForGlyphIndexes(QList<quint32>{g});
    const double size = raw.pixelSize();
    // Kept as the file writes it (four places), so the pen here moves as the reader's does.
    if (advance.size() == 1 && size > 0) widths[g] = std::round(advance[0].x() / size * 1e7) / 1e4;
}

FontUse& DocumentFonts::use(const QRawFont& raw) {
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
    const FaceTables& t = *use->face->tables;
    use->bold = raw.weight() >= QFont::Bold && !t.boldFace && !t.fixedPitch;
    use->oblique = raw.style() != QFont::StyleNormal && !t.italicFace;
    uses_.push_back(std::move(use));
    return *(lastUse_ = uses_.back().get());
}

std::vector<std::pair<int, int>> DocumentFonts::write(PdfObjects& file) {
    std::vector<std::pair<int, int>> written;
    for (auto& owned : faces_) {
        Face& f = *owned;
        const FaceTables& t = *f.tables;
        VT_ASSERT(
            f.widths.size() == f.glyphCount && f.used.size() == f.glyphCount && f.text.size() == f.glyphCount,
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

        const int type0 = file.object(), cid = file.object(), descriptor = file.object(),
                  program = file.object(), map = file.object();
        written.emplace_back(f.number, type0);
        std::string o =
            "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts [";
        putInt(o, cid);
        o += " 0 R] /ToUnicode ";
        putInt(o, map);
        o += " 0 R >>";
        file.writeObject(type0, o);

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
        file.writeObject(cid, o);

        const double em = 1000.0 / t.unitsPerEm;
        int ascent = s16(t.hhea, 4), descent = s16(t.hhea, 6);
        if (ascent == 0 && descent == 0 && t.os2.size() >= 72) {
            ascent = s16(t.os2, 68);
            descent = s16(t.os2, 70);
        }
        o = "<< /Type /FontDescriptor /FontName /" + name + " /Flags ";
        putInt(o, (t.fixedPitch ? 1 : 0) | 4 | (t.italicFace ? 64 : 0));
        o += " /FontBBox [";
        for (int k = 0; k < 4; ++k) {
            putNumber(o, s16(t.head, 36 + 2 * k) * em);
            o += k < 3 ? " " : "]";
        }
        o += " /ItalicAngle ";
        putNumber(o, t.post.size() >= 8 ? s16(t.post, 4) + u16(t.post, 6) / 65536.0 : 0);
        o += " /Ascent ";
        putNumber(o, ascent * em);
        o += " /Descent ";
        putNumber(o, descent * em);
        o += " /CapHeight ";
        putNumber(o, (t.os2.size() >= 90 && u16(t.os2, 0) >= 2 ? s16(t.os2, 88) : ascent) * em);
        o += " /StemV ";
        putInt(o, u16(t.os2, 4) >= 600 ? 120 : 80);
        o += cff ? " /FontFile3 " : " /FontFile2 ";
        putInt(o, program);
        o += " 0 R >>";
        file.writeObject(descriptor, o);

        std::string kind = "/Subtype /CIDFontType0C";
        if (!cff) {
            kind = "/Length1 ";
            putInt(kind, font.size());
        }
        file.writeObject(program, streamObject(font.toStdString(), kSmallDeflate, kind));
        file.writeObject(map, streamObject(toUnicode(f, drawn), kSmallDeflate));
    }
    keepFaces(faceOf_);
    return written;
}

}  // namespace vt::print
