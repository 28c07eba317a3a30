// The older fee registration driven as a clerk drives it (keys into the focused field, picks from the
// drop-downs' own lists, Tab, Enter, F5 and Esc, the mouse on buttons and rows), on both back-ends: the
// form's unit and owed amount switches, its checks in order with their messages, a new registration
// stored and a stored one changed from the maintenance list; a failed or refused save keeping the form
// open with what was typed; the leave question; the two lists' buttons; and the statistics of the fee
// bill lines by date range.
#include <QFileInfo>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "../tallydesk/report_fixture.h"
#include "clerk_keys.h"
#include "fee_registration_list.h"
#include "held_meanwhile.h"
#include "list_export.h"
#include "list_standins.h"
#include "locks_watched.h"
#include "m_main.h"
#include "main_menu_rows.h"
#include "plate_rename.h"
#include "refdata_dataobjects.h"
#include "register_chargebook.h"
#include "text/text.h"
#include "w_feiyong_dengji.h"

namespace {

using vt::Value;
using vt::test::dt;

using list_standins::g_filter;

constexpr const char* kPeriodColumns[] = {"所交年月", "所交季度", "所交年"};

class FeeRegistration : public vt::test::ProgramWindowTest {
  protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        exec(
            "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) values ('DJ001', "
            "'湘A10001', '张三', '正常')");
        exec(
            "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 欠费总数, 车辆状态) values "
            "('DJ002', '湘A10002', '李四', 50, '正常')");
        ASSERT_EQ(db().commit(), 0);
        pinClocks(dt(2026, 12, 18, 9, 30, 0));
        vt::globals().set("is_报表标题", Value("长沙运输公司"));
        register_chargebook();
        // The period lists of the form read the code tables' data objects, as in the program.
        register_refdata_dataobjects();
        vt::registerClass<list_standins::w_dw_filter>("w_dw_filter");
        vt::registerClass<vt::test::w_printtool_probe>("w_printtool");
        g_filter = nullptr;
        vt::test::reportLog() = {};
    }

    void exec(const std::string& sql) { ASSERT_EQ(db().execute(sql), 0) << db().SQLErrText << "\n" << sql; }
    // A stored registration.
    void stored(const char* number, const char* plate, const char* paid,
                const char* due = "2027-01-31 00:00:00") {
        exec(std::string(
                 "insert into tab_费用登记表 (收费编号, 车牌号, 车主姓名, 收费时间, 费用名称, 收费标准, "
                 "所交年月, 本次交费金额, 本次是否欠款, 所欠金额, 费用到期时间) values ('") +
             number + "', '" + plate + "', '张三', '2026-12-01 10:00:00', '管理费', '月', '2026-12', " +
             paid + ", '否', 0, '" + due + "')");
        ASSERT_EQ(db().commit(), 0);
    }
    long count(const std::string& where = "1 = 1") {
        db().rollback();
        int64_t n = -1;
        EXPECT_EQ(db().selectInto("select count(*) from tab_费用登记表 where " + where, {}, {&n}), 0)
            << db().SQLErrText;
        db().rollback();
        return static_cast<long>(n);
    }

    template <class W>
    W* open(const char* className, const std::string& key = "") {
        vt::OpenWithParm(className, key);
        vt::test::drain();
        return vt::openInstance<W>(className);
    }

    // Keys `text` into `column` of the form's row as the clerk does: the field reached, what it holds
    // selected and typed over (an empty text clears it). The field is taken when it is left.
    static void key(vt::DataWindow* dw, const char* column, const std::string& text) {
        using namespace vt::test;
        focusCell(dw, 1, column);
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Delete);
        typeText(text);
    }
    // Double-clicks the object `name` of `row` (0: the heading) of `dw` with the mouse.
    static bool doubleClick(vt::DataWindow* dw, long row, const std::string& name) {
        QWidget* canvas = dw->canvas();
        for (int y = 1; y < canvas->height(); y += 2) {
            for (int x = 1; x < canvas->width(); x += 2) {
                long at = 0;
                std::string o = dw->objectAt({x, y}, &at);
                o.resize(std::min(o.size(), o.find('\t')));
                if (at == row && o == name) {
                    // A hand's double-click is a click and then the double-click.
                    QTest::mouseClick(canvas, Qt::LeftButton, {}, {x + 2, y + 2});
                    QTest::mouseDClick(canvas, Qt::LeftButton, {}, {x + 2, y + 2});
                    vt::test::drain();
                    return true;
                }
            }
        }
        ADD_FAILURE() << name << " of row " << row << " is not in view";
        return false;
    }
    static bool displayOnly(vt::DataWindow* dw, const char* column) {
        return dw->describe(std::string(column) + ".edit.displayonly") == "yes";
    }

    // Runs `act`, answering its message boxes with `answers`; the last box shown ("" when none).
    std::string answering(const std::function<void()>& act, std::initializer_list<int> answers = {1}) {
        for (int a : answers) dialogs_->answerMessageBox(a);
        const size_t before = dialogs_->shown().size();
        act();
        vt::test::drain();
        EXPECT_EQ(dialogs_->pendingAnswers(), 0u);
        if (dialogs_->shown().size() == before) return "";
        const vt::ScriptedDialogService::Shown& box = vt::test::lastShown(*dialogs_);
        return box.title + "|" + box.text;
    }
    // Clicks `button` with the mouse.
    std::string click(vt::Control* button, std::initializer_list<int> answers = {1}) {
        return answering([button] { QTest::mouseClick(button->widget(), Qt::LeftButton); }, answers);
    }
    // F5 in the form: its save.
    std::string saveByKey(std::initializer_list<int> answers = {1}) {
        return answering([] { vt::test::press(Qt::Key_F5); }, answers);
    }

    static void shot(vt::Window& w) {
        const char* dir = std::getenv("VANTOREL_SCREENSHOT");
        if (!dir || !w.widget()) return;
        vt::test::drain();
        w.widget()->grab().save(QString::fromStdString(std::string(dir) + "/" + w.className() + ".png"));
    }
};

