// The fee bills without their windows: bill numbers, the ledger rows of a line, and the save, whose ledger
// rows always explain the change of the vehicle's running arrears, which rolls back whole and which two
// desks run at once without sharing a number.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "costbook_dataobjects.h"
#include "dwmodel/datastore.h"
#include "fee_bill_save.h"
#include "fee_ledger_posting.h"
#include "schema/schema.h"
#include "testkit.h"

namespace {

using vt::Dec;
using vt::Decimal;
using vt::Value;

// The pinned server day. The bill numbers expected below start with 20261218, so changing this
// date means changing those literals with it.
const vt::Date kDay = vt::ToDate("2026-12-18");

// A carried balance that is not zero is first cleared to 0 by a decrease row, then a new balance
// that is not zero is opened from 0 by an increase row. The sign of each balance picks its ledger:
// carried 80 and balance -20 give a receivable decrease of 80 and a payable increase of -20.
TEST(FeeLedgerRows, ClearTheCarriedBalanceWhollyAndOpenTheNewOne) {
    struct Row {
        // payable selects the ledger and increase the side of it. Amounts keep their sign, so a
        // credit is posted in the payable ledger as a negative increase.
        bool payable, increase;
        const char *opening, *amount, *closing;
    };
    struct Case {
        const char* name;
        // The two nulls act differently. A null balance counts as nothing left, so carried 80 is
        // simply cleared, while a null carried amount suppresses every row, even with a balance of
        // 50.
        Value carried, balance;
        std::vector<Row> rows;
    };
    const Value none = Value::null(vt::Type::Decimal);
    const std::vector<Case> cases = {
        {"arrears opened", Dec("0"), Dec("120"), {{false, true, "0", "120", "120"}}},
        {"credit opened", Dec("0"), Dec("-15"), {{true, true, "0", "-15", "-15"}}},
        {"settled", Dec("0"), Dec("0"), {}},
        {"nothing after", Dec("0"), none, {}},
        {"arrears renewed",
         Dec("100"),
         Dec("30"),
         {{false, false, "100", "100", "0"}, {false, true, "0", "30", "30"}}},
        {"partly paid",
         Dec("100"),
         Dec("170"),
         {{false, false, "100", "100", "0"}, {false, true, "0", "170", "170"}}},
        {"overpaid",
         Dec("80"),
         Dec("-20"),
         {{false, false, "80", "80", "0"}, {true, true, "0", "-20", "-20"}}},
        {"arrears paid", Dec("80"), none, {{false, false, "80", "80", "0"}}},
        {"credit renewed",
         Dec("-40"),
         Dec("-10"),
         {{true, false, "-40", "-40", "0"}, {true, true, "0", "-10", "-10"}}},
        {"credit turned",
         Dec("-20"),
         Dec("40"),
         {{true, false, "-20", "-20", "0"}, {false, true, "0", "40", "40"}}},
        {"credit used up", Dec("-30"), Dec("0"), {{true, false, "-30", "-30", "0"}}},
        {"nothing carried", none, Dec("50"), {}},
    };
    for (const Case& c : cases) {
        const std::vector<fee_ledger_row> rows = fee_ledger_rows(c.carried, c.balance);
        // This must stop the test on a mismatch, because the loop below indexes the expected rows
        // by the size of the actual ones.
        ASSERT_EQ(rows.size(), c.rows.size()) << c.name;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].payable, c.rows[i].payable) << c.name << " row " << i;
            EXPECT_EQ(rows[i].increase, c.rows[i].increase) << c.name << " row " << i;
            EXPECT_EQ(rows[i].opening, Dec(c.rows[i].opening)) << c.name << " row " << i;
            EXPECT_EQ(rows[i].amount, Dec(c.rows[i].amount)) << c.name << " row " << i;
            EXPECT_EQ(rows[i].closing, Dec(c.rows[i].closing)) << c.name << " row " << i;
        }
    }
}

// One fee line as the clerk leaves it: the balance carried (null: none), what was paid, the balance after.
struct Line {
    // The balance is stated, not computed from the other fields. Carried 100, paid 30 and balance
    // 170 is a valid line, the difference being new charges that no field here holds.
    const char* fee;
    const char* carried;  // nullptr: empty
    const char* paid;
    const char* balance;  // nullptr: empty
};

// Keeps an empty amount apart from zero by turning nullptr into a typed null. The difference
// matters: carried "0" posts the new balance to a ledger, carried null posts nothing.
Value amount(const char* text) {
    return text ? Value(Dec(text)) : Value::null(vt::Type::Decimal);
}

