// Every grid of the program that lights its current row, in one table on both back-ends: the row the clerk
// reaches by Down and by a click is the one row lit, and after its rows are read again the first row is
// current and the one lit. A list with a SELECT reads three rows through a SELECT of its own columns; a grid
// its window fills row by row (no SELECT) takes three rows added. A list the window keeps hidden takes no
// keys and no clicks: its reads alone are tried.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clerk_keys.h"
#include "dwcontrol/datawindow_control.h"
#include "whole_program_fixture.h"
#include "window/window.h"
#include "window_fixture.h"

namespace {

using namespace vt::test;

struct LitList {
    const char* cls;
    const char* list;
};

const LitList kLists[] = {
    {"w_shoukuan_add", "dw_luru"},
    {"w_shoukuan_add", "dw_fapiaomingxi"},
    {"w_shoukuan_add", "dw_qiankuanmingxi"},
    {"w_shoukuan_add67", "dw_luru"},
    {"w_feiyongqiankuan_huankuan_add", "dw_luru"},
    {"w_qiankuan_add", "dw_qiankuanmingxi"},
    {"w_shoukuan_print", "dw_fapiaomingxi_weidayin"},
    {"w_fuwuzongtai", "dw_luru"},
    {"w_fuwuzongtai", "dw_list"},
    {"w_fuwuzongtai7", "dw_luru"},
    {"w_fuwuzongtai7", "dw_list"},
    {"w_haikuanjihua_add", "dw_list"},
    {"w_haikuanjihua_chaxun", "dw_list"},
    {"w_haikuanjihua_haikuan_add", "dw_list"},
    {"w_koukuan_auto", "dw_fapiaomingxi"},
    {"w_koukuan_auto", "dw_qiankuanmingxi"},
    {"w_dueroll_add", "dw_luru"},
    {"w_dueroll_add", "dw_guding_update"},
    {"w_dueroll_chaxun", "dw_luru"},
    {"w_dueroll_year_add", "dw_luru"},
    {"w_dueroll_chaxun_year", "dw_luru"},
    {"w_dueroll_add_shoufei", "dw_luru"},
    {"w_dueroll_add_shoufei", "dw_guding_update"},
    {"w_dueroll_add_shoufei_new", "dw_luru"},
    {"w_dueroll_add_year_shoufei", "dw_luru"},
    {"w_dueroll_print", "dw_fapiaomingxi_weidayin"},
    {"w_dueroll_year_print", "dw_fapiaomingxi_weidayin"},
    {"w_car_vazarad_info_add", "dw_luru"},
    {"w_car_vazarad_case_search", "dw_luru"},
    {"w_car_vazarad_erbao_add", "dw_list"},
};

// Gives `dw` three rows as its window gets them: read through a SELECT of as many empty values as it has
// columns, or, for a grid without a SELECT, emptied and three rows added.
void readThreeRows(vt::DataWindow* dw) {
    if (dw->describe("datawindow.table.select").empty() || dw->describe("datawindow.table.select") == "!") {
        dw->reset();
        for (int r = 0; r < 3; ++r) dw->insertRow(0);
        return;
    }
    const long columns = vt::Long(dw->describe("datawindow.column.count"));
    std::string select = "select ";
    for (long c = 1; c <= columns; ++c) select += c > 1 ? ", null" : "null";
    select += " from (select 1 as n union all select 2 union all select 3) t";
    ASSERT_EQ(dw->modify("datawindow.table.select='" + select + "'"), "");
    dw->setTransObject(vt::sqlca());
    ASSERT_EQ(dw->retrieve(), 3) << vt::sqlca().SQLErrText;
}

// The first column of `dw` shown on row 1 that a click takes the keyboard to and whose editor leaves Down
// to the grid (a drop-down steps its value by Down); "" for the first field of the row when none.
std::string arrowCell(vt::DataWindow* dw) {
    const long columns = vt::Long(dw->describe("datawindow.column.count"));
    for (long c = 1; c <= columns; ++c) {
        const std::string name = dw->describe("#" + std::to_string(c) + ".name");
        const std::string style = dw->describe(name + ".edit.style");
        if (style == "dddw" || style == "ddlb" || style == "checkbox" || style == "radiobuttons") continue;
        const std::string tab = dw->describe(name + ".tabsequence");
        if (tab == "0" || tab == "32766") continue;  // a click there keeps the column it was in
        if (dw->shownObject(name, 1)) return name;
    }
    return "";
}

class RowLit : public SignedInProgramTest {};

TEST_F(RowLit, TheRowReachedByDownOrAClickIsTheOneLitAndTheFirstAfterARead) {
    for (const LitList& c : kLists) {
        SCOPED_TRACE(std::string(c.cls) + "." + c.list);
        bool ran = false;
        whenOpen<vt::Window>(c.cls, [&](vt::Window& w) {
            ran = true;
            const vt::Ref<vt::Window> alive(&w);
            auto* dw = w.control<vt::DataWindow>(c.list);
            ASSERT_NE(dw, nullptr) << "no such list";
            readThreeRows(dw);
            EXPECT_EQ(dw->getRow(), 1) << "read";
            EXPECT_EQ(litRows(dw), std::vector<long>{1}) << "read";
            if (dw->canvas()->isVisible()) {
                activate(w);
                ASSERT_TRUE(clickCell(dw, 2, arrowCell(dw)));
                EXPECT_EQ(dw->getRow(), 2) << "clicked";
                EXPECT_EQ(litRows(dw), std::vector<long>{2}) << "clicked";
                press(Qt::Key_Down);
                EXPECT_EQ(dw->getRow(), 3) << "Down";
                EXPECT_EQ(litRows(dw), std::vector<long>{3}) << "Down";
                readThreeRows(dw);
                EXPECT_EQ(litRows(dw), std::vector<long>{1}) << "read again";
            }
            if (stillOpen(alive)) closeDiscarding(&w);
        });
        vt::Open(c.cls);
        drain();
        EXPECT_TRUE(ran) << c.cls << " did not open";
    }
}

}  // namespace
