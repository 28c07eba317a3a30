// Two desks at once, on both back-ends: for each pair of the dues actions on one vehicle's plan, month,
// payment or receipt, the second desk (a second connection) runs its action and holds its unit of work
// uncommitted while the first acts, then commits or rolls back. Afterwards the figures are those of the
// two actions run one after the other, in one order or the other (the first alone when the second rolled
// back), and the books hold together (books_hold.h). The rules beyond the dues that decide on rows others
// write (the plate change, an owner loan's void, the correction of an expiry handling) are run at two
// desks the same way, and with the second desk's action coming in between the first desk's statements.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "books_hold.h"
#include "charge_fixture.h"
#include "clerk_keys.h"
#include "dues_charge.h"
#include "dues_money.h"
#include "dues_void_window.h"
#include "dwmodel/datastore.h"
#include "expiry_form.h"
#include "fee_bill_editor.h"
#include "fee_bill_number.h"
#include "fee_bill_save.h"
#include "loan_contract_void.h"
#include "locks_watched.h"
#include "monthly_accrual.h"
#include "numbered_frame.h"
#include "owner_loan.h"
#include "plate_rename.h"
#include "qiankuan_post.h"
#include "register_alterdesk.h"
#include "register_baoxian.h"
#include "register_costbook.h"
#include "register_enrolbook.h"
#include "register_expirywork.h"
#include "register_loanbook.h"
#include "register_mortgagebook.h"
#include "row_guard.h"
#include "schedule_store.h"
#include "str_nv_cardaoqi_chuli.h"
#include "str_system.h"
#include "voucher_generate.h"
#include "voucher_save.h"
#include "voucher_void.h"
#include "w_car_vazarad_add_zuofei.h"
#include "w_dueroll_add_shoufei.h"
#include "w_vazarad_shigu_baoan_tijiao.h"
#include "w_xs_ajgl.h"
#include "w_xs_ajhkgl.h"
#include "yearly_dues.h"

namespace {

using vt::Decimal;
using vt::Value;

// The monthly helpers build their dates and plan rows from this year, but chargeAtTheWindow types
// "2026" and the refusal texts of the regeneration test spell out 2026年4月, so a change here has to
// be carried into those literals too.
constexpr int kYear = 2026;
// The plate that clear() puts back on the register before each case, because the plate-change
// cases leave it at 粤A9. The expected refusal texts further down repeat this plate as a literal.
const char* const kPlate = "粤A1";

// The parsed result is dereferenced directly, so the text has to be a literal that parses as a
// decimal.
Decimal money(const char* text) {
    return *Decimal::parse(text);
}

// Gives a test two connections to the same books: db() is the desk under test and other_ the
// second one. The helpers that take a vt::Transaction run an action on either desk and leave it
// uncommitted, so the caller decides when money_commit or a rollback ends it. lay() resets the
// books to one known state, and figures() and broken() turn the committed result into text that
// can be compared between runs.
class TwoDesks : public DuesTest {
  protected:
    // The base fixture may skip the test or fail fatally, and a fatal assertion only returns from
    // the function it stands in. Both states are therefore checked here before a second connection
    // is opened.
    void SetUp() override {
        DuesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(connectOther(other_), 0) << other_.SQLErrText;
    }
    // The rollback comes first so that work a failed test left open at the second desk gives up
    // its locks before the base class tears its own things down. gtest also calls this after a
    // SetUp that failed or skipped, so other_ may never have been connected.
    void TearDown() override {
        other_.rollback();
        other_.disconnect();
        DuesTest::TearDown();
    }

    // The rows one case starts from, and their ids.
    struct Books {
        // The ids stay 0 until lay() fills them, and every lay() replaces them. The actions read
        // them through the fixture at the moment they run, so they must not be copied out of
        // books_ across a new lay().
        int64_t plan = 0, march = 0, p1 = 0, p2 = 0, p3 = 0, receipt = 0;
    };

    // The instalments go before the loans they belong to. The single deletes are not checked,
    // since deleting from an empty table answers 100 rather than 0; the commit at the end is what
    // has to succeed. Tables not listed here, such as the two mortgage tables, have to be emptied
    // by the case that uses them.
    void clear() {
        db().rollback();
        for (const char* table :
             {"T_cheliang_guanlifei_jilubiao", "CHELIANG_feiyongleixing_guding", "qiankuanmingxi", "shoukuan",
              "fapiaomingxi", "cheliang_gudingkoukuan", "cheliang_haikuanjihua_mingxi",
              "cheliang_haikuanjihua", "table_挂靠到期历史表"})
            db().execute(std::string("delete from ") + table);
        // There is no where clause, so every vehicle on the register loses its arrears and gets
        // kPlate. This suits a register of one vehicle and undoes the plate change of the case
        // before.
        db().execute(std::string("update table_车辆登记表 set 欠费总数 = 0, 车牌号码 = '") + kPlate + "'");
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    }

    // The year's plan of 100.10 a month; April at `april`.
    money_result regenerate(vt::Transaction& tx, const char* april = "100.10") {
        // Twelve equal dues of 100.10 make a year of 1201.20, with only April open to change.
        plan_row row{static_cast<long>(vehicle_), kPlate, 1, kYear,
                     std::vector<Decimal>(12, money("100.10"))};
        // Index 0 is January, so April is index 3. Called with "80.08", the year has eleven months
        // at 100.10 and April at 80.08.
        row.due[3] = money(april);
        return schedule_replace(tx, kMonthlyPlan, {row});
    }
    // Only the cell of the given month is filled and the other eleven stay null, so one call
    // charges one month. The month must be 1 to 12: April is 4 and lands in amounts[3], while 0
    // would index outside the array.
    money_result pay(vt::Transaction& tx, int month, const char* amount) {
        std::array<Value, 12> amounts;
        amounts[static_cast<size_t>(month - 1)] = Value(money(amount));
        return dues_charge_months(tx, kMonthlyDues,
                                  {.plate = kPlate, .owner = "张三", .userid = "07", .collector = "李出纳"},
                                  Value(kYear), amounts, true);
    }
    // The buffers live only for this call, so nothing buffered by one accrual is carried into the
    // next. The moment of the accrual is fixed at 08:00 on the 5th of the month accrued,
    // 2026-04-05 08:00:00 for April, which makes repeated runs comparable.
    money_result accrue(vt::Transaction& tx, int month) {
        vt::dw::DataStore receipts{"d_fapiaomingxi"}, lines{"d_shoukuan_updata"}, arrears{"d_qiankuanmingxi"},
            log{"d_cheliang_gudingkoukuan"};
        accrual_buffers buffers{receipts, lines, arrears, log};
        return accrue_month(tx, kMonthlyPlan, kYear, month,
                            vt::DateTime(*vt::Date::make(kYear, month, 5), *vt::Time::make(8, 0, 0)),
                            buffers);
    }
    // Runs any select that answers one whole number, so it serves for counts as well as for
    // max(id). The rollback ends the read and would also throw away unfinished work on this desk,
    // so call it only after a commit.
    int64_t newest(const char* sql) {
        int64_t id = 0;
        db().selectInto(sql, {}, {&id});
        db().rollback();
        return id;
    }
    // Finds the register row by the vehicle's id and not by its plate, so the answer does not
    // depend on a plate change. Like newest(), it ends with a rollback and must not be called in
    // the middle of a unit of work.
    Decimal arrears() {
        Value a;
        db().selectInto("select 欠费总数 from table_车辆登记表 where id = :v", {Value(vehicle_)}, {&a});
        db().rollback();
        return a.toDecimal();
    }
    // A borrowing of 50 for the vehicle under the plate it was read with, as the borrowing window posts it.
    money_answer<long> borrow(vt::Transaction& tx) {
        // The request carries both the vehicle's id and kPlate. When the second desk has renamed
        // the vehicle meanwhile, that plate is out of date, which is the situation the borrowing
        // case with the plate change sets up.
        vt::dw::DataStore buffer("d_qiankuanmingxi");
        buffer.insertRow(0);
        return qiankuan_post(tx, buffer,
                             {.plate = Value(kPlate),
                              .vehicle = Value(vehicle_),
                              .amount = money("50"),
                              .remark = Value("说明"),
                              .day = *vt::Date::make(kYear, 4, 5),
                              .timeOfDay = *vt::Time::make(10, 20, 30),
                              .operatorName = "王五"});
    }
    // 收取车辆管理费 as the cashier charges `amount` on April of the year: the vehicle found by its plate and
    // Enter, the period and the amount typed, 保存 clicked (`arm` called just before). Answers the texts
    // of the boxes it showed, joined by " / " (a plate no vehicle carries is told so at its Enter).
    std::string chargeAtTheWindow(const char* amount, const std::function<void()>& arm) {
        std::string said;
        withWindow<w_dueroll_add_shoufei>("w_dueroll_add_shoufei", [&](w_dueroll_add_shoufei& w) {
            const size_t before = shown().size();
            dialogs_->answerMessageBox(1);
            // Pressing Enter looks the plate up and may show a box, so an answer was queued just
            // before. Whether a box did appear is told by the growth of shown().
            vt::test::typeOverAndEnter(w.sle_chehao, kPlate);
            // No box came, so the queued answer is taken back. Left in the queue, it would be used
            // up by a later box and the answers would be out of step from then on.
            if (shown().size() == before) dialogs_->withdrawLastAnswer();
            for (vt::SingleLineEdit* year : {w.sle_nian1, w.sle_nian2}) vt::test::typeOver(year, "2026");
            for (vt::SingleLineEdit* month : {w.sle_yue1, w.sle_yue2}) vt::test::typeOver(month, "04");
            vt::test::typeOver(w.sle_1, amount);
            // The plate lookup and the typing are over here, so a watch that starts in arm() sees
            // only what the click on 保存 does.
            arm();
            dialogs_->answerMessageBox(1);
            vt::test::clickButton(w.cb_2);
            for (size_t i = before; i < shown().size(); ++i)
                said += (said.empty() ? "" : " / ") + shown()[i].text;
        });
        return said;
    }
    // Commits the step at the first desk and names it when it fails. The assertion leaves only
    // this function, so callers that must stop as well wrap the call in ASSERT_NO_FATAL_FAILURE.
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
        // The highest id is the payment just committed, because no other desk writes while the
        // books are being laid. The same holds for p1, p2 and p3 below.
        books_.march = newest("select max(id) from T_cheliang_guanlifei_jilubiao");
        ASSERT_NO_FATAL_FAILURE(done(accrue(db(), 3), "the accrual of March"));
        ASSERT_NO_FATAL_FAILURE(done(accrue(db(), 4), "the accrual of April"));
        // The sums are chosen so that restores can collide. April is due 100.10 and ends with p3
        // alone, 50.05; restoring p1 or p2 brings it to exactly 100.10, while restoring both would
        // make 150.15 and go over the due.
        ASSERT_NO_FATAL_FAILURE(done(pay(db(), 4, "50.05"), "p1"));
        books_.p1 = newest("select max(id) from T_cheliang_guanlifei_jilubiao");
        ASSERT_NO_FATAL_FAILURE(done(pay(db(), 4, "50.05"), "p2"));
        books_.p2 = newest("select max(id) from T_cheliang_guanlifei_jilubiao");
        ASSERT_NO_FATAL_FAILURE(done(dues_payment_void(db(), kMonthlyDues, books_.p1, false), "p1 void"));
        ASSERT_NO_FATAL_FAILURE(done(dues_payment_void(db(), kMonthlyDues, books_.p2, false), "p2 void"));
        ASSERT_NO_FATAL_FAILURE(done(pay(db(), 4, "50.05"), "p3"));
        books_.p3 = newest("select max(id) from T_cheliang_guanlifei_jilubiao");
        books_.plan = newest("select max(id) from CHELIANG_feiyongleixing_guding");
        // The accrual's receipt is picked out by its operator, 系统生成. March was already paid when
        // it was accrued, so the receipt found here is April's.
        books_.receipt = newest("select max(fapiaohao) from fapiaomingxi where caozuoyuan = '系统生成'");
    }

