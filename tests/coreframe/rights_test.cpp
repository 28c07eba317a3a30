// The tick tree, the rights window and the menu rights applied at log-in, on both back-ends: ticks spread
// one level, a save replaces an account's whole set in one transaction, the administrator's rights stay
// as they are, and a signed-in operator's main menu shows what his stored rights allow.
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include "clerk_keys.h"
#include "coreframe_users.h"
#include "u_tv.h"
#include "users_support.h"
#include "w_user_manage_qx.h"
#include "window/graphics.h"

namespace {

using users_test::Fixture;

// A small main menu in place of the host's: two levels below a drop-down, and a separator.
class m_main : public vt::Menu {
  public:
    // Items are added in the same pre-order the tree numbers them in: m_file becomes handle 2,
    // m_open 3, and so on to m_about at 9. Adding or moving an item here shifts the handles in the
    // enum below and the count of 8 stored rows that the save tests expect.
    m_main() {
        setClassName("m_main");
        vt::MenuItem* file = addItem("m_file", "文件(&F)");
        file->addItem("m_open", "打开\tCtrl+O");
        // The separator is an item like the others: it gets a handle (kSep), a state picture and a
        // stored row of its own.
        file->addItem("m_sep", "-");
        vt::MenuItem* sub = file->addItem("m_sub", "子菜单");
        sub->addItem("m_leaf1", "叶一");
        sub->addItem("m_leaf2", "叶二");
        addItem("m_help", "帮助")->addItem("m_about", "关于");
    }
};

// Handles of the tree built from that menu, in pre-order after the root (1).
enum : long { kFile = 2, kOpen, kSep, kSub, kLeaf1, kLeaf2, kHelp, kAbout };

// A bare window around one tree, so that the tree's own functions can be tested without a menu,
// accounts or a database.
class TreeHolder : public vt::Window {
  public:
    u_tv* tv;
    TreeHolder() {
        setClassName("w_tree_holder");
        resize(1600, 1200);
        tv = add<u_tv>("tv", {0, 0, 1500, 1100});
    }
};

// Items are built by hand here, so each test picks its own handles and starting states.
class TickTree : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        vt::registerClass<TreeHolder>("w_tree_holder");
        w = vt::Open("w_tree_holder").as<TreeHolder>();
        ASSERT_NE(w, nullptr);
        tv = w->tv;
    }
    // Appends an item under `parent` (0 makes a root item) and returns its handle. `state` is the
    // picture index: 0 for none, 1 unticked, 2 ticked, 3 a radio item not chosen, 4 a chosen one.
    // The data gets a "d_" prefix so that a result can be told to come from the data and not from
    // the label.
    long add(long parent, const char* label, int state) {
        vt::TreeView::Item item;
        item.label = label;
        item.data = vt::Value(std::string("d_") + label);
        item.statePictureIndex = state;
        return tv->insertItemLast(parent, item);
    }
    // Reads the item afresh on each call, so the value is the tree's current one and not the one
    // passed to add().
    int state(long h) {
        vt::TreeView::Item item;
        tv->getItem(h, item);
        return item.statePictureIndex;
    }
    TreeHolder* w = nullptr;
    u_tv* tv = nullptr;
};

// of_selectitem returns 1 only when the picture really changes. The cases run on one tree and lean
// on each other: box goes 1 to 2, stays 2, goes back to 1 and stays 1, so their order matters.
TEST_F(TickTree, SelectItemChangesOnlyItemsWithAState) {
    const long root = add(0, "root", 0);
    const long box = add(root, "box", 1);
    const long bare = add(root, "bare", 0);
    struct Case {
        const char* name;
        long handle;
        bool tick;
        int result;
        int after;
    };
    for (const Case& c : {Case{"tick a box", box, true, 1, 2}, Case{"tick it again", box, true, 0, 2},
                          Case{"untick it", box, false, 1, 1}, Case{"untick it again", box, false, 0, 1},
                          Case{"no state picture", bare, true, 0, 0}}) {
        EXPECT_EQ(tv->of_selectitem(c.handle, c.tick), c.result) << c.name;
        EXPECT_EQ(state(c.handle), c.after) << c.name;
    }
    // Zero and negative handles name no item; the call answers 0, as it does for an item that
    // needs no change.
    EXPECT_EQ(tv->of_selectitem(0, true), 0);
    EXPECT_EQ(tv->of_selectitem(-3, true), 0);
}

