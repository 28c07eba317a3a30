// The collection voucher form driven as a cashier does, on both back-ends: opening, the vehicle lookups,
// the fee grid and its periods, and the arrears field.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "clerk_keys.h"
#include "host_globals.h"
#include "register_chargebook.h"
#include "register_feedesk.h"
#include "schema/schema.h"
#include "text_ink.h"
#include "uo_comctl_datetime.h"
#include "voucher_fixture.h"
#include "w_car_find_feiyong_new.h"
#include "w_shoukuan_add.h"
#include "window_actions.h"
#include "window_fixture.h"

namespace {

using Voucher = w_shoukuan_add;

class VoucherEntry : public VoucherTest {
  protected:
    void SetUp() override {
        VoucherTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* sql : {"insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) "
                                "values ('0001', '粤B123', "
                                "'张三', '正常')",
                                "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) "
                                "values ('0002', '粤A1299', "
                                "'张三', '正常')",
                                "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) "
                                "values ('0003', '湘F312', "
                                "'李四', '已报停')",
                                "delete from cheliang_feiyongleixing",
                                "insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, "
                                "bz_guding) values (1, '管理费', "
                                "2, 0)",
                                "insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, "
                                "bz_guding) values (2, '养路费', "
                                "1, 0)",
                                "insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, "
                                "bz_guding) values (3, '月固定费', "
                                "3, 1)"})
            ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        vt::declareHostGlobals();
        register_chargebook();
        register_feedesk();
    }
    void TearDown() override {
        VoucherTest::TearDown();
        vt::resetKeyState();
    }

    int64_t idOf(const char* plate) {
        int64_t id = 0;
        db().selectInto("select id from table_车辆登记表 where 车牌号码 = :p", {vt::Value(plate)}, {&id});
        return id;
    }
    void line(int id, int receipt, int64_t vehicle, int kind, int year, int month, const char* amount,
              int voided = 0) {
        ASSERT_EQ(
            db().execute(
                "insert into shoukuan (id, fapiaohao, danganhao, feiyongleixing, niandu, yuefen, "
                "jine, bz_zuofei) values (:i, :f, :d, :k, :y, :m, :j, :z)",
                {vt::Value(id), vt::Value(receipt), vt::Value(vehicle), vt::Value(kind), vt::Value(year),
                 vt::Value(month), vt::Value(*vt::Decimal::parse(amount)), vt::Value(voided)}),
            0)
            << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    static std::string plate(const Voucher& w) { return w.dw_1->getItem(1, "车牌号码").toString(); }
};

TEST_F(VoucherEntry, OpensOnTheCurrentMonthWithNothingToSave) {
    voucher([&](Voucher& w) {
        screenshot(w);
        EXPECT_EQ(w.title(), "收 款 凭 证 录 入");
        EXPECT_EQ(w.dw_1->rowCount(), 1);
        EXPECT_EQ(w.dw_luru->rowCount(), 0);
        const vt::Date today = vt::Today();
        char month[3];
        std::snprintf(month, sizeof month, "%02d", vt::Month(today));
        EXPECT_EQ(w.sle_nian1->text(), std::to_string(vt::Year(today)));
        EXPECT_EQ(w.sle_yue1->text(), month);
        EXPECT_EQ(w.sle_nian2->text(), w.sle_nian1->text());
        EXPECT_EQ(w.sle_yue2->text(), month);
        EXPECT_EQ(w.sle_qiankuan->text(), "0");
        EXPECT_FALSE(w.cb_save->enabled());
        EXPECT_FALSE(w.uo_2->visible());
        EXPECT_FALSE(w.st_10->visible());

        // No vehicle yet: the period has nowhere to go.
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_11);
        EXPECT_EQ(lastShown().text, "请输入车号或车辆档案号!");
    });
}

