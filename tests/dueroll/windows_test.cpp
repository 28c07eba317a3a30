// The batch generation window and the accrual window as the clerk and the host use them, on both
// back-ends; a picture of each when VANTOREL_SCREENSHOT names a folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <cstdlib>

#include "clerk_keys.h"
#include "dues_charge.h"
#include "dues_fixture.h"
#include "dues_void_window.h"
#include "dwcontrol/datawindow_control.h"
#include "m_main.h"
#include "main_menu_rows.h"
#include "plate_typed_over.h"
#include "program_window_fixture.h"
#include "row_guard.h"
#include "w_dueroll_add.h"
#include "w_dueroll_auto_setting.h"
#include "w_dueroll_chaxun.h"
#include "w_koukuan_auto.h"

namespace {

using vt::Value;

class DuesWindows : public DuesFixture<vt::test::ProgramWindowTest> {
  protected:
    void SetUp() override {
        DuesFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        vt::globals().set("gs_tishi", Value("提示"));
    }
    template <class W>
    W* open(const char* name) {
        vt::Ref<vt::Window> w = vt::Open(name);
        return w ? w.as<W>() : nullptr;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& s : dialogs_->shown()) out.push_back(s.text);
        return out;
    }
    // Types `text` into `box` and presses Enter; answers the message it showed, "" when none.
    std::string enter(vt::SingleLineEdit* box, const std::string& text, bool answer = false) {
        const size_t before = dialogs_->shown().size();
        if (answer) dialogs_->answerMessageBox(1);
        vt::test::typeOverAndEnter(box, text);
        return dialogs_->shown().size() > before ? vt::test::lastShown(*dialogs_).text : std::string();
    }
    static vt::Decimal month(vt::DataWindow* dw, long row, int m) {
        const Value v = dw->getItem(row, "yuefen" + std::to_string(m));
        return v.isNull() ? vt::Decimal(-999) : v.toDecimal();
    }
    // Clicks `b` with `answers` queued for its message boxes; answers the first text shown, "" when none.
    std::string click(vt::CommandButton* b, std::vector<int> answers = {1}) {
        const size_t before = dialogs_->shown().size();
        for (int a : answers) dialogs_->answerMessageBox(a);
        vt::test::clickButton(b);
        return dialogs_->shown().size() > before ? dialogs_->shown()[before].text : std::string();
    }
    static void screenshot(vt::Window& w) {
        const char* dir = std::getenv("VANTOREL_SCREENSHOT");
        if (!dir || !w.widget()) return;
        vt::test::drain();
        w.widget()->grab().save(QString::fromStdString(std::string(dir) + "/" + w.className() + ".png"));
    }
};

