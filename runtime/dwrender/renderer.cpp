// The renderer of data-window bands and objects: object resolution from the definition, per-row
// property expressions, band layout over the rows, and painting on a QPainter (see renderer.h).
#include "dwrender/renderer.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <set>
#include <unordered_map>

#include "dwrender/face_shaper.h"
#include "dwrender/fitted_line.h"
#include "dwrender/glyphs.h"
#include "dwrender/shaped_line.h"
#include "platform/platform.h"
#include "text/invariant.h"
#include "text/text.h"
#include "window/graphics.h"

namespace vt::dw {

namespace {

// A value shown without a display format. A date and time at midnight is a date kept in a datetime
// column (the register's dates are): it shows as the date alone, so a date field never shows a time
// nobody entered, nor has it cut off at the field's edge.
std::string generalText(const Value& v) {
    if (v.type() == Type::DateTime && v.toDateTime().time() == Time()) return String(Value(v.toDate()));
    return String(v);
}

int toInt(std::string_view s, int fallback = 0) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '"')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '"')) s.remove_suffix(1);
    int v = fallback;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() ? v : fallback;
}

bool truthy(const Value& v) {
    if (v.isNull()) return false;
    if (const std::string* s = v.string()) {
        return *s == "1" || equalsNoCase(*s, "yes") || equalsNoCase(*s, "true");
    }
    return v.toInt64() != 0;
}

int qtAlignment(int a) {
    switch (a) {
        case 1:
            return Qt::AlignRight | Qt::AlignVCenter;
        case 2:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The features of a face's substitution or positioning table ("GSUB", "GPOS") are all ones that shaping
// leaves off unless asked: alternates, discretionary ligatures, figure styles, vertical forms. Such a face
// places a text of simple letters glyph after glyph, each at its advance.
bool onlyOptionalFeatures(const QByteArray& table) {
    if (table.isEmpty()) return true;
    static const std::set<std::string_view> kOptional = {
        "aalt", "c2sc", "case", "dlig", "dnom", "frac", "fwid", "halt", "hist", "hlig", "hwid",
        "jp78", "jp83", "jp90", "jp04", "lnum", "numr", "onum", "ordn", "palt", "pnum", "pwid",
        "qwid", "ruby", "salt", "smcp", "smpl", "subs", "sups", "swsh", "titl", "tnum", "trad",
        "twid", "vert", "vhal", "vkna", "vkrn", "vpal", "vrt2", "zero"};
    auto u16 = [&](int at) {
        return at + 1 < table.size() ? (uchar(table[at]) << 8) | uchar(table[at + 1]) : -1;
    };
    const int list = u16(6);
    const int count = list < 0 ? -1 : u16(list);
    if (count < 0) return false;
    for (int i = 0; i < count; ++i) {
        const int at = list + 2 + 6 * i;
        if (at + 4 > table.size()) return false;
        const std::string_view tag(table.constData() + at, 4);
        if (!kOptional.count(tag) && !(tag.substr(0, 2) == "ss" || tag.substr(0, 2) == "cv")) return false;
    }
    return true;
}

// Shapes the plain texts of one font without the text engine: each character's glyph from the character
// map of the font's first face (the face the text engine takes for every character it holds), placed at
// the advances before it, measured as a laid-out line measures. It serves only a face with nothing that
// joins, replaces or moves glyphs (no kerning, no ligatures a text gets by default), for texts of plain
// characters (see plainCharacter) that the face holds, and only once the first texts of the font, laid out
// both ways, came out the same glyph for glyph.
class PlainShaper {
  public:
    explicit PlainShaper(const QFont& font) : metrics_(font) {
        // A fixed-pitch line is laid out in cells (shaped_line.h).
        if (font.fixedPitch() || font.letterSpacing() != 0 || font.wordSpacing() != 0 ||
            font.capitalization() != QFont::MixedCase || font.underline() || font.overline() ||
            font.strikeOut())
            return;
        face_ = QRawFont::fromFont(font);
        if (!face_.isValid() || !face_.fontTable("kern").isEmpty() ||
            !onlyOptionalFeatures(face_.fontTable("GSUB")) || !onlyOptionalFeatures(face_.fontTable("GPOS")))
            return;
        trials_ = kTrials;
    }

    // Shapes `text` into `out`; false when the text (or the font) is not one this shaper serves.
    bool shape(const QString& text, ShapedLine& out) const {
        return trials_ == 0 && shapePlain(text, out, rounded_);
    }
    // Whether the font is one this shaper does not serve.
    bool refused() const { return trials_ < 0; }
    // Compares a text laid out by the text engine with this shaper's result while the font is on trial; a
    // difference turns the shaper off for the font.
    void trial(const QString& text, const ShapedLine& laidOut) {
        if (trials_ <= 0) return;
        ShapedLine mine;
        if (!shapePlain(text, mine, rounded_)) return;
        if (!sameShaping(mine, laidOut)) {
            // A face without sub-pixel positions lays its advances out rounded to whole pixels.
            if (rounded_ || !shapePlain(text, mine, true) || !sameShaping(mine, laidOut)) {
                trials_ = -1;
                return;
            }
            rounded_ = true;
        }
        --trials_;
    }

  private:
    static constexpr int kTrials = 8;

    bool shapePlain(const QString& text, ShapedLine& out, bool rounded) const {
        if (text.isEmpty()) return false;
        for (QChar c : text)
            if (!plainCharacter(c)) return false;
        // A character the face does not hold has glyph 0: the text engine would take another face for it.
        const QList<quint32> glyphs = face_.glyphIndexesForString(text);
        if (glyphs.size() != text.size() || glyphs.contains(0)) return false;
        const QList<QPointF> advances = face_.advancesForGlyphIndexes(glyphs);
        if (advances.size() != glyphs.size()) return false;
        QList<QPointF> positions;
        positions.reserve(glyphs.size());
        const qreal ascent = face_.ascent();
        qreal x = 0;
        for (const QPointF& a : advances) {
            positions.append(QPointF(x, ascent));
            x += rounded ? std::round(a.x()) : a.x();
        }
        QGlyphRun run;
        run.setRawFont(face_);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        out.runs = {run};
        out.advance = x;
        out.width = x;
        // The ink of a last glyph that reaches past its advance counts in the width; not after a blank.
        if (!text.back().isSpace()) {
            const qreal bearing = metrics_.rightBearing(text.back());
            if (bearing < 0) out.width -= bearing;
        }
        out.ascent = ascent;
        out.descent = face_.descent();
        return true;
    }

    QRawFont face_;
    QFontMetricsF metrics_;
    int trials_ = -1;  // > 0 on trial, 0 serving, -1 off for the font
    bool rounded_ = false;
};

}  // namespace

// Texts already shaped on one line, by font and text: a printed report repeats its headings, dates, kinds
// and names page after page, and each is shaped once a job. Most of a report's texts (its numbers, codes
// and notes) come once: a text is kept from the second time it comes, a trace of its hash telling that it
// came before, so the texts kept stay few and their look-ups quick. Bounded: when full, what it holds
// becomes the older half and a text found there moves back, so the texts a report keeps repeating stay
// however many others pass; what the older half still holds at the next turn is dropped.
class LineCache {
  public:
    // `text` shaped in the painter's font, as it stands until the next look-up.
    const ShapedLine& line(const QPainter& p, const QString& text) {
        FontLines& f = fontLines(p);
        const Probe probe{text, qHash(text)};
        if (auto it = f.lines.find(probe); it != f.lines.end()) return it->second;
        const bool again = cameBefore(probe.hash);
        Lines::node_type kept;
        if (auto old = f.older.find(probe); old != f.older.end()) kept = f.older.extract(old);
        ShapedLine shaped;
        // A text the text engine laid out is kept at once: it is the dear one to lay out again, and a
        // shaper on trial compares each text once.
        if (!kept && shape(f, p, text, shaped) && !again) {
            once_ = std::move(shaped);
            return once_;
        }
        if (++size_ > kMaxLines) {
            for (auto& each : fonts_) {
                each->older = std::move(each->lines);
                each->lines = Lines();
            }
            size_ = 1;
        }
        if (kept) return f.lines.insert(std::move(kept)).position->second;
        return f.lines.emplace(Key{text, probe.hash}, std::move(shaped)).first->second;
    }

  private:
    static constexpr size_t kMaxLines = 4096;
    // A text with its hash, computed once a look-up: the tables compare hashes along a bucket and the
    // trace of texts that came is read by the same hash.
    struct Key {
        QString text;
        size_t hash;
    };
    struct Probe {
        const QString& text;
        size_t hash;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const Key& k) const { return k.hash; }
        size_t operator()(const Probe& k) const { return k.hash; }
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(const Key& a, const Key& b) const { return a.hash == b.hash && a.text == b.text; }
        bool operator()(const Probe& a, const Key& b) const { return a.hash == b.hash && a.text == b.text; }
        bool operator()(const Key& a, const Probe& b) const { return a.hash == b.hash && a.text == b.text; }
    };
    using Lines = std::unordered_map<Key, ShapedLine, KeyHash, KeyEqual>;
    struct FontLines {
        QFont font;
        int dpi = 0;
        PlainShaper plain;
        FaceShaper featured;
        Lines lines;
        Lines older;
    };
    // Shapes `text` in the painter's font: true when one of the font's shapers did, false when the text
    // engine laid it out.
    static bool shape(FontLines& f, const QPainter& p, const QString& text, ShapedLine& out) {
        // A face the glyph-after-glyph shaper refuses is shaped with its features.
        const bool featured = f.plain.refused();
        if (f.plain.shape(text, out) || (featured && f.featured.shape(text, out))) return true;
        out = laidOutLine(text, p.font(), p.device());
        f.plain.trial(text, out);
        if (featured) f.featured.trial(text, out);
        return false;
    }
    // The painter keeps its font object from field to field of one font, so the first comparison is
    // usually of the same object.
    FontLines& fontLines(const QPainter& p) {
        const QFont& font = p.font();
        const int dpi = p.device() ? p.device()->logicalDpiY() : 0;
        for (auto& f : fonts_)
            if (f->dpi == dpi && f->font == font) return *f;
        fonts_.push_back(
            std::make_unique<FontLines>(FontLines{font, dpi, PlainShaper(font), FaceShaper(font), {}, {}}));
        return *fonts_.back();
    }
    // Whether a text of this hash came before (or another text whose trace took the same place), and
    // now its trace: one mark a slot, the newest text's, a few bits of the hash that the slot does not
    // already tell. A text a report repeats within thousands of others is kept at its second coming.
    bool cameBefore(size_t hash) {
        uint16_t& slot = traces_[hash & (kTraces - 1)];
        const auto mark = uint16_t((hash >> 16) | 1);  // never 0, the mark of an empty slot
        const bool came = slot == mark;
        slot = mark;
        return came;
    }
    static constexpr size_t kTraces = size_t(1) << 15;
    std::vector<std::unique_ptr<FontLines>> fonts_;
    std::vector<uint16_t> traces_ = std::vector<uint16_t>(kTraces, 0);
    ShapedLine once_;  // the last text shaped that came for the first time
    size_t size_ = 0;
};