TEST_F(VoucherEntry, LookupsLoadOneVehicleAndOpenTheFinderForSeveral) {
    const int64_t first = idOf("粤B123"), second = idOf("粤A1299"), laidUp = idOf("湘F312");
    voucher([&](Voucher& w) {
        // The plate is matched whole: a laid-up vehicle loads too, with its fee rows.
        enterPlate(w, " 湘F312 ");
        EXPECT_EQ(w.dw_1->getItem(1, "id").toInt64(), laidUp);
        EXPECT_EQ(w.dw_luru->rowCount(), 2);

        // Any key in a lookup box blanks the card; the fee grid keeps its rows.
        vt::test::reach(w.sle_chezhu);
        vt::test::press(Qt::Key_A);
        EXPECT_TRUE(w.dw_1->getItem(1, "车牌号码").isNull());
        EXPECT_EQ(w.dw_luru->rowCount(), 2);

        // Two vehicles of one owner: the finder opens on the owner and its choice is loaded.
        vt::test::typeOver(w.sle_chezhu, "张三");
        vt::test::whenOpen<w_car_find_feiyong_new>("w_car_find_feiyong_new", [&](w_car_find_feiyong_new& f) {
            EXPECT_EQ(popwindowreturn.leixing, "车主姓名");
            EXPECT_EQ(popwindowreturn.inputvalue, "张三");
            f.dw_1->setRow(f.dw_1->find("车牌号码 = '粤A1299'", 1, f.dw_1->rowCount()));
            vt::test::clickButton(f.cb_2);
        });
        vt::test::pressEnter();
        EXPECT_EQ(w.dw_1->getItem(1, "id").toInt64(), second);

        // Cancelling the finder leaves the card blank and says nothing.
        vt::test::typeOver(w.sle_chezhu, "张三");
        vt::test::whenOpen<w_car_find_feiyong_new>(
            "w_car_find_feiyong_new", [](w_car_find_feiyong_new& f) { vt::test::clickButton(f.cb_3); });
        vt::test::pressEnter();
        EXPECT_TRUE(w.dw_1->getItem(1, "车牌号码").isNull());

        // The registration number is matched as it is written.
        vt::test::typeOverAndEnter(w.sle_id, "0001");
        EXPECT_EQ(w.dw_1->getItem(1, "id").toInt64(), first);
    });
    EXPECT_EQ(shownCount(), 0u);
}

// A vehicle loaded by any lookup leaves the keyboard in the first fee line's amount, where the cashier
// types next: digits typed there are that line's amount.
TEST_F(VoucherEntry, ALoadedVehicleLeavesTheKeyboardInTheFirstAmount) {
    voucher([&](Voucher& w) {
        for (const char* box : {"sle_chehao", "sle_id"}) {
            SCOPED_TRACE(box);
            if (std::string(box) == "sle_chehao") {
                enterPlate(w, "湘F312");
            } else {
                vt::test::typeOverAndEnter(w.control("sle_id"), "0003");
            }
            ASSERT_EQ(w.dw_luru->rowCount(), 2);
            EXPECT_EQ(w.focusedControl(), w.dw_luru);
            EXPECT_EQ(w.dw_luru->getRow(), 1);
            EXPECT_EQ(w.dw_luru->getColumnName(), "jine");
            EXPECT_EQ(QApplication::focusWidget(), w.dw_luru->editorWidget()) << "the amount has no keyboard";
            vt::test::typeOverFocused("150");
            ASSERT_EQ(w.dw_luru->acceptText(), 1);
            EXPECT_EQ(w.dw_luru->getItem(1, "jine").toDecimal().toString(), "150.00");
        }
        EXPECT_EQ(shownCount(), 0u);
    });
}

