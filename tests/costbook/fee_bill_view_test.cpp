// The fee bill views driven as a clerk does: a stored bill shown read-only and its receipt printed from
// what the database holds, writing nothing; a blank bill numbered for the operator's day with a line that
// recalculates; the earlier design with its own heading and its finder button, whose choice reaches no
// window.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "clerk_keys.h"
#include "costbook_test_kit.h"
#include "dwcontrol/datawindow_control.h"
#include "f_num2rmb.h"
#include "preview_stand_in.h"
#include "program_window_fixture.h"
#include "register_chargebook.h"
#include "register_costbook.h"
#include "str_system.h"
#include "text/text.h"
#include "w_car_find_caiwu_new.h"
#include "w_cheliang_feiyong_dengji_new_view.h"
#include "window_actions.h"

namespace {

using costbook_test::type;

using vt::Dec;
using vt::Value;

struct ReceiptSeen {
    int shown = 0;
    long rows = -1;
    std::string number, words, firstPaid;
};
// Shared by the preview callback and the test bodies, so SetUp resets it before each test.
ReceiptSeen g_receipt;

class FeeBillView : public vt::test::ProgramWindowTest {
  protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // Two bills of the same day by different operators. Only the first has lines, and its paid
        // amounts, 120.5 and 30, add up to the 150.50 the tests look for.
        for (const char* sql : {
                 "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 欠费总数, 车辆状态) values "
                 "('DJ007', '湘A10001', '张三', 100, '正常')",
                 "insert into table_cheliangfeiyong_total (收费编号, 车牌号, 车主姓名, 档案号, 收费时间, "
                 "制单人) "
                 "values ('20261218ab007', '湘A10001', '张三', 'DJ007', '2026-12-18 08:00:00', 'ab')",
                 "insert into table_cheliangfeiyong_total (收费编号, 车牌号, 收费时间, 制单人) values "
                 "('20261218cd009', '湘A10001', '2026-12-18 08:10:00', 'cd')",
                 "insert into table_Car_feiyong_detail (收费编号, 车牌号, 费用名称, 收费标准, 应收欠款, "
                 "本次应收, "
                 "本次实收, 欠款余额) values ('20261218ab007', '湘A10001', '管理费', 100, 50, 150, 120.5, "
                 "29.5)",
                 "insert into table_Car_feiyong_detail (收费编号, 车牌号, 费用名称, 收费标准, 应收欠款, "
                 "本次应收, "
                 "本次实收, 欠款余额) values ('20261218ab007', '湘A10001', 'GPS服务费', 30, 0, 30, 30, 0)",
             })
            ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        // The pinned day supplies the 20261218 in the number a blank bill is expected to get.
        pinClocks(vt::ToDateTime(vt::ToDate("2026-12-18"), vt::ToTime("09:30:00")));
        vt::globals().set("ls_czymc", Value("李会计"));
        // Matches the 制单人 of the first bill and the letters in its number, so that bill counts as
        // this operator's own.
        str_sys.userid = "ab";
        register_chargebook();
        register_costbook();
        vt::test::standInForPreview([](vt::DataWindow& dw) {
            // The braces are evaluated in full before the assignment, so the old count is still
            // there to be raised by one. The first line is read only if there is one.
            g_receipt = {g_receipt.shown + 1, dw.rowCount(), dw.describe("t_22.text"),
                         dw.describe("t_13.text"),
                         dw.rowCount() > 0 ? dw.getItem(1, "本次实收").toString() : ""};
        });
        g_receipt = {};
    }

