// The keys where the clerk pressed them, on a real desktop: Enter that logged in or chose a menu item is up
// once the window it opened takes its first key, held down or not; a click where no control is leaves the
// keyboard where it was; a box closed by Enter gives the keyboard to the field it names; a pop-up that
// stepped aside for a sheet comes back when the sheet closes.
#include <QApplication>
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

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "password.h"
#include "program_on_the_desk.h"
#include "w_login.h"
#include "w_shoukuan_add.h"
#include "window/dialogs.h"

namespace {

namespace desk = vt::test::desktop;

// Every box the toolkit shows meanwhile: its text noted and the box closed, or answered by Enter through
// the X server where the test asks for that (the clerk reading it and pressing Enter).
class Boxes {
  public:
    explicit Boxes(bool enter = false) : enter_(enter) {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == last_) return;
            if (enter_ && desk::activeWindow() != desk::xWindow(box)) return;
            last_ = box;
            seen.push_back(box->text().toStdString());
            if (enter_) {
                desk::settle(100);
                desk::key(XK_Return);
            } else {
                box->reject();
            }
        });
        poll_.start(50);
    }
    std::vector<std::string> seen;

  private:
    bool enter_;
    QPointer<QMessageBox> last_;
    QTimer poll_;
};

std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts) out += (out.empty() ? "" : " | ") + t;
    return out;
}

bool shownActive(const vt::Window* w) {
    return w && w->widget() && desk::activeWindow() == desk::xWindow(w->widget()->window());
}

bool keyboardIn(const vt::Window* w) {
    QWidget* f = QApplication::focusWidget();
    return f && w->widget()->isAncestorOf(f);
}

// A point of the window's face where no control lies, low on the face (where the log-in and the grids
// leave room), in global pixels; (-1, -1) when the face has none.
QPoint blankPointOf(const vt::Window* w) {
    QWidget* face = w->area();
    for (int y = face->height() - 6; y > 4; y -= 6)
        for (int x = face->width() - 6; x > 4; x -= 6) {
            const QPoint at = face->mapToGlobal(QPoint(x, y));
            if (QApplication::widgetAt(at) == face) return at;
        }
    return {-1, -1};
}

class KeysOnTheDesk : public ProgramOnTheDesk {
  protected:
    vt::Window* openFrame() {
        vt::Window* frame = vt::Open("w_main").get();
        EXPECT_NE(frame, nullptr);
        if (!frame) return nullptr;
        EXPECT_TRUE(desk::waitUntil([&] { return shownActive(frame); }));
        desk::settle(200);
        vt::setDialogService(std::make_unique<vt::QtDialogService>());
        return frame;
    }
    QWidget* toolbarButton(vt::Window* frame, const char* text) {
        QToolBar* bar = frame->widget()->findChild<QToolBar*>();
        if (!bar) return nullptr;
        for (QAction* a : bar->actions())
            if (a->text() == text) return bar->widgetForAction(a);
        return nullptr;
    }
    // Once the voucher (a modal window) is active with the keyboard in its plate box: "A" typed there,
    // what its box then reads, and the voucher closed. Answers once it has closed.
    struct Typed {
        bool ready = false;
        std::string plate;
    };
    static void typeIntoTheVoucherOnceReady(Typed& typed) {
        auto* poll = new QTimer;
        auto waited = std::make_shared<QElapsedTimer>();
        waited->start();
        QObject::connect(poll, &QTimer::timeout, [poll, waited, &typed] {
            auto* form = vt::openInstance<w_shoukuan_add>("w_shoukuan_add");
            const bool ready =
                form && shownActive(form) && QApplication::focusWidget() == form->sle_chehao->widget();
            if (!ready && waited->elapsed() < 15000) return;
            poll->stop();
            poll->deleteLater();
            if (!ready) return;
            typed.ready = true;
            desk::settle(200);
            desk::type("A");
            desk::settle(400);
            typed.plate = form->sle_chehao->text();
            vt::test::closeDiscarding(form);
        });
        poll->start(50);
    }
    // The voucher opened by `open`: "A" typed into its plate box stands there, and no box came up.
    static void expectTheLetterInItsPlateBox(const Boxes& boxes, const std::function<void()>& open) {
        Typed typed;
        typeIntoTheVoucherOnceReady(typed);
        open();
        desk::waitUntil([&] { return typed.ready && !vt::isOpen("w_shoukuan_add"); });
        EXPECT_TRUE(typed.ready) << "the voucher did not open with the keyboard in its plate box";
        EXPECT_TRUE(boxes.seen.empty()) << joined(boxes.seen);
        EXPECT_EQ(typed.plate, "A");
    }
    // The log-in opened with an account "li" (password "pw") that may log in, its user typed and Tab
    // pressed: the keyboard is in the password box. Null when it does not get there.
    vt::w_login* logInTypingTheUser() {
        EXPECT_EQ(db().execute("insert into t_user (u_id, u_name, u_password, qx, mdbh) values "
                               "('li', '李', :pw, '1', '007')",
                               {vt::Value(vt::hashPassword("pw"))}),
                  0)
            << db().SQLErrText;
        EXPECT_EQ(db().commit(), 0);
        vt::setDialogService(std::make_unique<vt::QtDialogService>());
        auto* login = vt::Open("w_login").as<vt::w_login>();
        if (!login || !desk::waitUntil([&] { return shownActive(login); })) return nullptr;
        desk::settle();
        login->sle_userid->setFocus();
        desk::settle();
        desk::type("li");
        desk::key(XK_Tab);
        return QApplication::focusWidget() == login->sle_password->widget() ? login : nullptr;
    }
    void closeAllButTheFrame() {
        dialogs_ = &vt::test::scriptDialogs();
        for (vt::Window* w : vt::openWindows())
            if (w->className() != "w_main") vt::test::closeDiscarding(w);
        desk::settle();
    }
};

