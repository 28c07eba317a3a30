// The fixed-dues and financial reports on both back-ends: the year reports with what each month owes (a
// -1 month owing nothing, voided schedules listed by the monthly report and left out of the owners-owing
// list), the filter of the owners-owing list, each date-range report listing exactly the rows of its range
// with totals equal to what its rows add up to, the fee-type report, and the frame without a date range.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "dwmodel/datastore.h"
#include "main_menu_rows.h"
#include "range_reports.h"
#include "register_alertdesk.h"
#include "reports_fixture.h"
#include "w_diglog2_parent.h"

namespace {

using vt::Decimal;
using vt::Value;
using vt::test::dt;

// Builds amounts from text so that cents stay exact: 49.50 compares as the decimal 49.50, with no
// binary floating point in between. The text must be a valid decimal, since the parse result is
// dereferenced directly.
Decimal money(const char* text) {
    return *Decimal::parse(text);
}

// Tests of the reports that are queried by one year. fillSchedules() must run before query(),
// because the window reads the database when its query button is clicked.
class YearReports : public DuesReportTest {
  protected:
    // 2024: A owes 300 a month, March stored as -1, 250 received for January; B is voided; C pays all.
    // D belongs to 2025.
    void fillSchedules() {
        // The two text arguments touch one month each: `months` is the due amount of March and
        // `received` the amount received for January. The other months are due 300, and nothing is
        // received after January, so 辽C owes 0 for January and 300 for February.
        auto schedule = [this](const char* plate, int year, int voided, const std::string& months,
                               const std::string& received) {
            std::string cols = "danganhao, chehao, feiyongleixing, yearwhich, bz_zuofei",
                        vals = "1, '" + std::string(plate) + "', '1', " + std::to_string(year) + ", " +
                               std::to_string(voided);
            // Appends a due and a received column for each month, with their values in the same
            // order, so the column list and the value list stay aligned.
            for (int m = 1; m <= 12; ++m) {
                cols += ", YUEFEN" + std::to_string(m) + ", yuefen" + std::to_string(m) + "yishou";
                vals += ", " + (m == 3 ? months : std::string("300")) + ", " + (m == 1 ? received : "0");
            }
            exec("insert into CHELIANG_feiyongleixing_guding (" + cols + ") values (" + vals + ")");
        };
        // January owes 300 - 250.50 = 49.50. March holds -1, which the reports must show as stored
        // but count as 0 both due and owed.
        schedule("辽A", 2024, 0, "-1", "250.50");
        // Voided, so the monthly report must list it and the owners-owing list must not. That
        // makes the January debt 349.50 in the first and 49.50 in the second.
        schedule("辽B", 2024, 1, "300", "0");
        schedule("辽C", 2024, 0, "300", "300");
        // Same amounts in another year. It would show up as a fourth plate if a 2024 query ignored
        // the year.
        schedule("辽D", 2025, 0, "300", "0");
        // A fatal assertion in a helper returns from the helper only; the calling test goes on and
        // then fails on its own row checks.
        ASSERT_EQ(db().commit(), 0);
    }
    // Opens the report by class name, picks the year and clicks the query button, as a clerk
    // would. It returns null when the window did not open, so callers assert on the result before
    // using it. The check here is an EXPECT because gtest's fatal assertions cannot be used in a
    // function that returns a value.
    year_report* query(const char* cls, const char* year) {
        auto* w = openAs<year_report>(cls);
        EXPECT_NE(w, nullptr);
        if (!w) return nullptr;
        vt::test::pickFrom(w->ddlb_1, year);
        vt::test::clickButton(w->uo_cb_1);
        return w;
    }
};

// What was received in January, February and April (250.50 each) reads as stored in every list of the
// plans, though some declare those months without places: a retrieve never changes a stored amount, and
// each row still adds up (due less received is what it owes).
TEST_F(YearReports, EveryPlanListReadsTheReceivedAmountsAsStored) {
    // SetUp() registers the chargebook, feedesk and dueroll classes but not these, so the test
    // does it before creating the lists by name.
    register_alertdesk();
    std::string cols = "danganhao, chehao, feiyongleixing, yearwhich, bz_zuofei",
                vals = "1, '辽E', '1', 2026, 0";
    for (int m = 1; m <= 12; ++m) {
        cols += ", YUEFEN" + std::to_string(m) + ", yuefen" + std::to_string(m) + "yishou";
        // Three months receive 250.50 of 300. The half unit matters: an amount rounded to a whole
        // number would read 250 or 251 and could not pass for the stored one.
        vals += std::string(", 300, ") + (m == 1 || m == 2 || m == 4 ? "250.50" : "0");
    }
    exec("insert into CHELIANG_feiyongleixing_guding (" + cols + ") values (" + vals + ")");
    ASSERT_EQ(db().commit(), 0);
    struct Case {
        const char* dataObject;
        // The retrieval argument differs by list: three take the year of the inserted row, the
        // last takes 0.
        int argument;
    };
    for (const Case& c :
         {Case{"dw_dueroll_mouth_search_year", 2026}, Case{"dw_dueroll_guanlifei_report", 2026},
          Case{"dw_shoukuan_fuweifei_qiankuan_tixing", 2026}, Case{"dw_gukaodengji_dueroll_zuofei", 0}}) {
        SCOPED_TRACE(c.dataObject);
        vt::dw::DataStore ds(c.dataObject);
        ds.setTransObject(db());
        ASSERT_GE(ds.retrieve({Value(c.argument)}), 1) << db().SQLErrText;
        // The row is looked up by plate, so the check does not depend on the list's order or on
        // what else it holds. The assertion below stops the test before an unmatched row number is
        // used.
        const long row = ds.find("chehao = '辽E'", 1, ds.rowCount());
        ASSERT_GE(row, 1);
        for (int m : {1, 2, 4}) {
            SCOPED_TRACE(m);
            const std::string n = std::to_string(m);
            EXPECT_EQ(ds.getItem(row, "yuefen" + n + "yishou").toDecimal(), money("250.50"));
            // 300 due less 250.50 received. Checking both columns shows that the amount owed was
            // worked out from the unrounded receipt.
            EXPECT_EQ(ds.getItem(row, "yuefen" + n + "qiankuan").toDecimal(), money("49.50"));
        }
    }
}

// Checks the monthly report from rows to print: which schedules it lists, how -1 reads, the
// displayed codes, the column totals and the hand-over to the print tool.
TEST_F(YearReports, TheMonthlyReportListsEverySchedulesOfTheYearAndANotAccruedMonthOwesNothing) {
    fillSchedules();
    year_report* w = query("w_dueroll_mouth_search_year", "2024");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), "服务费按月统计报表");
    vt::DataWindow& dw = *w->dw_1;
    std::vector<std::string> plates = column(dw, "chehao");
    // Sorted here because the test fixes which plates are listed, not their order. The loops below
    // therefore recognise a row by its plate and not by its number.
    std::sort(plates.begin(), plates.end());
    EXPECT_EQ(plates, (std::vector<std::string>{"辽A", "辽B", "辽C"}));
    for (long r = 1; r <= dw.rowCount(); ++r) {
        SCOPED_TRACE(dw.getItem(r, "chehao").toString());
        const bool a = vt::Trim(dw.getItem(r, "chehao").toString()) == "辽A";
        // The due column keeps the raw -1, while the owed column beside it must give 0. Computing
        // 300-style arithmetic on the marker would give -1 - 0 = -1 and pull the month's total
        // down.
        EXPECT_EQ(dw.getItem(r, "yuefen3").toDecimal(), a ? Decimal(-1) : Decimal(300))
            << "the stored value shows";
        EXPECT_EQ(dw.getItem(r, "yuefen3qiankuan").toDecimal(), a ? Decimal(0) : Decimal(300));
        if (a) {
            EXPECT_EQ(dw.getItem(r, "yuefen1qiankuan").toDecimal(), money("49.50"));
        }
    }
    // The void flag and the fee type through their code tables; five columns in the general format.
    for (long r = 1; r <= dw.rowCount(); ++r) {
        const bool b = vt::Trim(dw.getItem(r, "chehao").toString()) == "辽B";
        // Asks the renderer for the painted text, because getItem() answers the stored code and
        // would not show whether the code table is applied.
        EXPECT_EQ(dw.renderer().displayText(*dw.renderer().object("bz_zuofei"), r), b ? "是" : "否");
        EXPECT_EQ(dw.renderer().displayText(*dw.renderer().object("feiyongleixing"), r), "管理费");
    }
    EXPECT_EQ(dw.describe("yuefen6qiankuan.Format"), "[general]");
    EXPECT_EQ(dw.describe("yuefen5qiankuan.Format"), "#,##0.00");
    // Every total is the sum of its rows, a -1 due counted as 0.
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        const std::string n = std::to_string(m);
        Decimal due(0);
        // Adds up the due amounts by hand instead of with rowSum(), which would take the -1 of 辽A
        // into the sum: March would come to -1 + 300 + 300 = 599 instead of 600.
        for (long r = 1; r <= dw.rowCount(); ++r) {
            const Decimal d = dw.getItem(r, "yuefen" + n).toDecimal();
            if (d != Decimal(-1)) due = due + d;
        }
        // total() answers -1 for a summary it cannot read. The sums here are never negative, so a
        // missing or misnamed total fails the comparison.
        EXPECT_EQ(total(dw, "sum_yuefen" + n), due);
        EXPECT_EQ(total(dw, "sum_yuefen" + n + "yishou"), rowSum(dw, "yuefen" + n + "yishou"));
        EXPECT_EQ(total(dw, "sum_yuefen" + n + "qiankuan"), rowSum(dw, "yuefen" + n + "qiankuan"));
    }
    // Fixed figures beside the computed ones, so a mistake shared by rows and totals still shows.
    // March is 0 + 300 + 300; January's debt is 49.50 for 辽A, 300 for 辽B and 0 for 辽C.
    EXPECT_EQ(total(dw, "sum_yuefen3"), Decimal(600));
    EXPECT_EQ(total(dw, "sum_yuefen1qiankuan"), money("349.50"));
    shot(*w, "w_dueroll_mouth_search_year");
    // Querying again replaces the rows; printing hands the grid over under the report's title.
    vt::test::clickButton(w->uo_cb_1);
    // Still three rows, not six: a second query must not append to the first result.
    EXPECT_EQ(dw.rowCount(), 3);
    // The first print title comes from this global, so it has to be set before the print button is
    // clicked.
    vt::globals().set("is_报表标题", Value("示范运输公司"));
    vt::test::clickButton(w->uo_cb_3);
    ASSERT_EQ(printed().size(), 1u);
    EXPECT_EQ(printed()[0].str_title_1, "示范运输公司");
    EXPECT_EQ(printed()[0].str_title_2, "服务费按月统计报表");
    EXPECT_EQ(printed()[0].str_title_3, "todaypage");
    EXPECT_EQ(printed()[0].str_align_3, 3);
}