// The one-line texts of a printed band, gathered into one glyph run for each face and colour and drawn
// together: a PDF page then holds a text object a band for each face, not one for every field. Only
// opaque drawing can hide a text, so the band draws what it gathered before each fill and at its end.
class TextBatch {
  public:
    // Takes the runs of a line placed at `at`, in the painter's pen colour. A run with a line over, under
    // or through it is drawn at once, after what was gathered before it: its line would span the gaps
    // between the fields.
    void add(QPainter& p, const QList<QGlyphRun>& runs, QPointF at) {
        const QColor color = p.pen().color();
        if (runs.size() > 1) {
            // A text in several faces is drawn at once, in reading order: a PDF reader makes words of the
            // letters in the order they are drawn, so "湘A10001" stays one word whatever face each part
            // takes.
            flush(p);
            if (p.pen().color() != color) p.setPen(color);
            drawInOrder(p, runs, at);
            return;
        }
        for (const QGlyphRun& run : runs) {
            if (run.underline() || run.overline() || run.strikeOut()) {
                flush(p);
                if (p.pen().color() != color) p.setPen(color);
                drawGlyphs(p, at, run);
                continue;
            }
            Gathered& g = gathered(run.rawFont(), color);
            g.glyphs.append(run.glyphIndexes());
            for (const QPointF& position : run.positions()) g.positions.append(position + at);
        }
    }
    void flush(QPainter& p) {
        if (gathered_.empty()) return;
        for (const Gathered& g : gathered_) {
            QGlyphRun run;
            run.setRawFont(g.font);
            run.setGlyphIndexes(g.glyphs);
            run.setPositions(g.positions);
            if (p.pen().color() != g.color) p.setPen(g.color);
            drawGlyphs(p, QPointF(0, 0), run);
        }
        gathered_.clear();
    }

  private:
    // Draws the runs of one line from left to right, a run for each stretch of one face.
    static void drawInOrder(QPainter& p, const QList<QGlyphRun>& runs, QPointF at) {
        struct Glyph {
            QPointF position;
            quint32 index;
            qsizetype run;
        };
        std::vector<Glyph> glyphs;
        for (qsizetype r = 0; r < runs.size(); ++r) {
            const QList<quint32> indexes = runs[r].glyphIndexes();
            const QList<QPointF> positions = runs[r].positions();
            for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i)
                glyphs.push_back({positions[i], indexes[i], r});
        }
        std::stable_sort(glyphs.begin(), glyphs.end(),
                         [](const Glyph& a, const Glyph& b) { return a.position.x() < b.position.x(); });
        for (size_t from = 0; from < glyphs.size();) {
            size_t to = from;
            QList<quint32> indexes;
            QList<QPointF> positions;
            for (; to < glyphs.size() && glyphs[to].run == glyphs[from].run; ++to) {
                indexes.append(glyphs[to].index);
                positions.append(glyphs[to].position);
            }
            QGlyphRun part = runs[glyphs[from].run];
            part.setGlyphIndexes(indexes);
            part.setPositions(positions);
            drawGlyphs(p, at, part);
            from = to;
        }
    }
    static constexpr qsizetype kGlyphsABand = 128;
    struct Gathered {
        QRawFont font;
        QColor color;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    Gathered& gathered(const QRawFont& font, const QColor& color) {
        for (Gathered& g : gathered_)
            if (g.color == color && g.font == font) return g;
        Gathered& g = gathered_.emplace_back(Gathered{font, color, {}, {}});
        g.glyphs.reserve(kGlyphsABand);  // a band's line of fields, without growing it glyph by glyph
        g.positions.reserve(kGlyphsABand);
        return g;
    }
    std::vector<Gathered> gathered_;
};