// Siblings are the items under the same parent: choosing b moves it from 3 to 4 and drops a and c
// from 4 to 3, while the chosen item under the second root keeps its 4.
TEST_F(TickTree, ChoosingARadioItemUnchoosesItsSiblingsOnly) {
    const long root = add(0, "root", 0);
    // Both a and c start as chosen, a state that clicks alone would not produce, so the test shows
    // that every chosen sibling is cleared and not just the first one found.
    const long a = add(root, "a", 4);
    const long b = add(root, "b", 3);
    const long c = add(root, "c", 4);
    // The inner call adds a second root item, and the handle it returns becomes the parent of
    // "other".
    const long other = add(add(0, "root2", 0), "other", 4);
    EXPECT_EQ(tv->of_selectitem(b, true), 1);
    EXPECT_EQ(state(a), 3);
    EXPECT_EQ(state(b), 4);
    EXPECT_EQ(state(c), 3);
    EXPECT_EQ(state(other), 4);
    EXPECT_EQ(tv->of_selectitem(b, false), 0) << "a chosen radio item is not unchosen by itself";
    EXPECT_EQ(state(b), 4);
}

// The bulk functions reach the children of the root items, never deeper; lists are appended to.
TEST_F(TickTree, BulkFunctionsReachTwoLevels) {
    // The list starts with an entry of its own: it must still be there, in front, after the calls
    // that append to it.
    std::vector<std::string> labels{"kept"};
    EXPECT_EQ(tv->of_getselecteditems(labels), 0) << "empty tree";
    EXPECT_EQ(tv->of_deselectall(), 0);
    const long root = add(0, "root", 1);
    const long child = add(root, "child", 2);
    const long grand = add(child, "grand", 2);
    const long sibling = add(root, "sibling", 1);
    // Only "child" qualifies: "sibling" is on the right level but unticked, and "grand" is ticked
    // but one level too deep.
    EXPECT_EQ(tv->of_getselecteditems(labels), 1);
    EXPECT_EQ(labels, (std::vector<std::string>{"kept", "child"}));
    std::vector<long> handles;
    // The type of the list selects what is collected under the given parent: handles here, the
    // items' data further down.
    tv->of_getselecteditems(root, handles);
    EXPECT_EQ(handles, (std::vector<long>{child}));
    // "child" is ticked already, so the change comes from "sibling" alone, which goes from 1 to 2.
    EXPECT_EQ(tv->of_selectall(), 1);
    EXPECT_EQ(state(sibling), 2);
    EXPECT_EQ(state(root), 1) << "root items are never touched";
    // Both children of the root go back to 1; "grand" keeps its 2 because the function does not go
    // down to it.
    EXPECT_EQ(tv->of_deselectall(), 1);
    EXPECT_EQ(state(child), 1);
    EXPECT_EQ(state(grand), 2);
    std::vector<vt::Value> data;
    // After the bulk unticking this is the only ticked child, so exactly one data value can come
    // back.
    tv->of_selectitem(sibling, true);
    tv->of_getselecteditems(root, data);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].toString(), "d_sibling");
}

// Only a click on the state picture toggles; while it is pressed the highlight stays where it was.
TEST_F(TickTree, ClickTogglesOnlyOnTheStatePictureAndTheClickedEventWithoutAnItemDoesNothing) {
    const long root = add(0, "root", 0);
    const long a = add(root, "a", 1);
    const long b = add(root, "b", 1);
    auto* tree = qobject_cast<QTreeWidget*>(tv->widget());
    ASSERT_NE(tree, nullptr);
    tree->expandAll();
    // Lets the expanded tree settle before item positions are measured; the click points below are
    // worked out from them.
    vt::test::drain();
    tv->selectItem(a);
    QTreeWidgetItem* itemB = tree->topLevelItem(0)->child(1);
    const QRect r = tree->visualItemRect(itemB);
    // The item's rectangle starts with the state picture, so 4 pixels in is on the picture and 60
    // pixels in is past it, on the label.
    const QPoint onPicture(r.left() + 4, r.center().y());
    const QPoint onLabel(r.left() + 60, r.center().y());

    QTest::mouseMove(tree->viewport(), onLabel);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, onLabel);
    EXPECT_FALSE(tv->ib_stateclick);
    EXPECT_EQ(state(b), 1);
    EXPECT_EQ(tv->findItem(vt::TreeView::Navigation::CurrentTreeItem, 0), b)
        << "the label moves the highlight";

    // The click on the label left the highlight on b. It has to be moved back to a first, or the
    // last check could not tell a highlight that stayed from one that followed the click.
    tv->selectItem(a);
    QTest::mouseMove(tree->viewport(), onPicture);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, onPicture);
    EXPECT_TRUE(tv->ib_stateclick);
    EXPECT_EQ(state(b), 2);
    EXPECT_EQ(tv->findItem(vt::TreeView::Navigation::CurrentTreeItem, 0), a) << "the highlight stays";
    // Handle 0 stands for a click that hit no item.
    EXPECT_EQ(tv->triggerEvent("clicked", {0}).toInt64(), 0) << "no item: nothing changes";
}

