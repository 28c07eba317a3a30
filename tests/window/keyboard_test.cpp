// Keys: bound key-down user events, the window's key event, default and cancel buttons, Enter as Tab,
// access keys, the live key state and the tab order from creation order.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

#include "support.h"
#include "window/dialogs.h"

namespace vt::test {
namespace {

class w_keys : public Window {
  public:
    SingleLineEdit* sle_chehao;
    SingleLineEdit* sle_name;
    MultiLineEdit* mle_memo;
    CommandButton* cb_save;
    CommandButton* cb_ok;
    CommandButton* cb_cancel;

    w_keys() {
        setClassName("w_keys");
        resize(3000, 2000);
        sle_chehao = add<SingleLineEdit>("sle_chehao", {40, 40, 800, 88});
        sle_name = add<SingleLineEdit>("sle_name", {40, 160, 800, 88});
        mle_memo = add<MultiLineEdit>("mle_memo", {40, 280, 800, 300});
        cb_save = add<CommandButton>("cb_save", {1000, 40, 400, 100});
        cb_ok = add<CommandButton>("cb_ok", {1000, 160, 400, 100});
        cb_cancel = add<CommandButton>("cb_cancel", {1000, 280, 400, 100});
        cb_save->setText("保存(&S)");
        cb_ok->setText("确定");
        cb_cancel->setText("取消");
        cb_cancel->setCancel(true);

        // The lookup edit's key-down event: Enter is taken (returns 1), every key is logged.
        sle_chehao->bindEvent("en_downkey", EventId::KeyDown);
        sle_chehao->on("en_downkey", [](Args& a) -> Value {
            log("en_downkey " + a.text(0) + "/" + a.text(1));
            return a.toLong(0) == KeyEnter ? 1 : 0;
        });
        sle_name->bindEvent("ue_enchange", EventId::EnChange);
        sle_name->on("ue_enchange", [](Args&) { log("enchange"); });
        sle_name->on("modified", [](Args&) { log("modified"); });

        for (CommandButton* b : {cb_save, cb_ok, cb_cancel}) {
            b->on("clicked", [b](Args&) { log(b->name() + ".clicked"); });
        }
        on("key", [](Args& a) { log("key " + a.text(0) + "/" + a.text(1)); });
    }
};

class KeyboardTest : public EventFixture {
  protected:
    void SetUp() override {
        EventFixture::SetUp();
        registerClass<w_keys>("w_keys");
        w_ = Open("w_keys").as<w_keys>();
        ASSERT_NE(w_, nullptr);
        QApplication::setActiveWindow(w_->widget());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w_->widget()));
        eventLog().clear();
    }
    void focus(Control* c) {
        c->setFocus();
        ASSERT_TRUE(c->hasFocus());
        eventLog().clear();
    }
    w_keys* w_ = nullptr;
};

TEST_F(KeyboardTest, BoundKeyDownRunsFirstAndCanSwallowTheKey) {
    focus(w_->sle_chehao);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"en_downkey 16/1", "en_downkey 65/1", "en_downkey 13/0"}))
        << "Shift is a key of its own; Enter was swallowed: no default handling, no window key event";
    EXPECT_EQ(w_->sle_chehao->text().size(), 1u);
}

TEST_F(KeyboardTest, WindowKeyEventOnlyWhileAButtonHasTheFocus) {
    focus(w_->sle_name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_TRUE(eventLog().empty());
    focus(w_->cb_ok);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"key 17/2", "key 116/2"}));
}

TEST_F(KeyboardTest, EnterClicksTheDefaultButtonAndEscTheCancelButton) {
    focus(w_->sle_name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"cb_cancel.clicked"}));
    eventLog().clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(eventLog().empty()) << "no default button yet";
    w_->cb_ok->setDefault(true);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"cb_ok.clicked"}));
    eventLog().clear();
    w_->cb_ok->setEnabled(false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(eventLog().empty()) << "a disabled default button is not clicked";
}