namespace {

// A one-line text as drawOneLine lays it out: carriage returns and tabs as blanks.
QString blanked(QString text) {
    for (QChar& c : text)
        if (c == u'\r' || c == u'\t') c = u' ';
    return text;
}

// Draws a text without line breaks on one line in `r`, centred vertically, when it fits the width or
// `always`; false (nothing drawn) otherwise. The text is shaped once, both to measure and to draw it (once
// a job where `cache` keeps it), and stands where QPainter::drawText(r, alignment, text) puts it: carriage
// returns and tabs drawn as blanks, trailing blanks counted in the width, the line's top on the pixel,
// clipped to `r` only when it overflows. A line that would not show whole centred in `r`, or is wider,
// stands as textfit::fitLine places it, in a smaller font where its characters would not show whole or
// its line would be cut at the side, and cut with "…" where it is too wide at the smallest size it may
// take (the control shows it whole where the pointer rests). A text that needs no clip goes to `batch`
// when there is one. `atTop`
// puts the line at the top of `r` (Qt::AlignTop) instead of in its middle, fitted from there
// (textfit::Place::Top).
bool drawOneLine(QPainter& p, const QRect& r, int alignment, QString text, bool always, LineCache* cache,
                 TextBatch* batch, bool atTop = false) {
    if (text.contains(QChar(0x9c))) {  // a text of several length variants: drawText picks one
        if (!always && p.fontMetrics().horizontalAdvance(text) > r.width()) return false;
        p.drawText(
            r, atTop ? (qtAlignment(alignment) & ~Qt::AlignVCenter) | Qt::AlignTop : qtAlignment(alignment),
            text);
        return true;
    }
    text = blanked(std::move(text));
    // A print job draws the glyph runs it keeps; elsewhere the line is drawn as laid out, as one text.
    std::optional<QTextLayout> own;
    ShapedLine measured;
    const ShapedLine* line = nullptr;
    const auto shape = [&] {
        if (cache) {
            line = &cache->line(p, text);
        } else {
            own.emplace(text, p.font(), p.device());
            layOutLine(*own);
            measured = shapedLine(*own, false);
            line = &measured;
        }
    };
    shape();
    if (!always && qRound(line->width) > r.width()) return false;
    qreal yoff = atTop ? 0 : (r.height() - line->ascent - line->descent) / 2;
    bool placed = false;  // its characters show whole, though its line may not
    std::optional<QFont> design;
    const bool shows =
        atTop ? textfit::showsCentredIn(p.font(), text, line->ascent, line->descent,
                                        line->ascent + line->descent, 0, r.height(), p.device())
              : textfit::showsCentred(p.font(), line->ascent, line->descent, r.height(), p.device());
    if (always && (!shows || qRound(line->width) > r.width())) {
        const textfit::Fitted fitted =
            textfit::fitLine(p.font(), text, QSizeF(r.size()),
                             atTop ? textfit::Place::Top : textfit::Place::Centred, p.device());
        if (fitted.font != p.font() || fitted.elided) {
            if (fitted.font != p.font()) {
                design = p.font();
                p.setFont(fitted.font);
            }
            text = fitted.text;
            shape();
        }
        yoff = fitted.top;
        placed = fitted.byInk;
    }
    const qreal width = line->width;
    const qreal height = line->ascent + line->descent;
    qreal xoff = 0;
    if (alignment == 1) {
        xoff = r.width() - line->advance;
    } else if (alignment == 2) {
        xoff = (r.width() - line->advance) / 2;
    }
    const qreal boundsX = alignment == 1 ? r.width() - width : alignment == 2 ? (r.width() - width) / 2 : 0;
    const bool clip = placed ? boundsX < 0 || boundsX + width > r.width()
                             : !QRectF(r).contains(QRectF(r.x() + boundsX, r.y() + yoff, width, height));
    const QPointF at(r.x() + xoff, r.y() + yoff);
    if (batch && !clip) {
        batch->add(p, line->runs, at);
    } else {
        if (clip) {
            p.save();
            p.setClipRect(r, Qt::IntersectClip);
        }
        if (own) {
            own->lineAt(0).draw(&p, at);
        } else {
            for (const QGlyphRun& run : line->runs) drawGlyphs(p, at, run);
        }
        if (clip) p.restore();
    }
    if (design) p.setFont(*design);
    return true;
}

QString withLineSeparators(const QString& s) {
    QString text = s;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// Lays `layout` out in lines `width` wide, `step` apart from the top, as many as `height` holds (the
// first always; every line when `height` is negative): a line ends at a line break and, when it is too
// long, between words (between any two Chinese characters; inside a word only when the word alone is
// wider than the width).
std::vector<QTextLine> layOutLines(QTextLayout& layout, int alignment, int width, int step, int height) {
    QTextOption option(Qt::Alignment(qtAlignment(alignment) & Qt::AlignHorizontal_Mask));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // Lines stand one font height apart, as a single line takes that much.
    std::vector<QTextLine> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const int y = int(lines.size()) * step;
        if (height >= 0 && !lines.empty() && y + step > height) break;
        line.setPosition(QPointF(0, y));
        lines.push_back(line);
    }
    layout.endLayout();
    return lines;
}

// The height the text `shown` takes in `font` laid out in lines `width` wide, as drawFieldText lays it
// out in a rectangle high enough: one font height a line.
int fieldTextHeight(const QFont& font, int width, const QString& shown) {
    if (shown.isEmpty()) return 0;
    const QFontMetrics fm(font);
    if (!shown.contains(QLatin1Char('\n')) && fm.horizontalAdvance(shown) <= width) return fm.height();
    QTextLayout layout(withLineSeparators(shown), font);
    return int(layOutLines(layout, 0, width, fm.height(), -1).size()) * fm.height();
}

// Draws the text of a text, column or computed field in its rectangle (on screen, in the preview and in
// print alike). A text without line breaks that fits on one line, or stands in a rectangle too low for a
// second line, is drawn on one line, centred vertically. Otherwise it is laid out from the top in lines
// as wide as the rectangle: a line ends at a line break and, when it is too long, between words (between
// any two Chinese characters; inside a word only when the word alone is wider than the rectangle). Only
// the lines the rectangle's height holds are drawn, the first always.
void drawFieldText(QPainter& p, const QRect& r, int alignment, const QString& shown, LineCache* cache,
                   TextBatch* batch) {
    // The symbol face Webdings is not on every desktop: its arrow glyphs are drawn as the arrows they are,
    // whole, from the left of their box even when the box is narrower than the arrow (a sort arrow is a
    // marker a few units wide laid over the left end of its heading).
    QString s = shown;
    const QFontMetrics fm = p.fontMetrics();
    if (p.font().families().value(0).compare(QLatin1String("Webdings"), Qt::CaseInsensitive) == 0) {
        static const std::pair<QChar, QChar> kArrows[] = {{u'5', u'\u25B2'}, {u'6', u'\u25BC'}};
        for (const auto& [glyph, arrow] : kArrows) s.replace(glyph, arrow);
        if (!s.contains(QLatin1Char('\n'))) {
            QRect box = r;
            box.setWidth(std::max(r.width(), fm.horizontalAdvance(s)));
            p.drawText(box, qtAlignment(alignment) | Qt::TextDontClip, s);
            return;
        }
    }
    if (s.isEmpty()) return;
    if (!s.contains(QLatin1Char('\n')) &&
        drawOneLine(p, r, alignment, s, r.height() < 2 * fm.height(), cache, batch))
        return;
    QTextLayout layout(withLineSeparators(s), p.font(), p.device());
    layout.setCacheEnabled(true);  // drawn as shaped for the lines, not shaped again
    const std::vector<QTextLine> lines = layOutLines(layout, alignment, r.width(), fm.height(), r.height());
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    for (const QTextLine& line : lines) line.draw(&p, r.topLeft());
    p.restore();
}

// Where the text of a text, column or computed field is drawn: a pixel inside its sides.
QRect textBox(const QRect& r) {
    return r.adjusted(1, 0, -1, 0);
}

// How far right the text `shown`, drawn in `box` after `alignment`, moves so that it starts a pixel inside
// the edge of the view at `viewLeft`: 0 when its start is in view, or the box lies wholly on one side of
// the edge.
int textCutBy(const QPainter& p, const QRect& box, int alignment, const QString& shown, int viewLeft) {
    if (shown.isEmpty() || box.left() > viewLeft || box.right() <= viewLeft) return 0;
    const int first = shown.indexOf(u'\n');
    const int advance = p.fontMetrics().horizontalAdvance(first < 0 ? shown : shown.left(first));
    const int start = alignment == 1   ? box.right() + 1 - advance
                      : alignment == 2 ? box.left() + (box.width() - advance) / 2
                                       : box.left();
    return std::max(0, viewLeft + 1 - start);
}

// A check-box column's box: at the left of the field and in the middle, as high as a line of its font and
// no higher than the field.
QRect checkBox(const QRect& r, const QFontMetrics& fm) {
    const int side = std::min(r.height() - 2, fm.height());
    return QRect(r.left() + 1, r.top() + (r.height() - side) / 2, side, side);
}

// Where a check box's text stands: to the right of its box, as high as the field.
QRect checkTextBox(const QRect& r, const QRect& box) {
    return r.adjusted(box.width() + 5, 0, 0, 0);
}

// The cells of radio buttons, one for each entry of the code table, `columns` a row from the top-left
// corner of the field: each as wide as its share of the field and a line of the font (and 2 pixels) high,
// the button's circle at its left, its caption to the right of the circle.
struct RadioCells {
    RadioCells(const QRect& r, int columns, const QFontMetrics& fm)
        : field(r), columns(columns), width(std::max(1, r.width() / columns)), height(fm.height() + 2) {}
    QRect cell(int index) const {
        return QRect(field.left() + (index % columns) * width, field.top() + (index / columns) * height,
                     width, height);
    }
    QRect circle(const QRect& cell) const { return QRect(cell.left() + 1, cell.top() + 3, side(), side()); }
    QRect caption(const QRect& cell) const { return cell.adjusted(side() + 5, 0, 0, 0); }
    int side() const { return height - 6; }

