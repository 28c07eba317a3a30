// The repayment schedule of a loan: the parameter dialog with its wrong input, the instalments generated
// from the stored contract with their due dates, codes and amounts, a regeneration that replaces the
// stored schedule only when it is saved, and payments saved on the instalments.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "carloan_kit.h"
#include "clerk_keys.h"
#include "series_names.h"
#include "w_xs_ajhkgl.h"
#include "w_xs_ajjlsc.h"

namespace {

using Texts = std::vector<std::string>;

// Stands in for the database error report: keeps what it was handed.
std::string g_errorReport;
// Registered under the name of the real report window, so the code under test opens this one
// instead. Its open handler copies the message parameter and closes the window at once, and a test
// reads the text afterwards without having to answer anything.
class w_system_error : public vt::Window {
  public:
    w_system_error() {
        setClassName("w_system_error");
        setWindowType(vt::WindowType::Response);
        on("open", [this](vt::Args&) {
            g_errorReport = openMessage().stringParm;
            vt::Close(this);
        });
    }
};

class Schedule : public CarLoanTest {
  protected:
    void SetUp() override {
        CarLoanTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        vt::registerClass<w_system_error>("w_system_error");
        // The report is a global and would carry over from one test to the next.
        g_errorReport.clear();
        // 100000 over 1 year in 12 instalments at rate 5, method 0. The rate counts per thousand
        // and month, as the first interest expected below shows: 100000 x 0.005 = 500.00.
        contract("AJ-1", "100000", "1", "12", "5", "0");
    }
    // The numbers are spliced in without quotes, so a caller can pass the text null to store a
    // NULL, as the LNULL case does for the instalments. Code and method go in as strings.
    // Customer, contract number and phone are the same for every contract and come back in the
    // generated rows.
    void contract(const std::string& code, const char* amount, const char* years, const char* instalments,
                  const char* rate, const char* method) {
        run("insert into tb_xs_ajblb (fds_ajbm, fdn_dkje, fdn_dknx, fdn_dkqs, fdn_ajll, fds_hkfs, 购车人, "
            "购车合同号, 手机) values ('" +
            code + "', " + amount + ", " + years + ", " + instalments + ", " + rate + ", '" + method +
            "', '王五', 'HT-9', '139')");
    }
    // Opens the schedule of `code` and runs `inside` while it shows.
    void inSchedule(const std::string& code, const std::function<void(w_xs_ajhkgl&)>& inside) {
        // Read straight after the open: if the window never showed, every check in `inside` would
        // be skipped and the test would pass without it. A failed ASSERT in `inside` leaves only
        // that lambda, so the window is still closed.
        bool ran = false;
        vt::test::whenOpen<w_xs_ajhkgl>("w_xs_ajhkgl", [&](w_xs_ajhkgl& w) {
            ran = true;
            inside(w);
            vt::Close(&w);
        });
        vt::OpenWithParm("w_xs_ajhkgl", code);
        EXPECT_TRUE(ran);
    }
    // Regenerates with the dialog answered by `fill` (which ends by clicking a button of the dialog).
    void regenerate(w_xs_ajhkgl& w, std::function<void(w_xs_ajjlsc&)> fill) {
        // The handler has to be in place before the click that opens the dialog. With a stored
        // schedule the click first asks a question, so the caller queues the answer with
        // answerMessageBox beforehand.
        vt::test::whenOpen<w_xs_ajjlsc>("w_xs_ajjlsc", std::move(fill));
        vt::test::clickButton(w.pb_1);
    }
    // Takes the month as yyyy-mm and the day as a bare number, then presses pb_1, which accepts
    // the input; pb_2 is the button that cancels.
    static void choose(w_xs_ajjlsc& d, const char* month, const char* day) {
        type(d.dw_1, "ksyf", month);
        type(d.dw_1, "ysrq", day);
        vt::test::clickButton(d.pb_1);
    }
    // Drops the time of day and pads with zeros, so that due dates compare as plain text such as
    // 2013-02-28.
    static std::string date(const vt::Value& v) {
        const vt::Date d = v.toDateTime().date();
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year(), d.month(), d.day());
        return text;
    }
    // Joins id, period, due date, principal, interest and total into one text, so a failed
    // comparison shows the whole instalment and not just the column that differs.
    static std::string row(vt::DataWindow* dw, long r) {
        return dw->getItem(r, "fds_hkbm").toString() + " " + dw->getItem(r, "fds_ajqs").toString() + " " +
               date(dw->getItem(r, "fds_yjrq")) + " " + money(dw->getItem(r, "fdn_yjbj")) + " " +
               money(dw->getItem(r, "fdn_yjlx")) + " " + money(dw->getItem(r, "fdn_yjje"));
    }
};

