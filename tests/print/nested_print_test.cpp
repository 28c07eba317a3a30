// Printing a composite: the block of its nested report runs over as many pages as it needs, cut between
// nested bands, and page()/pageCount() in the composite's footer count the whole job.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "datawindow/definition.h"
#include "dwrender/pagination.h"
#include "text_device.h"

namespace vt::test {
namespace {

std::string pageText(const dw::Pagination& pages, long n) {
    return drawnText(1000, 2000, [&](QPainter& p) { pages.paintPage(p, n, QPoint(0, 0), 400); });
}

// Pixel units. The nested car list: header 20 ("Plates"), 30 px per car. The composite: header 20
// ("Cards"), one 40 px block holding the list, footer 20 with the page numbers.
const char* const kCars = R"(release 6; datawindow(units=1 processing=0)
header(height=20) detail(height=30) summary(height=0) footer(height=0)
table(column=(type=char(10) name=plate dbname="plate"))
text(band=header name=t_head text="Plates" x="0" y="0" width="100" height="20")
column(band=detail id=1 name=plate x="0" y="0" width="100" height="20")
)";

// A nested report whose own footer asks for the page: it answers the page it prints on in the holder's job.
const char* const kCarsPaged = R"dw(release 6; datawindow(units=1 processing=0)
header(height=0) detail(height=30) summary(height=0) footer(height=20)
table(column=(type=char(10) name=plate dbname="plate"))
column(band=detail id=1 name=plate x="0" y="0" width="100" height="20")
compute(band=footer name=c_p expression="'p' + page() + '/' + pageCount()" x="0" y="0" width="100" height="20")
)dw";

const char* const kCard = R"dw(release 6; datawindow(units=1 processing=5)
header(height=20) detail(height=40) summary(height=0) footer(height=20)
table(column=(type=char(10) name=a dbname="a"))
text(band=header name=t_title text="Cards" x="0" y="0" width="100" height="20")
report(band=detail dataobject="d_print_nest_cars" x="0" y="0" width="300" height="40" name=dw_1)
compute(band=footer name=c_page expression="'Page ' + page() + ' of ' + pageCount()" x="0" y="0" width="200" height="20")
)dw";

struct SpanCase {
    std::string name;
    int cars;
    int pageHeight;                   // header 20 + footer 20 + body
    std::vector<std::string> pieces;  // per page: offset+height of the block's piece
    std::vector<std::string> texts;   // per page; empty to skip
};

class CompositePages : public testing::TestWithParam<SpanCase> {};

TEST_P(CompositePages, BlockRunsOverPagesCutBetweenNestedBands) {
    const SpanCase& c = GetParam();
    dw::registerDataObject("print_nest_test", "d_print_nest_cars", kCars);
    dw::DataStore card;
    ASSERT_EQ(card.create(kCard), 1);
    dw::DataStore* cars = card.nestedReport("dw_1", 1);
    ASSERT_NE(cars, nullptr);
    for (int i = 1; i <= c.cars; ++i) {
        char plate[16];
        std::snprintf(plate, sizeof plate, "C%02d", i);
        cars->setItem(cars->insertRow(0), "plate", Value(std::string(plate)));
    }
    dw::Renderer r(card);
    dw::Pagination pages(r);
    pages.setPageHeight(c.pageHeight);

    std::vector<std::string> pieces;
    for (long n = 1; const dw::Page* p = pages.page(n); ++n) {
        std::string s;
        for (const dw::PagedBand& b : p->bands)
            s += (s.empty() ? "" : " ") + std::to_string(b.band.offset) + "+" + std::to_string(b.band.height);
        pieces.push_back(s);
    }
    EXPECT_EQ(pieces, c.pieces);
    EXPECT_EQ(pages.count(), long(c.pieces.size()));
    EXPECT_EQ(pages.pageOfRow(1), 1);  // the block starts on the first page
    for (size_t n = 0; n < c.texts.size(); ++n) EXPECT_EQ(pageText(pages, long(n + 1)), c.texts[n]) << n + 1;

    // Rows added to the nested report later lay the job out again.
    for (int i = 0; i < 4; ++i) cars->insertRow(0);
    int laidOut = 0;
    for (long n = 1; const dw::Page* p = pages.page(n); ++n)
        for (const dw::PagedBand& b : p->bands) laidOut += b.band.height;
    EXPECT_EQ(laidOut, 20 + 30 * (c.cars + 4));
}

INSTANTIATE_TEST_SUITE_P(
    Print, CompositePages,
    testing::Values(
        SpanCase{"FitsOnOnePage", 2, 150, {"0+80"}, {"Cards|Plates|C01|C02|Page 1 of 1"}},
        // 20 + 10 x 30 = 320 px of block in bodies of 110 px: three cars a page after the nested header.
        SpanCase{"BlocksSpanPagesAndPageCountCoversTheJob",
                 10,
                 150,
                 {"0+110", "110+90", "200+90", "290+30"},
                 {"Cards|Plates|C01|C02|C03|Page 1 of 4", "Cards|C04|C05|C06|Page 2 of 4",
                  "Cards|C07|C08|C09|Page 3 of 4", "Cards|C10|Page 4 of 4"}},
        // A body of 25 px holds no whole car: a car is cut at the page's end, its rest ends the next page,
        // and the layout still moves on to the end.
        SpanCase{"NestedBandTallerThanThePageIsCutAtThePageEnd",
                 2,
                 65,
                 {"0+20", "20+25", "45+5", "50+25", "75+5"},
                 {}},
        // No rows: the block keeps the object's own height.
        SpanCase{"EmptyNestedReportKeepsTheObjectHeight", 0, 150, {"0+40"}, {"Cards|Plates|Page 1 of 1"}}),
    [](const testing::TestParamInfo<SpanCase>& i) { return i.param.name; });

TEST(Print, PageFunctionsInsideANestedReportAnswerTheJob) {
    dw::registerDataObject("print_nest_test", "d_print_nest_cars", kCarsPaged);
    dw::DataStore card;
    ASSERT_EQ(card.create(kCard), 1);
    dw::DataStore* cars = card.nestedReport("dw_1", 1);
    ASSERT_NE(cars, nullptr);
    for (const char* plate : {"X1", "X2", "X3", "X4"})
        cars->setItem(cars->insertRow(0), "plate", Value(plate));
    dw::Renderer r(card);
    dw::Pagination pages(r);
    pages.setPageHeight(110);  // 70 px of body: two cars a page, the nested footer on the third page
    ASSERT_EQ(pages.count(), 3);
    EXPECT_EQ(pageText(pages, 3), "Cards|p3/3|Page 3 of 3");
}

}  // namespace
}  // namespace vt::test