// Choosing the unit opens its own period column (the cursor goes there) and empties and locks the other
// two; "否" sets the owed amount to 0 and locks it, "是" opens it again. Letters for the tonnage are
// refused; Enter moves on in tab order.
TEST_F(FeeRegistration, TheUnitAndTheOwingChoicesLockAndEmptyTheirFields) {
    using namespace vt::test;
    auto* w = open<w_feiyong_dengji>("w_feiyong_dengji");
    ASSERT_TRUE(w);
    activate(*w);
    EXPECT_EQ(w->st_3->text(), "车辆费用登记录入");
    EXPECT_EQ(w->dw_1->getItem(1, "收费时间").toDateTime(), dt(2026, 12, 18, 9, 30, 0));
    // Every period picked from its list first.
    focusCell(w->dw_1, 1, "所交年月");
    ASSERT_TRUE(pick("2026年12月"));
    pressTab();
    ASSERT_EQ(w->dw_1->getColumnName(), "所交季度");
    ASSERT_TRUE(pick("第四季度"));
    pressTab();
    ASSERT_EQ(w->dw_1->getColumnName(), "所交年");
    ASSERT_TRUE(pick("2026年"));
    pressTab();
    EXPECT_EQ(w->dw_1->getItem(1, "所交年月").toString(), "2026年12月");
    EXPECT_EQ(w->dw_1->getItem(1, "所交季度").toString(), "第四季度");
    struct Case {
        const char* unit;
        const char* open;
        const char* period;  // picked in the open column for the next unit to empty
    };
    for (const Case& c : {Case{"年", "所交年", "2027年"}, Case{"月", "所交年月", "2026年11月"},
                          Case{"季", "所交季度", "第一季度"}}) {
        SCOPED_TRACE(c.unit);
        focusCell(w->dw_1, 1, "收费标准");
        ASSERT_TRUE(pick(c.unit));
        pressTab();
        EXPECT_EQ(w->dw_1->getItem(1, "收费标准").toString(), c.unit);
        EXPECT_EQ(w->dw_1->getColumnName(), c.open);
        for (const char* period : kPeriodColumns) {
            EXPECT_EQ(displayOnly(w->dw_1, period), std::string(period) != c.open) << period;
            if (std::string(period) != c.open) {
                EXPECT_EQ(w->dw_1->getItem(1, period), Value(std::string())) << period;
            }
        }
        ASSERT_TRUE(pick(c.period));
        pressTab();
        EXPECT_EQ(w->dw_1->getItem(1, c.open).toString(), c.period);
    }
    key(w->dw_1, "所欠金额", "30");
    pressTab();
    EXPECT_EQ(w->dw_1->getItem(1, "所欠金额").toDecimal(), vt::Decimal(30));
    focusCell(w->dw_1, 1, "本次是否欠款");
    ASSERT_TRUE(pick("否"));
    pressTab();
    EXPECT_EQ(w->dw_1->getItem(1, "所欠金额").toDecimal(), vt::Decimal(0));
    EXPECT_TRUE(displayOnly(w->dw_1, "所欠金额"));
    EXPECT_EQ(w->dw_1->getColumnName(), "费用到期时间");
    focusCell(w->dw_1, 1, "本次是否欠款");
    ASSERT_TRUE(pick("是"));
    pressTab();
    EXPECT_FALSE(displayOnly(w->dw_1, "所欠金额"));
    EXPECT_EQ(w->dw_1->getColumnName(), "费用到期时间");

    // Letters for the tonnage are refused with the column's place, and the cursor stays.
    key(w->dw_1, "征收吨位", "abc");
    dialogs_->answerMessageBox(1);
    pressTab();
    ASSERT_FALSE(dialogs_->shown().empty());
    EXPECT_EQ(vt::test::lastShown(*dialogs_).title + "|" + vt::test::lastShown(*dialogs_).text,
              "数据类型不匹配|请在数据窗口第14列输入正确的格式!");
    EXPECT_TRUE(w->dw_1->getItem(1, "征收吨位").isNull());
    EXPECT_EQ(w->dw_1->getColumnName(), "征收吨位");
    key(w->dw_1, "征收吨位", "");

    // Enter moves on in tab order, and from the last field back to the first.
    focusCell(w->dw_1, 1, "车主姓名");
    pressEnter();
    EXPECT_EQ(w->dw_1->getColumnName(), "费用名称");
    focusCell(w->dw_1, 1, "包缴率");
    pressEnter();
    EXPECT_EQ(w->dw_1->getColumnName(), "收费编号");
    shot(*w);
}