// Covers the ways a query can end without rows: no year chosen, text that is not a year, and a
// year without schedules. It then checks that an empty grid is not printed.
TEST_F(YearReports, TheYearIsAskedForAndAYearWithoutSchedulesHasNoData) {
    fillSchedules();
    auto* w = openAs<year_report>("w_dueroll_mouth_search_year");
    ASSERT_NE(w, nullptr);
    // The answer is scripted before the click, because the message box appears while the click is
    // being handled.
    dialogs().answerMessageBox(1);
    vt::test::clickButton(w->uo_cb_1);
    EXPECT_EQ(lastMessage(), "提示|请选择年后再查询");
    // No progress text means that the missing year is caught before the query starts.
    EXPECT_TRUE(progressTexts().empty());
    // Typed over instead of picked, so that values outside the list can be entered. Text that is
    // not a number gets the same no-data message as a year without schedules.
    for (const char* year : {"abc", "2030"}) {
        vt::test::typeOver(w->ddlb_1, year);
        dialogs().answerMessageBox(1);
        vt::test::clickButton(w->uo_cb_1);
        EXPECT_EQ(lastMessage(), "提示信息|无此范围统计数据！") << year;
        // The message must come once the progress window is done, not while it is still showing.
        EXPECT_TRUE(lastMessageAfterProgress());
        EXPECT_EQ(w->dw_1->rowCount(), 0);
    }
    dialogs().answerMessageBox(1);
    vt::test::clickButton(w->uo_cb_3);
    EXPECT_EQ(lastMessage(), "提示|无打印数据");
    EXPECT_TRUE(printed().empty());
}