// Enter after typing tells the edit's change before the window hears the key, so the button the change
// makes the default (a picker's query once a value is typed) is the one Enter presses, and only once.
TEST_F(KeyboardTest, EnterInAnEditTellsItsChangeBeforeItPressesTheDefaultButton) {
    w_->cb_ok->setDefault(true);
    w_->sle_name->on(
        "modified",
        [this](Args&) {
            log("modified");
            w_->cb_ok->setDefault(false);
            w_->cb_save->setDefault(true);
        },
        ScriptMode::Override);
    focus(w_->sle_name);
    QTest::keyClicks(QApplication::focusWidget(), "1");
    eventLog().clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    w_->cb_ok->setFocus();
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"modified", "cb_save.clicked"}));
}

// The window's key event only hears the key: an answer of 1 takes from the focused button neither Tab,
// Space nor Enter. Enter on a focused button clicks that button, not the default one.
TEST_F(KeyboardTest, TheKeyEventsAnswerLeavesTheKeyToTheButtons) {
    w_->on(
        "key",
        [](Args& a) -> Value {
            log("key " + a.text(0));
            return Value(1);
        },
        ScriptMode::Override);
    w_->cb_cancel->setDefault(true);
    focus(w_->cb_save);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(w_->cb_ok->hasFocus()) << "Tab moves on";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(eventLog(),
              (std::vector<std::string>{"key 9", "key 32", "cb_ok.clicked", "key 13", "cb_ok.clicked"}));
}

TEST_F(KeyboardTest, EnterMovesOnLikeTabWhereTheWindowAsksForIt) {
    w_->setEnterMovesFocus(true);
    focus(w_->sle_name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(w_->mle_memo->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(w_->mle_memo->hasFocus()) << "Enter in a multi-line edit is a new line";
    EXPECT_EQ(w_->mle_memo->text(), "\n");
}

TEST_F(KeyboardTest, TabOrderFollowsCreationOrder) {
    focus(w_->sle_chehao);
    std::vector<std::string> order;
    for (int i = 0; i < 6; ++i) {
        w_->focusNext();
        Control* c = w_->focusedControl();
        order.push_back(c ? c->name() : "?");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"sle_name", "mle_memo", "cb_save", "cb_ok", "cb_cancel",
                                               "sle_chehao"}));
}

TEST_F(KeyboardTest, TabFollowsExplicitTabOrderAndSkipsZero) {
    // The memo first, the plate number third, the name out of the chain; the buttons keep 40, 50, 60.
    w_->mle_memo->setTabOrder(10);
    w_->sle_chehao->setTabOrder(30);
    w_->sle_name->setTabOrder(0);
    EXPECT_EQ(w_->cb_ok->tabOrder(), 50);
    auto walk = [this](Control* from, int steps) {
        focus(from);
        std::vector<std::string> order;
        for (int i = 0; i < steps; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            Control* c = w_->focusedControl();
            order.push_back(c ? c->name() : "?");
        }
        return order;
    };
    EXPECT_EQ(walk(w_->cb_cancel, 5),
              (std::vector<std::string>{"mle_memo", "sle_chehao", "cb_save", "cb_ok", "cb_cancel"}));
    // A control out of the chain still takes a click's focus, and Tab goes on from its place.
    QTest::mouseClick(w_->sle_name->widget(), Qt::LeftButton);
    EXPECT_TRUE(w_->sle_name->hasFocus());
    // Given an order again, it is back in the chain where the order puts it.
    w_->sle_name->setTabOrder(35);
    EXPECT_EQ(walk(w_->sle_chehao, 2), (std::vector<std::string>{"sle_name", "cb_save"}));
    w_->focusNext(true);
    EXPECT_EQ(w_->focusedControl(), w_->sle_name) << "the window's own focus moves follow the chain too";
}