    QRect field;
    int columns, width, height;
};

// Where a group box's title stands: at the top of the group box, over its frame, from 8 pixels in.
QRect groupTitleBox(const QRect& r) {
    return r.adjusted(8, 0, 0, 0);
}

// Whether a label's line `line` shows whole in its box `box` as it stands there, at its top or in its
// middle, where only the rows `top` to above `bottom` of the box show; and as wide as the box.
bool labelShows(const Renderer::Label& label, const QString& text, const QTextLine& line, const QFont& font,
                const QRect& box, int top, int bottom, QPaintDevice* device) {
    const qreal height = label.atTop ? line.ascent() + line.descent() : box.height();
    return qRound(line.naturalTextWidth()) <= box.width() &&
           textfit::showsCentredIn(font, text, line.ascent(), line.descent(), height, top, bottom, device);
}

// The box a label's line (its text `text` as drawn) is laid out in: its own box where the object `object`
// holds it. Where the box reaches above or below the object (a row of radio buttons higher than a low
// field), a line that shows whole inside the object as it stands in its own box stays there; any other is
// laid in the part of its box inside the object.
QRect lineBox(const Renderer::Label& label, const QString& text, const QRect& object, const QFont& font,
              QPaintDevice* device) {
    const QRect& box = label.box;
    const QRect inside = box & object;
    if (inside == box || inside.isEmpty()) return box;
    QTextLayout layout(text, font, device);
    layOutLine(layout);
    if (labelShows(label, text, layout.lineAt(0), font, box, inside.top() - box.top(),
                   inside.bottom() + 1 - box.top(), device))
        return box;
    return inside;
}

// Draws a label (Renderer::labels) of the object drawn in `object` from the left of its box, on one line as
// the other one-line texts stand (drawOneLine, in lineBox): one that would not show whole there is placed
// by its characters or drawn smaller, a caption the design sized to fit. A label of several lines is drawn
// as the toolkit lays it out in its box.
void drawLabel(QPainter& p, const Renderer::Label& label, const QRect& object) {
    if (label.text.isEmpty()) return;
    if (label.text.contains(u'\n')) {
        p.drawText(label.box, Qt::AlignLeft | (label.atTop ? Qt::AlignTop : Qt::AlignVCenter), label.text);
        return;
    }
    const QString text = blanked(label.text);
    drawOneLine(p, lineBox(label, text, object, p.font(), p.device()), 0, text, true, nullptr, nullptr,
                label.atTop);
}

}  // namespace

textfit::Fitted fittedLine(const Renderer& renderer, const RenderObject& o, long row) {
    const QString shown = blanked(QString::fromStdString(renderer.displayText(o, row)));
    const QRect box = o.kind == "button" ? o.rect : textBox(o.rect);
    return textfit::fitLine(renderer.font(o, row), shown, QSizeF(box.size()), textfit::Place::Centred,
                            nullptr);
}

textfit::Fitted fittedLabel(const Renderer& renderer, const RenderObject& o, long row,
                            const Renderer::Label& label) {
    const QFont font = renderer.font(o, row);
    const QString text = blanked(label.text);
    const QRect box = lineBox(label, text, o.rect, font, nullptr);
    return textfit::fitLine(font, text, QSizeF(box.size()),
                            label.atTop ? textfit::Place::Top : textfit::Place::Centred, nullptr);
}

// "header" -> Header/0, "header.2" -> GroupHeader/2, "trailer.1" -> GroupTrailer/1, ...
bool parseBand(std::string_view text, BandKind& kind, int& level) {
    level = 0;
    std::string_view base = text;
    if (size_t dot = text.find('.'); dot != std::string_view::npos) {
        base = text.substr(0, dot);
        level = toInt(text.substr(dot + 1), 0);
    }
    if (equalsNoCase(base, "header")) {
        kind = level > 0 ? BandKind::GroupHeader : BandKind::Header;
    } else if (equalsNoCase(base, "trailer")) {
        if (level <= 0) return false;
        kind = BandKind::GroupTrailer;
    } else if (equalsNoCase(base, "detail")) {
        kind = BandKind::Detail;
    } else if (equalsNoCase(base, "summary")) {
        kind = BandKind::Summary;
    } else if (equalsNoCase(base, "footer")) {
        kind = BandKind::Footer;
    } else {
        return false;
    }
    return true;
}

std::string bandName(BandKind kind, int level) {
    switch (kind) {
        case BandKind::Header:
            return "header";
        case BandKind::Detail:
            return "detail";
        case BandKind::GroupHeader:
            return "header." + std::to_string(level);
        case BandKind::GroupTrailer:
            return "trailer." + std::to_string(level);
        case BandKind::Summary:
            return "summary";
        case BandKind::Footer:
            return "footer";
    }
    return "detail";
}

Renderer::Renderer(DataStore& model) : model_(model) {}
Renderer::~Renderer() = default;

void Renderer::cacheLines(bool on) {
    if (on && !lines_) lines_ = std::make_shared<LineCache>();
    if (!on) lines_.reset();
}

void Renderer::followZoom(bool on) {
    if (on == followZoom_) return;
    followZoom_ = on;
    revision_ = UINT64_MAX;  // the next refresh lays the objects out again
}

namespace {

int zoomed(int pixels, int zoom) {
    return zoom == 100 ? pixels : int(std::lround(pixels * (zoom / 100.0)));
}
int unzoomed(int pixels, int zoom) {
    return zoom == 100 ? pixels : int(std::lround(pixels * (100.0 / zoom)));
}

}  // namespace

int Renderer::toPixelsX(int units) const {
    return zoomed(pixelUnits_ ? units : unitsToPixelsX(units), zoom_);
}
int Renderer::toPixelsY(int units) const {
    return zoomed(pixelUnits_ ? units : unitsToPixelsY(units), zoom_);
}
int Renderer::toUnitsX(int pixels) const {
    const int p = unzoomed(pixels, zoom_);
    return pixelUnits_ ? p : pixelsToUnitsX(p);
}
int Renderer::toUnitsY(int pixels) const {
    const int p = unzoomed(pixels, zoom_);
    return pixelUnits_ ? p : pixelsToUnitsY(p);
}

void Renderer::refresh() {
    const Definition* def = &model_.definition();
    if (def != definition_ || def->revision() != revision_) rebuild();
}

// Splits "default<TAB>expression" and compiles the expression against the model. A value without a tab
// is fixed. An expression that does not parse leaves the default in force (the engine shows the object
// as if the expression were absent), so a bad expression never hides data.
DynamicProperty Renderer::property(const Clause& c, std::string_view name) const {
    DynamicProperty p;
    const Item* item = c.find(name);
    if (!item || item->isList) return p;
    p.present = true;
    std::string_view v = item->value;
    const size_t tab = v.find('\t');
    if (tab == std::string_view::npos) {
        p.fixed = std::string(v);
        return p;
    }
    p.fixed = std::string(v.substr(0, tab));
    std::string_view expr = v.substr(tab + 1);
    if (!expr.empty() && (expr.front() == '"' || expr.front() == '\'') && expr.size() >= 2 &&
        expr.back() == expr.front()) {
        expr = expr.substr(1, expr.size() - 2);
    }
    Expression e = Expression::parse(expr, model_);
    if (e.valid()) p.expression = std::make_shared<Expression>(std::move(e));
    return p;
}

