// The sheet bases and their menus: the items of m_root and what the acting ones do, the m_work items that
// trigger sheet events by name, the toolbar and menu-bar order, wroot_sheet's open, post-open and F1
// handling, and woot_query's buttons and grid clicks.
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "m_root.h"
#include "m_work.h"
#include "register_loanbook.h"
#include "window/window.h"
#include "window_fixture.h"
#include "woot_query.h"
#include "wroot_sheet.h"

namespace {

// One log for all the test windows, made on first use. Handlers append in the order they run, so a
// comparison with a list checks order and number together; SetUp empties it.
std::vector<std::string>& eventLog() {
    static std::vector<std::string> log;
    return log;
}

// Several rounds, so that an event queued by a handler in one round can still be delivered in the
// next.
void drain() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The list includes open and ue_postopen, so opening a sheet leaves entries too; tests about the
// menu clear the log after the opening.
const char* kSheetEvents[] = {"ue_action_new",
                              "ue_action_openedit",
                              "ue_action_del",
                              "ue_action_save",
                              "ue_action_refresh",
                              "ue_action_newcopy",
                              "ue_action_reselectrow",
                              "ue_action_query",
                              "ue_action_print",
                              "ue_action_rept",
                              "ue_move_first",
                              "ue_move_prior",
                              "ue_move_next",
                              "ue_move_last",
                              "ue_help",
                              "ue_postopen",
                              "open"};

// A record sheet that logs every event the menu can reach; its open changes the title after the base's.
class w_test_sheet : public wroot_sheet {
  public:
    // The constructor of wroot_sheet has run by now, so these handlers are added after its own.
    // The event open gets two here, one that logs and one that sets the title, and both run. Each
    // logging handler keeps its own copy of the event name.
    w_test_sheet() {
        setClassName("w_test_sheet");
        for (const char* e : kSheetEvents)
            on(e, [e = std::string(e)](vt::Args&) { eventLog().push_back(e); });
        on("open", [this](vt::Args&) { setTitle("改过的标题"); });
    }
};

// A query sheet whose query function logs.
class w_test_query : public woot_query {
  public:
    w_test_query() {
        setClassName("w_test_query");
        on("ue_action_query", [](vt::Args&) { eventLog().push_back("ue_action_query"); });
    }
    // Logs the call instead of building a condition, so a button's way to this function can be
    // seen without a database.
    int wf_setwhere() override {
        eventLog().push_back("wf_setwhere");
        return 0;
    }
};

// A sheet without a menu of its own that logs its help event.
class w_plain_sheet : public wroot_sheet {
  public:
    // Comes up without a menu, so no menu shortcut can answer F1 and the sheet's own key handling
    // is tested by itself.
    w_plain_sheet() : wroot_sheet("") {
        setClassName("w_plain_sheet");
        on("ue_help", [](vt::Args&) { eventLog().push_back("ue_help"); });
    }
};

// Takes the place of the about box under the same class name; only the test that clicks the item
// registers it.
class w_about_stub : public vt::Window {
  public:
    w_about_stub() {
        setClassName("w_about");
        setWindowType(vt::WindowType::Popup);
    }
};

class SheetTest : public testing::Test {
  protected:
    void SetUp() override {
        // The registry is emptied first and the program's classes are registered before the test's
        // own, so each test starts from the same set whatever an earlier one added.
        vt::classes().clear();
        register_loanbook();
        vt::registerClass<w_test_sheet>("w_test_sheet");
        vt::registerClass<w_test_query>("w_test_query");
        eventLog().clear();
        dialogs_ = &vt::test::scriptDialogs();
        // F1 handling depends on which keys are held, so the tracking must run before a test sends
        // keys, and no key may count as held from an earlier test.
        vt::startKeyTracking();
        vt::resetKeyState();
    }
    // Windows are closed and their queued events run while the scripted dialogs are still in
    // place, so a message shown on closing cannot wait for a user. The dialogs therefore end last.
    void TearDown() override {
        vt::closeAllWindows();
        drain();
        // The launcher set by a test refers to local variables of that test, which are gone by
        // now.
        m_root::setDesktopLauncher(nullptr);
        vt::resetKeyState();
        vt::test::endDialogs(*dialogs_);
    }
    // Opens the sheet, lets the queued ue_postopen arrive and only then clears the log, so the
    // caller sees nothing but what it causes itself. Callers check the result for null.
    w_test_sheet* openSheet() {
        auto* w = vt::Open("w_test_sheet").as<w_test_sheet>();
        drain();
        eventLog().clear();
        return w;
    }