// The clerk picks the unit, the owed flag and the share from their own lists; locking a period column
// keeps its drop-down, it only stops the typing.
TEST_F(FeeRegistration, AClerkPicksTheUnitTheOwingFlagAndTheShareFromTheirLists) {
    using namespace vt::test;
    auto* w = open<w_feiyong_dengji>("w_feiyong_dengji");
    ASSERT_TRUE(w);
    activate(*w);
    focusCell(w->dw_1, 1, "收费标准");
    EXPECT_EQ(listTexts(), (QStringList{"月", "年", "季"}));
    ASSERT_TRUE(pick("季"));
    pressTab();
    EXPECT_EQ(w->dw_1->getItem(1, "收费标准").toString(), "季");
    for (const char* period : kPeriodColumns) {
        SCOPED_TRACE(period);
        EXPECT_EQ(w->dw_1->describe(std::string(period) + ".edit.style"), "dddw");
        EXPECT_EQ(displayOnly(w->dw_1, period), std::string(period) != "所交季度");
    }
    focusCell(w->dw_1, 1, "本次是否欠款");
    ASSERT_TRUE(pick("否"));
    pressTab();
    EXPECT_EQ(w->dw_1->getItem(1, "本次是否欠款").toString(), "否");
    EXPECT_TRUE(displayOnly(w->dw_1, "所欠金额"));
    // The share picked is taken however the field is left: Tab (which stays on the last field), Enter
    // (back to the first) or a click on another field.
    const std::pair<const char*, std::function<void()>> leaving[] = {
        {"75%", [] { pressTab(); }},
        {"100%", [] { pressEnter(); }},
        {"75%", [w] { clickCell(w->dw_1, 1, "车主姓名"); }},
    };
    for (const auto& [share, leave] : leaving) {
        SCOPED_TRACE(share);
        focusCell(w->dw_1, 1, "包缴率");
        ASSERT_TRUE(pick(share));
        leave();
        EXPECT_EQ(w->dw_1->getItem(1, "包缴率").toString(), share);
    }
}

// Each check refuses in its turn with its message and writes nothing; the row passing all of them is
// stored with its cents, and the form closes.
TEST_F(FeeRegistration, ANewRegistrationPassesTheChecksInOrderAndIsStored) {
    stored("F001", "湘A10001", "100");
    auto* w = open<w_feiyong_dengji>("w_feiyong_dengji");
    ASSERT_TRUE(w);
    struct Step {
        const char* column;  // typed before the save
        const char* value;
        const char* refusal;  // "" for the save that stores
    };
    const Step steps[] = {
        {"收费编号", "", "提示|车牌号不能为空，请填写<车牌号>再登记!....."},
        {"车牌号", "湘Z99999", "提示|你输入的车牌号错误，请确定该车已经在挂靠登记中登记!....."},
        {"车牌号", "湘A10002", "提示|收费编号不能为空，请填写<收费编号>再登记!....."},
        {"收费编号", " F001 ", "提示|费用到期时间不能为空，请填写<费用到期时间>再登记!....."},
        {"费用到期时间", "20261218", "提示|<收费编号>数据重复，请重新输入!....."},
        // a due date on the registration day is earlier than the registration's time of day
        {"收费编号", "F002", "提醒|你输入的费用到期时间小于收费时间，请重新填写！"},
        {"费用到期时间", "20271218", ""},
    };
    vt::test::activate(*w);
    key(w->dw_1, "本次交费金额", "1234.56");
    vt::Ref<w_feiyong_dengji> alive(w);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.value);
        key(w->dw_1, s.column, s.value);
        if (*s.refusal) {
            EXPECT_EQ(saveByKey(), s.refusal);
            EXPECT_EQ(count(), 1);
            ASSERT_TRUE(alive && alive->isOpen());
        } else {
            EXPECT_EQ(saveByKey(), "数据|数据保存成功！");
        }
    }
    EXPECT_FALSE(alive && alive->isOpen());
    EXPECT_EQ(count("收费编号 = 'F002' and 车牌号 = '湘A10002' and 本次交费金额 = 1234.56"), 1);
    // A registration moves nothing else: the vehicle's arrears stay.
    db().rollback();
    vt::Decimal arrears;
    ASSERT_EQ(
        db().selectInto("select 欠费总数 from table_车辆登记表 where 车牌号码 = '湘A10002'", {}, {&arrears}),
        0);
    EXPECT_EQ(arrears, vt::Decimal(50));
}