// Gives each test a database with the schema, one vehicle and a fixed clock, plus helpers that
// save a bill through the real path and read the totals back.
class FeeBillSave : public vt::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
        register_costbook_dataobjects();
        ASSERT_EQ(db().execute("insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名) values ('DJ1', "
                               "'湘A10001', '张三')"),
                  0)
            << db().SQLErrText;
        // Committed so that the rollbacks the tests provoke do not remove the vehicle, and so that
        // the second connections opened by later tests can see it.
        ASSERT_EQ(db().commit(), 0);
        // Both the date part of the bill number and the recorded time of the ledger rows are
        // compared exactly, so the clock has to stand still.
        pinClocks(vt::ToDateTime(kDay, vt::ToTime("09:30:00")));
    }

    // Fills a new bill of the vehicle into `head` and `lines` (bound to `t`).
    static void fill(vt::Transaction& t, vt::dw::DataStore& head, vt::dw::DataStore& lines,
                     const std::vector<Line>& bill, const char* plate = "湘A10001") {
        head.setTransObject(t);
        lines.setTransObject(t);
        // Dropping old rows makes the header inserted next row 1, which the setItem calls below
        // address by number.
        head.reset();
        lines.reset();
        head.insertRow(0);
        head.setItem(1, "车牌号", Value(plate));
        head.setItem(1, "车主姓名", Value("张三"));
        // A placeholder that the save replaces: the stored bills are found under numbers such as
        // 20261218ab001.
        head.setItem(1, "收费编号", Value("provisional"));
        for (const Line& l : bill) {
            const long row = lines.insertRow(0);
            lines.setItem(row, "费用名称", Value(l.fee));
            lines.setItem(row, "车牌号", Value(plate));
            lines.setItem(row, "应收欠款", amount(l.carried));
            lines.setItem(row, "本次实收", amount(l.paid));
            lines.setItem(row, "欠款余额", amount(l.balance));
        }
    }

    // Builds fresh stores for every call, so nothing of an earlier bill is left in them. Tests
    // that retry a failed bill call fee_bill_save themselves, because they need the same stores
    // twice.
    bool save(const std::vector<Line>& bill, const fee_bill_policy& policy = {.moves_arrears = true}) {
        vt::dw::DataStore head("dw_car_feiyong_dengji_new_total");
        vt::dw::DataStore lines("dw_car_feiyong_dengji_new_detail");
        fill(db(), head, lines, bill);
        return money_commit(db(), fee_bill_save(db(), head, lines, true, policy, "ab")).ok();
    }

    Decimal number(const std::string& sql) {
        // A value no test expects, so a query that fails cannot pass for a real zero.
        Decimal v = -999;
        EXPECT_EQ(db().selectInto(sql, {}, {&v}), 0) << sql << ": " << db().SQLErrText;
        return v;
    }
    // The argument is pasted after "from", so callers may append a where clause to the table name.
    long count(const std::string& table) {
        return static_cast<long>(number("select count(*) from " + table).toLongLong());
    }
    // What the ledgers say the vehicle owes: increases less decreases, over both ledgers.
    Decimal ledgerBalance() {
        // The inner isnull lets a row with only one side filled count, the outer one makes an
        // empty ledger 0. Payable amounts are negative, so the two sums are added: 30 receivable
        // and -15 payable give 15, and decreasing a credit of -20 raises the result by 20.
        return number(
                   "select isnull(sum(isnull(增加欠款, 0) - isnull(减少欠款, 0)), 0) from 应收款表 where "
                   "车牌号 = '湘A10001'") +
               number(
                   "select isnull(sum(isnull(增加付款, 0) - isnull(减少付款, 0)), 0) from 应付款表 where "
                   "车牌号 = '湘A10001'");
    }
    Decimal arrears() { return number("select 欠费总数 from table_车辆登记表 where 车牌号码 = '湘A10001'"); }
};

