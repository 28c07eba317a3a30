// A clerk's office day through the windows, on one database and both back-ends: each window opened by its
// main-menu item, the values keyed into the focused editors, picked from the drop-downs' own lists and
// confirmed with Enter, Tab and the buttons. A vehicle registered, two fee bills, collections through the
// voucher and through the fleet form, the vehicle's plan and the monthly accrual, a dues payment with its
// void and restore, a yearly charge, a borrowing and a back-payment, an owner loan and an instalment
// repaid, an owner transfer, a plate change, a cancellation and its restore, then a void and a restore of
// each kind of document and plan at its voiding desk. After every step every vehicle's 欠费总数 is what its
// records explain, to the cent, and every list that shows the arrears (the receivables and payables lists,
// the owners' arrears list, the transfer form's vehicle finder) shows that figure; the reminders of fees
// owed and of service fees follow the receipts and the plan month.
#include <QAbstractButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "arrears_explained.h"
#include "charge_fixture.h"
#include "clerk_keys.h"
#include "dues_void_window.h"
#include "fee_bill_editor.h"
#include "list_frame.h"
#include "list_standins.h"
#include "m_main.h"
#include "number_void_frame.h"
#include "register_alertdesk.h"
#include "register_alterdesk.h"
#include "register_annualroll.h"
#include "register_costbook.h"
#include "register_enrolbook.h"
#include "schedule_window.h"
#include "str_system.h"
#include "text/text.h"
#include "uo_comctl_datetime.h"
#include "w_cheliang_change_dengji.h"
#include "w_chezhu_change_dengji.h"
#include "w_dueroll_add.h"
#include "w_dueroll_add_shoufei_new.h"
#include "w_dueroll_add_year_shoufei.h"
#include "w_feiyongqiankuan_huankuan_add.h"
#include "w_find_cheliang.h"
#include "w_find_chezhu.h"
#include "w_find_guakao.h"
#include "w_guakao_change_dengji.h"
#include "w_guakao_change_dengji_view.h"
#include "w_guakao_dengji.h"
#include "w_haikuanjihua_add.h"
#include "w_haikuanjihua_haikuan_add.h"
#include "w_koukuan_auto.h"
#include "w_qiankuan_add.h"
#include "w_shoukuan_add.h"
#include "w_vehicle_finder.h"

namespace {

using vt::Value;
using namespace vt::test;

vt::Decimal dec(const char* text) {
    return *vt::Decimal::parse(text);
}

class ClerkDay : public DuesTest {
  protected:
    void SetUp() override {
        DuesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_enrolbook();
        register_costbook();
        register_alterdesk();
        register_annualroll();
        register_alertdesk();
        list_standins::install();
        pinClocks(vt::ToDateTime(vt::ToDate("2026-04-06"), vt::ToTime("09:00:00")));
        str_sys.userid = "07";
        vt::globals().set("ls_czymc", Value("李出纳"));
        // The accrual is switched on, from the first of the month.
        exec("update sys_parameter set Param_int = 1 where Class_name = 'zidongkouchugudingfeiyong'");
        exec("insert into T_所在区域 (所在区域) values ('新区')");
        // The service-fee arrears reminder lists this year's plans.
        exec("update b_tx set io = 't', shu = 2026 where id = 105");
        menu_ = std::make_unique<vt::m_main>();
    }
    void TearDown() override {
        menu_.reset();
        DuesTest::TearDown();
    }

    // The next moment of the day: every save stands at its own second.
    void tick() {
        pinClocks(vt::ToDateTime(vt::ToDate("2026-04-06"), vt::ToTime("09:00:00")).addSeconds(++ticks_));
    }

    // Opens the window `cls` through the main-menu item `item` and runs `act` on it while it shows (a
    // response window waits in its modal loop meanwhile); closes it afterwards when `act` left it open.
    template <class W>
    void viaMenu(const char* item, const char* cls, const std::function<void(W&)>& act) {
        tick();
        bool ran = false;
        whenOpen<W>(cls, [&](W& w) {
            ran = true;
            vt::Ref<W> alive(&w);
            activate(w);
            act(w);
            if (alive && alive->isOpen()) vt::Close(&w);
        });
        triggerMenu(*menu_, item);
        drain();
        EXPECT_TRUE(ran) << cls << " did not open from " << item;
        // What a desk left uncommitted is dropped here, so that the checks read only what it stored.
        db().rollback();
    }

    // Clicks `button` as the clerk does, answering the message boxes it raises with `answers`; answers the
    // text of the last box shown.
    std::string click(vt::Control* button, std::initializer_list<int> answers = {1}) {
        const size_t before = dialogs_->shown().size();
        for (int a : answers) dialogs_->answerMessageBox(a);
        auto* b = qobject_cast<QAbstractButton*>(button->widget());
        if (b)
            QTest::mouseClick(b, Qt::LeftButton);
        else
            ADD_FAILURE() << button->name() << " is no button";
        drain();
        EXPECT_EQ(dialogs_->pendingAnswers(), 0u) << button->name();
        return dialogs_->shown().size() > before ? vt::test::lastShown(*dialogs_).text : std::string();
    }

