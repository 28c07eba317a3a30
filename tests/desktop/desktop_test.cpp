// The program's windows on a real desktop, as a clerk meets them: a virtual X server with a window manager,
// keys and clicks through the X server. What only a window manager and real keys show: which window stays
// on top after a click, which one is active after a dialog, where the keyboard lands at open, what Alt and
// Enter do, digits typed into a date after a click, the progress window painted before the work, and the
// vehicle finder searched and picked by keys.
#include <QApplication>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "clerk_keys.h"
#include "deliverables.h"
#include "fee_bill_editor.h"
#include "host.h"
#include "pick_lists.h"
#include "program_window_fixture.h"
#include "real_desktop.h"
#include "register_chargebook.h"
#include "register_costbook.h"
#include "screen_size.h"
#include "str_system.h"
#include "w_car_find_caiwu_new.h"
#include "w_doyouknow.h"
#include "w_guakao_dengji.h"
#include "w_login.h"
#include "w_message.h"
#include "w_shoukuan_add.h"

namespace {

namespace desk = vt::test::desktop;

class m_frame : public vt::Menu {
  public:
    int oneChosen = 0;
    m_frame() {
        setClassName("m_frame");
        addItem("m_work", "车辆(&C)")->addItem("m_one", "登记")->on("clicked", [this](vt::Args&) {
            ++oneChosen;
        });
        addItem("m_find", "查询(&Q)")->addItem("m_two", "查询");
    }
};

// A frame with a status line and menu titles reached with Alt+C and Alt+Q.
class t_frame : public vt::Window {
  public:
    t_frame() {
        setClassName("t_frame");
        setWindowType(vt::WindowType::MDIHelp);
        setTitle("测试框架");
        move(0, 0);
        resize(6000, 2900);
        setMenu(std::make_unique<m_frame>());
    }
};

// A pop-up form: an edit, a default button, another button, and a date picker.
class t_form : public vt::Window {
  public:
    vt::SingleLineEdit* sle_1;
    vt::CommandButton* cb_other;
    vt::CommandButton* cb_default;
    vt::DatePicker* dp_1;
    vt::PictureButton* pb_find;
    int otherClicks = 0;
    int defaultClicks = 0;
    t_form() {
        setClassName("t_form");
        setWindowType(vt::WindowType::Popup);
        setTitle("测试表单");
        resize(1600, 1000);
        sle_1 = add<vt::SingleLineEdit>("sle_1", {40, 40, 800, 88});
        dp_1 = add<vt::DatePicker>("dp_1", {40, 200, 800, 88});
        cb_other = add<vt::CommandButton>("cb_other", {40, 600, 400, 100});
        cb_other->setText("下一帖");
        cb_default = add<vt::CommandButton>("cb_default", {600, 600, 400, 100});
        cb_default->setText("确定");
        cb_default->setDefault(true);
        pb_find = add<vt::PictureButton>("pb_find", {1100, 600, 400, 100});
        pb_find->setText("查找");
        cb_other->on("clicked", [this](vt::Args&) { ++otherClicks; });
        cb_default->on("clicked", [this](vt::Args&) { ++defaultClicks; });
    }
};

// A pop-up form of amounts: a field showing 0.00 and a grid whose current cell shows 0.00, after a date
// picker.
class t_amounts : public vt::Window {
  public:
    vt::DatePicker* dp_1;
    vt::SingleLineEdit* sle_1;
    vt::DataWindow* dw_1;
    t_amounts() {
        setClassName("t_amounts");
        setWindowType(vt::WindowType::Popup);
        setTitle("金额表单");
        resize(2400, 1200);
        dp_1 = add<vt::DatePicker>("dp_1", {40, 40, 800, 88});
        sle_1 = add<vt::SingleLineEdit>("sle_1", {40, 200, 800, 88});
        sle_1->setText("0.00");
        dw_1 = add<vt::DataWindow>("dw_1", {40, 360, 2200, 600});
        std::string error;
        dw_1->create(R"(release 6; datawindow(units=0 processing=1) header(height=72) detail(height=72)
table(column=(type=decimal(2) name=jine dbname="jine"))
column(band=detail id=1 name=jine tabsequence=10 x="9" y="4" width="420" height="64" format="###0.00"))",
                     &error);
        dw_1->insertRow(0);
        dw_1->setItem(1, "jine", vt::Value(vt::Decimal::parse("0.00").value()));
    }
};

// A pop-up form that asks before it goes, as the entry forms do: Cancel keeps it.
class t_asking : public vt::Window {
  public:
    vt::SingleLineEdit* sle_1;
    t_asking() {
        setClassName("t_asking");
        setWindowType(vt::WindowType::Popup);
        setTitle("询问表单");
        resize(1600, 800);
        sle_1 = add<vt::SingleLineEdit>("sle_1", {40, 40, 800, 88});
        on("closequery", [](vt::Args&) -> vt::Value {
            return vt::MessageBox("保存数据", "你是否要保存你所填写的数据？", vt::MsgIcon::Question,
                                  vt::MsgButtons::YesNoCancel) == 3
                       ? 1
                       : 0;
        });
    }
};

// A pop-up form whose own button carries Alt+Q, a letter the frame's menu carries too.
class t_keyed : public vt::Window {
  public:
    vt::SingleLineEdit* sle_1;
    int quitClicks = 0;
    t_keyed() {
        setClassName("t_keyed");
        setWindowType(vt::WindowType::Popup);
        setTitle("按键表单");
        resize(1600, 800);
        sle_1 = add<vt::SingleLineEdit>("sle_1", {40, 40, 800, 88});
        auto* quit = add<vt::CommandButton>("cb_quit", {40, 400, 400, 100});
        quit->setText("退出(&Q)");
        quit->on("clicked", [this](vt::Args&) { ++quitClicks; });
    }
};

// A modal dialog closed by its default button.
class t_dialog : public vt::Window {
  public:
    t_dialog() {
        setClassName("t_dialog");
        setWindowType(vt::WindowType::Response);
        setTitle("测试对话框");
        resize(1200, 600);
        auto* ok = add<vt::CommandButton>("cb_ok", {400, 300, 400, 100});
        ok->setText("确定");
        ok->setDefault(true);
        ok->on("clicked", [this](vt::Args&) { vt::Close(this); });
    }
};

// A sheet of the frame.
class t_sheet : public vt::Window {
  public:
    t_sheet() {
        setClassName("t_sheet");
        setTitle("表单");
        resize(2000, 1000);
        add<vt::SingleLineEdit>("sle_1", {40, 40, 800, 88});
    }
};

// A form taller than the screen, at each size the desk is checked at: it opens inside a scroll area.
class t_tall : public vt::Window {
  public:
    vt::SingleLineEdit* sle_first;
    t_tall() {
        setClassName("t_tall");
        setWindowType(vt::WindowType::Popup);
        setTitle("登记");
        resize(3000, 8000);
        sle_first = add<vt::SingleLineEdit>("sle_first", {40, 40, 800, 88});
        add<vt::SingleLineEdit>("sle_second", {40, 200, 800, 88});
        add<vt::CommandButton>("cb_save", {40, 7800, 400, 100})->setText("保存");
    }
};

