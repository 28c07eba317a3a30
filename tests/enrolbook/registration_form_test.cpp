// The registration form driven as a clerk drives it: a vehicle registered with values from the code
// tables, the required fields and the duplicates refused with their messages on every save, a failed
// save keeping what was typed, the leave question, wrong input and the Enter key.
#include <QFontMetrics>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "dwrender/renderer.h"
#include "enrolbook_fixture.h"
#include "preview_stand_in.h"
#include "screenshot.h"
#include "w_guakao_dengji.h"
#include "w_guakao_dengji_search_view.h"

namespace {

// Stands in for the print preview: keeps what the card it was handed holds.
struct CardSeen {
    long rows = -1;
    std::string owner;
    std::string plate;
};
CardSeen g_card;

class RegistrationForm : public EnrolbookWindowTest {
  protected:
    void SetUp() override {
        EnrolbookWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* sql : {
                 "insert into T_颜色 (颜色编号, 车身颜色) values ('91', '天蓝')",
                 "insert into tab_投保险种 (投保险种编号, 投保险种名称) values ('91', '车船税险')",
                 "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 管理费金额) "
                 "values ('DJ001', '湘A00001', '张三', 1200)",
                 // a cancelled affiliation keeps its plate
                 "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 状态, 车辆状态) "
                 "values ('DJ002', '湘A00002', '李四', '0', '已注销')",
                 "insert into table_车辆登记表 (车牌号码, 车主姓名) values ('湘A00003', '无编号')",
                 "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名) values (' DJ009', '湘A00009', "
                 "'王九')",
             })
            ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        vt::test::standInForPreview([](vt::DataWindow& dw) {
            g_card = {dw.rowCount(), dw.getItem(1, "车主姓名").toString(),
                      dw.getItem(1, "车牌号码").toString()};
        });
    }

    // Opens the form with `number` and runs `inside` once it shows, closing it afterwards when `inside`
    // left it open; answers whether it ran.
    bool inForm(const std::string& number, const std::function<void(w_guakao_dengji&)>& inside) {
        bool ran = false;
        vt::test::whenOpen<w_guakao_dengji>("w_guakao_dengji", [&](w_guakao_dengji& w) {
            ran = true;
            vt::Ref<w_guakao_dengji> alive(&w);
            inside(w);
            if (alive && alive->isOpen()) vt::test::closeDiscarding(&w);
        });
        vt::OpenWithParm("w_guakao_dengji", number);
        return ran;
    }

    // Types `text` into a field of the card as the clerk does, with keys and the input method.
    static void type(vt::DataWindow* dw, const char* column, const std::string& text) {
        vt::test::typeIntoCell(dw, 1, column, text);
    }
    static void fillRequired(vt::DataWindow* dw, const std::string& number, const std::string& plate) {
        type(dw, "登记编号", number);
        type(dw, "车主姓名", "赵六");
        type(dw, "车牌号码", plate);
        type(dw, "管理费金额", "0");
    }

    // Clicks `button`, answering its last message box (and any queued before); answers that box.
    vt::ScriptedDialogService::Shown clickAnswered(
        vt::CommandButton* button, int answer = 1,
        std::source_location where = std::source_location::current()) {
        dialogs_->answerMessageBox(answer);
        vt::test::clickButton(button);
        EXPECT_EQ(dialogs_->pendingAnswers(), 0u);
        return vt::test::lastShown(*dialogs_, where);
    }

    // A number of rows of the register, read after ending the open unit of work.
    long committed(const std::string& where) {
        db().rollback();
        int64_t n = -1;
        db().selectInto("select count(*) from table_车辆登记表 where " + where, {}, {&n});
        db().rollback();
        return static_cast<long>(n);
    }
};