TEST_F(DuesWindows, BatchGenerationNeedsAYearHonoursTheStatusAndKeepsPayments) {
    const long a = vehicle("鄂D001", "正常经营", "1200");
    vehicle("鄂D002", "已注销", "null");
    run("insert into T_cheliang_guanlifei_jilubiao (chepaiNO, jiaokuanyear, jiaokuanyue, jiankuanjine) "
        "values "
        "('鄂D001', 2027, 1, 100)");
    ASSERT_EQ(db().commit(), 0);
    auto* w = open<w_dueroll_auto_setting>("w_dueroll_auto_setting");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->dw_1->rowCount(), 2);

    // No year: refused, nothing written.
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_1);
    ASSERT_EQ(texts().back(), "请选择生成费用的年份后再点保存");
    EXPECT_EQ(count("select count(*) from CHELIANG_feiyongleixing_guding"), 0);

    // A status narrows the vehicles: the cancelled one alone, with nothing as its fee.
    w->ddplb_2->selectItem("2027");
    w->ddplb_3->selectItem("已注销");
    dialogs_->answerMessageBox(1);  // the success message
    vt::test::clickButton(w->cb_1);
    EXPECT_EQ(texts().back(), "批量生成车辆服务费成功！");
    EXPECT_EQ(
        count("select count(*) from CHELIANG_feiyongleixing_guding where chehao = '鄂D002' and YUEFEN6 = 0 "
              "and feiyongleixing = '1' and yearwhich = 2027"),
        1);

    // All vehicles: the year holds schedules, so the question comes; No writes nothing.
    w->ddplb_3->selectItem("全部车辆");
    dialogs_->answerMessageBox(2);
    vt::test::clickButton(w->cb_1);
    EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "提示信息");
    EXPECT_EQ(count("select count(*) from CHELIANG_feiyongleixing_guding"), 1);
    // Yes: every vehicle once, the yearly fee over twelve months, the payment records kept.
    dialogs_->answerMessageBox(1);
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_1);
    EXPECT_EQ(texts().back(), "批量生成车辆服务费成功！");
    EXPECT_EQ(count("select count(*) from CHELIANG_feiyongleixing_guding where yearwhich = 2027"), 2);
    EXPECT_EQ(
        count(
            "select count(*) from CHELIANG_feiyongleixing_guding where danganhao = :a and YUEFEN1 = 100 and "
            "YUEFEN12 = 100",
            {Value(a)}),
        1);
    EXPECT_EQ(count("select count(*) from T_cheliang_guanlifei_jilubiao"), 1);
    screenshot(*w);
    vt::Close(w);
}

// A register of more vehicles than a screen shows: the list reads them as the clerk scrolls, and the
// generation for every vehicle writes a schedule for each, the ones not yet read included.
TEST_F(DuesWindows, BatchGenerationOverALargeRegisterReachesEveryVehicle) {
    constexpr long kVehicles = 1200;
    std::vector<Value> rows;
    for (long v = 1; v <= kVehicles; ++v)
        for (const Value& x : {Value("DJ" + std::to_string(v)), Value("鄂E" + std::to_string(v)),
                               Value("正常经营"), Value(vt::Decimal(1200))})
            rows.push_back(x);
    ASSERT_EQ(db().insertRows("table_车辆登记表", {"登记编号", "车牌号码", "车辆状态", "管理费金额"}, rows),
              0)
        << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    auto* w = open<w_dueroll_auto_setting>("w_dueroll_auto_setting");
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->dw_1->model().readingOn());
    EXPECT_LT(w->dw_1->model().heldRowCount(), kVehicles);
    w->ddplb_2->selectItem("2027");
    w->ddplb_3->selectItem("全部车辆");
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_1);
    EXPECT_EQ(texts().back(), "批量生成车辆服务费成功！");
    EXPECT_EQ(count("select count(*) from CHELIANG_feiyongleixing_guding where yearwhich = 2027"), kVehicles);
    EXPECT_EQ(w->dw_1->rowCount(), kVehicles);
    vt::Close(w);
}