// Another desk changes the vehicle's plate while the clerk saves its registration: the save waits for the
// change, takes the entries' lock before it reads, and then finds the plate gone from the register, as one
// after the other would, so that no entry is left under a plate no vehicle carries.
TEST_F(FeeRegistration, ARegistrationOfAVehicleWhosePlateChangedMeanwhileStoresNothing) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "the plate change held" : "the plate change committed");
        auto* w = open<w_feiyong_dengji>("w_feiyong_dengji");
        ASSERT_TRUE(w);
        vt::test::activate(*w);
        key(w->dw_1, "车牌号", "湘A10002");
        key(w->dw_1, "收费编号", "F009");
        key(w->dw_1, "费用到期时间", "20271218");
        vt::Transaction other;
        ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
        ASSERT_TRUE(alterdesk_rename_plate(other, "湘A10002", "湘A10099").ok()) << other.SQLErrText;
        std::string shown, locks;
        const auto save = [&] { locks = vt::test::locksBeforeFirstRead(db(), [&] { shown = saveByKey(); }); };
        if (held) {
            vt::test::actWhileHeld(other, std::chrono::seconds(1), save);
        } else {
            ASSERT_EQ(other.commit(), 0) << other.SQLErrText;
            save();
        }
        EXPECT_EQ(locks, "tab_费用登记表");
        EXPECT_EQ(shown, "提示|你输入的车牌号错误，请确定该车已经在挂靠登记中登记!.....");
        EXPECT_EQ(count(), 0);
        other.disconnect();
        ASSERT_TRUE(alterdesk_rename_plate(db(), "湘A10099", "湘A10002").ok());
        ASSERT_EQ(db().commit(), 0);
        EXPECT_EQ(click(w->cb_2, {2}), "保存数据|你是否要保存你所填写的数据？");  // leaves it unsaved
    }
}

// The frame's exit asks each window it holds in turn and stops at the first that stays: the frame stays
// with it. Closing the frame is what its close box and the menu's exit do.
TEST_F(FeeRegistration, TheFramesExitAsksTheLeaveQuestionOfAFormHoldingInput) {
    class w_desk : public vt::Window {
      public:
        w_desk() {
            setClassName("w_desk");
            setWindowType(vt::WindowType::MDIHelp);
            resize(5000, 3000);
        }
    };
    vt::registerClass<w_desk>("w_desk");
    vt::Ref<vt::Window> frame = vt::Open("w_desk");
    ASSERT_TRUE(frame);
    vt::Ref<vt::Window> form = vt::OpenWithParm("w_feiyong_dengji", std::string(), {.parent = frame.get()});
    ASSERT_TRUE(form);
    vt::test::activate(*form);
    key(form.as<w_feiyong_dengji>()->dw_1, "车牌号", "湘A10001");
    dialogs_->answerMessageBox(3);
    frame->widget()->close();
    vt::test::drain();
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "你是否要保存你所填写的数据？");
    EXPECT_TRUE(form && form->isOpen());
    EXPECT_TRUE(frame && frame->isOpen());
    dialogs_->answerMessageBox(2);
    EXPECT_EQ(vt::Close(frame.get()), 1);
    vt::test::drain();
    EXPECT_FALSE(form);
    EXPECT_FALSE(frame);
    EXPECT_EQ(count(), 0);
}