    // Opens `cls` with `number` as the audit window does, and runs `inside` while it shows.
    bool inView(const char* cls, const std::string& number,
                const std::function<void(w_cheliang_feiyong_dengji_new_view&)>& inside) {
        // Returned so that a caller's ASSERT_TRUE fails if the window never opened; otherwise the
        // expectations inside would be passed over silently.
        bool ran = false;
        // Registered before the open below, because the result is read as soon as that call
        // returns.
        vt::test::whenOpen<w_cheliang_feiyong_dengji_new_view>(
            cls, [&](w_cheliang_feiyong_dengji_new_view& w) {
                ran = true;
                // The body may close the window itself, as the first test does with cb_4, so the
                // closing step asks this reference first.
                vt::Ref<w_cheliang_feiyong_dengji_new_view> alive(&w);
                inside(w);
                if (alive && alive->isOpen()) vt::Close(&w);
            });
        vt::message().stringParm = number;
        vt::OpenWithParm(cls, number);
        return ran;
    }
    // The answers are those given to the message boxes the click raises. Tests pass an empty list
    // where they expect none, and compare the returned text where they expect one.
    vt::ScriptedDialogService::Shown click(vt::Control* button, std::initializer_list<int> answers = {1}) {
        return vt::test::clickAnswering(*dialogs_, button, answers);
    }
    std::string read(const std::string& sql) { return costbook_test::readOne(db(), sql); }
};

TEST_F(FeeBillView, AStoredBillIsShownReadOnlyAndItsReceiptIsTheStoredBill) {
    ASSERT_TRUE(inView("w_cheliang_feiyong_dengji_new_view", "20261218ab007", [&](auto& w) {
        EXPECT_EQ(w.title(), "车辆收费录入");
        EXPECT_EQ(w.dw_main->describe("t_1.text"), "结算登记查看明细");
        EXPECT_EQ(w.dw_main->getItem(1, "车主姓名").toString(), "张三");
        ASSERT_EQ(w.dw_detail->rowCount(), 2);
        vt::test::keepScreenshot(w, "w_cheliang_feiyong_dengji_new_view");
        // Neither a typed amount nor a proposal changes the bill on screen.
        type(w.dw_detail, 1, "本次实收", "999");
        // In a blank bill, entering this column works out the balance. Here that would give 150 -
        // 999 = -849, so the stored 29.5 shows that neither step took effect.
        w.dw_detail->setColumn("欠款余额");
        type(w.dw_main, 1, "车主姓名", "王五");
        EXPECT_EQ(w.dw_detail->getItem(1, "本次实收").toDecimal(), Dec("120.5"));
        EXPECT_EQ(w.dw_detail->getItem(1, "欠款余额").toDecimal(), Dec("29.5"));
        EXPECT_EQ(w.dw_main->getItem(1, "车主姓名").toString(), "张三");

        click(w.cb_1, {});
        EXPECT_EQ(g_receipt.shown, 1);
        EXPECT_EQ(g_receipt.rows, 2);
        EXPECT_EQ(g_receipt.number, "20261218ab007");
        // The total of both lines, 120.5 + 30, put into words by the program's own function, so
        // the test fixes the amount and not the wording.
        EXPECT_EQ(g_receipt.words, f_num2rmb(Value(Dec("150.50"))));
        EXPECT_EQ(vt::globals().get("is_档案号").toString(), "DJ007");
        // cb_4 closes the window, so from here on it is asked about only through this reference.
        const vt::Ref<vt::Window> alive(&w);
        click(w.cb_4, {});
        EXPECT_FALSE(vt::test::stillOpen(alive));
    }));
    // Compared as decimals, so 150.5 and 150.50 count as equal. The sum, the empty ledger and the
    // unchanged arrears show that viewing and printing stored nothing.
    EXPECT_EQ(Dec(read("select sum(本次实收) from table_Car_feiyong_detail")), Dec("150.50"));
    EXPECT_EQ(read("select count(*) from 应收款表"), "0");
    EXPECT_EQ(Dec(read("select 欠费总数 from table_车辆登记表")), Dec("100"));

    // A number no bill carries: empty forms, nothing to print.
    ASSERT_TRUE(inView("w_cheliang_feiyong_dengji_new_view", "nosuch", [&](auto& w) {
        EXPECT_EQ(w.dw_main->rowCount(), 0);
        EXPECT_EQ(click(w.cb_1).text, "无打印数据");
    }));
}

