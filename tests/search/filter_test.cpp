// The custom filter dialog on a list grid: set-up, condition rows, the value pick list, the checks of OK,
// the filter expression and the saved conditions.
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "clerk_keys.h"
#include "datawindow/definition.h"
#include "grid_window.h"
#include "platform/platform.h"
#include "register_gridtune.h"
#include "register_search.h"
#include "shot.h"
#include "w_dw_filter.h"
#include "window_fixture.h"

namespace {

using vt::test::drain;

const char* const kList = R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=72 )
detail(height=72 )
table(column=(type=char(10) name=code dbname="car.code" )
 column=(type=decimal(2) name=amount dbname="car.amount" )
 column=(type=date name=d dbname="car.d" )
 column=(type=time name=t dbname="car.t" )
 column=(type=char(1) name=flag dbname="car.flag" values="作废	1/正常	0/" )
 column=(type=char(10) name=name dbname="car.name" )
 column=(type=char(10) name=x dbname="car.x" )
 column=(type=char(2) name=kind dbname="car.kind" values="大车	01/小车	02/" ) )
text(band=header name=code_t text="编码" x="0" y="0" height="60" width="200" )
text(band=header name=amount_t text="金额" x="210" y="0" height="60" width="200" )
text(band=header name=d_t text="日期" x="420" y="0" height="60" width="200" )
text(band=header name=t_t text="时间" x="630" y="0" height="60" width="200" )
text(band=header name=flag_t text="状态" x="840" y="0" height="60" width="100" )
text(band=header name=name_t text="名称" x="950" y="0" height="60" width="100" )
text(band=header name=x_t text=" X " x="1060" y="0" height="60" width="100" )
text(band=header name=c_total_t text="合计" x="1170" y="0" height="60" width="100" )
text(band=header name=kind_t text="车型" x="1280" y="0" height="60" width="100" )
column(band=detail id=1 name=code x="0" y="0" height="60" width="200" tabsequence=10 )
column(band=detail id=2 name=amount x="210" y="0" height="60" width="200" tabsequence=20 )
column(band=detail id=3 name=d x="420" y="0" height="60" width="200" tabsequence=30 )
column(band=detail id=4 name=t x="630" y="0" height="60" width="200" tabsequence=40 )
column(band=detail id=5 name=flag x="840" y="0" height="60" width="100" tabsequence=50 ddlb.allowedit=no )
column(band=detail id=6 name=name x="950" y="0" height="60" width="100" tabsequence=60 )
column(band=detail id=7 name=x x="1060" y="0" height="60" width="100" tabsequence=70 )
column(band=detail id=8 name=kind x="1280" y="0" height="60" width="100" tabsequence=80 editmask.mask="##" editmask.codetable=yes )
compute(band=detail name=c_total expression="amount * 2" x="1170" y="0" height="60" width="100" )
)dw";

