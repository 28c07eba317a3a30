// The button bar: the frame texts, hover, press and release, and protection.
#include <gtest/gtest.h>

#include <QPixmap>
#include <QScrollBar>

#include <cstdlib>
#include <filesystem>

#include "fixture.h"
#include "u_dw_control.h"
#include "window/graphics.h"

namespace {

// Each button is a trio sharing one suffix: picture_save, text_save and the empty text
// button_save, whose rectangle is the clickable area. With units=1 the numbers are pixels, so
// button_save spans x 10 to 47 (10 + 37) and y 4 to 46 (4 + 42). The text gap has no button_
// prefix and serves as a spot outside the buttons.
const char* const kBar = R"dw(release 6;
datawindow(units=1 processing=0 )
detail(height=60 )
table(column=(type=char(1) name=dummy dbname="dummy" ) )
bitmap(band=detail name=picture_save filename="picture\ws_save.gif" tag="picture\ws_save_color.gif" x="14" y="6" height="24" width="24" )
text(band=detail name=text_save text="保存" alignment="2" x="10" y="30" height="14" width="37" font.face="宋体" font.height="-9" )
text(band=detail name=button_save text="" x="10" y="4" height="42" width="37" )
bitmap(band=detail name=picture_exit filename="picture\ws_exit.gif" tag="##picture\ws_exit_color.gif" x="64" y="6" height="24" width="24" )
text(band=detail name=text_exit text="退出" x="60" y="30" height="14" width="37" )
text(band=detail name=button_exit text="" x="60" y="4" height="42" width="37" )
text(band=detail name=gap text="" x="200" y="4" height="42" width="37" )
)dw";

// The frame is hidden by moving its four lines to -1. The tests compare whole strings, so the
// padding before the equal signs is part of the expected text.
const std::string kHidden =
    "border_top.x1   ='-1' border_top.y1   ='-1' border_top.x2   ='-1' border_top.y2   ='-1' "
    "border_bottom.x1='-1' border_bottom.y1='-1' border_bottom.x2='-1' border_bottom.y2='-1' "
    "border_left.x1  ='-1' border_left.y1  ='-1' border_left.x2  ='-1' border_left.y2  ='-1' "
    "border_right.x1 ='-1' border_right.y1 ='-1' border_right.x2 ='-1' border_right.y2 ='-1'";

class ButtonBar : public testing::Test {
  protected:
    // The data object has to be registered before setDataObject can find it by name. The control
    // stands alone here, so the constructor event is raised by hand.
    void SetUp() override {
        gw_test::registerFixtures();
        vt::dw::registerDataObject("groundwork_test", "d_gw_bar", kBar);
        ASSERT_EQ(bar.setDataObject("d_gw_bar"), 1);
        bar.triggerEvent("constructor");
        bar.on("buttonpressed", [this](vt::Args& a) { pressed.push_back(a.text(0)); });
    }
    // Raises the event directly, without a real mouse. The coordinates and the row stay 1 for
    // every object, so the object passed last is what tells the buttons apart.
    void pointer(const char* event, const char* object) {
        bar.triggerEvent(event, {1, 1, 1, bar.dwObject(object)});
    }
    u_dw_control bar;
    std::vector<std::string> pressed;
};

