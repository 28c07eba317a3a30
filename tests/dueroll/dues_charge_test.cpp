// Charging the fixed monthly dues on both back-ends: the checks of a save in their order, every month or
// none posted on the one live service-fee plan row, one voucher per save that no other save shares, and
// the monthly charging window from the lookup to the receipt printed after the commit.
#include <gtest/gtest.h>

#include "charge_fixture.h"
#include "clerk_keys.h"
#include "dues_charge.h"
#include "f_num2rmb.h"
#include "main_menu_rows.h"
#include "row_guard.h"
#include "str_system.h"
#include "w_dueroll_add_shoufei_new.h"

namespace {

using vt::Value;
using Amounts = std::array<Value, 12>;

// The parse result is dereferenced without a check, so the text has to be a valid decimal literal.
// Going through Decimal keeps amounts such as 100.50 exact.
Value money(const char* text) {
    return Value(*vt::Decimal::parse(text));
}

// Gives a test two live plans of 2026 for one plate: fee type 1 (live_), the one the dues are
// posted on, and fee type 2 (other_), which must stay untouched. The clock is pinned because
// voucher numbers and payment times are taken from it: 2026-12-18 09:30:15 and user 07 give
// 2026121809301507.
class DuesCharge : public DuesTest {
  protected:
    void SetUp() override {
        DuesTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so this one has to
        // check for itself before it touches the database.
        if (IsSkipped() || HasFatalFailure()) return;
        pinClocks(vt::ToDateTime(vt::ToDate("2026-12-18"), vt::ToTime("09:30:15")));
        str_sys.userid = "07";
        live_ = plan("粤A1", 2026, "1", 0);
        other_ = plan("粤A1", 2026, "2", 0);
    }
    // Runs the whole save, checks and postings, and lets money_commit end the transaction. The
    // payload of a good answer is the voucher number. Passing listed as false stands for a window
    // whose plan list is empty.
    money_answer<std::string> charge(const Amounts& amounts, Value year = Value(2026),
                                     const char* plate = "粤A1", bool listed = true) {
        return money_commit(
            db(), dues_charge_months(db(), kMonthlyDues,
                                     {.plate = plate, .owner = "张三", .userid = "07", .collector = "李出纳"},
                                     year, amounts, listed));
    }
    // Months are given from 1 to 12 and stored from index 0. A month left out stays a null Value,
    // which means nothing was entered for it; that differs from an entered 0, which the save
    // refuses.
    static Amounts months(std::initializer_list<std::pair<int, const char*>> paid) {
        Amounts a;
        for (auto [m, amount] : paid) a[static_cast<size_t>(m - 1)] = money(amount);
        return a;
    }
    // Counts the payment rows of the whole table, not just those of one plate, so a 0 shows that
    // no payment was stored for anyone.
    int64_t payments() {
        int64_t n = 0;
        db().selectInto("select count(*) from T_cheliang_guanlifei_jilubiao", {}, {&n});
        return n;
    }
    int64_t live_ = 0, other_ = 0;
};

// Every case runs against the same plans, which works only because a refusal leaves the tables as
// they were. The message tells which check answered.
TEST_F(DuesCharge, ASaveIsRefusedBeforeAnythingIsWritten) {
    // Sets up the months that cannot take money: March has its 300 received, August is due 100
    // with 100 received, September is due -1 and October is due 0.
    exec(
        "update CHELIANG_feiyongleixing_guding set yuefen3yishou = 300, YUEFEN8 = 100, yuefen8yishou = 100, "
        "YUEFEN9 = -1, YUEFEN10 = 0 where id = :i",
        {Value(live_)});
    // 2025 gets a plan of fee type 2 only and 2024 a voided plan of fee type 1, so neither year
    // has a row that the service fee can be posted on.
    plan("粤A1", 2025, "2", 0);
    plan("粤A1", 2024, "1", 1);
    struct Case {
        const char* name;
        Amounts amounts;
        Value year;
        const char* plate;
        bool listed;
        const char* message;
    };
    const Value y(2026);
    // The last cases tell two refusals apart. October has 0 received against 0 due, so it counts
    // as paid. September is due -1, and 0 + 1 is more than that, so it counts as overpaid. In the
    // February case January's 300 just meets the due and passes, and 301 is the first amount too
    // high.
    const std::vector<Case> cases = {
        {"no plate", months({{1, "10"}}), y, "", true,
         " 车牌号码为空,请核实，请输入车牌号码后回车，查询车辆缴费计划后再缴纳费用!"},
        {"no year", months({{1, "10"}}), Value(), "粤A1", true,
         " 收费年不能为空，请输入收费年信息后再录入费用保存!"},
        {"no plan of the year", months({{1, "10"}}), Value(2027), "粤A1", true,
         "没有该年的服务费预缴记录,请核实!"},
        {"another fee type only", months({{1, "10"}}), Value(2025), "粤A1", true,
         "没有该年的服务费预缴记录,请核实!"},
        {"a voided plan only", months({{1, "10"}}), Value(2024), "粤A1", true,
         "没有该年的服务费预缴记录,请核实!"},
        {"empty plan list", months({{1, "10"}}), y, "粤A1", false, "没有该年的服务费预缴记录,不能缴费"},
        {"no amount", Amounts{}, y, "粤A1", true, "预缴记录必须大于0再保存,请核实!"},
        {"an amount of 0", months({{1, "10"}, {2, "0"}}), y, "粤A1", true, "预缴记录必须大于0再保存,请核实!"},
        {"a negative amount", months({{2, "-5"}}), y, "粤A1", true, "预缴记录必须大于0再保存,请核实!"},
        {"March paid, January not posted either", months({{1, "10"}, {3, "10"}}), y, "粤A1", true,
         "三月费用已交,不用缴费"},
        {"August paid", months({{8, "10"}}), y, "粤A1", true, "八月月费用已交,不用缴费"},
        {"one yuan beyond the due", months({{1, "300"}, {2, "301"}}), y, "粤A1", true,
         "二月缴款和已经缴款金额合计超过了应缴款金额,请重新输入本次缴款金额"},
        {"a month not due for the accrual", months({{9, "1"}}), y, "粤A1", true,
         "九月缴款和已经缴款金额合计超过了应缴款金额,请重新输入本次缴款金额"},
        {"a month due nothing", months({{10, "1"}}), y, "粤A1", true, "十月费用已交,不用缴费"},
    };
    for (const Case& c : cases) {
        const money_answer<std::string> r = charge(c.amounts, c.year, c.plate, c.listed);
        EXPECT_EQ(r.state, money_result::status::refused) << c.name;
        EXPECT_EQ(dues_charge_text(r), c.message) << c.name;
    }
    // Checked once after the loop, so it covers all the cases together. January and February are
    // read back because several cases pair a valid January amount with a bad later month, and a
    // save that posted month by month would leave January's 10 behind.
    EXPECT_EQ(payments(), 0);
    EXPECT_EQ(received(live_, 1), "0.00");
    EXPECT_EQ(received(live_, 2), "0.00");
}

// The amounts reach both ends of the range: 0.01 is a single cent, and 300 fills February to
// exactly its due. The plan of fee type 2 for the same plate and year must not move.
TEST_F(DuesCharge, EveryMonthIsPostedUnderOneVoucherOnTheLiveServiceFeePlan) {
    const money_answer<std::string> r = charge(months({{1, "100.50"}, {2, "300"}, {5, "0.01"}}));
    ASSERT_TRUE(r.ok()) << dues_charge_text(r) << r.error;
    EXPECT_EQ(dues_charge_text(r), "缴费成功!");
    EXPECT_EQ(r.payload, "2026121809301507");
    EXPECT_EQ((std::vector<std::string>{received(live_, 1), received(live_, 2), received(live_, 5),
                                        received(other_, 1)}),
              (std::vector<std::string>{"100.50", "300.00", "0.01", "0.00"}));
    std::vector<std::string> rows;
    // Ordering by id returns the payments in the order they were inserted, so the comparison below
    // also fixes the posting order.
    auto c = db().declareCursor(
        "select chezhu, chepaiNO, jiaokuanyear, jiaokuanyue, jiankuanjine, shoukuantime, shoukuanren, "
        "beizhu, "
        "autoid, bz_ZUOFEI, bz_print, bz_delete from T_cheliang_guanlifei_jilubiao order by id");
    ASSERT_EQ(c->open(), 0);
    Value v[12];
    while (c->fetch({&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11]}) ==
           0) {
        std::string row;
        // The amount and the time are formatted explicitly, so the expected text does not depend
        // on how a back-end's decimal or timestamp prints by default.
        for (int i = 0; i < 12; ++i)
            row += (i == 4   ? vt::String(v[i], "0.00")
                    : i == 5 ? vt::String(v[i], "yyyy-mm-dd hh:mm:ss")
                             : v[i].toString()) +
                   "|";
        rows.push_back(row);
    }
    c->close();
    EXPECT_EQ(
        rows,
        (std::vector<std::string>{
            "张三|粤A1|2026|1|100.50|2026-12-18 09:30:15|李出纳|收取2026年1月服务费|2026121809301507|0|0|0|",
            "张三|粤A1|2026|2|300.00|2026-12-18 09:30:15|李出纳|收取2026年2月服务费|2026121809301507|0|0|0|",
            "张三|粤A1|2026|5|0.01|2026-12-18 09:30:15|李出纳|收取2026年5月服务费|2026121809301507|0|0|0|",
        }));
}