// After any sequence of bills of the menu's editor, the open balance of the vehicle's ledger rows is the
// change of its running arrears.
TEST_F(FeeBillSave, LedgersExplainTheArrearsAfterEverySequenceOfBills) {
    // The bills are saved in order, and each line carries the balance its fee had after the
    // previous bill. arrears is the expected total after the last one.
    struct Sequence {
        const char* name;
        std::vector<std::vector<Line>> bills;
        const char* arrears;
    };
    // Arrears move by balance less carried, summed over the lines. For the two fees, the first
    // bill gives 100 - 20 = 80, the second (0 - 100) + (10 + 20) = -70, leaving 10. In "empty
    // amounts" the GPS line carries null, so its 40 enters neither the ledgers nor the arrears.
    const std::vector<Sequence> sequences = {
        {"arrears grow", {{{"管理费", "0", "0", "100"}}, {{"管理费", "100", "100", "150"}}}, "150"},
        {"partial payment", {{{"管理费", "0", "0", "100"}}, {{"管理费", "100", "30", "170"}}}, "170"},
        {"overpayment", {{{"服务费", "0", "0", "80"}}, {{"服务费", "80", "100", "-20"}}}, "-20"},
        {"credit used up", {{{"服务费", "0", "30", "-30"}}, {{"服务费", "-30", "0", "0"}}}, "0"},
        {"credit turns to arrears", {{{"管理费", "0", "50", "-50"}}, {{"管理费", "-50", "0", "20"}}}, "20"},
        {"empty amounts",
         {{{"管理费", "0", nullptr, "60"}, {"GPS服务费", nullptr, "10", "40"}},
          {{"管理费", "60", "60", nullptr}}},
         "0"},
        {"two fees on one bill",
         {{{"管理费", "0", "0", "100"}, {"服务费", "0", "20", "-20"}},
          {{"管理费", "100", "100", "0"}, {"服务费", "-20", "0", "10"}}},
         "10"},
    };
    for (const Sequence& s : sequences) {
        // The tables are still empty before the first sequence, so any result that is not negative
        // is accepted.
        for (const char* table :
             {"应收款表", "应付款表", "table_Car_feiyong_detail", "table_cheliangfeiyong_total"})
            ASSERT_GE(db().execute(std::string("delete from ") + table), 0);
        // Ledgers and arrears must restart from zero together; only then can the ledger balance be
        // compared with the arrears themselves instead of with their change.
        ASSERT_EQ(db().execute("update table_车辆登记表 set 欠费总数 = 0"), 0);
        ASSERT_EQ(db().commit(), 0);
        for (const auto& bill : s.bills) ASSERT_TRUE(save(bill)) << s.name << ": " << db().SQLErrText;
        EXPECT_EQ(arrears(), Dec(s.arrears)) << s.name;
        EXPECT_EQ(ledgerBalance(), arrears()) << s.name;
    }
}

// The first line carries 100 and leaves 30, which makes two receivable rows; the second carries 0
// and leaves -15, which makes one payable row.
TEST_F(FeeBillSave, WritesTheLedgerRowsOfEachLineWithTheBill) {
    ASSERT_TRUE(save({{"管理费", "100", "100", "30"}, {"服务费", "0", "15", "-15"}}));
    // Serves both ledgers, whose columns have different names. The selects below list them in the
    // order of these fields, decrease before increase, because fetch fills them by position.
    struct Posted {
        std::string fee, number;
        Decimal opening, decrease, increase, closing;
        vt::DateTime at;
    };
    auto read = [&](const std::string& sql) {
        std::vector<Posted> rows;
        auto c = db().declareCursor(sql);
        EXPECT_EQ(c->open(), 0) << db().SQLErrText;
        Posted p;
        while (c->fetch({&p.fee, &p.number, &p.opening, &p.decrease, &p.increase, &p.closing, &p.at}) == 0) {
            rows.push_back(p);
            // Cleared after each row so that no value of one row can show up in the next.
            p = {};
        }
        c->close();
        return rows;
    };
    // Ordering by id gives the order of posting, so index 0 is the row that clears the carried 100
    // and index 1 the row that opens the 30.
    const std::vector<Posted> receivable = read(
        "select 摘要, 收费编号, 期初余额, 减少欠款, 增加欠款, 应收余额, 记录时间 from 应收款表 order by id");
    const std::vector<Posted> payable = read(
        "select 摘要, 收费编号, 期初余额, 减少付款, 增加付款, 应付余额, 记录时间 from 应付款表 order by id");
    const vt::DateTime at = vt::ToDateTime(kDay, vt::ToTime("09:30:00"));
    ASSERT_EQ(receivable.size(), 2u);
    EXPECT_EQ(receivable[0].fee, "管理费");
    // Server day, operator, then the sequence padded to three digits.
    EXPECT_EQ(receivable[0].number, "20261218ab001");
    EXPECT_EQ(receivable[0].at, at);
    EXPECT_EQ(receivable[0].opening, Dec("100"));
    EXPECT_EQ(receivable[0].decrease, Dec("100"));
    EXPECT_EQ(receivable[0].closing, Decimal(0));
    EXPECT_EQ(receivable[1].increase, Dec("30"));
    EXPECT_EQ(receivable[1].closing, Dec("30"));
    ASSERT_EQ(payable.size(), 1u);
    EXPECT_EQ(payable[0].fee, "服务费");
    EXPECT_EQ(payable[0].increase, Dec("-15"));
    EXPECT_EQ(payable[0].closing, Dec("-15"));
    EXPECT_EQ(count("table_Car_feiyong_detail where 收费编号 = '20261218ab001'"), 2);
    EXPECT_EQ(number("select count(*) from table_cheliangfeiyong_total where 收费编号 = '20261218ab001' and "
                     "制单人 = 'ab'"),
              Decimal(1));
}

