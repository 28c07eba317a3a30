// Every window of the main menu, opened from the program's frame under a window manager at the office's
// 1366x768 and at each larger screen the suite names (screen_size.h), as a clerk opens it: its title bar
// on the screen, every button it shows in view without scrolling, and every control it shows in sight
// (the widget at its own centre, inside the window or its scrolling part) and in reach of Tab and of a
// click.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "clerk_keys.h"
#include "deliverables.h"
#include "host.h"
#include "host_globals.h"
#include "in_sight.h"
#include "m_main.h"
#include "platform/platform.h"
#include "program_on_the_desk.h"
#include "real_desktop.h"
#include "screen_size.h"
#include "str_system.h"
#include "w_fuwuzongtai.h"
#include "w_guakao_dengji.h"
#include "w_shoukuan_add.h"
#include "w_vazarad_shigu_baoan_jiesuan.h"
#include "w_vehicle_finder.h"
#include "window/registry.h"
#include "window/window.h"
#include "window_fixture.h"

namespace {

namespace desk = vt::test::desktop;

// The part of a widget that its window shows: its rectangle cut by every widget it lies inside.
QRect shownPart(const QWidget* w) {
    const QWidget* top = w->window();
    QRect shown(w->mapTo(top, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
        shown = shown.intersected(QRect(p->mapTo(top, QPoint(0, 0)), p->size()));
    return shown.intersected(top->rect());
}

// The buttons the window shows (on its own face or inside its user objects and tab pages) that the clerk
// sees only in part or not at all.
void buttonsOutOfView(const vt::Container& holder, const QWidget* top, vt::Rect design,
                      std::vector<std::string>& out) {
    for (vt::Control* c : holder.controls()) {
        QWidget* w = c->widget();
        if (!w || !w->isVisibleTo(top)) continue;
        if (dynamic_cast<vt::CommandButton*>(c)) {
            // A button that its window's definition places beyond its edges is never meant to be seen.
            const vt::Rect r = c->geometry();
            if (r.x + r.width > design.width || r.y + r.height > design.height) continue;
            if (shownPart(w).size() != w->size()) out.push_back(c->name());
        } else if (auto* inner = dynamic_cast<vt::Container*>(c)) {
            buttonsOutOfView(*inner, top, {0, 0, c->geometry().width, c->geometry().height}, out);
        }
    }
}

// The buttons of the window's lowest row (level with the lowest button it shows), in the lower part of
// the form, that lie in the part that scrolls up and down: they show only while the window's size happens
// to leave them room.
std::vector<std::string> lowestButtonsScrolling(vt::Window* w, const QScrollArea* scroll) {
    std::vector<vt::Control*> shown;
    int rowTop = -1;
    for (vt::Control* c : w->controls())
        if (dynamic_cast<vt::CommandButton*>(c) && c->widget() && c->widget()->isVisibleTo(w->widget())) {
            shown.push_back(c);
            rowTop = std::max(rowTop, c->y());
        }
    std::vector<std::string> out;
    if (!scroll || !scroll->verticalScrollBar()->isVisible()) return out;
    if (rowTop < w->workspaceHeight() * 3 / 5) return out;
    for (vt::Control* c : shown)
        if (c->y() + c->height() > rowTop && scroll->isAncestorOf(c->widget())) out.push_back(c->name());
    return out;
}

// The controls that their window's definition lays under another, which the sweep passes over.
const std::set<std::string> kUnderByTheirDesign = {
    // The grid is brought to the top over the inherited 新增, which has no script there and no Tab stop.
    "w_user_manage: cb_3: under dw_1",
    // 退  出 lies over most of 关闭, and both close the window.
    "w_dueroll_print: cb_2: under cb_exit",
};

// A window too tall for the desk scrolls up and down; where the frame's work area has room for its whole
// width and the bar beside it, it does not scroll sideways as well, with its right edge under the bar:
// "" when it does not.
std::string scrollsSidewaysNeedlessly(const QWidget* top, const QScrollArea* scroll) {
    if (!scroll || !scroll->widget() || !scroll->horizontalScrollBar()->isVisible()) return {};
    const QWidget* work = nullptr;
    for (vt::Window* o : vt::openWindows())
        if (o->mdiArea() && o->mdiArea()->parentWidget()) work = o->mdiArea()->parentWidget();
    if (!work) return {};
    const QRect area =
        QRect(work->mapToGlobal(QPoint(0, 0)), work->size()).intersected(top->screen()->availableGeometry());
    const int needed = top->frameGeometry().width() - scroll->viewport()->width() + scroll->widget()->width();
    if (needed > area.width()) return {};
    return "scrolls sideways by " + std::to_string(scroll->widget()->width() - scroll->viewport()->width()) +
           " px though the desk has room for its width (" + std::to_string(needed) + " of " +
           std::to_string(area.width()) + " px)";
}

// What the clerk misses of a window as it shows: "" when nothing.
std::string whatIsMissed(vt::Window* w) {
    QWidget* top = w->widget();
    std::vector<std::string> cut;
    buttonsOutOfView(*w, top, {0, 0, w->workspaceWidth(), w->workspaceHeight()}, cut);
    std::string missed;
    if (!cut.empty()) {
        missed = "buttons out of view:";
        for (const std::string& name : cut) missed += " " + name;
    }
    std::string unseen;
    for (const std::string& why : vt::test::controlsMissed(*w))
        if (!kUnderByTheirDesign.count(w->className() + ": " + why)) unseen += " [" + why + "]";
    if (!unseen.empty())
        missed += std::string(missed.empty() ? "" : "; ") + "controls out of sight or reach:" + unseen;
    if (top->isWindow()) {
        const QRect screen = top->screen()->geometry();
        // One whose definition gives it no title bar shows none while it fits the desk.
        auto* main = qobject_cast<QMainWindow*>(top);
        QWidget* central = main ? main->centralWidget() : nullptr;
        auto* scroll = qobject_cast<QScrollArea*>(central);
        if (!scroll && central)
            scroll = central->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
        const bool scrolls = scroll != nullptr;
        if (const auto scrolling = lowestButtonsScrolling(w, scroll); !scrolling.empty()) {
            missed += std::string(missed.empty() ? "" : "; ") + "buttons scrolling with the form:";
            for (const std::string& name : scrolling) missed += " " + name;
        }
        if (const std::string sideways = scrollsSidewaysNeedlessly(top, scroll); !sideways.empty())
            missed += std::string(missed.empty() ? "" : "; ") + sideways;
        if (scrolls && top->frameGeometry().top() >= top->geometry().top())
            missed += std::string(missed.empty() ? "" : "; ") + "no title bar";
        else if (!screen.contains(top->frameGeometry()))
            missed += std::string(missed.empty() ? "" : "; ") + "off the screen";
        // The toolkit shows the program's name over a window without a title.
        if (top->windowTitle().trimmed().isEmpty())
            missed += std::string(missed.empty() ? "" : "; ") + "titled with the program's name";
    }
    return missed;
}

class ProgramDesk : public ProgramOnTheDesk {
  protected:
    // Opens the program's frame and waits until the window manager shows it active.
    vt::Window* openFrame() {
        vt::Window* frame = vt::Open("w_main").get();
        EXPECT_NE(frame, nullptr);
        if (!frame) return nullptr;
        EXPECT_TRUE(desk::waitUntil([&] { return desk::activeWindow() == desk::xWindow(frame->widget()); }));
        desk::settle(300);
        return frame;
    }

    // Opens the modal window `cls` from `frame` with `parm` and runs `act` on it once it is active.
    template <class W>
    void whileOpen(vt::Window* frame, const char* cls, const std::string& parm,
                   const std::function<void(W&)>& act) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* w = vt::openInstance<W>(cls);
            if (!w) return;
            ran = true;
            vt::Ref<vt::Window> alive(w);
            EXPECT_TRUE(desk::waitUntil([&] { return desk::activeWindow() == desk::xWindow(w->widget()); }));
            desk::settle(300);
            act(*w);
            if (alive) vt::test::closeDiscarding(w);
        });
        vt::OpenWithParm(cls, parm, {.parent = frame});
        EXPECT_TRUE(ran) << cls;
    }
};

