// Where the dues desks meet the arrears, on both back-ends: a payment of a month the accrual charged takes
// what is open off 欠费总数 and its void and restore move it back and forth; a plan void touches only the
// payments of its fee type that it voids, its restore revives only those, and a payment purged while its
// plan is void leaves the plan's received amounts. After every step the arrears are what the records
// explain.
#include <gtest/gtest.h>

#include "arrears_explained.h"
#include "charge_fixture.h"
#include "dues_charge.h"
#include "dues_money.h"
#include "dues_payment.h"
#include "dwmodel/datastore.h"
#include "fixed_dues_void_rule.h"
#include "monthly_accrual.h"
#include "schedule_store.h"
#include "str_system.h"
#include "voucher_void.h"
#include "yearly_dues.h"

namespace {

using vt::Value;
using Amounts = std::array<Value, 12>;

class DuesArrears : public DuesTest {
  protected:
    void SetUp() override {
        DuesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        pinClocks(vt::ToDateTime(vt::ToDate("2026-12-18"), vt::ToTime("09:30:15")));
        str_sys.userid = "07";
    }
    void accrue(int month) {
        vt::dw::DataStore receipts{"d_fapiaomingxi"}, lines{"d_shoukuan_updata"}, arrears{"d_qiankuanmingxi"},
            log{"d_cheliang_gudingkoukuan"};
        accrual_buffers buffers{receipts, lines, arrears, log};
        ASSERT_EQ(money_commit(db(), accrue_month(db(), kMonthlyPlan, 2026, month,
                                                  vt::DateTime(*vt::Date::make(2026, month, 5),
                                                               *vt::Time::make(8, 0, 0)),
                                                  buffers))
                      .state,
                  money_result::status::done);
    }
    // Pays `amount` for `month` at the monthly desk's rule; answers the new payment's id.
    int64_t pay(int month, const char* amount) {
        Amounts a;
        a[static_cast<size_t>(month - 1)] = Value(*vt::Decimal::parse(amount));
        const money_answer<std::string> r = money_commit(
            db(),
            dues_charge_months(db(), kMonthlyDues,
                               {.plate = "粤A1", .owner = "张三", .userid = "07", .collector = "李出纳"},
                               Value(2026), a, true));
        EXPECT_EQ(dues_charge_text(r), "缴费成功!");
        int64_t id = 0;
        db().selectInto("select max(id) from T_cheliang_guanlifei_jilubiao", {}, {&id});
        // The next save takes the next second's voucher.
        pinClocks(vt::ToDateTime(vt::ToDate("2026-12-18"), vt::ToTime("09:30:15")).addSeconds(++saves_));
        return id;
    }
    std::string arrears() {
        vt::Value v;
        db().selectInto("select 欠费总数 from table_车辆登记表 where id = :i", {Value(vehicle_)}, {&v});
        return vt::String(v, "0.00");
    }
    dues_void_result voidPayment(int64_t id, int flag) {
        return dues_payment_set_void(db(), kMonthlyDues, std::to_string(id), flag);
    }
    money_result voidPlan(const dues_book& book, int64_t id, bool restore) {
        money_result r = dues_plan_void(db(), book, id, restore);
        if (r.ok())
            EXPECT_EQ(db().commit(), 0);
        else
            db().rollback();
        return r;
    }
    void explained(const std::string& step) { vt::test::expectArrearsExplained(db(), step); }
    int saves_ = 0;
};

TEST_F(DuesArrears, APaymentOfAnAccruedMonthTakesTheOpenPartOffTheArrears) {
    const int64_t p = plan("粤A1", 2026, "1", 0, "100");
    accrue(12);
    EXPECT_EQ(arrears(), "100.00");
    // Sixty of the hundred, then the rest: each takes what it pays of what is open.
    const int64_t first = pay(12, "60");
    EXPECT_EQ(arrears(), "40.00");
    explained("sixty paid");
    const int64_t second = pay(12, "40");
    EXPECT_EQ(arrears(), "0.00");
    explained("the rest paid");

    // A void gives back what the payment took off; a restore takes it off again.
    EXPECT_EQ(voidPayment(first, 1), dues_void_result::Done);
    EXPECT_EQ(arrears(), "60.00");
    explained("sixty voided");
    EXPECT_EQ(voidPayment(first, 1), dues_void_result::NotFound);
    EXPECT_EQ(arrears(), "60.00");
    EXPECT_EQ(voidPayment(first, 0), dues_void_result::Done);
    EXPECT_EQ(arrears(), "0.00");
    EXPECT_EQ(voidPayment(second, 1), dues_void_result::Done);
    EXPECT_EQ(arrears(), "40.00");
    explained("forty voided");
    EXPECT_EQ(received(p, 12), "60.00");
}

TEST_F(DuesArrears, AMonthNotYetAccruedMovesNothingAndIsNotChargedAgain) {
    const int64_t p = plan("粤A1", 2026, "1", 0, "100");
    pay(11, "100");
    EXPECT_EQ(arrears(), "0.00");
    accrue(11);  // the month is paid: the accrual charges nothing of it
    EXPECT_EQ(arrears(), "0.00");
    EXPECT_EQ(received(p, 11), "100.00");
    explained("paid before the accrual");
}

TEST_F(DuesArrears, APlanRestoreRevivesOnlyThePaymentsItsVoidTook) {
    // Monthly: January paid and voided on its own, February paid; the plan voided and restored.
    const int64_t p = plan("粤A1", 2026, "1", 0, "100");
    const int64_t jan = pay(1, "100");
    const int64_t feb = pay(2, "100");
    ASSERT_EQ(voidPayment(jan, 1), dues_void_result::Done);
    EXPECT_EQ(received(p, 1), "0.00");
    ASSERT_TRUE(voidPlan(kMonthlyDues, p, false).ok());
    EXPECT_EQ(column(jan, "bz_delete").toInt64(), 0);
    EXPECT_EQ(column(feb, "bz_delete").toInt64(), 1);
    // A payment voided with its plan does not come back alone.
    EXPECT_EQ(voidPayment(feb, 0), dues_void_result::NotFound);
    ASSERT_TRUE(voidPlan(kMonthlyDues, p, true).ok());
    EXPECT_EQ(column(jan, "bz_ZUOFEI").toInt64(), 1);
    EXPECT_EQ(column(feb, "bz_ZUOFEI").toInt64(), 0);
    EXPECT_EQ(received(p, 1), "0.00");
    EXPECT_EQ(received(p, 2), "100.00");
    // The plan's state is stated: a second restore finds nothing.
    EXPECT_EQ(voidPlan(kMonthlyDues, p, true).state, money_result::status::changed);

    // Yearly: 300 live and 200 voided on its own against a plan that received 300.
    exec(
        "insert into cheliang_feiyongleixing_guding_year (danganhao, chehao, feiyongleixing, yearwhich, "
        "zongjine, yishoujine, bz_zuofei) values (:d, '粤A1', '1', 2025, 1500, 300, 0)",
        {Value(vehicle_)});
    int64_t yp = 0;
    db().selectInto("select max(id) from cheliang_feiyongleixing_guding_year", {}, {&yp});
    for (const char* flag : {"0", "1"})
        exec(std::string(
                 "insert into T_cheliang_guanlifei_jilubiao_year (chepaiNO, jiaokuanyear, jiaokuanyue, "
                 "jiankuanjine, autoid, bz_ZUOFEI) values ('粤A1', 2025, 12, ") +
             (flag[0] == '0' ? "300" : "200") + ", 'Y" + flag + "', " + flag + ")");
    ASSERT_TRUE(voidPlan(kYearlyDues, yp, false).ok());
    ASSERT_TRUE(voidPlan(kYearlyDues, yp, true).ok());
    int64_t live = 0;
    db().selectInto("select sum(jiankuanjine) from T_cheliang_guanlifei_jilubiao_year where bz_ZUOFEI = 0",
                    {}, {&live});
    EXPECT_EQ(live, 300);
    explained("plans voided and restored");
}

TEST_F(DuesArrears, APlanVoidLeavesThePaymentsOfAnotherFeeType) {
    const int64_t service = plan("粤A1", 2026, "1", 0, "100");
    const int64_t other = plan("粤A1", 2026, "2", 0, "100");
    const int64_t jan = pay(1, "100");
    ASSERT_TRUE(voidPlan(kMonthlyDues, other, false).ok());
    EXPECT_EQ(column(jan, "bz_ZUOFEI").toInt64(), 0);
    EXPECT_EQ(column(jan, "bz_delete").toInt64(), 0);
    // Deleting the void plan of the other type leaves the service fee's payment.
    ASSERT_TRUE(dues_plan_purge(db(), kMonthlyDues, other).ok());
    ASSERT_EQ(db().commit(), 0);
    EXPECT_EQ(column(jan, "id").toInt64(), jan);
    EXPECT_EQ(received(service, 1), "100.00");
    // A live plan is not purged.
    EXPECT_EQ(dues_plan_purge(db(), kMonthlyDues, service).state, money_result::status::changed);
    db().rollback();
}

TEST_F(DuesArrears, APaymentPurgedWhileItsPlanIsVoidLeavesThePlan) {
    const int64_t p = plan("粤A1", 2026, "1", 0, "100");
    accrue(1);
    const int64_t jan = pay(1, "100");
    EXPECT_EQ(arrears(), "0.00");
    ASSERT_TRUE(voidPlan(kMonthlyDues, p, false).ok());
    // A void plan owes nothing, the month it had paid neither.
    EXPECT_EQ(arrears(), "0.00");
    explained("plan voided");
    ASSERT_TRUE(dues_payment_purge(db(), kMonthlyDues, jan).ok());
    ASSERT_EQ(db().commit(), 0);
    ASSERT_TRUE(voidPlan(kMonthlyDues, p, true).ok());
    EXPECT_EQ(received(p, 1), "0.00");
    EXPECT_EQ(arrears(), "100.00");
    explained("payment purged, plan restored");
    // January can be paid again, and the payment settles the accrued month.
    pay(1, "100");
    EXPECT_EQ(arrears(), "0.00");
    explained("paid again");
}

// The month the accrual charged holds what the plan says it still owes, whatever the order of the
// payments, their voids and restores, the accrual and the void and restore of its receipt.
TEST_F(DuesArrears, AnAccruedMonthOwesWhatThePlanStillAsksInAnyOrder) {
    struct Step {
        char action;  // a accrue April, p pay April 50.05, v void / r restore payment n, x void / y restore
                      // the accrual's receipt
        int payment = 0;  // the payment voided or restored (1 the first paid)
        dues_void_result answer{};
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* arrears;
        const char* received;
    };
    using R = dues_void_result;
    const std::vector<Case> cases = {
        {"paid while the accrual's receipt was void, then restored",
         {{'a'}, {'x'}, {'p'}, {'p'}, {'y'}},
         "0.00",
         "100.10"},
        {"the early payment voided after the accrual charged the rest",
         {{'p'}, {'a'}, {'p'}, {'v', 1, R::Done}},
         "50.05",
         "50.05"},
        {"the accrual first, then the same payments and void",
         {{'a'}, {'p'}, {'p'}, {'v', 1, R::Done}},
         "50.05",
         "50.05"},
        {"a restore beyond the month's due is refused",
         {{'p'}, {'a'}, {'p'}, {'v', 1, R::Done}, {'p'}, {'r', 1, R::Refused}},
         "0.00",
         "100.10"},
        {"voided, paid again, and the restore refused",
         {{'p'}, {'a'}, {'p'}, {'v', 2, R::Done}, {'p'}, {'r', 2, R::Refused}},
         "0.00",
         "100.10"},
        {"the receipt voided after the payments and restored",
         {{'a'}, {'p'}, {'x'}, {'v', 1, R::Done}, {'y'}},
         "100.10",
         "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"T_cheliang_guanlifei_jilubiao", "CHELIANG_feiyongleixing_guding",
                                  "qiankuanmingxi", "shoukuan", "fapiaomingxi", "cheliang_gudingkoukuan"})
            ASSERT_GE(db().execute(std::string("delete from ") + table), 0);
        exec("update table_车辆登记表 set 欠费总数 = 0");
        ASSERT_EQ(db().commit(), 0);
        const int64_t p = plan("粤A1", 2026, "1", 0, "100.10");
        std::vector<int64_t> payments;
        for (const Step& step : c.steps) {
            int64_t receipt = 0;
            db().selectInto("select max(fapiaohao) from fapiaomingxi where caozuoyuan = '系统生成'", {},
                            {&receipt});
            std::string refusal;
            switch (step.action) {
                case 'a':
                    accrue(4);
                    break;
                case 'p':
                    payments.push_back(pay(4, "50.05"));
                    break;
                case 'v':
                case 'r':
                    EXPECT_EQ(
                        dues_payment_set_void(db(), kMonthlyDues, std::to_string(payments[step.payment - 1]),
                                              step.action == 'v' ? 1 : 0, &refusal),
                        step.answer);
                    EXPECT_EQ(refusal.empty(), step.answer != R::Refused);
                    break;
                default:
                    ASSERT_TRUE(voucher_set_void(db(), receipt, step.action == 'y').ok());
                    ASSERT_EQ(db().commit(), 0);
            }
            explained(std::string(1, step.action));
        }
        EXPECT_EQ(arrears(), c.arrears);
        EXPECT_EQ(received(p, 4), c.received);
    }
}