TEST_F(Schedule, GeneratesTheContractsInstalmentsOnTheRepaymentDayAndSavesThem) {
    inSchedule("AJ-1", [&](w_xs_ajhkgl& w) {
        EXPECT_EQ(w.dw_1->rowCount(), 0);
        regenerate(w, [](w_xs_ajjlsc& d) { choose(d, "2013-01", "31"); });
        ASSERT_EQ(w.dw_1->rowCount(), 12);
        // The payment is level at 8606.64. Row 1 pays 500.00 interest and 8106.64 principal, which
        // leaves 91893.36; row 2 therefore owes 91893.36 x 0.005 = 459.47 interest and repays
        // 8147.17.
        EXPECT_EQ(row(w.dw_1, 1), "AJ-1001 201301 2013-01-31 8106.64 500.00 8606.64");
        EXPECT_EQ(row(w.dw_1, 2), "AJ-1002 201302 2013-02-28 8147.17 459.47 8606.64");
        EXPECT_EQ(row(w.dw_1, 4), "AJ-1004 201304 2013-04-30 8228.85 377.79 8606.64");
        // The last principal takes up the rounding of the rows before it. Interest on 8563.87
        // would come to 42.82, but the row holds 42.77, which is what the fixed 8606.64 leaves
        // after the principal.
        EXPECT_EQ(row(w.dw_1, 12), "AJ-1012 201312 2013-12-31 8563.87 42.77 8606.64");
        EXPECT_EQ(w.dw_1->getItem(1, "客户名称").toString(), "王五");
        EXPECT_EQ(w.dw_1->getItem(1, "合同编号").toString(), "HT-9");
        EXPECT_EQ(w.dw_1->getItem(1, "手机号码").toString(), "139");
        EXPECT_EQ(w.dw_1->getItem(1, "fds_czybm").toString(), "管理员");
        EXPECT_EQ(w.dw_1->getItem(1, "fdb_sfjk").toInt64(), 0);
        // The principals must add up to the loan to the cent although each one is rounded. Both
        // sides are compared as decimals, so the way the sum is formatted does not matter.
        EXPECT_EQ(vt::Decimal::parse(w.dw_1->describe("evaluate('sum(fdn_yjbj for all)', 1)")),
                  vt::Decimal(100000));
        // The {1} answers the message box, and click hands back the texts that were shown.
        EXPECT_EQ(click(w.pb_2, {1}), Texts{"保存成功！"});
        EXPECT_FALSE(w.pb_2->enabled());
        screenshot(w);
    });
    // Counted after the window has closed, so this looks at the stored rows and not at the grid.
    EXPECT_EQ(count("select count(*) from tb_xs_ajhkb where fds_ajbm = 'AJ-1'"), 12);
    EXPECT_EQ(count("select count(*) from tb_xs_ajhkb where fds_hkbm = 'AJ-1012' and fdn_yjlx = 42.77"), 1);
}

