// Opening and closing windows: parameters, event order, closequery, response windows, the one-instance
// rule with second names, and MDI sheets with their menus.
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

#include "support.h"

namespace vt::test {
namespace {

// A form: opened with a key ("" = add mode), shows it, logs its events; closequery answers keepOpen.
class w_form : public Window {
  public:
    // Set by add in the constructor. Tests may reach the controls through these pointers only
    // while the window object lives, that is until the drain that follows its close.
    SingleLineEdit* sle_key;
    CommandButton* cb_ok;
    // Read afresh at each closequery, so a test can refuse one close and allow the next on the
    // same window.
    bool keepOpen = false;

    w_form() {
        setClassName("w_form");
        setTitle("车辆登记");
        resize(1600, 1000);
        sle_key = add<SingleLineEdit>("sle_key", {40, 40, 600, 88});
        cb_ok = add<CommandButton>("cb_ok", {700, 40, 300, 100});
        // Attached after add has returned, yet still in time: the constructor events are raised
        // while the window is being opened, not by add itself.
        sle_key->on("constructor", [](Args&) { log("sle_key.constructor"); });
        cb_ok->on("constructor", [](Args&) { log("cb_ok.constructor"); });
        // The key goes into the field by setText, which does not count as typing. A form just
        // opened with "A" is therefore still one that a second open may replace.
        on("open", [this](Args&) {
            log("open " + openMessage().stringParm);
            sle_key->setText(openMessage().stringParm);
        });
        on("resize", [](Args&) { log("resize"); });
        // Answering 1 refuses the close and Close returns -1; answering 0 lets it go on to the
        // close event.
        on("closequery", [this](Args&) -> Value {
            log("closequery");
            return keepOpen ? 1 : 0;
        });
        on("close", [](Args&) { log("close"); });
    }
};

// Closes itself in its own open script.
class w_refuses : public Window {
  public:
    w_refuses() {
        setClassName("w_refuses");
        // Runs while Open is still at work, so the window is already closed by the time Open would
        // show it.
        on("open", [this](Args&) { Close(this); });
    }
};

// A response window that answers with what the test asks for, through a posted click of its button.
class w_answer : public Window {
  public:
    CommandButton* cb_1;
    w_answer() {
        setClassName("w_answer");
        setWindowType(WindowType::Response);
        cb_1 = add<CommandButton>("cb_1", {10, 10, 300, 100});
        // The parameter picks the way out. "number" returns a double, "nothing" closes without a
        // return value, and other text comes back with a prefix, so "abc" gives "Y:abc" and cannot
        // be mistaken for the parameter that was passed in.
        cb_1->on("clicked", [this](Args&) {
            const std::string parm = openMessage().stringParm;
            if (parm == "number") {
                CloseWithReturn(this, -1.0);
            } else if (parm == "nothing") {
                Close(this);
            } else {
                CloseWithReturn(this, "Y:" + parm);
            }
        });
        on("open", [this](Args&) {
            log("answer open");
            // Posted, not called directly, so that the click runs from the event loop after the
            // open script has ended. The window then closes while Open is waiting, which is the
            // case under test.
            cb_1->postEvent("clicked");
        });
    }
};

// A plain struct with no base class of the runtime. It is passed by value to OpenWithParm and read
// back by its type through powerObjectParm.
struct popwindowreturn {
    std::string id;
    std::string inputvalue;
};

class n_holder : public NonVisualObject {
  public:
    n_holder() { setClassName("n_holder"); }
};

class WindowsTest : public EventFixture {
  protected:
    // The base comes first because it prepares the window fixture and empties the log. Open finds
    // classes by name, so the names have to be registered before a test body runs.
    void SetUp() override {
        EventFixture::SetUp();
        registerClass<w_form>("w_form");
        registerClass<w_refuses>("w_refuses");
        registerClass<w_answer>("w_answer");
        // Both names lead to one class, so the one-instance rule counts a window opened under
        // either name as the same one.
        classes().addAlias("w_form_erbao", "w_form");
    }
};

TEST_F(WindowsTest, OpenRunsConstructorsThenOpenThenResizeOnShow) {
    auto* w = OpenWithParm("w_form", std::string("苏A12345")).as<w_form>();
    ASSERT_NE(w, nullptr);
    drain();
    // Guards the begin() + 4 below from running past the end. Entries after the fourth are left
    // open, since showing a window may bring further events such as another resize.
    ASSERT_GE(eventLog().size(), 4u);
    EXPECT_EQ(
        std::vector<std::string>(eventLog().begin(), eventLog().begin() + 4),
        (std::vector<std::string>{"sle_key.constructor", "cb_ok.constructor", "open 苏A12345", "resize"}));
    EXPECT_EQ(w->sle_key->text(), "苏A12345");
    EXPECT_TRUE(w->widget()->isVisible());
    EXPECT_EQ(w->widget()->windowTitle().toStdString(), "车辆登记");
}

TEST_F(WindowsTest, ClosequeryOneKeepsTheWindowOpen) {
    Ref<Window> ref = Open("w_form");
    auto* w = ref.as<w_form>();
    ASSERT_NE(w, nullptr);
    w->keepOpen = true;
    EXPECT_EQ(Close(w), -1);
    // QWidget::close returns false when the close event was ignored, so the refusal has to reach
    // the widget as well as the Close function.
    EXPECT_FALSE(w->widget()->close()) << "closing from the title bar asks closequery too";
    EXPECT_TRUE(w->isOpen());
    EXPECT_TRUE(w->widget()->isVisible());

    w->keepOpen = false;
    // Drops the entries of opening and of the two refused attempts, so that the comparison below
    // sees the successful close alone.
    eventLog().clear();
    EXPECT_EQ(Close(w), 1);
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"closequery", "close"}));
    EXPECT_FALSE(isOpen("w_form"));
    // Close only marks the window as closed; the object goes when the queue is drained. Until then
    // w and ref may still be used, afterwards only ref, which tells that the object is gone.
    EXPECT_TRUE(ref.isValid()) << "destroyed only after the running script";
    drain();
    EXPECT_FALSE(ref.isValid()) << "the reference Open handed back turns null with the window";
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(Close(ref.get()), -1);
}

