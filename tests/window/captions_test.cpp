// Group titles and button captions as the clerk sees them in the window, in the Chinese family of the run
// (the program runs once under each family, scripts/test-faces.sh).
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>

#include "support.h"
#include "test_faces.h"
#include "text_ink.h"

namespace vt::test {
namespace {

using text_ink_detail::darkening;
using text_ink_detail::plainSpan;
using text_ink_detail::textDarkening;

// The ink of one line of `text` in `font` and `colour` on `ground`, drawn whole.
QImage inkAlone(const QString& text, const QFont& font, const QColor& colour, const QColor& ground,
                QPaintDevice* like) {
    QImage withText(QSize(QFontMetrics(font).horizontalAdvance(text) + 40, 3 * QFontMetrics(font).height()),
                    QImage::Format_RGB32);
    withText.fill(ground);
    QImage withoutText = withText.copy();
    QPainter p(&withText);
    p.setPen(colour);
    QTextLayout layout(text, font, like);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    layout.draw(&p, QPointF(20, QFontMetrics(font).height()));
    p.end();
    return darkening(withText, withoutText);
}

struct TitleCase {
    const char* window;
    Rect box;
    const char* face;
    int points;  // 0: the window's font
    Rect below;  // the control the design sets at the top of the frame
};

class GroupTitles : public EventFixture, public testing::WithParamInterface<TitleCase> {};

// The title shows whole where the window shows it: its ink as in a line of its own, none of it cut at the
// foot by the style's label or covered by the control at the frame's top.
TEST_P(GroupTitles, ShowWholeOverTheControlAtTheFramesTop) {
    const TitleCase& c = GetParam();
    SCOPED_TRACE(std::string(c.window) + ", faces: " + testFace().name.toStdString());
    Window w;
    w.resize(4800, 2400);
    auto* below = w.add<SingleLineEdit>("dw_1", c.below);  // created first: it lies over the frame
    auto* gb = w.add<GroupBox>("gb_1", c.box);
    gb->setText("车辆基本信息");
    if (c.points) gb->setFont(c.face, -c.points);
    gb->setTextColor(RGB(0, 0, 128));
    w.widget()->show();
    drain();
    ASSERT_TRUE(below->widget()->geometry().intersects(gb->widget()->geometry()));
    auto* box = qobject_cast<QGroupBox*>(gb->widget());
    ASSERT_NE(box, nullptr);
    const QImage seen = textDarkening(box, w.widget());
    const QImage whole = inkAlone(box->title(), box->font(), box->palette().color(QPalette::WindowText),
                                  box->palette().color(QPalette::Window), box);
    const QRect a = plainSpan(seen);
    const QRect b = plainSpan(whole);
    EXPECT_EQ(a.size(), b.size()) << "the title shows " << a.width() << "x" << a.height() << " of its "
                                  << b.width() << "x" << b.height() << " ink";
    EXPECT_GE(a.top(), 0);
}

// The group titles of the windows that hold a vehicle's card (车辆基本信息) and the arrears entry of
// 补交收费欠款 (补交欠款信息录入 stands in the same place of its frame).
INSTANTIATE_TEST_SUITE_P(
    Windows, GroupTitles,
    testing::Values(TitleCase{"w_qiankuan_add gb_1", {40, 400, 4680, 900}, "宋体", 10, {60, 460, 4650, 820}},
                    TitleCase{
                        "w_qiankuan_add gb_2", {40, 1310, 4680, 900}, "宋体", 10, {70, 1370, 4620, 640}},
                    TitleCase{"w_dueroll_add gb_1", {18, 280, 4823, 568}, "Arial", 9, {50, 356, 4704, 460}},
                    TitleCase{"w_shoukuan_add gb_1", {23, 316, 4709, 508}, "宋体", 9, {50, 384, 4663, 420}},
                    TitleCase{"schedule gb_1", {30, 260, 4700, 720}, "宋体", 10, {60, 320, 4640, 640}},
                    TitleCase{"owner loan gb_1", {20, 310, 4700, 540}, "", 0, {40, 370, 4660, 460}}));

struct ArrowCase {
    const char* where;
    const char* caption;
    int points;  // the design's font, 宋体
    bool pointsUp, pointsDown, pointsLeft, pointsRight;
};

class ArrowCaptions : public EventFixture, public testing::WithParamInterface<ArrowCase> {};

// A step button's triangle reads as a triangle of its button's size in every family: its ink fills a good
// part of the face, and narrows towards where it points.
TEST_P(ArrowCaptions, ReadAsATriangleOfTheButtonsSize) {
    const ArrowCase& c = GetParam();
    SCOPED_TRACE(std::string(c.where) + " " + c.caption + ", faces: " + testFace().name.toStdString());
    Window w;
    w.resize(800, 400);
    auto* b = w.add<CommandButton>("cb_1", {40, 40, 73, 52});
    b->setText(c.caption);
    b->setFont("宋体", -c.points);
    w.widget()->show();
    drain();
    QWidget* button = b->widget();
    const QImage ink = textDarkening(button, w.widget());
    const QRect span = plainSpan(ink);
    ASSERT_FALSE(span.isEmpty()) << "no caption drawn";
    const int side = std::min(button->width(), button->height());
    // Along its base the triangle spans half the face or more, and it is half as high as wide.
    const int base = c.pointsUp || c.pointsDown ? span.width() : span.height();
    const int height = c.pointsUp || c.pointsDown ? span.height() : span.width();
    EXPECT_GE(2 * base + 2, side) << "a caption of " << span.width() << "x" << span.height()
                                  << " in a button of " << button->width() << "x" << button->height();
    EXPECT_GE(2 * height + 2, base);
    // Narrow where it points, wide at its base.
    const auto inkAcross = [&](int at) {
        int n = 0;
        for (int i = 0; i < (c.pointsUp || c.pointsDown ? ink.width() : ink.height()); ++i) {
            const QPoint pt = c.pointsUp || c.pointsDown ? QPoint(i, at) : QPoint(at, i);
            if (qGray(ink.pixel(pt)) >= 64) ++n;
        }
        return n;
    };
    const int first = c.pointsUp || c.pointsDown ? span.top() + 1 : span.left() + 1;
    const int last = c.pointsUp || c.pointsDown ? span.bottom() - 1 : span.right() - 1;
    const bool pointsToStart = c.pointsUp || c.pointsLeft;
    EXPECT_LT(inkAcross(pointsToStart ? first : last), inkAcross(pointsToStart ? last : first));
}

// The period buttons of the voucher forms and of the dues desk, and the period search of the insurance
// reminders: the design's button of 73 x 52 units, its caption in 宋体 of 5 or 9 points.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ArrowCaptions,
    testing::Values(ArrowCase{"w_shoukuan_add cb_9", "▲", 5, true, false, false, false},
                    ArrowCase{"w_shoukuan_add cb_8", "▼", 5, false, true, false, false},
                    ArrowCase{"w_dueroll_add_shoufei cb_7", "▲", 9, true, false, false, false},
                    ArrowCase{"w_dueroll_add_shoufei cb_6", "▼", 9, false, true, false, false},
                    ArrowCase{"a left step", "◄", 9, false, false, true, false},
                    ArrowCase{"a right step", "►", 9, false, false, false, true}));

}  // namespace
}  // namespace vt::test