    // Focuses the single-line edit `box` as a click does, types `text` over what it holds and presses
    // Enter.
    static void typeInto(vt::SingleLineEdit* box, const std::string& text, bool enter = true) {
        typeOver(box->widget(), text);
        if (enter) pressEnter();
    }

    // Clicks the first cell of `row` in `dw` that shows anything, as a clerk clicks a line of a list.
    static bool clickRow(vt::DataWindow* dw, long row) {
        QWidget* canvas = dw->canvas();
        for (int y = 1; y < canvas->height(); y += 2)
            for (int x = 1; x < canvas->width(); x += 4) {
                long at = 0;
                std::string o = dw->objectAt({x, y}, &at);
                const size_t tab = o.find('\t');
                if (tab != std::string::npos) o.resize(tab);
                if (at == row && !o.empty() && dw->describe(o + ".type") == "column")
                    return clickCell(dw, row, o);
            }
        ADD_FAILURE() << "row " << row << " is not in view";
        return false;
    }

    // Voids (or restores) the document `number` at the voiding desk of menu item `item`, as its clerk
    // types the number and clicks 作废 or 取消作废; answers the message.
    std::string voidAt(const char* item, const char* cls, int64_t number, bool restore) {
        std::string said;
        viaMenu<number_void_frame>(item, cls, [&](number_void_frame& w) {
            typeInto(w.sle_number, std::to_string(number), false);
            said = click(restore ? w.cb_2 : w.cb_1);
        });
        return said;
    }
    int64_t number(const std::string& sql) {
        int64_t n = 0;
        EXPECT_EQ(db().selectInto(sql, {}, {&n}), 0) << sql << ": " << db().SQLErrText;
        db().rollback();
        return n;
    }

    // Keys the day `digits` (yyyymmdd) into the date picker `picker`, reached by Tab: each part taken whole
    // moves the typing on to the next.
    static void typeDate(uo_comctl_datetime* picker, const std::string& digits) {
        picker->widget()->setFocus(Qt::TabFocusReason);  // reached by Tab: its first part selected
        drain();
        typeText(digits);
        pressTab();
        const vt::Value day = picker->of_getdate();
        EXPECT_EQ(day.isNull() ? std::string("none") : vt::String(day, "yyyymmdd"), digits);
    }

    std::string arrears(const char* plate) {
        Value v;
        db().selectInto("select 欠费总数 from table_车辆登记表 where 车牌号码 = :p", {Value(plate)}, {&v});
        db().rollback();
        return vt::String(v, "0.00");
    }

    // The figure each vehicle (by plate) shows in the list `dw`, in its column 欠费总数.
    static std::map<std::string, vt::Decimal> shownIn(vt::DataWindow* dw) {
        std::map<std::string, vt::Decimal> out;
        for (long r = 1; r <= dw->rowCount(); ++r)
            out[vt::Trim(dw->getItem(r, "车牌号码").toString())] = dw->getItem(r, "欠费总数").toDecimal();
        return out;
    }

