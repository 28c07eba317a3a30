// The report dialog base, through a small report that scripts the query and the print: the resize
// service and the banner, the window-wide keys, the query's end time and the row click.
#include <QTest>

#include <gtest/gtest.h>

#include "../search/shot.h"
#include "clerk_keys.h"
#include "register_search.h"
#include "register_tallydesk.h"
#include "w_diglog.h"
#include "window_fixture.h"

namespace {

using vt::test::drain;

// The rows come from the fixture, so this source needs no query. Header and rows are each 80 units
// high, which rowPoint relies on. The third header text has no column of its own name, which gives
// the click test a header object that sorts nothing.
const char* const kRows = R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=80 )
detail(height=80 )
table(column=(type=char(10) name=chepai dbname="chepai" )
 column=(type=char(20) name=xiangmu dbname="xiangmu" ) )
text(band=header name=chepai_t text="车牌号码" x="0" y="4" height="64" width="600" border="6" )
text(band=header name=xiangmu_t text="项目" x="620" y="4" height="64" width="900" border="6" )
text(band=header name=biaozhu text="备注" x="1540" y="4" height="64" width="400" )
column(band=detail id=1 name=chepai x="0" y="4" height="64" width="600" )
column(band=detail id=2 name=xiangmu x="620" y="4" height="64" width="900" )
)dw";

vt::DateTime dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return vt::DateTime(*vt::Date::make(y, mo, d), *vt::Time::make(h, mi, s));
}

// A report as the descendants write one: title, banner text, grid rows, and its parts of the query and
// the print.
class w_report_demo : public w_diglog {
  public:
    // One entry for each click of the query button, holding the range as the picker gave it at
    // that moment.
    std::vector<std::pair<vt::DateTime, vt::DateTime>> queries;
    int prints = 0;
    w_report_demo() {
        setClassName("w_report_demo");
        setTitle("保险到期查询");
        st_3->setText("保险到期查询");
        // Attached after the base constructor has run, so the base's own handler comes first and
        // this one reads the end time it has already brought up to date.
        uo_cb_1->on("clicked", [this](vt::Args&) {
            vt::DateTime start, end;
            uo_1->getdatetime(start, end);
            queries.emplace_back(start, end);
        });
        uo_cb_3->on("clicked", [this](vt::Args&) { ++prints; });
    }
};

class ReportDialog : public vt::test::WindowFixture {
  protected:
    // The clock is pinned before the dialog opens, and the grid is filled only afterwards.
    void SetUp() override {
        WindowFixture::SetUp();
        vt::setWorkstationClock(dt(2024, 2, 29, 9, 0, 0));
        register_search();
        register_tallydesk();
        vt::registerClass<w_report_demo>("w_report_demo");
        w = vt::Open("w_report_demo").as<w_report_demo>();
        ASSERT_NE(w, nullptr);
        std::string error;
        ASSERT_EQ(w->dw_1->create(kRows, &error), 1) << error;
        // Sixty rows are meant to overflow one page, since the paging test needs somewhere to
        // scroll.
        for (int i = 1; i <= 60; ++i) {
            // Row 0 appends, and the returned number is the new row that the two values go into.
            const long r = w->dw_1->insertRow(0);
            vt::test::setValueDirectly(w->dw_1, r, "chepai", vt::Value("辽A" + std::to_string(10000 + i)));
            vt::test::setValueDirectly(w->dw_1, r, "xiangmu",
                                       vt::Value(i % 2 ? std::string("交强险") : std::string("商业险")));
        }
        drain();
    }
    void TearDown() override {
        vt::setWorkstationClock(std::nullopt);
        WindowFixture::TearDown();
    }
    // The key goes to the grid's canvas and not to the window, so a function key counts as working
    // only if it gets from the grid to the dialog.
    void keyOnGrid(int qtKey) {
        QTest::keyClick(w->dw_1->canvas(), static_cast<Qt::Key>(qtKey));
        drain();
    }
    // Gives the middle of a row counted from 1, and holds only while the grid is scrolled to the
    // top. Row 5 gives 80 * 5 + 40 = 440 units, halfway between its edges at 400 and 480.
    QPoint rowPoint(long row) const {
        return QPoint(vt::unitsToPixelsX(100), vt::unitsToPixelsY(80 * static_cast<int>(row) + 40));
    }
    w_report_demo* w = nullptr;
};

