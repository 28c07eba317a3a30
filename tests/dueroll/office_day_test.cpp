// A clerk's office day on one database, on both back-ends, through the rules the desks' windows call: two
// vehicles registered, two fee bills, a collection over three months with part left owing, a collection
// for the second vehicle, the monthly accrual, a dues payment of the accrued month, a yearly charge, a
// borrowing and a back-payment, an owner loan with an instalment repaid, a plate change, then a void and a
// restore of each kind of document and plan. After every step every vehicle's 欠费总数 is what its records
// explain, to the cent.
#include <gtest/gtest.h>

#include "arrears_explained.h"
#include "charge_fixture.h"
#include "committed.h"
#include "dues_charge.h"
#include "dues_money.h"
#include "dues_payment.h"
#include "dwmodel/datastore.h"
#include "fee_bill_save.h"
#include "monthly_accrual.h"
#include "owner_loan.h"
#include "plate_rename.h"
#include "qiankuan_post.h"
#include "register_costbook.h"
#include "str_system.h"
#include "voucher_generate.h"
#include "voucher_save.h"
#include "voucher_void.h"
#include "yearly_dues.h"

namespace {

using vt::Value;

Value money(const char* text) {
    return Value(*vt::Decimal::parse(text));
}

class OfficeDay : public DuesTest {
  protected:
    void SetUp() override {
        DuesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_costbook();
        pinClocks(vt::ToDateTime(vt::ToDate("2026-04-06"), vt::ToTime("09:00:00")));
        str_sys.userid = "07";
    }
    // The next moment of the day: every save stands at its own second.
    void tick() {
        pinClocks(vt::ToDateTime(vt::ToDate("2026-04-06"), vt::ToTime("09:00:00")).addSeconds(++ticks_));
    }
    std::string arrears(int64_t vehicle) {
        Value v;
        db().selectInto("select 欠费总数 from table_车辆登记表 where id = :i", {Value(vehicle)}, {&v});
        return vt::String(v, "0.00");
    }
    void explained(const std::string& step) {
        SCOPED_TRACE(step);
        vt::test::expectArrearsExplained(db(), step);
    }

    // A fee bill of one line: what it carried, what was paid and the balance after it.
    void feeBill(const char* plate, const char* fee, const char* carried, const char* paid,
                 const char* balance) {
        tick();
        vt::dw::DataStore head("dw_car_feiyong_dengji_new_total"), lines("dw_car_feiyong_dengji_new_detail");
        head.setTransObject(db());
        lines.setTransObject(db());
        head.insertRow(0);
        head.setItem(1, "车牌号", Value(plate));
        head.setItem(1, "车主姓名", Value("张三"));
        head.setItem(1, "收费编号", Value("provisional"));
        const long row = lines.insertRow(0);
        lines.setItem(row, "费用名称", Value(fee));
        lines.setItem(row, "车牌号", Value(plate));
        lines.setItem(row, "应收欠款", money(carried));
        lines.setItem(row, "本次实收", money(paid));
        lines.setItem(row, "欠款余额", money(balance));
        ASSERT_TRUE(
            money_commit(db(), fee_bill_save(db(), head, lines, true, {.moves_arrears = true}, "ab")).ok())
            << db().SQLErrText;
    }

    // A collection voucher of fee kind `kind` over the months `first` to `last`, leaving `owing`; answers
    // its receipt number.
    int64_t collect(int64_t vehicle, const char* plate, long kind, const char* amount, int first, int last,
                    const char* owing) {
        tick();
        vt::dw::DataStore fees("d_shoukuan_luru"), lines("d_shoukuan_updata"), head("d_fapiaomingxi"),
            owed("d_qiankuanmingxi");
        for (vt::dw::DataStore* ds : {&fees, &lines, &head, &owed}) ds->setTransObject(db());
        const long r = fees.insertRow(0);
        fees.setItem(r, "id", Value(kind));
        fees.setItem(r, "jine", money(amount));
        fees.setItem(r, "date1", Value(vt::String(Value(*vt::Date::make(2026, first, 1)), "yyyy-mm")));
        fees.setItem(r, "date2", Value(vt::String(Value(*vt::Date::make(2026, last, 1)), "yyyy-mm")));
        fees.setItem(r, "fukuanleixing", Value(1));
        fees.setItem(r, "beizhu", Value("收款"));
        const voucher_generated g = voucher_generate(db(), fees,
                                                     {.plate = Value(plate),
                                                      .vehicle = Value(vehicle),
                                                      .owing = *vt::Decimal::parse(owing),
                                                      .collected = *vt::Date::make(2026, 4, 6),
                                                      .repayment = *vt::Date::make(2026, 6, 30),
                                                      .timeOfDay = *vt::Time::make(9, 0, 0),
                                                      .operatorName = "李出纳"},
                                                     lines, head, owed);
        EXPECT_TRUE(g.complete) << g.text;
        const money_answer<voucher_stored> saved = money_commit(db(), voucher_save(db(), head, lines, owed));
        EXPECT_TRUE(saved.ok()) << saved.error;
        return saved.payload.fapiaohao;
    }

