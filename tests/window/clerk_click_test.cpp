// The clerk's click (clickButton) presses only what the clerk can press: a button that is hidden, disabled,
// lies under another control or stands on a tab page that is not open fails the test, and its script
// does not run; one in sight is pressed once.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "support.h"

namespace vt::test {
namespace {

class w_buttons : public Window {
  public:
    CommandButton* cb_plain;
    CommandButton* cb_hidden;
    CommandButton* cb_disabled;
    CommandButton* cb_covered;
    PictureButton* pb_find;
    CommandButton* cb_on_page2;
    int pressed = 0;

    w_buttons() {
        setClassName("w_buttons");
        resize(2400, 1600);
        cb_plain = add<CommandButton>("cb_plain", {40, 40, 400, 110});
        cb_hidden = add<CommandButton>("cb_hidden", {500, 40, 400, 110});
        cb_hidden->setVisible(false);
        cb_disabled = add<CommandButton>("cb_disabled", {1000, 40, 400, 110});
        cb_disabled->setEnabled(false);
        add<MultiLineEdit>("mle_over", {0, 260, 900, 300});  // created first: drawn over what follows
        cb_covered = add<CommandButton>("cb_covered", {40, 300, 400, 110});
        pb_find = add<PictureButton>("pb_find", {1500, 40, 400, 110});
        pb_find->setPictureName("Custom050!");
        auto* tab_1 = add<Tab>("tab_1", {40, 700, 1600, 800});
        tab_1->addPage("tabpage_1", "基本信息");
        cb_on_page2 =
            tab_1->addPage("tabpage_2", "费用")->add<CommandButton>("cb_on_page2", {40, 40, 400, 110});
        for (CommandButton* b : {cb_plain, cb_hidden, cb_disabled, cb_covered, cb_on_page2,
                                 static_cast<CommandButton*>(pb_find)})
            b->on("clicked", [this](Args&) { ++pressed; });
    }
};

class ClerkClick : public EventFixture {
  protected:
    void SetUp() override {
        EventFixture::SetUp();
        registerClass<w_buttons>("w_buttons");
        w_ = Open("w_buttons").as<w_buttons>();
        ASSERT_NE(w_, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w_->widget()));
    }
    w_buttons* w_ = nullptr;
};

TEST_F(ClerkClick, PressesOnlyAButtonTheClerkCanPress) {
    struct Case {
        CommandButton* button;
        const char* failure;  // nullptr: pressed
    };
    const std::vector<Case> cases{{w_->cb_plain, nullptr},
                                  {w_->pb_find, nullptr},
                                  {w_->cb_hidden, "cb_hidden is hidden"},
                                  {w_->cb_disabled, "cb_disabled is disabled"},
                                  {w_->cb_covered, "cb_covered is out of sight (under mle_over)"},
                                  {w_->cb_on_page2, "cb_on_page2 is hidden"}};
    for (const Case& c : cases) {
        w_->pressed = 0;
        if (c.failure) {
            EXPECT_NONFATAL_FAILURE(clickButton(c.button), c.failure);
            EXPECT_EQ(w_->pressed, 0) << c.button->name();
        } else {
            EXPECT_TRUE(clickButton(c.button));
            EXPECT_EQ(w_->pressed, 1) << c.button->name();
        }
    }
}

}  // namespace
}  // namespace vt::test
