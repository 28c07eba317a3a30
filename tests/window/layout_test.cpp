// Layout units, colour values, the resize service, centring and label access keys.
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTextDocument>

#include <cmath>

#include "support.h"
#include "textfit/text_fit.h"

namespace vt::test {
namespace {

// Checks the arithmetic that places and sizes windows and controls, largely as tables of cases run
// through one test body, then the same rules on live windows. The conversions of units and colours
// and the centring sum are tested without a window. The resize service is first called directly on
// a form that is not opened, then driven by a real window's open and resize events. Tests that
// open windows register the class by name first and drain the event queue after opening. The last
// tests look at the QLabel behind a static text, to compare what is drawn with the text read back.
struct UnitCase {
    const char* name;
    int units;
    int pixelsX;
    int pixelsY;
};

class Units : public testing::TestWithParam<UnitCase> {};

// The two axes have different scales: the rows fit 7 pixels per 32 units across and 1 pixel per 4
// units down, rounded to the nearest pixel. For 3653 units that is 799.09 and 913.25, so 799 and
// 913; 5202 units down give 1300.5, which rounds up to 1301.
TEST_P(Units, ConvertPerAxisAndBack) {
    const UnitCase& c = GetParam();
    EXPECT_EQ(unitsToPixelsX(c.units), c.pixelsX);
    EXPECT_EQ(unitsToPixelsY(c.units), c.pixelsY);
    // The round trip starts from pixels because several unit values share one pixel: 9 units
    // become 2 pixels, and nothing in the 2 tells that it was 9. Only pixels to units and back can
    // be exact.
    EXPECT_EQ(unitsToPixelsX(pixelsToUnitsX(c.pixelsX)), c.pixelsX) << "no drift through a round trip";
    EXPECT_EQ(unitsToPixelsY(pixelsToUnitsY(c.pixelsY)), c.pixelsY);
}

INSTANTIATE_TEST_SUITE_P(Layout, Units,
                         testing::Values(UnitCase{"Zero", 0, 0, 0}, UnitCase{"Small", 9, 2, 2},
                                         UnitCase{"WideWindow", 3653, 799, 913},
                                         UnitCase{"Screen", 5202, 1138, 1301},
                                         UnitCase{"Negative", -64, -14, -16}),
                         [](const testing::TestParamInfo<UnitCase>& i) { return std::string(i.param.name); });

struct ColorCase {
    const char* name;
    long value;
    QColor color;
};

class Colors : public testing::TestWithParam<ColorCase> {};

// Red is the lowest byte, then green, then blue: 12639424 is 0xC0DCC0, so blue 192, green 220, red
// 192. The byte above them can select a system or transparent colour instead.
TEST_P(Colors, DecodeLongValues) {
    EXPECT_EQ(colorFromLong(GetParam().value), GetParam().color);
}

// A known high byte wins over the colour bytes below it: 79741120 is 67108864 plus 0xC0C0C0, yet
// it gives the same 240 grey as the bare 67108864. An unknown one is ignored: 33554431 is
// 0x01FFFFFF and reads as plain white.
INSTANTIATE_TEST_SUITE_P(
    Layout, Colors,
    testing::Values(ColorCase{"Red", 255, QColor(255, 0, 0)}, ColorCase{"Yellow", 65535, QColor(255, 255, 0)},
                    ColorCase{"LightGreenHeader", 12639424, QColor(192, 220, 192)},
                    ColorCase{"SystemInfoBackground", 134217728 + 24, QColor(255, 255, 225)},
                    ColorCase{"WindowText", 33554432, QColor(0, 0, 0)},
                    ColorCase{"ButtonFace", 67108864, QColor(240, 240, 240)},
                    ColorCase{"ButtonFaceWithRgb", 79741120, QColor(240, 240, 240)},
                    ColorCase{"WindowBackground", 1073741824, QColor(255, 255, 255)},
                    ColorCase{"Transparent", 553648127, QColor(Qt::transparent)},
                    ColorCase{"UnknownHighByteReadsRgb", 33554431, QColor(255, 255, 255)}),
    [](const testing::TestParamInfo<ColorCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------------------------------------

class w_grid_form : public Window {
  public:
    // The design geometry given in the constructor is what the expected values below are counted
    // from; changing it means recomputing the resize cases.
    StaticText* st_grid;
    CommandButton* cb_close;
    // Left out of every registration, as the control that must not move.
    StaticText* st_fixed;
    w_grid_form() {
        setClassName("w_grid_form");
        resize(2000, 1200);
        st_grid = add<StaticText>("st_grid", {20, 20, 1000, 600});
        cb_close = add<CommandButton>("cb_close", {1200, 800, 300, 100});
        st_fixed = add<StaticText>("st_fixed", {20, 800, 300, 100});
    }
};

struct ResizeCase {
    const char* name;
    // Percentages of the growth in width (moveX, growW) and in height (moveY, growH), not of the
    // control's own size.
    int moveX, moveY, growW, growH;
    Rect expected;  // st_grid after the work space grew by 400 x 200 over the reference
};

// Also the fixture of the plain TEST_F cases below, which may use the event helpers but must not
// call GetParam(): it has a value only in a TEST_P.
class ResizeService : public EventFixture, public testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizeService, MovesAndGrowsByPercentOfTheGrowth) {
    w_grid_form w;
    pfc_n_cst_resize r;
    const ResizeCase& c = GetParam();
    // The reference size has to be known before a resize can be turned into a growth; here it
    // equals the form's design size.
    ASSERT_EQ(r.of_setorigsize(2000, 1200), 1);
    ASSERT_EQ(r.of_register(w.st_grid, c.moveX, c.moveY, c.growW, c.growH), 1);
    // This call goes through the event by name and the later one through the method, so both ways
    // in are covered. The growth is 2400 - 2000 = 400 across and 1400 - 1200 = 200 down.
    r.triggerEvent("pfc_resize", {0, 2400, 1400});
    const Rect g = w.st_grid->geometry();
    EXPECT_EQ(g.x, c.expected.x);
    EXPECT_EQ(g.y, c.expected.y);
    EXPECT_EQ(g.width, c.expected.width);
    EXPECT_EQ(g.height, c.expected.height);
    EXPECT_EQ(w.st_fixed->x(), 20) << "unregistered controls stay";
    // Going back to the reference size must give exactly the design geometry, so a resize is
    // worked out from the registered place and not added to the previous result.
    r.pfc_resize(0, 2000, 1200);
    EXPECT_EQ(w.st_grid->geometry().width, 1000) << "shrinking back restores the design size";
    EXPECT_EQ(w.st_grid->geometry().x, 20);
}

// HalfAndHalf traced: x = 20 + 50% of 400 = 220 and width = 1000 + 50% of 400 = 1200, so the right
// edge follows the full growth of 400. Its shares add up to 100, the most an axis may have.
INSTANTIATE_TEST_SUITE_P(
    Layout, ResizeService,
    testing::Values(ResizeCase{"Grid", 0, 0, 100, 100, {20, 20, 1400, 800}},
                    ResizeCase{"BottomRightButton", 100, 100, 0, 0, {420, 220, 1000, 600}},
                    ResizeCase{"TopRightButton", 100, 0, 0, 0, {420, 20, 1000, 600}},
                    ResizeCase{"WideningBand", 0, 0, 100, 0, {20, 20, 1400, 600}},
                    ResizeCase{"HalfAndHalf", 50, 0, 50, 0, {220, 20, 1200, 600}}),
    [](const testing::TestParamInfo<ResizeCase>& i) { return std::string(i.param.name); });

TEST_F(ResizeService, MinimumSizeAndRefusedRegistrations) {
    w_grid_form w;
    pfc_n_cst_resize r;
    r.of_setorigsize(2000, 1200);
    r.of_setminsize(1800, 1200);
    EXPECT_EQ(r.of_register(nullptr, 0, 0, 100, 100), -1);
    // A share over 100 percent is refused by itself; the next call has two valid shares whose sum,
    // 120, is too much.
    EXPECT_EQ(r.of_register(w.cb_close, 101, 0, 0, 0), -1);
    EXPECT_EQ(r.of_register(w.cb_close, 60, 0, 60, 0), -1) << "moving and growing by more than the growth";
    ASSERT_EQ(r.of_register(w.cb_close, 100, 100, 0, 0), 1);
    // Both sides are below the minimum, so the service works with 1800 x 1200: x = 1200 + (1800 -
    // 2000) = 1000, and the height change is 0. Without the minimum the button would go to x 200
    // and y 600.
    r.pfc_resize(0, 1000, 1000);
    EXPECT_EQ(w.cb_close->x(), 1000) << "below the minimum width the control stops at the minimum's place";
    EXPECT_EQ(w.cb_close->y(), 800);
}

TEST_F(ResizeService, SharesOfTheGrowthRoundToTheNearestUnit) {
    w_grid_form w;
    pfc_n_cst_resize r;
    r.of_setorigsize(2000, 1200);
    ASSERT_EQ(r.of_register(w.st_grid, 50, 50, 50, 50), 1);
    // Halves round away from zero, 1.5 to 2 and 0.5 to 1. Position and size are rounded
    // separately, so the right edge of st_grid moves by 4 although the window grew by 3.
    r.pfc_resize(0, 2003, 1201);  // half of 3 and of 1
    EXPECT_EQ(w.st_grid->x(), 20 + 2);
    EXPECT_EQ(w.st_grid->y(), 20 + 1);
    EXPECT_EQ(w.st_grid->width(), 1000 + 2);
    // The growth is now -3 and -1, counted from 2000 x 1200 and not from the size just before;
    // -1.5 becomes -2 and -0.5 becomes -1.
    r.pfc_resize(0, 1997, 1199);
    EXPECT_EQ(w.st_grid->x(), 20 - 2) << "a shrink mirrors the growth";
    EXPECT_EQ(w.st_grid->height(), 600 - 1);
}

TEST_F(ResizeService, WindowResizeEventDrivesTheService) {
    struct w_resizing : w_grid_form {
        pfc_n_cst_resize inv_resize;
        w_resizing() {
            setClassName("w_resizing");
            on("open", [this](Args&) {
                // The reference is the work space as it is at open, not the size asked for in the
                // constructor, since the resize event is compared with it. Registration follows
                // once the reference stands.
                inv_resize.of_setorigsize(workspaceWidth(), workspaceHeight());
                inv_resize.of_register(st_grid, 0, 0, 100, 100);
            });
            // The event's three arguments are handed on in the order pfc_resize takes them, the
            // new width second and the new height third.
            on("resize", [this](Args& a) { inv_resize.pfc_resize(a.toLong(0), a.toLong(1), a.toLong(2)); });
        }
    };
    registerClass<w_resizing>("w_resizing");
    Window* w = Open("w_resizing").get();
    ASSERT_NE(w, nullptr);
    drain();
    // Read after the drain, so that resize events left over from opening are not counted as part
    // of the growth.
    const int before = w->workspaceWidth();
    // 640 units are exactly 140 pixels across (640 * 7 / 32), so no rounding blurs the comparison
    // below.
    w->resize(w->width() + 640, w->height());
    drain();
    EXPECT_EQ(w->workspaceWidth() - before, 640);
    EXPECT_EQ(dynamic_cast<w_resizing*>(w)->st_grid->width(), 1000 + 640);
}

// ---- centring ----

struct CenterCase {
    const char* name;
    Rect area;
    int width, height;
    // The share of the free space put before the window on each axis: 0.5 centres it, less puts it
    // nearer the left or top edge.
    double xFactor, yFactor;
    // With OversizeAtOne, an axis without free space is placed 1 past the area's origin; a window
    // exactly as wide as the area counts as such. With None, the offset may become negative.
    CenterClamp clamp;
    int x, y;
};

class Centring : public testing::TestWithParam<CenterCase> {};

// Each axis is the area's origin plus (area size - window size) * factor, with the fraction
// dropped toward zero: 1024 - 1027 = -3, halved is -1.5, which gives -1.
TEST_P(Centring, PlacesByFactorTruncatedAndClamped) {
    const CenterCase& c = GetParam();
    const CenterPoint p = centerTarget(c.area, c.width, c.height, c.xFactor, c.yFactor, c.clamp);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
}

// SecondScreenOrigin fixes the order of the steps: 198.72 is cut to 198 before the origin is
// added, giving -200 + 198 = -2. Cutting the sum -1.28 instead would give -1.
INSTANTIATE_TEST_SUITE_P(
    Layout, Centring,
    testing::Values(
        // 211.5 and 198.72 truncated: a little below the middle (184 would be the middle).
        CenterCase{
            "ScreenBelowTheMiddle", {0, 0, 1024, 768}, 601, 400, 0.5, 0.54, CenterClamp::None, 211, 198},
        CenterCase{"SheetAThirdDown", {0, 0, 1000, 600}, 400, 300, 0.5, 0.34, CenterClamp::None, 300, 102},
        CenterCase{
            "OversizeGoesNegative", {0, 0, 1024, 768}, 1025, 868, 0.5, 0.54, CenterClamp::None, 0, -54},
        CenterCase{
            "OversizeTruncatesTowardZero", {0, 0, 1024, 768}, 1027, 768, 0.5, 0.5, CenterClamp::None, -1, 0},
        CenterCase{"HalvesOfTheFreeSpace",
                   {0, 0, 3657, 2400},
                   1000,
                   1001,
                   0.5,
                   0.5,
                   CenterClamp::OversizeAtOne,
                   1328,
                   699},
        CenterCase{"AsWideAsTheAreaAtOne",
                   {0, 0, 3657, 2400},
                   3657,
                   800,
                   0.5,
                   0.5,
                   CenterClamp::OversizeAtOne,
                   1,
                   800},
        CenterCase{"HigherThanTheAreaAtOne",
                   {0, 0, 3657, 2400},
                   1657,
                   2401,
                   0.5,
                   0.5,
                   CenterClamp::OversizeAtOne,
                   1000,
                   1},
        CenterCase{
            "SecondScreenOrigin", {5000, -200, 1024, 768}, 601, 400, 0.5, 0.54, CenterClamp::None, 5211, -2},
        CenterCase{"OversizeAtOneFromTheOrigin",
                   {5000, 100, 1024, 768},
                   2000,
                   400,
                   0.5,
                   0.5,
                   CenterClamp::OversizeAtOne,
                   5001,
                   284}),
    [](const testing::TestParamInfo<CenterCase>& i) { return std::string(i.param.name); });

class w_center_frame : public Window {
  public:
    w_center_frame() {
        setClassName("w_center_frame");
        setWindowType(WindowType::MDIHelp);
        resize(4000, 3000);
    }
};

class w_center_sheet : public Window {
  public:
    w_center_sheet() {
        setClassName("w_center_sheet");
        resize(2000, 1200);
    }
};

TEST_F(ResizeService, WindowCenterUsesTheScreenOrTheFramesWorkSpace) {
    registerClass<w_grid_form>("w_grid_form");
    registerClass<w_center_frame>("w_center_frame");
    registerClass<w_center_sheet>("w_center_sheet");
    EXPECT_EQ(window_center(nullptr), -1);

    // Positions go through whole pixels (a move reads the window's place back): compare where it lands.
    const auto landsAt = [](Window* w, int x, int y) {
        // Two unit values within the same pixel count as the same place, so an expected value may
        // differ from the stored one by a rounding without failing.
        EXPECT_EQ(unitsToPixelsX(w->x()), unitsToPixelsX(x));
        EXPECT_EQ(unitsToPixelsY(w->y()), unitsToPixelsY(y));
    };
    Window* w = Open("w_grid_form").get();
    ASSERT_NE(w, nullptr);
    drain();
    EXPECT_EQ(window_center(w), 1);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The screen's geometry is in pixels and has to be converted before the window's size in units
    // can be taken from it.
    landsAt(w, pixelsToUnitsX(screen.x()) + (pixelsToUnitsX(screen.width()) - w->width()) / 2,
            pixelsToUnitsY(screen.y()) + (pixelsToUnitsY(screen.height()) - w->height()) / 2);

    Window* frame = Open("w_center_frame").get();
    ASSERT_NE(frame, nullptr);
    Window* sheet = OpenSheet("w_center_sheet", frame).get();
    ASSERT_NE(sheet, nullptr);
    drain();
    EXPECT_EQ(window_center(sheet), 1);
    // A sheet's position is counted from its frame's work space, so no origin is added, unlike the
    // screen case above.
    landsAt(sheet, (frame->workspaceWidth() - sheet->width()) / 2,
            (frame->workspaceHeight() - sheet->height()) / 2);

    // The same sheet a third of the way down its frame's work space, and an oversize one at negative x.
    EXPECT_EQ(centerWindow(sheet, CenterArea::ParentWorkspace, 0.5, 0.34, CenterClamp::None), 1);
    landsAt(sheet, (frame->workspaceWidth() - sheet->width()) / 2,
            (frame->workspaceHeight() - sheet->height()) * 34 / 100);
    // 100 units wider than the work space leaves -100 free, half of which is -50. Only the sign is
    // checked, as None must let the sheet start left of the frame.
    sheet->resize(frame->workspaceWidth() + 100, 1200);
    EXPECT_EQ(centerWindow(sheet, CenterArea::ParentWorkspace, 0.5, 0.34, CenterClamp::None), 1);
    EXPECT_LT(sheet->x(), 0);

    EXPECT_EQ(centerWindow(w, CenterArea::ParentWorkspace, 0.5, 0.5, CenterClamp::None), -1)
        << "a main window has no parent to centre in";
}

// Dialog labels name their access keys with "&": the label shows the key underlined, without the ampersand,
// and takes no more room than the bare text; the text read back keeps the ampersands.
struct AccessKeyCase {
    const char* text;
    const char* shown;
};

class StaticTextAccessKeys : public testing::TestWithParam<AccessKeyCase> {};

TEST_P(StaticTextAccessKeys, ShownWithoutTheAmpersand) {
    StaticText st;
    st.setText(GetParam().text);
    // Reading back gives the text as it was set, whichever form the label received for drawing.
    EXPECT_EQ(st.text(), GetParam().text);
    auto* label = qobject_cast<QLabel*>(st.widget());
    ASSERT_NE(label, nullptr);
    QTextDocument doc;
    // The label may hold either rich or plain text. Passing it through a document of the same kind
    // yields the characters a reader sees, with markup and escapes resolved.
    if (label->textFormat() == Qt::RichText)
        doc.setHtml(label->text());
    else
        doc.setPlainText(label->text());
    EXPECT_EQ(doc.toPlainText().toStdString(), GetParam().shown);
}

// A doubled ampersand stands for one real one. The "<b>" row makes sure that text looking like
// markup is shown literally and that its two blanks do not collapse into one, as they would in
// unescaped HTML.
INSTANTIATE_TEST_SUITE_P(Labels, StaticTextAccessKeys,
                         testing::Values(AccessKeyCase{"名称(&N)：", "名称(N)："},
                                         AccessKeyCase{"A && B", "A & B"},
                                         AccessKeyCase{"<b>&x</b>  y", "<b>x</b>  y"},
                                         AccessKeyCase{"第一行\n&第二行", "第一行\n第二行"},
                                         AccessKeyCase{"无键", "无键"}));

// A static text too wide for its box is drawn smaller only down to four fifths of its design's size; past
// that it is cut with "…" at the size its height takes, and its tooltip where the pointer rests shows it
// whole. Widened, it shows whole and has no tooltip.
TEST(StaticTextFit, ATextTooWideIsCutWithAnEllipsisAndShowsWholeWherePointerRests) {
    const QString address = QStringLiteral("湖南省长沙市芙蓉区五一大道100号");
    StaticText st;
    st.setFont("宋体", -9);
    st.setText(address.toStdString());
    auto* label = qobject_cast<QLabel*>(st.widget());
    ASSERT_NE(label, nullptr);
    st.resize(pixelsToUnitsX(1000), 64);  // wide enough: the label shows its design's size
    label->show();                        // a label on the screen is fitted as it is sized
    drain();
    // Measured while the box is wide, since the label's font may shrink later; the sizes below are
    // all compared with this one.
    const int design = QFontInfo(label->font()).pixelSize();
    const int whole = QFontMetrics(label->font(), label).horizontalAdvance(address);
    QFont least = label->font();
    least.setPixelSize(textfit::smallestPixels(design));
    // Rounded up, because a box narrower than the fractional width could not hold the whole text.
    const int atLeast = int(std::ceil(QFontMetricsF(least, label).horizontalAdvance(address)));
    // As wide as it needs, as wide as it is at the least size, and half as wide: whole at its size, whole
    // smaller, cut.
    const struct {
        int width;  // pixels
        bool cut;
        // Whether the font keeps its design size. The cut case expects true: once shrinking cannot
        // save the text, it is cut at full size and not at the least size.
        bool atDesign;
    } cases[] = {{whole + 4, false, true},
                 {atLeast + 4, false, false},
                 {whole / 2, true, true},
                 {whole + 4, false, true}};
    // One label goes through the cases in order, so the last, as wide as the first, shows that a
    // cut text recovers when widened.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        st.resize(pixelsToUnitsX(c.width), 64);
        drain();
        EXPECT_GE(QFontInfo(label->font()).pixelSize(), textfit::smallestPixels(design));
        // U+2026 is the single "…" character, which the address itself does not contain.
        const bool cut = label->text().endsWith(QChar(0x2026));
        EXPECT_EQ(cut, c.cut) << label->text().toStdString();
        EXPECT_EQ(QFontInfo(label->font()).pixelSize() == design, c.atDesign);
        EXPECT_LE(QFontMetrics(label->font(), label).horizontalAdvance(label->text()), label->width());
        EXPECT_EQ(label->toolTip(), cut ? address : QString());
        if (cut) {
            // Without its last character, the ellipsis, the shown text must be the beginning of
            // the address, so the cut falls at the end and not in the middle.
            EXPECT_TRUE(address.startsWith(label->text().chopped(1)));
        }
        EXPECT_EQ(st.text(), address.toStdString());
    }
}

}  // namespace
}  // namespace vt::test
