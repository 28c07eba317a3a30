// The PDF printer's writer, drawn on directly and read back as pdftoppm renders it: what the report tests
// (word boxes, text, pages) would not notice if it broke.
#include <gtest/gtest.h>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QRawFont>
#include <QStandardPaths>
#include <QTextLayout>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "chinese_faces.h"
#include "dwrender/glyphs.h"
#include "print/pdf_syntax.h"
#include "print/pdf_writer.h"
#include "print/stream_packer.h"

namespace fs = std::filesystem;
using vt::print::PdfDevice;

namespace {

QPageLayout paper(QPageSize::PageSizeId id, QPageLayout::Orientation orientation) {
    return QPageLayout(QPageSize(id), orientation, QMarginsF(0, 0, 0, 0));
}

// The pages of a PDF rendered at 96 dpi, as a reader shows them; empty when pdftoppm is missing.
std::vector<QImage> rendered(const fs::path& file, const fs::path& dir) {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) return {};
    QProcess p;
    p.start("pdftoppm", {"-png", "-r", "96", QString::fromStdString(file.string()),
                         QString::fromStdString((dir / "page").string())});
    p.waitForFinished(20000);
    EXPECT_EQ(p.readAllStandardError().toStdString(), "");
    std::vector<QImage> pages;
    for (int n = 1;; ++n) {
        QImage page(QString::fromStdString((dir / ("page-" + std::to_string(n) + ".png")).string()));
        if (page.isNull()) break;
        pages.push_back(page.convertToFormat(QImage::Format_RGB32));
    }
    return pages;
}

// The dark pixels of a rectangle of a page.
int ink(const QImage& page, const QRect& area) {
    int n = 0;
    const QRect r = area & page.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(page.pixel(x, y)) < 128) ++n;
    return n;
}

QFont face(const char* family, int pixels, bool bold = false) {
    QFont f(QString::fromUtf8(family));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Draws a text as the renderer does: shaped once, its glyph runs handed to the device.
void drawShaped(QPainter& p, const QFont& font, const QString& text, QPointF at) {
    QTextLayout layout(text, font, p.device());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(10000);
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) vt::dw::drawGlyphs(p, at, run);
}

