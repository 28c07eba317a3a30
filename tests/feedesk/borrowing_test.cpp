// Owner borrowing and back-payment on both back-ends: the document stored with the vehicle's arrears
// moved by its exact amount in one unit of work, numbered at the save; voiding and restoring by number;
// the receipt filled from the stored document; and the entry, reprint, voiding and arrears list windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <QWidget>

#include "clerk_keys.h"
#include "committed.h"
#include "desk_fixture.h"
#include "dwmodel/datastore.h"
#include "f_num2rmb.h"
#include "host_globals.h"
#include "list_frame.h"
#include "list_standins.h"
#include "main_menu_rows.h"
#include "plate_typed_over.h"
#include "qiankuan_post.h"
#include "qiankuan_receipt_fill.h"
#include "register_feedesk.h"
#include "row_guard.h"
#include "schema/schema.h"
#include "w_qiankuan_add.h"
#include "w_qiankuan_print.h"
#include "w_qiankuan_zuofei.h"
#include "window_fixture.h"

namespace {

using vt::Value;

// The parse result is dereferenced without a check, so the text must be a valid decimal. Building
// amounts from text keeps cents such as 0.40 exact.
vt::Decimal money(const char* text) {
    return *vt::Decimal::parse(text);
}

// What the print preview was last shown of the receipt.
struct Seen {
    // Rises by one per preview opened with a DataWindow, so a test can tell a declined print
    // (count unchanged) from one that ran.
    int shown = 0;
    long items = 0;
    std::string number, yinfu, qiankuan, shifu, words;
};
Seen g_seen;

// Takes the place of the print preview under the same class name. It copies the receipt's texts
// into g_seen while the DataWindow handed over in the open message is still at hand, and then
// closes itself.
class PreviewStandIn : public vt::Window {
  public:
    PreviewStandIn() {
        setClassName("w_dw_print_preview_popup");
        setWindowType(vt::WindowType::Response);
        on("open", [this](vt::Args&) {
            // If the message carries something other than a DataWindow, g_seen stays as it was and
            // the window still closes.
            if (auto* dw = openMessage().powerObjectParm.as<vt::DataWindow>()) {
                g_seen.shown++;
                g_seen.items = dw->rowCount();
                g_seen.number = dw->describe("t_fapiaohao.text");
                g_seen.yinfu = dw->describe("t_yinfu.text");
                g_seen.qiankuan = dw->describe("t_qiankuan.text");
                g_seen.shifu = dw->describe("t_shifu.text");
                g_seen.words = dw->describe("t_24.text");
            }
            // A response window is modal: left open, it would hold up the click that opened it,
            // and the test with it.
            vt::Close(this);
        });
    }
};

// Two vehicles: 湘A00001 of 张三 owing 100, 湘B00002 of 李四 owing 200.
class Borrowing : public DeskWindowTest {
  protected:
    void SetUp() override {
        DeskWindowTest::SetUp();
        // The base set-up may skip or fail, and a fatal failure there does not stop this function
        // by itself. Without this return the inserts below would run on a desk that was not set
        // up.
        if (IsSkipped() || HasFatalFailure()) return;
        store(
            "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 欠费总数) values ('11', '湘A00001', "
            "'张三', 100)");
        store(
            "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 欠费总数) values ('12', '湘B00002', "
            "'李四', 200)");
        // The inserts do not name an id, so both ids are looked up by plate. They differ from the
        // 登记编号 values 11 and 12.
        a_ = vehicle("湘A00001");
        b_ = vehicle("湘B00002");
        vt::declareHostGlobals();
        vt::globals().set("ls_czymc", Value("王五"));
        // This text is the front part of the receipt titles expected below, such as 顺达运输收款凭据.
        vt::globals().set("is_报表标题", Value("顺达运输"));
        register_feedesk();
        vt::registerClass<PreviewStandIn>("w_dw_print_preview_popup");
        g_seen = {};
        list_standins::install();
    }