// Part left owing with the repayment day still the day of the collection: the refusal leaves the keyboard
// in the repayment picker, where the day is set again. Under more fee lines than the grid shows (24 fee
// kinds), scrolled to the first, the picker stays in view at the grid's foot.
TEST_F(VoucherEntry, TheRefusedRepaymentDayHasTheKeyboardInItsPicker) {
    for (const bool manyLines : {false, true}) {
        SCOPED_TRACE(manyLines ? "more fee lines than the grid shows" : "two fee lines");
        for (int k = 10; manyLines && k < 32; ++k)
            ASSERT_EQ(db().execute("insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, "
                                   "bz_guding) values (:k, :n, :k, 0)",
                                   {vt::Value(k), vt::Value("费用" + std::to_string(k))}),
                      0)
                << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        voucher([&](Voucher& w) {
            enterPlate(w, "粤B123");
            ASSERT_EQ(w.dw_luru->getColumnName(), "jine");
            vt::test::typeText("150");
            vt::test::clickButton(w.cb_11);  // the period of the line
            vt::test::typeOverAndEnter(w.sle_qiankuan, "50");
            ASSERT_TRUE(w.uo_2->visible());
            if (manyLines) {  // the clerk scrolls through the lines to the last and back to the first
                for (const char* scrolled : {"100000", "0"}) {
                    w.dw_luru->modify(std::string("DataWindow.VerticalScrollPosition=") + scrolled);
                    vt::test::drain();
                    ASSERT_TRUE(w.uo_2->visible()) << "the summary line scrolled away";
                }
            }
            dialogs_->answerMessageBox(1);
            vt::test::clickButton(w.cb_10);
            ASSERT_FALSE(dialogs_->shown().empty());
            EXPECT_EQ(lastShown().text, "收款时间和客户计划还欠款时间不能相同，请重新设置还欠款时间!");
            EXPECT_EQ(w.focusedControl(), w.uo_2)
                << (w.focusedControl() ? w.focusedControl()->name() : "nothing");
            EXPECT_EQ(vt::test::whyOutOfSight(w.uo_2), "");
        });
    }
}

TEST_F(VoucherEntry, LookupsThatFindNothingSayWhich) {
    struct Case {
        const char* box;
        const char* text;
        const char* message;
    };
    voucher([&](Voucher& w) {
        for (const Case& c : {Case{"sle_chehao", "粤B12", "挂靠登记中没有该车牌号的记录,请核实!"},
                              Case{"sle_chezhu", "张", "车辆库中没有该车主的记录,请核实!"},
                              Case{"sle_chezhu", "", "车辆库中没有该车主的记录,请核实!"},
                              Case{"sle_id", "1", "车辆库中没有该档案的记录,请核实!"}}) {
            dialogs_->answerMessageBox(1);
            if (std::string(c.box) == "sle_chehao")
                enterPlate(w, c.text);
            else
                vt::test::typeOverAndEnter(dynamic_cast<vt::SingleLineEdit*>(w.control(c.box)), c.text);
            EXPECT_EQ(lastShown().text, c.message) << c.box << " " << c.text;
            EXPECT_EQ(lastShown().title, "提示");
            EXPECT_TRUE(w.dw_1->getItem(1, "车牌号码").isNull());
        }
    });
}

TEST_F(VoucherEntry, FeeGridShowsTheLastLiveReceiptOfEachOrdinaryKind) {
    const int64_t car = idOf("粤B123");
    line(5, 9, car, 1, 2026, 3, "100.20");
    line(6, 9, car, 1, 2026, 4, "50");
    line(7, 10, car, 1, 2026, 5, "80", 1);           // voided: not the last payment
    line(8, 11, idOf("粤A1299"), 2, 2026, 6, "30");  // another vehicle
    voucher([&](Voucher& w) {
        vt::test::typeOverAndEnter(w.sle_id, "0001");
        ASSERT_EQ(w.dw_luru->rowCount(), 2);
        // In display order, the fixed kind left out.
        EXPECT_EQ(w.dw_luru->getItem(1, "feiyongleixing").toString(), "养路费");
        EXPECT_TRUE(w.dw_luru->getItem(1, "date3").isNull());
        EXPECT_TRUE(w.dw_luru->getItem(1, "yijiaojine").isNull());
        EXPECT_EQ(w.dw_luru->getItem(1, "fukuanleixing").toInt64(), 1);
        EXPECT_EQ(w.dw_luru->getItem(1, "jine").toDecimal(), vt::Decimal(0));
        EXPECT_EQ(w.dw_luru->getItem(2, "feiyongleixing").toString(), "管理费");
        EXPECT_EQ(w.dw_luru->getItem(2, "date3").toString(), "2026-04");
        EXPECT_EQ(w.dw_luru->getItem(2, "yijiaojine").toDecimal(), *vt::Decimal::parse("150.20"));
    });
}