class Desktop : public vt::test::ProgramWindowTest {
  protected:
    void SetUp() override {
        VT_NEED_DESKTOP();
        ProgramWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        vt::registerClass<t_frame>("t_frame");
        vt::registerClass<t_form>("t_form");
        vt::registerClass<t_amounts>("t_amounts");
        vt::registerClass<t_dialog>("t_dialog");
        vt::registerClass<t_tall>("t_tall");
        vt::registerClass<t_sheet>("t_sheet");
        vt::registerClass<t_asking>("t_asking");
        vt::registerClass<t_keyed>("t_keyed");
    }

    // Opens the frame and waits until the window manager shows it active.
    t_frame* openFrame() {
        auto* frame = vt::Open("t_frame").as<t_frame>();
        EXPECT_NE(frame, nullptr);
        if (!frame) return nullptr;
        EXPECT_TRUE(desk::waitUntil([&] { return desk::activeWindow() == desk::xWindow(frame->widget()); }))
            << "the frame never became active";
        desk::settle();
        return frame;
    }

    // The program's own frame, with every class of the program, once the window manager shows it active;
    // message boxes from here on are the toolkit's.
    vt::Window* openProgramFrame() {
        vt::classes().clear();
        vt::registerHostClasses();
        vt::registerDeliverables();
        vt::Window* frame = vt::Open("w_main").get();
        EXPECT_NE(frame, nullptr);
        if (!frame) return nullptr;
        EXPECT_TRUE(desk::waitUntil([&] { return desk::activeWindow() == desk::xWindow(frame->widget()); }));
        desk::settle();
        vt::setDialogService(std::make_unique<vt::QtDialogService>());
        return frame;
    }

    // The form open over the frame, its date picker showing 2026-03-15; null when it did not open.
    t_form* formShowingADate() {
        t_frame* frame = openFrame();
        if (!frame) return nullptr;
        auto* form = openOn<t_form>("t_form", frame);
        if (form) form->dp_1->setValue(vt::Value(vt::ToDate("2026-03-15")));
        return form;
    }

    // A click through the X server on the second digit of the year, the first section of "2026-03-15".
    static void clickTheYear(QDateTimeEdit* edit) {
        const QFontMetrics metrics(edit->font());
        desk::clickAt(edit, QPoint(4 + metrics.horizontalAdvance("20"), edit->height() / 2));
    }

    template <class W>
    W* openOn(const char* cls, vt::Window* opener) {
        auto* w = vt::Open(cls, {.parent = opener}).as<W>();
        EXPECT_NE(w, nullptr) << cls;
        if (!w) return nullptr;
        EXPECT_TRUE(desk::waitUntil([&] { return desk::activeWindow() == desk::xWindow(w->widget()); }))
            << cls << " never became active";
        desk::settle();
        return w;
    }
};

TEST_F(Desktop, APopUpStaysAboveTheFrameAfterAClickOnTheFrame) {
    t_frame* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    auto* form = openOn<t_form>("t_form", frame);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(desk::transientFor(form->widget()), desk::xWindow(frame->widget()));
    // A click on the frame's work area, away from the pop-up, makes the frame active.
    const QWidget* area = frame->area();
    desk::clickAt(area, QPoint(20, area->height() - 20));
    EXPECT_TRUE(desk::waitUntil([&] { return desk::activeWindow() == desk::xWindow(frame->widget()); }));
    desk::settle(300);
    EXPECT_TRUE(desk::stackedAbove(form->widget(), frame->widget())) << "the pop-up fell behind the frame";
}

// Runs `act` once `ready` holds, looking every 50 ms from whatever event loop runs (a modal window's own
// included), for 5 s at most.
void whenReady(std::function<bool()> ready, std::function<void()> act) {
    auto* poll = new QTimer;
    auto* waited = new QElapsedTimer;
    waited->start();
    QObject::connect(poll, &QTimer::timeout, [poll, waited, ready = std::move(ready), act = std::move(act)] {
        const bool now = ready();
        if (!now && waited->elapsed() < 5000) return;
        poll->stop();
        poll->deleteLater();
        delete waited;
        if (now) act();
    });
    poll->start(50);
}

// Whether a modal window other than `besides` is the active one, as the window manager says too.
bool aModalWindowIsActive(const vt::Window* besides = nullptr) {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && (!besides || modal != besides->widget()) && desk::activeWindow() == desk::xWindow(modal);
}

// Runs `inside` once a modal window other than `opener` is active, then presses Enter on it.
void enterOnTheModalWindow(vt::Window* opener, bool& seen) {
    QTimer::singleShot(0, [opener, &seen] {
        seen = desk::waitUntil([opener] {
            QWidget* modal = QApplication::activeModalWidget();
            return modal && modal != opener->widget() && desk::activeWindow() == desk::xWindow(modal);
        });
        desk::settle();
        desk::key(XK_Return);
    });
}

TEST_F(Desktop, TheWindowThatOpenedAModalWindowIsActiveAgainOnceItClosed) {
    t_frame* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    auto* form = openOn<t_form>("t_form", frame);
    ASSERT_NE(form, nullptr);
    const auto activeAgain = [&](vt::Window* w) {
        return desk::waitUntil([&] {
            return desk::activeWindow() == desk::xWindow(w->widget()) &&
                   QApplication::activeWindow() == w->widget();
        });
    };
    // A dialog of the program, opened from the form.
    bool seen = false;
    enterOnTheModalWindow(form, seen);
    vt::Open("t_dialog", {.parent = form});
    EXPECT_TRUE(seen);
    EXPECT_FALSE(vt::isOpen("t_dialog")) << "Enter closed the dialog";
    EXPECT_TRUE(activeAgain(form)) << "the form is not active after the dialog";
    // A message box ("数据保存成功！"), as the toolkit shows it.
    vt::setDialogService(std::make_unique<vt::QtDialogService>());
    seen = false;
    enterOnTheModalWindow(form, seen);
    vt::MessageBox("提示", "数据保存成功！");
    dialogs_ = &vt::test::scriptDialogs();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(activeAgain(form)) << "the form is not active after the message box";
    // A sheet's dialog.
    vt::Close(form);
    ASSERT_TRUE(activeAgain(frame)) << "the frame is not active after its pop-up closed";
    auto* sheet = vt::OpenSheet("t_sheet", frame).get();
    ASSERT_NE(sheet, nullptr);
    desk::settle();
    seen = false;
    enterOnTheModalWindow(frame, seen);
    vt::Open("t_dialog", {.parent = sheet});
    EXPECT_TRUE(seen);
    EXPECT_TRUE(activeAgain(frame)) << "the frame is not active after the sheet's dialog";
    vt::Close(sheet);
    // The frame's own dialog, and Alt+C on the frame next.
    seen = false;
    enterOnTheModalWindow(frame, seen);
    vt::Open("t_dialog", {.parent = frame});
    EXPECT_TRUE(seen);
    EXPECT_TRUE(activeAgain(frame)) << "the frame is not active after the dialog";
    desk::key('c', {XK_Alt_L});
    EXPECT_TRUE(desk::waitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }))
        << "Alt+C opened no menu";
    desk::key(XK_Escape);
    desk::key(XK_Escape);
}