class Filter : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        register_gridtune();
        register_search();
        list = vt::test::openGridWindow("w_list", {0, 0, 1900, 1000}, 2000, 1200);
        ASSERT_NE(list, nullptr);
        dw = list->dw_1;
        vt::dw::registerDataObject("filter_test", "d_car_list", kList);
        ASSERT_EQ(dw->setDataObject("d_car_list"), 1);
        addRow("A01", "10.50", "2024-01-05", "08:30:00", "0");
        addRow("B'02", "20", "2024-02-01", "12:00:00", "1");
        addRow("C03", "30", "2023-12-31", "18:15:00", "0");
        iniFile =
            std::filesystem::temp_directory_path() / ("filter_test_" + std::to_string(::getpid()) + ".ini");
        std::filesystem::remove(iniFile);
        vt::globals().set("gs_searchfile", iniFile.string());
    }
    void TearDown() override {
        std::filesystem::remove(iniFile);
        WindowFixture::TearDown();
    }
    void addRow(const char* code, const char* amount, const char* d, const char* t, const char* flag) {
        const long r = dw->insertRow(0);
        dw->setItem(r, "code", vt::Value(code));
        dw->setItem(r, "amount", vt::Value(*vt::Decimal::parse(amount)));
        dw->setItem(r, "d", vt::Value(vt::ToDate(d)));
        dw->setItem(r, "t", vt::Value(vt::ToTime(t)));
        dw->setItem(r, "flag", vt::Value(flag));
    }

    // Opens the dialog on the grid and runs `act` while it waits for the user; the dialog's result.
    std::string openFilter(std::function<void(w_dw_filter&)> act) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* f = vt::openInstance<w_dw_filter>("w_dw_filter");
            ran = true;
            if (!f) return;
            act(*f);
            if (vt::openInstance("w_dw_filter")) vt::Close(f);  // no result: like the close box
        });
        vt::message().clear();
        vt::OpenWithParm("w_dw_filter", static_cast<vt::Object*>(dw));
        drain();
        return vt::message().stringParm;
    }

    // Edits a cell as the clerk does: typed over with keys, or picked from the cell's own list, through
    // the grid's checks and itemchanged.
    static void edit(w_dw_filter& f, long row, const char* column, const std::string& text) {
        vt::test::typeIntoCell(f.dw_set, row, column, text);
    }
    // Puts `text` into the editor of a cell and accepts it, past the keys and the cell's list, for a value
    // the list does not offer.
    static void acceptPastTheList(w_dw_filter& f, long row, const char* column, const std::string& text) {
        f.dw_set->setRow(row);
        f.dw_set->setColumn(column);
        f.dw_set->setEditText(text);
        f.dw_set->acceptText();
    }
    static std::string cell(w_dw_filter& f, long row, const char* column) {
        return f.dw_set->model().getItemString(row, column).toString();
    }
    // Fills a row as the clerk does: the column, the operator and the logic picked by the texts their lists
    // show, the value typed.
    static void condition(w_dw_filter& f, long row, const char* col, const char* oper,
                          const std::string& value, const char* logic = "") {
        edit(f, row, "col", col);
        edit(f, row, "oper", oper);
        if (!value.empty()) edit(f, row, "text", value);
        if (*logic) edit(f, row, "logic", logic);
    }
    std::vector<std::string> codes() {
        std::vector<std::string> out;
        for (long r = 1; r <= dw->rowCount(); ++r) out.push_back(dw->getItem(r, "code").toString());
        return out;
    }

    vt::test::GridWindow* list = nullptr;
    vt::DataWindow* dw = nullptr;
    std::filesystem::path iniFile;
};

TEST_F(Filter, SetUpListsColumnsAndStartsWithOneRow) {
    const std::string result = openFilter([](w_dw_filter& f) {
        EXPECT_EQ(f.title(), "自定义查询过滤条件");
        EXPECT_EQ(f.is_key, "FilterString");
        vt::dw::DataStore* columns = f.dw_set->model().getChild("col");
        ASSERT_NE(columns, nullptr);
        std::vector<std::string> names;
        for (long r = 1; r <= columns->rowCount(); ++r)
            names.push_back(columns->getItemString(r, "colname").toString());
        // Columns in order, then computed fields upper-cased; one-letter headers and "name" are left out.
        EXPECT_EQ(names, (std::vector<std::string>{"code", "amount", "d", "t", "flag", "kind", "C_TOTAL"}));
        // The two NULL operators are gone from the list; one empty row with "=".
        EXPECT_EQ(f.dw_set->describe("oper.values").find("IS NULL"), std::string::npos);
        ASSERT_EQ(f.dw_set->rowCount(), 1);
        EXPECT_EQ(cell(f, 1, "oper"), "=");
        EXPECT_EQ(cell(f, 1, "type"), "1");
        vt::test::clickButton(f.uob_cancel);
    });
    EXPECT_EQ(result, "N");
}

// Esc pressed right after the dialog opens, wherever the opening left the focus, closes it as cancel
// does: a plain close with no result, and the grid keeps its rows unfiltered.
TEST_F(Filter, EscRightAfterOpeningCancels) {
    bool open = true;
    const std::string result = openFilter([&open](w_dw_filter& f) {
        vt::Ref<w_dw_filter> alive(&f);
        vt::test::activate(f);
        vt::test::pressEsc();
        open = alive && alive->isOpen();
    });
    EXPECT_FALSE(open) << "Esc did not close the dialog";
    EXPECT_EQ(result, "");
    EXPECT_EQ(dw->rowCount(), 3);
}

