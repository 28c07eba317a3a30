// The receipt reprint window on both back-ends: the unprinted payments in force, the receipt of a voucher
// filled from its payments in force (total in figures and in capitals with its cents), a voucher with
// nothing in force refused, and the print mark committed for the voucher shown once the cashier confirms.
#include <gtest/gtest.h>

#include "charge_fixture.h"
#include "clerk_keys.h"
#include "f_num2rmb.h"
#include "w_dueroll_print.h"

namespace {

using vt::Value;

class DuesReprint : public DuesTest {
  protected:
    void SetUp() override {
        DuesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        plan("粤A1", 2026, "1", 0);
        // V1: months 1, 2 and 5, the last one voided afterwards.
        payment("V1", "粤A1", 2026, Value(1), "100.50");
        payment("V1", "粤A1", 2026, Value(2), "50");
        payment("V1", "粤A1", 2026, Value(5), "70", Value(1));
        // V2: printed already. V3: every payment voided.
        payment("V2", "粤A1", 2026, Value(3), "30", Value(0), "1");
        payment("V3", "粤A1", 2026, Value(4), "40", Value(1));
    }
    void reprint(std::function<void(w_dueroll_print&)> act) {
        withWindow<w_dueroll_print>("w_dueroll_print", act);
    }
    static std::vector<std::string> listed(w_dueroll_print& w) {
        std::vector<std::string> out;
        for (long r = 1; r <= w.dw_fapiaomingxi_weidayin->rowCount(); ++r)
            out.push_back(w.dw_fapiaomingxi_weidayin->getItem(r, "autoid").toString() + "/" +
                          w.dw_fapiaomingxi_weidayin->getItem(r, "jiaokuanyue").toString());
        return out;
    }
    std::vector<std::string> printed() {
        std::vector<std::string> out;
        auto c = db().declareCursor(
            "select autoid, jiaokuanyue, bz_print from T_cheliang_guanlifei_jilubiao "
            "order by id");
        c->open();
        std::string v, p;
        int64_t m = 0;
        while (c->fetch({&v, &m, &p}) == 0) out.push_back(v + "/" + std::to_string(m) + "=" + p);
        c->close();
        return out;
    }
};

TEST_F(DuesReprint, OpensOnTheFirstUnprintedVoucherWithItsPaymentsInForce) {
    reprint([&](w_dueroll_print& w) {
        EXPECT_EQ(w.title(), "管理费发票补打");
        EXPECT_EQ(listed(w), (std::vector<std::string>{"V1/1", "V1/2"}));
        EXPECT_EQ(w.sle_id->text(), "V1");
        const DuesReceiptSeen r = receiptOf(w.dw_fapiao);
        EXPECT_EQ(r.lines, (std::vector<std::string>{"收取2026年1月服务费", "收取2026年2月服务费"}));
        EXPECT_EQ(r.title, "运输公司服务费收款凭据");
        EXPECT_EQ(r.number, "V1");
        EXPECT_EQ(r.plate, "粤A1");
        EXPECT_EQ(r.owner, "张三");
        EXPECT_EQ(r.id, std::to_string(vehicle_));
        EXPECT_EQ(r.figures, "150.50");
        EXPECT_EQ(r.words, f_num2rmb(Value(*vt::Decimal::parse("150.50"))));
        EXPECT_EQ(r.clerk, "李出纳");
        EXPECT_EQ(r.date.substr(0, 10), "2026-03-05");
        screenshot(w);

        // The second row of the same voucher fills the same receipt.
        w.dw_fapiaomingxi_weidayin->setRow(2);
        EXPECT_EQ(receiptOf(w.dw_fapiao).lines.size(), 2u);
    });
}

TEST_F(DuesReprint, TheBoxFindsOnlyVouchersWithPaymentsInForce) {
    exec("update table_车辆登记表 set 车主姓名 = '' where id = :i", {Value(vehicle_)});
    reprint([&](w_dueroll_print& w) {
        for (const char* voucher : {"V3", "V9", ""}) {
            vt::test::typeOver(w.sle_id, voucher);
            EXPECT_EQ(says([&] { vt::test::clickButton(w.cb_save); }), "找不到该发票号的记录,请核实!")
                << voucher;
            EXPECT_EQ(receiptOf(w.dw_fapiao).number, "V1") << voucher;
        }
        // Enter in the box does what the button does; a printed voucher can be printed again.
        vt::test::typeOverAndEnter(w.sle_id, " V2 ");
        const DuesReceiptSeen r = receiptOf(w.dw_fapiao);
        EXPECT_EQ(r.number, "V2");
        EXPECT_EQ(r.lines, (std::vector<std::string>{"收取2026年3月服务费"}));
        EXPECT_EQ(r.figures, "30");
        // No owner in the register: no owner of an earlier receipt either.
        EXPECT_EQ(r.owner, "");
    });
}

// Years of payments, half of them never printed: the list shows its first rows at once and reads on as
// the clerk scrolls; a voucher past the rows read is found by its number and printed, and the list then
// shows every other payment not yet printed.
TEST_F(DuesReprint, ManyUnprintedPaymentsReadAsTheClerkScrolls) {
    constexpr long kMore = 1500;
    std::vector<Value> rows;
    for (long k = 1; k <= kMore; ++k)
        for (const Value& v : {Value("粤A1"), Value(2010 + static_cast<int>(k % 17)), Value(1 + k % 12),
                               Value(vt::Decimal(100)), Value("W" + std::to_string(k)), Value(0), Value("0")})
            rows.push_back(v);
    ASSERT_EQ(db().insertRows("T_cheliang_guanlifei_jilubiao",
                              {"chepaiNO", "jiaokuanyear", "jiaokuanyue", "jiankuanjine", "autoid",
                               "bz_ZUOFEI", "bz_print"},
                              rows),
              0)
        << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    const long unprinted = kMore + 2;  // and V1's two months in force
    reprint([&](w_dueroll_print& w) {
        vt::dw::DataStore& list = w.dw_fapiaomingxi_weidayin->model();
        ASSERT_TRUE(list.readingOn());
        EXPECT_LT(list.heldRowCount(), unprinted);
        const std::string last = "W" + std::to_string(kMore);
        vt::test::typeOverAndEnter(w.sle_id, last);
        EXPECT_EQ(receiptOf(w.dw_fapiao).number, last);
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(g_dues_receipt.number, last);
        EXPECT_EQ(list.rowCount(), unprinted - 1);
        EXPECT_EQ(list.find("autoid = '" + last + "'", 1, list.rowCount()), 0);
    });
}

TEST_F(DuesReprint, PrintMarksTheVoucherShownOnceConfirmed) {
    reprint([&](w_dueroll_print& w) {
        dialogs_->answerMessageBox(2);
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(g_dues_receipt.shown, 0);

        // A number typed but not looked up does not change what is printed.
        vt::test::typeOver(w.sle_id, "V2");
        vt::test::reach(w.sle_id);
        vt::test::press(Qt::Key_A);
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(g_dues_receipt.shown, 1);
        EXPECT_EQ(g_dues_receipt.number, "V1");
        EXPECT_EQ(g_dues_receipt.figures, "150.50");
        EXPECT_TRUE(listed(w).empty());
    });
    EXPECT_EQ(printed(), (std::vector<std::string>{"V1/1=1", "V1/2=1", "V1/5=1", "V2/3=1", "V3/4=0"}));
}

}  // namespace
