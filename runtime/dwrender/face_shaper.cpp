// The print job's shaper of texts in faces with kerning and contextual forms (see face_shaper.h). What it
// must do as the text engine does, or its glyphs differ from the screen's: split the text where a letter
// of another script follows (blanks, digits and signs go with the letters before them, leading ones with
// the first letters), shape each part alone in its script and the locale's language, with kerning as the
// font asks, in the face's own units at the font's pixel size, with the advances the text engine gives
// each glyph (read from the face once a glyph), and measure the line as the engine measures it.
#include "dwrender/face_shaper.h"

#include <QFontMetricsF>
#include <QList>
#include <QPointF>
#include <QRawFont>

#include <hb-ot.h>
#include <hb.h>

#include <climits>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace vt::dw {

namespace {

constexpr int kMaxLength = 256;  // longer texts are left to the text engine
constexpr int kMaxParts = 8;
constexpr int kTrials = 8;  // texts of each kind compared before it is served

// The face's tables for HarfBuzz, read through the font as the text engine reads them.
hb_blob_t* referenceTable(hb_face_t*, hb_tag_t tag, void* data) {
    if (tag == 0) return nullptr;
    const char name[5] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), 0};
    auto* bytes = new QByteArray(static_cast<const QRawFont*>(data)->fontTable(name));
    if (bytes->isEmpty()) {
        delete bytes;
        return nullptr;
    }
    return hb_blob_create(bytes->constData(), unsigned(bytes->size()), HB_MEMORY_MODE_READONLY, bytes,
                          [](void* p) { delete static_cast<QByteArray*>(p); });
}

struct Part {
    int from = 0;
    int length = 0;
    QChar::Script script = QChar::Script_Common;
};

// Splits `text` where its script changes, as the text engine does: a character of no script (blank,
// digit, sign) belongs to the part before it, leading ones to the first part with a script. Answers the
// parts' count, or 0 when there are too many.
int splitByScript(const QString& text, Part (&parts)[kMaxParts]) {
    int count = 0;
    int start = 0;
    QChar::Script script = QChar::Script_Common;
    for (int i = 0; i < text.size(); ++i) {
        const QChar::Script next = text[i].script();
        if (next == script || next <= QChar::Script_Common) continue;
        if (script <= QChar::Script_Common) {
            script = next;
            continue;
        }
        if (count == kMaxParts) return 0;
        parts[count++] = {start, i - start, script};
        start = i;
        script = next;
    }
    if (count == kMaxParts) return 0;
    parts[count++] = {start, int(text.size()) - start, script};
    return count;
}

hb_script_t hbScript(QChar::Script script) {
    switch (script) {
        case QChar::Script_Latin:
            return HB_SCRIPT_LATIN;
        case QChar::Script_Han:
            return HB_SCRIPT_HAN;
        default:
            return HB_SCRIPT_COMMON;
    }
}

int scriptSlot(QChar::Script script) {
    return script == QChar::Script_Latin ? 1 : script == QChar::Script_Han ? 2 : 0;
}

}  // namespace