    // Gives the arrears as the text read from the database, two decimals included, so tests
    // compare with "100.00" and not with "100".
    std::string owing(int id) {
        return rows("select 欠费总数 from table_车辆登记表 where id = " + std::to_string(id));
    }
    // Builds a document ready to post: a positive amount is a borrowing that raises the arrears, a
    // negative one a back-payment that lowers them. Any id other than a_ gets the plate 湘B00002,
    // including an id that matches no vehicle. The settled and remittance flags stay at their
    // defaults for the test to set.
    qiankuan_entry entry(int id, const char* amount, const char* day = "2026-03-15") {
        qiankuan_entry e;
        e.plate = Value(id == a_ ? "湘A00001" : "湘B00002");
        e.vehicle = Value(id);
        e.amount = money(amount);
        e.remark = Value("说明");
        e.day = vt::ToDate(day);
        e.timeOfDay = vt::ToTime("10:20:30");
        e.operatorName = "王五";
        return e;
    }
    // Saves one document through a new one-row buffer and commits it. The result is the document
    // number given at the save (id2, not the row's id), or empty when nothing was stored.
    std::optional<long> post(const qiankuan_entry& e) {
        vt::dw::DataStore buffer("d_qiankuanmingxi");
        buffer.insertRow(0);
        return committed(db(), qiankuan_post(db(), buffer, e));
    }