// The windows that showed a button cut at the bottom (or only behind the scroll bar), or showed no title
// bar, at 1366x768 before their buttons were kept in view: the sweep must reach every one of them.
const std::set<std::string> kSeenCut = {
    "w_guakao_dengji",
    "w_shoukuan_add",
    "w_fuwuzongtai",
    "w_car_vazarad_erbao_add",
};

// The part of its window through which the clerk sees `field`: the view of the scrolling part it lies in,
// else the whole window, in the window's pixels.
QRect viewOf(const QWidget* field) {
    const QWidget* top = field->window();
    for (const QWidget* p = field->parentWidget(); p && p != top; p = p->parentWidget()) {
        auto* scroll =
            p->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(p->parentWidget()) : nullptr;
        if (scroll && scroll->viewport() == p) return QRect(p->mapTo(top, QPoint(0, 0)), p->size());
    }
    return top->rect();
}

// Whether the clerk sees the whole of what the keyboard is in where it stands, as the view shows it now:
// the whole field (an edit, a picker, a button, a grid's or a card's editor); of the face a control hands
// the keyboard to (a grid's canvas), and of a field larger than the view it lies in, the part its control
// works on (a grid's headings and current row), as much of it as the view holds, from its top.
bool fieldInView(const QWidget* field) {
    const QWidget* top = field->window();
    const QRect shown = shownPart(field);
    const QRect whole(field->mapTo(top, QPoint(0, 0)), field->size());
    if (shown == whole) return true;
    const QRect view = viewOf(field);
    const vt::Control* c = vt::Control::controlOf(const_cast<QWidget*>(field));
    const QWidget* cw = c ? c->widget() : nullptr;
    if (cw && cw != field && !cw->isAncestorOf(field)) cw = nullptr;
    const bool face = cw && (cw == field || cw->focusProxy() == field);
    if (!face && field->width() <= view.width() && field->height() <= view.height()) return false;
    const QRect area =
        cw ? c->focusArea().translated(cw->mapTo(top, QPoint(0, 0))).intersected(whole) : whole;
    // A grid a few pixels wider than the view, its edge under the view's margin, still fills it.
    const QRect seen = shown.intersected(area);
    return !area.isEmpty() && seen.top() == area.top() &&
           seen.height() >= std::min(area.height(), view.height()) &&
           seen.width() >= std::min(area.width(), view.width() - 16);
}

// Whether the window's definition places the control beyond the window's edges, where it is never meant
// to be seen (a button kept off the face, a box below the lowest edge).
bool placedBeyondTheWindow(const vt::Window* w, const vt::Control* c) {
    if (!c || c->parentObject() != w) return false;
    const vt::Rect r = c->geometry();
    return r.x < 0 || r.y < 0 || r.x + r.width > w->workspaceWidth() || r.y + r.height > w->workspaceHeight();
}

// The controls the window shows now, through its user objects and tab pages.
void shownControls(const vt::Container& holder, const QWidget* top, std::set<const vt::Control*>& out) {
    for (vt::Control* c : holder.controls()) {
        QWidget* w = c->widget();
        if (!w || !w->isVisibleTo(top)) continue;
        out.insert(c);
        if (auto* inner = dynamic_cast<vt::Container*>(c)) shownControls(*inner, top, out);
    }
}

// A form whose work shows controls that the open hides: the clerk's steps to that state, by keys and
// clicks through the X server, and the way out afterwards (the form left without saving, the rows the
// steps stored removed).
struct WorkState {
    std::string cls;
    std::function<void(vt::Window*)> work;
    std::function<void(vt::Window*)> tidy;
};

// The answers of a clerk leaving a form without saving what the steps typed: No to every question.
class AnswerNo : public vt::test::AnswerEveryDialog {
  public:
    int messageBox(const std::string&, const std::string&, vt::MsgIcon, vt::MsgButtons, int) override {
        return 2;
    }
};

// The plate the voucher's steps find, and the first id of the fee kinds they add to the code table.
constexpr const char* kVoucherPlate = "湘A10901";
constexpr int64_t kExtraFeeKinds = 9001;

