// Generating a collection voucher from the fee grid on both back-ends: months shared at the cent with the
// rest in the last month, numbers run on from what is stored, the receipt and arrears rows, every refusal
// in the order the cashier meets them, and a refused run that leaves nothing to save.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "host_globals.h"
#include "register_chargebook.h"
#include "register_costbook.h"
#include "register_feedesk.h"
#include "uo_comctl_datetime.h"
#include "voucher_fixture.h"
#include "w_shoukuan_add.h"

namespace {

using Voucher = w_shoukuan_add;
using vt::Value;

vt::Decimal money(const char* text) {
    return *vt::Decimal::parse(text);
}

vt::Date day(int y, int m, int d) {
    return *vt::Date::make(y, m, d);
}

// One fee row as the cashier fills it: an amount and, when given, its first and last month.
struct Fee {
    const char* amount;
    const char* first = nullptr;
    const char* last = nullptr;
};

class VoucherGenerate : public VoucherTest {
  protected:
    void SetUp() override {
        VoucherTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* sql :
             {"insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) "
              "values ('0001', '粤B123', '张三', '正常')",
              "delete from cheliang_feiyongleixing",
              "insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, bz_guding) "
              "values (1, '管理费', 1, 0)",
              "insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, bz_guding) "
              "values (2, '二级维护费', 2, 0)",
              "insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, bz_guding) "
              "values (3, '安全费', 3, 0)",
              // Numbers already taken by another voucher.
              "insert into fapiaomingxi (fapiaohao, danganhao, yingfu, shifu, qiankuan) "
              "values (7, 99, 10, 10, 0)",
              "insert into shoukuan (id, fapiaohao, danganhao, niandu, yuefen, "
              "feiyongleixing, jine) values (40, 7, 99, 2026, 1, 1, 10)",
              "insert into qiankuanmingxi (id, fapiaohao, danganhao, qiankuan, "
              "qiankuanleixing) values (3, 7, 99, 5, 1)"})
            ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        vt::declareHostGlobals();
        vt::globals().set("ls_czymc", Value("王会计"));
        register_chargebook();
        register_feedesk();
        register_costbook();
        db().selectInto("select id from table_车辆登记表 where 车牌号码 = '粤B123'", {}, {&vehicle_});
    }