    void accrue(int month) {
        vt::dw::DataStore receipts{"d_fapiaomingxi"}, lines{"d_shoukuan_updata"},
            arrearsRows{"d_qiankuanmingxi"}, log{"d_cheliang_gudingkoukuan"};
        accrual_buffers buffers{receipts, lines, arrearsRows, log};
        ASSERT_EQ(money_commit(db(), accrue_month(db(), kMonthlyPlan, 2026, month,
                                                  vt::DateTime(*vt::Date::make(2026, month, 5),
                                                               *vt::Time::make(8, 0, 0)),
                                                  buffers))
                      .state,
                  money_result::status::done);
    }

    std::optional<long> document(int64_t vehicle, const char* plate, const char* amount) {
        tick();
        vt::dw::DataStore buffer("d_qiankuanmingxi");
        buffer.insertRow(0);
        return committed(db(), qiankuan_post(db(), buffer,
                                             {.plate = Value(plate),
                                              .vehicle = Value(vehicle),
                                              .amount = *vt::Decimal::parse(amount),
                                              .remark = Value("补交"),
                                              .day = *vt::Date::make(2026, 4, 6),
                                              .timeOfDay = *vt::Time::make(9, 0, 0),
                                              .operatorName = "李出纳"}));
    }

    // Runs a rule inside a unit of work of its own, as its window does, and commits it.
    void commitOf(const money_result& r) {
        ASSERT_TRUE(r.ok()) << r.error;
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    }

