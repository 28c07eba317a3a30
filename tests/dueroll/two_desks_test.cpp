// Two desks at once, on both back-ends: for each pair of the dues actions on one vehicle's plan, month,
// payment or receipt, the second desk (a second connection) runs its action and holds its unit of work
// uncommitted while the first acts, then commits or rolls back. Afterwards the figures are those of the
// two actions run one after the other, in one order or the other (the first alone when the second rolled
// back), and the books hold together (books_hold.h).
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "books_hold.h"
#include "charge_fixture.h"
#include "clerk_keys.h"
#include "dues_charge.h"
#include "dues_money.h"
#include "dues_void_window.h"
#include "dwmodel/datastore.h"
#include "monthly_accrual.h"
#include "row_guard.h"
#include "schedule_store.h"
#include "voucher_void.h"

namespace {

using vt::Decimal;
using vt::Value;

constexpr int kYear = 2026;
const char* const kPlate = "粤A1";

Decimal money(const char* text) {
    return *Decimal::parse(text);
}

class TwoDesks : public DuesTest {
  protected:
    void SetUp() override {
        DuesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(connectOther(other_), 0) << other_.SQLErrText;
    }
    void TearDown() override {
        other_.rollback();
        other_.disconnect();
        DuesTest::TearDown();
    }

    // The rows one case starts from, and their ids.
    struct Books {
        int64_t plan = 0, march = 0, p1 = 0, p2 = 0, p3 = 0, receipt = 0;
    };

    void clear() {
        db().rollback();
        for (const char* table : {"T_cheliang_guanlifei_jilubiao", "CHELIANG_feiyongleixing_guding",
                                  "qiankuanmingxi", "shoukuan", "fapiaomingxi", "cheliang_gudingkoukuan"})
            db().execute(std::string("delete from ") + table);
        db().execute("update table_车辆登记表 set 欠费总数 = 0");
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    }

    // The year's plan of 100.10 a month; April at `april`.
    money_result regenerate(vt::Transaction& tx, const char* april = "100.10") {
        plan_row row{static_cast<long>(vehicle_), kPlate, 1, kYear,
                     std::vector<Decimal>(12, money("100.10"))};
        row.due[3] = money(april);
        return schedule_replace(tx, kMonthlyPlan, {row});
    }
    money_result pay(vt::Transaction& tx, int month, const char* amount) {
        std::array<Value, 12> amounts;
        amounts[static_cast<size_t>(month - 1)] = Value(money(amount));
        return dues_charge_months(tx, kMonthlyDues,
                                  {.plate = kPlate, .owner = "张三", .userid = "07", .collector = "李出纳"},
                                  Value(kYear), amounts, true);
    }
    money_result accrue(vt::Transaction& tx, int month) {
        vt::dw::DataStore receipts{"d_fapiaomingxi"}, lines{"d_shoukuan_updata"}, arrears{"d_qiankuanmingxi"},
            log{"d_cheliang_gudingkoukuan"};
        accrual_buffers buffers{receipts, lines, arrears, log};
        return accrue_month(tx, kMonthlyPlan, kYear, month,
                            vt::DateTime(*vt::Date::make(kYear, month, 5), *vt::Time::make(8, 0, 0)),
                            buffers);
    }
    int64_t newest(const char* sql) {
        int64_t id = 0;
        db().selectInto(sql, {}, {&id});
        db().rollback();
        return id;
    }
    Decimal arrears() {
        Value a;
        db().selectInto("select 欠费总数 from table_车辆登记表 where id = :v", {Value(vehicle_)}, {&a});
        db().rollback();
        return a.toDecimal();
    }
    void done(const money_result& r, const char* what) {
        ASSERT_TRUE(money_commit(db(), r).ok()) << what << ": " << r.error;
    }

