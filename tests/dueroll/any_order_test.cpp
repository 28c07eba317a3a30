// The desk actions in any order, on both back-ends: long seeded random runs of the monthly plans and their
// generation, voids and restores, the accrual and the void and restore of its receipts, the dues payments
// and their voids and restores, collection vouchers leaving part owing and their voids and restores, fee
// bills, the yearly plan, its void and restore and its charges, and the owners' borrowings and
// back-payments with theirs, on three vehicles, against a small model of what each vehicle owes per plan
// month (every month the accrual reached, receipt or none) and in all. After every
// step the running arrears (and what their records explain), each plan's received amounts, the service-fee
// arrears reminder, the receivables and owners' arrears lists and every receipt's sum must be what the
// model says; a refusal the model expects (a restore beyond the due, a second void, a month paid again)
// must come. A failing run prints its seed and the shortest sequence of its steps that still fails.
// VANTOREL_ANY_ORDER_SEED sets the seed, VANTOREL_ANY_ORDER_STEPS the number of steps.
//
// Several desks at once: four desks, each a connection of its own in a thread of its own, run the same
// random actions on the three vehicles together (a plan generated again at its own due, below what a
// month may have been paid or above; plate changes, owner loans, affiliation expiry handlings stored and
// corrected), round after round, some holding their unit
// of work a moment before they commit or roll it back. After every round the books hold as the
// rules of the dues say (books_hold.h). A failing run prints its seed and the shortest sequence of rounds
// that still fails. VANTOREL_DESKS_SEED sets the seed, VANTOREL_DESKS_ROUNDS the number of rounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <latch>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "arrears_explained.h"
#include "books_hold.h"
#include "charge_fixture.h"
#include "committed.h"
#include "dues_charge.h"
#include "dues_money.h"
#include "dues_payment.h"
#include "dwmodel/datastore.h"
#include "expiry_kind.h"
#include "expiry_save.h"
#include "fee_bill_save.h"
#include "monthly_accrual.h"
#include "owner_loan.h"
#include "plate_rename.h"
#include "qiankuan_post.h"
#include "register_alertdesk.h"
#include "register_costbook.h"
#include "register_expirywork.h"
#include "schedule_store.h"
#include "text/text.h"
#include "voucher_generate.h"
#include "voucher_save.h"
#include "voucher_void.h"
#include "yearly_dues.h"

namespace {

using vt::Decimal;
using vt::Value;

constexpr int kVehicles = 3;
constexpr int kMonths = 4;  // the months the runs charge and pay: January to April
constexpr int kYear = 2026;
const char* const kPlates[kVehicles] = {"粤A1", "粤B2", "粤C3"};
// The expiry handling the several desks store and correct: the affiliation's.
const expiry_kind& kAffiliation = *expiry_kind_of("w_car_guakao_daoqi_chuli");

Decimal money(const char* text) {
    return *Decimal::parse(text);
}
Decimal atLeastZero(const Decimal& d) {
    return d > Decimal(0) ? d : Decimal(0);
}

enum class Kind {
    Generate,
    VoidPlan,
    RestorePlan,
    Accrue,
    Pay,
    VoidPayment,
    RestorePayment,
    VoidReceipt,
    RestoreReceipt,
    Borrow,
    VoidBorrow,
    RestoreBorrow,
    Collect,
    VoidVoucher,
    RestoreVoucher,
    FeeBill,
    YearlyPlan,
    YearlyCharge,
    VoidYearly,
    RestoreYearly,
    // Run at several desks only.
    RenamePlate,
    SaveLoan,
    RepayLoan,
    VoidLoan,
    RestoreLoan,
    StoreExpiry,
    CorrectExpiry
};
constexpr int kKinds = 27;

// One step: the action, its vehicle and month, the amount paid or borrowed, the payment or borrowing it
// names (by the order they were made, modulo their number); the plate a desk read for the vehicle, empty
// for the vehicle's own.
struct Step {
    Kind kind;
    int vehicle;
    int month;
    int amount;
    int which;
    std::string plate{};
};

std::string plateOf(const Step& s) {
    return s.plate.empty() ? kPlates[s.vehicle] : s.plate;
}

const char* const kAmounts[] = {"50.05", "100.10", "20.02"};
const char* const kBorrowed[] = {"30.30", "-10.10", "200"};
const char* const kOwing[] = {"0", "20.025", "60"};  // left owing of a collection voucher of 120.12
// A fee bill's line: the balance it carried, what was paid and the balance after it.
const char* const kBills[][3] = {{"0", "50", "30.30"}, {"30.30", "30.30", "0"}, {"0", "100", "-5.05"}};
const char* const kYearly[] = {"300", "1200", "450.45"};  // a yearly charge; the year's due is 1200

std::string describe(const Step& s) {
    static const char* const names[kKinds] = {"generate the plan",
                                              "void the plan",
                                              "restore the plan",
                                              "accrue",
                                              "pay",
                                              "void payment",
                                              "restore payment",
                                              "void the accrual's receipt",
                                              "restore it",
                                              "borrow",
                                              "void borrowing",
                                              "restore borrowing",
                                              "collect",
                                              "void voucher",
                                              "restore voucher",
                                              "fee bill",
                                              "the yearly plan",
                                              "yearly charge",
                                              "void the yearly plan",
                                              "restore the yearly plan",
                                              "change the plate",
                                              "save an owner loan",
                                              "mark an owner loan's instalment",
                                              "void an owner loan",
                                              "restore an owner loan",
                                              "store an affiliation expiry handling",
                                              "correct an affiliation expiry handling"};
    std::ostringstream out;
    out << names[static_cast<int>(s.kind)] << " (" << plateOf(s) << ", month " << s.month;
    if (s.kind == Kind::Pay) out << ", " << kAmounts[s.amount];
    if (s.kind == Kind::Borrow) out << ", " << kBorrowed[s.amount];
    if (s.kind == Kind::Collect) out << ", 120.12 leaving " << kOwing[s.amount];
    if (s.kind == Kind::FeeBill)
        out << ", carried " << kBills[s.amount][0] << ", paid " << kBills[s.amount][1] << ", balance "
            << kBills[s.amount][2];
    if (s.kind == Kind::YearlyCharge) out << ", " << kYearly[s.amount];
    if (s.kind == Kind::VoidPayment || s.kind == Kind::RestorePayment || s.kind == Kind::VoidBorrow ||
        s.kind == Kind::RestoreBorrow || s.kind == Kind::VoidVoucher || s.kind == Kind::RestoreVoucher)
        out << ", #" << s.which;
    out << ")";
    return out.str();
}

// What the desks should have made of the steps so far.
struct Model {
    enum class PlanState { None, Live, Void };
    enum class PaymentState { Live, VoidOwn, VoidWithPlan, Gone };
    struct Plan {
        PlanState state = PlanState::None;
        std::array<Decimal, kMonths + 1> received{};
    };
    struct Payment {
        int vehicle, month;
        Decimal amount;
        PaymentState state;
        int64_t id;
    };
    struct Receipt {
        bool exists = false, live = false;
        int64_t number = 0;
    };
    struct Borrowing {
        int vehicle;
        Decimal amount;
        bool live;
        long id2;
    };
    std::array<Plan, kVehicles> plans{};
    std::array<bool, kMonths + 1> accrued{};
    std::array<std::array<Receipt, kMonths + 1>, kVehicles> receipts{};
    std::vector<Payment> payments;
    std::vector<Borrowing> borrowings;
    struct Voucher {
        int vehicle, month;
        Decimal owed;
        bool live;
        int64_t number;
    };
    std::vector<Voucher> vouchers;
    std::array<Decimal, kVehicles> billed{};                 // what the fee bills moved
    std::array<std::optional<Decimal>, kVehicles> yearly{};  // the yearly plan's received amount
    std::array<bool, kVehicles> yearlyVoid{};                // the yearly plan void

