// The company financial summary on both back-ends: each of its ten figures against rows written by the
// owning subsystems' own saves where the tree has them (the fixed-dues charge and its voiding, the owner
// loan with its repayment and voiding) and by SQL where a save lives only in a window (receipts, car-loan
// schedules, the cash book); the range's ends included, voided rows left out, 0 where nothing matches,
// and the call qualified by the configured procedure owner.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>

#include "clerk_keys.h"
#include "committed.h"
#include "dues_book.h"
#include "dues_charge.h"
#include "dues_payment.h"
#include "dwmodel/datastore.h"
#include "dwrender/renderer.h"
#include "owner_loan.h"
#include "range_reports.h"
#include "reports_fixture.h"
#include "yearly_dues.h"

namespace {

using vt::Decimal;
using vt::Value;
using vt::test::dt;

Decimal money(const char* text) {
    return *Decimal::parse(text);
}

class FinanceSummary : public DuesReportTest {
  protected:
    // A fixed-dues charge of `amount` for `month`, posted at `at` by the charging save; answers the
    // payment's id.
    int64_t charge(const vt::DateTime& at, long month, const char* amount) {
        pinClocks(at);
        dues_charge c{.plate = "辽A",
                      .owner = "张三",
                      .year = 2024,
                      .postings = {{month, money(amount)}},
                      .userid = "07",
                      .collector = "李出纳",
                      .checkDue = false};
        const money_answer<std::string> r =
            money_commit(db(), dues_charge_book(db(), kMonthlyDues, c, Value(plan_)));
        EXPECT_TRUE(r.ok()) << dues_charge_text(r) << r.error;
        int64_t id = 0;
        db().selectInto("select max(id) from T_cheliang_guanlifei_jilubiao", {}, {&id});
        return id;
    }
    // A yearly-dues charge of `amount` for 2024, posted at `at` by the yearly charging save; answers the
    // payment's id.
    int64_t yearlyCharge(const vt::DateTime& at, const char* amount) {
        pinClocks(at);
        dues_charge c{.plate = "辽A", .owner = "张三", .year = 2024, .userid = "07", .collector = "李出纳"};
        const money_answer<std::string> r = money_commit(
            db(), dues_charge_year(db(), kYearlyDues, c, Value(2024), Value(money(amount)), true));
        EXPECT_TRUE(r.ok()) << dues_charge_text(r) << r.error;
        int64_t id = 0;
        db().selectInto("select max(id) from T_cheliang_guanlifei_jilubiao_year", {}, {&id});
        return id;
    }
    // An owner loan of `total` in two instalments entered at `at`, stored by the loan save; answers its id.
    long ownerLoan(const vt::DateTime& at, const char* total) {
        vt::dw::DataStore loan("d_haikuanjihua_update"), lines("d_haikuanjihua_mingxi_update");
        loan.setTransObject(db());
        lines.setTransObject(db());
        loan.insertRow(0);
        loan.setItem(1, "id", Value(1));
        loan.setItem(1, "chehao", Value("辽A"));
        loan.setItem(1, "qishu", Value(2));
        loan.setItem(1, "zongqiankuan", Value(money(total)));
        loan.setItem(1, "lururiqi", Value(at));
        loan.setItem(1, "bz_zuofei", Value(0));
        for (const owner_loan_instalment& i : owner_loan_plan(money(total), 2, at.date(), 1)) {
            const long r = lines.insertRow(0);
            lines.setItem(r, "id", Value(i.qihao));
            lines.setItem(r, "qihao", Value(i.qihao));
            lines.setItem(r, "jine", Value(i.jine));
            lines.setItem(r, "jihuahaikuanriqi", Value(vt::DateTime(i.date, vt::Time())));
            lines.setItem(r, "bz_zuofei", Value(0));
            lines.setItem(r, "bz_yihaikuan", Value(0));
        }
        const std::optional<long> id = committed(db(), owner_loan_save(db(), loan, lines));
        EXPECT_TRUE(id.has_value()) << db().SQLErrText;
        return id.value_or(0);
    }
    // Marks the first instalment of loan `id` repaid through the repayment save.
    void repayFirst(long id) {
        vt::dw::DataStore instalments("d_haikuanjihua_mingxi_haikuan");
        instalments.setTransObject(db());
        ASSERT_EQ(instalments.retrieve({Value(id)}), 2);
        instalments.setSort("qihao A");
        instalments.sort();
        instalments.setItem(1, "bz_yihaikuan", Value(1));
        instalments.setItem(1, "haikuanriqi", Value("2024-03-20"));
        ASSERT_TRUE(money_commit(db(), owner_loan_repay(db(), instalments)).ok());
    }
    // The one row of the summary for the range.
    vt::DataWindow* query(const vt::DateTime& start, const vt::DateTime& end) {
        auto* w = openAs<w_shoukuan_mouthtotal_report>("w_shoukuan_mouthtotal_report");
        EXPECT_NE(w, nullptr);
        if (!w) return nullptr;
        setRange(*w, start, end);
        vt::test::clickButton(w->uo_cb_1);
        EXPECT_EQ(w->dw_1->rowCount(), 1) << lastMessage();
        return w->dw_1;
    }