    // After a step: every vehicle's 欠费总数 is what its records explain, and every list that shows the
    // arrears, opened from the menu as the clerk opens it, shows the same figure for every vehicle it
    // should list and lists no other.
    void everyDeskAgrees(const std::string& step) {
        SCOPED_TRACE(step);
        db().rollback();
        expectArrearsExplained(db(), step);
        std::map<std::string, vt::Decimal> explained;
        tx_query(explained);
        struct Desk {
            const char* item;
            const char* cls;
            std::function<bool(const vt::Decimal&)> lists;
        };
        for (const Desk& d : {Desk{"m_yingshou_list", "w_cheliang_feiyong_yingshou_list",
                                   [](const vt::Decimal& a) { return a > vt::Decimal(0); }},
                              Desk{"m_yingfu_list", "w_cheliang_feiyong_yingfu_list",
                                   [](const vt::Decimal& a) { return a < vt::Decimal(0); }},
                              Desk{"m_qiankuan_mingxi", "w_chezhu_qiankuan_mingxi_list",
                                   [](const vt::Decimal& a) { return a != vt::Decimal(0); }}}) {
            triggerMenu(*menu_, d.item);
            auto* list = vt::openInstance<list_frame>(d.cls);
            if (!list) {
                ADD_FAILURE() << d.item << " opened no " << d.cls;
                continue;
            }
            std::map<std::string, vt::Decimal> expected;
            for (const auto& [plate, a] : explained)
                if (d.lists(a)) expected[plate] = a;
            const auto shown = shownIn(list->dw_1);
            EXPECT_EQ(shown.size(), expected.size()) << d.cls;
            for (const auto& [plate, a] : expected) {
                const auto at = shown.find(plate);
                if (at == shown.end())
                    ADD_FAILURE() << d.cls << " does not list " << plate << " owing " << a.toString();
                else
                    EXPECT_TRUE(at->second == a)
                        << d.cls << " shows " << plate << " owing " << at->second.toString()
                        << ", its records explain " << a.toString();
            }
            vt::Close(list);
            drain();
            db().rollback();
        }
    }
    // What the reminder of menu item `item` shows, summed per plate: its `amount` column over its rows.
    std::map<std::string, vt::Decimal> reminderShows(const char* item, const char* cls, const char* amount) {
        triggerMenu(*menu_, item);
        std::map<std::string, vt::Decimal> out;
        auto* list = vt::openInstance<list_frame>(cls);
        if (!list) {
            ADD_FAILURE() << item << " opened no " << cls;
            return out;
        }
        for (long r = 1; r <= list->dw_1->rowCount(); ++r) {
            vt::Decimal& sum = out[vt::Trim(list->dw_1->getItem(r, "chehao").toString())];
            sum = sum + list->dw_1->getItem(r, amount).toDecimal();
        }
        vt::Close(list);
        drain();
        db().rollback();
        return out;
    }
    // The owed parts of the receipts due for repayment, as the reminder of fees owed lists them.
    std::map<std::string, vt::Decimal> owedReceipts() {
        return reminderShows("m_jiaofei_time_tixing", "w_jiaofei_time_tixing", "qiankuan");
    }
    // What April of the plate's plans still owes, as the service-fee arrears reminder shows it.
    std::string aprilOwed(const char* plate) {
        const auto shown = reminderShows("m_car_qianfei_tixing", "w_car_qianfei_tixing", "yuefen4qiankuan");
        const auto at = shown.find(plate);
        return at == shown.end() ? "not listed" : at->second.toString();
    }

    // Each vehicle's explained arrears, by plate.
    void tx_query(std::map<std::string, vt::Decimal>& out) {
        std::vector<std::pair<int64_t, std::string>> vehicles;
        db().query(
            "select id, 车牌号码 from table_车辆登记表", {}, [](const auto&) {},
            [&](const std::vector<Value>& row) {
                vehicles.emplace_back(row[0].toInt64(), vt::Trim(row[1].toString()));
                return true;
            });
        for (const auto& [id, plate] : vehicles) out[plate] = explainedArrears(db(), id);
        db().rollback();
    }

    std::unique_ptr<vt::m_main> menu_;
    int ticks_ = 0;
};

TEST_F(ClerkDay, EveryDeskShowsTheArrearsItsRecordsExplainAfterEveryStep) {
    everyDeskAgrees("the start of the day");

    // Registration: 李四's 粤B2, the owner's name through the input method, the sex picked from its list,
    // F5 saves.
    viaMenu<w_guakao_dengji>("m_guakao_dengji", "w_guakao_dengji", [&](w_guakao_dengji& w) {
        w.dw_1->setFocus();
        drain();
        ASSERT_EQ(w.dw_1->getColumnName(), "登记编号");
        typeText("0009");
        pressEnter();
        typeText("李四");
        pressEnter();
        ASSERT_EQ(w.dw_1->getColumnName(), "性别");
        EXPECT_TRUE(pick("男"));
        pressEnter();
        ASSERT_EQ(w.dw_1->getColumnName(), "入籍日期");
        typeText("20260301");
        pressEnter();
        typeText("粤B2");
        pressTab();
        focusCell(w.dw_1, 1, "管理费金额");
        typeText("0");
        pressTab();
        dialogs_->answerMessageBox(1);
        press(Qt::Key_F5);
        EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "数据保存成功！");
    });
    int64_t b2 = 0;
    db().selectInto("select id from table_车辆登记表 where 车牌号码 = '粤B2' and 车主姓名 = '李四'", {},
                    {&b2});
    db().rollback();
    ASSERT_GT(b2, 0) << "the registration stored no 粤B2";
    EXPECT_EQ(arrears("粤B2"), "0.00");
    everyDeskAgrees("registration");