// The program's own frame, as a clerk registers a vehicle by keys: Alt+C and Enter open 车辆挂靠登记 (a
// modal form) from the frame's menu, F5 on the empty form brings its refusal (a modal message box), Enter
// closes that and Esc (or the window manager's Alt+F4) the form; the frame is active again and Alt+C opens
// its menu, with no click between.
TEST_F(Desktop, TheFrameTakesAltCAgainAfterARegistrationClosedByKeys) {
    vt::Window* frame = openProgramFrame();
    ASSERT_NE(frame, nullptr);
    // Left by Esc, then by the window manager's close (Alt+F4).
    for (const bool byTheWindowManager : {false, true}) {
        SCOPED_TRACE(byTheWindowManager ? "Alt+F4" : "Esc");
        desk::key('c', {XK_Alt_L});
        ASSERT_TRUE(desk::waitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }))
            << "Alt+C opened no menu";
        bool registered = false, refused = false;
        vt::Window* form = nullptr;
        whenReady(
            [&] {
                form = vt::openInstance("w_guakao_dengji");
                return form && desk::activeWindow() == desk::xWindow(form->widget());
            },
            [&] {
                registered = true;
                desk::settle();
                // The refusal, as the toolkit shows it, closed by Enter.
                whenReady([&] { return aModalWindowIsActive(form); },
                          [&] {
                              refused = true;
                              desk::settle();
                              desk::key(XK_Return);
                          });
                desk::key(XK_F5);
                desk::settle();
                if (byTheWindowManager)
                    desk::key(XK_F4, {XK_Alt_L});
                else
                    desk::key(XK_Escape);
            });
        desk::key(XK_Return);  // 车辆挂靠登记, the menu's first item
        desk::waitUntil([] { return !vt::isOpen("w_guakao_dengji"); });
        ASSERT_TRUE(registered) << "车辆挂靠登记 did not open";
        EXPECT_TRUE(refused) << "F5 brought no refusal";
        ASSERT_FALSE(vt::isOpen("w_guakao_dengji")) << "the form did not close";
        EXPECT_TRUE(desk::waitUntil([&] {
            return desk::activeWindow() == desk::xWindow(frame->widget()) &&
                   QApplication::activeWindow() == frame->widget();
        })) << "the frame is not active after the registration";
    }
    desk::key('c', {XK_Alt_L});
    EXPECT_TRUE(desk::waitUntil([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }))
        << "Alt+C opened no menu after the registration";
    desk::key(XK_Escape);
    desk::key(XK_Escape);
    dialogs_ = &vt::test::scriptDialogs();
    vt::Close(frame);
    vt::classes().clear();
}

// The drop-down of a menu shown now, or null.
QMenu* menuShown() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Whether `w` is the active window, as the window manager and the program say, with the keyboard in
// `focus`.
bool activeWithTheKeyboardIn(const vt::Window* w, const QWidget* focus) {
    return desk::waitUntil([&] {
        return desk::activeWindow() == desk::xWindow(w->widget()) &&
               QApplication::activeWindow() == w->widget() && QApplication::focusWidget() == focus;
    });
}

// The list window and the reminder board, opened from the program's frame by its menu items, have no
// menu of their own: Alt+C on each opens the frame's 车辆登记 drop-down, and Esc closes it, with the pop-up
// active again and its keyboard where it was.
TEST_F(Desktop, APopUpWithoutAMenuOpensTheFramesMenuByItsLetter) {
    vt::Window* frame = openProgramFrame();
    ASSERT_NE(frame, nullptr);
    QMenuBar* bar = frame->widget()->menuBar();
    QMenu* cars = nullptr;
    for (QAction* a : bar->actions())
        if (a->text() == "车辆登记(&C)") cars = a->menu();
    ASSERT_NE(cars, nullptr) << "the frame has no 车辆登记(&C)";
    for (const auto& [item, window] : {std::pair{"m_shoukuan_mingxi_list", "w_shoukuan_mingxi_list"},
                                       std::pair{"m_note_message", "w_note_message"}}) {
        SCOPED_TRACE(window);
        vt::test::triggerMenu(*frame->menu(), item);
        vt::Window* popup = nullptr;
        ASSERT_TRUE(desk::waitUntil(
            [&] {
                popup = vt::openInstance(window);
                return popup && desk::activeWindow() == desk::xWindow(popup->widget()) &&
                       QApplication::activeWindow() == popup->widget();
            },
            8000))
            << window << " did not open active";
        desk::settle();
        QPointer<QWidget> focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && popup->widget()->isAncestorOf(focus)) << "the pop-up has no keyboard";
        QPointer<QWidget> frameFocus = frame->widget()->focusWidget();
        desk::key('c', {XK_Alt_L});
        EXPECT_TRUE(desk::waitUntil([&] { return menuShown() == cars; })) << "Alt+C opened no menu";
        desk::settle(300);
        EXPECT_EQ(menuShown(), cars) << "the menu closed again";
        desk::key(XK_Escape);
        EXPECT_TRUE(desk::waitUntil([] { return !menuShown(); })) << "Esc left the menu open";
        EXPECT_TRUE(activeWithTheKeyboardIn(popup, focus)) << "the keyboard is not back where it was";
        EXPECT_EQ(bar->activeAction(), nullptr) << "the frame's menu bar stays lit";
        EXPECT_EQ(frame->widget()->focusWidget(), frameFocus.data()) << "the frame lost its keyboard place";
        EXPECT_TRUE(popup->isOpen()) << "Esc reached the pop-up";
        vt::Close(popup);
        ASSERT_TRUE(desk::waitUntil([&] { return !vt::isOpen(window); }));
    }
    dialogs_ = &vt::test::scriptDialogs();
    vt::Close(frame);
    vt::classes().clear();
}

