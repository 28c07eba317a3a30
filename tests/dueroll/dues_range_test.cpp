// The month-range charging window on both back-ends: the period it opens on and its arrow buttons, the
// checks of its save in their order, the amount booked on the start month of the live service-fee plan
// row with a payment of its own under a voucher that waits unprinted, and a plate typed over or changed
// at another desk after the vehicle was found.
#include <gtest/gtest.h>

#include "books_hold.h"
#include "charge_fixture.h"
#include "clerk_keys.h"
#include "plate_rename.h"
#include "plate_typed_over.h"
#include "row_guard.h"
#include "str_system.h"
#include "w_dueroll_add_shoufei.h"

namespace {

using vt::Value;
using W = w_dueroll_add_shoufei;

// The clock is pinned to March 2026, so the window opens on a month that SetUp has already marked
// as received in full (300) on both plans. Tests that leave the start month alone therefore book
// on top of that 300. live_ is the service-fee plan and other_ the plan of fee type 2, which no
// charge may touch.
class DuesRange : public DuesTest {
  protected:
    void SetUp() override {
        DuesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        pinClocks(vt::ToDateTime(vt::ToDate("2026-03-09"), vt::ToTime("08:00:00")));
        str_sys.userid = "07";
        vt::globals().set("gs_tishi", Value("提示"));
        // The phone number is there for the lookup by other details, which a test below makes with
        // only a part of it, 0000111.
        exec("update table_车辆登记表 set 联系电话 = '13800001111', 发动机号 = 'E77' where id = :i",
             {Value(vehicle_)});
        live_ = plan("粤A1", 2026, "1", 0);
        other_ = plan("粤A1", 2026, "2", 0);
        // March is paid in full already.
        exec("update CHELIANG_feiyongleixing_guding set yuefen3yishou = 300");
    }
    // Replaces what the box holds and presses Enter, which starts the lookup.
    static void enter(vt::SingleLineEdit* box, const char* text) { vt::test::typeOverAndEnter(box, text); }
    int64_t live_ = 0, other_ = 0;
};

// Compares the texts and not the numbers, because the format differs: an ordinary step keeps two
// digits (04, 09, 01), while a wrap upwards gives a plain 1.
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
        // The order of the cases matters. Only the month is typed before a click, and the year
        // carries over from the case before: the start year goes from 2026 to 2027 on the first
        // wrap and back to 2026 on the second. The end year likewise drops to 2025 and returns.
        // Only a step up from 12 or down from 1 wraps, so a typed 13 goes to 14 or 12 with the
        // year unchanged.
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
        // The year arrows are tested in pairs: the start year goes up while the end year goes
        // down, so a button wired to the wrong box would show. The next two clicks undo both
        // steps.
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

// A case breaks one condition and keeps the others valid, so its message can come only from the
// check it is named after. The database is looked at after the loop, for all cases together.
TEST_F(DuesRange, TheSaveRefusesInItsOrderAndWritesNothing) {
    // 2025 has a plan, but of fee type 2 only, which must not count as a service-fee plan.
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
        // The least amount accepted is one yuan, so 0.99 is refused with the same text as 0 or
        // letters. A start month of 13 gets the general failure text, unlike the others, which
        // name what is wrong.
        const std::vector<Case> cases = {
            {"no amount", true, "0.00", "2026", "03", "2026", "预缴记录必须大于0再保存,请核实!"},
            {"a negative amount", true, "-5", "2026", "03", "2026", "预缴记录必须大于0再保存,请核实!"},
            {"less than one yuan", true, "0.50", "2026", "03", "2026", "预缴记录必须大于0再保存,请核实!"},
            {"just under one yuan", true, "0.99", "2026", "03", "2026", "预缴记录必须大于0再保存,请核实!"},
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
            // The vehicle is looked up again in every case that needs one, since the case without
            // a vehicle leaves the panel empty for the case after it. Part of the plate, A1, is
            // enough to find it.
            if (c.lookUp) {
                enter(w.sle_chehao, "A1");
            } else {
                vt::test::reach(w.sle_chehao);  // any key empties the panel
                vt::test::press(Qt::Key_A);
            }
            // All four boxes are filled every time, because a refused save leaves the entries of
            // the case before in place. The end month is never typed and stays at 03.
            vt::test::typeOver(w.sle_1, c.amount);
            vt::test::typeOver(w.sle_nian1, c.startYear);
            vt::test::typeOver(w.sle_yue1, c.startMonth);
            vt::test::typeOver(w.sle_nian2, c.endYear);
            EXPECT_EQ(says([&] { vt::test::clickButton(w.cb_2); }), c.message) << c.name;
        }
    });
    // No payment was stored, and March still holds the 300 it was given in SetUp.
    int64_t n = 0;
    db().selectInto("select count(*) from T_cheliang_guanlifei_jilubiao", {}, {&n});
    EXPECT_EQ(n, 0);
    EXPECT_EQ(received(live_, 3), "300.00");
}