TEST_F(ButtonBar, FrameTextsForTheSampleButton) {
    EXPECT_EQ(bar.rowCount(), 1);
    EXPECT_EQ(bar.hide_3d_border(), "") << "no button framed";
    // The first call creates the four lines in place and returns the caption colour alone: the
    // describe below finds them although no modify was run here. Once they exist, the same call
    // returns their coordinates as well.
    EXPECT_EQ(bar.add_3d_raised_border("button_save"), "text_save.color='8388608' ");
    EXPECT_EQ(bar.describe("border_top.x1 border_top.y1 border_top.x2 border_bottom.y1 border_right.x1 "
                           "border_top.pen.color"),
              "10\n4\n47\n46\n47\n33554431");
    EXPECT_EQ(bar.add_3d_raised_border("button_save"),
              "text_save.color='8388608'  border_top.x1   ='10' border_top.y1   ='4' border_top.x2   ='47' "
              "border_top.y2   ='4' border_bottom.x1='10' border_bottom.y1='46' border_bottom.x2='47' "
              "border_bottom.y2='46' border_left.x1  ='10' border_left.y1  ='4' border_left.x2  ='10' "
              "border_left.y2  ='46' border_right.x1 ='47' border_right.y1 ='4' border_right.x2 ='47' "
              "border_right.y2 ='46'");
    // Lowering puts each line on the opposite side: border_top goes from y 4 to 46 and border_left
    // from x 10 to 47. The text holds no pen colour, so each line takes its colour along.
    EXPECT_EQ(bar.add_3d_lowered_border("button_save"),
              "border_top.x1   ='10' border_top.y1   ='46' border_top.x2   ='47' border_top.y2   ='46' "
              "border_bottom.x1='10' border_bottom.y1='4' border_bottom.x2='47' border_bottom.y2='4' "
              "border_left.x1  ='47' border_left.y1  ='4' border_left.x2  ='47' border_left.y2  ='46' "
              "border_right.x1 ='10' border_right.y1 ='4' border_right.x2 ='10' border_right.y2 ='46'");
    EXPECT_TRUE(bar.is_lowered);
    EXPECT_EQ(bar.hide_3d_border(), " text_save.color='0' " + kHidden);
    EXPECT_EQ(bar.current_obj, "");
    // The tag loses its ## and becomes the filename, while picture\ws_exit.gif goes into the tag
    // without one. The tag of picture_save has no ##, so the text for button_save above leaves its
    // picture alone.
    bar.current_obj = "button_exit";  // a picture tag starting with ## is swapped back
    EXPECT_EQ(bar.hide_3d_border(),
              " picture_exit.tag='picture\\ws_exit.gif' picture_exit.filename='picture\\ws_exit_color.gif' "
              "text_exit.color='0' " +
                  kHidden);
}

// The frame's lines are created behind the other objects of the band: drawn first, under the pictures and
// captions, the sunken frame as the raised one.
TEST_F(ButtonBar, FrameLinesLieBehindThePicturesAndCaptions) {
    for (bool raised : {true, false}) {
        // A new control for each pass, because the lines are created by the first border call on a
        // control; a second call on the same one would just move them.
        u_dw_control other;
        ASSERT_EQ(other.setDataObject("d_gw_bar"), 1);
        other.triggerEvent("constructor");
        raised ? other.add_3d_raised_border("button_save") : other.add_3d_lowered_border("button_save");
        const std::string objects = other.describe("DataWindow.Objects");
        // kBar declares picture_save first in the band, so a line listed ahead of it is ahead of
        // the other kBar objects too.
        const size_t first = objects.find("picture_save");
        ASSERT_NE(first, std::string::npos) << objects;
        for (const char* line : {"border_top", "border_bottom", "border_left", "border_right"}) {
            ASSERT_NE(objects.find(line), std::string::npos) << line;
            EXPECT_LT(objects.find(line), first) << line << " in " << objects;
        }
    }
}

TEST_F(ButtonBar, ThePointerEventsOfAPressAndReleaseOnOneButtonRaiseButtonpressedOnce) {
    pointer("mousemove", "button_save");
    EXPECT_EQ(bar.current_obj, "button_save");
    EXPECT_EQ(bar.describe("text_save.color"), "8388608");
    // Moving straight from one button to the next has to undo the first hover and frame the second
    // in one step. If the hiding text came after the raising one, border_top.x1 would end at -1
    // instead of 60.
    pointer("mousemove", "button_exit");
    EXPECT_EQ(bar.current_obj, "button_exit");
    EXPECT_EQ(bar.describe("text_save.color"), "0");
    EXPECT_EQ(bar.describe("border_top.x1"), "60") << "one Modify: the raise comes last";
    pointer("mousedown", "button_exit");
    EXPECT_TRUE(bar.is_lowered);
    pointer("mouseup", "button_exit");
    EXPECT_EQ(pressed, (std::vector<std::string>{"button_exit"}));
    EXPECT_FALSE(bar.is_lowered);

    // A press on one button and a release on another object raises nothing: the list keeps its
    // single entry, and the frame is still lowered after the release.
    pointer("mousedown", "button_exit");
    pointer("mouseup", "gap");
    EXPECT_EQ(pressed.size(), 1u) << "released elsewhere";
    EXPECT_TRUE(bar.is_lowered);
    pointer("mousemove", "button_save");
    // The variable's value is used here as the file to write, while the Bars test takes it as a
    // folder. Without it the step is skipped.
    if (const char* shot = std::getenv("VANTOREL_SCREENSHOT")) {
        bar.resize(vt::pixelsToUnitsX(240), vt::pixelsToUnitsY(64));
        bar.grab().save(shot);
    }
    pointer("mousemove", "gap");
    EXPECT_EQ(bar.current_obj, "");
    EXPECT_EQ(bar.describe("border_top.x1"), "-1");
}