// "Yes" to the leave question runs the save's checks and stays open when they refuse; "No" closes;
// "Cancel" stays. 放弃 asks on a new form also when nothing was typed (the form stamped its time on the
// row): "Yes" there answers with the checks' refusal and stores nothing. Esc on such a form and 放弃 on a
// stored registration left unchanged close without asking.
TEST_F(FeeRegistration, LeavingAsksAndYesSavesOnlyWhatPassesTheChecks) {
    auto* w = open<w_feiyong_dengji>("w_feiyong_dengji");
    ASSERT_TRUE(w);
    vt::Ref<w_feiyong_dengji> alive(w);
    EXPECT_EQ(click(w->cb_2, {1, 1}), "提示|车牌号不能为空，请填写<车牌号>再登记!.....");
    EXPECT_TRUE(alive && alive->isOpen());
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(click(w->cb_2, {3}), "保存数据|你是否要保存你所填写的数据？");
    EXPECT_TRUE(alive && alive->isOpen());
    EXPECT_EQ(click(w->cb_2, {2}), "保存数据|你是否要保存你所填写的数据？");
    EXPECT_FALSE(alive && alive->isOpen());
    EXPECT_EQ(count(), 0);
    w = open<w_feiyong_dengji>("w_feiyong_dengji");
    alive = vt::Ref<w_feiyong_dengji>(w);
    vt::test::activate(*w);
    EXPECT_EQ(answering([] { vt::test::pressEsc(); }, {}), "");
    EXPECT_FALSE(alive && alive->isOpen());
    w = open<w_feiyong_dengji>("w_feiyong_dengji");
    alive = vt::Ref<w_feiyong_dengji>(w);
    vt::test::activate(*w);
    key(w->dw_1, "车主姓名", "张三");
    EXPECT_EQ(click(w->cb_2, {1, 1}), "提示|车牌号不能为空，请填写<车牌号>再登记!.....");
    EXPECT_TRUE(alive && alive->isOpen());
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(click(w->cb_2, {3}), "保存数据|你是否要保存你所填写的数据？");
    EXPECT_TRUE(alive && alive->isOpen());
    for (auto [column, value] :
         {std::pair{"车牌号", "湘A10001"}, {"收费编号", "F010"}, {"费用到期时间", "20270131"}})
        key(w->dw_1, column, value);
    click(w->cb_2, {1});
    EXPECT_FALSE(alive && alive->isOpen());
    EXPECT_EQ(count("收费编号 = 'F010'"), 1);

    // Esc asks as well; "No" leaves without saving.
    w = open<w_feiyong_dengji>("w_feiyong_dengji");
    alive = vt::Ref<w_feiyong_dengji>(w);
    vt::test::activate(*w);
    key(w->dw_1, "车牌号", "湘A10002");
    EXPECT_EQ(answering([] { vt::test::pressEsc(); }, {2}), "保存数据|你是否要保存你所填写的数据？");
    EXPECT_FALSE(alive && alive->isOpen());
    EXPECT_EQ(count(), 1);

    // Stored and unchanged: leaving asks nothing.
    w = open<w_feiyong_dengji>("w_feiyong_dengji", "F010");
    alive = vt::Ref<w_feiyong_dengji>(w);
    EXPECT_EQ(click(w->cb_2, {}), "");
    EXPECT_FALSE(alive && alive->isOpen());
}

// From the maintenance list: the form on the row double-clicked, its unit and period locked; a number
// another registration has, or one of blanks, refused with the row kept as typed; the change stored with
// its cents, and the list read again when the form closes.
TEST_F(FeeRegistration, AStoredRegistrationIsChangedFromTheListAndTheListReadAgain) {
    stored("F001", "湘A10001", "100");
    stored("F002", "湘A10002", "200");
    auto* list = open<fee_registration_list>("w_feiyong_dengji_view");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->dw_1->rowCount(), 2);
    EXPECT_EQ(vt::Dec(list->dw_1->describe("Evaluate('compute_2', 1)")), vt::Dec("300"));
    ASSERT_TRUE(doubleClick(list->dw_1, 0, "收费编号_t"));  // the heading is no registration
    EXPECT_FALSE(vt::isOpen("w_feiyong_dengji"));
    ASSERT_TRUE(doubleClick(list->dw_1, 2, "车牌号"));
    auto* form = vt::openInstance<w_feiyong_dengji>("w_feiyong_dengji");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->is_收费编号, "F002");
    EXPECT_EQ(form->st_3->text(), "车辆费用登记修改");
    for (const char* column : {"收费标准", "所交年月", "所交季度", "所交年"})
        EXPECT_TRUE(displayOnly(form->dw_1, column)) << column;
    shot(*form);

    vt::test::activate(*form);
    key(form->dw_1, "收费编号", "F001");
    EXPECT_EQ(saveByKey({1, 1}), "数据|数据保存失败！");
    key(form->dw_1, "收费编号", "   ");
    EXPECT_EQ(saveByKey(), "提示|<收费编号>不能为，请重新输入!.....");
    EXPECT_EQ(form->dw_1->getItem(1, "收费编号").toString(), "   ");
    key(form->dw_1, "收费编号", "F003");
    key(form->dw_1, "本次交费金额", "199.99");
    vt::Ref<w_feiyong_dengji> alive(form);
    EXPECT_EQ(saveByKey(), "数据|数据保存成功！");
    EXPECT_FALSE(alive && alive->isOpen());
    EXPECT_EQ(count("收费编号 = 'F003' and 本次交费金额 = 199.99"), 1);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(list->dw_1->getItem(2, "收费编号").toString(), "F003");
    EXPECT_EQ(vt::Dec(list->dw_1->describe("Evaluate('compute_2', 1)")), vt::Dec("299.99"));
}

