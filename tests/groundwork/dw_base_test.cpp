// The base data-window control: its data-source toolkit, totals and red rows, the item-change chain and
// typed dates, the row moves, protection, and the header sort by double-click.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "fixture.h"
#include "u_dw_base.h"
#include "u_engine.h"
#include "window/graphics.h"
#include "window/window.h"

namespace {

const char* const kBase = R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=80 )
detail(height=80 )
summary(height=0 )
footer(height=0 )
table(column=(type=char(10) name=code dbname="t1.code" )
 column=(type=date name=d dbname="t1.d" )
 column=(type=decimal(2) name=amount dbname="t1.amount" )
 column=(type=long name=hzcxbj dbname="t1.hzcxbj" )
 retrieve="select t1.code, t1.d, t1.amount, t1.hzcxbj from t1 where t10 = 't1'" )
text(band=header name=code_t text="编码" x="10" y="4" height="60" width="300" )
text(band=header name=amount_t text="金额" x="530" y="4" height="60" width="40" )
text(band=header name=title text="标题" x="900" y="4" height="60" width="300" )
column(band=detail id=1 name=code x="10" y="4" height="60" width="300" tabsequence=10 )
column(band=detail id=2 name=d x="320" y="4" height="60" width="200" tabsequence=20 )
column(band=detail id=3 name=amount x="530" y="4" height="60" width="200" tabsequence=30 )
column(band=detail id=4 name=hzcxbj x="740" y="4" height="60" width="100" tabsequence=0 )
compute(band=detail name=compute_1 expression="amount*2" x="850" y="4" height="60" width="100" )
compute(band=detail name=compute_3 expression="amount*3" x="960" y="4" height="60" width="100" )
)dw";

class DwBase : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        gw_test::registerFixtures();
        vt::dw::registerDataObject("groundwork_test", "d_gw_base", kBase);
        ASSERT_EQ(dw.setDataObject("d_gw_base"), 1);
        for (const char* e : {"rowfocuschanging", "rowfocuschanged", "postmodify_system", "postmodify_user",
                              "itemchanged_user"})
            dw.on(e, [this, e](vt::Args& a) {
                events.push_back(std::string(e) + "(" + a.text(0) +
                                 (a.size() > 1 && !a[1].isNull() && !a.object(1) ? "," + a.text(1) : "") +
                                 ")");
            });
    }
    void rows(std::initializer_list<std::tuple<const char*, vt::Value, int>> values) {
        for (auto& [code, amount, red] : values) {
            const long r = dw.insertRow(0);
            dw.setItem(r, "code", vt::Value(code));
            dw.setItem(r, "amount", amount);
            dw.setItem(r, "hzcxbj", vt::Value(red));
        }
    }
    u_dw_base dw;
    std::vector<std::string> events;
};

// ---- data source ----

TEST_F(DwBase, ChangeDatasourceSwapsWholeTableNamesOutsideLiterals) {
    const std::string original = dw.get_datasource();
    dw.change_datasource("t2", "T1");
    EXPECT_EQ(dw.get_datasource(), "SELECT T2.CODE, T2.D, T2.AMOUNT, T2.HZCXBJ FROM T2 WHERE T10 = 'T1'");
    EXPECT_EQ(dw.describe("datawindow.table.updatetable"), "T2");
    EXPECT_EQ(dw.get_original_datasource(), original) << "the data object's own SELECT";
    dw.change_datasource("xt1", "t1");  // the new name holds the old one: no endless loop
    EXPECT_EQ(dw.get_datasource(), "SELECT T2.CODE, T2.D, T2.AMOUNT, T2.HZCXBJ FROM T2 WHERE T10 = 'T1'");
}

TEST_F(DwBase, SetDatasourceAnswersTheModify) {
    EXPECT_EQ(dw.set_datasource("select t1.code, t1.d, t1.amount, t1.hzcxbj from t1 where code = \"a\""), 1);
    EXPECT_EQ(dw.get_datasource(), "select t1.code, t1.d, t1.amount, t1.hzcxbj from t1 where code = \"a\"");
    EXPECT_EQ(dw.split_sql(dw.get_datasource(), "where", "middle"), "code = \"a\"");
    u_dw_base empty;
    EXPECT_EQ(empty.get_datasource(), "");
    EXPECT_EQ(empty.get_original_datasource(), "");
}