// Reads the definition into the object list, band specs and sparse list. Called when the definition
// changed; everything the painter needs per row is resolved here once.
void Renderer::rebuild() {
    const Definition& def = model_.definition();
    definition_ = &def;
    revision_ = def.revision();
    processing_ = def.processing();
    const Clause& dw = def.datawindowClause();
    pixelUnits_ = toInt(dw.get("units", "0")) != 0;
    // Every position, size and font below is taken at the zoom.
    zoom_ = followZoom_ ? std::clamp(toInt(dw.get("zoom", "100"), 100), 1, 10000) : holderZoom_;
    dwColor_ = property(dw, "color");
    sparse_.clear();
    std::string_view sparse = dw.get("sparse");
    while (!sparse.empty()) {
        const size_t tab = sparse.find('\t');
        std::string_view name = sparse.substr(0, tab);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (!name.empty()) sparse_.emplace_back(name);
        sparse = tab == std::string_view::npos ? std::string_view() : sparse.substr(tab + 1);
    }

    header_ = detail_ = summary_ = footer_ = BandSpec{};
    groupHeaders_.clear();
    groupTrailers_.clear();
    for (const Clause& c : def.clauses()) {
        BandSpec* spec = nullptr;
        if (equalsNoCase(c.kind, "header")) spec = &header_;
        if (equalsNoCase(c.kind, "detail")) spec = &detail_;
        if (equalsNoCase(c.kind, "summary")) spec = &summary_;
        if (equalsNoCase(c.kind, "footer")) spec = &footer_;
        if (spec) {
            spec->height = property(c, "height");
            spec->color = property(c, "color");
        } else if (equalsNoCase(c.kind, "group")) {
            const int level = std::max(1, toInt(c.get("level", "0"), int(groupHeaders_.size()) + 1));
            if (int(groupHeaders_.size()) < level) {
                groupHeaders_.resize(level);
                groupTrailers_.resize(level);
            }
            groupHeaders_[level - 1] = {property(c, "header.height"), property(c, "header.color")};
            groupTrailers_[level - 1] = {property(c, "trailer.height"), property(c, "trailer.color")};
        }
    }
    groupLevels_ = int(groupHeaders_.size());

    const std::vector<ColumnSpec> columns = def.columns();
    objects_.clear();
    foreground_.clear();
    for (const Clause* c : def.objects()) {
        RenderObject o;
        o.kind = Lower(c->kind);
        o.name = std::string(c->objectName());
        // Objects of the foreground layer stand over the whole control, outside the bands.
        const bool foreground = equalsNoCase(c->get("band", "detail"), "foreground");
        if (!foreground && !parseBand(c->get("band", "detail"), o.band, o.level)) continue;
        if (o.kind == "line") {
            o.p1 = {toPixelsX(toInt(c->get("x1"))), toPixelsY(toInt(c->get("y1")))};
            o.p2 = {toPixelsX(toInt(c->get("x2"))), toPixelsY(toInt(c->get("y2")))};
            o.rect = QRect(o.p1, o.p2).normalized().adjusted(-2, -2, 2, 2);
        } else {
            o.rect = QRect(toPixelsX(toInt(c->get("x"))), toPixelsY(toInt(c->get("y"))),
                           toPixelsX(toInt(c->get("width"))), toPixelsY(toInt(c->get("height"))));
        }
        o.alignment = toInt(c->get("alignment", "0"));
        o.border = toInt(c->get("border", "0"));
        o.format = std::string(c->get("format"));
        o.tabSequence = toInt(c->get("tabsequence", "0"));
        if (o.tabSequence >= 32766) o.tabSequence = 0;
        o.fontFace = std::string(c->get("font.face", "宋体"));
        o.fontHeight = toInt(c->get("font.height", "-9"), -9);
        o.fixedPitch = toInt(c->get("font.pitch", "0")) == 1;
        o.text = property(*c, "text");
        o.color = property(*c, "color");
        o.backColor = property(*c, "background.color");
        o.backMode = property(*c, "background.mode");
        o.visible = property(*c, "visible");
        o.protect = property(*c, "protect");
        o.fontWeight = property(*c, "font.weight");
        o.fontItalic = property(*c, "font.italic");
        o.fontUnderline = property(*c, "font.underline");
        o.penColor = property(*c, "pen.color");
        o.brushColor = property(*c, "brush.color");
        if (!o.fontWeight.expression && !o.fontItalic.expression && !o.fontUnderline.expression)
            o.fixedFont = font(o, 0);
        o.fileName = std::string(c->get("filename"));
        if (o.kind == "column") {
            o.column = toInt(c->get("id", "0"));
            if (o.column <= 0) o.column = def.columnNumber(o.name);
            if (o.name.empty() && o.column > 0 && o.column <= int(columns.size())) {
                o.name = columns[o.column - 1].name;
            }
            if (o.column > 0 && o.column <= int(columns.size())) o.codeTable = columns[o.column - 1].values;
            o.editStyle = "edit";
            for (const Item& it : c->items) {
                std::string_view n = it.name;
                const size_t dot = n.find('.');
                if (dot == std::string_view::npos) continue;
                std::string_view prefix = n.substr(0, dot);
                for (std::string_view s : {"editmask", "ddlb", "dddw", "checkbox", "radiobuttons"}) {
                    if (equalsNoCase(prefix, s)) o.editStyle = std::string(s);
                }
            }
            o.editMask = std::string(c->get("editmask.mask"));
            o.checkOn = std::string(c->get("checkbox.on", "1"));
            o.checkOff = std::string(c->get("checkbox.off", "0"));
            o.checkText = std::string(c->get("checkbox.text"));
            o.radioColumns = std::max(1, toInt(c->get("radiobuttons.columns", "1"), 1));
            o.picture = equalsNoCase(c->get("bitmapname"), "yes");
        } else if (o.kind == "compute") {
            Expression e = Expression::parse(c->get("expression"), model_);
            if (e.valid()) o.compute = std::make_shared<Expression>(std::move(e));
        }
        o.growsToText = (o.kind == "column" || o.kind == "compute") && !o.picture &&
                        (o.editStyle.empty() || o.editStyle == "edit") &&
                        equalsNoCase(c->get("height.autosize"), "yes");
        (foreground ? foreground_ : objects_).push_back(std::move(o));
    }
    reports_.clear();
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i].kind == "report" || objects_[i].growsToText) reports_.push_back(i);
    // Objects of one font share one font object, which a painter compares by its object first.
    std::vector<const QFont*> fonts;
    for (RenderObject& o : objects_) {
        if (!o.fixedFont) continue;
        const auto same =
            std::find_if(fonts.begin(), fonts.end(), [&](const QFont* f) { return *f == *o.fixedFont; });
        if (same == fonts.end()) {
            fonts.push_back(&*o.fixedFont);
        } else {
            o.fixedFont = **same;
        }
    }
    nestedRenderers_.clear();
}

long Renderer::evalLong(const DynamicProperty& p, long row, long fallback) const {
    if (p.expression) {
        const Value v = p.expression->evaluate(context(), row);
        if (!v.isNull()) {
            if (const std::string* s = v.string()) {
                if (IsNumber(*s)) return Long(*s);
            } else {
                return long(v.toInt64());
            }
        }
    }
    if (!p.present || p.fixed.empty()) return fallback;
    return IsNumber(p.fixed) ? long(Double(p.fixed)) : fallback;
}

std::string Renderer::evalText(const DynamicProperty& p, long row) const {
    if (p.expression) {
        const Value v = p.expression->evaluate(context(), row);
        if (!v.isNull()) return v.toString();
    }
    return p.fixed;
}

bool Renderer::isVisible(const RenderObject& o, long row) const {
    if (!o.visible.present) return true;
    if (o.visible.expression) {
        const Value v = o.visible.expression->evaluate(context(), row);
        if (!v.isNull()) return truthy(v);
    }
    return o.visible.fixed != "0";
}

bool Renderer::isProtected(const RenderObject& o, long row) const {
    if (!o.protect.present) return false;
    if (o.protect.expression) {
        const Value v = o.protect.expression->evaluate(context(), row);
        if (!v.isNull()) return truthy(v);
    }
    return o.protect.fixed == "1";
}

QFont Renderer::font(const RenderObject& o, long row) const {
    if (o.fixedFont) return *o.fixedFont;
    QFont f = makeFont(o.fontFace, o.fontHeight, int(evalLong(o.fontWeight, row, 400)),
                       evalLong(o.fontItalic, row, 0) != 0, evalLong(o.fontUnderline, row, 0) != 0);
    if (o.fixedPitch) f.setFixedPitch(true);
    if (zoom_ == 100) return f;
    if (f.pointSizeF() > 0) {
        f.setPointSizeF(f.pointSizeF() * zoom_ / 100.0);
    } else if (f.pixelSize() > 0) {
        f.setPixelSize(std::max(1, zoomed(f.pixelSize(), zoom_)));
    }
    return f;
}

std::vector<Renderer::Label> Renderer::labels(const RenderObject& o, long row) const {
    return labelsIn(o, row, o.rect, font(o, row), nullptr);
}

std::vector<Renderer::Label> Renderer::labelsIn(const RenderObject& o, long row, const QRect& r,
                                                const QFont& font, QPaintDevice* device) const {
    std::vector<Label> out;
    const QFontMetrics fm(font, device);
    if (o.kind == "groupbox") {
        const QString title = QString::fromStdString(evalText(o.text, row));
        out.push_back({title, groupTitleBox(r), true});
    } else if (o.kind == "column" && !o.picture && o.editStyle == "checkbox") {
        out.push_back({QString::fromStdString(o.checkText), checkTextBox(r, checkBox(r, fm))});
    } else if (o.kind == "column" && !o.picture && o.editStyle == "radiobuttons" && o.radioColumns >= 1) {
        const RadioCells cells(r, o.radioColumns, fm);
        int index = 0;
        for (const CodeEntry& entry : codeTableEntries(o.codeTable))
            out.push_back({QString::fromUtf8(entry.display.data(), int(entry.display.size())),
                           cells.caption(cells.cell(index++))});
    }
    return out;
}