TEST_F(WindowsTest, WindowClosedInItsOpenIsNeverShown) {
    // Open hands back a reference even though the window has closed itself. The checks below must
    // come before any drain, which would destroy the object behind w.
    Window* w = Open("w_refuses").get();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isOpen());
    EXPECT_FALSE(w->widget()->isVisible());
    EXPECT_FALSE(isOpen("w_refuses"));
}

TEST_F(WindowsTest, OneInstancePerClassAcrossSecondNames) {
    auto* first = OpenWithParm("w_form", std::string("A")).as<w_form>();
    ASSERT_NE(first, nullptr);
    // The typed character is what keeps this window: without it the open with "B" would replace it
    // by a new one, and the comparison with first would fail.
    QTest::keyClicks(first->sle_key->widget(), "1");
    eventLog().clear();
    Window* again = OpenWithParm("W_FORM_ERBAO", std::string("B")).get();
    EXPECT_EQ(again, first) << "the second name reaches the open instance";
    EXPECT_EQ(openInstance("w_form_erbao"), first);
    EXPECT_EQ(openInstance<w_form>("w_form"), first);

    // With several set, a new window opens although one of the class is already there, which makes
    // two.
    Window* second = OpenWithParm("w_form", std::string("C"), {.several = true}).get();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(openWindows().size(), 2u);
}

// A second open of an open window takes the new parameter as a fresh open would while the window holds
// nothing the user typed; what the user typed keeps the window as it is, brought to the front.
TEST_F(WindowsTest, SecondOpenTakesTheNewParameterUnlessTheUserTypedSomething) {
    // meanwhile is what happens to the first window between the two opens; afresh tells whether
    // the second open should replace that window.
    struct Case {
        const char* name;
        std::function<void(w_form&)> meanwhile;
        bool afresh;
    };
    for (const Case& c : {
             Case{"left untouched", [](w_form&) {}, true},
             Case{"changed by its script", [](w_form& w) { w.sle_key->setText("D"); }, true},
             Case{"typed into", [](w_form& w) { QTest::keyClicks(w.sle_key->widget(), "9"); }, false},
             Case{"typed into, then set by its script",
                  [](w_form& w) {
                      // The order matters: the script writes last, so the field no longer holds
                      // what the user typed and the window may be replaced. The other way round it
                      // would have to stay.
                      QTest::keyClicks(w.sle_key->widget(), "9");
                      w.sle_key->setText("D");
                  },
                  true},
         }) {
        SCOPED_TRACE(c.name);
        Ref<w_form> first(OpenWithParm("w_form", std::string("A")).as<w_form>());
        ASSERT_TRUE(first.isValid());
        c.meanwhile(*first);
        // Taken after meanwhile has run, so in the typed case it holds the user's text and not
        // just the "A" from the open script.
        const std::string before = first->sle_key->text();
        eventLog().clear();
        Ref<w_form> again(OpenWithParm("w_form", std::string("B")).as<w_form>());
        ASSERT_TRUE(again.isValid());
        EXPECT_EQ(openWindows().size(), 1u);
        if (c.afresh) {
            // Compared before the drain below. The closed window has not been destroyed yet, so
            // the new one cannot have been given its address.
            EXPECT_NE(again.get(), first.get());
            EXPECT_EQ(again->sle_key->text(), "B");
            EXPECT_EQ(again->openMessage().stringParm, "B");
            // The log was cleared just before the second open, so entry 0 is the first thing that
            // open caused. Had the old window been asked, "closequery" would stand there instead
            // of "close".
            ASSERT_GE(eventLog().size(), 3u);
            EXPECT_EQ(eventLog()[0], "close") << "the old one closes without its closequery";
            EXPECT_EQ(std::count(eventLog().begin(), eventLog().end(), "open B"), 1);
            drain();
            EXPECT_FALSE(first.isValid());
        } else {
            EXPECT_EQ(again.get(), first.get());
            EXPECT_EQ(first->sle_key->text(), before);
            EXPECT_EQ(first->openMessage().stringParm, "A");
            EXPECT_TRUE(eventLog().empty()) << "open does not run again";
        }
        // Each case needs an empty start: a window left over from the last one would be met by the
        // next open with "A" under the one-instance rule.
        closeAllWindows();
        drain();
    }
}