// The period runs from March to June, yet the whole amount goes on the start month: March rises
// from 300 to 301 and June stays at 0.00. March was already paid in full, and this window takes
// the money all the same.
TEST_F(DuesRange, TheAmountLandsOnTheStartMonthWithAPaymentOfItsOwn) {
    withWindow<W>("w_dueroll_add_shoufei", [&](W& w) {
        // Found by the phone number of the fleet table.
        enter(w.sle_qita, "0000111");
        // Stops the window part here if the lookup found nothing, since the steps after it would
        // only report errors that follow from that.
        ASSERT_EQ(w.dw_1->getItem(1, "车牌号码").toString(), "粤A1");
        ASSERT_EQ(w.dw_luru->rowCount(), 2);
        screenshot(w);
        // One yuan, the least amount taken.
        vt::test::typeOver(w.sle_1, "1");
        vt::test::typeOver(w.sle_yue2, "06");
        EXPECT_EQ(says([&] { vt::test::clickButton(w.cb_2); }), "缴费成功!");
        // The list is read again: the other fee type's row still shows March as it was.
        ASSERT_EQ(w.dw_luru->rowCount(), 2);
        std::vector<std::string> march;
        // Rows are counted from 1. The first is the service-fee plan, now at 301.00, and the
        // second the plan of the other fee type, still at 300.00.
        for (long r = 1; r <= 2; ++r)
            march.push_back(vt::String(w.dw_luru->getItem(r, "yuefen3yishou"), "0.00"));
        EXPECT_EQ(march, (std::vector<std::string>{"301.00", "300.00"}));
    });
    EXPECT_EQ(received(live_, 3), "301.00");
    EXPECT_EQ(received(other_, 3), "300.00");
    EXPECT_EQ(received(live_, 6), "0.00");
    std::string voucher, remark, collector, printed;
    Value month, amount;
    // The query needs no condition, because this save made the only payment in the table.
    db().selectInto(
        "select autoid, beizhu, shoukuanren, bz_print, jiaokuanyue, jiankuanjine from "
        "T_cheliang_guanlifei_jilubiao",
        {}, {&voucher, &remark, &collector, &printed, &month, &amount});
    // The pinned date and time followed by the user id: 20260309, 080000 and 07.
    EXPECT_EQ(voucher, "2026030908000007");
    EXPECT_EQ(remark, "收取2026年3月服务费");
    EXPECT_EQ(collector, "李出纳");
    // Unlike the monthly window, this one offers no print after the save, so the payment is stored
    // with its print flag at 0.
    EXPECT_EQ(printed, "0");
    EXPECT_EQ(month.toInt64(), 3);
    EXPECT_EQ(vt::String(amount, "0.00"), "1.00");
}

// A click into the amount box, which shows 0.00, selects it as Tab does: the amount typed is the one booked.
TEST_F(DuesRange, AnAmountTypedAfterAClickIntoItsBoxIsTheAmountBooked) {
    // The box is reached and then typed into without typeOver, because typeOver would replace the
    // old text by itself and hide whether reaching the box selects it. Were 0.00 not selected, the
    // digits would mix with it and the text would not be 120.
    withWindow<W>("w_dueroll_add_shoufei", [&](W& w) {
        enter(w.sle_chehao, "A1");
        ASSERT_EQ(w.dw_1->getItem(1, "车牌号码").toString(), "粤A1");
        vt::test::reach(w.sle_1);
        vt::test::typeText("120");
        EXPECT_EQ(w.sle_1->text(), "120");
        EXPECT_EQ(says([&] { vt::test::clickButton(w.cb_2); }), "缴费成功!");
    });
    // 300 received before plus the 120 typed.
    EXPECT_EQ(received(live_, 3), "420.00");
}

// Only fee type 1 loses its fixed mark, so the lookup voids one plan and the plan of type 2 stays
// live. That remaining plan must not take the charge in its place.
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

