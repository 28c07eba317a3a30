// The small services of the data-window control: menu enable flags and linked drop-down columns.
#include <gtest/gtest.h>

#include "fixture.h"
#include "u_dw.h"
#include "u_ncs_dddwlinkage.h"
#include "u_ncs_menuenattrib.h"

namespace {

using Name = std::optional<std::string>;

TEST(MenuFlags, DefaultsAndNamesWithoutCase) {
    u_ncs_menuenattrib m;
    for (const char* on : {"save", "saveas", "insert", "delete", "update", "retrieve", "page", "print"})
        EXPECT_EQ(m.uf_getmenuenabled(Name(on)), true) << on;
    // Names are compared whole and are not trimmed: " save" with its leading blank is as unknown
    // as "nosuch", and an unknown name reads as false.
    for (const char* off : {"filter", "sort", "find", "replace", "query", "nosuch", " save"})
        EXPECT_EQ(m.uf_getmenuenabled(Name(off)), false) << off;
    // A null name gives false, not null; a null result comes only from a flag that was set to
    // null, as with find below.
    EXPECT_EQ(m.uf_getmenuenabled(Name()), false);

    m.uf_setmenuenabled(Name("saveas"), false);
    EXPECT_EQ(m.uf_getmenuenabled(Name("saveas")), false);
    // Switching saveas off must not reach save, whose name is its beginning.
    EXPECT_EQ(m.uf_getmenuenabled(Name("save")), true);
    m.uf_setmenuenabled(Name("PRINT"), false);
    EXPECT_EQ(m.uf_getmenuenabled(Name("print")), false);
    m.uf_setmenuenabled(Name(" page"), false);
    EXPECT_EQ(m.uf_getmenuenabled(Name("Page")), true) << "a name with a blank addresses no flag";
    m.uf_setmenuenabled(Name("find"), std::nullopt);
    EXPECT_EQ(m.uf_getmenuenabled(Name("find")), std::nullopt) << "null is stored";

    m.uf_setmenuitemfalse();
    // find held null until here, so its false shows that the reset overwrites null as well.
    for (const char* item : {"save", "retrieve", "print", "find"})
        EXPECT_EQ(m.uf_getmenuenabled(Name(item)), false);
    m.uf_setmenuenabled(Name("Sort"), true);
    EXPECT_EQ(m.uf_getmenuenabled(Name("sort")), true);
}

TEST(MenuFlags, ControlSetsItsOwnFlagsByName) {
    register_groundwork();
    u_dw dw;
    dw.uf_setmenu("Delete", false);
    auto* flags = dynamic_cast<u_ncs_menuenattrib*>(dw.iuo_menuenable.get());
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(flags->uf_getmenuenabled(Name("delete")), false);
}

// A form whose kind and kind2 columns choose from the kinds table (bm, mc, px).
const char* const kPick = R"dw(release 6;
datawindow(units=0 processing=0 )
detail(height=80 )
table(column=(type=char(10) name=grp dbname="grp" )
 column=(type=char(10) name=kind dbname="kind" )
 column=(type=decimal(2) name=num dbname="num" )
 column=(type=char(10) name=kind2 dbname="kind2" ) )
column(band=detail id=1 name=grp x="10" y="4" height="60" width="200" tabsequence=10 )
column(band=detail id=2 name=kind x="220" y="4" height="60" width="200" tabsequence=20 dddw.name=dd_gw_kind dddw.displaycolumn=mc dddw.datacolumn=bm )
column(band=detail id=3 name=num x="430" y="4" height="60" width="200" tabsequence=30 )
column(band=detail id=4 name=kind2 x="640" y="4" height="60" width="200" tabsequence=40 dddw.name=dd_gw_kind dddw.displaycolumn=mc dddw.datacolumn=bm )
)dw";

// Two rows of d_gw_pick with both drop-downs filled from the kinds table, and the linkage service
// switched on. Narrowing is observed through row heights: a child row that does not match its
// master gets height 0, so the row count stays 4.
class LinkedDropDowns : public gw_test::GroundworkDb {
  protected:
    void SetUp() override {
        GroundworkDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        vt::dw::registerDataObject("groundwork_test", "d_gw_pick", kPick);
        dw = std::make_unique<u_dw>();
        dw->setDataObject("d_gw_pick");
        // The control is created directly and not by a window, so the test raises its constructor
        // event itself, after the data object is set.
        dw->triggerEvent("constructor");
        ASSERT_EQ(dw->uf_setdddwlinkage(true), 1);
        svc = dynamic_cast<u_ncs_dddwlinkage*>(dw->inv_dddwlinkage.get());
        ASSERT_NE(svc, nullptr);
        for (const char* col : {"kind", "kind2"}) {
            vt::dw::DataStore* child = dw->model().getChild(col);
            ASSERT_NE(child, nullptr);
            // The lists may already be filled at this point; only an empty one is retrieved.
            if (child->rowCount() == 0) {
                ASSERT_EQ(child->retrieve(), 4);
            }
        }
        // Tabs separate grp, kind, num and kind2. Row 1 is 01, 010, 2, 02; row 2 has only grp 101,
        // which leaves num null for the null-master case.
        dw->model().importString("01\t010\t2\t02\r\n101\t\t\t\r\n");
    }
    // The heights of the child rows of a column, "-" for a row that keeps the band's height.
    std::string heights(const char* col) {
        std::string out;
        vt::dw::DataStore* child = dw->model().getChild(col);
        for (long r = 1; r <= child->rowCount(); ++r) {
            const auto h = child->detailHeight(r);
            out += (out.empty() ? "" : " ") + (h ? std::to_string(*h) : std::string("-"));
        }
        return out;
    }
    // Raises the event with the new data as its argument, as an edit would; this helper does not
    // store the value in the master column.
    void change(long row, const char* col, const vt::Value& data) {
        dw->triggerEvent("itemchanged", {row, dw->dwObject(col), data});
    }
    std::unique_ptr<u_dw> dw;
    u_ncs_dddwlinkage* svc = nullptr;
};