// A window opens with the keyboard on the first control of its Tab chain (a label, a control out of the
// chain or a disabled one is passed over), unless its open script put the focus elsewhere.
class w_first_field : public Window {
  public:
    StaticText* st_1;
    SingleLineEdit* sle_off;
    SingleLineEdit* sle_second;
    SingleLineEdit* sle_first;
    static inline bool focusInOpen = false;

    w_first_field() {
        setClassName("w_first_field");
        resize(3000, 2000);
        st_1 = add<StaticText>("st_1", {40, 40, 400, 80});
        sle_off = add<SingleLineEdit>("sle_off", {40, 160, 800, 88});
        sle_second = add<SingleLineEdit>("sle_second", {40, 280, 800, 88});
        sle_first = add<SingleLineEdit>("sle_first", {40, 400, 800, 88});
        sle_off->setTabOrder(0);
        sle_second->setTabOrder(20);
        sle_first->setTabOrder(10);
        on("open", [this](Args&) {
            if (w_first_field::focusInOpen) sle_second->setFocus();
        });
    }
};

TEST_F(KeyboardTest, AWindowOpensWithTheKeyboardOnItsFirstField) {
    registerClass<w_first_field>("w_first_field");
    for (bool focusInOpen : {false, true}) {
        w_first_field::focusInOpen = focusInOpen;
        auto* w = Open("w_first_field").as<w_first_field>();
        ASSERT_NE(w, nullptr);
        QApplication::setActiveWindow(w->widget());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w->widget()));
        drain();
        EXPECT_EQ(w->focusedControl(), focusInOpen ? w->sle_second : w->sle_first) << focusInOpen;
        QTest::keyClicks(QApplication::focusWidget(), "A1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(w->focusedControl(), focusInOpen ? w->sle_first : w->sle_second) << focusInOpen;
        EXPECT_EQ((focusInOpen ? w->sle_second : w->sle_first)->text(), "A1");
        Close(w);
        drain();
    }
}

TEST_F(KeyboardTest, AccessKeyClicksTheButton) {
    focus(w_->sle_name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    // The button shows itself pressed for a moment before it clicks.
    EXPECT_TRUE(QTest::qWaitFor([] { return !eventLog().empty(); }, 2000));
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"cb_save.clicked"}));
}

TEST_F(KeyboardTest, ModifiedAfterUserEditsAndEnChangeOnEveryChange) {
    focus(w_->sle_name);
    w_->sle_name->setText("script");
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"enchange"})) << "a script's text raises no modified";
    eventLog().clear();
    QTest::keyClicks(QApplication::focusWidget(), "ab");
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"enchange", "enchange"}));
    eventLog().clear();
    w_->cb_ok->setFocus();
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"modified"}));
}

// Every box that confirms a change on Enter: the edits, the masks (whether or not the text fills the mask)
// and an editable drop-down raise "modified" once for the Enter after a change, and a second Enter changes
// nothing more; Enter in a multi-line edit is a new line, confirmed as the focus leaves.
class w_enter_boxes : public Window {
  public:
    std::vector<Control*> boxes;
    w_enter_boxes() {
        setClassName("w_enter_boxes");
        resize(3000, 2000);
        auto mask = [this](const char* name, int y, EditMask::MaskType type, const char* m) {
            auto* em = add<EditMask>(name, {40, y, 800, 88});
            em->setMask(type, m);
            return em;
        };
        auto* ddlb = add<DropDownListBox>("ddlb_1", {40, 520, 800, 400});
        ddlb->setAllowEdit(true);
        ddlb->addItem("100%");
        boxes = {add<SingleLineEdit>("sle_1", {40, 40, 800, 88}),
                 mask("em_digits", 160, EditMask::MaskType::String, "#####"),
                 mask("em_number", 280, EditMask::MaskType::Number, "###"),
                 mask("em_time", 400, EditMask::MaskType::Time, "hh:mm:ss"),
                 ddlb,
                 add<MultiLineEdit>("mle_1", {40, 640, 800, 300})};
        for (Control* c : boxes) c->on("modified", [c](Args&) { log("modified " + c->name()); });
    }
};

