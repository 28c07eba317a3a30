// The fee bill editors driven as a clerk drives them: a new bill numbered for the operator's day, its
// vehicle taken from the finder, fee lines filled with the carried balance and the proposed amounts, the
// save that posts, moves the arrears, prints the stored bill and starts the next one; a stored bill
// changed and closed; the entry form's payment rule; wrong input; and the printed receipt page.
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "clerk_keys.h"
#include "costbook_test_kit.h"
#include "dwcontrol/datawindow_control.h"
#include "dwrender/pagination.h"
#include "f_num2rmb.h"
#include "fee_bill_editor.h"
#include "fee_receipt.h"
#include "golden_page.h"
#include "platform/platform.h"
#include "preview_stand_in.h"
#include "program_window_fixture.h"
#include "register_chargebook.h"
#include "register_costbook.h"
#include "str_system.h"
#include "text_device.h"
#include "text_ink.h"
#include "w_car_find_caiwu_new.h"
#include "w_cheliang_feiyong_dengji.h"
#include "window_actions.h"

namespace {

using costbook_test::type;

using vt::Dec;
using vt::Value;

// Stands in for the print preview: keeps what the receipt it was handed shows.
struct ReceiptSeen {
    int shown = 0;
    long rows = -1;
    std::string number;
    std::string words;
};
ReceiptSeen g_receipt;

// Stands in for the fee bill list: its grid is read again when a changed bill's editor closes.
class w_cheliang_feiyong_dengji_new_list : public vt::Window {
  public:
    vt::DataWindow* dw_1;
    w_cheliang_feiyong_dengji_new_list() {
        setClassName("w_cheliang_feiyong_dengji_new_list");
        dw_1 = add<vt::DataWindow>("dw_1", {0, 0, 1000, 800});
        dw_1->setDataObject("dw_user_list_dddw");
    }
};

class FeeBillEditor : public vt::test::ProgramWindowTest {
  protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (
            const char* sql : {
                "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆类型, 电话号码2, 所在区域, "
                "身份证号, "
                "车主地址, 欠费总数, 车辆状态) values ('DJ007', '湘A10001', '张三', '货车', '13900000001', "
                "'城东', "
                "'430100', '东路1号', 100, '正常')",
                "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) values ('DJ008', "
                "'湘A10002', "
                "'李四', '正常')",
                // the vehicle's stored lines of the management fee: the newest carries 100
                "insert into table_Car_feiyong_detail (收费编号, 车牌号, 费用名称, 欠款余额) values ('old1', "
                "'湘A10001', '管理费', 50)",
                "insert into table_Car_feiyong_detail (收费编号, 车牌号, 费用名称, 欠款余额) values ('old2', "
                "'湘A10001', '管理费', 100)",
            })
            ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        pinClocks(vt::ToDateTime(vt::ToDate("2026-12-18"), vt::ToTime("09:30:00")));
        vt::globals().set("ls_czymc", Value("李会计"));
        str_sys.userid = "ab";
        register_chargebook();
        // Registered first, so the stand-in takes the list's name.
        vt::registerClass<w_cheliang_feiyong_dengji_new_list>("w_cheliang_feiyong_dengji_new_list");
        register_costbook();
        vt::test::standInForPreview([](vt::DataWindow& dw) {
            g_receipt = {g_receipt.shown + 1, dw.rowCount(), dw.describe("t_22.text"),
                         dw.describe("t_13.text")};
        });
        g_receipt = {};
    }

    // Opens `cls` with `parm` and runs `inside` while it shows; answers whether it ran.
    bool inEditor(const char* cls, const std::string& parm,
                  const std::function<void(fee_bill_editor&)>& inside) {
        bool ran = false;
        vt::test::whenOpen<fee_bill_editor>(cls, [&](fee_bill_editor& w) {
            ran = true;
            vt::Ref<fee_bill_editor> alive(&w);
            inside(w);
            if (alive && alive->isOpen()) vt::test::closeDiscarding(&w);
        });
        vt::OpenWithParm(cls, parm);
        return ran;
    }

    // A bill of one service fee of 20 paid for 湘A10002, up to the save's print question, answered No.
    void typeServiceFeeBill(fee_bill_editor& w) {
        type(w.dw_main, 1, "车牌号", "湘A10002");
        vt::test::clickButton(w.shl_1);
        type(w.dw_detail, 1, "费用名称", "服务费");
        type(w.dw_detail, 1, "本次实收", "20");
        type(w.dw_detail, 1, "欠款余额", "-20");
        dialogs_->answerMessageBox(2);  // print? No
    }

    // Runs `act`, answering the last message box it shows with `answer` (and those queued before it);
    // answers that box.
    vt::ScriptedDialogService::Shown answered(const std::function<void()>& act, int answer = 1,
                                              std::source_location where = std::source_location::current()) {
        dialogs_->answerMessageBox(answer);
        act();
        EXPECT_EQ(dialogs_->pendingAnswers(), 0u);
        return vt::test::lastShown(*dialogs_, where);
    }