TEST_F(WindowsTest, UnknownClassOpensNothing) {
    // An unknown name yields a null reference, so callers have to test the result before they use
    // it.
    EXPECT_EQ(Open("w_not_registered"), nullptr);
    EXPECT_TRUE(openWindows().empty());
}

TEST_F(WindowsTest, EachWindowKeepsItsOwnCopyOfTheMessage) {
    Window* a = OpenWithParm("w_form", std::string("key-A")).get();
    // several is needed here: a holds nothing typed, so a plain second open would replace it and
    // leave a pointing at a closed window.
    Window* b = OpenWithParm("w_form", std::string(""), {.several = true}).get();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The global message holds what the latest open passed, here the empty string. Code that needs
    // its parameter later has to read openMessage of its own window.
    EXPECT_EQ(message().stringParm, "");
    EXPECT_EQ(a->openMessage().stringParm, "key-A");
    EXPECT_EQ(b->openMessage().stringParm, "");
}

TEST_F(WindowsTest, ObjectAndStructureParameters) {
    Owned<n_holder> holder = Create<n_holder>();
    ASSERT_NE(OpenWithParm("w_form", holder.get()), nullptr);
    EXPECT_EQ(message().powerObjectParm.as<n_holder>(), holder.get());
    EXPECT_EQ(message().powerObjectParm.as<w_form>(), nullptr) << "a type check refuses other classes";
    // powerObjectParm does not keep the object alive. It follows it, and turns null when the owner
    // destroys it, even though the window it was passed to is still open.
    holder.reset();
    EXPECT_TRUE(message().powerObjectParm.isNull()) << "a destroyed object is no longer passed";

    closeAllWindows();
    ASSERT_NE(OpenWithParm("w_form", popwindowreturn{"7", "苏B"}), nullptr);
    // s points into the message kept by the window, so it is good only as long as that window
    // exists.
    const auto* s = openInstance("w_form")->openMessage().powerObjectParm.as<popwindowreturn>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->inputvalue, "苏B");
}

// parm is sent to the window; stringParm and doubleParm are what the global message should hold
// afterwards. name becomes part of the test's name, so it may contain only letters and digits.
struct ResponseCase {
    const char* name;
    std::string parm;
    std::string stringParm;
    double doubleParm;
};

class ResponseWindow : public WindowsTest, public testing::WithParamInterface<ResponseCase> {};

TEST_P(ResponseWindow, OpenWaitsUntilCloseWithReturn) {
    // Safety net: a response window that never closes must fail the test, not hang it.
    QTimer guard;
    guard.setSingleShot(true);
    // The timeout fires inside the event loop that Open runs while it waits, and closing the
    // windows ends that wait. When Open returns in time, guard is destroyed at the end of the test
    // and never fires.
    QObject::connect(&guard, &QTimer::timeout, [] {
        ADD_FAILURE() << "response window did not close";
        closeAllWindows();
    });
    guard.start(5000);
    // Neither value is expected in any case, so a return that fills only one of the two fields and
    // leaves the other as it was would show.
    message().stringParm = "stale";
    message().doubleParm = 5;
    log("before");
    Window* w = OpenWithParm("w_answer", GetParam().parm).get();
    log("after");
    EXPECT_EQ(w, nullptr) << "the response window is gone when Open returns";
    // "answer open" between the two marks shows that the window opened during the call, and
    // "after" that the call came back.
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"before", "answer open", "after"}));
    EXPECT_EQ(message().stringParm, GetParam().stringParm);
    EXPECT_EQ(message().doubleParm, GetParam().doubleParm);
    EXPECT_FALSE(isOpen("w_answer"));
}