TEST_F(KeyboardTest, EnterAfterAChangeConfirmsEveryBoxOnce) {
    registerClass<w_enter_boxes>("w_enter_boxes");
    auto* w = Open("w_enter_boxes").as<w_enter_boxes>();
    ASSERT_NE(w, nullptr);
    QApplication::setActiveWindow(w->widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->widget()));
    struct Box {
        const char* name;
        const char* typed;
        bool confirmed;  // by the Enter
    };
    for (const Box& b :
         {Box{"sle_1", "A1", true}, Box{"em_digits", "250", true}, Box{"em_number", "80", true},
          Box{"em_time", "1230", true}, Box{"ddlb_1", "80%", true}, Box{"mle_1", "memo", false}}) {
        SCOPED_TRACE(b.name);
        Control* c = w->control(b.name);
        c->setFocus();
        drain();
        eventLog().clear();
        QTest::keyClicks(QApplication::focusWidget(), b.typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        drain();
        EXPECT_EQ(eventLog(), b.confirmed ? std::vector<std::string>{"modified " + std::string(b.name)}
                                          : std::vector<std::string>{});
        EXPECT_TRUE(c->widget()->isAncestorOf(QApplication::focusWidget()) ||
                    c->widget() == QApplication::focusWidget())
            << "Enter stays in the box";
    }
    Close(w);
    drain();
}

// A refusal run as the focus leaves the edit takes the focus back and selects the character at fault: the
// clerk sees it selected after Tab, not only the cursor.
TEST_F(KeyboardTest, ARefusalAsTheFocusLeavesKeepsWhatItSelected) {
    w_->sle_name->on("modified", [this](Args&) {
        w_->sle_name->setFocus();
        w_->sle_name->selectText(2, 1);
    });
    focus(w_->sle_name);
    QTest::keyClicks(QApplication::focusWidget(), "1x3");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w_->sle_name->widget());
    EXPECT_EQ(w_->sle_name->selectedText(), "x");
}

TEST_F(KeyboardTest, KeyDownReadsTheLiveKeyboard) {
    focus(w_->sle_name);
    QWidget* f = QApplication::focusWidget();
    QTest::keyPress(f, Qt::Key_F1);
    EXPECT_TRUE(KeyDown(KeyF1));
    QTest::keyPress(f, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(KeyDown(KeyControl));
    QTest::keyRelease(f, Qt::Key_Control);
    QTest::keyRelease(f, Qt::Key_F1);
    EXPECT_FALSE(KeyDown(KeyF1));
    EXPECT_FALSE(KeyDown(KeyControl));
}

// A key reads as down from its press until its release or until the keyboard moves, whichever comes
// first: a release lost with the window that closed on the press, or sent to another window, leaves
// nothing down. The press that moves the keyboard still reads as down to the scripts it runs.
TEST_F(KeyboardTest, AKeyWhoseReleaseIsLostReadsUpOnceTheKeyboardMoves) {
    struct Way {
        const char* name;
        std::function<void(w_keys&)> move;  // what moves the keyboard after the press, or nothing
    };
    const std::vector<Way> ways{
        {"the press itself, its script moving the keyboard on", nullptr},
        {"a click on another field",
         [](w_keys& w) { QTest::mouseClick(w.sle_name->widget(), Qt::LeftButton); }},
        {"another window activated",
         [](w_keys&) {
             auto* other = Open("w_keys", {.several = true}).as<w_keys>();
             QApplication::setActiveWindow(other->widget());
             ASSERT_TRUE(QTest::qWaitForWindowActive(other->widget()));
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        bool downInItsScript = false;
        w_->sle_chehao->on(
            "en_downkey",
            [&, this](Args& a) -> Value {
                if (a.toLong(0) != KeyEnter) return 0;
                downInItsScript = KeyDown(KeyEnter);
                if (!way.move) w_->sle_name->setFocus();  // as a window that closes on the key
                downInItsScript = downInItsScript && KeyDown(KeyEnter);
                return 1;
            },
            ScriptMode::Override);
        focus(w_->sle_chehao);
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Return);  // its release never comes
        EXPECT_TRUE(downInItsScript);
        if (way.move) {
            EXPECT_TRUE(KeyDown(KeyEnter)) << "held while the keyboard stays";
            way.move(*w_);
        }
        QCoreApplication::processEvents();
        EXPECT_FALSE(KeyDown(KeyEnter));
        for (Window* w : openWindows())
            if (w != w_) Close(w);
        QApplication::setActiveWindow(w_->widget());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w_->widget()));
        resetKeyState();
    }
}