// A year generated again over its void plan, by the plan window's save or by the batch, takes the void
// plan's payments with it: a later void and restore of the new plan revives only the new plan's payments.
TEST_F(DuesArrears, ARegeneratedYearLeavesNothingThatARestoreRevives) {
    struct Case {
        const char* name;
        const fixed_plan& plan;
        const dues_book& book;
        bool batch;
    };
    const Case cases[] = {{"yearly, the plan window", kYearlyPlan, kYearlyDues, false},
                          {"yearly, the batch", kYearlyPlan, kYearlyDues, true},
                          {"monthly, the plan window", kMonthlyPlan, kMonthlyDues, false},
                          {"monthly, the batch", kMonthlyPlan, kMonthlyDues, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string plans = c.plan.table, payments = c.plan.payments;
        for (const std::string& table : {plans, payments}) ASSERT_GE(db().execute("delete from " + table), 0);
        const bool yearly = !c.book.perMonth;
        const std::vector<vt::Decimal> due(static_cast<size_t>(c.plan.periods),
                                           *vt::Decimal::parse(yearly ? "1200" : "100"));
        const std::vector<plan_row> rows{{static_cast<long>(vehicle_), "粤A1", 1, 2026, due}};
        auto generate = [&] {
            const auto yes = [] { return true; };
            ASSERT_EQ(c.batch ? schedule_write_all(db(), c.plan, rows, true, yes)
                              : schedule_save(db(), c.plan, rows, yes),
                      schedule_written::Saved);
        };
        auto livePlan = [&] {
            int64_t id = 0;
            db().selectInto("select max(id) from " + plans + " where bz_zuofei = 0", {}, {&id});
            return id;
        };
        auto charge = [&](const char* amount) {
            const dues_charge who{.plate = "粤A1", .owner = "张三", .userid = "07", .collector = "李出纳"};
            Amounts a;
            a[0] = Value(*vt::Decimal::parse(amount));
            const money_answer<std::string> r =
                yearly ? money_commit(db(), dues_charge_year(db(), c.book, who, Value(2026), a[0], true))
                       : money_commit(db(), dues_charge_months(db(), c.book, who, Value(2026), a, true));
            EXPECT_EQ(dues_charge_text(r), "缴费成功!");
            pinClocks(vt::ToDateTime(vt::ToDate("2026-12-18"), vt::ToTime("09:30:15")).addSeconds(++saves_));
        };
        auto figure = [&](const std::string& sql) {
            Value v;
            db().selectInto(sql, {}, {&v});
            return vt::String(v, "0.00");
        };
        generate();
        charge(yearly ? "300" : "30");
        ASSERT_TRUE(voidPlan(c.book, livePlan(), false).ok());
        generate();
        const int64_t second = livePlan();
        charge(yearly ? "1200" : "100");
        ASSERT_TRUE(voidPlan(c.book, second, false).ok());
        ASSERT_TRUE(voidPlan(c.book, second, true).ok());
        const std::string received = c.book.receivedColumn(yearly ? 12 : 1);
        EXPECT_EQ(figure("select sum(jiankuanjine) from " + payments + " where bz_ZUOFEI = 0"),
                  yearly ? "1200.00" : "100.00");
        EXPECT_EQ(figure("select " + received + " from " + plans + " where bz_zuofei = 0"),
                  yearly ? "1200.00" : "100.00");
        EXPECT_EQ(figure("select count(*) from " + payments), "1.00");
    }
}

// A plan voided after the accrual owes nothing of its charged months; its restore owes them again.
TEST_F(DuesArrears, AVoidPlanOwesNothingOfItsAccruedMonths) {
    const int64_t p = plan("粤A1", 2026, "1", 0, "100.10");
    accrue(3);
    accrue(4);
    pay(4, "60");
    EXPECT_EQ(arrears(), "140.20");
    ASSERT_TRUE(voidPlan(kMonthlyDues, p, false).ok());
    EXPECT_EQ(arrears(), "0.00");
    explained("plan voided");
    ASSERT_TRUE(voidPlan(kMonthlyDues, p, true).ok());
    EXPECT_EQ(arrears(), "140.20");
    explained("plan restored");
    // A fee type no longer fixed retires its plans the same way, their payments with them.
    ASSERT_GE(db().execute("update cheliang_feiyongleixing set bz_guding = 0"), 0);
    ASSERT_TRUE(money_commit(db(), fixed_dues_void_rule(db())).ok());
    EXPECT_EQ(arrears(), "0.00");
    explained("plan retired");
    int64_t live = -1;
    db().selectInto("select count(*) from T_cheliang_guanlifei_jilubiao where bz_ZUOFEI = 0", {}, {&live});
    EXPECT_EQ(live, 0);
}

// A database from before the payments named their fee type and arrears row: the next start adds both
// columns, the older payments take the service fee, and a plan void finds them.
TEST_F(DuesArrears, AnOlderDatabaseGainsThePaymentsFeeTypeAndItsPlanVoidFindsThem) {
    const int64_t p = plan("粤A1", 2026, "1", 0, "100");
    exec("alter table T_cheliang_guanlifei_jilubiao drop column qiankuan_id");
    exec("alter table T_cheliang_guanlifei_jilubiao drop column feiyongleixing");
    const int64_t old = payment("V1", "粤A1", 2026, Value(1), "100");
    ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    EXPECT_EQ(column(old, "feiyongleixing").toString(), "1");
    EXPECT_TRUE(column(old, "qiankuan_id").isNull());
    ASSERT_TRUE(voidPlan(kMonthlyDues, p, false).ok());
    EXPECT_EQ(column(old, "bz_delete").toInt64(), 1);
}

}  // namespace
