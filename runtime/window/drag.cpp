// Dragging a control: Drag(Begin!) until the left button is released, then dragdrop(source) on the control
// under the pointer. No drop target in the program needs more than that (no dragenter/dragwithin).
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QVariant>

#include "window/controls.h"

namespace vt {

namespace {

// The drag in progress: the dragged control and the application-wide watcher of the release.
class DragWatcher : public QObject {
  public:
    explicit DragWatcher(Control* source) : source_(source) {
        QApplication::setOverrideCursor(Qt::DragMoveCursor);
        qApp->installEventFilter(this);
    }
    ~DragWatcher() override { QApplication::restoreOverrideCursor(); }

    Control* source() const { return source_.get(); }

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            finish(true);
        }
        return false;
    }

    static void finish(bool drop);

  private:
    Ref<Control> source_;
};

std::unique_ptr<DragWatcher>& current() {
    static std::unique_ptr<DragWatcher> watcher;
    return watcher;
}

void DragWatcher::finish(bool drop) {
    std::unique_ptr<DragWatcher> ending = std::move(current());
    if (!ending) return;
    Control* source = ending->source();
    ending.reset();
    if (!drop || !source) return;
    if (Control* target = Control::controlOf(QApplication::widgetAt(QCursor::pos())))
        target->triggerEvent("dragdrop", {static_cast<Object*>(source)});
}

}  // namespace

int Control::drag(DragMode mode) {
    if (!widget()) return -1;
    if (mode == DragMode::Begin) {
        if (draggedObject() == this) return 1;
        DragWatcher::finish(false);
        current() = std::make_unique<DragWatcher>(this);
        return 1;
    }
    if (draggedObject() != this) return -1;
    DragWatcher::finish(mode == DragMode::End);
    return 1;
}

Control* Control::draggedObject() {
    return current() ? current()->source() : nullptr;
}

Control* Control::controlOf(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property(kControlProperty);
        if (v.isValid()) return static_cast<Control*>(v.value<void*>());
    }
    return nullptr;
}

}  // namespace vt