TEST_F(VoucherEntry, PeriodButtonWritesThePeriodAndRemarkOfTheCurrentRow) {
    struct Case {
        const char *y1, *m1, *y2, *m2;
        const char* message;  // null: taken
        const char* remark;
    };
    voucher([&](Voucher& w) {
        vt::test::typeOverAndEnter(w.sle_id, "0001");
        w.dw_luru->setRow(2);
        for (const Case& c : {Case{"2026", "05", "2026", "05", nullptr, "交2026年05月管理费"},
                              Case{"2025", "11", "2026", "02", nullptr, "交2025年11月-2026年02月管理费"},
                              Case{"2026", "5", "2026", "7", nullptr, "交2026年5月-2026年7月管理费"},
                              Case{"2026", "13", "2026", "05", "请选择正确的开始日期!", nullptr},
                              Case{"1900", "01", "2026", "05", "请选择正确的开始日期!", nullptr},
                              Case{"2026", "05", "", "05", "请选择正确的结束日期!", nullptr},
                              Case{"2026", "05", "2026", "04", "结束日期必需大于/等开始日期!", nullptr}}) {
            const std::string before = w.dw_luru->getItem(2, "beizhu").toString();
            vt::test::typeOver(w.sle_nian1, c.y1);
            vt::test::typeOver(w.sle_yue1, c.m1);
            vt::test::typeOver(w.sle_nian2, c.y2);
            vt::test::typeOver(w.sle_yue2, c.m2);
            if (c.message) dialogs_->answerMessageBox(1);
            vt::test::clickButton(w.cb_11);
            if (c.message) {
                EXPECT_EQ(lastShown().text, c.message) << c.y1 << c.m1;
                EXPECT_EQ(w.dw_luru->getItem(2, "beizhu").toString(), before);
                continue;
            }
            EXPECT_EQ(w.dw_luru->getItem(2, "beizhu").toString(), c.remark);
            EXPECT_EQ(w.dw_luru->getItem(2, "date1").toString(), std::string(c.y1) + "-" + c.m1);
            EXPECT_EQ(w.dw_luru->getItem(2, "date2").toString(), std::string(c.y2) + "-" + c.m2);
        }
        EXPECT_TRUE(w.dw_luru->getItem(1, "beizhu").isNull());
    });
}