    int64_t plan_ = 0;
};

TEST_F(FinanceSummary, EachFigureIsTheTotalOfTheRowsTheOwningSavesWroteInTheRange) {
    exec("insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名) values ('0001', '辽A', '张三')");
    std::string cols = "danganhao, chehao, feiyongleixing, yearwhich, bz_zuofei",
                vals = "1, '辽A', '1', 2024, 0";
    for (int m = 1; m <= 12; ++m) {
        cols += ", YUEFEN" + std::to_string(m);
        vals += ", 300";
    }
    exec("insert into CHELIANG_feiyongleixing_guding (" + cols + ") values (" + vals + ")");
    ASSERT_EQ(db().commit(), 0);
    db().selectInto("select max(id) from CHELIANG_feiyongleixing_guding", {}, {&plan_});

    const vt::DateTime start = dt(2024, 3, 1), end = dt(2024, 3, 31, 23, 59, 59);
    // fixed dues: both ends count, a voided payment and one a second late do not
    charge(start, 1, "100.10");
    charge(end, 2, "200.20");
    const int64_t voided = charge(dt(2024, 3, 10, 9), 3, "7");
    charge(dt(2024, 4, 1), 4, "50");
    EXPECT_EQ(dues_payment_set_void(db(), kMonthlyDues, std::to_string(voided), 1), dues_void_result::Done);
    // yearly dues: two payments by the yearly charging save, the second voided
    exec(
        "insert into cheliang_feiyongleixing_guding_year (chehao, feiyongleixing, yearwhich, zongjine, "
        "yishoujine, bz_zuofei) values ('辽A', '1', 2024, 1000, 0, 0)");
    ASSERT_EQ(db().commit(), 0);
    yearlyCharge(dt(2024, 3, 15, 8), "33.33");
    const int64_t voidedYearly = yearlyCharge(dt(2024, 3, 15, 9), "99");
    EXPECT_EQ(dues_payment_set_void(db(), kYearlyDues, std::to_string(voidedYearly), 1),
              dues_void_result::Done);
    // receipts of collected fees: voided and null-flagged ones left out
    exec(
        "insert into fapiaomingxi (fapiaohao, shifu, shoukuanriqi, bz_zuofei) values (1, 100.10, '2024-03-01 "
        "00:00:00', 0)");
    exec(
        "insert into fapiaomingxi (fapiaohao, shifu, shoukuanriqi, bz_zuofei) values (2, 0.05, '2024-03-31 "
        "23:59:59', 0)");
    exec(
        "insert into fapiaomingxi (fapiaohao, shifu, shoukuanriqi, bz_zuofei) values (3, 9, '2024-03-05 "
        "00:00:00', 1)");
    exec(
        "insert into fapiaomingxi (fapiaohao, shifu, shoukuanriqi, bz_zuofei) values (4, 8, '2024-03-05 "
        "00:00:00', NULL)");
    exec(
        "insert into fapiaomingxi (fapiaohao, shifu, shoukuanriqi, bz_zuofei) values (5, 7, '2024-04-01 "
        "00:00:00', 0)");
    // car-loan instalments of contracts in force (an instalment without a contract row counts)
    exec("insert into tb_xs_ajblb (fds_ajbm, bz_zuofei) values ('AJ1', 0)");
    exec("insert into tb_xs_ajblb (fds_ajbm, bz_zuofei) values ('AJ2', 1)");
    exec(
        "insert into tb_xs_ajhkb (fds_ajbm, fds_yjrq, fdn_yjbj, fdn_yjlx, fdn_yjje) values ('AJ1', "
        "'2024-03-01 00:00:00', 1000.125, 50.5, 1050.63)");
    exec(
        "insert into tb_xs_ajhkb (fds_ajbm, fds_yjrq, fdn_yjbj, fdn_yjlx, fdn_yjje) values ('AJ9', "
        "'2024-03-31 23:59:59', 10, 1, 11)");
    exec(
        "insert into tb_xs_ajhkb (fds_ajbm, fds_yjrq, fdn_yjbj, fdn_yjlx, fdn_yjje) values ('AJ2', "
        "'2024-03-10 00:00:00', 500, 20, 520)");
    exec(
        "insert into tb_xs_ajhkb (fds_ajbm, fds_yjrq, fdn_yjbj, fdn_yjlx, fdn_yjje) values ('AJ1', "
        "'2024-04-01 00:00:00', 1000, 40, 1040)");
    // cash book: income and expense apart, audited or not
    exec(
        "insert into table_other_Change_Money (收支编号, 收支标志, 发生日期, 金额, 审核标志) values ('S1', "
        "'1', '2024-03-01 00:00:00', 100, '1')");
    exec(
        "insert into table_other_Change_Money (收支编号, 收支标志, 发生日期, 金额, 审核标志) values ('S2', "
        "'0', '2024-03-31 23:59:59', 40.40, '0')");
    exec(
        "insert into table_other_Change_Money (收支编号, 收支标志, 发生日期, 金额, 审核标志) values ('S3', "
        "'1', '2024-04-01 00:00:00', 1000, '1')");
    ASSERT_EQ(db().commit(), 0);
    // owner loans: one repaid in part, one voided, one outside
    const long repaid = ownerLoan(dt(2024, 3, 1), "1000.50");
    repayFirst(repaid);
    const long voidedLoan = ownerLoan(dt(2024, 3, 20), "500");
    EXPECT_EQ(money_commit(db(), owner_loan_zuofei(db(), voidedLoan, false)).state,
              money_result::status::done);
    ownerLoan(dt(2024, 4, 1), "77");
    pinClocks(dt(2024, 4, 2));

    vt::DataWindow* dw = query(start, end);
    ASSERT_NE(dw, nullptr);
    if (vt::Window* w = vt::openInstance("w_shoukuan_mouthtotal_report"))
        shot(*w, "w_shoukuan_mouthtotal_report");
    struct Figure {
        const char* column;
        const char* expected;
    };
    for (const Figure& f :
         {Figure{"收服务费合计", "333.63"}, Figure{"代收费合计", "100.15"}, Figure{"贷款本金", "1010.125"},
          Figure{"利息", "51.5"}, Figure{"应缴金额", "1061.63"}, Figure{"总欠款", "1000.50"},
          Figure{"已还欠款", "500.25"}, Figure{"尚欠款", "500.25"}, Figure{"收入数据", "100"},
          Figure{"支出数据", "40.40"}}) {
        SCOPED_TRACE(f.column);
        EXPECT_EQ(dw->getItem(1, f.column).toDecimal(), money(f.expected));
        // Money shows in yuan and fen.
        const std::string shown = dw->renderer().displayText(*dw->renderer().object(f.column), 1);
        EXPECT_TRUE(shown.size() > 3 && shown[shown.size() - 3] == '.') << shown;
    }

    // A range where nothing happened answers one row of zeros.
    dw = query(dt(2020, 1, 1), dt(2020, 1, 31));
    ASSERT_NE(dw, nullptr);
    for (const char* c :
         {"收服务费合计", "代收费合计", "贷款本金", "总欠款", "尚欠款", "收入数据", "支出数据"}) {
        EXPECT_EQ(dw->getItem(1, c).toDecimal(), Decimal(0)) << c;
        EXPECT_EQ(dw->renderer().displayText(*dw->renderer().object(c), 1), "0.00") << c;
    }
}

TEST_F(FinanceSummary, TheCallIsQualifiedByTheConfiguredOwnerAndPrintsUnderItsTitle) {
    auto* w = openAs<w_shoukuan_mouthtotal_report>("w_shoukuan_mouthtotal_report");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_1->describe("DataWindow.Table.Procedure"),
              "1 execute dbo.p_月财务数据汇总;0 @w_start = :w_start, @w_end = :w_end");
    vt::Close(w);
    vt::test::drain();
    const std::string previous = vt::applicationFolder();
    QTemporaryDir folder;
    vt::setApplicationFolder(folder.path().toStdString());
    ASSERT_EQ(vt::setSetting(kProcedureOwner, "caiwu"), 1);
    w = openAs<w_shoukuan_mouthtotal_report>("w_shoukuan_mouthtotal_report");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_1->describe("DataWindow.Table.Procedure"),
              "1 execute caiwu.p_月财务数据汇总;0 @w_start = :w_start, @w_end = :w_end");
    setRange(*w, dt(2024, 3, 1), dt(2024, 3, 31, 23, 59, 59));
    vt::test::clickButton(w->uo_cb_1);
    EXPECT_EQ(w->dw_1->rowCount(), 1);
    vt::test::clickButton(w->uo_cb_3);
    ASSERT_EQ(printed().size(), 1u);
    EXPECT_EQ(printed()[0].str_title_2, "公司财务汇总表");
    vt::setApplicationFolder(previous);
}

}  // namespace