TEST_F(DuesWindows, TheHiddenAccrualWindowRunsWhenCalledOnItsDayAndOnlyOnce) {
    const long a = vehicle("鄂D011", "正常经营", "1200");
    run("insert into CHELIANG_feiyongleixing_guding (danganhao, chehao, feiyongleixing, yearwhich, YUEFEN1, "
        "YUEFEN2, "
        "YUEFEN3, YUEFEN4, YUEFEN5, YUEFEN6, YUEFEN7, YUEFEN8, YUEFEN9, YUEFEN10, YUEFEN11, YUEFEN12) values "
        "(:a, "
        "'鄂D011', '1', 2026, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)",
        {Value(a)});
    ASSERT_EQ(db().commit(), 0);
    pinClocks(vt::DateTime(*vt::Date::make(2026, 9, 3), *vt::Time::make(9, 30, 0)));
    auto* w = open<w_koukuan_auto>("w_koukuan_auto");
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->widget()->isVisible());

    // As shipped the switch is off: nothing, silently.
    w->triggerEvent("wf_koukuan_auto");
    EXPECT_TRUE(dialogs_->shown().empty());
    // Without a switch row: the message, and nothing written.
    run("delete from sys_parameter where Class_name = 'zidongkouchugudingfeiyong'");
    ASSERT_EQ(db().commit(), 0);
    dialogs_->answerMessageBox(1);
    w->triggerEvent("wf_koukuan_auto");
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts()[0], "请在系统参数里指定[每月自动扣除固定费用标志]标志,0不扣 1自动扣!");
    EXPECT_EQ(count("select count(*) from fapiaomingxi"), 0);

    // Switched on with day 1: September accrues on the 3rd; a second run, from 生成 in the window shown
    // to a clerk, writes nothing more.
    run("insert into sys_parameter values ('zidongkouchugudingfeiyong', 1)");
    ASSERT_EQ(db().commit(), 0);
    w->triggerEvent("wf_koukuan_auto");
    w->setVisible(true);
    vt::test::clickButton(w->cb_2);
    EXPECT_EQ(texts().size(), 1u);
    EXPECT_EQ(count("select count(*) from shoukuan where jine = 9 and yuefen = 9 and jidu = 3"), 1);
    EXPECT_EQ(count("select count(*) from cheliang_gudingkoukuan where niandu = 2026 and yuefen = 9"), 1);
    EXPECT_EQ(w->dw_fapiaomingxi->rowCount(), 1);
    EXPECT_EQ(w->dw_cheliang_gudingkoukuan->rowCount(), 1);
    EXPECT_EQ(w->dw_cheliang_update->rowCount(), 1);
    screenshot(*w);
    vt::Close(w);
}

TEST_F(DuesWindows, TheEntryWindowLoadsAVehicleEditsAndSavesItsYear) {
    const long a = vehicle("鄂E001");
    schedule(a, "鄂E001", 1, 2025, "90", 0, {{3, "-1"}});
    run("update table_车辆登记表 set 登记编号 = '12' where id = :a", {Value(a)});
    ASSERT_EQ(db().commit(), 0);
    auto* w = open<w_dueroll_add>("w_dueroll_add");
    ASSERT_TRUE(w);
    // The schedule's hidden update image is there, as the save expects it.
    ASSERT_NE(w->dw_guding_update, nullptr);
    EXPECT_FALSE(w->dw_guding_update->visible());
    EXPECT_EQ(w->dw_guding_update->dataObject(), "d_dueroll_update");
    EXPECT_EQ(w->control("dw_guding_update"), w->dw_guding_update);
    EXPECT_EQ(click(w->cb_save), "请输入车号或车辆档案号!");
    EXPECT_EQ(enter(w->sle_chehao, "鄂X", true), "挂靠登记中没有该车牌号的记录,请核实!");
    EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "提示");

    // Found: one row per fixed fee type; the 2025 schedule as the template, no schedule: 1.00.
    EXPECT_EQ(enter(w->sle_chehao, " 鄂E001 "), "");
    ASSERT_EQ(w->dw_luru->rowCount(), 2);
    EXPECT_EQ(month(w->dw_luru, 1, 1), vt::Decimal(90));
    EXPECT_EQ(month(w->dw_luru, 1, 3), vt::Decimal(-1));
    EXPECT_EQ(month(w->dw_luru, 2, 5), vt::Decimal(1));

    // A key other than Enter blanks the card and leaves the grid.
    vt::test::reach(w->sle_id);
    vt::test::press(Qt::Key_A);
    EXPECT_TRUE(w->dw_1->getItem(1, "车牌号码").isNull());
    EXPECT_EQ(w->dw_luru->rowCount(), 2);
    EXPECT_EQ(enter(w->sle_id, " 0012 "), "");  // the file number 12
    EXPECT_EQ(w->dw_1->getItem(1, "车牌号码").toString(), "鄂E001");

    // "每月与1月相同" needs a year first.
    w->dw_luru->setRow(1);
    EXPECT_EQ(click(w->cb_11), "请选择生成费用的年份后再点每月与1月相同");
    vt::test::pickFrom(w->ddlb_1, "2026");
    EXPECT_EQ(vt::test::typeIntoCell(w->dw_luru, 1, "yuefen1", "120"), 1);
    EXPECT_EQ(click(w->cb_11, {}), "");
    EXPECT_EQ(month(w->dw_luru, 1, 12), vt::Decimal(120));

    // The save writes the changed row under its own fee type; the untouched placeholder is not saved.
    EXPECT_EQ(click(w->cb_save), "数据保存成功！");
    EXPECT_EQ(count("select count(*) from CHELIANG_feiyongleixing_guding where yearwhich = 2026"), 1);
    EXPECT_EQ(count("select count(*) from CHELIANG_feiyongleixing_guding where yearwhich = 2026 and "
                    "feiyongleixing = '1' and YUEFEN3 = 120"),
              1);
    // Again: the question; No keeps everything.
    EXPECT_EQ(click(w->cb_save, {2}),
              "该车在你选择的年份已经生成了记录，如要重新生成，重新生后以前的记录和还款记录将删除，确定删除重"
              "新生成吗?");
    EXPECT_EQ(count("select count(*) from CHELIANG_feiyongleixing_guding"), 2);
    screenshot(*w);
    vt::Close(w);
}

