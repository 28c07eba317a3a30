// The working data-window control's input: the header double-click sort, row selection by style and
// modifier, the key-scroll lock, Enter, paging and the search and filter commands.
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datawindow/definition.h"
#include "register_groundwork.h"
#include "u_dw.h"
#include "window/keyboard.h"
#include "window/window.h"
#include "window_fixture.h"

namespace {

// Columns c1 (tab 10), c2 (tab 30), c10 (tab 20) and x (tab 0); header texts for each and a title.
const char* const kGrid = R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=80 )
detail(height=80 )
summary(height=0 )
footer(height=0 )
table(column=(type=char(10) name=c1 dbname="c1" )
 column=(type=long name=c2 dbname="c2" )
 column=(type=long name=c10 dbname="c10" )
 column=(type=char(10) name=x dbname="x" ) )
text(band=header name=c1_t text="一" x="10" y="4" height="60" width="300" )
text(band=header name=c2_t text="二" x="320" y="4" height="60" width="300" )
text(band=header name=c10_t text="十" x="630" y="4" height="60" width="300" )
text(band=header name=title text="标题" x="940" y="4" height="60" width="300" )
column(band=detail id=1 name=c1 x="10" y="4" height="60" width="300" tabsequence=10 )
column(band=detail id=2 name=c2 x="320" y="4" height="60" width="300" tabsequence=30 )
column(band=detail id=3 name=c10 x="630" y="4" height="60" width="300" tabsequence=20 )
column(band=detail id=4 name=x x="940" y="4" height="60" width="300" tabsequence=0 )
)dw";

class WorkingDwInput : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        register_groundwork();
        vt::dw::registerDataObject("groundwork_test", "d_gw_grid", kGrid);
        dw = std::make_unique<u_dw>();
        dw->setDataObject("d_gw_grid");
        dw->triggerEvent("constructor");
        const std::vector<std::tuple<const char*, long, long>> rows = {
            {"b", 1, 7}, {"a", 2, 5}, {"c", 2, 6}, {"d", 1, 8}};
        for (const auto& [c1, c2, c10] : rows) {
            const long r = dw->insertRow(0);
            dw->setItem(r, "c1", c1);
            dw->setItem(r, "c2", vt::Value(c2));
            dw->setItem(r, "c10", vt::Value(c10));
        }
    }
    void TearDown() override {
        dw.reset();
        WindowFixture::TearDown();
    }
    long doubleClick(const char* object, long row = 0) {
        const vt::Value r = dw->triggerEvent("doubleclicked", {10, 10, row, dw->dwObject(object)});
        return r.isNull() ? 0 : long(r.toInt64());
    }
    std::string sortText() { return dw->describe("DataWindow.Table.Sort"); }
    std::string column1() {
        std::string out;
        for (long r = 1; r <= dw->rowCount(); ++r) out += dw->getItem(r, "c1").toString();
        return out;
    }
    std::unique_ptr<u_dw> dw;
};

// ---- header double-click ----

TEST_F(WorkingDwInput, HeaderDoubleClickSortsOneKeyTogglingFromTheSortString) {
    doubleClick("c1_t");
    EXPECT_EQ(sortText(), "c1 A");
    EXPECT_EQ(column1(), "abcd");
    doubleClick("c1_t");
    EXPECT_EQ(sortText(), "c1 D");
    EXPECT_EQ(column1(), "dcba");
    doubleClick("c1_t");
    EXPECT_EQ(sortText(), "c1 A");

    dw->setSort("c2 A, c1 D");
    doubleClick("c1_t");
    EXPECT_EQ(sortText(), "c1 A") << "a sort of several keys is replaced by one";
    dw->setSort("c10 A");
    doubleClick("c1_t");
    EXPECT_EQ(sortText(), "c1 A") << "c1 is not the key c10";
    EXPECT_EQ(dw->getRow(), 1) << "a double-click on the header leaves the row";
}

TEST_F(WorkingDwInput, LockedRowRefusesTheHeaderDoubleClick) {
    dw->setRow(2);
    dw->uf_setkeyscroll(true);
    EXPECT_EQ(doubleClick("c1_t"), 1);
    EXPECT_EQ(sortText(), "?");
    EXPECT_EQ(doubleClick("c1", 3), 1);
    EXPECT_EQ(dw->getRow(), 2);
    EXPECT_EQ(doubleClick("c1", 2), 0) << "inside the current row";
}

}  // namespace