TEST_F(LinkedDropDowns, RegistrationChecksTheLinkType) {
    EXPECT_EQ(svc->uf_setlinkedcolumn("grp", "kind", "bm", Name("STRING")), 0);
    EXPECT_EQ(svc->uf_setlinkedcolumn("num", "kind2", "px", Name("text")), -1);
    EXPECT_EQ(svc->uf_setlinkedcolumn("num", "kind2", "px", Name("Number"), 40), 0);
    // Three calls but two entries: the refused type "text" adds nothing to any of the parallel
    // lists. Accepted types are stored in lower case, and a height left out becomes 71.
    EXPECT_EQ(svc->is_linkcoltypes, (std::vector<std::optional<std::string>>{"string", "number"}));
    EXPECT_EQ(svc->ii_height, (std::vector<int>{71, 40}));
    EXPECT_EQ(svc->is_dddwcurrvalue, (std::vector<std::string>{"", ""}));
}

TEST_F(LinkedDropDowns, TheMastersItemChangedEventEmptiesTheDetailAndNarrowsItsList) {
    svc->uf_setlinkedcolumn("grp", "kind", "bm", Name("string"));
    svc->uf_setlinkedcolumn("grp", "kind2", "bm", Name("string"), 50);
    change(1, "grp", vt::Value("010"));
    // kind held 010, the very code that still matches the new master, and is emptied all the same.
    EXPECT_EQ(dw->getItem(1, "kind").toString(), "");
    EXPECT_EQ(dw->getItem(1, "kind2").toString(), "") << "every pair of the column is handled";
    // The second child row is 010, the only one equal to the master, so it alone gets the pair's
    // height: 71 by default here and 50 for kind2.
    EXPECT_EQ(heights("kind"), "0 71 0 0");
    EXPECT_EQ(heights("kind2"), "0 50 0 0");

    dw->setItem(1, "kind", vt::Value("010"));
    change(1, "grp", vt::Value(""));
    EXPECT_EQ(dw->getItem(1, "kind").toString(), "010") << "an empty master leaves the pair alone";
    change(1, "num", vt::Value("5"));
    EXPECT_EQ(dw->getItem(1, "kind").toString(), "010") << "no master column";
    change(1, "grp", vt::Value("zz"));
    EXPECT_EQ(heights("kind"), "0 0 0 0") << "nothing matches";
    // Null and the empty string differ: the empty one changed nothing above, while null lifts the
    // narrowing.
    change(1, "grp", vt::Value::null(vt::Type::String));
    EXPECT_EQ(heights("kind"), "71 71 71 71") << "null shows every row";
    EXPECT_EQ(svc->ue_itemchanged(0, "grp", Name("01")), -1);
}

TEST_F(LinkedDropDowns, RowMoveNarrowsEveryPairAndKeepsTheValues) {
    svc->uf_setlinkedcolumn("grp", "kind", "bm", Name("string"));
    svc->uf_setlinkedcolumn("num", "kind2", "px", Name("number"));
    EXPECT_EQ(svc->ue_rowfocuschanged(1), 0);
    EXPECT_EQ(heights("kind"), "71 0 0 0");
    EXPECT_EQ(heights("kind2"), "0 71 0 0") << "2.00 matches the kind whose px is 2";
    // Moving to a row leaves its data alone: kind keeps 010 although the list now shows only 01. A
    // change of the master would have emptied it.
    EXPECT_EQ(dw->getItem(1, "kind").toString(), "010");
    EXPECT_EQ(svc->ue_rowfocuschanged(2), 0);
    // Row 2 has grp 101, which is the fourth child row.
    EXPECT_EQ(heights("kind"), "0 0 0 71");
    EXPECT_EQ(heights("kind2"), "71 71 71 71") << "a null master shows all";
    EXPECT_EQ(svc->ue_rowfocuschanged(0), -1);
    dw->reset();
    // Row 1 no longer exists after the reset, yet the answer is 0; -1 is given for row 0. The
    // heights remain those of the last narrowing, for grp 101.
    EXPECT_EQ(svc->ue_rowfocuschanged(1), 0);
    EXPECT_EQ(heights("kind"), "0 0 0 71") << "no rows: nothing changes";
}

}  // namespace
