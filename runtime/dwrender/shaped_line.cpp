// A text laid out on one line by the text engine (see shaped_line.h).
#include "dwrender/shaped_line.h"

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

namespace vt::dw {

void layOutLine(QTextLayout& layout) {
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