TEST_F(DwBase, TotalsCountNullsAsZeroAndFollowTheCondition) {
    rows({{"a", vt::Value(*vt::Decimal::parse("1.10")), 0},
          {"b", vt::Value(), 1},
          {"c", vt::Value(*vt::Decimal::parse("2.25")), 1}});
    EXPECT_EQ(dw.sum_col("amount").toString(), "3.35");
    EXPECT_EQ(dw.sum_col("amount", "hzcxbj = 1").toString(), "2.25");
    EXPECT_EQ(dw.sum_col("amount", "code = 'none'").toString(), "0");
}

TEST_F(DwBase, RedRowsColourColumnsAndNumberedComputedFieldsUpToAGap) {
    dw.set_red_blue(1);
    EXPECT_EQ(dw.describe("code.color"), "255");
    EXPECT_EQ(dw.describe("hzcxbj.color"), "255");
    EXPECT_EQ(dw.describe("compute_1.color"), "255");
    EXPECT_NE(dw.describe("compute_3.color"), "255") << "compute_2 is missing";
    dw.set_red_blue(std::nullopt);
    EXPECT_EQ(dw.describe("code.color"), "0");
    dw.set_red_blue();
    EXPECT_EQ(dw.describe("amount.color"), "0\tif(hzcxbj=1,rgb(255,0,0),rgb(0,0,0))");
}

TEST_F(DwBase, RetrieveEndGivesOneRowFocusChangeForAFreshRetrieval) {
    dw.triggerEvent("retrieveend", {0});
    EXPECT_TRUE(events.empty());
    rows({{"a", vt::Value(1), 0}, {"b", vt::Value(1), 0}});
    events.clear();
    dw.triggerEvent("retrievestart");
    dw.triggerEvent("retrieveend", {2});
    EXPECT_EQ(events, (std::vector<std::string>{"rowfocuschanged(1)"}));
}

// ---- editing ----

struct DateCase {
    const char* typed;
    int result;
    const char* date;
};

class TypedDates : public testing::TestWithParam<DateCase> {};

TEST_P(TypedDates, YearMonthDayInThatOrder) {
    u_dw_base dw;
    vt::DateTime value;
    EXPECT_EQ(dw.base_constitute_datetime(GetParam().typed, value) < 0, GetParam().result < 0);
    if (GetParam().result == 0) {
        EXPECT_EQ(vt::String(vt::Value(value)), GetParam().date);
    }
}

INSTANTIATE_TEST_SUITE_P(DwBase, TypedDates,
                         testing::Values(DateCase{"2024-3-15", 0, "2024-03-15 00:00:00"},
                                         DateCase{"  2024/03/05  ", 0, "2024-03-05 00:00:00"},
                                         DateCase{"2024年3月5日", 0, "2024-03-05 00:00:00"},
                                         DateCase{"2024.3.5 10:20:30", 0, "2024-03-05 00:00:00"},
                                         DateCase{"1900-1-2", 0, "1900-01-02 00:00:00"},
                                         DateCase{"1900-1-1", -1, ""}, DateCase{"24-3-15", -1, ""},
                                         DateCase{"2024-3", -1, ""}, DateCase{"20240315", -1, ""},
                                         DateCase{"15/03/2024", -1, ""}, DateCase{"2024-2-30", -1, ""},
                                         DateCase{"", -1, ""}));

TEST_F(DwBase, IllegalDateIsRefusedWithTheMessageBeforeTheHooks) {
    rows({{"a", vt::Value(1), 0}});
    ASSERT_EQ(dw.setColumn("d"), 1);
    dw.setEditText("1900-1-1");  // a date to the engine, too early here
    dialogs_->answerMessageBox(1);
    dw.accepttext();
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].title, "注意");
    EXPECT_EQ(dialogs_->shown()[0].text, "非法的日期输入！");
    EXPECT_EQ(dw.retcode, 2);
    EXPECT_TRUE(dw.getItem(1, "d").isNull());
    EXPECT_FALSE(dw.itemchanged_is_runing);
    EXPECT_EQ(std::count(events.begin(), events.end(), "itemchanged_user(1)"), 0);

    ASSERT_EQ(dw.setColumn("code"), 1);
    events.clear();
    dw.setEditText("2024-3");  // a string column is never read as a date
    EXPECT_EQ(dw.accepttext(), 1);
    EXPECT_EQ(dw.getItem(1, "code").toString(), "2024-3");
}