    long count(const std::string& where) {
        db().rollback();
        int64_t n = -1;
        EXPECT_EQ(db().selectInto("select count(*) from " + where, {}, {&n}), 0) << db().SQLErrText;
        return static_cast<long>(n);
    }
    vt::Decimal arrears(const char* plate) {
        vt::Decimal v = -999;
        EXPECT_EQ(db().selectInto("select 欠费总数 from table_车辆登记表 where 车牌号码 = :p", {Value(plate)},
                                  {&v}),
                  0);
        return v;
    }
};

TEST_F(FeeBillEditor, ANewBillIsEnteredPostedPrintedAndTheNextOneStarts) {
    ASSERT_TRUE(inEditor("w_cheliang_feiyong_dengji_new", "", [&](fee_bill_editor& w) {
        EXPECT_EQ(w.title(), "车辆收费管理");
        EXPECT_EQ(w.dw_main->getItem(1, "收费编号").toString(), "20261218ab001");
        EXPECT_EQ(w.dw_main->getItem(1, "制单人").toString(), "ab");
        EXPECT_EQ(w.dw_main->describe("t_1.text"), "结算登记录入");
        EXPECT_EQ(w.dw_main->describe("t_8.text"), "");
        EXPECT_EQ(w.dw_detail->rowCount(), 0);

        // No line before the plate.
        EXPECT_EQ(answered([&] { vt::test::clickButton(w.shl_1); }).text,
                  "车牌号不能为空，请先输入车牌号后在添加费用");
        EXPECT_EQ(w.dw_detail->rowCount(), 0);

        // The vehicle from the finder.
        vt::test::clickButton(w.pb_1);
        auto* finder = vt::openInstance<w_car_find_caiwu_new>("w_car_find_caiwu_new");
        ASSERT_NE(finder, nullptr);
        ASSERT_GT(finder->dw_1->rowCount(), 0);
        EXPECT_TRUE(finder->dw_1->isSelected(finder->dw_1->getRow())) << "the row OK takes is lit at open";
        EXPECT_EQ(finder->cb_1->captionalign, uo_commandbutton::align_right);
        vt::test::clickMark(finder->rb_1);
        vt::test::typeOver(finder->sle_1->widget(), "张");
        vt::test::clickButton(finder->cb_1);
        ASSERT_EQ(finder->dw_1->rowCount(), 1);
        vt::test::clickButton(finder->cb_2);
        vt::test::drain();
        EXPECT_FALSE(vt::isOpen("w_car_find_caiwu_new"));
        EXPECT_EQ(w.dw_main->getItem(1, "车牌号").toString(), "湘A10001");
        EXPECT_EQ(w.dw_main->getItem(1, "档案号").toString(), "DJ007");
        EXPECT_EQ(w.dw_main->getItem(1, "电话号码").toString(), "13900000001");
        EXPECT_EQ(w.dw_main->getItem(1, "车辆类别").toString(), "货车");
        EXPECT_EQ(w.dw_main->describe("t_8.text"), "100.00") << "the arrears in yuan and fen";

        // A line: the fee's category and the newest stored balance; the proposed amounts.
        vt::test::clickButton(w.shl_1);
        ASSERT_EQ(w.dw_detail->rowCount(), 1);
        EXPECT_EQ(w.dw_detail->getItem(1, "车牌号").toString(), "湘A10001");
        EXPECT_EQ(w.dw_detail->getItem(1, "收费编号").toString(), "20261218ab001");
        type(w.dw_detail, 1, "费用名称", "管理费");
        EXPECT_EQ(w.dw_detail->getItem(1, "费用类别").toString(), "年");
        EXPECT_EQ(w.dw_detail->getItem(1, "应收欠款").toDecimal(), Dec("100"));
        type(w.dw_detail, 1, "收费标准", "100");
        w.dw_detail->setColumn("本次应收");
        EXPECT_EQ(w.dw_detail->getItem(1, "本次应收").toDecimal(), Dec("200"));
        type(w.dw_detail, 1, "本次实收", "150.5");
        w.dw_detail->setColumn("欠款余额");
        EXPECT_EQ(w.dw_detail->getItem(1, "欠款余额").toDecimal(), Dec("49.5"));
        vt::test::keepScreenshot(w, w.className());

        // Saved with the receipt: printed after the commit, with the stored number.
        dialogs_->answerMessageBox(1);  // print? Yes
        EXPECT_EQ(answered([&] { vt::test::clickButton(w.cb_3); }).text, "数据保存成功！");
        EXPECT_EQ(g_receipt.shown, 1);
        EXPECT_EQ(g_receipt.rows, 1);
        EXPECT_EQ(g_receipt.number, "20261218ab001");
        EXPECT_EQ(g_receipt.words, f_num2rmb(Value(Dec("150.50"))));

        // The next bill.
        EXPECT_EQ(w.dw_main->getItem(1, "收费编号").toString(), "20261218ab002");
        EXPECT_EQ(w.dw_detail->rowCount(), 0);
        EXPECT_TRUE(w.isOpen());
    }));
    EXPECT_EQ(count("table_cheliangfeiyong_total where 收费编号 = '20261218ab001' and 车牌号 = '湘A10001'"),
              1);
    EXPECT_EQ(count("table_Car_feiyong_detail where 收费编号 = '20261218ab001' and 本次实收 = 150.5"), 1);
    EXPECT_EQ(count("应收款表 where 收费编号 = '20261218ab001' and 减少欠款 = 100"), 1);
    EXPECT_EQ(count("应收款表 where 收费编号 = '20261218ab001' and 增加欠款 = 49.5"), 1);
    EXPECT_EQ(arrears("湘A10001"), Dec("49.5"));
}