TEST_F(YearReports, OwnersOwingLeavesVoidedSchedulesOutAndTotalsTheRowsTheFilterKeeps) {
    fillSchedules();
    // The cast to the concrete class is needed for its filter button uo_1. A null from query()
    // stays null through the cast, so one assertion covers both failures.
    auto* w = dynamic_cast<w_dueroll_guanlifei_report*>(query("w_dueroll_guanlifei_report", "2024"));
    ASSERT_NE(w, nullptr);
    vt::DataWindow& dw = *w->dw_1;
    std::vector<std::string> plates = column(dw, "chehao");
    std::sort(plates.begin(), plates.end());
    EXPECT_EQ(plates, (std::vector<std::string>{"辽A", "辽C"}));
    // Without 辽B the January debt is 49.50 + 0, and March is 0 for 辽A plus 300 for 辽C.
    EXPECT_EQ(total(dw, "sum_yuefen1qiankuan"), money("49.50"));
    EXPECT_EQ(total(dw, "sum_yuefen3qiankuan"), Decimal(300));
    // This list hides the due amounts and shows the amounts owed, although both columns are in its
    // data.
    EXPECT_EQ(dw.describe("yuefen1.visible"), "0");
    EXPECT_EQ(dw.describe("yuefen1qiankuan.visible"), "1");

    nextFilter() = "yuefen1qiankuan > 0";
    vt::test::clickButton(w->uo_1);
    EXPECT_EQ(column(dw, "chehao"), std::vector<std::string>{"辽A"});
    EXPECT_EQ(dw.getRow(), 1);
    // Totals follow the filter: 辽A's 300 alone. With 辽C still counted, February would come to 600.
    EXPECT_EQ(total(dw, "sum_yuefen2qiankuan"), Decimal(300));

    // No January debt comes near 1000, so the filter leaves nothing. The window must say so and
    // then drop the filter, which brings both rows back instead of leaving an empty grid.
    nextFilter() = "yuefen1qiankuan > 1000";
    dialogs().answerMessageBox(1);
    vt::test::clickButton(w->uo_1);
    EXPECT_EQ(lastMessage(), "提示|没有找到指定条件的信息！\r\n现在重新显示所有信息！");
    EXPECT_EQ(dw.rowCount(), 2);

    vt::globals().set("is_报表标题", Value(""));
    vt::test::clickButton(w->uo_cb_3);
    ASSERT_EQ(printed().size(), 1u);
    EXPECT_EQ(printed()[0].str_title_2, "欠服务费车主列表");
}