    vt::ScriptedDialogService* dialogs_ = nullptr;
};

// ---- m_root ----

struct ItemCase {
    const char* name;
    const char* caption;
    // Key code plus modifier, as the captions show: F1 alone is 112, F4 is 371 with Ctrl and 1139
    // with Shift, so Ctrl adds 256 and Shift 1024 to the 115 of F4. 0 means no shortcut.
    int shortcut;
    bool visible;
};

TEST_F(SheetTest, RootMenuItemsCarryTheirCaptionsShortcutsAndVisibility) {
    m_root menu;
    const ItemCase items[] = {
        {"m_system", "&S.系统", 0, true},
        {"m_system_closesheet", "&C.关闭窗口\tCtrl+F4", 371, false},
        {"m_system_closeall", "&A.关闭所有窗口", 0, false},
        {"m_system_printset", "&T.打印机设置", 0, true},
        {"m_system_printscreen", "&R.屏幕打印\tShift+P", 1104, true},
        {"m_window", "&W.窗口", 0, false},
        {"m_window_cascade", "&C.级联排列\tShift+F5", 1140, true},
        {"m_window_vtile", "&V.垂直排列\tShift+F4", 1139, true},
        {"m_help_sys", "&S.系统帮助\tF1", 112, true},
        {"m_help_tutorial", "&T.使用教程", 0, false},
        {"m_help_about", "&A.版权信息", 0, true},
        {"m_help_calc", "&C.计算器\tCtrl+F12", 379, true},
    };
    for (const ItemCase& c : items) {
        SCOPED_TRACE(c.name);
        vt::MenuItem* i = menu.item(c.name);
        // Fatal, because the lines below use the pointer; a misspelt name would otherwise crash
        // the test.
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->text(), c.caption);
        EXPECT_EQ(i->shortcut(), c.shortcut);
        EXPECT_EQ(i->visible(), c.visible);
    }
    std::vector<std::string> top;
    for (vt::MenuItem* i : menu.items()) top.push_back(i->name());
    // The order counts, and m_window is in the list although it is hidden.
    EXPECT_EQ(top, (std::vector<std::string>{"m_system", "m_window", "m_help"}));
    std::vector<std::string> buttons;
    for (vt::MenuItem* i : menu.toolbarItems()) buttons.push_back(i->toolbarItemText());
    // Of all the items of m_root only these two reach the toolbar.
    EXPECT_EQ(buttons, (std::vector<std::string>{"系统帮助", "计算器"}));
}

TEST_F(SheetTest, CalculatorAndTutorialGoToTheDesktopAndNeverShowAMessage) {
    std::vector<m_root::DesktopAction> asked;
    bool available = true;
    // Takes the place of the real start of a program: it notes what was asked for and answers
    // whether that worked. `available` is captured by reference, so the change further down
    // reaches the launcher already set.
    m_root::setDesktopLauncher([&](m_root::DesktopAction a) {
        asked.push_back(a);
        return available;
    });
    m_root menu;
    menu.m_help_calc->click();
    menu.m_help_calc->click();
    menu.m_help_tutorial->click();
    EXPECT_EQ(asked, (std::vector<m_root::DesktopAction>{m_root::DesktopAction::Calculator,
                                                         m_root::DesktopAction::Calculator,
                                                         m_root::DesktopAction::Tutorial}));
    EXPECT_TRUE(dialogs_->shown().empty());

    available = false;
    menu.m_help_calc->click();
    menu.m_help_tutorial->click();
    // Three requests before and two after the switch: a failed start does not keep the menu from
    // asking again.
    EXPECT_EQ(asked.size(), 5u);
    EXPECT_TRUE(dialogs_->shown().empty()) << "a program that cannot start ends the click silently";
}