TEST_F(Filter, RefusedHandOvers) {
    // Rows hidden by the grid's filter still count.
    dw->setFilter("code = 'none'");
    dw->filter();
    EXPECT_EQ(openFilter([](w_dw_filter& f) { vt::test::clickButton(f.uob_cancel); }), "N");

    dw->setFilter("");
    dw->filter();
    dw->reset();
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(openFilter([](w_dw_filter&) { ADD_FAILURE() << "the dialog stayed open"; }), "N");
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "没有任何数据用于过滤!");

    dialogs_->answerMessageBox(1);
    vt::message().clear();
    vt::OpenWithParm("w_dw_filter", static_cast<vt::Object*>(list));
    drain();
    EXPECT_EQ(vt::message().stringParm, "N");
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "参数传递错误!");
}

TEST_F(Filter, ConditionRowsKeepTheirConnectors) {
    openFilter([](w_dw_filter& f) {
        vt::test::clickButton(f.uo_add);
        EXPECT_EQ(cell(f, 1, "logic"), "AND");
        // Put past the editor: a connector chosen on the last row would append a row.
        vt::test::setValueDirectly(f.dw_set, 2, "logic", vt::Value("OR"));
        vt::test::clickButton(f.uo_add);
        EXPECT_EQ(cell(f, 2, "logic"), "OR");
        EXPECT_EQ(f.dw_set->getColumnName(), "col");
        // Deleting the last row empties the new last row's connector.
        f.dw_set->setRow(3);
        vt::test::clickButton(f.uo_del);
        EXPECT_EQ(f.dw_set->rowCount(), 2);
        EXPECT_EQ(cell(f, 2, "logic"), "");
        EXPECT_EQ(cell(f, 1, "logic"), "AND");
        // A logic chosen on the last row appends a row; on an earlier row it does not.
        edit(f, 2, "logic", "或者");
        EXPECT_EQ(f.dw_set->rowCount(), 3);
        EXPECT_EQ(cell(f, 2, "logic"), "OR") << "the connector picked stays on its row";
        EXPECT_EQ(cell(f, 3, "logic"), "");
        edit(f, 1, "logic", "或者");
        EXPECT_EQ(f.dw_set->rowCount(), 3);
        vt::test::clickButton(f.uob_cancel);
    });
}

TEST_F(Filter, ColumnChoiceClassifiesTheRow) {
    openFilter([](w_dw_filter& f) {
        edit(f, 1, "oper", "大于");
        edit(f, 1, "col", "状态");
        EXPECT_EQ(cell(f, 1, "type"), "1");  // drop-down list
        EXPECT_EQ(cell(f, 1, "coltype"), "char");
        EXPECT_EQ(cell(f, 1, "dbname"), "CAR.FLAG");
        EXPECT_EQ(cell(f, 1, "oper"), ">");  // kept
        edit(f, 1, "col", "金额");
        EXPECT_EQ(cell(f, 1, "type"), "0");
        EXPECT_EQ(cell(f, 1, "coltype"), "deci");
        edit(f, 1, "text", "15");
        EXPECT_EQ(cell(f, 1, "value"), "15");
        // The list offers no NULL operator, but a saved row may still hold one: its clearing of the value
        // is reached past the list.
        vt::test::focusCell(f.dw_set, 1, "oper");
        EXPECT_FALSE(vt::test::listTexts().contains("非空"));
        acceptPastTheList(f, 1, "oper", "IS NOT NULL");
        EXPECT_EQ(cell(f, 1, "value"), "");
        vt::test::clickButton(f.uob_cancel);
    });
}