TEST_F(RegistrationForm, RegistersAVehicleWithCodeTableValuesAndStartsTheNext) {
    ASSERT_TRUE(inForm("", [&](w_guakao_dengji& w) {
        EXPECT_EQ(w.st_3->text(), w_guakao_dengji::kAddCaption);
        EXPECT_FALSE(w.cb_1->visible());
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        EXPECT_EQ(w.dw_1->getColumnName(), "登记编号");
        fillRequired(w.dw_1, "DJ100", "湘A10000");
        type(w.dw_1, "车辆类型", "重型货车");
        type(w.dw_1, "所在区域", "开发区");
        type(w.dw_1, "车身颜色", "天蓝");
        type(w.dw_1, "保险公司", "国瑞保险");
        type(w.dw_1, "投保险种", "车船税险");
        type(w.dw_1, "入籍日期", "2026-03-01");
        type(w.dw_1, "核定吨数", "12.5");
        enrolbook_screenshot(w);
        const auto box = clickAnswered(w.cb_3);
        EXPECT_EQ(box.title, "数据");
        EXPECT_EQ(box.text, "数据保存成功！");
        // The form waits for the next vehicle.
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        EXPECT_TRUE(w.dw_1->getItem(1, "车牌号码").isNull());
        EXPECT_EQ(w.dw_1->getItem(1, "车辆状态").toString(), "正常经营");
        EXPECT_EQ(w.st_3->text(), w_guakao_dengji::kAddCaption);
    }));
    EXPECT_EQ(
        committed(
            "登记编号 = 'DJ100' and 车牌号码 = '湘A10000' and 车辆类型 = '重型货车' and "
            "所在区域 = '开发区' and 车身颜色 = '天蓝' and 保险公司 = '国瑞保险' and 投保险种 = '车船税险' "
            "and 管理费金额 = 0 and 车辆状态 = '正常经营' and 状态 = '1' and 欠费总数 = 0"),
        1);
}

// The form opens with the keyboard in its first field: the first keys land there, the first Tab goes to
// the second field.
TEST_F(RegistrationForm, TheFormOpensWithTheKeyboardInTheFirstField) {
    ASSERT_TRUE(inForm("", [&](w_guakao_dengji& w) {
        using namespace vt::test;
        activate(w);
        typeText("DJ102");
        pressTab();
        EXPECT_EQ(w.dw_1->getItem(1, "登记编号").toString(), "DJ102");
        EXPECT_EQ(w.dw_1->getColumnName(), "车主姓名");
    }));
}

// The clerk registers a vehicle on the keyboard: digits into the date masks (reached by Enter, by a
// click and by Tab), the owner's name through the input method, the code-table fields picked from their
// own lists; F5 saves.
TEST_F(RegistrationForm, AClerkRegistersAVehicleOnTheKeyboard) {
    std::string fuel;
    ASSERT_TRUE(inForm("", [&](w_guakao_dengji& w) {
        using namespace vt::test;
        activate(w);
        w.dw_1->setFocus();
        ASSERT_EQ(w.dw_1->getColumnName(), "登记编号");
        typeText("DJ101");
        pressEnter();
        typeText("赵六");
        pressEnter();
        ASSERT_EQ(w.dw_1->getColumnName(), "性别");
        EXPECT_TRUE(pick("男"));
        pressEnter();
        ASSERT_EQ(w.dw_1->getColumnName(), "入籍日期");
        typeText("20260301");
        pressEnter();
        typeText("湘A10001");
        pressTab();
        focusCell(w.dw_1, 1, "燃料");
        const QStringList fuels = listTexts();
        ASSERT_FALSE(fuels.isEmpty()) << "燃料 offers no list";
        fuel = fuels.back().toStdString();
        EXPECT_TRUE(pick(fuel));
        pressTab();
        if (clickCell(w.dw_1, 1, "保险到期时间")) {
            typeText("20270301");
            pressTab();
        }
        ASSERT_EQ(w.dw_1->getColumnName(), "保险金额");
        focusCell(w.dw_1, 1, "年审时间");
        pressTab();
        ASSERT_EQ(w.dw_1->getColumnName(), "年审到期时间");
        typeText("20260915");
        pressTab();
        focusCell(w.dw_1, 1, "管理费金额");
        typeText("0");
        pressTab();
        dialogs_->answerMessageBox(1);
        press(Qt::Key_F5);
        EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "数据保存成功！");
    }));
    EXPECT_EQ(committed("登记编号 = 'DJ101' and 车主姓名 = '赵六' and 车牌号码 = '湘A10001' and 性别 = '男' "
                        "and 燃料 = '" +
                        fuel + "'"),
              1);
    db().rollback();
    vt::Value since, insurance, inspection;
    db().selectInto(
        "select 入籍日期, 保险到期时间, 年审到期时间 from table_车辆登记表 where 登记编号 = 'DJ101'", {},
        {&since, &insurance, &inspection});
    db().rollback();
    EXPECT_EQ(vt::String(since, "yyyy-mm-dd"), "2026-03-01");
    EXPECT_EQ(vt::String(insurance, "yyyy-mm-dd"), "2027-03-01");
    EXPECT_EQ(vt::String(inspection, "yyyy-mm-dd"), "2026-09-15");
}