// The clock stands still, so all three saves start from second 15. The voucher's second is moved
// on until the number is free: 15, then 16, then 17. January is charged twice, which is allowed
// while the sum stays within the due: 10 + 10 = 20.
TEST_F(DuesCharge, TwoSavesInOneSecondNeverShareAVoucher) {
    const money_answer<std::string> first = charge(months({{1, "10"}}));
    const money_answer<std::string> second = charge(months({{1, "10"}}));
    const money_answer<std::string> third = charge(months({{2, "10"}}));
    EXPECT_EQ(first.payload, "2026121809301507");
    EXPECT_EQ(second.payload, "2026121809301607");
    EXPECT_EQ(third.payload, "2026121809301707");
    EXPECT_EQ(received(live_, 1), "20.00");
}

// SetUp has already made one live plan of fee type 1 for 2026, and this adds a second. The save
// cannot tell which row to post on, so it ends as failed, not refused, and stores nothing.
TEST_F(DuesCharge, TwoLiveServiceFeePlansOfTheYearFailTheSave) {
    plan("粤A1", 2026, "1", 0);
    const money_answer<std::string> r = charge(months({{1, "10"}}));
    EXPECT_EQ(r.state, money_result::status::failed);
    EXPECT_EQ(dues_charge_text(r), "缴费失败!");
    EXPECT_EQ(payments(), 0);
}