// Opens the real rights window over m_main. The account "temp" has stored rows, while "clerk" has
// no menu row unless a test adds some.
class RightsWindow : public Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the inserts would run on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure()) return;
        exec(
            "insert into t_popedom (u_id, menu_name, item_name, item_text, abled) "
            "values ('temp', 'm_main', 'm_open', '打开', '1')");
        // A right for an item the menu does not have. Saving the account must drop it, which shows
        // that the old set is deleted and not merely updated item by item.
        exec(
            "insert into t_popedom (u_id, menu_name, item_name, item_text, abled) "
            "values ('temp', 'm_main', 'm_gone', '旧', '1')");
        exec("insert into tsqx (yhbh, xm, qx) values ('clerk', '审核', '1')");
        // Committed so that the rows outlast any rollback made while a test runs.
        ASSERT_EQ(db().commit(), 0);
        vt::registerClass<m_main>("m_main");
        vt::startKeyTracking();
    }
    void TearDown() override {
        // Key state outlives a single test, so it is cleared here; a Ctrl still marked as held
        // would change what the next test's clicks do.
        vt::resetKeyState();
        Fixture::TearDown();
    }
    static int state(w_user_manage_qx& w, long h) {
        vt::TreeView::Item item;
        w.tv_1->getItem(h, item);
        return item.statePictureIndex;
    }
    // Picks the account by clicking its grid row, as a user would, so the window's own row
    // handling loads the rights. Rows count from 1. An id that is not listed is recorded as a
    // failure, but the test goes on with the account chosen before.
    static void choose(w_user_manage_qx& w, const char* id) {
        for (long r = 1; r <= w.dw_1->rowCount(); ++r) {
            if (w.dw_1->getItem(r, "u_id").toString() != id) continue;
            vt::test::clickRow(w.dw_1, r);
            return;
        }
        ADD_FAILURE() << id << " is not listed";
    }
    enum class Place { Picture, Label, Branch };
    // Clicks item `h` with the mouse: on its state picture, on its label, or on the mark that opens and
    // closes its branch; `held`: the modifier keys held down with the click, as the click tells them.
    static void clickItem(w_user_manage_qx& w, long h, Place place, Qt::KeyboardModifiers held = {}) {
        auto* tree = qobject_cast<QTreeWidget*>(w.tv_1->widget());
        // Qt's items do not carry the tree's handles, so each item's position is looked up through
        // itemAt until the handle matches.
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QRect r = tree->visualItemRect(*it);
            // An item inside a closed branch has an empty rectangle and cannot be clicked. Its
            // branches must be opened first, or the helper ends in the failure below.
            if (r.isEmpty()) continue;
            // The rectangle is relative to the viewport, but itemAt counts from the control's
            // corner and in units, so the point is mapped to the tree and then converted from
            // pixels. The click itself is sent to the viewport and uses the unmapped point.
            const QPoint centre = tree->viewport()->mapTo(tree, r.center());
            if (w.tv_1->itemAt(vt::pixelsToUnitsX(centre.x()), vt::pixelsToUnitsY(centre.y())) != h) continue;
            // The branch mark sits in the indentation column just left of the item, so half an
            // indentation back from the item's left edge hits its middle.
            const int x = place == Place::Picture ? r.left() + 4
                          : place == Place::Label ? r.left() + 60
                                                  : r.left() - tree->indentation() / 2;
            const QPoint at(x, r.center().y());
            QTest::mouseMove(tree->viewport(), at);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, held, at);
            vt::test::drain();
            return;
        }
        ADD_FAILURE() << "item " << h << " is not in view";
    }
    // A click on an item's state picture, Ctrl held down or not.
    static void tick(w_user_manage_qx& w, long h, bool ctrl = false) {
        // Ctrl is given in two ways: as a key press, for code that asks the tracked key state, and
        // as a modifier on the click itself. The release afterwards keeps the next plain tick from
        // counting as a Ctrl click.
        auto* tree = qobject_cast<QTreeWidget*>(w.tv_1->widget());
        if (ctrl) QTest::keyPress(tree, Qt::Key_Control);
        clickItem(w, h, Place::Picture, ctrl ? Qt::ControlModifier : Qt::NoModifier);
        if (ctrl) QTest::keyRelease(tree, Qt::Key_Control);
    }
    long stored(const std::string& where) { return committedCount(where); }
};