// Enter pressed quickly, and held past the keyboard's repeat delay, so that it repeats.
struct HeldEnter {
    const char* name;
    int heldMs;
};
void PrintTo(const HeldEnter& h, std::ostream* os) {
    *os << h.name;
}
const auto kHeldEnters = ::testing::Values(HeldEnter{"Quick", 0}, HeldEnter{"Held", 1200});

void pressEnter(const HeldEnter& h) {
    if (h.heldMs == 0)
        desk::key(XK_Return);
    else
        desk::keyHeld(XK_Return, h.heldMs);
}

// The log-in by the password and Enter, then 收款凭证 on the frame's toolbar and "A" typed into the plate
// box: the letter stands in the box, and no lookup runs on the Enter that logged in.
class TheVoucherAfterALogInByEnter : public KeysOnTheDesk, public ::testing::WithParamInterface<HeldEnter> {};

TEST_P(TheVoucherAfterALogInByEnter, TakesTheLetterTypedIntoItsPlateBox) {
    Boxes boxes;
    ASSERT_TRUE(logInTypingTheUser());
    desk::type("pw");
    pressEnter(GetParam());
    vt::Window* frame = nullptr;
    ASSERT_TRUE(desk::waitUntil([&] {
        frame = vt::openInstance("w_main");
        return frame && !vt::isOpen("w_login");
    })) << "the log-in did not open the frame: "
        << joined(boxes.seen);
    desk::settle(300);
    for (vt::Window* w : vt::openWindows())
        if (w != frame) vt::Close(w);  // the tips and the reminder board of the start
    ASSERT_TRUE(desk::waitUntil([&] { return shownActive(frame); }));
    desk::settle();
    QWidget* button = toolbarButton(frame, "收款凭证");
    ASSERT_NE(button, nullptr);
    expectTheLetterInItsPlateBox(boxes, [&] { desk::clickWithoutWaiting(button); });
    closeAllButTheFrame();
    vt::Close(frame);
}

INSTANTIATE_TEST_SUITE_P(Desk, TheVoucherAfterALogInByEnter, kHeldEnters,
                         [](const auto& info) { return std::string(info.param.name); });