    static Decimal due() { return money("100.10"); }
    // A month the accrual reached owes what its live plan still asks of it, whether the accrual wrote a
    // receipt for it or found it paid; once its receipt is void, nothing. A borrowing in force its amount.
    Decimal arrears(int v) const {
        Decimal total(0);
        for (int m = 1; m <= kMonths; ++m)
            if (accrued[m] && !(receipts[v][m].exists && !receipts[v][m].live) &&
                plans[v].state == PlanState::Live)
                total = total + atLeastZero(due() - plans[v].received[m]);
        for (const Borrowing& b : borrowings)
            if (b.vehicle == v && b.live) total = total + b.amount;
        for (const Voucher& c : vouchers)
            if (c.vehicle == v && c.live) total = total + c.owed;
        return total + billed[v];
    }
};

// A desk's generation of a collection voucher decides its refusals (a month paid already) on reads outside
// any lock, and writes nothing then: such a refusal stands where the desk read, not where it ended. At the
// several desks the generation runs under `order` (which also orders the desks' ends) and `refused` notes
// its refusal there and then.
struct ReadsInOrder {
    std::mutex* order = nullptr;
    std::function<void(const std::string& text)> refused;
};
thread_local ReadsInOrder tReadsInOrder;

class AnyOrder : public DuesTest {
  protected:
    void SetUp() override {
        DuesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_costbook();
        register_alertdesk();
        ids_[0] = vehicle_;
        for (int v = 1; v < kVehicles; ++v) {
            exec(
                "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) values (:n, :p, "
                "'李四', "
                "'正常')",
                {Value("000" + std::to_string(v + 7)), Value(kPlates[v])});
            db().selectInto("select id from table_车辆登记表 where 车牌号码 = :p", {Value(kPlates[v])},
                            {&ids_[v]});
        }
        ASSERT_EQ(db().commit(), 0);
    }

    void reset() {
        db().rollback();
        for (const char* table :
             {"T_cheliang_guanlifei_jilubiao", "CHELIANG_feiyongleixing_guding",
              "T_cheliang_guanlifei_jilubiao_year", "cheliang_feiyongleixing_guding_year", "应收款表",
              "应付款表", "table_cheliangfeiyong_total", "table_Car_feiyong_detail", "qiankuanmingxi",
              "shoukuan", "fapiaomingxi", "cheliang_gudingkoukuan"})
            db().execute(std::string("delete from ") + table);
        db().execute("update table_车辆登记表 set 欠费总数 = 0");
        db().commit();
    }

    Value planId(int v) {
        Value id;
        db().selectInto("select max(id) from CHELIANG_feiyongleixing_guding where danganhao = :v",
                        {Value(ids_[v])}, {&id});
        return id;
    }
    std::string commitOf(const money_result& r) {
        if (r.ok()) return db().commit() == 0 ? "done" : "failed";
        db().rollback();
        return r.state == money_result::status::changed ? "changed" : "failed: " + r.error;
    }

    // The actions of `s` on `t` that a single desk and the several desks run alike, each left for the
    // caller to commit.
    // A collection voucher of 120.12 for the month, leaving kOwing[amount]; `text` says why one was not
    // generated.
    money_answer<voucher_stored> collect(vt::Transaction& t, const Step& s, std::string& text) {
        vt::dw::DataStore fees("d_shoukuan_luru"), lines("d_shoukuan_updata"), head("d_fapiaomingxi"),
            owed("d_qiankuanmingxi");
        for (vt::dw::DataStore* ds : {&fees, &lines, &head, &owed}) ds->setTransObject(t);
        const long r = fees.insertRow(0);
        const Value month(vt::String(Value(*vt::Date::make(kYear, s.month, 1)), "yyyy-mm"));
        fees.setItem(r, "id", Value(2));
        fees.setItem(r, "jine", Value(money("120.12")));
        fees.setItem(r, "date1", month);
        fees.setItem(r, "date2", month);
        fees.setItem(r, "fukuanleixing", Value(1));
        fees.setItem(r, "beizhu", Value("收款"));
        std::unique_lock<std::mutex> inOrder;
        if (tReadsInOrder.order) {
            inOrder = std::unique_lock<std::mutex>(*tReadsInOrder.order);
            t.rollback();  // reads from here on see every end noted so far
        }
        const voucher_generated g = voucher_generate(t, fees,
                                                     {.plate = Value(plateOf(s)),
                                                      .vehicle = Value(ids_[s.vehicle]),
                                                      .owing = money(kOwing[s.amount]),
                                                      .collected = *vt::Date::make(kYear, 4, 6),
                                                      .repayment = *vt::Date::make(kYear, 6, 30),
                                                      .timeOfDay = *vt::Time::make(9, 0, 0),
                                                      .operatorName = "李出纳"},
                                                     lines, head, owed);
        text = g.text;
        if (!g.complete) {
            if (tReadsInOrder.refused) tReadsInOrder.refused(g.text);
            return money_result::refused(g.text);
        }
        if (inOrder) inOrder.unlock();
        return voucher_save(t, head, lines, owed);
    }
    // A fee bill of one line, as kBills[amount] carries, pays and leaves it.
    money_result feeBill(vt::Transaction& t, const Step& s) {
        vt::dw::DataStore head("dw_car_feiyong_dengji_new_total"), lines("dw_car_feiyong_dengji_new_detail");
        head.setTransObject(t);
        lines.setTransObject(t);
        head.insertRow(0);
        head.setItem(1, "车牌号", Value(plateOf(s)));
        head.setItem(1, "车主姓名", Value("张三"));
        head.setItem(1, "收费编号", Value("provisional"));
        const long row = lines.insertRow(0);
        const char* const* bill = kBills[s.amount];
        lines.setItem(row, "费用名称", Value("停车费"));
        lines.setItem(row, "车牌号", Value(plateOf(s)));
        lines.setItem(row, "应收欠款", Value(money(bill[0])));
        lines.setItem(row, "本次实收", Value(money(bill[1])));
        lines.setItem(row, "欠款余额", Value(money(bill[2])));
        return fee_bill_save(t, head, lines, true, {.moves_arrears = true}, "ab");
    }
    // The yearly plan of 1200 generated again.
    money_result yearlyPlan(vt::Transaction& t, const Step& s) {
        return schedule_replace(
            t, kYearlyPlan, {{static_cast<long>(ids_[s.vehicle]), plateOf(s), 1, kYear, {money("1200")}}});
    }
    // A yearly charge of kYearly[amount].
    money_answer<std::string> chargeYear(vt::Transaction& t, const Step& s) {
        return dues_charge_year(t, kYearlyDues,
                                {.plate = plateOf(s), .owner = "张三", .userid = "07", .collector = "李出纳"},
                                Value(kYear), Value(money(kYearly[s.amount])), true);
    }
    // The newest yearly plan voided (or restored).
    money_result voidYearly(vt::Transaction& t, const Step& s) {
        Value id;
        t.selectInto("select max(id) from cheliang_feiyongleixing_guding_year where danganhao = :v",
                     {Value(ids_[s.vehicle])}, {&id});
        if (id.isNull()) return money_result::changed();
        return dues_plan_void(t, kYearlyDues, id.toInt64(), s.kind == Kind::RestoreYearly);
    }