// A letter the pop-up's own button carries goes to the button, also when a title of the frame's menu
// carries it; other letters open the frame's menu, which types nothing into the field and leaves the
// frame's sheet its keyboard place; Ctrl+Alt (AltGr) and a modal dialog over the pop-up keep the frame's
// menu shut.
TEST_F(Desktop, APopUpsOwnAltLetterGoesToItsButtonAndTheRestToTheFramesMenu) {
    t_frame* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    vt::Window* sheet = vt::OpenSheet("t_sheet", frame).get();
    ASSERT_NE(sheet, nullptr);
    auto* sheetField = sheet->control<vt::SingleLineEdit>("sle_1");
    ASSERT_NE(sheetField, nullptr);
    sheetField->setFocus();
    desk::settle();
    ASSERT_EQ(frame->widget()->focusWidget(), sheetField->widget());
    auto* form = openOn<t_keyed>("t_keyed", frame);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->focusedControl(), form->sle_1);
    desk::type("ab");
    desk::key('q', {XK_Alt_L});
    desk::settle(300);
    EXPECT_EQ(form->quitClicks, 1) << "Alt+Q did not press 退出(&Q)";
    EXPECT_EQ(menuShown(), nullptr) << "Alt+Q opened the frame's menu";
    if (menuShown()) desk::key(XK_Escape);
    ASSERT_TRUE(desk::waitUntil([] { return !menuShown(); }));
    // The button took the keyboard with its letter; the clerk goes back to the end of the field.
    form->sle_1->setFocus();
    desk::settle();
    desk::key(XK_End);
    desk::key('c', {XK_Alt_L});
    EXPECT_TRUE(desk::waitUntil([] { return menuShown() != nullptr; })) << "Alt+C opened no menu";
    desk::key(XK_Escape);
    EXPECT_TRUE(desk::waitUntil([] { return !menuShown(); }));
    EXPECT_TRUE(activeWithTheKeyboardIn(form, form->sle_1->widget()));
    EXPECT_EQ(frame->widget()->focusWidget(), sheetField->widget()) << "the sheet lost its keyboard place";
    // Enter on the drop-down chooses its first item, as on the frame.
    desk::key('c', {XK_Alt_L});
    ASSERT_TRUE(desk::waitUntil([] { return menuShown() != nullptr; })) << "Alt+C opened no menu again";
    desk::key(XK_Return);
    EXPECT_TRUE(desk::waitUntil([] { return !menuShown(); }));
    EXPECT_EQ(static_cast<m_frame*>(frame->menu())->oneChosen, 1) << "Enter did not choose 登记";
    EXPECT_TRUE(activeWithTheKeyboardIn(form, form->sle_1->widget()));
    desk::key('c', {XK_Control_L, XK_Alt_L});
    desk::settle(300);
    EXPECT_EQ(menuShown(), nullptr) << "Ctrl+Alt+C opened the frame's menu";
    if (menuShown()) desk::key(XK_Escape);
    desk::type("d");
    desk::settle();
    EXPECT_EQ(form->sle_1->text(), "abd") << "a letter went into the field, or a plain key did not";
    // A modal dialog opened from the pop-up blocks the frame, its menu too.
    bool seen = false, opened = true;
    whenReady([&] { return aModalWindowIsActive(form); },
              [&] {
                  seen = true;
                  desk::settle();
                  desk::key('c', {XK_Alt_L});
                  desk::settle(300);
                  opened = menuShown() != nullptr;
                  if (opened) desk::key(XK_Escape);
                  desk::settle();
                  desk::key(XK_Return);
              });
    vt::Open("t_dialog", {.parent = form});
    EXPECT_TRUE(seen);
    EXPECT_FALSE(opened) << "Alt+C on a modal dialog opened the frame's menu";
}

// The frame's exit asks the form beside it, whose question the clerk answers 取消 by Esc: the form has the
// keyboard again and the next keys land in its field, with no click between.
TEST_F(Desktop, AFormThatKeptTheFramesExitHasTheKeyboardAgain) {
    t_frame* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    auto* form = openOn<t_asking>("t_asking", frame);
    ASSERT_NE(form, nullptr);
    desk::type("ab");
    // The clerk goes to the frame (its menu's 退出系统 closes it).
    const QWidget* area = frame->area();
    desk::clickAt(area, QPoint(20, area->height() - 20));
    ASSERT_TRUE(desk::waitUntil([&] { return desk::activeWindow() == desk::xWindow(frame->widget()); }));
    vt::setDialogService(std::make_unique<vt::QtDialogService>());
    bool asked = false;
    whenReady([] { return aModalWindowIsActive(); },
              [&] {
                  asked = true;
                  desk::settle();
                  desk::key(XK_Escape);  // 取消
              });
    vt::Close(frame);
    dialogs_ = &vt::test::scriptDialogs();
    EXPECT_TRUE(asked) << "the form asked nothing";
    ASSERT_TRUE(frame->isOpen() && form->isOpen()) << "取消 keeps the frame and the form";
    EXPECT_TRUE(desk::waitUntil([&] {
        return desk::activeWindow() == desk::xWindow(form->widget()) &&
               QApplication::activeWindow() == form->widget();
    })) << "the form is not active after 取消";
    desk::type("c");
    desk::settle();
    EXPECT_EQ(form->sle_1->text(), "abc") << "the keys went nowhere";
    form->sle_1->setText("");
}

// 车辆挂靠登记 on the program's frame, saved by F5 without its service fee while the clerk is in 固定电话:
// Enter closes the refusal and the keyboard waits in the field the refusal names, so the fee typed next
// lands there and the telephone number stays as typed.
TEST_F(Desktop, ARefusedRegistrationLeavesTheKeyboardInTheFieldItNames) {
    vt::Window* frame = openProgramFrame();
    ASSERT_NE(frame, nullptr);
    bool opened = false, refused = false;
    std::string column, fee, phone;
    whenReady(
        [&] {
            vt::Window* form = vt::openInstance("w_guakao_dengji");
            return form && desk::activeWindow() == desk::xWindow(form->widget());
        },
        [&] {
            opened = true;
            auto* form = dynamic_cast<w_guakao_dengji*>(vt::openInstance("w_guakao_dengji"));
            ASSERT_NE(form, nullptr);
            vt::DataWindow* card = form->dw_1;
            card->setItem(1, "车牌号码", vt::Value("湘A10001"));
            card->setItem(1, "车主姓名", vt::Value("张三"));
            card->setColumn("联系电话");
            desk::settle();
            desk::type("07318888");
            whenReady([&] { return aModalWindowIsActive(form); },
                      [&] {
                          refused = true;
                          desk::settle();
                          desk::key(XK_Return);
                      });
            desk::key(XK_F5);
            desk::waitUntil([&] { return refused && desk::activeWindow() == desk::xWindow(form->widget()); });
            desk::settle(300);
            desk::type("1200");
            desk::settle();
            column = card->getColumnName();
            fee = card->getText();
            card->acceptText();
            phone = vt::String(card->getItem(1, "联系电话"));
            dialogs_ = &vt::test::scriptDialogs();
            vt::test::closeDiscarding(form);
        });
    vt::test::triggerMenu(*frame->menu(), "m_guakao_dengji");
    desk::waitUntil([] { return !vt::isOpen("w_guakao_dengji"); });
    if (!opened) dialogs_ = &vt::test::scriptDialogs();
    ASSERT_TRUE(opened) << "车辆挂靠登记 did not open";
    EXPECT_TRUE(refused) << "F5 brought no refusal";
    EXPECT_EQ(column, "管理费金额");
    EXPECT_EQ(fee, "1200");
    EXPECT_EQ(phone, "07318888") << "the fee replaced the telephone number";
    vt::Close(frame);
    vt::classes().clear();
}

