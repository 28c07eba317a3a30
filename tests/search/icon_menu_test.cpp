// The icon menus: the registry walk and its ids, icons by object name or text, the measure answer, and
// the painting of plain, highlighted and disabled items in the five looks.
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "nvo_supermenu_class.h"
#include "window_fixture.h"

namespace {

// Eight items in two drop-downs. In pre-order they are m_file, m_add, m_sep, m_del, m_edit, m_prn,
// m_adm, m_hidden, and the tests address them by that place: m_del is ist_menuinfo[3] but position
// 4 in the find functions. Adding or moving an item shifts these numbers throughout the tests.
class m_demo : public vt::Menu {
  public:
    m_demo() {
        setClassName("m_demo");
        vt::MenuItem* file = addItem("m_file", "文件(&F)");
        file->addItem("m_add", "新建(&N)");
        file->addItem("m_sep", "-");
        file->addItem("m_del", "删除");
        vt::MenuItem* edit = addItem("m_edit", "编辑(&E)");
        edit->addItem("m_prn", "打印\tCtrl+P");
        edit->addItem("m_adm", "保存");
        edit->addItem("m_hidden", "隐藏");
    }
};

class w_menus : public vt::Window {
  public:
    w_menus() {
        setClassName("w_menus");
        setMenu(std::make_unique<m_demo>());
    }
};

// Opens a window carrying m_demo and creates an engine with nothing registered; each test calls
// of_registerwindow itself when it needs the items.
class IconMenus : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        vt::registerClass<w_menus>("w_menus");
        w = vt::Open("w_menus");
        ASSERT_NE(w, nullptr);
        engine = vt::Create<nvo_supermenu_class>();
    }
    void TearDown() override {
        // The engine goes first, while the window fixture it was used with is still set up.
        engine.reset();
        WindowFixture::TearDown();
    }
    vt::MenuItem* item(const char* name) const { return w->menu()->item(name); }

    vt::Window* w = nullptr;
    vt::Owned<nvo_supermenu_class> engine;
};

// The vector counts from 0, while the find functions answer positions from 1 and use 0 for "not
// found". That is why i is compared with i + 1.
TEST_F(IconMenus, RegistrationListsTheTreeInPreOrderWithDistinctIds) {
    engine->of_registerwindow(w);
    ASSERT_EQ(engine->ist_menuinfo.size(), 8u);
    const char* names[] = {"m_file", "m_add", "m_sep", "m_del", "m_edit", "m_prn", "m_adm", "m_hidden"};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(engine->ist_menuinfo[i].menupt->name(), names[i]);
        EXPECT_EQ(engine->of_find_byid(engine->ist_menuinfo[i].itemid), static_cast<int>(i + 1))
            << "ids differ";
    }
    // The first drop-down gets the fixed kSubmenuId and does not use up a counter value, so
    // m_edit, the second one, gets 1.
    EXPECT_EQ(engine->ist_menuinfo[0].itemid, nvo_supermenu_class::kSubmenuId);
    EXPECT_EQ(engine->ist_menuinfo[4].itemid, 1u) << "the second drop-down takes the counter's first value";
    EXPECT_EQ(engine->of_find_byname("打印\tCtrl+P"), 6);
    EXPECT_EQ(engine->of_find_byname("打印"), 0) << "the text as registered, shortcut included";
    EXPECT_EQ(engine->of_find_bymenuid("m_del"), 4);
    // Names are matched with case.
    EXPECT_EQ(engine->of_find_bymenuid("M_DEL"), 0);
    EXPECT_NE(item("m_file")->qmenu()->style(), QApplication::style()) << "the drop-downs are drawn here";

    // A second walk finds every id and numbers the new entries from the counter, never twice the same.
    engine->of_registerwindow(w);
    // A second walk appends its entries and keeps the old ones: 8 + 8 = 16.
    ASSERT_EQ(engine->ist_menuinfo.size(), 16u);
    for (size_t i = 8; i < 16; ++i) {
        // Finding each new id at its own place, and not at one of the first eight, shows that it
        // repeats no earlier id.
        EXPECT_EQ(engine->of_find_byid(engine->ist_menuinfo[i].itemid), static_cast<int>(i + 1));
        EXPECT_LT(engine->ist_menuinfo[i].itemid, 20u);
    }
    // Index 9 is the second entry of the second walk, m_add again.
    EXPECT_EQ(nvo_supermenu_class::itemId(item("m_add")), engine->ist_menuinfo[9].itemid)
        << "the item carries the id of the last walk";
}