    // Runs `s` at its desk and in `model`; answers what differs between the desk's answer and the one the
    // model expects, empty when they agree.
    std::string apply(Model& model, const Step& s) {
        const int v = s.vehicle;
        Model::Plan& plan = model.plans[v];
        auto expect = [](const std::string& got, const std::string& wanted) {
            return got == wanted ? std::string() : "answered " + got + ", expected " + wanted;
        };
        // A receipt (the accrual's or a collection voucher's) voided or restored; `live` its state.
        auto setVoid = [&](bool& live, int64_t number, bool restore) {
            const std::string got = commitOf(voucher_set_void(db(), number, restore));
            if (live == restore) return expect(got, "changed");
            live = restore;
            return expect(got, "done");
        };
        switch (s.kind) {
            case Kind::Generate: {
                const plan_row row{static_cast<long>(ids_[v]), kPlates[v], 1, kYear,
                                   std::vector<Decimal>(12, Model::due())};
                const bool saved =
                    schedule_save(db(), kMonthlyPlan, {row}, [] { return true; }) == schedule_written::Saved;
                if (plan.state == Model::PlanState::Void) {
                    plan.received = {};
                    for (Model::Payment& p : model.payments)
                        if (p.vehicle == v && p.state != Model::PaymentState::Live)
                            p.state = Model::PaymentState::Gone;
                }
                plan.state = Model::PlanState::Live;
                return saved ? std::string() : "the plan was not saved";
            }
            case Kind::VoidPlan:
            case Kind::RestorePlan: {
                const bool restore = s.kind == Kind::RestorePlan;
                const Value id = planId(v);
                if (id.isNull()) return {};
                const std::string got = commitOf(dues_plan_void(db(), kMonthlyDues, id.toInt64(), restore));
                const Model::PlanState from = restore ? Model::PlanState::Void : Model::PlanState::Live;
                if (plan.state != from) return expect(got, "changed");
                plan.state = restore ? Model::PlanState::Live : Model::PlanState::Void;
                for (Model::Payment& p : model.payments)
                    if (p.vehicle == v &&
                        p.state == (restore ? Model::PaymentState::VoidWithPlan : Model::PaymentState::Live))
                        p.state = restore ? Model::PaymentState::Live : Model::PaymentState::VoidWithPlan;
                return expect(got, "done");
            }
            case Kind::Accrue: {
                vt::dw::DataStore receipts{"d_fapiaomingxi"}, lines{"d_shoukuan_updata"},
                    arrears{"d_qiankuanmingxi"}, log{"d_cheliang_gudingkoukuan"};
                accrual_buffers buffers{receipts, lines, arrears, log};
                const money_answer<accrual_run> r = money_commit(
                    db(),
                    accrue_month(db(), kMonthlyPlan, kYear, s.month,
                                 vt::DateTime(*vt::Date::make(kYear, s.month, 5), *vt::Time::make(8, 0, 0)),
                                 buffers));
                if (model.accrued[s.month])
                    return r.state == money_result::status::changed ? "" : "a second accrual ran";
                if (r.state != money_result::status::done) return "the accrual failed: " + r.error;
                model.accrued[s.month] = true;
                for (int w = 0; w < kVehicles; ++w) {
                    const Model::Plan& p = model.plans[w];
                    if (p.state != Model::PlanState::Live || p.received[s.month] >= Model::due()) continue;
                    Model::Receipt& receipt = model.receipts[w][s.month];
                    receipt.exists = receipt.live = true;
                    db().selectInto(
                        "select fapiaohao from fapiaomingxi where danganhao = :v and yuefen = :m and "
                        "caozuoyuan = '系统生成'",
                        {Value(ids_[w]), Value(s.month)}, {&receipt.number});
                }
                return {};
            }
            case Kind::Pay: {
                const Decimal amount = money(kAmounts[s.amount]);
                std::array<Value, 12> amounts;
                amounts[static_cast<size_t>(s.month - 1)] = Value(amount);
                const money_answer<std::string> r = money_commit(
                    db(), dues_charge_months(
                              db(), kMonthlyDues,
                              {.plate = kPlates[v], .owner = "张三", .userid = "07", .collector = "李出纳"},
                              Value(kYear), amounts, true));
                const bool takes =
                    plan.state == Model::PlanState::Live && plan.received[s.month] + amount <= Model::due();
                if (!takes) return r.state == money_result::status::refused ? "" : "not refused";
                if (!r.ok()) return "refused: " + dues_charge_text(r);
                int64_t id = 0;
                db().selectInto("select max(id) from T_cheliang_guanlifei_jilubiao", {}, {&id});
                plan.received[s.month] = plan.received[s.month] + amount;
                model.payments.push_back({v, s.month, amount, Model::PaymentState::Live, id});
                return {};
            }
            case Kind::VoidPayment:
            case Kind::RestorePayment: {
                if (model.payments.empty()) return {};
                Model::Payment& p = model.payments[static_cast<size_t>(s.which) % model.payments.size()];
                Model::Plan& its = model.plans[p.vehicle];
                const bool restore = s.kind == Kind::RestorePayment;
                const dues_void_result r =
                    dues_payment_set_void(db(), kMonthlyDues, std::to_string(p.id), restore ? 0 : 1);
                dues_void_result wanted = dues_void_result::NotFound;
                if (!restore && p.state == Model::PaymentState::Live) {
                    wanted = dues_void_result::Done;
                    p.state = Model::PaymentState::VoidOwn;
                    its.received[p.month] = its.received[p.month] - p.amount;
                } else if (restore && p.state == Model::PaymentState::VoidOwn) {
                    wanted = dues_void_result::Refused;
                    if (its.state == Model::PlanState::Live &&
                        its.received[p.month] + p.amount <= Model::due()) {
                        wanted = dues_void_result::Done;
                        p.state = Model::PaymentState::Live;
                        its.received[p.month] = its.received[p.month] + p.amount;
                    }
                }
                return r == wanted ? std::string()
                                   : "answered " + std::to_string(static_cast<int>(r)) + ", expected " +
                                         std::to_string(static_cast<int>(wanted));
            }
            case Kind::VoidReceipt:
            case Kind::RestoreReceipt: {
                Model::Receipt& receipt = model.receipts[v][s.month];
                if (!receipt.exists) return {};
                return setVoid(receipt.live, receipt.number, s.kind == Kind::RestoreReceipt);
            }
            case Kind::Borrow: {
                vt::dw::DataStore buffer("d_qiankuanmingxi");
                buffer.insertRow(0);
                const Decimal amount = money(kBorrowed[s.amount]);
                const std::optional<long> id2 =
                    committed(db(), qiankuan_post(db(), buffer,
                                                  {.plate = Value(kPlates[v]),
                                                   .vehicle = Value(ids_[v]),
                                                   .amount = amount,
                                                   .remark = Value("借款"),
                                                   .day = *vt::Date::make(kYear, 4, 6),
                                                   .timeOfDay = *vt::Time::make(9, 0, 0),
                                                   .operatorName = "李出纳"}));
                if (!id2) return "the borrowing was not stored: " + db().SQLErrText;
                model.borrowings.push_back({v, amount, true, *id2});
                return {};
            }
            case Kind::VoidBorrow:
            case Kind::RestoreBorrow: {
                if (model.borrowings.empty()) return {};
                Model::Borrowing& b =
                    model.borrowings[static_cast<size_t>(s.which) % model.borrowings.size()];
                const bool restore = s.kind == Kind::RestoreBorrow;
                const money_result got = money_commit(db(), qiankuan_zuofei(db(), b.id2, restore));
                if (b.live == restore)
                    return got.state == money_result::status::changed ? "" : "answered " + got.error;
                b.live = restore;
                return got.ok() ? "" : "answered " + got.error;
            }
            case Kind::Collect: {
                std::string text;
                const money_answer<voucher_stored> saved = money_commit(db(), collect(db(), s, text));
                std::optional<long> number;
                if (saved.ok()) number = saved.payload.fapiaohao;
                db().rollback();
                bool paid = false;
                for (const Model::Voucher& c : model.vouchers)
                    paid = paid || (c.vehicle == v && c.month == s.month && c.live);
                if (paid) return number ? "a month paid was collected again" : "";
                if (!number) return "the voucher was not stored: " + text;
                model.vouchers.push_back({v, s.month, money(kOwing[s.amount]).round(2), true, *number});
                return {};
            }
            case Kind::VoidVoucher:
            case Kind::RestoreVoucher: {
                if (model.vouchers.empty()) return {};
                Model::Voucher& c = model.vouchers[static_cast<size_t>(s.which) % model.vouchers.size()];
                return setVoid(c.live, c.number, s.kind == Kind::RestoreVoucher);
            }
            case Kind::FeeBill: {
                const char* const* bill = kBills[s.amount];
                if (!money_commit(db(), feeBill(db(), s)).ok())
                    return "the fee bill was not saved: " + db().SQLErrText;
                model.billed[v] = model.billed[v] + money(bill[2]) - money(bill[0]);
                return {};
            }
            case Kind::YearlyPlan: {
                const plan_row row{static_cast<long>(ids_[v]), kPlates[v], 1, kYear, {money("1200")}};
                if (schedule_save(db(), kYearlyPlan, {row}, [] { return true; }) != schedule_written::Saved)
                    return "the yearly plan was not saved";
                // A void plan generated again goes with its void payments: the new one has received nothing.
                if (!model.yearly[v] || model.yearlyVoid[v]) model.yearly[v] = Decimal(0);
                model.yearlyVoid[v] = false;
                return {};
            }
            case Kind::YearlyCharge: {
                const Decimal amount = money(kYearly[s.amount]);
                const money_answer<std::string> r = money_commit(db(), chargeYear(db(), s));
                const bool takes =
                    model.yearly[v] && !model.yearlyVoid[v] && *model.yearly[v] + amount <= money("1200");
                if (!takes) return r.state == money_result::status::refused ? "" : "not refused";
                if (!r.ok()) return "refused: " + dues_charge_text(r);
                model.yearly[v] = *model.yearly[v] + amount;
                return {};
            }
            case Kind::VoidYearly:
            case Kind::RestoreYearly: {
                if (!model.yearly[v]) return {};
                const bool restore = s.kind == Kind::RestoreYearly;
                const std::string got = commitOf(voidYearly(db(), s));
                if (model.yearlyVoid[v] != restore) return expect(got, "changed");
                // Its payments go with it and come back with it: what it shows received stays.
                model.yearlyVoid[v] = !restore;
                return expect(got, "done");
            }
            case Kind::RenamePlate:
            case Kind::SaveLoan:
            case Kind::RepayLoan:
            case Kind::VoidLoan:
            case Kind::RestoreLoan:
            case Kind::StoreExpiry:
            case Kind::CorrectExpiry:
                return {};  // only the several desks run these
        }
        return {};
    }