    // A fee bill of two lines: 管理费 100 of which nothing paid, and 服务费 50 overpaid by 30.
    viaMenu<fee_bill_editor>(
        "m_feiyong_dengji_new5", "w_cheliang_feiyong_dengji_new", [&](fee_bill_editor& w) {
            ASSERT_TRUE(clickCell(w.dw_main, 1, "车牌号"));
            typeText("粤B2");
            ASSERT_TRUE(clickCell(w.dw_main, 1, "车主姓名"));
            typeText("李四");
            pressTab();
            struct Line {
                const char *fee, *charge, *paid;
            };
            for (const Line& l : {Line{"管理费", "100", "0"}, Line{"服务费", "50", "80"}}) {
                clickButton(w.shl_1);
                drain();
                ASSERT_EQ(w.dw_detail->getColumnName(), "费用名称");
                ASSERT_TRUE(pick(l.fee));
                pressEnter();  // 费用类别
                pressEnter();  // 收费标准
                typeText(l.charge);
                pressEnter();  // 应收欠款
                pressEnter();  // 本次应收
                pressEnter();  // 本次实收
                ASSERT_EQ(w.dw_detail->getColumnName(), "本次实收");
                typeText(l.paid);
                pressEnter();  // 欠款余额
            }
            EXPECT_EQ(click(w.cb_3, {2, 1}), "数据保存成功！");  // no receipt
        });
    EXPECT_EQ(arrears("粤B2"), "70.00");
    everyDeskAgrees("a fee bill");

    // A second bill: 管理费 of 10, and 60.50 paid against what the first left owing.
    viaMenu<fee_bill_editor>("m_feiyong_dengji_new5", "w_cheliang_feiyong_dengji_new",
                             [&](fee_bill_editor& w) {
                                 ASSERT_TRUE(clickCell(w.dw_main, 1, "车牌号"));
                                 typeText("粤B2");
                                 ASSERT_TRUE(clickCell(w.dw_main, 1, "车主姓名"));
                                 typeText("李四");
                                 pressTab();
                                 clickButton(w.shl_1);
                                 drain();
                                 ASSERT_TRUE(pick("管理费"));
                                 pressEnter();  // 费用类别
                                 pressEnter();  // 收费标准
                                 typeText("10");
                                 pressEnter();  // 应收欠款
                                 pressEnter();  // 本次应收
                                 pressEnter();  // 本次实收
                                 ASSERT_EQ(w.dw_detail->getColumnName(), "本次实收");
                                 typeText("60.50");
                                 pressEnter();  // 欠款余额
                                 EXPECT_EQ(click(w.cb_3, {2, 1}), "数据保存成功！");
                             });
    EXPECT_EQ(arrears("粤B2"), "19.50");
    everyDeskAgrees("a second fee bill");

    // A collection voucher over January to March: 300 of GPS服务费 (the grid's first kind), 50.25 left
    // owing. The period steps down with the spin buttons from the current month.
    viaMenu<w_shoukuan_add>("m_shoukuan_add", "w_shoukuan_add", [&](w_shoukuan_add& w) {
        typeInto(w.sle_id, "0009");
        ASSERT_EQ(vt::Trim(w.dw_1->getItem(1, "车牌号码").toString()), "粤B2");
        ASSERT_GE(w.dw_luru->rowCount(), 1);
        ASSERT_EQ(w.dw_luru->getItem(1, "feiyongleixing").toString(), "GPS服务费");
        // The period first, onto the row clicked; then the amount, left by the click into the next field.
        ASSERT_TRUE(clickCell(w.dw_luru, 1, "jine"));
        for (int i = 0; i < 3; ++i) click(w.cb_4, {});  // the start month down to January
        click(w.cb_7, {});                              // the end month down to March
        EXPECT_EQ(w.dw_luru->getItem(1, "date1").toString(), "2026-01");
        EXPECT_EQ(w.dw_luru->getItem(1, "date2").toString(), "2026-03");
        ASSERT_TRUE(clickCell(w.dw_luru, 1, "jine"));
        typeText("300");
        typeInto(w.sle_qiankuan, "50.25", false);
        typeDate(w.uo_2, "20260430");  // the repayment date
        click(w.cb_10, {});
        ASSERT_TRUE(w.cb_save->enabled());
        click(w.cb_save, {2});  // print later
    });
    EXPECT_EQ(arrears("粤B2"), "69.75");
    everyDeskAgrees("a collection voucher leaving part owing");
    const int64_t voucher = number("select max(fapiaohao) from fapiaomingxi");