// A bill is numbered after the highest sequence its operator stored that server day, read as a number;
// other days, other operators and numbers that are no sequence do not count.
TEST_F(FeeBillSave, NumbersEachOperatorsBillsOfTheServerDay) {
    struct Case {
        const char* name;
        std::vector<const char*> stored;
        const char* next;
    };
    // Three digits are a minimum width, so 999 is followed by 1000. As text ab999 sorts above
    // ab1000, and a text maximum would hand out 1000 a second time. 20261218abc005 shares the
    // prefix of operator ab, but its rest, c005, is not a number and is passed over.
    const std::vector<Case> cases = {
        {"first of the day", {"20261217ab009", "20261218cd004"}, "20261218ab001"},
        {"next", {"20261218ab007", "20261218ab003"}, "20261218ab008"},
        {"into the tens", {"20261218ab009"}, "20261218ab010"},
        {"past three digits", {"20261218ab999"}, "20261218ab1000"},
        {"read as a number", {"20261218ab1000", "20261218ab999"}, "20261218ab1001"},
        {"no sequence", {"20261218abx17", "20261218abc005"}, "20261218ab001"},
    };
    for (const Case& c : cases) {
        ASSERT_GE(db().execute("delete from table_cheliangfeiyong_total"), 0);
        // Each seeded row names ab in 制单人, even 20261218cd004, so that column alone cannot tell
        // the operators apart; the bill number has to.
        for (const char* n : c.stored)
            ASSERT_EQ(
                db().execute("insert into table_cheliangfeiyong_total (收费编号, 制单人) values (:n, 'ab')",
                             {Value(n)}),
                0);
        ASSERT_EQ(db().commit(), 0);
        ASSERT_TRUE(save({{"管理费", nullptr, "0", "0"}})) << c.name;
        EXPECT_EQ(count(std::string("table_cheliangfeiyong_total where 收费编号 = '") + c.next + "'"), 1)
            << c.name;
    }
}

// With moves_arrears off the ledger row is still written, so the agreement of ledgers and arrears
// holds only for bills that move them. The payment check does not object here, since paying 0 on a
// carried 0 is not underpaying.
TEST_F(FeeBillSave, TheEntryFormPostsButLeavesTheArrears) {
    ASSERT_TRUE(save({{"管理费", "0", "0", "100"}}, {.payment_check = true, .moves_arrears = false}));
    EXPECT_EQ(arrears(), Decimal(0));
    EXPECT_EQ(count("应收款表"), 1);
}

TEST(FeeBillPayment, FindsTheFirstLinePayingLessThanItCarries) {
    register_costbook_dataobjects();
    vt::dw::DataStore lines("dw_car_feiyong_dengji_new_detail");
    // Only d counts as underpaid, 50 against 100. An empty amount on either side exempts the line,
    // so c passes although it carries 50. The result is a row number from 1, or 0 when no line is
    // short.
    for (const Line& l : std::vector<Line>{{"a", "100", "100", "0"},
                                           {"b", nullptr, "0", "0"},
                                           {"c", "50", nullptr, "0"},
                                           {"d", "100", "50", "50"}}) {
        const long row = lines.insertRow(0);
        lines.setItem(row, "应收欠款", amount(l.carried));
        lines.setItem(row, "本次实收", amount(l.paid));
    }
    EXPECT_EQ(fee_bill_underpaid_line(lines), 4);
    lines.deleteRow(4);
    EXPECT_EQ(fee_bill_underpaid_line(lines), 0);
}