TEST_F(SheetTest, PrinterSetupAndAboutBoxOpenAndOtherItemsDoNothing) {
    vt::registerClass<w_about_stub>("w_about");
    m_root menu;
    // The answer is queued before the click, since the dialog is answered while the click is still
    // running.
    dialogs_->answerPrintSetup(0);
    menu.m_system_printset->click();
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].kind, vt::ScriptedDialogService::Kind::PrintSetup);
    menu.m_help_about->click();
    EXPECT_TRUE(vt::isOpen("w_about"));
    for (const char* name : {"m_system_closesheet", "m_system_closeall", "m_system_printscreen",
                             "m_system_barset", "m_window_cascade", "m_window_arrangeicons", "m_help_sys"}) {
        menu.item(name)->click();
    }
    // Still 1, the printer setup from above: none of the clicked items has shown a dialog.
    EXPECT_EQ(dialogs_->shown().size(), 1u);
}

// ---- m_work ----

TEST_F(SheetTest, OperationItemsTriggerTheirSheetEventsByName) {
    w_test_sheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    // Taken from im_work, the sheet's typed reference to its menu, so the clicks go through the
    // menu instance that belongs to this sheet.
    m_work* menu = sheet->im_work.get();
    ASSERT_NE(menu, nullptr);
    // Two items, m_operation_rept and m_rept, lead to the same event, so the pairs cannot be
    // turned into a map from event to item.
    const std::vector<std::pair<const char*, const char*>> items = {
        {"m_operation_add", "ue_action_new"},
        {"m_operation_modify", "ue_action_openedit"},
        {"m_operation_del", "ue_action_del"},
        {"m_operation_save", "ue_action_save"},
        {"m_operation_refrash", "ue_action_refresh"},
        {"m_operation_addcopy", "ue_action_newcopy"},
        {"m_operation_reselectrow", "ue_action_reselectrow"},
        {"m_operation_query", "ue_action_query"},
        {"m_operation_print", "ue_action_print"},
        {"m_move_first", "ue_move_first"},
        {"m_move_prior", "ue_move_prior"},
        {"m_move_next", "ue_move_next"},
        {"m_move_last", "ue_move_last"},
        {"m_operation_rept", "ue_action_rept"},
        {"m_rept", "ue_action_rept"},
        {"m_help_sys", "ue_help"}};
    for (const auto& [item, event] : items) {
        SCOPED_TRACE(item);
        // Cleared for each item, so the comparison with a list of one entry catches a wrong event,
        // a missing one and one triggered twice.
        eventLog().clear();
        menu->item(item)->click();
        EXPECT_EQ(eventLog(), std::vector<std::string>{event});
    }
    // Events no sheet declares do nothing; separators and drop-downs neither.
    eventLog().clear();
    for (const char* item : {"m_lsjl", "m_sj", "m_sp1", "m_0", "m_move"}) menu->item(item)->click();
    EXPECT_TRUE(eventLog().empty());
    EXPECT_TRUE(sheet->isOpen());

    // Every item stays enabled.
    for (const char* item : {"m_operation_add", "m_operation_save", "m_move_last", "m_f"}) {
        EXPECT_TRUE(menu->item(item)->enabled()) << item;
    }
    // This item closes the sheet, so it comes last; neither sheet nor menu may be used after it.
    menu->m_f->click();
    drain();
    EXPECT_FALSE(vt::isOpen("w_test_sheet"));
}

TEST_F(SheetTest, ToolbarAndMenuBarComeOutInTheirOrder) {
    m_work menu;
    std::vector<std::string> buttons;
    // toolbarItems gives the buttons in toolbar order, which is not the order of the menu: the two
    // buttons taken from m_root stand just before the last one.
    for (vt::MenuItem* i : menu.toolbarItems()) buttons.push_back(i->toolbarItemText());
    EXPECT_EQ(buttons, (std::vector<std::string>{"增加", "修改", "删除", "存盘", "刷新", "拷加", "取消操作",
                                                 "模糊查询", "数据打印", "移动到记录首", "上一记录",
                                                 "下一记录", "移动到记录尾", "系统帮助", "计算器", "返回"}));
    std::vector<std::string> bar;
    for (vt::MenuItem* i : menu.displayOrder()) {
        // Hidden items keep their place in displayOrder, so they are left out here to get what a
        // user sees in the bar.
        if (i->visible()) bar.push_back(i->name());
    }
    EXPECT_EQ(bar, (std::vector<std::string>{"m_system", "m_0", "m_rept", "m_help"}));
    EXPECT_EQ(menu.m_help_sys->tag(), "系统帮助信息");
    EXPECT_EQ(menu.m_rept->tag(), "07");
    // The same Ctrl+F4 that m_root gives its hidden m_system_closesheet; here it belongs to the
    // item that closes the sheet.
    EXPECT_EQ(menu.m_f->shortcut(), 371);
}