    // What differs between the desks and the model, empty when nothing does.
    std::string compare(const Model& model) {
        db().rollback();
        std::ostringstream out;
        std::map<std::string, Decimal> arrears;
        for (int v = 0; v < kVehicles; ++v) {
            Value stored;
            db().selectInto("select 欠费总数 from table_车辆登记表 where id = :i", {Value(ids_[v])},
                            {&stored});
            const Decimal a = stored.isNull() ? Decimal(0) : stored.toDecimal();
            arrears[kPlates[v]] = a;
            if (a != model.arrears(v))
                out << kPlates[v] << " 欠费总数 " << a.toString() << ", the model "
                    << model.arrears(v).toString() << "; ";
            const Decimal explained = vt::test::explainedArrears(db(), ids_[v]);
            if (explained != a)
                out << kPlates[v] << " 欠费总数 " << a.toString() << ", its records explain "
                    << explained.toString() << "; ";
            if (model.yearly[v]) {
                Value received;
                db().selectInto(
                    "select yishoujine from cheliang_feiyongleixing_guding_year where danganhao = :v",
                    {Value(ids_[v])}, {&received});
                if (received.toDecimal() != *model.yearly[v])
                    out << kPlates[v] << " the year received " << received.toDecimal().toString()
                        << ", the model " << model.yearly[v]->toString() << "; ";
            }
            const Value id = planId(v);
            if (model.plans[v].state == Model::PlanState::None || id.isNull()) continue;
            for (int m = 1; m <= kMonths; ++m) {
                Value received;
                db().selectInto("select yuefen" + std::to_string(m) +
                                    "yishou from CHELIANG_feiyongleixing_guding where id = :i",
                                {id}, {&received});
                if (received.toDecimal() != model.plans[v].received[m])
                    out << kPlates[v] << " month " << m << " received " << received.toDecimal().toString()
                        << ", the model " << model.plans[v].received[m].toString() << "; ";
            }
        }
        // The service-fee arrears reminder: what each month of a live plan still owes.
        vt::dw::DataStore reminder("dw_shoukuan_fuweifei_qiankuan_tixing");
        reminder.setTransObject(db());
        reminder.retrieve({Value(kYear)});
        for (int v = 0; v < kVehicles; ++v) {
            const long row =
                reminder.find("trim(chehao) = '" + std::string(kPlates[v]) + "'", 1, reminder.rowCount());
            if ((row > 0) != (model.plans[v].state == Model::PlanState::Live)) {
                out << "the reminder " << (row > 0 ? "lists " : "does not list ") << kPlates[v] << "; ";
                continue;
            }
            for (int m = 1; row > 0 && m <= kMonths; ++m) {
                const Decimal owes =
                    reminder.getItem(row, "yuefen" + std::to_string(m) + "qiankuan").toDecimal();
                if (owes != Model::due() - model.plans[v].received[m])
                    out << "the reminder says " << kPlates[v] << " owes " << owes.toString() << " of month "
                        << m << "; ";
            }
        }
        // The receivables list (above 0) and the owners' arrears list (not 0) show 欠费总数.
        for (const auto& [name, lists] : std::map<std::string, bool (*)(const Decimal&)>{
                 {"dw_caiwu_yingshou_list", [](const Decimal& a) { return a > Decimal(0); }},
                 {"dw_cheliang_qiankuan_list", [](const Decimal& a) { return a != Decimal(0); }}}) {
            vt::dw::DataStore list(name);
            list.setTransObject(db());
            list.retrieve({});
            std::map<std::string, Decimal> shown;
            for (long r = 1; r <= list.rowCount(); ++r)
                shown[vt::Trim(list.getItem(r, "车牌号码").toString())] =
                    list.getItem(r, "欠费总数").toDecimal();
            for (int v = 0; v < kVehicles; ++v) {
                const Decimal a = model.arrears(v);
                const auto at = shown.find(kPlates[v]);
                if (lists(a) != (at != shown.end()) || (at != shown.end() && at->second != a))
                    out << name << " shows " << kPlates[v] << " wrongly; ";
            }
        }
        // Every receipt adds up: paid plus owed is what was due.
        int64_t unbalanced = 0;
        db().selectInto(
            "select count(*) from fapiaomingxi where coalesce(shifu, 0) + coalesce(qiankuan, 0) <> "
            "coalesce(yingfu, 0)",
            {}, {&unbalanced});
        if (unbalanced != 0) out << unbalanced << " receipts do not add up; ";
        db().rollback();
        return out.str();
    }

    // Runs `steps` from a fresh start; answers the first difference and the step it came at.
    std::optional<std::pair<size_t, std::string>> run(const std::vector<Step>& steps) {
        reset();
        Model model;
        for (size_t k = 0; k < steps.size(); ++k) {
            std::string wrong = apply(model, steps[k]);
            if (wrong.empty()) wrong = compare(model);
            if (!wrong.empty()) return std::make_pair(k, wrong);
        }
        return std::nullopt;
    }