TEST_F(IconMenus, IconsByObjectNameOrTextAndTheFirstOneStays) {
    QTemporaryDir dir;
    QImage red(16, 16, QImage::Format_RGB32), blue(16, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    const std::string first = (dir.path() + "/first.png").toStdString();
    const std::string second = (dir.path() + "/second.png").toStdString();
    ASSERT_TRUE(red.save(QString::fromStdString(first)));
    ASSERT_TRUE(blue.save(QString::fromStdString(second)));
    engine->of_registerwindow(w);

    engine->of_setmenuicon("byid", "m_prn", first);
    // A reference into the vector. It stays valid because nothing is registered after this point;
    // appended entries could move the storage.
    const ust_menuinfo& prn = engine->ist_menuinfo[5];
    EXPECT_EQ(prn.icon, first);
    ASSERT_FALSE(prn.hicon.isNull());
    // The cache key identifies the image held, so an equal key later means the same icon, even
    // though the stored path has changed.
    const qint64 key = prn.hicon.cacheKey();
    engine->of_setmenuicon("BYID", "m_prn", second);
    EXPECT_EQ(prn.icon, second);
    EXPECT_EQ(prn.hicon.cacheKey(), key) << "the first icon stays in use";

    engine->of_setmenuicon("bytext", "m_adm", first);
    // "bytext" is not one of the words for a name lookup, so "m_adm" is looked for among the item
    // texts, where it does not occur.
    EXPECT_TRUE(engine->ist_menuinfo[6].icon.empty()) << "other type words look up the text";
    engine->of_setmenuicon(std::nullopt, "保存", first);
    EXPECT_EQ(engine->ist_menuinfo[6].icon, first);
    engine->of_setmenuicon("ID", "m_nothing", first);  // not registered: nothing changes
    engine->of_setmenuicon("ID", "m_del", (dir.path() + "/missing.png").toStdString());
    EXPECT_TRUE(engine->ist_menuinfo[3].hicon.isNull());
}

TEST_F(IconMenus, MeasureAnswersOnlyRegisteredMenuItems) {
    engine->of_registerwindow(w);
    item("m_hidden")->setVisible(false);
    uint32_t child = 0;
    // The first field is the control type, where 1 means a menu. Here it is 2, so the request is
    // not for a menu even though the item id is registered. Width 7 and height 9 are arbitrary
    // marks that show whether the engine wrote to the fields.
    measureitemstruct notMenu{2, 0, engine->ist_menuinfo[1].itemid, 7, 9, 0};
    engine->of_measureitem(child, notMenu);
    EXPECT_EQ(notMenu.itemwidth, 7u);
    EXPECT_EQ(notMenu.itemheight, 9u);
    measureitemstruct unknown{1, 0, 424242, 7, 9, 0};
    engine->of_measureitem(child, unknown);
    EXPECT_EQ(unknown.itemheight, 9u);
    // An invisible item is answered with height 0 so that it takes no room; its width is left as
    // it came.
    measureitemstruct hidden{1, 0, engine->ist_menuinfo[7].itemid, 7, 9, 0};
    engine->of_measureitem(child, hidden);
    EXPECT_EQ(hidden.itemheight, 0u);
    EXPECT_EQ(hidden.itemwidth, 7u);
    measureitemstruct del{1, 0, engine->ist_menuinfo[3].itemid, 7, 9, 0};
    engine->of_measureitem(child, del);
    EXPECT_EQ(del.itemheight, 15u);
    const int text = QFontMetrics(engine->of_getmenufont()).horizontalAdvance(QString::fromUtf8("删除"));
    // The width is the text in the menu font plus 25 pixels; the height above is a fixed 15.
    EXPECT_EQ(del.itemwidth, static_cast<uint32_t>(text + 25));
}

// Paints one 200 x 24 item on magenta and answers the image.
QImage paintItem(nvo_supermenu_class& engine, uint32_t id, uint32_t state) {
    QImage image(200, 24, QImage::Format_RGB32);
    // Magenta marks what was not painted: a pixel that is still magenta afterwards was left alone
    // by the engine.
    image.fill(Qt::magenta);
    QPainter p(&image);
    zdrawitemstruct dis;
    dis.ctltype = 1;
    dis.itemid = id;
    // Combination of the owner-draw state bits: 1 selected, 2 grayed, 8 checked.
    dis.itemstate = state;
    dis.hdc = &p;
    dis.rcitem = vt::PixelRect{0, 0, 200, 24};
    uint32_t child = 0;
    engine.of_drawitem(child, dis);
    return image;
}

QColor at(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y));
}

