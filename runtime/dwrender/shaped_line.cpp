// A text laid out on one line by the text engine (see shaped_line.h).
#include "dwrender/shaped_line.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

#include "text/text.h"

namespace vt::dw {

namespace {

// The width of a cell of a fixed-pitch line in `font` (`metrics` its measures, without letter spacing):
// half a Chinese character where the font's first face draws Chinese (the pitch such a face is drawn to
// is its full-width character), else a digit of its first face.
qreal cellWidth(const QFont& font, const QFontMetricsF& metrics) {
    const QChar han(0x56FD);
    if (QRawFont::fromFont(font).supportsCharacter(han)) return metrics.horizontalAdvance(han) / 2;
    return metrics.horizontalAdvance(QLatin1Char('0'));
}

// Lays the characters of a fixed-pitch line out in cells: each starts where the cells of the ones before
// it end and takes as many as its bytes in the script's count (Len: a Chinese character two, a Latin
// letter, digit or blank one), so a text aligned with blanks in those bytes keeps its columns in any face.
// Each character's advance is stretched or narrowed to its cells by a letter spacing in percent of it,
// the same on every device; kerning is off.
void layOutInCells(QTextLayout& layout) {
    QFont plain = layout.font();
    plain.setLetterSpacing(QFont::PercentageSpacing, 100);
    plain.setKerning(false);
    const QFontMetricsF metrics(plain);
    const qreal cell = cellWidth(plain, metrics);
    const QString text = layout.text();
    QList<QTextLayout::FormatRange> ranges;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        const qreal advance = metrics.horizontalAdvance(character);
        const qreal percent =
            advance > 0 ? 100 * cell * qreal(Len(character.toStdString())) / advance : qreal(100);
        if (!ranges.isEmpty() && ranges.back().start + ranges.back().length == i &&
            std::abs(ranges.back().format.fontLetterSpacing() - percent) < 1e-9) {
            ranges.back().length += int(length);
        } else {
            QTextCharFormat format;
            format.setFontKerning(false);
            format.setFontLetterSpacingType(QFont::PercentageSpacing);
            format.setFontLetterSpacing(percent);
            ranges.append({int(i), int(length), format});
        }
        i += length;
    }
    layout.setFormats(ranges);
}

}  // namespace

void layOutLine(QTextLayout& layout) {
    if (layout.font().fixedPitch()) layOutInCells(layout);
    QTextOption option;
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);  // drawn (or read as glyph runs) as shaped for the line
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
}

ShapedLine shapedLine(const QTextLayout& layout, bool runs) {
    const QTextLine line = layout.lineAt(0);
    return {runs ? layout.glyphRuns() : QList<QGlyphRun>(), line.naturalTextWidth(), line.horizontalAdvance(),
            line.ascent(), line.descent()};
}

ShapedLine laidOutLine(const QString& text, const QFont& font, const QPaintDevice* device) {
    QTextLayout layout(text, font, device);
    layOutLine(layout);
    return shapedLine(layout, true);
}

}  // namespace vt::dw