TEST_F(Filter, PickListWritesTheChosenEntry) {
    openFilter([](w_dw_filter& f) {
        edit(f, 1, "col", "状态");
        // The value cell of a fixed list takes no keys: the current value is put directly.
        vt::test::setValueDirectly(f.dw_set, 1, "value", vt::Value("0"));
        vt::test::clickCell(f.dw_set, 1, "b_set");
        ASSERT_TRUE(f.dw_vallist->visible());
        ASSERT_EQ(f.dw_vallist->rowCount(), 2);
        keepScreenshot(f, "filter_pick_list");
        EXPECT_EQ(f.dw_vallist->getItem(1, "text").toString(), "作废");
        // Opens on the current value, selected; the press that moves the current row writes at once.
        EXPECT_EQ(f.dw_vallist->getRow(), 2);
        EXPECT_TRUE(f.dw_vallist->isSelected(2));
        const std::optional<QPoint> entry = vt::test::clerk_keys_detail::cellPoint(f.dw_vallist, 1, "");
        ASSERT_TRUE(entry);
        QTest::mousePress(f.dw_vallist->canvas(), Qt::LeftButton, {}, *entry);
        vt::test::drain();
        EXPECT_EQ(f.dw_vallist->getRow(), 1);
        EXPECT_EQ(cell(f, 1, "value"), "1");
        EXPECT_EQ(cell(f, 1, "text"), "作废");
        // Its release writes the current row, closes and empties the list.
        QTest::mouseRelease(f.dw_vallist->canvas(), Qt::LeftButton, {}, *entry);
        vt::test::drain();
        EXPECT_FALSE(f.dw_vallist->visible());
        EXPECT_EQ(f.dw_vallist->rowCount(), 0);

        // An edit mask with a code table is a fixed list too: its value cell is read-only, so the list
        // offers the code table.
        edit(f, 1, "col", "车型");
        EXPECT_EQ(cell(f, 1, "type"), "1");
        vt::test::clickCell(f.dw_set, 1, "b_set");
        ASSERT_TRUE(f.dw_vallist->visible());
        EXPECT_EQ(f.dw_vallist->rowCount(), 2);
        EXPECT_EQ(f.dw_vallist->getSelectedRow(0), 0);  // no value yet: nothing selected
        vt::test::clickButton(f.uob_cancel);
    });
}

TEST_F(Filter, OkRefusesTheFirstBadRow) {
    dialogs_->answerMessageBox(1);
    openFilter([this](w_dw_filter& f) {
        condition(f, 1, "编码", "等于", "A01", "或者");
        ASSERT_EQ(f.dw_set->rowCount(), 2) << "a connector on the last row appends one";
        condition(f, 2, "金额", "大于", "12a");
        vt::test::clickButton(f.uob_ok);
        ASSERT_TRUE(vt::openInstance("w_dw_filter"));
        EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "第[2]行取值必须为数字类型，请重新输入!");
        EXPECT_EQ(f.dw_set->getRow(), 2);
        EXPECT_EQ(f.dw_set->getColumnName(), "text");
        EXPECT_EQ(codes().size(), 3u);  // nothing applied
        vt::test::clickButton(f.uob_cancel);
    });
}

TEST_F(Filter, OkAppliesTheFilterAndKeepsTheRows) {
    const std::string result = openFilter([](w_dw_filter& f) {
        condition(f, 1, "编码", "匹配", "'", "或者");  // an apostrophe is part of the value
        ASSERT_EQ(f.dw_set->rowCount(), 2) << "a connector on the last row appends one";
        condition(f, 2, "日期", "小于", "2024-01-01");
        f.cbx_save->setChecked(true);
        vt::test::clickButton(f.uob_ok);
    });
    EXPECT_EQ(result, "Y");
    EXPECT_EQ(codes(), (std::vector<std::string>{"B'02", "C03"}));
    const std::string saved = vt::ProfileString(iniFile.string(), "d_car_list", "FilterString", "");
    EXPECT_EQ(saved,
              "code^tLIKE^t'^tOR^t0^t'^tchar^tCAR.CODE^r^nd^t<^t2024-01-01^t^t0^t2024-01-01^tdate^tCAR.D");

    // The next opening on a grid of the same data object starts with the saved rows.
    openFilter([](w_dw_filter& f) {
        ASSERT_EQ(f.dw_set->rowCount(), 2);
        EXPECT_EQ(cell(f, 1, "text"), "'");
        EXPECT_EQ(cell(f, 2, "coltype"), "date");
        // Unticked: OK leaves the saved rows as they were.
        edit(f, 2, "text", "2025-01-01");
        vt::test::clickButton(f.uob_ok);
    });
    EXPECT_EQ(vt::ProfileString(iniFile.string(), "d_car_list", "FilterString", ""), saved);
    std::vector<std::string> all = codes();
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::string>{"A01", "B'02", "C03"}));
}