// ---- wroot_sheet ----

TEST_F(SheetTest, OpeningKeepsTheDesignedTitleInTheTagAndPostsPostOpen) {
    // Opened directly and not through openSheet, which would run the queue and clear the log that
    // this test looks at.
    auto* sheet = vt::Open("w_test_sheet").as<w_test_sheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(eventLog(), std::vector<std::string>{"open"}) << "ue_postopen is queued, not run at once";
    drain();
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"open", "ue_postopen"}));
    // The tag holds the title as it was when the base's open handler ran. The handler of
    // w_test_sheet changes the title afterwards, so the two differ from here on.
    EXPECT_EQ(sheet->tag(), "vevi");
    EXPECT_EQ(sheet->title(), "改过的标题");
    EXPECT_EQ(sheet->im_work.get(), sheet->menu());
    EXPECT_NE(sheet->menu(), nullptr);
    // The one control is st_ggggg, which every sheet carries and which stays hidden.
    EXPECT_EQ(sheet->controls().size(), 1u);
    EXPECT_FALSE(sheet->st_ggggg->visible());
    sheet->wf_setmenuenable(sheet->menu(), "op1");
    // The same function reached by its name: it must be found that way and gives back a null
    // value.
    EXPECT_TRUE(sheet->callFunction("wf_setmenuenable", {sheet->menu(), "op1"}).isNull());
}

// While F1 is down every key press raises help, a repeat of F1 and any other key alike: three
// presses give three events. After F1 is released the same A raises none, which shows that the
// held state is dropped.
TEST_F(SheetTest, F1HeldRaisesHelpOnEveryKeyDown) {
    vt::registerClass<w_plain_sheet>("w_plain_sheet");
    auto* sheet = vt::Open("w_plain_sheet").as<w_plain_sheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->menu(), nullptr);
    drain();
    eventLog().clear();
    QWidget* w = sheet->widget();
    QTest::keyPress(w, Qt::Key_F1);
    QTest::keyPress(w, Qt::Key_F1);  // auto-repeat
    QTest::keyPress(w, Qt::Key_A);   // another key while F1 is held
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"ue_help", "ue_help", "ue_help"}));
    QTest::keyRelease(w, Qt::Key_A);
    QTest::keyRelease(w, Qt::Key_F1);
    eventLog().clear();
    QTest::keyPress(w, Qt::Key_A);
    QTest::keyRelease(w, Qt::Key_A);
    EXPECT_TRUE(eventLog().empty());
}

// With the menu there are two ways to answer F1, the shortcut of m_help_sys and the sheet's own
// key handling. One press must still give one event.
TEST_F(SheetTest, F1OnASheetWithTheMenuRaisesHelpOncePerPress) {
    w_test_sheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->widget()->activateWindow();
    // Qt delivers shortcuts to the active window only, so the key has to wait for the activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet->widget()));
    eventLog().clear();
    QTest::keyClick(sheet->widget(), Qt::Key_F1);
    EXPECT_EQ(eventLog(), std::vector<std::string>{"ue_help"});
}

// ---- woot_query ----

const char* kQueryGrid = R"(release 6; datawindow(units=0 color=16777215 processing=1)
header(height=80) detail(height=80) summary(height=0) footer(height=0)
table(column=(type=char(10) name=c1 dbname="c1") column=(type=long name=c2 dbname="c2"))
text(band=header name=c1_t text="一" x="0" y="8" width="400" height="64")
column(band=detail id=1 name=c1 tabsequence=10 x="0" y="8" width="400" height="64")
column(band=detail id=2 name=c2 tabsequence=20 x="400" y="8" width="400" height="64")
)";

