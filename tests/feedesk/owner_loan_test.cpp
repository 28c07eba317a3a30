// Owner loans on both back-ends: the repayment plan that always sums to the loan, the loan and its
// instalments stored together under their final numbers, and the registration and query windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "clerk_keys.h"
#include "committed.h"
#include "desk_fixture.h"
#include "dwmodel/datastore.h"
#include "host_globals.h"
#include "list_frame.h"
#include "main_menu_rows.h"
#include "owner_loan.h"
#include "plate_typed_over.h"
#include "register_feedesk.h"
#include "row_guard.h"
#include "schema/schema.h"
#include "w_haikuanjihua_add.h"
#include "w_haikuanjihua_chaxun.h"
#include "w_haikuanjihua_haikuan_add.h"
#include "w_huankuanjihua_zuofei.h"
#include "window_fixture.h"

namespace {

using vt::Value;

// Checks owner loans from the plan's arithmetic up to the windows that register, repay, void and
// list them. The plan tests need no database; the others share a fixture whose highest loan is 41
// and highest instalment 230, so a newly saved loan is expected as 42 with instalments from 231.
// In the registration window the order is fixed: find the vehicle, make the plan with cb_1, make
// the voucher with cb_2, then save. Several tests put a fault, a missing table or a second
// connection before a write, then read the tables to see that loan and instalments were stored or
// refused together.
vt::Decimal money(const char* text) {
    return *vt::Decimal::parse(text);
}

// Writes a plan as number:amount@date entries joined by commas, so that one string comparison
// covers the count, order, amounts and dates, and a mismatch prints the whole plan.
std::string planText(const std::vector<owner_loan_instalment>& plan) {
    std::string out;
    for (const owner_loan_instalment& line : plan)
        out += (out.empty() ? "" : ", ") + std::to_string(line.qihao) + ":" +
               vt::String(Value(line.jine), "0.00") + "@" + vt::String(Value(line.date), "yyyy-mm-dd");
    return out;
}

TEST(OwnerLoanPlan, SharesAreCutAtTheCentAndTheLastTakesTheRest) {
    struct Case {
        const char* name;
        const char* total;
        long count;
        const char* first;
        long interval;
        const char* plan;
    };
    // 10000 in three gives 3333.33 twice, and the last takes 10000 - 6666.66 = 3333.34. Dates are
    // reckoned from the first one, not from the one before: 31 January gives 28 February and then
    // 31 March, where chaining would stay on the 28th. 40000 months are 3333 years and 4 months,
    // which leads from 2026-01 to 5359-05; a signed 16-bit offset ends at 32767.
    const Case cases[] = {
        {"three thirds", "10000", 3, "2026-01-15", 1,
         "1:3333.33@2026-01-15, 2:3333.33@2026-02-15, 3:3333.34@2026-03-15"},
        {"one instalment keeps the cents", "100.50", 1, "2026-05-02", 1, "1:100.50@2026-05-02"},
        {"quarterly across the year", "0.10", 3, "2026-11-10", 3,
         "1:0.03@2026-11-10, 2:0.03@2027-02-10, 3:0.04@2027-05-10"},
        {"month ends stay at month end", "90", 3, "2026-01-31", 1,
         "1:30.00@2026-01-31, 2:30.00@2026-02-28, 3:30.00@2026-03-31"},
        {"offsets past 16 bits do not wrap", "2", 2, "2026-01-15", 40000,
         "1:1.00@2026-01-15, 2:1.00@5359-05-15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(planText(owner_loan_plan(money(c.total), c.count, vt::ToDate(c.first), c.interval)),
                  c.plan);
    }
    // The even split, where no cent is left over: 12 shares of exactly 1000, with the last one no
    // different.
    vt::Decimal sum;
    for (const owner_loan_instalment& line :
         owner_loan_plan(money("12000"), 12, vt::ToDate("2026-01-15"), 1)) {
        EXPECT_EQ(line.jine, money("1000"));
        sum = sum + line.jine;
    }
    EXPECT_EQ(sum, money("12000"));
}

// Two vehicles; 湘A00001 has loan 41 (instalments up to 230), and a voided loan 40.
class OwnerLoan : public DeskWindowTest {
  protected:
    void SetUp() override {
        DeskWindowTest::SetUp();
        // The inserts below need a working connection, so a skip or failure in the base SetUp
        // stops here.
        if (IsSkipped() || HasFatalFailure()) return;
        // The two phone numbers come back later as tele and mobil of the stored instalments; the
        // second vehicle has none and no loan.
        store(
            "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 联系电话, 电话号码2) values ('11', "
            "'湘A00001', '张三', '0731-1', '139')");
        store(
            "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名) values ('12', '湘B00002', '李四')");
        // The database assigns the vehicle's id, so it is looked up; the loans refer to it through
        // danganhao, not through 登记编号, which is 11.
        a_ = vehicle("湘A00001");
        const std::string a = std::to_string(a_);
        // The 300 repaid matches instalment 229 below, the one marked repaid; 230 is the 300 still
        // owed.
        store(
            "insert into cheliang_haikuanjihua (id, danganhao, chehao, qiankuanxiangmu, qishu, zongqiankuan, "
            "lururiqi, bz_zuofei, yihaiqiankuan) values (41, " +
            a +
            ", '湘A00001', '修车', 2, 600, "
            "'2026-01-05', 0, 300)");
        store(
            "insert into cheliang_haikuanjihua (id, danganhao, chehao, qiankuanxiangmu, qishu, zongqiankuan, "
            "lururiqi, bz_zuofei, yihaiqiankuan) values (40, " +
            a +
            ", '湘A00001', '作废的', 1, 50, "
            "'2026-02-05', 1, 0)");
        store(
            "insert into cheliang_haikuanjihua_mingxi (id, parentid, qihao, jine, bz_zuofei, bz_yihaikuan, "
            "haikuanriqi) values (229, 41, 1, 300, 0, 1, '2026-02-05')");
        store(
            "insert into cheliang_haikuanjihua_mingxi (id, parentid, qihao, jine, bz_zuofei, bz_yihaikuan, "
            "haikuanriqi) values (230, 41, 2, 300, 0, 0, '')");
        // A void third instalment on a loan of two. A list or total that ignored bz_zuofei would
        // show a third row or be off by 1.
        store(
            "insert into cheliang_haikuanjihua_mingxi (id, parentid, qihao, jine, bz_zuofei, bz_yihaikuan, "
            "haikuanriqi) values (228, 41, 3, 1, 1, 0, '')");
        vt::declareHostGlobals();
        // The clerk's name, which the registration test expects back as caozuoyuan of the stored
        // loan.
        vt::globals().set("ls_czymc", Value("王五"));
        register_feedesk();
    }