TEST_F(VoucherEntry, SpinButtonsStepThePeriodAndApplyItToTheCurrentRow) {
    struct Case {
        const char* button;
        const char *y1, *m1, *y2, *m2;      // before
        const char *ny1, *nm1, *ny2, *nm2;  // after
        const char* message;                // null: the period is taken
    };
    voucher([&](Voucher& w) {
        vt::test::typeOverAndEnter(w.sle_id, "0001");
        w.dw_luru->setRow(2);
        for (const Case& c : {
                 Case{"cb_5", "2013", "12", "2013", "12", "2014", "1", "2014", "1", nullptr},
                 Case{"cb_5", "2013", "12", "2014", "03", "2014", "1", "2014", "04", nullptr},
                 Case{"cb_4", "2013", "01", "2013", "05", "2012", "12", "2013", "05", nullptr},
                 Case{"cb_6", "2013", "05", "2013", "12", "2013", "05", "2014", "1", nullptr},
                 Case{"cb_6", "2013", "05", "2013", "05", "2013", "05", "2013", "06", nullptr},
                 Case{"cb_7", "2012", "05", "2013", "01", "2012", "05", "2012", "12", nullptr},
                 Case{"cb_1", "2013", "05", "2014", "05", "2014", "05", "2015", "05", nullptr},
                 Case{"cb_2", "2013", "05", "2014", "05", "2012", "05", "2013", "05", nullptr},
                 Case{"cb_9", "2013", "05", "2013", "06", "2013", "05", "2014", "06", nullptr},
                 Case{"cb_8", "2013", "05", "2013", "06", "2013", "05", "2012", "06",
                      "结束日期必需大于/等开始日期!"},
                 Case{"cb_6", "2013", "05", "2013", "13", "2013", "05", "2013", "14",
                      "请选择正确的结束日期!"},
                 Case{"cb_5", "2013", "", "2013", "x", "2013", "01", "2013", "01", nullptr},
             }) {
            const std::string before = w.dw_luru->getItem(2, "date2").toString();
            vt::test::typeOver(w.sle_nian1, c.y1);
            vt::test::typeOver(w.sle_yue1, c.m1);
            vt::test::typeOver(w.sle_nian2, c.y2);
            vt::test::typeOver(w.sle_yue2, c.m2);
            const size_t shown = shownCount();
            if (c.message) dialogs_->answerMessageBox(1);
            vt::test::clickButton(w.control(c.button));
            const std::string name =
                std::string(c.button) + " " + c.y1 + "/" + c.m1 + "-" + c.y2 + "/" + c.m2;
            EXPECT_EQ(w.sle_nian1->text(), c.ny1) << name;
            EXPECT_EQ(w.sle_yue1->text(), c.nm1) << name;
            EXPECT_EQ(w.sle_nian2->text(), c.ny2) << name;
            EXPECT_EQ(w.sle_yue2->text(), c.nm2) << name;
            if (c.message) {
                EXPECT_EQ(lastShown().text, c.message) << name;
                EXPECT_EQ(w.dw_luru->getItem(2, "date2").toString(), before) << name;
                continue;
            }
            EXPECT_EQ(shownCount(), shown) << name;
            EXPECT_EQ(w.dw_luru->getItem(2, "date1").toString(), std::string(c.ny1) + "-" + c.nm1) << name;
            EXPECT_EQ(w.dw_luru->getItem(2, "date2").toString(), std::string(c.ny2) + "-" + c.nm2) << name;
        }

        // Without a vehicle the field still steps and the grid is left alone.
        vt::test::reach(w.sle_chezhu);
        vt::test::press(Qt::Key_A);
        vt::test::typeOver(w.sle_yue2, "05");
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_6);
        EXPECT_EQ(w.sle_yue2->text(), "06");
        EXPECT_EQ(lastShown().text, "请输入车号或车辆档案号!");
    });
}

// A vehicle looked up fills the fee grid with what the form proposes: nothing typed, nothing to ask about
// (an amount typed is asked about: leave_question_test.cpp).
TEST_F(VoucherEntry, ExitClosesWithoutAQuestionWhenNoAmountWasTyped) {
    bool stillOpen = true;
    vt::test::whenOpen<Voucher>("w_shoukuan_add", [&](Voucher& w) {
        vt::test::typeOverAndEnter(w.sle_id, "0001");
        ASSERT_GE(w.dw_luru->rowCount(), 1);
        vt::test::clickButton(w.cb_exit);
        stillOpen = w.isOpen();
        if (stillOpen) vt::Close(&w);
    });
    vt::Open("w_shoukuan_add");
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(shownCount(), 0u);
}