TEST_F(ButtonBar, ProtectRoundTripUnderThePointerEvents) {
    pointer("mousemove", "button_save");
    // The name is given with blanks and capitals, and the plain lower-case name finds the
    // protection again, so neither matters to the lookup.
    bar.set_protect(" Button_Save ", true);
    EXPECT_TRUE(bar.get_protect("button_save"));
    EXPECT_EQ(bar.current_obj, "") << "the hover is cleared";
    EXPECT_EQ(bar.describe("picture_save.filename picture_save.tag text_save.color"),
              "picture\\ws_save_color.gif\npicture\\ws_save.gif\n33554431");
    // A copy of the caption is created one pixel to the left and above: x 10 - 1 = 9, y 30 - 1 =
    // 29.
    EXPECT_EQ(bar.describe("text_save_tmp.x text_save_tmp.y text_save_tmp.color text_save_tmp.text"),
              "9\n29\n276856960\n保存");
    // Protecting swaps filename and tag. The swap is its own inverse, so running it a second time
    // would bring the plain picture back on a button that is still protected.
    bar.set_protect("button_save", true);  // already protected: nothing
    EXPECT_EQ(bar.describe("picture_save.filename"), "picture\\ws_save_color.gif");
    pointer("mousemove", "button_save");
    EXPECT_EQ(bar.current_obj, "") << "a protected button never hovers";

    bar.set_protect("button_save", false);
    EXPECT_FALSE(bar.get_protect("button_save"));
    // describe answers "!" for an object that does not exist: unprotecting removes the caption's
    // copy as well as swapping the pictures back.
    EXPECT_EQ(bar.describe("picture_save.filename picture_save.tag text_save.color text_save_tmp.x"),
              "picture\\ws_save.gif\npicture\\ws_save_color.gif\n0\n!");
    bar.set_protect("text_save", true);
    EXPECT_FALSE(bar.get_protect("text_save"));
    EXPECT_TRUE(vt::classes().contains("u_dw_control"));
}

// The two bars of the library as a window places them: the row fits the control, which shows no scroll
// bars; every button lies inside the control with its caption and both its pictures (each file found and
// drawn); a click on each raises buttonpressed with its name, and protecting it shows its other picture;
// the frame of a real button follows its area.
struct BarCase {
    const char* dataObject;
    std::vector<std::pair<const char*, const char*>> buttons;  // key, caption
    const char* framed;
    const char* frame;  // border_top.x1 y1 x2, border_bottom.y1 of the framed button
};

class Bars : public testing::TestWithParam<BarCase> {};