    // A plan of 100.10 a month; March paid in full, then the accrual of March (which finds it paid) and of
    // April (a receipt owing 100.10); April paid 50.05 twice, both payments voided, and paid 50.05 once
    // more: April owes 50.05.
    void lay() {
        ASSERT_NO_FATAL_FAILURE(clear());
        ASSERT_NO_FATAL_FAILURE(done(regenerate(db()), "the plan"));
        ASSERT_NO_FATAL_FAILURE(done(pay(db(), 3, "100.10"), "March"));
        books_.march = newest("select max(id) from T_cheliang_guanlifei_jilubiao");
        ASSERT_NO_FATAL_FAILURE(done(accrue(db(), 3), "the accrual of March"));
        ASSERT_NO_FATAL_FAILURE(done(accrue(db(), 4), "the accrual of April"));
        ASSERT_NO_FATAL_FAILURE(done(pay(db(), 4, "50.05"), "p1"));
        books_.p1 = newest("select max(id) from T_cheliang_guanlifei_jilubiao");
        ASSERT_NO_FATAL_FAILURE(done(pay(db(), 4, "50.05"), "p2"));
        books_.p2 = newest("select max(id) from T_cheliang_guanlifei_jilubiao");
        ASSERT_NO_FATAL_FAILURE(done(dues_payment_void(db(), kMonthlyDues, books_.p1, false), "p1 void"));
        ASSERT_NO_FATAL_FAILURE(done(dues_payment_void(db(), kMonthlyDues, books_.p2, false), "p2 void"));
        ASSERT_NO_FATAL_FAILURE(done(pay(db(), 4, "50.05"), "p3"));
        books_.p3 = newest("select max(id) from T_cheliang_guanlifei_jilubiao");
        books_.plan = newest("select max(id) from CHELIANG_feiyongleixing_guding");
        books_.receipt = newest("select max(fapiaohao) from fapiaomingxi where caozuoyuan = '系统生成'");
    }

    struct Action {
        const char* name;
        std::function<money_result(vt::Transaction&)> run;
    };
    std::map<std::string, Action> actions() {
        const std::vector<Action> all{
            {"pay April 50.05", [this](vt::Transaction& t) { return pay(t, 4, "50.05"); }},
            {"pay May 100.10", [this](vt::Transaction& t) { return pay(t, 5, "100.10"); }},
            {"restore p1",
             [this](vt::Transaction& t) { return dues_payment_void(t, kMonthlyDues, books_.p1, true); }},
            {"restore p2",
             [this](vt::Transaction& t) { return dues_payment_void(t, kMonthlyDues, books_.p2, true); }},
            {"void p3",
             [this](vt::Transaction& t) { return dues_payment_void(t, kMonthlyDues, books_.p3, false); }},
            {"void March",
             [this](vt::Transaction& t) { return dues_payment_void(t, kMonthlyDues, books_.march, false); }},
            {"purge p1",
             [this](vt::Transaction& t) { return dues_payment_purge(t, kMonthlyDues, books_.p1); }},
            {"void the plan",
             [this](vt::Transaction& t) { return dues_plan_void(t, kMonthlyDues, books_.plan, false); }},
            {"generate the year again", [this](vt::Transaction& t) { return regenerate(t); }},
            {"void April's receipt",
             [this](vt::Transaction& t) { return voucher_set_void(t, books_.receipt, false); }},
            {"accrue May", [this](vt::Transaction& t) { return accrue(t, 5); }},
        };
        std::map<std::string, Action> named;
        for (const Action& a : all) named.emplace(a.name, a);
        return named;
    }

    // What the books show: the arrears, the plans, the payments and the accrual's receipts (no ids, which
    // differ between orders).
    std::string figures() {
        db().rollback();
        std::ostringstream out;
        Value arrears;
        db().selectInto("select 欠费总数 from table_车辆登记表 where id = :v", {Value(vehicle_)}, {&arrears});
        out << "欠费总数 " << arrears.toDecimal().toString() << "; plans";
        db().query(
            "select bz_zuofei, yuefen3yishou, yuefen4yishou, yuefen5yishou from "
            "CHELIANG_feiyongleixing_guding "
            "order by bz_zuofei, id",
            {}, [](const auto&) {},
            [&](const std::vector<Value>& row) {
                out << " [" << row[0].toInt64();
                for (size_t c = 1; c < row.size(); ++c) out << " " << row[c].toDecimal().toString();
                out << "]";
                return true;
            });
        std::multiset<std::string> payments;
        db().query(
            "select jiaokuanyue, jiankuanjine, bz_ZUOFEI, coalesce(bz_delete, 0) from "
            "T_cheliang_guanlifei_jilubiao",
            {}, [](const auto&) {},
            [&](const std::vector<Value>& row) {
                payments.insert(std::to_string(row[0].toInt64()) + "/" + row[1].toDecimal().toString() + "/" +
                                std::to_string(row[2].toInt64()) + std::to_string(row[3].toInt64()));
                return true;
            });
        out << "; payments";
        for (const std::string& p : payments) out << " " << p;
        out << "; receipts";
        db().query(
            "select yuefen, coalesce(bz_zuofei, 0), qiankuan from fapiaomingxi order by yuefen", {},
            [](const auto&) {},
            [&](const std::vector<Value>& row) {
                out << " " << row[0].toInt64() << "/" << row[1].toInt64() << "/"
                    << row[2].toDecimal().toString();
                return true;
            });
        db().rollback();
        return out.str();
    }

