// The PDF printer's writer (see pdf_writer.h): the paint engine, its content streams and the file's
// objects; the fonts are font_embedding.h's.
#include "print/pdf_writer.h"

#include <QDateTime>
#include <QFile>
#include <QGlyphRun>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dwrender/glyphs.h"
#include "dwrender/shaped_line.h"
#include "platform/private_file.h"
#include "print/font_embedding.h"
#include "print/pdf_syntax.h"
#include "print/stream_packer.h"
#include "text/invariant.h"

namespace vt::print {

namespace {

// ---- bytes ----

// A cross-reference entry of an object in use: its offset in exactly ten digits, the entry exactly the
// twenty bytes a reader steps through the table by.
void putXrefEntry(std::string& out, long long offset) {
    VT_ASSERT(offset < 10'000'000'000LL, "an object past the offsets the table can hold");
    char digits[10];
    for (int i = 9; i >= 0; --i) {
        digits[i] = char('0' + offset % 10);
        offset /= 10;
    }
    out.append(digits, 10);
    out += " 00000 n \n";
}

// A colour component (0..255) as the fraction PDF takes, three places.
void putComponent(std::string& out, int c) {
    if (c <= 0) {
        out += '0';
    } else if (c >= 255) {
        out += '1';
    } else {
        putNumber(out, std::round(c * 1000.0 / 255.0) / 1000.0);
    }
}

// Appends the bytes of a literal to a buffer.
template <size_t N>
char* put(char* at, const char (&literal)[N]) {
    std::memcpy(at, literal, N - 1);
    return at + N - 1;
}

// A glyph's code in a literal string, its two bytes as they are but for those a string takes only after a
// backslash: the brackets, the backslash and the ends of lines (a bare carriage return is read as a line
// feed).
char* writeCode(char* at, unsigned code) {
    const auto byte = [&at](unsigned b) {
        if (b == '(' || b == ')' || b == '\\' || b == '\r' || b == '\n') {
            *at++ = '\\';
            *at++ = b == '\r' ? 'r' : b == '\n' ? 'n' : char(b);
        } else {
            *at++ = char(b);
        }
    };
    byte((code >> 8) & 255);
    byte(code & 255);
    return at;
}

// What a glyph writes at most: the text matrix of a new line, a move of the pen and its code.
constexpr size_t kGlyphRoom = 8 * kNumberRoom + 32;

// A PDF text string of any text: UTF-16BE with its byte order mark, in hex.
std::string textString(const QString& s) {
    std::string out = "<FEFF";
    for (QChar c : s) putHex4(out, c.unicode());
    out += '>';
    return out;
}

// The file a document is written to: under a name of its own beside the file (the file's name and a
// random ending), in the file's mode, taking the file's name when the document is complete; a document
// that is not is removed. The file is not synced to the disk before it takes its name: a print is made
// again from the books at any time, and a sync waits for the disk, under a backup or a build for tenths
// of a second, where the drawing of the whole document takes a few.
class DocumentFile {
  public:
    ~DocumentFile() { cancel(); }

    // Opens the file's temporary, `path` being there (preparePrivateFile).
    bool open(const std::string& path) {
        struct stat there {};
        if (::stat(path.c_str(), &there) != 0) return false;
        std::string temp = path + ".XXXXXX";
        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) return false;
        if (::fchmod(fd, there.st_mode & 07777) != 0 ||
            !file_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        path_ = path;
        temp_ = std::move(temp);
        return true;
    }
    bool write(const char* data, qint64 size) { return file_.write(data, size) == size; }
    // Gives the temporary the file's name when every byte was written; removes it otherwise.
    bool commit(bool complete) {
        if (temp_.empty()) return false;
        complete = file_.flush() && file_.error() == QFileDevice::NoError && complete;
        file_.close();
        complete =
            complete && file_.error() == QFileDevice::NoError && ::rename(temp_.c_str(), path_.c_str()) == 0;
        if (!complete) ::unlink(temp_.c_str());
        temp_.clear();
        return complete;
    }
    void cancel() {
        if (temp_.empty()) return;
        file_.close();
        ::unlink(temp_.c_str());
        temp_.clear();
    }

  private:
    QFile file_;
    std::string path_, temp_;  // temp_ empty: none open
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The engine

class PdfEngine : public QPaintEngine, public dw::GlyphRunTarget, private PdfObjects {
  public:
    PdfEngine(QString path, QString title, QString creator)
        : QPaintEngine(QPaintEngine::AllFeatures),
          path_(std::move(path)),
          title_(std::move(title)),
          creator_(std::move(creator)) {}

    void setLayout(const QPageLayout& layout) { layout_ = layout; }

    bool begin(QPaintDevice*) override {
        if (open_) return true;
        // A printed list holds owners' names, plates and phones: a new file is its user's alone, as the
        // database and its backups (made so before the first byte).
        if (!preparePrivateFile(path_.toStdString())) return false;
        if (!file_.open(path_.toStdString())) return false;
        open_ = true;
        ok_ = true;
        offsets_.assign(5, 0);  // 1 catalog, 2 page tree, 3 resources, 4 document information
        packer_ = std::make_unique<StreamPacker>();
        write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
        startPage();
        return true;
    }
    bool end() override {
        if (!open_) return true;
        finishPage();
        writePacked(true);
        packer_.reset();
        fontObjects_ = fonts_.write(*this);
        writeTail();
        open_ = false;
        return file_.commit(ok_);
    }
    bool newPage(const QPageLayout& layout) {
        if (!open_) {
            layout_ = layout;
            return true;
        }
        finishPage();
        layout_ = layout;
        startPage();
        return ok_;
    }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState&) override {}  // read from the painter as each draw needs it

    void drawRects(const QRectF* rects, int count) override {
        QPainter& p = *painter();
        const QTransform t = p.combinedTransform();
        if (!startShape(p)) return;
        for (int i = 0; i < count; ++i) {
            if (t.type() <= QTransform::TxScale) {
                putRect(t.mapRect(rects[i]));
                page_ += " re\n";
            } else {
                putPolygon(t.map(QPolygonF(rects[i])), true);
            }
        }
        paintShape(false);
    }
    // The integer forms pass their whole batch on: the engine's defaults would convert them 32 at a time,
    // and the grid's lines would be stroked in as many pieces.
    void drawRects(const QRect* rects, int count) override {
        std::vector<QRectF> all(rects, rects + count);
        drawRects(all.data(), count);
    }
    void drawLines(const QLineF* lines, int count) override {
        QPainter& p = *painter();
        if (!strokeOnly(p)) return;
        const QTransform t = p.combinedTransform();
        for (int i = 0; i < count; ++i) {
            char b[4 * kNumberRoom + 8];
            char* at = put(writePoint(b, t.map(lines[i].p1())), " m ");
            at = put(writePoint(at, t.map(lines[i].p2())), " l\n");
            page_.append(b, size_t(at - b));
        }
        page_ += "S\n";
    }
    void drawLines(const QLine* lines, int count) override {
        std::vector<QLineF> all(lines, lines + count);
        drawLines(all.data(), count);
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        QPainter& p = *painter();
        const QTransform t = p.combinedTransform();
        QPolygonF polygon;
        for (int i = 0; i < count; ++i) polygon << t.map(points[i]);
        if (mode == PolylineMode) {
            if (!strokeOnly(p)) return;
            putPolygon(polygon, false);
            page_ += "S\n";
            return;
        }
        if (!startShape(p)) return;
        putPolygon(polygon, true);
        paintShape(mode == OddEvenMode);
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i) polygon << QPointF(points[i]);
        drawPolygon(polygon.constData(), count, mode);
    }
    void drawPath(const QPainterPath& path) override {
        QPainter& p = *painter();
        if (!startShape(p)) return;
        putPath(p.combinedTransform().map(path));
        paintShape(path.fillRule() == Qt::OddEvenFill);
    }
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
        if (pm.isNull()) return;
        drawPicture(r, sr, pm.cacheKey(), [&] { return pm.toImage(); });
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                   Qt::ImageConversionFlags) override {
        if (image.isNull()) return;
        drawPicture(r, sr, image.cacheKey(), [&] { return image; });
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap& pm, const QPointF& offset) override {
        if (pm.isNull() || pm.width() <= 0 || pm.height() <= 0) return;
        QPainter& p = *painter();
        applyClip(p);
        endText();
        const QRectF box = p.combinedTransform().mapRect(r);
        page_ += "q ";
        putRect(box);
        page_ += " re W n\n";
        // Tiles from the one that covers the top left corner, `offset` being where the pixmap starts.
        const double w = pm.width(), h = pm.height();
        const double left = r.left() - std::fmod(std::fmod(offset.x(), w) + w, w);
        const double top = r.top() - std::fmod(std::fmod(offset.y(), h) + h, h);
        for (double y = top; y < r.bottom(); y += h)
            for (double x = left; x < r.right(); x += w)
                drawPicture(QRectF(x, y, w, h), QRectF(0, 0, w, h), pm.cacheKey(),
                            [&] { return pm.toImage(); });
        page_ += "Q\n";
        forgetState();
    }
    // Text of QPainter::drawText: laid out again on its font as the renderer lays out a line (which falls
    // back to other faces for the characters it lacks) and drawn as glyph runs. The painter draws its
    // lines over and under itself.
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        const QString text = item.text();
        if (text.isEmpty()) return;
        QFont font = item.font();
        font.setUnderline(false);
        font.setOverline(false);
        font.setStrikeOut(false);
        const dw::ShapedLine line = dw::laidOutLine(text, font, paintDevice());
        const QPointF origin = at - QPointF(0, line.ascent);
        for (const QGlyphRun& run : line.runs) drawRun(*painter(), origin, run);
    }