// Calls the booking step directly with a plan id read earlier, which puts the voiding between the
// read and the write. Both amounts fit within the dues, so the void flag alone stops them, and the
// answer is that the row changed.
TEST_F(DuesCharge, APlanVoidedAfterItWasReadTakesNoMoney) {
    exec("update CHELIANG_feiyongleixing_guding set bz_zuofei = 1 where id = :i", {Value(live_)});
    const money_answer<std::string> r =
        money_commit(db(), dues_charge_book(db(), kMonthlyDues,
                                            {.plate = "粤A1",
                                             .owner = "张三",
                                             .year = 2026,
                                             .postings = {{1, vt::Decimal(10)}, {2, vt::Decimal(20)}},
                                             .userid = "07",
                                             .collector = "李出纳"},
                                            Value(live_)));
    EXPECT_EQ(r.state, money_result::status::changed);
    EXPECT_EQ(dues_charge_text(r), kRowChangedText);
    EXPECT_EQ(payments(), 0);
    EXPECT_EQ(received(live_, 1), "0.00");
    EXPECT_EQ(received(live_, 2), "0.00");
}

// Adds what the window looks up. Fee types 1 and 3 are the only fixed ones, so the type 2 plan has
// no fee type behind it and type 3 has no plan. January has 200 of its 300 received, which leaves
// 100 in arrears.
class DuesChargeWindow : public DuesCharge {
  protected:
    void SetUp() override {
        DuesCharge::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        vt::globals().set("gs_tishi", Value("提示"));
        exec("delete from cheliang_feiyongleixing");
        exec(
            "insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, bz_guding) values (1, "
            "'管理费', 1, 1)");
        exec(
            "insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, bz_guding) values (3, "
            "'停车费', 3, 1)");
        exec("update CHELIANG_feiyongleixing_guding set yuefen1yishou = 200 where id = :i", {Value(live_)});
    }
    using W = w_dueroll_add_shoufei_new;
    // The Enter at the end is what starts the lookup; typing alone does not.
    static void enter(vt::SingleLineEdit* box, const char* text) { vt::test::typeOverAndEnter(box, text); }
};

