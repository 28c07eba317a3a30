// Header-click sorting of uo_gridsort: press and release on header texts, the arrow, the toggle.
#include <QTest>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "register_search.h"
#include "text_device.h"
#include "uo_gridsort.h"
#include "window_fixture.h"

namespace {

using vt::test::drain;

// Two columns and three header texts. a_t and b_t are a column name plus "_t"; title has no column
// behind it. The sortable headers start with border 6, so a press that changes the border can be
// seen. Their x ranges, 0 to 400, 420 to 820 and 840 to 1240, decide which text an x passed to
// header() falls on.
const char* const kGrid = R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=80 )
detail(height=80 )
table(column=(type=char(10) name=a dbname="a" )
 column=(type=long name=b dbname="b" ) )
text(band=header name=a_t text="甲" x="0" y="4" height="64" width="400" border="6" )
text(band=header name=b_t text="乙" x="420" y="4" height="64" width="400" border="6" )
text(band=header name=title text="标题" x="840" y="4" height="64" width="400" )
column(band=detail id=1 name=a x="0" y="4" height="64" width="400" )
column(band=detail id=2 name=b x="420" y="4" height="64" width="400" )
)dw";

// Hosts the grid under test and logs the rowfocuschanged events that it raises.
class w_grid : public vt::Window {
  public:
    uo_gridsort* dw_1;
    // Argument 0 of each rowfocuschanged event, in order of arrival. Tests clear it before the
    // click they look at, so that earlier events do not count.
    std::vector<long> focusRows;
    w_grid() {
        setClassName("w_grid");
        resize(2000, 1000);
        dw_1 = add<uo_gridsort>("dw_1", {0, 0, 1800, 800});
        dw_1->on("rowfocuschanged", [this](vt::Args& a) { focusRows.push_back(a.toLong(0)); });
    }
};

// Gives each test a fresh window with three unsorted rows. The mouse helpers take canvas pixels,
// while header() and detailRow1() convert from layout units, so tests can speak in the coordinates
// of kGrid.
class GridSort : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        register_search();
        vt::registerClass<w_grid>("w_grid");
        vt::Open("w_grid");
        w = vt::openInstance<w_grid>("w_grid");
        // Must come before the next line, which reads dw_1 through w.
        ASSERT_NE(w, nullptr);
        g = w->dw_1;
        std::string error;
        ASSERT_EQ(g->create(kGrid, &error), 1) << error;
        // Unsorted in both columns: a reads "bca" and b reads "213". An untouched grid therefore
        // differs from one sorted ascending or descending by a ("abc", "cba") or ascending by b
        // ("123").
        const char* rows[][2] = {{"b", "2"}, {"c", "1"}, {"a", "3"}};
        for (auto& r : rows) {
            // Row 0 appends; the returned number is the new row, which the setItem calls need.
            const long n = g->insertRow(0);
            g->setItem(n, "a", vt::Value(r[0]));
            g->setItem(n, "b", vt::Value(vt::Long(r[1])));
        }
        drain();
    }
    // A point in the header band over the object of that layout-unit x (pixels of the canvas).
    QPoint header(int unitsX) const { return QPoint(vt::unitsToPixelsX(unitsX), vt::unitsToPixelsY(30)); }
    // The header is 80 units high, so y 120 is 40 units into the first detail row.
    QPoint detailRow1() const { return QPoint(vt::unitsToPixelsX(100), vt::unitsToPixelsY(120)); }
    // The mouse events go to the canvas, the widget that shows the data, and not to the control
    // itself. Press and release are separate so that a test can look at the state between them or
    // release somewhere else.
    void press(QPoint p) { QTest::mousePress(g->canvas(), Qt::LeftButton, {}, p); }
    void release(QPoint p) { QTest::mouseRelease(g->canvas(), Qt::LeftButton, {}, p); }
    void click(QPoint p) {
        press(p);
        release(p);
    }
    // Joins the values from the first row to the last, so one string shows the current row order.
    // Rows count from 1.
    std::string column(const char* name) {
        std::string s;
        for (long r = 1; r <= g->rowCount(); ++r) s += g->getItem(r, name).toString();
        return s;
    }
    // Counts the arrow objects by their "_zub" name part in the object list. Each search starts
    // one past the last hit, or the loop would find the same one forever.
    int arrows() {
        int n = 0;
        const std::string objects = g->describe("DataWindow.Objects");
        for (size_t at = objects.find("_zub"); at != std::string::npos; at = objects.find("_zub", at + 1))
            ++n;
        return n;
    }
    w_grid* w = nullptr;
    uo_gridsort* g = nullptr;
};