// CloseWithReturn sets one field and leaves the other empty or 0: "abc" gives "Y:abc" and 0,
// "number" gives "" and -1. After a plain Close the message still holds "nothing", the parameter
// of the open itself.
INSTANTIATE_TEST_SUITE_P(
    Windows, ResponseWindow,
    testing::Values(ResponseCase{"String", "abc", "Y:abc", 0}, ResponseCase{"Number", "number", "", -1},
                    ResponseCase{"PlainCloseLeavesTheOpenersMessage", "nothing", "nothing", 0}),
    [](const testing::TestParamInfo<ResponseCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------------------------------------

class m_work : public Menu {
  public:
    m_work() {
        setClassName("m_work");
        MenuItem* file = addItem("m_record", "记录(&R)");
        // addItem returns the new item, so the shortcut belongs to m_save and not to its parent.
        // 'S' - 'A' is 18, which counts the letter on from KeyA.
        file->addItem("m_save", "保存(&S)\tCtrl+S")->setShortcut(KeyA + ('S' - 'A') + 256);
    }
};

class w_frame : public Window {
  public:
    w_frame() {
        setClassName("w_frame");
        setWindowType(WindowType::MDIHelp);
        resize(4000, 3000);
        auto menu = std::make_unique<Menu>();
        // The second addItem is called on the item the first one returned, so m_exit lies under
        // m_system and the menu bar has a single title.
        menu->addItem("m_system", "系统(&S)")->addItem("m_exit", "退出(&X)");
        setMenu(std::move(menu));
    }
};

class w_sheet : public Window {
  public:
    bool keepOpen = false;
    // The default argument lets the class be built without arguments, while w_plain_sheet passes
    // false to get the same sheet without a menu.
    explicit w_sheet(bool withMenu = true) {
        setClassName("w_sheet");
        resize(2000, 1500);
        if (withMenu) setMenu(std::make_unique<m_work>());
        on("closequery", [this](Args&) -> Value { return keepOpen ? 1 : 0; });
        // Logs the parameter and not the class name, so that several sheets of this class can be
        // told apart, as in "close b".
        on("close", [this](Args&) { log("close " + openMessage().stringParm); });
    }
};

class w_plain_sheet : public w_sheet {
  public:
    // The base constructor has already set "w_sheet"; setting the name again afterwards makes the
    // derived one hold.
    w_plain_sheet() : w_sheet(false) { setClassName("w_plain_sheet"); }
};

// Reads the titles from the menu bar on the screen, not from the Menu objects, so it tells whose
// menu is really shown. The texts keep their & marks.
std::vector<std::string> menuTitles(Window* w) {
    std::vector<std::string> out;
    for (QAction* a : w->widget()->menuBar()->actions()) out.push_back(a->text().toStdString());
    return out;
}

class MdiTest : public EventFixture {
  protected:
    void SetUp() override {
        EventFixture::SetUp();
        registerClass<w_frame>("w_frame");
        registerClass<w_sheet>("w_sheet");
        registerClass<w_plain_sheet>("w_plain_sheet");
    }
};

TEST_F(MdiTest, SheetsAreListedAndShowTheirMenuOnTheFrame) {
    Window* frame = Open("w_frame").get();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(menuTitles(frame), (std::vector<std::string>{"系统(&S)"}));

    Window* a = OpenSheetWithParm("w_sheet", "a", frame).get();
    Window* b = OpenSheetWithParm("w_sheet", "b", frame, {.several = true}).get();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The sheet opened last is the active one and heads the list. The walk runs from it to the
    // older ones and ends with null: b, a, nothing.
    EXPECT_EQ(frame->activeSheet(), b);
    EXPECT_EQ(frame->firstSheet(), b);
    EXPECT_EQ(frame->nextSheet(b), a);
    EXPECT_EQ(frame->nextSheet(a), nullptr);
    EXPECT_EQ(a->parentWindow(), frame);
    EXPECT_EQ(menuTitles(frame), (std::vector<std::string>{"记录(&R)"})) << "the active sheet's menu";

    Window* plain = OpenSheet("w_plain_sheet", frame).get();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(frame->activeSheet(), plain);
    EXPECT_EQ(menuTitles(frame), (std::vector<std::string>{"系统(&S)"}))
        << "a sheet without menu: the frame's";

    // Activating an older sheet is enough to bring its menu back; no sheet has to open or close
    // for the frame's menu bar to change.
    a->bringToFront();
    EXPECT_EQ(frame->activeSheet(), a);
    EXPECT_EQ(menuTitles(frame), (std::vector<std::string>{"记录(&R)"}));
}

TEST_F(MdiTest, ClosingTheFrameClosesSheetsAndStopsWhenOneRefuses) {
    Window* frame = Open("w_frame").get();
    auto* a = OpenSheetWithParm("w_sheet", "a", frame).as<w_sheet>();
    auto* b = OpenSheetWithParm("w_sheet", "b", frame, {.several = true}).as<w_sheet>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // b is in front and is asked first, so the refusal comes after one sheet has already closed.
    // Closing a frame is not undone when a later sheet refuses.
    a->keepOpen = true;
    EXPECT_EQ(Close(frame), -1);
    EXPECT_TRUE(frame->isOpen());
    EXPECT_TRUE(a->isOpen());
    // An exact comparison works because w_sheet logs nothing but its close; its closequery leaves
    // no entry.
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"close b"})) << "b closed before a refused";

    a->keepOpen = false;
    EXPECT_EQ(Close(frame), 1);
    EXPECT_TRUE(openWindows().empty());
}

