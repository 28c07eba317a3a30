// The query builder on a fresh database: the columns offered from the target, the grid's checks and rows,
// the conditions spliced into the target's SELECT (hostile values included), and the two retrieve buttons,
// which leave the target's SELECT text as it was.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QTabWidget>

#include <functional>
#include <string>
#include <vector>

#include "../search/shot.h"
#include "clerk_keys.h"
#include "database_window_fixture.h"
#include "register_presswork.h"
#include "w_query.h"
#include "window_fixture.h"

namespace {

using vt::Value;
using vt::test::whenOpen;

// The target: four columns with a header, one without (note).
std::string target(const std::string& where = {}) {
    return R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=72 )
detail(height=72 )
table(column=(type=long name=id dbname="t_query.id" key=yes )
 column=(type=char(20) name=plate dbname="t_query.plate" )
 column=(type=decimal(2) name=fee dbname="t_query.fee" )
 column=(type=long name=qty dbname="t_query.qty" )
 column=(type=datetime name=regdate dbname="t_query.regdate" )
 column=(type=char(20) name=note dbname="t_query.note" )
 retrieve="SELECT id, plate, fee, qty, regdate, note FROM t_query)dw" +
           where + R"dw( ORDER BY id" )
text(band=header name=plate_t text="车牌号" x="0" y="0" height="60" width="300" )
text(band=header name=fee_t text="金额" x="310" y="0" height="60" width="200" )
text(band=header name=qty_t text="数量" x="520" y="0" height="60" width="150" )
text(band=header name=regdate_t text="登记日期" x="680" y="0" height="60" width="300" )
column(band=detail id=2 name=plate x="0" y="0" height="60" width="300" )
column(band=detail id=3 name=fee x="310" y="0" height="60" width="200" )
column(band=detail id=4 name=qty x="520" y="0" height="60" width="150" )
column(band=detail id=5 name=regdate x="680" y="0" height="60" width="300" )
column(band=detail id=6 name=note x="990" y="0" height="60" width="200" )
)dw";
}

// One condition row as the user leaves it: column code, operator, value, picked date, connector.
struct Cond {
    const char* name;
    const char* relation;
    const char* value = nullptr;
    const char* date = nullptr;
    const char* compare = nullptr;
};

// The label of a column code as the column list shows it.
std::string labelOf(w_query& w, const std::string& code) {
    const vt::dw::DataStore* columns = w.dw_1->model().getChild("col_name");
    if (!columns) return {};
    for (long r = 1; r <= columns->rowCount(); ++r)
        if (columns->getItem(r, "column_en").toString() == code)
            return columns->getItem(r, "column_ch").toString();
    ADD_FAILURE() << "the column list offers no " << code;
    return {};
}