TEST_F(IconMenus, HighlightOnlyForSelectedEnabledItemsInAKnownLook) {
    engine->of_registerwindow(w);
    const uint32_t del = engine->ist_menuinfo[3].itemid;
    // Offsets 13 and 4 are the system colour numbers for the highlight and the menu background.
    const QColor highlight = vt::colorFromLong(vt::kSystemColorBase + 13);
    const QColor menu = vt::colorFromLong(vt::kSystemColorBase + 4);
    engine->menustyle = nvo_supermenu_class::style_normal;
    // The pixel at 190, 20 is near the lower right corner, away from the icon and the short text,
    // so it shows the background fill.
    EXPECT_EQ(at(paintItem(*engine, del, 1), 190, 20), highlight);
    // 257 is 256 + 1, selected with one further bit, and highlights as well.
    EXPECT_EQ(at(paintItem(*engine, del, 257), 190, 20), highlight);
    // 3 is 1 + 2 and 9 is 1 + 8. Both contain the selected bit but paint as plain items, so
    // testing that bit alone would not be enough.
    for (uint32_t state : {0u, 3u, 9u}) EXPECT_EQ(at(paintItem(*engine, del, state), 190, 20), menu) << state;
    // The looks run from 1 to 5; 0 and 6 lie just outside. A selected item then gets no fill at
    // all.
    for (int look : {0, 6}) {
        engine->menustyle = look;
        EXPECT_EQ(at(paintItem(*engine, del, 1), 190, 20), QColor(Qt::magenta)) << "look " << look;
        EXPECT_EQ(at(paintItem(*engine, del, 0), 190, 20), menu) << "plain items still paint";
    }
    engine->menustyle = nvo_supermenu_class::style_normal;
    // Disabled through the menu item, while the state passed in still says only "selected". The
    // engine has to consult the item too.
    item("m_del")->setEnabled(false);
    EXPECT_EQ(at(paintItem(*engine, del, 1), 190, 20), QColor(Qt::magenta)) << "disabled: no fill";
    EXPECT_EQ(at(paintItem(*engine, 424242, 1), 190, 20), QColor(Qt::magenta)) << "unregistered: nothing";
}

TEST_F(IconMenus, BandLooksCoverTheIconBoxOnlyForItemsWithoutIcon) {
    engine->of_registerwindow(w);
    const QColor highlight = vt::colorFromLong(vt::kSystemColorBase + 13);
    const uint32_t del = engine->ist_menuinfo[3].itemid;
    const uint32_t prn = engine->ist_menuinfo[5].itemid;
    engine->ist_menuinfo[5].icon = "pics\\打印.ICO";  // a path without a loadable icon still moves the band
    // At x 10 the pixel lies in the icon box at the left. Without an icon the highlight covers it;
    // with an icon path the band starts further right, and only the pixel at x 190 is highlighted.
    for (int look : {nvo_supermenu_class::style_office2k, nvo_supermenu_class::style_style3}) {
        engine->menustyle = look;
        EXPECT_EQ(at(paintItem(*engine, del, 1), 10, 12), highlight) << look;
        EXPECT_NE(at(paintItem(*engine, prn, 1), 10, 12), highlight) << look;
        EXPECT_EQ(at(paintItem(*engine, prn, 1), 190, 20), highlight) << look;
    }
    engine->menustyle = nvo_supermenu_class::style_officexp;
    const QImage xp = paintItem(*engine, del, 1);
    // y 0 is the top edge of the item, where the frame runs; the next check looks inside it.
    EXPECT_EQ(at(xp, 100, 0), QColor(80, 80, 165)) << "the frame";
    EXPECT_EQ(at(xp, 190, 20), QColor(195, 200, 225)) << "the light box";
}

TEST_F(IconMenus, GradientRampsFromItsLeftEdgeAndCopesWithARightEdgeAtZero) {
    QImage image(101, 4, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    // From white (16777215) to black (0) over columns 0 to 100. Column 50 is halfway: 255 - 127.5
    // = 127.5, cut to 127. Column 100 is painted too, so the image is 101 wide.
    engine->of_fillwithgradient(p, vt::PixelRect{0, 0, 100, 4}, 16777215, 0);
    EXPECT_EQ(at(image, 0, 1), QColor(255, 255, 255));
    EXPECT_EQ(at(image, 50, 1).red(), 127) << "a falling ramp";
    EXPECT_EQ(at(image, 100, 1), QColor(0, 0, 0));
    // With a right edge of 0 there is no distance to divide the ramp by, so the column must come
    // out in the first colour. 255 is pure red, because red is the low byte of a colour number.
    engine->of_fillwithgradient(p, vt::PixelRect{0, 0, 0, 4}, 255, 0);
    EXPECT_EQ(at(image, 0, 1), QColor(255, 0, 0))
        << "a right edge of 0 paints the column in the first colour";
    engine->of_xprect(p, vt::PixelRect{10, 0, 11, 3});  // too narrow for a fill: the frame only
    EXPECT_EQ(at(image, 10, 1), QColor(80, 80, 165));
}

// The drop-down shows the items through the engine: opening it paints without trouble and the engine's
// sizes apply.
TEST_F(IconMenus, OpenDropDownIsSizedByTheEngine) {
    engine->of_registerwindow(w);
    QMenu* file = item("m_file")->qmenu();
    // popup() returns at once, unlike exec(); draining then lets the menu be shown and laid out
    // before its geometry is read.
    file->popup(QPoint(10, 10));
    vt::test::drain();
    const QRect add = file->actionGeometry(item("m_add")->action());
    const int text = QFontMetrics(engine->of_getmenufont()).horizontalAdvance(QString::fromUtf8("新建N"));
    EXPECT_GE(add.width(), text + 25);
    // The drop-down's row height follows the font, plus 6, and is not the fixed 15 that
    // of_measureitem answers.
    EXPECT_EQ(add.height(), QFontMetrics(engine->of_getmenufont()).height() + 6);
    // Forces a full paint through the engine's style; the picture itself is not examined.
    file->grab();
    file->close();
}

}  // namespace
