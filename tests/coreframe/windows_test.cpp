// The kit's windows and small parts: centring, the splash hand-over, the pop-up menu's commands, the
// about box, the tips window and its setup.ini keys, and the registration by name.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "clerk_keys.h"
#include "f_window_center.h"
#include "m_dw_popmenu.h"
#include "register_coreframe.h"
#include "support.h"
#include "w_about.h"
#include "w_doyouknow.h"
#include "w_splash.h"
#include "w_windows.h"

namespace {

using coreframe_test::drain;

// ---- centring ----

class Coreframe : public coreframe_test::Fixture {};

// One return code covers two refusals: no window at all and a window already closed both give -1,
// while a window that was centred gives 1.
TEST_F(Coreframe, CentringMovesAnOpenWindowAndRefusesNone) {
    EXPECT_EQ(f_window_center(nullptr), -1);
    vt::registerClass<w_windows>("w_windows");
    vt::Window* w = vt::Open("w_windows").get();
    ASSERT_NE(w, nullptr);
    // Starting from the corner gives the window a known place, so the position checked below shows
    // what the call did.
    w->move(0, 0);
    EXPECT_EQ(f_window_center(w), 1);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The screen is measured in pixels and the window in units, so the screen is converted before
    // the free space is halved.
    const int screenW = vt::pixelsToUnitsX(screen.width()), screenH = vt::pixelsToUnitsY(screen.height());
    // Positions go through whole pixels: compare where the window lands.
    EXPECT_EQ(vt::unitsToPixelsX(w->x()), vt::unitsToPixelsX((screenW - w->width()) / 2));
    EXPECT_EQ(vt::unitsToPixelsY(w->y()), vt::unitsToPixelsY((screenH - w->height()) / 2));
    vt::Close(w);
    // No drain stands between the close and this call, so the refusal has to hold while the window
    // is still going away.
    EXPECT_EQ(f_window_center(w), -1) << "a closing window is no open window";
}

// ---- splash ----

int loginOpens = 0;
// The log-in stub is created through the class registry, so its open script leaves its findings in
// these two globals, where the tests can read them.
bool splashOpenAtLogin = false;
class w_login_stub : public vt::Window {
  public:
    w_login_stub() {
        setClassName("w_login");
        on("open", [](vt::Args&) {
            ++loginOpens;
            // This has to be noted at the moment of opening. Once events have run, the splash is
            // closed whichever window went first, and the order could no longer be seen.
            splashOpenAtLogin = vt::isOpen("w_splash");
        });
    }
};

class Splash : public Coreframe {
  protected:
    void SetUp() override {
        Coreframe::SetUp();
        // The globals outlive a single test, so without this reset the second hand-over case would
        // start with the count left by the first.
        loginOpens = 0;
        splashOpenAtLogin = false;
        vt::registerClass<w_splash>("w_splash");
        vt::registerClass<w_login_stub>("w_login");
    }
};

// `name` becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. `what` picks the branch in the test, and a word other than the first two runs the
// timer branch.
struct HandOverCase {
    const char* name;
    const char* what;  // "window event", "picture" or "timer"
};
class SplashHandOver : public Splash, public testing::WithParamInterface<HandOverCase> {};
TEST_P(SplashHandOver, ClosesThenOpensTheLoginOnce) {
    auto* s = vt::Open("w_splash").as<w_splash>();
    ASSERT_NE(s, nullptr);
    const std::string what = GetParam().what;
    if (what == "picture") {
        vt::test::clickButton(s->p_face);  // the press and the release both reach the splash
    } else {
        if (what == "window event")
            // The picture covers the whole window: no click reaches the window itself, only its event.
            s->triggerEvent("clicked", {0, 10, 10});
        else
            s->triggerEvent("timer");
        // The close happens within the triggered event itself, whereas the log-in is only queued.
        // These two checks must therefore run before `drain`.
        EXPECT_FALSE(vt::isOpen("w_splash"));
        EXPECT_EQ(loginOpens, 0) << "the log-in opens after the script that closed the splash";
        s->triggerEvent("timer");  // a tick that comes while the splash is going does nothing
    }
    // Runs the queued opening of the log-in; the checks below hold for all three ways of leaving
    // the splash.
    drain();
    EXPECT_FALSE(vt::isOpen("w_splash"));
    EXPECT_TRUE(vt::isOpen("w_login"));
    // Exactly one opening is expected although two events arrive in each case: press and release
    // on the picture, or the first event and the extra tick.
    EXPECT_EQ(loginOpens, 1);
    EXPECT_FALSE(splashOpenAtLogin) << "the splash is closed before the log-in opens";
}
INSTANTIATE_TEST_SUITE_P(
    Coreframe, SplashHandOver,
    testing::Values(HandOverCase{"WindowsClickedEventFiredAsNoClickReachesTheWindow", "window event"},
                    HandOverCase{"ClickOnPicture", "picture"}, HandOverCase{"Timer", "timer"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Splash, WithoutInputTheLoginOpensWhenTheTimerRunsOut) {
    ASSERT_NE(vt::Open("w_splash"), nullptr);
    // The ten seconds are an upper bound and not the splash's own delay: the wait processes events
    // and ends as soon as the log-in is open.
    EXPECT_TRUE(QTest::qWaitFor([] { return vt::isOpen("w_login"); }, 10000));
    EXPECT_FALSE(vt::isOpen("w_splash"));
    EXPECT_EQ(loginOpens, 1);
}

// ---- pop-up menu ----

// A target that logs the events it has scripts for.
class target : public vt::NonVisualObject {
  public:
    std::vector<std::string> fired;
    explicit target(std::vector<std::string> events) {
        setClassName("target");
        // `e` is captured by value because the constructor's list is gone when an event fires.
        // `this` is captured too, so a target must stay where it was built. An event that is not
        // in the list leaves no trace in `fired`.
        for (const std::string& e : events) on(e, [this, e](vt::Args&) { fired.push_back(e); });
    }
};

// The print events are spelled with two underscores here. The data-window control's spellings,
// `ue_printpreview` and `ue_printsetup`, are left out, so a target built from this list does not
// log them.
const std::vector<std::string> kAllMenuEvents{
    "ue_addrow",  "ue_delrow",    "ue_sort",    "ue_filter",        "ue_find",
    "ue_replace", "ue_statistic", "ue_visible", "ue_print_preview", "ue_print_setup"};

// `item` serves twice, as the name the menu looks the entry up by and as the suffix of the test's
// name.
struct MenuCase {
    const char* item;
    const char* text;
    const char* event;
};
class PopMenuItem : public Coreframe, public testing::WithParamInterface<MenuCase> {};
TEST_P(PopMenuItem, FiresItsEventOnTheTarget) {
    m_dw_popmenu menu;
    target t(kAllMenuEvents);
    // The target is set before the click because the command goes to whatever object the menu
    // holds at that moment.
    menu.anyobject = &t;
    vt::MenuItem* item = menu.item(GetParam().item);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), GetParam().text);
    EXPECT_EQ(item->parentItem(), menu.m_item);
    item->click();
    // Comparing the whole log also catches a second event or the same one fired twice, not just a
    // wrong name.
    EXPECT_EQ(t.fired, (std::vector<std::string>{GetParam().event}));
}
INSTANTIATE_TEST_SUITE_P(Coreframe, PopMenuItem,
                         testing::Values(MenuCase{"m_addrow", "增加行", "ue_addrow"},
                                         MenuCase{"m_delrow", "删除行", "ue_delrow"},
                                         MenuCase{"m_sort", "综合排序", "ue_sort"},
                                         MenuCase{"m_filter", "条件过滤", "ue_filter"},
                                         MenuCase{"m_find", "字符查找", "ue_find"},
                                         MenuCase{"m_replace", "字符替换", "ue_replace"},
                                         MenuCase{"m_count", "统计指标", "ue_statistic"},
                                         MenuCase{"m_visible", "字段显示", "ue_visible"},
                                         MenuCase{"m_preview", "打印预览", "ue_print_preview"},
                                         MenuCase{"m_print", "打印设置", "ue_print_setup"}),
                         [](const auto& i) { return std::string(i.param.item); });

TEST_F(Coreframe, PopMenuReachesTheDataWindowControlsPrintEventsAndNothingElse) {
    m_dw_popmenu menu;
    // What the data-window control declares: four commands and its own print event names.
    target dw({"ue_sort", "ue_filter", "ue_find", "ue_replace", "ue_printpreview", "ue_printsetup"});
    menu.anyobject = &dw;
    // Every entry is clicked in menu order, separators included. Adding, deleting, counting and
    // field display have no script on this target, so six events remain in the log.
    for (vt::MenuItem* item : menu.m_item->items()) item->click();
    EXPECT_EQ(dw.fired, (std::vector<std::string>{"ue_sort", "ue_filter", "ue_find", "ue_replace",
                                                  "ue_printpreview", "ue_printsetup"}));
    EXPECT_EQ(menu.m_1->text(), "-");
    // Twelve is two more than the ten commands listed in the cases above, so a new menu entry has
    // to change this number as well.
    EXPECT_EQ(menu.m_item->items().size(), 12u);
}

TEST_F(Coreframe, PopMenuWithoutTargetReportsTheNullObjectAndFiresNothing) {
    int reported = 0;
    // The hook holds a reference to the local counter, so it has to be taken out again before this
    // test returns.
    vt::setSystemErrorHook([&](const vt::ErrorObject&) { ++reported; });
    m_dw_popmenu menu;
    {
        // The inner block destroys the target while the menu outlives it, so the click below finds
        // a target that was set once and is now gone.
        target gone(kAllMenuEvents);
        menu.anyobject = &gone;
    }
    menu.m_sort->click();
    vt::setSystemErrorHook({});
    EXPECT_EQ(reported, 1);
}

// ---- about box ----

class About : public Coreframe {
  protected:
    void SetUp() override {
        Coreframe::SetUp();
        vt::registerClass<w_about>("w_about");
        // Addresses are collected in `opened` in place of being handed to a browser, so the tests
        // can compare them.
        vt::setUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The opener captures this fixture, so it is removed before the fixture goes away.
        vt::setUrlOpener(nullptr);
        Coreframe::TearDown();
    }
    // Opens the modal box and runs `inside` once it is shown; the box must be closed when Open returns.
    void openAnd(std::function<void(w_about*)> inside) {
        bool ran = false;
        // Opening a modal box does not return until the box closes, so the work is queued first
        // and runs from the box's own event loop. The captured locals stay valid because this
        // function is still waiting in `Open`.
        QTimer::singleShot(0, [&] {
            auto* box = vt::openInstance<w_about>("w_about");
            ASSERT_NE(box, nullptr);
            ran = true;
            inside(box);
            // A box left open would keep `Open` from returning and hang the run, so the failure is
            // recorded and the windows are closed by force.
            if (vt::isOpen("w_about")) {
                ADD_FAILURE() << "the about box is still open";
                vt::closeAllWindows();
            }
        });
        EXPECT_EQ(vt::Open("w_about"), nullptr);
        // An assertion that fails inside the queued function leaves only that function; this check
        // makes sure the body was really reached.
        EXPECT_TRUE(ran);
    }
    std::vector<std::string> opened;
};

// Each way of closing needs a box of its own, since it ends the one it is tried on. The check that
// it closed sits in `openAnd`.
TEST_F(About, ClosesOnItsButtonOnEnterAtTheButtonAndOnEsc) {
    openAnd([](w_about* box) { vt::test::clickButton(box->cb_1); });
    openAnd([](w_about* box) {
        box->cb_1->setFocus();
        QTest::keyPress(box->cb_1->widget(), Qt::Key_Return);
    });
    openAnd([](w_about* box) {
        // The Esc helper is given no widget, so the box must be the active window for the key to
        // reach it.
        vt::test::activate(*box);
        vt::test::pressEsc();
    });
}

TEST_F(About, LogoAndSupportLineOpenTheSupportAddressAndLeaveTheBoxOpen) {
    openAnd([this](w_about* box) {
        EXPECT_EQ(box->cb_1->text(), "确  定");
        EXPECT_EQ(box->shl_1->text(), "技术支持： " + std::string(w_about::kSupportUrl));
        EXPECT_EQ(box->st_3->text(), "版本：  " + std::string(w_about::kVersion));
        vt::test::clickButton(box->phl_1);
        vt::test::clickButton(box->shl_1);
        EXPECT_TRUE(vt::isOpen("w_about"));
        vt::test::press(Qt::Key_F1);
        EXPECT_TRUE(vt::isOpen("w_about")) << "other keys do nothing";
        vt::test::clickButton(box->cb_1);
    });
    // One entry comes from the logo and one from the support line; F1 and the closing button must
    // add none.
    EXPECT_EQ(opened, (std::vector<std::string>(2, std::string(w_about::kSupportUrl))));
}

// As the user sees it: a title of its own, the whole support address on one line, and the logo on the
// window's own colour.
TEST_F(About, LooksFinished) {
    openAnd([](w_about* box) {
        EXPECT_EQ(box->title(), "关于 Vantorel");
        QWidget* link = box->shl_1->widget();
        // The text is measured in the link's own font against the room inside its margins, so a
        // longer address or a larger font fails here before it is cut off on screen.
        EXPECT_LE(link->fontMetrics().horizontalAdvance(QString::fromStdString(box->shl_1->text())),
                  link->contentsRect().width());
        QWidget* logo = box->phl_1->widget();
        // The whole window is captured, because the comparison needs a pixel outside the logo as
        // well as one inside it.
        const QImage shot = logo->window()->grab().toImage();
        const QPoint corner = logo->mapTo(logo->window(), QPoint(1, 1));
        // Four pixels left of the logo and at the same height as the corner point, so this sample
        // shows the window's background.
        const QPoint beside = logo->mapTo(logo->window(), QPoint(-4, 1));
        EXPECT_EQ(shot.pixel(corner), shot.pixel(beside)) << "the logo's corner differs from the window";
        vt::test::clickButton(box->cb_1);
    });
}

// ---- tips window ----

class Tips : public Coreframe {
  protected:
    void SetUp() override {
        Coreframe::SetUp();
        vt::registerClass<w_doyouknow>("w_doyouknow");
    }
    w_doyouknow* open() {
        auto* w = vt::Open("w_doyouknow").as<w_doyouknow>();
        drain();  // the first tip is posted by open
        return w;
    }
    // The window puts blank lines and blanks before the tip, so the tip is matched against the end
    // of the text. The length is compared first because the subtraction would wrap round for a
    // text shorter than the tip. No match gives an empty string.
    static std::string shownTip(w_doyouknow* w) {
        const std::string text = w->mle_1->text();
        for (const std::string& tip : w_doyouknow::tips()) {
            if (text.size() >= tip.size() && text.compare(text.size() - tip.size(), tip.size(), tip) == 0)
                return tip;
        }
        return "";
    }
    // Tips are numbered from 1, as in setup.ini. A text that matches none of the nine tips gives
    // 10, one past the list, so it cannot pass for a real tip.
    static int tipNumber(w_doyouknow* w) {
        const auto& tips = w_doyouknow::tips();
        return static_cast<int>(std::find(tips.begin(), tips.end(), shownTip(w)) - tips.begin()) + 1;
    }
    std::string ini(const char* key) { return vt::ProfileString("setup.ini", "user", key, "<none>"); }
};

TEST_F(Tips, FirstStartShowsTipOneAndCloseWritesBothKeys) {
    w_doyouknow* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(tipNumber(w), 1);
    EXPECT_EQ(w->mle_1->text().find("    "), w->mle_1->text().find_first_not_of("\r\n"))
        << "blank lines, four blanks, then the tip";
    EXPECT_FALSE(w->cbx_1->checked());
    EXPECT_EQ(w->p_1->x(), w->mle_1->x() + 25);
    EXPECT_EQ(w->p_1->y(), w->mle_1->y() + 25);
    vt::test::clickButton(w->cb_close);
    EXPECT_FALSE(vt::isOpen("w_doyouknow"));
    // `dykshow` holds the number of the tip last shown and `doyouknow` the state of the check box,
    // so an untouched first start leaves 1 and 0.
    EXPECT_EQ(ini("dykshow"), "1");
    EXPECT_EQ(ini("doyouknow"), "0");
}

struct RotationCase {
    const char* name;
    const char* saved;
    int shown;
};
class TipsRotation : public Tips, public testing::WithParamInterface<RotationCase> {};
TEST_P(TipsRotation, ShowsTheTipAfterTheOneSaved) {
    // Both settings must be in place before the window opens, since the opening tip and the check
    // box are taken from them.
    vt::setSetting(w_doyouknow::kLastShown, GetParam().saved);
    vt::setSetting(w_doyouknow::kShowAtStart, "1");
    w_doyouknow* w = open();
    EXPECT_EQ(tipNumber(w), GetParam().shown);
    EXPECT_TRUE(w->cbx_1->checked());
}
// The next tip is the saved number plus one, so 3 shows 4, and 9 wraps to 1. Numbers outside the
// list restart at 1 and are not reduced by remainder: 42 would otherwise give 42 % 9 + 1 = 7. Text
// that is no number counts as 0 and also shows 1.
INSTANTIATE_TEST_SUITE_P(Coreframe, TipsRotation,
                         testing::Values(RotationCase{"AfterTheLastComesTheFirst", "9", 1},
                                         RotationCase{"ThreeShowsFour", "3", 4},
                                         RotationCase{"EditedPastTheListRestarts", "42", 1},
                                         RotationCase{"NegativeRestarts", "-5", 1},
                                         RotationCase{"NoNumberCountsAsZero", "abc", 1}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Tips, NinePressesComeBackToTheFirstTipShown) {
    vt::setSetting(w_doyouknow::kLastShown, "5");
    w_doyouknow* w = open();
    const std::string first = shownTip(w);
    std::vector<int> seen;
    for (int i = 0; i < 9; ++i) {
        vt::test::clickButton(w->cb_next);
        seen.push_back(tipNumber(w));
    }
    // With 5 saved the window opens on tip 6, so the presses run 7, 8, 9, wrap to 1 and reach 6
    // again on the ninth.
    EXPECT_EQ(seen, (std::vector<int>{7, 8, 9, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(shownTip(w), first);
}

TEST_F(Tips, CheckedBoxAndEscCloseSaveWhileTheControlMenuSavesNothing) {
    w_doyouknow* w = open();
    w->cbx_1->setChecked(true);
    vt::test::clickButton(w->cb_next);
    QTest::keyPress(w->cb_next->widget(), Qt::Key_Escape);  // Esc presses the cancel button
    EXPECT_FALSE(vt::isOpen("w_doyouknow"));
    // The first start shows tip 1 and one press moves to tip 2, so 2 is the number saved.
    EXPECT_EQ(ini("dykshow"), "2");
    EXPECT_EQ(ini("doyouknow"), "1");
    // Lets the closed window finish going away before another is opened under the same name.
    drain();

    w = open();
    EXPECT_EQ(tipNumber(w), 3);
    w->cbx_1->setChecked(false);
    // Closes without going through the cancel button. The window now differs from the file in both
    // values, tip 3 against 2 and an unchecked box against 1, so a write of either key would show
    // below.
    vt::Close(w);
    EXPECT_EQ(ini("dykshow"), "2");
    EXPECT_EQ(ini("doyouknow"), "1");
}

class w_frame_stub : public vt::Window {
  public:
    w_frame_stub() {
        setClassName("w_main");
        setTitle("Vantorel");
    }
};

TEST_F(Tips, ClosingBringsTheMainWindowForward) {
    vt::registerClass<w_frame_stub>("w_main");
    vt::Window* frame = vt::Open("w_main").get();
    w_doyouknow* w = open();
    // The tips window is made active first; otherwise the main window might already be in front
    // and the last check would prove nothing.
    w->widget()->activateWindow();
    vt::test::clickButton(w->cb_close);
    drain();
    EXPECT_EQ(QApplication::activeWindow(), frame->widget());
}

// ---- registration ----

TEST_F(Coreframe, EveryClassIsFoundByName) {
    // This test registers no class itself, so it relies on this one call for all the names below.
    register_coreframe();
    for (const char* name : {"w_windows", "w_splash", "w_about", "w_doyouknow", "m_dw_popmenu",
                             "uo_coolbutton", "nvo_tooltips"}) {
        EXPECT_TRUE(vt::classes().contains(name)) << name;
        // The pointer owns the object, so each one is destroyed before the next name is tried.
        std::unique_ptr<vt::Object> o = vt::classes().create(name);
        ASSERT_NE(o, nullptr) << name;
        // Catches a class registered under another's name, which the two checks above would let
        // through.
        EXPECT_EQ(o->className(), name);
    }
}

}  // namespace