    std::array<int64_t, kVehicles> ids_{};
};

// The plan and payment steps come most often; the accrual now and then.
const Kind kWeighted[] = {Kind::Generate,
                          Kind::VoidPlan,
                          Kind::RestorePlan,
                          Kind::Accrue,
                          Kind::Pay,
                          Kind::Pay,
                          Kind::Pay,
                          Kind::VoidPayment,
                          Kind::VoidPayment,
                          Kind::RestorePayment,
                          Kind::RestorePayment,
                          Kind::VoidReceipt,
                          Kind::RestoreReceipt,
                          Kind::Borrow,
                          Kind::VoidBorrow,
                          Kind::RestoreBorrow,
                          Kind::Generate,
                          Kind::Collect,
                          Kind::Collect,
                          Kind::VoidVoucher,
                          Kind::RestoreVoucher,
                          Kind::FeeBill,
                          Kind::YearlyPlan,
                          Kind::YearlyCharge,
                          Kind::YearlyCharge,
                          Kind::VoidYearly,
                          Kind::RestoreYearly};
Step randomStep(std::mt19937& random) {
    std::uniform_int_distribution<int> kind(0, static_cast<int>(std::size(kWeighted)) - 1),
        vehicle(0, kVehicles - 1), month(1, kMonths), amount(0, 2), which(0, 63);
    return {kWeighted[kind(random)], vehicle(random), month(random), amount(random), which(random)};
}

unsigned long fromEnvironment(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoul(text, nullptr, 10) : fallback;
}

// Where a run failed: the index of the step (or round) after which it did, and what differed.
using Failure = std::optional<std::pair<size_t, std::string>>;

// Shrinks the failing `items` (which failed as `failed` says) to the shortest sequence that still fails
// under `run`: the items after the failure dropped, then each item whose removal keeps a failure.
template <class Item, class Run>
void shortestFailing(std::vector<Item>& items, Failure& failed, Run run) {
    items.resize(failed->first + 1);
    for (size_t k = 0; k + 1 < items.size();) {
        std::vector<Item> shorter = items;
        shorter.erase(shorter.begin() + static_cast<long>(k));
        if (Failure again = run(shorter)) {
            shorter.resize(again->first + 1);
            items = shorter;
            failed = again;
        } else {
            ++k;
        }
    }
}

TEST_F(AnyOrder, TheDeskActionsInAnyOrderEndAtTheFiguresTheirRecordsExplain) {
    const unsigned long seed = fromEnvironment("VANTOREL_ANY_ORDER_SEED", 20261227);
    const unsigned long total = fromEnvironment("VANTOREL_ANY_ORDER_STEPS", 4000);
    constexpr size_t kStepsPerRun =
        100;  // each run starts from empty books, so that every month is accrued anew
    std::cout << "any-order seed " << seed << ", " << total << " steps" << std::endl;
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    for (unsigned long done = 0; done < total; done += kStepsPerRun) {
        std::vector<Step> steps;
        for (size_t k = 0; k < kStepsPerRun; ++k) steps.push_back(randomStep(random));
        Failure failed = run(steps);
        if (!failed) continue;
        shortestFailing(steps, failed, [&](const std::vector<Step>& shorter) { return run(shorter); });
        std::ostringstream sequence;
        for (size_t k = 0; k < steps.size(); ++k) sequence << "\n  " << k + 1 << ". " << describe(steps[k]);
        FAIL() << "seed " << seed << ": after step " << steps.size() << ": " << failed->second
               << "\nthe shortest failing sequence:" << sequence.str();
    }
}

// One desk's part of a round: its step, how long it holds its unit of work (milliseconds) and whether it
// then commits.
struct DeskStep {
    Step step;
    int holdMs;
    bool commit;
};
using Round = std::vector<DeskStep>;

// The rows a desk's action named, by keys that are the same wherever the actions run one after the
// other as the desks committed them: a plate, a voucher number and month, a receipt's number, a
// borrowing's id2 and an owner loan's id (each taken in turn under its series' lock), a plan's place among
// its vehicle's plans by age (each generated under the dues' locks).
struct Target {
    std::string plate, newPlate;  // the plate the desk acted on; a plate change's new plate
    std::string voucher;          // a payment's voucher number, an expiry handling's number
    int64_t month = 0;            // a payment's month; an owner loan instalment's number
    int64_t number = -1;          // a receipt's number, a borrowing's id2, an owner loan's id
    int64_t rank = -1;            // a plan's place among its vehicle's plans, oldest first
    int mark = 0;                 // the repaid mark an instalment is given
};

// What a desk's action answered: its outcome and what it stored (a voucher's or a loan's number).
struct Outcome {
    money_result result;
    std::string payload;
};

// An action as a desk ended it: the step, the rows it named, what it was told and what it stored.
struct Ended {
    Step step;
    Target target;
    std::string told, payload;
    size_t round;
};

class SeveralDesks : public AnyOrder {
  protected:
    static constexpr int kDesks = 4;
    // The monthly due a desk generates the year at: the plan's own, one below what a month may have been
    // paid, one above.
    static constexpr const char* kRegenerated[] = {"100.10", "60.06", "120.12"};

    static std::string describeDesk(const Step& s) {
        return describe(s) + (s.kind == Kind::Generate ? std::string(" at ") + kRegenerated[s.amount] : "");
    }

    void SetUp() override {
        AnyOrder::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_expirywork();
        for (vt::Transaction& t : desks_) ASSERT_EQ(connectOther(t), 0) << t.SQLErrText;
    }
    void TearDown() override {
        for (vt::Transaction& t : desks_) {
            t.rollback();
            t.disconnect();
        }
        AnyOrder::TearDown();
    }

    // Empty books, the owner loans included, and every vehicle back under its own plate.
    void resetAll() {
        reset();
        for (const char* table :
             {"cheliang_haikuanjihua_mingxi", "cheliang_haikuanjihua", "table_挂靠到期历史表"})
            db().execute(std::string("delete from ") + table);
        db().execute("update table_车辆登记表 set 挂靠到期时间 = null");
        for (int v = 0; v < kVehicles; ++v)
            db().execute("update table_车辆登记表 set 车牌号码 = :p where id = :i",
                         {Value(kPlates[v]), Value(ids_[v])});
        db().commit();
    }

    // The n-th key (modulo their number) that `sql` lists on `t`; null when it lists none.
    static Value pick(vt::Transaction& t, const std::string& sql, const vt::Params& params, int n) {
        const std::vector<Value> keys = listed(t, sql, params);
        return keys.empty() ? Value() : keys[static_cast<size_t>(n) % keys.size()];
    }
    static std::vector<Value> listed(vt::Transaction& t, const std::string& sql, const vt::Params& params) {
        std::vector<Value> keys;
        t.query(
            sql, params, [](const auto&) {},
            [&](const std::vector<Value>& row) {
                keys.push_back(row[0]);
                return true;
            });
        return keys;
    }

    // What a desk is told, as the replay compares it.
    static std::string told(const money_result& r) { return vt::test::told(r, true); }