// A registration another desk changed after the form read it is not overwritten.
TEST_F(FeeRegistration, AChangeMadeElsewhereMeanwhileFailsTheSave) {
    stored("F001", "湘A10001", "100");
    auto* form = open<w_feiyong_dengji>("w_feiyong_dengji", "F001");
    ASSERT_TRUE(form);
    exec("update tab_费用登记表 set 本次交费金额 = 150 where 收费编号 = 'F001'");
    ASSERT_EQ(db().commit(), 0);
    vt::test::activate(*form);
    key(form->dw_1, "车主姓名", "王五");
    EXPECT_EQ(saveByKey({1, 1}), "数据|数据保存失败！");
    EXPECT_EQ(form->dw_1->getItem(1, "车主姓名").toString(), "王五");
    EXPECT_EQ(count("本次交费金额 = 150 and 车主姓名 = '张三'"), 1);
}

TEST_F(FeeRegistration, BothListsAnswerAnEmptyListWithTheirMessages) {
    for (const char* cls : {"w_feiyong_dengji_view", "w_feiyong_dengji_view_search"}) {
        SCOPED_TRACE(cls);
        auto* w = open<list_frame>(cls);
        ASSERT_TRUE(w);
        const bool maintenance = std::string(cls) == "w_feiyong_dengji_view";
        EXPECT_EQ(w->title(), maintenance ? "费用登记修改" : "费用登记查询");
        EXPECT_EQ(w->button("cb_修改") != nullptr, maintenance);
        EXPECT_EQ(click(w->cb_保存), "提示|无打印数据");
        EXPECT_EQ(click(w->cb_导入excel), "提示|无数据,不能导出");
        if (maintenance) {
            EXPECT_EQ(click(w->button("cb_修改")), "提示|系统没有数据不能修改");
            EXPECT_EQ(click(w->button("cb_删除")), "提示|没有数据不能删除");
        }
        vt::test::closeDiscarding(w);
        vt::test::drain();
    }
    EXPECT_TRUE(vt::test::reportLog().printed.empty());
}

// The query that finds nothing shows every row again; one that finds rows keeps them for the print tool,
// whose title lines each list orders in its own way; the export writes the rows shown.
TEST_F(FeeRegistration, TheListsQueryPrintAndExportTheRowsShown) {
    stored("F001", "湘A10001", "100");
    stored("F002", "湘A10002", "200");
    stored("F003", "湘A10002", "50.5");
    QTemporaryDir dir;
    struct Case {
        const char* cls;
        const char* title1;
        const char* title2;
        int underline1;
    };
    for (const Case& c : {Case{"w_feiyong_dengji_view", "车辆费用信息列表", "长沙运输公司", 1},
                          Case{"w_feiyong_dengji_view_search", "长沙运输公司", "车辆费用信息列表", 0}}) {
        SCOPED_TRACE(c.cls);
        auto* w = open<list_frame>(c.cls);
        ASSERT_TRUE(w);
        ASSERT_EQ(w->dw_1->rowCount(), 3);
        EXPECT_TRUE(w->dw_1->describe("车主姓名.tabsequence") == "0");
        g_filter = "车牌号 = '湘Z00000'";
        EXPECT_EQ(click(w->button("cb_查询")),
                  "提示|没有找到指定条件的数据资料！\r\n现在重新显示所有数据资料！");
        EXPECT_EQ(w->dw_1->rowCount(), 3);
        g_filter = "车牌号 = '湘A10002'";
        click(w->button("cb_查询"), {});
        ASSERT_EQ(w->dw_1->rowCount(), 2);
        EXPECT_EQ(vt::Dec(w->dw_1->describe("Evaluate('compute_2', 1)")), vt::Dec("250.5"));
        shot(*w);
        click(w->cb_保存, {});
        ASSERT_FALSE(vt::test::reportLog().printed.empty());
        const str_printtool& p = vt::test::reportLog().printed.back();
        EXPECT_EQ(p.str_dw->rowCount(), 2);
        EXPECT_EQ(p.str_title_1, c.title1);
        EXPECT_EQ(p.str_title_2, c.title2);
        EXPECT_EQ(p.str_title_3, "todaypage");
        EXPECT_EQ(p.str_underline_1, c.underline1);
        EXPECT_EQ(p.str_underline_2, 0);

        const std::string path = dir.filePath(QString::fromUtf8(c.cls)).toStdString() + ".xlsx";
        dialogs_->answerFileSave(path);
        EXPECT_EQ(click(w->cb_导入excel), "成功|" + list_export_saved_text(path));
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
        dialogs_->answerFileSave(path);
        EXPECT_EQ(click(w->cb_导入excel, {2}), "保存|文件" + path + "已经存在，是否要覆盖?");
        vt::test::closeDiscarding(w);
        vt::test::drain();
    }
}