    int a_ = 0;
};

TEST_F(OwnerLoan, TheLoanAndItsInstalmentsAreStoredTogetherUnderTheirFinalNumbers) {
    // Loan and instalments are filled in memory without a window, so this tests owner_loan_save on
    // its own.
    vt::dw::DataStore loan("d_haikuanjihua_update"), lines("d_haikuanjihua_mingxi_update");
    loan.setTransObject(db());
    lines.setTransObject(db());
    loan.insertRow(0);
    loan.setItem(1, "id", Value(1));  // provisional numbers, taken by others meanwhile
    loan.setItem(1, "danganhao", Value(a_));
    loan.setItem(1, "zongqiankuan", Value(money("90")));
    for (int i = 0; i < 3; ++i) {
        const long r = lines.insertRow(0);
        // Ids 1 to 3 are as provisional as the loan's, and parentid is not set at all: the save
        // has to supply both.
        lines.setItem(r, "id", Value(1 + i));
        lines.setItem(r, "qihao", Value(1 + i));
        lines.setItem(r, "jine", Value(money("30")));
    }
    // The save gives the loan 41 + 1 = 42, and the instalments follow 230 as 231 to 233, all
    // pointing to 42 in place of the numbers typed above.
    EXPECT_EQ(committed(db(), owner_loan_save(db(), loan, lines)).value_or(0), 42);
    EXPECT_EQ(
        rows("select id, parentid, qihao from cheliang_haikuanjihua_mingxi where parentid = 42 order by id"),
        "231 42 1\n232 42 2\n233 42 3");

    // Instalments the database refuses take the loan back with them.
    loan.reset();
    lines.reset();
    loan.insertRow(0);
    loan.setItem(1, "danganhao", Value(a_));
    lines.insertRow(0);
    // With the table gone the loan itself can still be written but its instalment cannot, which is
    // the case where half a loan could remain.
    store("drop table cheliang_haikuanjihua_mingxi");
    EXPECT_FALSE(committed(db(), owner_loan_save(db(), loan, lines)));
    // Loans 40, 41 and the 42 stored above; the refused one is not among them.
    EXPECT_EQ(rows("select count(*) from cheliang_haikuanjihua"), "3");
}

// A duplicate key met once at any write of the loan fails it with nothing stored; the next save stores
// the loan once with all its instalments.
TEST_F(OwnerLoan, ADuplicateKeyAtAnyWriteStoresNoHalfLoan) {
    // Fills one loan and three instalments, four rows to write in all. The loan has a provisional
    // id that the fixture's numbering is past.
    auto fill = [&](vt::dw::DataStore& loan, vt::dw::DataStore& lines) {
        loan.setTransObject(db());
        lines.setTransObject(db());
        loan.insertRow(0);
        loan.setItem(1, "id", Value(1));
        loan.setItem(1, "danganhao", Value(a_));
        loan.setItem(1, "zongqiankuan", Value(money("90")));
        for (int i = 0; i < 3; ++i) {
            const long r = lines.insertRow(0);
            lines.setItem(r, "id", Value(1 + i));
            lines.setItem(r, "qihao", Value(1 + i));
            lines.setItem(r, "jine", Value(money("30")));
        }
    };
    // Position 0 hits the loan row, 1 to 3 hit the instalments, so the save is interrupted before,
    // between and at its last write.
    for (int at = 0; at < 4; ++at) {
        SCOPED_TRACE("duplicate at write " + std::to_string(at + 1));
        vt::dw::DataStore loan("d_haikuanjihua_update"), lines("d_haikuanjihua_mingxi_update");
        fill(loan, lines);
        int write = 0;
        // The counter moves on at each write, so the fault strikes once, at the chosen position,
        // and the other writes pass.
        db().setWriteFault([&](std::string_view) { return write++ == at ? 2627L : 0L; });
        EXPECT_FALSE(committed(db(), owner_loan_save(db(), loan, lines)));
        db().setWriteFault(nullptr);
        // The two loans and three instalments of the fixture, and nothing of the failed save.
        EXPECT_EQ(rows("select count(*) from cheliang_haikuanjihua") + "|" +
                      rows("select count(*) from cheliang_haikuanjihua_mingxi"),
                  "2|3");
        // The same stores are saved again without being refilled, so the failed attempt must have
        // left their rows still waiting to be inserted. The number is 42 again because nothing was
        // stored under it.
        EXPECT_EQ(committed(db(), owner_loan_save(db(), loan, lines)).value_or(0), 42);
        EXPECT_EQ(rows("select count(*) from cheliang_haikuanjihua_mingxi where parentid = 42"), "3");
        // Takes the loan out again so that the next position starts from the same tables and can
        // expect 42 as well.
        store("delete from cheliang_haikuanjihua_mingxi where parentid = 42");
        store("delete from cheliang_haikuanjihua where id = 42");
    }
}

TEST_F(OwnerLoan, TheRegistrationWindowPlansChecksAndSaves) {
    whileOpen<w_haikuanjihua_add>("w_haikuanjihua_add", [this](w_haikuanjihua_add& w) {
        EXPECT_FALSE(w.cb_save->enabled());
        // The starting texts of the three boxes, joined so that one comparison covers them.
        EXPECT_EQ(w.sle_qishu->text() + w.sle_jiange->text() + w.sle_zongqiankuan->text(), "110");
        // Without a vehicle the plan is refused before any of the other boxes is looked at.
        EXPECT_EQ(click(w.cb_1).text, "请输入车号或车辆档案号!");
        vt::test::typeOverAndEnter(w.sle_chehao, "湘A00001");
        EXPECT_EQ(column(w.dw_list, "id"), "41");  // the voided loan is not listed
        // The first picker becomes the loan's entry date (lururiqi), the second the due date of
        // the first instalment; both are read back from the tables at the end.
        vt::test::typeIntoPicker(w.uo_1, "20260301");
        vt::test::typeIntoPicker(w.uo_2, "20260430");
        struct Refusal {
            const char* item;
            const char* total;
            const char* qishu;
            const char* jiange;
            const char* text;
        };
        // In each row the boxes checked earlier hold good values, so the message belongs to one
        // check. 4294967298 is 2^32 + 2 and would wrap to 2, 4294967297 would wrap to 1. In the
        // last row the count and the interval are each accepted alone, but 998 steps of 100 months
        // are over 8316 years and pass the end of 9999.
        const Refusal refusals[] = {
            {"", "100", "1", "1", "请输入欠费项目!"},
            {"借款", "abc", "1", "1", "请输入总欠款!"},
            {"借款", "0", "1", "1", "请输入总欠款!"},
            {"借款", "100", "", "1", "请输入期数!"},
            {"借款", "100", "-2", "1", "请输入正确的期数,必需大于0!"},
            {"借款", "100", "2", "", "请输入正确的间隔月份,必需大于0!"},
            // a count or an interval no plan holds, also where a 32-bit reading would wrap it small
            {"借款", "100", "1000", "1", "请输入正确的期数,不能大于999!"},
            {"借款", "100", "4294967298", "1", "请输入正确的期数,不能大于999!"},
            {"借款", "100", "3", "4294967297", "请输入正确的间隔月份,最后一期还款日期不能晚于9999-12-31!"},
            {"借款", "100", "999", "100", "请输入正确的间隔月份,最后一期还款日期不能晚于9999-12-31!"},
        };
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(r.text);
            vt::test::typeOver(w.sle_qiankuanxiangmu, r.item);
            vt::test::typeOver(w.sle_zongqiankuan, r.total);
            vt::test::typeOver(w.sle_qishu, r.qishu);
            vt::test::typeOver(w.sle_jiange, r.jiange);
            EXPECT_EQ(click(w.cb_1).text, r.text);
            // A refused plan must leave no rows behind, or the voucher could be made from them.
            EXPECT_EQ(w.dw_haikuanjihua_mingxi_luru->rowCount(), 0);
        }
        vt::test::typeOver(w.sle_qiankuanxiangmu, "借款");
        vt::test::typeOver(w.sle_zongqiankuan, "10000");
        vt::test::typeOver(w.sle_qishu, "3");
        vt::test::typeOver(w.sle_jiange, "1");
        // The voucher is made from the plan's rows, so with valid boxes but no plan it is still
        // refused.
        EXPECT_EQ(click(w.cb_2).text, "请先进行[生成计划]，然后录入每期还款金额!");
        click(w.cb_1, {});
        EXPECT_EQ(column(w.dw_haikuanjihua_mingxi_luru, "jine"), "3333.33,3333.33,3333.34");
        // One month after 2026-04-30 is 2026-05-30: the day of the first date is kept, and not
        // moved to the end of May.
        EXPECT_EQ(vt::String(w.dw_haikuanjihua_mingxi_luru->getItem(2, "jihuahaikuanriqi"), "yyyy-mm-dd"),
                  "2026-05-30");
        EXPECT_EQ(column(w.dw_haikuanjihua_mingxi_luru, "chezhuname"), "张三,张三,张三");

        // The voucher's checks, in order.
        vt::test::typeOver(w.sle_qishu, "4");
        // The count is compared with the rows planned, 4 against 3. Typing it over does not remove
        // the plan, so putting 3 back is enough to go on.
        EXPECT_EQ(click(w.cb_2).text, "[生成计划]期数为3,与实际计划数不相同,请核实或者重新生成计划!");
        vt::test::typeOver(w.sle_qishu, "3");
        // An amount of zero is reported by its instalment number before the sum is looked at.
        vt::test::typeIntoCell(w.dw_haikuanjihua_mingxi_luru, 2, "jine", "0");
        EXPECT_EQ(click(w.cb_2).text, "请先录入第 [2]期计划还款金额!");
        // One cent short: 3333.33 + 3333.32 + 3333.34 = 9999.99. The edited amounts must add up to
        // the loan total exactly, without rounding.
        vt::test::typeIntoCell(w.dw_haikuanjihua_mingxi_luru, 2, "jine", "3333.32");
        EXPECT_EQ(click(w.cb_2).text, "[每期还款金额]合计9999.99与 [计划还款总额]10000不相同,请核实!");
        EXPECT_FALSE(w.cb_save->enabled());
        vt::test::typeIntoCell(w.dw_haikuanjihua_mingxi_luru, 2, "jine", "3333.33");
        EXPECT_EQ(click(w.cb_2).text, "凭证生产成功，请点保存！");
        EXPECT_TRUE(w.cb_save->enabled());
        // The voucher shows the numbers after 230 before anything is stored; as the save assigns
        // the final ones, these can still change.
        EXPECT_EQ(column(w.dw_mingxi, "id"), "231,232,233");

        // A new plan drops the voucher; so does a key in a lookup box.
        click(w.cb_1, {1});
        EXPECT_FALSE(w.cb_save->enabled());
        EXPECT_EQ(w.dw_mingxi->rowCount(), 0);
        click(w.cb_2);
        // A single key in the owner box drops the vehicle along with the voucher, so the next
        // attempt asks for a vehicle again.
        vt::test::reach(w.sle_chezhu);
        vt::test::press(Qt::Key_A);
        EXPECT_FALSE(w.cb_save->enabled());
        EXPECT_EQ(click(w.cb_2).text, "请输入车号或车辆档案号!");
        // 11 is the vehicle's 登记编号. Finding it again is enough for a new voucher, since the plan
        // made before is still in the grid.
        vt::test::typeOverAndEnter(w.sle_id, "11");
        click(w.cb_2);
        screenshot(w);

        EXPECT_EQ(click(w.cb_save).text, "保存成功！");
        EXPECT_FALSE(w.cb_save->enabled());
        // Row counts are not negative, so a sum of 0 means that the plan, the voucher's
        // instalments and its loan row are all cleared.
        EXPECT_EQ(w.dw_haikuanjihua_mingxi_luru->rowCount() + w.dw_mingxi->rowCount() +
                      w.dw_haikuanjihua->rowCount(),
                  0);
        // The vehicle's list is read again after the save: the new loan stands first with nothing
        // repaid, and 41 keeps its 300.
        EXPECT_EQ(column(w.dw_list, "id"), "42,41");
        EXPECT_EQ(column(w.dw_list, "yihaiqiankuan"), "0.00,300.00");
    });
    // The stored loan has the entry date of the first picker, the clerk from the host globals and
    // a null remark, as none was typed.
    EXPECT_EQ(rows("select danganhao, chehao, qiankuanxiangmu, qishu, zongqiankuan, lururiqi, bz_zuofei, "
                   "caozuoyuan, yihaiqiankuan, beizhu from cheliang_haikuanjihua where id = 42"),
              std::to_string(a_) + " 湘A00001 借款 3 10000.00 2026-03-01 00:00 0 王五 0.00 null");
    // The instalments hold copies of the owner's name, both phones and the count. The two blanks
    // after bz_yihaikuan come from an empty haikuanriqi, which is stored as empty text and not as
    // null.
    EXPECT_EQ(
        rows("select id, parentid, qihao, jine, jihuahaikuanriqi, bz_yihaikuan, haikuanriqi, chezhuname, "
             "tele, mobil, zongqishu from cheliang_haikuanjihua_mingxi where parentid = 42 order by id"),
        "231 42 1 3333.33 2026-04-30 00:00 0  张三 0731-1 139 3\n"
        "232 42 2 3333.33 2026-05-30 00:00 0  张三 0731-1 139 3\n"
        "233 42 3 3333.34 2026-06-30 00:00 0  张三 0731-1 139 3");
}