// Assertions inside the lambda return from the lambda only, so the receipt and database checks
// after the window still run when one of them fails.
TEST_F(DuesChargeWindow, APlateLoadsThePlanAndTheSavePrintsAfterTheCommit) {
    withWindow<W>("w_dueroll_add_shoufei_new", [&](W& w) {
        EXPECT_EQ(w.title(), " 收取车辆每月管理费");
        EXPECT_EQ(w.dw_1->rowCount(), 1);
        EXPECT_EQ(w.dw_2->rowCount(), 1);
        EXPECT_EQ(w.dw_luru->rowCount(), 0);

        enter(w.sle_chehao, "粤A1");
        EXPECT_EQ(w.dw_1->getItem(1, "车牌号码").toString(), "粤A1");
        // The plate's plan rows, then the placeholder of the fee type fetched after the live one.
        ASSERT_EQ(w.dw_luru->rowCount(), 3);
        // The arrears are the due less what was received: 300 - 200 = 100.00.
        EXPECT_EQ(vt::String(w.dw_luru->getItem(1, "yuefen1qiankuan"), "0.00"), "100.00");
        EXPECT_EQ(w.dw_luru->getItem(3, "feiyongleixing").toString(), "停车费");
        EXPECT_EQ(vt::String(w.dw_luru->getItem(3, "yuefen12"), "0.00"), "1.00");
        screenshot(w);

        // The year picked last, still in its editor, is the year charged.
        EXPECT_EQ(vt::test::typeIntoCell(w.dw_2, 1, "mouth1", "100"), 1);
        EXPECT_EQ(vt::test::typeIntoCell(w.dw_2, 1, "mouth2", "50.50"), 1);
        vt::test::focusCell(w.dw_2, 1, "whichyear");
        ASSERT_TRUE(vt::test::pick("2026"));
        // Both answers have to be queued before the click, because the click runs through both
        // boxes: the success message first, then the print question, where 1 means yes.
        dialogs_->answerMessageBox(1);
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_2);
        // Guards the index on the next line: the size is unsigned, so subtracting 2 from a shorter
        // list would wrap round.
        ASSERT_GE(shown().size(), 2u) << lastMessage();
        EXPECT_EQ(shown()[shown().size() - 2].text, "缴费成功!");
        EXPECT_EQ(lastMessage(), "你确定要打印吗?");
        // After the save the entry row is cleared and the plan list read again, so January now
        // shows 200 + 100 = 300.00.
        EXPECT_TRUE(w.dw_2->getItem(1, "whichyear").isNull());
        EXPECT_EQ(vt::String(w.dw_luru->getItem(1, "yuefen1yishou"), "0.00"), "300.00");
    });
    EXPECT_EQ(g_dues_receipt.shown, 1);
    EXPECT_EQ(g_dues_receipt.lines, (std::vector<std::string>{"收取2026年1月服务费", "收取2026年2月服务费"}));
    // The receipt carries the total of the voucher, 100 + 50.50.
    EXPECT_EQ(g_dues_receipt.figures, "150.50");
    EXPECT_EQ(g_dues_receipt.words, f_num2rmb(money("150.50")));
    EXPECT_EQ(g_dues_receipt.date, "2026年12月18日");
    EXPECT_EQ(g_dues_receipt.number, "2026121809301507");
    EXPECT_EQ(g_dues_receipt.owner, "张三");
    // Both payment rows of the voucher are marked as printed, not just the first.
    int64_t printed = 0;
    db().selectInto("select count(*) from T_cheliang_guanlifei_jilubiao where bz_print = '1'", {},
                    {&printed});
    EXPECT_EQ(printed, 2);
}

// The second answer, 2, declines the print. The payment is committed before that question is
// asked, so the December row is there all the same, with its print flag still 0.
TEST_F(DuesChargeWindow, DecliningThePrintLeavesTheVoucherUnprinted) {
    withWindow<W>("w_dueroll_add_shoufei_new", [&](W& w) {
        enter(w.sle_chehao, "粤A1");
        EXPECT_EQ(vt::test::typeIntoCell(w.dw_2, 1, "whichyear", "2026"), 1);
        EXPECT_EQ(vt::test::typeIntoCell(w.dw_2, 1, "mouht12", "30"), 1);
        dialogs_->answerMessageBox(1);
        dialogs_->answerMessageBox(2);
        vt::test::clickButton(w.cb_2);
    });
    EXPECT_EQ(g_dues_receipt.shown, 0);
    int64_t unprinted = 0;
    db().selectInto(
        "select count(*) from T_cheliang_guanlifei_jilubiao where bz_print = '0' and jiaokuanyue = 12", {},
        {&unprinted});
    EXPECT_EQ(unprinted, 1);
}

