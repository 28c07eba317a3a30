// The query of the lists over a whole history, on both back-ends: each list opened as its menu item opens
// it, the query dialog left as the clerk leaves it (one record: a number, a plate, a day, a part of a
// plate; two conditions joined), and the rows the list then shows are, in their order, the rows that
// reading every row of the list and filtering them gives. The list reads only the rows the query finds,
// in one read, whether it filters or reads again after the dialog; a second query the database cannot take
// searches the whole history again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "clerk_window_fixture.h"
#include "deliverables.h"
#include "host.h"
#include "list_frame.h"
#include "list_standins.h"
#include "text/text.h"
#include "w_dw_filter.h"
#include "window/registry.h"

namespace {

constexpr int kRows = 600;

// One condition row of the query dialog: column, operator, value as typed.
struct Condition {
    const char* column;
    const char* oper;
    const char* value;
};

struct ListQuery {
    const char* window;
    std::vector<Condition> conditions;  // joined with AND
};

class ListQueries : public vt::test::ClerkWindowTest {
  protected:
    void SetUp() override {
        ClerkWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The whole program, its query dialog answered as the test says (the first registration holds).
        vt::classes().clear();
        vt::classes().add("w_dw_filter", [] { return std::make_unique<list_standins::w_dw_filter>(); });
        vt::registerHostClasses();
        vt::registerDeliverables();
        fill();
    }
    void TearDown() override {
        list_standins::g_filter = nullptr;
        ClerkWindowTest::TearDown();
        vt::classes().clear();
    }

    // Years of records: plates in both letter cases, days over five years, every seventh voided.
    void fill() {
        std::vector<vt::Value> receipts, lines, plans, payments, cases;
        for (int i = 1; i <= kRows; ++i) {
            char plate[32];
            std::snprintf(plate, sizeof plate, "%s%03d", i % 3 == 0 ? "湘a" : "湘A", i % 97);
            const vt::Value day(vt::DateTime(vt::ToDate("2021-01-01").addDays(i * 3 % 1800),
                                             *vt::Time::make(8 + i % 10, i % 60, 0)));
            const vt::Value voided(i % 7 == 0 ? 1 : 0);
            for (vt::Value v : {vt::Value(i), vt::Value(plate), vt::Value(i % 150), day, voided})
                receipts.push_back(v);
            for (vt::Value v : {vt::Value(i), vt::Value(i), vt::Value(plate), vt::Value(i % 150), day, voided,
                                vt::Value(vt::Decimal(i % 90))})
                lines.push_back(v);
            for (vt::Value v :
                 {vt::Value(i % 150), vt::Value(plate), vt::Value("1"), vt::Value(2021 + i % 5), voided})
                plans.push_back(v);
            for (vt::Value v :
                 {vt::Value(plate), vt::Value(2021 + i % 5), vt::Value(1 + i % 12), day, voided})
                payments.push_back(v);
            for (vt::Value v : {vt::Value(i), vt::Value("PD-" + std::to_string(i)), vt::Value(plate),
                                vt::Value(i % 150), day, voided})
                cases.push_back(v);
        }
        vt::Transaction& t = db();
        ASSERT_EQ(t.insertRows("fapiaomingxi",
                               {"fapiaohao", "chehao", "danganhao", "shoukuanriqi", "bz_zuofei"}, receipts),
                  0)
            << t.SQLErrText;
        ASSERT_EQ(t.insertRows(
                      "shoukuan",
                      {"id", "fapiaohao", "chehao", "danganhao", "shoukuanriqi", "bz_zuofei", "jine"}, lines),
                  0)
            << t.SQLErrText;
        ASSERT_EQ(t.insertRows("CHELIANG_feiyongleixing_guding",
                               {"danganhao", "chehao", "feiyongleixing", "yearwhich", "bz_zuofei"}, plans),
                  0)
            << t.SQLErrText;
        ASSERT_EQ(
            t.insertRows("T_cheliang_guanlifei_jilubiao",
                         {"chepaiNO", "jiaokuanyear", "jiaokuanyue", "shoukuantime", "bz_ZUOFEI"}, payments),
            0)
            << t.SQLErrText;
        ASSERT_EQ(
            t.insertRows("baoxianchuxian",
                         {"id", "baoxiandanhao", "chehao", "danganhao", "chuxianriqi", "bz_zuofei"}, cases),
            0)
            << t.SQLErrText;
        if (!onPostgres()) {
            // Days another program wrote in forms the list reads as no day, so as 1900-01-01: after a
            // no-break space, after an ideographic space, in words.
            const char* const outside[] = {"\u00a02022-01-05 09:00:00", "\u30002022-01-05 09:00:00",
                                           "2022年1月5日"};
            long fapiaohao = kRows;
            for (const char* day : outside) {
                ++fapiaohao;
                const std::string sql =
                    "insert into fapiaomingxi (fapiaohao, chehao, danganhao, shoukuanriqi, bz_zuofei) values "
                    "(" +
                    std::to_string(fapiaohao) + ", '湘A001', 1, '" + day + "', 0)";
                ASSERT_EQ(t.execute(sql), 0) << t.SQLErrText;
            }
            // Texts that begin as a day but are none, which the list reads as 1900-01-01 too: no 30
            // February, no hour 25; in the receipts, their lines and the dues payments.
            const char* const noDay[] = {"2026-02-30 10:00:00", "2022-01-05 25:00:00"};
            for (const char* day : noDay) {
                ++fapiaohao;
                const std::string text = "'" + std::string(day) + "'";
                for (const std::string& sql :
                     {"insert into fapiaomingxi (fapiaohao, chehao, danganhao, shoukuanriqi, bz_zuofei) "
                      "values (" +
                          std::to_string(fapiaohao) + ", '湘A001', 1, " + text + ", 0)",
                      "insert into shoukuan (id, fapiaohao, chehao, danganhao, shoukuanriqi, bz_zuofei, "
                      "jine) "
                      "values (" +
                          std::to_string(fapiaohao) + ", 1, '湘A001', 1, " + text + ", 0, 10)",
                      "insert into T_cheliang_guanlifei_jilubiao (chepaiNO, jiaokuanyear, jiaokuanyue, "
                      "shoukuantime, bz_ZUOFEI) values ('湘A001', 2022, 1, " +
                          text + ", 0)"})
                    ASSERT_EQ(t.execute(sql), 0) << sql << ": " << t.SQLErrText;
            }
        }
        ASSERT_EQ(t.commit(), 0) << t.SQLErrText;
    }

