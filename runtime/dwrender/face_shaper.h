// Shapes the one-line texts of a print job in one font with HarfBuzz and the face's own features
// (kerning, contextual and localised forms), as the text engine shapes them but without its layout: the
// text split where its script changes, each part shaped in its script with the face's glyph advances,
// the glyphs placed one after the other. It serves faces the glyph-after-glyph shaper refuses (Noto CJK,
// WenQuanYi Micro Hei: kerning in GPOS), for texts of plain characters (see plainCharacter) that the
// font's first face holds whole, and each kind of text (the sequence of its parts' scripts) only once
// its first texts, shaped both ways, came out the same glyph for glyph: a difference turns it off for the
// font, and the text engine shapes every text of it as before.
#pragma once

#include <QFont>
#include <QString>

#include <memory>

#include "dwrender/shaped_line.h"

namespace vt::dw {

class FaceShaper {
  public:
    explicit FaceShaper(const QFont& font);
    ~FaceShaper();
    FaceShaper(FaceShaper&&) noexcept;
    FaceShaper& operator=(FaceShaper&&) noexcept;

    // Shapes `text` into `out`; false when the text or the font is not one this shaper serves, or its
    // kind of text is still on trial (the caller lays it out with the text engine and hands it to trial).
    bool shape(const QString& text, ShapedLine& out);
    // Compares a text laid out by the text engine with this shaper's result while its kind is on trial.
    void trial(const QString& text, const ShapedLine& laidOut);

  private:
    struct Face;
    QFont font_;
    std::unique_ptr<Face> face_;  // made at the first text
    bool made_ = false;
};

}  // namespace vt::dw
