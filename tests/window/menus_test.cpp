// Menus: inheritance with shift-to-right, items by name, click by shortcut, hidden and disabled items,
// micro-help on the frame, toolbar order, and the item's click reaching its window.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "support.h"

namespace vt::test {
namespace {

// Builds a two-level menu, gives it to a frame window and checks what the Qt side shows and what
// the item handlers log. An ancestor menu adds its items first and the descendant's constructor
// then adds more and extends an inherited click. The fixture opens the frame and empties the event
// log, so a test sees just the entries it causes. Clicks are raised through the QAction, the
// keyboard or a pop-up menu, and all end in the item's "clicked" handlers.
class m_base : public Menu {
  public:
    m_base() {
        setClassName("m_base");
        MenuItem* sys = addItem("m_system", "系统(&S)");
        // The key code is KeyA plus the letter's distance, 16 for Q, and 256 adds Ctrl; the test
        // below expects Ctrl+Q. The text after the tab only names the shortcut.
        sys->addItem("m_exit", "退出(&X)\tCtrl+Q")->setShortcut(KeyA + ('Q' - 'A') + 256);
        sys->item("m_exit")->setToolbarItem("Exit!", "退出", 9);
        MenuItem* help = addItem("m_help", "帮助(&H)");
        // Makes this drop-down stand after those a descendant adds later, although it is created
        // before them.
        help->setShiftToRight(true);
        help->addItem("m_about", "关于")->setToolbarItem("Help!", "", 9);
        // item() is asked on the menu itself and finds the entry inside its drop-down. The handler
        // tests parentWindow() first, as it triggers the event through that pointer.
        item("m_exit")->on("clicked", [this](Args&) {
            log("exit");
            if (parentWindow()) parentWindow()->triggerEvent("ue_exit");
        });
    }
};

class m_main : public m_base {
  public:
    // The ancestor's constructor has already run, so m_exit exists here and its first handler is
    // in place before this class adds another.
    m_main() {
        setClassName("m_main");
        MenuItem* op = addItem("m_operate", "操作(&O)");
        op->addItem("m_new", "新增")->setToolbarItem("New!", "新增", 1);
        op->addItem("m_sep", "-");
        MenuItem* del = op->addItem("m_delete", "删除");
        // The one toolbar entry with a fourth argument, and the one that has a separator in front
        // of it in the toolbar test.
        del->setToolbarItem("DeleteRow!", "删除", 2, 1);
        del->setMicroHelp("删除当前记录");
        op->addItem("m_hidden", "隐藏")->setVisible(false);
        op->addItem("m_off", "禁用")->setEnabled(false);
        addItem("m_report", "统计报表(&T)");
        // The descendant extends an inherited item's click.
        item("m_exit")->on("clicked", [](Args&) { log("exit extended"); });
    }
};

class w_main_frame : public Window {
  public:
    w_main_frame() {
        setClassName("w_main_frame");
        setWindowType(WindowType::MDIHelp);
        setMenu(std::make_unique<m_main>());
        on("ue_exit", [](Args&) { log("window ue_exit"); });
    }
};

class MenusTest : public EventFixture {
  protected:
    void SetUp() override {
        EventFixture::SetUp();
        registerClass<w_main_frame>("w_main_frame");
        w_ = Open("w_main_frame").get();
        ASSERT_NE(w_, nullptr);
        // Cleared after opening, so that anything logged on the way does not end up in a test's
        // expected list.
        eventLog().clear();
    }
    // Set in SetUp; if opening fails, the fatal assertion there keeps the test body from running
    // with a null pointer.
    Window* w_ = nullptr;
};

// The bar and Item[] disagree on purpose: m_help was created second and stays second in items(),
// but is drawn last because it shifts to the right.
TEST_F(MenusTest, InheritedDropDownsShiftRightAfterTheAddedOnes) {
    std::vector<std::string> bar;
    for (QAction* a : w_->widget()->menuBar()->actions()) bar.push_back(a->text().toStdString());
    EXPECT_EQ(bar, (std::vector<std::string>{"系统(&S)", "操作(&O)", "统计报表(&T)", "帮助(&H)"}));
    std::vector<std::string> names;
    for (MenuItem* i : w_->menu()->items()) names.push_back(i->name());
    EXPECT_EQ(names, (std::vector<std::string>{"m_system", "m_help", "m_operate", "m_report"}))
        << "Item[] keeps creation order";
}

TEST_F(MenusTest, ItemsFoundByNameAndHiddenOrDisabledItemsStaySo) {
    Menu* m = w_->menu();
    // Names are matched without regard to case, and an unknown name gives null.
    ASSERT_NE(m->item("M_DELETE"), nullptr);
    EXPECT_EQ(m->item("m_nothing"), nullptr);
    EXPECT_FALSE(m->item("m_hidden")->action()->isVisible());
    EXPECT_FALSE(m->item("m_off")->action()->isEnabled());
    EXPECT_TRUE(m->item("m_sep")->action()->isSeparator());
    EXPECT_EQ(m->item("m_exit")->action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
}

TEST_F(MenusTest, ClickRunsAncestorThenDescendantAndReachesTheWindow) {
    w_->menu()->item("m_exit")->action()->trigger();
    // The handlers run one after another, and the window's event completes inside the first, so
    // its entry comes before the descendant's.
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"exit", "window ue_exit", "exit extended"}));
}