// Years of registrations, stored out of the order of their numbers (one without a number, one with an
// empty one): each list shows its first rows by number at once and reads on as the clerk pages down; the
// total is every registration's. A query that finds nothing shows the first rows again, reading on.
TEST_F(FeeRegistration, ManyRegistrationsShowTheirFirstRowsByNumberAndReadOnAsTheClerkScrolls) {
    constexpr int kMany = 900;
    std::vector<Value> rows;
    for (int k = kMany; k >= 1; --k) {
        char number[8];
        std::snprintf(number, sizeof number, "F%04d", k);
        const Value key = k == 300 ? Value() : k == 600 ? Value("") : Value(number);
        for (const Value& v : {key, Value("湘A10001"), Value(vt::Decimal(k))}) rows.push_back(v);
    }
    ASSERT_EQ(db().insertRows("tab_费用登记表", {"收费编号", "车牌号", "本次交费金额"}, rows), 0)
        << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    for (const char* cls : {"w_feiyong_dengji_view", "w_feiyong_dengji_view_search"}) {
        SCOPED_TRACE(cls);
        auto* w = open<list_frame>(cls);
        ASSERT_TRUE(w);
        vt::dw::DataStore& list = w->dw_1->model();
        ASSERT_TRUE(list.readingOn());
        const long first = list.heldRowCount();
        EXPECT_LT(first, kMany);
        EXPECT_TRUE(list.getItem(1, "收费编号").isNull());
        EXPECT_EQ(list.getItem(2, "收费编号"), Value(""));
        EXPECT_EQ(list.getItem(3, "收费编号"), Value("F0001"));
        vt::test::activate(*w);
        w->dw_1->canvas()->setFocus();
        for (int i = 0; i < 40 && list.heldRowCount() == first; ++i) vt::test::press(Qt::Key_PageDown);
        EXPECT_GT(list.heldRowCount(), first);
        EXPECT_EQ(vt::Dec(w->dw_1->describe("Evaluate('compute_2', 1)")),
                  vt::Decimal(kMany * (kMany + 1) / 2));
        ASSERT_EQ(list.rowCount(), kMany);
        std::vector<Value> numbers;
        for (long row = 3; row <= kMany; ++row) numbers.push_back(list.getItem(row, "收费编号"));
        EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end(), [](const Value& a, const Value& b) {
            return a.toString() < b.toString();
        }));
        EXPECT_EQ(numbers.back(), Value("F0900"));

        g_filter = "车牌号 = '湘Z00000'";
        EXPECT_EQ(click(w->button("cb_查询")),
                  "提示|没有找到指定条件的数据资料！\r\n现在重新显示所有数据资料！");
        EXPECT_TRUE(list.readingOn());
        EXPECT_EQ(list.heldRowCount(), first);
        EXPECT_EQ(list.getItem(3, "收费编号"), Value("F0001"));
        vt::test::closeDiscarding(w);
        vt::test::drain();
    }
}

// Delete removes exactly the row shown (two registrations alike but for their hidden id), after the
// question; No reads the list again and removes nothing.
TEST_F(FeeRegistration, DeleteRemovesExactlyTheRowShown) {
    stored("", "湘A10001", "100");
    stored("", "湘A10001", "100");
    stored("F009", "湘A10002", "7");
    auto* w = open<fee_registration_list>("w_feiyong_dengji_view");
    ASSERT_TRUE(w);
    w->dw_1->setRow(2);
    EXPECT_EQ(click(w->button("cb_删除"), {2}), "注意|是否真的删除当前行数据？");
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(w->dw_1->getRow(), 1);
    w->dw_1->setRow(2);
    click(w->button("cb_删除"), {1});
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(count("收费编号 = ''"), 1);
    EXPECT_EQ(w->dw_1->rowCount(), 2);
}

// The form open from an earlier modify takes the next registration only when nothing was typed into it,
// also when what was typed is still in the field.
TEST_F(FeeRegistration, ASecondModifyBringsTheOpenFormForward) {
    stored("F001", "湘A10001", "100");
    stored("F002", "湘A10002", "200");
    auto* list = open<fee_registration_list>("w_feiyong_dengji_view");
    ASSERT_TRUE(list);
    list->dw_1->setRow(1);
    click(list->cb_修改, {});
    auto* form = vt::openInstance<w_feiyong_dengji>("w_feiyong_dengji");
    ASSERT_TRUE(form);
    list->dw_1->setRow(2);
    click(list->cb_修改, {});
    form = vt::openInstance<w_feiyong_dengji>("w_feiyong_dengji");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->is_收费编号, "F002");
    EXPECT_EQ(form->dw_1->getItem(1, "收费编号").toString(), "F002");
    vt::test::activate(*form);
    key(form->dw_1, "车主姓名", "王五");
    list->dw_1->setRow(1);
    click(list->cb_修改, {});
    // The name is still in its field, not yet taken into the row: it counts as typed all the same.
    EXPECT_EQ(form->is_收费编号, "F002");
    EXPECT_EQ(form->dw_1->getColumnName(), "车主姓名");
    EXPECT_EQ(form->dw_1->getText(), "王五");
}