// A number column's value typed with a thousands separator, a currency sign or a percent sign passes the
// number check and filters by the number it reads as.
TEST_F(Filter, NumbersWithSeparatorsSignsOrPercentFilterByTheirValue) {
    struct Case {
        const char* oper;  // as the list shows it
        const char* typed;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"大于", "$15", {"B'02", "C03"}},
        {"小于", "1,000", {"A01", "B'02", "C03"}},
        {"等于", "2000%", {"B'02"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string result = openFilter([&](w_dw_filter& f) {
            condition(f, 1, "金额", c.oper, c.typed);
            vt::test::clickButton(f.uob_ok);
        });
        EXPECT_EQ(result, "Y");
        std::vector<std::string> kept = codes();
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, c.kept);
        dw->setFilter("");
        dw->filter();
    }
}

struct PieceCase {
    const char* name;
    w_dw_filter::Condition c;
    const char* fullType;
    const char* piece;
};

const PieceCase kPieces[] = {
    {"string like",
     {"plate", "LIKE", "AB12", "AND", "0", "AB12", "char", ""},
     "char(10)",
     " ( plate LIKE '%AB12%') AND "},
    {"string not like",
     {"plate", "NOT LIKE", "A", "", "0", "A", "stri", ""},
     "string",
     " ( plate NOT LIKE '%A%')  "},
    {"string equal with a quote",
     {"plate", "=", "O'K", "OR", "0", "O'K", "char", ""},
     "char(10)",
     " ( plate = 'O~'K') OR "},
    {"string is null", {"note", "IS NULL", "", "", "0", "", "char", ""}, "char(10)", " ( note IS NULL  )  "},
    {"number", {"amount", ">=", "100", "", "0", "100", "deci", ""}, "decimal(2)", " ( amount >= 100 )  "},
    {"number is not null",
     {"amount", "IS NOT NULL", "", "", "0", "", "long", ""},
     "long",
     " ( amount IS NOT NULL  )  "},
    {"date",
     {"day", "<", "2024-01-05", "OR", "0", "2024-01-05", "date", ""},
     "date",
     " (STRING(day,'YYYY-MM-DD') < '2024-01-05') OR "},
    {"datetime compared by its day",
     {"dt", "=", "2024-01-05", "", "0", "2024-01-05", "date", ""},
     "datetime",
     " (STRING(dt,'YYYY-MM-DD') = '2024-01-05')  "},
    {"date is null", {"day", "IS NULL", "", "", "0", "", "date", ""}, "date", " ( day IS NULL  )  "},
    {"time of day",
     {"t", ">", "08:00:00", "", "0", "08:00:00", "time", ""},
     "time",
     " (STRING(t,'hh:mm:ss') > '08:00:00')  "},
    {"timestamp",
     {"ts", ">", "2024-01-05 08:00:00", "", "0", "2024-01-05 08:00:00", "time", ""},
     "timestamp",
     " (STRING(ts,'yyyy-mm-dd hh:mm:ss') > '2024-01-05 08:00:00')  "},
};

TEST(FilterText, ExpressionPieces) {
    for (const PieceCase& p : kPieces)
        EXPECT_EQ(w_dw_filter::expressionPiece(p.c, p.fullType), p.piece) << p.name;
}

TEST(FilterText, SavedPieceAndValueList) {
    EXPECT_EQ(w_dw_filter::savedPiece({"a", "=", "x\ty", "", "0", "x\r\ny", "char", "T.A"}),
              "a^t=^tx y^t^t0^tx  y^tchar^tT.A");
    EXPECT_EQ(w_dw_filter::valueListText("作废\t1/正常\t0"), "作废\t1\r\n正常\t0\r\n");
    EXPECT_EQ(w_dw_filter::valueListText("\t1/ \t2/"), "1\t1\r\n2\t2\r\n");
    EXPECT_EQ(w_dw_filter::valueListText(""), "");
}

}  // namespace
