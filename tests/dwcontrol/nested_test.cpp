// Nested reports and composites drawn by the renderer: each holder row keeps its own nested report read
// with that row's nest arguments, the report grows its band and slides the objects below it, a composite
// shows its nested report as one block; and a column shown as the picture file whose path it holds.
#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "datawindow/definition.h"
#include "dwcontrol/datawindow_control.h"
#include "dwrender/renderer.h"
#include "platform/platform.h"
#include "testkit.h"
#include "text_device.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;

// The texts of the body bands stacked from the top, top to bottom then left to right, joined by "|".
std::string bodyText(const dw::Renderer& r) {
    return drawnText(1000, 4000, [&](QPainter& p) {
        int y = 0;
        for (const dw::BandInstance& b : r.bodyBands()) {
            r.paintBand(p, b, QPoint(0, y), {});
            y += b.height;
        }
    });
}

std::vector<int> heights(const std::vector<dw::BandInstance>& bands) {
    std::vector<int> out;
    for (const dw::BandInstance& b : bands) out.push_back(b.height);
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Data objects, pixel units. A car list of one owner (detail 20 px per car); an owner list whose detail
// (30 px) holds the owner's name, the nested car list (20 px as drawn) and a text below the report; the
// whole car list with a header; a composite holding it.

const char* const kOwnerCars = R"(release 6; datawindow(units=1 processing=0)
header(height=0) detail(height=20) summary(height=0) footer(height=0)
table(column=(type=char(10) name=plate dbname="plate")
 retrieve="SELECT plate FROM nest_car WHERE owner = :as_owner ORDER BY plate" arguments=(("as_owner", string)))
column(band=detail id=1 name=plate x="0" y="0" width="100" height="20")
)";

const char* const kOwners = R"(release 6; datawindow(units=1 processing=0)
header(height=0) detail(height=30) summary(height=0) footer(height=0)
table(column=(type=char(10) name=name dbname="name") retrieve="SELECT name FROM nest_owner ORDER BY name")
column(band=detail id=1 name=name x="0" y="0" width="100" height="20")
report(band=detail dataobject="d_nest_owner_cars" x="100" y="0" width="200" height="20" nest_arguments=(("name")) name=dw_cars)
text(band=detail name=t_end text="end" x="0" y="25" width="100" height="5")
)";

const char* const kAllCars = R"(release 6; datawindow(units=1 processing=0)
header(height=20) detail(height=20) summary(height=0) footer(height=0)
table(column=(type=char(10) name=plate dbname="plate") retrieve="SELECT plate FROM nest_car ORDER BY plate")
text(band=header name=t_head text="Plates" x="0" y="0" width="100" height="20")
column(band=detail id=1 name=plate x="0" y="0" width="100" height="20")
)";

std::string composite(std::string_view dataObject) {
    return R"(release 6; datawindow(units=1 processing=5)
header(height=20) detail(height=40) summary(height=0) footer(height=0)
table(column=(type=char(10) name=a dbname="a"))
text(band=header name=t_title text="Cards" x="0" y="0" width="100" height="20")
report(band=detail dataobject=")" +
           std::string(dataObject) + R"(" x="0" y="0" width="300" height="40" name=dw_1)
)";
}

class NestedReportTest : public DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        run("create table nest_owner (name varchar(10))");
        run("create table nest_car (owner varchar(10), plate varchar(10))");
        for (const char* o : {"A", "B", "C"}) run(std::string("insert into nest_owner values ('") + o + "')");
        for (const char* c : {"A3", "A1", "B1", "A2"})
            run(std::string("insert into nest_car values ('") + c[0] + "', '" + c + "')");
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
        dw::registerDataObject("nest_test", "d_nest_owner_cars", kOwnerCars);
        dw::registerDataObject("nest_test", "d_nest_all_cars", kAllCars);
    }
    void run(const std::string& sql) {
        ASSERT_EQ(db().execute(sql, {}), 0) << sql << ": " << db().SQLErrText;
    }
};

