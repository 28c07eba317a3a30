// Where the keyboard is, on both back-ends. Every refusal of an entry form's save that names a field: the
// clerk was typing in another field and pressed F5; after the message the keyboard waits in the field the
// message names (on the row refused), never in the field the clerk was in, whose text the next keys would
// replace; one table over the forms that share the rule. And a sheet opened from the frame's menu starts
// in its first field.
#include <QApplication>
#include <QDateTimeEdit>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "pick_lists.h"
#include "str_system.h"
#include "whole_program_fixture.h"
#include "window/window.h"
#include "window_fixture.h"

namespace {

// One refusal: the form, what the clerk typed (column, text) in order, the last of them the field the
// keyboard is in at F5, and the message with the field it names.
struct Refusal {
    const char* name;
    const char* window;
    std::vector<std::pair<const char*, const char*>> typed;
    const char* message;
    const char* named;
};

const Refusal kRefusals[] = {
    {"registration without a plate",
     "w_guakao_dengji",
     {{"联系电话", "07318888"}},
     "车牌号码不能为空，请填写<车牌号码>再登记!.....",
     "车牌号码"},
    {"registration without an owner",
     "w_guakao_dengji",
     {{"车牌号码", "湘A20002"}, {"联系电话", "07318888"}},
     "车主姓名不能为空，请填写<车主姓名>再登记!.....",
     "车主姓名"},
    {"registration without its service fee",
     "w_guakao_dengji",
     {{"车牌号码", "湘A20002"}, {"车主姓名", "李四"}, {"联系电话", "07318888"}},
     "管理费金额不能为空，以便系统自动生成费用帮您管理!.....",
     "管理费金额"},
    {"registration of a plate registered",
     "w_guakao_dengji",
     {{"车牌号码", "湘A00001"}, {"车主姓名", "李四"}, {"管理费金额", "1200"}, {"联系电话", "07318888"}},
     "<车牌号码>数据重复，请重新输入!.....",
     "车牌号码"},
    {"registration under a number taken",
     "w_guakao_dengji",
     {{"登记编号", "7"},
      {"车牌号码", "湘A20002"},
      {"车主姓名", "李四"},
      {"管理费金额", "1200"},
      {"联系电话", "07318888"}},
     "<登记编号>数据重复，请重新输入!.....",
     "登记编号"},
    {"owner transfer without a plate",
     "w_chezhu_change_dengji",
     {{"备注", "过户"}},
     "车牌号不能为空，请填写<车牌号>再登记!.....",
     "车牌号"},
    {"owner transfer of a plate not registered",
     "w_chezhu_change_dengji",
     {{"车牌号", "湘X99999"}, {"备注", "过户"}},
     "你输入的车牌号错误，请确定该车已经在挂靠登记中登记!.....",
     "车牌号"},
    {"owner transfer without the new owner",
     "w_chezhu_change_dengji",
     {{"车牌号", "湘A00001"}, {"原车主", "张三"}, {"备注", "过户"}},
     "新车主不能为空，请填写<新车主>再登记!.....",
     "新车主"},
    {"plate change without the old plate",
     "w_cheliang_change_dengji",
     {{"备注", "换号"}},
     "原车牌号不能为空，请填写<原车牌号>再登记!.....",
     "原车牌号"},
    {"plate change without the new plate",
     "w_cheliang_change_dengji",
     {{"原车牌号", "湘A00001"}, {"备注", "换号"}},
     "新车牌号不能为空，请填写<新车牌号>再登记!.....",
     "新车牌号"},
    {"plate change to a plate in use",
     "w_cheliang_change_dengji",
     {{"原车牌号", "湘A00001"}, {"新车牌号", "湘A00001"}, {"备注", "换号"}},
     "你输入的车牌号在挂靠登记中意见有车使用，请确定输入正确的车牌号!.....",
     "新车牌号"},
    {"cancellation without a plate",
     "w_guakao_change_dengji",
     {{"备注", "注销"}},
     "车牌号不能为空，请填写<车牌号>再登记!.....",
     "车牌号"},
    {"cancellation without its operator",
     "w_guakao_change_dengji",
     {{"车牌号", "湘A00001"}, {"操作员", ""}, {"备注", "注销"}},
     "操作员不能为空，请填写<操作员>再登记!.....",
     "操作员"},
    {"lay-up of a cancelled vehicle",
     "w_car_baoting_dengji",
     {{"车牌号", "湘A00003"}, {"备注", "报停"}},
     "该车已经注销，不能报停，请确定该车已经在挂靠登记中正常经营!.....",
     "车牌号"},
    {"fee registration without a plate",
     "w_feiyong_dengji",
     {{"车主姓名", "张三"}},
     "车牌号不能为空，请填写<车牌号>再登记!.....",
     "车牌号"},
    {"fee registration without its due date",
     "w_feiyong_dengji",
     {{"收费编号", "F001"}, {"车牌号", "湘A00001"}, {"车主姓名", "张三"}},
     "费用到期时间不能为空，请填写<费用到期时间>再登记!.....",
     "费用到期时间"},
    {"accident without a plate",
     "w_shigu_dengji",
     {{"司机姓名", "王五"}},
     "车牌号码不能为空，请填写<车辆牌号>再登记!.....",
     "车辆牌号"},
};

class ClerkFocus : public SignedInProgramTest {
  protected:
    void SetUp() override {
        SignedInProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* sql : {"insert into table_车辆登记表 (id, 登记编号, 车牌号码, 车主姓名, 车辆状态, "
                                "状态) values (1, '7', "
                                "'湘A00001', '张三', '正常经营', '1')",
                                "insert into table_车辆登记表 (id, 登记编号, 车牌号码, 车主姓名, 车辆状态, "
                                "状态) values (3, '9', "
                                "'湘A00003', '王五', '已注销', '0')"})
            ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    // The program's frame, and the sheet its menu item opens as the frame opens it, with the frame active.
    static vt::Window* sheetFromMenu(const char* item, const char* window) {
        vt::Ref<vt::Window> frame(vt::Open("w_main").get());
        if (!frame.isValid()) return nullptr;
        vt::test::drain();
        vt::test::triggerMenu(*frame->menu(), item);
        vt::Window* w = vt::openInstance(window);
        vt::test::activate(*frame);
        vt::test::drain();
        return w;
    }
    static std::string focusedName(const vt::Window* w) {
        return w->focusedControl() ? w->focusedControl()->name() : std::string("nothing");
    }
};

TEST_F(ClerkFocus, TheKeyboardWaitsInTheFieldTheRefusalNames) {
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.name);
        bool ran = false;
        vt::test::whenOpen<vt::Window>(r.window, [&](vt::Window& w) {
            ran = true;
            vt::test::activate(w);
            auto* form = w.control<vt::DataWindow>("dw_1");
            ASSERT_NE(form, nullptr);
            for (const auto& [column, text] : r.typed)
                ASSERT_EQ(vt::test::typeIntoCell(form, 1, column, text), 1) << column;
            const char* last = r.typed.back().first;
            vt::test::focusCell(form, 1, last);
            ASSERT_EQ(form->getColumnName(), last);
            dialogs_->answerMessageBox(1);
            vt::test::press(Qt::Key_F5);
            ASSERT_FALSE(dialogs_->shown().empty());
            EXPECT_EQ(vt::test::lastShown(*dialogs_).text, r.message);
            EXPECT_EQ(form->getColumnName(), r.named) << "the keyboard is not in the field the message names";
            EXPECT_EQ(form->getRow(), 1);
            QWidget* editor = form->editorWidget();
            EXPECT_TRUE(editor && QApplication::focusWidget() == editor)
                << "the form's field has no keyboard";
            EXPECT_EQ(dialogs_->pendingAnswers(), 0u);
            vt::test::closeDiscarding(&w);
        });
        vt::Open(r.window);
        vt::test::drain();
        EXPECT_TRUE(ran) << r.window << " did not open";
        dialogs_->clear();
    }
}