// The vehicle panel's plate is the cashier's to type over: the plate typed is charged on its own plan of
// the year, and one with no plan of the year is told so. Another desk that changes what this desk read
// once the vehicle was found (the vehicle's plate, or the plan listed, voided or generated again) stops the
// charge, typed over or not: nothing is stored, the cashier is told the row changed, and the books hold.
TEST_F(DuesRange, APlateTypedOverIsChargedOnItsOwnPlanAndOneChangedMeanwhileTakesNothing) {
    // A second vehicle with a plan of its own, so that a plate typed over can lead to another
    // vehicle's books.
    exec(
        "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) values ('0008', '粤B2', "
        "'李四', '正常')");
    int64_t second = 0;
    db().selectInto("select id from table_车辆登记表 where 车牌号码 = '粤B2'", {}, {&second});
    // The live plan of 2026 of a vehicle, 100.10 a month; answers its id.
    const auto planOf = [&](int64_t vehicle, const char* plate) {
        // Builds the twelve month columns and their values side by side, so the two lists must
        // stay in the same order. It is called again in every pass, as the plans are deleted at
        // the start of one.
        std::string cols, vals;
        for (int m = 1; m <= 12; ++m) {
            cols += ", YUEFEN" + std::to_string(m);
            vals += ", 100.10";
        }
        exec(
            "insert into CHELIANG_feiyongleixing_guding (danganhao, chehao, feiyongleixing, yearwhich, "
            "bz_zuofei" +
                cols + ") values (:d, :p, '1', 2026, 0" + vals + ")",
            {Value(vehicle), Value(plate)});
        // The highest id is that of the row just inserted, as nothing else writes plans at this
        // point. The rollback ends the transaction the read opened, so that it cannot hinder the
        // second connection later; exec must have committed the insert by then, or it would be
        // lost too.
        int64_t id = 0;
        db().selectInto("select max(id) from CHELIANG_feiyongleixing_guding", {}, {&id});
        db().rollback();
        return id;
    };
    // The three ways in which another desk can make what this desk has read out of date.
    enum class Meanwhile { renamed, voided, generatedAgain };
    const std::pair<Meanwhile, const char*> changes[] = {
        {Meanwhile::renamed, "the plate changed"},
        {Meanwhile::voided, "the plan voided"},
        {Meanwhile::generatedAgain, "the plan generated again"}};
    for (const vt::test::PlateTypedOverCase& c : vt::test::plateGuardCases("w_dueroll_add_shoufei")) {
        // A plate typed over is tried as 粤B2, which has a plan, and as 粤C3, which has none. A null
        // pointer means the plate found is left as it is.
        for (const char* typed :
             c.typedOver ? std::vector<const char*>{"粤B2", "粤C3"} : std::vector<const char*>{nullptr}) {
            // Without a change elsewhere the inner loop still has to run once. Its single entry is
            // a filler: the kind of change is looked at only when changedElsewhere is set.
            for (const auto& [meanwhile, what] :
                 c.changedElsewhere
                     ? std::vector(std::begin(changes), std::end(changes))
                     : std::vector<std::pair<Meanwhile, const char*>>{{Meanwhile::voided, ""}}) {
                SCOPED_TRACE(std::string(c.name) + (typed ? std::string(" as ") + typed : "") +
                             (c.changedElsewhere ? std::string(", ") + what : ""));
                // Starts the pass from empty books, so counts and sums cover this pass alone. The
                // plate is then set back by vehicle id, because a rename in an earlier pass leaves
                // it as 粤A9.
                for (const char* table : {"T_cheliang_guanlifei_jilubiao", "CHELIANG_feiyongleixing_guding"})
                    ASSERT_GE(db().execute(std::string("delete from ") + table), 0) << db().SQLErrText;
                exec("update table_车辆登记表 set 车牌号码 = '粤A1' where id = :i", {Value(vehicle_)});
                const int64_t mine = planOf(vehicle_, "粤A1");
                const int64_t theirs = planOf(second, "粤B2");
                // The charge goes through only when the plate is typed as 粤B2 and nothing changed
                // meanwhile. A case with neither a typed plate nor a change would fall into the
                // last branch below, which expects a refusal, so the case table must not hold one.
                const bool charged = !c.changedElsewhere && typed && std::string(typed) == "粤B2";
                std::string said;
                withWindow<W>("w_dueroll_add_shoufei", [&](W& w) {
                    enter(w.sle_chehao, "粤A1");
                    ASSERT_EQ(w.dw_1->getItem(1, "车牌号码").toString(), "粤A1");
                    // Typed after the lookup, so the window still remembers 粤A1 and its plan while
                    // the panel shows another plate.
                    if (typed) {
                        ASSERT_EQ(vt::test::typeIntoCell(w.dw_1, 1, "车牌号码", typed), 1);
                    }
                    // April has nothing received yet in the fresh plans, and 50.05 is half of its
                    // due of 100.10, so the amount itself gives no reason to refuse.
                    vt::test::typeOver(w.sle_yue1, "04");
                    vt::test::typeOver(w.sle_yue2, "04");
                    vt::test::typeOver(w.sle_1, "50.05");
                    if (c.changedElsewhere) {
                        // The change is made on a connection of its own, after the lookup and
                        // before the click, and is committed so that the save can see it.
                        vt::Transaction other;
                        ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
                        if (meanwhile == Meanwhile::renamed) {
                            ASSERT_TRUE(alterdesk_rename_plate(other, "粤A1", "粤A9").ok())
                                << other.SQLErrText;
                        } else if (meanwhile == Meanwhile::voided) {
                            ASSERT_EQ(other.execute("update CHELIANG_feiyongleixing_guding set bz_zuofei = 1 "
                                                    "where id = :i",
                                                    {Value(mine)}),
                                      0)
                                << other.SQLErrText;
                        } else {
                            // Copies the plan to a new row and deletes the old one. Plate, year
                            // and fee type still match a live plan, so only the id shows that this
                            // is not the row the cashier saw.
                            ASSERT_EQ(
                                other.execute("insert into CHELIANG_feiyongleixing_guding (danganhao, "
                                              "chehao, feiyongleixing, yearwhich, bz_zuofei, YUEFEN4) "
                                              "select danganhao, chehao, feiyongleixing, yearwhich, 0, "
                                              "YUEFEN4 from CHELIANG_feiyongleixing_guding where id = :i",
                                              {Value(mine)}),
                                0)
                                << other.SQLErrText;
                            ASSERT_EQ(
                                other.execute("delete from CHELIANG_feiyongleixing_guding where id = :i",
                                              {Value(mine)}),
                                0)
                                << other.SQLErrText;
                        }
                        ASSERT_EQ(other.commit(), 0) << other.SQLErrText;
                    }
                    said = says([&] { vt::test::clickButton(w.cb_2); });
                });
                // Sums what April has received over the plans that match the condition. A sum over
                // no rows is null and reads as none, which keeps a missing plan apart from one
                // that received 0.00.
                const auto april = [&](const char* where) {
                    Value v;
                    db().selectInto(
                        std::string("select sum(yuefen4yishou) from CHELIANG_feiyongleixing_guding "
                                    "where ") +
                            where,
                        {}, {&v});
                    db().rollback();
                    return v.isNull() ? std::string("none") : vt::String(v, "0.00");
                };
                int64_t paid = 0;
                db().selectInto("select count(*) from T_cheliang_guanlifei_jilubiao", {}, {&paid});
                db().rollback();
                // The change wins over whatever was typed: even with 粤B2, whose own plan nobody
                // touched, the save stops because the vehicle first found is out of date. The sum
                // runs over all plans, so a plan generated again is covered as well.
                if (c.changedElsewhere) {
                    EXPECT_EQ(said, kRowChangedText);
                    EXPECT_EQ(paid, 0);
                    EXPECT_EQ(april("1 = 1"), "0.00");
                } else if (charged) {
                    EXPECT_EQ(said, "缴费成功!");
                    // The payment must carry the plate typed, the start month and the exact
                    // amount. The money is on the plan of 粤B2, and the plan of the vehicle looked
                    // up first stays at 0.00.
                    int64_t theirsPaid = 0;
                    db().selectInto(
                        "select count(*) from T_cheliang_guanlifei_jilubiao where chepaiNO = '粤B2' "
                        "and jiaokuanyue = 4 and jiankuanjine = 50.05",
                        {}, {&theirsPaid});
                    db().rollback();
                    EXPECT_EQ(theirsPaid, 1);
                    EXPECT_EQ(april(("id = " + std::to_string(theirs)).c_str()), "50.05");
                    EXPECT_EQ(april(("id = " + std::to_string(mine)).c_str()), "0.00");
                } else {
                    EXPECT_EQ(said, "没有该年的管理费预缴记录,请核实!");
                    EXPECT_EQ(paid, 0);
                }
                // Runs after every pass, charged or refused. An empty text means that the books
                // agree; otherwise the text shows what is broken, next to the trace of the pass.
                EXPECT_EQ(vt::test::duesBooksBroken(db()), "");
            }
        }
    }
}

}  // namespace