TEST_F(RegistrationForm, RefusesMissingFieldsAndOtherVehiclesNumbersOrPlates) {
    struct Case {
        const char* name;
        const char* number;
        const char* owner;
        const char* plate;
        const char* fee;  // nullptr: left empty
        const char* message;
    };
    const Case cases[] = {
        {"no plate", "DJ200", "赵六", "", "0", "车牌号码不能为空，请填写<车牌号码>再登记!....."},
        {"no owner", "DJ200", "", "湘A20000", "0", "车主姓名不能为空，请填写<车主姓名>再登记!....."},
        {"no fee", "DJ200", "赵六", "湘A20000", nullptr,
         "管理费金额不能为空，以便系统自动生成费用帮您管理!....."},
        {"number in use, blanks around it", " DJ001 ", "赵六", "湘A20000", "0",
         "<登记编号>数据重复，请重新输入!....."},
        {"plate of a cancelled vehicle", "DJ200", "赵六", "湘A00002", "0",
         "<车牌号码>数据重复，请重新输入!....."},
        {"plate in use, no number", "", "赵六", "湘A00001", "0", "<车牌号码>数据重复，请重新输入!....."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(inForm("", [&](w_guakao_dengji& w) {
            type(w.dw_1, "登记编号", c.number);
            type(w.dw_1, "车主姓名", c.owner);
            type(w.dw_1, "车牌号码", c.plate);
            if (c.fee) type(w.dw_1, "管理费金额", c.fee);
            const auto box = clickAnswered(w.cb_3);
            EXPECT_EQ(box.title, "提示");
            EXPECT_EQ(box.text, c.message);
            // What was typed stays for the clerk to correct.
            EXPECT_EQ(w.dw_1->getItem(1, "车牌号码").toString(), c.plate);
        }));
    }
    EXPECT_EQ(committed("1 = 1"), 4);
}

TEST_F(RegistrationForm, ANumberlessVehicleWithANewPlateIsRegistered) {
    ASSERT_TRUE(inForm("", [&](w_guakao_dengji& w) {
        fillRequired(w.dw_1, "", "湘A30000");
        EXPECT_EQ(clickAnswered(w.cb_3).text, "数据保存成功！");
    }));
    EXPECT_EQ(committed("车牌号码 = '湘A30000'"), 1);
}

TEST_F(RegistrationForm, AFailedInsertKeepsWhatWasTyped) {
    ASSERT_TRUE(inForm("", [&](w_guakao_dengji& w) {
        // Only the stored number's leading blank tells it from the typed one: the checks pass and the
        // database refuses the second " DJ009".
        fillRequired(w.dw_1, " DJ009", "湘A40000");
        type(w.dw_1, "司机姓名", "钱七");
        // One box: the form's text, the database's reason beneath it (no report of the engine first).
        const size_t before = dialogs_->shown().size();
        const auto box = clickAnswered(w.cb_3);
        EXPECT_EQ(dialogs_->shown().size(), before + 1);
        EXPECT_EQ(box.title, "数据");
        EXPECT_EQ(box.text.rfind("数据保存失败！\n", 0), 0u) << box.text;
        EXPECT_GT(box.text.size(), std::string("数据保存失败！\n").size()) << "no reason beneath";
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        EXPECT_EQ(w.dw_1->getItem(1, "车牌号码").toString(), "湘A40000");
        EXPECT_EQ(w.dw_1->getItem(1, "司机姓名").toString(), "钱七");
        // Corrected, the same row is stored once.
        type(w.dw_1, "登记编号", "DJ400");
        EXPECT_EQ(clickAnswered(w.cb_3).text, "数据保存成功！");
    }));
    EXPECT_EQ(committed("车牌号码 = '湘A40000' and 登记编号 = 'DJ400' and 司机姓名 = '钱七'"), 1);
}

// Opened on a stored vehicle, the form shows every date it holds whole: a date at midnight as its day, no
// figure cut at the field's edge.
TEST_F(RegistrationForm, TheModifyFormShowsEveryDateWhole) {
    ASSERT_EQ(
        db().execute("update table_车辆登记表 set 挂靠到期时间 = '2028-08-23 00:00:00', 二级维护到期时间 = "
                     "'2028-08-23 00:00:00', 挂车商险到期时间 = '2028-08-23 00:00:00', 挂车强险到期时间 = "
                     "'2028-08-23 00:00:00', 挂车商险投保时间 = '2027-08-23 00:00:00', 挂车强险投保时间 = "
                     "'2027-08-23 00:00:00', 保险到期时间 = '2028-08-23 00:00:00' where 登记编号 = 'DJ001'"),
        0)
        << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    ASSERT_TRUE(inForm("DJ001", [&](w_guakao_dengji& w) {
        const auto& card = w.dw_1->renderer();
        for (const auto& [name, day] :
             std::vector<std::pair<const char*, const char*>>{{"挂靠到期时间", "2028-08-23"},
                                                              {"二级维护到期时间", "2028-08-23"},
                                                              {"挂车商险到期时间", "2028-08-23"},
                                                              {"挂车强险到期时间", "2028-08-23"},
                                                              {"挂车商险投保时间", "2027-08-23"},
                                                              {"挂车强险投保时间", "2027-08-23"},
                                                              {"保险到期时间", "2028-08-23"}}) {
            const auto* o = card.object(name);
            ASSERT_NE(o, nullptr) << name;
            const std::string shown = card.displayText(*o, 1);
            EXPECT_EQ(shown, day) << name;
            EXPECT_LE(QFontMetrics(card.font(*o, 1)).horizontalAdvance(QString::fromStdString(shown)),
                      o->rect.width())
                << name << ": " << shown;
        }
    }));
}

TEST_F(RegistrationForm, ModifyModeChecksAgainstOtherVehiclesOnly) {
    ASSERT_TRUE(inForm("DJ001", [&](w_guakao_dengji& w) {
        EXPECT_EQ(w.st_3->text(), w_guakao_dengji::kModifyCaption);
        EXPECT_TRUE(w.cb_1->visible());
        ASSERT_EQ(w.dw_1->rowCount(), 1);
        EXPECT_EQ(w.dw_1->getItem(1, "车主姓名").toString(), "张三");
        // Its own number and plate are no duplicates.
        type(w.dw_1, "车主姓名", "张三丰");
        EXPECT_EQ(clickAnswered(w.cb_3).text, "数据保存成功！");
        EXPECT_EQ(w.dw_1->getItem(1, "车主姓名").toString(), "张三丰");
        type(w.dw_1, "车牌号码", "湘A00003");
        EXPECT_EQ(clickAnswered(w.cb_3).text, "<车牌号码>数据重复，请重新输入!.....");
        type(w.dw_1, "车牌号码", "湘A00001");
        type(w.dw_1, "登记编号", "DJ002");
        EXPECT_EQ(clickAnswered(w.cb_3).text, "<登记编号>数据重复，请重新输入!.....");
    }));
    EXPECT_EQ(committed("登记编号 = 'DJ001' and 车主姓名 = '张三丰' and 车牌号码 = '湘A00001'"), 1);
}

TEST_F(RegistrationForm, TheCardShowsTheStoredRegistration) {
    ASSERT_TRUE(inForm("DJ001", [&](w_guakao_dengji& w) {
        type(w.dw_1, "车主姓名", "未保存");
        g_card = {};
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(g_card.rows, 1);
        EXPECT_EQ(g_card.owner, "张三");
        EXPECT_EQ(g_card.plate, "湘A00001");
        // The typed owner is not saved: Esc asks, and No discards it.
        dialogs_->answerMessageBox(2);
        vt::test::focusCell(w.dw_1, 1, "车主姓名");
        vt::test::pressEsc();
    }));
}

// A double-click on a picture's label chooses its file; on the picture it opens its viewer.
TEST_F(RegistrationForm, PictureLabelsChooseTheFileAndPicturesOpenTheirViewer) {
    ASSERT_TRUE(inForm("DJ001", [&](w_guakao_dengji& w) {
        const auto doubleClick = [&](const char* object) { vt::test::doubleClickCell(w.dw_1, 1, object); };
        dialogs_->answerFileOpen("");  // cancelled
        doubleClick("t_8");
        EXPECT_TRUE(w.dw_1->getItem(1, "资格证复印件").isNull());
        dialogs_->answerFileOpen("/srv/pics/资格证.jpg");
        doubleClick("t_8");
        EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "请选择图片路径");
        EXPECT_EQ(w.dw_1->getItem(1, "资格证复印件").toString(), "/srv/pics/资格证.jpg");
        dialogs_->answerFileOpen("/srv/pics/车.jpg");
        doubleClick("车辆照片_t");
        EXPECT_EQ(w.dw_1->getItem(1, "车辆照片").toString(), "/srv/pics/车.jpg");
        // The viewer is handed the registration number.
        popwindowreturn.outputvalue = "old";
        doubleClick("资格证复印件");
        EXPECT_EQ(popwindowreturn.leixing, "1");
        EXPECT_EQ(popwindowreturn.inputvalue, "DJ001");
        EXPECT_EQ(popwindowreturn.outputvalue, "");
        EXPECT_EQ(clickAnswered(w.cb_3).text, "数据保存成功！");
    }));
    EXPECT_EQ(
        committed("登记编号 = 'DJ001' and 上岗证 = '/srv/pics/资格证.jpg' and 车辆照片 = '/srv/pics/车.jpg'"),
        1);
}