TEST_F(FeeBillEditor, RefusesWhatIsMissingOrWrongAndWritesNothing) {
    ASSERT_TRUE(inEditor("w_cheliang_feiyong_dengji_new", "", [&](fee_bill_editor& w) {
        EXPECT_EQ(answered([&] { vt::test::clickButton(w.cb_3); }).text, "车牌号不能为空，请先输入车牌号");
        type(w.dw_main, 1, "车牌号", "湘A10002");
        EXPECT_EQ(answered([&] { vt::test::clickButton(w.cb_3); }).text,
                  "缴费明细不能为空，请先输入缴纳的费用");
        EXPECT_EQ(answered([&] { vt::test::clickButton(w.cb_1); }).text, "无打印数据");
        EXPECT_EQ(answered([&] { vt::test::clickButton(w.shl_2); }).text, "没有数据不能删除");

        vt::test::clickButton(w.shl_1);
        const auto wrong = answered([&] { type(w.dw_detail, 1, "收费标准", "abc"); });
        EXPECT_EQ(wrong.title, "数据类型不匹配");
        EXPECT_EQ(wrong.text, "请在数据窗口第3列输入正确的格式!");
        EXPECT_TRUE(w.dw_detail->getItem(1, "收费标准").isNull());

        // A fee the vehicle never paid carries nothing; a line removed is only gone from the grid.
        vt::test::typeOverFocused("");  // the refused text cleared
        type(w.dw_detail, 1, "费用名称", "服务费");
        EXPECT_EQ(w.dw_detail->getItem(1, "应收欠款").toDecimal(), vt::Decimal(0));
        EXPECT_EQ(answered([&] { vt::test::clickButton(w.shl_2); }, 2).text, "是否真的删除当前行数据？");
        EXPECT_EQ(w.dw_detail->rowCount(), 1);
        answered([&] { vt::test::clickButton(w.shl_2); }, 1);
        EXPECT_EQ(w.dw_detail->rowCount(), 0);
    }));
    EXPECT_EQ(count("table_Car_feiyong_detail"), 2);
    EXPECT_EQ(count("table_cheliangfeiyong_total"), 0);
}

TEST_F(FeeBillEditor, AStoredBillIsChangedWithoutPostingAndTheEditorCloses) {
    ASSERT_EQ(
        db().execute("insert into table_cheliangfeiyong_total (收费编号, 车牌号, 车主姓名, 制单人) values "
                     "('20261217ab001', '湘A10001', '张三', 'ab')"),
        0);
    ASSERT_EQ(
        db().execute("insert into table_Car_feiyong_detail (收费编号, 车牌号, 费用名称, 应收欠款, 欠款余额) "
                     "values ('20261217ab001', '湘A10001', '服务费', 0, 80)"),
        0);
    ASSERT_EQ(db().commit(), 0);
    vt::Ref<vt::Window> list = vt::Open("w_cheliang_feiyong_dengji_new_list");
    ASSERT_TRUE(list);
    auto* bills = list.as<w_cheliang_feiyong_dengji_new_list>();
    EXPECT_EQ(bills->dw_1->rowCount(), 0);
    bool closed = false;
    ASSERT_TRUE(inEditor("w_cheliang_feiyong_dengji_new", "20261217ab001", [&](fee_bill_editor& w) {
        EXPECT_EQ(w.dw_main->describe("t_1.text"), "结算登记修改");
        EXPECT_EQ(w.dw_detail->rowCount(), 1);
        EXPECT_FALSE(w.dw_detail->enabled());
        EXPECT_FALSE(w.shl_1->enabled());
        EXPECT_FALSE(w.pb_1->enabled());
        type(w.dw_main, 1, "备注", "改过");
        vt::Ref<fee_bill_editor> alive(&w);
        dialogs_->answerMessageBox(2);  // print? No
        EXPECT_EQ(answered([&] { vt::test::clickButton(w.cb_3); }).text, "数据保存成功！");
        vt::test::drain();
        closed = !alive || !alive->isOpen();
    }));
    EXPECT_TRUE(closed);
    EXPECT_EQ(bills->dw_1->rowCount(), count("t_user"));
    EXPECT_GT(bills->dw_1->rowCount(), 0);
    EXPECT_EQ(g_receipt.shown, 0);
    EXPECT_EQ(count("table_cheliangfeiyong_total where 备注 = '改过'"), 1);
    EXPECT_EQ(count("应收款表"), 0);
    EXPECT_EQ(arrears("湘A10001"), Dec("100"));
}