    // Loads the vehicle and fills the fee rows in grid order, the owing amount and both dates, as the
    // cashier keys them. A row's months and remark stand in the grid read-only (the period fields and
    // 设置缴费所属日期 write them, tested with the entry); here they are put in directly, so that a blank
    // or a backward period reaches the generation. A date left out stands for a picker left empty.
    static void fill(Voucher& w, const std::vector<Fee>& fees, const char* owing = "0",
                     std::optional<vt::Date> collected = day(2026, 5, 6),
                     std::optional<vt::Date> repayment = day(2026, 8, 1)) {
        vt::test::typeOverAndEnter(w.sle_id, "0001");
        ASSERT_EQ(w.dw_luru->rowCount(), 3);
        for (long r = 1; r <= static_cast<long>(fees.size()); ++r) {
            const Fee& f = fees[static_cast<size_t>(r - 1)];
            EXPECT_EQ(vt::test::typeIntoCell(w.dw_luru, r, "jine", f.amount), 1) << f.amount;
            if (f.first) vt::test::setValueDirectly(w.dw_luru, r, "date1", Value(f.first));
            if (f.last) vt::test::setValueDirectly(w.dw_luru, r, "date2", Value(f.last));
            vt::test::setValueDirectly(w.dw_luru, r, "beizhu", Value("第" + std::to_string(r) + "项"));
        }
        vt::test::typeOver(w.sle_qiankuan, owing);
        keyDay(w.uo_1, collected);
        keyDay(w.uo_2, repayment);
    }
    // Keys `when` into the date picker, or leaves it empty.
    static void keyDay(uo_comctl_datetime* picker, std::optional<vt::Date> when) {
        if (when)
            vt::test::typeIntoPicker(picker, vt::test::digitsOf(*when));
        else
            vt::test::emptyPickerDirectly(picker);
    }
    void paid(int id, int year, int month, int kind, int voided) {
        ASSERT_EQ(
            db().execute("insert into shoukuan (id, fapiaohao, danganhao, niandu, yuefen, feiyongleixing, "
                         "jine, bz_zuofei) values (:i, 7, :d, :y, :m, :k, 10, :z)",
                         {Value(id), Value(vehicle_), Value(year), Value(month), Value(kind), Value(voided)}),
            0)
            << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    // The lines of dw_3 as "id yyyy-m quarter amount kind".
    static std::vector<std::string> lines(Voucher& w) {
        std::vector<std::string> out;
        for (long r = 1; r <= w.dw_3->rowCount(); ++r)
            out.push_back(
                w.dw_3->getItem(r, "id").toString() + " " + w.dw_3->getItem(r, "niandu").toString() + "-" +
                w.dw_3->getItem(r, "yuefen").toString() + " q" + w.dw_3->getItem(r, "jidu").toString() + " " +
                w.dw_3->getItem(r, "jine").toDecimal().normalized().toString() + " k" +
                w.dw_3->getItem(r, "feiyongleixing").toString());
        return out;
    }

    int64_t vehicle_ = 0;
};

TEST_F(VoucherGenerate, SharesEachAmountOverItsMonthsAndNumbersOnFromWhatIsStored) {
    voucher([&](Voucher& w) {
        fill(w, {{"100", "2025-11", "2026-02"}, {"0"}, {"100.50", "2026-03", "2026-03"}}, "50.25");
        vt::test::clickButton(w.cb_10);
        EXPECT_EQ(shownCount(), 0u);
        EXPECT_TRUE(w.cb_save->enabled());
        screenshot(w);
        // Cut at the cent, the rest in the last month; across the year end; quarters of each month.
        EXPECT_EQ(lines(w), (std::vector<std::string>{"41 2025-11 q4 25 k1", "42 2025-12 q4 25 k1",
                                                      "43 2026-1 q1 25 k1", "44 2026-2 q1 25 k1",
                                                      "45 2026-3 q1 100.5 k3"}));
        EXPECT_EQ(w.dw_3->getItem(1, "fapiaohao").toInt64(), 8);
        EXPECT_EQ(w.dw_3->getItem(1, "chehao").toString(), "粤B123");
        EXPECT_EQ(w.dw_3->getItem(1, "danganhao").toInt64(), vehicle_);
        EXPECT_EQ(w.dw_3->getItem(1, "caozuoyuan").toString(), "王会计");
        EXPECT_EQ(w.dw_3->getItem(5, "beizhu").toString(), "第3项");
        EXPECT_EQ(w.dw_3->getItem(5, "shoukuanriqi").toDateTime().date(), day(2026, 5, 6));
        EXPECT_EQ(w.il_fapiaohao, 8);

        ASSERT_EQ(w.dw_fapiaomingxi->rowCount(), 1);
        // The cashier sees the receipt row under its heading, and the paid sum to the cent.
        vt::test::drain();
        EXPECT_EQ(w.dw_fapiaomingxi->describe("DataWindow.LastRowOnPage"), "1");
        const auto& receipt = w.dw_fapiaomingxi->renderer();
        EXPECT_EQ(receipt.displayText(*receipt.object("shifu"), 1), "150.25");
        EXPECT_EQ(receipt.displayText(*receipt.object("c_shifu"), 1), "150.25");
        EXPECT_EQ(w.dw_fapiaomingxi->getItem(1, "yingfu").toDecimal(), money("200.50"));
        EXPECT_EQ(w.dw_fapiaomingxi->getItem(1, "qiankuan").toDecimal(), money("50.25"));
        EXPECT_EQ(w.dw_fapiaomingxi->getItem(1, "shifu").toDecimal(), money("150.25"));
        EXPECT_EQ(w.dw_fapiaomingxi->getItem(1, "pingzhenghao1").toInt64(), 41);
        EXPECT_EQ(w.dw_fapiaomingxi->getItem(1, "pingzhenghao2").toInt64(), 45);
        EXPECT_EQ(w.dw_fapiaomingxi->getItem(1, "jidu").toInt64(), 2);
        EXPECT_EQ(w.dw_fapiaomingxi->getItem(1, "beizhu").toString(), "交款");
        EXPECT_EQ(w.dw_fapiaomingxi->getItem(1, "huankuanriqi").toDateTime().date(), day(2026, 8, 1));
        EXPECT_EQ(w.dw_luru->describe("t_shishou.text"), "150.25");

        // The arrears row is dated in the month after the last fee row's period.
        ASSERT_EQ(w.dw_qiankuanmingxi->rowCount(), 1);
        EXPECT_EQ(w.dw_qiankuanmingxi->getItem(1, "id").toInt64(), 4);
        EXPECT_EQ(w.dw_qiankuanmingxi->getItem(1, "niandu").toInt64(), 2026);
        EXPECT_EQ(w.dw_qiankuanmingxi->getItem(1, "yuefen").toInt64(), 4);
        EXPECT_EQ(w.dw_qiankuanmingxi->getItem(1, "qiankuan").toDecimal(), money("50.25"));
        EXPECT_EQ(w.dw_qiankuanmingxi->getItem(1, "qiankuanleixing").toInt64(), 1);

        // A second run rebuilds the same voucher under the same numbers; paid in full, no arrears row.
        vt::test::typeOver(w.sle_qiankuan, "0");
        EXPECT_EQ(vt::test::typeIntoCell(w.dw_luru, 1, "jine", "100.01"), 1);
        vt::test::setValueDirectly(w.dw_luru, 1, "date2", Value("2026-01"));
        vt::test::clickButton(w.cb_10);
        EXPECT_EQ(lines(w), (std::vector<std::string>{"41 2025-11 q4 33.33 k1", "42 2025-12 q4 33.33 k1",
                                                      "43 2026-1 q1 33.35 k1", "44 2026-3 q1 100.5 k3"}));
        EXPECT_EQ(w.dw_qiankuanmingxi->rowCount(), 0);
        EXPECT_TRUE(w.dw_fapiaomingxi->getItem(1, "huankuanriqi").isNull());

        // What was generated is what is stored.
        dialogs_->answerMessageBox(2);
        vt::test::clickButton(w.cb_save);
        vt::Decimal stored;
        int64_t count = 0;
        EXPECT_EQ(db().selectInto("select count(*), sum(jine) from shoukuan where fapiaohao = 8", {},
                                  {&count, &stored}),
                  0);
        EXPECT_EQ(count, 4);
        EXPECT_EQ(stored, money("200.51"));
    });
}

TEST_F(VoucherGenerate, ARefusedRunSaysWhyAndLeavesNothingToSave) {
    struct Case {
        const char* name;
        std::vector<Fee> fees;
        const char* owing;
        const char* title;
        const char* text;
        std::optional<vt::Date> repayment = day(2026, 8, 1);
        std::optional<vt::Date> collected = day(2026, 5, 6);
    };
    const std::vector<Case> cases = {
        {"owing above the receivable, a deduction counted",
         {{"300", "2026-05", "2026-05"}, {"-50"}},
         "250.01",
         "提示",
         "欠款不能多于应收金额,请核实!"},
        {"negative owing", {{"300", "2026-05", "2026-05"}}, "-1", "提示", "欠款不能为负数,请核实!"},
        {"an amount without months", {{"0"}, {"20"}}, "0", "提示", "第2项费用未指定所属日期范围,请核实!"},
        {"an amount whose months are blank",
         {{"20", "", ""}},
         "0",
         "提示",
         "第1项费用未指定所属日期范围,请核实!"},
        {"last month before the first",
         {{"20", "2026-05", "2026-04"}},
         "0",
         "提示",
         "结束日期必需大于/等开始日期!"},
        {"a month paid on a live receipt",
         {{"20", "2026-01", "2026-03"}},
         "0",
         "提示",
         "该车2026年3月,已经交过第1项费用,请核实!"},
        {"repayment on the collection day",
         {{"20", "2026-05", "2026-05"}},
         "5",
         "友情提示",
         "收款时间和客户计划还欠款时间不能相同，请重新设置还欠款时间!",
         day(2026, 5, 6)},
        {"nothing to collect", {{"0"}, {"0"}}, "0", "提示", "先输入车主所交费用的金额及选择相应的日期范围!"},
        {"the collection day emptied",
         {{"20", "2026-05", "2026-05"}},
         "0",
         "提示",
         "请选择收款日期!",
         day(2026, 8, 1),
         std::nullopt},
        {"the repayment day emptied while an amount is owed",
         {{"20", "2026-05", "2026-05"}},
         "5",
         "提示",
         "请选择还欠款日期!",
         std::nullopt},
    };
    paid(50, 2026, 3, 1, 0);  // live
    paid(51, 2026, 2, 1, 1);  // voided: February may be paid again
    for (const Case& c : cases) {
        voucher([&](Voucher& w) {
            // An earlier complete voucher must not stay savable behind the refusal.
            fill(w, {{"10", "2026-06", "2026-06"}});
            vt::test::clickButton(w.cb_10);
            ASSERT_TRUE(w.cb_save->enabled()) << c.name;

            fill(w, c.fees, c.owing, c.collected, c.repayment);
            dialogs_->answerMessageBox(1);
            vt::test::clickButton(w.cb_10);
            EXPECT_EQ(lastShown().title, c.title) << c.name;
            EXPECT_EQ(lastShown().text, c.text) << c.name;
            EXPECT_FALSE(w.cb_save->enabled()) << c.name;
        });
    }
    voucher([&](Voucher& w) {
        // The owing amount is refused before anything else and reads 0 again.
        fill(w, {{"300", "2026-05", "2026-05"}}, "-1");
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_10);
        EXPECT_EQ(w.sle_qiankuan->text(), "0");

        // No vehicle in the card.
        vt::test::reach(w.sle_chezhu);
        vt::test::press(Qt::Key_A);
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_10);
        EXPECT_EQ(lastShown().text, "请输入车号或车辆档案号!");
        EXPECT_EQ(lastShown().icon, vt::MsgIcon::Exclamation);
        EXPECT_FALSE(w.cb_save->enabled());
    });
}

