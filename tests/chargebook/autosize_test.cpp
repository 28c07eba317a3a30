// The auto-sizing base window: centring at open, the ratio records of the controls, the split of a record
// and the rescaling by single-precision products truncated to 16 bits.
#include <gtest/gtest.h>

#include <QWidget>

#include <optional>
#include <string>

#include "w_autosize_other.h"
#include "window/center.h"
#include "window_fixture.h"

namespace {

// A descendant window with one control for each case of the capture and the rescaling: button,
// check box, static text, line, an oval whose kind is not handled, and an edit field used as a
// control without a record.
class w_sized : public w_autosize_other {
  public:
    vt::CommandButton* cb_1;
    vt::CheckBox* cbx_1;
    vt::StaticText* st_1;
    vt::Line* ln_1;
    vt::Oval* oval_1;
    vt::SingleLineEdit* sle_1;
    std::string tagAtOpen;  // cb_1's tag when this class's own open script runs

    w_sized() {
        setClassName("w_sized");
        cb_1 = add<vt::CommandButton>("cb_1", {0, 0, 400, 100});
        // The capture must overwrite this tag, since the ratios are kept in the tag itself.
        cb_1->setTag("design tag");
        cbx_1 = add<vt::CheckBox>("cbx_1", {100, 50, 400, 30});
        st_1 = add<vt::StaticText>("st_1", {100, 50, 400, 30});
        ln_1 = add<vt::Line>("ln_1");
        ln_1->setPoints(10, 20, 300, 20);
        oval_1 = add<vt::Oval>("oval_1", {5, 5, 50, 50});
        oval_1->setTag("kept");
        sle_1 = add<vt::SingleLineEdit>("sle_1", {200, 200, 300, 80});
        // The base class's open script runs before this one, so the tag read here already has to
        // be the captured record.
        on("open", [this](vt::Args&) { tagAtOpen = cb_1->tag(); });
    }
};

class AutoSize : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        vt::registerClass<w_sized>("w_sized");
        w = vt::Open("w_sized").as<w_sized>();
        ASSERT_NE(w, nullptr);
        // Lets the events posted by the open finish, so that they cannot disturb the geometry a
        // test sets later.
        vt::test::drain();
    }
    // Sets a record and rescales to width x height.
    void rescale(vt::Control* c, const std::string& record, int width, int height) {
        // The new record replaces the one captured at open. The event is triggered with the size
        // as arguments, so the window itself keeps its size; other controls that have a record are
        // rescaled along with c.
        c->setTag(record);
        w->triggerEvent("resize", {0, width, height});
    }
    w_sized* w = nullptr;
};

TEST_F(AutoSize, OpensCentredAndRecordsEveryHandledControlBeforeTheDescendantsOpen) {
    EXPECT_NE(w->x(), 1056) << "not left at the design position";
    EXPECT_NE(w->y(), 484);
    // The window leaves the centre first, so the position checked below is the work of f_center
    // and not left over from the open.
    w->move(0, 0);
    EXPECT_EQ(w->f_center(), 1);
    const std::optional<vt::Rect> screen = vt::centerReference(w, vt::CenterArea::Screen);
    ASSERT_TRUE(screen);
    const auto expected =
        vt::centerTarget(*screen, w->width(), w->height(), 0.5, 0.5, vt::CenterClamp::OversizeAtOne);
    // Positions pass through whole pixels of the screen, a unit or two either way.
    EXPECT_NEAR(w->x(), expected.x, 4);
    EXPECT_NEAR(w->y(), expected.y, 4);

    // cb_1 lies at 0,0, so its first two ratios are 0 whatever the size of the work space.
    EXPECT_EQ(w->tagAtOpen.substr(0, 4), "0/0/") << "the capture ran before the descendant's open";
    EXPECT_EQ(w->oval_1->tag(), "kept") << "a kind that is not handled keeps its tag";
    // The window has just one button and one line, so these references must hold exactly those
    // after the capture.
    EXPECT_EQ(w->icb_obj, w->cb_1);
    EXPECT_EQ(w->iln_obj, w->ln_1);
}

// The window has no sizing border: the user cannot drag it to another size.
TEST_F(AutoSize, HasNoSizingBorder) {
    // Equal minimum and maximum sizes are what fixes the size of a Qt window.
    const QWidget* top = w->area()->window();
    EXPECT_EQ(top->minimumSize(), top->maximumSize());
    EXPECT_EQ(top->size(), top->minimumSize());
}

TEST_F(AutoSize, RecordIsTheWorkSpaceFraction) {
    w->cb_1->setGeometry({100, 50, 400, 30});
    w->ln_1->setPoints(-100, 0, 3000, 0);
    // Captures again, because the records made at open still describe the old geometry.
    w->triggerEvent("ue_position");
    const int ww = w->workspaceWidth(), wh = w->workspaceHeight();
    // Ratios are rounded to three decimals and lose their trailing zeros: 100 of 2000 is written
    // 0.05, not 0.050.
    auto fraction = [](int v, int size) {
        return vt::Decimal::fromDouble(static_cast<double>(v) / size).round(3).normalized().toString();
    };
    EXPECT_EQ(w->cb_1->tag(),
              fraction(100, ww) + "/" + fraction(50, wh) + "/" + fraction(400, ww) + "/" + fraction(30, wh));
    // A line records its end points: a start left of the work space is negative, an end beyond it over 1.
    ASSERT_LT(ww, 3000);
    EXPECT_EQ(w->ln_1->tag(), fraction(-100, ww) + "/0/" + fraction(3000, ww) + "/0");
    EXPECT_EQ(w->ln_1->tag().front(), '-');
}