TEST_F(MenusTest, ShortcutTriggersTheItem) {
    // A Qt shortcut of a window works only while that window is active, so the key is sent after
    // the activation has arrived.
    QApplication::setActiveWindow(w_->widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w_->widget()));
    QTest::keyClick(w_->widget(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"exit", "window ue_exit", "exit extended"}));
}

TEST_F(MenusTest, MicroHelpGoesToTheFramesStatusLine) {
    // Emits the action's signal directly, which stands for the pointer resting on the item without
    // having to open the menu.
    emit w_->menu()->item("m_delete")->action()->hovered();
    EXPECT_EQ(w_->microHelp(), "删除当前记录");
    EXPECT_EQ(w_->widget()->statusBar()->currentMessage().toStdString(), "删除当前记录");
}

class w_opened_form : public Window {
  public:
    w_opened_form() {
        setClassName("w_opened_form");
        setWindowType(WindowType::Popup);
        resize(1000, 600);
    }
};

class w_opened_sheet : public Window {
  public:
    w_opened_sheet() {
        setClassName("w_opened_sheet");
        resize(1000, 600);
    }
};

// The micro-help of the item that opened a window speaks of that window: once it closed, the status line
// shows its default text again, whether the window was a pop-up of the frame or one of its sheets.
TEST_F(MenusTest, TheStatusLineForgetsTheMicroHelpOnceTheItemsWindowClosed) {
    registerClass<w_opened_form>("w_opened_form");
    registerClass<w_opened_sheet>("w_opened_sheet");
    MenuItem* del = w_->menu()->item("m_delete");
    bool sheet = false;
    Ref<Window> opened;
    // Attached once, outside the loop, because a further on() adds a handler and would open two
    // windows. It holds references to sheet and opened, so the item must not be clicked after this
    // test ends.
    del->on("clicked", [&](Args&) {
        opened = sheet ? OpenSheet("w_opened_sheet", w_) : Open("w_opened_form", {.parent = w_});
    });
    for (const bool asSheet : {false, true}) {
        SCOPED_TRACE(asSheet ? "sheet" : "pop-up");
        sheet = asSheet;
        // The hover sets the micro-help, as it would before a real click; the text must last while
        // the window is open.
        emit del->action()->hovered();
        del->action()->trigger();
        drain();
        ASSERT_TRUE(opened.isValid());
        EXPECT_EQ(w_->microHelp(), "删除当前记录");
        Close(opened.get());
        drain();
        EXPECT_EQ(w_->microHelp(), "就绪");
        EXPECT_EQ(w_->widget()->statusBar()->currentMessage().toStdString(), "就绪");
    }
}

TEST_F(MenusTest, ToolbarSortedByOrderWithTiesInItemOrder) {
    std::vector<std::string> names;
    for (MenuItem* i : w_->menu()->toolbarItems()) names.push_back(i->name());
    // Sorted by the order numbers 1, 2, 9 and 9; the tie goes to m_exit, which was created before
    // m_about.
    EXPECT_EQ(names, (std::vector<std::string>{"m_new", "m_delete", "m_exit", "m_about"}));
    auto* bar = w_->widget()->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> shown;
    for (QAction* a : bar->actions()) shown.push_back(a->isSeparator() ? "|" : a->text().toStdString());
    EXPECT_EQ(shown, (std::vector<std::string>{"新增", "|", "删除", "退出", "关于"}));
    EXPECT_FALSE(stockIcon("Save!").isNull());
}

TEST_F(MenusTest, PopMenuRaisesTheChosenItemsClicked) {
    // The operate drop-down as a pop-up menu; the user clicks "删除".
    MenuItem* operate = w_->menu()->item("m_operate");
    // Both neighbours log, so a click landing on the wrong entry shows up as "new" and not just as
    // a missing line.
    w_->menu()->item("m_delete")->on("clicked", [](Args&) { log("delete"); });
    w_->menu()->item("m_new")->on("clicked", [](Args&) { log("new"); });
    w_->popMenu(operate, 100, 100);
    QMenu* popup = operate->qmenu();
    // popMenu returns while the menu is still up. The click needs the menu on the screen, with the
    // entry's rectangle laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    QAction* del = w_->menu()->item("m_delete")->action();
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(del).center());
    drain();
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"delete"}));
    EXPECT_FALSE(popup->isVisible());
}

}  // namespace
}  // namespace vt::test
