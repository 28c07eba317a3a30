// The click that gives a line editor the keyboard (see entry_click.h). The toolkit hands the keyboard to
// the line under the pointer before it delivers the press, and the line's own press then puts the caret
// under the pointer, taking away the selection its entry had just made: the clerk sees the caret after
// "0.00", and "2800" typed reads "0.002800". Here the press that brought the keyboard is kept from the
// line while a selection stands, together with its release and the small moves of a still hand.
#include "window/entry_click.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace vt {

namespace {

class EntryClick : public QObject {
  public:
    explicit EntryClick(QLineEdit* line) : QObject(line), line_(line) {}

    // A line that hands the keyboard to its box (a drop-down's edit part) is told of its focus by the box,
    // which passes it the box's own focus events past any watcher: the box's are watched too.
    void watchBox() {
        QWidget* box = line_->focusProxy();
        if (!box || box == box_) return;
        if (box_) box_->removeEventFilter(this);
        box_ = box;
        box_->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        const bool focus = e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut;
        if (watched != line_ && !(focus && watched == box_)) return false;
        switch (e->type()) {
            case QEvent::FocusIn:
                if (static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason) {
                    // The press that brought the keyboard is delivered right after, in the same event:
                    // once the events queued meanwhile have run, a press is a click into a line that
                    // has the keyboard already (and a focus given for a press elsewhere, the data
                    // window's canvas handing it to its editor, brings none here).
                    entering_ = true;
                    QTimer::singleShot(0, this, [this] { entering_ = false; });
                }
                break;
            case QEvent::FocusOut:
                entering_ = false;
                held_.reset();
                break;
            case QEvent::MouseButtonPress: {
                auto* m = static_cast<QMouseEvent*>(e);
                const bool entry = entering_;
                entering_ = false;
                if (entry && m->button() == Qt::LeftButton && line_->hasSelectedText()) {
                    held_ = m->position().toPoint();
                    return true;
                }
                break;
            }
            case QEvent::MouseMove: {
                if (!held_) break;
                auto* m = static_cast<QMouseEvent*>(e);
                if (!(m->buttons() & Qt::LeftButton)) {
                    held_.reset();
                    break;
                }
                if ((m->position().toPoint() - *held_).manhattanLength() < QApplication::startDragDistance())
                    return true;
                // A drag: the line selects from where the press was to the pointer, as from its own press.
                line_->setCursorPosition(line_->cursorPositionAt(*held_));
                held_.reset();
                break;
            }
            case QEvent::MouseButtonRelease:
                if (held_ && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
                    held_.reset();
                    return true;
                }
                break;
            default:
                break;
        }
        return false;
    }

  private:
    QLineEdit* line_;
    QPointer<QWidget> box_;       // the box the line hands the keyboard to, when it does
    bool entering_ = false;       // the keyboard came with a press that has not reached the line yet
    std::optional<QPoint> held_;  // where the press kept from the line was, until its release
};

}  // namespace

void keepEntrySelectionOnClick(QLineEdit* line) {
    if (!line) return;
    auto* click = line->findChild<QObject*>(QStringLiteral("vt_entry_click"), Qt::FindDirectChildrenOnly);
    if (!click) {
        click = new EntryClick(line);
        click->setObjectName(QStringLiteral("vt_entry_click"));
        line->installEventFilter(click);
    }
    static_cast<EntryClick*>(click)->watchBox();
}

}  // namespace vt
