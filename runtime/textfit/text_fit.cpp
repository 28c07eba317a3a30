#include "textfit/text_fit.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace vt::textfit {

namespace {

const QString& han() {
    static const QString kHan = QStringLiteral("国");
    return kHan;
}

// The measures of `text` laid out on one line.
struct Line {
    qreal ascent = 0;
    qreal descent = 0;
    qreal advance = 0;  // what the width of the box must hold
    qreal height = 0;   // of a line of the face: a box of two holds more than one line
    QRectF ink;         // from the start of the baseline
};

Line measure(const QFont& font, const QString& text, QPaintDevice* device) {
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QFontMetricsF m(font, device);
    return {line.ascent(), line.descent(), m.horizontalAdvance(text), m.height(), m.tightBoundingRect(text)};
}

// The font's size in pixels of the device, and the step of one pixel of the screen in them.
int pixelsOf(const QFont& font, QPaintDevice* device) {
    if (font.pixelSize() > 0) return font.pixelSize();
    if (!device) return QFontInfo(font).pixelSize();
    return std::max(1, int(std::lround(font.pointSizeF() * device->logicalDpiY() / 72.0)));
}

int stepOf(QPaintDevice* device) {
    return device ? std::max(1, int(std::lround(device->logicalDpiY() / 96.0))) : 1;
}

// A bold font whose face has no bold is drawn from its regular one with its strokes grown upwards by a
// 24th of its size, beyond the outlines measured.
QRectF grown(const QRectF& ink, const QFont& font, QPaintDevice* device) {
    if (font.weight() <= QFont::Medium) return ink;
    return ink.adjusted(0, -std::ceil(pixelsOf(font, device) / 24.0), 0, 0);
}

// The whole pixel rows the ink `ink` covers with its baseline on a row.
int inkTop(const QRectF& ink) {
    return int(std::floor(ink.top()));
}
int inkBottom(const QRectF& ink) {
    return int(std::ceil(ink.bottom()));
}

// Where a centred line's baseline stands so that `ink` shows whole in a box `height` high, as near to
// `baseline` as it can; false when the box is too low for it.
bool placeBaseline(const QRectF& ink, qreal height, qreal& baseline) {
    const qreal lowest = std::floor(height) - inkBottom(ink);
    const qreal highest = -inkTop(ink);
    if (highest > lowest) return false;
    baseline = std::clamp(qreal(std::lround(baseline)), highest, lowest);
    return true;
}

// Whether `ink` shows whole in a box `height` high with its baseline at `baseline` (drawn on a row).
bool inside(const QRectF& ink, qreal height, qreal baseline) {
    const qreal row = qreal(std::lround(baseline));
    return row + inkTop(ink) >= 0 && row + inkBottom(ink) <= std::floor(height);
}

// How high and low the Chinese characters of `font` reach from the start of the baseline: a roof reaching
// up (金), a hook and a dot reaching down (小, 写) beside a closed square (国). Kept for each font and
// resolution: every field of a printed report asks it of its font, and a report has few fonts, so they are
// compared as they are (a font's key is a string formatted anew each time), the last one asked first.
QRectF hanInk(const QFont& font, QPaintDevice* device) {
    struct Reach {
        QFont font;
        int dpi;
        QRectF ink;
    };
    thread_local std::vector<Reach> reaches;
    thread_local size_t last = 0;
    const int dpi = device ? device->logicalDpiY() : 0;
    if (last < reaches.size() && reaches[last].dpi == dpi && reaches[last].font == font)
        return reaches[last].ink;
    for (size_t i = 0; i < reaches.size(); ++i)
        if (reaches[i].dpi == dpi && reaches[i].font == font) return reaches[last = i].ink;
    if (reaches.size() >= 64) reaches.clear();
    static const QString kReach = QStringLiteral("国金小写");
    reaches.push_back(
        {font, dpi, grown(QFontMetricsF(font, device).tightBoundingRect(kReach), font, device)});
    last = reaches.size() - 1;
    return reaches.back().ink;
}

// Where the baseline stands for the characters' reach `reach` in a box `height` high: as near to
// `baseline` as shows them whole, or with their reach centred where the box is lower than it. Texts of one
// font in boxes of one height stand on one baseline.
qreal reachBaseline(const QRectF& reach, qreal height, qreal baseline) {
    if (placeBaseline(reach, height, baseline)) return baseline;
    return qreal(std::lround(height / 2 - (reach.top() + reach.bottom()) / 2));
}

}  // namespace