    // The books the actions leave, row by row in one order, without the keys a series or the clock gave
    // (a payment's voucher number holds the time it was taken).
    static std::string books(vt::Transaction& tx) {
        std::string months;
        for (int m = 1; m <= 12; ++m)
            months += ", YUEFEN" + std::to_string(m) + ", yuefen" + std::to_string(m) + "yishou";
        const std::vector<std::pair<const char*, std::string>> tables{
            {"register", "select id, 车牌号码, 欠费总数, 挂靠到期时间 from table_车辆登记表"},
            {"plan", "select danganhao, chehao, yearwhich, feiyongleixing, bz_zuofei" + months +
                         " from CHELIANG_feiyongleixing_guding"},
            {"yearly plan",
             "select danganhao, chehao, yearwhich, feiyongleixing, zongjine, yishoujine, bz_zuofei from "
             "cheliang_feiyongleixing_guding_year"},
            {"payment",
             "select chepaiNO, jiaokuanyear, jiaokuanyue, jiankuanjine, bz_ZUOFEI, bz_delete, feiyongleixing "
             "from T_cheliang_guanlifei_jilubiao"},
            {"yearly payment",
             "select chepaiNO, jiaokuanyear, jiankuanjine, bz_ZUOFEI, bz_delete from "
             "T_cheliang_guanlifei_jilubiao_year"},
            {"receipt",
             "select fapiaohao, chehao, danganhao, niandu, yuefen, yingfu, shifu, qiankuan, bz_zuofei, "
             "caozuoyuan from fapiaomingxi"},
            {"arrears",
             "select id2, fapiaohao, chehao, danganhao, niandu, yuefen, qiankuan, qiankuanleixing, bz_zuofei "
             "from qiankuanmingxi"},
            {"owner loan",
             "select id, danganhao, chehao, zongqiankuan, qishu, bz_zuofei, yihaiqiankuan from "
             "cheliang_haikuanjihua"},
            {"instalment",
             "select parentid, chehao, qihao, jine, bz_zuofei, bz_yihaikuan, haikuanriqi from "
             "cheliang_haikuanjihua_mingxi"},
            {"expiry handling",
             "select 车牌号, 原挂靠到期时间, 新挂靠到期时间, 操作时间 from table_挂靠到期历史表"},
        };
        tx.rollback();
        std::vector<std::string> lines;
        for (const auto& [name, sql] : tables)
            tx.query(
                sql, {}, [](const auto&) {},
                [&, name = name](const std::vector<Value>& row) {
                    std::string line = name;
                    for (const Value& v : row) line += " | " + vt::Trim(v.toString());
                    lines.push_back(line);
                    return true;
                });
        tx.rollback();
        std::sort(lines.begin(), lines.end());
        std::string out;
        for (const std::string& line : lines) out += line + "\n";
        return out;
    }