    std::string broken() { return vt::test::duesBooksBroken(db()); }

    // The figures after `first` then `second`, each committed at once; empty when the books did not hold.
    std::string serial(const std::vector<const Action*>& order, std::string& wrong) {
        lay();
        if (HasFatalFailure()) return {};
        for (const Action* a : order) money_commit(db(), a->run(db()));
        wrong = broken();
        return figures();
    }

    // `held` at the second desk, uncommitted while `acting` runs at this one; then the second desk commits
    // (or rolls back). Answers the figures after both.
    std::string together(const Action& held, const Action& acting, bool commit, std::string& wrong,
                         money_result* answer = nullptr) {
        lay();
        if (HasFatalFailure()) return {};
        const money_result theirs = held.run(other_);
        std::thread desk([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            if (commit)
                money_commit(other_, theirs);
            else
                other_.rollback();
        });
        const money_result ours = money_commit(db(), acting.run(db()));
        if (answer) *answer = ours;
        desk.join();
        wrong = broken();
        return figures();
    }

    vt::Transaction other_;
    Books books_;
};

TEST_F(TwoDesks, TwoDesksActingAtOnceEndAsOneAfterTheOther) {
    const std::map<std::string, Action> all = actions();
    // The pairs that touch one month, plan, payment or receipt, and each action against itself.
    const std::vector<std::pair<const char*, const char*>> pairs{
        {"restore p1", "restore p2"},
        {"restore p1", "pay April 50.05"},
        {"pay April 50.05", "generate the year again"},
        {"pay April 50.05", "void April's receipt"},
        {"void the plan", "restore p1"},
        {"void March", "void the plan"},
        {"void March", "generate the year again"},
        {"void p3", "restore p1"},
        {"purge p1", "restore p1"},
        {"void April's receipt", "restore p1"},
        {"void the plan", "pay April 50.05"},
        {"accrue May", "pay May 100.10"},
        {"void the plan", "accrue May"},
    };
    std::vector<std::pair<const char*, const char*>> cases = pairs;
    for (const auto& [name, action] : all) cases.emplace_back(action.name, action.name);

    std::map<std::string, std::string> alone;
    for (const auto& [a, b] : cases) {
        const Action& first = all.at(a);
        const Action& second = all.at(b);
        std::string wrong;
        const std::string ab = serial({&first, &second}, wrong);
        ASSERT_EQ(wrong, "") << a << ", then " << b;
        const std::string ba = serial({&second, &first}, wrong);
        ASSERT_EQ(wrong, "") << b << ", then " << a;
        for (const auto& [held, acting] : {std::pair{&first, &second}, std::pair{&second, &first}}) {
            std::string& only = alone[acting->name];
            if (only.empty()) {
                only = serial({acting}, wrong);
                ASSERT_EQ(wrong, "") << acting->name;
            }
            const std::string both = together(*held, *acting, true, wrong);
            EXPECT_EQ(wrong, "") << held->name << " held at the second desk while the first desk does "
                                 << acting->name;
            EXPECT_TRUE(both == ab || both == ba)
                << held->name << " held at the second desk while the first desk does " << acting->name
                << ":\n  " << both << "\none after the other:\n  " << ab << "\n  " << ba;
            const std::string undone = together(*held, *acting, false, wrong);
            EXPECT_EQ(wrong, "") << held->name << " rolled back at the second desk, " << acting->name;
            EXPECT_EQ(undone, only) << held->name
                                    << " rolled back at the second desk while the first desk does "
                                    << acting->name;
            if (HasFatalFailure()) return;
        }
    }
}

// At 收车辆服务费作废 the clerk restores p2 while the second desk has restored p1 and holds it: the window
// waits for that desk and then refuses, April received no more than its due.
TEST_F(TwoDesks, TheVoidWindowRefusesARestoreThatAnotherDeskMadeTooMuch) {
    ASSERT_NO_FATAL_FAILURE(lay());
    ASSERT_TRUE(dues_payment_void(other_, kMonthlyDues, books_.p1, true).ok());
    std::thread desk([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        money_commit(other_, money_result::done());
    });
    withWindow<dues_void_window>("w_dueroll_add_shoufei_zuofei", [&](dues_void_window& w) {
        vt::test::clickMark(w.rb_2);
        vt::test::typeOver(w.sle_baoxiandanhao, std::to_string(books_.p2));
        EXPECT_EQ(says([&] { QTest::mouseClick(w.cb_3->widget(), Qt::LeftButton); }),
                  "该月已缴款金额加上本条缴费将超过应缴款金额,不能取消作废!");
    });
    desk.join();
    EXPECT_EQ(received(books_.plan, 4), "100.10");
    EXPECT_EQ(broken(), "");
}

// A payment under a plan that another desk voided or generated again after the window read it stores
// nothing and tells the clerk that the row changed meanwhile.
TEST_F(TwoDesks, APaymentWhosePlanChangedMeanwhileIsToldSo) {
    for (const char* meanwhile : {"void the plan", "generate the year again"}) {
        ASSERT_NO_FATAL_FAILURE(lay());
        const std::optional<Value> plan = dues_live_plan(db(), kMonthlyDues, kPlate, kYear);
        ASSERT_TRUE(plan && !plan->isNull());
        db().rollback();
        ASSERT_TRUE(money_commit(other_, actions().at(meanwhile).run(other_)).ok()) << meanwhile;
        const std::string after = figures();
        const money_answer<std::string> r =
            money_commit(db(), dues_charge_book(db(), kMonthlyDues,
                                                {.plate = kPlate,
                                                 .owner = "张三",
                                                 .year = kYear,
                                                 .postings = {{5, money("100.10")}},
                                                 .userid = "07",
                                                 .collector = "李出纳",
                                                 .checkDue = false},
                                                *plan));
        EXPECT_EQ(r.state, money_result::status::changed) << meanwhile;
        EXPECT_EQ(dues_charge_text(r), kRowChangedText) << meanwhile;
        EXPECT_EQ(figures(), after) << meanwhile;
    }
}

// A year generated again keeps what each month received: a due typed below what a month's payments in
// force paid is refused before anything changes, naming the month, what was paid and the new due, at one
// desk and when another desk pays the month meanwhile (its payment waited for, then counted).
TEST_F(TwoDesks, AYearGeneratedAgainBelowWhatAMonthPaidIsRefused) {
    const std::string below =
        "粤A1的2026年4月已缴款100.10元,超过新的应缴款80.08元,不能重新生成!请先作废该月的缴费,"
        "或输入不低于已缴款的应缴款!";
    const Action at80{"generate the year again with April at 80.08",
                      [this](vt::Transaction& t) { return regenerate(t, "80.08"); }};
    const Action at40{"generate the year again with April at 40.04",
                      [this](vt::Transaction& t) { return regenerate(t, "40.04"); }};
    const Action at50{"generate the year again with April at 50.05",
                      [this](vt::Transaction& t) { return regenerate(t, "50.05"); }};
    const std::map<std::string, Action> all = actions();
    const Action& pay = all.at("pay April 50.05");
    const Action& restore = all.at("restore p1");
    struct Case {
        const char* name;
        const Action* held;  // at the second desk, uncommitted while `acting` runs; null: alone
        const Action* acting;
        money_result::status answer;
        std::string text;                   // the refusal
        std::vector<const Action*> serial;  // the order whose books the case ends with
    };
    const std::vector<Case> cases{
        {"alone, at what April paid", nullptr, &at50, money_result::status::done, "", {&at50}},
        {"alone, below what April paid",
         nullptr,
         &at40,
         money_result::status::refused,
         "粤A1的2026年4月已缴款50.05元,超过新的应缴款40.04元,不能重新生成!请先作废该月的缴费,"
         "或输入不低于已缴款"
         "的应缴款!",
         {}},
        {"April paid at the other desk meanwhile", &pay, &at80, money_result::status::refused, below, {&pay}},
        {"April's payment restored at the other desk meanwhile",
         &restore,
         &at80,
         money_result::status::refused,
         below,
         {&restore}},
        {"the year generated again at the other desk, then April paid here",
         &at80,
         &pay,
         money_result::status::refused,
         "四月缴款和已经缴款金额合计超过了应缴款金额,请重新输入本次缴款金额",
         {&at80}},
    };
    for (const Case& c : cases) {
        std::string wrong;
        const std::string expected = serial(c.serial, wrong);
        ASSERT_EQ(wrong, "") << c.name;
        money_result answer;
        std::string both;
        if (c.held) {
            both = together(*c.held, *c.acting, true, wrong, &answer);
        } else {
            lay();
            answer = money_commit(db(), c.acting->run(db()));
            wrong = broken();
            both = figures();
        }
        EXPECT_EQ(answer.state, c.answer) << c.name << ": " << answer.error;
        EXPECT_EQ(answer.error, c.text) << c.name;
        EXPECT_EQ(both, expected) << c.name;
        EXPECT_EQ(wrong, "") << c.name;
        if (HasFatalFailure()) return;
    }
}

// A month the accrual reached owes what its plan asks, whether it was paid before the accrual ran or its
// plan was void then: a later void of the payment, or the plan's restore, raises 欠费总数 by what the month
// then owes, and the payment's restore takes it off again.
TEST_F(TwoDesks, AMonthTheAccrualFoundPaidOwesWhatItsPlanAsksOnceThePaymentGoes) {
    struct Case {
        const char* name;
        std::function<void()> before, after;
    };
    int64_t payment = 0;
    const std::vector<Case> cases{
        {"paid in full before the accrual, the payment then voided",
         [&] {
             done(pay(db(), 4, "100.10"), "April");
             payment = newest("select max(id) from T_cheliang_guanlifei_jilubiao");
         },
         [&] { done(dues_payment_void(db(), kMonthlyDues, payment, false), "the void"); }},
        {"the plan void at the accrual, restored afterwards",
         [&] {
             done(dues_plan_void(db(), kMonthlyDues,
                                 newest("select max(id) from CHELIANG_feiyongleixing_guding"), false),
                  "the plan's void");
         },
         [&] {
             done(dues_plan_void(db(), kMonthlyDues,
                                 newest("select max(id) from CHELIANG_feiyongleixing_guding"), true),
                  "the plan's restore");
         }},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(clear());
        ASSERT_NO_FATAL_FAILURE(done(regenerate(db()), "the plan"));
        ASSERT_NO_FATAL_FAILURE(c.before());
        ASSERT_NO_FATAL_FAILURE(done(accrue(db(), 4), "the accrual"));
        EXPECT_EQ(newest("select count(*) from fapiaomingxi"), 0) << c.name;
        ASSERT_NO_FATAL_FAILURE(c.after());
        EXPECT_EQ(arrears(), money("100.10")) << c.name;
        EXPECT_EQ(broken(), "") << c.name;
    }
    // The payment restored takes the month off again.
    ASSERT_NO_FATAL_FAILURE(clear());
    ASSERT_NO_FATAL_FAILURE(done(regenerate(db()), "the plan"));
    ASSERT_NO_FATAL_FAILURE(cases[0].before());
    ASSERT_NO_FATAL_FAILURE(done(accrue(db(), 4), "the accrual"));
    ASSERT_NO_FATAL_FAILURE(cases[0].after());
    ASSERT_NO_FATAL_FAILURE(done(dues_payment_void(db(), kMonthlyDues, payment, true), "the restore"));
    EXPECT_EQ(arrears(), Decimal(0));
    EXPECT_EQ(broken(), "");
}

}  // namespace