// A statement that fails halfway through the postings takes back the rows written before it, the arrears
// and the bill; the retry writes everything once.
TEST_F(FeeBillSave, AFailureRollsBackTheWholeBillAndTheRetryWritesItOnce) {
    // The order of the lines matters: the first posts to the receivable ledger, which still
    // exists, and the second then fails on the missing table, so there is earlier work to take
    // back.
    ASSERT_EQ(db().execute("drop table 应付款表"), 0);
    // Without this commit the rollback of the failed bill could bring the table back.
    ASSERT_EQ(db().commit(), 0);
    vt::dw::DataStore head("dw_car_feiyong_dengji_new_total");
    vt::dw::DataStore lines("dw_car_feiyong_dengji_new_detail");
    fill(db(), head, lines, {{"管理费", "0", "0", "50"}, {"服务费", "0", "20", "-20"}});
    EXPECT_FALSE(
        money_commit(db(), fee_bill_save(db(), head, lines, true, {.moves_arrears = true}, "ab")).ok());
    EXPECT_EQ(count("应收款表"), 0);
    EXPECT_EQ(count("table_cheliangfeiyong_total"), 0);
    EXPECT_EQ(count("table_Car_feiyong_detail"), 0);
    EXPECT_EQ(arrears(), Decimal(0));
    // The rollback concerns the database only; the lines stay in the store, so the same stores can
    // be saved again.
    EXPECT_EQ(lines.rowCount(), 2);

    // Puts the dropped table back and leaves the existing data alone: the vehicle registered in
    // SetUp is still there to take the 30.
    ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
    ASSERT_TRUE(
        money_commit(db(), fee_bill_save(db(), head, lines, true, {.moves_arrears = true}, "ab")).ok())
        << db().SQLErrText;
    EXPECT_EQ(count("table_cheliangfeiyong_total"), 1);
    EXPECT_EQ(count("table_Car_feiyong_detail"), 2);
    EXPECT_EQ(count("应收款表"), 1);
    EXPECT_EQ(count("应付款表"), 1);
    EXPECT_EQ(arrears(), Dec("30"));
}

// A duplicate key met once at any write of a new bill (its header, a ledger row, the arrears, a line)
// fails the save with nothing stored; the next save stores the bill once, under the number it would have
// had, its ledger rows and arrears moved once.
TEST_F(FeeBillSave, ADuplicateKeyAtAnyWriteFailsTheBillWholeAndTheRetryStoresItOnce) {
    const std::vector<Line> bill = {{"管理费", "0", "0", "50"}, {"服务费", "0", "20", "-20"}};
    int writes = 0;
    // A dry run that counts the writes of one bill. Returning 0 lets each write through.
    db().setWriteFault([&](std::string_view) {
        ++writes;
        return 0L;
    });
    ASSERT_TRUE(save(bill)) << db().SQLErrText;
    db().setWriteFault(nullptr);
    // Guards the loop below, which would test nothing if the hook had not been called.
    ASSERT_GE(writes, 5);
    for (int at = 0; at < writes; ++at) {
        SCOPED_TRACE("duplicate at write " + std::to_string(at + 1));
        for (const char* sql :
             {"delete from table_cheliangfeiyong_total", "delete from table_Car_feiyong_detail",
              "delete from 应收款表", "delete from 应付款表", "update table_车辆登记表 set 欠费总数 = 0"})
            ASSERT_EQ(db().execute(sql), 0) << sql;
        ASSERT_EQ(db().commit(), 0);
        vt::dw::DataStore head("dw_car_feiyong_dengji_new_total");
        vt::dw::DataStore lines("dw_car_feiyong_dengji_new_detail");
        fill(db(), head, lines, bill);
        int write = 0;
        // 2627 is SQL Server's error for a violated primary key or unique constraint. The counter
        // moves on with each write, so exactly one write fails, and each pass of the loop picks
        // the next one.
        db().setWriteFault([&](std::string_view) { return write++ == at ? 2627L : 0L; });
        EXPECT_FALSE(
            money_commit(db(), fee_bill_save(db(), head, lines, true, {.moves_arrears = true}, "ab")).ok());
        // Removed before the retry, which has to run undisturbed.
        db().setWriteFault(nullptr);
        EXPECT_EQ(count("table_cheliangfeiyong_total") + count("table_Car_feiyong_detail") +
                      count("应收款表") + count("应付款表"),
                  0);
        EXPECT_EQ(arrears(), Decimal(0));
        ASSERT_TRUE(
            money_commit(db(), fee_bill_save(db(), head, lines, true, {.moves_arrears = true}, "ab")).ok())
            << db().SQLErrText;
        // The failed attempt did not use up a number: the retry still gets 001.
        EXPECT_EQ(count("table_cheliangfeiyong_total where 收费编号 = '20261218ab001'"), 1);
        EXPECT_EQ(count("table_Car_feiyong_detail"), 2);
        EXPECT_EQ(count("应收款表") + count("应付款表"), 2);
        EXPECT_EQ(arrears(), Dec("30"));
    }
}