    // The fleet form collects 100 of GPS服务费 for 张三's 粤A1, found by its archive number, 20 left owing.
    viaMenu<w_feiyongqiankuan_huankuan_add>(
        "m_feiyongqiankuan_huankuan_add", "w_feiyongqiankuan_huankuan_add",
        [&](w_feiyongqiankuan_huankuan_add& w) {
            typeInto(w.sle_id, std::to_string(vehicle_));
            ASSERT_EQ(vt::Trim(w.dw_1->getItem(1, "车牌号码").toString()), "粤A1");
            const long gps = w.dw_luru->find("feiyongleixing = 'GPS服务费'", 1, w.dw_luru->rowCount());
            ASSERT_GT(gps, 0);
            ASSERT_TRUE(clickCell(w.dw_luru, gps, "jine"));
            click(w.cb_11, {});  // the period, this month, into the row
            EXPECT_EQ(w.dw_luru->getItem(gps, "date1").toString(), "2026-04");
            ASSERT_TRUE(clickCell(w.dw_luru, gps, "jine"));
            typeText("100");
            typeInto(w.sle_qiankuan, "20", false);
            typeDate(w.uo_2, "20260430");
            click(w.cb_10, {});
            ASSERT_TRUE(w.cb_save->enabled());
            click(w.cb_save, {2});  // print later
        });
    EXPECT_EQ(arrears("粤A1"), "20.00");
    everyDeskAgrees("a collection through the fleet form");
    const int64_t fleetVoucher = number("select max(fapiaohao) from fapiaomingxi");
    ASSERT_GT(fleetVoucher, voucher);
    // The reminder of fees owed lists both receipts with what they left owing.
    const std::map<std::string, vt::Decimal> bothOwed{{"粤A1", dec("20")}, {"粤B2", dec("50.25")}};
    EXPECT_EQ(owedReceipts(), bothOwed);

    // 粤B2's plan of the year: 100 a month of 管理费, January typed and copied to every month.
    viaMenu<w_dueroll_add>("m_dueroll_add", "w_dueroll_add", [&](w_dueroll_add& w) {
        typeInto(w.sle_chehao, "粤B2");
        ASSERT_EQ(vt::Trim(w.dw_1->getItem(1, "车牌号码").toString()), "粤B2");
        ASSERT_GE(w.dw_luru->rowCount(), 1);
        ASSERT_EQ(w.dw_luru->getItem(1, "feiyongleixing").toString(), "管理费");
        w.ddlb_1->setFocus();
        drain();
        ASSERT_TRUE(pick("2026"));
        ASSERT_TRUE(clickCell(w.dw_luru, 1, "yuefen1"));
        press(Qt::Key_A, Qt::ControlModifier);  // over the proposed 1.00
        typeText("100");
        pressTab();
        ASSERT_TRUE(clickCell(w.dw_luru, 1, "yuefen1"));
        click(w.cb_11, {});
        EXPECT_EQ(click(w.cb_save), "数据保存成功！");
    });
    EXPECT_EQ(number("select count(*) from CHELIANG_feiyongleixing_guding where chehao = '粤B2' and "
                     "yearwhich = 2026 and feiyongleixing = '1' and YUEFEN4 = 100 and YUEFEN12 = 100"),
              1);
    everyDeskAgrees("a plan of the year");

    // The monthly accrual of April over that plan: the frame calls its hidden window after the log-in
    // (the accrual has no menu item).
    {
        tick();
        vt::Ref<vt::Window> accrual = vt::Open("w_koukuan_auto");
        ASSERT_TRUE(accrual);
        accrual->triggerEvent("wf_koukuan_auto");
        vt::Close(accrual.get());
        drain();
        db().rollback();
    }
    EXPECT_EQ(arrears("粤B2"), "169.75");
    EXPECT_EQ(aprilOwed("粤B2"), "100.00");
    everyDeskAgrees("the monthly accrual");

    // April paid at the dues desk: the plate, the year picked from its list, 100 under April.
    viaMenu<w_dueroll_add_shoufei_new>(
        "m_dueroll_add_shoufei_new", "w_dueroll_add_shoufei_new", [&](w_dueroll_add_shoufei_new& w) {
            typeInto(w.sle_chehao, "粤B2");
            ASSERT_EQ(vt::Trim(w.dw_1->getItem(1, "车牌号码").toString()), "粤B2");
            focusCell(w.dw_2, 1, "whichyear");
            ASSERT_TRUE(pick("2026"));
            ASSERT_TRUE(clickCell(w.dw_2, 1, "mouth4"));
            typeText("100");
            pressTab();
            dialogs_->answerMessageBox(1);  // 缴费成功!
            click(w.cb_2, {2});             // no print
            const auto& shown = dialogs_->shown();
            ASSERT_GE(shown.size(), 2u);
            EXPECT_EQ(shown[shown.size() - 2].text, "缴费成功!");
        });
    EXPECT_EQ(arrears("粤B2"), "69.75");
    EXPECT_EQ(aprilOwed("粤B2"), "0.00");
    everyDeskAgrees("a dues payment of the accrued month");