// A run of a raw font's glyphs on one line, each where the one before advances to.
QGlyphRun runAtAdvances(const QRawFont& raw, const QList<quint32>& glyphs) {
    QList<QPointF> positions;
    qreal x = 0;
    for (const QPointF& a : raw.advancesForGlyphIndexes(glyphs)) {
        positions.append(QPointF(x, raw.ascent()));
        x += a.x();
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return run;
}

// A folder of the test's own under the temporary folder, named from `name`; empty when none was made.
fs::path newFolder(const std::string& name) {
    std::string templ = (fs::temp_directory_path() / (name + "_XXXXXX")).string();
    return ::mkdtemp(templ.data()) ? fs::path(templ) : fs::path();
}

// Draws a document of an A5 page on the writer into `file`: false when the painter did not begin or end.
bool writePdf(const fs::path& file, const std::function<void(PdfDevice&, QPainter&)>& draw) {
    PdfDevice device(QString::fromStdString(file.string()), "test", "Vantorel",
                     paper(QPageSize::A5, QPageLayout::Portrait));
    QPainter p;
    if (!p.begin(&device)) return false;
    draw(device, p);
    return p.end();
}

// qpdf's check of a file: what it said when it found a fault, "" when it passed.
std::string qpdfFaults(const fs::path& file) {
    QProcess check;
    check.start("qpdf", {"--check", QString::fromStdString(file.string())});
    check.waitForFinished(20000);
    return check.exitCode() == 0 ? "" : "qpdf: " + check.readAllStandardOutput().toStdString();
}

struct WriterCase {
    std::string name;
    std::function<void(PdfDevice&, QPainter&)> draw;
    std::function<void(const std::vector<QImage>&)> check;
    std::string copiedOut = "";  // what pdftotext must find in the file
};

void PrintTo(const WriterCase& c, std::ostream* os) {
    *os << c.name;
}

class PdfWriter : public testing::TestWithParam<WriterCase> {};

TEST_P(PdfWriter, DrawsWhatThePainterDrew) {
    const WriterCase& c = GetParam();
    const fs::path dir = newFolder("vt_pdfwriter");
    ASSERT_FALSE(dir.empty());
    const fs::path file = dir / "out.pdf";
    ASSERT_TRUE(writePdf(file, c.draw));
    const std::vector<QImage> pages = rendered(file, dir);
    if (pages.empty()) {
        fs::remove_all(dir);
        GTEST_SKIP() << "pdftoppm is not installed";
    }
    c.check(pages);
    if (!c.copiedOut.empty() && !QStandardPaths::findExecutable("pdftotext").isEmpty()) {
        QProcess text;
        text.start("pdftotext", {QString::fromStdString(file.string()), "-"});
        text.waitForFinished(20000);
        const std::string out = text.readAllStandardOutput().toStdString();
        EXPECT_NE(out.find(c.copiedOut), std::string::npos) << out;
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Print, PdfWriter,
    testing::Values(
        // Accented capitals of this face are composite glyphs: the subset keeps the pieces they are
        // made of, so they show as much ink as the plain letters beside them.
        WriterCase{"CompositeGlyphsKeepTheirComponents",
                   [](PdfDevice&, QPainter& p) {
                       p.setFont(face("DejaVu Sans", 48));
                       p.drawText(QPointF(20, 100), QString::fromUtf8("ÉÈÊ"));
                       p.drawText(QPointF(20, 200), QString::fromUtf8("EEE"));
                   },
                   [](const std::vector<QImage>& pages) {
                       const int accented = ink(pages[0], QRect(10, 40, 300, 70));
                       const int plain = ink(pages[0], QRect(10, 140, 300, 70));
                       EXPECT_GT(plain, 500);
                       EXPECT_GT(accented, plain) << accented << " " << plain;
                   }},
        // A face without a bold of its own is drawn bold as on screen: more ink than its regular.
        WriterCase{
            "SynthesizedBoldIsBold",
            [](PdfDevice&, QPainter& p) {
                drawShaped(p, face("WenQuanYi Zen Hei", 32), QString::fromUtf8("车辆收费明细"), {20, 40});
                drawShaped(p, face("WenQuanYi Zen Hei", 32, true), QString::fromUtf8("车辆收费明细"),
                           {20, 140});
            },
            [](const std::vector<QImage>& pages) {
                const int regular = ink(pages[0], QRect(10, 30, 400, 60));
                const int bold = ink(pages[0], QRect(10, 130, 400, 60));
                EXPECT_GT(regular, 500);
                EXPECT_GT(bold, regular * 1.15) << bold << " " << regular;
            }},
        // A text clipped at its column's edge shows nothing past the edge, glyph runs and drawn text alike.
        WriterCase{"TextIsClippedAtTheEdge",
                   [](PdfDevice&, QPainter& p) {
                       p.setClipRect(QRect(20, 20, 100, 200));
                       drawShaped(p, face("DejaVu Sans", 20), "office files flow past the edge", {20, 40});
                       p.setFont(face("DejaVu Sans", 20));
                       p.drawText(QPointF(20, 140), "another long text past the edge");
                       p.setClipping(false);
                       p.drawText(QPointF(20, 240), "unclipped long text runs on");
                   },
                   [](const std::vector<QImage>& pages) {
                       EXPECT_GT(ink(pages[0], QRect(20, 30, 100, 130)), 300);
                       EXPECT_EQ(ink(pages[0], QRect(122, 20, 400, 200)), 0);
                       EXPECT_GT(ink(pages[0], QRect(122, 220, 400, 30)), 100);
                   },
                   "office files flow"},
        // Characters of scripts that no installed face covers (Devanagari, Bengali, Tamil, Khmer) are left
        // out, drawn text and glyph runs alike; the rest of the line and of the page is written.
        WriterCase{"CharactersNoFaceCoversAreLeftOut",
                   [](PdfDevice&, QPainter& p) {
                       const QString text = QString::fromUtf8("备注ह ক த ក end");
                       p.setFont(face("DejaVu Sans", 20));
                       p.drawText(QPointF(20, 60), text);
                       drawShaped(p, face("WenQuanYi Zen Hei", 20), text, {20, 100});
                       p.fillRect(QRect(20, 200, 100, 20), Qt::black);
                   },
                   [](const std::vector<QImage>& pages) {
                       ASSERT_EQ(pages.size(), 1u);
                       EXPECT_GT(ink(pages[0], QRect(10, 30, 400, 40)), 100);
                       EXPECT_GT(ink(pages[0], QRect(10, 95, 400, 40)), 100);
                       EXPECT_EQ(ink(pages[0], QRect(20, 200, 100, 20)), 2000);
                   },
                   "end"},
        // A picture stands where it was drawn, its transparent part showing the page.
        WriterCase{"PictureStandsWhereDrawnWithItsTransparency",
                   [](PdfDevice&, QPainter& p) {
                       QImage image(40, 20, QImage::Format_ARGB32);
                       image.fill(Qt::transparent);
                       for (int y = 0; y < 20; ++y)
                           for (int x = 20; x < 40; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
                       const QPixmap pm = QPixmap::fromImage(image);
                       p.drawPixmap(QRect(100, 100, 80, 40), pm);
                       p.drawPixmap(QRect(100, 200, 80, 40), pm);  // written once, placed twice
                   },
                   [](const std::vector<QImage>& pages) {
                       for (int y : {120, 220}) {
                           EXPECT_EQ(pages[0].pixel(170, y), qRgb(255, 0, 0)) << y;
                           EXPECT_EQ(pages[0].pixel(110, y), qRgb(255, 255, 255)) << y;
                           EXPECT_EQ(pages[0].pixel(190, y), qRgb(255, 255, 255)) << y;
                       }
                   }},
        // Each page has its own paper and orientation; what is drawn at the far corner of the larger
        // page stands there.
        WriterCase{"PagesKeepTheirOwnPaper",
                   [](PdfDevice& device, QPainter& p) {
                       p.fillRect(QRect(0, 0, 10, 10), Qt::black);
                       ASSERT_TRUE(device.newPage(paper(QPageSize::A4, QPageLayout::Landscape)));
                       EXPECT_NEAR(device.width(), 1123, 1);
                       EXPECT_NEAR(device.height(), 794, 1);
                       p.fillRect(QRect(device.width() - 10, device.height() - 10, 10, 10), Qt::black);
                   },
                   [](const std::vector<QImage>& pages) {
                       ASSERT_EQ(pages.size(), 2u);
                       EXPECT_NEAR(pages[0].width(), 559, 1);
                       EXPECT_NEAR(pages[0].height(), 794, 1);
                       EXPECT_NEAR(pages[1].width(), 1123, 1);
                       EXPECT_NEAR(pages[1].height(), 794, 1);
                       EXPECT_EQ(ink(pages[1], QRect(pages[1].width() - 8, pages[1].height() - 8, 6, 6)), 36);
                   }}),
    [](const testing::TestParamInfo<WriterCase>& i) { return i.param.name; });

// The output of a tool; "" when it is missing or fails to run.
std::string run(const QString& tool, const QStringList& args) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) return {};
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(20000);
    return p.readAllStandardOutput().toStdString();
}

// Each Chinese family the program names, set up from its own files, written as text of an embedded subset
// of its face whatever its outlines (TrueType or CFF keyed by CIDs, a face of a collection), and a Latin
// face of CFF outlines keyed by glyph names (an .otf file, drawn from the file itself: its family has
// Type 1 faces of the same name): the file passes qpdf's check, pdffonts lists the face embedded with its
// text map, the words copy out as drawn (Latin words of the face too), the page looks as the painter
// draws it on screen, and the file holds only the glyphs drawn.
struct FaceCase {
    vt::test::ChineseFamily family;
    bool fromFile = false;  // drawn in a raw font of the family's first file
};

void PrintTo(const FaceCase& c, std::ostream* os) {
    *os << c.family.family;
}

class FaceOfEveryKind : public testing::TestWithParam<FaceCase> {};

TEST_P(FaceOfEveryKind, IsWrittenAsTextOfItsEmbeddedFace) {
    const vt::test::ChineseFamily& family = GetParam().family;
    const bool fromFile = GetParam().fromFile;
    const std::string fontFile = vt::test::chineseFaceFile(family, family.files.front());
    if (fromFile && fontFile.empty()) GTEST_SKIP() << family.files.front() << " is not installed";
    if (const std::string why = fromFile ? "" : vt::test::addChineseFamily(family); !why.empty())
        GTEST_SKIP() << why;
    for (const char* tool : {"pdftoppm", "pdftotext", "pdffonts", "qpdf"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    const fs::path dir = newFolder("vt_pdffamily");
    ASSERT_FALSE(dir.empty());
    const fs::path file = dir / "out.pdf";
    const QString lines[] = {QString::fromUtf8("车辆收费明细表 Page 1 of 4"),
                             QString::fromUtf8("湘A10001 张三 第 1 页 共 4 页"),
                             QString::fromUtf8("合计 Total 12,345.00")};
    std::vector<const char*> words = {"Page 1 of 4", "Total", "12,345.00"};
    if (!fromFile)
        words.insert(words.end(), {"车辆收费明细表", "湘A10001", "张三", "第 1 页 共 4 页", "合计"});
    // The raw font draws the Latin of each line, glyph by glyph at its advances.
    auto drawRaw = [&](QPainter& p, const QString& text, int pixels, QPointF at) {
        const QRawFont raw(QString::fromStdString(fontFile), pixels);
        vt::dw::drawGlyphs(p, at,
                           runAtAdvances(raw, raw.glyphIndexesForString(text.mid(text.indexOf(' ') + 1))));
    };
    auto draw = [&](QPainter& p) {
        if (fromFile) {
            drawRaw(p, lines[0], 28, {20, 30});
            drawRaw(p, lines[2], 20, {20, 140});
            return;
        }
        drawShaped(p, face(family.family.c_str(), 28), lines[0], {20, 30});
        drawShaped(p, face(family.family.c_str(), 20), lines[1], {20, 90});
        drawShaped(p, face(family.family.c_str(), 20, true), lines[2], {20, 140});
    };
    ASSERT_TRUE(writePdf(file, [&](PdfDevice&, QPainter& p) { draw(p); }));
    const QString path = QString::fromStdString(file.string());
    EXPECT_EQ(qpdfFaults(file), "");

    // name type encoding emb sub uni object ID: the face drawn in is listed, embedded, with its text map.
    std::istringstream fonts(run("pdffonts", {path}));
    std::string line, listed;
    for (int n = 0; std::getline(fonts, line); ++n) {
        if (n < 2) continue;
        listed += line + "\n";
        std::istringstream fields(line);
        std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
        ASSERT_GE(f.size(), 7u) << line;
        EXPECT_EQ(f[f.size() - 5] + f[f.size() - 3], "yesyes") << line;
    }
    EXPECT_NE(listed.find("+" + family.postScript + " "), std::string::npos) << listed;
    EXPECT_NE(listed.find(family.cff ? "CID Type 0C" : "CID TrueType"), std::string::npos) << listed;

    const std::string text = run("pdftotext", {path, "-"});
    for (const char* word : words) EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;

    // The page as a reader shows it against the same drawing on screen: the ink lies where the painter put
    // it (a glyph shown by the wrong code would put the ink of another character there).
    const std::vector<QImage> pages = rendered(file, dir);
    ASSERT_EQ(pages.size(), 1u);
    QImage screen(pages[0].size(), QImage::Format_RGB32);
    screen.fill(Qt::white);
    {
        QPainter p(&screen);
        draw(p);
    }
    // A dark pixel of either is astray where the other has no dark pixel at or next to it (the two
    // rasterizers hint and smooth the edges apart).
    auto darkNear = [](const QImage& image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.rect().contains(x + dx, y + dy) && qGray(image.pixel(x + dx, y + dy)) < 160)
                    return true;
        return false;
    };
    int drawn = 0, astray = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            const bool a = qGray(screen.pixel(x, y)) < 96, b = qGray(pages[0].pixel(x, y)) < 96;
            drawn += a;
            astray += (a && !darkNear(pages[0], x, y)) || (b && !darkNear(screen, x, y));
        }
    EXPECT_GT(drawn, 500);
    EXPECT_LT(astray, drawn / 50) << astray << " of " << drawn;
    // A face of megabytes is carried as the glyphs drawn.
    EXPECT_LT(fs::file_size(file), 60u * 1024) << fs::file_size(file);
    fs::remove_all(dir);
}

std::vector<FaceCase> facesOfEveryKind() {
    std::vector<FaceCase> all;
    for (const vt::test::ChineseFamily& f : vt::test::chineseFamilies()) all.push_back({f});
    all.push_back({{"Nimbus Sans",
                    "NimbusSans-Regular",
                    true,
                    "opentype/urw-base35",
                    "fonts-urw-base35",
                    {"NimbusSans-Regular.otf"}},
                   true});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Print, FaceOfEveryKind, testing::ValuesIn(facesOfEveryKind()),
                         [](const testing::TestParamInfo<FaceCase>& i) {
                             std::string name = i.param.family.family;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// A page shows a glyph by its code in a literal string, the code's two bytes as they are: a code with a byte
// that a string takes only after a backslash (a bracket, the backslash, a carriage return or a line feed)
// in either place still shows its own glyph, and the string ends where the run does. A face with TrueType
// outlines shows a glyph by its id: characters whose glyphs have such ids are drawn in one run, which the
// file keeps valid and copies out as drawn.
class GlyphCodes : public testing::TestWithParam<vt::test::ChineseFamily> {};

TEST_P(GlyphCodes, WithTheBytesAStringEscapesCopyOutAsDrawn) {
    const vt::test::ChineseFamily& family = GetParam();
    if (const std::string why = vt::test::addChineseFamily(family); !why.empty()) GTEST_SKIP() << why;
    for (const char* tool : {"pdftotext", "qpdf"})
        if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    const QRawFont raw = QRawFont::fromFont(face(family.family.c_str(), 20));
    // A character for each such byte high and low in its glyph's id, and one with both.
    QString text;
    std::map<unsigned, bool> found;
    for (char32_t c = 0x4E00; c <= 0x9FA5; ++c) {
        const QString one = QString::fromUcs4(&c, 1);
        const QList<quint32> g = raw.glyphIndexesForString(one);
        if (g.size() != 1 || g[0] == 0 || g[0] > 0xFFFF) continue;
        const auto escaped = [](unsigned b) {
            return b == '(' || b == ')' || b == '\\' || b == 13 || b == 10;
        };
        const unsigned high = g[0] >> 8, low = g[0] & 255;
        unsigned key = 0;
        if (escaped(high) && escaped(low))
            key = 1;
        else if (escaped(high))
            key = 0x100 | high;
        else if (escaped(low))
            key = 0x200 | low;
        if (key != 0 && !found[key]) {
            found[key] = true;
            text += one;
        }
    }
    ASSERT_GE(text.size(), 8) << "glyphs of " << family.family;
    const fs::path dir = newFolder("vt_pdfcodes");
    ASSERT_FALSE(dir.empty());
    const fs::path file = dir / "out.pdf";
    ASSERT_TRUE(writePdf(file, [&](PdfDevice&, QPainter& p) {
        vt::dw::drawGlyphs(p, {20, 30}, runAtAdvances(raw, raw.glyphIndexesForString(text)));
        drawShaped(p, face(family.family.c_str(), 20), QString::fromUtf8("合计"), {20, 80});
    }));
    EXPECT_EQ(qpdfFaults(file), "");
    const std::string out = run("pdftotext", {QString::fromStdString(file.string()), "-"});
    EXPECT_NE(out.find(text.toStdString() + "\n"), std::string::npos) << text.toStdString() << " in " << out;
    EXPECT_NE(out.find("合计"), std::string::npos) << out;
    fs::remove_all(dir);
}

std::vector<vt::test::ChineseFamily> trueTypeFamilies() {
    std::vector<vt::test::ChineseFamily> all;
    for (const vt::test::ChineseFamily& f : vt::test::chineseFamilies())
        if (!f.cff) all.push_back(f);
    return all;
}

INSTANTIATE_TEST_SUITE_P(Print, GlyphCodes, testing::ValuesIn(trueTypeFamilies()),
                         [](const testing::TestParamInfo<vt::test::ChineseFamily>& i) {
                             std::string name = i.param.family;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace

// The page streams compressed beside the drawing: every stream handed in is written once, under its own
// number, as the stream object of its data, however far the packer's thread is behind (the streams here
// come faster than a thread compresses them, so the drawing takes some of them itself).
TEST(StreamPacker, WritesEveryStreamOnceAsItsObject) {
    vt::print::StreamPacker packer;
    std::map<int, std::string> written;
    const auto write = [&](int object, std::string_view body) {
        EXPECT_TRUE(written.emplace(object, std::string(body)).second) << object << " written twice";
    };
    std::vector<std::string> data;
    for (int i = 0; i < 40; ++i) {
        data.push_back(std::string(size_t(20000 + i), char('a' + i % 26)) + std::to_string(i));
        packer.add(i + 1, data.back(), 1);
        if (i % 7 == 0) packer.collect(write, false);
    }
    packer.collect(write, true);
    ASSERT_EQ(written.size(), data.size());
    for (int i = 0; i < 40; ++i) EXPECT_EQ(written[i + 1], vt::print::streamObject(data[size_t(i)], 1)) << i;
}