// The clicks build on each other: the direction each one gives depends on the column and direction
// of the sort before it, so their order matters.
TEST_F(GridSort, ClicksToggleAndMoveTheArrow) {
    click(header(100));
    EXPECT_EQ(column("a"), "abc");
    // "5" and "6" are the Webdings characters for the up and down triangles: "5" marks ascending,
    // "6" descending.
    EXPECT_EQ(g->describe("a_t_zub.text"), "5");
    EXPECT_EQ(g->describe("a_t_zub.font.face"), "Webdings");
    // x and height are those of a_t, the header that was clicked.
    EXPECT_EQ(g->describe("a_t_zub.x"), "0");
    EXPECT_EQ(g->describe("a_t_zub.height"), "64");
    click(header(100));
    EXPECT_EQ(column("a"), "cba");
    EXPECT_EQ(g->describe("a_t_zub.text"), "6");
    // x 5 falls on the arrow that now lies over the left end of a_t. The click must still count
    // for column a, here turning descending back to ascending.
    click(header(5));  // on the arrow itself
    EXPECT_EQ(column("a"), "abc");
    EXPECT_EQ(arrows(), 1);

    // Another column starts ascending and takes the arrow; back to the first: ascending again.
    click(header(600));
    EXPECT_EQ(column("b"), "123");
    // describe answers "!" for an object that does not exist, so the old arrow is removed and not
    // just hidden.
    EXPECT_EQ(g->describe("a_t_zub.text"), "!");
    EXPECT_EQ(g->describe("b_t_zub.text"), "5");
    click(header(100));
    EXPECT_EQ(column("a"), "abc");
    EXPECT_EQ(g->i_str_sort, "A");
    EXPECT_EQ(arrows(), 1);
    // Each sort calls rowfocuschanged with the current row.
    w->focusRows.clear();
    click(header(600));
    // Stops the test here if no event came, since back() needs a non-empty vector.
    ASSERT_FALSE(w->focusRows.empty());
    EXPECT_EQ(w->focusRows.back(), g->getRow());
    EXPECT_EQ(g->describe("a_t.border"), "6");
}

// The press alone only sets the flag and lowers the border from 6 to 5; sorting waits for a
// release on the header. A release over the detail band restores both and leaves the rows in
// inserted order.
TEST_F(GridSort, PressLowersAndReleaseElsewhereDoesNotSort) {
    press(header(100));
    EXPECT_EQ(g->i_str_flag, "1");
    EXPECT_EQ(g->describe("a_t.border"), "5");
    release(detailRow1());
    EXPECT_EQ(g->i_str_flag, "0");
    EXPECT_EQ(g->describe("a_t.border"), "6");
    EXPECT_EQ(column("a"), "bca");
    EXPECT_EQ(arrows(), 0);
}

TEST_F(GridSort, PressesOutsideSortableHeadersLeaveItIdle) {
    for (QPoint p : {detailRow1(), header(1000) /* a title: "tit" names no column */}) {
        press(p);
        EXPECT_EQ(g->i_str_flag, "0");
        release(p);
    }
    EXPECT_EQ(column("a"), "bca");
}

// With no rows there is no current row, yet the click still creates the arrow and raises
// rowfocuschanged, with row 0.
TEST_F(GridSort, EmptyGridSortsWithRowZero) {
    g->reset();
    w->focusRows.clear();
    click(header(600));
    EXPECT_EQ(g->describe("b_t_zub.text"), "5");
    ASSERT_FALSE(w->focusRows.empty());
    EXPECT_EQ(w->focusRows.back(), 0);
}

// The Webdings arrow shows as an arrow on screen, in the preview and in print, never as the digit.
TEST_F(GridSort, ArrowIsDrawnAsAnArrow) {
    // Paints page 1 on a device that records text items and returns their strings. The inner block
    // ends the painter before the items are read.
    auto drawn = [&] {
        vt::test::TextDevice dev(2000, 4000);
        {
            QPainter p(&dev);
            g->pages().paintPage(p, 1, QPoint(0, 0), 600);
        }
        std::vector<std::string> texts;
        for (const vt::test::TextItem& i : dev.engine.items) texts.push_back(i.text);
        return texts;
    };
    click(header(100));
    std::vector<std::string> texts = drawn();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "\u25B2"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "5"), texts.end());
    click(header(100));
    texts = drawn();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "\u25BC"), texts.end());
}

// The arrow shows whole on screen and on the printed page: its blue pixels span the width of a glyph (a
// few pixels at this size), not a sliver of its 10-unit box.
TEST_F(GridSort, ArrowShowsWholeOnScreenAndInPrint) {
    // Size of the smallest box around the strongly blue pixels of the header band. Columns 3 to 8,
    // for example, give a width of 6. When none is found, right stays -1 and the result is an
    // invalid QSize, which the check before the first sort relies on.
    auto blueSpan = [&](const QImage& shot) {
        const int headerBottom = vt::unitsToPixelsY(80);
        int left = shot.width(), right = -1, top = shot.height(), bottom = -1;
        for (int y = 0; y < std::min(headerBottom, shot.height()); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.blue() > 160 && c.red() < 100 && c.green() < 100) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
            }
        return right < 0 ? QSize() : QSize(right - left + 1, bottom - top + 1);
    };
    auto page = [&] {
        QImage image(600, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        g->pages().paintPage(p, 1, QPoint(0, 0), 600);
        return image;
    };
    EXPECT_FALSE(blueSpan(g->canvas()->grab().toImage()).isValid()) << "no arrow before the first sort";
    for (int sort = 1; sort <= 2; ++sort) {  // ascending, then descending
        click(header(100));
        drain();
        for (const QSize span : {blueSpan(g->canvas()->grab().toImage()), blueSpan(page())}) {
            EXPECT_GE(span.width(), 4) << "sort " << sort;
            EXPECT_GE(span.height(), 4) << "sort " << sort;
        }
    }
}

TEST_F(GridSort, SecondNameIsTheSameClass) {
    EXPECT_EQ(vt::classes().resolve("u_vst_dw"), "uo_gridsort");
}

}  // namespace