TEST_F(ReportDialog, IsReachedByNameAndShowsItsFrame) {
    // The base opens beside the demo report, which shows that it can be opened by its own name
    // without a descendant.
    vt::Window* base = vt::Open("w_diglog").get();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->windowType(), vt::WindowType::Popup);
    EXPECT_EQ(w->uo_cb_1->buttontext, "[F4] 查询");
    EXPECT_EQ(w->uo_cb_3->buttontext, "[F5]打印");
    EXPECT_EQ(w->uo_cb_2->buttontext, "[ESC]退出");
    EXPECT_EQ(w->st_3->backColor(), 12632256);
    EXPECT_EQ(w->r_1->fillColor(), 12632256);
    EXPECT_EQ(w->p_1->width(), 1371) << "the banner bitmap is shown at its natural 300 x 50 pixels";
    EXPECT_EQ(w->dw_1->rowCount(), 60) << "the base never retrieves";
    keepScreenshot(*w, "w_diglog");
}

TEST_F(ReportDialog, ResizeSwitchAnswersOneZeroOrMinusOne) {
    // The empty optional stands for a null switch and is answered with -1. The calls after it
    // depend on their order: 1 means the state changed, 0 that it was already as asked.
    EXPECT_EQ(w->of_setresize(std::nullopt), -1);
    EXPECT_EQ(w->of_setresize(true), 0) << "open started it already";
    EXPECT_EQ(w->of_setresize(false), 1);
    EXPECT_EQ(w->of_setresize(false), 0);
    EXPECT_EQ(w->of_setresize(true), 1);
}

TEST_F(ReportDialog, WideningMovesTheButtonsStretchesGridAndBanner) {
    // Positions are noted before the resize, because the checks below compare distances moved and
    // not fixed places.
    const int cb1 = w->uo_cb_1->x(), cb2 = w->uo_cb_2->x(), cb3 = w->uo_cb_3->x();
    const int grid = w->dw_1->width(), buttonsY = w->uo_cb_1->y();
    const int picker = w->uo_1->x(), title = w->st_3->x();
    const int workspace = w->workspaceWidth();
    w->resize(w->width() + 300, w->height());
    drain();
    // The real gain is measured because widths round to whole pixels: at about 4.57 units a pixel,
    // 300 units is no whole number of pixels. The controls must then follow this measured gain
    // exactly.
    const int wider = w->workspaceWidth() - workspace;  // 300, give or take a pixel's worth of units
    ASSERT_NEAR(wider, 300, 5);
    EXPECT_EQ(w->uo_cb_1->x() - cb1, wider);
    EXPECT_EQ(w->uo_cb_2->x() - cb2, wider);
    EXPECT_EQ(w->uo_cb_3->x() - cb3, wider);
    EXPECT_EQ(w->uo_cb_1->y(), buttonsY);
    EXPECT_EQ(w->dw_1->width() - grid, wider);
    // Within a pixel: the controls keep their places in whole pixels.
    const int pixel = 5;
    EXPECT_NEAR(w->p_1->x() + w->p_1->width(), w->width(), pixel) << "the bitmap keeps to the right edge";
    // The rectangle is 100 units wider than the space the bitmap leaves.
    EXPECT_NEAR(w->r_1->width(), w->width() - w->p_1->width() + 100, pixel);
    EXPECT_NEAR(w->gb_2->width(), w->width(), pixel);
    EXPECT_EQ(w->uo_1->x(), picker);
    EXPECT_EQ(w->st_3->x(), title);
}

TEST_F(ReportDialog, QueryEndsPresetRangesNowAndKeepsACustomEnd) {
    vt::test::pickFrom(w->uo_1->ddlb_section, "本月");
    // The section was chosen at 9:00 and the query is clicked at 11:30. An end of 11:30 therefore
    // proves that the end is renewed at the click, while the start stays at the first of the
    // month.
    vt::setWorkstationClock(dt(2024, 2, 29, 11, 30, 0));
    vt::test::clickButton(w->uo_cb_1);
    ASSERT_EQ(w->queries.size(), 1u);
    EXPECT_EQ(w->queries[0].first, dt(2024, 2, 1));
    EXPECT_EQ(w->queries[0].second, dt(2024, 2, 29, 11, 30, 0)) << "the base's part runs first";
    vt::test::pickFrom(w->uo_1->ddlb_section, "自定义");
    vt::test::clickButton(w->uo_cb_1);
    // The clock still says 11:30, so an end of 23:59:59 shows that the custom end was not
    // replaced.
    EXPECT_EQ(w->queries[1].second, dt(2024, 2, 29, 23, 59, 59));
}