// The save moves the arrears on the transaction it is given, the bill's own, and leaves the program's
// shared one alone.
TEST_F(FeeBillSave, TheArrearsMoveOnTheTransactionGiven) {
    vt::Transaction t;
    ASSERT_EQ(connectOther(t), 0) << t.SQLErrText;
    t.setServerClock(vt::ToDateTime(kDay, vt::ToTime("09:30:00")));
    vt::dw::DataStore head("dw_car_feiyong_dengji_new_total");
    vt::dw::DataStore lines("dw_car_feiyong_dengji_new_detail");
    fill(t, head, lines, {{"管理费", "0", "0", "50"}});
    ASSERT_TRUE(money_commit(t, fee_bill_save(t, head, lines, true, {.moves_arrears = true}, "ab")).ok())
        << t.SQLErrText;
    EXPECT_FALSE(db().holdsUncommittedWork());
    // Had the arrears been moved on the shared transaction, this rollback would undo it and the
    // next read would give 0 instead of 50.
    db().rollback();
    EXPECT_EQ(arrears(), Dec("50"));
    EXPECT_EQ(count("应收款表"), 1);
}

// Two desks of one operator save bills at the same moment: every bill is stored, under its own number.
TEST_F(FeeBillSave, TwoDesksSavingAtOnceNeverShareANumber) {
    constexpr int kDesks = 2;
    constexpr int kBills = 5;
    // A starting gate: each child blocks reading the pipe until the parent closes the last write
    // end, which reaches all of them at once as end of file.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> desks;
    for (int d = 0; d < kDesks; ++d) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child's own copy of the write end would keep the pipe open, and its read below
            // would then wait forever.
            close(go[1]);
            // Each desk opens its own connection after the fork; the one inherited from the parent
            // must not be used by two processes.
            vt::Transaction t;
            if (connectOther(t) != 0) _exit(2);
            t.setServerClock(vt::ToDateTime(kDay, vt::ToTime("09:30:00")));
            char c;
            (void)!read(go[0], &c, 1);  // all desks start together
            int saved = 0;
            for (int b = 0; b < kBills; ++b) {
                vt::dw::DataStore head("dw_car_feiyong_dengji_new_total");
                vt::dw::DataStore lines("dw_car_feiyong_dengji_new_detail");
                // A null carried amount posts no ledger rows, which leaves the desks competing for
                // bill numbers.
                fill(t, head, lines, {{"管理费", nullptr, "10", "0"}});
                // Nothing is retried here, so a clash between the desks has to be settled inside
                // the save or it costs a bill.
                if (money_commit(t, fee_bill_save(t, head, lines, true, {}, "ab")).ok()) ++saved;
            }
            // _exit ends the child without running the parent's test cleanup, and the exit status
            // is its only report back.
            _exit(saved == kBills ? 0 : 1);
        }
        desks.push_back(pid);
    }
    close(go[0]);
    // Closing the last write end releases the waiting desks.
    close(go[1]);
    for (pid_t pid : desks) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a desk lost a bill";
    }
    std::set<std::string> numbers;
    auto c = db().declareCursor("select 收费编号 from table_cheliangfeiyong_total");
    ASSERT_EQ(c->open(), 0);
    std::string n;
    while (c->fetch({&n}) == 0) numbers.insert(n);
    c->close();
    // The set drops duplicates, so ten entries mean ten different numbers.
    EXPECT_EQ(numbers.size(), static_cast<size_t>(kDesks * kBills));
    // Finding both 001 and 010 among ten bills also shows that the sequence starts at one and
    // reaches exactly the tenth place.
    EXPECT_TRUE(numbers.count("20261218ab001") && numbers.count("20261218ab010"));
    EXPECT_EQ(count("table_Car_feiyong_detail"), kDesks * kBills);
}

}  // namespace