// 收款凭证录入 chosen in the frame's 财务 drop-down by Enter: the voucher opens on the press, and neither
// the release nor the repeats of a held Enter act in its plate box.
class TheVoucherChosenByEnter : public KeysOnTheDesk, public ::testing::WithParamInterface<HeldEnter> {};

TEST_P(TheVoucherChosenByEnter, TakesTheLetterTypedIntoItsPlateBox) {
    vt::Window* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    Boxes boxes;
    QMenuBar* menuBar = frame->widget()->menuBar();
    QAction* title = nullptr;
    QAction* item = desk::menuItemOf(menuBar, "收款凭证录入", &title);
    ASSERT_NE(item, nullptr);
    desk::clickAt(menuBar, menuBar->actionGeometry(title).center());
    ASSERT_TRUE(desk::waitUntil([&] { return title->menu()->isVisible(); }));
    desk::settle();
    title->menu()->setActiveAction(item);
    desk::settle();
    expectTheLetterInItsPlateBox(boxes, [&] { pressEnter(GetParam()); });
    closeAllButTheFrame();
    vt::Close(frame);
}

INSTANTIATE_TEST_SUITE_P(Desk, TheVoucherChosenByEnter, kHeldEnters,
                         [](const auto& info) { return std::string(info.param.name); });

// A window chosen in the frame's menu by its keys (Alt and the title's letter, Down to the item, Enter), and
// the keys typed right after Enter: they reach the window's first field in the order typed, whether all of
// them are with the program before it reads the first, or they come as a clerk types, a key every few
// milliseconds, some while the program closes the drop-down and opens the window and some after the keys
// held meanwhile were handed on.
struct AheadOfTheMenu {
    const char* item;   // the item's text in the frame's menu bar
    const char* cls;    // the window it opens, with the keyboard in its first field
    const char* typed;  // typed after Enter
    int gapMs;          // between two keys; 0: all at once
};
void PrintTo(const AheadOfTheMenu& a, std::ostream* os) {
    *os << a.cls << " " << a.gapMs;
}
class KeysTypedAheadThroughTheMenu : public KeysOnTheDesk,
                                     public ::testing::WithParamInterface<AheadOfTheMenu> {};

TEST_P(KeysTypedAheadThroughTheMenu, ReachTheFirstFieldInTheOrderTyped) {
    vt::Window* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    const AheadOfTheMenu& a = GetParam();
    Boxes boxes;
    QMenuBar* menuBar = frame->widget()->menuBar();
    QAction* title = nullptr;
    QAction* item = desk::menuItemOf(menuBar, a.item, &title);
    ASSERT_NE(item, nullptr) << a.item;
    const qsizetype amp = title->text().indexOf('&');
    ASSERT_GE(amp, 0) << "the title has no letter";
    desk::key(title->text().at(amp + 1).toLower().unicode(), {XK_Alt_L});
    ASSERT_TRUE(desk::waitUntil([&] { return title->menu()->isVisible(); }))
        << "Alt and its letter opened no menu";
    for (int down = 0; down < 40 && title->menu()->activeAction() != item; ++down) desk::key(XK_Down);
    ASSERT_EQ(title->menu()->activeAction(), item) << "Down did not reach " << a.item;
    std::string read = "the window did not open";
    bool looked = false;
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        vt::Window* w = vt::openInstance(a.cls);
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        const bool typed = w && shownActive(w) && keyboardIn(w) && edit &&
                           edit->text().size() >= static_cast<qsizetype>(std::strlen(a.typed));
        if (!typed && waited.elapsed() < 10000) return;
        poll.stop();
        looked = true;
        desk::settle(300);  // a key still on its way lands meanwhile
        if (w && edit && keyboardIn(w))
            read = QApplication::focusWidget() == edit ? edit->text().toStdString() : "the keyboard moved";
        else if (w)
            read = "the keyboard is not in a box of the window";
        dialogs_ = &vt::test::scriptDialogs();
        vt::test::closeLeftOpen(w);
    });
    poll.start(50);
    const std::string keys = std::string("\r") + a.typed;
    if (a.gapMs == 0)
        desk::typeWithoutWaiting(keys);
    else
        desk::typeAtPace(keys, a.gapMs);
    desk::waitUntil([&] { return looked && !vt::isOpen(a.cls); }, 15000);
    EXPECT_EQ(read, a.typed);
    EXPECT_TRUE(boxes.seen.empty()) << joined(boxes.seen);
    closeAllButTheFrame();
    vt::Close(frame);
}