TEST_F(FeeBillView, ABlankBillIsNumberedForTheOperatorsDayAndItsLineRecalculates) {
    ASSERT_TRUE(inView("w_cheliang_feiyong_dengji_new_view", "", [&](auto& w) {
        // The operator's highest number of the day ends in 007; another operator's 009 does not count.
        EXPECT_EQ(w.dw_main->getItem(1, "收费编号").toString(), "20261218ab008");
        EXPECT_EQ(w.dw_main->getItem(1, "制单人").toString(), "ab");
        EXPECT_EQ(vt::globals().get("ls_isnew").toString(), "新单");
        EXPECT_EQ(w.dw_main->describe("t_1.text"), "结算登记查看明细");
        // A blank bill starts with one line that already carries the header's new number.
        ASSERT_EQ(w.dw_detail->rowCount(), 1);
        EXPECT_EQ(w.dw_detail->getItem(1, "收费编号").toString(), "20261218ab008");

        // The plate typed in the header; the fee carries the newest balance of that fee and plate.
        type(w.dw_main, 1, "车牌号", "湘A10001");
        type(w.dw_detail, 1, "费用名称", "管理费");
        // The 欠款余额 left on the stored 管理费 line of this plate.
        EXPECT_EQ(w.dw_detail->getItem(1, "应收欠款").toDecimal(), Dec("29.5"));
        type(w.dw_detail, 1, "收费标准", "100");
        type(w.dw_detail, 1, "本次实收", "20");
        // Entering the column proposes the amount due: 29.5 carried over + 100 charged = 129.5.
        w.dw_detail->setColumn("本次应收");
        EXPECT_EQ(w.dw_detail->getItem(1, "本次应收").toDecimal(), Dec("129.5"));
        type(w.dw_detail, 1, "本次应收", "1");
        w.dw_detail->setColumn("欠款余额");
        // 129.5 due - 20 paid = 109.5. Had the typed 1 counted, the balance would be -19.
        EXPECT_EQ(w.dw_detail->getItem(1, "欠款余额").toDecimal(), Dec("109.5"));
        click(w.cb_1, {});
        // The receipt shows the line just typed, although the counts below prove it was never
        // stored.
        EXPECT_EQ(Dec(g_receipt.firstPaid), Dec("20"));
    }));
    EXPECT_EQ(read("select count(*) from table_cheliangfeiyong_total"), "2");
    EXPECT_EQ(read("select count(*) from table_Car_feiyong_detail"), "2");
}

TEST_F(FeeBillView, TheEarlierDesignKeepsItsHeadingAndItsFinderFillsNoWindow) {
    ASSERT_TRUE(inView("w_cheliang_feiyong_dengji_new_viewold", "20261218ab007", [&](auto& w) {
        EXPECT_EQ(w.title(), "车辆收费录入");
        EXPECT_EQ(w.dw_main->describe("t_1.text"), "车辆收费登记");
        ASSERT_NE(w.pb_1, nullptr);
        EXPECT_EQ(w.dw_detail->rowCount(), 2);
        vt::test::clickButton(w.pb_1);
        // The finder button empties the lines on screen at once, before anything is chosen.
        EXPECT_EQ(w.dw_detail->rowCount(), 0);
        auto* finder = vt::openInstance<w_car_find_caiwu_new>("w_car_find_caiwu_new");
        ASSERT_NE(finder, nullptr);
        // Without a row to choose, the click below would prove nothing about where a choice goes.
        ASSERT_GT(finder->dw_1->rowCount(), 0);
        vt::test::clickButton(finder->cb_2);
        vt::test::drain();
        EXPECT_FALSE(vt::isOpen("w_car_find_caiwu_new"));
        EXPECT_EQ(w.dw_main->getItem(1, "车主姓名").toString(), "张三");
        // The lines cleared by the finder button have not come back, so printing is refused.
        EXPECT_EQ(click(w.cb_1).text, "无打印数据");
    }));
    // The lines were cleared on screen only; both are still stored.
    EXPECT_EQ(read("select count(*) from table_Car_feiyong_detail where 收费编号 = '20261218ab007'"), "2");
    ASSERT_TRUE(inView("w_cheliang_feiyong_dengji_new_viewold", "",
                       [&](auto& w) { EXPECT_EQ(w.dw_main->describe("t_1.text"), "车辆收费登记"); }));
}

}  // namespace