TEST_F(RegistrationForm, ANumberNoVehicleHasSavesNothingAndSaysSo) {
    ASSERT_TRUE(inForm("NONE", [&](w_guakao_dengji& w) {
        EXPECT_EQ(w.dw_1->rowCount(), 0);
        EXPECT_EQ(clickAnswered(w.cb_3).text, "数据保存失败！");
    }));
}

TEST_F(RegistrationForm, LeavingAsksAboutChangesAndYesRunsTheChecks) {
    // Cancel keeps the form; Yes with the owner missing is refused and the form stays; No discards.
    ASSERT_TRUE(inForm("", [&](w_guakao_dengji& w) {
        type(w.dw_1, "车牌号码", "湘A50000");
        auto box = clickAnswered(w.cb_2, 3);
        EXPECT_EQ(box.title, "保存数据");
        EXPECT_EQ(box.text, "你是否要保存你所填写的数据？");
        EXPECT_TRUE(w.isOpen());
        dialogs_->answerMessageBox(1);
        box = clickAnswered(w.cb_2, 1);
        EXPECT_EQ(box.text, "车主姓名不能为空，请填写<车主姓名>再登记!.....");
        EXPECT_TRUE(w.isOpen());
        clickAnswered(w.cb_2, 2);
        EXPECT_FALSE(w.isOpen());
    }));
    EXPECT_EQ(committed("车牌号码 = '湘A50000'"), 0);
    // Yes with everything in place stores the vehicle and closes; unchanged, the form closes at once.
    ASSERT_TRUE(inForm("", [&](w_guakao_dengji& w) {
        fillRequired(w.dw_1, "DJ500", "湘A50000");
        clickAnswered(w.cb_2, 1);
        EXPECT_FALSE(w.isOpen());
    }));
    EXPECT_EQ(committed("车牌号码 = '湘A50000'"), 1);
    ASSERT_TRUE(inForm("DJ500", [&](w_guakao_dengji& w) {
        vt::test::clickButton(w.cb_2);
        EXPECT_FALSE(w.isOpen());
    }));
}

