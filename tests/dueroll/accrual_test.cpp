// The monthly accrual of the fixed dues on both back-ends: when a run is due, what one month accrues per
// vehicle, and that a month is accrued once, also when two workstations start together.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "dues_fixture.h"
#include "dwmodel/datastore.h"
#include "held_meanwhile.h"
#include "monthly_accrual.h"

namespace {

using vt::Value;

// The date must exist in the calendar: the result of make is dereferenced without a test.
vt::Date day(int y, int m, int d) {
    return *vt::Date::make(y, m, d);
}

// The data windows of one accrual window.
struct Buffers {
    vt::dw::DataStore receipts{"d_fapiaomingxi"}, lines{"d_shoukuan_updata"}, arrears{"d_qiankuanmingxi"},
        log{"d_cheliang_gudingkoukuan"};
    // The run fills the stores of this object itself, which is why a test can read their row
    // counts afterwards. The object must therefore outlive the call it is passed to.
    accrual_buffers get() { return {receipts, lines, arrears, log}; }
};

// Adds to the dues fixture the two settings rows and one committed run of the accrual. The gate
// and the run are tested apart: accrue does not ask accrual_due first, so the tests that call it
// write no settings.
class Accrual : public DuesTest {
  protected:
    // A null pointer leaves the row out, while the text "null" stores a row whose value is SQL
    // null, because the text goes into the statement unquoted. The gate tells the two apart. The
    // old rows go first, so no value of an earlier case remains.
    void settings(const char* on, const char* dayOfMonth) {
        run("delete from sys_parameter");
        if (on)
            run(std::string("insert into sys_parameter values ('zidongkouchugudingfeiyong', ") + on + ")");
        if (dayOfMonth)
            run(std::string("insert into sys_parameter values ('zidongkouchugudingfeiyongriqi', ") +
                dayOfMonth + ")");
        ASSERT_EQ(db().commit(), 0);
    }
    // Accrues the month with the clock at its 5th day, 08:00. accrue_month leaves its unit of work
    // open and money_commit ends it, so the state returned is the one after the commit, not just
    // after the writes.
    money_answer<accrual_run> accrue(vt::Transaction& tx, int year, int month, Buffers& b) {
        accrual_buffers buffers = b.get();
        return money_commit(
            tx, accrue_month(tx, kMonthlyPlan, year, month,
                             vt::DateTime(day(year, month, 5), *vt::Time::make(8, 0, 0)), buffers));
    }
};

TEST_F(Accrual, TheSettingsDecideWhetherTodayIsDue) {
    struct Case {
        const char* name;
        const char* on;
        const char* dayOfMonth;
        vt::Date today;
        accrual_gate gate;
    };
    // A switch of -1 counts like a missing row, but 0, 2 and null mean off. A day of 0 or 32
    // counts like a missing row, but a null day means not yet. A day the month does not have falls
    // on its last one: 31 is due on 28 February 2026, while on 29 April it is not, as April still
    // has its 30th.
    const Case cases[] = {
        {"no switch row", nullptr, "1", day(2026, 3, 1), accrual_gate::NoSwitch},
        {"switch -1", "-1", "1", day(2026, 3, 1), accrual_gate::NoSwitch},
        {"switch off", "0", "1", day(2026, 3, 1), accrual_gate::Off},
        {"switch 2", "2", "1", day(2026, 3, 1), accrual_gate::Off},
        {"switch null", "null", "1", day(2026, 3, 1), accrual_gate::Off},
        {"no day row", "1", nullptr, day(2026, 3, 1), accrual_gate::NoDay},
        {"day 0", "1", "0", day(2026, 3, 1), accrual_gate::NoDay},
        {"day 32", "1", "32", day(2026, 3, 1), accrual_gate::NoDay},
        {"day null", "1", "null", day(2026, 3, 1), accrual_gate::NotYet},
        {"before the day", "1", "15", day(2026, 3, 14), accrual_gate::NotYet},
        {"on the day", "1", "15", day(2026, 3, 15), accrual_gate::Due},
        {"after the day", "1", "15", day(2026, 3, 20), accrual_gate::Due},
        {"31 in February", "1", "31", day(2026, 2, 28), accrual_gate::Due},
        {"30 in a leap February", "1", "30", day(2028, 2, 29), accrual_gate::Due},
        {"31 in April", "1", "31", day(2026, 4, 29), accrual_gate::NotYet},
    };
    // The rollback after each case ends the unit of work the gate's reads ran in, before the next
    // case rewrites the settings.
    for (const Case& c : cases) {
        settings(c.on, c.dayOfMonth);
        EXPECT_EQ(accrual_due(db(), c.today), c.gate) << c.name;
        db().rollback();
    }
}

TEST_F(Accrual, AMonthBecomesOneReceiptPerVehicleWithItsDueLinesAnArrearsRowAndTheRaisedArrears) {
    const long a = vehicle("鄂B001"), b = vehicle("鄂B002"), c = vehicle("鄂B003"), d = vehicle("鄂B004"),
               e = vehicle("鄂B005");
    // a: two fee types due in April, 30 of the second already received.
    schedule(a, "鄂B001", 1, 2026, "100");
    schedule(a, "鄂B001", 2, 2026, "50");
    // The update names only the fee type, not the vehicle, so it must stay ahead of the second
    // schedule of e. Run later, it would also mark 30 of e's 20 as received and leave e nothing to
    // accrue.
    run("update CHELIANG_feiyongleixing_guding set yuefen4yishou = 30 where feiyongleixing = '2'");
    // b: nothing due in April; c: only a void schedule; d: only another year's schedule.
    schedule(b, "鄂B002", 1, 2026, "100", 0, {{4, "-1"}});
    schedule(c, "鄂B003", 1, 2026, "100", 1);
    schedule(d, "鄂B004", 1, 2025, "100");
    // e: April of fee type 1 paid at the desk on a live line; a void line of fee type 2 does not count.
    schedule(e, "鄂B005", 1, 2026, "70");
    schedule(e, "鄂B005", 2, 2026, "20");
    // 70 on a live line equals the whole April due of fee type 1, so e keeps only fee type 2 to
    // accrue.
    run("insert into shoukuan (id, fapiaohao, danganhao, niandu, yuefen, feiyongleixing, jine, bz_zuofei) "
        "values (40, 7, :e, 2026, 4, 1, 70, 0)",
        {Value(e)});
    // Void or not, this line holds the highest stored id, 41, so the run's own lines start at 42.
    run("insert into shoukuan (id, fapiaohao, danganhao, niandu, yuefen, feiyongleixing, jine, bz_zuofei) "
        "values (41, 8, :e, 2026, 4, 2, 20, 1)",
        {Value(e)});
    // Sets the highest receipt number to 8, so the run writes receipts 9 and 10.
    run("insert into fapiaomingxi (fapiaohao) values (8)");
    // Starting at 10 instead of 0 tells adding from overwriting: the result must be 130, not 120.
    run("update table_车辆登记表 set 欠费总数 = 10 where id = :a", {Value(a)});
    ASSERT_EQ(db().commit(), 0);

    Buffers buffers;
    const money_answer<accrual_run> r = accrue(db(), 2026, 4, buffers);
    ASSERT_EQ(r.state, money_result::status::done) << r.error;
    // The two vehicles are a and e; the three lines are fee types 1 and 2 of a and fee type 2 of
    // e.
    EXPECT_EQ(r.payload.vehicles, 2);
    EXPECT_EQ(r.payload.lines, 3);

    // Receipts numbered on from the highest stored, lines and arrears ids likewise, quarter 2.
    EXPECT_EQ(
        count("select count(*) from fapiaomingxi where caozuoyuan = '系统生成' and jidu = 2 and shifu = 0"),
        2);
    // The receipt names its due lines by id: 42 and 43 are the two lines of a, which leaves 44 for
    // e.
    EXPECT_EQ(count("select pingzhenghao1 from fapiaomingxi where fapiaohao = 9"), 42);
    EXPECT_EQ(count("select pingzhenghao2 from fapiaomingxi where fapiaohao = 9"), 43);
    EXPECT_EQ(count("select danganhao from fapiaomingxi where fapiaohao = 10"), e);
    // 100 of fee type 1 plus 50 - 30 = 20 of fee type 2.
    EXPECT_EQ(money("select yingfu from fapiaomingxi where fapiaohao = 9"), vt::Decimal(120));
    EXPECT_EQ(money("select qiankuan from fapiaomingxi where fapiaohao = 10"), vt::Decimal(20));
    EXPECT_EQ(count("select count(*) from shoukuan where fapiaohao = 9 and fukuanleixing = 2 and jidu = 2"),
              2);
    EXPECT_EQ(money("select jine from shoukuan where id = 43"), vt::Decimal(20));
    EXPECT_EQ(count("select feiyongleixing from shoukuan where id = 44"), 2);
    // No arrears row was stored before the run, so its ids are 1 for receipt 9 and 2 for receipt
    // 10.
    EXPECT_EQ(count("select id from qiankuanmingxi where fapiaohao = 10"), 2);
    EXPECT_EQ(money("select qiankuan from qiankuanmingxi where fapiaohao = 9 and qiankuanleixing = 1"),
              vt::Decimal(120));
    // The arrears moved relatively; vehicles without a line got nothing at all.
    EXPECT_EQ(money("select 欠费总数 from table_车辆登记表 where id = :a", {Value(a)}), vt::Decimal(130));
    EXPECT_EQ(money("select 欠费总数 from table_车辆登记表 where id = :e", {Value(e)}), vt::Decimal(20));
    // A vehicle with nothing to accrue must get no receipt at all, not one of zero.
    for (long other : {b, c, d}) {
        EXPECT_EQ(count("select count(*) from fapiaomingxi where danganhao = :v", {Value(other)}), 0)
            << other;
        EXPECT_EQ(money("select 欠费总数 from table_车辆登记表 where id = :v", {Value(other)}),
                  vt::Decimal(0));
    }
    // The run log says what was done.
    EXPECT_EQ(
        count("select count(*) from cheliang_gudingkoukuan where id = 1 and niandu = 2026 and yuefen = 4 "
              "and type = '自动'"),
        1);
    // The saved rows stay in the stores after the commit, so a later run with the same stores
    // starts with them present.
    EXPECT_EQ(buffers.receipts.rowCount(), 2);
    EXPECT_EQ(buffers.log.rowCount(), 1);
}

TEST_F(Accrual, ASecondRunOfTheMonthWritesNothingAndAnotherMonthRunsOn) {
    const long a = vehicle("鄂B011");
    schedule(a, "鄂B011", 1, 2026, "100");
    ASSERT_EQ(db().commit(), 0);
    Buffers buffers;
    ASSERT_EQ(accrue(db(), 2026, 5, buffers).state, money_result::status::done);
    // The repeat is answered as changed, not as failed: the month is already accrued, and
    // receipts, log and arrears stay as the first run left them.
    EXPECT_EQ(accrue(db(), 2026, 5, buffers).state, money_result::status::changed);
    EXPECT_EQ(count("select count(*) from fapiaomingxi"), 1);
    EXPECT_EQ(count("select count(*) from cheliang_gudingkoukuan"), 1);
    EXPECT_EQ(money("select 欠费总数 from table_车辆登记表 where id = :a", {Value(a)}), vt::Decimal(100));
    // The next month in the same window: the saved rows are not written again.
    ASSERT_EQ(accrue(db(), 2026, 6, buffers).state, money_result::status::done);
    // Two receipts, one per month. Writing May's saved rows again with June's would show here or
    // in the arrears of 200.
    EXPECT_EQ(count("select count(*) from fapiaomingxi"), 2);
    EXPECT_EQ(count("select max(id) from cheliang_gudingkoukuan"), 2);
    EXPECT_EQ(money("select 欠费总数 from table_车辆登记表 where id = :a", {Value(a)}), vt::Decimal(200));
}

TEST_F(Accrual, ARunFailingAtItsLastWriteLeavesNothingAndTheNextCallAccrues) {
    const long a = vehicle("鄂E001");
    schedule(a, "鄂E001", 1, 2026, "100");
    ASSERT_EQ(db().commit(), 0);
    // The run log cannot take its row: everything written before it goes back.
    run("alter table cheliang_gudingkoukuan rename column type to kind");
    // The rename is committed on its own, otherwise the rollback of the failing run would undo it
    // too and the rename back would find no such column.
    ASSERT_EQ(db().commit(), 0);
    Buffers failed;
    const money_answer<accrual_run> r = accrue(db(), 2026, 9, failed);
    EXPECT_EQ(r.state, money_result::status::failed);
    EXPECT_FALSE(r.error.empty());
    run("alter table cheliang_gudingkoukuan rename column kind to type");
    ASSERT_EQ(db().commit(), 0);
    // The log is written last, so the receipt, line and arrears rows were already written when the
    // run failed; all of them must be gone, and the vehicle's total with them.
    for (const char* table : {"fapiaomingxi", "shoukuan", "qiankuanmingxi", "cheliang_gudingkoukuan"})
        EXPECT_EQ(count(std::string("select count(*) from ") + table), 0) << table;
    EXPECT_EQ(money("select 欠费总数 from table_车辆登记表 where id = :a", {Value(a)}), vt::Decimal(0));
    // Fresh stores, so that nothing left in those of the failed run can reach the second one.
    Buffers buffers;
    ASSERT_EQ(accrue(db(), 2026, 9, buffers).state, money_result::status::done);
    EXPECT_EQ(count("select count(*) from fapiaomingxi"), 1);
    EXPECT_EQ(money("select 欠费总数 from table_车辆登记表 where id = :a", {Value(a)}), vt::Decimal(100));
}

TEST_F(Accrual, TwoWorkstationsStartingTogetherAccrueTheMonthOnce) {
    for (int i = 0; i < 20; ++i) {
        const std::string plate = "鄂C" + std::to_string(100 + i);
        schedule(vehicle(plate), plate, 1, 2026, "10");
    }
    // The second connection sees only committed rows.
    ASSERT_EQ(db().commit(), 0);
    vt::Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    Buffers mine, theirs;
    // The other workstation is inside its run (it holds the accrual lock) when this one starts.
    ASSERT_EQ(other.lockSeries("cheliang_gudingkoukuan"), 0) << other.SQLErrText;
    money_answer<accrual_run> myResult;
    // Until the join, db(), mine and myResult belong to this thread and the other connection to
    // the main one; no connection is used by two threads at once.
    std::thread t([&] { myResult = accrue(db(), 2026, 7, mine); });
    const money_answer<accrual_run> theirResult = accrue(other, 2026, 7, theirs);
    t.join();
    other.disconnect();
    const int accrued =
        (myResult.state == money_result::status::done) + (theirResult.state == money_result::status::done);
    // Counts the answers of changed, meaning the run that found the month already accrued; the run
    // that wrote it is counted in accrued.
    const int done = (myResult.state == money_result::status::changed) +
                     (theirResult.state == money_result::status::changed);
    EXPECT_EQ(accrued, 1) << myResult.error << " / " << theirResult.error;
    EXPECT_EQ(done, 1);
    EXPECT_EQ(count("select count(*) from fapiaomingxi"), 20);
    EXPECT_EQ(count("select count(*) from cheliang_gudingkoukuan"), 1);
    // 20 vehicles at 10 each; a month accrued twice would give 400.
    EXPECT_EQ(money("select sum(欠费总数) from table_车辆登记表"), vt::Decimal(200));
}

TEST_F(Accrual, ABorrowingStoredMeanwhileDoesNotTakeTheIdOfAnArrearsRowOfTheRun) {
    const long a = vehicle("鄂D001");
    schedule(a, "鄂D001", 1, 2026, "100");
    ASSERT_EQ(db().commit(), 0);
    // The borrowing desk holds the arrears rows' lock with a row of its own not yet committed.
    vt::Transaction desk;
    ASSERT_EQ(connectOther(desk), 0) << desk.SQLErrText;
    ASSERT_EQ(desk.lockSeries("qiankuanmingxi.id"), 0) << desk.SQLErrText;
    // Id 1 is the one the run would take itself on an empty table, and the uncommitted row is
    // invisible to it. Only waiting for the lock lets the run see the row and number on from it.
    ASSERT_EQ(desk.execute("insert into qiankuanmingxi (id, id2, danganhao, qiankuan, qiankuanleixing) "
                           "values (1, 1, :a, 50, 2)",
                           {Value(a)}),
              0)
        << desk.SQLErrText;
    Buffers buffers;
    money_answer<accrual_run> result;
    vt::test::actWhileHeld(desk, std::chrono::milliseconds(300),
                           [&] { result = accrue(db(), 2026, 8, buffers); });
    desk.disconnect();
    EXPECT_EQ(result.state, money_result::status::done) << result.error;
    // Both rows must be there, the desk's and the run's, so the desk's unit of work has been
    // committed by now. Two distinct ids then show that neither row took the other's.
    EXPECT_EQ(count("select count(*) from qiankuanmingxi"), 2);
    EXPECT_EQ(count("select count(distinct id) from qiankuanmingxi"), 2);
}

}  // namespace