TEST_F(OwnerLoan, AFailedSaveKeepsTheVoucherForAnotherTry) {
    whileOpen<w_haikuanjihua_add>("w_haikuanjihua_add", [this](w_haikuanjihua_add& w) {
        vt::test::typeOverAndEnter(w.sle_chehao, "湘A00001");
        vt::test::typeIntoPicker(w.uo_1, "20260301");
        vt::test::typeIntoPicker(w.uo_2, "20260430");
        vt::test::typeOver(w.sle_qiankuanxiangmu, "借款");
        vt::test::typeOver(w.sle_zongqiankuan, "900");
        vt::test::typeOver(w.sle_qishu, "3");
        click(w.cb_1, {});
        ASSERT_EQ(click(w.cb_2).text, "凭证生产成功，请点保存！");
        // The table is renamed after the voucher is made, so the save fails at the instalments;
        // naming it back later makes the retry possible with the data untouched.
        store("alter table cheliang_haikuanjihua_mingxi rename to cheliang_haikuanjihua_mingxi_away");
        const std::string failed = click(w.cb_save).text;
        // rfind from position 0 tests the beginning of the text alone, because the database's own
        // words may follow it.
        EXPECT_EQ(failed.rfind("数据提交失败！\n数据库语句错误!", 0), 0u) << failed;
        EXPECT_TRUE(w.cb_save->enabled()) << "the clerk tries again";
        // Both grids keep their three rows, so the retry needs neither a new plan nor a new
        // voucher.
        EXPECT_EQ(w.dw_mingxi->rowCount(), 3);
        EXPECT_EQ(w.dw_haikuanjihua_mingxi_luru->rowCount(), 3);
        store("alter table cheliang_haikuanjihua_mingxi_away rename to cheliang_haikuanjihua_mingxi");
        EXPECT_EQ(click(w.cb_save).text, "保存成功！");
        EXPECT_FALSE(w.cb_save->enabled());
    });
    // One loan and not two: the failed save left no row that the retry would add to.
    EXPECT_EQ(rows("select count(*) from cheliang_haikuanjihua where qiankuanxiangmu = '借款'"), "1");
    EXPECT_EQ(rows("select qihao, jine from cheliang_haikuanjihua_mingxi where parentid = 42 order by id"),
              "1 300.00\n2 300.00\n3 300.00");
}