TEST_F(DwBase, AcceptedChangeIsInTheRowWhenThePostmodifyHooksRun) {
    rows({{"a", vt::Value(1), 0}});
    std::string seen;
    dw.on("postmodify_system", [&](vt::Args&) { seen = dw.getItem(1, "d").toString(); });
    dw.on("itemchanged_system", [&](vt::Args&) -> vt::Value {
        EXPECT_EQ(dw.accepttext(), 1) << "accepttext does nothing inside the hooks";
        return 0;
    });
    ASSERT_EQ(dw.setColumn("d"), 1);
    events.clear();
    dw.setEditText("2024/3/5");
    EXPECT_EQ(dw.accepttext(), 1);
    EXPECT_EQ(seen, "2024-03-05");
    EXPECT_EQ(events, (std::vector<std::string>{"itemchanged_user(1)", "postmodify_system(1)",
                                                "postmodify_user(1)"}));
}

TEST_F(DwBase, SystemHookRefusalStopsTheChain) {
    rows({{"a", vt::Value(1), 0}});
    dw.on("itemchanged_system", [](vt::Args&) -> vt::Value { return 1; });
    ASSERT_EQ(dw.setColumn("code"), 1);
    events.clear();
    dw.setEditText("zz");
    dialogs_->answerMessageBox(1);
    dw.accepttext();
    EXPECT_EQ(dw.retcode, 1);
    EXPECT_EQ(dw.getItem(1, "code").toString(), "a");
    EXPECT_TRUE(events.empty()) << "no user hook, no postmodify";
    // The hook kept the value out without a word: the data window says why.
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].text, "请在\"编码\"中输入正确的格式!");
}

// ---- row moves ----

TEST_F(DwBase, DeleterowRaisesTheRowEventsWhenTheRowNumberStays) {
    rows({{"a", vt::Value(1), 0}, {"b", vt::Value(1), 0}, {"c", vt::Value(1), 0}});
    ASSERT_EQ(dw.setrow(2), 1);
    events.clear();
    EXPECT_EQ(dw.deleterow(2), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"rowfocuschanging(2,2)", "rowfocuschanged(2)"}));
    ASSERT_EQ(dw.deleterow(0), 1);
    ASSERT_EQ(dw.deleterow(0), 1);
    EXPECT_EQ(events.back(), "rowfocuschanged(0)");
}

TEST_F(DwBase, SetrowRangeAndCurrentRow) {
    rows({{"a", vt::Value(1), 0}, {"b", vt::Value(1), 0}});
    EXPECT_EQ(dw.setrow(0), -1);
    EXPECT_EQ(dw.setrow(3), -1);
    events.clear();
    EXPECT_EQ(dw.setrow(dw.getRow()), 1);
    EXPECT_TRUE(events.empty());
    dw.on("rowfocuschanging", [](vt::Args&) -> vt::Value { return 1; });
    EXPECT_EQ(dw.setrow(2), -1) << "a refused move";
}

TEST_F(DwBase, CurrentRowStaysTheOnlySelectedRow) {
    rows({{"a", vt::Value(1), 0}, {"b", vt::Value(1), 0}, {"c", vt::Value(1), 0}});
    dw.setrow(1);
    dw.set_can_be_selected(true);
    EXPECT_TRUE(dw.isSelected(1));
    dw.selectRow(2, true);
    dw.setrow(3);
    EXPECT_EQ(dw.getSelectedRow(0), 3);
    EXPECT_EQ(dw.getSelectedRow(3), 0);
    dw.set_can_be_selected(false);
    EXPECT_EQ(dw.getSelectedRow(0), 0);
}

TEST_F(DwBase, EditProtectCoversEveryColumnAndMovesToTheFirstRow) {
    rows({{"a", vt::Value(1), 0}, {"b", vt::Value(1), 0}});
    dw.setrow(2);
    dw.set_edit_protect(true);
    for (const char* c : {"code", "d", "amount", "hzcxbj"})
        EXPECT_EQ(dw.describe(std::string(c) + ".protect"), "1");
    EXPECT_EQ(dw.getRow(), 1);
    dw.setrow(2);
    dw.set_edit_protect(false);
    EXPECT_EQ(dw.describe("code.protect"), "0");
    EXPECT_EQ(dw.getRow(), 2);
    EXPECT_EQ(u_engine().set_dw_edit_protect(dw, true), 1);
    EXPECT_EQ(dw.describe("amount.protect"), "1");
}