TEST_F(FeeBillEditor, TheEntryFormRefusesALinePayingLessThanItCarries) {
    ASSERT_TRUE(inEditor("w_cheliang_feiyong_dengji_new5", "", [&](fee_bill_editor& w) {
        EXPECT_EQ(w.title(), "车辆应收款管理");
        type(w.dw_main, 1, "车牌号", "湘A10001");
        vt::test::clickButton(w.shl_1);
        type(w.dw_detail, 1, "费用名称", "管理费");
        type(w.dw_detail, 1, "本次实收", "50");
        vt::test::keepScreenshot(w, w.className());
        EXPECT_EQ(answered([&] { vt::test::clickButton(w.cb_3); }).text, "本次实收不能小于欠款。");
    }));
    EXPECT_EQ(count("table_cheliangfeiyong_total"), 0);
    EXPECT_EQ(count("应收款表"), 0);
}

// The design editor: the larger window, its vehicle from the finder it opened, a line paying less than
// it carries accepted and posted (the carried 100 cleared, the new balance opened), the arrears untouched.
TEST_F(FeeBillEditor, TheDesignEditorPostsTheLedgersAndLeavesTheArrears) {
    ASSERT_TRUE(inEditor("w_cheliang_feiyong_dengji_new_design", "", [&](fee_bill_editor& w) {
        EXPECT_EQ(w.title(), "车辆收费管理");
        EXPECT_EQ(w.width(), 3872);
        EXPECT_EQ(w.height(), 2292);
        EXPECT_EQ(w.dw_main->getItem(1, "收费编号").toString(), "20261218ab001");
        vt::test::clickButton(w.pb_1);
        auto* finder = vt::openInstance<w_car_find_caiwu_new>("w_car_find_caiwu_new");
        ASSERT_NE(finder, nullptr);
        vt::test::typeOver(finder->sle_1->widget(), "A10001");
        vt::test::clickButton(finder->cb_1);
        vt::test::clickButton(finder->cb_2);
        EXPECT_EQ(w.dw_main->getItem(1, "车牌号").toString(), "湘A10001");
        vt::test::clickButton(w.shl_1);
        type(w.dw_detail, 1, "费用名称", "管理费");
        type(w.dw_detail, 1, "收费标准", "30");
        type(w.dw_detail, 1, "本次实收", "10");
        w.dw_detail->setColumn("欠款余额");
        EXPECT_EQ(w.dw_detail->getItem(1, "欠款余额").toDecimal(), Dec("120"));
        vt::test::keepScreenshot(w, w.className());
        dialogs_->answerMessageBox(2);  // print? No
        EXPECT_EQ(answered([&] { vt::test::clickButton(w.cb_3); }).text, "数据保存成功！");
        EXPECT_EQ(w.dw_main->getItem(1, "收费编号").toString(), "20261218ab002");
        EXPECT_EQ(w.dw_detail->rowCount(), 0);
    }));
    EXPECT_EQ(count("table_Car_feiyong_detail where 收费编号 = '20261218ab001' and 欠款余额 = 120"), 1);
    EXPECT_EQ(count("应收款表 where 收费编号 = '20261218ab001' and 期初余额 = 100 and 减少欠款 = 100 and "
                    "应收余额 = 0"),
              1);
    EXPECT_EQ(count("应收款表 where 收费编号 = '20261218ab001' and 期初余额 = 0 and 增加欠款 = 120 and "
                    "应收余额 = 120"),
              1);
    EXPECT_EQ(count("应收款表"), 2);
    EXPECT_EQ(arrears("湘A10001"), Dec("100"));
}

