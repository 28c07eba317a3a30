// The other collection voucher forms on both back-ends, each for what it does differently from the form
// they share everything else with: how the vehicle is found, which fee kinds are listed, the repayment
// date, and how the receipt prints; and what the three must hold alike, tried on each.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "f_num2rmb.h"
#include "host_globals.h"
#include "m_main.h"
#include "register_chargebook.h"
#include "register_costbook.h"
#include "register_feedesk.h"
#include "schema/schema.h"
#include "uo_comctl_datetime.h"
#include "voucher_fixture.h"
#include "w_car_find_feiyong_new.h"
#include "w_feiyongqiankuan_huankuan_add.h"
#include "w_shoukuan_add67.h"
#include "window_fixture.h"

namespace {

using vt::Value;
using Fleet = w_feiyongqiankuan_huankuan_add;
using Search = w_shoukuan_add67;

vt::Date day(int y, int m, int d) {
    return *vt::Date::make(y, m, d);
}

class VoucherVariants : public VoucherTest {
  protected:
    void SetUp() override {
        VoucherTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* sql :
             {"insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态, 欠费总数) "
              "values ('0001', '粤B123', '张三', '正常', 0)",
              "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态, 欠费总数) "
              "values ('0002', '粤A1299', '张三', '正常', 0)",
              "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态, 欠费总数) "
              "values ('0003', '湘F312', '李四', '已报停', 0)",
              "delete from cheliang_feiyongleixing",
              "insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, bz_guding) "
              "values (1, '管理费', 2, 0)",
              "insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, bz_guding) "
              "values (2, '养路费', 1, 0)",
              "insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, bz_guding) "
              "values (3, '月固定费', 3, 1)",
              // Reminders of the first receipt: in force, empty, void; and one of another receipt.
              "insert into wenxintixing (id, fapiaohao, tixingneirong, bz_ZUOFEI) values (1, 1, "
              "'请按时年审', 0)",
              "insert into wenxintixing (id, fapiaohao, tixingneirong, bz_ZUOFEI) values (2, 1, '', 0)",
              "insert into wenxintixing (id, fapiaohao, tixingneirong, bz_ZUOFEI) values (3, 1, '已作废', 1)",
              "insert into wenxintixing (id, fapiaohao, tixingneirong, bz_ZUOFEI) values (4, 1, "
              "'保险将到期', 0)",
              "insert into wenxintixing (id, fapiaohao, tixingneirong, bz_ZUOFEI) values (5, 2, '别的收据', "
              "0)"})
            ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        vt::declareHostGlobals();
        vt::globals().set("is_报表标题", Value("运输公司"));
        register_chargebook();
        register_feedesk();
        register_costbook();  // the receipt grid's layout
        ReceiptPreview::install();
        a_ = idOf("粤B123");
        b_ = idOf("粤A1299");
        c_ = idOf("湘F312");
    }
    void TearDown() override {
        VoucherTest::TearDown();
        vt::resetKeyState();
    }

    int64_t idOf(const char* plate) {
        int64_t id = 0;
        db().selectInto("select id from table_车辆登记表 where 车牌号码 = :p", {Value(plate)}, {&id});
        return id;
    }
    int64_t number(const std::string& sql) {
        int64_t n = -1;
        EXPECT_EQ(db().selectInto(sql, {}, {&n}), 0) << sql << ": " << db().SQLErrText;
        return n;
    }
    static int64_t shown(const w_shoukuan_add& w) { return w.dw_1->getItem(1, "id").toInt64(); }
    // The finder answers with the vehicle of `plate`, or is cancelled when `plate` is empty.
    static void finderPicks(const std::string& plate, const char* kind, const char* text) {
        vt::test::whenOpen<w_car_find_feiyong_new>(
            "w_car_find_feiyong_new", [plate, kind, text](w_car_find_feiyong_new& f) {
                EXPECT_EQ(popwindowreturn.leixing, kind);
                EXPECT_EQ(popwindowreturn.inputvalue, text);
                if (plate.empty()) {
                    vt::test::clickButton(f.cb_3);
                    return;
                }
                f.dw_1->setRow(f.dw_1->find("车牌号码 = '" + plate + "'", 1, f.dw_1->rowCount()));
                vt::test::clickButton(f.cb_2);
            });
    }
    // 300 of 管理费 (the grid's second row) over March to May, `owing` left owing, collected on 6 May
    // with the repayment date `repayment`; then generated.
    static void generate(w_shoukuan_add& w, const char* owing, vt::Date repayment) {
        EXPECT_EQ(vt::test::typeIntoCell(w.dw_luru, 2, "jine", "300"), 1);
        vt::test::typeOver(w.sle_nian1, "2026");
        vt::test::typeOver(w.sle_yue1, "03");
        vt::test::typeOver(w.sle_nian2, "2026");
        vt::test::typeOver(w.sle_yue2, "05");
        vt::test::clickButton(w.cb_11);
        vt::test::typeOver(w.sle_qiankuan, owing);
        vt::test::typeIntoPicker(w.uo_1, "20260506");
        vt::test::typeIntoPicker(w.uo_2, vt::test::digitsOf(repayment));
        vt::test::clickButton(w.cb_10);
    }