// The frame without a date range: opened by name, its grid under the banner, F4 and F5 doing nothing on
// the base, the buttons keeping to the corner as it grows, Esc closing it.
TEST_F(DuesReportTest, TheFrameWithoutADateRangeKeepsTheKeysAndTheCorner) {
    auto* w = openAs<w_diglog2_parent>("w_diglog2_parent");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_1->y(), 260);
    vt::test::reach(w->dw_1);
    vt::test::press(Qt::Key_F4);
    vt::test::press(Qt::Key_F5);
    // Positions and sizes are taken before the resize, so the checks below compare movement and
    // hold no fixed layout numbers.
    const int x = w->uo_cb_1->x(), y = w->uo_cb_1->y(), gw = w->dw_1->width(), gh = w->dw_1->height();
    const int ww = w->workspaceWidth(), wh = w->workspaceHeight();
    w->resize(w->width() + 300, w->height() + 300);
    vt::test::drain();
    // The growth is measured, not assumed to be 300, because the size reached may differ by a few
    // units. The buttons and the grid must then follow this measured growth exactly.
    const int wider = w->workspaceWidth() - ww, higher = w->workspaceHeight() - wh;
    ASSERT_NEAR(wider, 300, 5);
    ASSERT_NEAR(higher, 300, 5);
    EXPECT_EQ(w->uo_cb_1->x(), x + wider);
    EXPECT_EQ(w->uo_cb_1->y(), y + higher);
    EXPECT_EQ(w->dw_1->width(), gw + wider);
    EXPECT_EQ(w->dw_1->height(), gh + higher);
    // The grey band moves with the bitmap, 100 units right of its left edge, and keeps its width.
    const int pixel = 5;
    EXPECT_NEAR(w->p_1->x() + w->p_1->width(), w->width(), pixel) << "the bitmap keeps to the right edge";
    // Follows from the bitmap's own place: its left edge is the window width less the bitmap
    // width, and the band starts 100 units further right.
    EXPECT_NEAR(w->r_1->x(), w->width() - w->p_1->width() + 100, pixel);
    EXPECT_EQ(w->r_1->width(), 1248);
    vt::test::reach(w->dw_1);
    vt::test::pressEsc();
    EXPECT_FALSE(vt::openInstance("w_diglog2_parent"));
}