TEST_F(RightsWindow, BuildsTheWholeMenuAndListsOnlyGrantableAccounts) {
    inModal<w_user_manage_qx>("w_user_manage_qx", [&](w_user_manage_qx& w) {
        std::vector<std::string> labels, data;
        vt::TreeView::Item item;
        // Handles run from 1 without gaps, so the walk ends at the first one that getItem does not
        // know.
        for (long h = 1; w.tv_1->getItem(h, item) == 1; ++h) {
            labels.push_back(item.label);
            data.push_back(item.data.toString());
        }
        EXPECT_EQ(labels, (std::vector<std::string>{"主菜单", "文件(&F)", "打开\tCtrl+O", "-", "子菜单",
                                                    "叶一", "叶二", "帮助", "关于"}));
        EXPECT_EQ(data.front(), "m_main");
        // The vector counts from 0 and the handles from 1: kLeaf2 is 7, its data is at index 6.
        EXPECT_EQ(data[kLeaf2 - 1], "m_leaf2");
        EXPECT_EQ(w.tv_1->findItem(vt::TreeView::Navigation::Parent, kLeaf1), kSub);
        EXPECT_EQ(state(w, 1), 0);
        std::vector<std::string> ids;
        for (long r = 1; r <= w.dw_1->rowCount(); ++r) ids.push_back(w.dw_1->getItem(r, "u_id").toString());
        EXPECT_EQ(ids, (std::vector<std::string>{"admin", "clerk", "temp"}));
        // The window opens with the first listed account already chosen.
        EXPECT_EQ(w.iv_uid, "admin");
        EXPECT_FALSE(w.tv_1->enabled()) << "the administrator's tree cannot be clicked";
        // The call reports success, yet the highlight must not come to rest on the root.
        EXPECT_EQ(w.tv_1->selectItem(1), 1);
        EXPECT_NE(w.tv_1->findItem(vt::TreeView::Navigation::CurrentTreeItem, 0), 1)
            << "root never highlighted";
    });
}

TEST_F(RightsWindow, ChoosingAnAccountShowsItsStoredRights) {
    inModal<w_user_manage_qx>("w_user_manage_qx", [&](w_user_manage_qx& w) {
        choose(w, "temp");
        w.tv_1->expandItem(1);
        w.tv_1->expandItem(kFile);
        w.tv_1->expandItem(kSub);
        w.tv_1->expandItem(kHelp);
        screenshot(w);
        EXPECT_TRUE(w.tv_1->enabled());
        // Ticked is what the account can use: every item but the one stored as refused.
        for (long h = kFile; h <= kAbout; ++h) EXPECT_EQ(state(w, h), h == kAbout ? 1 : 2) << h;
        // The same stored rows are now applied to a fresh menu, as at log-in. Each tick in the
        // window must agree with the enabled state there, so that the window cannot promise
        // something other than what the operator gets.
        vt::signIn({"temp", "赵六", ""});
        m_main menu;
        users_apply_login_rights(&menu);
        vt::TreeView::Item item;
        for (long h = kFile; h <= kAbout; ++h) {
            w.tv_1->getItem(h, item);
            // The tree item's data is the menu item's name, which links the two.
            EXPECT_EQ(state(w, h) == 2, menu.item(item.data.toString())->enabled()) << item.data.toString();
        }
        EXPECT_TRUE(w.cbx_1->checked());
        EXPECT_FALSE(w.cbx_2->checked());
        // An account without a stored row holds every item.
        choose(w, "clerk");
        for (long h = kFile; h <= kAbout; ++h) EXPECT_EQ(state(w, h), 2) << h;
        EXPECT_FALSE(w.cbx_1->checked());
        EXPECT_TRUE(w.cbx_2->checked());
    });
}

// Choosing an account reads its rights without ending another window's unit of work.
TEST_F(RightsWindow, ChoosingAnAccountLeavesOtherWindowsWorkAlone) {
    inModal<w_user_manage_qx>("w_user_manage_qx", [&](w_user_manage_qx& w) {
        leavePendingWork();
        // One account with stored rows and one without, so both ways of filling the tree run while
        // the other window's work is pending.
        choose(w, "temp");
        choose(w, "clerk");
        expectPendingWorkHeld("choosing an account");
    });
}