TEST_F(Schedule, DueDatesKeepToTheMonthsAndTheCountToTheContract) {
    struct Case {
        const char* name;
        const char* code;
        const char* years;
        const char* instalments;
        const char* month;
        const char* day;
        long rows;
        // Row number and expected due date, for just the rows where a case shows something.
        std::vector<std::pair<long, const char*>> due;
    };
    // The chosen day is cut to each month's length and taken afresh every time: day 31 gives
    // 2013-02-28 and 2013-04-30, then 2013-05-31 again. The stored count of instalments goes
    // before the years, so 3 years with 24 instalments make 24 rows; with a null count the years
    // decide, 2 x 12 = 24.
    const std::vector<Case> cases = {
        {"day 30 in a leap February",
         "L30",
         "1",
         "12",
         "2012-01",
         "30",
         12,
         {{1, "2012-01-30"}, {2, "2012-02-29"}}},
        {"month end",
         "L31",
         "1",
         "12",
         "2013-02",
         "31",
         12,
         {{1, "2013-02-28"}, {3, "2013-04-30"}, {4, "2013-05-31"}}},
        {"instalments over years", "L24", "3", "24", "2013-01", "5", 24, {{24, "2014-12-05"}}},
        {"years when instalments are missing",
         "LNULL",
         "2",
         "null",
         "2013-01",
         "1",
         24,
         {{13, "2014-01-01"}}},
        {"thirty years", "L360", "30", "360", "2013-01", "15", 360, {{360, "2042-12-15"}}},
    };
    for (const Case& c : cases) {
        // Each case has a contract code of its own, so all of them can live in the same database.
        contract(c.code, "100000", c.years, c.instalments, "5", "1");
        inSchedule(c.code, [&](w_xs_ajhkgl& w) {
            regenerate(w, [&](w_xs_ajjlsc& d) { choose(d, c.month, c.day); });
            ASSERT_EQ(w.dw_1->rowCount(), c.rows) << c.name;
            for (const auto& [r, due] : c.due)
                EXPECT_EQ(date(w.dw_1->getItem(r, "fds_yjrq")), due) << c.name << " #" << r;
            // The id is the contract code and the row number padded to at least three digits: row
            // 12 of L30 is L30012, row 360 of L360 is L360360.
            EXPECT_EQ(w.dw_1->getItem(c.rows, "fds_hkbm").toString(),
                      c.code + std::string(c.rows >= 100 ? "" : "0") + (c.rows >= 10 ? "" : "0") +
                          std::to_string(c.rows))
                << c.name;
        });
    }
}

TEST_F(Schedule, RegenerationReplacesThePaidScheduleOnlyWhenSaved) {
    // PJ1 marks the old schedule. A generated first instalment has the same id, AJ-1001, so the id
    // alone could not tell the old row from a new one.
    run("insert into tb_xs_ajhkb (fds_hkbm, fds_ajbm, fdb_sfjk, fds_pjh) values ('AJ-1001', 'AJ-1', 1, "
        "'PJ1')");
    auto paid = [&] {
        return count("select count(*) from tb_xs_ajhkb where fds_ajbm = 'AJ-1' and fds_pjh = 'PJ1'");
    };
    inSchedule("AJ-1", [&](w_xs_ajhkgl& w) {
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        // No keeps everything
        EXPECT_EQ(click(w.pb_1, {2}), Texts{"你确认要删除记录后再生成吗"});
        // No dialog handler is set for this click, since No must end it before the parameter
        // dialog is reached.
        EXPECT_EQ(w.dw_1->rowCount(), 1);
        // Yes, then the dialog cancelled: nothing changes
        dialogs_->answerMessageBox(1);
        regenerate(w, [](w_xs_ajjlsc& d) { vt::test::clickButton(d.pb_2); });
        EXPECT_EQ(w.dw_1->rowCount(), 1);
        EXPECT_EQ(paid(), 1);
        // generated but not saved: the stored schedule stays
        dialogs_->answerMessageBox(1);
        regenerate(w, [](w_xs_ajjlsc& d) { choose(d, "2013-01", "10"); });
        EXPECT_EQ(w.dw_1->rowCount(), 12);
        EXPECT_EQ(paid(), 1);
    });
    // The window closed with 12 generated rows in its grid; a total of 1 shows that closing stored
    // none of them.
    EXPECT_EQ(count("select count(*) from tb_xs_ajhkb"), 1);
    // the question is asked for a stored schedule whatever the grid holds; the save replaces it
    inSchedule("AJ-1", [&](w_xs_ajhkgl& w) {
        dialogs_->answerMessageBox(1);
        regenerate(w, [](w_xs_ajjlsc& d) { choose(d, "2013-01", "10"); });
        EXPECT_EQ(click(w.pb_2, {1}), Texts{"保存成功！"});
    });
    // The old row has to go as well as the new ones arrive: 12 rows without PJ1, not 13 and not a
    // kept AJ-1001.
    EXPECT_EQ(paid(), 0);
    EXPECT_EQ(count("select count(*) from tb_xs_ajhkb where fds_ajbm = 'AJ-1'"), 12);
}