// The receipt of two lines paying 120.00 and 30.50, compared with its reference page.
TEST_F(FeeBillEditor, TheReceiptPageShowsTheBillAndTheTotalInWords) {
    const std::string previous = vt::applicationFolder();
    QTemporaryDir folder;
    vt::setApplicationFolder(folder.path().toStdString());
    vt::setSetting(kCompanyName, "湘运");
    ASSERT_TRUE(inEditor("w_cheliang_feiyong_dengji_new", "", [&](fee_bill_editor& w) {
        type(w.dw_main, 1, "车牌号", "湘A10001");
        for (const char* col : {"车主姓名", "档案号", "车辆类别", "备注"}) type(w.dw_main, 1, col, "甲");
        for (const auto& [fee, paid] : {std::pair{"管理费", "120"}, std::pair{"服务费", "30.5"}}) {
            vt::test::clickButton(w.shl_1);
            const long row = w.dw_detail->rowCount();
            type(w.dw_detail, row, "费用名称", fee);
            type(w.dw_detail, row, "收费标准", paid);
            type(w.dw_detail, row, "应收欠款", "0");  // the carried balance waived
            type(w.dw_detail, row, "本次应收", paid);
            type(w.dw_detail, row, "本次实收", paid);
            type(w.dw_detail, row, "欠款余额", "0");
        }
        ASSERT_EQ(w.dw_detail->rowCount(), 2);
        vt::test::clickButton(w.cb_1);
        vt::test::clickButton(w.cb_1);  // printed twice: the lines once
        EXPECT_EQ(w.dw_print->rowCount(), 2);
        EXPECT_EQ(g_receipt.words, f_num2rmb(Value(Dec("150.50"))));

        const vt::dw::Pagination& pages = w.dw_print->pages();
        ASSERT_EQ(pages.pageCount(), 1);
        const std::string page =
            vt::test::drawnText(3000, 4000, [&](QPainter& p) { pages.paintPage(p, 1, QPoint(0, 0), 800); });
        ASSERT_NO_FATAL_FAILURE(
            vt::test::expectGoldenPage(page, QStringLiteral(COSTBOOK_GOLDEN_DIR "/fee_receipt_page.txt")));
        // Every text of the receipt shows whole in its box: the time of printing, a little wider than its
        // box under a face wider than the classic one, a little smaller.
        std::vector<std::string> cut;
        vt::test::text_ink_detail::dataWindowTextsCut(*w.dw_print, cut);
        for (const std::string& c : cut) ADD_FAILURE() << c;
        if (const char* dir = std::getenv("VANTOREL_SCREENSHOT")) {
            QImage image(1100, 1000, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            pages.paintPage(p, 1, QPoint(0, 0), 1100);
            image.save(QString::fromStdString(std::string(dir) + "/fee_receipt.png"));
        }
    }));
    vt::setApplicationFolder(previous);
}

// The finder fills the editor it was opened from, the test variant as much as the menu's editor.
TEST_F(FeeBillEditor, TheFinderFillsTheEditorThatOpenedIt) {
    ASSERT_TRUE(inEditor("w_cheliang_feiyong_dengji_new_test", "", [&](fee_bill_editor& w) {
        vt::test::clickButton(w.pb_1);
        auto* finder = vt::openInstance<w_car_find_caiwu_new>("w_car_find_caiwu_new");
        ASSERT_NE(finder, nullptr);
        vt::test::keepScreenshot(*finder, finder->className());
        vt::test::typeOver(finder->sle_1->widget(), "A10002");
        vt::test::clickButton(finder->cb_1);
        ASSERT_EQ(finder->dw_1->rowCount(), 1);
        vt::test::clickButton(finder->cb_2);
        EXPECT_EQ(w.dw_main->getItem(1, "车牌号").toString(), "湘A10002");
        EXPECT_EQ(w.dw_main->getItem(1, "档案号").toString(), "DJ008");
        EXPECT_EQ(w.dw_main->describe("t_8.text"), "0.00");
    }));
}

// The plate typed, the magnifier clicked: the finder opens on the whole list with its box empty, the
// keyboard in its list and its first row lit; the clerk's search of the plate and Enter take the vehicle
// into the bill.
TEST_F(FeeBillEditor, TheMagnifierOpensTheFinderOnTheWholeListWhateverPlateIsTyped) {
    ASSERT_TRUE(inEditor("w_cheliang_feiyong_dengji_new", "", [&](fee_bill_editor& w) {
        vt::test::activate(w);
        ASSERT_TRUE(vt::test::clickCell(w.dw_main, 1, "车牌号"));
        vt::test::typeText("A10002");
        vt::test::clickButton(w.pb_1);
        vt::Ref<w_car_find_caiwu_new> finder(vt::openInstance<w_car_find_caiwu_new>("w_car_find_caiwu_new"));
        ASSERT_TRUE(finder);
        EXPECT_EQ(finder->sle_1->text(), "") << "the finder opened searched on the plate typed";
        EXPECT_GT(finder->dw_1->rowCount(), 1) << "the finder opened on less than the whole list";
        EXPECT_TRUE(finder->dw_1->isSelected(1));
        vt::test::activate(*finder);
        EXPECT_EQ(finder->focusedControl(), finder->dw_1) << "the keyboard is not in the list";
        vt::test::typeOver(finder->sle_1->widget(), "A10002");
        vt::test::clickButton(finder->cb_1);
        ASSERT_EQ(finder->dw_1->rowCount(), 1);
        EXPECT_TRUE(finder->dw_1->isSelected(1));
        EXPECT_EQ(finder->focusedControl(), finder->dw_1) << "the keyboard is not in the list";
        const vt::Ref<vt::Window> alive(finder.get());
        vt::test::pressEnter();
        EXPECT_FALSE(vt::test::stillOpen(alive)) << "Enter on the list did not pick";
        EXPECT_EQ(w.dw_main->getItem(1, "车牌号").toString(), "湘A10002");
        EXPECT_EQ(w.dw_main->getItem(1, "车主姓名").toString(), "李四");
        EXPECT_EQ(w.dw_main->getItem(1, "档案号").toString(), "DJ008");
    }));
}

// Opened on its own, the finder fills the open menu's editor; with none open its OK writes nothing.
TEST_F(FeeBillEditor, TheFinderOnItsOwnWritesIntoNoOtherWindow) {
    vt::Ref<vt::Window> finder = vt::Open("w_car_find_caiwu_new");
    ASSERT_TRUE(finder);
    auto* f = finder.as<w_car_find_caiwu_new>();
    ASSERT_GT(f->dw_1->rowCount(), 0);
    vt::test::clickButton(f->cb_2);
    vt::test::drain();
    EXPECT_FALSE(vt::isOpen("w_car_find_caiwu_new"));
}

TEST_F(FeeBillEditor, TheBillTemplateNumbersANewBillAndSavesItUnderTheFinalNumber) {
    vt::Ref<vt::Window> opened = vt::Open("w_cheliang_feiyong_dengji");
    ASSERT_TRUE(opened);
    auto* w = opened.as<w_cheliang_feiyong_dengji>();
    ASSERT_NE(w, nullptr);
    vt::test::keepScreenshot(*w, w->className());
    EXPECT_EQ(w->title(), "业务单据类窗口");
    EXPECT_EQ(w->dw_main->getItem(1, "收费编号").toString(), "20261218ab001");
    EXPECT_EQ(w->dw_main->getItem(1, "制单人").toString(), "ab");
    EXPECT_EQ(w->dw_detail->rowCount(), 1);
    // Another desk stores the operator's first bill meanwhile: this one is saved as the second.
    ASSERT_EQ(
        db().execute(
            "insert into table_cheliangfeiyong_total (收费编号, 制单人) values ('20261218ab001', 'ab')"),
        0);
    ASSERT_EQ(db().commit(), 0);
    EXPECT_EQ(answered([&] { w->triggerEvent("ue_save"); }).text, "单据明细不能为空！");
    type(w->dw_main, 1, "车牌号", "湘A10002");
    type(w->dw_detail, 1, "费用名称", "服务费");
    type(w->dw_detail, 1, "本次实收", "20");
    w->dw_detail->insertRow(0);  // a spare line stays unwritten
    EXPECT_EQ(answered([&] { w->triggerEvent("ue_save"); }).text, "数据保存成功！");
    vt::Close(w);
    EXPECT_EQ(count("table_cheliangfeiyong_total where 收费编号 = '20261218ab002' and 车牌号 = '湘A10002'"),
              1);
    EXPECT_EQ(count("table_Car_feiyong_detail where 收费编号 = '20261218ab002' and 车牌号 = '湘A10002' and "
                    "本次实收 = 20"),
              1);
    EXPECT_EQ(count("table_Car_feiyong_detail where 收费编号 = '20261218ab002'"), 1);
    EXPECT_EQ(count("应收款表"), 0);
}

// A stored bill's header keeps its vehicle: plate, owner and archive number take no input. A failed save
// of a correction keeps what the clerk typed, and the retry stores it.
TEST_F(FeeBillEditor, AStoredBillKeepsItsVehicleAndAFailedSaveKeepsTheCorrection) {
    ASSERT_EQ(
        db().execute("insert into table_cheliangfeiyong_total (收费编号, 车牌号, 车主姓名, 档案号, 制单人) "
                     "values ('20261217ab001', '湘A10001', '张三', 'DJ007', 'ab')"),
        0);
    ASSERT_EQ(
        db().execute("insert into table_Car_feiyong_detail (收费编号, 车牌号, 费用名称, 应收欠款, 欠款余额) "
                     "values ('20261217ab001', '湘A10001', '服务费', 0, 80)"),
        0);
    ASSERT_EQ(db().commit(), 0);
    ASSERT_TRUE(inEditor("w_cheliang_feiyong_dengji_new", "20261217ab001", [&](fee_bill_editor& w) {
        w.dw_main->setFocus();
        for (const char* column : {"车牌号", "车主姓名", "档案号"}) {
            const std::string before = w.dw_main->getItem(1, column).toString();
            w.dw_main->setRow(1);
            w.dw_main->setColumn(column);
            // Keys into the cell: it takes none.
            if (auto* cell = qobject_cast<QLineEdit*>(w.dw_main->editorWidget()); cell && cell->isVisible()) {
                cell->setFocus();
                cell->selectAll();
                QTest::keyClicks(cell, "B20000");
                QTest::keyClick(cell, Qt::Key_Tab);
            }
            w.dw_main->acceptText();
            EXPECT_EQ(w.dw_main->getItem(1, column).toString(), before) << column << " took input";
        }
        w.dw_main->setColumn("备注");
        auto* line = qobject_cast<QLineEdit*>(w.dw_main->editorWidget());
        ASSERT_NE(line, nullptr);
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, "fix2");
        QTest::keyClick(line, Qt::Key_Tab);
        int write = 0;
        db().setWriteFault([&](std::string_view) { return write++ == 0 ? 2627L : 0L; });
        dialogs_->answerMessageBox(2);  // print? No
        // One box: the editor's text, the reason beneath it.
        const std::string failed = answered([&] { vt::test::clickButton(w.cb_3); }).text;
        EXPECT_EQ(failed.rfind("数据保存失败！\n数据重复!", 0), 0u) << failed;
        db().setWriteFault(nullptr);
        EXPECT_EQ(w.dw_main->getItem(1, "备注").toString(), "fix2") << "the correction stays";
        EXPECT_EQ(w.dw_main->getItem(1, "车牌号").toString(), "湘A10001");
        dialogs_->answerMessageBox(2);
        EXPECT_EQ(answered([&] { vt::test::clickButton(w.cb_3); }).text, "数据保存成功！");
    }));
    EXPECT_EQ(
        count(
            "table_cheliangfeiyong_total where 备注 = 'fix2' and 车牌号 = '湘A10001' and 车主姓名 = '张三'"),
        1);
}