// Shift and Ctrl held at a click read as down to the click's scripts, though the click moves the keyboard.
TEST_F(KeyboardTest, ShiftAndCtrlHeldAtAClickReadDown) {
    focus(w_->sle_chehao);
    bool ctrl = false, shift = false;
    w_->sle_name->on("getfocus", [&](Args&) {
        // Qt moves the keyboard before the press reaches anything: read once it has.
        QTimer::singleShot(0, [&] {
            ctrl = KeyDown(KeyControl);
            shift = KeyDown(KeyShift);
        });
    });
    QTest::mouseClick(w_->sle_name->widget(), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ctrl);
    EXPECT_TRUE(shift);
}

// A key held down repeats where it was pressed: its repeats reaching another window (the one its press
// opened) are dropped there, and go on in the window it was pressed in.
TEST_F(KeyboardTest, AHeldKeyRepeatsOnlyInTheWindowItWasPressedIn) {
    focus(w_->sle_chehao);
    const auto repeat = [](QWidget* to) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
        QApplication::sendEvent(to, &press);
    };
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Return);
    repeat(w_->sle_chehao->widget());
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"en_downkey 13/0", "en_downkey 13/0"}));
    auto* other = Open("w_keys", {.several = true}).as<w_keys>();
    ASSERT_NE(other, nullptr);
    QApplication::setActiveWindow(other->widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(other->widget()));
    other->sle_chehao->setFocus();
    eventLog().clear();
    repeat(other->sle_chehao->widget());
    EXPECT_TRUE(eventLog().empty()) << "a repeat of the key pressed in the first window acted in the second";
    QTest::keyClick(other->sle_chehao->widget(), Qt::Key_Return);
    EXPECT_EQ(eventLog(), (std::vector<std::string>{"en_downkey 13/0"})) << "a press of its own acts";
    Close(other);
    QTest::keyRelease(w_->sle_chehao->widget(), Qt::Key_Return);
}

// A window that closes on its keys: 确定 (the default button) on Enter, 取消 on Esc.
template <WindowType kKind>
class t_answer : public Window {
  public:
    t_answer() {
        setClassName("t_answer");
        setWindowType(kKind);
        resize(1600, 800);
        auto* ok = add<CommandButton>("cb_ok", {40, 40, 400, 100});
        auto* cancel = add<CommandButton>("cb_cancel", {500, 40, 400, 100});
        ok->setText("确定");
        ok->setDefault(true);
        cancel->setText("取消");
        cancel->setCancel(true);
        for (CommandButton* b : {ok, cancel}) b->on("clicked", [this](Args&) { Close(this); });
    }
};

// Enter in the plate box opens a window or a box, whose key (Enter, Esc) closes it on its press and is
// held on: the repeats reach the plate box behind, where the clerk pressed nothing, and act nowhere until
// the key is pressed anew, then it acts there. The Enter that opened a modal one goes on up to the plate
// box's parents only once the box has closed, after the press made in it.
struct ClosedOnAPress {
    const char* name;
    Qt::Key key;  // held on the window or the box
    std::function<void()> open;
};
void PrintTo(const ClosedOnAPress& c, std::ostream* os) {
    *os << c.name;
}
class AKeyThatClosedAWindow : public KeyboardTest, public ::testing::WithParamInterface<ClosedOnAPress> {};