INSTANTIATE_TEST_SUITE_P(
    Desk, KeysTypedAheadThroughTheMenu,
    ::testing::Values(AheadOfTheMenu{"车辆挂靠登记", "w_guakao_dengji", "GK800007", 0},
                      AheadOfTheMenu{"车辆挂靠登记", "w_guakao_dengji", "GK800007", 8},
                      AheadOfTheMenu{"车辆挂靠登记", "w_guakao_dengji", "GK800007", 20},
                      AheadOfTheMenu{"保险单录入", "w_car_vazarad_info_add", "GK800007", 0},
                      AheadOfTheMenu{"保险单录入", "w_car_vazarad_info_add", "GK800007", 8},
                      AheadOfTheMenu{"保险单录入", "w_car_vazarad_info_add", "GK800007", 20},
                      AheadOfTheMenu{"收款凭证录入", "w_shoukuan_add", "A10000", 0},
                      AheadOfTheMenu{"收款凭证录入", "w_shoukuan_add", "A10000", 8},
                      AheadOfTheMenu{"收款凭证录入", "w_shoukuan_add", "A10000", 20}),
    [](const auto& info) {
        return std::string(info.param.cls) +
               (info.param.gapMs == 0 ? "AllAtOnce" : "Every" + std::to_string(info.param.gapMs) + "ms");
    });

// A plate no vehicle carries and Enter bring the lookup's box; Enter held on the box until it repeats
// closes the box on its press, and its repeats do not run the lookup again in the window behind (no box
// comes back); the next press of Enter does. 收款凭证录入 (modal) and 服务总台.
struct PlateLookup {
    const char* item;  // the frame's menu item that opens it
    const char* cls;
};
void PrintTo(const PlateLookup& p, std::ostream* os) {
    *os << p.cls;
}
class EnterHeldOnTheLookupsBox : public KeysOnTheDesk, public ::testing::WithParamInterface<PlateLookup> {};

TEST_P(EnterHeldOnTheLookupsBox, DoesNotActAgainInTheWindowBehind) {
    vt::Window* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    const PlateLookup& p = GetParam();
    std::vector<std::string> seen;
    bool released = false;
    QPointer<QMessageBox> last;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == last || desk::activeWindow() != desk::xWindow(box)) return;
        last = box;
        seen.push_back(box->text().toStdString());
        if (seen.size() == 1)
            desk::holdKey(XK_Return, 1500, &released);  // the clerk's answer, held on
        else
            box->reject();  // a box that came back, or the one of the next press
    });
    poll.start(50);
    std::string why;
    bool done = false;
    QTimer::singleShot(0, [&] {
        vt::Window* form = nullptr;
        vt::SingleLineEdit* plate = nullptr;
        if (!desk::waitUntil([&] {
                form = vt::openInstance(p.cls);
                plate = form ? form->control<vt::SingleLineEdit>("sle_chehao") : nullptr;
                return plate && shownActive(form);
            })) {
            why = "the window did not open with its plate box";
        } else {
            desk::settle(200);
            if (QApplication::focusWidget() != plate->widget()) desk::click(plate->widget());
            desk::type("A99999");
            desk::key(XK_Return);
            if (!desk::waitUntil([&] { return released; }, 10000)) why = "no box to hold Enter on";
            desk::settle(600);
            if (seen.size() != 1) why = "Enter held on the box acted behind it: " + joined(seen);
            desk::key(XK_Return);
            desk::waitUntil([&] { return seen.size() >= 2; }, 5000);
        }
        dialogs_ = &vt::test::scriptDialogs();
        vt::test::closeLeftOpen(form);
        done = true;
    });
    vt::test::triggerMenu(*frame->menu(), p.item);
    desk::waitUntil([&] { return done; }, 30000);
    EXPECT_EQ(why, "");
    EXPECT_EQ(joined(seen), "挂靠登记中没有该车牌号的记录,请核实! | 挂靠登记中没有该车牌号的记录,请核实!")
        << "the next Enter looks the plate up again";
    closeAllButTheFrame();
    vt::Close(frame);
}