// Yes to the question, then the parameter dialog closed by its close box, or a generation whose due dates
// cannot be read: the stored schedule, paid instalments included, stays on screen and in the database.
TEST_F(Schedule, TheCloseBoxOrAFailedGenerationLeavesTheStoredSchedule) {
    contract("AJ-00001", "100000", "1", "12", "5", "0");
    run("insert into tb_xs_ajhkb (fds_hkbm, fds_ajbm, fdb_sfjk, fds_pjh) values ('AJ-00001001', 'AJ-00001', "
        "1, "
        "'PJ1')");
    inSchedule("AJ-00001", [&](w_xs_ajhkgl& w) {
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        dialogs_->answerMessageBox(1);
        // Closes the top-level widget directly, so neither pb_1 nor pb_2 runs and the dialog
        // leaves no answer of its own. That has to count as a cancel.
        regenerate(w, [](w_xs_ajjlsc& d) { d.widget()->window()->close(); });
        // Lets the events queued by the close run before the dialog is looked for.
        vt::test::drain();
        EXPECT_FALSE(vt::isOpen("w_xs_ajjlsc"));
        EXPECT_EQ(w.dw_1->rowCount(), 1);
        // Another desk empties the parameter table: the generation fails and replaces nothing.
        vt::Transaction other;
        // A second connection with its own commit, so the window meets a change that its own
        // transaction did not make.
        ASSERT_EQ(connectOther(other), 0);
        ASSERT_EQ(other.execute("delete from tb_gy_xtcsb"), 0);
        ASSERT_EQ(other.commit(), 0);
        dialogs_->answerMessageBox(1);
        regenerate(w, [](w_xs_ajjlsc& d) { choose(d, "2013-01", "10"); });
        EXPECT_EQ(w.dw_1->rowCount(), 1) << "the stored schedule is shown again";
        // The rows on screen are the stored ones again, so there is nothing to save.
        EXPECT_FALSE(w.pb_2->enabled());
    });
    EXPECT_EQ(count("select count(*) from tb_xs_ajhkb where fds_ajbm = 'AJ-00001' and fds_pjh = 'PJ1'"), 1);
}

TEST_F(Schedule, PaymentsAreSavedAndAnEditAfterASaveCanBeSavedAgain) {
    inSchedule("AJ-1", [&](w_xs_ajhkgl& w) {
        regenerate(w, [](w_xs_ajjlsc& d) { choose(d, "2013-01", "31"); });
        EXPECT_EQ(click(w.pb_2, {1}), Texts{"保存成功！"});
        vt::test::typeIntoCell(w.dw_1, 2, "fds_pjh", "PJ-2");
        // The save before has switched the button off; typing into a cell must switch it on again,
        // or the payment could not be stored.
        EXPECT_TRUE(w.pb_2->enabled());
        EXPECT_EQ(click(w.pb_2, {1}), Texts{"保存成功！"});
    });
    EXPECT_EQ(count("select count(*) from tb_xs_ajhkb where fds_hkbm = 'AJ-1002' and fds_pjh = 'PJ-2'"), 1);
    // Still 12 rows: the second save changed instalment 2 in place and did not store the schedule
    // twice.
    EXPECT_EQ(count("select count(*) from tb_xs_ajhkb"), 12);
}