// Tests of the reports that are queried from one moment to another. fillBooks() places rows on
// both ends of the range and just beyond them, so a boundary that is off by one second changes a
// list or a total.
class RangeReports : public DuesReportTest {
  protected:
    // Rows on the first and the last second of March 2024, inside, voided, and a second outside.
    void fillBooks() {
        // Both ends belong to the range. A comparison that excludes an end, or an upper bound cut
        // to the start of its day, would lose the rows dated in1 or in2.
        const char* in1 = "'2024-03-01 00:00:00'";
        const char* in2 = "'2024-03-31 23:59:59'";
        const char* mid = "'2024-03-10 12:00:00'";
        const char* out = "'2024-02-29 23:59:59'";
        // The values are spliced into the SQL as text, which lets a caller pass NULL for the void
        // flag as well as 0 or 1.
        auto receipt = [this](int no, const char* when, const char* due, const char* paid, const char* owed,
                              const char* voided) {
            exec(
                "insert into fapiaomingxi (fapiaohao, chehao, yingfu, shifu, qiankuan, shoukuanriqi, "
                "bz_zuofei) "
                "values (" +
                std::to_string(no) + ", '辽A', " + due + ", " + paid + ", " + owed + ", " + when + ", " +
                voided + ")");
        };
        receipt(1, in1, "150.10", "100.10", "50.00", "0");
        receipt(2, in2, "200.25", "200.25", "0", "0");
        receipt(3, mid, "9", "9", "0", "1");
        // A NULL void flag, which is neither 0 nor 1. The receipt reports are expected to list
        // receipts 1 and 2 only, so this one is left out just like the voided one.
        receipt(4, mid, "8", "8", "0", "NULL");
        receipt(5, out, "7", "7", "0", "0");
        exec("insert into cheliang_feiyongleixing (id, feiyongleixing) values (71, '试办代收费')");
        exec("insert into cheliang_feiyongleixing (id, feiyongleixing) values (72, '试办年检费')");
        auto line = [this](int id, int type, const char* when, const char* amount, const char* voided) {
            exec(
                "insert into shoukuan (id, fapiaohao, chehao, feiyongleixing, jine, shoukuanriqi, bz_zuofei) "
                "values (" +
                std::to_string(id) + ", 1, '辽A', " + std::to_string(type) + ", " + amount + ", " + when +
                ", " + voided + ")");
        };
        // The lower id carries the later date, so a list sorted by date would give 12 before 11.
        // The fee-type test relies on this to tell the two orders apart.
        line(11, 71, in2, "20.05", "0");
        line(12, 71, in1, "10.10", "0");
        line(13, 71, mid, "5", "1");
        // In range and not voided but of the other fee type, so only the type condition can keep
        // it out.
        line(14, 72, mid, "6", "0");
        line(15, 71, out, "4", "0");
        auto loan = [this](int id, const char* when, const char* lent, const char* repaid, int voided) {
            exec(
                "insert into cheliang_haikuanjihua (id, chehao, qishu, zongqiankuan, yihaiqiankuan, "
                "lururiqi, "
                "bz_zuofei) values (" +
                std::to_string(id) + ", '辽A', 3, " + lent + ", " + repaid + ", " + when + ", " +
                std::to_string(voided) + ")");
        };
        // Leaves 1000.50 - 300.25 = 700.25 unpaid. With the 500 of the voided loan 22, which the
        // report also counts, the expected remainder is 1200.25.
        loan(21, in1, "1000.50", "300.25", 0);
        loan(22, in2, "500", "0", 1);
        loan(23, out, "99", "0", 0);
        // Within this function the name hides the file's money() helper; here it inserts a row and
        // converts nothing.
        auto money = [this](const char* no, const char* dir, const char* when, const char* amount,
                            const char* audited) {
            exec(std::string("insert into table_other_Change_Money (收支编号, 收支标志, 发生日期, 金额, "
                             "审核标志) values ('") +
                 no + "', '" + dir + "', " + when + ", " + amount + ", '" + audited + "')");
        };
        money("S1", "1", in1, "100", "1");
        // Opposite direction flag and not audited, yet expected in the list and added with a plus
        // sign: 100 + 40 = 140, not 60.
        money("S2", "0", in2, "40", "0");
        money("S3", "1", out, "1000", "1");
        auto contract = [this](const char* code, const char* when, const char* price, const char* down,
                               const char* lent, int voided) {
            exec(std::string("insert into tb_xs_ajblb (fds_ajbm, 购车日期, 销售价格, 首期金额, fdn_dkje, "
                             "bz_zuofei) values ('") +
                 code + "', " + when + ", " + price + ", " + down + ", " + lent + ", " +
                 std::to_string(voided) + ")");
        };
        contract("AJ1", in1, "100000.50", "20000", "80000.50", 0);
        // Voided but still expected in the bank loan report, so its price counts: 100000.50 +
        // 50000 = 150000.50.
        contract("AJ2", in2, "50000", "10000", "40000", 1);
        contract("AJ3", out, "1", "1", "1", 0);
        auto instalment = [this](const char* code, const char* no, const char* when, const char* principal,
                                 const char* interest, const char* due, int paid) {
            exec(std::string("insert into tb_xs_ajhkb (fds_ajbm, fds_ajqs, fds_yjrq, fdn_yjbj, fdn_yjlx, "
                             "fdn_yjje, fdb_sfjk) "
                             "values ('") +
                 code + "', '" + no + "', " + when + ", " + principal + ", " + interest + ", " + due + ", " +
                 std::to_string(paid) + ")");
        };
        // The principal has three decimals, and the expected total 1510.125 (1000.125 + 500 + 10)
        // keeps them. A sum rounded to cents would fail.
        instalment("AJ1", "1", in1, "1000.125", "50.5", "1050.63", 1);
        instalment("AJ2", "1", mid, "500", "20", "520", 0);
        // No contract AJ9 is inserted above, and the instalment must still be listed. A report
        // that dropped instalments without a contract would lose this row and its 11.
        instalment("AJ9", "2", in2, "10", "1", "11", 0);
        // The first second after the range; it guards the upper end as the `out` rows guard the
        // lower one.
        instalment("AJ1", "2", "'2024-04-01 00:00:00'", "1000", "40", "1040", 0);
        ASSERT_EQ(db().commit(), 0);
    }
};