// A pick list that its box's getfocus shows, picked from with the mouse through the X server: the list
// stays closed and the clerk's next keys land past the box, as Tab from it goes (pick_lists.h).
TEST_F(Desktop, APickFromAListWithTheMouseLeavesTheKeyboardPastItsBox) {
    ASSERT_EQ(vt::test::fillPickedFeeStandards(db()), "");
    vt::Window* frame = openProgramFrame();
    ASSERT_NE(frame, nullptr);
    dialogs_ = &vt::test::scriptDialogs();
    for (const vt::test::PickListWindow& p : vt::test::pickListWindows()) {
        SCOPED_TRACE(p.window);
        bool opened = false, listShown = false, listClosed = false, onNext = false, keysLanded = false;
        std::string picked;
        whenReady(
            [&] {
                vt::Window* w = vt::openInstance(p.window);
                return w && desk::activeWindow() == desk::xWindow(w->widget());
            },
            [&] {
                vt::Window* w = vt::openInstance(p.window);
                opened = true;
                desk::settle();
                auto* box = w->control<vt::Control>(p.box);
                auto* list = w->control<vt::DataWindow>(p.list);
                auto* next = w->control<vt::Control>(p.next);
                if (!box || !list || !next) return;
                desk::click(box->widget());
                desk::type(p.typed);
                listShown = desk::waitUntil([&] { return list->visible(); });
                desk::settle();
                const std::optional<QPoint> at = vt::test::clerk_keys_detail::cellPoint(list, p.row, "");
                if (listShown && at) {
                    desk::clickAt(list->canvas(), *at);
                    if (p.doubleClick) desk::clickAt(list->canvas(), *at);
                    desk::settle(300);
                }
                picked = box->text();
                listClosed = !list->visible();
                onNext = desk::waitUntil([&] {
                    QWidget* f = QApplication::focusWidget();
                    return f && (f == next->widget() || next->widget()->isAncestorOf(f));
                });
                if (p.then == vt::test::PickListWindow::Then::DateTyped) {
                    desk::type(vt::test::kPickedDateDigits);
                    desk::settle();
                    auto* date = qobject_cast<QDateTimeEdit*>(QApplication::focusWidget());
                    keysLanded = date && date->date() == QDate(2026, 3, 15);
                } else {
                    dialogs_->answerMessageBox(1);
                    desk::key(XK_Return);
                    keysLanded = desk::waitUntil([&] {
                        return !dialogs_->shown().empty() &&
                               vt::test::lastShown(*dialogs_).text == vt::test::kQueryFoundNothing;
                    });
                }
                vt::test::closeDiscarding(w);
            });
        vt::test::triggerMenu(*frame->menu(), p.item);
        desk::waitUntil([&] { return !vt::isOpen(p.window); }, 8000);
        ASSERT_TRUE(opened) << p.window << " did not open";
        EXPECT_TRUE(listShown) << "the box showed no list";
        EXPECT_EQ(picked, p.picked);
        EXPECT_TRUE(listClosed) << "the list opened again";
        EXPECT_TRUE(onNext) << "the keyboard is not on " << p.next;
        EXPECT_TRUE(keysLanded) << "the next keys went elsewhere";
    }
    vt::Close(frame);
    vt::classes().clear();
}

TEST_F(Desktop, AFormInsideAScrollAreaOpensWithTheCaretInItsFirstField) {
    t_frame* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    auto* tall = openOn<t_tall>("t_tall", frame);
    ASSERT_NE(tall, nullptr);
    ASSERT_LT(tall->widget()->height(), vt::test::screenSize().height())
        << "the form is not taller than the screen";
    desk::type("GK0102");
    EXPECT_EQ(tall->sle_first->text(), "GK0102");
    EXPECT_EQ(tall->focusedControl(), tall->sle_first);
}

TEST_F(Desktop, AltLettersNoShortcutTakesAreNeverTypedIntoAField) {
    t_frame* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    auto* form = openOn<t_form>("t_form", frame);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->focusedControl(), form->sle_1);
    desk::type("XD002");
    for (unsigned long letter : {'x', 'f', 'q'}) desk::key(letter, {XK_Alt_L});
    desk::settle();
    // The frame's own Alt+C opens its menu (and types nothing).
    desk::key(XK_Escape);
    EXPECT_EQ(form->sle_1->text(), "XD002");
    desk::type("3");
    EXPECT_EQ(form->sle_1->text(), "XD0023") << "the field still takes plain keys";
}

// A click through the X server from the picker into a field showing 0.00, and into the grid's current cell
// showing 0.00 (its editor lying over it), selects what it shows, as Tab does: the figures typed replace
// it. A click into the field that has the keyboard places the caret.
TEST_F(Desktop, AClickIntoAFieldOrTheCurrentCellSelectsWhatItShows) {
    t_frame* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    auto* form = openOn<t_amounts>("t_amounts", frame);
    ASSERT_NE(form, nullptr);
    desk::click(form->dp_1->widget());
    ASSERT_EQ(form->focusedControl(), form->dp_1);
    desk::click(form->sle_1->widget());
    ASSERT_EQ(form->focusedControl(), form->sle_1);
    desk::type("120");
    desk::settle();
    EXPECT_EQ(form->sle_1->text(), "120");
    desk::click(form->dp_1->widget());
    QWidget* cell = form->dw_1->editorWidget();
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->isVisible());
    desk::click(cell);
    ASSERT_EQ(QApplication::focusWidget(), cell);
    desk::type("2800");
    desk::settle();
    EXPECT_EQ(form->dw_1->getText(), "2800");
    desk::clickAt(cell, QPoint(3, cell->height() / 2));
    desk::type("1");
    desk::settle();
    EXPECT_EQ(form->dw_1->getText(), "12800") << "a click into the cell with the keyboard put no caret there";
}

TEST_F(Desktop, DigitsTypedAfterAClickInADatePickerReplaceTheSectionClicked) {
    t_form* form = formShowingADate();
    ASSERT_NE(form, nullptr);
    auto* edit = qobject_cast<QDateTimeEdit*>(form->dp_1->widget());
    ASSERT_NE(edit, nullptr);
    const QFontMetrics metrics(edit->font());
    clickTheYear(edit);
    desk::type("2025");
    desk::settle();
    EXPECT_EQ(vt::String(form->dp_1->value()), "2025-03-15");
    // The month the same way.
    desk::clickAt(edit, QPoint(4 + metrics.horizontalAdvance("2025-0"), edit->height() / 2));
    desk::type("11");
    desk::settle();
    EXPECT_EQ(vt::String(form->dp_1->value()), "2025-11-15");
}