TEST_F(FeeRegistration, TheMainMenuOpensTheFormAndTheLists) {
    expectMainMenuOpens({"w_feiyong_dengji", "w_feiyong_dengji_view", "w_feiyong_dengji_view_search",
                         "w_feiyong_dengji_view_search_mingxi"});
    auto* form = dynamic_cast<w_feiyong_dengji*>(openFromMainMenu("w_feiyong_dengji"));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->st_3->text(), "车辆费用登记录入");
}

// The statistics of the fee bill lines.
class FeeStatistics : public vt::test::ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_chargebook();
    }
};

// Every line of the bills charged in the range, whatever the audit state of line or bill, grouped by
// owner with the owner's subtotal and the grand total; the range and empty-result messages; the print.
TEST_F(FeeStatistics, ListsEveryLineOfTheRangeGroupedByOwnerWithTheirTotals) {
    fillBooks();
    exec("update table_cheliangfeiyong_total set 审核状态 = '0'");
    exec("update table_Car_feiyong_detail set 本次实收 = 20.25 where 收费编号 = 'B2'");
    ASSERT_EQ(db().commit(), 0);
    range_report* w = open("w_feiyong_dengji_view_search_mingxi");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), "车辆缴费明细表");
    EXPECT_EQ(w->st_3->text(), "车辆缴费明细表-按收费日期");

    // From the first second of B2's day to the last of B1's: both bounds hold.
    setRange(*w, dt(2024, 2, 10, 9, 0, 0), dt(2024, 3, 10, 9, 0, 0));
    vt::test::clickButton(w->uo_cb_1);
    shot(*w, "w_feiyong_dengji_view_search_mingxi");
    ASSERT_EQ(w->dw_1->rowCount(), 5);
    long b1 = 0;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r)
        b1 += vt::Trim(w->dw_1->getItem(r, "table_car_feiyong_detail_收费编号").toString()) == "B1";
    EXPECT_EQ(b1, 4) << "lines of every audit state";
    long owner = 0;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r)
        if (w->dw_1->getItem(r, "table_cheliangfeiyong_total_车主姓名").toString() == "车主V1") owner = r;
    ASSERT_GT(owner, 0);
    EXPECT_EQ(vt::Dec(w->dw_1->describe("Evaluate('compute_2', " + std::to_string(owner) + ")")),
              vt::Dec("400"));
    EXPECT_EQ(vt::Dec(w->dw_1->describe("Evaluate('compute_3', 1)")), vt::Dec("420.25"));
    // A bill number of a day, a desk and a sequence, and a moment to the second, print whole.
    vt::test::setValueDirectly(w->dw_1, 1, "table_car_feiyong_detail_收费编号",
                               vt::Value("20261219admin001"));
    vt::test::setValueDirectly(w->dw_1, 1, "table_cheliangfeiyong_total_收费时间",
                               vt::Value(dt(2026, 12, 19, 10, 21, 34)));
    const auto& report = w->dw_1->renderer();
    for (const char* name : {"table_car_feiyong_detail_收费编号", "table_cheliangfeiyong_total_收费时间"}) {
        const auto* o = report.object(name);
        ASSERT_NE(o, nullptr) << name;
        const std::string shown = report.displayText(*o, 1);
        EXPECT_LE(QFontMetrics(report.font(*o, 1)).horizontalAdvance(QString::fromStdString(shown)),
                  o->rect.width())
            << name << ": " << shown;
    }

    vt::test::clickButton(w->uo_cb_3);
    ASSERT_EQ(printed().size(), 1u);
    EXPECT_EQ(printed()[0].str_title_1, "");
    EXPECT_EQ(printed()[0].str_title_2, "车辆费用明细表");
    EXPECT_EQ(printed()[0].str_underline_1, 0);

    setRange(*w, dt(2024, 3, 10, 9, 0, 1), dt(2024, 3, 10, 9, 0, 0));
    dialogs().answerMessageBox(1);
    vt::test::clickButton(w->uo_cb_1);
    EXPECT_EQ(lastMessage(), "提示|开始时间大于结束时间!");
    EXPECT_EQ(w->dw_1->rowCount(), 5);

    setRange(*w, dt(2024, 3, 10, 9, 0, 1), dt(2024, 3, 31));
    dialogs().answerMessageBox(1);
    vt::test::clickButton(w->uo_cb_1);
    EXPECT_EQ(lastMessage(), "提示信息|无此范围统计数据！");
    EXPECT_EQ(w->dw_1->rowCount(), 0);
    dialogs().answerMessageBox(1);
    vt::test::clickButton(w->uo_cb_3);
    EXPECT_EQ(lastMessage(), "提示|无打印数据");
    EXPECT_EQ(printed().size(), 1u);
}

}  // namespace