// One date-range report and what it must show for March 2024. `summed` and `expectedTotals` run in
// parallel: the test reads both with one index, so a column added to one needs its total in the
// other.
struct Listed {
    const char* report;
    const char* key;
    // Compared with the sorted column, so they must be written in ascending order. Repeated keys
    // count: two loans of one plate need that plate twice.
    std::vector<std::string> keys;            // the rows listed, as a set
    std::vector<std::string> summed;          // the columns whose totals are checked
    std::vector<const char*> expectedTotals;  // the totals of `summed`, in order
};

// The expected figures are worked out from the rows of fillBooks(); a change there has to be
// carried over here. For example, the receipts give 150.10 + 200.25 = 350.35 due.
const std::vector<Listed> kListed = {
    {"w_dueroll_othershoukuan_report",
     "fapiaohao",
     {"1", "2"},
     {"yingfu", "shifu", "qiankuan"},
     {"350.35", "300.35", "50.00"}},
    {"w_dueroll_fuwufei_report",
     "fapiaohao",
     {"1", "2"},
     {"yingfu", "shifu", "qiankuan"},
     {"350.35", "300.35", "50.00"}},
    // owner loans: the voided loan is listed and counted
    {"w_shoukuan_chezhujiekuan_huizong_search",
     "chehao",
     {"辽A", "辽A"},
     {"zongqiankuan", "yihaiqiankuan", "weihuankuan"},
     {"1500.50", "300.25", "1200.25"}},
    // income and expense added as stored
    {"w_shoukuan_othershouzhi_huizong_search", "收支编号", {"S1", "S2"}, {"金额"}, {"140"}},
    {"w_dueroll_yinhangdaikuan_report",
     "fds_ajbm",
     {"AJ1", "AJ2"},
     {"销售价格", "首期金额", "fdn_dkje"},
     {"150000.50", "30000", "120000.50"}},
    {"w_dueroll_yinhangmingxi_report",
     "fds_ajbm",
     {"AJ1", "AJ2", "AJ9"},
     {"fdn_yjbj", "fdn_yjlx", "fdn_yjje"},
     {"1510.125", "71.5", "1581.63"}},
};