// A year typed month by month, each month reached by Tab from the one before: what is typed replaces the
// proposal (1.00) the month shows, and the save stores it.
TEST_F(DuesWindows, AYearTypedMonthByMonthAfterTabHoldsWhatWasTyped) {
    vehicle("鄂E001");
    ASSERT_EQ(db().commit(), 0);
    auto* w = open<w_dueroll_add>("w_dueroll_add");
    ASSERT_TRUE(w);
    EXPECT_EQ(enter(w->sle_chehao, "鄂E001"), "");
    ASSERT_GE(w->dw_luru->rowCount(), 1);
    EXPECT_EQ(month(w->dw_luru, 1, 2), vt::Decimal(1));
    vt::test::pickFrom(w->ddlb_1, "2026");
    EXPECT_EQ(vt::test::typeIntoCell(w->dw_luru, 1, "yuefen1", "100"), 1);
    vt::test::pressTab();
    ASSERT_EQ(w->dw_luru->getColumnName(), "yuefen2");
    vt::test::typeText("120");
    EXPECT_EQ(w->dw_luru->getText(), "120");
    vt::test::pressTab();
    EXPECT_EQ(month(w->dw_luru, 1, 2), vt::Decimal(120));
    EXPECT_EQ(click(w->cb_save), "数据保存成功！");
    EXPECT_EQ(count("select count(*) from CHELIANG_feiyongleixing_guding where yearwhich = 2026 and "
                    "YUEFEN1 = 100 and YUEFEN2 = 120"),
              1);
    vt::Close(w);
}

// The card's plate is the clerk's to type over: at one desk the schedule is stored under the plate the
// clerk left in the card. Another desk that changes the vehicle's plate after it was found still stops the
// save, typed over or not: nothing is stored and the clerk is told the row changed.
TEST_F(DuesWindows, APlateTypedOverIsStoredAndOneChangedMeanwhileStoresNothing) {
    const long a = vehicle("鄂E001");
    for (const vt::test::PlateTypedOverCase& c : vt::test::plateGuardCases("w_dueroll_add")) {
        SCOPED_TRACE(c.name);
        auto* w = open<w_dueroll_add>("w_dueroll_add");
        ASSERT_TRUE(w);
        EXPECT_EQ(enter(w->sle_chehao, "鄂E001"), "");
        ASSERT_EQ(w->dw_1->getItem(1, "车牌号码").toString(), "鄂E001");
        if (c.typedOver) {
            ASSERT_EQ(vt::test::typeIntoCell(w->dw_1, 1, "车牌号码", "鄂E001挂"), 1);
        }
        vt::test::pickFrom(w->ddlb_1, "2026");
        ASSERT_EQ(vt::test::typeIntoCell(w->dw_luru, 1, "yuefen1", "120"), 1);
        EXPECT_EQ(click(w->cb_11, {}), "");
        if (c.changedElsewhere) {
            vt::Transaction other;
            ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
            ASSERT_EQ(other.execute("update table_车辆登记表 set 车牌号码 = '鄂E099' where id = " +
                                    std::to_string(a)),
                      0)
                << other.SQLErrText;
            ASSERT_EQ(other.commit(), 0);
            EXPECT_EQ(click(w->cb_save), kRowChangedText);
            EXPECT_EQ(count("select count(*) from CHELIANG_feiyongleixing_guding"), 0);
        } else {
            EXPECT_EQ(click(w->cb_save), "数据保存成功！");
            EXPECT_EQ(count("select count(*) from CHELIANG_feiyongleixing_guding where yearwhich = 2026 and "
                            "chehao = '鄂E001挂'"),
                      1);
        }
        vt::test::closeDiscarding(w);
        db().execute("delete from CHELIANG_feiyongleixing_guding");  // none left after a refusal
        run("update table_车辆登记表 set 车牌号码 = '鄂E001' where id = :a", {Value(a)});
        ASSERT_EQ(db().commit(), 0);
    }
}