    // Ids of the two vehicles, 0 until SetUp() has read them.
    int a_ = 0;
    int b_ = 0;
};

// The cases run in order on one vehicle and build on each other: 100 + 500 = 600, 600 - 300.50 =
// 299.50, 299.50 + 0.40 = 299.90. Reordering them changes the expected arrears and the document
// numbers.
TEST_F(Borrowing, APostedDocumentMovesTheArrearsByItsExactAmount) {
    struct Case {
        const char* name;
        const char* amount;
        const char* day;
        bool settled;
        // Year, month and quarter are expected to follow the document's day: March gives 3 and 1,
        // June 6 and 2, December 12 and 4.
        const char* row;  // id id2 fapiaohao niandu yuefen jidu qiankuan kind yijieqing zuofei
        const char* arrears;
    };
    // The first case asks for settled and still expects yijieqing 0, because the mark is kept for
    // a back-payment and dropped for a borrowing.
    const Case cases[] = {
        {"borrowing in March", "500", "2026-03-15", true, "1 1 0 2026 3 1 500.00 2 0 0", "600.00"},
        {"back-payment with cents in June, settled", "-300.50", "2026-06-30", true,
         "2 2 0 2026 6 2 -300.50 2 1 0", "299.50"},
        {"cents alone count as a borrowing and move", "0.40", "2026-12-01", false,
         "3 3 0 2026 12 4 0.40 2 0 0", "299.90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qiankuan_entry e = entry(a_, c.amount, c.day);
        e.settled = c.settled;
        e.remittance = true;  // the hidden box: never set by the window, kept to back-payments here
        const std::optional<long> id2 = post(e);
        // Has to stop the test here, as the number is dereferenced on the next line.
        ASSERT_TRUE(id2) << db().SQLErrText;
        const std::string n = std::to_string(*id2);
        EXPECT_EQ(
            rows("select id, id2, fapiaohao, niandu, yuefen, jidu, qiankuan, qiankuanleixing, yijieqing, "
                 "bz_zuofei from qiankuanmingxi where id2 = " +
                 n),
            c.row);
        EXPECT_EQ(owing(a_), c.arrears);
    }
    EXPECT_EQ(rows("select chehao, danganhao, caozuoyuan, beizhu from qiankuanmingxi where id = 1"),
              "湘A00001 " + std::to_string(a_) + " 王五 说明");
    // The flag was set on all three entries but stays on document 2 alone, the one with a negative
    // amount.
    EXPECT_EQ(rows("select huikuan from qiankuanmingxi order by id"), "0\n1\n0");
    // The day comes from the case and the time from entry(). The 30 seconds do not show in the
    // value read back.
    EXPECT_EQ(rows("select qiankuanriqi from qiankuanmingxi where id = 2"), "2026-06-30 10:20");
}

// The two rows put in by hand make the series disagree: the highest id is 7, on a row of kind 1,
// while the highest id2 among kind 2 is 5, on a void row. The next document must therefore get id2
// 6 and id 8. Counting kind 1 as well would give number 41, and skipping void rows would give 1.
TEST_F(Borrowing, DocumentNumbersAndMovementIdsAreSeparateSeries) {
    // Collection arrears rows take ids and may carry an id2 of their own kind.
    store(
        "insert into qiankuanmingxi (id, id2, danganhao, qiankuan, qiankuanleixing, bz_zuofei) values (7, "
        "40, "
        "99, 5, 1, 0)");
    store(
        "insert into qiankuanmingxi (id, id2, danganhao, qiankuan, qiankuanleixing, bz_zuofei) values (3, 5, "
        "99, -5, 2, 1)");
    EXPECT_EQ(post(entry(b_, "-20")).value_or(0), 6);  // a void document keeps its number
    EXPECT_EQ(rows("select id from qiankuanmingxi where id2 = 6 and qiankuanleixing = 2"), "8");
}

// The id a_ + b_ + 100 is larger than both real ids, so it cannot match a vehicle.
TEST_F(Borrowing, AFailedMovementStoresNothing) {
    // No such vehicle: the arrears move touches no row, so the document is not kept either.
    EXPECT_FALSE(post(entry(a_ + b_ + 100, "50")));
    // The row must be gone together with the failed arrears move. A document kept alone would
    // claim money that no vehicle owes.
    EXPECT_EQ(rows("select count(*) from qiankuanmingxi"), "0");
    EXPECT_EQ(owing(a_), "100.00");
    // The buffer keeps its row for another try.
    vt::dw::DataStore buffer("d_qiankuanmingxi");
    buffer.setTransObject(db());
    buffer.insertRow(0);
    EXPECT_FALSE(committed(db(), qiankuan_post(db(), buffer, entry(a_ + b_ + 100, "50"))));
    // The same buffer is posted again, now for a real vehicle. It gets number 1, so the failed try
    // used up no number, and the arrears move once: 100 + 50 = 150.
    EXPECT_EQ(committed(db(), qiankuan_post(db(), buffer, entry(a_, "50"))).value_or(0), 1);
    EXPECT_EQ(owing(a_), "150.00");
}

// Voiding subtracts the stored amount and restoring adds it again. For document 1 the arrears go
// 100 - 300.50 = -200.50, back to 100.00 when void, and to -200.50 again once restored.
TEST_F(Borrowing, VoidAndRestoreTakeBackAndPutBackTheStoredAmount) {
    ASSERT_EQ(post(entry(a_, "-300.50")).value_or(0), 1);
    ASSERT_EQ(post(entry(b_, "80")).value_or(0), 2);
    // A collection's arrears row with the same id2 is no borrowing document.
    store(
        "insert into qiankuanmingxi (id, id2, danganhao, qiankuan, qiankuanleixing, bz_zuofei) values (9, "
        "1, " +
        std::to_string(a_) + ", 5, 1, 0)");
    EXPECT_EQ(owing(a_), "-200.50");
    EXPECT_EQ(money_commit(db(), qiankuan_zuofei(db(), 1, false)).state, money_result::status::done);
    EXPECT_EQ(owing(a_), "100.00");
    // Ordered by id, these are documents 1 and 2 and then the collection row 9. Row 9 shares id2 1
    // with the voided document, so its 0 shows that the kind is part of the match.
    EXPECT_EQ(rows("select bz_zuofei from qiankuanmingxi order by id"), "1\n0\n0");
    EXPECT_EQ(money_commit(db(), qiankuan_zuofei(db(), 1, false)).state,
              money_result::status::changed);  // void already
    EXPECT_EQ(money_commit(db(), qiankuan_zuofei(db(), 2, true)).state,
              money_result::status::changed);  // in force already
    // A number that does not exist is answered like one whose state has already changed, not as a
    // failure.
    EXPECT_EQ(money_commit(db(), qiankuan_zuofei(db(), 77, false)).state, money_result::status::changed);
    EXPECT_EQ(money_commit(db(), qiankuan_zuofei(db(), 1, true)).state, money_result::status::done);
    EXPECT_EQ(owing(a_), "-200.50");
    EXPECT_EQ(money_commit(db(), qiankuan_zuofei(db(), 2, false)).state, money_result::status::done);
    // 200 + 80 was 280 after the post, and voiding takes the 80 off again.
    EXPECT_EQ(owing(b_), "200.00");
    // The vehicle gone: nothing moves, the flag stays.
    store("delete from table_车辆登记表 where id = " + std::to_string(b_));
    // The document is there and void, so the flag could be turned. It is the missing vehicle that
    // makes this a failure, and the flag must be rolled back with it.
    EXPECT_EQ(money_commit(db(), qiankuan_zuofei(db(), 2, true)).state, money_result::status::failed);
    EXPECT_EQ(rows("select bz_zuofei from qiankuanmingxi where id2 = 2"), "1");
}

// The receipt works backwards from the arrears at printing time: t_qiankuan is what the vehicle
// owes now, and t_yinfu is that figure with the back-payment added again. A later document of the
// same vehicle therefore changes both figures on a reprint.
TEST_F(Borrowing, TheReceiptShowsTheStoredDocumentAndTheArrearsOfNow) {
    vt::Window host;
    auto* dw = host.add<vt::DataWindow>("dw_fapiao", {0, 0, 3000, 1000});
    dw->setDataObject("d_qiankuan_print");
    qiankuan_entry settled = entry(a_, "-300", "2024-03-05");
    settled.settled = true;
    ASSERT_EQ(post(settled).value_or(0), 1);                            // arrears now -200
    ASSERT_EQ(post(entry(b_, "-50.25", "2024-03-06")).value_or(0), 2);  // arrears now 149.75
    ASSERT_EQ(post(entry(a_, "40")).value_or(0), 3);                    // arrears now -160

    struct Case {
        long id2;
        const char* owner;
        const char* yinfu;
        const char* qiankuan;
        const char* shifu;
        // Amount from which the expected wording is worked out with f_num2rmb(), so the wording is
        // not spelled out here.
        const char* words_of;
        const char* settledText;
        const char* date;
    };
    // Document 1 prints -160 + 300 = 140 as t_yinfu, not the 100 owed before it was posted,
    // because document 3 added 40 since. Document 2 has no later movement: 149.75 + 50.25 = 200.
    // The settled text appears for document 1, which was posted with the mark.
    const Case cases[] = {
        {1, "张三", "140", "-160", "300", "300", "(已经结清，欠条原件已退还车主)", "2024年03月05日"},
        {2, "李四", "200", "149.75", "50.25", "50.25", "", "2024年03月06日"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id2);
        qiankuan_receipt_fill(dw, c.id2);
        ASSERT_EQ(dw->rowCount(), 1);
        EXPECT_EQ(dw->getItem(1, "feiyongleixing").toString(), "还欠款");
        EXPECT_EQ(dw->getItem(1, "beizhu").toString(), "说明");
        EXPECT_EQ(dw->describe("t_title.text"), "顺达运输收款凭据");
        EXPECT_EQ(dw->describe("t_fapiaohao.text"), std::to_string(c.id2));
        EXPECT_EQ(dw->describe("t_chezhu.text"), c.owner);
        EXPECT_EQ(dw->describe("t_yinfu.text"), c.yinfu);
        EXPECT_EQ(dw->describe("t_qiankuan.text"), c.qiankuan);
        EXPECT_EQ(dw->describe("t_shifu.text"), c.shifu);
        EXPECT_EQ(dw->describe("t_24.text"), f_num2rmb(Value(money(c.words_of))));
        EXPECT_EQ(dw->describe("t_yijieqing.text"), c.settledText);
        EXPECT_EQ(dw->describe("t_date.text"), c.date);
        EXPECT_EQ(dw->describe("t_caozuoyuan.text"), "王五");
    }
    // A void document fills blank, and an owner the register lost prints empty.
    ASSERT_EQ(money_commit(db(), qiankuan_zuofei(db(), 2, false)).state, money_result::status::done);
    // The loop left document 2 filled in on this same DataWindow, so the blank texts below show
    // that a fill with no result clears the earlier receipt.
    qiankuan_receipt_fill(dw, 2);
    EXPECT_EQ(dw->rowCount(), 0);
    EXPECT_EQ(dw->describe("t_chezhu.text") + dw->describe("t_shifu.text") + dw->describe("t_24.text"), "");
    store("update table_车辆登记表 set 车主姓名 = null where id = " + std::to_string(a_));
    // Document 1 is still in force, so its row is found and only the owner's name is missing.
    qiankuan_receipt_fill(dw, 1);
    EXPECT_EQ(dw->rowCount(), 1);
    EXPECT_EQ(dw->describe("t_chezhu.text"), "");
}

// One window is used for several saves, so each step starts from the state the one before left.
// Arrears run 100, 600, 299.50, 289.50.
TEST_F(Borrowing, TheEntryWindowSavesForTheVehicleFoundAndKeepsItForTheNext) {
    whileOpen<w_qiankuan_add>("w_qiankuan_add", [this](w_qiankuan_add& w) {
        EXPECT_EQ(w.dw_1->rowCount(), 1);
        EXPECT_EQ(w.dw_luru->getItem(1, "qiankuan").toDecimal(), money("0"));
        // Nothing chosen, then no amount: refused before anything is read.
        auto box = click(w.cb_10);
        EXPECT_EQ(box.text, "请输入车号或车辆档案号!");
        // The blanks around the plate must not keep the vehicle from being found.
        vt::test::typeOver(w.sle_chehao, "  湘A00001 ");
        // An empty text means that no message box came up.
        EXPECT_EQ(key(w.sle_chehao, Qt::Key_Return).text, "");
        ASSERT_EQ(w.dw_1->getItem(1, "车牌号码").toString(), "湘A00001");
        EXPECT_EQ(click(w.cb_10).text, "请输入欠款!");
        vt::test::typeIntoPicker(w.uo_1, "20260315");
        EXPECT_EQ(vt::test::typeIntoCell(w.dw_luru, 1, "qiankuan", "500"), 1);
        EXPECT_EQ(vt::test::typeIntoCell(w.dw_luru, 1, "beizhu", "借修车款"), 1);
        // The settled mark is set before the borrowing and stays set for the back-payment after
        // it. That is why yijieqing reads 0 and then 1 further down.
        vt::test::clickMark(w.cbx_1);
        ASSERT_TRUE(w.cbx_1->checked());
        box = click(w.cb_10);
        EXPECT_EQ(box.text, "借款成功");
        // A borrowing brings up no preview.
        EXPECT_EQ(g_seen.shown, 0);
        EXPECT_EQ(owing(a_), "600.00");
        // Ready for the next document of the same vehicle.
        EXPECT_EQ(w.dw_luru->getItem(1, "qiankuan").toDecimal(), money("0"));
        // The remark is emptied along with the amount, so it cannot slip into the next document,
        // while the vehicle and the mark stay.
        EXPECT_TRUE(w.dw_luru->getItem(1, "beizhu").isNull());
        EXPECT_EQ(w.dw_1->getItem(1, "车牌号码").toString(), "湘A00001");
        EXPECT_TRUE(w.cbx_1->checked());
        screenshot(w);

        // A back-payment asks to print after the commit, and prints the number stored.
        EXPECT_EQ(vt::test::typeIntoCell(w.dw_luru, 1, "qiankuan", "-300.50"), 1);
        // The 1 answers the print question with yes; the 2 further down declines it.
        box = click(w.cb_10, {1});
        EXPECT_EQ(box.text, "还款成功！，是否立即打印发票?");
        EXPECT_EQ(g_seen.shown, 1);
        EXPECT_EQ(g_seen.number, "2");
        EXPECT_EQ(g_seen.shifu, "300.50");
        EXPECT_EQ(g_seen.qiankuan, "299.50");
        // 299.50 owed now plus the 300.50 just paid.
        EXPECT_EQ(g_seen.yinfu, "600");
        EXPECT_EQ(rows("select yijieqing from qiankuanmingxi order by id"), "0\n1");
        // Declined: nothing printed, the form is ready all the same.
        EXPECT_EQ(vt::test::typeIntoCell(w.dw_luru, 1, "qiankuan", "-10"), 1);
        // Declining stops the print but not the save, which is already committed: 299.50 - 10 =
        // 289.50, the figure checked at the end.
        click(w.cb_10, {2});
        EXPECT_EQ(g_seen.shown, 1);
        EXPECT_EQ(w.dw_luru->getItem(1, "qiankuan").toDecimal(), money("0"));

        // A key in a lookup box empties the panel; a save then refuses.
        key(w.sle_chezhu, Qt::Key_X);
        EXPECT_TRUE(w.dw_1->getItem(1, "车牌号码").isNull());
        EXPECT_EQ(vt::test::typeIntoCell(w.dw_luru, 1, "qiankuan", "5"), 1);
        EXPECT_EQ(click(w.cb_10).text, "请输入车号或车辆档案号!");
        // The refused 5 has moved nothing.
        EXPECT_EQ(owing(a_), "289.50");
        // Set up in advance, because the question comes when the window closes after this function
        // returns.
        dialogs_->answerMessageBox(2);  // leaving asks about the 5 typed: not kept
    });
}

// The vehicle panel's plate is the clerk's to type over: at one desk the document is stored under the plate
// the clerk left in it. Another desk that changes the vehicle's plate after it was found still stops the
// save, typed over or not: nothing is stored and the clerk is told the row changed.
TEST_F(Borrowing, APlateTypedOverIsStoredAndOneChangedMeanwhileStoresNothing) {
    for (const vt::test::PlateTypedOverCase& c : vt::test::plateGuardCases("w_qiankuan_add")) {
        SCOPED_TRACE(c.name);
        whileOpen<w_qiankuan_add>("w_qiankuan_add", [&](w_qiankuan_add& w) {
            vt::test::typeOver(w.sle_chehao, "湘A00001");
            key(w.sle_chehao, Qt::Key_Return);
            ASSERT_EQ(w.dw_1->getItem(1, "车牌号码").toString(), "湘A00001");
            if (c.typedOver) {
                ASSERT_EQ(vt::test::typeIntoCell(w.dw_1, 1, "车牌号码", "湘A00001挂"), 1);
            }
            vt::test::typeIntoPicker(w.uo_1, "20260315");
            ASSERT_EQ(vt::test::typeIntoCell(w.dw_luru, 1, "qiankuan", "500"), 1);
            if (c.changedElsewhere) {
                // A second connection plays the other desk. Its change has to be committed before
                // the click below, so that the save meets a plate that differs from the one it
                // found.
                vt::Transaction other;
                ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
                ASSERT_EQ(other.execute("update table_车辆登记表 set 车牌号码 = '湘A00099' where id = " +
                                        std::to_string(a_)),
                          0)
                    << other.SQLErrText;
                ASSERT_EQ(other.commit(), 0);
                EXPECT_EQ(click(w.cb_10).text, kRowChangedText);
                dialogs_->answerMessageBox(2);  // leaving asks about the amount left unsaved: not kept
            } else {
                EXPECT_EQ(click(w.cb_10).text, "借款成功");
            }
        });
        // Checked once the window has closed, so the answer to the question on leaving is covered
        // too: the unsaved amount must not have been stored.
        if (c.changedElsewhere) {
            EXPECT_EQ(rows("select count(*) from qiankuanmingxi"), "0");
            EXPECT_EQ(owing(a_), "100.00");
        } else {
            // Holds as long as the cases without a change elsewhere are typed-over ones; an
            // untouched plate would be stored as 湘A00001.
            EXPECT_EQ(rows("select chehao from qiankuanmingxi"), "湘A00001挂");
            EXPECT_EQ(owing(a_), "600.00");
        }
        // SetUp() runs once for the whole test and not per case, so documents, plate and arrears
        // are put back by hand. The vehicle is addressed by id because its plate may now be
        // 湘A00099.
        store("delete from qiankuanmingxi");
        store("update table_车辆登记表 set 车牌号码 = '湘A00001', 欠费总数 = 100 where id = " +
              std::to_string(a_));
    }
}

// Lookups need the full value: 湘B is the start of a stored plate and is still refused, as is an
// empty box. sle_id takes the 登记编号, so 12 finds 湘B00002 whatever that row's id is.
TEST_F(Borrowing, TheLookupBoxesFindOneVehicleOrSaySo) {
    whileOpen<w_qiankuan_add>("w_qiankuan_add", [this](w_qiankuan_add& w) {
        struct Case {
            vt::SingleLineEdit* box;
            const char* text;
            const char* found;  // the panel's plate, or the message shown
        };
        const Case cases[] = {
            {w.sle_chehao, "湘B00002", "湘B00002"},
            {w.sle_chehao, "湘B", "挂靠登记中没有该车牌号的记录,请核实!"},
            {w.sle_chehao, "", "挂靠登记中没有该车牌号的记录,请核实!"},
            {w.sle_chezhu, "张三", "湘A00001"},
            {w.sle_chezhu, "王", "车辆库中没有该车主的记录,请核实!"},
            {w.sle_id, "12", "湘B00002"},
            {w.sle_id, "13", "车辆库中没有该档案的记录,请核实!"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            vt::test::typeOver(c.box, c.text);
            // The plates expected here begin with 湘 and the messages do not, so the first
            // character tells which outcome a case wants.
            const bool message = std::string(c.found).rfind("湘", 0) != 0;
            // An answer is supplied just where a message box is expected.
            const auto shown = message ? key(c.box, Qt::Key_Return, {1}) : key(c.box, Qt::Key_Return);
            const Value plate = w.dw_1->getItem(1, "车牌号码");
            EXPECT_EQ(shown.text.empty() ? plate.toString() : shown.text, c.found);
            if (!shown.text.empty()) {
                // A failed lookup must also empty the panel. Otherwise 湘B00002, found by the first
                // case, would still be there to save against after the second.
                EXPECT_TRUE(plate.isNull());
            }
        }
    });
}

// Document 1 is a back-payment in force, 2 a borrowing and 3 a void back-payment, so 1 is the one
// number the window may fill.
TEST_F(Borrowing, TheReprintFindsBackPaymentsInForceOnly) {
    ASSERT_EQ(post(entry(a_, "-300")).value_or(0), 1);
    ASSERT_EQ(post(entry(a_, "500")).value_or(0), 2);
    ASSERT_EQ(post(entry(b_, "-20")).value_or(0), 3);
    ASSERT_EQ(money_commit(db(), qiankuan_zuofei(db(), 3, false)).state, money_result::status::done);
    whileOpen<w_qiankuan_print>("w_qiankuan_print", [this](w_qiankuan_print& w) {
        // The title ends in 收据 before a fill and in 凭据 after it, which shows that the lookup
        // filled the receipt.
        EXPECT_EQ(w.dw_fapiao->describe("t_title.text"), "顺达运输收款收据");
        vt::test::typeOver(w.sle_id, " 1 ");
        EXPECT_EQ(key(w.sle_id, Qt::Key_Return).text, "");
        EXPECT_EQ(w.dw_fapiao->describe("t_title.text"), "顺达运输收款凭据");
        EXPECT_EQ(w.dw_fapiao->describe("t_shifu.text"), "300");
        screenshot(w);
        struct Case {
            const char* text;
            bool byKey;
            const char* title;
        };
        // The text of the refusal is the same on both routes, but the box title depends on the
        // route: 友情提示 for the Return key, 信息提示 for the button.
        const Case refused[] = {{"2", true, "友情提示"},   // a borrowing
                                {"3", false, "信息提示"},  // void
                                {"abc", false, "信息提示"},
                                {"", true, "友情提示"}};
        for (const Case& c : refused) {
            SCOPED_TRACE(c.text);
            vt::test::typeOver(w.sle_id, c.text);
            const auto box = c.byKey ? key(w.sle_id, Qt::Key_Return, {1}) : click(w.cb_save);
            EXPECT_EQ(box.title, c.title);
            EXPECT_EQ(box.text, "找不到该发票号的记录,请核实!");
        }
        // The receipt shown stays and prints.
        EXPECT_EQ(w.dw_fapiao->describe("t_fapiaohao.text"), "1");
        // No answers are given, as printing from here asks nothing.
        click(w.cb_1, {});
        EXPECT_EQ(g_seen.shown, 1);
        EXPECT_EQ(g_seen.number, "1");
    });
}

// Numbers past 16 bits: 65537 would wrap onto document 1, 40000 onto a negative number.
TEST_F(Borrowing, BackPaymentsNumberedAbove32767AreFilledAndReprintedAsTheirOwn) {
    ASSERT_EQ(post(entry(a_, "-300")).value_or(0), 1);
    ASSERT_EQ(post(entry(b_, "-50.25")).value_or(0), 2);
    ASSERT_EQ(post(entry(a_, "-20.10")).value_or(0), 3);
    // The numbers are raised directly in the table, which spares posting thousands of documents.
    // Document 1 stays as the row a wrapped 65537 would hit: it would show 张三 and 300 in place of
    // 李四 and 50.25.
    store("update qiankuanmingxi set id2 = 65537 where id2 = 2");
    store("update qiankuanmingxi set id2 = 40000 where id2 = 3");
    struct Case {
        const char* typed;
        const char* owner;
        const char* shifu;
    };
    whileOpen<w_qiankuan_print>("w_qiankuan_print", [this](w_qiankuan_print& w) {
        for (const Case& c : {Case{"65537", "李四", "50.25"}, Case{"40000", "张三", "20.10"}}) {
            SCOPED_TRACE(c.typed);
            vt::test::typeOver(w.sle_id, c.typed);
            EXPECT_EQ(key(w.sle_id, Qt::Key_Return).text, "");
            EXPECT_EQ(w.dw_fapiao->describe("t_fapiaohao.text"), c.typed);
            EXPECT_EQ(w.dw_fapiao->describe("t_chezhu.text"), c.owner);
            EXPECT_EQ(w.dw_fapiao->describe("t_shifu.text"), c.shifu);
            EXPECT_EQ(w.dw_fapiao->describe("t_24.text"), f_num2rmb(Value(money(c.shifu))));
            click(w.cb_1, {});
            // The number must survive the way to the preview as well, not just the fill on the
            // window.
            EXPECT_EQ(g_seen.number, c.typed);
            EXPECT_EQ(g_seen.shifu, c.shifu);
        }
        EXPECT_EQ(g_seen.shown, 2);
    });
}

TEST_F(Borrowing, TheVoidingWindowListsVoidsRestoresAndPurges) {
    ASSERT_EQ(post(entry(a_, "-300")).value_or(0), 1);
    ASSERT_EQ(post(entry(b_, "80")).value_or(0), 2);
    vt::Open("w_qiankuan_zuofei");
    auto* w = vt::openInstance<w_qiankuan_zuofei>("w_qiankuan_zuofei");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->dw_1->rowCount(), 2);
    // -300 + 80, both documents being in force.
    EXPECT_EQ(w->dw_1->describe("evaluate('sum(qiankuan for all)', 1)"), "-220.00");
    screenshot(*w);
    // Voided while the void list is shown: the window ends on the list in force with rb_1 checked.
    vt::test::clickMark(w->rb_2);
    // Nothing is void yet, so the second list starts empty.
    EXPECT_EQ(w->dw_1->rowCount(), 0);
    vt::test::typeOver(w->sle_danjuhao, "1");
    EXPECT_EQ(click(w->cb_1).text, "作废成功!");
    EXPECT_EQ(owing(a_), "100.00");
    EXPECT_TRUE(w->rb_1->checked());
    // Document 2 is what remains in force.
    EXPECT_EQ(w->dw_1->rowCount(), 1);
    // A number that is void already, one that is not a number and an empty box get the same
    // refusal.
    for (const char* text : {"1", "abc", ""}) {
        vt::test::typeOver(w->sle_danjuhao, text);
        EXPECT_EQ(click(w->cb_1).text, "该单据号不存在或已经作废,请核实!");
    }
    // The row in force cannot be purged.
    EXPECT_EQ(click(w->button("cb_查询")).text, "该条记录未作废！不能在删除");
    // The void one is, alone, and the arrears stay as the void left them.
    vt::test::clickMark(w->rb_2);
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    // The 1 confirms the purge.
    click(w->button("cb_查询"), {1});
    EXPECT_EQ(rows("select id2 from qiankuanmingxi"), "2");
    // Voiding has already taken the -300 back. Moving the arrears again on the purge would count
    // it twice.
    EXPECT_EQ(owing(a_), "100.00");
}

// A second desk restores the void back-payment after the list was read: the purge leaves the document
// that its arrears stand on, and says the row changed.
TEST_F(Borrowing, ThePurgeLeavesADocumentAnotherDeskRestored) {
    ASSERT_EQ(post(entry(a_, "-300")).value_or(0), 1);
    ASSERT_EQ(money_commit(db(), qiankuan_zuofei(db(), 1, false)).state, money_result::status::done);
    vt::Open("w_qiankuan_zuofei");
    auto* w = vt::openInstance<w_qiankuan_zuofei>("w_qiankuan_zuofei");
    ASSERT_TRUE(w);
    // The void list is read here, before the other desk acts, so the window holds a row that is
    // out of date when the purge is clicked.
    vt::test::clickMark(w->rb_2);
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    vt::Transaction other;
    ASSERT_EQ(connectOther(other), 0);
    ASSERT_EQ(money_commit(other, qiankuan_zuofei(other, 1, true)).state, money_result::status::done);
    // Two boxes come up and both are answered: the purge question, then the message that the row
    // changed.
    EXPECT_EQ(click(w->button("cb_查询"), {1, 1}).text, kRowChangedText);
    EXPECT_EQ(rows("select bz_zuofei from qiankuanmingxi where id2 = 1"), "0");
    EXPECT_EQ(owing(a_), "-200.00") << "the restored document explains the arrears";
    // The void list has been read again and no longer holds the restored document.
    EXPECT_EQ(w->dw_1->rowCount(), 0);
}

// Vehicles are listed when their arrears differ from zero in either direction: 湘C3 with -50.50 is
// in, 湘D4 with 0 is out.
TEST_F(Borrowing, TheArrearsListShowsEveryVehicleThatOwesOrIsOwed) {
    store(
        "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 欠费总数) values ('13', '湘C3', '赵六', "
        "-50.50)");
    store(
        "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 欠费总数) values ('14', '湘D4', '孙七', "
        "0)");
    vt::Open("w_chezhu_qiankuan_mingxi_list");
    auto* w = vt::openInstance<list_frame>("w_chezhu_qiankuan_mingxi_list");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->title(), "车主欠费明细表");
    // Sorting by plate first keeps the comparison independent of the order in which the rows were
    // read.
    w->dw_1->setSort("车牌号码 A");
    w->dw_1->sort();
    std::string plates;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r)
        plates += w->dw_1->getItem(r, "车牌号码").toString() + ",";
    EXPECT_EQ(plates, "湘A00001,湘B00002,湘C3,");
    // 100 + 200 - 50.50 = 249.50, so a negative balance lowers the total.
    EXPECT_EQ(w->dw_1->describe("evaluate('sum(欠费总数 for all)', 1)"), "249.50");
    screenshot(*w);
}

TEST_F(Borrowing, TheMainMenuOpensTheFourWindows) {
    expectMainMenuOpens(
        {"w_qiankuan_add", "w_qiankuan_print", "w_qiankuan_zuofei", "w_chezhu_qiankuan_mingxi_list"});
}

}  // namespace