TEST_F(RangeReports, EachReportListsTheRowsOfItsRangeWithTotalsThatAreTheirSum) {
    fillBooks();
    for (const Listed& c : kListed) {
        SCOPED_TRACE(c.report);
        auto* w = openAs<range_report>(c.report);
        ASSERT_NE(w, nullptr);
        // The range must be set before the query button is clicked. Its last second is given in
        // full because rows stand exactly on it.
        setRange(*w, dt(2024, 3, 1), dt(2024, 3, 31, 23, 59, 59));
        vt::test::clickButton(w->uo_cb_1);
        std::vector<std::string> keys = column(*w->dw_1, c.key);
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, c.keys);
        for (size_t i = 0; i < c.summed.size(); ++i) {
            SCOPED_TRACE(c.summed[i]);
            // Two separate checks: the grid's own total must agree with its rows, and those rows
            // must add up to the known figure. The first alone would pass if a row were missing
            // from both.
            EXPECT_EQ(total(*w->dw_1, "sum_" + c.summed[i]), rowSum(*w->dw_1, c.summed[i]));
            EXPECT_EQ(rowSum(*w->dw_1, c.summed[i]), money(c.expectedTotals[i]));
        }
        for (const std::string& shown : c.summed)
            EXPECT_EQ(w->dw_1->describe(shown + ".TabSequence"), "0") << "display only";
        vt::globals().set("is_报表标题", Value("示范运输公司"));
        vt::test::clickButton(w->uo_cb_3);
        ASSERT_FALSE(printed().empty());
        // The last print is the one looked at, since the loop prints once for each report;
        // comparing its second title with this window's ties it to the current one.
        EXPECT_EQ(printed().back().str_title_1, "示范运输公司");
        EXPECT_EQ(printed().back().str_title_2, w->title());
        vt::Close(w);
        vt::test::drain();
    }
}