TEST_F(AutoSize, RescalesByKindInSinglePrecision) {
    // The first and third ratios go with the width, the second and fourth with the height: 0.1 x
    // 1000 = 100, 0.2 x 500 = 100, 0.3 x 1000 = 300, 0.4 x 500 = 200.
    rescale(w->cb_1, "0.1/0.2/0.3/0.4", 1000, 500);
    EXPECT_EQ(w->cb_1->geometry().x, 100);
    EXPECT_EQ(w->cb_1->geometry().y, 100);
    EXPECT_EQ(w->cb_1->width(), 300);
    EXPECT_EQ(w->cb_1->height(), 200);

    rescale(w->cbx_1, "0.1/0.2/0.3/0.4", 1000, 500);
    EXPECT_EQ(w->cbx_1->x(), 100);
    EXPECT_EQ(w->cbx_1->y(), 100);
    EXPECT_EQ(w->cbx_1->width(), 400) << "a check box keeps its size";
    EXPECT_EQ(w->cbx_1->height(), 30);

    rescale(w->st_1, "0.1/0.2/0.3/0.4", 1000, 500);
    EXPECT_EQ(w->st_1->width(), 300);
    EXPECT_EQ(w->st_1->height(), 30) << "a static text keeps its height";

    // For a line the last two ratios are its end point and not a size, so it ends at 300,200 and
    // not at 400,300.
    rescale(w->ln_1, "0.1/0.2/0.3/0.4", 1000, 500);
    EXPECT_EQ(w->ln_1->beginX(), 100);
    EXPECT_EQ(w->ln_1->beginY(), 100);
    EXPECT_EQ(w->ln_1->endX(), 300);
    EXPECT_EQ(w->ln_1->endY(), 200);

    struct Case {
        const char* ratio;
        int size;
        int x;
    };
    // In double precision 0.29 x 100 falls just below 29 and would be cut to 28; the
    // single-precision product rounds to 29. 0.123 x 1234 = 151.782 loses its fraction, and -0.015
    // x 700 = -10.5 becomes -10, because the cut goes towards zero.
    for (const Case& c : {Case{"0.29", 100, 29}, Case{"0.123", 1234, 151}, Case{"-0.015", 700, -10}}) {
        rescale(w->cb_1, std::string(c.ratio) + "/0/0.1/0.1", c.size, 500);
        EXPECT_EQ(w->cb_1->x(), c.x) << c.ratio << " x " << c.size;
    }
}

TEST_F(AutoSize, ReadsRecordsAsWrittenAndLeavesControlsWithoutOne) {
    struct Case {
        const char* record;
        std::optional<std::string> x, y, w, h;
    };
    // A slash at the end and a fifth part are ignored. A part that is present but empty gives an
    // empty string, while a part the record does not reach gives null.
    for (const Case& c : {Case{"0.1/0.2/0.3/0.4", "0.1", "0.2", "0.3", "0.4"},
                          Case{"0.1/0.2/0.3/0.4/", "0.1", "0.2", "0.3", "0.4"},
                          Case{"0.1/0.2/0.3/0.4/0.5", "0.1", "0.2", "0.3", "0.4"},
                          Case{"0.1//0.3/0.4", "0.1", "", "0.3", "0.4"},
                          Case{"0.1/0.2", "0.1", "0.2", std::nullopt, std::nullopt},
                          Case{"   ", std::nullopt, std::nullopt, std::nullopt, std::nullopt}}) {
        // The outputs start with a value, so a null afterwards shows that of_getbl set it and did
        // not merely leave the variable alone.
        std::optional<std::string> x = "old", y = "old", wd = "old", h = "old";
        w->of_getbl(std::string(c.record), x, y, wd, h);
        EXPECT_EQ(x, c.x) << c.record;
        EXPECT_EQ(y, c.y) << c.record;
        EXPECT_EQ(wd, c.w) << c.record;
        EXPECT_EQ(h, c.h) << c.record;
    }
    std::optional<std::string> x = "old", y, wd, h;
    w->of_getbl(std::string(), x, y, wd, h);
    EXPECT_EQ(x, "old") << "an empty record changes nothing";

    rescale(w->cb_1, "0.1/0.2", 1000, 500);
    EXPECT_EQ(w->cb_1->geometry().x, 100);
    EXPECT_EQ(w->cb_1->width(), 400) << "a missing ratio keeps the property";
    // A control added after the capture has no record and stays where it is, whatever came before it.
    w->sle_1->setTag("");
    w->sle_1->setGeometry({200, 200, 300, 80});
    w->triggerEvent("resize", {0, 1000, 500});
    EXPECT_EQ(w->sle_1->x(), 200);
    EXPECT_EQ(w->sle_1->width(), 300);
}

TEST_F(AutoSize, ZeroWorkSpaceKeepsTheLayoutAndHooksAnswer) {
    rescale(w->cb_1, "0.1/0.2/0.3/0.4", 1000, 500);
    // A zero size, as when the window is minimised, must be skipped: multiplying by it would
    // shrink the button to nothing.
    w->triggerEvent("resize", {1, 0, 0});
    EXPECT_EQ(w->cb_1->width(), 300);
    // The record survived the zero size, so the next real size gives 0.3 x 1000 = 300 again.
    w->triggerEvent("resize", {0, 1000, 500});
    EXPECT_EQ(w->cb_1->width(), 300);
    // With no script of its own in this window, wfc_save answers 1 and wfc_print answers null.
    EXPECT_EQ(w->triggerEvent("wfc_save").toInt64(), 1);
    EXPECT_TRUE(w->triggerEvent("wfc_print").isNull());
}

}  // namespace
