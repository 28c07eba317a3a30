// The one way the renderer draws a shaped run of glyphs. A paint engine that writes glyphs as such (the
// PDF printer's writer) takes the run whole through GlyphRunTarget; any other device gets
// QPainter::drawGlyphRun. Without the seam a plain QPaintEngine receives a drawn glyph run as a text item
// with no text and the application's font, and the glyphs would be lost.
#pragma once

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPointF>

namespace vt::dw {

// Implemented by a paint engine that draws glyph runs itself. The painter's state (transform, pen, clip)
// is the one the run is drawn in: read it from the painter, which hands state to its engine lazily.
class GlyphRunTarget {
  public:
    virtual ~GlyphRunTarget() = default;
    // Draws `run` with its positions offset by `at`, in the painter's pen colour, with the run's
    // underline, overline and strike-out lines.
    virtual void drawGlyphRun(QPainter& p, QPointF at, const QGlyphRun& run) = 0;
};

// Draws a glyph run at `at` on the painter's device: through its engine's GlyphRunTarget when it has one.
inline void drawGlyphs(QPainter& p, QPointF at, const QGlyphRun& run) {
    if (auto* target = dynamic_cast<GlyphRunTarget*>(p.paintEngine())) {
        target->drawGlyphRun(p, at, run);
        return;
    }
    p.drawGlyphRun(at, run);
}

}  // namespace vt::dw