const std::vector<WorkState> kWorkStates = {
    // Part of the collection left owing shows the repayment date beside its label: the cashier finds the
    // vehicle by its plate, types the first fee's amount, then what stays owing, and Enter. The code table
    // holds 24 fee kinds, more lines than the fee grid shows at 1366x768.
    {"w_shoukuan_add",
     [](vt::Window* w) {
         auto* v = static_cast<w_shoukuan_add*>(w);
         vt::Transaction& tx = vt::sqlca();
         EXPECT_EQ(tx.execute("insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) "
                              "values ('GK000901', :p, '卢洋敏', '正常经营')",
                              {vt::Value(kVoucherPlate)}),
                   0)
             << tx.SQLErrText;
         int64_t kinds = 0;
         EXPECT_EQ(
             tx.selectInto("select count(*) from cheliang_feiyongleixing where bz_guding = 0", {}, {&kinds}),
             0)
             << tx.SQLErrText;
         for (int64_t k = kinds; k < 24; ++k)
             EXPECT_EQ(
                 tx.execute("insert into cheliang_feiyongleixing (id, feiyongleixing, orderid, bz_guding) "
                            "values (:k, :n, :k, 0)",
                            {vt::Value(kExtraFeeKinds + k), vt::Value("代收费" + std::to_string(k))}),
                 0)
                 << tx.SQLErrText;
         EXPECT_EQ(tx.commit(), 0);
         QWidget* plate = v->sle_chehao->widget();
         if (shownPart(plate).size() != plate->size()) {
             ADD_FAILURE() << "the plate box is out of view before the steps";
             return;
         }
         desk::click(plate);
         desk::settle();
         vt::test::typeText(kVoucherPlate);
         desk::key(XK_Return);
         EXPECT_TRUE(desk::waitUntil([&] { return v->dw_luru->rowCount() > 0; })) << "no vehicle found";
         desk::settle();
         desk::type("150");  // the first fee line's amount, where the lookup left the keyboard
         desk::settle();
         // With more fee lines than the grid shows the summary line lies below the part of the form in
         // view: the clerk comes back to 欠款 from 生成凭证 below it by Shift+Tab, which shows the line.
         vt::test::reach(v->cb_10);
         desk::settle();
         desk::key(XK_Tab, {XK_Shift_L});
         desk::settle(300);
         EXPECT_EQ(w->focusedControl(), v->sle_qiankuan)
             << (w->focusedControl() ? w->focusedControl()->name() : std::string("nothing"));
         desk::key('a', {XK_Control_L});  // over the "0" it holds
         desk::type("50");
         desk::key(XK_Return);
         desk::settle(300);
         EXPECT_EQ(v->dw_luru->describe("t_shishou.text"), "100") << "the part owing was not taken";
         // Enter goes on as Tab does, to 生成凭证; the repayment date is the next stop after it.
         EXPECT_EQ(w->focusedControl(), v->cb_10)
             << (w->focusedControl() ? w->focusedControl()->name() : std::string("nothing"));
     },
     [](vt::Window* w) {
         vt::setDialogService(std::make_unique<AnswerNo>());
         vt::Close(w);
         vt::setDialogService(std::make_unique<vt::test::AnswerEveryDialog>());
         desk::settle(50);
         vt::Transaction& tx = vt::sqlca();
         EXPECT_EQ(tx.execute("delete from table_车辆登记表 where 车牌号码 = :p", {vt::Value(kVoucherPlate)}),
                   0)
             << tx.SQLErrText;
         EXPECT_GE(
             tx.execute("delete from cheliang_feiyongleixing where id >= :k", {vt::Value(kExtraFeeKinds)}), 0)
             << tx.SQLErrText;
         EXPECT_EQ(tx.commit(), 0);
     }},
};

// What the work leaves out of the clerk's view as it stands, before anything scrolls it: each control
// the work showed must lie whole in the part of the window shown now. The scrolling part counts only
// where the view stands, not where the clerk could scroll it.
std::string whatTheWorkLeavesOutOfView(vt::Window* w, const std::set<const vt::Control*>& shownBefore) {
    QWidget* top = w->widget();
    std::set<const vt::Control*> now;
    shownControls(*w, top, now);
    std::string missed;
    for (const vt::Control* c : now) {
        const QWidget* cw = c->widget();
        const QRect r = shownPart(cw);
        if (shownBefore.count(c) || placedBeyondTheWindow(w, c) || r.size() == cw->size()) continue;
        missed += std::string(missed.empty() ? "" : "; ") + c->name() +
                  " shown by the work out of view (shown " + std::to_string(r.width()) + "x" +
                  std::to_string(r.height()) + " of " + std::to_string(cw->width()) + "x" +
                  std::to_string(cw->height()) + ")";
    }
    return missed;
}

// Whether the window manager shows the window (or the frame a sheet lies in) active, as the clerk sees it
// before working in it: at a screen with room to spare a window is placed before it is framed, and a
// click meanwhile lands where its title bar comes.
bool shownActive(vt::Window* w) {
    return desk::activeWindow() == desk::xWindow(w->widget()->window());
}

// Opens every window of the frame's main menu as the frame opens it and runs `look` on each once it
// shows active; closes it (unless `look` did) and what it opened beside itself afterwards. Answers the
// classes swept.
std::set<std::string> sweepMainMenu(vt::Window* frame, const std::function<void(vt::Window*)>& look) {
    std::set<std::string> swept;
    vt::Menu* menu = frame->menu();
    EXPECT_NE(menu, nullptr);
    if (!menu) return swept;
    for (const vt::MainMenuEntry& e : vt::mainMenuEntries()) {
        if (e.lockFrame || !menu->item(std::string(e.item))) continue;
        SCOPED_TRACE(std::string(e.item) + " -> " + std::string(e.className));
        const std::string cls(e.className);
        QAction* action = menu->item(std::string(e.item))->action();
        bool modal = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            modal = true;
            if (vt::Window* w = vt::openInstance(cls)) {
                vt::Ref<vt::Window> alive(w);
                desk::waitUntil([&] { return shownActive(w); }, 5000);
                look(w);
                swept.insert(cls);
                if (alive) vt::Close(w);
            }
        });
        action->trigger();
        desk::settle(50);
        if (modal) continue;
        if (vt::Window* w = vt::openInstance(cls)) {
            vt::Ref<vt::Window> alive(w);
            desk::waitUntil([&] { return shownActive(w); }, 5000);
            look(w);
            swept.insert(cls);
            if (alive) vt::Close(w);
            desk::settle(50);
        }
        // What the window opened beside itself (a finder, a tip) goes with it.
        for (vt::Window* other : vt::openWindows())
            if (other != frame) vt::Close(other);
        desk::settle(20);
    }
    return swept;
}

TEST_F(ProgramDesk, EveryMenuWindowShowsItsTitleBarItsButtonsAndEveryControlInSightAndReach) {
    vt::setDialogService(std::make_unique<vt::test::AnswerEveryDialog>());
    vt::Ref<vt::Window> frame(openFrame());
    ASSERT_TRUE(frame.isValid());
    std::vector<std::string> faults;
    const auto lookAt = [&](vt::Window* w, const std::string& state) {
        // Once the window manager has framed it.
        std::string missed;
        desk::waitUntil([&] { return (missed = whatIsMissed(w)).empty(); }, 3000);
        if (!missed.empty()) faults.push_back(w->className() + state + ": " + missed);
    };
    // VANTOREL_SCREENSHOT names a folder that keeps the screen as each window showed.
    const auto keepScreen = [](vt::Window* w, const char* state) {
        if (const QString shots = qEnvironmentVariable("VANTOREL_SCREENSHOT"); !shots.isEmpty()) {
            desk::settle(200);
            w->widget()->screen()->grabWindow(0).save(
                QDir(shots).filePath(QString::fromStdString(w->className()) + state + ".png"));
        }
    };
    const std::set<std::string> swept = sweepMainMenu(frame.get(), [&](vt::Window* w) {
        lookAt(w, "");
        keepScreen(w, "");
        for (const WorkState& state : kWorkStates)
            if (state.cls == w->className()) {
                std::set<const vt::Control*> shown;
                shownControls(*w, w->widget(), shown);
                state.work(w);
                lookAt(w, " at work");
                // As the work left the view: where the clerk could scroll is no help.
                if (const std::string missed = whatTheWorkLeavesOutOfView(w, shown); !missed.empty())
                    faults.push_back(w->className() + " at work: " + missed);
                keepScreen(w, "-at-work");
                state.tidy(w);
            }
    });
    EXPECT_GT(swept.size(), 150u);
    for (const std::string& cls : kSeenCut) EXPECT_TRUE(swept.count(cls)) << cls << " was not swept";
    std::string table;
    for (const std::string& f : faults) table += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " windows:" << table;
}