bool showsCentred(const QFont& font, qreal ascent, qreal descent, qreal height, QPaintDevice* device) {
    return ascent + descent <= height &&
           inside(hanInk(font, device), height, (height - ascent - descent) / 2 + ascent);
}

bool showsCentredIn(const QFont& font, const QString& text, qreal ascent, qreal descent, qreal height,
                    int top, int bottom, QPaintDevice* device) {
    if (ascent + descent > height) return false;
    const QRectF ink =
        grown(QFontMetricsF(font, device).tightBoundingRect(text), font, device).united(hanInk(font, device));
    const qreal row = qreal(std::lround((height - ascent - descent) / 2 + ascent));
    return row + inkTop(ink) >= top && row + inkBottom(ink) <= bottom;
}

int roomAbove(const QFont& font, QPaintDevice* device) {
    const Line line = measure(font, han(), device);
    return std::max(0, int(std::floor(line.ascent + line.ink.top())));
}

namespace {

thread_local bool onPaper = false;

}  // namespace

PaperScope::PaperScope() : was_(onPaper) {
    onPaper = true;
}
PaperScope::~PaperScope() {
    onPaper = was_;
}

namespace {

// `across`: whether a line wider than the box is drawn smaller (false once no size makes it fit).
Fitted fitMeasured(const QFont& design, const QString& text, QSizeF box, Place place, bool across,
                   QPaintDevice* device) {
    QFont font = design;
    Line line = measure(font, text, device);
    const auto centredTop = [&] { return (box.height() - line.ascent - line.descent) / 2; };
    const auto start = [&]() -> Fitted {
        if (place == Place::Raised)
            return {font, -qreal(roomAbove(font, device)), false, line.ascent, text, false};
        if (place == Place::Top) return {font, 0, false, line.ascent, text, false};
        return {font, centredTop(), false, line.ascent, text, false};
    };
    if (text.isEmpty() || text.contains(u'\n') || box.height() <= 0) return start();
    // A text drawn smaller keeps the baseline its design has where it can, on the line of its neighbours:
    // the one on which the design's Chinese characters show whole.
    qreal designBaseline = centredTop() + line.ascent;
    if (place == Place::Centred)
        designBaseline = reachBaseline(hanInk(design, device), box.height(), designBaseline);
    const int step = stepOf(device);
    const int least = onPaper ? kSmallestOnPaper * step : smallestPixels(pixelsOf(design, device));
    bool everySize = true;  // every size it may take was tried
    QFont smallest = font;
    Line smallestLine = line;
    for (int pixels = pixelsOf(font, device); pixels >= least; pixels -= step) {
        smallest = font;
        smallestLine = line;
        // A box lower than two lines holds one: the text shows whole on it or not at all. A static text
        // drawn smaller until its box holds two lines shows on them; a centred one stands on one line. A
        // title stands on one line in any box.
        if (place != Place::Top && box.height() >= 2 * line.height) {
            if (place == Place::Raised || font == design) return start();
            everySize = false;
            break;
        }
        const bool across_ = !across || line.advance <= box.width();
        if (place == Place::Raised) {
            const int room = roomAbove(font, device);
            if (across_ && line.ascent + line.ink.bottom() - room <= box.height())
                return {font, -qreal(room), false, line.ascent, text, false};
        } else if (place == Place::Top) {
            // At the top where its characters show whole there, else moved by as little as they need.
            const QRectF ink = grown(line.ink, font, device).united(hanInk(font, device));
            qreal baseline = line.ascent;
            if (across_ && inside(ink, box.height(), baseline)) return start();
            if (across_ && placeBaseline(ink, box.height(), baseline))
                return {font, baseline - line.ascent, true, line.ascent, text, false};
        } else if (across_) {
            if (font == design && showsCentred(font, line.ascent, line.descent, box.height(), device))
                return {font, centredTop(), false, line.ascent, text, false};
            qreal baseline = designBaseline;
            const QRectF own = grown(line.ink, font, device);
            const QRectF withHan = own.united(hanInk(font, device));
            // The line or its characters reach past the box, or it is drawn smaller: its characters show
            // whole, a Chinese one's as high as any, where they can; the text's own where only they can.
            if (placeBaseline(withHan, box.height(), baseline) ||
                placeBaseline(own, box.height(),
                              baseline = reachBaseline(hanInk(font, device), box.height(), baseline)))
                return {font, baseline - line.ascent, true, line.ascent, text, false};
        }
        font.setPixelSize(pixels - step);
        line = measure(font, text, device);
    }
    // Too wide at every size it may take: cut with an ellipsis at the size its height takes, which the
    // clerk reads whole where the pointer rests.
    if (across) {
        Fitted cut = fitMeasured(design, text, box, place, false, device);
        const QFontMetricsF m(cut.font, device);
        if (!onPaper && m.horizontalAdvance(text) > box.width()) {
            // A box narrower than the ellipsis itself shows what of the text fits in it.
            const QString start = m.elidedText(text, Qt::ElideRight, box.width());
            cut.text = start.isEmpty() ? text : start;
            cut.elided = true;
        }
        return cut;
    }
    // Too high at every size it may take: at the smallest, its characters centred in the box, cut at their
    // top and foot alike.
    if (everySize && !onPaper) {
        const qreal baseline = reachBaseline(hanInk(smallest, device), box.height(), designBaseline);
        return {smallest, baseline - smallestLine.ascent, true, smallestLine.ascent, text, false};
    }
    font = design;
    line = measure(font, text, device);
    return start();
}

}  // namespace