// April paid in full, the year saved again at a lower due: the save is refused, naming the month, what it
// paid and the new due, and the stored plan stays; a due that covers the payment is saved and keeps it.
TEST_F(DuesWindows, TheEntryWindowRefusesAYearSavedBelowWhatAMonthPaid) {
    const long a = vehicle("鄂E002");
    schedule(a, "鄂E002", 1, 2026, "100.10");
    ASSERT_EQ(db().commit(), 0);
    std::array<Value, 12> april;
    april[3] = Value(vt::Decimal(*vt::Decimal::parse("100.10")));
    ASSERT_TRUE(
        money_commit(db(), dues_charge_months(
                               db(), kMonthlyDues,
                               {.plate = "鄂E002", .owner = "车主", .userid = "07", .collector = "李出纳"},
                               Value(2026), april, true))
            .ok());
    auto* w = open<w_dueroll_add>("w_dueroll_add");
    ASSERT_TRUE(w);
    EXPECT_EQ(enter(w->sle_chehao, "鄂E002"), "");
    vt::test::pickFrom(w->ddlb_1, "2026");
    const auto saveAt = [&](const char* due) {
        EXPECT_EQ(vt::test::typeIntoCell(w->dw_luru, 1, "yuefen1", due), 1);
        w->dw_luru->setRow(1);
        click(w->cb_11, {});
        const size_t before = dialogs_->shown().size();
        click(w->cb_save, {1, 1});
        std::vector<std::string> said;
        for (size_t i = before; i < dialogs_->shown().size(); ++i) said.push_back(dialogs_->shown()[i].text);
        return said;
    };
    const std::string question =
        "该车在你选择的年份已经生成了记录，如要重新生成，重新生后以前的记录和还款记录将删除，确定删除重新生成"
        "吗?";
    EXPECT_EQ(saveAt("80.08"),
              (std::vector<std::string>{question,
                                        "鄂E002的2026年4月已缴款100.10元,超过新的应缴款80.08元,不能重新生"
                                        "成!请先作废该月的缴费,或输入不低于已缴款的应缴款!"}));
    EXPECT_EQ(count("select count(*) from CHELIANG_feiyongleixing_guding where YUEFEN4 = 100.10 and "
                    "yuefen4yishou = 100.10"),
              1);
    EXPECT_EQ(saveAt("100.10"), (std::vector<std::string>{question, "数据保存成功！"}));
    EXPECT_EQ(count("select count(*) from CHELIANG_feiyongleixing_guding"), 1);
    EXPECT_EQ(count("select count(*) from CHELIANG_feiyongleixing_guding where YUEFEN5 = 100.10 and "
                    "yuefen4yishou = 100.10"),
              1);
    vt::Close(w);
}

