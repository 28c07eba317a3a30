// The keys typed while a window opens, held until it has the keyboard (keys_held.h). One holder for the
// program: an event filter on the application while an open is under way or keys wait, taking the key
// presses, releases and input-method commits sent to a widget of a window that was shown when the first
// open began, and sending them, in order, to the widget that has the
// keyboard once the window shown last has it. Keys typed while the held ones are handed over wait behind
// them, so the order stays the clerk's even where a handed key runs a script that lets events through.
#include "window/keys_held.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "window/object.h"
#include "window/window_object.h"

namespace vt::keys_held {

namespace {

// How long the keys wait for a window that was shown and has not had the keyboard.
constexpr int kWaitMs = 3000;

class Holder : public QObject {
  public:
    static Holder& get() {
        static Holder* h = new Holder;  // lives as long as the application's event filters
        return *h;
    }

    void opening() {
        if (!QCoreApplication::instance()) return;
        if (!on_) {
            on_ = true;
            before_.clear();
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible()) before_.emplace_back(top);
            target_ = Ref<Window>();
            qApp->installEventFilter(this);
        }
        ++depth_;
        waiting_.stop();
    }

    void shown(Window* w) {
        if (on_) target_ = Ref<Window>(w);
    }

    void opened() {
        if (!on_ || depth_ == 0) return;
        if (--depth_ > 0) return;
        // Looked at from the event loop, never inside the open: a key handed over may close a response
        // window whose own loop has not started yet.
        waiting_.start(kWaitMs);
        QTimer::singleShot(0, this, [this] { handOverWhenArrived(); });
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::InputMethod:
                break;
            case QEvent::FocusIn:
            case QEvent::WindowActivate:
                if (depth_ == 0) QTimer::singleShot(0, this, [this] { handOverWhenArrived(); });
                return false;
            default:
                return false;
        }
        if (e == sending_) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !holdsFor(widget)) return false;
        // What the input method composes shows where it is composed; only its commit is typed.
        if (e->type() == QEvent::InputMethod && static_cast<QInputMethodEvent*>(e)->commitString().isEmpty())
            return false;
        // Once the window has the keyboard and nothing waits, keys go their way and the hold ends.
        if (!handing_ && held_.empty() && depth_ == 0 && arrived()) {
            finish();
            return false;
        }
        held_.emplace_back(e->clone());
        return true;
    }

  private:
    Holder() {
        waiting_.setSingleShot(true);
        QObject::connect(&waiting_, &QTimer::timeout, this, [this] { handOver(); });
    }

    // Keys sent to a window that was there when the open began (the frame around a sheet opened, but
    // not the sheet itself). Keys already reaching the window opened go their way, unless keys wait
    // before them; those of a window shown meanwhile (a message box, a menu's drop-down) are the clerk's
    // answer there.
    bool holdsFor(const QWidget* widget) const {
        const QWidget* opened = target_.isValid() ? target_->widget() : nullptr;
        if (opened && (opened == widget || opened->isAncestorOf(widget))) return handing_ || !held_.empty();
        const QWidget* top = widget->window();
        return std::any_of(before_.begin(), before_.end(),
                           [top](const QPointer<QWidget>& b) { return b == top; });
    }

    // Whether the window shown last has the keyboard (or is gone).
    bool arrived() const {
        if (!target_.isValid() || !target_->isOpen()) return true;
        QWidget* top = target_->widget();
        if (!top || QApplication::activeWindow() != top->window()) return false;
        QWidget* focus = QApplication::focusWidget();
        return !focus || focus == top || top->isAncestorOf(focus);
    }

    void handOverWhenArrived() {
        if (!on_ || depth_ > 0 || handing_) return;
        if (arrived()) handOver();
    }

    // Sends the held keys to the widget with the keyboard, in order, and ends the hold.
    void handOver() {
        if (!on_ || depth_ > 0 || handing_) return;
        handing_ = true;
        while (!held_.empty()) {
            std::unique_ptr<QEvent> e = std::move(held_.front());
            held_.pop_front();
            QObject* to = QApplication::focusWidget();
            if (!to) to = QGuiApplication::focusObject();
            if (!to) continue;
            sending_ = e.get();
            QCoreApplication::sendEvent(to, e.get());
            sending_ = nullptr;
            if (!on_) break;
        }
        handing_ = false;
        finish();
    }

    void finish() {
        if (!on_) return;
        on_ = false;
        depth_ = 0;
        waiting_.stop();
        held_.clear();
        target_ = Ref<Window>();
        before_.clear();
        qApp->removeEventFilter(this);
    }

    bool on_ = false;
    bool handing_ = false;
    int depth_ = 0;
    std::vector<QPointer<QWidget>> before_;  // the windows shown when the first open began
    Ref<Window> target_;
    std::deque<std::unique_ptr<QEvent>> held_;
    const QEvent* sending_ = nullptr;
    QTimer waiting_;
};

}  // namespace

void opening() {
    Holder::get().opening();
}
void shown(Window* w) {
    Holder::get().shown(w);
}
void opened() {
    Holder::get().opened();
}

}  // namespace vt::keys_held
