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
    Tab* tab_1;
    int pressed = 0;
    std::vector<std::string> turned;  // "old>new" of each selection change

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
        tab_1 = add<Tab>("tab_1", {40, 700, 1600, 800});
        tab_1->addPage("tabpage_1", "基本信息");
        cb_on_page2 =
            tab_1->addPage("tabpage_2", "费用")->add<CommandButton>("cb_on_page2", {40, 40, 400, 110});
        tab_1->setPageVisible(tab_1->addPage("tabpage_3", "备注"), false);
        tab_1->on("selectionchanged", [this](Args& a) { turned.push_back(a.text(0) + ">" + a.text(1)); });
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

// A click on a page's heading turns to that page, once, and its controls come within the clerk's reach; a
// hidden page's heading is not there to click.
TEST_F(ClerkClick, AClickOnATabHeadingTurnsThePage) {
    EXPECT_EQ(w_->tab_1->selectedTab(), 1);
    EXPECT_TRUE(clickTab(w_->tab_1, 2));
    EXPECT_EQ(w_->tab_1->selectedTab(), 2);
    EXPECT_EQ(w_->turned, (std::vector<std::string>{"1>2"}));
    w_->pressed = 0;
    EXPECT_TRUE(clickButton(w_->cb_on_page2));
    EXPECT_EQ(w_->pressed, 1);
    EXPECT_TRUE(clickTab(w_->tab_1, 2));
    EXPECT_EQ(w_->turned.size(), 1u) << "the open page's heading turns nothing";
    EXPECT_TRUE(clickTab(w_->tab_1, 1));
    EXPECT_EQ(w_->turned, (std::vector<std::string>{"1>2", "2>1"}));
    EXPECT_NONFATAL_FAILURE(clickTab(w_->tab_1, 3), "the heading of page 3 of tab_1 is hidden");
    EXPECT_EQ(w_->tab_1->selectedTab(), 1);
}

// A window going takes its tab control's pages one by one, which turns the control's bar each time: the
// window's selection-change script, gone with it, must not hear it.
TEST_F(ClerkClick, AClosingWindowsTabRaisesNoSelectionChange) {
    int heard = 0;
    w_->tab_1->on(
        "selectionchanged", [&heard](Args&) { ++heard; }, ScriptMode::Override);
    for (const int page : {2, 1}) {
        heard = 0;
        EXPECT_TRUE(clickTab(w_->tab_1, page));
        EXPECT_EQ(heard, 1) << page;
    }
    heard = 0;
    Close(w_);
    drain();
    w_ = nullptr;
    EXPECT_EQ(heard, 0);
}

// The pointer moving over a control without a button held reaches the control's bound mouse move, over
// a button and over a multi-line edit's text area alike.
TEST_F(ClerkClick, APointerMovedOverAControlRaisesItsBoundMouseMove) {
    auto* edit = w_->control<MultiLineEdit>("mle_over");
    ASSERT_NE(edit, nullptr);
    std::vector<std::string> heard;
    for (Control* c : {static_cast<Control*>(w_->cb_plain), static_cast<Control*>(edit)}) {
        c->bindEvent("ue_mousemove", EventId::MouseMove);
        c->on("ue_mousemove", [&heard, c](Args&) { heard.push_back(c->name()); });
        movePointer(c->widget(), c->widget()->rect().center());
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"cb_plain", "mle_over"}));
}

}  // namespace
}  // namespace vt::test