// While the frame is open, a window of its own opens inside the frame's work area: one placed over the
// frame's menu is centred on the work area, one placed inside stays, and one larger than the area gets
// the area's size with its work space scrolling at the size it was designed for.
class w_placed : public Window {
  public:
    // Open builds the window by name and can pass the constructor nothing, so the place comes
    // through this static member. It has to be set before Open, and it is shared by all windows of
    // the class.
    static inline Rect place{0, 0, 1000, 600};
    w_placed() {
        setClassName("w_placed");
        setWindowType(WindowType::Popup);
        move(place.x, place.y);
        resize(place.width, place.height);
    }
};

TEST_F(MdiTest, WindowsOpenInsideTheFramesWorkArea) {
    registerClass<w_placed>("w_placed");
    Window* frame = Open("w_frame").get();
    ASSERT_NE(frame, nullptr);
    frame->move(0, 0);
    drain();
    QWidget* work = frame->mdiArea()->parentWidget();
    // The part of the work area on the screen (the frame may be larger than the screen).
    const QRect area =
        QRect(work->mapToGlobal(QPoint(0, 0)), work->size()).intersected(work->screen()->availableGeometry());
    // The first case relies on this: a window placed at y 0 lies over the menu only if the work
    // area starts below 0.
    ASSERT_GT(area.top(), 0) << "the frame's menu lies above its work area";
    struct Case {
        const char* what;
        Rect place;
        bool centred;
        bool scrolls;
    };
    // The last case asks for 6000 x 5000 units, more than the 4000 x 3000 of the whole frame, so
    // it cannot fit whatever the size of the screen.
    for (const Case& c : {Case{"over the menu", {0, 0, 1000, 600}, true, false},
                          Case{"inside", {200, 600, 1000, 600}, false, false},
                          Case{"larger than the area", {0, 0, 6000, 5000}, true, true}}) {
        w_placed::place = c.place;
        Window* w = Open("w_placed", {.parent = frame}).get();
        ASSERT_NE(w, nullptr) << c.what;
        drain();
        const QRect at = w->widget()->frameGeometry();
        EXPECT_TRUE(area.contains(at)) << c.what;
        if (c.centred) {
            // One pixel of leeway, because QRect::center rounds to whole pixels and an even and an
            // odd width cannot share an exact centre.
            EXPECT_LE(std::abs(at.center().x() - area.center().x()), 1) << c.what;
            EXPECT_LE(std::abs(at.center().y() - area.center().y()), 1) << c.what;
        } else {
            EXPECT_EQ(at.topLeft(), QPoint(unitsToPixelsX(c.place.x), unitsToPixelsY(c.place.y))) << c.what;
        }
        // The central widget is a scroll area only when the window had to be cut down; otherwise
        // the cast gives null.
        auto* scroll = qobject_cast<QScrollArea*>(w->widget()->centralWidget());
        EXPECT_EQ(scroll != nullptr, c.scrolls) << c.what;
        if (scroll) {
            // Scripts go on seeing the designed width: workspaceWidth follows the widget inside
            // the scroll area, not the smaller view on it.
            EXPECT_EQ(w->workspaceWidth(), pixelsToUnitsX(scroll->widget()->width()));
        }
        // The window must be gone before the next case, or Open would meet an open instance of the
        // class built with the previous place.
        Close(w);
        drain();
    }
}

// A form taller than the frame's work area: its fields lie in the scrolling part, one far below the view.
class w_tall_form : public Window {
  public:
    SingleLineEdit* sle_top;
    SingleLineEdit* sle_low;
    w_tall_form() {
        setClassName("w_tall_form");
        setWindowType(WindowType::Popup);
        resize(3000, 6000);
        sle_top = add<SingleLineEdit>("sle_top", {40, 40, 800, 88});
        // At y 4800 the field lies below the full 3000 units of the frame's height, so it starts
        // out of view. It is added right after sle_top because the test expects Tab to lead from
        // one to the other.
        sle_low = add<SingleLineEdit>("sle_low", {40, 4800, 800, 88});
        sle_low->setText("1.00");
        add<CommandButton>("cb_save", {40, 5800, 400, 100})->setText("保存");
    }
};