    // Runs `s` on desk `t`, leaving its unit of work open. A desk (`replay` false) reads the rows it names
    // as its lists show them and keeps their keys in `target`; the replay finds the rows by those keys.
    Outcome act(vt::Transaction& t, const Step& given, Target& target, bool replay) {
        const Value vehicle(ids_[given.vehicle]);
        if (!replay) {
            Value plate;
            t.selectInto("select 车牌号码 from table_车辆登记表 where id = :v", {vehicle}, {&plate});
            target.plate = vt::Trim(plate.toString());
        }
        Step s = given;
        s.plate = target.plate;
        const Value plateValue(target.plate);
        auto none = [] { return Outcome{money_result::changed(), {}}; };
        // A plan by its place among the vehicle's plans: the newest one at a desk.
        auto planByAge = [&](const char* table) -> Value {
            const std::vector<Value> ids = listed(
                t, std::string("select id from ") + table + " where danganhao = :v order by id", {vehicle});
            if (!replay) target.rank = static_cast<int64_t>(ids.size()) - 1;
            if (target.rank < 0 || target.rank >= static_cast<int64_t>(ids.size())) return {};
            return ids[static_cast<size_t>(target.rank)];
        };
        // A number a desk picks from its list, kept as it is for the replay.
        auto numbered = [&](const std::string& sql, const vt::Params& params, int n) -> Value {
            if (!replay) {
                const Value picked = pick(t, sql, params, n);
                target.number = picked.isNull() ? -1 : picked.toInt64();
            }
            return target.number < 0 ? Value() : Value(target.number);
        };
        switch (s.kind) {
            case Kind::Generate: {
                const plan_row row{static_cast<long>(ids_[s.vehicle]), target.plate, 1, kYear,
                                   std::vector<Decimal>(12, money(kRegenerated[s.amount]))};
                return {schedule_replace(t, kMonthlyPlan, {row}), {}};
            }
            case Kind::VoidPlan:
            case Kind::RestorePlan: {
                const Value id = planByAge("CHELIANG_feiyongleixing_guding");
                if (id.isNull()) return none();
                return {dues_plan_void(t, kMonthlyDues, id.toInt64(), s.kind == Kind::RestorePlan), {}};
            }
            case Kind::Accrue: {
                vt::dw::DataStore receipts{"d_fapiaomingxi"}, lines{"d_shoukuan_updata"},
                    arrears{"d_qiankuanmingxi"}, log{"d_cheliang_gudingkoukuan"};
                accrual_buffers buffers{receipts, lines, arrears, log};
                return {
                    accrue_month(t, kMonthlyPlan, kYear, s.month,
                                 vt::DateTime(*vt::Date::make(kYear, s.month, 5), *vt::Time::make(8, 0, 0)),
                                 buffers),
                    {}};
            }
            case Kind::Pay: {
                std::array<Value, 12> amounts;
                amounts[static_cast<size_t>(s.month - 1)] = Value(money(kAmounts[s.amount]));
                const money_answer<std::string> r = dues_charge_months(
                    t, kMonthlyDues,
                    {.plate = target.plate, .owner = "张三", .userid = "07", .collector = "李出纳"},
                    Value(kYear), amounts, true);
                return {r, r.payload};
            }
            case Kind::VoidPayment:
            case Kind::RestorePayment: {
                Value id;
                if (!replay) {
                    id = pick(t,
                              "select id from T_cheliang_guanlifei_jilubiao where chepaiNO = :p order by id",
                              {plateValue}, s.which);
                    if (id.isNull()) return none();
                    Value voucher;
                    t.selectInto(
                        "select autoid, jiaokuanyue from T_cheliang_guanlifei_jilubiao where id = :i", {id},
                        {&voucher, &target.month});
                    target.voucher = voucher.toString();
                } else {
                    // A voucher number is taken once in the payments (the rule moves on to the next second).
                    t.selectInto(
                        "select id from T_cheliang_guanlifei_jilubiao where autoid = :a and jiaokuanyue = :m",
                        {Value(target.voucher), Value(target.month)}, {&id});
                    if (id.isNull()) return none();
                }
                return {dues_payment_void(t, kMonthlyDues, id.toInt64(), s.kind == Kind::RestorePayment), {}};
            }
            case Kind::VoidReceipt:
            case Kind::RestoreReceipt: {
                const Value number = numbered(
                    "select fapiaohao from fapiaomingxi where danganhao = :v and yuefen = :m and caozuoyuan "
                    "= "
                    "'系统生成'",
                    {vehicle, Value(s.month)}, 0);
                if (number.isNull()) return none();
                return {voucher_set_void(t, number.toInt64(), s.kind == Kind::RestoreReceipt), {}};
            }
            case Kind::Borrow: {
                vt::dw::DataStore buffer("d_qiankuanmingxi");
                buffer.insertRow(0);
                return {qiankuan_post(t, buffer,
                                      {.plate = plateValue,
                                       .vehicle = vehicle,
                                       .amount = money(kBorrowed[s.amount]),
                                       .remark = Value("借款"),
                                       .day = *vt::Date::make(kYear, 4, 6),
                                       .timeOfDay = *vt::Time::make(9, 0, 0),
                                       .operatorName = "李出纳"}),
                        {}};
            }
            case Kind::VoidBorrow:
            case Kind::RestoreBorrow: {
                const Value id2 = numbered(
                    "select id2 from qiankuanmingxi where qiankuanleixing = 2 and danganhao = :v order by "
                    "id2",
                    {vehicle}, s.which);
                if (id2.isNull()) return none();
                return {qiankuan_zuofei(t, static_cast<long>(id2.toInt64()), s.kind == Kind::RestoreBorrow),
                        {}};
            }
            case Kind::Collect: {
                std::string text;
                const money_answer<voucher_stored> r = collect(t, s, text);
                return {r, std::to_string(r.payload.fapiaohao)};
            }
            case Kind::VoidVoucher:
            case Kind::RestoreVoucher: {
                const Value number = numbered(
                    "select fapiaohao from fapiaomingxi where danganhao = :v and caozuoyuan <> '系统生成' "
                    "order "
                    "by fapiaohao",
                    {vehicle}, s.which);
                if (number.isNull()) return none();
                return {voucher_set_void(t, number.toInt64(), s.kind == Kind::RestoreVoucher), {}};
            }
            case Kind::FeeBill:
                return {feeBill(t, s), {}};
            case Kind::YearlyPlan:
                return {yearlyPlan(t, s), {}};
            case Kind::YearlyCharge: {
                const money_answer<std::string> r = chargeYear(t, s);
                return {r, r.payload};
            }
            case Kind::VoidYearly:
            case Kind::RestoreYearly: {
                const Value id = planByAge("cheliang_feiyongleixing_guding_year");
                if (id.isNull()) return none();
                return {dues_plan_void(t, kYearlyDues, id.toInt64(), s.kind == Kind::RestoreYearly), {}};
            }
            case Kind::RenamePlate:
                // To a plate the vehicle never had, or now and then back to its first: rows another desk
                // stored meanwhile under that plate become the vehicle's again, with what they owe.
                if (!replay) {
                    const size_t dash = target.plate.find('-');
                    const int n = dash == std::string::npos ? 0 : std::stoi(target.plate.substr(dash + 1));
                    target.newPlate = std::string(kPlates[s.vehicle]);
                    if (n == 0 || s.amount != 0) target.newPlate += "-" + std::to_string(n + 1);
                }
                return {alterdesk_rename_plate(t, target.plate, target.newPlate), {}};
            case Kind::SaveLoan: {
                // 600 in two instalments of 300.
                vt::dw::DataStore loan("d_haikuanjihua_update"), instalments("d_haikuanjihua_mingxi_update");
                loan.setTransObject(t);
                instalments.setTransObject(t);
                loan.insertRow(0);
                loan.setItem(1, "danganhao", vehicle);
                loan.setItem(1, "chehao", plateValue);
                loan.setItem(1, "qiankuanxiangmu", Value("修车"));
                loan.setItem(1, "qishu", Value(2));
                loan.setItem(1, "zongqiankuan", Value(money("600")));
                loan.setItem(1, "bz_zuofei", Value(0));
                loan.setItem(1, "yihaiqiankuan", Value(money("0")));
                for (int k = 1; k <= 2; ++k) {
                    const long row = instalments.insertRow(0);
                    instalments.setItem(row, "danganhao", vehicle);
                    instalments.setItem(row, "chehao", plateValue);
                    instalments.setItem(row, "qihao", Value(k));
                    instalments.setItem(row, "jine", Value(money("300")));
                    instalments.setItem(row, "bz_zuofei", Value(0));
                    instalments.setItem(row, "bz_yihaikuan", Value(0));
                    instalments.setItem(row, "haikuanriqi", Value(""));
                }
                const money_answer<long> r = owner_loan_save(t, loan, instalments);
                return {r, std::to_string(r.payload)};
            }
            case Kind::RepayLoan: {
                // One instalment marked repaid, or its mark taken off, as the loan's list showed it.
                const Value loan =
                    numbered("select id from cheliang_haikuanjihua where danganhao = :v order by id",
                             {vehicle}, s.which);
                if (loan.isNull()) return none();
                vt::dw::DataStore marks("d_haikuanjihua_mingxi_haikuan");
                marks.setTransObject(t);
                const long rows = marks.retrieve({loan});
                t.rollback();
                if (rows < 1) return none();
                long row = 0;
                if (!replay) {
                    row = (s.month - 1) % rows + 1;
                    target.month = marks.getItem(row, "qihao").toInt64();
                    target.mark = marks.getItem(row, "bz_yihaikuan").toInt64() == 1 ? 0 : 1;
                } else {
                    for (long r = 1; r <= rows; ++r)
                        if (marks.getItem(r, "qihao").toInt64() == target.month) row = r;
                    if (row == 0) return none();
                }
                marks.setItem(row, "bz_yihaikuan", Value(target.mark));
                marks.setItem(row, "haikuanriqi", Value(target.mark == 1 ? "2026-04-06" : ""));
                return {owner_loan_repay(t, marks), {}};
            }
            case Kind::VoidLoan:
            case Kind::RestoreLoan: {
                const Value loan =
                    numbered("select id from cheliang_haikuanjihua where danganhao = :v order by id",
                             {vehicle}, s.which);
                if (loan.isNull()) return none();
                return {owner_loan_zuofei(t, static_cast<long>(loan.toInt64()), s.kind == Kind::RestoreLoan),
                        {}};
            }
            case Kind::StoreExpiry: {
                // A new affiliation handling of the plate the desk shows, due in a year of the step's. Every
                // handling is opened at one time, the replay's too: the latest is the one stored last.
                vt::dw::DataStore handling(kAffiliation.dataObject);
                handling.setTransObject(t);
                handling.insertRow(0);
                handling.setItem(1, "车牌号", plateValue);
                handling.setItem(1, "车主姓名", Value("张三"));
                handling.setItem(1, "新挂靠到期时间",
                                 Value(*vt::Date::make(kYear + 1 + s.amount, s.month, 28)));
                handling.setItem(1, "操作员", Value("李出纳"));
                handling.setItem(1, kAffiliation.timeColumn,
                                 Value(vt::DateTime(*vt::Date::make(kYear, 3, 1), *vt::Time::make(9, 0, 0))));
                const money_result r = expiry_save(t, kAffiliation, handling, 1, target.plate, "07");
                return {r, r.ok() ? handling.getItem(1, "编号").toString() : ""};
            }
            case Kind::CorrectExpiry: {
                // A stored handling of the vehicle, as its list showed it, given a new due date: half the
                // time its latest, whose correction writes the register.
                if (!replay) {
                    const Value number =
                        pick(t, "select 编号 from table_挂靠到期历史表 where 车牌号 = :p order by 编号 desc",
                             {plateValue}, s.which % 2 == 0 ? 0 : s.which);
                    if (number.isNull()) return none();
                    target.voucher = number.toString();
                }
                vt::dw::DataStore handling(kAffiliation.dataObject);
                handling.setTransObject(t);
                const long rows = handling.retrieve({Value(target.voucher)});
                t.rollback();
                if (rows < 1) return none();
                handling.setItem(1, "新挂靠到期时间",
                                 Value(*vt::Date::make(kYear + 4 + s.amount, s.month, 1)));
                return {expiry_save(t, kAffiliation, handling, 1, std::nullopt, "07"), {}};
            }
        }
        return none();
    }