TEST_F(RightsWindow, TicksSpreadOneLevelAndAClickOffThePictureChangesNothing) {
    // The clerk starts with every item refused.
    for (const char* item : {"m_file", "m_open", "m_sep", "m_sub", "m_leaf1", "m_leaf2", "m_help", "m_about"})
        exec(std::string(
                 "insert into t_popedom (u_id, menu_name, item_name, item_text, abled) values ('clerk', "
                 "'m_main', '") +
             item + "', '', '0')");
    // Eight refused rows, one for each item below the root, so every tick seen later comes from a
    // click.
    ASSERT_EQ(db().commit(), 0);
    inModal<w_user_manage_qx>("w_user_manage_qx", [&](w_user_manage_qx& w) {
        choose(w, "clerk");
        // The outer branch has to come first: kSub is not in view until kFile is open.
        for (const long branch : {kFile, kSub}) clickItem(w, branch, Place::Branch);  // the clerk opens them
        tick(w, kLeaf1);
        EXPECT_EQ(state(w, kLeaf1), 2);
        EXPECT_EQ(state(w, kSub), 2) << "the parent";
        EXPECT_EQ(state(w, kFile), 1) << "not the grandparent";
        // Now both leaves are ticked, so unticking kLeaf1 leaves one and kSub stays ticked; only
        // unticking kLeaf2 as well clears it.
        tick(w, kLeaf2);
        tick(w, kLeaf1);
        EXPECT_EQ(state(w, kLeaf1), 1);
        EXPECT_EQ(state(w, kSub), 2) << "a sibling is still ticked";
        tick(w, kLeaf2);
        EXPECT_EQ(state(w, kSub), 1) << "the last ticked child was unticked";

        // kFile and its three children are all unticked at this point, so the ticks checked below
        // come from this one click.
        tick(w, kFile, true);
        EXPECT_EQ(state(w, kOpen), 2);
        EXPECT_EQ(state(w, kSep), 2);
        EXPECT_EQ(state(w, kSub), 2);
        EXPECT_EQ(state(w, kLeaf1), 1) << "Ctrl reaches the children only";
        EXPECT_EQ(state(w, 1), 0) << "the root never changes";
        // This unticks kFile again, leaving an unticked parent over ticked children, which is a
        // state the window allows.
        tick(w, kFile);
        EXPECT_EQ(state(w, kOpen), 2) << "without Ctrl the children keep their ticks";
        // The first click ticks kAbout and with it kHelp; the second unticks both.
        tick(w, kAbout);
        tick(w, kAbout);
        EXPECT_EQ(state(w, kHelp), 1) << "a menu-bar item is unticked with its last child";
        clickItem(w, kAbout, Place::Label);
        EXPECT_EQ(state(w, kAbout), 1) << "a click on the label changes nothing";
    });
}

TEST_F(RightsWindow, SaveReplacesTheWholeSetOfTheAccount) {
    inModal<w_user_manage_qx>("w_user_manage_qx", [&](w_user_manage_qx& w) {
        choose(w, "temp");
        // of_selectitem sets single items without the spreading that a click does, so exactly two
        // rights change: one is granted and one taken away.
        w.tv_1->of_selectitem(kAbout, true);
        w.tv_1->of_selectitem(kLeaf2, false);
        w.cbx_3->setChecked(true);
        // The second save meets the rows written by the first, and the counts below must be the
        // same as after a single save.
        for (int i = 0; i < 2; ++i) {
            dialogs_->answerMessageBox(1);
            w.triggerEvent("ue_save");
            EXPECT_EQ(lastShown().text, "用户权限更新成功!");
        }
    });
    // One row for each item below the root. All but m_leaf2 are allowed, which makes 7 of 8.
    EXPECT_EQ(stored("t_popedom where u_id = 'temp'"), 8);
    EXPECT_EQ(stored("t_popedom where u_id = 'temp' and abled = '1'"), 7);
    EXPECT_EQ(stored("t_popedom where u_id = 'temp' and item_name = 'm_about' and abled = '1'"), 1);
    EXPECT_EQ(stored("t_popedom where u_id = 'temp' and item_name = 'm_leaf2' and abled = '0'"), 1);
    EXPECT_EQ(stored("t_popedom where item_name = 'm_gone'"), 0);
    EXPECT_EQ(stored("t_popedom where u_id = 'temp' and item_name = 'm_sep' and item_text = '-'"), 1);
    EXPECT_EQ(stored("tsqx where yhbh = 'temp'"), 4);
    // The box ticked from the stored row and the one ticked above; the other two are stored as
    // "0".
    EXPECT_EQ(stored("tsqx where yhbh = 'temp' and qx = '1'"), 2);
}