// The vehicle panel's plate is the clerk's to type over: at one desk the loan is stored under the plate the
// clerk left in it. Another desk that changes the vehicle's plate after it was found still stops the save,
// typed over or not: nothing is stored and the clerk is told the row changed.
TEST_F(OwnerLoan, APlateTypedOverIsStoredAndOneChangedMeanwhileStoresNothing) {
    // The cases run against the same tables in turn, so each branch at the end of the loop puts
    // back what it changed.
    for (const vt::test::PlateTypedOverCase& c : vt::test::plateGuardCases("w_haikuanjihua_add")) {
        SCOPED_TRACE(c.name);
        whileOpen<w_haikuanjihua_add>("w_haikuanjihua_add", [&](w_haikuanjihua_add& w) {
            vt::test::typeOverAndEnter(w.sle_chehao, "湘A00001");
            if (c.typedOver) {
                ASSERT_EQ(vt::test::typeIntoCell(w.dw_1, 1, "车牌号码", "湘A00001挂"), 1);
            }
            vt::test::typeIntoPicker(w.uo_1, "20260301");
            vt::test::typeIntoPicker(w.uo_2, "20260430");
            vt::test::typeOver(w.sle_qiankuanxiangmu, "借款");
            vt::test::typeOver(w.sle_zongqiankuan, "900");
            vt::test::typeOver(w.sle_qishu, "3");
            click(w.cb_1, {});
            ASSERT_EQ(click(w.cb_2).text, "凭证生产成功，请点保存！");
            if (c.changedElsewhere) {
                // A separate connection commits the new plate between the voucher and the save, as
                // a second desk would. The save has to compare with the plate read when the
                // vehicle was found, not with the text now in the panel.
                vt::Transaction other;
                ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
                ASSERT_EQ(
                    other.execute(
                        "update table_车辆登记表 set 车牌号码 = '湘A00099' where 车牌号码 = '湘A00001'"),
                    0)
                    << other.SQLErrText;
                ASSERT_EQ(other.commit(), 0);
                EXPECT_EQ(click(w.cb_save).text, kRowChangedText);
                dialogs_->answerMessageBox(2);  // leaving asks about the loan left unsaved: not kept
            } else {
                EXPECT_EQ(click(w.cb_save).text, "保存成功！");
            }
        });
        if (c.changedElsewhere) {
            EXPECT_EQ(rows("select count(*) from cheliang_haikuanjihua where qiankuanxiangmu = '借款'"), "0");
            // The next case searches for 湘A00001 again, so the plate has to be restored.
            store("update table_车辆登记表 set 车牌号码 = '湘A00001' where 车牌号码 = '湘A00099'");
        } else {
            // The loan takes the plate from the panel as the clerk left it, with the 挂 added
            // there.
            EXPECT_EQ(rows("select chehao from cheliang_haikuanjihua where qiankuanxiangmu = '借款'"),
                      "湘A00001挂");
            // Instalments go first, because they are found through the loan rows that the next
            // statement deletes.
            store(
                "delete from cheliang_haikuanjihua_mingxi where parentid in (select id from "
                "cheliang_haikuanjihua where "
                "qiankuanxiangmu = '借款')");
            store("delete from cheliang_haikuanjihua where qiankuanxiangmu = '借款'");
        }
    }
}

