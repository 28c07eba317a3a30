// A demonstration window (tests only) with a data-window control in each presentation: free-form,
// tabular, grid and group. Rendered off screen; set VANTOREL_SCREENSHOT to a file name to keep the picture:
//     VANTOREL_SCREENSHOT=/tmp/dw.png build-dwc/tests/dwcontrol/dwcontrol_test
//     --gtest_filter='DataWindowDemo.*'
// and under a virtual X server, with the desktop's own style:
//     QT_QPA_PLATFORM=xcb xvfb-run -a env VANTOREL_SCREENSHOT=/tmp/dw.png
//     build-dwc/tests/dwcontrol/dwcontrol_test --gtest_filter='DataWindowDemo.*'   (one command line)
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "dwcontrol/datawindow_control.h"
#include "window/window.h"

namespace vt::test {
namespace {

// All four layouts share this table, and their controls bind to it by position: id=1 is chepai,
// id=3 is jine, id=5 is bz. Inserting or reordering a column here shifts every id in the layouts
// below. The values list pairs a display text with its stored data, so a row holding "1" in zt
// shows 正常.
const char* const kTable = R"dw(table(column=(type=char(20) name=chepai dbname="chepai")
 column=(type=char(20) name=chezhu dbname="chezhu")
 column=(type=decimal(2) name=jine dbname="jine")
 column=(type=char(1) name=zt dbname="zt" values="正常~t1/停用~t0/")
 column=(type=char(1) name=bz dbname="bz"))
)dw";

// The first literal is wrapped in std::string because two plain character pointers cannot be
// joined with +; the other layouts do the same. The rectangle spans 1250 to 1550 across and 20 to
// 350 down, and the pixel test samples its fill.
std::string freeform() {
    return std::string(R"dw(release 6; datawindow(units=0 color=15793151 processing=0)
header(height=0) detail(height=420 color="536870912") summary(height=0) footer(height=0)
)dw") + kTable +
           R"dw(
text(band=detail name=chepai_t text="车牌号码:" x="40" y="20" width="400" height="64" alignment="1")
column(band=detail id=1 name=chepai tabsequence=10 x="460" y="20" width="700" height="64" border="5" background.mode="2" background.color="16777215")
text(band=detail name=chezhu_t text="车主姓名:" x="40" y="110" width="400" height="64" alignment="1")
column(band=detail id=2 name=chezhu tabsequence=20 x="460" y="110" width="700" height="64" border="5" background.mode="2" background.color="16777215")
text(band=detail name=zt_t text="状态:" x="40" y="200" width="400" height="64" alignment="1")
column(band=detail id=4 name=zt tabsequence=30 x="460" y="200" width="700" height="64" radiobuttons.columns=2)
column(band=detail id=5 name=bz tabsequence=40 x="460" y="290" width="700" height="64" checkbox.text="已作废" checkbox.on="Y" checkbox.off="N")
rectangle(band=detail name=r_1 x="1250" y="20" width="300" height="330" pen.color="8421504" brush.color="12639424")
)dw";
}

// Text after ~t in a colour is an expression evaluated per row, and the number before it is the
// default. Rows 2 and 4 get the tinted background, and jine turns to colour 255 above 100, which
// here means 1200 and 240.75.
std::string tabular() {
    return std::string(R"dw(release 6; datawindow(units=0 color=16777215 processing=0)
header(height=76 color="12639424") detail(height=72 color="16777215~tif(mod(getrow(),2)=0,rgb(235,245,255),16777215)")
summary(height=72) footer(height=0)
)dw") + kTable +
           R"dw(
text(band=header name=chepai_t text="车牌" x="20" y="6" width="500" height="64" alignment="2")
text(band=header name=chezhu_t text="车主" x="540" y="6" width="500" height="64" alignment="2")
text(band=header name=jine_t text="金额" x="1060" y="6" width="500" height="64" alignment="2")
column(band=detail id=1 name=chepai tabsequence=10 x="20" y="4" width="500" height="64")
column(band=detail id=2 name=chezhu tabsequence=20 x="540" y="4" width="500" height="64")
column(band=detail id=3 name=jine tabsequence=30 x="1060" y="4" width="500" height="64" format="#,##0.00" alignment="1" color="0~tif(jine>100,255,0)")
line(band=header name=l_1 x1="0" y1="72" x2="1600" y2="72" pen.color="0")
text(band=summary name=t_total text="合计" x="540" y="4" width="500" height="64" alignment="1")
compute(band=summary name=c_total expression="sum(jine for all)" format="#,##0.00" x="1060" y="4" width="500" height="64" alignment="1")
)dw";
}