    void drawGlyphRun(QPainter& p, QPointF at, const QGlyphRun& run) override { drawRun(p, at, run); }

  private:
    // ---- page and state ----

    void startPage() {
        page_.clear();
        page_.reserve(std::max<size_t>(reserve_, 64 * 1024));
        const QRect box = layout_.fullRectPoints();
        pageHeight_ = box.height();
        pageWidth_ = box.width();
        VT_ASSERT(pageWidth_ >= 0 && pageHeight_ >= 0, "a page of negative size");
        page_ += "0.75 0 0 -0.75 0 ";
        putInt(page_, pageHeight_);
        page_ += " cm\n";
        clipOn_ = false;
        forgetState();
    }
    void finishPage() {
        endText();
        if (clipOn_) page_ += "Q\n";
        clipOn_ = false;
        reserve_ = std::max(reserve_, page_.size());
        const int contents = object();
        // A page's stream is compressed beside the drawing of the pages after it, and written when it is
        // done: the cross-reference table finds an object wherever it stands.
        writePacked(false);
        packer_->add(contents, std::move(page_), kFastDeflate);
        page_ = packer_->spare();
        const int pageObject = object();
        std::string pg = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
        putInt(pg, pageWidth_);
        pg += ' ';
        putInt(pg, pageHeight_);
        pg += "] /Resources 3 0 R /Contents ";
        putInt(pg, contents);
        pg += " 0 R >>";
        writeObject(pageObject, pg);
        pages_.push_back(pageObject);
    }
    // Forgets what the stream has set, as after a restore of the graphics state.
    void forgetState() {
        fill_ = stroke_ = -1;
        lineWidth_ = -1;
        cap_ = join_ = -1;
        dashed_ = false;
        dashKnown_ = false;
        textFace_ = nullptr;
        textSize_ = -1;
        textMode_ = -1;
    }
    void beginText() {
        if (inText_) return;
        page_ += "BT\n";
        inText_ = true;
    }
    void endText() {
        if (!inText_) return;
        page_ += "ET\n";
        inText_ = false;
    }
    // Makes the stream's clip the painter's: the bounding rectangle of its clip in device pixels.
    void applyClip(QPainter& p) {
        const bool on = p.hasClipping();
        QRectF box;
        if (on) box = p.combinedTransform().mapRect(p.clipBoundingRect());
        if (on == clipOn_ && (!on || box == clip_)) return;
        endText();
        if (clipOn_) {
            page_ += "Q\n";
            forgetState();
        }
        clipOn_ = on;
        clip_ = box;
        if (!on) return;
        page_ += "q ";
        putRect(box);
        page_ += " re W n\n";
    }