INSTANTIATE_TEST_SUITE_P(Desk, EnterHeldOnTheLookupsBox,
                         ::testing::Values(PlateLookup{"m_shoukuan_add", "w_shoukuan_add"},
                                           PlateLookup{"m_fuwuzongtai", "w_fuwuzongtai"}),
                         [](const auto& info) { return std::string(info.param.cls); });

// A click on a window's face where no control lies leaves the keyboard where it was, and what is typed
// next lands there: windows of the frame's menu of each kind (pop-ups, a response window, a sheet, a
// report with its pickers).
struct Background {
    const char* item;   // the frame's menu item that opens it
    const char* cls;    // the window it opens, or the finder it opens
    const char* typed;  // typed after the click
};
void PrintTo(const Background& b, std::ostream* os) {
    *os << b.cls;
}
class AClickOnTheBackground : public KeysOnTheDesk, public ::testing::WithParamInterface<Background> {};

TEST_P(AClickOnTheBackground, LeavesTheKeyboardWhereItWas) {
    vt::Window* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    const Background& b = GetParam();
    bool looked = false;
    std::string why;
    auto look = [&](vt::Window* w) {
        looked = true;
        if (!desk::waitUntil([&] { return shownActive(w) && keyboardIn(w); }, 10000)) {
            why = "it never had the keyboard";
            return;
        }
        desk::settle(200);
        QPointer<QWidget> before = QApplication::focusWidget();
        const QPoint blank = blankPointOf(w);
        if (blank.x() < 0) {
            why = "its face shows no point without a control";
            return;
        }
        auto* edit = qobject_cast<QLineEdit*>(before.data());
        const QString held = edit ? edit->text() : QString();
        desk::click(blank);
        desk::settle(200);
        if (QApplication::focusWidget() != before) {
            why = "the keyboard left " + std::string(before ? before->metaObject()->className() : "nothing");
            return;
        }
        desk::type(b.typed);
        desk::settle(200);
        if (edit && edit->text() != held + b.typed)
            why = "the box reads \"" + edit->text().toStdString() + "\"";
    };
    QTimer::singleShot(0, [&] {
        desk::waitUntil([&] { return vt::openInstance(b.cls) != nullptr; }, 10000);
        if (vt::Window* w = vt::openInstance(b.cls)) {
            vt::Ref<vt::Window> alive(w);
            look(w);
            if (alive && QApplication::activeModalWidget() == w->widget()) vt::test::closeDiscarding(w);
        }
    });
    vt::test::triggerMenu(*frame->menu(), b.item);
    desk::settle(100);
    if (!looked)
        if (vt::Window* w = vt::openInstance(b.cls)) look(w);
    EXPECT_TRUE(looked) << b.cls << " did not open";
    EXPECT_EQ(why, "");
    closeAllButTheFrame();
    vt::Close(frame);
}

INSTANTIATE_TEST_SUITE_P(
    Desk, AClickOnTheBackground,
    ::testing::Values(Background{"m_fuwuzongtai", "w_fuwuzongtai", "9002"},
                      Background{"m_shoukuan_add", "w_shoukuan_add", "A1"},
                      Background{"m_chezhu_feiyong_huizong", "w_chezhu_feiyong_huizong_list", "2027"},
                      Background{"m_xs_ajgl_new", "w_xs_ajgl_new", "ab"},
                      Background{"m_guakao_dengji_search", "w_guakao_dengji_search", "A1"}),
    [](const auto& info) { return std::string(info.param.cls); });

// A click on a vehicle finder's blank top frame (around its search options) leaves the keyboard in its
// list: Down moves the lit row, Tab goes on to 确定 and Shift+Tab back, Enter picks and closes. Every
// finder of the two titles (查询车牌号, 查询产品), modal or not.
class AClickOnAFindersFrame : public KeysOnTheDesk, public ::testing::WithParamInterface<const char*> {};