// A date that is none typed after a click on the year, as the clerk types it: the toolkit's box tells it
// at the key that makes it none, Enter closes the box, and the picker holds its date and the keyboard, so
// that the date typed next is the date taken.
TEST_F(Desktop, ADateThatIsNoneIsToldAndTheDateTypedNextLandsInThePicker) {
    t_form* form = formShowingADate();
    ASSERT_NE(form, nullptr);
    auto* edit = qobject_cast<QDateTimeEdit*>(form->dp_1->widget());
    ASSERT_NE(edit, nullptr);
    vt::setDialogService(std::make_unique<vt::QtDialogService>());
    bool told = false;
    std::string text;
    whenReady([&] { return aModalWindowIsActive(form); },
              [&] {
                  told = true;
                  if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                      text = box->text().toStdString();
                  desk::settle();
                  desk::key(XK_Return);
              });
    clickTheYear(edit);
    desk::type("2027-02-30");
    desk::waitUntil([&] { return told && desk::activeWindow() == desk::xWindow(form->widget()); });
    desk::settle();
    dialogs_ = &vt::test::scriptDialogs();
    EXPECT_TRUE(told) << "nobody told of 2027-02-30";
    EXPECT_EQ(text, "\"2027-02-30\"不是有效的日期!");
    EXPECT_EQ(vt::String(form->dp_1->value()), "2026-03-15");
    EXPECT_EQ(QApplication::focusWidget(), edit) << "the keyboard left the picker";
    desk::type("20270301");
    desk::key(XK_Tab);
    desk::settle();
    EXPECT_EQ(vt::String(form->dp_1->value()), "2027-03-01");
}

TEST_F(Desktop, EnterClicksTheFocusedButtonAndElsewhereTheDefaultOne) {
    t_frame* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    auto* form = openOn<t_form>("t_form", frame);
    ASSERT_NE(form, nullptr);
    desk::key(XK_Return);
    EXPECT_EQ(form->defaultClicks, 1) << "Enter in the edit presses the default button";
    EXPECT_EQ(form->otherClicks, 0);
    // Tab through the empty date picker to 下一帖.
    desk::key(XK_Tab);
    EXPECT_EQ(form->focusedControl(), form->dp_1);
    desk::key(XK_Tab);
    ASSERT_EQ(form->focusedControl(), form->cb_other)
        << (form->focusedControl() ? form->focusedControl()->name() : std::string("nothing"));
    desk::key(XK_Return);
    EXPECT_EQ(form->otherClicks, 1) << "Enter on a focused button clicks it";
    EXPECT_EQ(form->defaultClicks, 1);
}

// The clerk sees which button Enter and Space will press: a button with the keyboard is drawn otherwise
// than without it, whether the focus came by Tab or by the window's own script (every command and
// picture button, the default one too), and looks as before once the focus has left it.
TEST_F(Desktop, AFocusedButtonIsDrawnAsFocused) {
    t_frame* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    auto* form = openOn<t_form>("t_form", frame);
    ASSERT_NE(form, nullptr);
    desk::click(form->sle_1->widget());  // the pointer rests away from the buttons
    desk::settle();
    for (vt::CommandButton* b :
         {form->cb_other, form->cb_default, static_cast<vt::CommandButton*>(form->pb_find)}) {
        const QImage unfocused = desk::shownImage(b->widget());
        ASSERT_FALSE(unfocused.isNull());
        b->setFocus();
        desk::settle();
        ASSERT_TRUE(b->widget()->hasFocus()) << b->text();
        EXPECT_NE(desk::shownImage(b->widget()), unfocused) << b->text() << " is not drawn as focused";
        form->sle_1->setFocus();
        desk::settle();
        EXPECT_EQ(desk::shownImage(b->widget()), unfocused) << b->text() << " still looks focused";
    }
    // By Tab, through the empty date picker.
    const QImage unfocused = desk::shownImage(form->cb_other->widget());
    desk::key(XK_Tab);
    desk::key(XK_Tab);
    ASSERT_EQ(form->focusedControl(), form->cb_other);
    desk::settle();
    EXPECT_NE(desk::shownImage(form->cb_other->widget()), unfocused) << "Tab left no mark on the button";
    // To look at it: VANTOREL_SCREENSHOT=/tmp/focus.png desktop_test --gtest_filter='*DrawnAsFocused'
    if (const QString path = qEnvironmentVariable("VANTOREL_SCREENSHOT"); !path.isEmpty()) {
        EXPECT_TRUE(desk::shownImage(form->widget()).save(path));
    }
}

// 系统登录: the clerk types the name and a password, thinks better of it, Tabs to 取消(C) and presses Enter:
// the log-in window closes and nobody is logged in (no check runs, no message comes).
TEST_F(Desktop, EnterOnTheLoginsCancelButtonCancels) {
    vt::registerHostClasses();
    auto* login = vt::Open("w_login").as<vt::w_login>();
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(desk::waitUntil([&] { return desk::activeWindow() == desk::xWindow(login->widget()); }));
    desk::settle();
    login->sle_userid->setFocus();
    desk::settle();
    desk::type("admin");
    desk::key(XK_Tab);
    desk::type("wrong");
    desk::key(XK_Tab);
    ASSERT_EQ(login->focusedControl(), login->cb_ok);
    desk::key(XK_Tab);
    ASSERT_EQ(login->focusedControl(), login->cb_cancel);
    vt::Ref<vt::Window> alive(login);
    desk::key(XK_Return);
    EXPECT_TRUE(desk::waitUntil([&] { return !alive || !alive->isOpen(); }))
        << "Enter on 取消(C) did not cancel";
    EXPECT_TRUE(dialogs_->shown().empty()) << "the log-in was checked: " << dialogs_->shown().front().text;
    EXPECT_FALSE(vt::isOpen("w_main"));
}

// 每日一帖: Enter on 下一帖 shows the next tip and keeps the window open.
TEST_F(Desktop, EnterOnTheNextTipButtonShowsTheNextTip) {
    vt::registerClass<w_doyouknow>("w_doyouknow");
    t_frame* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    auto* tips = openOn<w_doyouknow>("w_doyouknow", frame);
    ASSERT_NE(tips, nullptr);
    ASSERT_EQ(tips->focusedControl(), tips->cb_close);
    desk::key(XK_Tab, {XK_Shift_L});
    ASSERT_EQ(tips->focusedControl(), tips->cb_next);
    for (int i = 0; i < 2; ++i) {
        const std::string shown = tips->mle_1->text();
        desk::key(XK_Return);
        desk::settle();
        ASSERT_TRUE(tips->isOpen()) << "Enter on 下一帖 closed the window";
        EXPECT_NE(tips->mle_1->text(), shown) << "Enter on 下一帖 showed no other tip";
        EXPECT_EQ(tips->focusedControl(), tips->cb_next);
    }
    vt::Ref<vt::Window> alive(tips);
    vt::Close(tips);
    EXPECT_FALSE(alive.isValid() && alive->isOpen());
}