// What lies over the field with the keyboard at its centre, where the clerk would look for it: "" when
// the field itself shows there (or what is set into it).
std::string whatLiesOver(QWidget* field) {
    QWidget* top = field->window();
    QWidget* found = top->childAt(field->mapTo(top, field->rect().center()));
    if (!found || found == field || field->isAncestorOf(found)) return {};
    const vt::Control* c = vt::Control::controlOf(found);
    if (c && c == vt::Control::controlOf(field)) return {};
    return c ? c->name() : found->metaObject()->className();
}

// Where the keyboard lets the clerk down in a window as it opens: "" when something of the window has it,
// whole in view, and every stop of its Tab chain, reached by Tab, is whole in view as it takes the
// keyboard, with nothing lying over it. Inside a data window each item Tab reaches is a stop of its own (a
// card's fields, a grid's columns along its row), though one editor serves them all.
std::string whereTheKeyboardMisses(vt::Window* w) {
    QWidget* top = w->widget();
    QWidget* first = QApplication::focusWidget();
    if (!first || !top->isAncestorOf(first)) {
        const QWidget* active = QApplication::activeWindow();
        return std::string("nothing of it has the keyboard (the window manager shows ") +
               (shownActive(w) ? "it" : "another") + " active; the program's active window is " +
               (active ? "\"" + active->windowTitle().toStdString() + "\"" : std::string("none")) +
               ", its keyboard in " + (first ? first->metaObject()->className() : "nothing") + ")";
    }
    const auto item = [](const vt::Control* c) {
        auto* dw = dynamic_cast<const vt::DataWindow*>(c);
        return dw ? dw->getColumnName() : std::string();
    };
    const auto nameOf = [&](QWidget* f) {
        const vt::Control* c = w->focusedControl();
        if (!c) return std::string(f->metaObject()->className());
        const std::string column = item(c);
        return column.empty() ? c->name() : c->name() + "." + column;
    };
    std::string missed;
    const auto where = [&](QWidget* f) {
        const QRect r = shownPart(f);
        return nameOf(f) + " (" + f->metaObject()->className() + " " + std::to_string(f->width()) + "x" +
               std::to_string(f->height()) + ", shown " + std::to_string(r.width()) + "x" +
               std::to_string(r.height()) + ")";
    };
    const auto stopOf = [&](QWidget* f) { return std::make_pair(f, item(w->focusedControl())); };
    if (!fieldInView(first)) missed = where(first) + " out of view at open";
    std::set<std::pair<QWidget*, std::string>> reached{stopOf(first)};
    for (int i = 0; i < 200; ++i) {
        QWidget* f = QApplication::focusWidget();
        if (!f || !top->isAncestorOf(f)) break;
        QTest::keyClick(f, Qt::Key_Tab);
        desk::settle(30);
        QWidget* now = QApplication::focusWidget();
        if (!now || !top->isAncestorOf(now) || !reached.insert(stopOf(now)).second) break;
        if (!fieldInView(now) && !placedBeyondTheWindow(w, w->focusedControl()))
            missed += (missed.empty() ? "" : "; ") + where(now) + " out of view on Tab";
        else if (const std::string over = whatLiesOver(now); !over.empty())
            missed += (missed.empty() ? "" : "; ") + where(now) + " under " + over + " on Tab";
    }
    return missed;
}

// The windows of the main menu with nothing to type into: they open on their first control.
const std::set<std::string> kNothingToType = {
    "w_restore",   "w_data_backup_asa", "w_data_w_restore_asa", "w_data_dele_all", "w_data_dele_all_asa",
    "w_doyouknow", "w_about",
};

// The windows whose open puts the keyboard in a field of its own, where the clerk starts: the collection
// vouchers in the plate box, with the arrears above it in the Tab chain; the instalment list in its rows,
// which a click reaches and Tab does not.
const std::map<std::string, std::string> kOpensInAFieldOfItsOwn = {
    {"w_xs_anjie_mingxi_list", "dw_1"},
    {"w_shoukuan_add", "sle_chehao"},
    {"w_shoukuan_add67", "sle_chehao"},
    {"w_feiyongqiankuan_huankuan_add", "sle_chehao"},
};

// The first control of the window's Tab chain that the clerk types into, or null when it has none.
const vt::Control* firstInputControl(vt::Window* w) {
    QWidget* top = w->widget();
    for (QWidget* c = top->nextInFocusChain(); c && c != top; c = c->nextInFocusChain()) {
        if (!top->isAncestorOf(c) || c->focusProxy() || !(c->focusPolicy() & Qt::TabFocus) ||
            !c->isEnabled() || !c->isVisibleTo(top))
            continue;
        if (const vt::Control* control = vt::Control::controlOf(c); control && control->takesInput())
            return control;
    }
    return nullptr;
}

// Where the keyboard is at open when it is not where the clerk types first: "" when it is.
std::string whereTheKeyboardStartsAmiss(vt::Window* w) {
    const vt::Control* input = firstInputControl(w);
    const vt::Control* at = w->focusedControl();
    if (kNothingToType.count(w->className()))
        return input ? "listed as having nothing to type into, yet has " + input->name() : "";
    if (const auto own = kOpensInAFieldOfItsOwn.find(w->className()); own != kOpensInAFieldOfItsOwn.end())
        input = w->control(own->second);
    if (!input) return "nothing to type into";
    if (at == input) return "";
    return "opens on " + (at ? at->name() : std::string("nothing")) + ", not on its first field " +
           input->name();
}

// A window whose work space scrolls opens showing it from its top (its banner whole) wherever the field
// the keyboard starts in shows there too: "" when it does, else how far down it opened.
std::string whereItOpensScrolled(vt::Window* w) {
    QScrollArea* scroll = w->widget()->findChild<QScrollArea*>();
    QWidget* f = QApplication::focusWidget();
    if (!scroll || !scroll->widget() || !f || !scroll->widget()->isAncestorOf(f)) return {};
    const int down = scroll->verticalScrollBar()->value();
    if (down == 0) return {};
    const QRect field(f->mapTo(scroll->widget(), QPoint(0, 0)), f->size());
    const vt::Control* c = w->focusedControl();
    QRect needed = field;
    if (c && c->widget() && c->widget()->focusProxy() == f)
        needed = c->focusArea().translated(c->widget()->mapTo(scroll->widget(), QPoint(0, 0)));
    if (needed.bottom() >= scroll->viewport()->height()) return {};
    return "opens scrolled " + std::to_string(down) + " px down, though " +
           (c ? c->name() : std::string("its first field")) + " shows at its top";
}