TEST_F(NestedReportTest, EachRowReadsItsNestedReportWithItsOwnArguments) {
    dw::DataStore owners;
    ASSERT_EQ(owners.create(kOwners), 1);
    owners.setTransObject(db());
    ASSERT_EQ(owners.retrieve(), 3) << owners.lastError();
    std::vector<long> counts;
    for (long row = 1; row <= 3; ++row) {
        dw::DataStore* cars = owners.nestedReport("dw_cars", row);
        ASSERT_NE(cars, nullptr);
        counts.push_back(cars->rowCount());
    }
    EXPECT_EQ(counts, (std::vector<long>{3, 1, 0}));
    EXPECT_EQ(owners.nestedReport("dw_cars", 1)->getItemString(2, "plate").toString(), "A2");

    // The report grows the band by its rows beyond its own height; the text below it slides down.
    dw::Renderer r(owners);
    r.refresh();
    EXPECT_EQ(heights(r.bodyBands()), (std::vector<int>{70, 30, 30}));
    EXPECT_EQ(bodyText(r), "A|A1|A2|A3|end|B|B1|end|C|end");
    // Hit tests follow: the grown report under its third row, the slid text below it.
    const dw::BandInstance first = r.bodyBands().front();
    ASSERT_NE(r.objectAt(first, {150, 50}), nullptr);
    EXPECT_EQ(r.objectAt(first, {150, 50})->name, "dw_cars");
    ASSERT_NE(r.objectAt(first, {50, 66}), nullptr);
    EXPECT_EQ(r.objectAt(first, {50, 66})->name, "t_end");
    EXPECT_EQ(r.objectAt(first, {50, 26}), nullptr);

    // Sorting the holder takes each row's nested report along.
    ASSERT_EQ(owners.setSort("name D"), 1);
    ASSERT_EQ(owners.sort(), 1);
    EXPECT_EQ(bodyText(r), "C|end|B|B1|end|A|A1|A2|A3|end");

    // Unknown objects and rows answer nothing.
    EXPECT_EQ(owners.nestedReport("t_end", 1), nullptr);
    EXPECT_EQ(owners.nestedReport("dw_cars", 4), nullptr);
}

TEST_F(NestedReportTest, CompositeRetrievesItsNestedReportAndDrawsOneBlock) {
    dw::DataStore card;
    ASSERT_EQ(card.create(composite("d_nest_all_cars")), 1);
    card.setTransObject(db());
    EXPECT_EQ(card.retrieve(), 1) << card.lastError();
    dw::DataStore* cars = card.nestedReport("dw_1", 1);
    ASSERT_NE(cars, nullptr);
    EXPECT_EQ(cars->rowCount(), 4);

    dw::Renderer r(card);
    r.refresh();
    // One block: the nested header and its four rows (100 px) in place of the object's 40 px.
    EXPECT_EQ(heights(r.bodyBands()), (std::vector<int>{100}));
    EXPECT_EQ(bodyText(r), "Plates|A1|A2|A3|B1");
    // A page may cut the block after the nested header and after each nested row but the last.
    EXPECT_EQ(r.breakPoints(r.bodyBands().front()), (std::vector<int>{20, 40, 60, 80}));

    // Retrieving again replaces the nested rows, it does not add to them.
    run("insert into nest_car values ('C', 'C1')");
    ASSERT_EQ(db().commit(), 0);
    EXPECT_EQ(card.retrieve(), 1);
    EXPECT_EQ(bodyText(r), "Plates|A1|A2|A3|B1|C1");
}

TEST_F(NestedReportTest, CompositeOverAnUnknownDataObjectFailsItsRetrieve) {
    dw::DataStore card;
    ASSERT_EQ(card.create(composite("d_nest_missing")), 1);
    card.setTransObject(db());
    EXPECT_EQ(card.retrieve(), -1);
    EXPECT_NE(card.lastError().find("d_nest_missing"), std::string::npos) << card.lastError();
    // Drawn, it is just its own (empty) block.
    dw::Renderer r(card);
    r.refresh();
    EXPECT_EQ(heights(r.bodyBands()), (std::vector<int>{40}));
    EXPECT_EQ(bodyText(r), "");
}

TEST_F(NestedReportTest, EditorCoversTheColumnWhereTheGrownReportSlidIt) {
    // The owners with an editable note below the nested car list (units are pixels).
    DataWindow dw;
    ASSERT_EQ(dw.create(R"(release 6; datawindow(units=1 processing=0)
header(height=0) detail(height=30) summary(height=0) footer(height=0)
table(column=(type=char(10) name=name dbname="name") column=(type=char(10) name=note dbname="note")
 retrieve="SELECT name, name AS note FROM nest_owner ORDER BY name")
column(band=detail id=1 name=name x="0" y="0" width="100" height="20")
report(band=detail dataobject="d_nest_owner_cars" x="100" y="0" width="200" height="20" nest_arguments=(("name")) name=dw_cars)
column(band=detail id=2 name=note tabsequence=10 x="0" y="25" width="100" height="5")
)"),
              1);
    dw.setGeometry({0, 0, 1800, 1200});  // 400 x 300 px
    dw.setTransObject(db());
    ASSERT_EQ(dw.retrieve(), 3) << dw.model().lastError();
    // Owner A has three cars: the report grows by 40 px and the note lies at 65. B has one: it stays.
    struct Case {
        long row;
        int top;  // the editor's top on the canvas
    };
    for (const Case c : {Case{1, 65}, Case{2, 70 + 25}}) {
        ASSERT_EQ(dw.setRow(c.row), 1);
        ASSERT_EQ(dw.setColumn("note"), 1);
        QWidget* editor = dw.editorWidget();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->geometry(), QRect(0, c.top, 100, 5)) << "row " << c.row;
    }
}