// The saved loan is the plan on screen: an edit of an instalment amount or of the loan total after
// 生成凭证 drops the voucher until the next one; a failed save keeps 保存 for the retry.
TEST_F(OwnerLoan, AnEditAfterTheVoucherDropsItAndAFailedSaveKeepsIt) {
    whileOpen<w_haikuanjihua_add>("w_haikuanjihua_add", [this](w_haikuanjihua_add& w) {
        w.widget()->show();
        vt::test::typeOverAndEnter(w.sle_chehao, "湘A00001");
        vt::test::typeIntoPicker(w.uo_1, "20260301");
        vt::test::typeIntoPicker(w.uo_2, "20260430");
        vt::test::typeOver(w.sle_qiankuanxiangmu, "借款");
        vt::test::typeOver(w.sle_zongqiankuan, "1000");
        vt::test::typeOver(w.sle_qishu, "2");
        click(w.cb_1, {});
        EXPECT_EQ(click(w.cb_2).text, "凭证生产成功，请点保存！");
        // Keys into the first instalment: 700, then Tab.
        vt::DataWindow* plan = w.dw_haikuanjihua_mingxi_luru;
        // The cell is edited through its own editor widget with real keys, since a setItem from
        // code would not show what a clerk's typing does to the voucher.
        plan->setFocus();
        plan->setRow(1);
        plan->setColumn("jine");
        auto* cell = qobject_cast<QLineEdit*>(plan->editorWidget());
        ASSERT_NE(cell, nullptr);
        cell->setFocus();
        cell->selectAll();
        QTest::keyClicks(cell, "700");
        // Tab leaves the cell and so hands the typed 700 over to the row.
        QTest::keyClick(cell, Qt::Key_Tab);
        EXPECT_FALSE(w.cb_save->enabled());
        EXPECT_EQ(w.dw_mingxi->rowCount(), 0);
        // 700 + 300 brings the plan back to the total of 1000, without which the voucher would be
        // refused.
        plan->setItem(2, "jine", Value(money("300")));
        EXPECT_EQ(click(w.cb_2).text, "凭证生产成功，请点保存！");
        // Keys into the loan total.
        auto* total = qobject_cast<QLineEdit*>(w.sle_zongqiankuan->widget());
        ASSERT_NE(total, nullptr);
        w.sle_zongqiankuan->setFocus();
        total->selectAll();
        QTest::keyClicks(total, "5000");
        // Here the box has not been left: the keys themselves drop the voucher, its loan row
        // included.
        EXPECT_FALSE(w.cb_save->enabled());
        EXPECT_EQ(w.dw_haikuanjihua->rowCount(), 0);
        // The total goes back to 1000 so that it agrees with the plan, which the typing did not
        // change.
        vt::test::typeOver(w.sle_zongqiankuan, "1000");
        EXPECT_EQ(click(w.cb_2).text, "凭证生产成功，请点保存！");
        // A failed save keeps the voucher and 保存.
        int write = 0;
        // Counting from 0, the fault hits the second write, the first instalment, when the loan
        // row is already written and has to be taken back.
        db().setWriteFault([&](std::string_view) { return write++ == 1 ? 547L : 0L; });
        // One box: the window's text, the reason beneath it.
        EXPECT_EQ(click(w.cb_save).text.rfind("数据提交失败！\n数据与其他记录不符", 0), 0u);
        db().setWriteFault(nullptr);
        EXPECT_TRUE(w.cb_save->enabled());
        EXPECT_EQ(w.dw_mingxi->rowCount(), 2);
        EXPECT_EQ(click(w.cb_save).text, "保存成功！");
    });
    // The stored amounts are the edited ones, 700 and 300, not the even split of 500 that the plan
    // began with.
    EXPECT_EQ(rows("select zongqiankuan from cheliang_haikuanjihua where id = 42"), "1000.00");
    EXPECT_EQ(rows("select jine from cheliang_haikuanjihua_mingxi where parentid = 42 order by qihao"),
              "700.00\n300.00");
}