TEST_F(ProgramDesk, EveryMenuWindowOpensOnItsFirstFieldWithTheKeyboardInViewAtEachStopOfItsTabChain) {
    vt::setDialogService(std::make_unique<vt::test::AnswerEveryDialog>());
    vt::Ref<vt::Window> frame(openFrame());
    ASSERT_TRUE(frame.isValid());
    std::vector<std::string> faults;
    const std::set<std::string> swept = sweepMainMenu(frame.get(), [&](vt::Window* w) {
        // Every window gives its first field the keyboard: the wait ends there, and is long only for a
        // loaded machine, where a window reading the server may take seconds to open.
        desk::waitUntil(
            [&] {
                return QApplication::focusWidget() && w->widget()->isAncestorOf(QApplication::focusWidget());
            },
            10000);
        desk::settle(100);
        if (const std::string amiss = whereTheKeyboardStartsAmiss(w); !amiss.empty())
            faults.push_back(w->className() + ": " + amiss);
        if (const std::string scrolled = whereItOpensScrolled(w); !scrolled.empty())
            faults.push_back(w->className() + ": " + scrolled);
        if (const std::string missed = whereTheKeyboardMisses(w); !missed.empty())
            faults.push_back(w->className() + ": " + missed);
        // Once at work, the view as the work left it, and then the Tab chain from where the work left the
        // keyboard (the collection voucher's 生成凭证, then the repayment date): each Tab scrolls its stop
        // into view, so what the clerk sees at once is looked at first.
        for (const WorkState& state : kWorkStates)
            if (state.cls == w->className()) {
                std::set<const vt::Control*> shown;
                shownControls(*w, w->widget(), shown);
                state.work(w);
                if (const std::string missed = whatTheWorkLeavesOutOfView(w, shown); !missed.empty())
                    faults.push_back(w->className() + " at work: " + missed);
                if (const std::string missed = whereTheKeyboardMisses(w); !missed.empty())
                    faults.push_back(w->className() + " at work: " + missed);
                state.tidy(w);
            }
    });
    EXPECT_GT(swept.size(), 150u);
    std::string table;
    for (const std::string& f : faults) table += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " windows:" << table;
}

// The collection voucher opens with the caret in its plate box, where the clerk starts, at every size.
TEST_F(ProgramDesk, TheCollectionVoucherOpensWithTheCaretInItsPlateBox) {
    vt::Window* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    whileOpen<w_shoukuan_add>(frame, "w_shoukuan_add", "", [](w_shoukuan_add& w) {
        desk::type("A10005");
        desk::settle();
        EXPECT_EQ(w.sle_chehao->text(), "A10005") << "the typing went nowhere";
        EXPECT_EQ(w.focusedControl(), w.sle_chehao)
            << (w.focusedControl() ? w.focusedControl()->name() : std::string("nothing"));
    });
}

// The registration form opened on a vehicle to change it: the caret in 登记编号, the first Tab on to
// 车主姓名, and what is typed there lands there; the number stays as it was, on screen and in the row.
TEST_F(ProgramDesk, TheRegistrationEditFormTabsFromTheNumberToTheOwner) {
    ASSERT_EQ(db().execute("insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) values "
                           "('GK000102', '湘A10002', '卢洋敏', '正常经营')"),
              0)
        << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    vt::Window* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    whileOpen<w_guakao_dengji>(frame, "w_guakao_dengji", "GK000102", [](w_guakao_dengji& w) {
        ASSERT_EQ(w.focusedControl(), w.dw_1) << "the keyboard is not on the form";
        EXPECT_EQ(w.dw_1->getColumnName(), "登记编号");
        desk::key(XK_Tab);
        desk::settle();
        EXPECT_EQ(w.dw_1->getColumnName(), "车主姓名");
        desk::type("Lu");
        desk::settle();
        EXPECT_EQ(w.dw_1->getText(), "Lu");
        w.dw_1->acceptText();
        EXPECT_EQ(vt::String(w.dw_1->getItem(1, "登记编号")), "GK000102");
        EXPECT_EQ(vt::String(w.dw_1->getItem(1, "车主姓名")), "Lu");
    });
}

// 按揭管理 opened from the frame's menu starts in its first field, the list of sales: the arrow keys choose
// the sale, and Enter there does not close the sheet.
TEST_F(ProgramDesk, TheLoanContractSheetOpensInItsListOfSales) {
    for (const char* sql : {"insert into Car_SALE_OutStore (销售单号, 厂牌型号) values ('XS001', '解放')",
                            "insert into Car_SALE_OutStore (销售单号, 厂牌型号) values ('XS002', '东风')"})
        ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    vt::Window* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    vt::test::triggerMenu(*frame->menu(), "m_xs_ajgl");
    desk::settle(300);
    vt::Window* w = vt::openInstance("w_xs_ajgl");
    ASSERT_NE(w, nullptr);
    auto* list = w->control<vt::DataWindow>("dw_1");
    EXPECT_TRUE(desk::waitUntil([&] { return w->focusedControl() == list; }))
        << (w->focusedControl() ? w->focusedControl()->name() : std::string("nothing"));
    desk::key(XK_Down);
    desk::settle();
    EXPECT_EQ(list->getRow(), 2) << "the arrow keys choose the sale";
    desk::key(XK_Return);
    desk::settle();
    EXPECT_TRUE(w->isOpen()) << "Enter closed the sheet";
}