    // The filter the dialog writes for the conditions on `list`.
    static std::string dialogFilter(vt::DataWindow& list, const std::vector<Condition>& conditions) {
        std::string filter;
        for (size_t i = 0; i < conditions.size(); ++i) {
            const Condition& c = conditions[i];
            const std::string fullType = list.describe(std::string(c.column) + ".coltype");
            w_dw_filter::Condition row{c.column,
                                       c.oper,
                                       c.value,
                                       i + 1 < conditions.size() ? "AND" : "",
                                       "0",
                                       c.value,
                                       vt::Lower(fullType).substr(0, 4),
                                       ""};
            filter += w_dw_filter::expressionPiece(row, fullType);
        }
        return filter;
    }

    // Every row of the primary buffer, each cell as text.
    static std::vector<std::string> shown(vt::dw::DataStore& m) {
        std::vector<std::string> out;
        const int columns = m.definition().columnCount();
        for (long r = 1; r <= m.rowCount(); ++r) {
            std::string line;
            for (int c = 1; c <= columns; ++c) line += m.getItemString(r, c).toString() + "|";
            out.push_back(line);
        }
        return out;
    }

    // Opens the list as its menu item does and queries it there (a response window holds its own loop).
    void query(const ListQuery& q) {
        bool ran = false;
        vt::test::whenOpen<list_frame>(q.window, [&](list_frame& w) {
            ran = true;
            check(w, q);
            vt::Close(&w);
        });
        vt::Open(q.window);
        vt::test::drain();
        db().rollback();
        EXPECT_TRUE(ran) << q.window << " did not open";
    }

    // The list's query button, as the frame places it.
    static vt::CommandButton* queryButton(list_frame& w) {
        for (const list_frame_button& b : w.settings().buttons)
            if (b.role == list_frame_button::Role::Query) return w.button(b.name);
        return nullptr;
    }