    void setFill(const QColor& c) { setColor(fill_, c, " rg\n"); }
    void setStroke(const QColor& c) { setColor(stroke_, c, " RG\n"); }
    // Sets a colour (`op` "rg" or "RG") unless the stream has it already in `known`.
    void setColor(int& known, const QColor& c, const char* op) {
        const int v = int(c.rgb() & 0xFFFFFF);
        if (v == known) return;
        known = v;
        putColor(v);
        page_ += op;
    }
    void putColor(int v) {
        putComponent(page_, (v >> 16) & 255);
        page_ += ' ';
        putComponent(page_, (v >> 8) & 255);
        page_ += ' ';
        putComponent(page_, v & 255);
    }
    void setLineWidth(double w) {
        if (w == lineWidth_) return;
        lineWidth_ = w;
        putNumber(page_, w);
        page_ += " w\n";
    }
    // The stroking state of a pen under a transform of scale `scale`.
    void setPen(const QPen& pen, double scale) {
        setStroke(pen.color());
        const double w =
            pen.isCosmetic() || pen.widthF() <= 0 ? std::max(1.0, pen.widthF()) : pen.widthF() * scale;
        setLineWidth(w);
        const int cap = pen.capStyle() == Qt::FlatCap ? 0 : pen.capStyle() == Qt::RoundCap ? 1 : 2;
        const int join = pen.joinStyle() == Qt::MiterJoin || pen.joinStyle() == Qt::SvgMiterJoin ? 0
                         : pen.joinStyle() == Qt::RoundJoin                                      ? 1
                                                                                                 : 2;
        if (cap != cap_) {
            cap_ = cap;
            putInt(page_, cap);
            page_ += " J\n";
        }
        if (join != join_) {
            join_ = join;
            putInt(page_, join);
            page_ += " j\n";
        }
        const bool dashed = pen.style() != Qt::SolidLine;
        if (dashed || !dashKnown_ || dashed_) {
            if (dashed) {
                page_ += '[';
                for (qreal d : pen.dashPattern()) {
                    putNumber(page_, d * w);
                    page_ += ' ';
                }
                page_ += "] 0 d\n";
            } else {
                page_ += "[] 0 d\n";
            }
            dashed_ = dashed;
            dashKnown_ = true;
        }
    }
    static bool visible(const QColor& c) { return c.alpha() > 0; }
    static double scaleOf(const QTransform& t) { return std::sqrt(std::abs(t.determinant())); }