// The columns adjoin without gaps and end at 1400 units, while the control is 1700 wide. The strip
// left over shows bare band colour, which the pixel test relies on.
std::string grid() {
    return std::string(R"dw(release 6; datawindow(units=0 color=16777215 processing=1)
header(height=76 color="12632256") detail(height=72) summary(height=0) footer(height=0)
)dw") + kTable +
           R"dw(
text(band=header name=chepai_t text="车牌" x="0" y="6" width="500" height="64" alignment="2")
text(band=header name=chezhu_t text="车主" x="500" y="6" width="500" height="64" alignment="2")
text(band=header name=zt_t text="状态" x="1000" y="6" width="400" height="64" alignment="2")
column(band=detail id=1 name=chepai tabsequence=10 x="0" y="4" width="500" height="64")
column(band=detail id=2 name=chezhu tabsequence=20 x="500" y="4" width="500" height="64")
column(band=detail id=4 name=zt tabsequence=30 x="1000" y="4" width="400" height="64" ddlb.allowedit=no)
)dw";
}

// Group 1 breaks whenever zt changes from one row to the next, so the rows must be sorted by zt
// for each value to form a single group with one trailer sum.
std::string grouped() {
    return std::string(R"dw(release 6; datawindow(units=0 color=16777215 processing=0)
header(height=76 color="12639424") detail(height=72) summary(height=0) footer(height=0)
)dw") + kTable +
           R"dw(
group(level=1 header.height=72 trailer.height=72 by=("zt") header.color="15793151")
text(band=header name=chepai_t text="车牌" x="20" y="6" width="500" height="64")
text(band=header name=jine_t text="金额" x="540" y="6" width="500" height="64" alignment="1")
column(band=header.1 id=4 name=zt x="20" y="4" width="500" height="64" font.weight="700")
column(band=detail id=1 name=chepai tabsequence=10 x="20" y="4" width="500" height="64")
column(band=detail id=3 name=jine tabsequence=20 x="540" y="4" width="500" height="64" format="#,##0.00" alignment="1")
compute(band=trailer.1 name=c_sum expression="sum(jine for group 1)" format="#,##0.00" x="540" y="4" width="500" height="64" alignment="1")
)dw";
}

// Holds the four controls and fills them in its constructor, so the window is complete as soon as
// it has been opened. The pointers are public for the test to reach.
class w_dw_demo : public Window {
  public:
    DataWindow* dw_free;
    DataWindow* dw_tab;
    DataWindow* dw_grid;
    DataWindow* dw_group;

    w_dw_demo() {
        setClassName("w_dw_demo");
        setTitle("数据窗口演示");
        // In window units: the right-hand controls end at 3600 and the lowest at 2300, so
        // everything fits with 100 to spare. Moving a control may require a larger size.
        resize(3700, 2400);
        dw_free = add<DataWindow>("dw_free", {40, 40, 1700, 480});
        dw_tab = add<DataWindow>("dw_tab", {1800, 40, 1800, 1000});
        dw_grid = add<DataWindow>("dw_grid", {40, 600, 1700, 900});
        dw_group = add<DataWindow>("dw_group", {1800, 1100, 1800, 1200});
        // The layout comes before any data, because it defines the columns that setItem names.
        dw_free->create(freeform());
        dw_tab->create(tabular());
        dw_grid->create(grid());
        dw_group->create(grouped());
        const char* rows[][4] = {{"苏A12345", "王建国", "88.50", "1"},
                                 {"苏A67890", "李秀英", "1200", "1"},
                                 {"苏B00321", "张伟", "36", "0"},
                                 {"苏C55555", "陈静", "240.75", "1"},
                                 {"苏E11111", "刘洋", "0", "0"}};
        for (DataWindow* dw : {dw_free, dw_tab, dw_grid, dw_group}) {
            for (auto& r : rows) {
                // Row 0 means append, and the returned number is the new row's, which the setItem
                // calls need.
                const long row = dw->insertRow(0);
                dw->setItem(row, "chepai", r[0]);
                dw->setItem(row, "chezhu", r[1]);
                // The amounts are listed as text but jine is a decimal column, so they are
                // converted first.
                dw->setItem(row, "jine", Value(Dec(r[2])));
                dw->setItem(row, "zt", r[3]);
                dw->setItem(row, "bz", "N");
            }
        }
        // As inserted, zt runs 1, 1, 0, 1, 0, which would break into four groups. Sorted
        // descending it gives two: three rows summing to 1,529.25, then two summing to 36.00.
        dw_group->setSort("zt D, chepai A");
        dw_group->sort();
        dw_grid->selectRow(2, true);
    }
};