    int ticks_ = 0;
};

TEST_F(OfficeDay, EveryVehiclesArrearsAreWhatItsRecordsExplainAfterEveryStep) {
    // Registration: a second vehicle beside the fixture's 粤A1.
    exec(
        "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) values ('0008', '粤B2', "
        "'李四', "
        "'正常')");
    int64_t second = 0;
    db().selectInto("select id from table_车辆登记表 where 车牌号码 = '粤B2'", {}, {&second});
    const int64_t first = vehicle_;
    explained("registration");

    // Two fee bills: 100 put on the account, then 60.50 of it paid.
    feeBill("粤A1", "管理费", "0", "0", "100");
    feeBill("粤A1", "服务费", "100", "60.50", "39.50");
    EXPECT_EQ(arrears(first), "39.50");
    explained("two fee bills");

    // A collection over three months with 50.25 left owing, and one for the second vehicle.
    const int64_t receipt = collect(first, "粤A1", 3, "300", 1, 3, "50.25");
    EXPECT_EQ(arrears(first), "89.75");
    explained("a collection over three months");
    const int64_t other = collect(second, "粤B2", 3, "100", 4, 4, "20");
    EXPECT_EQ(arrears(second), "20.00");
    explained("a collection of the second vehicle");

    // The monthly accrual of April over the plan of 100 a month, then April paid at the dues desk.
    const int64_t monthlyPlan = plan("粤A1", 2026, "1", 0, "100");
    accrue(4);
    EXPECT_EQ(arrears(first), "189.75");
    explained("the monthly accrual");
    tick();
    std::array<Value, 12> months;
    months[3] = money("100");
    ASSERT_EQ(
        money_commit(db(), dues_charge_months(
                               db(), kMonthlyDues,
                               {.plate = "粤A1", .owner = "张三", .userid = "07", .collector = "李出纳"},
                               Value(2026), months, true))
            .state,
        money_result::status::done);
    EXPECT_EQ(arrears(first), "89.75");
    explained("a dues payment of the accrued month");
    int64_t duesPayment = 0;
    db().selectInto("select max(id) from T_cheliang_guanlifei_jilubiao", {}, {&duesPayment});

    // A yearly charge: no accrual charged it, so the arrears stay.
    exec(
        "insert into cheliang_feiyongleixing_guding_year (danganhao, chehao, feiyongleixing, yearwhich, "
        "zongjine, yishoujine, bz_zuofei) values (:d, '粤A1', '1', 2026, 1200, 0, 0)",
        {Value(first)});
    int64_t yearlyPlan = 0;
    db().selectInto("select max(id) from cheliang_feiyongleixing_guding_year", {}, {&yearlyPlan});
    tick();
    ASSERT_EQ(
        money_commit(
            db(), dues_charge_year(db(), kYearlyDues,
                                   {.plate = "粤A1", .owner = "张三", .userid = "07", .collector = "李出纳"},
                                   Value(2026), money("600"), true))
            .state,
        money_result::status::done);
    EXPECT_EQ(arrears(first), "89.75");
    explained("a yearly charge");

    // A borrowing of the second vehicle's owner and a back-payment of the first.
    const std::optional<long> borrowing = document(second, "粤B2", "30");
    ASSERT_TRUE(borrowing);
    const std::optional<long> backPayment = document(first, "粤A1", "-19.75");
    ASSERT_TRUE(backPayment);
    EXPECT_EQ(arrears(first), "70.00");
    EXPECT_EQ(arrears(second), "50.00");
    explained("a borrowing and a back-payment");

    // An owner loan of 90 in three instalments, the first repaid: a debt of its own, not of the arrears.
    vt::dw::DataStore loan("d_haikuanjihua_update"), instalments("d_haikuanjihua_mingxi_update");
    loan.setTransObject(db());
    instalments.setTransObject(db());
    loan.insertRow(0);
    loan.setItem(1, "id", Value(1));
    loan.setItem(1, "danganhao", Value(first));
    loan.setItem(1, "zongqiankuan", money("90"));
    for (int i = 0; i < 3; ++i) {
        const long r = instalments.insertRow(0);
        instalments.setItem(r, "id", Value(1 + i));
        instalments.setItem(r, "qihao", Value(1 + i));
        instalments.setItem(r, "jine", money("30"));
    }
    const std::optional<long> loanId = committed(db(), owner_loan_save(db(), loan, instalments));
    ASSERT_TRUE(loanId) << db().SQLErrText;
    vt::dw::DataStore marks("d_haikuanjihua_mingxi_haikuan");
    marks.setTransObject(db());
    ASSERT_EQ(marks.retrieve({Value(*loanId)}), 3);
    marks.setItem(1, "bz_yihaikuan", Value(1));
    marks.setItem(1, "haikuanriqi", Value("2026-04-06"));
    const money_result repaid = money_commit(db(), owner_loan_repay(db(), marks));
    ASSERT_TRUE(repaid.ok()) << repaid.error;
    EXPECT_EQ(arrears(first), "70.00");
    explained("an owner loan and an instalment repaid");

    // A plate change: the ledgers and arrears rows follow the new plate.
    ASSERT_TRUE(alterdesk_rename_plate(db(), "粤A1", "粤A9").ok()) << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    explained("a plate change");

    // A void and a restore of each kind of document and plan.
    struct Step {
        const char* name;
        std::function<void(bool restore)> act;
    };
    int64_t accrualReceipt = 0;
    db().selectInto("select max(fapiaohao) from fapiaomingxi where rtrim(caozuoyuan) = '系统生成'", {},
                    {&accrualReceipt});
    const std::vector<Step> steps = {
        {"the collection voucher", [&](bool restore) { commitOf(voucher_set_void(db(), receipt, restore)); }},
        {"the second vehicle's voucher",
         [&](bool restore) { commitOf(voucher_set_void(db(), other, restore)); }},
        {"the accrual's receipt",
         [&](bool restore) { commitOf(voucher_set_void(db(), accrualReceipt, restore)); }},
        {"the dues payment",
         [&](bool restore) {
             EXPECT_EQ(
                 dues_payment_set_void(db(), kMonthlyDues, std::to_string(duesPayment), restore ? 0 : 1),
                 dues_void_result::Done);
         }},
        {"the monthly plan",
         [&](bool restore) { commitOf(dues_plan_void(db(), kMonthlyDues, monthlyPlan, restore)); }},
        {"the yearly plan",
         [&](bool restore) { commitOf(dues_plan_void(db(), kYearlyDues, yearlyPlan, restore)); }},
        {"the borrowing",
         [&](bool restore) {
             EXPECT_EQ(money_commit(db(), qiankuan_zuofei(db(), *borrowing, restore)).state,
                       money_result::status::done);
         }},
        {"the back-payment",
         [&](bool restore) {
             EXPECT_EQ(money_commit(db(), qiankuan_zuofei(db(), *backPayment, restore)).state,
                       money_result::status::done);
         }},
        {"the owner loan",
         [&](bool restore) {
             EXPECT_EQ(money_commit(db(), owner_loan_zuofei(db(), *loanId, restore)).state,
                       money_result::status::done);
         }},
    };
    const std::string before[2] = {arrears(first), arrears(second)};
    for (const Step& s : steps) {
        s.act(false);
        explained(std::string(s.name) + " voided");
        s.act(true);
        explained(std::string(s.name) + " restored");
        EXPECT_EQ(arrears(first), before[0]) << s.name;
        EXPECT_EQ(arrears(second), before[1]) << s.name;
    }
    // The dues payment voided, then its plan voided and restored: the payment stays void and owed.
    ASSERT_EQ(dues_payment_set_void(db(), kMonthlyDues, std::to_string(duesPayment), 1),
              dues_void_result::Done);
    commitOf(dues_plan_void(db(), kMonthlyDues, monthlyPlan, false));
    commitOf(dues_plan_void(db(), kMonthlyDues, monthlyPlan, true));
    EXPECT_EQ(arrears(first), "170.00");
    explained("a payment voided alone, then its plan voided and restored");
}

}  // namespace