std::string Renderer::columnDisplay(const RenderObject& o, long row) const {
    if (o.column <= 0 || row < 1 || row > model_.heldRowCount()) return {};
    const Value v = model_.getItem(row, o.column);
    if (v.isNull()) return nullDisplay(o.format, isNumeric(model_.columnType(o.column - 1)));
    if (!o.codeTable.empty()) {
        if (std::optional<std::string> d = codeTableDisplay(o.codeTable, v)) return *d;
    }
    if (o.editStyle == "dddw") return model_.lookupDisplay(o.column - 1, row);
    if (o.editStyle == "ddlb" || o.editStyle == "radiobuttons") return v.toString();
    std::string_view fmt = o.format;
    if ((fmt.empty() || equalsNoCase(fmt, "[general]")) && !o.editMask.empty()) fmt = o.editMask;
    if (fmt.empty() || equalsNoCase(fmt, "[general]")) return generalText(v);
    return String(v, fmt);
}

std::string Renderer::displayText(const RenderObject& o, long row) const {
    if (o.kind == "column") return columnDisplay(o, row);
    if (o.kind == "compute") {
        if (!o.compute) return "!";
        const Value v = o.compute->evaluate(context(), row);
        if (v.isNull()) return {};
        if (o.format.empty() || equalsNoCase(o.format, "[general]")) return generalText(v);
        return String(v, o.format);
    }
    return evalText(o.text, row);
}

bool Renderer::suppressed(const RenderObject& o, long row, long firstRowOnPage) const {
    if (sparse_.empty() || o.column <= 0 || row <= 1 || row <= firstRowOnPage) return false;
    // Each listed column is suppressed only while every column listed before it is suppressed too.
    for (const std::string& name : sparse_) {
        const int col = model_.columnNumber(name);
        if (col <= 0) return false;
        if (!(model_.getItem(row, col) == model_.getItem(row - 1, col))) return false;
        if (col == o.column) return true;
    }
    return false;
}

const RenderObject* Renderer::object(std::string_view name) const {
    for (const RenderObject& o : objects_) {
        if (equalsNoCase(o.name, name)) return &o;
    }
    return nullptr;
}

std::vector<const RenderObject*> Renderer::objectsIn(BandKind kind, int level) const {
    std::vector<const RenderObject*> out;
    for (const RenderObject& o : objects_) {
        if (o.band == kind &&
            (o.level == level || (kind != BandKind::GroupHeader && kind != BandKind::GroupTrailer)))
            out.push_back(&o);
    }
    return out;
}

// The settings of a band; null for a group level the definition does not have.
const Renderer::BandSpec* Renderer::bandSpec(BandKind kind, int level) const {
    switch (kind) {
        case BandKind::Header:
            return &header_;
        case BandKind::Detail:
            return &detail_;
        case BandKind::Summary:
            return &summary_;
        case BandKind::Footer:
            return &footer_;
        case BandKind::GroupHeader:
            return level >= 1 && size_t(level) <= groupHeaders_.size() ? &groupHeaders_[size_t(level - 1)]
                                                                       : nullptr;
        case BandKind::GroupTrailer:
            return level >= 1 && size_t(level) <= groupTrailers_.size() ? &groupTrailers_[size_t(level - 1)]
                                                                        : nullptr;
    }
    return nullptr;
}

int Renderer::bandHeight(BandKind kind, int level, long row) const {
    const BandSpec* spec = bandSpec(kind, level);
    if (!spec) return 0;
    const int base = std::max(0, toPixelsY(int(evalLong(spec->height, row, 0))));
    if (reports_.empty() || base == 0) return base;
    const int grown = base + growth(kind, level, row);
    // A report object is never lower than its own height, and what stands below it only slides down.
    VT_ASSERT(grown >= base, "nested reports made a band lower");
    return grown;
}

long Renderer::bodyRows() const {
    return model_.isComposite() ? 1 : model_.rowCount();
}

// The rows as read so far: a list retrieving as needed shows these, and its summary only once every row
// is read (what prints or pages asks bodyRows, which reads the rest first).
std::vector<BandInstance> Renderer::bodyBands() const {
    std::vector<BandInstance> out;
    const bool reading = model_.readingOn();
    const long rows = model_.isComposite() ? 1 : model_.heldRowCount();
    out.reserve(size_t(rows) + 1);
    for (long r = 1; r <= rows; ++r) {
        for (int level = 1; level <= groupLevels_; ++level) {
            long first = 0, last = 0;
            if (model_.groupRows(level, r, &first, &last) && first == r) {
                out.push_back({BandKind::GroupHeader, level, r, bandHeight(BandKind::GroupHeader, level, r)});
            }
        }
        out.push_back({BandKind::Detail, 0, r, bandHeight(BandKind::Detail, 0, r)});
        for (int level = groupLevels_; level >= 1; --level) {
            long first = 0, last = 0;
            if (model_.groupRows(level, r, &first, &last) && last == r) {
                out.push_back(
                    {BandKind::GroupTrailer, level, r, bandHeight(BandKind::GroupTrailer, level, r)});
            }
        }
    }
    const int summary = reading ? 0 : bandHeight(BandKind::Summary, 0, rows);
    if (summary > 0) out.push_back({BandKind::Summary, 0, rows, summary});
    return out;
}

std::vector<BandInstance> Renderer::stripBands() const {
    const long last = std::max(1L, bodyRows());
    std::vector<BandInstance> out;
    const int header = bandHeight(BandKind::Header, 0, 1);
    if (header > 0) out.push_back({BandKind::Header, 0, 1, header});
    std::vector<BandInstance> body = bodyBands();
    out.insert(out.end(), body.begin(), body.end());
    const int footer = bandHeight(BandKind::Footer, 0, last);
    if (footer > 0) out.push_back({BandKind::Footer, 0, last, footer});
    return out;
}

namespace {

// What a nested report's expressions see: the child model's rows, and the page of the holder's row (the
// holder's context is read at each call, so it follows the holder into and out of printing).
class NestedContext : public ExpressionContext {
  public:
    NestedContext(DataStore& child, const Renderer& holder, long row)
        : child_(child), holder_(holder), row_(row) {}
    int columnCount() const override { return child_.columnCount(); }
    int columnIndex(std::string_view name) const override { return child_.columnIndex(name); }
    Type columnType(int column) const override { return child_.columnType(column); }
    long rowCount() const override { return child_.rowCount(); }
    const Value& value(long row, int column) const override { return child_.value(row, column); }
    bool cell(long row, int column, CellView& out) const override { return child_.cell(row, column, out); }
    uint64_t dataVersion() const override { return child_.dataVersion(); }
    long currentRow() const override { return child_.currentRow(); }
    bool isRowNew(long row) const override { return child_.isRowNew(row); }
    bool isRowModified(long row) const override { return child_.isRowModified(row); }
    long pageOf(long) const override { return holder_.context().pageOf(row_); }
    long pageCount() const override { return holder_.context().pageCount(); }
    bool groupRows(int level, long row, long* first, long* last) const override {
        return child_.groupRows(level, row, first, last);
    }
    std::string lookupDisplay(int column, long row) const override {
        return child_.lookupDisplay(column, row);
    }
    std::string describe(std::string_view request) const override { return child_.describe(request); }

  private:
    DataStore& child_;
    const Renderer& holder_;
    long row_;
};

}  // namespace

struct Renderer::Nested {
    NestedContext context;
    Renderer renderer;
    Nested(DataStore& child, const Renderer& holder, long row)
        : context(child, holder, row), renderer(child) {
        renderer.setContext(&context);
    }
};

// Child models are replaced when the holder retrieves or resets, which moves its data version; the
// renderers of the old children go with it, so a renderer never outlives the model it draws.
Renderer* Renderer::nestedRenderer(DataStore& child, long row) const {
    if (nestedVersion_ != model_.dataVersion()) {
        nestedRenderers_.clear();
        nestedVersion_ = model_.dataVersion();
    }
    std::shared_ptr<Nested>& n = nestedRenderers_[&child];
    if (!n) n = std::make_shared<Nested>(child, *this, row);
    n->renderer.lines_ = lines_;
    if (n->renderer.holderZoom_ != zoom_) {
        n->renderer.holderZoom_ = zoom_;
        n->renderer.revision_ = UINT64_MAX;
    }
    n->renderer.refresh();
    return &n->renderer;
}

