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

// The period step buttons (73 x 52 units, in 宋体) of 收款凭证录入 (5 points) and of the dues desk (9 points)
// show their arrow on their face at its design size: as in a button large enough for any caption.
TEST_F(EventFixture, StepButtonsShowTheirArrowAtItsDesignSize) {
    SCOPED_TRACE("faces: " + testFace().name.toStdString());
    for (int points : {5, 9})
        for (const char* arrow : {"▲", "▼"}) {
            SCOPED_TRACE(std::string(arrow) + " at " + std::to_string(points) + " points");
            Window w;
            w.resize(2000, 1200);
            auto* small = w.add<CommandButton>("cb_1", {100, 100, 73, 52});
            auto* large = w.add<CommandButton>("cb_2", {400, 100, 73 + 800, 52 + 800});
            for (CommandButton* cb : {small, large}) {
                cb->setText(arrow);
                cb->setFont("宋体", -points);
            }
            w.widget()->show();
            drain();
            const QRect a = plainSpan(textDarkening(small->widget(), w.widget()));
            const QRect b = plainSpan(textDarkening(large->widget(), w.widget()));
            // A pixel of difference where the arrow stands at another fraction of a pixel.
            EXPECT_GE(a.width(), b.width() - 1) << "the arrow shows " << a.width() << "x" << a.height()
                                                << " of its " << b.width() << "x" << b.height() << " ink";
            EXPECT_GE(a.height(), b.height() - 1) << "the arrow shows " << a.width() << "x" << a.height()
                                                  << " of its " << b.width() << "x" << b.height() << " ink";
        }
}

}  // namespace
}  // namespace vt::test
