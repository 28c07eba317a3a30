// The sales ticket query on both back-ends: a ticket's lines by its number, a blank number refused, a
// number without lines, the print of the lines shown under the number in the input, the keys that act as
// the buttons, Up and Down at the ends of the lines, and the grid and buttons following the window's size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "clerk_keys.h"
#include "m_main.h"
#include "preview_stand_in.h"
#include "register_expirywork.h"
#include "report_fixture.h"
#include "w_xsmx_xp.h"

namespace {

struct Preview {
    int opened = 0;
    long rows = -1;
    std::string number;  // t_商品类别
};
Preview g_preview;

class TicketWindow : public vt::test::ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_expirywork();
        vt::test::standInForPreview([](vt::DataWindow& dw) {
            g_preview = {g_preview.opened + 1, dw.rowCount(), dw.describe("t_商品类别.Text")};
        });
        g_preview = {};
        for (const char* line : {"('XP001', 2, '矿泉水', 2, 1.5, 3)", "('XP001', 1, '面包', 1, 4.25, 4.25)",
                                 "('XP001', 3, '毛巾', 1, 12, 12)", "('XP002', 1, '雨伞', 1, 30, 30)"})
            exec(std::string("insert into xs_xiaopiao_mx (xiaopiaohao, hanghao, shangpinmingcheng, shuliang, "
                             "danjia, jine) values ") +
                 line);
        ASSERT_EQ(db().commit(), 0);
    }
    w_xsmx_xp* openWindow() {
        vt::m_main menu;
        for (const vt::MainMenuEntry& e : vt::mainMenuEntries())
            if (e.className == std::string("w_xsmx_xp")) menu.item(std::string(e.item))->click();
        vt::test::drain();
        return vt::openInstance<w_xsmx_xp>("w_xsmx_xp");
    }
    // Raises the window's key event with `code`, past the focused control.
    static void keyEventDirectly(w_xsmx_xp& w, int code) { w.triggerEvent("key", {code, 0}); }
};

TEST_F(TicketWindow, AQueryListsTheTicketsLinesAndRefusesABlankNumber) {
    w_xsmx_xp* w = openWindow();
    ASSERT_NE(w, nullptr) << "reached from the main menu";
    EXPECT_EQ(w->title(), "销售小票查询");
    EXPECT_EQ(w->dw_1->rowCount(), 0) << "nothing is read at open";

    dialogs().answerMessageBox(1);
    vt::test::clickButton(w->cb_1);
    EXPECT_EQ(lastMessage(), "提示|请输入小票号!");
    EXPECT_TRUE(progressTexts().empty());

    // At most 21 letters or digits.
    vt::test::typeOver(w->em_1, "XP-0012345678901234567890");
    EXPECT_EQ(w->em_1->text(), "XP0012345678901234567");
    vt::test::typeOver(w->em_1, "XP001");
    vt::test::clickButton(w->cb_1);
    ASSERT_EQ(w->dw_1->rowCount(), 3);
    EXPECT_EQ(w->dw_1->getItem(1, "shangpinmingcheng").toString(), "面包");
    EXPECT_EQ(progressTexts().back(), "正在检索数据...");
    EXPECT_FALSE(vt::isOpen("w_message"));
    shot(*w, "w_xsmx_xp");

    vt::test::typeOver(w->em_1, "XP999");
    dialogs().answerMessageBox(1);
    vt::test::clickButton(w->cb_1);
    EXPECT_EQ(lastMessage(), "提示信息|无此小票号数据！");
    EXPECT_TRUE(lastMessageAfterProgress());
    EXPECT_EQ(w->dw_1->rowCount(), 0);
}

TEST_F(TicketWindow, PrintHandsTheLinesShownUnderTheNumberInTheInput) {
    w_xsmx_xp* w = openWindow();
    ASSERT_NE(w, nullptr);
    dialogs().answerMessageBox(1);
    vt::test::activate(*w);
    vt::test::press(Qt::Key_F5);
    EXPECT_EQ(lastMessage(), "提示|无打印数据");
    EXPECT_EQ(g_preview.opened, 0);

    vt::test::typeOver(w->em_1, "XP001");
    vt::test::press(Qt::Key_F4);
    ASSERT_EQ(w->dw_1->rowCount(), 3);
    vt::test::typeOver(w->em_1, "XP002");
    for (int i = 0; i < 2; ++i) vt::test::press(Qt::Key_F5);
    EXPECT_EQ(g_preview.opened, 2);
    EXPECT_EQ(g_preview.rows, 3) << "a second print does not repeat the lines";
    EXPECT_EQ(g_preview.number, "XP002");
}

TEST_F(TicketWindow, EnterPressesAButtonTheUpAndDownKeyEventsStopAtTheEndsAndEscCloses) {
    w_xsmx_xp* w = openWindow();
    ASSERT_NE(w, nullptr);
    vt::test::typeOver(w->em_1, "XP001");
    w->cb_1->setFocus();
    vt::test::pressEnter();
    ASSERT_EQ(w->dw_1->rowCount(), 3);
    vt::test::activate(*w);  // the progress window has gone: the desktop gives the form its activation back
    EXPECT_EQ(w->focusedControl(), w->em_1) << "then on like Tab";

    // The arrows go to the window's key event itself: from a button Qt moves the focus on with them, and
    // in the list they move its own current row.
    w->dw_1->setRow(1);
    keyEventDirectly(*w, vt::KeyUpArrow);
    EXPECT_EQ(w->dw_1->getRow(), 1);
    EXPECT_TRUE(w->dw_1->isSelected(1));
    for (int i = 0; i < 3; ++i) keyEventDirectly(*w, vt::KeyDownArrow);
    EXPECT_EQ(w->dw_1->getRow(), 3);
    EXPECT_TRUE(w->dw_1->isSelected(3));
    EXPECT_FALSE(w->dw_1->isSelected(2));

    // The grid grows with the window, the buttons keep to its right edge, the input stays (to the pixel,
    // a few layout units).
    const int gridWidth = w->dw_1->width(), gridHeight = w->dw_1->height(), queryX = w->cb_1->x();
    const int inputX = w->em_1->x();
    w->resize(w->width() + 400, w->height() + 300);
    vt::test::drain();
    EXPECT_NEAR(w->dw_1->width(), gridWidth + 400, 8);
    EXPECT_NEAR(w->dw_1->height(), gridHeight + 300, 8);
    EXPECT_NEAR(w->cb_1->x(), queryX + 400, 8);
    EXPECT_EQ(w->em_1->x(), inputX);
    EXPECT_NEAR(w->p_1->x() + w->p_1->width(), w->width(), 8);

    vt::test::pressEsc();
    vt::test::drain();
    EXPECT_FALSE(vt::isOpen("w_xsmx_xp"));
}

}  // namespace
