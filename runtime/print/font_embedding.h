// The fonts of a PDF document written by the PDF printer's writer (pdf_writer.h): the faces its text is
// drawn in, read from their tables, and each embedded once, at the end of the document, as a Type0 font
// (Identity-H) over a subset of the face cut by HarfBuzz's subsetter, single faces and faces of collections
// alike: a face with TrueType outlines as a CIDFontType2 whose font file is a TrueType subset (glyph ids
// stay as they are, the glyphs not drawn are emptied, a composite glyph keeps its components); a face with
// CFF outlines as a CIDFontType0 whose font file is the subset's CFF font (FontFile3, CIDFontType0C), its
// glyphs shown by their CIDs where the font is keyed by CIDs (the subset's charset keeps them) and by their
// glyph ids where it is keyed by names. The widths of the glyphs drawn go into the W array and a ToUnicode
// map (from the face's cmap, and for the glyphs shaping put in place of others from its GSUB table) lets
// readers copy the text out. A bold or italic that the face does not have is drawn as the screen shows
// it: stroked as well as filled, or slanted. A face with neither kind of outlines (CFF2, bitmaps) is left
// to the engine, which draws its glyphs as filled outlines.
//
// The faces of the last document written are kept for the next: a Chinese face's outlines (megabytes) are
// read once a process.
#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "print/pdf_syntax.h"

namespace vt::print {

// How a face's glyphs are drawn in the file.
enum class Outlines {
    None,      // filled shapes of its glyphs' outlines (the engine's)
    TrueType,  // a TrueType subset (CIDFontType2)
    Cff,       // a CFF subset (CIDFontType0)
};

struct FaceTables;  // what is read of a face's tables, shared by the documents drawn in the face

// A face of the document and the glyphs drawn with it.
struct Face {
    int number = 0;  // the page's text names it /F<number>
    Outlines outlines = Outlines::None;
    unsigned glyphCount = 0;
    std::vector<uint8_t> used;  // per glyph id: drawn in this document

    // Marks glyph `g` (below glyphCount) drawn, in `raw`.
    void draw(unsigned g, const QRawFont& raw) {
        if (used[g]) return;
        used[g] = 1;
        takeWidth(g, raw);
    }
    // The code a glyph is shown by in the page's text (Identity-H: the code is the CID). A TrueType
    // subset and a CFF font keyed by names keep their glyph ids; a CFF font keyed by CIDs is shown by the
    // CIDs its charset gives, which its subset keeps while it renumbers the glyphs.
    unsigned code(unsigned g) const { return cids ? cids[g] : g; }
    // A glyph's width in thousandths of the em, as the file gives it.
    double width(unsigned g) { return g < widths.size() && widths[g] >= 0 ? widths[g] : readWidth(g); }

    // The embedding's own.
    QRawFont raw;
    std::shared_ptr<FaceTables> tables;
    std::vector<double> widths;      // per glyph id; -1 not yet read
    std::vector<QString> text;       // per glyph id: the characters it stands for
    const uint16_t* cids = nullptr;  // per glyph id, of a CFF font keyed by CIDs (the tables')

  private:
    void takeWidth(unsigned g, const QRawFont& raw);
    double readWidth(unsigned g);  // from the face's metrics
};

// A raw font as drawn: its face and what the face itself lacks of the requested weight and slant.
struct FontUse {
    QRawFont raw;
    Face* face = nullptr;
    bool bold = false;
    bool oblique = false;
};

// The faces one document draws with.
class DocumentFonts {
  public:
    // The face of a raw font drawn, met in this document or new to it.
    FontUse& use(const QRawFont& raw);
    // Writes the font objects of each face drawn that a subset carries into `file`: the Type0 font for
    // each such face's number, in the order of the numbers. Then keeps the faces for the next document.
    std::vector<std::pair<int, int>> write(PdfObjects& file);

  private:
    std::vector<std::unique_ptr<Face>> faces_;
    std::map<QByteArray, Face*> faceOf_;  // by the face's own tables
    std::vector<std::unique_ptr<FontUse>> uses_;
    FontUse* lastUse_ = nullptr;
};

}  // namespace vt::print