    // Prepares a filled and/or stroked shape; false when neither the pen nor the brush shows.
    bool startShape(QPainter& p) {
        const QPen& pen = p.pen();
        const QBrush& brush = p.brush();
        stroking_ = pen.style() != Qt::NoPen && visible(pen.color());
        filling_ = brush.style() != Qt::NoBrush && visible(brush.color());
        if (!stroking_ && !filling_) return false;
        applyClip(p);
        endText();
        if (filling_) setFill(brush.color());
        if (stroking_) setPen(pen, scaleOf(p.combinedTransform()));
        return true;
    }
    bool strokeOnly(QPainter& p) {
        const QPen& pen = p.pen();
        if (pen.style() == Qt::NoPen || !visible(pen.color())) return false;
        applyClip(p);
        endText();
        setPen(pen, scaleOf(p.combinedTransform()));
        return true;
    }
    // Paths are built and painted outside text objects (BT ... ET), where PDF allows no path operator;
    // every drawing that makes one ends the text object first.
    void paintShape(bool evenOdd) {
        VT_ASSERT(!inText_, "a shape painted inside a text object");
        if (filling_ && stroking_)
            page_ += evenOdd ? "B*\n" : "B\n";
        else if (filling_)
            page_ += evenOdd ? "f*\n" : "f\n";
        else
            page_ += "S\n";
    }
    static char* writePoint(char* at, QPointF pt) {
        at = writeNumber(at, pt.x());
        *at++ = ' ';
        return writeNumber(at, pt.y());
    }
    void putPoint(QPointF pt) {
        char b[2 * kNumberRoom];
        page_.append(b, size_t(writePoint(b, pt) - b));
    }
    void putRect(const QRectF& r) {
        char b[4 * kNumberRoom];
        char* at = writePoint(b, r.topLeft());
        *at++ = ' ';
        at = writeNumber(at, r.width());
        *at++ = ' ';
        at = writeNumber(at, r.height());
        page_.append(b, size_t(at - b));
    }
    void putPolygon(const QPolygonF& polygon, bool close) {
        for (qsizetype i = 0; i < polygon.size(); ++i) {
            putPoint(polygon[i]);
            page_ += i == 0 ? " m\n" : " l\n";
        }
        if (close && !polygon.isEmpty()) page_ += "h\n";
    }
    void putPath(const QPainterPath& path) {
        VT_ASSERT(!inText_, "a path built inside a text object");
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.isMoveTo()) {
                putPoint(e);
                page_ += " m\n";
            } else if (e.isLineTo()) {
                putPoint(e);
                page_ += " l\n";
            } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
                putPoint(e);
                page_ += ' ';
                putPoint(path.elementAt(i + 1));
                page_ += ' ';
                putPoint(path.elementAt(i + 2));
                page_ += " c\n";
                i += 2;
            }
        }
    }

    // ---- pictures ----

    template <typename ImageOf>
    void drawPicture(const QRectF& r, const QRectF& sr, qint64 key, ImageOf imageOf) {
        QPainter& p = *painter();
        applyClip(p);
        endText();
        auto it = images_.find(key);
        if (it == images_.end()) it = images_.emplace(key, writeImage(imageOf())).first;
        const Picture& pic = it->second;
        if (pic.object == 0 || sr.width() <= 0 || sr.height() <= 0) return;
        // The whole picture placed so that its source rectangle fills `r`, clipped to `r`.
        const double kx = r.width() / sr.width(), ky = r.height() / sr.height();
        const QRectF whole(r.x() - sr.x() * kx, r.y() - sr.y() * ky, pic.width * kx, pic.height * ky);
        const QTransform t = p.combinedTransform();
        const QRectF box = t.mapRect(whole);
        page_ += "q ";
        if (sr != QRectF(0, 0, pic.width, pic.height)) {
            putRect(t.mapRect(r));
            page_ += " re W n ";
        }
        putNumber(page_, box.width());
        page_ += " 0 0 ";
        putNumber(page_, -box.height());
        page_ += ' ';
        putNumber(page_, box.x());
        page_ += ' ';
        putNumber(page_, box.y() + box.height());
        page_ += " cm /Im";
        putInt(page_, pic.number);
        page_ += " Do Q\n";
    }
    struct Picture {
        int object = 0;
        int number = 0;
        int width = 0, height = 0;
    };
    Picture writeImage(const QImage& source) {
        Picture pic;
        if (source.isNull()) return pic;
        const QImage image = source.convertToFormat(QImage::Format_ARGB32);
        pic.width = image.width();
        pic.height = image.height();
        std::string rgb, alpha;
        rgb.reserve(size_t(pic.width) * pic.height * 3);
        bool translucent = false;
        for (int y = 0; y < pic.height; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < pic.width; ++x) {
                rgb += char(qRed(line[x]));
                rgb += char(qGreen(line[x]));
                rgb += char(qBlue(line[x]));
                alpha += char(qAlpha(line[x]));
                translucent = translucent || qAlpha(line[x]) != 255;
            }
        }
        int mask = 0;
        if (translucent) {
            mask = object();
            writeObject(mask, imageObject(pic, alpha, "/DeviceGray", 0));
        }
        pic.object = object();
        pic.number = int(images_.size());
        writeObject(pic.object, imageObject(pic, rgb, "/DeviceRGB", mask));
        return pic;
    }
    static std::string imageObject(const Picture& pic, const std::string& samples, const char* space,
                                   int mask) {
        std::string o = "/Type /XObject /Subtype /Image /Width ";
        putInt(o, pic.width);
        o += " /Height ";
        putInt(o, pic.height);
        o += " /ColorSpace ";
        o += space;
        o += " /BitsPerComponent 8";
        if (mask) {
            o += " /SMask ";
            putInt(o, mask);
            o += " 0 R";
        }
        return streamObject(samples, kSmallDeflate, o);
    }

    // ---- text ----

    // Draws a glyph run at `at` in the painter's pen colour, as text of its face (or as outlines when the
    // face has none a subset can carry).
    void drawRun(QPainter& p, QPointF at, const QGlyphRun& run) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const qsizetype n = std::min(glyphs.size(), positions.size());
        if (n == 0) return;
        const QColor color = p.pen().color();
        if (!visible(color)) return;
        const QRawFont raw = run.rawFont();
        FontUse& use = fonts_.use(raw);
        Face& face = *use.face;
        const QTransform t = p.combinedTransform();
        applyClip(p);
        if (face.outlines == Outlines::None) {
            drawRunAsPaths(p, at, raw, glyphs, positions, color);
        } else {
            beginText();
            setFill(color);
            const double size = raw.pixelSize();
            if (&face != textFace_ || size != textSize_) {
                textFace_ = &face;
                textSize_ = size;
                page_ += "/F";
                putInt(page_, face.number);
                page_ += ' ';
                putNumber(page_, size);
                page_ += " Tf\n";
            }
            const int mode = use.bold ? 2 : 0;
            if (mode == 2) {
                setStroke(color);
                setLineWidth(size * scaleOf(t) / 24.0);
            }
            if (mode != textMode_) {
                textMode_ = mode;
                putInt(page_, mode);
                page_ += " Tr\n";
            }
            const double sx = t.m11(), sy = t.m22();
            // The renderer draws under a translation, scaled at most: a point is mapped here, the same
            // sums as the transform's; any other transform maps it itself.
            const bool scaled = t.type() <= QTransform::TxScale;
            const double dx = t.dx(), dy = t.dy();
            const double unit = size * sx / 1000.0;  // device pixels per thousandth of the em
            double penX = 0, lineY = 0;
            bool open = false;
            // The run's operators are gathered here and appended to the page a buffer at a time.
            char text[2048];
            char* out = text;
            char* const full = text + sizeof text - kGlyphRoom;
            for (qsizetype i = 0; i < n; ++i) {
                const unsigned g = glyphs[i];
                if (g >= face.glyphCount) continue;
                face.draw(g, raw);
                const QPointF from = positions[i] + at;
                const QPointF d = scaled ? QPointF(from.x() * sx + dx, from.y() * sy + dy) : t.map(from);
                if (out > full) {
                    page_.append(text, size_t(out - text));
                    out = text;
                }
                if (!open || d.y() != lineY) {
                    if (open) out = put(out, ")]TJ\n");
                    out = writeNumber(out, sx);
                    out = put(out, " 0 ");
                    out = writeNumber(out, use.oblique ? 0.3 * sy : 0);
                    *out++ = ' ';
                    out = writeNumber(out, -sy);
                    *out++ = ' ';
                    out = writeNumber(out, d.x());
                    *out++ = ' ';
                    out = writeNumber(out, d.y());
                    out = put(out, " Tm [(");
                    open = true;
                    lineY = d.y();
                    penX = d.x();
                } else if (std::abs(d.x() - penX) > 1e-4) {
                    const double adjust = std::round((penX - d.x()) / unit * 1000.0) / 1000.0;
                    *out++ = ')';
                    out = writeNumber(out, adjust);
                    *out++ = '(';
                    penX -= adjust * unit;
                }
                out = writeCode(out, face.code(g));
                penX += face.width(g) * unit;
            }
            if (open) out = put(out, ")]TJ\n");
            page_.append(text, size_t(out - text));
        }
        if (run.underline() || run.overline() || run.strikeOut()) drawDecorations(p, at, run, raw, color);
    }

    void drawRunAsPaths(QPainter& p, QPointF at, const QRawFont& raw, const QList<quint32>& glyphs,
                        const QList<QPointF>& positions, const QColor& color) {
        endText();
        setFill(color);
        const QTransform t = p.combinedTransform();
        // Glyph 0 of a face without tables stands for a character that no face could draw: it has no
        // outline of its own and is left out.
        const bool tables = !raw.fontTable("head").isEmpty();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            if (glyphs[i] == 0 && !tables) continue;
            QPainterPath path = raw.pathForGlyph(glyphs[i]);
            if (path.isEmpty()) continue;
            path.translate(positions[i] + at);
            putPath(t.map(path));
            page_ += "f\n";
        }
    }

    // The lines over, under and through a run, where QPainter::drawGlyphRun draws them.
    void drawDecorations(QPainter& p, QPointF at, const QGlyphRun& run, const QRawFont& raw,
                         const QColor& color) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
        double left = 1e300, right = -1e300;
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            left = std::min(left, positions[i].x());
            right = std::max(right, positions[i].x() + (i < advances.size() ? advances[i].x() : 0));
        }
        if (left > right) return;
        const double baseline = positions[0].y() + at.y();
        const double x1 = std::floor(left + at.x()), x2 = std::floor(right + at.x());
        const QTransform t = p.combinedTransform();
        endText();
        QPen pen(color, raw.lineThickness());
        pen.setCapStyle(Qt::FlatCap);
        setPen(pen, scaleOf(t));
        auto line = [&](double y) {
            putPoint(t.map(QPointF(x1, y)));
            page_ += " m ";
            putPoint(t.map(QPointF(x2, y)));
            page_ += " l S\n";
        };
        if (run.underline()) line(baseline + raw.underlinePosition());
        if (run.strikeOut()) line(baseline - raw.ascent() / 3);
        if (run.overline()) line(baseline - raw.ascent());
    }

    // ---- objects ----

    // Writes the page stream compressed beside the drawing, when there is one.
    // Writes the page streams compressed beside the drawing; with `all`, every page's.
    void writePacked(bool all) {
        packer_->collect([this](int number, std::string_view body) { writeObject(number, body); }, all);
    }

    int object() override {
        offsets_.push_back(0);
        return int(offsets_.size()) - 1;
    }
    void write(std::string_view bytes) {
        if (!file_.write(bytes.data(), qint64(bytes.size()))) ok_ = false;
        written_ += qint64(bytes.size());
    }
    void writeObject(int number, std::string_view body) override {
        // The cross-reference table holds one offset an object: each number given out is written once.
        VT_ASSERT(number >= 1 && size_t(number) < offsets_.size() && offsets_[size_t(number)] == 0,
                  "an object written twice, or under a number never given out");
        offsets_[size_t(number)] = written_;
        std::string head;
        putInt(head, number);
        head += " 0 obj\n";
        write(head);
        write(body);
        write("\nendobj\n");
    }
    void writeTail() {
        std::string o = "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font <<";
        for (const auto& [number, obj] : fontObjects_) {
            o += " /F";
            putInt(o, number);
            o += ' ';
            putInt(o, obj);
            o += " 0 R";
        }
        o += " >> /XObject <<";
        for (const auto& [key, pic] : images_) {
            if (pic.object == 0) continue;
            o += " /Im";
            putInt(o, pic.number);
            o += ' ';
            putInt(o, pic.object);
            o += " 0 R";
        }
        o += " >> >>";
        writeObject(3, o);
        o = "<< /Type /Pages /Count ";
        putInt(o, long(pages_.size()));
        o += " /Kids [";
        for (int pg : pages_) {
            putInt(o, pg);
            o += " 0 R ";
        }
        o += "] >>";
        writeObject(2, o);
        writeObject(1, "<< /Type /Catalog /Pages 2 0 R >>");
        o = "<< /Title " + textString(title_) + " /Creator " + textString(creator_) + " /Producer " +
            textString(creator_) + " /CreationDate (D:" +
            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString() +
            "Z) >>";
        writeObject(4, o);
        const qint64 xref = written_;
        o = "xref\n0 ";
        putInt(o, long(offsets_.size()));
        o += "\n0000000000 65535 f \n";
        for (size_t i = 1; i < offsets_.size(); ++i) {
            VT_ASSERT(offsets_[i] > 0, "an object given a number and never written");
            putXrefEntry(o, offsets_[i]);
        }
        o += "trailer\n<< /Size ";
        putInt(o, long(offsets_.size()));
        o += " /Root 1 0 R /Info 4 0 R >>\nstartxref\n";
        putInt(o, xref);
        o += "\n%%EOF\n";
        write(o);
    }

    QString path_, title_, creator_;
    QPageLayout layout_;
    DocumentFile file_;
    bool open_ = false, ok_ = true;
    qint64 written_ = 0;
    std::vector<qint64> offsets_;  // per object number
    std::vector<int> pages_;
    std::vector<std::pair<int, int>> fontObjects_;  // face number, Type0 object
    std::map<qint64, Picture> images_;
    DocumentFonts fonts_;

    std::string page_;
    size_t reserve_ = 0;
    std::unique_ptr<StreamPacker> packer_;  // the pages' streams, compressed while the next are drawn
    int pageWidth_ = 0, pageHeight_ = 0;
    bool inText_ = false, clipOn_ = false;
    QRectF clip_;
    int fill_ = -1, stroke_ = -1, cap_ = -1, join_ = -1, textMode_ = -1;
    double lineWidth_ = -1, textSize_ = -1;
    bool dashed_ = false, dashKnown_ = false;
    const Face* textFace_ = nullptr;
    bool stroking_ = false, filling_ = false;
};

// ---------------------------------------------------------------------------------------------------------
// The device

PdfDevice::PdfDevice(const QString& path, const QString& title, const QString& creator,
                     const QPageLayout& first)
    : layout_(first),
      pixels_(first.fullRectPixels(96).size()),
      engine_(std::make_unique<PdfEngine>(path, title, creator)) {
    engine_->setLayout(first);
}

PdfDevice::~PdfDevice() = default;

bool PdfDevice::newPage(const QPageLayout& layout) {
    layout_ = layout;
    pixels_ = layout.fullRectPixels(96).size();
    return engine_->newPage(layout);
}

QPaintEngine* PdfDevice::paintEngine() const {
    return engine_.get();
}

int PdfDevice::metric(PaintDeviceMetric metric) const {
    switch (metric) {
        case PdmWidth:
            return pixels_.width();
        case PdmHeight:
            return pixels_.height();
        case PdmWidthMM:
            return int(std::lround(layout_.fullRect(QPageLayout::Millimeter).width()));
        case PdmHeightMM:
            return int(std::lround(layout_.fullRect(QPageLayout::Millimeter).height()));
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
    }
}

}  // namespace vt::print