TEST_F(RangeReports, AReadTheDatabaseRefusesShowsTheDatabaseErrorAndNotAnEmptyRange) {
    fillBooks();
    // Renaming the table makes the report's select fail in the database itself. The commit puts
    // the new name in force before the window reads.
    exec("alter table fapiaomingxi rename to fapiaomingxi_away");
    ASSERT_EQ(db().commit(), 0);
    auto* w = openAs<range_report>("w_dueroll_othershoukuan_report");
    ASSERT_NE(w, nullptr);
    setRange(*w, dt(2024, 3, 1), dt(2024, 3, 31, 23, 59, 59));
    dialogs().answerMessageBox(1);
    vt::test::clickButton(w->uo_cb_1);
    std::vector<std::string> texts;
    // Collects the texts of all boxes shown, so a no-data message following the database error
    // would be found too.
    for (const auto& shown : dialogs().shown()) texts.push_back(shown.text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("无此范围统计数据！")), 0);
    // The first box must carry the database's own error, recognised by the name of the table it
    // could not read.
    EXPECT_NE(texts.front().find("fapiaomingxi"), std::string::npos) << texts.front();
    vt::Close(w);
    // Ends the transaction of the failed read first; a database that aborts a transaction on an
    // error refuses further statements until it is rolled back. Only then can the table get its
    // name back.
    db().rollback();
    exec("alter table fapiaomingxi_away rename to fapiaomingxi");
    ASSERT_EQ(db().commit(), 0);
}

TEST_F(RangeReports, TheFeeTypeReportListsTheLinesOfTheNamedTypeAndAnUnknownNameFindsNothing) {
    fillBooks();
    auto* w = openAs<w_shoukuan_othershoukuan_leixing_report>("w_shoukuan_othershoukuan_leixing_report");
    ASSERT_NE(w, nullptr);
    setRange(*w, dt(2024, 3, 1), dt(2024, 3, 31, 23, 59, 59));
    dialogs().answerMessageBox(1);
    vt::test::clickButton(w->uo_cb_1);
    // A range alone is not enough for this report: without a fee type it asks for one.
    EXPECT_EQ(lastMessage(), "提示|请选择收费类型再查询");

    vt::test::typeOver(w->sle_1, "试办代收费");
    vt::test::clickButton(w->uo_cb_1);
    // Of the five lines, 13 is voided, 14 has another type and 15 lies before the range. The order
    // is asserted as it stands, without sorting first.
    EXPECT_EQ(column(*w->dw_1, "id"), (std::vector<std::string>{"11", "12"})) << "sorted by id";
    shot(*w, "w_shoukuan_othershoukuan_leixing_report");
    // 20.05 + 10.10, the two listed lines.
    EXPECT_EQ(total(*w->dw_1, "sum_jine"), money("30.15"));

    // A name that matches no fee type must empty the grid, not leave the two lines of the previous
    // query on show.
    vt::test::typeOver(w->sle_1, "无此费用");
    dialogs().answerMessageBox(1);
    vt::test::clickButton(w->uo_cb_1);
    EXPECT_EQ(lastMessage(), "提示信息|无此范围统计数据！");
    EXPECT_EQ(w->dw_1->rowCount(), 0);
}

TEST_F(RangeReports, TheRepaymentDetailMarksTheCurrentRow) {
    fillBooks();
    auto* w = openAs<range_report>("w_dueroll_yinhangmingxi_report");
    ASSERT_NE(w, nullptr);
    setRange(*w, dt(2024, 3, 1), dt(2024, 3, 31, 23, 59, 59));
    vt::test::clickButton(w->uo_cb_1);
    ASSERT_EQ(w->dw_1->rowCount(), 3);
    // The row is changed after the query, so the marker has to follow the current row and not stay
    // where the retrieval put it.
    w->dw_1->setRow(2);
    EXPECT_EQ(w->dw_1->describe("Evaluate('marker', 2)"), "▼");
    EXPECT_EQ(w->dw_1->describe("Evaluate('marker', 1)"), "");
}

}  // namespace

namespace {

// Opens the reports through the main menu instead of by class name, which also checks that the
// menu entries lead to registered windows.
TEST_F(DuesReportTest, TheMainMenuOpensEachReport) {
    expectMainMenuOpens({"w_dueroll_mouth_search_year", "w_dueroll_guanlifei_report",
                         "w_dueroll_othershoukuan_report", "w_dueroll_fuwufei_report",
                         "w_shoukuan_othershoukuan_leixing_report", "w_shoukuan_chezhujiekuan_huizong_search",
                         "w_shoukuan_othershouzhi_huizong_search", "w_dueroll_yinhangdaikuan_report",
                         "w_dueroll_yinhangmingxi_report", "w_shoukuan_mouthtotal_report"});
}

}  // namespace