TEST_F(Desktop, TheProgressWindowShowsItsTextBeforeTheWorkStarts) {
    vt::registerHostClasses();
    t_frame* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    vt::openMessageWindow("正在统计数据...");
    // The work would start here, on this thread: what the screen shows now is what the clerk sees.
    auto* m = vt::openInstance<vt::w_message>("w_message");
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(desk::shownWithText(m->st_1->widget())) << "the progress window is an empty box";
    vt::closeMessageWindow();
}

// The fee bill's vehicle finder: opened on the whole list whatever plate the clerk typed, searched for
// the plate in its own box, picked by Enter.
TEST_F(Desktop, TheVehicleFinderPicksTheVehicleSearchedForIntoEveryField) {
    for (const char* sql : {"insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) values "
                            "('GK000100', '湘A10000', "
                            "'卢洋敏', '正常')",
                            "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) values "
                            "('GK000105', '湘A10005', "
                            "'高云', '正常')"})
        ASSERT_EQ(db().execute(sql), 0) << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    vt::globals().set("ls_czymc", vt::Value("李会计"));
    str_sys.userid = "ab";
    register_chargebook();
    register_costbook();
    t_frame* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* bill = vt::openInstance<fee_bill_editor>("w_cheliang_feiyong_dengji_new");
        if (!bill) return;
        ran = true;
        vt::Ref<fee_bill_editor> alive(bill);
        desk::waitUntil([&] { return desk::activeWindow() == desk::xWindow(bill->widget()); });
        desk::settle();
        bill->dw_main->setColumn("车牌号");
        bill->dw_main->setFocus();
        desk::settle();
        desk::type("A10005");
        desk::click(bill->pb_1->widget());
        vt::Window* finder = nullptr;
        EXPECT_TRUE(desk::waitUntil([&] {
            finder = vt::openInstance("w_car_find_caiwu_new");
            return finder && desk::activeWindow() == desk::xWindow(finder->widget());
        }));
        if (finder) {
            auto* f = static_cast<w_car_find_caiwu_new*>(finder);
            desk::settle();
            EXPECT_EQ(f->sle_1->text(), "") << "the finder opened searched on the plate typed";
            EXPECT_EQ(f->dw_1->rowCount(), 2) << "the finder opens on the whole list";
            EXPECT_TRUE(f->dw_1->isSelected(1));
            EXPECT_EQ(f->focusedControl(), f->dw_1) << "the keyboard is in the list";
            desk::click(f->sle_1->widget());
            desk::type("A10005");
            desk::key(XK_Return);
            desk::settle();
            EXPECT_EQ(f->dw_1->rowCount(), 1) << "Enter in the box did not search";
            EXPECT_EQ(f->focusedControl(), f->dw_1) << "the keyboard is not back in the list";
            desk::key(XK_Return);
            EXPECT_TRUE(desk::waitUntil([] { return !vt::isOpen("w_car_find_caiwu_new"); }))
                << "Enter on the list picks";
        }
        desk::settle();
        if (alive) {
            const long head = bill->dw_main->getRow();
            EXPECT_EQ(vt::String(bill->dw_main->getItem(head, "车牌号")), "湘A10005");
            EXPECT_EQ(vt::String(bill->dw_main->getItem(head, "车主姓名")), "高云");
            EXPECT_EQ(vt::String(bill->dw_main->getItem(head, "档案号")), "GK000105");
            bill->dw_main->acceptText();
            EXPECT_EQ(vt::String(bill->dw_main->getItem(head, "车牌号")), "湘A10005")
                << "the typed plate gave way";
            vt::test::closeDiscarding(bill);
        }
    });
    vt::Open("w_cheliang_feiyong_dengji_new", {.parent = frame});
    EXPECT_TRUE(ran);
}

// Runs `act` from whatever event loop runs (a modal window's own included) once `ready` holds, or after
// 8 s whether it holds or not, so that a modal window the act closes never keeps the test waiting.
void onceReadyOrLate(std::function<bool()> ready, std::function<void()> act) {
    auto* poll = new QTimer;
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(poll, &QTimer::timeout, [poll, waited, ready = std::move(ready), act = std::move(act)] {
        if (!ready() && waited->elapsed() < 8000) return;
        poll->stop();
        poll->deleteLater();
        act();
    });
    poll->start(50);
}

// 收款凭证 clicked on the frame's toolbar (or 收款凭证录入 in its drop-down) and "A10000" typed at once,
// before the window manager has given the voucher the keyboard: every key reaches its plate box, where the
// voucher opens with the keyboard, and none acts before it is there (no lookup of a plate the clerk has not
// entered yet). The keys go as the voucher is shown, or with the click itself, read by the program in the
// same read as the click, or before the click while the window manager holds it, or as a clerk types
// them, one every few milliseconds from the click on.
enum class Typed { AsItShows, WithTheClick, BeforeTheClickComesThrough, AtPace };
struct KeysAhead {
    const char* name;
    Typed typed;
    bool fromTheMenu;  // 收款凭证录入 in the frame's 财务 drop-down, not the toolbar's 收款凭证
};
void PrintTo(const KeysAhead& k, std::ostream* os) {
    *os << k.name;
}
class KeysTypedWhileTheVoucherOpens : public Desktop, public ::testing::WithParamInterface<KeysAhead> {};