class Query : public vt::test::DatabaseWindowTest {
  protected:
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        register_presswork();
        vt::Transaction& t = db();
        ASSERT_EQ(
            t.execute("create table t_query (id integer NOT NULL, plate varchar(20), fee decimal(10,2), "
                      "qty integer, regdate datetime, note varchar(20), PRIMARY KEY (id))"),
            0)
            << t.SQLErrText;
        struct Row {
            int id;
            const char* plate;
            const char* fee;
            int qty;
            const char* regdate;
        };
        for (const Row& r :
             {Row{1, "苏A001", "100", 1, "2024-01-05"}, Row{2, "苏A002", "250.5", 2, "2024-02-10"},
              Row{3, "O'K", "300", 3, "2024-03-15"}, Row{4, "苏B100", "50", 4, "2023-12-31"}}) {
            ASSERT_EQ(
                t.execute("insert into t_query (id, plate, fee, qty, regdate) values (:i, :p, :f, :q, :d)",
                          {Value(r.id), Value(r.plate), Value(vt::Dec(r.fee)), Value(r.qty),
                           Value(vt::ToDateTime(r.regdate))}),
                0)
                << t.SQLErrText;
        }
        t.execute("commit");
        setTarget(target());
    }
    void setTarget(const std::string& syntax) {
        std::string error;
        ASSERT_EQ(dw.create(syntax, &error), 1) << error;
        dw.setTransObject(db());
    }
    // Opens the builder on the target and runs `act` in it.
    void inQuery(std::function<void(w_query&)> act) {
        whenOpen<w_query>("w_query", std::move(act));
        vt::OpenWithParm("w_query", static_cast<vt::Object*>(&dw));
    }
    // Fills the condition rows as the clerk does: the column picked from its list by the label it shows,
    // the operator picked, the value typed (a day keyed into its mask), and the joining word picked, which
    // appends the next row.
    static void typeConditions(w_query& w, const std::vector<Cond>& rows) {
        vt::DataWindow& g = *w.dw_1;
        for (size_t i = 0; i < rows.size(); ++i) {
            const long row = long(i) + 1;
            const Cond& c = rows[i];
            ASSERT_LE(row, g.rowCount()) << "the joining word of the row before appended this one";
            const std::string label = labelOf(w, c.name);
            ASSERT_FALSE(label.empty()) << c.name;
            EXPECT_EQ(vt::test::typeIntoCell(&g, row, "col_name", label), 1);
            EXPECT_EQ(vt::test::typeIntoCell(&g, row, "col_relation", c.relation), 1);
            if (c.value) {
                EXPECT_EQ(vt::test::typeIntoCell(&g, row, "col_value", c.value), 1);
            }
            if (c.date) {
                EXPECT_EQ(vt::test::typeIntoCell(&g, row, "col_datetime", vt::test::digitsOf(c.date)), 1);
            }
            if (c.compare) {
                EXPECT_EQ(vt::test::typeIntoCell(&g, row, "col_compare", c.compare), 1);
            }
        }
    }
    // Puts the condition rows past the editors, for rows no list builds (two rows without a joining word, a
    // value typed for another column than it stands beside).
    static void fillDirectly(w_query& w, const std::vector<Cond>& rows) {
        vt::DataWindow& g = *w.dw_1;
        while (g.rowCount() < long(rows.size())) g.insertRow(0);
        for (size_t i = 0; i < rows.size(); ++i) {
            const long row = long(i) + 1;
            const Cond& c = rows[i];
            auto set = [&](const char* column, const char* text) {
                if (text) g.setItem(row, column, Value(text));
            };
            set("col_name", c.name);
            set("col_relation", c.relation);
            set("col_value", c.value);
            set("col_compare", c.compare);
            if (c.date) g.setItem(row, "col_datetime", Value(vt::ToDateTime(c.date)));
        }
    }
    std::string ids() {
        std::string out;
        for (long r = 1; r <= dw.rowCount(); ++r)
            out += (out.empty() ? "" : ",") + dw.getItem(r, "id").toString();
        return out;
    }

    vt::DataWindow dw;
};

TEST_F(Query, OffersTheTargetsColumnsWithAHeader) {
    const std::string before = dw.describe("datawindow.table.select");
    inQuery([&](w_query& w) {
        EXPECT_EQ(w.windowType(), vt::WindowType::Response);
        EXPECT_EQ(w.is_oldsql, before);
        vt::dw::DataStore* child = w.dw_1->model().getChild("col_name");
        ASSERT_NE(child, nullptr);
        std::vector<std::string> offered;
        for (long r = 1; r <= child->rowCount(); ++r)
            offered.push_back(child->getItem(r, "column_ch").toString() + " " +
                              child->getItem(r, "column_en").toString());
        EXPECT_EQ(offered, (std::vector<std::string>{"车牌号 plate/char", "金额 fee/decimal", "数量 qty/long",
                                                     "登记日期 regdate/datetime"}));
        EXPECT_EQ(w.dw_1->rowCount(), 1);
        EXPECT_EQ(w.tab_1->selectedTab(), 1);
        auto* tabs = qobject_cast<QTabWidget*>(w.tab_1->widget());
        ASSERT_NE(tabs, nullptr);
        EXPECT_FALSE(tabs->isTabVisible(1)) << "the SQL page stays hidden";
        keepScreenshot(w, "w_query");
        typeConditions(w, {{"plate/char", "=", "O'K"}});
        vt::test::clickButton(w.cb_3);
    });
    EXPECT_FALSE(vt::isOpen("w_query"));
    EXPECT_EQ(dw.rowCount(), 0) << "取消 leaves the target as it was";
    EXPECT_EQ(dw.describe("datawindow.table.select"), before);

    // A target without header texts offers nothing and the grid stays empty.
    setTarget(R"dw(release 6; datawindow(units=0 processing=1 ) detail(height=72 )
table(column=(type=long name=id dbname="id" ) retrieve="SELECT id FROM t_query" )
column(band=detail id=1 name=id x="0" y="0" height="60" width="300" ))dw");
    inQuery([](w_query& w) {
        EXPECT_EQ(w.dw_1->model().getChild("col_name")->rowCount(), 0);
        EXPECT_EQ(w.dw_1->rowCount(), 0);
        vt::test::clickButton(w.cb_3);
    });
}