    // Each of the three forms, with what the cashier types into its id box to find 粤B123.
    struct Form {
        const char* name;
        std::string vehicle;
    };
    std::vector<Form> forms() const {
        return {{"w_feiyongqiankuan_huankuan_add", std::to_string(a_)},
                {"w_shoukuan_add", "0001"},
                {"w_shoukuan_add67", "0001"}};
    }
    // No voucher stored, and no vehicle owing.
    void clearVouchers() {
        for (const char* sql : {"delete from qiankuanmingxi", "delete from shoukuan",
                                "delete from fapiaomingxi", "update table_车辆登记表 set 欠费总数 = 0"})
            ASSERT_GE(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    // 粤B123 found by its id box, and `amount` of 管理费 keyed over 2026's months `first` to `last`.
    static void keyFeeLine(w_shoukuan_add& w, const std::string& vehicle, const char* amount,
                           const char* first, const char* last) {
        vt::test::typeOverAndEnter(w.sle_id, vehicle);
        EXPECT_EQ(vt::test::typeIntoCell(w.dw_luru, 2, "jine", amount), 1);
        vt::test::typeOver(w.sle_nian1, "2026");
        vt::test::typeOver(w.sle_yue1, first);
        vt::test::typeOver(w.sle_nian2, "2026");
        vt::test::typeOver(w.sle_yue2, last);
        vt::test::clickButton(w.cb_11);
    }

    int64_t a_ = 0, b_ = 0, c_ = 0;
};

TEST_F(VoucherVariants, TheMainMenuHasARowForEachForm) {
    vt::m_main menu;
    for (const char* name : {"w_feiyongqiankuan_huankuan_add", "w_shoukuan_add67"}) {
        SCOPED_TRACE(name);
        int rows = 0;
        for (const vt::MainMenuEntry& e : vt::mainMenuEntries()) {
            if (e.className != std::string(name)) continue;
            ++rows;
            ASSERT_TRUE(menu.item(std::string(e.item)));
            bool opened = false;
            vt::test::whenOpen<w_shoukuan_add>(name, [&](w_shoukuan_add& w) {
                opened = w.title() == "收 款 凭 证 录 入";
                vt::Close(&w);
            });
            menu.item(std::string(e.item))->click();
            EXPECT_TRUE(opened);
        }
        EXPECT_EQ(rows, 1);
    }
}

TEST_F(VoucherVariants, TheFleetFormFindsByAnyPartAndListsEveryFeeKind) {
    form<Fleet>("w_feiyongqiankuan_huankuan_add", [&](Fleet& w) {
        EXPECT_EQ(w.st_16->text(), "车牌号尾数:");
        EXPECT_EQ(w.cb_11->text(), "刷新日期");
        EXPECT_TRUE(w.uo_2->visible());
        EXPECT_TRUE(w.st_10->visible());
        EXPECT_FALSE(w.cb_save->enabled());

        struct Case {
            const char* box;
            const char* text;
            int64_t loads;        // 0: nothing loaded
            const char* message;  // null: none
        };
        const std::string a = " " + std::to_string(a_) + " ";
        for (const Case& c :
             {Case{"sle_chehao", "B12", a_, nullptr}, Case{"sle_chehao", "F3", c_, nullptr},
              Case{"sle_chehao", "1", 0, "不只一辆车辆满足你查询的条件,请输入更详细的条件查询!"},
              Case{"sle_chehao", "粤C", 0, "挂靠登记中没有该车牌号的记录,请核实!"},
              Case{"sle_chezhu", "李", c_, nullptr},
              Case{"sle_chezhu", "王", 0, "车辆库中没有该车主的记录,请核实!"},
              Case{"sle_id", a.c_str(), a_, nullptr},
              Case{"sle_id", "99", 0, "车辆库中没有该档案的记录,请核实!"},
              Case{"sle_id", "abc", 0, "车辆库中没有该档案的记录,请核实!"}}) {
            SCOPED_TRACE(std::string(c.box) + " " + c.text);
            const size_t before = shownCount();
            if (c.message) dialogs_->answerMessageBox(1);
            if (std::string(c.box) == "sle_chehao")
                enterPlate(w, c.text);
            else
                vt::test::typeOverAndEnter(dynamic_cast<vt::SingleLineEdit*>(w.control(c.box)), c.text);
            if (c.message) {
                ASSERT_EQ(shownCount(), before + 1);
                EXPECT_EQ(lastShown().text, c.message);
                EXPECT_TRUE(w.dw_1->getItem(1, "id").isNull());
            } else {
                EXPECT_EQ(shownCount(), before);
                EXPECT_EQ(shown(w), c.loads);
            }
        }

        // Several owners open the finder on what was typed.
        vt::test::typeOver(w.sle_chezhu, " 张 ");
        finderPicks("粤A1299", "车主姓名", "张");
        vt::test::pressEnter();
        EXPECT_EQ(shown(w), b_);
        EXPECT_EQ(w.sle_chezhu->text(), " 张 ");

        // Every fee kind in display order, the fixed one included.
        ASSERT_EQ(w.dw_luru->rowCount(), 3);
        EXPECT_EQ(w.dw_luru->getItem(1, "feiyongleixing").toString(), "养路费");
        EXPECT_EQ(w.dw_luru->getItem(3, "feiyongleixing").toString(), "月固定费");
    });
}

// An amount due and an amount owed typed with a third decimal, on each of the three forms: both are held
// at the receipt's two places before the paid share is worked out, so the stored receipt adds up, the
// arrears take what it owes and the printed receipt and its amount in words say what it stores.
TEST_F(VoucherVariants, AThirdDecimalTypedIsHeldAtTwoPlacesBeforeThePaidShareIsWorkedOut) {
    for (const Form& c : forms()) {
        SCOPED_TRACE(c.name);
        clearVouchers();
        form<w_shoukuan_add>(c.name, [&](w_shoukuan_add& w) {
            keyFeeLine(w, c.vehicle, "500.555", "05", "05");
            EXPECT_EQ(vt::String(w.dw_luru->getItem(2, "jine"), "0.00"), "500.56");
            vt::test::typeOverAndEnter(w.sle_qiankuan, "1.005");
            vt::test::typeIntoPicker(w.uo_1, "20260506");
            vt::test::typeIntoPicker(w.uo_2, "20260801");
            vt::test::clickButton(w.cb_10);
            ASSERT_TRUE(w.cb_save->enabled());
            EXPECT_EQ(w.dw_luru->describe("t_shishou.text"), "499.55");
            dialogs_->answerMessageBox(1);  // print now
            vt::test::clickButton(w.cb_save);
        });
        EXPECT_EQ(number("select count(*) from fapiaomingxi where yingfu = 500.56 and qiankuan = 1.01 and "
                         "shifu = 499.55"),
                  1);
        EXPECT_EQ(number("select count(*) from qiankuanmingxi where qiankuan = 1.01"), 1);
        EXPECT_EQ(number("select count(*) from table_车辆登记表 where 欠费总数 = 1.01"), 1);
        EXPECT_EQ(g_receipt.paid, "499.55");
        EXPECT_EQ(g_receipt.words, f_num2rmb(Value(*vt::Decimal::parse("499.55"))));
    }
}

// The receipt row 生成凭证 made is what 保存 stores, on each of the three forms: passed by when the clerk
// Tabs on from the amount left owing, and clicked, taking none of the keys typed into it (a paid sum, an
// amount owed, another vehicle's archive number); the receipt stored adds up with its lines and its
// arrears, under their vehicle; printed, it says what it stores, and the vehicle's arrears stay as they
// were.
TEST_F(VoucherVariants, TheReceiptRowTakesNoTypingAndTheReceiptStoredAddsUpWithItsLines) {
    for (const Form& c : forms()) {
        SCOPED_TRACE(c.name);
        clearVouchers();
        ASSERT_EQ(db().execute("update table_车辆登记表 set 欠费总数 = 50.05 where id = :id", {Value(a_)}),
                  0);
        ASSERT_EQ(db().commit(), 0);
        form<w_shoukuan_add>(c.name, [&](w_shoukuan_add& w) {
            keyFeeLine(w, c.vehicle, "300.30", "01", "03");
            vt::test::typeOverAndEnter(w.sle_qiankuan, "0");
            vt::test::typeIntoPicker(w.uo_1, "20260506");
            vt::test::typeIntoPicker(w.uo_2, "20260801");
            vt::test::clickButton(w.cb_10);
            vt::test::drain();
            ASSERT_TRUE(w.cb_save->enabled());
            ASSERT_EQ(w.dw_fapiaomingxi->rowCount(), 1);
            const auto receipt = [&] {
                std::vector<std::string> shown;
                for (const char* column : {"chehao", "danganhao", "yingfu", "shifu", "qiankuan", "beizhu"})
                    shown.push_back(w.dw_fapiaomingxi->getItem(1, column).toString());
                return shown;
            };
            const std::vector<std::string> generated = receipt();
            // Tab from the amount left owing on to 保存 never stops in the receipt row, where nothing is
            // to be typed.
            vt::test::reach(w.sle_qiankuan);
            QWidget* row = w.dw_fapiaomingxi->widget();
            QWidget* save = w.cb_save->widget();
            const auto in = [](QWidget* box) {
                QWidget* f = QApplication::focusWidget();
                return f && (f == box || box->isAncestorOf(f));
            };
            for (int stops = 0; stops < 20 && !in(save) && !in(row); ++stops) vt::test::pressTab();
            if (in(row)) {
                ADD_FAILURE() << "Tab stops in the receipt row";
                vt::test::typeOverFocused("500");
            } else {
                EXPECT_TRUE(in(save)) << "Tab from the amount left owing never reaches 保存";
            }
            struct Typed {
                const char* column;
                std::string text;
            };
            for (const Typed& t :
                 {Typed{"shifu", "500"}, Typed{"qiankuan", "10"}, Typed{"danganhao", std::to_string(b_)}}) {
                SCOPED_TRACE(t.column);
                ASSERT_TRUE(vt::test::clickCell(w.dw_fapiaomingxi, 1, t.column));
                vt::test::typeOverFocused(t.text);
                vt::test::pressTab();
                EXPECT_EQ(receipt(), generated);
                EXPECT_TRUE(w.cb_save->enabled());
            }
            dialogs_->answerMessageBox(1);  // print now
            vt::test::clickButton(w.cb_save);
            EXPECT_EQ(lastShown().text, "收款凭证保存成功，是否立即打印发票?");
        });
        EXPECT_EQ(number("select count(*) from fapiaomingxi"), 1);
        EXPECT_EQ(number("select count(*) from fapiaomingxi where yingfu = 300.30 and shifu = 300.30 and "
                         "qiankuan = 0 and danganhao = " +
                         std::to_string(a_)),
                  1);
        EXPECT_EQ(
            number("select count(*) from shoukuan where jine = 100.10 and danganhao = " + std::to_string(a_)),
            3);
        EXPECT_EQ(number("select count(*) from qiankuanmingxi"), 0);
        // Every receipt stored adds up: paid plus owed is what its lines come to, what it owes is what its
        // arrears rows hold, and its lines are its vehicle's.
        EXPECT_EQ(
            number("select count(*) from fapiaomingxi f where f.yingfu <> f.shifu + f.qiankuan or "
                   "f.yingfu <> (select sum(s.jine) from shoukuan s where s.fapiaohao = f.fapiaohao) or "
                   "f.qiankuan <> coalesce((select sum(q.qiankuan) from qiankuanmingxi q where "
                   "q.fapiaohao = f.fapiaohao), 0) or exists (select 1 from shoukuan s where "
                   "s.fapiaohao = f.fapiaohao and s.danganhao <> f.danganhao)"),
            0);
        EXPECT_EQ(number("select count(*) from table_车辆登记表 where 欠费总数 = 50.05 and id = " +
                         std::to_string(a_)),
                  1);
        EXPECT_EQ(number("select count(*) from table_车辆登记表 where 欠费总数 <> 0 and id <> " +
                         std::to_string(a_)),
                  0);
        EXPECT_EQ(g_receipt.paid, "300.30");
        EXPECT_EQ(g_receipt.words, f_num2rmb(Value(*vt::Decimal::parse("300.30"))));
    }
}

TEST_F(VoucherVariants, TheFleetFormKeepsASetRepaymentDateAndPrintsTheRemindersOfItsReceipt) {
    form<Fleet>("w_feiyongqiankuan_huankuan_add", [&](Fleet& w) {
        vt::test::typeOverAndEnter(w.sle_id, std::to_string(a_));
        // The date left on the collection day is no promise, and no reason to refuse.
        generate(w, "100", day(2026, 5, 6));
        EXPECT_EQ(shownCount(), 0u);
        ASSERT_TRUE(w.cb_save->enabled());
        EXPECT_TRUE(w.dw_fapiaomingxi->getItem(1, "huankuanriqi").isNull());

        generate(w, "100", day(2026, 8, 1));
        ASSERT_TRUE(w.cb_save->enabled());
        EXPECT_EQ(w.dw_fapiaomingxi->getItem(1, "huankuanriqi").toDateTime().date(), day(2026, 8, 1));
        screenshot(w);

        dialogs_->answerMessageBox(1);  // print now
        vt::test::clickButton(w.cb_save);
        EXPECT_EQ(number("select count(*) from fapiaomingxi where fapiaohao = 1 and shifu = 200 and "
                         "huankuanriqi is not null"),
                  1);
        EXPECT_EQ(number("select 欠费总数 from table_车辆登记表 where id = " + std::to_string(a_)), 100);

        // The name to 40 bytes, the amount to 15; the reminders in force after a heading, numbered
        // without gaps.
        EXPECT_EQ(g_receipt.items,
                  (std::vector<std::string>{"管理费" + std::string(34, ' ') + "300" + std::string(12, ' ') +
                                                "交2026年03月-2026年05月管理费",
                                            std::string(35, ' ') + "*** 温馨提醒 ***", "   1.请按时年审",
                                            "   2.保险将到期"}));
        EXPECT_EQ(g_receipt.owner, "张三");
        EXPECT_EQ(g_receipt.paid, "200");
    });
}

TEST_F(VoucherVariants, TheSearchButtonsWriteTheirOwnBoxAndTheLookupsMatchWhole) {
    form<Search>("w_shoukuan_add67", [&](Search& w) {
        screenshot(w);
        EXPECT_EQ(w.st_16->text(), "车牌号码:");
        EXPECT_EQ(w.cb_11->text(), "设置缴费所属日期");
        EXPECT_TRUE(w.uo_2->visible());

        vt::test::typeOver(w.sle_chehao, "x");
        vt::test::typeOver(w.sle_id, "y");
        finderPicks("粤A1299", "其它", "");
        vt::test::clickButton(w.pb_2);
        EXPECT_EQ(shown(w), b_);
        EXPECT_EQ(w.sle_chezhu->text(), "张三");
        EXPECT_EQ(w.sle_chehao->text(), "x");
        EXPECT_EQ(w.sle_id->text(), "y");
        EXPECT_EQ(w.dw_luru->rowCount(), 3);

        finderPicks("粤B123", "其它", "");
        vt::test::clickButton(w.pb_3);
        EXPECT_EQ(w.sle_id->text(), "0001");

        // A cancelled finder changes nothing, not even the card.
        finderPicks("", "其它", "");
        vt::test::clickButton(w.pb_1);
        EXPECT_EQ(shown(w), a_);
        EXPECT_EQ(w.sle_chehao->text(), "x");

        dialogs_->answerMessageBox(1);
        enterPlate(w, "B123");
        EXPECT_EQ(lastShown().text, "挂靠登记中没有该车牌号的记录,请核实!");
        enterPlate(w, "粤B123");
        EXPECT_EQ(shown(w), a_);
        ASSERT_EQ(shownCount(), 1u);
    });
}

TEST_F(VoucherVariants, TheRegistrationNumberLookupEndsTheTransaction) {
    const std::string pending = "update table_车辆登记表 set 欠费总数 = 7 where id = " + std::to_string(a_);
    const std::string total = "select 欠费总数 from table_车辆登记表 where id = " + std::to_string(a_);
    form<Search>("w_shoukuan_add67", [&](Search& w) {
        // Nothing found: rolled back.
        ASSERT_EQ(db().execute(pending), 0);
        dialogs_->answerMessageBox(1);
        vt::test::typeOverAndEnter(w.sle_id, "0009");
        EXPECT_EQ(lastShown().text, "车辆库中没有该档案的记录,请核实!");
        EXPECT_EQ(number(total), 0);

        // Found: committed.
        ASSERT_EQ(db().execute(pending), 0);
        vt::test::typeOverAndEnter(w.sle_id, " 0001 ");
        EXPECT_EQ(shown(w), a_);
        db().rollback();
        EXPECT_EQ(number(total), 7);
    });
}

TEST_F(VoucherVariants, TheSearchButtonFormPrintsNoReminders) {
    form<Search>("w_shoukuan_add67", [&](Search& w) {
        vt::test::typeOverAndEnter(w.sle_id, "0001");
        generate(w, "0", day(2026, 5, 6));
        ASSERT_TRUE(w.cb_save->enabled());
        screenshot(w);
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_save);
        EXPECT_EQ(g_receipt.items,
                  (std::vector<std::string>{"管理费" + std::string(34, ' ') + "300" + std::string(12, ' ') +
                                            "交2026年03月-2026年05月管理费"}));
        EXPECT_EQ(g_receipt.owner, "张三");
        EXPECT_EQ(g_receipt.number, "1");
    });
}

}  // namespace