TEST_F(SheetTest, QuerySheetCarriesNoMenuAndItsButtonsDoTheirPart) {
    auto* q = vt::Open("w_test_query").as<w_test_query>();
    ASSERT_NE(q, nullptr);
    drain();
    eventLog().clear();
    EXPECT_EQ(q->menu(), nullptr);
    EXPECT_FALSE(q->im_work.isValid());
    std::vector<std::string> names;
    for (vt::Control* c : q->controls()) names.push_back(c->name());
    // The controls come in creation order, with the base's st_ggggg first. The tab order checked
    // next is a different one.
    EXPECT_EQ(names,
              (std::vector<std::string>{"st_ggggg", "pb_2", "pb_5", "pb_4", "pb_1", "dw_1", "pb_6", "pb_3"}));
    EXPECT_FALSE(q->pb_4->visible());
    // Tab runs by the sheet's tab orders: the grid first, then query, exit, print, and the two at 50 in
    // creation order; the hidden button is passed over.
    q->dw_1->setFocus();
    std::vector<std::string> chain;
    // Six steps make the full round: five visible buttons and then back to the grid where the
    // focus started.
    for (int i = 0; i < 6; ++i) {
        q->focusNext();
        vt::Control* c = q->focusedControl();
        chain.push_back(c ? c->name() : "?");
    }
    EXPECT_EQ(chain, (std::vector<std::string>{"pb_1", "pb_5", "pb_2", "pb_6", "pb_3", "dw_1"}));
    ASSERT_TRUE(q->ipfc_sort);
    ASSERT_TRUE(q->inv_dw);
    EXPECT_TRUE(q->inv_dw->ib_needpreview);

    vt::test::clickButton(q->pb_1);
    vt::test::clickButton(q->pb_3);
    vt::test::clickButton(q->pb_2);  // empty grid: nothing
    vt::test::clickButton(q->pb_6);
    // Four clicks leave two entries; the buttons that need rows find an empty grid and add
    // nothing.
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"wf_setwhere", "ue_action_query"}));
    EXPECT_EQ(q->wf_getbz(), "");

    // The exit button closes the sheet, so it is pressed last and q is not used after it.
    vt::test::clickButton(q->pb_5);
    drain();
    EXPECT_FALSE(vt::isOpen("w_test_query"));
}

TEST_F(SheetTest, QueryGridClickedEventSortsOnHeadersAndMovesTheRowOnColumns) {
    auto* q = vt::Open("w_test_query").as<w_test_query>();
    ASSERT_NE(q, nullptr);
    vt::DataWindow* dw = q->dw_1;
    std::string error;
    ASSERT_EQ(dw->create(kQueryGrid, &error), 1) << error;
    // insertRow(0) appends and answers the new row's number, so the rows stand as c, a, b, an
    // order that neither sort direction would give.
    for (const char* v : {"c", "a", "b"}) dw->setItem(dw->insertRow(0), "c1", v);
    // Starts on row 1, so that the move to row 3 can be seen.
    dw->setRow(1);

    // A column of row 3: the row becomes current, no sort.
    EXPECT_EQ(dw->triggerEvent("clicked", {10, 10, 3, dw->dwObject("c1")}).toInt64(), 1);
    EXPECT_EQ(dw->getRow(), 3);
    EXPECT_EQ(q->ipfc_sort->is_sortstring, "");
    // The header text: sorted through the sort service; the current row is left alone.
    EXPECT_TRUE(dw->triggerEvent("clicked", {10, 10, 0, dw->dwObject("c1_t")}).isNull());
    EXPECT_EQ(q->ipfc_sort->is_sortstring, "c1 A");
    // Ascending order turns c, a, b into a, b, c.
    EXPECT_EQ(dw->getItem(1, "c1").toString(), "a");
    EXPECT_EQ(dw->getItem(3, "c1").toString(), "c");

    // The same by the mouse: a click on the header text toggles the order.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(q->widget()));
    // Goes through the canvas, so finding the object under the pointer is tested as well. The
    // point lies on the header text of c1, and as c1 is already sorted ascending the click turns
    // the order round, which puts c first.
    QTest::mouseClick(dw->canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_EQ(q->ipfc_sort->is_sortstring, "c1 D");
    EXPECT_EQ(dw->getItem(1, "c1").toString(), "c");

    // A retrieve starts with the filter cleared.
    ASSERT_EQ(dw->setFilter("c1 = 'a'"), 1);
    dw->triggerEvent("retrievestart");
    EXPECT_EQ(dw->describe("DataWindow.Table.Filter"), "?");
}

}  // namespace