TEST_F(Query, ConditionsNarrowTheTargetAndItsSelectStays) {
    struct Case {
        const char* name;
        std::vector<Cond> rows;
        const char* ids;
    };
    const std::vector<Case> cases = {
        {"like on text matches the beginning", {{"plate/char", "like", "苏A"}}, "1,2"},
        {"a quote in a text value", {{"plate/char", "=", "O'K"}}, "3"},
        {"a hostile text value stays a value", {{"plate/char", "=", "x' or '1'='1"}}, ""},
        {"a hostile like value", {{"plate/char", "like", "%' or 1=1 --"}}, ""},
        {"numbers and a connector",
         {{"fee/decimal", ">=", "100", nullptr, "and"}, {"qty/long", "<", "3"}},
         "1,2"},
        {"or between two rows", {{"qty/long", "=", "1", nullptr, "or"}, {"qty/long", "=", "4"}}, "1,4"},
        {"like on a date means from that day", {{"regdate/datetime", "like", nullptr, "2024-02-01"}}, "2,3"},
        {"a typed date wins over the picked one",
         {{"regdate/datetime", ">=", "2024-03-01", "2023-01-01"}},
         "3"},
        {"the last row's connector is not used", {{"qty/long", "=", "2", nullptr, "or"}}, "2"},
        {"incomplete rows are dropped",
         {{"qty/long", nullptr, "1"}, {nullptr, "=", "1"}, {"qty/long", "=", "3"}},
         "3"},
        {"no complete row retrieves everything", {{"qty/long", "=", nullptr}}, "1,2,3,4"},
        {"a missing connector keeps the SELECT", {{"qty/long", "=", "1"}, {"qty/long", "=", "3"}}, "1,2,3,4"},
    };
    const std::string before = dw.describe("datawindow.table.select");
    for (const Case& c : cases) {
        dw.reset();
        inQuery([&](w_query& w) {
            fillDirectly(w, c.rows);
            vt::test::clickButton(w.cb_1);
        });
        EXPECT_EQ(ids(), c.ids) << c.name;
        EXPECT_EQ(dw.describe("datawindow.table.select"), before) << c.name;
    }
}

TEST_F(Query, ConditionsJoinAnExistingWhereAsOneGroup) {
    setTarget(target(" WHERE id > 1"));
    inQuery([](w_query& w) {
        typeConditions(w, {{"qty/long", "=", "1", nullptr, "or"}, {"qty/long", "=", "3"}});
        vt::test::clickButton(w.cb_1);
    });
    EXPECT_EQ(ids(), "3");
    // "全部查询" runs the kept SELECT again.
    inQuery([](w_query& w) { vt::test::clickButton(w.cb_2); });
    EXPECT_EQ(ids(), "2,3,4");
}

TEST_F(Query, AValueThatIsNoNumberIsRefused) {
    inQuery([this](w_query& w) {
        // Typed for a text column, then the column changed to a number: the build refuses it.
        fillDirectly(w, {{"qty/long", "=", "1 or 1=1"}});
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_1);
        ASSERT_EQ(dialogs_->shown().size(), 1u);
        EXPECT_EQ(dialogs_->shown()[0].title, "错误");
        EXPECT_EQ(dialogs_->shown()[0].text, "数据类型错误，请输入数字!");
        EXPECT_TRUE(w.isOpen());
        vt::test::clickButton(w.cb_3);
    });
    EXPECT_EQ(dw.rowCount(), 0);
}