TEST_F(OwnerLoan, TheQueryWindowShowsTheInstalmentsOfTheLoanClicked) {
    whileOpen<w_haikuanjihua_chaxun>("w_haikuanjihua_chaxun", [this](w_haikuanjihua_chaxun& w) {
        // The vehicle panel has its one row even before a vehicle is looked up.
        EXPECT_EQ(w.dw_1->rowCount(), 1);
        vt::test::typeOverAndEnter(w.sle_chezhu, "张三");
        EXPECT_EQ(column(w.dw_list, "id"), "41");
        EXPECT_EQ(w.dw_haikuanjihua_mingxi_chaxun->rowCount(), 0);
        // A click below the last row picks no loan, so the instalments stay empty even though a
        // loan is listed.
        vt::test::clickBelowRows(w.dw_list);
        EXPECT_EQ(w.dw_haikuanjihua_mingxi_chaxun->rowCount(), 0);
        vt::test::clickRow(w.dw_list, 1);
        // Sorted here so that the comparisons do not depend on the order the database returns.
        w.dw_haikuanjihua_mingxi_chaxun->setSort("qihao A");
        w.dw_haikuanjihua_mingxi_chaxun->sort();
        EXPECT_EQ(column(w.dw_haikuanjihua_mingxi_chaxun, "qihao"), "1,2");  // the voided one is not shown
        EXPECT_EQ(column(w.dw_haikuanjihua_mingxi_chaxun, "bz_yihaikuan"), "1,0");
        screenshot(w);
        // Another vehicle: its empty list, the instalments shown before stay.
        vt::test::typeOverAndEnter(w.sle_chehao, "湘B00002");
        EXPECT_EQ(w.dw_list->rowCount(), 0);
        EXPECT_EQ(w.dw_haikuanjihua_mingxi_chaxun->rowCount(), 2);
    });
}

