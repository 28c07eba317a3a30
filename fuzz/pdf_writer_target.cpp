// The PDF writer's fuzz target: the input is read as a list of drawing steps (see pdfWriter in
// targets.h), drawn on the writer, and the file it writes must be a whole document.
#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>
#include <QTextLayout>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dwrender/glyphs.h"
#include "print/pdf_writer.h"
#include "targets.h"

namespace vt::fuzz {
namespace {

using print::PdfDevice;

// The input read byte by byte; past its end every byte reads 0.
class Reader {
  public:
    // The reader keeps a pointer to the input, not a copy, so the bytes have to stay in place
    // while steps are read.
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    unsigned next() { return at_ < size_ ? data_[at_++] : 0; }
    QByteArray bytes(size_t n) {
        // at_ never passes size_, so the subtraction cannot wrap; asking for 200 bytes with 30
        // left returns 30 and leaves more() false.
        n = std::min(n, size_ - at_);
        QByteArray out(reinterpret_cast<const char*>(data_ + at_), qsizetype(n));
        at_ += n;
        return out;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Faces that cover Latin, Chinese (TrueType outlines, and CFF outlines where Noto is installed), symbols,
// and one the font database does not have.
const char* const kFaces[] = {"DejaVu Sans",      "WenQuanYi Zen Hei", "Liberation Serif",
                              "DejaVu Sans Mono", "No Such Face",      "Noto Sans CJK SC"};

// Fonts and pixmaps need a QGuiApplication, and a process may hold only one, so a call that finds
// one returns at once.
void ensureApplication() {
    if (QCoreApplication::instance()) return;
    // The platform is picked inside the constructor, so the variable has to be set before it; a
    // value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication holds on to argc by reference and to argv, so both are static and outlive
    // this call; the object itself stays until the process ends.
    static int argc = 1;
    static char name[] = "fuzz_pdf_writer";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

QFont fontOf(Reader& in) {
    QFont font(QString::fromLatin1(kFaces[in.next() % std::size(kFaces)]));
    // A byte of 0 still gives 1 pixel, since Qt refuses a pixel size of 0 or less; the range is 1
    // to 256.
    font.setPixelSize(int(1 + in.next()));
    const unsigned flags = in.next();
    font.setBold(flags & 1);
    font.setItalic(flags & 2);
    font.setUnderline(flags & 4);
    font.setStrikeOut(flags & 8);
    font.setOverline(flags & 16);
    return font;
}

QPointF pointOf(Reader& in) {
    // A byte maps to -100 to 920 in steps of 4, so points can also fall left of or above the
    // origin: 0 gives -100, 25 gives 0, 255 gives 920.
    return QPointF(double(in.next()) * 4 - 100, double(in.next()) * 4 - 100);
}

// A text drawn as QPainter::drawText draws it, or shaped first and handed over as glyph runs as the
// renderer does.
void drawText(QPainter& p, Reader& in, const QString& text, const QFont& font) {
    const QPointF at = pointOf(in);
    if (in.next() & 1) {
        p.setFont(font);
        p.drawText(at, text);
        return;
    }
    QTextLayout layout(text, font, p.device());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Only one line is made: text that does not fit in the 10000 units is not laid out and yields
    // no glyph runs.
    line.setLineWidth(10000);
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) dw::drawGlyphs(p, at, run);
}

// The first byte picks one of nine kinds of step by its remainder, so 0, 9 and 18 all start a
// page; the chosen case then takes as many further bytes as it needs. Pen, brush, clip and
// transform stay on the painter, so what a step draws depends on those before it. A step that runs
// out of input completes on zeros.
void step(PdfDevice& device, QPainter& p, Reader& in) {
    switch (in.next() % 9) {
        case 0: {  // a new page
            static const QPageSize::PageSizeId kPapers[] = {QPageSize::A4, QPageSize::A5, QPageSize::Letter,
                                                            QPageSize::A3};
            const QPageLayout layout(QPageSize(kPapers[in.next() % 4]),
                                     in.next() & 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0));
            device.newPage(layout);
            break;
        }
        case 1: {  // a text in UTF-8
            const QFont font = fontOf(in);
            const QString text = QString::fromUtf8(in.bytes(in.next()));
            drawText(p, in, text, font);
            break;
        }
        case 2: {  // characters of any plane, unpaired surrogates and non-characters included
            const QFont font = fontOf(in);
            QString text;
            for (unsigned n = in.next() % 32; n > 0; --n) {
                // The remainder keeps the value within Unicode's last code point, 0x10FFFF: three
                // bytes of 0xFF make 0xFFFFFF, which becomes 0xFFFF, a non-character.
                const char32_t c = ((in.next() << 16) | (in.next() << 8) | in.next()) % 0x110000;
                text += QString::fromUcs4(&c, 1);
            }
            drawText(p, in, text, font);
            break;
        }
        case 3: {  // glyph ids of a face, drawn or not, known or past its last glyph
            const QRawFont raw = QRawFont::fromFont(fontOf(in));
            QList<quint32> glyphs;
            QList<QPointF> positions;
            for (unsigned n = in.next() % 32; n > 0; --n) {
                // Two bytes give ids up to 65535 whatever the face holds; a position is added with
                // each id so that both lists keep the same length.
                glyphs << ((in.next() << 8) | in.next());
                positions << pointOf(in);
            }
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            dw::drawGlyphs(p, pointOf(in), run);
            break;
        }
        case 4: {  // pen and brush
            const QColor color(int(in.next()), int(in.next()), int(in.next()), int(in.next()));
            // Width runs from 0 to 31.875 in eighths, 0 being Qt's one-pixel cosmetic pen; the six
            // styles go from NoPen to DashDotDotLine and leave out CustomDashLine, which needs a
            // pattern.
            QPen pen(color, in.next() / 8.0, Qt::PenStyle(in.next() % 6));
            pen.setCapStyle(in.next() & 1 ? Qt::RoundCap : Qt::FlatCap);
            p.setPen(pen);
            static const Qt::BrushStyle kBrushes[] = {Qt::NoBrush, Qt::SolidPattern, Qt::Dense4Pattern};
            p.setBrush(QBrush(QColor(int(in.next()), int(in.next()), int(in.next()), int(in.next())),
                              kBrushes[in.next() % 3]));
            break;
        }
        case 5: {  // shapes
            // The corners are not put in order, so a rectangle made from them can have a negative
            // or zero width and height.
            const QPointF a = pointOf(in), b = pointOf(in);
            switch (in.next() % 4) {
                case 0:
                    p.drawRect(QRectF(a, b));
                    break;
                case 1:
                    p.drawLine(a, b);
                    break;
                case 2:
                    p.drawEllipse(QRectF(a, b));
                    break;
                default:
                    p.drawPolygon(QPolygonF({a, b, pointOf(in)}));
                    break;
            }
            break;
        }
        case 6: {  // a picture, translucent or not, placed, cut or tiled
            // Sides are 1 to 16 pixels, never 0, so a picture takes at most 1024 bytes of pixels;
            // those past the input's end are fully transparent.
            QImage image(int(1 + in.next() % 16), int(1 + in.next() % 16), QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixel(x, y,
                                   qRgba(int(in.next()), int(in.next()), int(in.next()), int(in.next())));
            const QRectF target(pointOf(in), pointOf(in));
            switch (in.next() % 3) {
                case 0:
                    p.drawImage(target, image);
                    break;
                case 1:
                    p.drawPixmap(target, QPixmap::fromImage(image), QRectF(0, 0, 1 + in.next() % 8, 1));
                    break;
                default:
                    p.drawTiledPixmap(target, QPixmap::fromImage(image), pointOf(in));
                    break;
            }
            break;
        }
        case 7: {  // clip
            switch (in.next() % 3) {
                case 0:
                    p.setClipping(false);
                    break;
                case 1:
                    p.setClipRect(QRectF(pointOf(in), pointOf(in)));
                    break;
                default: {
                    QPainterPath path;
                    path.addEllipse(QRectF(pointOf(in), pointOf(in)));
                    p.setClipPath(path);
                    break;
                }
            }
            break;
        }
        default: {  // transform
            switch (in.next() % 3) {
                case 0:
                    p.resetTransform();
                    break;
                case 1:
                    p.translate(pointOf(in));
                    break;
                default:
                    // Each factor lies between 0.1 and about 4.08, never 0, so one step cannot
                    // flatten the drawing; scales and translations add up until a reset.
                    p.scale(0.1 + in.next() / 64.0, 0.1 + in.next() / 64.0);
                    break;
            }
            break;
        }
    }
}

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "fuzz target: %s\n", what);
    std::abort();
}

}  // namespace

int pdfWriter(const uint8_t* data, size_t size) {
    ensureApplication();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vt_fuzz_pdf_" + std::to_string(::getpid()) + ".pdf");
    {
        PdfDevice device(QString::fromStdString(file.string()), "fuzz", "Vantorel",
                         QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        // The painter is declared after the device and so is destroyed before it; the block ends
        // both before the file is read.
        QPainter p;
        if (!p.begin(&device)) broken("the writer cannot open its file");
        Reader in(data, size);
        // Every step takes at least its selector byte, so the loop ends by itself; the limit of
        // 256 bounds the pages and drawing a long input can ask for.
        for (int steps = 0; in.more() && steps < 256; ++steps) step(device, p, in);
        if (!p.end()) broken("the writer did not finish its file");
    }
    std::ifstream in(file, std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::error_code ec;
    // The file is removed before the check because broken() does not return; the error_code form
    // keeps a failed removal from throwing.
    std::filesystem::remove(file, ec);
    // rfind from position 0 tests the prefix alone. A file that could not be read gives an empty
    // string and fails there, before size() - 6 is worked out.
    if (pdf.rfind("%PDF-1.4\n", 0) != 0 || pdf.size() < 6 || pdf.compare(pdf.size() - 6, 6, "%%EOF\n") != 0)
        broken("the file is not a whole document");
    return 0;
}

}  // namespace vt::fuzz