// The plate's Enter puts the keyboard into 1月 of the first fee type: what the clerk types there replaces
// the amount proposed, it is not appended to it.
TEST_F(DuesWindows, TheAmountTypedAfterThePlatesEnterReplacesTheOneProposed) {
    vehicle("鄂E002");
    ASSERT_EQ(db().commit(), 0);
    auto* w = open<w_dueroll_add>("w_dueroll_add");
    ASSERT_TRUE(w);
    vt::test::activate(*w);
    EXPECT_EQ(enter(w->sle_chehao, "鄂E002"), "");
    ASSERT_GE(w->dw_luru->rowCount(), 1);
    ASSERT_EQ(month(w->dw_luru, 1, 1), vt::Decimal(1));
    ASSERT_EQ(QApplication::focusWidget(), w->dw_luru->editorWidget()) << "the keyboard is not in 1月";
    ASSERT_EQ(w->dw_luru->getColumnName(), "yuefen1");
    vt::test::typeText("100");
    vt::test::pressTab();
    EXPECT_EQ(month(w->dw_luru, 1, 1), vt::Decimal(100));
    vt::test::closeDiscarding(w);
}

TEST_F(DuesWindows, TheQueryWindowShowsTheLatestLiveScheduleAndRunsNoVoidRule) {
    const long a = vehicle("鄂E011");
    schedule(a, "鄂E011", 1, 2025, "80");
    schedule(a, "鄂E011", 1, 2026, "70");
    schedule(a, "鄂E011", 2, 2026, "60", 1);
    schedule(a, "鄂E011", 3, 2026, "5");  // not a fixed fee type
    ASSERT_EQ(db().commit(), 0);
    auto* w = open<w_dueroll_chaxun>("w_dueroll_chaxun");
    ASSERT_TRUE(w);
    EXPECT_EQ(enter(w->sle_chehao, "鄂X", true), "车辆库中没有该车号的记录,请核实!");
    EXPECT_EQ(enter(w->sle_chezhu, "nobody", true), "车辆库中没有该车主的记录,请核实!");
    EXPECT_EQ(enter(w->sle_chehao, "鄂E011"), "");
    ASSERT_EQ(w->dw_luru->rowCount(), 2);
    EXPECT_EQ(month(w->dw_luru, 1, 1), vt::Decimal(70));
    EXPECT_EQ(month(w->dw_luru, 2, 1), vt::Decimal(1));  // only a void schedule
    EXPECT_EQ(count("select count(*) from CHELIANG_feiyongleixing_guding where bz_zuofei = 0"), 3);
    EXPECT_EQ(enter(w->sle_chehao, "鄂E011"), "");
    EXPECT_EQ(w->dw_luru->rowCount(), 2);
    screenshot(*w);
    vt::Close(w);
}