    // The payment voided at its voiding desk by its number, then restored.
    int64_t payment = 0;
    db().selectInto("select max(id) from T_cheliang_guanlifei_jilubiao", {}, {&payment});
    db().rollback();
    viaMenu<dues_void_window>("m_dueroll_add_shoufei_zuofei", "w_dueroll_add_shoufei_zuofei",
                              [&](dues_void_window& w) {
                                  typeInto(w.sle_baoxiandanhao, std::to_string(payment), false);
                                  EXPECT_EQ(click(w.cb_1), "作废成功!");
                              });
    EXPECT_EQ(arrears("粤B2"), "169.75");
    EXPECT_EQ(aprilOwed("粤B2"), "100.00");
    everyDeskAgrees("the dues payment voided");
    viaMenu<dues_void_window>("m_dueroll_add_shoufei_zuofei", "w_dueroll_add_shoufei_zuofei",
                              [&](dues_void_window& w) {
                                  click(w.rb_2, {});
                                  typeInto(w.sle_baoxiandanhao, std::to_string(payment), false);
                                  EXPECT_EQ(click(w.cb_3), "取消作废成功!");
                              });
    EXPECT_EQ(arrears("粤B2"), "69.75");
    EXPECT_EQ(aprilOwed("粤B2"), "0.00");
    everyDeskAgrees("the dues payment restored");

    // 粤B2's yearly plan of 1,200 of 管理费, made at its desk; then 600 of it charged: no accrual charged it,
    // the arrears stay.
    viaMenu<schedule_window>("m_dueroll_year_add", "w_dueroll_year_add", [&](schedule_window& w) {
        typeInto(w.sle_chehao, "粤B2");
        ASSERT_EQ(vt::Trim(w.dw_1->getItem(1, "车牌号码").toString()), "粤B2");
        w.ddlb_1->setFocus();
        drain();
        ASSERT_TRUE(pick("2026"));
        const long row = w.dw_luru->find("feiyongleixing = '管理费'", 1, w.dw_luru->rowCount());
        ASSERT_GT(row, 0);
        ASSERT_TRUE(clickCell(w.dw_luru, row, "zongjine"));
        press(Qt::Key_A, Qt::ControlModifier);
        typeText("1200");
        pressTab();
        EXPECT_EQ(click(w.cb_save), "数据保存成功！");
    });
    const int64_t yearlyPlan = number(
        "select id from cheliang_feiyongleixing_guding_year where chehao = '粤B2' and feiyongleixing = '1' "
        "and yearwhich = 2026 and zongjine = 1200 and bz_zuofei = 0");
    ASSERT_GT(yearlyPlan, 0);
    everyDeskAgrees("a yearly plan");
    viaMenu<w_dueroll_add_year_shoufei>(
        "m_dueroll_add_year_shoufei", "w_dueroll_add_year_shoufei", [&](w_dueroll_add_year_shoufei& w) {
            typeInto(w.sle_chehao, "粤B2");
            ASSERT_EQ(vt::Trim(w.dw_1->getItem(1, "车牌号码").toString()), "粤B2");
            focusCell(w.dw_2, 1, "whichyear");
            ASSERT_TRUE(pick("2026"));
            ASSERT_TRUE(clickCell(w.dw_2, 1, "jiaokuanjine"));
            typeText("600");
            pressTab();
            dialogs_->answerMessageBox(1);  // 缴费成功!
            EXPECT_EQ(click(w.cb_2, {2}), "你确定要打印吗?");
        });
    EXPECT_EQ(number("select count(*) from cheliang_feiyongleixing_guding_year where yishoujine = 600"), 1);
    EXPECT_EQ(arrears("粤B2"), "69.75");
    everyDeskAgrees("a yearly charge");

    // 张三 borrows 30 and pays 19.75 back at the owner's borrowing desk.
    viaMenu<w_qiankuan_add>("m_qiankuan_add", "w_qiankuan_add", [&](w_qiankuan_add& w) {
        typeInto(w.sle_chehao, "粤A1");
        ASSERT_EQ(vt::Trim(w.dw_1->getItem(1, "车牌号码").toString()), "粤A1");
        if (!w.cbx_1->checked()) click(w.cbx_1, {});  // no receipt for a borrowing
        focusCell(w.dw_luru, 1, "qiankuan");
        typeText("30");
        pressTab();
        EXPECT_EQ(click(w.cb_10), "借款成功");
        focusCell(w.dw_luru, 1, "qiankuan");
        typeText("-19.75");
        pressTab();
        EXPECT_EQ(click(w.cb_10, {2}), "还款成功！，是否立即打印发票?");
    });
    EXPECT_EQ(arrears("粤A1"), "30.25");
    everyDeskAgrees("a borrowing and a back-payment");

