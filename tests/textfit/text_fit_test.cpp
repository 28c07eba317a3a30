// One line of text in a box sized for the classic Chinese face, in the Chinese family of the run: drawn as
// fitLine places it, its ink in the box is its ink in a box high enough, and a text drawn smaller would
// not show whole a pixel larger; never smaller than four fifths of its design's size, and past that cut
// with an ellipsis.
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "test_faces.h"
#include "textfit/text_fit.h"

namespace {

using vt::textfit::fitLine;
using vt::textfit::Fitted;
using vt::textfit::Place;

// The rows and columns where a line of `text` in `font`, its top at `top`, leaves ink in a box of `box`
// (the picture cut to what it covers; one pixel of room at each side, as a field leaves).
QImage inkOf(const QString& text, const QFont& font, qreal top, QSize box) {
    QImage picture(box.width() + 8, box.height(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.setClipRect(QRect(QPoint(0, 0), picture.size()));
        QTextLayout layout(text, font, &picture);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        layout.draw(&p, QPointF(4, top));
    }
    QRect span;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != qRgb(255, 255, 255)) span |= QRect(x, y, 1, 1);
    return span.isEmpty() ? QImage() : picture.copy(span);
}

QFont chinese(int pixels, bool bold = false) {
    QFont f;
    f.setBold(bold);
    f.setFamilies({QStringLiteral("宋体")});
    f.setPixelSize(pixels);
    return f;
}

struct Case {
    const char* text;
    int pixels;  // the design's size
    QSize box;
    Place place;
    bool bold = false;
};

class FitLine : public ::testing::TestWithParam<Case> {};

TEST_P(FitLine, ShowsTheTextWholeAtTheLargestSizeThatFits) {
    const Case& c = GetParam();
    SCOPED_TRACE("faces: " + vt::test::testFace().name.toStdString());
    QImage device(1, 1, QImage::Format_RGB32);
    const Fitted fitted =
        fitLine(chinese(c.pixels, c.bold), QString::fromUtf8(c.text), c.box, c.place, &device);
    const QString& text = fitted.text;  // as drawn: cut with "…" where it is too wide at its least size
    const QImage shown = inkOf(text, fitted.font, fitted.top, c.box);
    ASSERT_FALSE(shown.isNull());
    const qreal line = QFontMetricsF(fitted.font, &device).height();
    // The same line, its top as far down in a box high enough as its characters need.
    const QImage whole = inkOf(text, fitted.font, fitted.top + 2 * line, c.box + QSize(0, int(4 * line)));
    EXPECT_EQ(shown.size(), whole.size()) << "fitted to " << fitted.font.pixelSize() << " px";
    EXPECT_TRUE(shown == whole);
    EXPECT_LE(shown.width(), c.box.width() + 8);
    EXPECT_GE(fitted.font.pixelSize(), vt::textfit::smallestPixels(c.pixels));
    if (fitted.font.pixelSize() < c.pixels) {
        // A pixel larger it does not fit: it would be drawn smaller again.
        const Fitted larger =
            fitLine(chinese(fitted.font.pixelSize() + 1, c.bold), text, c.box, c.place, &device);
        EXPECT_LT(larger.font.pixelSize(), fitted.font.pixelSize() + 1);
    }
}

// Centred texts of 9 pt (12 px), 10.5 pt (14 px), 14 pt (19 px) and 18 pt (24 px) in the boxes their
// designs give them, the line higher than each; a caption too wide for its box at any size; values a
// little wider than their boxes under a face wider than the classic one (a receipt's date and time of
// printing, bold); a title at the top of a box lower than its characters, and one wider than a box of
// several lines.
INSTANTIATE_TEST_SUITE_P(
    Boxes, FitLine,
    ::testing::Values(
        Case{"删除单", 12, {36, 12}, Place::Centred}, Case{"还欠款日期", 12, {60, 12}, Place::Centred},
        Case{"湘A80001", 12, {60, 12}, Place::Centred}, Case{"付款人:", 14, {46, 14}, Place::Centred},
        Case{"车辆收费登记", 24, {260, 26}, Place::Centred, true},
        Case{"结算登记查看明细", 24, {260, 26}, Place::Centred, true},
        Case{"月份", 12, {31, 12}, Place::Centred}, Case{"收费明细表", 19, {100, 19}, Place::Centred},
        Case{"(白)存根", 14, {60, 14}, Place::Centred}, Case{"2026年12月30日", 14, {90, 14}, Place::Centred},
        Case{"作废", 12, {11, 13}, Place::Centred}, Case{"2026-12-30", 12, {65, 15}, Place::Centred, true},
        Case{"18:16:10", 12, {48, 15}, Place::Centred, true},
        Case{"湖南省长沙市芙蓉区", 12, {100, 14}, Place::Centred}, Case{"方向", 12, {60, 13}, Place::Top},
        Case{"行驶方向", 12, {32, 60}, Place::Top}));

TEST(FitLineTest, ATextThatFitsKeepsItsSizeAndItsPlace) {
    QImage device(1, 1, QImage::Format_RGB32);
    const QFont f = chinese(12);
    const qreal line = QFontMetricsF(f, &device).height();
    // A box higher than the line: centred as the face's line stands.
    const Fitted centred =
        fitLine(f, QStringLiteral("车牌号"), QSizeF(60, line + 6), Place::Centred, &device);
    EXPECT_EQ(centred.font, f);
    EXPECT_FALSE(centred.byInk);
    // A box of two lines holds the text as it is, however wide it is.
    const Fitted twoLines =
        fitLine(f, QStringLiteral("车牌号车牌号车牌号"), QSizeF(20, 2 * line + 1), Place::Centred, &device);
    EXPECT_EQ(twoLines.font, f);
}

// A value a little wider than its box is drawn a little smaller; one wider than its box at four fifths of
// its design's size stays at the size its height takes and is cut with "…", never drawn smaller than a
// clerk reads. Boxes are measured in the face of the run: as wide as the text at the design's size, 9
// tenths and 85 hundredths of it (a size or two smaller), 78 hundredths (past the floor) and half.
TEST(FitLineTest, AValueShrinksDownToItsFloorAndIsCutWithAnEllipsisPastIt) {
    SCOPED_TRACE("faces: " + vt::test::testFace().name.toStdString());
    QImage device(1, 1, QImage::Format_RGB32);
    struct Width {
        double share;  // of the text's width at the design's size
        bool elided;
    };
    const Width widths[] = {{1.0, false}, {0.9, false}, {0.85, false}, {0.7, true}, {0.5, true}};
    for (const char* value :
         {"机动车交通事故责任强制保险", "湖南省长沙市芙蓉区五一大道100号", "长沙市芙蓉区"}) {
        for (const int pixels : {12, 14}) {
            for (const Width& w : widths) {
                const QString text = QString::fromUtf8(value);
                const QFont design = chinese(pixels);
                const QFontMetricsF m(design, &device);
                const QSizeF box(std::ceil(m.horizontalAdvance(text) * w.share), m.height() + 2);
                SCOPED_TRACE(std::string(value) + " at " + std::to_string(pixels) + " px in " +
                             std::to_string(w.share) + " of its width");
                const Fitted fitted = fitLine(design, text, box, Place::Centred, &device);
                EXPECT_GE(fitted.font.pixelSize(), vt::textfit::smallestPixels(pixels));
                EXPECT_EQ(fitted.elided, w.elided);
                EXPECT_LE(QFontMetricsF(fitted.font, &device).horizontalAdvance(fitted.text), box.width());
                if (w.elided) {
                    EXPECT_EQ(fitted.font, design) << "cut at the size its height takes";
                    ASSERT_TRUE(fitted.text.endsWith(QChar(0x2026))) << fitted.text.toStdString();
                    EXPECT_TRUE(text.startsWith(fitted.text.chopped(1)));
                    EXPECT_GT(fitted.text.size(), 1);
                } else {
                    EXPECT_EQ(fitted.text, text);
                    if (w.share == 1.0) {
                        EXPECT_EQ(fitted.font, design);
                    }
                }
            }
        }
    }
    // On paper, where no pointer rests, it is drawn smaller until it shows whole.
    {
        const vt::textfit::PaperScope paper;
        const QFont design = chinese(12);
        const QString text = QStringLiteral("机动车交通事故责任强制保险");
        const QFontMetricsF m(design, &device);
        const QSizeF box(std::ceil(m.horizontalAdvance(text) * 0.7), m.height());
        const Fitted fitted = fitLine(design, text, box, Place::Centred, &device);
        EXPECT_FALSE(fitted.elided);
        EXPECT_EQ(fitted.text, text);
        EXPECT_LT(fitted.font.pixelSize(), vt::textfit::smallestPixels(12));
        EXPECT_LE(QFontMetricsF(fitted.font, &device).horizontalAdvance(text), box.width());
    }
    // A static text (raised) and a title (at the top) follow the same rule.
    for (const Place place : {Place::Raised, Place::Top}) {
        const QFont design = chinese(12);
        const QString text = QStringLiteral("机动车交通事故责任强制保险");
        const QFontMetricsF m(design, &device);
        const Fitted fitted =
            fitLine(design, text, QSizeF(m.horizontalAdvance(text) / 2, m.height() + 2), place, &device);
        EXPECT_TRUE(fitted.elided);
        EXPECT_GE(fitted.font.pixelSize(), 10);
    }
}

// A box lower than the characters at the smallest size a text may take: drawn at that size, its characters
// centred in the box, never smaller.
TEST(FitLineTest, ATextTooHighAtEverySizeStandsAtTheSmallestCentred) {
    QImage device(1, 1, QImage::Format_RGB32);
    for (const Place place : {Place::Centred, Place::Top, Place::Raised}) {
        const QFont design = chinese(12);
        const Fitted fitted = fitLine(design, QStringLiteral("方向"), QSizeF(60, 6), place, &device);
        EXPECT_EQ(fitted.font.pixelSize(), vt::textfit::smallestPixels(12));
        const QRectF ink = QFontMetricsF(fitted.font, &device).tightBoundingRect(QStringLiteral("国金小写"));
        const qreal top = fitted.top + fitted.ascent + ink.top();
        const qreal bottom = fitted.top + fitted.ascent + ink.bottom();
        EXPECT_NEAR(-top, bottom - 6, 1.5) << "cut alike at the top and the foot";
    }
}

TEST(FitLineTest, AValueTooWideAtEverySizeKeepsItsSizeAndIsCut) {
    QImage device(1, 1, QImage::Format_RGB32);
    const QFont f = chinese(12);
    const QString text = QStringLiteral("湖南省长沙市");
    const QSizeF box(60, QFontMetricsF(f, &device).height() + 2);
    const Fitted fitted = fitLine(f, text, box, Place::Centred, &device);
    EXPECT_LT(fitted.font.pixelSize(), 12);
    EXPECT_LE(QFontMetricsF(fitted.font, &device).horizontalAdvance(text), box.width());
    // Too wide at every size: cut at the side at the largest size whose height fits, never drawn smaller
    // for nothing.
    EXPECT_EQ(fitLine(f, text, QSizeF(20, box.height()), Place::Centred, &device).font, f);
}

}  // namespace