TEST_P(Bars, FitTheirControlAndTheirPointerEventsWorkEveryButton) {
    const BarCase& c = GetParam();
    gw_test::registerFixtures();
    u_dw_control bar;
    bar.setGeometry({0, 0, 3278, 176});
    ASSERT_EQ(bar.setDataObject(c.dataObject), 1);
    bar.triggerEvent("constructor");
    std::vector<std::string> pressed;
    bar.on("buttonpressed", [&](vt::Args& a) { pressed.push_back(a.text(0)); });
    // isVisible would also be false merely because a parent is not shown; isHidden asks for the
    // scroll bar's own state.
    for (QScrollBar* b : bar.widget()->findChildren<QScrollBar*>()) EXPECT_TRUE(b->isHidden());
    EXPECT_EQ(std::stoi(bar.describe("datawindow.detail.height")), vt::unitsToPixelsY(bar.height()))
        << "the row is as high as the control";
    std::vector<std::string> clicked;
    for (const auto& [key, caption] : c.buttons) {
        const std::string area = std::string("button_") + key, text = std::string("text_") + key,
                          picture = std::string("picture_") + key;
        const int right = std::stoi(bar.describe(area + ".x")) + std::stoi(bar.describe(area + ".width"));
        EXPECT_LE(right, vt::unitsToPixelsX(bar.width())) << area;
        EXPECT_EQ(bar.describe(text + ".type"), "text") << key;
        EXPECT_EQ(bar.describe(text + ".text"), caption) << key;
        EXPECT_EQ(bar.describe(picture + ".type"), "bitmap") << key;
        for (const char* file : {".filename", ".tag"})
            EXPECT_FALSE(QPixmap(vt::picturePath(bar.describe(picture + file))).isNull()) << picture << file;
        // One argument list serves all three events, so the release falls on the object that was
        // pressed, as buttonpressed requires.
        const vt::Args at{1, 1, 1, bar.dwObject(area)};
        for (const char* event : {"mousemove", "mousedown", "mouseup"}) bar.triggerEvent(event, at);
        clicked.push_back(area);
        // The two names must differ, or the checks on the swap below would pass without any swap.
        const std::string plain = bar.describe(picture + ".filename"), other = bar.describe(picture + ".tag");
        EXPECT_NE(plain, other) << key;
        bar.set_protect(area, true);
        EXPECT_EQ(bar.describe(picture + ".filename"), other) << key;
        bar.set_protect(area, false);
        EXPECT_EQ(bar.describe(picture + ".filename"), plain) << key;
    }
    EXPECT_EQ(pressed, clicked);
    // The hovers in the loop have already created the lines, so this call just returns their
    // coordinates and modify has to apply them.
    bar.modify(bar.add_3d_raised_border(c.framed));
    EXPECT_EQ(bar.describe("border_top.x1 border_top.y1 border_top.x2 border_bottom.y1"), c.frame);
    // A picture of the bar, the framed button hovered and the last button protected, when
    // VANTOREL_SCREENSHOT names a folder.
    if (const char* shots = std::getenv("VANTOREL_SCREENSHOT");
        shots && std::filesystem::is_directory(shots)) {
        bar.set_protect(std::string("button_") + c.buttons.back().first, true);
        bar.resize(vt::pixelsToUnitsX(560), bar.height());
        bar.grab().save(QString::fromLocal8Bit(shots) + "/" + c.dataObject + ".png");
    }
}

// The data object's name also becomes the test's suffix, which googletest limits to letters,
// digits and underscores. The frame 102, 2, 144, 42 means a top line from x 102 to 144 at y 2 and
// a bottom line at y 42.
INSTANTIATE_TEST_SUITE_P(Groundwork, Bars,
                         testing::Values(BarCase{"d_operation_button",
                                                 {{"prior", "前单"},
                                                  {"next", "后单"},
                                                  {"open", "打开"},
                                                  {"new", "新增单"},
                                                  {"modi", "修改单"},
                                                  {"delbill", "删除单"},
                                                  {"delrow", "删除行"},
                                                  {"save", "保存"},
                                                  {"cancel", "撤消"},
                                                  {"print", "打印"},
                                                  {"exit", "退出"}},
                                                 "button_open",
                                                 "102\n2\n144\n42"},
                                         BarCase{"d_base_button",
                                                 {{"new", "新增"},
                                                  {"modi", "修改"},
                                                  {"del", "删除"},
                                                  {"search", "查询"},
                                                  {"filter", "过滤"},
                                                  {"export", "导出"},
                                                  {"print", "打印"},
                                                  {"exit", "退出"}},
                                                 "button_search",
                                                 "152\n2\n194\n42"}),
                         [](const auto& i) { return std::string(i.param.dataObject); });

}  // namespace