TEST_F(ReportDialog, FunctionKeysWorkWhileTheGridHasTheFocus) {
    w->dw_1->setFocus();
    keyOnGrid(Qt::Key_F4);
    EXPECT_EQ(w->queries.size(), 1u);
    keyOnGrid(Qt::Key_F5);
    EXPECT_EQ(w->prints, 1);
    // The first visible row is compared before and after, so the test does not depend on how many
    // rows fit on a page.
    const long first = vt::Long(w->dw_1->describe("DataWindow.FirstRowOnPage"));
    keyOnGrid(Qt::Key_PageDown);
    EXPECT_GT(vt::Long(w->dw_1->describe("DataWindow.FirstRowOnPage")), first);
    keyOnGrid(Qt::Key_PageUp);
    EXPECT_EQ(vt::Long(w->dw_1->describe("DataWindow.FirstRowOnPage")), first);
    // The reference turns invalid once the window is gone, whereas the plain pointer w would
    // dangle. Escape comes last because nothing may use w after it.
    vt::Ref<vt::Window> alive(w);
    keyOnGrid(Qt::Key_Escape);
    EXPECT_FALSE(alive.isValid()) << "Esc closes the window";
}

TEST_F(ReportDialog, PrintWithoutAScriptDoesNothingAndExitCloses) {
    vt::Ref<vt::Window> base = vt::Open("w_diglog");
    auto* d = base.as<w_diglog>();
    ASSERT_NE(d, nullptr);
    vt::test::reach(d->dw_1);
    // The base's print button has no report script attached, so F5 must leave the window open and
    // do nothing else that breaks it.
    vt::test::press(Qt::Key_F5);
    EXPECT_TRUE(base.isValid());
    // This click closes the window, so d must not be used afterwards; only the reference is asked.
    vt::test::clickButton(d->uo_cb_2);
    drain();
    EXPECT_FALSE(base.isValid());
}

TEST_F(ReportDialog, ARowClickSelectsThatRowAloneAndMakesItCurrent) {
    QTest::mouseClick(w->dw_1->canvas(), Qt::LeftButton, {}, rowPoint(2));
    QTest::mouseClick(w->dw_1->canvas(), Qt::LeftButton, {}, rowPoint(5));
    drain();
    // The search starts after the given row. From 0 it finds 5, so row 2 was deselected by the
    // second click; from 5 it finds nothing more.
    EXPECT_EQ(w->dw_1->getSelectedRow(0), 5);
    EXPECT_EQ(w->dw_1->getSelectedRow(5), 0);
    EXPECT_EQ(w->dw_1->getRow(), 5);
    // A header object that sorts nothing: the click reaches the window's script with row 0.
    QTest::mouseClick(w->dw_1->canvas(), Qt::LeftButton, {}, QPoint(vt::unitsToPixelsX(1600), 5));
    drain();
    EXPECT_EQ(w->dw_1->getSelectedRow(0), 5) << "a header click leaves the selection";
    EXPECT_EQ(w->dw_1->getRow(), 5);
}

TEST_F(ReportDialog, EnterMovesFromThePickerToTheQueryButton) {
    // The window is activated first, since keyboard focus in Qt belongs to the active window.
    vt::test::activate(*w);
    w->uo_1->ddlb_section->widget()->setFocus(Qt::MouseFocusReason);
    vt::test::pressEnter();
    vt::Control* now = w->focusedControl();
    ASSERT_NE(now, nullptr);
    // The focus may rest on the button object itself or on a control directly inside it, so both
    // are accepted.
    EXPECT_TRUE(now == w->uo_cb_1 || now->parentObject() == w->uo_cb_1)
        << now->name() << " of " << (now->parentObject() ? now->parentObject()->name() : "");
    EXPECT_TRUE(w->queries.empty()) << "Enter moves on; it does not query";
}

}  // namespace