class DataWindowDemo : public testing::Test {
  protected:
    void SetUp() override {
        // The class registry is shared across tests, so it is emptied before registering; Open
        // then finds the class by its name.
        classes().clear();
        registerClass<w_dw_demo>("w_dw_demo");
        w_ = Open("w_dw_demo").as<w_dw_demo>();
        ASSERT_NE(w_, nullptr);
        // Geometry and pixels are only read once the window is exposed. A fatal failure here skips
        // the test body, though TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w_->widget()));
    }
    void TearDown() override {
        closeAllWindows();
        // Lets events queued by the closing windows run before the next test starts.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    w_dw_demo* w_ = nullptr;
};

TEST_F(DataWindowDemo, EachPresentationRendersAtItsPlace) {
    for (Control* c : w_->controls()) {
        EXPECT_EQ(c->typeOf(), ControlKind::DataWindow);
        EXPECT_EQ(kindName(c->typeOf()), "datawindow!");
        // Each edge is converted from units to pixels on its own, matching how the control must be
        // placed.
        const QRect expected(unitsToPixelsX(c->x()), unitsToPixelsY(c->y()), unitsToPixelsX(c->width()),
                             unitsToPixelsY(c->height()));
        EXPECT_EQ(c->widget()->geometry(), expected) << c->name();
    }
    EXPECT_EQ(w_->control<DataWindow>("dw_grid"), w_->dw_grid);
    // 88.50 + 1200 + 36 + 240.75 + 0 = 1565.25, formatted with a thousands separator.
    EXPECT_EQ(w_->dw_tab->renderer().displayText(*w_->dw_tab->renderer().object("c_total"), 5), "1,565.25");

    const QImage image = w_->widget()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    const qreal dpr = image.devicePixelRatio();
    // Takes a point in the control's canvas, maps it to the window, then scales it to image
    // pixels: at a ratio of 2, window point (10, 20) is read at (20, 40).
    auto at = [&](DataWindow* dw, QPoint inCanvas) {
        const QPoint p = dw->canvas()->mapTo(w_->widget(), inCanvas);
        return image.pixelColor(QPoint(int(p.x() * dpr), int(p.y() * dpr)));
    };
    // Header colours, the grid's selected row, the group header colour.
    EXPECT_EQ(at(w_->dw_grid, {unitsToPixelsX(1500), 3}), QColor(192, 192, 192));
    // The header is 76 units or 19 px high and each row 72 units or 18 px, so 19 + 18 + 9 is the
    // middle of row 2, the selected one. At 1450 units the point lies right of the last column,
    // clear of text.
    EXPECT_EQ(at(w_->dw_grid, {unitsToPixelsX(1450), 19 + 18 + 9}), QColor(0, 0, 128));
    EXPECT_EQ(at(w_->dw_tab, {unitsToPixelsX(1700), 3}), colorFromLong(12639424));
    // Nine pixels below the 19 px page header is the middle of the first group header, right of
    // its zt text.
    EXPECT_EQ(at(w_->dw_group, {unitsToPixelsX(1300), 19 + 9}), colorFromLong(15793151));
    EXPECT_EQ(at(w_->dw_free, {unitsToPixelsX(1400), unitsToPixelsY(200)}), colorFromLong(12639424));
    // The colour checks above are non-fatal, so the picture is still written when one of them
    // fails.
    if (const QByteArray path = qgetenv("VANTOREL_SCREENSHOT"); !path.isEmpty()) {
        EXPECT_TRUE(image.save(QString::fromLocal8Bit(path)));
    }
}

}  // namespace
}  // namespace vt::test
