// The base of the administration dialogs: the check digit, Esc and F5, and the banner kept at the right.
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "../search/shot.h"
#include "clerk_keys.h"
#include "register_rootpane.h"
#include "w_parent_base.h"
#include "window_fixture.h"

namespace {

TEST(CheckDigit, AppendsTheEan13DigitToTheFirstTwelveCharacters) {
    struct Case {
        const char* code;
        const char* result;
    };
    for (const Case& c : {Case{"400638133393", "4006381333931"}, Case{"000000000000", "0000000000000"},
                          Case{"4006381333930", "4006381333931"}, Case{"12", "123"}, Case{"", "0"},
                          Case{"40063813339a", "40063813339a0"}}) {
        EXPECT_EQ(w_parent_base::check_digit(std::string(c.code)), std::optional<std::string>(c.result))
            << c.code;
    }
    EXPECT_EQ(w_parent_base::check_digit(std::nullopt), std::nullopt);
}

// A descendant as the administration dialogs make one: its own heading, a re-captioned cancel button, a
// wider picture, and (when asked) a save script.
class w_admin : public w_parent_base {
  public:
    static inline int saves = 0;
    static inline bool withSave = true;
    w_admin() {
        setClassName("w_admin");
        resize(2711, 1256);
        st_3->setText("数据备份");
        cb_2->setText("退出");
        p_1->resize(1733, 200);
        if (withSave) cb_3->on("clicked", [](vt::Args&) { ++saves; });
    }
};

class ParentBase : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        register_rootpane();
        vt::registerClass<w_admin>("w_admin");
        w_admin::saves = 0;
        w_admin::withSave = true;
    }
    // Opens the modal dialog `name` and runs `inside` on it once it shows; answers whether it closed.
    bool openModal(const char* name, const std::function<void(vt::Window*)>& inside) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            vt::Window* w = vt::openInstance(name);
            ASSERT_NE(w, nullptr);
            ran = true;
            inside(w);
            if (vt::isOpen(name)) vt::Close(w);  // a dialog the test could not close
        });
        vt::Open(name);
        return ran;
    }
};

TEST_F(ParentBase, OpensByNameAsAModalDialogWithItsBannerAtTheRight) {
    EXPECT_TRUE(openModal("w_parent_base", [](vt::Window* w) {
        auto* base = dynamic_cast<w_parent_base*>(w);
        ASSERT_NE(base, nullptr);
        EXPECT_EQ(base->windowType(), vt::WindowType::Response);
        EXPECT_EQ(base->controls().size(), 9u);
        EXPECT_FALSE(base->dw_print->visible());
        EXPECT_EQ(base->cb_3->text(), "[F5]保存");
        EXPECT_EQ(base->cb_2->text(), "[ESC]放弃");
        base->triggerEvent("resize");
        EXPECT_EQ(base->p_1->x(), base->width() - 1184);
        EXPECT_EQ(base->r_1->width(), base->width() - 1184 + 100);
        EXPECT_EQ(base->gb_2->width(), base->width());
        EXPECT_EQ(base->p_1->width(), 1184) << "heights and widths of the picture stay";
        keepScreenshot(*base, "w_parent_base");
    }));
}

TEST_F(ParentBase, DescendantKeepsThePictureAtItsOwnRightEdge) {
    openModal("w_admin", [](vt::Window* w) {
        auto* admin = dynamic_cast<w_admin*>(w);
        admin->resize(2711, 1256);
        admin->triggerEvent("resize");
        ASSERT_EQ(admin->width(), 2711);
        EXPECT_EQ(admin->p_1->x(), 978);
        EXPECT_EQ(admin->r_1->width(), 1078);
        EXPECT_EQ(admin->gb_2->width(), 2711);
    });
}

// Keys pressed on a button reach the window: F5 presses the save button, Esc closes the dialog whatever
// the cancel button says, other keys do nothing.
TEST_F(ParentBase, F5PressesSaveAndEscCloses) {
    openModal("w_admin", [](vt::Window* w) {
        auto* admin = dynamic_cast<w_admin*>(w);
        vt::test::activate(*admin);
        admin->cb_3->setFocus();
        vt::test::press(Qt::Key_F5);
        EXPECT_EQ(w_admin::saves, 1);
        vt::test::press(Qt::Key_F6);
        EXPECT_TRUE(vt::isOpen("w_admin"));
        vt::test::press(Qt::Key_Escape);
        EXPECT_FALSE(vt::isOpen("w_admin"));
    });
    EXPECT_EQ(w_admin::saves, 1);
}

TEST_F(ParentBase, F5WithoutASaveScriptDoesNothingAndCancelCloses) {
    w_admin::withSave = false;
    openModal("w_admin", [](vt::Window* w) {
        auto* admin = dynamic_cast<w_admin*>(w);
        QTest::keyClick(admin->cb_2->widget(), Qt::Key_F5);
        EXPECT_TRUE(vt::isOpen("w_admin"));
        vt::test::clickButton(admin->cb_2);
        EXPECT_FALSE(vt::isOpen("w_admin"));
    });
    EXPECT_EQ(w_admin::saves, 0);
}

}  // namespace
