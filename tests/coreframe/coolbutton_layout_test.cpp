// The owner-drawn button's arithmetic: picture size, picture and text rectangles, the style table,
// colour split, gradient bands as painted, the skin pieces, picture placement and tooltip text.
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "support.h"
#include "uo_coolbutton.h"

namespace {

// The expected sizes follow 90 percent of the shorter side, cut to a whole number and then down to
// a multiple of 8. For 100 x 40 that is 36, then 32; for 35 x 35 it is 31, then 24. A side of 8
// gives 7 and therefore 0, meaning no room for a picture.
struct PicSizeCase {
    const char* name;
    int width, height, expected;
};
class AutoPicSize : public testing::TestWithParam<PicSizeCase> {};
TEST_P(AutoPicSize, IsNinetyPercentOfTheShorterSideDownToAMultipleOfEight) {
    EXPECT_EQ(uo_coolbutton::autoPicSize(GetParam().width, GetParam().height), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Coolbutton, AutoPicSize,
                         testing::Values(PicSizeCase{"Wide100x40", 100, 40, 32},
                                         PicSizeCase{"Square30", 30, 30, 24},
                                         PicSizeCase{"EightHigh", 100, 8, 0},
                                         PicSizeCase{"ProductTruncatedBeforeDividing", 35, 35, 24}),
                         [](const auto& i) { return std::string(i.param.name); });

// Alignment 0 puts the picture on the left, 1 at the top, 2 on the right and 3 at the bottom.
struct RectCase {
    const char* name;
    int align;
    tagrect client;
    tagrect pic, text;
};
class GetRect : public testing::TestWithParam<RectCase> {};
TEST_P(GetRect, CutsAPictureBandAndLeavesAOnePixelGap) {
    // Both rectangles start at -1, a value no case expects, so an output that of_getrect leaves
    // unwritten fails the comparison.
    tagrect pic{-1, -1, -1, -1}, text{-1, -1, -1, -1};
    uo_coolbutton::of_getrect(GetParam().align, GetParam().client, pic, text, 16);
    EXPECT_EQ(pic, GetParam().pic);
    EXPECT_EQ(text, GetParam().text);
}
// With a 16 pixel picture on the left the band is 0 to 16 and the text starts at 17. On the right
// the band starts at 100 - 16 = 84 and the text ends at 83. Nothing is clamped: a client 10 wide
// still gets a 16 wide band and a text rectangle from 17 back to 10, so code that uses the result
// cannot rely on left being less than right. Alignment 4 hands the whole client to both.
INSTANTIATE_TEST_SUITE_P(
    Coolbutton, GetRect,
    testing::Values(RectCase{"Left", 0, {0, 0, 100, 30}, {0, 0, 16, 30}, {17, 0, 100, 30}},
                    RectCase{"Right", 2, {0, 0, 100, 30}, {84, 0, 100, 30}, {0, 0, 83, 30}},
                    RectCase{"Top", 1, {0, 0, 100, 40}, {0, 0, 100, 16}, {0, 17, 100, 40}},
                    RectCase{"Bottom", 3, {0, 0, 100, 40}, {0, 24, 100, 40}, {0, 0, 100, 23}},
                    RectCase{"NoSplitForFour", 4, {0, 0, 100, 40}, {0, 0, 100, 40}, {0, 0, 100, 40}},
                    RectCase{"TooThinGivesInvertedText", 0, {0, 0, 10, 30}, {0, 0, 16, 30}, {17, 0, 10, 30}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(Coolbutton, ColorSplitMasksNothing) {
    int r, g, b;
    // Red is the lowest byte: 179 + 256 * 213 + 65536 * 243 = 15979955.
    uo_coolbutton::of_color2rgb(15979955, r, g, b);
    EXPECT_EQ(std::tie(r, g, b), std::make_tuple(179, 213, 243));
    // 67108864 is 1024 * 65536. Blue comes back as 1024 instead of being cut to a byte, so the
    // parts stay within 0 to 255 only for colours below 16777216.
    uo_coolbutton::of_color2rgb(67108864, r, g, b);
    EXPECT_EQ(std::tie(r, g, b), std::make_tuple(0, 0, 1024));
}

// For rows that name a skin, from and to are not compared. Such a look sets keepColors and leaves
// the button's own colours in force, so their zeros carry no meaning.
struct StyleCase {
    const char* name;
    long style;
    long from, to;
    int gradient;
    const char* skin;
};
class StyleTable : public testing::TestWithParam<StyleCase> {};
TEST_P(StyleTable, GivesColoursGradientAndSkin) {
    const auto look = uo_coolbutton::styleLook(GetParam().style);
    EXPECT_EQ(look.resbmp, GetParam().skin);
    EXPECT_EQ(look.gradienttype, GetParam().gradient);
    if (look.resbmp.empty()) {
        EXPECT_FALSE(look.keepColors);
        EXPECT_EQ(look.colorfrom, GetParam().from);
        EXPECT_EQ(look.colorto, GetParam().to);
    } else {
        EXPECT_TRUE(look.keepColors);
    }
}
// Styles 0, 1 and 6 share their colours, and style 1 differs from the other two by gradient type
// 3. Any number outside the table, 42 or -1 here, gets the look of style 5.
INSTANTIATE_TEST_SUITE_P(Coolbutton, StyleTable,
                         testing::Values(StyleCase{"S0", 0, 16777215, 15979955, 1, ""},
                                         StyleCase{"S1EdgeGradient", 1, 16777215, 15979955, 3, ""},
                                         StyleCase{"S2", 2, 16777215, 8882055, 1, ""},
                                         StyleCase{"S3Flat", 3, 13554646, 13554646, 1, ""},
                                         StyleCase{"S4Flat", 4, 13554646, 13554646, 1, ""},
                                         StyleCase{"S5", 5, 16777215, 12500640, 1, ""},
                                         StyleCase{"S6", 6, 16777215, 15979955, 1, ""},
                                         StyleCase{"S7", 7, 0, 0, 1, "RESOURCE_XP_Corona"},
                                         StyleCase{"S8", 8, 0, 0, 1, "RESOURCE_XP_Platinum"},
                                         StyleCase{"S9", 9, 0, 0, 1, "RESOURCE_XP_blue"},
                                         StyleCase{"OutsideIsFive", 42, 16777215, 12500640, 1, ""},
                                         StyleCase{"NegativeIsFive", -1, 16777215, 12500640, 1, ""}),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- gradients, read back from a painted image ----

QImage paint(uo_coolbutton& b, int w, int h, tagrect rect, long from, long to, int style) {
    QImage img(w, h, QImage::Format_RGB32);
    // Magenta does not occur in the gradients under test, so a pixel that is still magenta was not
    // painted. The tests use this to find where the last band ends.
    img.fill(Qt::magenta);
    QPainter p(&img);
    b.of_gradientfill(p, rect, from, to, style);
    return img;
}
QRgb rgb(int r, int g, int b) {
    return qRgb(r, g, b);
}

// The colours run from (255, 255, 255) to (179, 213, 243) over 24 rows. The differences -76, -42
// and -12 divided by 24 and cut toward zero give steps of -3, -1 and 0. The first row already has
// one step applied, (252, 254, 255), and row 23 has 24 of them, (183, 231, 255). The lost
// fractions are why the end colour is not reached.
TEST(CoolbuttonGradient, VerticalStepsAreWholeIncrementsAndStopShortOfTheEndColour) {
    uo_coolbutton b;
    const QImage img = paint(b, 4, 25, {0, 0, 4, 24}, 16777215, 15979955, 1);
    EXPECT_EQ(img.pixel(0, 0), rgb(252, 254, 255));
    EXPECT_EQ(img.pixel(3, 23), rgb(183, 231, 255));
    EXPECT_NE(img.pixel(0, 24), qRgb(255, 0, 255)) << "an extra band lies on the row y = bottom";
}

// 255 / 10 cut to a whole number is 25, and column x has taken x + 1 steps, so column 9 shows 250.
// The band at x = 10 would be 275 and is held at 255.
TEST(CoolbuttonGradient, HorizontalBandsFromBlackToWhite) {
    uo_coolbutton b;
    const QImage img = paint(b, 11, 3, {0, 0, 10, 3}, 0, 16777215, 0);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(img.pixel(x, 1), rgb(25 * (x + 1), 25 * (x + 1), 25 * (x + 1))) << x;
    EXPECT_EQ(img.pixel(10, 1), rgb(255, 255, 255)) << "the eleventh band, just outside, clamps to white";
}

TEST(CoolbuttonGradient, HeaderAndEdgeRowsFollowTheirSteps) {
    uo_coolbutton b;
    // From black to (30, 30, 30) over 6 rows: n = 3, increment 10, so c(i) = 10 * i.
    const long to = 30 + 256 * 30 + 65536 * 30;
    const QImage header = paint(b, 2, 7, {0, 0, 2, 6}, 0, to, 2);
    // The steps finish in the upper half and the remaining rows keep the last colour, 30. Unlike
    // the vertical gradient, style 2 puts nothing on the row y = bottom, which stays magenta.
    const std::vector<int> headerRows{10, 20, 30, 30, 30, 30};
    for (int y = 0; y < 6; ++y) EXPECT_EQ(qRed(header.pixel(0, y)), headerRows[y]) << "header row " << y;
    EXPECT_EQ(header.pixel(0, 6), qRgb(255, 0, 255));

    const QImage edge = paint(b, 2, 8, {0, 0, 2, 6}, 0, to, 3);
    // Style 3 climbs from the top and mirrors itself from the bottom. The rectangle ends at 6, yet
    // row 6 is painted too, so there are seven rows to compare and not six.
    const std::vector<int> edgeRows{10, 20, 30, 30, 30, 20, 10};
    for (int y = 0; y < 7; ++y) EXPECT_EQ(qRed(edge.pixel(0, y)), edgeRows[y]) << "edge row " << y;
}

// Half of 9 rows, cut to a whole number, is 4 steps. Each step gives one band at the top and one
// at the bottom, which makes 8.
TEST(CoolbuttonGradient, EdgeGradientOfNineRowsTakesFourSteps) {
    const auto bands = uo_coolbutton::gradientBands({0, 0, 2, 9}, 0, 16777215, 3, 0);
    EXPECT_EQ(bands.size(), 8u);  // four rows from the top and four fills from the bottom
}

// An unknown style such as 7 ignores both colours passed in and fills with the button's colorfrom
// member; 255 is pure red because red is the low byte. Zero height yields no bands, and neither
// does style 3 at height 1, where half the height is already 0.
TEST(CoolbuttonGradient, OtherStyleFillsSolidWithColorfromAndEmptyRectPaintsNothing) {
    uo_coolbutton b;
    b.colorfrom = 255;  // red
    const QImage img = paint(b, 4, 4, {0, 0, 4, 4}, 0, 16777215, 7);
    EXPECT_EQ(img.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_TRUE(uo_coolbutton::gradientBands({0, 0, 4, 0}, 0, 16777215, 1, 0).empty());
    EXPECT_TRUE(uo_coolbutton::gradientBands({0, 0, 4, 1}, 0, 16777215, 3, 0).empty());
}

// ---- skins ----

using Blit = uo_coolbutton::Blit;
// A plain copy repeats the source size as the target size, because skinBlits fills in both and the
// comparison covers every member.
Blit copy(int sx, int sy, int sw, int sh, int dx, int dy) {
    return Blit{false, sx, sy, sw, sh, dx, dy, sw, sh};
}
Blit stretch(int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh) {
    return Blit{true, sx, sy, sw, sh, dx, dy, dw, dh};
}

// The face is 90 x 36 with a border of 5, so its centre is 80 x 26. Drawn at 120 x 30, the side
// columns are squeezed from 26 rows to 20, while the centre is copied with its first 20 rows. The
// second centre tile starts at 85 and runs past the right border, so the right column and corners
// must come last to cover it from x = 115 on.
TEST(CoolbuttonSkin, CoronaFaceOf120x30IsTwelvePiecesInOrder) {
    const std::vector<Blit> expected{copy(0, 0, 5, 5, 0, 0),
                                     copy(0, 31, 5, 5, 0, 25),
                                     stretch(0, 5, 5, 26, 0, 5, 5, 20),
                                     copy(5, 5, 80, 20, 5, 5),
                                     copy(5, 5, 80, 20, 85, 5),
                                     copy(5, 0, 80, 5, 5, 0),
                                     copy(5, 31, 80, 5, 5, 25),
                                     copy(5, 0, 80, 5, 85, 0),
                                     copy(5, 31, 80, 5, 85, 25),
                                     stretch(85, 5, 5, 26, 115, 5, 5, 20),
                                     copy(85, 0, 5, 5, 115, 0),
                                     copy(85, 31, 5, 5, 115, 25)};
    EXPECT_EQ(uo_coolbutton::skinBlits(120, 30, 90, 36, 5, 0), expected);
}

struct TileCase {
    const char* name;
    int W, H;
    int tiles;
    bool stretched;
    int tileWidth;
};
class SkinTiles : public testing::TestWithParam<TileCase> {};
TEST_P(SkinTiles, CentreIsTiledAcrossAndStretchedOnlyDown) {
    const auto blits = uo_coolbutton::skinBlits(GetParam().W, GetParam().H, 90, 36, 5, 0);
    int tiles = 0;
    for (const Blit& b : blits) {
        // Picks out the centre tiles by their target position. Row 5 leaves out the corners and
        // the top and bottom strips, and the limits on dx leave out the left column at 0 and the
        // right one at W - 5.
        if (b.dy == 5 && b.dx >= 5 && b.dx < GetParam().W - 5) {
            ++tiles;
            EXPECT_EQ(b.stretch, GetParam().stretched);
            EXPECT_EQ(b.dw, GetParam().tileWidth);
            EXPECT_EQ(b.sw, GetParam().tileWidth) << "never stretched sideways";
        }
    }
    EXPECT_EQ(tiles, GetParam().tiles);
}
// At width 90 the centre is 80 wide and one tile fills it. Width 91 leaves one more column, which
// brings a second tile of the full 80. At width 60 the single tile is cut to the 50 columns
// available. Heights up to the face's own 36 are copied and 37 is the first to be stretched.
INSTANTIATE_TEST_SUITE_P(Coolbutton, SkinTiles,
                         testing::Values(TileCase{"Width90OneTile", 90, 30, 1, false, 80},
                                         TileCase{"Width91TwoTiles", 91, 30, 2, false, 80},
                                         TileCase{"Height36Copied", 120, 36, 2, false, 80},
                                         TileCase{"Height37Stretched", 120, 37, 2, true, 80},
                                         TileCase{"Narrow60OneTileOf50", 60, 30, 1, false, 50}),
                         [](const auto& i) { return std::string(i.param.name); });

// Two borders of 5 use up all 10 pixels each way. Strips and centre would have no size, and they
// are left out of the list instead of being added empty.
TEST(CoolbuttonSkin, TinyFaceGetsOnlyItsCorners) {
    EXPECT_EQ(uo_coolbutton::skinBlits(10, 10, 90, 36, 5, 0).size(), 4u);
}

struct FaceCase {
    const char* name;
    bool isDefault, pushdown, captured, enabled;
    int face;
};
class SkinFace : public testing::TestWithParam<FaceCase> {};
// Faces are numbered 0 for idle, 1 pressed, 2 disabled, 3 hot and 4 default. Captured is what
// counts as hot. Several flags can be set together, so the order of the tests matters: a disabled
// button that is still pressed and captured gets face 2.
TEST_P(SkinFace, DisabledBeatsPressedBeatsHotBeatsDefault) {
    const FaceCase& c = GetParam();
    EXPECT_EQ(uo_coolbutton::skinFace(c.isDefault, c.pushdown, c.captured, c.enabled), c.face);
}
INSTANTIATE_TEST_SUITE_P(Coolbutton, SkinFace,
                         testing::Values(FaceCase{"Idle", false, false, false, true, 0},
                                         FaceCase{"IdleDefault", true, false, false, true, 4},
                                         FaceCase{"HotDefault", true, false, true, true, 3},
                                         FaceCase{"PressedHot", false, true, true, true, 1},
                                         FaceCase{"DisabledDefault", true, false, false, false, 2},
                                         FaceCase{"DisabledPressed", false, true, true, false, 2}),
                         [](const auto& i) { return std::string(i.param.name); });

// ---- placement, focus and tooltip text ----

struct OriginCase {
    const char* name;
    int align;
    tagrect picrect;
    int x, y;
};
class PictureOrigin : public testing::TestWithParam<OriginCase> {};
TEST_P(PictureOrigin, CentresAcrossAndKeepsTheMarginFromItsEdge) {
    // Zero is the starting point because alignment 4 writes neither value, and that case expects
    // to find them unchanged.
    int x = 0, y = 0;
    uo_coolbutton::pictureOrigin(GetParam().align, GetParam().picrect, 16, x, y);
    EXPECT_EQ(x, GetParam().x);
    EXPECT_EQ(y, GetParam().y);
}
// The gap left by centring across the band doubles as the margin from the edge. On the right of
// 100 x 30 it is (30 - 16) / 2 = 7, so x = 100 - 16 - 7 = 77. At the bottom of 100 x 40 it is (100
// - 16) / 2 = 42, so y = 40 - 16 - 42 = -18, above the client. A band 13 high gives -3 / 2, which
// truncates to -1.
INSTANTIATE_TEST_SUITE_P(Coolbutton, PictureOrigin,
                         testing::Values(OriginCase{"LeftBand40High", 0, {0, 0, 16, 40}, 12, 12},
                                         OriginCase{"RightOn100x30", 2, {84, 0, 100, 30}, 77, 7},
                                         OriginCase{"TopBand", 1, {0, 0, 100, 16}, 42, 42},
                                         OriginCase{"BottomOn100x40", 3, {0, 24, 100, 40}, 42, -18},
                                         OriginCase{
                                             "NegativeMarginTruncatesTowardZero", 0, {0, 0, 16, 13}, -1, -1},
                                         OriginCase{"OtherAlignLeavesOrigin", 4, {0, 0, 100, 40}, 0, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Coolbutton, FocusRectangleIsThreePixelsIn) {
    EXPECT_EQ(uo_coolbutton::focusRect({0, 0, 100, 30}), (tagrect{3, 3, 97, 27}));
}

struct TipCase {
    const char* name;
    std::string tag;
    std::string expected;
};
class TipText : public testing::TestWithParam<TipCase> {};
// A Chinese character counts as two bytes here, whatever its length in the string itself, so 40 of
// them fill the 80 bytes exactly. After 79 letters one byte is left, too little for the next
// character, and the text stops at 79.
TEST_P(TipText, IsTheFirstEightyBytesInWholeCharacters) {
    EXPECT_EQ(uo_coolbutton::tipText(GetParam().tag), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Coolbutton, TipText,
                         testing::Values(TipCase{"Short", "保存", "保存"},
                                         TipCase{"LongAscii", std::string(100, 'a'), std::string(80, 'a')},
                                         TipCase{"NeverSplitsAChinese", std::string(79, 'a') + "车辆",
                                                 std::string(79, 'a')},
                                         TipCase{"FortyChineseFit",
                                                 [] {
                                                     std::string s;
                                                     // 41 characters are 82 bytes, one character over the
                                                     // limit.
                                                     for (int i = 0; i < 41; ++i) s += "车";
                                                     return s;
                                                 }(),
                                                 [] {
                                                     std::string s;
                                                     for (int i = 0; i < 40; ++i) s += "车";
                                                     return s;
                                                 }()},
                                         TipCase{"Empty", "", ""}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