    // An owner loan of 90 in three monthly instalments, and the first repaid: a debt of its own, not of the
    // arrears.
    viaMenu<w_haikuanjihua_add>("m_haikuanjihua_add", "w_haikuanjihua_add", [&](w_haikuanjihua_add& w) {
        typeInto(w.sle_chehao, "粤A1");
        typeDate(w.uo_1, "20260406");
        typeDate(w.uo_2, "20260506");
        typeInto(w.sle_qiankuanxiangmu, "借款", false);
        typeInto(w.sle_zongqiankuan, "90", false);
        typeInto(w.sle_qishu, "3", false);
        click(w.cb_1, {});
        EXPECT_EQ(click(w.cb_2), "凭证生产成功，请点保存！");
        EXPECT_EQ(click(w.cb_save), "保存成功！");
    });
    const int64_t loan = number("select max(id) from cheliang_haikuanjihua");
    ASSERT_GT(loan, 0);
    viaMenu<w_haikuanjihua_haikuan_add>("m_haikuanjihua_haikuan_add", "w_haikuanjihua_haikuan_add",
                                        [&](w_haikuanjihua_haikuan_add& w) {
                                            typeInto(w.sle_chehao, "粤A1");
                                            ASSERT_GE(w.dw_list->rowCount(), 1);
                                            ASSERT_TRUE(clickRow(w.dw_list, 1));
                                            vt::DataWindow* grid = w.dw_haikuanjihua_mingxi_haikuan;
                                            ASSERT_EQ(grid->rowCount(), 3);
                                            const long first = grid->find("qihao = 1", 1, grid->rowCount());
                                            ASSERT_TRUE(clickCell(grid, first, "bz_yihaikuan"));
                                            EXPECT_EQ(grid->getItem(first, "bz_yihaikuan").toInt64(), 1);
                                            EXPECT_EQ(click(w.cb_save), "保存成功！");
                                        });
    EXPECT_EQ(number("select count(*) from cheliang_haikuanjihua_mingxi where bz_yihaikuan = 1"), 1);
    EXPECT_EQ(arrears("粤A1"), "30.25");
    everyDeskAgrees("an owner loan and an instalment repaid");

    // 粤B2 passes to 王五: the vehicle picked in the transfer form's finder, which lists it with its
    // arrears.
    viaMenu<w_chezhu_change_dengji>(
        "m_chezhu_change_dengji", "w_chezhu_change_dengji", [&](w_chezhu_change_dengji& w) {
            click(w.pb_1, {});
            auto* finder = vt::openInstance<w_find_chezhu>("w_find_chezhu");
            ASSERT_NE(finder, nullptr);
            activate(*finder);
            const long row = finder->dw_1->find("车牌号码 = '粤B2'", 1, finder->dw_1->rowCount());
            ASSERT_GT(row, 0);
            EXPECT_EQ(vt::String(finder->dw_1->getItem(row, "欠费总数"), "0.00"), arrears("粤B2"));
            ASSERT_TRUE(clickCell(finder->dw_1, row, "车牌号码"));
            click(finder->cb_2, {});
            activate(w);
            ASSERT_EQ(vt::Trim(w.dw_1->getItem(1, "车牌号").toString()), "粤B2");
            for (const auto& [column, text] : {std::pair{"新车主", "王五"},
                                               {"固定电话", "0731-5"},
                                               {"新车主住址", "新村5号"},
                                               {"手机号码", "13900000005"},
                                               {"身份证号", "ID005"}}) {
                focusCell(w.dw_1, 1, column);
                typeText(text);
                pressTab();
            }
            focusCell(w.dw_1, 1, "所在区域");
            ASSERT_TRUE(pick("新区"));
            pressTab();
            EXPECT_EQ(click(w.cb_3), "数据保存成功！");
        });
    EXPECT_EQ(arrears("粤B2"), "69.75");
    everyDeskAgrees("an owner transfer");

    // 粤B2 becomes 粤B8: the ledgers and arrears rows follow the plate.
    viaMenu<w_cheliang_change_dengji>(
        "m_cheliang_change_dengji", "w_cheliang_change_dengji", [&](w_cheliang_change_dengji& w) {
            focusCell(w.dw_1, 1, "新车牌号");
            typeText("粤B8");
            pressTab();
            focusCell(w.dw_1, 1, "变更原因");
            typeText("换号");
            pressTab();
            click(w.pb_1, {});
            auto* finder = vt::openInstance<w_find_cheliang>("w_find_cheliang");
            ASSERT_NE(finder, nullptr);
            activate(*finder);
            typeInto(finder->sle_1, "B2", false);
            click(finder->cb_1, {});
            ASSERT_EQ(finder->dw_1->rowCount(), 1);
            ASSERT_TRUE(clickCell(finder->dw_1, 1, "车牌号码"));
            click(finder->cb_2, {});
            activate(w);
            ASSERT_EQ(vt::Trim(w.dw_1->getItem(1, "原车牌号").toString()), "粤B2");
            EXPECT_EQ(click(w.cb_3), "数据保存成功！");
        });
    EXPECT_EQ(arrears("粤B8"), "69.75");
    everyDeskAgrees("a plate change");