// Another desk holds the schedules' lock past the wait: the save sends nothing after its lock, stores
// nothing, says so once with the reason beneath, and can be pressed again.
TEST_F(Schedule, ASaveThatCannotHaveTheSchedulesLockStoresNothing) {
    // A short wait keeps the test quick. The connection is opened again after the change, so it
    // starts with the new limit in force.
    vt::setLockWaitLimit(std::chrono::milliseconds(300));
    ASSERT_EQ(db().disconnect(), 0);
    ASSERT_EQ(db().connect(), 0) << db().SQLErrText;
    vt::Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    inSchedule("AJ-1", [&](w_xs_ajhkgl& w) {
        regenerate(w, [](w_xs_ajjlsc& d) { choose(d, "2013-01", "31"); });
        ASSERT_EQ(w.dw_1->rowCount(), 12);
        // Taken only now, after the instalments are generated, so that the save alone runs into
        // the lock.
        ASSERT_EQ(other.lockSeries(series::kCarLoanSchedules), 0) << other.SQLErrText;
        std::vector<std::string> sent;
        // Records the text of each statement sent while the button is pressed. The watch refers to
        // the local `sent` and is removed right after the click, so the later, successful save is
        // not recorded.
        db().setStatementWatch([&](std::string_view text) { sent.emplace_back(text); });
        const Texts told = click(w.pb_2, {1});
        db().setStatementWatch(nullptr);
        // Gives the lock back, without which the second press below would fail like the first.
        ASSERT_EQ(other.rollback(), 0);
        ASSERT_EQ(told.size(), 1u);
        // Tests only how the message begins, because the reason beneath it goes on with text that
        // this test does not fix.
        EXPECT_EQ(told[0].rfind("保存失败！\n数据库正忙!", 0), 0u) << told[0];
        // The lock request must be the sole statement: a delete or insert sent after it would
        // touch the schedule without holding the lock.
        EXPECT_EQ(sent, Texts{std::string("lock series ") + series::kCarLoanSchedules});
        EXPECT_TRUE(w.pb_2->enabled());
        EXPECT_EQ(click(w.pb_2, {1}), Texts{"保存成功！"});
    });
    // The limit is not part of a connection, so it is raised again for the tests that run later in
    // this process.
    vt::setLockWaitLimit(std::chrono::seconds(10));
    EXPECT_EQ(count("select count(*) from tb_xs_ajhkb where fds_ajbm = 'AJ-1'"), 12);
}

TEST_F(Schedule, WithoutTheParameterRowNoScheduleIsMade) {
    run("delete from tb_gy_xtcsb");
    inSchedule("AJ-1", [&](w_xs_ajhkgl& w) {
        regenerate(w, [](w_xs_ajjlsc& d) { choose(d, "2013-01", "31"); });
        EXPECT_EQ(w.dw_1->rowCount(), 0);
        // The report has to name the table that gave no row, which is how a user learns why the
        // grid stayed empty.
        EXPECT_NE(g_errorReport.find("tb_gy_xtcsb"), std::string::npos) << g_errorReport;
    });
    // a contract that is not stored has no schedule
    inSchedule("AJ-404", [&](w_xs_ajhkgl& w) {
        regenerate(w, [](w_xs_ajjlsc& d) { choose(d, "2013-01", "31"); });
        EXPECT_EQ(w.dw_1->rowCount(), 0);
    });
}

TEST_F(Schedule, ParameterDialogRefusesAMissingOrImpossibleDayAndMonth) {
    struct Case {
        const char* month;
        const char* day;
        // The text the dialog hands back through the message parameter, year, month and day run
        // together.
        const char* answer;  // nullptr: refused
    };
    // The day is checked against 1 to 31 and not against the month: 31 for February is accepted
    // and comes back as 20130231, because the schedule itself cuts the day to each month's length.
    // Day 0, day 32 and a missing day or month are refused.
    for (const Case& c : std::vector<Case>{{"2013-02", "", nullptr},
                                           {"2013-02", "0", nullptr},
                                           {"2013-02", "32", nullptr},
                                           {"", "5", nullptr},
                                           {"2013-02", "5", "20130205"},
                                           {"2013-02", "31", "20130231"}}) {
        vt::test::whenOpen<w_xs_ajjlsc>("w_xs_ajjlsc", [&](w_xs_ajjlsc& d) {
            // An empty entry is not typed at all, so the field stays as the dialog opened it.
            if (*c.month) type(d.dw_1, "ksyf", c.month);
            if (*c.day) type(d.dw_1, "ysrq", c.day);
            if (c.answer) {
                screenshot(d);
                vt::test::clickButton(d.pb_1);
                // The accepted input has closed the dialog, so its buttons must not be pressed any
                // more.
                return;
            }
            // A refusal keeps the dialog open, which is why pb_2 is needed to leave it; the answer
            // is then empty.
            EXPECT_EQ(click(d.pb_1, {1}), Texts{"请输入正确的每月还款日期！"}) << c.month << "/" << c.day;
            vt::test::clickButton(d.pb_2);
        });
        vt::Open("w_xs_ajjlsc");
        EXPECT_EQ(vt::message().stringParm, c.answer ? c.answer : "") << c.month << "/" << c.day;
    }
}

}  // namespace