TEST_F(FeeBillEditor, AFailedSaveSaysSoAndKeepsTheBillAsTyped) {
    ASSERT_EQ(db().execute("drop table 应付款表"), 0);
    ASSERT_EQ(db().commit(), 0);
    ASSERT_TRUE(inEditor("w_cheliang_feiyong_dengji_new", "", [&](fee_bill_editor& w) {
        typeServiceFeeBill(w);
        const auto failed = answered([&] { vt::test::clickButton(w.cb_3); });
        EXPECT_EQ(failed.title, "数据");
        // The posting's write failed: the reason is told beneath the editor's text.
        EXPECT_EQ(failed.text.rfind("数据保存失败！\n数据库语句错误!", 0), 0u) << failed.text;
        EXPECT_EQ(w.dw_detail->rowCount(), 1);
        EXPECT_EQ(w.dw_detail->getItem(1, "本次实收").toDecimal(), Dec("20"));
        EXPECT_EQ(w.dw_main->getItem(1, "车牌号").toString(), "湘A10002");
        EXPECT_EQ(w.dw_main->describe("t_1.text"), "结算登记录入");
    }));
    EXPECT_EQ(count("table_cheliangfeiyong_total"), 0);
    EXPECT_EQ(count("table_Car_feiyong_detail"), 2);
    EXPECT_EQ(g_receipt.shown, 0);
}