struct FaceShaper::Face {
    QRawFont raw;
    QFontMetricsF metrics;
    hb_face_t* face = nullptr;
    hb_font_t* parent = nullptr;
    hb_font_t* font = nullptr;
    hb_font_funcs_t* funcs = nullptr;
    hb_buffer_t* buffer = nullptr;
    // The shaping of each script (Common, Latin, Han), and the glyphs any of its substitutions or
    // positionings may act on (a lookup starts only at a glyph of its input: a text without one is left
    // as it is, whatever context the lookup reads around it); null where every part is shaped.
    struct Plan {
        hb_shape_plan_t* plan = nullptr;
        hb_set_t* touched = nullptr;
    };
    Plan plans[3];
    bool ownTables = false;  // the face has kerning or layout outside GSUB and GPOS
    std::vector<hb_codepoint_t> nominal;
    // The face's glyph of each character of the Basic Multilingual Plane read so far (its character map
    // is searched once a character), 0 for none, kUnread before it is read.
    static constexpr hb_codepoint_t kUnread = 0xFFFFFFFF;
    std::vector<hb_codepoint_t> glyphOf = std::vector<hb_codepoint_t>(0x10000, kUnread);
    hb_feature_t kerning{HB_TAG('k', 'e', 'r', 'n'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    std::vector<hb_position_t> advances;  // the engine's advance of each glyph read so far (26.6), or INT_MIN
    std::unordered_map<quint32, qreal> bearings;  // right bearings of the glyphs read so far
    std::unordered_map<unsigned, int> trials;     // kind of text -> texts still to compare
    bool off = false;
    bool rounded = false;  // the engine places the face's glyphs at whole pixels

    Face(const QRawFont& face, const QFont& font) : raw(face), metrics(font) {}
    ~Face() {
        for (Plan& p : plans) {
            hb_set_destroy(p.touched);
            hb_shape_plan_destroy(p.plan);
        }
        hb_buffer_destroy(buffer);
        hb_font_destroy(font);
        hb_font_destroy(parent);
        hb_font_funcs_destroy(funcs);
        hb_face_destroy(face);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    // The font's first face ready to shape, or null when the font is not one this shaper serves: spaced,
    // stretched, cased, lined, unshaped on request, or a face without its tables.
    static std::unique_ptr<Face> make(const QFont& font);

    // The face's own glyph of a character (0 when it has none).
    hb_codepoint_t glyph(hb_codepoint_t c) {
        if (c >= glyphOf.size()) {
            hb_codepoint_t g = 0;
            return hb_font_get_nominal_glyph(parent, c, &g) ? g : 0;
        }
        hb_codepoint_t& g = glyphOf[c];
        if (g == kUnread && !hb_font_get_nominal_glyph(parent, c, &g)) g = 0;
        return g;
    }

    // The advance the text engine gives a glyph at the font's size, in 26.6 units.
    hb_position_t advance(hb_codepoint_t glyph) {
        if (glyph >= advances.size()) return 0;
        hb_position_t& a = advances[glyph];
        if (a == INT_MIN) {
            const QList<QPointF> read = raw.advancesForGlyphIndexes(QList<quint32>{quint32(glyph)});
            a = read.isEmpty() ? 0 : hb_position_t(std::lround(read.front().x() * 64));
        }
        return a;
    }

    // How far a glyph's ink stops short of its advance (negative: reaches past it), as the text engine
    // measures the last glyph of a line: read for the character where the glyph is the character's own,
    // else from the glyph's bounds as the engine reads them.
    qreal rightBearing(quint32 glyph, QChar last) {
        auto it = bearings.find(glyph);
        if (it != bearings.end()) return it->second;
        hb_codepoint_t own = 0;
        qreal bearing = 0;
        if ((own = this->glyph(last.unicode())) != 0 && own == glyph) {
            bearing = metrics.rightBearing(last);
        } else {
            // The engine's bounds of a glyph are whole pixels, its advance there rounded to one.
            bearing = std::floor(advance(glyph) / 64.0 + 0.5) - raw.boundingRect(glyph).right();
        }
        return bearings.emplace(glyph, bearing).first->second;
    }

    Plan& plan(QChar::Script script) {
        Plan& plan = plans[scriptSlot(script)];
        if (!plan.plan) {
            hb_segment_properties_t props = HB_SEGMENT_PROPERTIES_DEFAULT;
            props.direction = HB_DIRECTION_LTR;
            props.script = hbScript(script);
            props.language = hb_language_get_default();
            plan.plan = hb_shape_plan_create_cached(face, &props, &kerning, 1, nullptr);
            if (!ownTables) {
                plan.touched = hb_set_create();
                hb_set_t* lookups = hb_set_create();
                hb_set_t* context = hb_set_create();  // glyphs a lookup only looks at: it acts on none
                for (hb_tag_t table : {HB_OT_TAG_GSUB, HB_OT_TAG_GPOS}) {
                    hb_set_clear(lookups);
                    hb_ot_shape_plan_collect_lookups(plan.plan, table, lookups);
                    for (hb_codepoint_t lookup = HB_SET_VALUE_INVALID; hb_set_next(lookups, &lookup);)
                        hb_ot_layout_lookup_collect_glyphs(face, table, lookup, context, plan.touched,
                                                           context, nullptr);
                }
                hb_set_destroy(context);
                hb_set_destroy(lookups);
                if (!hb_set_allocation_successful(plan.touched)) {
                    hb_set_destroy(plan.touched);
                    plan.touched = nullptr;
                }
            }
        }
        return plan;
    }

    // The text's kind (its parts' scripts in order) and its parts, or false when it is not served.
    bool kind(const QString& text, Part (&parts)[kMaxParts], int& count, unsigned& kind) const {
        if (off || text.isEmpty() || text.size() > kMaxLength) return false;
        for (QChar c : text)
            if (!plainCharacter(c)) return false;
        count = splitByScript(text, parts);
        if (count == 0) return false;
        kind = 1;
        for (int i = 0; i < count; ++i) kind = kind * 4 + unsigned(scriptSlot(parts[i].script)) + 1;
        return true;
    }

    bool shape(const QString& text, const Part* parts, int count, ShapedLine& out, bool whole) {
        QList<quint32> glyphs;
        QList<QPointF> positions;
        glyphs.reserve(text.size());
        positions.reserve(text.size());
        const qreal ascent = raw.ascent();
        const auto* utf16 = reinterpret_cast<const uint16_t*>(text.utf16());
        // Every character in the face's own character map, as the text engine takes the face for it.
        const size_t length = size_t(text.size());
        nominal.resize(length);
        for (size_t i = 0; i < length; ++i)  // no surrogates: each unit a character
            if ((nominal[i] = glyph(utf16[i])) == 0) return false;
        qreal x = 0;
        for (int p = 0; p < count; ++p) {
            const Part& part = parts[p];
            Plan& shaping = plan(part.script);
            // A part none of whose glyphs a substitution or positioning of its script acts on comes out
            // of shaping as its characters' glyphs at their advances.
            if (shaping.touched) {
                bool untouched = true;
                for (int i = part.from; i < part.from + part.length && untouched; ++i)
                    untouched = !hb_set_has(shaping.touched, nominal[size_t(i)]);
                if (untouched) {
                    for (int i = part.from; i < part.from + part.length; ++i) {
                        glyphs.append(nominal[size_t(i)]);
                        positions.append(QPointF(x, ascent));
                        const qreal a = advance(nominal[size_t(i)]) / 64.0;
                        x += whole ? std::round(a) : a;
                    }
                    continue;
                }
            }
            hb_buffer_clear_contents(buffer);
            hb_buffer_add_utf16(buffer, utf16 + part.from, part.length, 0, part.length);
            hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
            hb_buffer_set_script(buffer, hbScript(part.script));
            hb_buffer_set_language(buffer, hb_language_get_default());
            hb_buffer_set_flags(buffer, hb_buffer_flags_t(HB_BUFFER_FLAG_BOT | HB_BUFFER_FLAG_EOT));
            if (!hb_shape_plan_execute(shaping.plan, font, buffer, &kerning, 1)) return false;
            unsigned n = 0;
            const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &n);
            const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, nullptr);
            for (unsigned i = 0; i < n; ++i) {
                // A character the face does not hold has glyph 0: the text engine would take another
                // face for it. A glyph moved off its pen position is one this shaper does not place.
                if (info[i].codepoint == 0 || pos[i].x_offset != 0 || pos[i].y_offset != 0) return false;
                glyphs.append(info[i].codepoint);
                positions.append(QPointF(x, ascent));
                const qreal a = pos[i].x_advance / 64.0;
                x += whole ? std::round(a) : a;
            }
        }
        if (glyphs.isEmpty()) return false;
        out.advance = x;
        out.width = x;
        // The ink of a last glyph that reaches past its advance counts in the width; not after a blank.
        if (!text.back().isSpace()) {
            const qreal bearing = rightBearing(glyphs.back(), text.back());
            if (bearing < 0) out.width -= bearing;
        }
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        out.runs = {run};
        out.ascent = ascent;
        out.descent = raw.descent();
        return true;
    }
};

FaceShaper::FaceShaper(const QFont& font) : font_(font) {}
FaceShaper::~FaceShaper() = default;
FaceShaper::FaceShaper(FaceShaper&&) noexcept = default;
FaceShaper& FaceShaper::operator=(FaceShaper&&) noexcept = default;

bool FaceShaper::shape(const QString& text, ShapedLine& out) {
    if (!made_) {
        made_ = true;
        face_ = Face::make(font_);
    }
    if (!face_) return false;
    Part parts[kMaxParts];
    int count = 0;
    unsigned kind = 0;
    if (!face_->kind(text, parts, count, kind)) return false;
    auto it = face_->trials.find(kind);
    if (it == face_->trials.end()) it = face_->trials.emplace(kind, kTrials).first;
    return it->second == 0 && face_->shape(text, parts, count, out, face_->rounded);
}

void FaceShaper::trial(const QString& text, const ShapedLine& laidOut) {
    if (!face_) return;
    Part parts[kMaxParts];
    int count = 0;
    unsigned kind = 0;
    if (!face_->kind(text, parts, count, kind)) return;
    auto it = face_->trials.find(kind);
    if (it == face_->trials.end() || it->second <= 0) return;
    ShapedLine mine;
    if (!face_->shape(text, parts, count, mine, face_->rounded)) return;
    if (!sameShaping(mine, laidOut)) {
        // A face without sub-pixel positions lays its advances out rounded to whole pixels.
        if (face_->rounded || !face_->shape(text, parts, count, mine, true) || !sameShaping(mine, laidOut)) {
            face_->off = true;
            return;
        }
        face_->rounded = true;
    }
    --it->second;
}

std::unique_ptr<FaceShaper::Face> FaceShaper::Face::make(const QFont& font) {
    // A fixed-pitch line is laid out in cells (shaped_line.h).
    if (font.fixedPitch() || font.letterSpacing() != 0 || font.wordSpacing() != 0 ||
        font.capitalization() != QFont::MixedCase || font.underline() || font.overline() ||
        font.strikeOut() || (font.stretch() != QFont::AnyStretch && font.stretch() != QFont::Unstretched) ||
        (font.styleStrategy() & QFont::PreferNoShaping))
        return nullptr;
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid() || raw.fontTable("cmap").isEmpty()) return nullptr;
    auto f = std::make_unique<FaceShaper::Face>(raw, font);
    f->face = hb_face_create_for_tables(referenceTable, &f->raw, nullptr);
    hb_face_set_upem(f->face, unsigned(raw.unitsPerEm()));
    const unsigned glyphs = hb_face_get_glyph_count(f->face);
    if (glyphs == 0) return nullptr;
    f->advances.assign(glyphs, INT_MIN);
    f->kerning.value = font.kerning() ? 1 : 0;
    // HarfBuzz's own reading of the face for all but the advances, which are the text engine's, and the
    // character map, which it reads through the characters' glyphs kept here.
    f->parent = hb_font_create(f->face);
    f->font = hb_font_create_sub_font(f->parent);
    f->funcs = hb_font_funcs_create();
    hb_font_funcs_set_glyph_h_advance_func(
        f->funcs,
        [](hb_font_t*, void* data, hb_codepoint_t glyph, void*) {
            return static_cast<FaceShaper::Face*>(data)->advance(glyph);
        },
        nullptr, nullptr);
    hb_font_funcs_set_nominal_glyph_func(
        f->funcs,
        [](hb_font_t*, void* data, hb_codepoint_t c, hb_codepoint_t* glyph, void*) -> hb_bool_t {
            *glyph = static_cast<FaceShaper::Face*>(data)->glyph(c);
            return *glyph != 0;
        },
        nullptr, nullptr);
    hb_font_funcs_make_immutable(f->funcs);
    hb_font_set_funcs(f->font, f->funcs, f.get(), nullptr);
    const int scale = int(raw.pixelSize() * 64);
    for (hb_font_t* each : {f->parent, f->font}) {
        hb_font_set_scale(each, scale, -scale);
        hb_font_set_ppem(each, unsigned(raw.pixelSize()), unsigned(raw.pixelSize()));
    }
    // Kerning and layout HarfBuzz reads from tables of their own: no glyph is known untouched.
    for (const char* table : {"kern", "morx", "mort", "kerx", "trak"})
        if (!raw.fontTable(table).isEmpty()) f->ownTables = true;
    f->buffer = hb_buffer_create();
    if (!hb_buffer_allocation_successful(f->buffer)) return nullptr;
    return f;
}

}  // namespace vt::dw
