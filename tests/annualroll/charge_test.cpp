// Charging the yearly dues on both back-ends: the checks of a charge in their order, the payment written
// with the plan's received amount in one unit of work, two cashiers never paying a plan beyond its total,
// the charging window with its receipt printed after the commit, and the reprint window.
#include <gtest/gtest.h>

#include <QLabel>
#include <chrono>

#include "annual_fixture.h"
#include "clerk_keys.h"
#include "dues_charge.h"
#include "dues_entry_charge_window.h"
#include "f_num2rmb.h"
#include "held_meanwhile.h"
#include "plate_typed_over.h"
#include "row_guard.h"
#include "w_dueroll_add_year_shoufei.h"
#include "w_dueroll_print.h"
#include "yearly_dues.h"

namespace {

using annual::AnnualTest;
using annual::g_seen;
using vt::Value;

Value money(const char* text) {
    return Value(*vt::Decimal::parse(text));
}

class YearlyCharge : public AnnualTest {
  protected:
    money_answer<std::string> charge(const Value& amount, Value year = Value(2026),
                                     const char* plate = "粤A1", bool listed = true) {
        return money_commit(db(), dues_charge_year(db(), kYearlyDues,
                                                   {.plate = plate,
                                                    .owner = "张三",
                                                    .year = 0,
                                                    .postings = {},
                                                    .userid = "07",
                                                    .collector = "李出纳"},
                                                   year, amount, listed));
    }
    std::string received(int64_t plan) {
        return text("select yishoujine from cheliang_feiyongleixing_guding_year where id = :i",
                    {Value(plan)});
    }
};

TEST_F(YearlyCharge, AChargeIsRefusedBeforeAnythingIsWritten) {
    const int64_t p = plan(a_, "粤A1", 2026, "1200", "1000");
    plan(a_, "粤A1", 2025, "1200", "1200");
    plan(a_, "粤A1", 2024, "1200", "0", 1);       // voided
    plan(a_, "粤A1", 2023, "1200", "0", 0, "2");  // another fee type
    struct Case {
        const char* name;
        Value amount, year;
        const char* plate;
        bool listed;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no plate", money("10"), Value(2026), "", true,
         " 车牌号码为空,请核实，请输入车牌号码后回车，查询车辆缴费计划后再缴纳费用!"},
        {"no year", money("10"), Value(), "粤A1", true, " 收费年不能为空，请输入收费年信息后再录入费用保存!"},
        {"no plan of the year", money("10"), Value(2027), "粤A1", true, "没有该年的服务费预缴记录,请核实!"},
        {"a voided plan only", money("10"), Value(2024), "粤A1", true, "没有该年的服务费预缴记录,请核实!"},
        {"another fee type only", money("10"), Value(2023), "粤A1", true, "没有该年的服务费预缴记录,请核实!"},
        {"empty plan list", money("10"), Value(2026), "粤A1", false, "没有该年的服务费预缴记录,不能缴费"},
        {"no amount", Value(), Value(2026), "粤A1", true, "预缴记录必须大于0再保存,请核实!"},
        {"0", money("0"), Value(2026), "粤A1", true, "预缴记录必须大于0再保存,请核实!"},
        {"negative", money("-5"), Value(2026), "粤A1", true, "预缴记录必须大于0再保存,请核实!"},
        {"paid in full", money("10"), Value(2025), "粤A1", true, "2025年费用已交,不用缴费"},
        {"one cent too much", money("200.01"), Value(2026), "粤A1", true,
         "已经缴款金额合计超过了应缴款金额,请重新输入本次缴款金额"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const money_answer<std::string> r = charge(c.amount, c.year, c.plate, c.listed);
        EXPECT_EQ(r.state, money_result::status::refused);
        EXPECT_EQ(dues_charge_text(r), c.message);
    }
    EXPECT_EQ(received(p), "1000.00");
    EXPECT_EQ(count("select count(*) from T_cheliang_guanlifei_jilubiao_year"), 0);
}

TEST_F(YearlyCharge, ThePaymentAndTheReceivedAmountAreWrittenTogether) {
    const int64_t p = plan(a_, "粤A1", 2026, "1200", "1000");
    // Exactly what is still owed, with its cents.
    const money_answer<std::string> r = charge(money("199.99"));
    ASSERT_TRUE(r.ok()) << dues_charge_text(r) << r.error;
    EXPECT_EQ(dues_charge_text(r), "缴费成功!");
    EXPECT_EQ(r.payload, "2026121809301507");
    EXPECT_EQ(received(p), "1199.99");
    EXPECT_EQ(
        text("select chezhu || '/' || chepaiNO || '/' || cast(jiaokuanyear as varchar(10)) || '/' || "
             "cast(jiaokuanyue as varchar(10)) || '/' || shoukuanren || '/' || beizhu || '/' || autoid || "
             "'/' || bz_print || '/' || cast(bz_ZUOFEI as varchar(10)) from "
             "T_cheliang_guanlifei_jilubiao_year"),
        "张三/粤A1/2026/12/李出纳/收取2026年服务费/2026121809301507/0/0");
    EXPECT_EQ(text("select jiankuanjine from T_cheliang_guanlifei_jilubiao_year"), "199.99");

    // A second charge in the same second takes the next second's number.
    exec("update cheliang_feiyongleixing_guding_year set zongjine = 2000 where id = :i", {Value(p)});
    EXPECT_EQ(charge(money("0.01")).payload, "2026121809301607");

    // A failing insert takes the plan's amount back with it (here a payment of the year already stored
    // under a unique index on the year).
    exec("delete from T_cheliang_guanlifei_jilubiao_year where autoid <> '2026121809301507'");
    exec("create unique index ix_test_fail on T_cheliang_guanlifei_jilubiao_year (jiaokuanyear)");
    const money_answer<std::string> failed = charge(money("5"));
    EXPECT_EQ(failed.state, money_result::status::failed);
    EXPECT_EQ(dues_charge_text(failed), "缴费失败!");
    EXPECT_EQ(received(p), "1200.00");
}

TEST_F(YearlyCharge, TwoCashiersNeverPayAPlanBeyondItsTotal) {
    const int64_t p = plan(a_, "粤A1", 2026, "1200", "0");
    // The other cashier's charge of the whole year holds the payment series while it is written.
    vt::Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    ASSERT_EQ(other.lockSeries("T_cheliang_guanlifei_jilubiao_year"), 0) << other.SQLErrText;
    ASSERT_EQ(other.execute("update cheliang_feiyongleixing_guding_year set yishoujine = 1200 where id = :i",
                            {Value(p)}),
              0)
        << other.SQLErrText;
    money_answer<std::string> mine;
    vt::test::actWhileHeld(other, std::chrono::milliseconds(300), [&] { mine = charge(money("600")); });
    other.disconnect();
    EXPECT_FALSE(mine.ok());
    if (mine.state == money_result::status::refused) {
        EXPECT_EQ(dues_charge_text(mine), "2026年费用已交,不用缴费");
    }
    EXPECT_EQ(received(p), "1200.00");
    EXPECT_EQ(count("select count(*) from T_cheliang_guanlifei_jilubiao_year"), 0);
}

TEST_F(YearlyCharge, APlanVoidedAfterItWasReadTakesNoMoney) {
    const int64_t p = plan(a_, "粤A1", 2026, "1200", "100");
    exec("update cheliang_feiyongleixing_guding_year set bz_zuofei = 1 where id = :i", {Value(p)});
    const money_answer<std::string> r =
        money_commit(db(), dues_charge_book(db(), kYearlyDues,
                                            {.plate = "粤A1",
                                             .owner = "张三",
                                             .year = 2026,
                                             .postings = {{12, vt::Decimal(300)}},
                                             .userid = "07",
                                             .collector = "李出纳"},
                                            Value(p)));
    EXPECT_EQ(r.state, money_result::status::changed);
    EXPECT_EQ(dues_charge_text(r), kRowChangedText);
    EXPECT_EQ(received(p), "100.00");
    EXPECT_EQ(count("select count(*) from T_cheliang_guanlifei_jilubiao_year"), 0);
}

TEST_F(YearlyCharge, TheWindowChargesTheLookedUpVehicleAndPrintsAfterTheCommit) {
    plan(a_, "粤A1", 2025, "1000", "1000");
    const int64_t p = plan(a_, "粤A1", 2026, "1200", "0");
    plan(a_, "粤A1", 2024, "900", "0", 0, "3");  // no longer a fixed fee type: voided at the lookup
    using W = w_dueroll_add_year_shoufei;
    inModal<W>("w_dueroll_add_year_shoufei", [&](W& w) {
        EXPECT_EQ(w.title(), " 收取车辆每月管理费");
        // The hints show whole: each line fits its label, inside the window.
        for (vt::StaticText* hint : {w.st_3, w.st_4}) {
            const auto* label = static_cast<const QLabel*>(hint->widget());
            EXPECT_LE(label->fontMetrics().height(), label->contentsRect().height()) << hint->text();
            EXPECT_LE(hint->y() + hint->height(), w.workspaceHeight()) << hint->text();
        }
        EXPECT_EQ(w.dw_2->rowCount(), 1);
        vt::test::typeOverAndEnter(w.sle_chehao, "粤A1");
        EXPECT_EQ(count("select count(*) from cheliang_feiyongleixing_guding_year where bz_zuofei = 1"), 1);
        // The plate's plans of every year; the other fixed fee type, which the desk does not charge,
        // offers no yearly plan beside them.
        ASSERT_EQ(w.dw_luru->rowCount(), 3);
        EXPECT_EQ(w.dw_luru->find("feiyongleixing = '服务费'", 1, 3), 0);
        screenshot(w);

        vt::test::typeIntoCell(w.dw_2, 1, "whichyear", "2026");
        vt::test::typeIntoCell(w.dw_2, 1, "jiaokuanjine", "-1");
        EXPECT_EQ(click(w.cb_2), (std::vector<std::string>{"预缴记录必须大于0再保存,请核实!"}));
        vt::test::typeIntoCell(w.dw_2, 1, "jiaokuanjine", "300.50");
        EXPECT_EQ(click(w.cb_2, {1, 1}), (std::vector<std::string>{"缴费成功!", "你确定要打印吗?"}));
        EXPECT_TRUE(w.dw_2->getItem(1, "whichyear").isNull());
        EXPECT_EQ(vt::globals().get("is_车主姓名").toString(), "张三");

        // Declined: the second voucher waits for the reprint window.
        vt::test::typeIntoCell(w.dw_2, 1, "whichyear", "2026");
        vt::test::typeIntoCell(w.dw_2, 1, "jiaokuanjine", "100");
        EXPECT_EQ(click(w.cb_2, {1, 2}), (std::vector<std::string>{"缴费成功!", "你确定要打印吗?"}));
    });
    EXPECT_EQ(received(p), "400.50");
    EXPECT_EQ(g_seen.lines, (std::vector<std::string>{"收取2026年服务费"}));
    EXPECT_EQ(g_seen.title, "运输公司服务费收款凭据");
    EXPECT_EQ(g_seen.figures, "300.50");
    EXPECT_EQ(g_seen.words, f_num2rmb(money("300.50")));
    EXPECT_EQ(g_seen.date, "2026年12月18日");
    EXPECT_EQ(g_seen.owner, "张三");
    EXPECT_EQ(g_seen.id, std::to_string(a_));
    EXPECT_EQ(g_seen.clerk, "李出纳");
    // The voucher number prints beside its label.
    EXPECT_NE(g_seen.page.find("凭证号:|2026121809301507"), std::string::npos) << g_seen.page;
    EXPECT_EQ(
        text("select bz_print from T_cheliang_guanlifei_jilubiao_year where autoid = '2026121809301507'"),
        "1");
    EXPECT_EQ(
        text("select bz_print from T_cheliang_guanlifei_jilubiao_year where autoid = '2026121809301607'"),
        "0");
}

// The vehicle panel's plate is the cashier's to type over, at the monthly desk as at the yearly one: the
// plate typed is charged on its own plan of the year (another vehicle's plate on that vehicle's plan), and
// one with no plan of the year is told so. Another desk that voids the plan listed for the vehicle found,
// or generates it again, stops the charge, typed over or not: nothing is stored and the cashier is told
// the row changed.
TEST_F(YearlyCharge, APlateTypedOverIsChargedOnItsOwnPlanAndAPlanChangedMeanwhileTakesNothing) {
    struct Desk {
        const char* window;
        const char* plans;
        const char* payments;
        const char* amount;    // the entry grid's cell for April's due, or the year's
        const char* received;  // what the plan has received of it
        const char* dues;      // the plan's dues, as another desk generating it again writes them
    };
    const std::string months =
        "YUEFEN1, YUEFEN2, YUEFEN3, YUEFEN4, YUEFEN5, YUEFEN6, YUEFEN7, YUEFEN8, "
        "YUEFEN9, YUEFEN10, YUEFEN11, YUEFEN12";
    const Desk desks[] = {
        {"w_dueroll_add_shoufei_new", "CHELIANG_feiyongleixing_guding", "T_cheliang_guanlifei_jilubiao",
         "mouth4", "yuefen4yishou", months.c_str()},
        {"w_dueroll_add_year_shoufei", "cheliang_feiyongleixing_guding_year",
         "T_cheliang_guanlifei_jilubiao_year", "jiaokuanjine", "yishoujine", "zongjine"},
    };
    for (const Desk& d : desks) {
        const std::string plans = d.plans;
        // The live plan of 2026 of each vehicle, 300 a month or 1200 the year.
        const auto planOf = [&](long vehicle, const char* plate) {
            const std::string dues = d.dues;
            const std::string values = dues == "zongjine" ? "1200"
                                                          : "300, 300, 300, 300, 300, 300, 300, 300, "
                                                            "300, 300, 300, 300";
            exec("insert into " + plans + " (danganhao, chehao, feiyongleixing, yearwhich, bz_zuofei, " +
                     dues + ") values (:d, :p, '1', 2026, 0, " + values + ")",
                 {Value(vehicle), Value(plate)});
            return count("select max(id) from " + plans);
        };
        for (const vt::test::PlateTypedOverCase& c : vt::test::plateGuardCases(d.window)) {
            for (const char* typed :
                 c.typedOver ? std::vector<const char*>{"粤B2", "粤C3"} : std::vector<const char*>{nullptr}) {
                for (const bool regenerated :
                     c.changedElsewhere ? std::vector<bool>{false, true} : std::vector<bool>{false}) {
                    SCOPED_TRACE(
                        std::string(d.window) + ": " + c.name + (typed ? std::string(" as ") + typed : "") +
                        (c.changedElsewhere ? (regenerated ? ", generated again" : ", voided") : ""));
                    const int64_t mine = planOf(a_, "粤A1");
                    const int64_t theirs = planOf(b_, "粤B2");
                    const bool charged = !c.changedElsewhere && typed && std::string(typed) == "粤B2";
                    std::vector<std::string> said;
                    using W = dues_entry_charge_window;
                    vt::test::whenOpen<W>(d.window, [&](W& w) {
                        vt::test::typeOverAndEnter(w.sle_chehao, "粤A1");
                        ASSERT_EQ(w.dw_1->getItem(1, "车牌号码").toString(), "粤A1");
                        if (typed) {
                            ASSERT_EQ(vt::test::typeIntoCell(w.dw_1, 1, "车牌号码", typed), 1);
                        }
                        ASSERT_EQ(vt::test::typeIntoCell(w.dw_2, 1, "whichyear", "2026"), 1);
                        ASSERT_EQ(vt::test::typeIntoCell(w.dw_2, 1, d.amount, "10"), 1);
                        if (c.changedElsewhere) {
                            vt::Transaction other;
                            ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
                            const std::string dues = d.dues;
                            if (regenerated) {
                                ASSERT_EQ(other.execute("insert into " + plans +
                                                            " (danganhao, chehao, feiyongleixing, yearwhich, "
                                                            "bz_zuofei, " +
                                                            dues +
                                                            ") select danganhao, chehao, feiyongleixing, "
                                                            "yearwhich, 0, " +
                                                            dues + " from " + plans + " where id = :i",
                                                        {Value(mine)}),
                                          0)
                                    << other.SQLErrText;
                                ASSERT_EQ(
                                    other.execute("delete from " + plans + " where id = :i", {Value(mine)}),
                                    0)
                                    << other.SQLErrText;
                            } else {
                                ASSERT_EQ(
                                    other.execute("update " + plans + " set bz_zuofei = 1 where id = :i",
                                                  {Value(mine)}),
                                    0)
                                    << other.SQLErrText;
                            }
                            ASSERT_EQ(other.commit(), 0) << other.SQLErrText;
                        }
                        // The message, and no receipt now.
                        said = click(w.cb_2, charged ? std::vector<int>{1, 2} : std::vector<int>{1});
                        vt::test::closeDiscarding(&w);
                    });
                    vt::Open(d.window);
                    const std::string paid = "select count(*) from " + std::string(d.payments);
                    const std::string received =
                        "select " + std::string(d.received) + " from " + plans + " where id = :i";
                    if (c.changedElsewhere) {
                        EXPECT_EQ(said, (std::vector<std::string>{kRowChangedText}));
                        EXPECT_EQ(count(paid), 0);
                        EXPECT_EQ(text(received, {Value(theirs)}), "0.00");
                    } else if (charged) {
                        EXPECT_EQ(said, (std::vector<std::string>{"缴费成功!", "你确定要打印吗?"}));
                        EXPECT_EQ(count(paid + " where chepaiNO = '粤B2' and jiankuanjine = 10"), 1);
                        EXPECT_EQ(text(received, {Value(theirs)}), "10.00");
                        EXPECT_EQ(text(received, {Value(mine)}), "0.00");
                    } else {
                        EXPECT_EQ(said, (std::vector<std::string>{"没有该年的服务费预缴记录,请核实!"}));
                        EXPECT_EQ(count(paid), 0);
                    }
                    exec("delete from " + std::string(d.payments));
                    exec("delete from " + plans);
                }
            }
        }
    }
}

// Years of yearly payments never printed: the list shows its first rows at once and reads on as the clerk
// scrolls, and holds every one of them once read to the end.
TEST_F(YearlyCharge, ManyUnprintedPaymentsReadAsTheClerkScrolls) {
    constexpr long kMore = 1500;
    std::vector<vt::Value> rows;
    for (long k = 1; k <= kMore; ++k)
        for (const vt::Value& v :
             {vt::Value("粤A1"), vt::Value(2010 + static_cast<int>(k % 17)), vt::Value(vt::Decimal(100)),
              vt::Value("W" + std::to_string(k)), vt::Value(0), vt::Value("0")})
            rows.push_back(v);
    ASSERT_EQ(db().insertRows("T_cheliang_guanlifei_jilubiao_year",
                              {"chepaiNO", "jiaokuanyear", "jiankuanjine", "autoid", "bz_ZUOFEI", "bz_print"},
                              rows),
              0)
        << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    inModal<w_dueroll_print>("w_dueroll_year_print", [&](w_dueroll_print& w) {
        vt::dw::DataStore& list = w.dw_fapiaomingxi_weidayin->model();
        ASSERT_TRUE(list.readingOn());
        EXPECT_LT(list.heldRowCount(), kMore);
        EXPECT_EQ(list.rowCount(), kMore);
        EXPECT_GT(list.find("autoid = 'W" + std::to_string(kMore) + "'", 1, list.rowCount()), 0);
    });
}

TEST_F(YearlyCharge, TheReprintWindowPrintsTheVoucherItShows) {
    plan(a_, "粤A1", 2026, "1200", "0");
    payment("V1", "粤A1", 2026, "100.50");
    payment("V1", "粤A1", 2026, "20", 1);       // voided: neither printed nor counted
    payment("V2", "粤A1", 2026, "30", 0, "1");  // printed already
    payment("V3", "粤A1", 2026, "40", 1);       // nothing in force
    inModal<w_dueroll_print>("w_dueroll_year_print", [&](w_dueroll_print& w) {
        EXPECT_EQ(w.title(), "管理费发票补打");
        // The top row's buttons lie side by side: no one covers another.
        const std::vector<vt::Control*> row{w.cb_save, w.cb_1, w.cb_2, w.cb_exit};
        for (size_t i = 0; i < row.size(); ++i)
            for (size_t j = i + 1; j < row.size(); ++j)
                EXPECT_TRUE(row[i]->x() + row[i]->width() <= row[j]->x() ||
                            row[j]->x() + row[j]->width() <= row[i]->x())
                    << row[i]->text() << " / " << row[j]->text();
        ASSERT_EQ(w.dw_fapiaomingxi_weidayin->rowCount(), 1);
        EXPECT_EQ(w.sle_id->text(), "V1");
        EXPECT_EQ(w.dw_fapiao->describe("t_yingfu.text"), "100.50");
        screenshot(w);

        vt::test::typeOver(w.sle_id, "V3");
        EXPECT_EQ(click(w.cb_save), (std::vector<std::string>{"找不到该发票号的记录,请核实!"}));
        vt::test::typeOver(w.sle_id, "V2");
        EXPECT_EQ(click(w.cb_save, {}), std::vector<std::string>{});
        EXPECT_EQ(w.dw_fapiao->describe("t_fapiaohao.text"), "V2");
        // A number typed but not fetched: the voucher shown is the one marked.
        vt::test::typeOver(w.sle_id, "V1");
        vt::test::reach(w.sle_id);
        vt::test::press(Qt::Key_A);
        EXPECT_EQ(click(w.cb_1), (std::vector<std::string>{"是否确定立即打印发票?"}));
    });
    EXPECT_EQ(g_seen.number, "V2");
    EXPECT_EQ(
        text("select bz_print from T_cheliang_guanlifei_jilubiao_year where autoid = 'V1' and bz_ZUOFEI = 0"),
        "0");

    inModal<w_dueroll_print>("w_dueroll_year_print", [&](w_dueroll_print& w) {
        EXPECT_EQ(click(w.cb_1), (std::vector<std::string>{"是否确定立即打印发票?"}));
        EXPECT_EQ(w.dw_fapiaomingxi_weidayin->rowCount(), 0);
    });
    EXPECT_EQ(g_seen.number, "V1");
    EXPECT_EQ(g_seen.lines, (std::vector<std::string>{"收取2026年服务费"}));
    // The plate prints once, on its header line; the summary band has none.
    const size_t plate = g_seen.page.find("A1");
    ASSERT_NE(plate, std::string::npos) << g_seen.page;
    EXPECT_EQ(g_seen.page.find("A1", plate + 1), std::string::npos) << g_seen.page;
}

}  // namespace