    // The actions the desks ended, replayed in the order they ended them on empty books at one desk: each
    // must be told what its desk was told and store what it stored, and the books must end as the desks
    // left them. An action told the row changed stored nothing at its desk, whatever it would have done
    // alone: it is left out. A voucher number holds the time it was taken: the replay's own stands for the
    // desk's.
    std::string replayed(const std::vector<Ended>& ended) {
        const std::string live = books(db());
        resetAll();
        std::map<std::string, std::string> vouchers;  // a monthly payment's number at the desk, the replay's
        for (size_t k = 0; k < ended.size(); ++k) {
            const Ended& e = ended[k];
            if (e.told == "changed") continue;
            Target target = e.target;
            if (const auto at = vouchers.find(target.voucher); at != vouchers.end())
                target.voucher = at->second;
            const Outcome got = act(db(), e.step, target, true);
            const money_result end = money_commit(db(), got.result);
            std::string answer = told(end);
            std::string payload = end.ok() ? got.payload : "", stored = e.told == "done" ? e.payload : "";
            // A collection voucher whose list was read before another desk's voucher of the month is
            // refused by its save, which names the line already paid instead of the generation's text.
            if (e.step.kind == Kind::Collect && end.state == money_result::status::refused &&
                e.told.rfind("refused", 0) == 0)
                answer = e.told;
            // A handling's number holds the day it was stored on: the replay's own stands for the desk's.
            if (e.step.kind == Kind::Pay || e.step.kind == Kind::YearlyCharge ||
                e.step.kind == Kind::StoreExpiry) {
                if (end.ok() && e.step.kind != Kind::YearlyCharge) vouchers[stored] = payload;
                payload = payload.empty() ? "" : "a number";
                stored = stored.empty() ? "" : "a number";
            }
            if (answer != e.told || payload != stored)
                return "action " + std::to_string(k + 1) + " (round " + std::to_string(e.round + 1) + ", " +
                       describeDesk(e.step) + " on " + e.target.plate + " " + target.voucher + " " +
                       std::to_string(target.month) + " " + std::to_string(target.number) + " " +
                       std::to_string(target.rank) + ") was told " + e.told + " storing " + stored +
                       " at its desk, " + answer + " storing " + payload +
                       " after the actions ended before it";
        }
        const std::string serial = books(db());
        if (serial == live) return {};
        // The first rows that differ, either way.
        std::istringstream a(live), b(serial);
        std::vector<std::string> desks, one;
        for (std::string line; std::getline(a, line);) desks.push_back(line);
        for (std::string line; std::getline(b, line);) one.push_back(line);
        std::vector<std::string> onlyDesks, onlyOne;
        std::set_difference(desks.begin(), desks.end(), one.begin(), one.end(),
                            std::back_inserter(onlyDesks));
        std::set_difference(one.begin(), one.end(), desks.begin(), desks.end(), std::back_inserter(onlyOne));
        std::string out =
            "the books differ from the actions replayed one after the other; at the desks only:";
        for (size_t k = 0; k < onlyDesks.size() && k < 6; ++k) out += "\n      " + onlyDesks[k];
        out += "\n    replayed only:";
        for (size_t k = 0; k < onlyOne.size() && k < 6; ++k) out += "\n      " + onlyOne[k];
        return out;
    }

    // Runs `rounds` from empty books; answers the first round after which the books do not hold, and what;
    // at the end, what differs from the actions the desks ended replayed one after the other.
    Failure runDesks(const std::vector<Round>& rounds) {
        resetAll();
        std::vector<Ended> ended;
        std::mutex ending;
        for (size_t r = 0; r < rounds.size(); ++r) {
            const Round& round = rounds[r];
            std::latch start(static_cast<std::ptrdiff_t>(round.size()));
            std::vector<std::string> failures(round.size());
            std::vector<std::thread> threads;
            for (size_t d = 0; d < round.size(); ++d)
                threads.emplace_back([&, d, r] {
                    vt::Transaction& t = desks_[d];
                    const DeskStep& mine = round[d];
                    start.arrive_and_wait();
                    Target target;
                    bool noted = false;
                    tReadsInOrder = {
                        &ending, [&](const std::string& text) {
                            ended.push_back({mine.step, target, told(money_result::refused(text)), "", r});
                            noted = true;
                        }};
                    const Outcome got = act(t, mine.step, target, false);
                    tReadsInOrder = {};
                    if (mine.holdMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(mine.holdMs));
                    if (!mine.commit || noted) {
                        t.rollback();
                        return;
                    }
                    // One desk ends its unit of work at a time, so that the order they are noted in is the
                    // order the database ended them in.
                    const std::lock_guard<std::mutex> one(ending);
                    const money_result end = money_commit(t, got.result);
                    if (end.state == money_result::status::failed)
                        failures[d] = "desk " + std::to_string(d + 1) + " failed: " + end.error;
                    ended.push_back({mine.step, target, told(end), got.payload, r});
                });
            for (std::thread& t : threads) t.join();
            std::string wrong;
            for (const std::string& f : failures) wrong += f.empty() ? "" : f + "; ";
            wrong += vt::test::duesBooksBroken(db());
            if (!wrong.empty()) return std::make_pair(r, wrong);
        }
        if (rounds.empty()) return std::nullopt;
        if (std::string wrong = replayed(ended); !wrong.empty())
            return std::make_pair(rounds.size() - 1, wrong);
        return std::nullopt;
    }

    std::array<vt::Transaction, kDesks> desks_;
};

// The rules only the several desks run, now and then in place of a step of the others.
const Kind kDesksOnly[] = {Kind::RenamePlate, Kind::SaveLoan,      Kind::SaveLoan,     Kind::RepayLoan,
                           Kind::RepayLoan,   Kind::VoidLoan,      Kind::RestoreLoan,  Kind::StoreExpiry,
                           Kind::StoreExpiry, Kind::CorrectExpiry, Kind::CorrectExpiry};

Round randomRound(std::mt19937& random) {
    std::uniform_int_distribution<int> vehicle(0, kVehicles - 1), hold(0, 3), desks(3, 4), undo(0, 7);
    const int v = vehicle(random);
    Round round;
    const int n = desks(random);
    for (int d = 0; d < n; ++d) {
        Step step = randomStep(random);
        if (undo(random) < 2)
            step.kind = kDesksOnly[std::uniform_int_distribution<int>(0, std::size(kDesksOnly) - 1)(random)];
        // Mostly the round's vehicle, so that the desks meet on its plan and months.
        if (hold(random) > 0) step.vehicle = v;
        const int h = hold(random);
        round.push_back({step, h == 0 ? 0 : 5 * h * h, undo(random) != 0});
    }
    return round;
}

TEST_F(SeveralDesks, SeveralDesksAtOnceKeepTheBooksAsTheRulesSay) {
    const unsigned long seed = fromEnvironment("VANTOREL_DESKS_SEED", 20261228);
    const unsigned long total = fromEnvironment("VANTOREL_DESKS_ROUNDS", 480);
    constexpr size_t kRoundsPerRun = 40;
    std::cout << "several-desks seed " << seed << ", " << total << " rounds" << std::endl;
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    // An owner loan's repayment told the row changed shows the row-changed text itself, at whichever desk.
    vt::setDialogService(std::make_unique<vt::test::AnswerEveryDialog>());
    dialogs_ = nullptr;
    struct Scripted {
        vt::ScriptedDialogService*& dialogs;
        ~Scripted() { dialogs = &vt::test::scriptDialogs(); }
    } scripted{dialogs_};
    for (unsigned long done = 0; done < total; done += kRoundsPerRun) {
        std::vector<Round> rounds;
        for (size_t k = 0; k < kRoundsPerRun; ++k) rounds.push_back(randomRound(random));
        Failure failed = runDesks(rounds);
        if (!failed) continue;
        // The desks' interleaving may differ from run to run: a shorter sequence counts once it fails at all.
        shortestFailing(rounds, failed, [&](const std::vector<Round>& shorter) { return runDesks(shorter); });
        std::ostringstream sequence;
        for (size_t k = 0; k < rounds.size(); ++k) {
            sequence << "\n  round " << k + 1 << ":";
            for (size_t d = 0; d < rounds[k].size(); ++d)
                sequence << "\n    desk " << d + 1 << ": " << describeDesk(rounds[k][d].step) << ", held "
                         << rounds[k][d].holdMs << " ms, "
                         << (rounds[k][d].commit ? "committed" : "rolled back");
        }
        FAIL() << "seed " << seed << ": after round " << rounds.size() << ": " << failed->second
               << "\nthe shortest failing sequence:" << sequence.str();
    }
}

}  // namespace