// 车主结算保险费 (at 1366x768 taller than the desk): the payout date and time pickers lie low in the form.
// Tab from the case's grid, the field before them, reaches each in view, and the moment typed into them is
// the one the settlement stores, not the time the form opened at.
TEST_F(ProgramDesk, TheOwnerSettlementStoresThePayoutMomentTypedIntoItsPickersReachedByTab) {
    for (const char* sql :
         {"insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) values "
          "('7', '粤B12345', '张三', '正常')",
          "insert into baoxianchuxian (id, chehao, danganhao, chezhu, baoxiandanhao, bz_baoan, "
          "bz_tijiao, peifujine, bz_peifu) select 1, '粤B12345', cast(id as varchar(20)), "
          "'张三', 'PD-1', 1, 1, 800.50, 1 from table_车辆登记表 where 车牌号码 = '粤B12345'"})
        ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    vt::Window* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    using Settlement = w_vazarad_shigu_baoan_jiesuan;
    whileOpen<Settlement>(frame, "w_vazarad_shigu_baoan_jiesuan", "", [&](Settlement& w) {
        desk::click(w.sle_chehao->widget());
        vt::test::typeText("粤B12345");
        desk::key(XK_Return);
        desk::settle(300);
        ASSERT_TRUE(w.cb_save->enabled()) << "the case was not found";
        // The load gave the keyboard to the case below the card: the plate box, the stage row and the
        // card's first line stay in view.
        for (const vt::Control* c :
             {static_cast<vt::Control*>(w.sle_chehao), static_cast<vt::Control*>(w.st_15)})
            EXPECT_EQ(shownPart(c->widget()).size(), c->widget()->size()) << c->name() << " left the view";
        EXPECT_EQ(shownPart(w.dw_1->widget()).top(), w.dw_1->widget()->mapTo(w.widget(), QPoint(0, 0)).y())
            << "the card's first line left the view";
        EXPECT_TRUE(fieldInView(QApplication::focusWidget())) << "the keyboard is out of view";
        const auto holds = [](const vt::Control* picker) {
            QWidget* f = QApplication::focusWidget();
            return f && (f == picker->widget() || picker->widget()->isAncestorOf(f));
        };
        const auto tabInto = [&](vt::Control* picker, int presses) {
            for (int i = 0; i < presses && !holds(picker); ++i) desk::key(XK_Tab);
            ASSERT_TRUE(holds(picker))
                << picker->name() << " not reached by Tab; the keyboard is on "
                << (w.focusedControl() ? w.focusedControl()->name() : std::string("nothing"));
            EXPECT_TRUE(fieldInView(QApplication::focusWidget()))
                << picker->name() << " out of view as it takes the keyboard";
        };
        // From where the lookup left the keyboard, on through the case's grid.
        tabInto(w.uo_1, 8);
        desk::type("20240305");
        tabInto(w.uo_2, 1);
        desk::type("143000");
        dialogs_ = &vt::test::scriptDialogs();
        dialogs_->answerMessageBox(2);  // 保存成功，是否立即进行打印? 取消 closes the form
        desk::click(w.cb_save->widget());
        desk::settle(300);
    });
    std::string paid;
    ASSERT_EQ(db().selectInto("select lingxianjinriqi from baoxianchuxian where id = 1", {}, {&paid}), 0)
        << db().SQLErrText;
    db().rollback();
    EXPECT_EQ(paid.substr(0, 19), "2024-03-05 14:30:00");
}

// Every vehicle finder, opened over the frame as its form opens it, with the keys through the X server:
// Tab from the list runs 确定, 取消, the search box, 检索 and the list again, Shift+Tab the other way round;
// the box reached by Tab takes a text and Enter searches it.
TEST_F(ProgramDesk, TabRunsRoundEveryFinderAndReachesItsSearchBox) {
    for (const char* sql :
         {"insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态, 状态) values "
          "('7', '粤T10', '张三', '正常经营', '1')",
          "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态, 状态) values "
          "('8', '粤A5', '李四', '正常经营', '1')"})
        ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    vt::Window* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    for (const char* cls :
         {"w_car_find_feiyong_new", "w_car_find_vazarad", "w_car_find_vazarad_erbao",
          "w_car_find_vazarad_baoan", "w_find_cp", "w_car_find_caiwu_new", "w_find_cp_accecs",
          "w_find_cp_accecs_lipei", "w_find_cp_anjie_dengji", "w_find_cp_anjie_dengji_huankuan",
          "w_find_baoting", "w_find_cheliang", "w_find_chezhu", "w_find_guakao"}) {
        SCOPED_TRACE(cls);
        popwindowreturn = {};
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* f = vt::openInstance<w_vehicle_finder>(cls);
            if (!f) return;
            ran = true;
            vt::Ref<vt::Window> alive(f);
            EXPECT_TRUE(desk::waitUntil([&] { return desk::activeWindow() == desk::xWindow(f->widget()); }));
            desk::settle(300);
            const auto name = [&] {
                const vt::Control* c = f->focusedControl();
                return c ? c->name() : std::string("nothing");
            };
            EXPECT_EQ(f->focusedControl(), f->dw_1) << "opens on " << name();
            const std::vector<vt::Control*> round{f->cb_2, f->cb_3, f->sle_1, f->cb_1, f->dw_1};
            for (vt::Control* next : round) {
                desk::key(XK_Tab);
                EXPECT_EQ(f->focusedControl(), next) << "Tab went to " << name() << ", not " << next->name();
            }
            for (auto it = round.rbegin() + 1; it != round.rend(); ++it) {
                desk::key(XK_Tab, {XK_Shift_L});
                EXPECT_EQ(f->focusedControl(), *it)
                    << "Shift+Tab went to " << name() << ", not " << (*it)->name();
            }
            for (int i = 0; i < 3; ++i) desk::key(XK_Tab, {XK_Shift_L});
            ASSERT_EQ(f->focusedControl(), f->sle_1) << name();
            desk::type("T1");
            desk::key(XK_Return);
            EXPECT_EQ(f->dw_1->rowCount(), 1) << "Enter in the box reached by Tab did not search";
            if (alive) vt::Close(alive.get());
            desk::settle();
        });
        vt::Open(cls, {.parent = frame});
        EXPECT_TRUE(desk::waitUntil([&] { return ran; }, 10000)) << cls << " did not open";
        desk::waitUntil([&] { return !vt::isOpen(cls); }, 5000);
    }
}

// The stops Tab reaches from where the keyboard is, round to it again: each control's name, a data
// window's with the column it is in.
std::vector<std::string> tabRound(vt::Window* w, int most = 60) {
    const auto at = [&] {
        const vt::Control* c = w->focusedControl();
        if (!c) return std::string("nothing");
        auto* dw = dynamic_cast<const vt::DataWindow*>(c);
        return dw ? c->name() + "." + dw->getColumnName() : c->name();
    };
    const std::string start = at();
    std::vector<std::string> stops;
    for (int i = 0; i < most; ++i) {
        desk::key(XK_Tab);
        desk::settle(30);
        stops.push_back(at());
        if (stops.back() == start) break;
    }
    return stops;
}