TEST_F(Query, GridChecksValuesAndAddsAndRemovesRows) {
    inQuery([this](w_query& w) {
        vt::DataWindow& g = *w.dw_1;
        auto pickColumn = [&](const char* code) {
            return vt::test::typeIntoCell(&g, 1, "col_name", labelOf(w, code));
        };
        EXPECT_EQ(pickColumn("regdate/datetime"), 1);
        EXPECT_EQ(g.getItem(1, "bz").toInt64(), 1);
        EXPECT_EQ(g.describe("col_datetime.visible"), "1");
        EXPECT_EQ(g.describe("col_value.visible"), "0");
        struct Check {
            const char* code;
            const char* value;
            const char* message;  // nullptr: accepted
        };
        for (const Check& c :
             {Check{"qty/long", "abc", "数据类型错误，请输入数字!"}, Check{"fee/decimal", "-12.5", nullptr},
              Check{"qty/long", "1 or 1=1", "数据类型错误，请输入数字!"},
              Check{"plate/char", "' or 1=1", nullptr}}) {
            EXPECT_EQ(pickColumn(c.code), 1) << c.code;
            EXPECT_EQ(g.describe("col_value.visible"), "1") << c.code;
            dialogs_->clear();
            if (c.message) dialogs_->answerMessageBox(1);
            EXPECT_EQ(vt::test::typeIntoCell(&g, 1, "col_value", c.value), c.message ? -1 : 1)
                << c.code << " " << c.value;
            if (c.message) {
                ASSERT_EQ(dialogs_->shown().size(), 1u);
                EXPECT_EQ(dialogs_->shown()[0].text, c.message);
                EXPECT_EQ(vt::test::typeIntoCell(&g, 1, "col_value", "7"), 1) << "a number mends it";
            }
        }

        // Each connector pick appends a row; a row's button removes it, but never the last one.
        EXPECT_EQ(vt::test::typeIntoCell(&g, 1, "col_compare", "and"), 1);
        EXPECT_EQ(vt::test::typeIntoCell(&g, 1, "col_compare", "or"), 1);
        ASSERT_EQ(g.rowCount(), 3);
        EXPECT_EQ(g.getItem(3, "bz").toInt64(), 0);
        vt::test::clickCell(&g, 2, "b_delete");
        vt::test::clickCell(&g, 1, "b_delete");
        EXPECT_EQ(g.rowCount(), 1);
        vt::test::clickCell(&g, 1, "b_delete");
        EXPECT_EQ(g.rowCount(), 1);
        vt::test::clickButton(w.cb_3);
    });
}

// What no clerk can enter reaches the grid's item-changed event only: a code the column list does not
// offer, and a date typed into the value field while a date column hides it.
TEST_F(Query, TheGridsItemChangedEventRefusesAnUnofferedColumnAndAWrongDate) {
    inQuery([this](w_query& w) {
        vt::DataWindow& g = *w.dw_1;
        auto change = [&](long row, const char* column, const std::string& data) {
            return g.triggerEvent("itemchanged", {Value(row), g.dwObject(column), Value(data)}).toInt64();
        };
        EXPECT_EQ(change(1, "col_name", "nosuch/char"), 1) << "only the target's columns";
        EXPECT_TRUE(g.getItem(1, "bz").isNull());
        vt::test::setValueDirectly(&g, 1, "col_name", Value("regdate/datetime"));
        for (const auto& [value, refused] : {std::pair{"2024-13-01", true}, std::pair{"2024-02-29", false}}) {
            dialogs_->clear();
            if (refused) dialogs_->answerMessageBox(1);
            EXPECT_EQ(change(1, "col_value", value), refused ? 1 : 0) << value;
            ASSERT_EQ(dialogs_->shown().size(), refused ? 1u : 0u) << value;
            if (refused) {
                EXPECT_EQ(dialogs_->shown()[0].text, "数据类型错误，请输入日期型数据!");
            }
        }
        vt::test::clickButton(w.cb_3);
    });
}

// The SQL page is hidden, so no clerk turns to it: its heading cannot be clicked, and what turning to it
// does (the grid tidied, the built SELECT shown) is run by the tab's selection-changed event.
TEST_F(Query, TheHiddenSqlPagesSelectionChangedEventShowsTheSelectAndTidiesTheGrid) {
    setTarget(target(" WHERE id > 1"));
    inQuery([](w_query& w) {
        EXPECT_NONFATAL_FAILURE(vt::test::clickTab(w.tab_1, 2), "is hidden: the clerk cannot click it");
        EXPECT_EQ(w.tab_1->selectedTab(), 1);
        typeConditions(w, {{"qty/long", "=", "1", nullptr, "or"}, {"qty/long", "=", "3"}});
        w.tab_1->triggerEvent("selectionchanged", {Value(long(1)), Value(long(2))});
        EXPECT_NE(w.mle_1->text().find(" and ( qty = 1 or qty = 3 )"), std::string::npos) << w.mle_1->text();
        EXPECT_EQ(w.dw_1->rowCount(), 2);
        vt::test::clickButton(w.cb_3);
    });
    // A row without its operator is no condition: the kept SELECT, and the grid left one empty row.
    inQuery([](w_query& w) {
        EXPECT_EQ(vt::test::typeIntoCell(w.dw_1, 1, "col_name", labelOf(w, "qty/long")), 1);
        w.tab_1->triggerEvent("selectionchanged", {Value(long(1)), Value(long(2))});
        EXPECT_EQ(w.mle_1->text(), w.is_oldsql);
        EXPECT_EQ(w.dw_1->rowCount(), 1);
        EXPECT_TRUE(w.dw_1->getItem(1, "col_name").isNull());
        vt::test::clickButton(w.cb_3);
    });
}

}  // namespace