// "[F1]保存" stores the menu rights alone; neither save touches the administrator.
TEST_F(RightsWindow, MenuOnlySaveAndTheAdministrator) {
    inModal<w_user_manage_qx>("w_user_manage_qx", [&](w_user_manage_qx& w) {
        for (int i = 0; i < 2; ++i) {
            dialogs_->answerMessageBox(1);
            if (i == 0)
                w.triggerEvent("ue_save");
            else
                vt::test::clickButton(w.cb_1);
            EXPECT_EQ(lastShown().text, "不能修改管理员权限！");
        }
        choose(w, "temp");
        // Ticked but not saved: this button leaves tsqx alone, so the count for temp stays at 1
        // below.
        w.cbx_2->setChecked(true);
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w.cb_1);
        EXPECT_EQ(lastShown().text, "用户权限更新成功!");
    });
    EXPECT_EQ(stored("t_popedom where u_id = 'admin'"), 0);
    EXPECT_EQ(stored("t_popedom where u_id = 'temp'"), 8);
    EXPECT_EQ(stored("tsqx where yhbh = 'temp'"), 1) << "the function rights keep their old rows";
}

TEST_F(RightsWindow, AFailedSaveKeepsThePreviousRights) {
    exec("drop table tsqx");
    // The rebuilt table accepts "1" but refuses "0", so a save fails on the function rights while
    // the menu rights alone would have gone through. Dropping the old table also lost its rows,
    // hence the insert that follows.
    exec(
        "create table tsqx (yhbh varchar(10) not null, xm varchar(10) not null, qx char(1) null "
        "check (qx <> '0'), primary key (yhbh, xm))");
    exec("insert into tsqx (yhbh, xm, qx) values ('temp', '保存', '1')");
    ASSERT_EQ(db().commit(), 0);
    inModal<w_user_manage_qx>("w_user_manage_qx", [&](w_user_manage_qx& w) {
        choose(w, "temp");
        dialogs_->answerMessageBox(1);
        w.triggerEvent("ue_save");  // the unticked boxes store "0", which the table refuses
        EXPECT_EQ(lastShown().title, "错误");
        EXPECT_EQ(lastShown().text, "数据库错误,不能存盘!");
        EXPECT_EQ(lastShown().icon, vt::MsgIcon::Exclamation);
    });
    // The three rows from before the save, m_gone among them. A menu part that had been kept
    // despite the failure would show 8.
    EXPECT_EQ(stored("t_popedom where u_id = 'temp'"), 3);
    EXPECT_EQ(stored("tsqx where yhbh = 'temp'"), 1);
}

class LoginMenuRights : public Fixture {};

// Only an item whose row says "0" is disabled; items without a row, and the administrator, keep theirs.
TEST_F(LoginMenuRights, StoredRightsDisableTheRefusedItems) {
    exec(
        "insert into t_popedom (u_id, menu_name, item_name, item_text, abled) "
        "values ('temp', 'm_main', 'm_open', '打开', '1')");
    ASSERT_EQ(db().commit(), 0);
    vt::signIn({"temp", "赵六", ""});
    m_main menu;
    // Switched off beforehand to show that a row with "1" actively enables its item and does not
    // just leave it as it was.
    menu.item("m_open")->setEnabled(false);
    users_apply_login_rights(&menu);
    EXPECT_FALSE(menu.item("m_about")->enabled());
    EXPECT_TRUE(menu.item("m_open")->enabled());
    EXPECT_TRUE(menu.item("m_help")->enabled()) << "no row: unchanged";

    // A refusing row for the administrator, which must have no effect when he signs in.
    exec(
        "insert into t_popedom (u_id, menu_name, item_name, item_text, abled) "
        "values ('admin', 'm_main', 'm_about', '关于', '0')");
    ASSERT_EQ(db().commit(), 0);
    vt::signIn({"admin", "管理员", ""});
    // A new menu, because m_about is already disabled in the first one and would hide the result.
    m_main adminMenu;
    users_apply_login_rights(&adminMenu);
    EXPECT_TRUE(adminMenu.item("m_about")->enabled());
}

}  // namespace