// 按揭管理, opened from the frame's menu as a sheet, starts in its first field, the list of sales, where the
// arrow keys choose the sale; typing and Enter there close nothing. So also before any sale is listed.
TEST_F(ClerkFocus, TheLoanContractSheetOpensInItsListOfSales) {
    for (const bool sales : {false, true}) {
        SCOPED_TRACE(sales ? "two sales" : "no sale");
        if (sales) {
            for (const char* sql :
                 {"insert into Car_SALE_OutStore (销售单号, 厂牌型号) values ('XS001', '解放')",
                  "insert into Car_SALE_OutStore (销售单号, 厂牌型号) values ('XS002', '东风')"})
                ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
            ASSERT_EQ(db().commit(), 0);
        }
        vt::Window* w = sheetFromMenu("m_xs_ajgl", "w_xs_ajgl");
        ASSERT_NE(w, nullptr);
        auto* list = w->control<vt::DataWindow>("dw_1");
        EXPECT_EQ(w->focusedControl(), list) << focusedName(w);
        ASSERT_EQ(list->rowCount(), sales ? 2 : 0);
        if (sales) {
            vt::test::press(Qt::Key_Down);
            EXPECT_EQ(list->getRow(), 2) << "the arrow keys choose the sale";
        }
        vt::test::typeText("A1");
        vt::test::pressEnter();
        EXPECT_TRUE(w->isOpen()) << "Enter closed the sheet";
        vt::closeAllWindows();
        vt::test::drain();
    }
}