TEST_P(AKeyThatClosedAWindow, RepeatsNowhereBehindItUntilPressedAnew) {
    const ClosedOnAPress& c = GetParam();
    registerClass<t_answer<WindowType::Response>>("t_answer_response");
    registerClass<t_answer<WindowType::Popup>>("t_answer_popup");
    int opened = 0;
    w_->sle_chehao->on(
        "en_downkey",
        [&](Args& a) -> Value {
            log("en_downkey " + a.text(0));
            if (a.toLong(0) == KeyEnter && opened++ == 0) c.open();
            return 0;  // the press goes on, as a lookup's does
        },
        ScriptMode::Override);
    // Once it shows, its key is pressed there and held on: its release never comes.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        Ref<Window> window;
        for (Window* w : openWindows())
            if (w != w_ && w->isOpen()) window = Ref<Window>(w);
        QWidget* top = window.isValid() ? window->widget()->window() : QApplication::activeModalWidget();
        if (!top || !top->isVisible()) return;
        answer.stop();
        QApplication::setActiveWindow(top);
        QTest::keyPress(top->focusWidget() ? top->focusWidget() : top, c.key);
    });
    answer.start(0);
    focus(w_->sle_chehao);
    QTest::keyPress(w_->sle_chehao->widget(), Qt::Key_Return);
    QTest::keyRelease(w_->sle_chehao->widget(), Qt::Key_Return);
    QTRY_VERIFY(!answer.isActive());
    ASSERT_EQ(opened, 1);
    const auto closed = [this] {
        const std::vector<Window*> open = openWindows();
        return std::all_of(open.begin(), open.end(), [this](Window* w) { return w == w_ || !w->isOpen(); });
    };
    QTRY_VERIFY2(closed(), "its key's press did not close it");
    // Where the keyboard goes back to is the desktop's part (the desktop tests): here it is put back.
    QApplication::setActiveWindow(w_->widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w_->widget()));
    w_->sle_chehao->setFocus();
    eventLog().clear();
    for (int i = 0; i < 3; ++i) {
        QKeyEvent up(QEvent::KeyRelease, c.key, Qt::NoModifier, QString(), true);
        QKeyEvent down(QEvent::KeyPress, c.key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(QApplication::focusWidget(), &up);
        QApplication::sendEvent(QApplication::focusWidget(), &down);
    }
    EXPECT_TRUE(eventLog().empty()) << "a repeat acted behind: " << eventLog().front();
    QTest::keyRelease(QApplication::focusWidget(), c.key);
    QTest::keyPress(QApplication::focusWidget(), c.key);
    ASSERT_FALSE(eventLog().empty()) << "a fresh press did not act";
    EXPECT_EQ(eventLog().front(), "en_downkey " + std::to_string(virtualKey(c.key)));
    QTest::keyRelease(QApplication::focusWidget(), c.key);
}

