// A text shaped on one line, as the renderer keeps it for a print job; the one way the text engine lays a
// one-line text out (for the renderer, the PDF writer's texts and the shapers' trials); and the characters
// that the renderer's own shapers take (renderer.cpp's glyph-after-glyph shaper, face_shaper.h's shaper
// with the face's features): what both must agree on with the text engine.
#pragma once

#include <QChar>
#include <QGlyphRun>
#include <QList>

class QFont;
class QPaintDevice;
class QString;
class QTextLayout;

namespace vt::dw {

// A text shaped on one line: its glyph runs, placed from the line's top-left corner, and its measures.
struct ShapedLine {
    QList<QGlyphRun> runs;
    qreal width = 0;    // of the ink: what must fit the field
    qreal advance = 0;  // to the pen's end: what the alignment places
    qreal ascent = 0;
    qreal descent = 0;
};

// Lays a text out on one line of unbounded width, trailing blanks counted, shaped for the layout's font
// and device, the shaping kept for the line's drawing and its glyph runs. In a fixed-pitch font
// (QFont::fixedPitch, a data object's font.pitch 1) the line stands in cells, as texts aligned with blanks
// need: a character takes as many cells as it has bytes in the script's count (a Chinese character two,
// a Latin letter, digit or blank one), a cell half a Chinese character of the font's first face (a digit
// of it where it draws no Chinese), whatever widths the face gives its letters.
void layOutLine(QTextLayout& layout);

// The measures of a line laid out by layOutLine; its glyph runs when `runs`.
ShapedLine shapedLine(const QTextLayout& layout, bool runs);

// `text` laid out on one line (layOutLine) in `font` for `device` (null: the screen), with its glyph runs.
ShapedLine laidOutLine(const QString& text, const QFont& font, const QPaintDevice* device);

// The same glyphs of the same face at the same places in one run, and the same measures.
inline bool sameShaping(const ShapedLine& a, const ShapedLine& b) {
    return a.width == b.width && a.advance == b.advance && a.ascent == b.ascent && a.descent == b.descent &&
           a.runs.size() == 1 && b.runs.size() == 1 && a.runs[0].rawFont() == b.runs[0].rawFont() &&
           a.runs[0].glyphIndexes() == b.runs[0].glyphIndexes() &&
           a.runs[0].positions() == b.runs[0].positions();
}

// Whether a character is one the renderer's shapers take: a left-to-right letter, digit, blank or sign
// of the Latin and Han scripts or of no script, not a mark, control, format character or surrogate (a
// text of these is one left-to-right run, split only where the script changes), and not the fraction
// slash (that forms fractions).
inline bool plainCharacter(QChar c) {
    if (c.isSurrogate() || c.unicode() == 0x2044) return false;
    switch (c.script()) {
        case QChar::Script_Common:
        case QChar::Script_Latin:
        case QChar::Script_Han:
            break;
        default:
            return false;
    }
    switch (c.category()) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            break;
    }
    switch (c.direction()) {
        case QChar::DirL:
        case QChar::DirEN:
        case QChar::DirES:
        case QChar::DirET:
        case QChar::DirCS:
        case QChar::DirWS:
        case QChar::DirON:
            return true;
        default:
            return false;
    }
}

}  // namespace vt::dw