int Renderer::reportHeight(const RenderObject& o, long row) const {
    if (o.growsToText)
        return std::max(o.rect.height(), fieldTextHeight(font(o, row), o.rect.width(),
                                                         QString::fromStdString(displayText(o, row))));
    if (o.kind != "report") return o.rect.height();
    DataStore* child = model_.nestedReport(o.name, row);
    if (!child) return o.rect.height();
    int h = 0;
    for (const BandInstance& b : nestedRenderer(*child, row)->stripBands()) h += b.height;
    return std::max(o.rect.height(), h);
}

int Renderer::slide(const RenderObject& o, long row) const {
    int by = 0;
    for (size_t i : reports_) {
        const RenderObject& r = objects_[i];
        if (&r == &o || r.band != o.band || r.level != o.level || r.rect.bottom() >= o.rect.top()) continue;
        if (!isVisible(r, row)) continue;
        by = std::max(by, slide(r, row) + reportHeight(r, row) - r.rect.height());
    }
    return by;
}

int Renderer::growth(BandKind kind, int level, long row) const {
    int by = 0;
    for (size_t i : reports_) {
        const RenderObject& r = objects_[i];
        if (r.band != kind || r.level != level || !isVisible(r, row)) continue;
        by = std::max(by, slide(r, row) + reportHeight(r, row) - r.rect.height());
    }
    return by;
}