TEST_F(VoucherEntry, ArrearsAreCheckedAgainstTheWholeReceivable) {
    struct Case {
        const char* typed;
        const char* message;  // null: taken
        const char* received;
    };
    voucher([&](Voucher& w) {
        // Nothing receivable yet: refused, the focus goes to the grid.
        vt::test::typeOverAndEnter(w.sle_id, "0001");
        dialogs_->answerMessageBox(1);
        vt::test::typeOverAndEnter(w.sle_qiankuan, "0");
        EXPECT_EQ(lastShown().text, "应收金额为0,请核实!");

        // A deduction counts against the receivable like any other row: the cashier types both amounts.
        vt::test::activate(w);
        vt::test::focusCell(w.dw_luru, 1, "jine");
        vt::test::typeText("300.50");
        vt::test::focusCell(w.dw_luru, 2, "jine");
        vt::test::typeText("-50");
        for (const Case& c :
             {Case{"0", nullptr, "250.50"}, Case{"100.25", nullptr, "150.25"}, Case{"250.5", nullptr, "0"},
              Case{"abc", nullptr, "250.50"}, Case{"-5", "欠款不能为负数,请核实!", nullptr},
              Case{"251", "欠款不能多于应收金额,请核实!", nullptr}}) {
            w.dw_luru->modify("t_shishou.text='x'");
            if (c.message) dialogs_->answerMessageBox(1);
            vt::test::typeOverAndEnter(w.sle_qiankuan, c.typed);
            if (c.message) {
                EXPECT_EQ(lastShown().text, c.message) << c.typed;
                EXPECT_EQ(w.sle_qiankuan->text(), "0");
                EXPECT_EQ(w.dw_luru->describe("t_shishou.text"), "x");
                continue;
            }
            EXPECT_EQ(w.dw_luru->describe("t_shishou.text"), c.received) << c.typed;
            EXPECT_EQ(w.sle_qiankuan->text(), c.typed);
        }
        EXPECT_TRUE(w.uo_2->visible());
        EXPECT_TRUE(w.st_10->visible());
    });
}

// The vehicle's card on each form of the voucher shows its fields whole once a plate loads it: an owner's
// address a little wider than its box among them.
TEST_F(VoucherEntry, TheVehicleCardShowsItsFieldsWhole) {
    ASSERT_EQ(db().execute("update table_车辆登记表 set 车主地址 = '长沙市芙蓉区五一大道', "
                           "联系电话 = '13907310000' where 车牌号码 = '粤B123'"),
              0)
        << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    for (const char* cls : {"w_shoukuan_add", "w_shoukuan_add67", "w_feiyongqiankuan_huankuan_add"}) {
        SCOPED_TRACE(cls);
        form<Voucher>(cls, [&](Voucher& w) {
            enterPlate(w, "粤B123");
            ASSERT_EQ(w.dw_1->rowCount(), 1);
            std::vector<std::string> cut;
            vt::test::text_ink_detail::dataWindowTextsCut(*w.dw_1, cut);
            for (const std::string& c : cut) ADD_FAILURE() << c;
            vt::test::keepScreenshot(w, cls);
        });
    }
}

