// The sample frame: its status panels, its layout on a resize, the split bar between its data windows,
// the menu icons and its user events.
#include <gtest/gtest.h>

#include "register_search.h"
#include "shot.h"
#include "us_statusbar_panel.h"
#include "w_toolbar.h"
#include "window/registry.h"
#include "window_fixture.h"

namespace {

// The host's main menu as far as the frame uses it: items by object name, one icon item missing.
class m_main_standin : public vt::Menu {
  public:
    // The toolbar test expects 3 buttons, which matches the three items under m_file without
    // m_file itself, so an item added here changes that count. The expected icon name 新建 is the
    // text of m_add without its (&N). There is no m_prn, for the lookup that must find nothing.
    m_main_standin() {
        setClassName("m_main");
        vt::MenuItem* file = addItem("m_file", "文件(&F)");
        file->addItem("m_add", "新建(&N)");
        file->addItem("m_del", "删除(&D)");
        file->addItem("m_adm", "保存(&S)");
    }
};

class SampleFrame : public vt::test::WindowFixture {
  protected:
    // The classes are registered before Open, which finds the window by name. A failed ASSERT here
    // keeps the test body from running, so the tests use w without a null check.
    void SetUp() override {
        WindowFixture::SetUp();
        register_search();
        vt::registerClass<m_main_standin>("m_main");
        w = vt::Open("w_toolbar").as<w_toolbar>();
        ASSERT_NE(w, nullptr);
        vt::test::drain();
    }
    w_toolbar* w = nullptr;
};

TEST_F(SampleFrame, OpensWithItsPanelsMenuIconsAndSplitBar) {
    EXPECT_EQ(w->title(), "窗口演示");
    vt::uo_pfc_statusbar& bar = *w->uo_statusbar_driver;
    EXPECT_EQ(bar.of_gettext(1), "Ready..");
    EXPECT_EQ(bar.of_gettext(2), "登录时间：ghghgh");
    EXPECT_EQ(bar.of_gettext(3), "登录用户：dfgfg");
    // Panels count from 1, and number 4 is refused with -1.
    EXPECT_EQ(bar.of_settext(4, "x"), -1);
    w->callFunction("wf_setmicrohelp", {"正在保存"});
    EXPECT_EQ(bar.of_gettext(1), "正在保存");

    ASSERT_NE(w->menu(), nullptr);
    EXPECT_EQ(w->uo_toolbar_driver->buttons().size(), 3u) << "one button per item of the menu";
    nvo_supermenu_class& icons = *w->inv_supermenu;
    EXPECT_EQ(icons.menustyle, nvo_supermenu_class::style_officexp);
    // The position found counts from 1 and 0 means not found, so it is checked before add - 1
    // becomes an index; a 0 would read element -1.
    const int add = icons.of_find_bymenuid("m_add");
    ASSERT_GT(add, 0);
    EXPECT_EQ(icons.ist_menuinfo[add - 1].icon, "pics\\新建.ICO");
    EXPECT_FALSE(icons.ist_menuinfo[add - 1].hicon.isNull()) << "the icon is drawn under its name";
    EXPECT_EQ(icons.of_find_bymenuid("m_prn"), 0) << "a missing item takes no icon and raises nothing";

    EXPECT_EQ(w->st_spliter_m->ii_style, uo_pfc_splitbar::vertical);
    // A repeated registration answers -1, and so does a side that does not fit the bar's
    // orientation. The vertical style checked above rules out the second reason.
    EXPECT_EQ(w->st_spliter_m->of_register(w->dw_1, uo_pfc_splitbar::left), -1) << "registered at open";
    EXPECT_EQ(w->st_spliter_m->of_register(w->dw_2, uo_pfc_splitbar::right), -1);
}

// Another library declares the status-bar records by name: a new one holds empty texts, zeros and false,
// its font embedded by value.
TEST_F(SampleFrame, TheStatusBarRecordsAreMadeByName) {
    // The mixed case is deliberate: the lookup must find us_statusbar_panel anyway. The pointer
    // taken next points into made, so made has to outlive it.
    const std::any made = vt::structures().create("US_StatusBar_Panel");
    const auto* panel = std::any_cast<us_statusbar_panel>(&made);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text, "");
    EXPECT_EQ(panel->width, vt::Decimal(0));
    EXPECT_FALSE(panel->havebitmap);
    EXPECT_EQ(panel->font.facename, "");
    EXPECT_EQ(panel->font.textsize, 0);
    us_statusbar_panel copy = *panel;
    copy.font.facename = "Tahoma";
    EXPECT_EQ(panel->font.facename, "") << "a copy takes its own font";

    const std::any font = vt::structures().create("us_font_statusbar");
    ASSERT_NE(std::any_cast<us_font_statusbar>(&font), nullptr);
    EXPECT_FALSE(std::any_cast<us_font_statusbar>(font).bold);
    // An unknown name gives an empty any, not an exception.
    EXPECT_FALSE(vt::structures().create("us_no_such_record").has_value());
}

TEST_F(SampleFrame, ResizeFitsTheGridsBetweenToolbarAndStatusBar) {
    w->setWindowState(vt::WindowState::Normal);
    w->resize(3000, 2000);
    vt::test::drain();
    EXPECT_EQ(w->uo_toolbar_driver->width(), 2980);
    // The right edge stays 50 short of the 3000: with x at 1000 the width would be 1950.
    EXPECT_EQ(w->dw_2->width(), 3000 - w->dw_2->x() - 50);
    EXPECT_EQ(w->dw_1->y(), w->uo_toolbar_driver->height());
    EXPECT_EQ(w->dw_2->y(), w->dw_1->y());
    EXPECT_EQ(w->dw_1->y() + w->dw_1->height(), w->uo_statusbar_driver->y())
        << "the grids end at the status bar";
    EXPECT_EQ(w->dw_2->height(), w->dw_1->height());
    EXPECT_EQ(w->st_spliter_m->y(), w->dw_1->y());
    EXPECT_EQ(w->st_spliter_m->height(), w->dw_1->height());
    // With the checks above, the grids' top, their height and the status bar's height add up to
    // the workspace height.
    EXPECT_EQ(w->uo_statusbar_driver->y() + w->uo_statusbar_driver->height(), w->workspaceHeight());
    EXPECT_EQ(w->uo_statusbar_driver->width(), w->workspaceWidth());
    keepScreenshot(*w, "w_toolbar");
}

TEST_F(SampleFrame, UserEvents) {
    // The answer is queued first, because the box opens inside triggerEvent.
    dialogs_->answerMessageBox(1);
    w->triggerEvent("ue_add");
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].text, "呵呵");
    EXPECT_EQ(dialogs_->shown()[0].title, "");
    for (const char* quiet :
         {"ue_close", "ue_upd", "ue_del", "ue_qry", "ue_pro", "ue_prn", "ue_can", "ue_adm"})
        w->triggerEvent(quiet);
    // Still the one box from ue_add; the window also survives ue_close, and ue_exit is what closes
    // it.
    EXPECT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_TRUE(vt::isOpen("w_toolbar"));
    w->triggerEvent("ue_exit");
    vt::test::drain();
    EXPECT_FALSE(vt::isOpen("w_toolbar"));
}

}  // namespace