InkFitted fitInk(const QFont& design, const QRect& box, const std::function<QRect(const QFont&)>& inkAt,
                 QPaintDevice* device) {
    InkFitted fitted{design, 0, {}};
    if (box.isEmpty()) return fitted;
    const int step = stepOf(device);
    QFont font = design;
    const int least = smallestPixels(pixelsOf(design, device));
    for (int pixels = pixelsOf(font, device);; pixels -= step) {
        const QRect ink = inkAt(font);
        fitted = {font, 0, ink};
        if (ink.isEmpty()) return fitted;
        if ((ink.height() <= box.height() && ink.width() <= box.width()) || pixels - step < least) {
            if (ink.top() < box.top())
                fitted.shift = box.top() - ink.top();
            else if (ink.bottom() > box.bottom())
                fitted.shift = box.bottom() - ink.bottom();
            fitted.ink.translate(0, fitted.shift);
            return fitted;
        }
        font.setPixelSize(pixels - step);
    }
}

// A fit is measured by laying the text out at each size it tries: a report repeats its headings, labels
// and many of its values on every page, so the fits are kept for each font, text, box and resolution.
Fitted fitLine(const QFont& design, const QString& text, QSizeF box, Place place, QPaintDevice* device) {
    struct Key {
        QFont font;
        QString text;
        QSizeF box;
        Place place;
        int dpiX, dpiY;
        bool paper;
        bool operator==(const Key& other) const {
            return text == other.text && box == other.box && place == other.place && dpiX == other.dpiX &&
                   dpiY == other.dpiY && paper == other.paper && font == other.font;
        }
    };
    // The text and the box tell most fits apart: a font is only compared, never formatted into a key.
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return qHashMulti(0, k.text, k.box.width(), k.box.height(), int(k.place));
        }
    };
    thread_local std::unordered_map<Key, Fitted, KeyHash> fits;
    Key key{design, text, box, place, device ? device->logicalDpiX() : 0, device ? device->logicalDpiY() : 0,
            onPaper};
    if (auto it = fits.find(key); it != fits.end()) return it->second;
    if (fits.size() > 4096) fits.clear();
    return fits.emplace(std::move(key), fitMeasured(design, text, box, place, true, device)).first->second;
}

}  // namespace vt::textfit