// The arrears box stands in the fee grid's summary line, in the gap after its label "(元)欠款:", in
// every form of the voucher: the line follows the fee lines, one or several; with more lines than the grid
// shows (24 fee kinds) the box waits at the grid's foot, in sight and reach, and the keyboard arriving in
// it brings the line up under it. The repayment date that a key in the box shows stands level with the
// box; the forms whose date row carries the date keep it there.
TEST_F(VoucherEntry, TheArrearsBoxStandsBesideItsLabelWhateverTheFeeLines) {
    // The object of the fee grid at a point of the screen, by the grid's own hit test.
    const auto gridObjectAt = [](Voucher& w, QPoint global) {
        const std::string o = w.dw_luru->objectAt(w.dw_luru->canvas()->mapFromGlobal(global));
        return o.substr(0, o.find('\t'));
    };
    for (const char* cls : {"w_shoukuan_add", "w_shoukuan_add67", "w_feiyongqiankuan_huankuan_add"}) {
        for (int lines : {1, 6, 24}) {
            SCOPED_TRACE(std::string(cls) + ", fee lines: " + std::to_string(lines));
            ASSERT_EQ(db().execute("delete from cheliang_feiyongleixing"), 0) << db().SQLErrText;
            for (int k = 1; k <= lines; ++k)
                ASSERT_EQ(db().execute("insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, "
                                       "bz_guding) values (:k, :n, :k, 0)",
                                       {vt::Value(k), vt::Value("费用" + std::to_string(k))}),
                          0)
                    << db().SQLErrText;
            ASSERT_EQ(db().commit(), 0);
            form<Voucher>(cls, [&](Voucher& w) {
                w.wf_luru(static_cast<long>(idOf("粤B123")));
                vt::test::drain();
                ASSERT_EQ(w.dw_luru->rowCount(), lines);
                QWidget* box = w.sle_qiankuan->widget();
                // However many fee lines the grid holds, the arrears box is in sight and in the Tab
                // chain; Shift+Tab from 生成凭证 comes back to it and shows the summary line it stands on.
                for (vt::Control* c : std::initializer_list<vt::Control*>{w.sle_qiankuan, w.cb_10}) {
                    EXPECT_EQ(vt::test::whyOutOfSight(c), "") << c->name();
                    EXPECT_EQ(vt::test::whyOutOfReach(c), "") << c->name();
                }
                vt::test::reach(w.cb_10);
                vt::test::press(Qt::Key_Tab, Qt::ShiftModifier);
                EXPECT_EQ(w.focusedControl(), w.sle_qiankuan)
                    << (w.focusedControl() ? w.focusedControl()->name() : "nothing");
                ASSERT_TRUE(box->isVisible());
                if (lines == 6) screenshot(w);
                const QRect at(box->mapToGlobal(QPoint(0, 0)), box->size());
                EXPECT_EQ(gridObjectAt(w, {at.left() - 2, at.center().y()}), "t_qiankuan");
                EXPECT_EQ(gridObjectAt(w, {at.right() + 3, at.center().y()}), "t_shishou_t");
                if (std::string(cls) != "w_shoukuan_add") {
                    EXPECT_EQ(w.uo_2->y(), w.uo_1->y()) << "the repayment date left the date row";
                    return;
                }
                vt::test::reach(w.sle_qiankuan);
                vt::test::press(Qt::Key_5);
                // The grid scrolled to its last line and back to its first: the box and the date stay in
                // sight and in reach, level with each other (at the grid's foot, the line scrolled away).
                for (const char* scrolled : {"100000", "0"}) {
                    w.dw_luru->modify(std::string("DataWindow.VerticalScrollPosition=") + scrolled);
                    vt::test::drain();
                    const QRect now(box->mapToGlobal(QPoint(0, 0)), box->size());
                    if (lines != 24) {
                        EXPECT_EQ(now, at);
                    }
                    EXPECT_EQ(vt::test::whyOutOfSight(w.sle_qiankuan), "");
                    EXPECT_EQ(vt::test::whyOutOfReach(w.sle_qiankuan), "");
                    for (vt::Control* c : std::initializer_list<vt::Control*>{w.st_10, w.uo_2}) {
                        QWidget* shown = c->widget();
                        ASSERT_TRUE(shown->isVisible()) << c->name();
                        EXPECT_NEAR(shown->mapToGlobal(shown->rect().center()).y(), now.center().y(), 1)
                            << c->name() << " is not level with the arrears box";
                        EXPECT_EQ(vt::test::whyOutOfSight(c), "") << c->name();
                        EXPECT_EQ(vt::test::whyOutOfReach(c), "") << c->name();
                    }
                }
            });
        }
    }
}

// 保存 stays disabled until the voucher is generated: a test that presses it then fails, as the clerk's
// click does nothing, and nothing is saved or asked.
TEST_F(VoucherEntry, PressingTheDisabledSaveFailsTheTest) {
    voucher([&](Voucher& w) {
        ASSERT_FALSE(w.cb_save->enabled());
        const size_t before = dialogs_->shown().size();
        EXPECT_NONFATAL_FAILURE(vt::test::clickButton(w.cb_save), "cb_save is disabled");
        EXPECT_EQ(dialogs_->shown().size(), before);
    });
}

// Any other key in the arrears field shows the repayment date beside its label, over the fee grid's
// summary line: both in sight, and the picker reached by a click and by Tab.
TEST_F(VoucherEntry, AnyOtherKeyInTheArrearsFieldShowsTheRepaymentDateInSightAndReach) {
    voucher([&](Voucher& w) {
        vt::test::reach(w.sle_qiankuan);
        vt::test::press(Qt::Key_B);
        for (vt::Control* c : std::initializer_list<vt::Control*>{w.st_10, w.uo_2})
            EXPECT_EQ(vt::test::whyOutOfSight(c), "") << c->name();
        EXPECT_EQ(vt::test::whyOutOfReach(w.uo_2), "");
    });
}

}  // namespace