// Wherever the keyboard goes in a scrolling work space, by a script's focus or by Tab, the view shows the
// control that has it; the text of a field a script put the keyboard in is selected, so that the clerk
// types over it.
TEST_F(MdiTest, TheKeyboardsControlIsScrolledIntoViewAndItsTextSelected) {
    registerClass<w_tall_form>("w_tall_form");
    Window* frame = Open("w_frame").get();
    ASSERT_NE(frame, nullptr);
    frame->move(0, 0);
    drain();
    auto* w = Open("w_tall_form", {.parent = frame}).as<w_tall_form>();
    ASSERT_NE(w, nullptr);
    drain();
    auto* scroll = w->widget()->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr) << "the form does not scroll";
    // Maps the field into the coordinates of the viewport and asks for its whole rectangle, so a
    // field that shows only in part does not count as in view.
    const auto inView = [&](Control* c) {
        const QWidget* field = c->widget();
        const QRect at(field->mapTo(scroll->viewport(), QPoint(0, 0)), field->size());
        return scroll->viewport()->rect().contains(at);
    };
    ASSERT_TRUE(inView(w->sle_top));
    // If the low field were visible from the start, the later checks would pass without any
    // scrolling.
    ASSERT_FALSE(inView(w->sle_low)) << "the low field shows without scrolling";
    w->widget()->activateWindow();
    // activateWindow is only a request to the window system. Qt reports a focus widget only for an
    // active window, and the key press below is sent to that widget.
    QApplication::setActiveWindow(w->widget());
    drain();
    w->sle_low->setFocus();
    drain();
    EXPECT_TRUE(inView(w->sle_low)) << "a script's focus left the field out of view";
    auto* line = qobject_cast<QLineEdit*>(w->sle_low->widget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->selectedText(), "1.00") << "the field's text is not selected";
    // Brings the view back to the top, so that the low field is out of sight again and Tab has to
    // scroll to it by itself.
    w->sle_top->setFocus();
    drain();
    EXPECT_TRUE(inView(w->sle_top));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    drain();
    EXPECT_EQ(QApplication::focusWidget(), w->sle_low->widget());
    EXPECT_TRUE(inView(w->sle_low)) << "Tab left the field out of view";
    Close(w);
    drain();
}

TEST_F(MdiTest, SheetNeedsAnOpenFrame) {
    EXPECT_EQ(OpenSheet("w_sheet", nullptr), nullptr);
    // This fixture does not register w_form. Without the line Open would return null, and the
    // check below would only repeat the one for a null frame.
    registerClass<w_form>("w_form");
    Window* notAFrame = Open("w_form").get();
    EXPECT_EQ(OpenSheet("w_sheet", notAFrame), nullptr);
}

class w_list : public Window {
  public:
    w_list() {
        setClassName("w_list");
        setWindowType(WindowType::Popup);
        on("close", [](Args&) { log("close w_list"); });
    }
};

class w_popup_form : public w_form {
  public:
    // Runs after the constructor of w_form, so the form keeps its fields and scripts while its
    // class name and window type are replaced.
    w_popup_form() {
        setClassName("w_popup_form");
        setWindowType(WindowType::Popup);
    }
};

class w_dialog : public Window {
  public:
    w_dialog() {
        setClassName("w_dialog");
        setWindowType(WindowType::Response);
    }
};

class OwnerTest : public MdiTest {
  protected:
    void SetUp() override {
        MdiTest::SetUp();
        registerClass<w_list>("w_list");
        registerClass<w_popup_form>("w_popup_form");
        registerClass<w_dialog>("w_dialog");
    }
};

// A pop-up belongs to the frame, whichever window opened it: the list that opened a form may close while
// the form stays; the frame closes them all.
TEST_F(OwnerTest, PopupsBelongToTheFrameAndOutliveTheWindowThatOpenedThem) {
    Window* frame = Open("w_frame").get();
    Window* sheet = OpenSheet("w_sheet", frame).get();
    Window* list = Open("w_list", {.parent = sheet}).get();
    ASSERT_NE(list, nullptr);
    // Held by Ref and not by a plain pointer, because the test goes on using the form across a
    // drain and must notice if it was destroyed along with the list.
    Ref<w_popup_form> form(
        OpenWithParm("w_popup_form", std::string("A"), {.parent = list}).as<w_popup_form>());
    ASSERT_TRUE(form.isValid());
    EXPECT_EQ(list->owner(), frame);
    EXPECT_EQ(form->owner(), frame);
    EXPECT_EQ(form->parentWindow(), list) << "the opener is kept";
    EXPECT_EQ(form->widget()->parentWidget(), frame->widget()) << "shown above the frame";
    QTest::keyClicks(form->sle_key->widget(), "7");

    EXPECT_EQ(Close(list), 1);
    drain();
    ASSERT_TRUE(form.isValid());
    EXPECT_TRUE(form->isOpen()) << "the form stays with what was typed";
    EXPECT_EQ(form->sle_key->text(), "A7");
    // The link to the opener does not dangle: it turns null once the list has been destroyed.
    EXPECT_EQ(form->parentWindow(), nullptr);

    eventLog().clear();
    EXPECT_EQ(Close(frame), 1);
    EXPECT_TRUE(openWindows().empty());
    // Of the windows still open only the form logs its closequery, so a count of 1 means that the
    // form was asked exactly once.
    EXPECT_EQ(std::count(eventLog().begin(), eventLog().end(), "closequery"), 1) << "the form is asked";
}