TEST_F(OwnerLoan, RepaymentMarksAndTheRepaidTotalAreSavedTogether) {
    // A void instalment marked repaid never counts.
    store("update cheliang_haikuanjihua_mingxi set bz_yihaikuan = 1 where id = 228");
    whileOpen<w_haikuanjihua_haikuan_add>("w_haikuanjihua_haikuan_add", [this](
                                                                            w_haikuanjihua_haikuan_add& w) {
        EXPECT_FALSE(w.cb_save->enabled());
        vt::test::typeOverAndEnter(w.sle_chehao, "湘A00001");
        EXPECT_EQ(column(w.dw_list, "id"), "41");
        vt::test::clickRow(w.dw_list, 1);
        // Saving becomes possible once a loan is chosen and its instalments are shown; finding the
        // vehicle is not enough.
        ASSERT_TRUE(w.cb_save->enabled());
        vt::DataWindow* grid = w.dw_haikuanjihua_mingxi_haikuan;
        grid->setSort("qihao A");
        grid->sort();
        EXPECT_EQ(column(grid, "id"), "229,230");
        vt::test::typeIntoPicker(w.uo_1, "20260310");
        // Setting the repayment date changes no mark by itself; it is used when a row is ticked.
        EXPECT_EQ(column(grid, "bz_yihaikuan"), "1,0");
        vt::test::clickCell(grid, 2, "bz_yihaikuan");  // ticked
        vt::test::clickCell(grid, 1, "bz_yihaikuan");  // cleared
        EXPECT_EQ(column(grid, "bz_yihaikuan"), "0,1");
        // Ticking writes the picker's date into the row, and clearing a tick empties the date, so
        // mark and date agree.
        EXPECT_EQ(grid->getItem(2, "haikuanriqi").toString(), "2026-03-10");
        EXPECT_EQ(grid->getItem(1, "haikuanriqi").toString(), "");
        screenshot(w);
        // Another cashier's tick stored meanwhile counts too: the total is taken from what is stored.
        store(
            "insert into cheliang_haikuanjihua_mingxi (id, parentid, qihao, jine, bz_zuofei, bz_yihaikuan, "
            "haikuanriqi) values (231, 41, 4, 0.50, 0, 1, '2026-03-09')");
        EXPECT_EQ(click(w.cb_save).text, "保存成功！");
        EXPECT_FALSE(w.cb_save->enabled());
        EXPECT_EQ(grid->rowCount(), 0);
        // The total is 300 for instalment 230 plus 0.50 for 231, which this window never showed.
        // 229 was cleared, and the void 228 does not add its 1.
        EXPECT_EQ(column(w.dw_list, "yihaiqiankuan"), "300.50");
    });
    EXPECT_EQ(
        rows("select id, bz_yihaikuan, haikuanriqi from cheliang_haikuanjihua_mingxi where id in (229, 230) "
             "order by id"),
        "229 0 \n230 1 2026-03-10");
    // A loan gone meanwhile: nothing of the marks stays.
    vt::dw::DataStore marks("d_haikuanjihua_mingxi_haikuan");
    marks.setTransObject(db());
    // Instalments 229, 230 and 231; the void 228 is not retrieved.
    ASSERT_EQ(marks.retrieve({Value(41)}), 3);
    store("delete from cheliang_haikuanjihua where id = 41");
    // Turns the first mark over, whichever row comes first, so that there is a change to save
    // after the loan has been deleted.
    marks.setItem(1, "bz_yihaikuan", Value(1 - marks.getItem(1, "bz_yihaikuan").toInt64()));
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(money_commit(db(), owner_loan_repay(db(), marks)).state, money_result::status::changed);
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, kRowChangedText);
    // 228, 230 and 231 are marked in the table. Had the turned mark been kept, the sum would be 2
    // or 4.
    EXPECT_EQ(rows("select sum(bz_yihaikuan) from cheliang_haikuanjihua_mingxi where parentid = 41"), "3");
}