// 补交收费欠款, as the clerk keys it: a plate loaded by Enter, Tab and Shift+Tab out of the plate box leave
// the vehicle loaded; Tab runs the three boxes, the entry's fields in the order their form numbers them
// (the date under the picker is no stop: the picker is), the tick, 保存, 退出 and 关闭, and round to the
// plate box. 车辆出险报案登记: Tab goes on from 事故经过, the form's last field, to the four time pickers.
TEST_F(ProgramDesk, TabRunsEveryFieldOfTheArrearsEntryAndTheAccidentReport) {
    ASSERT_EQ(db().execute("insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) values "
                           "('GK000001', '湘A10001', '张三', '正常经营')"),
              0)
        << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    vt::setDialogService(std::make_unique<vt::test::AnswerEveryDialog>());
    vt::Window* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    whileOpen<vt::Window>(frame, "w_qiankuan_add", "", [&](vt::Window& w) {
        auto* plate = w.control<vt::SingleLineEdit>("sle_chehao");
        auto* card = w.control<vt::DataWindow>("dw_1");
        ASSERT_TRUE(plate && card);
        const auto loaded = [&] { return card->getItem(1, "车牌号码").toString() == "湘A10001"; };
        desk::click(plate->widget());
        vt::test::typeText("湘A10001");
        desk::key(XK_Return);
        ASSERT_TRUE(desk::waitUntil(loaded, 5000)) << "the vehicle did not load";
        ASSERT_EQ(w.focusedControl(), plate);
        desk::key(XK_Tab);
        EXPECT_EQ(w.focusedControl(), w.control("sle_id"));
        EXPECT_TRUE(loaded()) << "Tab out of the plate box blanked the vehicle";
        desk::key(XK_Tab, {XK_Shift_L});
        EXPECT_EQ(w.focusedControl(), plate);
        EXPECT_TRUE(loaded()) << "Shift+Tab back into the plate box blanked the vehicle";
        const std::vector<std::string> expected{"sle_id",
                                                "sle_chezhu",
                                                "dw_luru.id",
                                                "dw_luru.fapiaohao",
                                                "dw_luru.chehao",
                                                "dw_luru.danganhao",
                                                "dw_luru.niandu",
                                                "dw_luru.yuefen",
                                                "dw_luru.jidu",
                                                "dw_luru.qiankuan",
                                                "dw_luru.qiankuanleixing",
                                                "dw_luru.beizhu",
                                                "dw_luru.bz_zuofei",
                                                "dw_luru.caozuoyuan",
                                                "uo_1",
                                                "cbx_1",
                                                "cb_10",
                                                "cb_exit",
                                                "cb_1",
                                                "sle_chehao"};
        EXPECT_EQ(tabRound(&w), expected);
        EXPECT_TRUE(loaded()) << "Tab round the form blanked the vehicle";
    });
    vt::test::triggerMenu(*frame->menu(), "m_vazarad_shigu_baoan_add");
    desk::settle(300);
    vt::Ref<vt::Window> report(vt::openInstance("w_vazarad_shigu_baoan_add"));
    ASSERT_TRUE(report.isValid());
    ASSERT_TRUE(desk::waitUntil([&] { return desk::activeWindow() == desk::xWindow(report->widget()); }));
    const std::vector<std::string> stops = tabRound(report.get());
    const auto after = std::find(stops.begin(), stops.end(), "dw_luru.shigujingguo");
    ASSERT_NE(after, stops.end()) << "Tab never reached 事故经过";
    EXPECT_EQ(std::vector<std::string>(after + 1, std::min(after + 5, stops.end())),
              (std::vector<std::string>{"uo_3", "uo_1", "uo_4", "uo_2"}))
        << "Tab from 事故经过 did not go on to the four time pickers";
    vt::test::closeDiscarding(report.get());
}

// 服务总台, at every screen: once a plate loads, by Enter on the one plate holding the typed part and by
// Enter in the finder among the plates sharing it, the plate box, the vehicle's fields and the status grid's
// headings stand in view as the load left the desk, without the wheel.
TEST_F(ProgramDesk, TheServiceDeskKeepsTheVehicleItLoadedInView) {
    for (const char* sql : {"insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) values "
                            "('7', '粤T10', '张三', '正常经营')",
                            "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) values "
                            "('8', '粤T1', '李四', '正常经营')"})
        ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    vt::Window* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    vt::test::triggerMenu(*frame->menu(), "m_fuwuzongtai");
    desk::settle(300);
    vt::Ref<w_fuwuzongtai> w(vt::openInstance<w_fuwuzongtai>("w_fuwuzongtai"));
    ASSERT_TRUE(w.isValid());
    ASSERT_TRUE(desk::waitUntil([&] { return desk::activeWindow() == desk::xWindow(w->widget()); }));
    // At the office's screen the desk scrolls; at a larger one it may show whole, and the same must hold.
    if (vt::test::atTheOfficeScreen()) {
        ASSERT_NE(w->widget()->findChild<QScrollArea*>(), nullptr)
            << "the desk fits the screen: nothing to see";
    }
    const auto outOfView = [&] {
        std::string missed;
        for (const vt::Control* c :
             {static_cast<vt::Control*>(w->sle_chehao), static_cast<vt::Control*>(w->dw_1)})
            if (shownPart(c->widget()).size() != c->widget()->size()) missed += " " + c->name();
        // The grid is higher than the view: its top, where its headings stand.
        const QWidget* grid = w->dw_luru->widget();
        const QRect shown = shownPart(grid);
        if (shown.top() != grid->mapTo(grid->window(), QPoint(0, 0)).y() || shown.height() < 40)
            missed += " the headings of dw_luru";
        return missed;
    };
    for (const char* typed : {"T10", "T1"}) {
        SCOPED_TRACE(typed);
        desk::click(w->sle_chehao->widget());
        desk::settle();
        desk::key('a', {XK_Control_L});  // over the plate typed before
        // Several plates hold "T1": the finder opens on them, the first lit, and Enter takes it.
        bool picked = false;
        QTimer watch;
        watch.setInterval(50);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            vt::Window* finder = vt::openInstance("w_car_find_feiyong_new");
            if (!finder || picked || desk::activeWindow() != desk::xWindow(finder->widget())) return;
            picked = true;
            watch.stop();
            desk::settle();
            if (const char* dir = std::getenv("VANTOREL_SCREENSHOT"))
                finder->widget()->screen()->grabWindow(0).save(QString(dir) +
                                                               "/w_car_find_feiyong_new_preset.png");
            desk::key(XK_Return);
        });
        watch.start();
        vt::test::typeText(typed);
        desk::key(XK_Return);
        const std::string plate = std::string("粤") + typed;
        EXPECT_TRUE(desk::waitUntil([&] {
            return !vt::isOpen("w_car_find_feiyong_new") && w->dw_1->rowCount() == 1 &&
                   w->dw_1->getItem(1, "车牌号码").toString() == plate && w->dw_luru->rowCount() > 0;
        })) << plate
            << " not loaded";
        watch.stop();
        EXPECT_EQ(picked, std::string(typed) == "T1");
        desk::settle(300);
        EXPECT_EQ(w->focusedControl(), w->dw_luru);
        EXPECT_EQ(outOfView(), "") << "out of view once the vehicle loaded";
        // The screen as the X server shows it, in the folder VANTOREL_SCREENSHOT names.
        if (const char* dir = std::getenv("VANTOREL_SCREENSHOT"))
            w->widget()->screen()->grabWindow(0).save(
                QString::fromStdString(std::string(dir) + "/w_fuwuzongtai_loaded_" + typed + ".png"));
    }
    vt::test::closeDiscarding(w.get());
}

