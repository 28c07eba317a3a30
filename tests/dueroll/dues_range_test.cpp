// The month-range charging window on both back-ends: the period it opens on and its arrow buttons, the
// checks of its save in their order, and the amount booked on the start month of the live service-fee
// plan row with a payment of its own under a voucher that waits unprinted.
#include <gtest/gtest.h>

#include "charge_fixture.h"
#include "clerk_keys.h"
#include "str_system.h"
#include "w_dueroll_add_shoufei.h"

namespace {

using vt::Value;
using W = w_dueroll_add_shoufei;

class DuesRange : public DuesTest {
  protected:
    void SetUp() override {
        DuesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        pinClocks(vt::ToDateTime(vt::ToDate("2026-03-09"), vt::ToTime("08:00:00")));
        str_sys.userid = "07";
        vt::globals().set("gs_tishi", Value("提示"));
        exec("update table_车辆登记表 set 联系电话 = '13800001111', 发动机号 = 'E77' where id = :i",
             {Value(vehicle_)});
        live_ = plan("粤A1", 2026, "1", 0);
        other_ = plan("粤A1", 2026, "2", 0);
        // March is paid in full already.
        exec("update CHELIANG_feiyongleixing_guding set yuefen3yishou = 300");
    }
    static void enter(vt::SingleLineEdit* box, const char* text) { vt::test::typeOverAndEnter(box, text); }
    int64_t live_ = 0, other_ = 0;
};

TEST_F(DuesRange, ThePeriodOpensOnTheCurrentMonthAndTheArrowsStepIt) {
    withWindow<W>("w_dueroll_add_shoufei", [&](W& w) {
        EXPECT_EQ((std::vector<std::string>{w.sle_nian1->text(), w.sle_yue1->text(), w.sle_nian2->text(),
                                            w.sle_yue2->text(), w.sle_1->text()}),
                  (std::vector<std::string>{"2026", "03", "2026", "03", "0.00"}));
        struct Case {
            const char* name;
            vt::CommandButton* button;
            vt::SingleLineEdit* month;
            vt::SingleLineEdit* year;
            const char* monthBefore;
            const char* monthAfter;
            const char* yearAfter;
        };
        const std::vector<Case> cases = {
            {"start month up from 12 wraps", w.cb_5, w.sle_yue1, w.sle_nian1, "12", "1", "2027"},
            {"start month down from 01 wraps", w.cb_4, w.sle_yue1, w.sle_nian1, "01", "12", "2026"},
            {"start month up", w.cb_5, w.sle_yue1, w.sle_nian1, "03", "04", "2026"},
            {"end month down", w.cb_10, w.sle_yue2, w.sle_nian2, "10", "09", "2026"},
            {"end month down from 1 wraps", w.cb_10, w.sle_yue2, w.sle_nian2, "1", "12", "2025"},
            {"end month up from 12 wraps", w.cb_11, w.sle_yue2, w.sle_nian2, "12", "1", "2026"},
            {"a typed 13 goes on up", w.cb_5, w.sle_yue1, w.sle_nian1, "13", "14", "2026"},
            {"a typed 13 goes down", w.cb_4, w.sle_yue1, w.sle_nian1, "13", "12", "2026"},
            {"letters read as 0", w.cb_5, w.sle_yue1, w.sle_nian1, "ab", "01", "2026"},
        };
        for (const Case& c : cases) {
            vt::test::typeOver(c.month, c.monthBefore);
            vt::test::clickButton(c.button);
            EXPECT_EQ(c.month->text(), c.monthAfter) << c.name;
            EXPECT_EQ(c.year->text(), c.yearAfter) << c.name;
        }
        vt::test::clickButton(w.cb_7);
        vt::test::clickButton(w.cb_8);
        EXPECT_EQ(w.sle_nian1->text(), "2027");
        EXPECT_EQ(w.sle_nian2->text(), "2025");
        vt::test::clickButton(w.cb_6);
        vt::test::clickButton(w.cb_9);
        EXPECT_EQ(w.sle_nian1->text(), "2026");
        EXPECT_EQ(w.sle_nian2->text(), "2026");
    });
}

TEST_F(DuesRange, TheSaveRefusesInItsOrderAndWritesNothing) {
    plan("粤A1", 2025, "2", 0);
    withWindow<W>("w_dueroll_add_shoufei", [&](W& w) {
        struct Case {
            const char* name;
            bool lookUp;
            const char* amount;
            const char* startYear;
            const char* startMonth;
            const char* endYear;
            const char* message;
        };
        const std::vector<Case> cases = {
            {"no amount", true, "0.00", "2026", "03", "2026", "预缴记录必须大于0再保存,请核实!"},
            {"a negative amount", true, "-5", "2026", "03", "2026", "预缴记录必须大于0再保存,请核实!"},
            {"letters", true, "abc", "2026", "03", "2026", "预缴记录必须大于0再保存,请核实!"},
            {"no vehicle", false, "10", "2026", "03", "2026",
             " 车牌号码为空,请核实，请输入车牌号码后回车，查询车辆缴费计划后再缴纳费用!"},
            {"two years", true, "10", "2026", "12", "2027",
             "由于您生成的缴款计划是按年生成的，不能跨年度缴费,"
             "请选择同一年度进行缴费，如果有跨年度的先交到第一年12月再从"
             "次年一月开始收费!"},
            {"no service-fee plan of the year", true, "10", "2025", "03", "2025",
             "没有该年的管理费预缴记录,请核实!"},
            {"a start month outside the year", true, "10", "2026", "13", "2026", "缴费失败!"},
        };
        for (const Case& c : cases) {
            if (c.lookUp) {
                enter(w.sle_chehao, "A1");
            } else {
                vt::test::reach(w.sle_chehao);  // any key empties the panel
                vt::test::press(Qt::Key_A);
            }
            vt::test::typeOver(w.sle_1, c.amount);
            vt::test::typeOver(w.sle_nian1, c.startYear);
            vt::test::typeOver(w.sle_yue1, c.startMonth);
            vt::test::typeOver(w.sle_nian2, c.endYear);
            EXPECT_EQ(says([&] { vt::test::clickButton(w.cb_2); }), c.message) << c.name;
        }
    });
    int64_t n = 0;
    db().selectInto("select count(*) from T_cheliang_guanlifei_jilubiao", {}, {&n});
    EXPECT_EQ(n, 0);
    EXPECT_EQ(received(live_, 3), "300.00");
}

TEST_F(DuesRange, TheAmountLandsOnTheStartMonthWithAPaymentOfItsOwn) {
    withWindow<W>("w_dueroll_add_shoufei", [&](W& w) {
        // Found by the phone number of the fleet table.
        enter(w.sle_qita, "0000111");
        ASSERT_EQ(w.dw_1->getItem(1, "车牌号码").toString(), "粤A1");
        ASSERT_EQ(w.dw_luru->rowCount(), 2);
        screenshot(w);
        vt::test::typeOver(w.sle_1, "0.50");
        vt::test::typeOver(w.sle_yue2, "06");
        EXPECT_EQ(says([&] { vt::test::clickButton(w.cb_2); }), "缴费成功!");
        // The list is read again: the other fee type's row still shows March as it was.
        ASSERT_EQ(w.dw_luru->rowCount(), 2);
        std::vector<std::string> march;
        for (long r = 1; r <= 2; ++r)
            march.push_back(vt::String(w.dw_luru->getItem(r, "yuefen3yishou"), "0.00"));
        EXPECT_EQ(march, (std::vector<std::string>{"300.50", "300.00"}));
    });
    EXPECT_EQ(received(live_, 3), "300.50");
    EXPECT_EQ(received(other_, 3), "300.00");
    EXPECT_EQ(received(live_, 6), "0.00");
    std::string voucher, remark, collector, printed;
    Value month, amount;
    db().selectInto(
        "select autoid, beizhu, shoukuanren, bz_print, jiaokuanyue, jiankuanjine from "
        "T_cheliang_guanlifei_jilubiao",
        {}, {&voucher, &remark, &collector, &printed, &month, &amount});
    EXPECT_EQ(voucher, "2026030908000007");
    EXPECT_EQ(remark, "收取2026年3月服务费");
    EXPECT_EQ(collector, "李出纳");
    EXPECT_EQ(printed, "0");
    EXPECT_EQ(month.toInt64(), 3);
    EXPECT_EQ(vt::String(amount, "0.00"), "0.50");
}

TEST_F(DuesRange, APlanWhoseFeeTypeIsNoLongerFixedIsVoidedAtTheLookupAndNotCharged) {
    exec("update cheliang_feiyongleixing set bz_guding = 0 where id = 1");
    withWindow<W>("w_dueroll_add_shoufei", [&](W& w) {
        enter(w.sle_chehao, "A1");
        vt::test::typeOver(w.sle_1, "10");
        EXPECT_EQ(says([&] { vt::test::clickButton(w.cb_2); }), "没有该年的管理费预缴记录,请核实!");
    });
    int64_t voided = 0, payments = 0;
    db().selectInto("select count(*) from CHELIANG_feiyongleixing_guding where bz_zuofei = 1", {}, {&voided});
    db().selectInto("select count(*) from T_cheliang_guanlifei_jilubiao", {}, {&payments});
    EXPECT_EQ(voided, 1);
    EXPECT_EQ(payments, 0);
    EXPECT_EQ(received(live_, 3), "300.00");
}

}  // namespace