// A pop-up opened from a response window belongs to it, so that it stays usable beside the dialog.
TEST_F(OwnerTest, APopupOpenedFromAResponseWindowBelongsToIt) {
    Window* frame = Open("w_frame").get();
    Window* dialog = nullptr;
    Ref<Window> form;
    // Has to be set up before Open, which does not return until the dialog has closed. The
    // callback therefore does all the work with the dialog, including the Close that ends the
    // wait.
    vt::test::whenOpen<w_dialog>("w_dialog", [&](w_dialog& d) {
        dialog = &d;
        form = Open("w_popup_form", {.parent = &d});
        Close(&d);
    });
    Open("w_dialog", {.parent = frame});
    // Only tells that the callback ran. The dialog has closed by now, so the pointer must not be
    // followed.
    ASSERT_NE(dialog, nullptr);
    // Nothing has been drained, so the form may still exist as an object; either a null reference
    // or a closed window will do.
    EXPECT_FALSE(form.isValid() && form->isOpen()) << "closed with the dialog that owned it";
}

// The definition decides the kind: a pop-up or a response window asked for as a sheet opens in its own
// kind, belonging to the frame.
TEST_F(OwnerTest, OpenSheetOfAPopupOrResponseWindowOpensItInItsOwnKind) {
    Window* frame = Open("w_frame").get();
    Window* popup = OpenSheet("w_list", frame).get();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(frame->sheets().empty());
    EXPECT_TRUE(popup->widget()->isWindow());
    EXPECT_EQ(popup->owner(), frame);

    bool modal = false;
    vt::test::whenOpen<w_dialog>("w_dialog", [&](w_dialog& d) {
        // Read inside the callback, because the dialog can be looked at only while OpenSheet is
        // waiting.
        modal = d.widget()->isModal() && d.owner() == frame;
        Close(&d);
    });
    EXPECT_EQ(OpenSheet("w_dialog", frame), nullptr) << "returns once the dialog has closed";
    EXPECT_TRUE(modal);
    EXPECT_TRUE(frame->sheets().empty());
}

// A window with a button and a static text that logs double-clicks of the window itself.
class w_surface : public Window {
  public:
    CommandButton* cb_1;
    StaticText* st_1;
    w_surface() {
        setClassName("w_surface");
        resize(1600, 1000);
        cb_1 = add<CommandButton>("cb_1", {0, 0, 320, 128});
        st_1 = add<StaticText>("st_1", {0, 400, 640, 128});
        st_1->setText("说明");
        on("doubleclicked", [](Args& a) {
            log("doubleclicked " + a[0].toString() + " " + a[1].toString() + " " + a[2].toString());
        });
    }
};