// 车辆挂靠登记 opened from the frame's menu (taller than the desk at 1366x768), a new vehicle keyed as the
// clerk keys it: Tab from 登记编号 on through the card. Each field the keyboard reaches stands whole in view
// as it takes the keyboard, the last line's 发动机号 and 保险公司 too, and what is typed into 发动机号 shows
// there.
TEST_F(ProgramDesk, TheRegistrationFormShowsEveryFieldWholeAsTabReachesItDownToItsLastLine) {
    vt::setDialogService(std::make_unique<vt::test::AnswerEveryDialog>());
    vt::Window* frame = openFrame();
    ASSERT_NE(frame, nullptr);
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* w = vt::openInstance<w_guakao_dengji>("w_guakao_dengji");
        if (!w) return;
        ran = true;
        vt::Ref<vt::Window> alive(w);
        EXPECT_TRUE(desk::waitUntil([&] { return desk::activeWindow() == desk::xWindow(w->widget()); }));
        desk::settle(300);
        if (vt::test::atTheOfficeScreen()) {
            EXPECT_NE(w->widget()->findChild<QScrollArea*>(), nullptr)
                << "the form fits the screen: nothing to see";
        }
        std::set<std::string> reached;
        std::string missed;
        for (int i = 0; i < 80 && w->focusedControl() == w->dw_1; ++i) {
            const std::string column = w->dw_1->getColumnName();
            if (!reached.insert(column).second) break;
            QWidget* f = QApplication::focusWidget();
            if (!f || !fieldInView(f)) missed += " " + column;
            if (column == "发动机号") {
                desk::type("E800001");
                desk::settle();
                EXPECT_EQ(w->dw_1->getText(), "E800001");
                EXPECT_TRUE(fieldInView(QApplication::focusWidget()))
                    << "发动机号 out of view as it is typed into";
            }
            desk::key(XK_Tab);
            desk::settle(50);
        }
        EXPECT_TRUE(reached.count("发动机号")) << "Tab never reached 发动机号";
        EXPECT_TRUE(reached.count("保险公司")) << "Tab never reached 保险公司";
        EXPECT_EQ(missed, "") << "out of view as Tab reached them";
        if (const char* dir = std::getenv("VANTOREL_SCREENSHOT"))
            w->widget()->screen()->grabWindow(0).save(QString(dir) + "/w_guakao_dengji_last_line.png");
        vt::setDialogService(std::make_unique<AnswerNo>());
        if (alive) vt::Close(w);
        vt::setDialogService(std::make_unique<vt::test::AnswerEveryDialog>());
    });
    vt::test::triggerMenu(*frame->menu(), "m_guakao_dengji");
    desk::settle(100);
    EXPECT_TRUE(ran) << "车辆挂靠登记 did not open";
}

// The plate the load sweep types into every plate box: one vehicle holds it, so no finder opens.
constexpr const char* kLoadedPlate = "湘A10952";

// The windows whose plate box loads the vehicle into a card on Enter and gives the keyboard to the work
// below it (a grid of cases, dues or fees, or the first amount): the load sweep must reach each one.
const std::set<std::string> kLoadsAVehicle = {
    "w_fuwuzongtai",
    "w_vazarad_shigu_baoan_jiesuan",
    "w_shoukuan_add",
    "w_vazarad_shigu_baoan_add",
};

// Every window of the main menu with a plate box, at every screen: the plate of a registered vehicle typed
// into the box and Enter, as the clerk loads a vehicle. Once the load has run, the plate box and the
// field the keyboard went to (of a grid higher than the view, its headings and current row) stand whole
// in view, without the wheel, and so does the first line of the vehicle's card where the window has one:
// the view scrolls no further than the keyboard's field takes.
TEST_F(ProgramDesk, EveryWindowThatLoadsAVehicleKeepsThePlateBoxTheCardAndTheKeyboardInView) {
    ASSERT_EQ(db().execute("insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) values "
                           "('GK000952', :p, '卢洋敏', '正常经营')",
                           {vt::Value(kLoadedPlate)}),
              0)
        << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    vt::setDialogService(std::make_unique<vt::test::AnswerEveryDialog>());
    vt::Ref<vt::Window> frame(openFrame());
    ASSERT_TRUE(frame.isValid());
    std::vector<std::string> faults;
    std::set<std::string> tried;
    sweepMainMenu(frame.get(), [&](vt::Window* w) {
        auto* box = w->control<vt::SingleLineEdit>("sle_chehao");
        if (!box || !box->widget() || !box->widget()->isVisibleTo(w->widget()) || !box->enabled()) return;
        desk::waitUntil(
            [&] {
                return QApplication::focusWidget() && w->widget()->isAncestorOf(QApplication::focusWidget());
            },
            10000);
        desk::settle(100);
        tried.insert(w->className());
        vt::Ref<vt::Window> alive(w);
        // A click beside the window (on the frame's toolbar) is no clerk's way to the box.
        const QWidget* plateBox = box->widget();
        if (shownPart(plateBox) !=
            QRect(plateBox->mapTo(plateBox->window(), QPoint(0, 0)), plateBox->size())) {
            faults.push_back(w->className() + ": the plate box is out of view at open");
            return;
        }
        desk::click(box->widget());
        desk::settle();
        desk::key('a', {XK_Control_L});
        vt::test::typeText(kLoadedPlate);
        desk::key(XK_Return);
        desk::settle(300);
        if (!alive || !w->isOpen()) {
            faults.push_back(w->className() + ": closed on the load");
            return;
        }
        std::string missed;
        const QWidget* plate = box->widget();
        if (shownPart(plate) != QRect(plate->mapTo(plate->window(), QPoint(0, 0)), plate->size()))
            missed += " the plate box";
        if (auto* card = w->control<vt::DataWindow>("dw_1");
            card && card->widget()->isVisibleTo(w->widget())) {
            const QWidget* cw = card->widget();
            const QRect shown = shownPart(cw);
            const int top = cw->mapTo(cw->window(), QPoint(0, 0)).y();
            if (shown.top() != top || shown.height() < std::min(cw->height(), 24))
                missed += " the card's first line";
        }
        QWidget* f = QApplication::focusWidget();
        if (f && w->widget()->isAncestorOf(f) && !fieldInView(f))
            missed += " the keyboard's field " +
                      (w->focusedControl() ? w->focusedControl()->name() : std::string("?"));
        if (!missed.empty())
            faults.push_back(w->className() + ": out of view once the vehicle loaded:" + missed);
        if (const char* dir = std::getenv("VANTOREL_SCREENSHOT"))
            w->widget()->screen()->grabWindow(0).save(
                QString::fromStdString(std::string(dir) + "/" + w->className() + "-loaded.png"));
        vt::setDialogService(std::make_unique<AnswerNo>());
        vt::Close(w);
        vt::setDialogService(std::make_unique<vt::test::AnswerEveryDialog>());
        desk::settle(50);
    });
    for (const std::string& cls : kLoadsAVehicle) EXPECT_TRUE(tried.count(cls)) << cls << " was not tried";
    std::string names;
    for (const std::string& cls : tried) names += " " + cls;
    std::string table;
    for (const std::string& f : faults) table += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " of the windows tried:" << names << table;
    std::cout << "[ loads ] tried " << tried.size() << ":" << names << std::endl;
}

}  // namespace