// Every way out of a form holding typed input asks the leave question: the leave button, Esc pressed in
// the field, the close box as the window manager closes it; Cancel keeps the form, No discards the input.
TEST_F(RegistrationForm, EveryWayOutAsksTheLeaveQuestionWhileInputIsUnsaved) {
    ASSERT_TRUE(inForm("", [&](w_guakao_dengji& w) {
        using namespace vt::test;
        activate(w);
        focusCell(w.dw_1, 1, "车牌号码");
        typeText("湘A60000");
        const std::vector<std::pair<const char*, std::function<void()>>> ways{
            {"the leave button", [&] { vt::test::clickButton(w.cb_2); }},
            {"Esc in the field", [&] { pressEsc(); }},
            {"the close box",
             [&] {
                 w.widget()->close();
                 drain();
             }},
        };
        for (const auto& [way, leave] : ways) {
            const size_t before = dialogs_->shown().size();
            dialogs_->answerMessageBox(3);
            leave();
            ASSERT_EQ(dialogs_->shown().size(), before + 1) << way << " asked nothing";
            EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "你是否要保存你所填写的数据？") << way;
            EXPECT_TRUE(w.isOpen()) << way;
        }
        // The input typed is still there: No, asked on Esc, leaves without it.
        EXPECT_EQ(w.dw_1->acceptText(), 1);
        EXPECT_EQ(w.dw_1->getItem(1, "车牌号码").toString(), "湘A60000");
        focusCell(w.dw_1, 1, "车牌号码");
        dialogs_->answerMessageBox(2);
        const vt::Ref<vt::Window> alive(&w);
        pressEsc();
        EXPECT_FALSE(vt::test::stillOpen(alive));
    }));
    EXPECT_EQ(committed("车牌号码 = '湘A60000'"), 0);
    // A form holding nothing unsaved closes on Esc without a question.
    ASSERT_TRUE(inForm("DJ001", [&](w_guakao_dengji& w) {
        const size_t before = dialogs_->shown().size();
        vt::test::focusCell(w.dw_1, 1, "车牌号码");
        const vt::Ref<vt::Window> alive(&w);
        vt::test::pressEsc();
        EXPECT_FALSE(vt::test::stillOpen(alive));
        EXPECT_EQ(dialogs_->shown().size(), before);
    }));
}