// A fee line given a period but no amount is no line of the voucher, so the receipt never shows a payment
// of 0; and 设置缴费所属日期 names the fee line it sets, the one the keyboard is on, whichever that is.
TEST_F(VoucherGenerate, ALineWithoutAnAmountIsNoLineAndThePeriodButtonNamesItsLine) {
    voucher([&](Voucher& w) {
        EXPECT_EQ(w.cb_11->text(), "设置缴费所属日期");
        fill(w, {{"100", "2026-03", "2026-03"}, {"0"}, {"0", "2026-12", "2026-12"}});
        // The caption as long as the button shows whole: "设置管理费所属日期", or without the words around
        // the name.
        const auto names = [&](const std::string& kind) {
            const std::string caption = w.cb_11->text();
            return caption.find(kind) != std::string::npos && caption.find("缴费") == std::string::npos;
        };
        vt::test::focusCell(w.dw_luru, 1, "jine");
        EXPECT_TRUE(names("管理费")) << w.cb_11->text();
        vt::test::focusCell(w.dw_luru, 3, "jine");
        EXPECT_TRUE(names("安全费")) << w.cb_11->text();
        vt::test::clickButton(w.cb_10);
        EXPECT_EQ(shownCount(), 0u);
        EXPECT_EQ(lines(w), (std::vector<std::string>{"41 2026-3 q1 100 k1"}));
    });
}

}  // namespace