// ---------------------------------------------------------------------------------------------------------
// A column of height.autosize: as high as its text on each row, the band grown and what lies below it slid
// down, as a nested report grows (pixel units). A column without it keeps its height and shows what its
// rectangle holds.

TEST(GrowingColumnTest, AColumnOfAutosizeHeightGrowsToItsTextAndSlidesWhatLiesBelow) {
    const std::string form = R"(release 6; datawindow(units=1 processing=0)
detail(height=60)
table(column=(type=char(255) name=note dbname="note"))
column(band=detail id=1 name=note x="0" y="0" width="200" height="40" font.face="Arial" font.height="-9"$AUTO )
text(band=detail text="end" x="0" y="45" width="100" height="15" name=t_end )
)";
    const std::string lines = "first line\nsecond line\nthird line\nfourth line\nfifth line";
    for (const bool grows : {true, false}) {
        SCOPED_TRACE(grows ? "height.autosize" : "its own height");
        std::string syntax = form;
        syntax.replace(syntax.find("$AUTO"), 5, grows ? " height.autosize=yes" : "");
        dw::DataStore ds;
        ASSERT_EQ(ds.create(syntax), 1) << ds.lastError();
        for (const std::string& text : {std::string("short"), lines})
            ds.setItem(ds.insertRow(0), "note", Value(text));
        dw::Renderer r(ds);
        r.refresh();
        const dw::RenderObject* note = r.object("note");
        ASSERT_NE(note, nullptr);
        const int line = QFontMetrics(r.font(*note, 2)).height();
        ASSERT_GT(5 * line, 40) << "five lines need more than the column's own height";
        const int grown = grows ? 5 * line - 40 : 0;
        EXPECT_EQ(heights(r.bodyBands()), (std::vector<int>{60, 60 + grown}));
        EXPECT_EQ(r.slide(*r.object("t_end"), 2), grown);
        EXPECT_EQ(r.reportHeight(*note, 1), 40) << "a short text keeps the column's own height";
        const std::string shown = bodyText(r);
        EXPECT_EQ(shown, grows ? "short|end|first line|second line|third line|fourth line|fifth line|end"
                               : "short|end|first line|second line|end");
        // Hit tests follow: the grown column under its last line, the slid text below it.
        const dw::BandInstance second = r.bodyBands().back();
        const dw::RenderObject* atLastLine = r.objectAt(second, {50, 40 + grown - 2});
        ASSERT_NE(atLastLine, nullptr);
        EXPECT_EQ(atLastLine->name, "note");
        const dw::RenderObject* below = r.objectAt(second, {50, 50 + grown});
        ASSERT_NE(below, nullptr);
        EXPECT_EQ(below->name, "t_end");
    }
}

// ---------------------------------------------------------------------------------------------------------
// A column shown as the picture file it holds.

class PictureColumnTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "vt_nested_XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        setApplicationFolder(dir_.string());
        fs::create_directories(dir_ / "Pic");
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(QColor(255, 0, 0));
        ASSERT_TRUE(red.save(QString::fromStdString((dir_ / "Pic" / "car.png").string())));
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(PictureColumnTest, DrawsTheFileItsPathNamesAndNothingForAMissingOne) {
    dw::DataStore ds;
    ASSERT_EQ(ds.create(R"(release 6; datawindow(units=1 processing=0 color=16777215)
detail(height=40 color="16777215")
table(column=(type=char(250) name=photo dbname="photo"))
column(band=detail id=1 name=photo x="10" y="5" width="32" height="32" bitmapname=yes)
)"),
              1);
    // A path written the scripts' way (backslashes, other case), a missing file, nothing at all.
    for (const char* path : {"pic\\CAR.png", "pic\\none.png", ""})
        ds.setItem(ds.insertRow(0), "photo", Value(path));
    dw::Renderer r(ds);
    r.refresh();
    auto paintRow = [&](long row) {
        QImage img(60, 40, QImage::Format_RGB32);
        img.fill(QColor(255, 255, 255));
        QPainter p(&img);
        r.paintBand(p, {dw::BandKind::Detail, 0, row, r.bandHeight(dw::BandKind::Detail, 0, row)}, {0, 0},
                    {});
        return img;
    };
    const QImage shown = paintRow(1);
    // The picture fills the column's rectangle and nothing outside it.
    EXPECT_EQ(shown.pixelColor(11, 6), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(40, 35), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(5, 20), QColor(255, 255, 255));
    EXPECT_EQ(shown.pixelColor(45, 20), QColor(255, 255, 255));
    for (long row : {2L, 3L}) {
        const QImage empty = paintRow(row);
        EXPECT_EQ(empty.pixelColor(25, 20), QColor(255, 255, 255)) << "row " << row;
    }
}

}  // namespace
}  // namespace vt::test