// A bill saved while another workstation holds the bill table: the wait ends at the lock wait limit
// (shortened here) with one box that names the busy database beneath the editor's text; nothing is
// stored, the bill stays as typed, and the next click stores it.
TEST_F(FeeBillEditor, ABillSavedWhileAnotherDeskHoldsTheTableSaysTheDatabaseIsBusy) {
    vt::setLockWaitLimit(std::chrono::milliseconds(300));
    ASSERT_EQ(db().disconnect(), 0);
    ASSERT_EQ(db().connect(), 0) << db().SQLErrText;
    vt::Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    ASSERT_GE(
        other.execute(onPostgres() ? "lock table table_cheliangfeiyong_total in share row exclusive mode"
                                   : "delete from table_cheliangfeiyong_total where 1 = 0"),
        0)
        << other.SQLErrText;
    ASSERT_TRUE(inEditor("w_cheliang_feiyong_dengji_new", "", [&](fee_bill_editor& w) {
        typeServiceFeeBill(w);
        const auto busy = answered([&] { vt::test::clickButton(w.cb_3); });
        EXPECT_EQ(busy.text.rfind("数据保存失败！\n数据库正忙!", 0), 0u) << busy.text;
        EXPECT_EQ(w.dw_detail->getItem(1, "本次实收").toDecimal(), Dec("20"));
        other.rollback();
        dialogs_->answerMessageBox(2);
        EXPECT_EQ(answered([&] { vt::test::clickButton(w.cb_3); }).text, "数据保存成功！");
    }));
    other.disconnect();
    vt::setLockWaitLimit(std::chrono::seconds(10));
    EXPECT_EQ(count("table_cheliangfeiyong_total where 车牌号 = '湘A10002'"), 1);
}