std::vector<int> Renderer::breakPoints(const BandInstance& band) const {
    std::vector<int> out;
    for (size_t i : reports_) {
        const RenderObject& o = objects_[i];
        if (o.band != band.kind || o.level != band.level || !isVisible(o, band.row)) continue;
        DataStore* child = model_.nestedReport(o.name, band.row);
        if (!child) continue;
        int y = o.rect.top() + slide(o, band.row);
        const std::vector<BandInstance> bands = nestedRenderer(*child, band.row)->stripBands();
        for (size_t k = 0; k + 1 < bands.size(); ++k) {
            y += bands[k].height;
            out.push_back(y);
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

int Renderer::contentWidth() const {
    int w = 0;
    for (const RenderObject& o : objects_) w = std::max(w, o.rect.right() + 1);
    return w;
}

QColor Renderer::bandColor(BandKind kind, int level, long row) const {
    const BandSpec* spec = bandSpec(kind, level);
    if (!spec) return colorFromLong(evalLong(dwColor_, row, kWindowBackground));
    const long c = evalLong(spec->color, row, kTransparent);
    QColor color = colorFromLong(c);
    if (color.alpha() == 0) color = colorFromLong(evalLong(dwColor_, row, kWindowBackground));
    return color;
}

// Paints one band: its colour (the highlight colour for a selected row), then its objects in definition
// order. An error here shows as a wrong picture, never as a crash: every per-row answer falls back to the
// object's fixed settings.
void Renderer::paintForeground(QPainter& p, QPoint origin) const {
    for (const RenderObject& o : foreground_) {
        if (isVisible(o, 0)) paintObject(p, o, 0, origin, PaintOptions{});
    }
}

void Renderer::paintBand(QPainter& p, const BandInstance& band, QPoint origin,
                         const PaintOptions& options) const {
    if (band.height <= 0) return;
    // A whole band has no offset; a piece of one lies within the band it was cut from.
    VT_ASSERT(band.fullHeight == 0 ? band.offset == 0
                                   : band.offset >= 0 && band.offset + band.height <= band.fullHeight,
              "a piece of a band reaching past the band");
    const int width = std::max(contentWidth(), p.device() ? p.device()->width() : 0);
    if (band.offset > 0 || band.fullHeight > band.height) {
        // A piece of a band: the whole band drawn from above the piece, clipped to the piece.
        p.save();
        p.setClipRect(QRect(origin, QSize(width, band.height)), Qt::IntersectClip);
        BandInstance whole = band;
        whole.height = std::max(band.fullHeight, band.offset + band.height);
        whole.offset = 0;
        whole.fullHeight = 0;
        PaintOptions piece = options;
        piece.gridSink = nullptr;
        paintBand(p, whole, origin - QPoint(0, band.offset), piece);
        p.restore();
        return;
    }
    const QRect area(origin, QSize(width, band.height));
    QColor bg = bandColor(band.kind, band.level, band.row);
    if (options.selected) bg = QColor(0, 0, 128);
    if (bg.alpha() > 0) p.fillRect(area, bg);
    // A print job draws the band's one-line texts together (see TextBatch).
    std::optional<TextBatch> batch;
    if (lines_) batch.emplace();
    TextBatch* texts = batch ? &*batch : nullptr;
    for (const RenderObject& o : objects_) {
        if (o.band != band.kind || o.level != band.level) continue;
        if (!options.hideObject.empty() && o.name == options.hideObject) continue;
        if (!isVisible(o, band.row)) continue;
        paintObject(p, o, band.row, reports_.empty() ? origin : origin + QPoint(0, slide(o, band.row)),
                    options, texts);
    }
    if (texts) texts->flush(p);
    if (options.gridLines && (band.kind == BandKind::Detail || band.kind == BandKind::Header)) {
        // One stroke for the band's lines (or the page's): a PDF page holds one path for them, not one per
        // line.
        std::vector<QLine> own;
        std::vector<QLine>& lines = options.gridSink ? *options.gridSink : own;
        for (const RenderObject& o : objects_) {
            if (o.band != band.kind || (o.kind != "column" && o.kind != "compute" && o.kind != "text"))
                continue;
            const int x = origin.x() + o.rect.right() + 1;
            lines.emplace_back(x, area.top(), x, area.bottom());
        }
        lines.emplace_back(area.left(), area.bottom(), area.right(), area.bottom());
        if (!options.gridSink) strokeGridLines(p, lines);
    }
}

const QPen& Renderer::penOf(const QColor& color) const {
    const QColor c = color.isValid() ? color : QColor(Qt::black);  // as QPainter::setPen(QColor)
    if (pen_.color() != c) pen_ = QPen(c);                         // pen_ is only ever a pen of a colour
    return pen_;
}

void Renderer::strokeGridLines(QPainter& p, const std::vector<QLine>& lines) {
    if (lines.empty()) return;
    p.setPen(QPen(QColor(192, 192, 192), 1));
    p.drawLines(lines.data(), int(lines.size()));
}

void Renderer::paintObject(QPainter& p, const RenderObject& o, long row, QPoint origin,
                           const PaintOptions& options, TextBatch* texts) const {
    // Every field of every row passes the comparisons of its kind: as views, each compares lengths first.
    const std::string_view kind = o.kind, style = o.editStyle;
    QRect r = o.rect.translated(origin);
    if (o.growsToText) r.setHeight(reportHeight(o, row));
    const QColor fg = options.selected ? QColor(Qt::white) : colorFromLong(evalLong(o.color, row, 0));
    // Only the one-line texts of text, column and computed fields are gathered; anything else may cover
    // what was gathered before it, which is drawn first.
    const bool plainText = (kind == "text" || kind == "compute" || kind == "column") && !o.picture &&
                           style != "checkbox" && style != "radiobuttons";
    if (texts && !plainText) texts->flush(p);

    if (kind == "line") {
        p.setPen(QPen(colorFromLong(evalLong(o.penColor, row, 0)), 1));
        p.drawLine(o.p1 + origin, o.p2 + origin);
        return;
    }
    if (kind == "rectangle" || kind == "roundrectangle" || kind == "ellipse") {
        const QColor brush = colorFromLong(evalLong(o.brushColor, row, kTransparent));
        p.setPen(QPen(colorFromLong(evalLong(o.penColor, row, 0)), 1));
        p.setBrush(brush.alpha() > 0 ? QBrush(brush) : Qt::NoBrush);
        if (kind == "ellipse") {
            p.drawEllipse(r);
        } else if (kind == "roundrectangle") {
            p.drawRoundedRect(r, 6, 6);
        } else {
            p.drawRect(r);
        }
        p.setBrush(Qt::NoBrush);
        return;
    }
    if (kind == "bitmap") {
        const QPixmap pm =
            pixmapFromName(evalText(o.text.present ? o.text : DynamicProperty{o.fileName, {}, true}, row));
        if (!pm.isNull()) p.drawPixmap(r, pm);
        return;
    }
    if (kind == "report") {
        paintReport(p, o, row, r);
        return;
    }

    // Background of texts, columns, computes, buttons, group boxes: background.mode 1 is transparent.
    if (!options.selected && evalLong(o.backMode, row, 1) != 1) {
        const QColor back = colorFromLong(evalLong(o.backColor, row, kTransparent));
        if (back.alpha() > 0) {
            if (texts) texts->flush(p);
            p.fillRect(r, back);
        }
    }
    // A new font costs the painter a look-up of its faces: the font of the object before is kept. The
    // painter holds a copy of it of its own, compared member by member; the font, the device and the
    // copy the painter last held are kept, so a band's fields of one font compare the objects alone.
    if (const QFont f = font(o, row);
        !(f == fontGiven_ && p.device() == fontDevice_ && p.font() == fontHeld_)) {
        if (p.font() != f) p.setFont(f);
        fontGiven_ = f;
        fontDevice_ = p.device();
        fontHeld_ = p.font();
    }

    if (kind == "button") {
        p.setPen(QColor(160, 160, 160));
        p.setBrush(colorFromLong(kButtonFace));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setBrush(Qt::NoBrush);
        p.setPen(colorFromLong(evalLong(o.color, row, 0)));
        const QString caption = QString::fromStdString(evalText(o.text, row));
        if (caption.contains(u'\n'))
            p.drawText(r, Qt::AlignCenter, caption);
        else
            drawOneLine(p, r, 2, caption, true, nullptr, nullptr);
        return;
    }
    if (kind == "groupbox") {
        p.setPen(QColor(160, 160, 160));
        p.drawRect(r.adjusted(0, 6, -1, -1));
        p.setPen(fg);
        const QString title = QString::fromStdString(evalText(o.text, row));
        const QRect tr = p.fontMetrics().boundingRect(title).translated(r.left() + 8, r.top());
        p.fillRect(tr.adjusted(-2, 0, 2, 0), bandColor(o.band, o.level, row));
        for (const Label& label : labelsIn(o, row, r, p.font(), p.device())) drawLabel(p, label, r);
        return;
    }

    p.setPen(penOf(fg));
    if (kind == "column" && o.picture) {
        paintPicture(p, o, row, r);
    } else if (kind == "column" && style == "checkbox") {
        const bool on =
            row >= 1 && row <= model_.heldRowCount() && model_.getItem(row, o.column).toString() == o.checkOn;
        const QRect box = checkBox(r, p.fontMetrics());
        p.drawRect(box.adjusted(0, 0, -1, -1));
        if (on) {
            p.drawLine(box.left() + 2, box.center().y(), box.center().x(), box.bottom() - 2);
            p.drawLine(box.center().x(), box.bottom() - 2, box.right() - 2, box.top() + 2);
        }
        for (const Label& label : labelsIn(o, row, r, p.font(), p.device())) drawLabel(p, label, r);
    } else if (kind == "column" && style == "radiobuttons") {
        // One button per code-table entry, laid out in `radioColumns` columns.
        const Value v = row >= 1 && row <= model_.heldRowCount() ? model_.getItem(row, o.column) : Value();
        int index = 0;
        VT_ASSERT(o.radioColumns >= 1, "radio buttons laid out in no column");
        const RadioCells cells(r, o.radioColumns, p.fontMetrics());
        for (const CodeEntry& entry : codeTableEntries(o.codeTable)) {
            const QRect cell = cells.cell(index);
            const QRect circle = cells.circle(cell);
            p.drawEllipse(circle);
            if (!v.isNull() && v.toString() == entry.data) {
                p.setBrush(fg);
                p.drawEllipse(circle.adjusted(3, 3, -3, -3));
                p.setBrush(Qt::NoBrush);
            }
            ++index;
        }
        for (const Label& label : labelsIn(o, row, r, p.font(), p.device())) drawLabel(p, label, r);
    } else {
        std::string text;
        if (!(kind == "column" && suppressed(o, row, options.firstRowOnPage))) text = displayText(o, row);
        const QString shown = QString::fromStdString(text);
        const QRect box = textBox(r);
        const int cut = options.viewLeft ? textCutBy(p, box, o.alignment, shown, *options.viewLeft) : 0;
        if (cut > 0) {
            // Moved right past the edge of the view and kept inside what the view shows of the field.
            if (texts) texts->flush(p);
            p.save();
            p.setClipRect(QRect(QPoint(*options.viewLeft, box.top()), box.bottomRight()), Qt::IntersectClip);
            drawFieldText(p, box.translated(cut, 0), o.alignment, shown, lines_.get(), nullptr);
            p.restore();
        } else {
            drawFieldText(p, box, o.alignment, shown, lines_.get(), texts);
        }
    }

    switch (o.border) {
        case 1:
            p.setPen(QColor(0, 0, 0));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.drawLine(r.left() + 2, r.bottom() + 1, r.right() + 1, r.bottom() + 1);
            p.drawLine(r.right() + 1, r.top() + 2, r.right() + 1, r.bottom() + 1);
            break;
        case 2:
            p.setPen(QColor(0, 0, 0));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            break;
        case 4:
            p.setPen(QColor(0, 0, 0));
            p.drawLine(r.bottomLeft(), r.bottomRight());
            break;
        case 5:
        case 6: {
            const QColor dark(128, 128, 128), light(255, 255, 255);
            p.setPen(o.border == 5 ? dark : light);
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(o.border == 5 ? light : dark);
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
            break;
        }
        default:
            break;
    }
}

// Draws the nested report of a row inside the (grown) object rectangle. Only the nested bands that meet
// the painter's clip are painted, so a page of a long composite costs its own bands, not the whole report.
void Renderer::paintReport(QPainter& p, const RenderObject& o, long row, const QRect& r) const {
    DataStore* child = model_.nestedReport(o.name, row);
    if (!child) return;
    Renderer* nested = nestedRenderer(*child, row);
    const std::vector<BandInstance> bands = nested->stripBands();
    int total = 0;
    for (const BandInstance& b : bands) total += b.height;
    p.save();
    p.setClipRect(QRect(r.topLeft(), QSize(r.width(), std::max(r.height(), total))), Qt::IntersectClip);
    const QRectF visible = p.clipBoundingRect();
    PaintOptions options;
    options.gridLines = nested->processing() == 1;
    int y = r.top();
    for (const BandInstance& b : bands) {
        if (y + b.height > visible.top() && y < visible.bottom()) {
            options.firstRowOnPage = b.row;
            nested->paintBand(p, b, QPoint(r.left(), y), options);
        }
        y += b.height;
    }
    p.restore();
}

// Draws the picture file a column holds, scaled to the column's rectangle. Pictures are cached by path, so
// a printed job of cards reads each file once.
void Renderer::paintPicture(QPainter& p, const RenderObject& o, long row, const QRect& r) const {
    if (row < 1 || row > model_.heldRowCount()) return;
    const Value v = model_.getItem(row, o.column);
    if (v.isNull()) return;
    const std::string name = QString::fromStdString(v.toString()).trimmed().toStdString();
    if (name.empty()) return;
    const QString path = QString::fromStdString(resolvePath(name));
    QPixmap pm;
    if (!QPixmapCache::find(path, &pm)) {
        if (!pm.load(path)) return;
        QPixmapCache::insert(path, pm);
    }
    p.drawPixmap(r, pm);
}

const RenderObject* Renderer::objectAt(const BandInstance& band, QPoint local) const {
    const RenderObject* hit = nullptr;
    for (const RenderObject& o : objects_) {
        if (o.band != band.kind || o.level != band.level) continue;
        if (!isVisible(o, band.row)) continue;
        QRect rect = o.rect;
        if (!reports_.empty()) {
            // Where the object stands on this row: below grown nested reports or texts, grown itself.
            rect.translate(0, slide(o, band.row));
            if (o.kind == "report" || o.growsToText) rect.setHeight(reportHeight(o, band.row));
        }
        if (o.kind == "line" || o.kind == "groupbox" || o.kind == "rectangle") {
            if (!rect.contains(local)) continue;
            if (!hit) hit = &o;  // shapes answer only when nothing else lies there
            continue;
        }
        if (rect.contains(local)) hit = &o;  // the later object lies on top
    }
    return hit;
}

}  // namespace vt::dw