// 按揭合同录入, opened from the frame's menu as a sheet, starts in the contract's first field, 购车人: what
// the clerk types lands there, and Enter moves on to the next field without closing the sheet.
TEST_F(ClerkFocus, TheNumberedContractSheetOpensInItsFirstField) {
    vt::Window* w = sheetFromMenu("m_xs_ajgl_new", "w_xs_ajgl_new");
    ASSERT_NE(w, nullptr);
    auto* form = w->control<vt::DataWindow>("dw_2");
    ASSERT_EQ(w->focusedControl(), form) << focusedName(w);
    EXPECT_EQ(form->getColumnName(), "购车人");
    vt::test::typeText("张三");
    vt::test::pressEnter();
    EXPECT_TRUE(w->isOpen()) << "Enter closed the sheet";
    EXPECT_EQ(form->getItem(1, "购车人").toString(), "张三");
    EXPECT_EQ(form->getColumnName(), "购车人身份证号");
    vt::test::closeDiscarding(w);
    vt::closeAllWindows();
    vt::test::drain();
}

// A pick list that its box's getfocus shows and the pick hides: the pick closes the list for good and the
// keyboard goes on to the control after the box, as Tab from the box would, where the clerk's next keys
// land. Going back to the box would run its getfocus and show the list again. The reports' lists are hidden
// as their box loses the keyboard to the click on the list, before the click picks.
TEST_F(ClerkFocus, APickFromTheListOfABoxClosesItAndTheKeyboardGoesOnPastTheBox) {
    ASSERT_EQ(vt::test::fillPickedFeeStandards(db()), "");
    for (const vt::test::PickListWindow& p : vt::test::pickListWindows()) {
        SCOPED_TRACE(p.window);
        vt::Ref<vt::Window> frame(vt::Open("w_main").get());
        ASSERT_TRUE(frame.isValid());
        vt::test::drain();
        bool ran = false;
        vt::test::whenOpen<vt::Window>(p.window, [&](vt::Window& w) {
            ran = true;
            vt::test::activate(w);
            auto* box = w.control<vt::Control>(p.box);
            auto* list = w.control<vt::DataWindow>(p.list);
            auto* next = w.control<vt::Control>(p.next);
            ASSERT_TRUE(box && list && next);
            vt::test::reach(box);
            vt::test::typeText(p.typed);
            ASSERT_TRUE(list->visible()) << "the box shows its list";
            ASSERT_TRUE(p.doubleClick ? vt::test::doubleClickRow(list, p.row)
                                      : vt::test::clickRow(list, p.row));
            vt::test::drain();
            EXPECT_EQ(box->text(), p.picked);
            EXPECT_FALSE(list->visible()) << "the list opened again";
            QWidget* focus = QApplication::focusWidget();
            EXPECT_TRUE(focus && (focus == next->widget() || next->widget()->isAncestorOf(focus)))
                << focusedName(&w);
            if (p.then == vt::test::PickListWindow::Then::DateTyped) {
                vt::test::typeText(vt::test::kPickedDateDigits);
                auto* date = qobject_cast<QDateTimeEdit*>(QApplication::focusWidget());
                ASSERT_NE(date, nullptr);
                EXPECT_EQ(date->date(), QDate(2026, 3, 15)) << "the digits went elsewhere";
            } else {
                dialogs_->answerMessageBox(1);
                vt::test::pressEnter();
                ASSERT_FALSE(dialogs_->shown().empty()) << "Enter ran no query";
                EXPECT_EQ(vt::test::lastShown(*dialogs_).text, vt::test::kQueryFoundNothing);
            }
            EXPECT_EQ(box->text(), p.picked);
            vt::Close(&w);
        });
        vt::test::triggerMenu(*frame->menu(), p.item);
        vt::test::drain();
        EXPECT_TRUE(ran) << p.window << " did not open";
        vt::closeAllWindows();
        vt::test::drain();
    }
}

}  // namespace