// A point of the face above `below` (in the face's top frame) where no control lies, in global pixels;
// (-1, -1) when there is none.
QPoint blankPointAbove(const vt::Window* w, const QWidget* below) {
    QWidget* face = w->area();
    const int bottom = below->mapTo(face, QPoint(0, 0)).y();
    for (int y = 4; y < bottom; y += 4)
        for (int x = face->width() - 6; x > 4; x -= 6) {
            const QPoint at = face->mapToGlobal(QPoint(x, y));
            if (QApplication::widgetAt(at) == face) return at;
        }
    return {-1, -1};
}

TEST_P(AClickOnAFindersFrame, LeavesTheKeyboardInItsList) {
    for (const char* plate : {"湘A10001", "湘A10002", "湘A10003"})
        ASSERT_EQ(db().execute("insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) "
                               "values (:n, :p, '张三', '正常')",
                               {vt::Value(std::string("K") + (plate + 7)), vt::Value(plate)}),
                  0)
            << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    vt::setDialogService(std::make_unique<vt::QtDialogService>());
    Boxes boxes;
    const char* cls = GetParam();
    bool looked = false, closedByEnter = false;
    std::string why;
    auto look = [&](vt::Window* w) {
        looked = true;
        vt::Ref<vt::Window> alive(w);
        auto* list = w->control<vt::DataWindow>("dw_1");
        auto* ok = w->control<vt::Control>("cb_2");
        if (!list || !ok) {
            why = "no list or no 确定";
            return;
        }
        if (!desk::waitUntil([&] { return shownActive(w) && w->focusedControl() == list; }, 10000)) {
            why = "it never had the keyboard in its list";
            return;
        }
        desk::settle(200);
        const QPoint blank = blankPointAbove(w, list->widget());
        if (blank.x() < 0) {
            why = "its top frame shows no point without a control";
            return;
        }
        const long first = list->getRow();
        desk::click(blank);
        desk::key(XK_Down);
        if (w->focusedControl() != list || list->getRow() != first + 1) {
            why = "Down after the click: row " + std::to_string(list->getRow()) + " of the list";
            return;
        }
        desk::click(blank);
        desk::key(XK_Tab);
        if (w->focusedControl() != ok) {
            why = "Tab after the click did not go on to 确定";
            return;
        }
        desk::key(XK_Tab, {XK_Shift_L});
        desk::click(blank);
        desk::key(XK_Return);
        closedByEnter = desk::waitUntil([&] { return !alive || !alive->isOpen(); }, 5000);
        if (!closedByEnter) why = "Enter after the click did not pick";
    };
    QTimer::singleShot(0, [&] {
        desk::waitUntil([&] { return vt::openInstance(cls) != nullptr; }, 10000);
        if (vt::Window* w = vt::openInstance(cls)) {
            vt::Ref<vt::Window> alive(w);
            look(w);
            if (alive && alive->isOpen() && QApplication::activeModalWidget() == w->widget())
                vt::test::closeDiscarding(w);
        }
    });
    vt::Open(cls);
    desk::settle(100);
    if (!looked)
        if (vt::Window* w = vt::openInstance(cls)) look(w);
    EXPECT_TRUE(looked) << cls << " did not open";
    EXPECT_EQ(why, "");
    EXPECT_TRUE(closedByEnter);
    EXPECT_TRUE(boxes.seen.empty()) << joined(boxes.seen);
    closeAllButTheFrame();
}

INSTANTIATE_TEST_SUITE_P(Desk, AClickOnAFindersFrame,
                         ::testing::Values("w_car_find_caiwu_new", "w_car_find_feiyong_new",
                                           "w_car_find_vazarad", "w_car_find_vazarad_baoan", "w_find_cp",
                                           "w_find_cheliang", "w_find_baoting", "w_find_chezhu",
                                           "w_find_guakao"),
                         [](const auto& info) { return std::string(info.param); });

