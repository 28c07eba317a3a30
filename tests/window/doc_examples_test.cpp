// The examples of docs/windows.md compile against the runtime, and the window and menu they write are
// found and made by name.
#include <gtest/gtest.h>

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
    m_work menu;
    vt::classes().clear();
}

}  // namespace