void aBox() {
    QtDialogService boxes;
    boxes.messageBox("提示", "挂靠登记中没有该车牌号的记录,请核实!", MsgIcon::Information, MsgButtons::OK, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AKeyThatClosedAWindow,
    ::testing::Values(
        ClosedOnAPress{"ABoxByEnter", Qt::Key_Return, aBox},
        ClosedOnAPress{"ABoxByEsc", Qt::Key_Escape, aBox},
        ClosedOnAPress{"AResponseWindowByEnter", Qt::Key_Return, [] { Open("t_answer_response"); }},
        ClosedOnAPress{"AResponseWindowByEsc", Qt::Key_Escape, [] { Open("t_answer_response"); }},
        ClosedOnAPress{"APopUpByEnter", Qt::Key_Return, [] { Open("t_answer_popup"); }},
        ClosedOnAPress{"APopUpByEsc", Qt::Key_Escape, [] { Open("t_answer_popup"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyCodes, ShortcutCodesAndVirtualKeys) {
    EXPECT_EQ(shortcutFromCode(371), QKeySequence(Qt::CTRL | Qt::Key_F4));
    EXPECT_EQ(shortcutFromCode(1104), QKeySequence(Qt::SHIFT | Qt::Key_P));
    EXPECT_EQ(shortcutFromCode(1140), QKeySequence(Qt::SHIFT | Qt::Key_F5));
    EXPECT_EQ(shortcutFromCode(112), QKeySequence(Qt::Key_F1));
    EXPECT_TRUE(shortcutFromCode(0).isEmpty());
    for (int vk : {int(KeyEnter), int(KeyTab), int(KeyEscape), int(KeyPageDown), int(KeyDownArrow), KeyF1 + 4,
                   KeyA + 8, Key0 + 9}) {
        EXPECT_EQ(virtualKey(qtKey(vk)), vk) << vk;
    }
    EXPECT_EQ(keyFlags(Qt::ShiftModifier | Qt::ControlModifier), 3);
}

// Mouse messages leave their parameters in the message object for scripts that relay them.
struct MouseCase {
    const char* name;
    QEvent::Type type;
    QPoint pos;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    long long wordParm;
    long long longParm;
};

class MouseMessageTest : public KeyboardTest, public testing::WithParamInterface<MouseCase> {};

TEST_P(MouseMessageTest, FillsWordAndLongParm) {
    const MouseCase& c = GetParam();
    CommandButton* b = w_->cb_save;
    for (auto [event, id] :
         {std::pair{"ue_move", EventId::MouseMove}, std::pair{"ue_rdown", EventId::RButtonDown},
          std::pair{"ue_lup", EventId::LButtonUp}}) {
        b->bindEvent(event, id);
        b->on(event, [](Args&) {
            log(std::to_string(message().wordParm) + "/" + std::to_string(message().longParm));
        });
    }
    message().stringParm = "from the opener";
    QMouseEvent e(c.type, QPointF(c.pos), QPointF(b->widget()->mapToGlobal(c.pos)), c.button, c.buttons,
                  c.modifiers);
    QCoreApplication::sendEvent(b->widget(), &e);
    EXPECT_EQ(eventLog(),
              std::vector<std::string>{std::to_string(c.wordParm) + "/" + std::to_string(c.longParm)});
    EXPECT_EQ(message().stringParm, "from the opener") << "the other fields are left alone";
}

INSTANTIATE_TEST_SUITE_P(Messages, MouseMessageTest,
                         testing::Values(MouseCase{"MoveWithLeftButtonAndShift",
                                                   QEvent::MouseMove,
                                                   {10, 20},
                                                   Qt::NoButton,
                                                   Qt::LeftButton,
                                                   Qt::ShiftModifier,
                                                   1 | 4,
                                                   10 + 65536 * 20},
                                         MouseCase{"RightDownWithCtrl",
                                                   QEvent::MouseButtonPress,
                                                   {3, 4},
                                                   Qt::RightButton,
                                                   Qt::RightButton,
                                                   Qt::ControlModifier,
                                                   2 | 8,
                                                   3 + 65536 * 4},
                                         MouseCase{"LeftUpHoldsNoButton",
                                                   QEvent::MouseButtonRelease,
                                                   {7, 1},
                                                   Qt::LeftButton,
                                                   Qt::NoButton,
                                                   Qt::NoModifier,
                                                   0,
                                                   7 + 65536},
                                         MouseCase{"MoveLeftOfTheControlWhileCaptured",
                                                   QEvent::MouseMove,
                                                   {-2, 5},
                                                   Qt::NoButton,
                                                   Qt::MiddleButton,
                                                   Qt::NoModifier,
                                                   16,
                                                   0xFFFE + 65536 * 5}),
                         [](const testing::TestParamInfo<MouseCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace vt::test