// ---- header sort ----

TEST_F(DwBase, TheHeadersDoubleClickedEventTogglesTheSortOnOneColumn) {
    rows({{"b", vt::Value(2), 0}, {"a", vt::Value(3), 0}, {"c", vt::Value(1), 0}});
    auto click = [&](const char* object) {
        events.clear();
        dw.triggerEvent("doubleclicked", {0, 0, 0, dw.dwObject(object)});
    };
    click("code_t");
    EXPECT_EQ(dw.getItem(1, "code").toString(), "b") << "switched off: nothing";

    dw.set_sort_by_doubleclick(true);
    dw.set_sort_by_doubleclick(true);
    EXPECT_EQ(dw.describe("sort_flag.tag"), "");
    click("code_t");
    EXPECT_EQ(dw.describe("sort_flag.tag"), "acode");
    EXPECT_EQ(dw.describe("sort_flag.filename"), "bmp\\u_sort_asc.bmp");
    EXPECT_FALSE(vt::pixmapFromName(dw.describe("sort_flag.filename")).isNull()) << "the picture is there";
    EXPECT_EQ(dw.getItem(1, "code").toString(), "a");
    EXPECT_EQ(events.size(), 1u) << "one rowfocuschanged";
    click("code_t");
    EXPECT_EQ(dw.describe("sort_flag.tag"), "dcode");
    EXPECT_EQ(dw.describe("sort_flag.filename"), "bmp\\u_sort_dec.bmp");
    EXPECT_FALSE(vt::pixmapFromName(dw.describe("sort_flag.filename")).isNull());
    EXPECT_EQ(dw.getItem(1, "code").toString(), "c");
    click("amount_t");
    EXPECT_EQ(dw.describe("sort_flag.tag"), "aamount");
    EXPECT_EQ(dw.getItem(1, "code").toString(), "c");
    const std::string n = std::to_string(vt::pixelsToUnitsX(12) + vt::pixelsToUnitsX(2));
    EXPECT_EQ(dw.describe("sort_flag.visible"),
              "0\tIf(integer(describe(\"amount_t.width\"))-" + n + ">0,1,0)");
    EXPECT_EQ(dw.describe("sort_flag.x"),
              "0\tinteger(describe(\"amount_t.x\"))+integer(describe(\"amount_t.width\"))-" + n);
    click("code");
    click("title");
    EXPECT_EQ(dw.describe("sort_flag.tag"), "aamount");
    EXPECT_TRUE(events.empty());
    dw.set_sort_by_doubleclick(false);
    EXPECT_EQ(dw.describe("sort_flag.tag"), "!");
}

// ---- geometry ----

TEST_F(DwBase, RowTopsAndHeightsInTheDataWindowsUnits) {
    rows({{"a", vt::Value(1), 0}, {"b", vt::Value(2), 0}, {"c", vt::Value(3), 0}});
    dw.setGeometry({0, 0, 1200, 800});
    EXPECT_EQ(dw.base_get_row_height(2), 80);
    EXPECT_EQ(dw.base_get_row_height(9), 0) << "no such row";
    EXPECT_EQ(dw.base_get_row_y_pos(1), 80) << "the header's height";
    EXPECT_EQ(dw.base_get_row_y_pos(3), 240);
    EXPECT_EQ(dw.base_get_x_offset(), 0);
    for (auto [shown, style, width] :
         {std::tuple{false, 5, 0}, {true, 2, 1}, {true, 1, 1}, {true, 5, 2}, {true, 6, 2}, {true, 0, 0}}) {
        dw.border = shown;
        dw.borderstyle = style;
        EXPECT_EQ(dw.base_get_border_width(), width) << shown << "/" << style;
    }
}

TEST_F(DwBase, RegisteredByName) {
    EXPECT_TRUE(vt::classes().contains("u_dw_base"));
    EXPECT_TRUE(vt::classes().contains("u_engine"));
}

}  // namespace