TEST_F(RegistrationForm, WrongInputNamesTheColumnAndEnterNeverAddsARow) {
    ASSERT_TRUE(inForm("", [&](w_guakao_dengji& w) {
        type(w.dw_1, "核定吨数", "12");
        dialogs_->answerMessageBox(1);
        EXPECT_NE(vt::test::typeIntoCell(w.dw_1, 1, "核定吨数", "abc"), 1);
        EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "数据类型不匹配");
        EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "请在数据窗口第14列输入正确的格式!");
        EXPECT_EQ(w.dw_1->getColumnName(), "核定吨数");
        EXPECT_EQ(vt::test::typeIntoCell(w.dw_1, 1, "核定吨数", "12"), 1);
        // Enter on the last field moves on like Tab and never adds a row.
        vt::test::focusCell(w.dw_1, 1, "挂车强险投保时间");
        for (int i = 0; i < 3; ++i) vt::test::pressEnter();
        EXPECT_EQ(w.dw_1->rowCount(), 1);
        vt::test::focusCell(w.dw_1, 1, "登记编号");
        vt::test::pressEnter();
        EXPECT_EQ(w.dw_1->getColumnName(), "车主姓名");
    }));
}

// The card viewer is the form with its own caption: the card stays editable, F5 saves with the form's
// checks (the service fee apart), and a double-click on a picture chooses its file.
TEST_F(RegistrationForm, TheCardViewerSavesWithTheFormsChecks) {
    bool ran = false;
    vt::test::whenOpen<w_guakao_dengji_search_view>(
        "w_guakao_dengji_search_view", [&](w_guakao_dengji_search_view& w) {
            ran = true;
            EXPECT_EQ(w.title(), "车辆挂靠查看");
            EXPECT_EQ(w.st_3->text(), "车辆入籍登记录入查看");
            EXPECT_FALSE(w.cb_3->visible());
            EXPECT_TRUE(w.cb_1->visible());
            type(w.dw_1, "车牌号码", "湘A00003");
            dialogs_->answerMessageBox(1);
            vt::test::press(Qt::Key_F5);
            EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "<车牌号码>数据重复，请重新输入!.....");
            type(w.dw_1, "车牌号码", "湘A00008");
            dialogs_->answerFileOpen("/srv/pics/驾驶证.jpg");
            vt::test::doubleClickCell(w.dw_1, 1, "驾驶证复印件");
            EXPECT_EQ(w.dw_1->getItem(1, "驾驶证复印件").toString(), "/srv/pics/驾驶证.jpg");
            dialogs_->answerMessageBox(1);
            vt::test::press(Qt::Key_F5);
            EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "数据保存成功！");
            vt::Close(&w);
        });
    vt::OpenWithParm("w_guakao_dengji_search_view", std::string("DJ001"));
    EXPECT_TRUE(ran);
    EXPECT_EQ(
        committed("登记编号 = 'DJ001' and 车牌号码 = '湘A00008' and 驾驶证复印件 = '/srv/pics/驾驶证.jpg'"),
        1);

    // Opened without a number it takes a new vehicle, without asking for the service fee.
    vt::test::whenOpen<w_guakao_dengji_search_view>(
        "w_guakao_dengji_search_view", [&](w_guakao_dengji_search_view& w) {
            EXPECT_EQ(w.st_3->text(), w_guakao_dengji::kAddCaption);
            EXPECT_TRUE(w.cb_3->visible());
            type(w.dw_1, "车主姓名", "孙八");
            type(w.dw_1, "车牌号码", "湘A70000");
            EXPECT_EQ(clickAnswered(w.cb_3).text, "数据保存成功！");
            vt::Close(&w);
        });
    vt::OpenWithParm("w_guakao_dengji_search_view", std::string());
    EXPECT_EQ(committed("车牌号码 = '湘A70000' and 管理费金额 is null"), 1);
}

}  // namespace