// The log-in: a click on its blank lower part, then the password and Enter, logs in.
TEST_F(KeysOnTheDesk, TheLogInTakesThePasswordTypedAfterAClickOnItsFace) {
    Boxes boxes;
    vt::w_login* login = logInTypingTheUser();
    ASSERT_NE(login, nullptr);
    const QPoint blank = blankPointOf(login);
    ASSERT_GE(blank.x(), 0);
    desk::click(blank);
    desk::type("pw");
    desk::key(XK_Return);
    EXPECT_TRUE(desk::waitUntil([&] { return !vt::isOpen("w_login"); }, 8000)) << joined(boxes.seen);
    EXPECT_TRUE(boxes.seen.empty()) << joined(boxes.seen);
    EXPECT_TRUE(vt::isOpen("w_main"));
    closeAllButTheFrame();
    if (vt::Window* frame = vt::openInstance("w_main")) vt::Close(frame);
}

// 按揭合同录入: 保存 with 手机 empty, the box closed by Enter: what the clerk types next lands in 手机.
TEST_F(KeysOnTheDesk, TheRequiredFieldBoxGivesTheKeyboardToTheFieldItNames) {
    vt::Window* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    vt::test::triggerMenu(*frame->menu(), "m_xs_ajgl_new");
    vt::Window* form = nullptr;
    ASSERT_TRUE(desk::waitUntil([&] {
        form = vt::openInstance("w_xs_ajgl_new");
        return form && shownActive(form) && keyboardIn(form);
    }));
    desk::settle(200);
    auto* card = form->control<vt::DataWindow>("dw_2");
    auto* save = form->control<vt::Control>("pb_12");
    ASSERT_TRUE(card && save);
    Boxes boxes(true);
    desk::click(save->widget());
    ASSERT_TRUE(desk::waitUntil([&] { return !boxes.seen.empty() && !QApplication::activeModalWidget(); }));
    desk::settle(300);
    EXPECT_EQ(joined(boxes.seen), "手机不能为空，请填写<手机>再登记!.....");
    desk::type("13800000000");
    desk::settle(200);
    EXPECT_TRUE(keyboardIn(form));
    EXPECT_EQ(card->getColumnName(), "手机");
    EXPECT_EQ(card->getText(), "13800000000");
    closeAllButTheFrame();
    vt::Close(frame);
}

// A pop-up of the frame that stepped aside for 按揭管理 comes back in front, with the keyboard, when Esc
// closes the sheet.
class APopUpAsideForASheet : public KeysOnTheDesk, public ::testing::WithParamInterface<Background> {};

TEST_P(APopUpAsideForASheet, ComesBackWhenTheSheetCloses) {
    vt::Window* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    const Background& b = GetParam();
    vt::test::triggerMenu(*frame->menu(), b.item);
    vt::Window* popup = nullptr;
    ASSERT_TRUE(desk::waitUntil([&] {
        popup = vt::openInstance(b.cls);
        return popup && shownActive(popup);
    })) << b.cls
        << " did not open active";
    desk::settle();
    vt::test::triggerMenu(*frame->menu(), "m_xs_ajgl");
    ASSERT_TRUE(desk::waitUntil([&] {
        vt::Window* sheet = vt::openInstance("w_xs_ajgl");
        return sheet && popup->steppedAside() && shownActive(frame) && keyboardIn(sheet);
    })) << "按揭管理 did not come in front";
    desk::settle(200);
    desk::key(XK_Escape);
    ASSERT_TRUE(desk::waitUntil([] { return !vt::isOpen("w_xs_ajgl"); })) << "Esc did not close 按揭管理";
    EXPECT_TRUE(desk::waitUntil(
        [&] { return popup->widget()->isVisible() && shownActive(popup) && keyboardIn(popup); }, 8000))
        << b.cls << " did not come back";
    closeAllButTheFrame();
    vt::Close(frame);
}

INSTANTIATE_TEST_SUITE_P(Desk, APopUpAsideForASheet,
                         ::testing::Values(Background{"m_note_message", "w_note_message", ""},
                                           Background{"m_guakao_dengji_search", "w_guakao_dengji_search",
                                                      ""}),
                         [](const auto& info) { return std::string(info.param.cls); });

}  // namespace
