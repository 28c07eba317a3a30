// The base sheet: its resize service switch, the work-space size it passes on, and its empty action events.
#include <gtest/gtest.h>

#include "register_groundwork.h"
#include "w_public_window.h"
#include "window_fixture.h"

namespace {

using vt::test::drain;

// Written by the close handler of w_gw_public and read once vt::Close has returned, so the check
// needs nothing from the window itself. An earlier w_gw_public may have left it true, so a test
// must clear it before use.
bool closedWithoutService = false;

class w_gw_public : public w_public_window {
  public:
    vt::StaticText* st_grid;
    w_gw_public() {
        setClassName("w_gw_public");
        st_grid = add<vt::StaticText>("st_grid", {20, 20, 1000, 600});
        // Position shares of 0 and size shares of 100 keep the grid in place and give it the whole
        // growth of the work space. The handler uses inv_resize directly, so the service must
        // exist before open runs.
        on("open", [this](vt::Args&) { inv_resize->of_register(st_grid, 0, 0, 100, 100); });
        on("close", [this](vt::Args&) { closedWithoutService = inv_resize == nullptr; });
    }
};

class PublicWindow : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        register_groundwork();
        vt::registerClass<w_gw_public>("w_gw_public");
    }
};

TEST_F(PublicWindow, OpensWithTheServiceAndPassesTheWorkSpaceOn) {
    auto* w = vt::Open("w_gw_public").as<w_gw_public>();
    ASSERT_NE(w, nullptr);
    drain();
    ASSERT_NE(w->inv_resize, nullptr);
    EXPECT_EQ(w->title(), "Untitled");
    const int before = w->workspaceWidth();
    w->resize(w->width() + 640, w->height());
    drain();
    EXPECT_EQ(w->workspaceWidth() - before, 640);
    EXPECT_EQ(w->st_grid->width(), 1000 + 640) << "the work space grew by 640, not the outer size";

    // Below the minimum of 1200 the control shrinks no further.
    w->resize(800, 800);
    drain();
    // The width follows the distance from the opening work space: with an opening width of 2000,
    // for example, the limit of 1200 would give 1000 + 1200 - 2000 = 200.
    EXPECT_EQ(w->st_grid->width(), 1000 + 1200 - before);
}

TEST_F(PublicWindow, SwitchCreatesOnceKeepsTheReferenceAndRefusesNull) {
    auto* w = vt::Open("w_gw_public").as<w_gw_public>();
    ASSERT_NE(w, nullptr);
    drain();
    // A descendant's reference size survives a second switch-on.
    w->inv_resize->of_setorigsize(w->workspaceWidth() - 100, w->workspaceHeight());
    vt::pfc_n_cst_resize* service = w->inv_resize.get();
    EXPECT_EQ(w->of_setresize(true), 0);
    EXPECT_EQ(w->inv_resize.get(), service);
    w->resize(w->width(), w->height() + 64);
    drain();
    // Only the height was changed, yet the width grows by 100: the reference set above is 100
    // narrower than the work space. A service created anew would have lost both that reference and
    // the grid's registration.
    EXPECT_EQ(w->st_grid->width(), 1000 + 100);

    EXPECT_EQ(w->of_setresize(vt::Value()), -1);
    EXPECT_EQ(w->inv_resize.get(), service);
    // Switching off answers 1 when a service was there to end and 0 when there was none; null
    // answers -1 in either state and changes nothing.
    EXPECT_EQ(w->of_setresize(false), 1);
    EXPECT_EQ(w->inv_resize, nullptr);
    EXPECT_EQ(w->of_setresize(false), 0);
    w->resize(w->width() + 320, w->height());
    drain();
    EXPECT_EQ(w->st_grid->width(), 1000 + 100) << "no service, no resizing";
    EXPECT_EQ(w->of_setresize(vt::Value()), -1);
    EXPECT_EQ(w->inv_resize, nullptr);
}

TEST_F(PublicWindow, ActionEventsAreEmptyAndCloseEndsTheService) {
    vt::Window* w = vt::Open("w_public_window").get();
    ASSERT_NE(w, nullptr);
    for (const char* e : {"ue_audit", "ue_delete", "ue_exit", "ue_first", "ue_help", "ue_insert", "ue_last",
                          "ue_modi", "ue_next", "ue_print", "ue_printview", "ue_prior", "ue_save"})
        EXPECT_TRUE(w->triggerEvent(e).isNull()) << e;
    EXPECT_TRUE(w->isOpen());

    closedWithoutService = false;
    vt::Window* d = vt::Open("w_gw_public").get();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(vt::Close(d), 1);
    EXPECT_TRUE(closedWithoutService);
}

}  // namespace
