// The examples of docs/windows.md compile against the runtime, and the window and menu they write are
// found and made by name.
#include <gtest/gtest.h>

#include <vector>

#include "window/window.h"
#include "windows_doc_examples.h"

int w_car_edit::wf_save() {
    return 1;
}

namespace {

TEST(WindowsDoc, ExamplesBuildAndTheirClassesAreFoundByName) {
    vt::classes().clear();
    windowsDocExample0();
    std::unique_ptr<vt::Object> window = vt::classes().create("w_car_edit_erbao");
    ASSERT_TRUE(window);
    EXPECT_TRUE(dynamic_cast<w_car_edit*>(window.get()));
    vt::classes().clear();
}

TEST(WindowsDoc, TheExampleMenuFindsItsItemAndSendsItsEventToTheWindow) {
    m_work menu;
    vt::MenuItem* save = menu.item("M_SAVE");  // by name, in any case, below its drop-down
    ASSERT_TRUE(save);
    EXPECT_EQ(save->parentItem(), menu.item("m_record"));
    EXPECT_EQ(save->shortcut(), vt::KeyA + ('S' - 'A') + 256);
    EXPECT_EQ(save->microHelp(), "保存当前记录");
    const std::vector<vt::MenuItem*> toolbar = menu.toolbarItems();
    ASSERT_EQ(toolbar.size(), 1u);
    EXPECT_EQ(toolbar.front()->toolbarItemText(), "保存");

    vt::Window window;
    int saves = 0;
    window.on("ue_save", [&saves](vt::Args&) { ++saves; });
    menu.setParentWindow(&window);
    save->click();
    EXPECT_EQ(saves, 1);
}

}  // namespace