    void check(list_frame& w, const ListQuery& q) {
        const std::string filter = dialogFilter(*w.dw_1, q.conditions);
        SCOPED_TRACE(std::string(q.window) + ": " + filter);
        vt::CommandButton* button = queryButton(w);
        ASSERT_NE(button, nullptr);

        // Today's filter on the same rows: every row the list would read, filtered.
        vt::dw::DataStore whole(w.dw_1->dataObject());
        whole.setTransObject(db());
        ASSERT_GE(whole.retrieve(w.wf_arguments()), 0) << whole.lastError();
        const long total = whole.rowCount();
        ASSERT_GT(total, 200) << "the list has too few rows to read as needed";
        ASSERT_EQ(whole.setFilter(filter), 1) << whole.lastError();
        ASSERT_EQ(whole.filter(), 1);
        ASSERT_GT(whole.rowCount(), 0) << "the query finds nothing";

        long reads = 0;
        w.dw_1->on("retrievestart", [&](vt::Args&) -> vt::Value {
            ++reads;
            return 0;
        });
        list_standins::g_filter = filter.c_str();
        EXPECT_EQ(click(button, {}).text, "");
        list_standins::g_filter = nullptr;
        EXPECT_EQ(reads, 1) << "a query reads once";
        // A list whose select orders nothing shows its rows in the order the database reads them.
        std::vector<std::string> found = shown(w.dw_1->model()), kept = shown(whole);
        if (vt::Lower(whole.getSQLSelect()).find("order by") == std::string::npos) {
            std::sort(found.begin(), found.end());
            std::sort(kept.begin(), kept.end());
        }
        EXPECT_EQ(found, kept);
        EXPECT_LT(w.dw_1->model().rowCount() + w.dw_1->model().filteredCount(), total)
            << "the query read every row";
    }
};

const ListQuery kQueries[] = {
    {"w_shoukuan_zuofei", {{"fapiaohao", "=", "418"}}},
    {"w_shoukuan_zuofei", {{"chehao", "=", "湘A017"}}},
    {"w_shoukuan_zuofei", {{"shoukuanriqi", "=", "2022-03-09"}}},
    {"w_shoukuan_zuofei", {{"chehao", "LIKE", "a01"}}},
    {"w_shoukuan_zuofei", {{"shoukuanriqi", "<", "2021-03-01"}}},
    {"w_shoukuan_zuofei", {{"shoukuanriqi", "<=", "2021-02-28"}, {"chehao", "=", "湘A001"}}},
    {"w_shoukuan_zuofei", {{"shoukuanriqi", "<", "2021-01-20"}, {"chehao", "=", "湘A001"}}},
    {"w_shoukuan_mingxi_list", {{"fapiaohao", "=", "36"}}},
    {"w_shoukuan_mingxi_list", {{"shoukuanriqi", "<", "2021-01-20"}}},
    {"w_dueroll_add_shoufei_zuofei", {{"shoukuantime", "<=", "2021-01-20"}}},
    {"w_shoukuan_mingxi_list", {{"shoukuanriqi", ">=", "2025-10-01"}, {"chehao", "=", "湘a094"}}},
    {"w_dueroll_add_zuofei", {{"chehao", "=", "湘A050"}}},
    {"w_dueroll_add_zuofei", {{"danganhao", "=", "77"}}},
    {"w_dueroll_add_shoufei_zuofei", {{"chepaiNO", "=", "湘A020"}}},
    {"w_dueroll_add_shoufei_zuofei", {{"shoukuantime", "=", "2023-06-29"}}},
    {"w_vazarad_shigu_lipei_list", {{"id", "=", "300"}}},
    {"w_vazarad_shigu_lipei_list", {{"chehao", "=", "湘a066"}, {"danganhao", ">", "60"}}},
};

TEST_F(ListQueries, EachListFindsWhatTheFilterOfEveryRowKeeps) {
    for (const ListQuery& q : kQueries) query(q);
}

// A second query the database cannot take (a text compared or unmatched), after one it narrowed, searches
// the whole history of the list, not the rows the first one found.
TEST_F(ListQueries, ASecondQueryTheDatabaseCannotTakeSearchesTheWholeHistory) {
    struct TwoQueries {
        const char* window;
        Condition first, second;
    };
    const TwoQueries cases[] = {
        {"w_shoukuan_zuofei", {"chehao", "LIKE", "A09"}, {"chehao", ">", "湘A05"}},
        {"w_shoukuan_mingxi_list", {"chehao", "LIKE", "A09"}, {"chehao", "<>", "湘A050"}},
        {"w_dueroll_add_zuofei", {"chehao", "LIKE", "A09"}, {"chehao", "NOT LIKE", "A09"}},
        {"w_dueroll_add_shoufei_zuofei", {"chepaiNO", "LIKE", "A09"}, {"chepaiNO", "<", "湘A05"}},
    };
    for (const TwoQueries& c : cases) {
        bool ran = false;
        vt::test::whenOpen<list_frame>(c.window, [&](list_frame& w) {
            ran = true;
            const std::string first = dialogFilter(*w.dw_1, {c.first}),
                              second = dialogFilter(*w.dw_1, {c.second});
            SCOPED_TRACE(std::string(c.window) + ": " + first + "then" + second);
            vt::dw::DataStore whole(w.dw_1->dataObject());
            whole.setTransObject(db());
            ASSERT_GE(whole.retrieve(w.wf_arguments()), 0) << whole.lastError();
            ASSERT_EQ(whole.setFilter(second), 1) << whole.lastError();
            ASSERT_EQ(whole.filter(), 1);
            ASSERT_GT(whole.rowCount(), 0) << "the second query finds nothing";

            vt::CommandButton* button = queryButton(w);
            ASSERT_NE(button, nullptr);
            list_standins::g_filter = first.c_str();
            EXPECT_EQ(click(button, {}).text, "");
            ASSERT_GT(w.dw_1->rowCount(), 0);
            ASSERT_LT(w.dw_1->rowCount(), whole.rowCount());
            list_standins::g_filter = second.c_str();
            EXPECT_EQ(click(button, {}).text, "");
            list_standins::g_filter = nullptr;
            std::vector<std::string> found = shown(w.dw_1->model()), kept = shown(whole);
            if (vt::Lower(whole.getSQLSelect()).find("order by") == std::string::npos) {
                std::sort(found.begin(), found.end());
                std::sort(kept.begin(), kept.end());
            }
            EXPECT_EQ(found, kept);
            vt::Close(&w);
        });
        vt::Open(c.window);
        vt::test::drain();
        db().rollback();
        EXPECT_TRUE(ran) << c.window << " did not open";
    }
}

}  // namespace
