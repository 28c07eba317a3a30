// The PDF printer's own writer: a paint device whose engine writes a PDF file directly.
//
// Pages are drawn in pixels of 96 per inch, as the renderer draws (metric() answers the current page's
// size at that resolution); each page may have its own paper and orientation (newPage). Each page's
// content is one byte buffer of compact operators (colours, line widths and fonts set only when they
// change, text as positioned runs of glyph codes in literal strings, two bytes a glyph), compressed at the
// fastest level beside the drawing of the pages after it (stream_packer.h) and written when done. Glyph
// runs reach the engine whole through dw::GlyphRunTarget; text drawn with QPainter::drawText arrives as
// text items and is laid out again on its font, so Chinese falls back to a Chinese face as on screen.
//
// Fonts. Each face drawn is embedded once, at the end of the document, as a subset of the face
// (font_embedding.h); a face no subset can carry is drawn as filled outlines of its glyphs.
//
// Pictures are image XObjects (RGB with a soft mask for alpha), written once per picture.
//
// Pens are drawn in their colour, width, cap and join, a dashed or dotted pen with its dash pattern scaled by
// its width; brushes are filled solid in their colour (a fully transparent pen or brush is not drawn); clips
// are the bounding rectangles of the painter's clip; transforms are translations and scales.
#pragma once

#include <QPageLayout>
#include <QPaintDevice>
#include <QSize>
#include <QString>

#include <memory>

namespace vt::print {

class PdfEngine;

class PdfDevice : public QPaintDevice {
  public:
    // The file is written when a painter begins on the device, under a temporary name beside it, and
    // takes its own name (not synced to the disk first) when the painter ends with the document complete; a
    // document that could not be written whole (a full disk) is removed and leaves an earlier file of that
    // name as it was. `title` and `creator` go into the document information.
    PdfDevice(const QString& path, const QString& title, const QString& creator, const QPageLayout& first);
    ~PdfDevice() override;

    // Ends the current page and starts the next on `layout`'s paper (margins are not used).
    bool newPage(const QPageLayout& layout);
    const QPageLayout& pageLayout() const { return layout_; }

    QPaintEngine* paintEngine() const override;

  protected:
    int metric(PaintDeviceMetric metric) const override;

  private:
    QPageLayout layout_;
    QSize pixels_;  // the page's size at 96 pixels an inch: every text measured asks it
    std::unique_ptr<PdfEngine> engine_;
};

}  // namespace vt::print