TEST_F(DuesWindows, VoidingMovesTheScheduleAndThePaymentsOfItsPlateAndYearTogether) {
    const long a = vehicle("鄂E021");
    schedule(a, "鄂E021", 1, 2026, "100");
    schedule(a, "鄂E021", 1, 2025, "100");
    for (int year : {2025, 2026})
        run("insert into T_cheliang_guanlifei_jilubiao (chepaiNO, jiaokuanyear, jiaokuanyue, jiankuanjine) "
            "values "
            "('鄂E021', :y, 1, 100)",
            {Value(year)});
    ASSERT_EQ(db().commit(), 0);
    const int64_t id = count("select id from CHELIANG_feiyongleixing_guding where yearwhich = 2026");
    vt::test::whenOpen<dues_void_window>("w_dueroll_add_zuofei", [&](dues_void_window& w) {
        EXPECT_EQ(w.dw_1->rowCount(), 2);
        vt::test::typeOver(w.sle_baoxiandanhao, " x1 ");
        EXPECT_EQ(click(w.cb_1), "该自编号号不存在或已经作废,请核实!");
        vt::test::typeOver(w.sle_baoxiandanhao, " " + std::to_string(id) + " ");
        EXPECT_EQ(click(w.cb_3), "该单号不存在或未被作废,请核实!");
        EXPECT_EQ(click(w.cb_1), "作废成功!");
        EXPECT_EQ(
            count("select count(*) from T_cheliang_guanlifei_jilubiao where bz_delete = 1 and bz_ZUOFEI = 1 "
                  "and jiaokuanyear = 2026"),
            1);
        EXPECT_EQ(count("select count(*) from T_cheliang_guanlifei_jilubiao where bz_delete = 0"), 1);
        EXPECT_EQ(w.dw_1->rowCount(), 1);
        EXPECT_EQ(click(w.cb_1), "该自编号号不存在或已经作废,请核实!");

        // The delete: refused in the live view, asked in the void view; No keeps, Yes removes.
        EXPECT_EQ(click(w.button("cb_查询")), "未作废记录不能删除，请先作废后再删除");
        vt::test::clickMark(w.rb_2);
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        w.dw_1->setRow(1);
        EXPECT_EQ(click(w.button("cb_查询"), {2}),
                  "是否真的删除当前行数据？删除记录后该车改年所有收取服务费记录也将清空");
        EXPECT_EQ(count("select count(*) from CHELIANG_feiyongleixing_guding"), 2);
        screenshot(w);
        EXPECT_EQ(click(w.cb_3), "取消作废成功!");
        EXPECT_TRUE(w.rb_1->checked());
        EXPECT_EQ(w.dw_1->rowCount(), 2);
        EXPECT_EQ(
            count("select count(*) from T_cheliang_guanlifei_jilubiao where bz_delete = 0 and bz_ZUOFEI = 0"),
            2);

        EXPECT_EQ(click(w.cb_1), "作废成功!");
        vt::test::clickMark(w.rb_2);
        w.dw_1->setRow(1);
        EXPECT_EQ(click(w.button("cb_查询"), {1}),
                  "是否真的删除当前行数据？删除记录后该车改年所有收取服务费记录也将清空");
        EXPECT_EQ(count("select count(*) from CHELIANG_feiyongleixing_guding"), 1);
        EXPECT_EQ(count("select count(*) from T_cheliang_guanlifei_jilubiao"), 1);
        EXPECT_EQ(w.dw_1->rowCount(), 0);
        vt::Close(&w);
    });
    vt::Open("w_dueroll_add_zuofei");
}

TEST_F(DuesWindows, AFailingPaymentStepOfAVoidLeavesTheScheduleAsItWas) {
    const long a = vehicle("鄂E021");
    schedule(a, "鄂E021", 1, 2026, "100");
    ASSERT_EQ(db().commit(), 0);
    run("alter table T_cheliang_guanlifei_jilubiao drop column bz_delete");
    ASSERT_EQ(db().commit(), 0);
    const int64_t id = count("select id from CHELIANG_feiyongleixing_guding where yearwhich = 2026");
    vt::test::whenOpen<dues_void_window>("w_dueroll_add_zuofei", [&](dues_void_window& w) {
        vt::test::typeOver(w.sle_baoxiandanhao, std::to_string(id));
        EXPECT_EQ(click(w.cb_1), "作废失败!");
        EXPECT_TRUE(w.rb_1->checked());
        EXPECT_EQ(w.dw_1->rowCount(), 1);
        vt::Close(&w);
    });
    vt::Open("w_dueroll_add_zuofei");
    EXPECT_EQ(count("select bz_zuofei from CHELIANG_feiyongleixing_guding where id = :i", {Value(id)}), 0);
}

TEST_F(DuesWindows, TheMainMenuOpensTheScheduleWindowsAndNeverTheAccrual) {
    expectMainMenuOpens(
        {"w_dueroll_auto_setting", "w_dueroll_add", "w_dueroll_chaxun", "w_dueroll_add_zuofei"});
    for (const vt::MainMenuEntry& e : vt::mainMenuEntries())
        EXPECT_NE(e.className, std::string("w_koukuan_auto"));
}

}  // namespace