    // An action returns its outcome without committing, which lets the same action run at either
    // desk and be ended by a commit or by a rollback. The name is both its key in actions() and
    // its label in failure messages.
    struct Action {
        const char* name;
        std::function<money_result(vt::Transaction&)> run;
    };
    // The closures hold the fixture and look up books_ when they run, so one map built before
    // lay() works for all later runs with the ids of that moment.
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
        // emplace keeps the first entry of a name and drops a later one, so every action needs a
        // name of its own. A map also keeps its elements in place, so tests can hold pointers to
        // single actions.
        std::map<std::string, Action> named;
        for (const Action& a : all) named.emplace(a.name, a);
        return named;
    }

    // What the books show: the arrears, the plans, the payments and the accrual's receipts (no ids, which
    // differ between orders).
    std::string figures() {
        // Ends whatever this desk still has open, so that the text shows committed rows and not
        // leftovers of an action that was refused or never committed.
        db().rollback();
        std::ostringstream out;
        Value arrears;
        db().selectInto("select 欠费总数 from table_车辆登记表 where id = :v", {Value(vehicle_)}, {&arrears});
        out << "欠费总数 " << arrears.toDecimal().toString() << "; plans";
        // The live plans come first and the void ones after them, each group in the order it was
        // stored. The ids only sort and are not printed, because two orders of the same actions
        // give different ids.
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
        // Payments are collected as sorted text, since the order in which they were stored depends
        // on which desk went first. A multiset is needed because two equal payments of one month
        // must both be counted.
        std::multiset<std::string> payments;
        db().query(
            "select jiaokuanyue, jiankuanjine, bz_ZUOFEI, coalesce(bz_delete, 0) from "
            "T_cheliang_guanlifei_jilubiao",
            {}, [](const auto&) {},
            [&](const std::vector<Value>& row) {
                // The text is the month, the amount, and then the void mark and bz_delete run
                // together. A void payment of April that is not deleted ends in /10 and a live one
                // in /00.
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

    // An empty text means that the books agree with each other. It reads through the first desk's
    // connection, so it is called once the second desk has ended its unit of work.
    std::string broken() { return vt::test::duesBooksBroken(db()); }

    // The figures after `first` then `second`, each committed at once; empty when the books did not hold.
    std::string serial(const std::vector<const Action*>& order, std::string& wrong) {
        // Starts from freshly laid books, so results of earlier runs cannot leak in. When laying
        // fails, the text comes back empty and the caller has to look at HasFatalFailure().
        lay();
        if (HasFatalFailure()) return {};
        // The outcome of the commit is left unchecked on purpose of comparison: an action may
        // rightly be refused after the one before it, and the books after that refusal are then
        // the valid result of this order.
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
        // Runs on this thread and finishes before the acting desk starts, so the rows and locks of
        // the held action are already taken when the two meet.
        const money_result theirs = held.run(other_);
        // The second desk has to be ended from another thread, because the acting desk may be
        // waiting for it. Ending it on this thread after the action would leave both waiting for
        // each other. Until the join, nothing else may use other_.
        std::thread desk([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            if (commit)
                money_commit(other_, theirs);
            else
                other_.rollback();
        });
        // If the action meets a lock of the second desk it waits here until that desk ends, about
        // 150 ms after the thread started, and then decides on what that desk left behind.
        const money_result ours = money_commit(db(), acting.run(db()));
        if (answer) *answer = ours;
        // Joined before the books are read, so that the second desk's commit or rollback is
        // included and the locals the thread refers to are still there.
        desk.join();
        wrong = broken();
        return figures();
    }

    vt::Transaction other_;
    Books books_;
};

// For each case the books of both serial orders are worked out first. Then each of the two actions
// takes a turn at being held while the other acts, once ending in a commit and once in a rollback.
// A committed run must match one of the two orders, and a rolled-back run must match the acting
// action alone.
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
    // Eleven actions paired with themselves join the thirteen pairs, giving 24 cases. Paying April
    // 50.05 at both desks shows why this matters: p3 has already paid 50.05, so one more fills the
    // due of 100.10 and a second one would go over it.
    for (const auto& [name, action] : all) cases.emplace_back(action.name, action.name);

    // Holds the books after one action alone, by action name, so that each of them is worked out
    // once however many pairs the action is in.
    std::map<std::string, std::string> alone;
    for (const auto& [a, b] : cases) {
        const Action& first = all.at(a);
        const Action& second = all.at(b);
        std::string wrong;
        const std::string ab = serial({&first, &second}, wrong);
        ASSERT_EQ(wrong, "") << a << ", then " << b;
        const std::string ba = serial({&second, &first}, wrong);
        ASSERT_EQ(wrong, "") << b << ", then " << a;
        // Both roles are tried, because which desk already holds its rows decides which one has to
        // wait, and the locks must work from either side.
        for (const auto& [held, acting] : {std::pair{&first, &second}, std::pair{&second, &first}}) {
            // The reference points into the map, so filling it in below also stores it for later
            // cases. An empty text means that this action has not been run alone yet.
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
            // A rolled-back action must leave no trace. If the acting desk had counted the other
            // desk's uncommitted rows, its books would differ here from those of the action run
            // alone.
            const std::string undone = together(*held, *acting, false, wrong);
            EXPECT_EQ(wrong, "") << held->name << " rolled back at the second desk, " << acting->name;
            EXPECT_EQ(undone, only) << held->name
                                    << " rolled back at the second desk while the first desk does "
                                    << acting->name;
            // A fatal failure inside lay() only ends lay() and gives empty texts back, so the loop
            // has to be left here rather than going on to compare them.
            if (HasFatalFailure()) return;
        }
    }
}

using vt::test::locksBeforeFirstRead;

// Every rule of the money table in docs/money.md that decides a write on what it reads takes its locks
// before its first read, in the one order: a form's own records, the accrual's log, the receipts, the
// fixed dues' payments, the borrowings, the owner loans, the policies, the arrears rows.
TEST_F(TwoDesks, EveryRuleTakesItsLocksBeforeItsFirstReadInTheOneOrder) {
    register_enrolbook();
    register_expirywork();
    register_alterdesk();
    register_mortgagebook();
    register_baoxian();
    register_loanbook();
    register_costbook();
    str_sys = {};
    str_sys.userid = "admin";
    vt::globals().set("gs_userid", Value("01"));
    vt::globals().set("gs_yhmc", Value("张三"));
    ASSERT_NO_FATAL_FAILURE(lay());
    // Each preparing statement is committed at once, so that no lock or open work of the
    // preparation is still there when a rule is watched.
    const auto run = [this](const std::string& sql) {
        ASSERT_GE(db().execute(sql), 0) << sql << ": " << db().SQLErrText;  // a delete of none answers 100
        ASSERT_EQ(db().commit(), 0);
    };
    // The loan has the fixed id 41 and a single instalment, id 229, over the full 600. The owner
    // loan cases below address the loan by this id, and the repayment case expects exactly one
    // instalment to be listed.
    ASSERT_NO_FATAL_FAILURE(
        run("insert into cheliang_haikuanjihua (id, danganhao, chehao, qiankuanxiangmu, qishu, zongqiankuan, "
            "lururiqi, bz_zuofei, yihaiqiankuan) values (41, " +
            std::to_string(vehicle_) + ", '" + kPlate + "', '修车', 1, 600, '2026-01-05', 0, 0)"));
    ASSERT_NO_FATAL_FAILURE(
        run("insert into cheliang_haikuanjihua_mingxi (id, parentid, qihao, jine, bz_zuofei, bz_yihaikuan) "
            "values (229, 41, 1, 600, 0, 0)"));
    ASSERT_NO_FATAL_FAILURE(
        run(std::string("insert into table_挂靠到期历史表 (编号, 车牌号, 新挂靠到期时间, 操作时间) values "
                        "('GK-130101-01-0001', '") +
            kPlate + "', '2013-01-31', '2013-01-01 10:00:00')"));
    // Number 00002 is the record that the owner transfer's correction opens further down.
    ASSERT_NO_FATAL_FAILURE(run(
        "insert into table_车主异动记录表 (车主异动编号, 车牌号, 原车主, 新车主, 固定电话, 所在区域, "
        "新车主住址, 手机号码, 身份证号, 操作员, 变更时间) values ('00002', '" +
        std::string(kPlate) + "', '乙', '张三', '1', '城区', '址', '2', '3', '员', '2025-06-01 08:00:00')"));
    // The policy is stored with its void mark set, so that the un-void case for P-B has something
    // to undo.
    ASSERT_NO_FATAL_FAILURE(
        run("insert into baoxianmingxi (id, baoxiandanhao, chehao, danganhao, baoxianleixing, baofei, baoe, "
            "toubaoriqi, kaishiriqi, shixiaoriqi, bz_zuofei, baoxiangongsi, caozuoyuan, yibanli) values (61, "
            "'P-B', '" +
            std::string(kPlate) + "', " + std::to_string(vehicle_) +
            ", '交强险', 800, 50000, '2025-01-01 00:00:00', '2025-01-01 00:00:00', '2025-12-31 23:59:59', 1, "
            "'国瑞保险', '王会计', 0)"));
    // A sold vehicle's car-loan contract, without a schedule.
    ASSERT_NO_FATAL_FAILURE(
        run("insert into Car_SALE_OutStore (销售单号, 厂牌型号) values ('XS001', '解放')"));
    ASSERT_NO_FATAL_FAILURE(
        run("insert into tb_xs_xsjlb (fds_xsdjh, fds_clbm, fds_khbm, fdn_clsj, fdn_yfje) "
            "values ('XS001', 'CL001', 'KH001', 150000.50, 30000.25)"));
    // Contract XS0011 is used by two cases: one saves a repayment schedule for it, and a later one
    // deletes the contract. The first has to remove its schedule row again for the second to go
    // through.
    ASSERT_NO_FATAL_FAILURE(
        run("insert into tb_xs_ajblb (fds_ajbm, fds_xsdjh, fdn_dkje, fdn_dknx, fdn_dkqs, fds_zwbm) values "
            "('XS0011', 'XS001', 1000, 1, 12, '3')"));
    // The yearly book: a plan of 1200 and a payment of 100 against it.
    ASSERT_NO_FATAL_FAILURE(
        done(schedule_replace(db(), kYearlyPlan,
                              {{static_cast<long>(vehicle_), kPlate, 1, kYear, {money("1200")}}}),
             "the yearly plan"));
    // Takes the transaction as a parameter so that the same payment can prepare the books here and
    // be the watched rule later. The one laid here gives the yearly void and purge cases a payment
    // to work on.
    const auto payYear = [this](vt::Transaction& t) {
        return dues_charge_year(t, kYearlyDues,
                                {.plate = kPlate, .owner = "张三", .userid = "07", .collector = "李出纳"},
                                Value(kYear), Value(money("100")), true);
    };
    ASSERT_NO_FATAL_FAILURE(done(payYear(db()), "the yearly payment"));
    const int64_t yearlyPlan = newest("select max(id) from cheliang_feiyongleixing_guding_year");
    const int64_t yearlyPayment = newest("select max(id) from T_cheliang_guanlifei_jilubiao_year");
    // A form built on the numbered frame, opened on `key` ("" a new record), the cells typed, saved: the
    // save takes `locks` before its first read.
    const auto formSaved = [this](const char* form, const char* key,
                                  const std::vector<std::pair<const char*, std::string>>& cells,
                                  const std::string& locks) {
        // The closure runs long after formSaved has returned, so it keeps its own copies of the
        // cells and of the expected locks.
        return [this, form, key, cells, locks] {
            auto* w = vt::OpenWithParm(form, std::string(key)).as<numbered_frame>();
            ASSERT_NE(w, nullptr) << form;
            for (const auto& [column, text] : cells) vt::test::typeIntoCell(w->dw_1, 1, column, text);
            std::string saved;
            EXPECT_EQ(
                locksBeforeFirstRead(db(), [&] { saved = says([&] { vt::test::clickButton(w->cb_3); }); }),
                locks);
            // A save that was refused early could still have taken its locks, so the message is
            // checked as well: the list must belong to a save that went all the way through.
            EXPECT_EQ(saved, "数据保存成功！");
            vt::test::closeDiscarding(w);
        };
    };
    const std::string dues = "T_cheliang_guanlifei_jilubiao, qiankuanmingxi.id";
    const std::string yearly = "T_cheliang_guanlifei_jilubiao_year";
    const std::string arrears = "qiankuanmingxi.id";
    // Named before the table because dueRule refers to this map by reference; it has to outlive
    // the loop that runs the cases.
    const std::map<std::string, Action> dueActions = actions();
    struct Case {
        const char* rule;
        std::function<void()> act;
        // The locks expected before the first read, in the order taken and joined by commas. Left
        // empty, it means that the case does its own watching inside act. A rule that is expected
        // to take no lock must therefore check that itself.
        std::string locks;
    };
    // The name is copied into the inner closure, since it is a parameter that is gone once dueRule
    // returns, while the map and the fixture are reached by reference.
    const auto dueRule = [&](const char* name) { return [&, name] { dueActions.at(name).run(db()); }; };
    // The cases share one set of books and run in the order written, so a row changed by one is
    // seen by those after it. A new case has to leave the loan, contract and plate as later cases
    // expect them, or stand after them.
    const std::vector<Case> cases{
        {"a dues payment", dueRule("pay April 50.05"), dues},
        {"a dues payment at the month-range window",
         [&] {
             // Watched from the click on 保存 on.
             bool armed = false;
             std::string said;
             // The third argument says from when on statements count. Without it, the reads made
             // while the plate is looked up would come before the save's locks and be taken for
             // its first read.
             EXPECT_EQ(locksBeforeFirstRead(
                           db(), [&] { said = chargeAtTheWindow("50.05", [&] { armed = true; }); },
                           [&] { return armed; }),
                       dues);
             EXPECT_EQ(said, "缴费成功!");
         },
         ""},
        {"a payment's restore", dueRule("restore p1"), dues},
        {"a payment's void", dueRule("void p3"), dues},
        {"a void payment purged", dueRule("purge p1"), dues},
        {"a plan's void", dueRule("void the plan"), dues},
        {"a void plan purged", [this] { dues_plan_purge(db(), kMonthlyDues, books_.plan); }, dues},
        {"a year's plans generated again", dueRule("generate the year again"), dues},
        {"a yearly payment", [&] { payYear(db()); }, yearly},
        {"a yearly payment's void", [&] { dues_payment_void(db(), kYearlyDues, yearlyPayment, false); },
         yearly},
        {"a yearly payment purged", [&] { dues_payment_purge(db(), kYearlyDues, yearlyPayment); }, yearly},
        {"a yearly plan's void", [&] { dues_plan_void(db(), kYearlyDues, yearlyPlan, false); }, yearly},
        {"a void yearly plan purged", [&] { dues_plan_purge(db(), kYearlyDues, yearlyPlan); }, yearly},
        {"a yearly plan generated again",
         [this] {
             schedule_replace(db(), kYearlyPlan,
                              {{static_cast<long>(vehicle_), kPlate, 1, kYear, {money("1300")}}});
         },
         yearly},
        {"the monthly accrual", dueRule("accrue May"),
         "cheliang_gudingkoukuan, fapiaomingxi, qiankuanmingxi.id"},
        {"the month's settling", [this] { dues_settle_month(db(), vehicle_, kYear, 4); }, arrears},
        {"a voucher's void", dueRule("void April's receipt"), arrears},
        {"a void voucher purged", [this] { voucher_purge_rows(db(), books_.receipt); }, arrears},
        {"a collection voucher saved",
         [this] {
             vt::dw::DataStore head("d_fapiaomingxi"), collected("d_shoukuan_updata"),
                 owed("d_qiankuanmingxi");
             // One empty head row and no collected or owed rows are enough here: only the locks
             // are compared, and what the save answers is not looked at.
             for (vt::dw::DataStore* ds : {&head, &collected, &owed}) ds->setTransObject(db());
             head.insertRow(0);
             voucher_save(db(), head, collected, owed);
         },
         "fapiaomingxi, qiankuanmingxi.id"},
        {"a fee bill saved",
         [this] {
             vt::dw::DataStore head("dw_car_feiyong_dengji_new_total"),
                 bill("dw_car_feiyong_dengji_new_detail");
             head.setTransObject(db());
             bill.setTransObject(db());
             head.insertRow(0);
             head.setItem(1, "车牌号", Value(kPlate));
             // The expected lock name is made of the day and the user, so the day is fetched from
             // the database beforehand. This read stands outside the watched call and does not
             // count as the rule's first read.
             vt::DateTime now;
             db().selectInto("select getdate ( ) from sysobjects", {}, {&now});
             EXPECT_EQ(
                 locksBeforeFirstRead(
                     db(), [&] { fee_bill_save(db(), head, bill, true, {.moves_arrears = true}, "07"); }),
                 fee_bill_lock_name(now.date(), "07") + ", qiankuanmingxi.id");
         },
         ""},
        {"a car loan's void contract purged", [this] { loan_contract_purge(db(), Value(1), Value("AJ1")); },
         "tb_xs_ajhkb"},
        {"a borrowing posted", [this] { borrow(db()); }, "qiankuanmingxi.id2, qiankuanmingxi.id"},
        {"a borrowing's void", [this] { qiankuan_zuofei(db(), 1, false); }, arrears},
        {"an owner loan saved",
         [this] {
             vt::dw::DataStore loan("d_haikuanjihua_update"), instalments("d_haikuanjihua_mingxi_update");
             loan.setTransObject(db());
             instalments.setTransObject(db());
             loan.insertRow(0);
             loan.setItem(1, "danganhao", Value(vehicle_));
             loan.setItem(1, "zongqiankuan", Value(money("90")));
             instalments.insertRow(0);
             instalments.setItem(1, "qihao", Value(1));
             instalments.setItem(1, "jine", Value(money("90")));
             owner_loan_save(db(), loan, instalments);
         },
         "cheliang_haikuanjihua"},
        {"an owner loan's void", [this] { owner_loan_zuofei(db(), 41, false); }, "cheliang_haikuanjihua"},
        {"an owner loan's restore", [this] { owner_loan_zuofei(db(), 41, true); }, "cheliang_haikuanjihua"},
        {"a void owner loan purged", [this] { owner_loan_purge(db(), Value(41)); }, "cheliang_haikuanjihua"},
        {"an owner loan's repayment",
         [this] {
             vt::dw::DataStore marks("d_haikuanjihua_mingxi_haikuan");
             marks.setTransObject(db());
             // The instalments are listed before the watch starts, as the rule works on a list
             // read earlier. The rollback then ends that read, while the buffer keeps its row for
             // the mark set next.
             ASSERT_EQ(marks.retrieve({Value(41)}), 1);
             db().rollback();
             marks.setItem(1, "bz_yihaikuan", Value(1));
             EXPECT_EQ(locksBeforeFirstRead(db(), [&] { owner_loan_repay(db(), marks); }),
                       "cheliang_haikuanjihua");
         },
         ""},
        {"a plate change", [this] { alterdesk_rename_plate(db(), kPlate, "粤A9"); },
         "table_车主异动记录表, table_挂靠注销记录表, table_车辆报停记录表, T_事故登记, Tab_事故理赔, "
         "Tab_车辆按揭登记, TAB_车辆按揭还款表, table_挂靠到期历史表, table_保险历史记录表, "
         "table_年审历史记录表, table_二级维护历史表, table_营运证到期历史表, fapiaomingxi, "
         "T_cheliang_guanlifei_jilubiao, "
         "T_cheliang_guanlifei_jilubiao_year, qiankuanmingxi.id2, cheliang_haikuanjihua, baoxianmingxi, "
         "cheliang_jidujian, baoxianchuxian, tab_费用登记表, qiankuanmingxi.id"},
        {"an expiry handling's correction",
         [this] {
             // With "EDIT" the first member is the number of a stored handling, while the case for
             // a new handling passes the plate there together with "new".
             auto* w = vt::OpenWithParm("w_car_guakao_daoqi_chuli",
                                        str_nv_cardaoqi_chuli{"GK-130101-01-0001", "EDIT"})
                           .as<expiry_form>();
             ASSERT_NE(w, nullptr);
             vt::test::typeIntoCell(w->dw_1, 1, "新挂靠到期时间", "20140228");
             std::string saved;
             const std::string locks =
                 locksBeforeFirstRead(db(), [&] { saved = says([&] { vt::test::clickButton(w->cb_3); }); });
             EXPECT_EQ(saved, "数据保存成功！");
             EXPECT_EQ(locks, "table_挂靠到期历史表");
         },
         ""},
        {"a new expiry handling stored",
         [this] {
             auto* w = vt::OpenWithParm("w_car_guakao_daoqi_chuli", str_nv_cardaoqi_chuli{kPlate, "new"})
                           .as<expiry_form>();
             ASSERT_NE(w, nullptr);
             vt::test::typeIntoCell(w->dw_1, 1, "新挂靠到期时间", "20150131");
             std::string saved;
             EXPECT_EQ(
                 locksBeforeFirstRead(db(), [&] { saved = says([&] { vt::test::clickButton(w->cb_3); }); }),
                 "table_挂靠到期历史表");
             EXPECT_EQ(saved, "数据保存成功！");
             // A form that stored a new handling may have closed itself, so it is closed here only
             // if it is still open, and w is not touched otherwise.
             if (vt::isOpen("w_car_guakao_daoqi_chuli")) vt::test::closeDiscarding(w);
         },
         ""},
        {"a mortgage registered under a number typed in",
         formSaved("w_car_anjie_guanli_dengji", "", {{"车牌号", kPlate}, {"编号", "00007"}},
                   "Tab_车辆按揭登记"),
         ""},
        {"a mortgage registration corrected",
         formSaved("w_car_anjie_guanli_dengji", kPlate, {{"备注", "改过"}}, "Tab_车辆按揭登记"), ""},
        {"a mortgage repayment registered under a number typed in",
         formSaved("w_car_anjie_guanli_huankuan_dengji", "", {{"车牌号", kPlate}, {"编号", "00007"}},
                   "TAB_车辆按揭还款表"),
         ""},
        {"an owner transfer's correction",
         formSaved("w_chezhu_change_dengji", "00002", {{"新车主", "张三丰"}}, "table_车主异动记录表"), ""},
        {"a policy's un-void",
         [this] {
             withWindow<w_car_vazarad_add_zuofei>(
                 "w_car_vazarad_add_zuofei", [&](w_car_vazarad_add_zuofei& w) {
                     vt::test::typeOver(w.sle_baoxiandanhao, "P-B");
                     std::string told;
                     EXPECT_EQ(locksBeforeFirstRead(
                                   db(), [&] { told = says([&] { vt::test::clickButton(w.cb_3); }); }),
                               "baoxianmingxi");
                     EXPECT_EQ(told, "取消作废成功!");
                 });
         },
         ""},
        {"a car loan's schedule saved",
         [this, run] {
             ASSERT_NO_FATAL_FAILURE(run(
                 "insert into tb_xs_ajhkb (fds_hkbm, fds_ajbm, fdb_sfjk) values ('XS0011001', 'XS0011', 0)"));
             // The checks stand inside a callback that runs when the window opens. If it never
             // opened they would be skipped in silence, and the flag turns that into a failure.
             bool ran = false;
             vt::test::whenOpen<w_xs_ajhkgl>("w_xs_ajhkgl", [&](w_xs_ajhkgl& w) {
                 ran = true;
                 EXPECT_EQ(w.dw_1->rowCount(), 1);
                 vt::test::typeIntoCell(w.dw_1, 1, "fds_pjh", "PJ-1");
                 std::string saved;
                 EXPECT_EQ(locksBeforeFirstRead(
                               db(), [&] { saved = says([&] { vt::test::clickButton(w.pb_2); }); }),
                           "tb_xs_ajhkb");
                 EXPECT_EQ(saved, "保存成功！");
                 vt::Close(&w);
             });
             // The callback has to be registered before this call. It closes the window itself, so
             // the flag can be checked as soon as the call is over.
             vt::OpenWithParm("w_xs_ajhkgl", std::string("XS0011"));
             EXPECT_TRUE(ran);
             // The contract's delete below finds no schedule keeping it.
             ASSERT_NO_FATAL_FAILURE(run("delete from tb_xs_ajhkb"));
         },
         ""},
        // The two that take no lock: each update states the row as the window read it, so that a row
        // another desk changed meanwhile is told as changed and not overwritten.
        {"a fee bill corrected",
         [this, run] {
             ASSERT_NO_FATAL_FAILURE(run(
                 std::string("insert into table_cheliangfeiyong_total (收费编号, 车牌号, 车主姓名, 制单人, "
                             "备注) values ('20260405ab001', '") +
                 kPlate + "', '张三', 'ab', '原样')"));
             ASSERT_NO_FATAL_FAILURE(run(
                 std::string("insert into table_Car_feiyong_detail (收费编号, 车牌号, 费用名称, 应收欠款, "
                             "欠款余额) values ('20260405ab001', '") +
                 kPlate + "', '服务费', 0, 80)"));
             vt::test::whenOpen<fee_bill_editor>("w_cheliang_feiyong_dengji_new", [&](fee_bill_editor& w) {
                 // The second desk changes the remark and commits after the window has read the
                 // bill and before the clerk saves. The row as the window knows it, with 原样, is
                 // then no longer the stored one.
                 EXPECT_EQ(other_.execute("update table_cheliangfeiyong_total set 备注 = '另一台改过'"), 0)
                     << other_.SQLErrText;
                 EXPECT_EQ(other_.commit(), 0);
                 vt::test::typeIntoCell(w.dw_main, 1, "备注", "这台改过");
                 // The save can close the window, so whether it still exists is asked through this
                 // reference before w is used again.
                 vt::Ref<fee_bill_editor> alive(&w);
                 dialogs_->answerMessageBox(2);  // print? No
                 std::string told;
                 EXPECT_EQ(
                     locksBeforeFirstRead(db(), [&] { told = says([&] { vt::test::clickButton(w.cb_3); }); }),
                     "");
                 EXPECT_EQ(told, kRowChangedText);
                 if (alive && alive->isOpen()) vt::test::closeDiscarding(&w);
             });
             vt::OpenWithParm("w_cheliang_feiyong_dengji_new", std::string("20260405ab001"));
             // Being told of the change is not enough, so the stored remark is read back to prove
             // that the clerk's 这台改过 did not replace the other desk's text.
             Value remark;
             db().selectInto("select 备注 from table_cheliangfeiyong_total", {}, {&remark});
             db().rollback();
             EXPECT_EQ(vt::Trim(remark.toString()), "另一台改过") << "not overwritten";
         },
         ""},
        {"a claim stage submitted",
         [this, run] {
             ASSERT_NO_FATAL_FAILURE(run(
                 "insert into baoxianchuxian (id, chehao, danganhao, chezhu, baoxiandanhao, bz_baoan) values "
                 "(1, '" +
                 std::string(kPlate) + "', '" + std::to_string(vehicle_) + "', '张三', 'PD-1', 1)"));
             withWindow<w_vazarad_shigu_baoan_tijiao>(
                 "w_vazarad_shigu_baoan_tijiao", [&](w_vazarad_shigu_baoan_tijiao& w) {
                     ASSERT_EQ(w.dw_1->rowCount(), 1);
                     // The case is marked for submission first and voided at the second desk
                     // afterwards, so the window submits a row that has changed since it was read.
                     ASSERT_TRUE(vt::test::clickCell(w.dw_1, 1, "bz_tijiao"));
                     ASSERT_EQ(other_.execute("update baoxianchuxian set bz_zuofei = 1 where id = 1"), 0);
                     ASSERT_EQ(other_.commit(), 0);
                     std::string told;
                     // The cases' lock before anything, as a plate change takes it.
                     EXPECT_EQ(locksBeforeFirstRead(
                                   db(), [&] { told = says([&] { vt::test::clickButton(w.cb_1); }); }),
                               "baoxianchuxian");
                     EXPECT_EQ(told, kRowChangedText);
                 });
             Value submitted;
             db().selectInto("select bz_tijiao from baoxianchuxian where id = 1", {}, {&submitted});
             db().rollback();
             EXPECT_NE(submitted.toInt64(), 1) << "the case voided meanwhile is not submitted";
         },
         ""},
        {"a car loan's contract deleted",
         [this] {
             auto* w = vt::Open("w_xs_ajgl").as<w_xs_ajgl>();
             ASSERT_NE(w, nullptr);
             vt::test::drain();
             // The delete button acts on what the window shows, so the contract on its first row
             // is checked before anything is deleted.
             ASSERT_EQ(w->dw_2->getItem(1, "fds_ajbm").toString(), "XS0011");
             // Watched from the question on: what the window read to ask it, it reads again.
             const size_t asked = shown().size();
             dialogs_->answerMessageBox(1);
             EXPECT_EQ(
                 locksBeforeFirstRead(
                     db(), [&] { vt::test::clickButton(w->pb_10); }, [&] { return shown().size() > asked; }),
                 "tb_xs_ajhkb");
             EXPECT_EQ(lastMessage(), "你确认要删除该按揭记录吗");
             EXPECT_TRUE(w->dw_2->getItem(1, "fds_ajbm").isNull()) << "the contract is deleted";
             vt::test::closeDiscarding(w);
         },
         ""},
        // Last: the plate is 粤A9 afterwards.
        {"a plate change at its form",
         formSaved("w_cheliang_change_dengji", "", {{"原车牌号", kPlate}, {"新车牌号", "粤A9"}},
                   "table_车牌变更记录表, table_车主异动记录表, table_挂靠注销记录表, table_车辆报停记录表, "
                   "T_事故登记, Tab_事故理赔, Tab_车辆按揭登记, TAB_车辆按揭还款表, "
                   "table_挂靠到期历史表, table_保险历史记录表, "
                   "table_年审历史记录表, table_二级维护历史表, table_营运证到期历史表, fapiaomingxi, "
                   "T_cheliang_guanlifei_jilubiao, T_cheliang_guanlifei_jilubiao_year, qiankuanmingxi.id2, "
                   "cheliang_haikuanjihua, baoxianmingxi, cheliang_jidujian, baoxianchuxian, tab_费用登记表, "
                   "qiankuanmingxi.id"),
         ""},
    };
    for (const Case& c : cases) {
        if (c.locks.empty()) {
            // A rule on what a window or a list read first: the rule alone is watched.
            SCOPED_TRACE(c.rule);
            // The act holds the expectations itself, and the trace gives the rule's name to any
            // failure within it.
            c.act();
            continue;
        }
        EXPECT_EQ(locksBeforeFirstRead(db(), c.act), c.locks) << c.rule;
    }
}

using vt::test::told;

// What a rule at this desk (the clerk) and another rule at the second desk end at when they run together:
// the second desk's unit of work held uncommitted while the clerk acts, and the second desk's action coming
// in between the clerk's writes (after the first). Either way the figures are those of the two run one
// after the other, in one order or the other.
TEST_F(TwoDesks, TheRulesDecidingOnRowsOthersWriteEndAsOneAfterTheOther) {
    register_enrolbook();
    register_expirywork();
    register_mortgagebook();
    vt::globals().set("gs_userid", Value("01"));
    vt::globals().set("gs_yhmc", Value("张三"));
    // Turns the rows of a query into one text, cells parted by blanks and rows by "; ", for
    // comparison between runs. The rollback before it makes sure that committed rows are read, and
    // the one after it leaves nothing open that the second desk could run into.
    const auto lines = [this](const std::string& sql) {
        db().rollback();
        std::string out;
        db().query(
            sql, {}, [](const auto&) {},
            [&](const std::vector<Value>& row) {
                out += out.empty() ? "" : "; ";
                for (size_t c = 0; c < row.size(); ++c) out += (c ? " " : "") + row[c].toString();
                return true;
            });
        db().rollback();
        return out;
    };
    const auto run = [this](const std::string& sql) {
        ASSERT_GE(db().execute(sql), 0) << sql << ": " << db().SQLErrText;  // a delete of none answers 100
        ASSERT_EQ(db().commit(), 0);
    };
    // A clerk's action that is one rule: armed just before it runs, what it answered once committed.
    const auto armedThen = [this](auto rule) {
        return [this, rule](const std::function<void()>& arm) {
            // The rule is called only after arm(), so its very first statement is already under
            // the watch, and the commit follows within the same call.
            arm();
            return told(money_commit(db(), rule()));
        };
    };
    // The second desk changes the vehicle's plate.
    const auto renamePlate = [](vt::Transaction& t) { return alterdesk_rename_plate(t, kPlate, "粤A9"); };
    // The clerk's action calls `arm` just before it writes and answers what the clerk was told; the second
    // desk's action answers its outcome, left uncommitted.
    struct Case {
        // Only the pointer is kept, so a name that is put together at run time needs an owner that
        // lives as long as the cases.
        const char* name;
        // Every run of a case begins with this, several times per case, so it has to bring the
        // books back whatever the run before left, the changed plate included.
        std::function<void()> lay;
        std::function<std::string(const std::function<void()>& arm)> clerk;
        std::function<money_result(vt::Transaction&)> second;
        std::function<std::string()> figures;
        bool between = true;  // the clerk's action writes twice: the second desk can come in between
    };
    std::vector<Case> cases{
        {"a payment while the plate changes", [this] { ASSERT_NO_FATAL_FAILURE(lay()); },
         armedThen([this] { return pay(db(), 4, "50.05"); }), renamePlate,
         [this, lines] {
             // The plates are listed next to the figures, which show none. A payment stored under
             // the old plate after the rename would appear as a second plate beside 粤A9 and match
             // neither order.
             return figures() + "; plates " +
                    lines("select distinct chepaiNO from T_cheliang_guanlifei_jilubiao order by chepaiNO") +
                    " / " + lines("select chehao from CHELIANG_feiyongleixing_guding");
         }},
        {"a month-range charge at its window while the plate changes",
         [this] { ASSERT_NO_FATAL_FAILURE(lay()); },
         [this](const std::function<void()>& arm) { return chargeAtTheWindow("50.05", arm); }, renamePlate,
         [this, lines] {
             return figures() + "; plates " +
                    lines("select distinct chepaiNO from T_cheliang_guanlifei_jilubiao order by chepaiNO") +
                    " / " + lines("select chehao from CHELIANG_feiyongleixing_guding");
         }},
        {"a year generated again while the plate changes", [this] { ASSERT_NO_FATAL_FAILURE(lay()); },
         armedThen([this] { return regenerate(db()); }), renamePlate,
         [this, lines] {
             return figures() + "; plates " +
                    lines("select distinct chepaiNO from T_cheliang_guanlifei_jilubiao order by chepaiNO") +
                    " / " + lines("select chehao from CHELIANG_feiyongleixing_guding");
         }},
        {"a collection voucher while the plate changes", [this] { ASSERT_NO_FATAL_FAILURE(lay()); },
         [this](const std::function<void()>& arm) {
             vt::dw::DataStore fees("d_shoukuan_luru"), collected("d_shoukuan_updata"),
                 head("d_fapiaomingxi"), owed("d_qiankuanmingxi");
             for (vt::dw::DataStore* ds : {&fees, &collected, &head, &owed}) ds->setTransObject(db());
             // One fee row of 120.12 running from 2026-05 to 2026-05, with 20.02 passed as owing,
             // so that saving the voucher has receipts, collected lines and arrears to deal with.
             const long r = fees.insertRow(0);
             fees.setItem(r, "id", Value(2));
             fees.setItem(r, "jine", Value(money("120.12")));
             fees.setItem(r, "date1", Value("2026-05"));
             fees.setItem(r, "date2", Value("2026-05"));
             fees.setItem(r, "fukuanleixing", Value(1));
             const voucher_generated g = voucher_generate(db(), fees,
                                                          {.plate = Value(kPlate),
                                                           .vehicle = Value(vehicle_),
                                                           .owing = money("20.02"),
                                                           .collected = *vt::Date::make(kYear, 4, 6),
                                                           .repayment = *vt::Date::make(kYear, 6, 30),
                                                           .timeOfDay = *vt::Time::make(9, 0, 0),
                                                           .operatorName = "李出纳"},
                                                          collected, head, owed);
             // A voucher that cannot be generated, for instance because the plate is gone, is
             // answered as text. It then counts as what the clerk was told and is compared like
             // any other answer.
             if (!g.complete) return "not generated: " + g.text;
             // Generating only fills the buffers, so the watch starts here and the writes it
             // counts are those of the save.
             arm();
             return told(money_commit(db(), voucher_save(db(), head, collected, owed)));
         },
         renamePlate,
         [this, lines] {
             return figures() + "; plates " +
                    lines("select distinct chehao from fapiaomingxi order by chehao") + " / " +
                    lines("select distinct chehao from qiankuanmingxi order by chehao");
         }},
        {"a borrowing posted while the plate changes", [this] { ASSERT_NO_FATAL_FAILURE(lay()); },
         armedThen([this] { return borrow(db()); }), renamePlate,
         [this, lines] {
             return figures() + "; borrowings " +
                    lines("select chehao, qiankuan from qiankuanmingxi where qiankuanleixing = 2");
         }},
        {"an owner loan saved while the plate changes", [this] { ASSERT_NO_FATAL_FAILURE(clear()); },
         [this](const std::function<void()>& arm) {
             vt::dw::DataStore loan("d_haikuanjihua_update"), instalments("d_haikuanjihua_mingxi_update");
             loan.setTransObject(db());
             instalments.setTransObject(db());
             loan.insertRow(0);
             // The buffers are filled with the vehicle's id and the plate as the clerk saw it. By
             // the time they are saved the second desk may have renamed the vehicle, so the
             // figures list the plate of both the loan and its instalments.
             loan.setItem(1, "danganhao", Value(vehicle_));
             loan.setItem(1, "chehao", Value(kPlate));
             loan.setItem(1, "qiankuanxiangmu", Value("修车"));
             loan.setItem(1, "qishu", Value(1));
             loan.setItem(1, "zongqiankuan", Value(money("600")));
             loan.setItem(1, "bz_zuofei", Value(0));
             loan.setItem(1, "yihaiqiankuan", Value(money("0")));
             instalments.insertRow(0);
             instalments.setItem(1, "danganhao", Value(vehicle_));
             instalments.setItem(1, "chehao", Value(kPlate));
             instalments.setItem(1, "qihao", Value(1));
             instalments.setItem(1, "jine", Value(money("600")));
             instalments.setItem(1, "bz_zuofei", Value(0));
             instalments.setItem(1, "bz_yihaikuan", Value(0));
             arm();
             return told(money_commit(db(), owner_loan_save(db(), loan, instalments)));
         },
         renamePlate,
         [lines] {
             return lines("select chehao, zongqiankuan from cheliang_haikuanjihua") + " / " +
                    lines("select chehao, jine from cheliang_haikuanjihua_mingxi");
         }},
        {"an expiry handling stored while the plate changes",
         [this, run] {
             ASSERT_NO_FATAL_FAILURE(clear());
             run("update table_车辆登记表 set 挂靠到期时间 = '2013-01-31'");
         },
         [this](const std::function<void()>& arm) {
             auto* w = vt::OpenWithParm("w_car_guakao_daoqi_chuli", str_nv_cardaoqi_chuli{kPlate, "new"})
                           .as<expiry_form>();
             // If the form does not open, the reason goes into the clerk's answer instead of
             // failing the case, since that can be a proper result once the second desk has acted
             // first.
             if (!w) return std::string("no form");
             vt::test::typeIntoCell(w->dw_1, 1, "新挂靠到期时间", "20150131");
             arm();
             const std::string answer = says([&] { vt::test::clickButton(w->cb_3); });
             if (vt::isOpen("w_car_guakao_daoqi_chuli")) vt::test::closeDiscarding(w);
             return answer;
         },
         renamePlate,
         [lines] {
             return lines("select 车牌号码, 挂靠到期时间 from table_车辆登记表") + " / " +
                    lines("select 车牌号, 新挂靠到期时间 from table_挂靠到期历史表");
         }},
        {"an owner loan repaid while it is voided",
         [this, run] {
             ASSERT_NO_FATAL_FAILURE(clear());
             // The loan of 600 has two instalments of 300. The first is repaid, which is why
             // yihaiqiankuan is 300, and the second, id 230, is the one the clerk repays while the
             // other desk voids the loan.
             run("insert into cheliang_haikuanjihua (id, danganhao, chehao, qiankuanxiangmu, qishu, "
                 "zongqiankuan, "
                 "lururiqi, bz_zuofei, yihaiqiankuan) values (41, " +
                 std::to_string(vehicle_) + ", '" + kPlate + "', '修车', 2, 600, '2026-01-05', 0, 300)");
             run("insert into cheliang_haikuanjihua_mingxi (id, parentid, qihao, jine, bz_zuofei, "
                 "bz_yihaikuan, "
                 "haikuanriqi) values (229, 41, 1, 300, 0, 1, '2026-02-05')");
             run("insert into cheliang_haikuanjihua_mingxi (id, parentid, qihao, jine, bz_zuofei, "
                 "bz_yihaikuan, "
                 "haikuanriqi) values (230, 41, 2, 300, 0, 0, '')");
         },
         [this](const std::function<void()>& arm) {
             vt::dw::DataStore marks("d_haikuanjihua_mingxi_haikuan");
             marks.setTransObject(db());
             // The loan voided first lists no instalment: there is nothing to repay.
             const long listed = marks.retrieve({Value(41)});
             // Ends the read before the second desk acts, so that the clerk holds nothing but the
             // listed instalments in the buffer.
             db().rollback();
             if (listed < 1) return std::string("nothing to repay");
             // The instalment is looked up by its id, so the mark does not depend on the order in
             // which the list comes back.
             for (long row = 1; row <= marks.rowCount(); ++row)
                 if (marks.getItem(row, "id").toInt64() == 230) {
                     marks.setItem(row, "bz_yihaikuan", Value(1));
                     marks.setItem(row, "haikuanriqi", Value("2026-03-10"));
                 }
             arm();
             // The row-changed text, when the loan was voided first.
             dialogs_->answerMessageBox(1);
             const std::string answer = told(money_commit(db(), owner_loan_repay(db(), marks)));
             // The answer was queued for a box that appears only when the row has changed. If it
             // was not needed it is taken back, or it would answer a box in a later run.
             if (dialogs_->pendingAnswers() > 0) dialogs_->withdrawLastAnswer();
             return answer;
         },
         [](vt::Transaction& t) { return owner_loan_zuofei(t, 41, false); },
         [lines] {
             return lines("select bz_zuofei, yihaiqiankuan from cheliang_haikuanjihua") + " / " +
                    lines("select id, bz_zuofei, bz_yihaikuan from cheliang_haikuanjihua_mingxi order by id");
         }},
        {"the latest expiry handling corrected while another desk stores a newer one",
         [this, run] {
             ASSERT_NO_FATAL_FAILURE(clear());
             run(std::string("update table_车辆登记表 set 挂靠到期时间 = '2013-01-31' where 车牌号码 = '") +
                 kPlate + "'");
             // Register and history start out with the same date, 2013-01-31. The clerk corrects
             // this record to 2014-02-28 and the second desk adds one for 2015-01-31, so the date
             // left on the register shows whose write took effect last.
             run(std::string(
                     "insert into table_挂靠到期历史表 (编号, 车牌号, 新挂靠到期时间, 操作时间) values "
                     "('GK-130101-01-0001', '") +
                 kPlate + "', '2013-01-31', '2013-01-01 10:00:00')");
         },
         [this](const std::function<void()>& arm) {
             auto* w = vt::OpenWithParm("w_car_guakao_daoqi_chuli",
                                        str_nv_cardaoqi_chuli{"GK-130101-01-0001", "EDIT"})
                           .as<expiry_form>();
             if (!w) return std::string("no form");
             vt::test::typeIntoCell(w->dw_1, 1, "新挂靠到期时间", "20140228");
             arm();
             return says([&] { vt::test::clickButton(w->cb_3); });
         },
         [](vt::Transaction& t) {
             // The new handling as its form stores it: under the history's lock, then the register.
             if (t.lockSeries("table_挂靠到期历史表") != 0 ||
                 t.execute(
                     std::string("insert into table_挂靠到期历史表 (编号, 车牌号, 新挂靠到期时间, 操作时间) "
                                 "values ('GK-130121-02-0001', '") +
                     kPlate + "', '2015-01-31', '2013-01-21 09:30:00')") != 0 ||
                 t.execute(std::string(
                               "update table_车辆登记表 set 挂靠到期时间 = '2015-01-31' where 车牌号码 = '") +
                           kPlate + "'") != 0)
                 return money_result::failed(t);
             return money_result::done();
         },
         [lines] {
             return lines("select 挂靠到期时间 from table_车辆登记表") + " / " +
                    lines("select 编号, 新挂靠到期时间 from table_挂靠到期历史表 order by 编号");
         }},
    };
    // The correction above while another desk changes the plate.
    {
        // Copies the last case of the list above, so the correction of the expiry handling has to
        // stay last there, or this block would rename and change a different case.
        Case renamed = cases.back();
        renamed.name = "the latest expiry handling corrected while the plate changes";
        renamed.second = renamePlate;
        renamed.figures = [lines] {
            return lines("select 车牌号码, 挂靠到期时间 from table_车辆登记表") + " / " +
                   lines("select 编号, 车牌号, 新挂靠到期时间 from table_挂靠到期历史表 order by 编号");
        };
        cases.push_back(renamed);
    }
    // A mortgage and a mortgage repayment registered at the form under a number typed in, while the second
    // desk registers one under that number as the form stores it (under the series' lock), or changes the
    // vehicle's plate.
    const std::vector<
        std::pair<const char*, std::function<money_result(vt::Transaction&, const std::string&)>>>
        meanwhile{
            {"another desk registers one under its number",
             [](vt::Transaction& t, const std::string& records) {
                 // The lock on the series comes before the insert, so a form that also takes it
                 // waits until this desk ends. The record uses the clerk's number 00007 under
                 // another plate, 粤B2, which makes it visible whose record kept the number.
                 if (t.lockSeries(records) != 0 ||
                     t.execute("insert into " + records + " (编号, 车牌号) values ('00007', '粤B2')") != 0)
                     return money_result::failed(t);
                 return money_result::done();
             }},
            {"another desk changes the vehicle's plate",
             [renamePlate](vt::Transaction& t, const std::string&) { return renamePlate(t); }},
        };
    std::deque<std::string> mortgageNames;  // the cases' names, which stay where they are
    for (const auto& [form, records, what] :
         {std::tuple{"w_car_anjie_guanli_dengji", "Tab_车辆按揭登记", "a mortgage registered while "},
          std::tuple{"w_car_anjie_guanli_huankuan_dengji", "TAB_车辆按揭还款表",
                     "a mortgage repayment registered while "}}) {
        for (const auto& [other, second] : meanwhile) {
            // The case stores only the c_str() of this text. Adding to the end of a deque leaves
            // the strings already in it where they are, whereas a growing vector would move them
            // and leave earlier cases with dead pointers.
            mortgageNames.push_back(std::string(what) + other);
            const std::string table = records;
            const auto act = second;
            cases.push_back(
                {mortgageNames.back().c_str(),
                 [this, run, table] {
                     ASSERT_NO_FATAL_FAILURE(clear());
                     // clear() does not touch the mortgage tables, so a record 00007 from the run
                     // before would still be there and change the outcome.
                     ASSERT_NO_FATAL_FAILURE(run("delete from " + table));
                 },
                 [this, form](const std::function<void()>& arm) {
                     auto* w = vt::OpenWithParm(form, std::string()).as<numbered_frame>();
                     if (!w) return std::string("no form");
                     vt::test::typeIntoCell(w->dw_1, 1, "车牌号", kPlate);
                     vt::test::typeIntoCell(w->dw_1, 1, "编号", "00007");
                     arm();
                     const std::string answer = says([&] { vt::test::clickButton(w->cb_3); });
                     vt::test::closeDiscarding(w);
                     return answer;
                 },
                 [act, table](vt::Transaction& t) { return act(t, table); },
                 [lines, table] { return lines("select 编号, 车牌号 from " + table + " order by 车牌号"); },
                 false});
        }
    }
    // Receipts, dues payments and arrears rows stored under a plate no vehicle carries, apart from their
    // vehicle.
    const auto strays = [lines] {
        // Each part lists rows whose plate is missing from the register, with a word for the kind
        // of row in front. A payment stored under 粤A1 after the vehicle became 粤A9 is found this
        // way even when all amounts add up. An empty answer means there are none.
        const std::string stray = lines(
            "select 'receipt', fapiaohao, chehao from fapiaomingxi f where not exists (select 1 from "
            "table_车辆登记表 r where r.车牌号码 = f.chehao) union all select 'dues payment', id, chepaiNO "
            "from T_cheliang_guanlifei_jilubiao p where not exists (select 1 from table_车辆登记表 r where "
            "r.车牌号码 = p.chepaiNO) union all select 'arrears', id, chehao from "
            "qiankuanmingxi q where not exists (select 1 from table_车辆登记表 r where r.车牌号码 = "
            "q.chehao) union all select 'owner loan', id, chehao from cheliang_haikuanjihua l where not "
            "exists "
            "(select 1 from table_车辆登记表 r where r.车牌号码 = l.chehao) union all select 'expiry "
            "handling', "
            "编号, 车牌号 from table_挂靠到期历史表 h where not exists (select 1 from table_车辆登记表 r "
            "where "
            "r.车牌号码 = h.车牌号)");
        return stray.empty() ? stray : "under no vehicle's plate: " + stray;
    };
    // Stands in for arm in the runs that are not watched, since the clerk's actions call it
    // without asking.
    const auto nothing = [] {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Joins what both desks were told with the books as they are at the time of the call, so
        // it may be called only after both desks have ended their work.
        const auto outcome = [&](const std::string& clerk, const std::string& second) {
            return "the clerk told " + clerk + ", the second desk " + second + "; " + c.figures();
        };
        ASSERT_NO_FATAL_FAILURE(c.lay());
        // Three results are gathered for comparison, each from freshly laid books: the clerk
        // first, the second desk first, and the second desk alone.
        std::string clerk = c.clerk(nothing);
        const std::string clerkFirst = outcome(clerk, told(money_commit(other_, c.second(other_))));
        ASSERT_NO_FATAL_FAILURE(c.lay());
        const std::string second = told(money_commit(other_, c.second(other_)));
        const std::string clerkAfter = c.clerk(nothing);
        const std::string secondFirst = outcome(clerkAfter, second);
        EXPECT_EQ(broken() + strays(), "") << "one after the other, the second desk first";
        ASSERT_NO_FATAL_FAILURE(c.lay());
        const std::string secondOnly = told(money_commit(other_, c.second(other_)));
        const std::string secondAlone = secondOnly + "; " + c.figures();
        // One order or the other; a clerk who read before the second desk acted is told the row changed
        // and stores nothing, which leaves what the second desk's action alone does.
        const auto serially = [&](const std::string& clerkTold, const std::string& secondTold) {
            // The answers are part of the comparison, so right books with a wrong message also
            // fail. The changed case is recognised by two texts, because a bare rule answers
            // "changed" while a window shows kRowChangedText.
            const std::string o = outcome(clerkTold, secondTold);
            return o == clerkFirst || o == secondFirst ||
                   ((clerkTold == "changed" || clerkTold == kRowChangedText) &&
                    secondTold + "; " + c.figures() == secondAlone);
        };

        // The second desk holds its unit of work while the clerk acts.
        ASSERT_NO_FATAL_FAILURE(c.lay());
        // Runs on this thread, so the second desk has its rows and locks before the clerk starts.
        // Only the commit is left to the other thread.
        const money_result theirs = c.second(other_);
        std::string heldAnswer;
        // The clerk may be waiting for this very commit, so it has to come from another thread.
        // Some clerk actions open and fill a form before they write, hence the two seconds,
        // against 150 ms where only bare rules meet.
        std::thread held([&] {
            std::this_thread::sleep_for(std::chrono::seconds(2));
            heldAnswer = told(money_commit(other_, theirs));
        });
        clerk = c.clerk(nothing);
        // heldAnswer is written by the thread and the books are complete only after its commit, so
        // both are read after the join.
        held.join();
        EXPECT_EQ(broken() + strays(), "") << "the second desk holding its work";
        EXPECT_TRUE(serially(clerk, heldAnswer))
            << "the second desk holding its work:\n  " << outcome(clerk, heldAnswer)
            << "\none after the other:\n  " << clerkFirst << "\n  " << secondFirst
            << "\nthe second desk alone:\n  " << secondAlone;

        if (!c.between) continue;
        // The second desk acts between the clerk's first and second write.
        ASSERT_NO_FATAL_FAILURE(c.lay());
        std::thread between;
        std::string betweenAnswer;
        // Counts the clerk's writes in this run. It both picks the moment for the second desk and
        // proves afterwards that this moment came.
        int writes = 0;
        const auto arm = [&] {
            // The watch is told of every statement at the clerk's desk, reads included. Only
            // statements that begin with insert, update or delete, in any case of letters, are
            // counted.
            db().setStatementWatch([&](std::string_view sql) {
                std::string head(sql.substr(0, 7));
                for (char& ch : head) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                if (head.rfind("insert", 0) != 0 && head.rfind("update", 0) != 0 &&
                    head.rfind("delete", 0) != 0)
                    return;
                // The second desk is started exactly once, at the second write; the first and any
                // later write go by without it.
                if (++writes != 2) return;
                // The second desk may have to wait for locks the clerk holds. Run on this thread,
                // it would wait for a clerk who cannot go on until it returns, so it gets a thread
                // of its own.
                between = std::thread([&] { betweenAnswer = told(money_commit(other_, c.second(other_))); });
                // Holds the clerk back for a while, so that a second desk that meets no lock can
                // finish between the two writes. One that does meet a lock is still waiting when
                // the clerk goes on.
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            });
        };
        clerk = c.clerk(arm);
        // The watch refers to local variables of this round and would also see the reads of
        // figures(), so it is taken off as soon as the clerk is done.
        db().setStatementWatch(nullptr);
        // If the clerk was refused before a second write, no thread was started, and joining one
        // that never ran would throw.
        if (between.joinable()) between.join();
        EXPECT_TRUE(serially(clerk, betweenAnswer))
            << "the second desk acting between the clerk's writes:\n  " << outcome(clerk, betweenAnswer)
            << "\none after the other:\n  " << clerkFirst << "\n  " << secondFirst;
        // Without this the case could pass although the second desk never came in between and
        // betweenAnswer stayed empty.
        EXPECT_GE(writes, 2) << "the clerk's action wrote twice";
        EXPECT_EQ(broken(), "");
    }
}

// At 收车辆服务费作废 the clerk restores p2 while the second desk has restored p1 and holds it: the window
// waits for that desk and then refuses, April received no more than its due.
TEST_F(TwoDesks, TheVoidWindowRefusesARestoreThatAnotherDeskMadeTooMuch) {
    ASSERT_NO_FATAL_FAILURE(lay());
    // Restores p1 at the second desk and leaves it uncommitted. April then stands at p3 plus p1,
    // 50.05 + 50.05 = 100.10, which is its full due, though the first desk cannot count on it yet.
    ASSERT_TRUE(dues_payment_void(other_, kMonthlyDues, books_.p1, true).ok());
    std::thread desk([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // The restore has already run, so a plain done() is passed and the call merely commits it.
        money_commit(other_, money_result::done());
    });
    withWindow<dues_void_window>("w_dueroll_add_shoufei_zuofei", [&](dues_void_window& w) {
        vt::test::clickMark(w.rb_2);
        // Restoring p2 on top would bring April to 150.15 against a due of 100.10. A window that
        // looked only at committed rows would see p3's 50.05 and let it pass.
        vt::test::typeOver(w.sle_baoxiandanhao, std::to_string(books_.p2));
        EXPECT_EQ(says([&] { QTest::mouseClick(w.cb_3->widget(), Qt::LeftButton); }),
                  "该月已缴款金额加上本条缴费将超过应缴款金额,不能取消作废!");
    });
    desk.join();
    // Shows that the second desk's restore stands and that the refused one added nothing.
    EXPECT_EQ(received(books_.plan, 4), "100.10");
    EXPECT_EQ(broken(), "");
}

// A payment under a plan that another desk voided or generated again after the window read it stores
// nothing and tells the clerk that the row changed meanwhile.
TEST_F(TwoDesks, APaymentWhosePlanChangedMeanwhileIsToldSo) {
    for (const char* meanwhile : {"void the plan", "generate the year again"}) {
        ASSERT_NO_FATAL_FAILURE(lay());
        // Reads the live plan as the window would and keeps only its id, which the second desk
        // then makes out of date.
        const std::optional<Value> plan = dues_live_plan(db(), kMonthlyDues, kPlate, kYear);
        ASSERT_TRUE(plan && !plan->isNull());
        // Gives up the read, so the second desk can void or replace the plan without waiting for
        // this one.
        db().rollback();
        ASSERT_TRUE(money_commit(other_, actions().at(meanwhile).run(other_)).ok()) << meanwhile;
        const std::string after = figures();
        // The charge gets the plan read earlier instead of looking it up anew. May has neither
        // payment nor accrual in these books and 100.10 is just its due, so the amount gives no
        // ground for refusal and the answer rests on the plan alone.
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
        // The figures taken right after the second desk's action must still be the same, so
        // neither a payment nor an amount received was stored.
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
    // April at 80.08 lies between the two sums that matter: it is above the 50.05 paid by p3
    // alone, and below the 100.10 reached once the other desk's 50.05 is added. It is refused only
    // if that other payment is counted.
    const Action at80{"generate the year again with April at 80.08",
                      [this](vt::Transaction& t) { return regenerate(t, "80.08"); }};
    // 40.04 is below the 50.05 that April has already received, so this one is refused without a
    // second desk.
    const Action at40{"generate the year again with April at 40.04",
                      [this](vt::Transaction& t) { return regenerate(t, "40.04"); }};
    // Exactly what April has paid, which is still allowed: the new due may equal the amount
    // received but not fall below it.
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
    // In the last case the roles are turned round. The new due of 80.08 is accepted, as April has
    // 50.05, and it is the payment that fails, since 50.05 + 50.05 = 100.10 goes over 80.08.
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
        // A refused action must change nothing, so its expected books are those of the other
        // action alone. With an empty list, serial() only lays the books, which is the right
        // result for a refusal without a second desk.
        const std::string expected = serial(c.serial, wrong);
        ASSERT_EQ(wrong, "") << c.name;
        money_result answer;
        std::string both;
        if (c.held) {
            both = together(*c.held, *c.acting, true, wrong, &answer);
        } else {
            // Working out the expected books has already changed the tables, so they are laid
            // again before the action runs alone.
            lay();
            answer = money_commit(db(), c.acting->run(db()));
            wrong = broken();
            both = figures();
        }
        EXPECT_EQ(answer.state, c.answer) << c.name << ": " << answer.error;
        // The whole text is compared and not just the state, because it has to name the right
        // month, the amount paid and the new due. A case that succeeds expects no text.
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
        // before runs ahead of April's accrual and after follows it, so each case can make the
        // month owe nothing at the accrual and owe its due later.
        const char* name;
        std::function<void()> before, after;
    };
    // Set by the first case's before step and read by its after step through a reference. The
    // restore at the end of the test uses it as well.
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
        // In both cases the accrual stores no receipt, so the arrears checked next come from the
        // void or the restore that follows and not from a receipt of the accrual. newest() serves
        // as a plain count here.
        EXPECT_EQ(newest("select count(*) from fapiaomingxi"), 0) << c.name;
        ASSERT_NO_FATAL_FAILURE(c.after());
        // The month owes its whole due of 100.10 although it owed nothing when the accrual ran.
        EXPECT_EQ(arrears(), money("100.10")) << c.name;
        EXPECT_EQ(broken(), "") << c.name;
    }
    // The payment restored takes the month off again.
    ASSERT_NO_FATAL_FAILURE(clear());
    // The loop ended with the plan case, so the books are built up again and the first case is
    // replayed by its own steps. That sets payment to the id of the new row before it is restored.
    ASSERT_NO_FATAL_FAILURE(done(regenerate(db()), "the plan"));
    ASSERT_NO_FATAL_FAILURE(cases[0].before());
    ASSERT_NO_FATAL_FAILURE(done(accrue(db(), 4), "the accrual"));
    ASSERT_NO_FATAL_FAILURE(cases[0].after());
    ASSERT_NO_FATAL_FAILURE(done(dues_payment_void(db(), kMonthlyDues, payment, true), "the restore"));
    // The void had raised the arrears to 100.10 and the restored payment of 100.10 covers April in
    // full, so nothing may be left owing.
    EXPECT_EQ(arrears(), Decimal(0));
    EXPECT_EQ(broken(), "");
}

}  // namespace
