// The tooltip objects of the search button and of the auto-sizing windows: window kinds, ids, texts cut
// to their blocks, and the refused add.
#include <gtest/gtest.h>

#include "n_tooltip.h"
#include "register_chargebook.h"
#include "text/text.h"
#include "wfc_n_tooltip.h"
#include "window/tooltip.h"
#include "window_fixture.h"

namespace {

// Two buttons, so that tools can be registered on different controls as well as twice on the same
// one.
class w_tips : public vt::Window {
  public:
    vt::CommandButton* cb_1;
    vt::CommandButton* cb_2;
    w_tips() {
        setClassName("w_tips");
        resize(1200, 600);
        cb_1 = add<vt::CommandButton>("cb_1", {40, 40, 300, 100});
        cb_2 = add<vt::CommandButton>("cb_2", {400, 40, 300, 100});
    }
};

class Tooltips : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        register_chargebook();
        vt::registerClass<w_tips>("w_tips");
        w = vt::Open("w_tips").as<w_tips>();
        ASSERT_NE(w, nullptr);
    }
    w_tips* w = nullptr;
};

// The refused add still uses up id 1, which is why the first successful registration afterwards
// answers 2.
TEST_F(Tooltips, AddingWithoutAWindowIsRefusedAndUsesTheId) {
    auto tip = vt::Create<n_tooltip>();
    // Queued first, because of_addtool shows its error box before it returns.
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(tip->of_addtool(w->cb_1, "检索", 16), -1);
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].title, "Error");
    EXPECT_EQ(dialogs_->shown()[0].text, "Cannot register object in the toolwindow control!");
    EXPECT_EQ(tip->of_controlregister(w->cb_1, 1, "检索", 1, "", 500, 0, 0), 2);
}

// Style 0 in the first registration makes a balloon window. The second one passes style 1 but
// joins the same window as tool 2; only its appearance, such as the width of 300, takes effect.
TEST_F(Tooltips, TheFirstRegistrationChoosesTheWindowKind) {
    auto tip = vt::Create<n_tooltip>();
    EXPECT_EQ(tip->of_controlregister(w->cb_1, 0, "一", 1, "信息", 500, vt::RGB(255, 255, 231), 0), 1);
    // The handle is kept as a number so that the window can still be looked up after the object is
    // gone.
    const long window = tip->hwndtt;
    EXPECT_EQ(tip->of_controlregister(w->cb_1, 1, "二", 2, "警告", 300, vt::RGB(200, 200, 200), 0), 2);
    EXPECT_EQ(tip->hwndtt, window);
    vt::TooltipWindow* tt = vt::TooltipWindow::find(window);
    ASSERT_NE(tt, nullptr);
    EXPECT_TRUE(tt->balloon()) << "a later style keeps the balloon";
    EXPECT_EQ(tt->tools().size(), 2u) << "the same control twice: two tools";
    EXPECT_EQ(tt->maxTipWidth(), vt::unitsToPixelsX(300)) << "the latest appearance applies";
    // The registered widget is stored under the tool's id, so index 2 belongs to the second
    // registration.
    EXPECT_EQ(tip->iul_handle[2], w->cb_1->widget());
    // Removing a tool that was never registered, here id 99 on the other button, also answers 1.
    EXPECT_EQ(tip->of_removetool(w->cb_2, 99), 1);
    tip.reset();
    EXPECT_EQ(vt::TooltipWindow::find(window), nullptr) << "destroyed with the object";
}

// A registered text keeps at most 119 bytes, counted at two bytes for a character such as 车. Of
// 100 such characters 59 fit, 118 bytes, since the 60th would end at 120.
TEST_F(Tooltips, TextsAreCutToTheirBlocksWithoutSplittingACharacter) {
    auto tip = vt::Create<n_tooltip>();
    std::string hundred;
    for (int i = 0; i < 100; ++i) hundred += "车";
    ASSERT_EQ(tip->of_controlregister(w->cb_1, 1, std::string(200, 'a'), 0, "", 500, 0, 0), 1);
    ASSERT_EQ(tip->of_controlregister(w->cb_2, 1, hundred, 0, "", 500, 0, 0), 2);
    vt::TooltipWindow* tt = vt::TooltipWindow::find(tip->hwndtt);
    EXPECT_EQ(tt->tool(w->cb_1->widget(), 1)->text.size(), 119u);
    // Measured with vt::Len because size() counts the bytes of the stored string, which are more
    // than two for this character.
    EXPECT_EQ(vt::Len(tt->tool(w->cb_2->widget(), 2)->text), 118) << "59 characters of two bytes";
    // Replacing a text has a larger limit than registering one: 254 bytes are kept of the 300.
    tip->of_settiptext(w->cb_1, 1, std::string(300, 'b'));
    EXPECT_EQ(tt->tool(w->cb_1->widget(), 1)->text.size(), 254u);
    // A null switch must not bring the tooltip window up.
    tip->of_settrack(w->cb_1, 1, std::nullopt);
    EXPECT_FALSE(tt->isVisible());
}

TEST_F(Tooltips, TheBasicObjectMakesItsPlainWindowAtOnce) {
    // Created by its other name through the class registry; the cast proves that this name leads
    // to wfc_n_tooltip.
    auto owned = vt::classes().create("nvo_tooltip");
    auto* tip = dynamic_cast<wfc_n_tooltip*>(owned.get());
    ASSERT_NE(tip, nullptr) << "one class, two names";
    // The plain window is looked up right after this event, before any tool is added.
    tip->triggerEvent("constructor");
    vt::TooltipWindow* tt = vt::TooltipWindow::find(tip->hwndtt);
    ASSERT_NE(tt, nullptr);
    EXPECT_FALSE(tt->balloon());
    EXPECT_FALSE(tt->isVisible());
    // The add cuts at 79 bytes here, shorter than the 119 of n_tooltip, while settiptext below
    // allows 254 as well.
    EXPECT_EQ(tip->addtool(w->cb_1, std::string(100, 'c'), 16), 1);
    EXPECT_EQ(tip->addtool(w->cb_2, "二", 16), 2);
    EXPECT_EQ(tt->tool(w->cb_1->widget(), 1)->text.size(), 79u);
    tip->settiptext(w->cb_1, 1, std::string(300, 'd'));
    EXPECT_EQ(tt->tool(w->cb_1->widget(), 1)->text.size(), 254u);
    // Read before the destructor event, which destroys the window, so that the lookup afterwards
    // uses the old handle.
    const long window = tip->hwndtt;
    tip->triggerEvent("destructor");
    EXPECT_EQ(vt::TooltipWindow::find(window), nullptr);
}

}  // namespace