TEST_F(WindowsTest, DoubleClickOnTheBackgroundRaisesTheWindowsDoubleclicked) {
    registerClass<w_surface>("w_surface");
    auto* w = Open("w_surface").as<w_surface>();
    ASSERT_NE(w, nullptr);
    drain();
    QWidget* workspace = w->widget()->centralWidget();
    // 700 x 200 units = 153 x 50 pixels, clear of both controls.
    QTest::mouseDClick(workspace, Qt::LeftButton, Qt::ControlModifier,
                       QPoint(unitsToPixelsX(700), unitsToPixelsY(200)));
    QTest::mouseDClick(w->cb_1->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // A static text ignores the mouse: its double-click travels on to the work space under it.
    QTest::mouseDClick(w->st_1->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The event reports units worked out from whole pixels: 700 units become 153 pixels, and these
    // come back as 699. 200 units are exactly 50 pixels and come back unchanged.
    EXPECT_EQ(eventLog(), std::vector<std::string>({"doubleclicked 2 699 200"}));
}

// ---- timers, redraw and activation ----

// A window whose timer, activation and a static text's paint messages are logged under its class name.
class w_watch : public Window {
  public:
    StaticText* st_1;
    explicit w_watch(std::string cls = "w_watch") {
        setClassName(cls);
        resize(1200, 800);
        st_1 = add<StaticText>("st_1", {40, 40, 600, 100});
        st_1->setText("状态");
        // Ties the paint message to an event name of the control's own, which the script on the
        // next line then answers.
        st_1->bindEvent("ue_paint", EventId::Paint);
        // cls is captured by value, since the parameter ends with the constructor while the
        // scripts run for as long as the window lives.
        st_1->on("ue_paint", [cls](Args&) { log(cls + " paint"); });
        on("timer", [cls](Args&) { log(cls + " timer"); });
        on("activate", [cls](Args&) { log(cls + " activate"); });
        on("deactivate", [cls](Args&) { log(cls + " deactivate"); });
    }
};
// A class of its own, so that the one-instance rule lets it open beside w_watch and its log
// entries carry another name.
class w_watch_other : public w_watch {
  public:
    w_watch_other() : w_watch("w_watch_other") {}
};

class WatchTest : public EventFixture {
  protected:
    void SetUp() override {
        EventFixture::SetUp();
        registerClass<w_watch>("w_watch");
        registerClass<w_watch_other>("w_watch_other");
        w_ = Open("w_watch").as<w_watch>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use w_
        // without checking it.
        ASSERT_NE(w_, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w_->widget()));
        drain();
        // Comes last, after exposure and drain, to drop the paint and activation entries that
        // opening the window caused.
        eventLog().clear();
    }
    long count(const std::string& entry) const {
        return std::count(eventLog().begin(), eventLog().end(), entry);
    }
    w_watch* w_ = nullptr;
};

TEST_F(WatchTest, TimerRaisesTheTimerEventUntilStopped) {
    w_->setTimer(0.02);
    EXPECT_TRUE(QTest::qWaitFor([&] { return count("w_watch timer") >= 2; }, 5000));
    w_->setTimer(0);
    // Lets events that were already queued run first, so that they count in fired and not as ticks
    // after the stop.
    drain();
    const long fired = count("w_watch timer");
    QTest::qWait(100);
    EXPECT_EQ(count("w_watch timer"), fired) << "Timer(0) stops it";
    // A closed window's timer is gone with it.
    w_->setTimer(0.02);
    // From the drain on w_ points to a destroyed window; what follows may use the log only.
    Close(w_);
    drain();
    const long atClose = count("w_watch timer");
    QTest::qWait(100);
    EXPECT_EQ(count("w_watch timer"), atClose);
}

TEST_F(WatchTest, SetRedrawFalseHoldsRepaintsUntilTrue) {
    struct Case {
        const char* name;
        // Switches redraw either for the whole window or for the static text alone; both have to
        // hold back the paint of the text.
        std::function<void(bool)> setRedraw;
    };
    const std::vector<Case> cases{{"window", [this](bool on) { w_->setRedraw(on); }},
                                  {"control", [this](bool on) { w_->st_1->setRedraw(on); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eventLog().clear();
        c.setRedraw(false);
        w_->st_1->setText("第一");
        // repaint asks for painting at once, so a count of 0 shows that painting was held back and
        // not merely that it was still due.
        w_->st_1->widget()->repaint();
        drain();
        EXPECT_EQ(count("w_watch paint"), 0);
        c.setRedraw(true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return count("w_watch paint") > 0; }, 2000));
    }
}

TEST_F(WatchTest, ActivateAndDeactivateFollowTheFocusBetweenWindows) {
    w_->widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w_->widget()));
    drain();
    // Drops the activation made just above, so that the log starts with w_ active and its first
    // entry is the loss of activation.
    eventLog().clear();
    Window* other = Open("w_watch_other").get();
    ASSERT_NE(other, nullptr);
    other->widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other->widget()));
    drain();
    w_->widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w_->widget()));
    drain();
    // Each window's own sequence (the toolkit decides which of the two windows hears first).
    auto moves = [](const std::string& cls) {
        // The blank after the class name keeps "w_watch" from also catching entries of
        // "w_watch_other". The ending "activate" fits "deactivate" too, so both kinds are kept and
        // other entries are left out. "w_watch deactivate" is cut after 8 characters to
        // "deactivate".
        std::vector<std::string> out;
        for (const std::string& e : eventLog())
            if (e.starts_with(cls + " ") && e.ends_with("activate")) out.push_back(e.substr(cls.size() + 1));
        return out;
    };
    EXPECT_EQ(moves("w_watch"), (std::vector<std::string>{"deactivate", "activate"}));
    EXPECT_EQ(moves("w_watch_other"), (std::vector<std::string>{"activate", "deactivate"}));
}

}  // namespace
}  // namespace vt::test