TEST_P(KeysTypedWhileTheVoucherOpens, ReachItsPlateBox) {
    vt::Window* frame = openProgramFrame();
    ASSERT_NE(frame, nullptr);
    QWidget* button = nullptr;
    QPoint inside(-1, -1);
    if (GetParam().fromTheMenu) {
        // The drop-down opened by a click on its title, the item then clicked in it.
        QMenuBar* menuBar = frame->widget()->menuBar();
        QAction* title = nullptr;
        QAction* item = desk::menuItemOf(menuBar, "收款凭证录入", &title);
        ASSERT_NE(item, nullptr) << "the frame's menu has no 收款凭证录入";
        desk::clickAt(menuBar, menuBar->actionGeometry(title).center());
        ASSERT_TRUE(desk::waitUntil([&] { return title->menu()->isVisible(); }))
            << "the drop-down did not open";
        desk::settle();
        button = title->menu();
        inside = title->menu()->actionGeometry(item).center();
    } else {
        QToolBar* bar = frame->widget()->findChild<QToolBar*>();
        ASSERT_NE(bar, nullptr);
        for (QAction* a : bar->actions())
            if (a->text() == "收款凭证") button = bar->widgetForAction(a);
        ASSERT_NE(button, nullptr) << "the toolbar has no 收款凭证";
    }
    std::string plate = "the voucher did not open";
    bool boxShown = false, keyboardInThePlateBox = false, looked = false;
    onceReadyOrLate(
        [&] {
            auto* form = vt::openInstance<w_shoukuan_add>("w_shoukuan_add");
            return form && desk::activeWindow() == desk::xWindow(form->widget()) &&
                   form->sle_chehao->text() == "A10000";
        },
        [&] {
            looked = true;
            desk::settle(300);  // what the keys would have started shows meanwhile
            auto* form = vt::openInstance<w_shoukuan_add>("w_shoukuan_add");
            while (QWidget* box = QApplication::activeModalWidget()) {
                if (form && box == form->widget()) break;
                boxShown = true;
                box->close();
                desk::settle();
            }
            if (!form) return;
            plate = form->sle_chehao->text();
            keyboardInThePlateBox = QApplication::focusWidget() == form->sle_chehao->widget();
            form->on(
                "closequery", [](vt::Args&) { return vt::Value(0); }, vt::ScriptMode::Override);
            vt::Close(form);
        });
    struct TypeAsItShows : QObject {
        bool typed = false;
        bool eventFilter(QObject* watched, QEvent* e) override {
            auto* form = vt::openInstance<w_shoukuan_add>("w_shoukuan_add");
            if (!typed && e->type() == QEvent::Show && form && watched == form->widget()) {
                typed = true;
                desk::typeWithoutWaiting("A10000");
            }
            return false;
        }
    } typeAsItShows;
    switch (GetParam().typed) {
        case Typed::AsItShows:
            qApp->installEventFilter(&typeAsItShows);
            if (inside.x() < 0)
                desk::clickWithoutWaiting(button);
            else
                desk::clickAndTypeInOneRead(button, "", inside);
            break;
        case Typed::WithTheClick:
            typeAsItShows.typed = true;
            desk::clickAndTypeInOneRead(button, "A10000", inside);
            break;
        case Typed::BeforeTheClickComesThrough:
            typeAsItShows.typed = true;
            desk::clickAndTypeBeforeItComesThrough(button, "A10000", inside);
            break;
        case Typed::AtPace:
            typeAsItShows.typed = true;
            if (inside.x() < 0)
                desk::clickWithoutWaiting(button);
            else
                desk::clickAndTypeInOneRead(button, "", inside);
            desk::typeAtPace("A10000", 12);
            break;
    }
    desk::waitUntil([&] { return looked && !vt::isOpen("w_shoukuan_add"); }, 15000);
    qApp->removeEventFilter(&typeAsItShows);
    EXPECT_TRUE(typeAsItShows.typed) << "the voucher was not shown";
    EXPECT_EQ(plate, "A10000");
    EXPECT_TRUE(keyboardInThePlateBox) << "the keyboard is not in the plate box";
    EXPECT_FALSE(boxShown) << "a message came up though the clerk pressed no Enter";
    dialogs_ = &vt::test::scriptDialogs();
    vt::Close(frame);
    vt::classes().clear();
}

INSTANTIATE_TEST_SUITE_P(Desktop, KeysTypedWhileTheVoucherOpens,
                         ::testing::Values(KeysAhead{"AsItShows", Typed::AsItShows, false},
                                           KeysAhead{"WithTheClick", Typed::WithTheClick, false},
                                           KeysAhead{"BeforeTheClickComesThrough",
                                                     Typed::BeforeTheClickComesThrough, false},
                                           KeysAhead{"AtPace", Typed::AtPace, false},
                                           KeysAhead{"FromTheMenuAsItShows", Typed::AsItShows, true},
                                           KeysAhead{"FromTheMenuAtPace", Typed::AtPace, true},
                                           KeysAhead{"FromTheMenuWithTheClick", Typed::WithTheClick, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With 个人提醒 open over the frame, 按揭管理 chosen from the frame's menu opens in front, not behind the
// board, with the keyboard in it; Esc closes it as it closes the other sheets.
TEST_F(Desktop, ASheetChosenWhileTheReminderBoardIsOpenComesToTheFront) {
    vt::Window* frame = openProgramFrame();
    ASSERT_NE(frame, nullptr);
    vt::test::triggerMenu(*frame->menu(), "m_note_message");
    vt::Window* board = nullptr;
    ASSERT_TRUE(desk::waitUntil(
        [&] {
            board = vt::openInstance("w_note_message");
            return board && desk::activeWindow() == desk::xWindow(board->widget());
        },
        8000))
        << "个人提醒 did not open active";
    desk::settle();
    vt::test::triggerMenu(*frame->menu(), "m_xs_ajgl");
    std::string why;
    const auto inFront = [&] {
        vt::Window* sheet = vt::openInstance("w_xs_ajgl");
        if (!sheet) return (why = "按揭管理 is not open").empty();
        QWidget* shown = sheet->widget()->parentWidget() ? sheet->widget()->parentWidget() : sheet->widget();
        const QRect onScreen(shown->mapToGlobal(QPoint(0, 0)), shown->size());
        if (vt::isOpen("w_note_message") && board->widget()->isVisible() &&
            board->widget()->frameGeometry().intersects(onScreen) &&
            desk::stackedAbove(board->widget(), frame->widget()))
            return (why = "个人提醒 covers it").empty();
        if (desk::activeWindow() != desk::xWindow(frame->widget()) ||
            QApplication::activeWindow() != frame->widget())
            return (why = "the frame is not the active window: the window manager's is " +
                          std::to_string(desk::activeWindow()) + ", the frame " +
                          std::to_string(desk::xWindow(frame->widget())) + ", the board " +
                          std::to_string(desk::xWindow(board->widget())) + "; the program's is " +
                          (QApplication::activeWindow()
                               ? QApplication::activeWindow()->windowTitle().toStdString()
                               : std::string("none")))
                .empty();
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !sheet->widget()->isAncestorOf(focus))
            return (why = "the keyboard is not in it").empty();
        return true;
    };
    EXPECT_TRUE(desk::waitUntil(inFront, 5000)) << why;
    desk::key(XK_Escape);
    EXPECT_TRUE(desk::waitUntil([] { return !vt::isOpen("w_xs_ajgl"); })) << "Esc did not close 按揭管理";
    // The board stepped aside, still open; its menu item brings it back to the front.
    EXPECT_TRUE(vt::isOpen("w_note_message")) << "the board closed";
    vt::test::triggerMenu(*frame->menu(), "m_note_message");
    EXPECT_TRUE(desk::waitUntil(
        [&] {
            board = vt::openInstance("w_note_message");
            return board && board->widget()->isVisible() &&
                   desk::activeWindow() == desk::xWindow(board->widget());
        },
        8000))
        << "个人提醒 did not come back";
    dialogs_ = &vt::test::scriptDialogs();
    for (vt::Window* w : vt::openWindows())
        if (w != frame) vt::test::closeDiscarding(w);
    vt::Close(frame);
    vt::classes().clear();
}

}  // namespace