TEST_F(OwnerLoan, VoidingALoanFlagsItsInstalmentsAndTheDeleteTakesOnlyTheVoidOnes) {
    vt::Open("w_huankuanjihua_zuofei");
    auto* w = vt::openInstance<w_huankuanjihua_zuofei>("w_huankuanjihua_zuofei");
    ASSERT_TRUE(w);
    EXPECT_EQ(column(w->dw_1, "id"), "41");
    screenshot(*w);
    struct Case {
        const char* number;
        bool restore;
        const char* text;
    };
    // The cases build on each other: the fourth voids 41, which is why the fifth, the same
    // request, is refused like the first. Text that is no number gets the answer of an unknown
    // one.
    const Case cases[] = {
        {"40", false, "该单据号不存在或已经作废,请核实!"}, {"abc", false, "该单据号不存在或已经作废,请核实!"},
        {"41", true, "该单据号不存在或未被作废,请核实!"},  {"41", false, "作废成功!"},
        {"41", false, "该单据号不存在或已经作废,请核实!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + (c.restore ? " restore" : " void"));
        vt::test::typeOver(w->sle_danjuhao, c.number);
        EXPECT_EQ(click(c.restore ? w->cb_2 : w->cb_1).text, c.text);
    }
    // Voiding the loan flags 229 and 230 too; with 228, which was void before, that makes three.
    EXPECT_EQ(
        rows("select bz_zuofei from cheliang_haikuanjihua where id = 41") + "|" +
            rows("select count(*) from cheliang_haikuanjihua_mingxi where parentid = 41 and bz_zuofei = 1"),
        "1|3");
    EXPECT_EQ(w->dw_1->rowCount(), 0);
    // Loan 40 is void with a void instalment of its own.
    store(
        "insert into cheliang_haikuanjihua_mingxi (id, parentid, qihao, jine, bz_zuofei) values (300, 40, 1, "
        "50, 1)");
    // An instalment in force under a void loan, to show that the delete goes by the instalment's
    // own flag.
    store("update cheliang_haikuanjihua_mingxi set bz_zuofei = 0 where id = 230");  // left in force
    vt::test::clickMark(w->rb_2);
    // rb_2 switches the list to the void loans, and 41 in the first row is the one the delete
    // below takes.
    EXPECT_EQ(column(w->dw_1, "id"), "41,40");
    click(w->button("cb_查询"), {1});
    EXPECT_EQ(rows("select id from cheliang_haikuanjihua order by id"), "40");
    // 228 and 229 went with loan 41. 230 stays because it is in force, and 300 because it belongs
    // to loan 40.
    EXPECT_EQ(rows("select id from cheliang_haikuanjihua_mingxi order by id"), "230\n300");
    // Restored: back with its instalments.
    vt::test::typeOver(w->sle_danjuhao, "40");
    EXPECT_EQ(click(w->cb_2).text, "作废成功!");
    EXPECT_EQ(rows("select bz_zuofei from cheliang_haikuanjihua_mingxi where id = 300"), "0");
    EXPECT_EQ(w->dw_1->rowCount(), 0);  // the void list stays chosen
    // Back on the list of loans in force, where the restored 40 now stands and the delete is
    // refused.
    vt::test::clickMark(w->rb_1);
    EXPECT_EQ(click(w->button("cb_查询")).text, "该条记录未作废！不能在删除");
}

// A second desk restores the void loan after the list was read: the delete leaves the live loan and its
// live instalments, and says the row changed.
TEST_F(OwnerLoan, ThePurgeOfALoanAnotherDeskRestoredLeavesItWhole) {
    vt::Open("w_huankuanjihua_zuofei");
    auto* w = vt::openInstance<w_huankuanjihua_zuofei>("w_huankuanjihua_zuofei");
    ASSERT_TRUE(w);
    vt::test::typeOver(w->sle_danjuhao, "41");
    EXPECT_EQ(click(w->cb_1).text, "作废成功!");
    vt::test::clickMark(w->rb_2);
    ASSERT_EQ(column(w->dw_1, "id"), "41,40");
    vt::Transaction other;
    ASSERT_EQ(connectOther(other), 0);
    // The second desk restores 41 on its own connection and commits, while the list in this window
    // still shows the loan as void.
    ASSERT_EQ(money_commit(other, owner_loan_zuofei(other, 41, true)).state, money_result::status::done);
    // Row 1 is still the stale entry for 41, so the delete must go by the stored flag and not by
    // the list.
    w->dw_1->setRow(1);
    EXPECT_EQ(click(w->button("cb_查询"), {1, 1}).text, kRowChangedText);
    // The loan is in force again with its three instalments; restoring also cleared the flag of
    // 228, which was void before the loan was.
    EXPECT_EQ(
        rows("select bz_zuofei from cheliang_haikuanjihua where id = 41") + "|" +
            rows("select count(*) from cheliang_haikuanjihua_mingxi where parentid = 41 and bz_zuofei = 0"),
        "0|3");
    // The list is read again after the refusal, so the restored loan disappears from the void
    // ones.
    EXPECT_EQ(column(w->dw_1, "id"), "40");
}

TEST_F(OwnerLoan, TheReportsListEveryLoanAndInstalmentDisplayOnly) {
    vt::Open("w_chezhu_qiankuan_huankuan_case_list");
    auto* cases = vt::openInstance<list_frame>("w_chezhu_qiankuan_huankuan_case_list");
    ASSERT_TRUE(cases);
    EXPECT_EQ(cases->title(), "借款还款汇总表");
    cases->dw_1->setSort("zongqiankuan A");
    cases->dw_1->sort();
    // What is owed is the total less what is repaid: 50 - 0 for loan 40 and 600 - 300 for loan 41,
    // in the order of their totals.
    EXPECT_EQ(column(cases->dw_1, "weihuankuan"), "50.00,300.00");  // the void loan too
    screenshot(*cases);
    vt::Open("w_chezhu_qiankuan_huankuan_plan_list");
    auto* plan = vt::openInstance<list_frame>("w_chezhu_qiankuan_huankuan_plan_list");
    ASSERT_TRUE(plan);
    // The void instalment 228 is listed as well, which makes three rows.
    EXPECT_EQ(plan->dw_1->rowCount(), 3);
    plan->dw_1->setSort("qihao A");
    plan->dw_1->sort();
    // Sorted by qihao, row 1 is the repaid 229 and row 2 the open 230; the display text is
    // compared, not the stored 1 and 0.
    EXPECT_EQ(plan->dw_1->describe("evaluate('lookupdisplay(bz_yihaikuan)', 1)"), "已还款");
    EXPECT_EQ(plan->dw_1->describe("evaluate('lookupdisplay(bz_yihaikuan)', 2)"), "未还款");
    // In a DataWindow a tab sequence of 0 keeps the cursor out of a column, so these cannot be
    // edited.
    for (const char* c : {"chezhuname", "qihao", "jine", "jihuahaikuanriqi"})
        EXPECT_EQ(plan->dw_1->describe(std::string(c) + ".tabsequence"), "0") << c;
    screenshot(*plan);
}

TEST_F(OwnerLoan, TheMainMenuOpensTheSixWindows) {
    expectMainMenuOpens({"w_haikuanjihua_add", "w_haikuanjihua_chaxun", "w_haikuanjihua_haikuan_add",
                         "w_huankuanjihua_zuofei", "w_chezhu_qiankuan_huankuan_case_list",
                         "w_chezhu_qiankuan_huankuan_plan_list"});
}

}  // namespace