    // 粤B8 cancelled, then restored from the cancellations' list.
    viaMenu<w_guakao_change_dengji>("m_guakao_change_dengji", "w_guakao_change_dengji",
                                    [&](w_guakao_change_dengji& w) {
                                        click(w.pb_1, {});
                                        auto* finder = vt::openInstance<w_find_guakao>("w_find_guakao");
                                        ASSERT_NE(finder, nullptr);
                                        activate(*finder);
                                        typeInto(finder->sle_1, "B8", false);
                                        click(finder->cb_1, {});
                                        ASSERT_EQ(finder->dw_1->rowCount(), 1);
                                        ASSERT_TRUE(clickCell(finder->dw_1, 1, "车牌号码"));
                                        click(finder->cb_2, {});
                                        activate(w);
                                        ASSERT_EQ(vt::Trim(w.dw_1->getItem(1, "车牌号").toString()), "粤B8");
                                        focusCell(w.dw_1, 1, "注销原因");
                                        typeText("转出");
                                        pressTab();
                                        EXPECT_EQ(click(w.cb_3), "数据保存成功！");
                                    });
    EXPECT_EQ(arrears("粤B8"), "69.75");
    everyDeskAgrees("a cancellation");
    viaMenu<w_guakao_change_dengji_view>(
        "m_guakao_change_dengji_view", "w_guakao_change_dengji_view", [&](w_guakao_change_dengji_view& w) {
            const long row = w.dw_1->find("车牌号 = '粤B8'", 1, w.dw_1->rowCount());
            ASSERT_GT(row, 0);
            ASSERT_TRUE(clickCell(w.dw_1, row, "车牌号"));
            click(w.cb_删除);
        });
    db().rollback();
    Value state;
    db().selectInto("select 车辆状态 from table_车辆登记表 where 车牌号码 = '粤B8'", {}, {&state});
    db().rollback();
    EXPECT_EQ(state.toString(), "正常经营");
    EXPECT_EQ(arrears("粤B8"), "69.75");
    everyDeskAgrees("the cancellation restored");

    // A void and a restore of each kind of document and plan at its voiding desk: after each the lists
    // agree with the records, and the restore puts every vehicle's arrears back.
    struct Voiding {
        const char* name;
        const char* item;
        const char* cls;
        int64_t number;
        const char* owedOf = nullptr;  // the plate whose owed receipt the void takes off the reminder
    };
    const Voiding voidings[] = {
        {"the collection voucher", "m_shoukuan_zuofei", "w_shoukuan_zuofei", voucher, "粤B8"},
        {"the fleet form's voucher", "m_shoukuan_zuofei", "w_shoukuan_zuofei", fleetVoucher, "粤A1"},
        {"the accrual's receipt", "m_shoukuan_zuofei", "w_shoukuan_zuofei",
         number("select max(fapiaohao) from fapiaomingxi where rtrim(caozuoyuan) = '系统生成'")},
        {"the dues payment", "m_dueroll_add_shoufei_zuofei", "w_dueroll_add_shoufei_zuofei", payment},
        {"the monthly plan", "m_dueroll_add_zuofei", "w_dueroll_add_zuofei",
         number("select max(id) from CHELIANG_feiyongleixing_guding")},
        {"the yearly plan", "m_dueroll_add_year_zuofei", "w_dueroll_add_year_zuofei", yearlyPlan},
        {"the borrowing", "m_qiankuan_zuofei", "w_qiankuan_zuofei",
         number("select min(id2) from qiankuanmingxi where qiankuanleixing = 2")},
        {"the back-payment", "m_qiankuan_zuofei", "w_qiankuan_zuofei",
         number("select max(id2) from qiankuanmingxi where qiankuanleixing = 2")},
        {"the owner loan", "m_huankuanjihua_zuofei", "w_huankuanjihua_zuofei", loan},
    };
    const std::string before[2] = {arrears("粤A1"), arrears("粤B8")};
    const std::map<std::string, vt::Decimal> receiptsOwed{{"粤A1", dec("20")}, {"粤B8", dec("50.25")}};
    EXPECT_EQ(owedReceipts(), receiptsOwed);
    for (const Voiding& v : voidings) {
        SCOPED_TRACE(v.name);
        ASSERT_GT(v.number, 0);
        EXPECT_EQ(voidAt(v.item, v.cls, v.number, false), "作废成功!");
        everyDeskAgrees(std::string(v.name) + " voided");
        std::map<std::string, vt::Decimal> owed = receiptsOwed;
        if (v.owedOf) owed.erase(v.owedOf);
        EXPECT_EQ(owedReceipts(), owed);
        const std::string restored = voidAt(v.item, v.cls, v.number, true);
        EXPECT_NE(restored.find("成功"), std::string::npos) << restored;
        everyDeskAgrees(std::string(v.name) + " restored");
        EXPECT_EQ(owedReceipts(), receiptsOwed);
        EXPECT_EQ(arrears("粤A1"), before[0]);
        EXPECT_EQ(arrears("粤B8"), before[1]);
    }
}

}  // namespace
