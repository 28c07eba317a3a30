// The window manager: the open windows, the closed ones waiting to be destroyed, and the window new
// pop-ups belong to. Private to the window module: window_object.cpp opens and closes through it,
// sheets.cpp places windows on the desk and gives the keyboard to the first control.
#pragma once

#include <QMenuBar>
#include <QPointer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "window/window_object.h"

namespace vt {

// The open windows and the closed ones waiting to be destroyed once the running script has finished.
class WindowManager {
  public:
    static WindowManager& get() {
        static WindowManager m;
        return m;
    }

    std::vector<std::unique_ptr<Window>> open;
    std::vector<std::unique_ptr<Window>> closed;
    bool flushQueued = false;

    Window* findOpen(const std::string& cls) const {
        for (const auto& w : open) {
            if (w->registeredClass_ == cls && w->isOpen()) return w.get();
        }
        return nullptr;
    }

    // The window new pop-up and response windows belong to when the opener names none.
    Window* activeWindow() const {
        QWidget* active = QApplication::activeWindow();
        for (const auto& w : open) {
            if (active && w->top_ == active && w->isOpen()) return w.get();
        }
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if ((*it)->isOpen() && (*it)->type_ != WindowType::Child && !(*it)->frame_.isValid())
                return it->get();
        }
        return nullptr;
    }

    // Destroys the closed windows. Queued behind the running script so that Close(this) inside an event of
    // the window does not pull the window from under its own script.
    void destroyClosed() {
        flushQueued = false;
        while (!closed.empty()) {
            std::unique_ptr<Window> w = std::move(closed.back());
            closed.pop_back();
            w->destructControls();
            w.reset();
        }
        if (open.empty()) quitWhenNoWindowIsLeft();
    }

    // The program ends with its last window. Qt's own rule only sees windows the user closed, so a window
    // closed by a script is counted here. The check is queued once more, behind what the closing script
    // queued itself: a window that closes and then opens the next one keeps the program running.
    void quitWhenNoWindowIsLeft() {
        if (!QCoreApplication::instance() || !QGuiApplication::quitOnLastWindowClosed()) return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this] {
                if (open.empty()) QCoreApplication::quit();
            },
            Qt::QueuedConnection);
    }

    void queueDestroy() {
        if (flushQueued || !QCoreApplication::instance()) return;
        flushQueued = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [this] { destroyClosed(); }, Qt::QueuedConnection);
    }

    static Window* openWindow(std::string_view className, OpenOptions options, Window* frame);
    // `ask` false: the window's own closequery is not raised (the windows it owns are still asked).
    static int close(Window* w, bool ask = true);
    static void closeAll();
    // `decoration`: the window manager's frame around the window; none: as around the program's frame.
    static void placeOnDesk(Window* w, std::optional<QMargins> decoration = std::nullopt);
    static void refitOnDesk(Window* w);
    // `chosen`: whether the open script gave the keyboard to a control; where it did not, a control the
    // toolkit gave it to meanwhile (the first in the chain, as a sheet is shown) does not count.
    static void focusFirstControl(Window* w, bool chosen = true);
    // The pop-ups that stepped aside for `sheet` come back to the front (its close; stacking.cpp).
    static void bringBackAsideFor(Window* sheet);

    // The window a pop-up opened from `opener` belongs to: the frame of a sheet, the owner of a pop-up or
    // child window, or the opener itself when it is a response window, a main window or a frame.
    static Window* popupOwner(Window* opener) {
        for (Window* w = opener; w;) {
            if (w->frame_.isValid()) return w->frame_.get();
            if (w->type_ != WindowType::Popup && w->type_ != WindowType::Child) return w;
            w = w->owner_.get();
        }
        return nullptr;
    }

    // Whether a second open may give `w` the new parameter: it is no response window or frame, and
    // neither it nor a window it owns holds anything the user typed.
    bool retargets(const Window* w) const {
        if (w->type_ == WindowType::Response || w->modalLoop_ || w->mdi_) return false;
        if (w->holdsUserInput()) return false;
        for (const auto& o : open) {
            if ((o->owner_.get() == w || openedFrom(o.get(), w)) && o->isOpen() && !retargets(o.get()))
                return false;
        }
        return true;
    }

    // A window opened from `w` that serves its record alone (a finder beside its form).
    static bool openedFrom(const Window* o, const Window* w) {
        return o->followsOpener_ && o->opener_.get() == w;
    }

    // An Alt+letter that no shortcut of the active window took (setAltLetterTaker): on a pop-up without a
    // menu of its own, the letter of a title of the menu shown by the window it belongs to (the frame)
    // opens that title's drop-down, as on the frame itself. A modal window blocks the frame and its
    // menu; Ctrl+Alt and Shift are no title's letter.
    static bool openOwnersMenu(const QKeyEvent& press) {
        if ((press.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
        if (QApplication::activePopupWidget() || QApplication::activeModalWidget()) return false;
        QWidget* active = QApplication::activeWindow();
        Window* popup = nullptr;
        for (const auto& w : get().open) {
            if (active && w->top_ == active && w->isOpen()) popup = w.get();
        }
        if (!popup || popup->type_ != WindowType::Popup || popup->menu_) return false;
        for (Window* o = popup->owner_.get(); o; o = o->owner_.get()) {
            auto* bar = o->top_ ? qobject_cast<QMenuBar*>(o->top_->menuWidget()) : nullptr;
            if (!bar || bar->actions().isEmpty()) continue;
            if (!o->isOpen() || !bar->isVisible() || !bar->isEnabled() || o->top_->isMinimized())
                return false;
            for (QAction* title : bar->actions()) {
                if (!title->isVisible() || !title->isEnabled() || !title->menu()) continue;
                const QKeySequence letter = QKeySequence::mnemonic(title->text());
                if (letter.isEmpty() || letter[0].key() != Qt::Key(press.key())) continue;
                lendMenu(bar, title);
                return true;
            }
            return false;
        }
        return false;
    }
    static void lendMenu(QMenuBar* bar, QAction* title);

    // Closes the windows that follow `w`. 1 when all have closed.
    int closeOpenedFrom(const Window* w) {
        std::vector<Ref<Window>> served;
        for (const auto& o : open) {
            if (openedFrom(o.get(), w) && o->isOpen()) served.emplace_back(o.get());
        }
        for (const Ref<Window>& o : served) {
            if (o.isValid() && o->isOpen() && close(o.get()) != 1) return -1;
        }
        return 1;
    }
};

}  // namespace vt