// The editor opens with the keyboard in the first field of the header's tab order that takes input: a
// new bill in 档案号 (tab order 10, the lowest; 收费编号 and 制单人 have none), a stored bill, whose
// vehicle fields take none, in 收费时间 (50).
TEST_F(FeeBillEditor, OpensWithTheKeyboardInTheFirstFieldThatTakesInput) {
    ASSERT_EQ(
        db().execute("insert into table_cheliangfeiyong_total (收费编号, 车牌号, 车主姓名, 档案号, 制单人) "
                     "values ('20261217ab001', '湘A10001', '张三', 'DJ007', 'ab')"),
        0);
    ASSERT_EQ(db().commit(), 0);
    for (const auto& [bill, first] : {std::pair<const char*, const char*>{"", "档案号"},
                                      std::pair<const char*, const char*>{"20261217ab001", "收费时间"}}) {
        SCOPED_TRACE(std::string("bill '") + bill + "'");
        ASSERT_TRUE(inEditor("w_cheliang_feiyong_dengji_new", bill, [&](fee_bill_editor& w) {
            vt::test::activate(w);
            EXPECT_EQ(w.dw_main->getColumnName(), first);
            ASSERT_NE(w.dw_main->editorWidget(), nullptr);
            EXPECT_EQ(vt::test::focused(), w.dw_main->editorWidget()) << "the keys land nowhere";
        }));
    }
}

// 收费登记 keyed as the clerk keys a line, at every screen size: the fee picked from its list, Enter, Tab on
// with the standard and the amount paid typed on the way, and on past 欠款余额. The grid scrolls sideways
// after the keyboard: at every stop the item it is in shows whole in the grid, with its editor holding the
// keys, so what is typed lands where the clerk sees it. Scrolled away with the grid's own bar, the item
// takes no typing until the keyboard moves again.
TEST_F(FeeBillEditor, TabAcrossALineScrollsTheGridSoTheItemTheKeyboardIsInShowsWhole) {
    ASSERT_TRUE(inEditor("w_cheliang_feiyong_dengji_new", "", [&](fee_bill_editor& w) {
        vt::test::activate(w);
        type(w.dw_main, 1, "车牌号", "湘A10001");
        vt::test::clickButton(w.shl_1);
        ASSERT_EQ(w.dw_detail->rowCount(), 1);
        ASSERT_TRUE(vt::test::pick("管理费"));
        vt::test::pressEnter();
        QWidget* canvas = w.dw_detail->canvas();
        std::vector<std::string> stops;
        const auto expectInView = [&] {
            const std::string column = w.dw_detail->getColumnName();
            stops.push_back(column);
            QWidget* editor = w.dw_detail->editorWidget();
            ASSERT_NE(editor, nullptr) << column;
            EXPECT_EQ(QApplication::focusWidget(), editor) << column << ": the keys land elsewhere";
            EXPECT_TRUE(editor->isVisible()) << column << " has no editor in view";
            EXPECT_TRUE(canvas->rect().contains(QRect(editor->mapTo(canvas, QPoint(0, 0)), editor->size())))
                << column << " is not whole in the grid's view";
        };
        expectInView();
        for (int i = 0; i < 4; ++i) {
            vt::test::pressTab();
            expectInView();
        }
        vt::test::typeText("1200");
        vt::test::pressTab();
        expectInView();
        vt::test::typeText("500");
        // On to 车牌号, the line's last field.
        for (int i = 0; i < 2; ++i) {
            vt::test::pressTab();
            expectInView();
        }
        std::string walked;
        for (const std::string& s : stops) walked += " " + s;
        EXPECT_GT(w.dw_detail->getColumn(), 7) << "the Tab never left the columns in view:" << walked;
        vt::test::typeText("zz");
        EXPECT_EQ(w.dw_detail->getText(), "zz") << w.dw_detail->getColumnName() << ":" << walked;
        w.dw_detail->acceptText();

        // Scrolled back to the line's start with the bar: the item the keyboard is in is out of view and
        // takes nothing typed; the next Tab brings the keyboard back into view.
        const std::string at = w.dw_detail->getColumnName();
        const vt::Value before = w.dw_detail->getItem(1, at);
        QScrollBar* bar = nullptr;
        for (QScrollBar* b : w.dw_detail->widget()->findChildren<QScrollBar*>())
            if (b->orientation() == Qt::Horizontal && b->isVisible()) bar = b;
        ASSERT_NE(bar, nullptr) << "the grid shows no bar to scroll it sideways";
        for (int i = 0; i < 20 && bar->value() > 0; ++i)
            QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->height() + 4, bar->height() / 2));
        vt::test::drain();
        ASSERT_EQ(bar->value(), 0);
        vt::test::typeText("yy");
        EXPECT_EQ(w.dw_detail->getItem(1, at), before) << at << " took keys typed out of view";
        vt::test::press(Qt::Key_Backtab, Qt::ShiftModifier);
        expectInView();
    }));
}

}  // namespace