// With every plan voided, the list holds one row for fee type 1 and one for type 3. The id of such
// a row is the fee type's own, and its received amounts are null. The vehicle is found here by its
// register number.
TEST_F(DuesChargeWindow, AVehicleWithoutALivePlanShowsOnePlaceholderPerFixedFeeType) {
    exec("update CHELIANG_feiyongleixing_guding set bz_zuofei = 1");
    withWindow<W>("w_dueroll_add_shoufei_new", [&](W& w) {
        enter(w.sle_id, "0007");
        EXPECT_EQ(w.dw_1->getItem(1, "车牌号码").toString(), "粤A1");
        ASSERT_EQ(w.dw_luru->rowCount(), 2);
        EXPECT_EQ(w.dw_luru->getItem(1, "id").toInt64(), 1);
        EXPECT_EQ(w.dw_luru->getItem(1, "feiyongleixing").toString(), "管理费");
        EXPECT_TRUE(w.dw_luru->getItem(1, "yuefen1yishou").isNull());
        // Any key empties the panel; the list stays.
        vt::test::reach(w.sle_chehao);
        vt::test::press(Qt::Key_A);
        EXPECT_TRUE(w.dw_1->getItem(1, "车牌号码").isNull());
        EXPECT_EQ(w.dw_luru->rowCount(), 2);
        EXPECT_EQ(vt::test::typeIntoCell(w.dw_2, 1, "whichyear", "2026"), 1);
        EXPECT_EQ(vt::test::typeIntoCell(w.dw_2, 1, "mouth1", "10"), 1);
        // The list still has rows, but the plate in the panel is gone, and the plate is checked
        // before the plan, so that message is the one shown.
        EXPECT_EQ(says([&] { vt::test::clickButton(w.cb_2); }),
                  " 车牌号码为空,请核实，请输入车牌号码后回车，查询车辆缴费计划后再缴纳费用!");
    });
}

// The lookup itself writes: it voids plan rows whose fee type is no longer fixed. The later save
// then finds no live plan of the year.
TEST_F(DuesChargeWindow, APlanWhoseFeeTypeIsNoLongerFixedIsVoidedAtTheLookupAndNotCharged) {
    exec("update cheliang_feiyongleixing set bz_guding = 0 where id = 1");
    withWindow<W>("w_dueroll_add_shoufei_new", [&](W& w) {
        enter(w.sle_chehao, "粤A1");
        // Both plan rows are void now (fee type 2 is gone), so only the placeholder of fee type 3 shows.
        ASSERT_EQ(w.dw_luru->rowCount(), 1);
        EXPECT_EQ(w.dw_luru->getItem(1, "feiyongleixing").toString(), "停车费");
        EXPECT_EQ(vt::test::typeIntoCell(w.dw_2, 1, "whichyear", "2026"), 1);
        EXPECT_EQ(vt::test::typeIntoCell(w.dw_2, 1, "mouth2", "10"), 1);
        EXPECT_EQ(says([&] { vt::test::clickButton(w.cb_2); }), "没有该年的服务费预缴记录,请核实!");
    });
    // Read from the table and not from the window, to show that the voiding was stored. It counts
    // both the type 1 and the type 2 plan.
    int64_t voided = 0;
    db().selectInto("select count(*) from CHELIANG_feiyongleixing_guding where bz_zuofei = 1", {}, {&voided});
    EXPECT_EQ(voided, 2);
    EXPECT_EQ(received(live_, 2), "0.00");
    EXPECT_EQ(payments(), 0);
}

// Needs no plans or pinned clock, so it runs on the plain DuesTest fixture.
TEST_F(DuesTest, TheMainMenuOpensTheChargingVoidingAndReprintWindows) {
    expectMainMenuOpens({"w_dueroll_add_shoufei_new", "w_dueroll_add_shoufei", "w_dueroll_add_shoufei_zuofei",
                         "w_dueroll_print"});
}

}  // namespace
