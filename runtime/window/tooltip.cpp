/*
 * Keeps tooltip windows in a table by handle, each driving one popup widget that is refilled for
 * whichever tool is shown. Mouse messages reach relayEvent from the owner or from the event
 * filter; a hit becomes the pending tool, and when the delay timer fires that tool is looked up
 * again and shown, after which a second timer hides it. Tracking tips skip the delay and, while
 * one is up, relayed messages neither hide nor replace it. Both timers and the event filter are
 * children of the popup, so they go when it goes.
 */
#include "window/tooltip.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTimer>

#include <map>

namespace vt {

namespace {

// The shape on screen: a rectangle, or a rounded balloon; an optional icon and bold title above the text.
class TipPopup : public QWidget {
  public:
    explicit TipPopup(bool balloon)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), balloon_(balloon) {
        // Showing the tip must not take the keyboard from the window the user is working in.
        setAttribute(Qt::WA_ShowWithoutActivating);
        // Without this the corners outside the rounded outline would be painted as an opaque
        // rectangle.
        if (balloon_) setAttribute(Qt::WA_TranslucentBackground);
    }

    // Measures the content and sizes the popup to it; paintEvent relies on the rectangles stored
    // here, so both must use the same padding and fonts. A plain tip with no title and a text of
    // 100 by 15 becomes 108 by 23: 3 pixels of padding and 1 of border on each side.
    void setContent(QString title, QIcon icon, QString text, QFont font, QColor back, QColor fore,
                    int maxWidth) {
        title_ = std::move(title);
        icon_ = std::move(icon);
        text_ = std::move(text);
        font_ = std::move(font);
        back_ = std::move(back);
        fore_ = std::move(fore);
        const int pad = balloon_ ? 8 : 3;
        QFontMetrics fm(font_);
        // Zero or a negative width, such as the initial -1, means no practical limit, so text
        // wraps only at its own line breaks or past 10000 pixels.
        const int limit = maxWidth > 0 ? maxWidth : 10000;
        textRect_ = fm.boundingRect(QRect(0, 0, limit, 10000), Qt::TextWordWrap, text_);
        QFont bold = font_;
        bold.setBold(true);
        titleRect_ = title_.isEmpty() ? QRect() : QFontMetrics(bold).boundingRect(title_);
        // An icon takes room only beside a title, as paintEvent draws it only there.
        const int iconSize = icon_.isNull() || title_.isEmpty() ? 0 : 16;
        const int titleH = title_.isEmpty() ? 0 : std::max(titleRect_.height(), iconSize) + 4;
        const int w = std::max(textRect_.width(), titleRect_.width() + iconSize + (iconSize ? 4 : 0));
        resize(w + 2 * pad + 2, textRect_.height() + titleH + 2 * pad + 2);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, balloon_);
        // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps it sharp
        // under antialiasing and inside the widget.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QColor(118, 118, 118));
        p.setBrush(back_);
        if (balloon_) {
            p.drawRoundedRect(r, 8, 8);
        } else {
            p.drawRect(r);
        }
        const int pad = balloon_ ? 8 : 3;
        int y = pad + 1;
        if (!title_.isEmpty()) {
            int x = pad + 1;
            if (!icon_.isNull()) {
                icon_.paint(&p, QRect(x, y, 16, 16));
                // The 16-pixel icon plus the 4-pixel gap that setContent reserved.
                x += 20;
            }
            QFont bold = font_;
            bold.setBold(true);
            p.setFont(bold);
            p.setPen(Qt::black);
            p.drawText(QRect(x, y, width() - x, titleRect_.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       title_);
            y += std::max(titleRect_.height(), 16) + 4;
        }
        p.setFont(font_);
        p.setPen(fore_);
        p.drawText(QRect(pad + 1, y, textRect_.width() + 1, textRect_.height()), Qt::TextWordWrap, text_);
    }

  private:
    bool balloon_;
    QString title_;
    QIcon icon_;
    QString text_;
    QFont font_;
    QColor back_;
    QColor fore_;
    QRect textRect_;
    QRect titleRect_;
};

// A QRect built from two points includes both corners, while PixelRect excludes its right and
// bottom edges, hence the -1. Left 10 and right 20 cover the pixels 10 to 19; a rectangle with
// left equal to right contains no point.
QRect toQRect(const PixelRect& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// Owns the tooltip windows. The next handle only grows, so the handle of a destroyed window is not
// handed out again and a stale one finds nothing.
struct Registry {
    std::map<long, std::unique_ptr<TooltipWindow>> windows;
    long next = 1;
    // Windows whose owner never destroyed them are left alone at exit once the application object is
    // gone: a widget must not be deleted after it.
    ~Registry() {
        if (QCoreApplication::instance()) return;
        for (auto& entry : windows) static_cast<void>(entry.second.release());
    }
};
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

// The event filter of subclassing tools: turns the mouse events of a watched control (or of one of its
// child widgets, mapped to the control) into the messages an owner would otherwise relay.
class SubclassWatcher : public QObject {
  public:
    SubclassWatcher(TooltipWindow* tt, QObject* parent) : QObject(parent), tt_(tt) {}

    // Watches the control and the child widgets it has at this moment; children created later are
    // not picked up until this runs again. A widget already in the table keeps its entry, which
    // also avoids a second destroyed connection.
    void add(QWidget* owner) {
        QList<QWidget*> widgets = owner->findChildren<QWidget*>();
        widgets.prepend(owner);
        for (QWidget* w : widgets) {
            if (targets_.count(w)) continue;
            targets_[w] = owner;
            // Without tracking, Qt reports moves only while a button is held, and resting the
            // pointer would never start a tip.
            w->setMouseTracking(true);
            w->installEventFilter(this);
            // Drops the entry as the widget dies, so remove does not touch a dangling pointer.
            connect(w, &QObject::destroyed, this, [this, w] { targets_.erase(w); });
        }
    }
    void remove(QWidget* owner) {
        for (auto it = targets_.begin(); it != targets_.end();) {
            if (it->second == owner) {
                it->first->removeEventFilter(this);
                // The connection goes with the entry, so that adding the widget again later does
                // not leave two.
                disconnect(it->first, &QObject::destroyed, this, nullptr);
                it = targets_.erase(it);
            } else {
                ++it;
            }
        }
    }

  protected:
    // Observes only: each path returns false, so the control still handles its events as usual.
    bool eventFilter(QObject* watched, QEvent* e) override {
        const auto it = targets_.find(watched);
        if (it == targets_.end() || !it->second) return false;
        QWidget* owner = it->second;
        auto* w = static_cast<QWidget*>(watched);
        switch (e->type()) {
            case QEvent::MouseMove:
            case QEvent::MouseButtonPress:
            // The second press of a double click arrives as its own event type, so both types
            // count as a press. The button is not examined: any of them is relayed as
            // kLButtonDown.
            case QEvent::MouseButtonDblClick: {
                const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
                // Tool rectangles are in the owner's pixels, so a child's position is mapped
                // first: (5, 5) in a child placed at (30, 10) becomes (35, 15).
                const QPoint pos = w == owner ? at : w->mapTo(owner, at);
                tt_->relayEvent(
                    owner,
                    e->type() == QEvent::MouseMove ? TooltipWindow::kMouseMove : TooltipWindow::kLButtonDown,
                    pos);
                break;
            }
            case QEvent::Leave:
                // Leaving a child may just mean moving elsewhere within the control, so only the
                // control's own leave counts.
                if (w == owner) tt_->leave(owner);
                break;
            default:
                break;
        }
        return false;
    }

  private:
    TooltipWindow* tt_;
    // Watched widget to the control its events are reported for; the control's pointer turns null
    // when the control is destroyed.
    std::map<QObject*, QPointer<QWidget>> targets_;
};

// The masks keep the sign bits of a negative x out of the y half: (-5, 10) packs to 0x000AFFFB,
// and unpackPoint reads the low half 0xFFFB back as -5. Coordinates outside -32768 to 32767 wrap.
unsigned long TooltipWindow::packPoint(int x, int y) {
    return (static_cast<unsigned long>(y & 0xFFFF) << 16) | static_cast<unsigned long>(x & 0xFFFF);
}

QPoint TooltipWindow::unpackPoint(long long lParam) {
    const auto l = static_cast<unsigned long>(lParam);
    return QPoint(static_cast<int16_t>(l & 0xFFFF), static_cast<int16_t>((l >> 16) & 0xFFFF));
}

long TooltipWindow::create(unsigned style) {
    // The popup is a widget, which needs a QApplication; a plain QCoreApplication is refused too.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;
    Registry& r = registry();
    const long handle = r.next++;
    r.windows.emplace(handle, std::unique_ptr<TooltipWindow>(new TooltipWindow(style)));
    return handle;
}

TooltipWindow* TooltipWindow::find(long handle) {
    if (handle <= 0) return nullptr;
    auto it = registry().windows.find(handle);
    return it == registry().windows.end() ? nullptr : it->second.get();
}

// Erasing the entry deletes the window with its popup, timers and event filter, so pointers
// obtained from find are invalid afterwards.
bool TooltipWindow::destroy(long handle) {
    if (handle <= 0) return false;
    return registry().windows.erase(handle) > 0;
}

// The popup's constructor argument reads balloon_, so that member must stay declared before
// popup_.
TooltipWindow::TooltipWindow(unsigned style)
    : balloon_((style & kStyleBalloon) != 0), popup_(std::make_unique<TipPopup>(balloon_)) {
    font_ = QApplication::font("QToolTip");
    delay_ = new QTimer(popup_.get());
    delay_->setSingleShot(true);
    QObject::connect(delay_, &QTimer::timeout, popup_.get(), [this] {
        if (tracking_) return;
        // The tool may have been deleted or its control destroyed during the delay, so it is
        // looked up afresh instead of being held by pointer.
        if (Tool* t = findTool(pendingOwner_, pendingUid_)) {
            // The tip opens 20 pixels below the last pointer position, clear of the pointer's hot
            // spot.
            showTool(*t, t->owner->mapToGlobal(pendingPos_) + QPoint(0, 20));
        }
    });
    autoPop_ = new QTimer(popup_.get());
    autoPop_->setSingleShot(true);
    QObject::connect(autoPop_, &QTimer::timeout, popup_.get(), [this] { hide(); });
    watcher_ = new SubclassWatcher(this, popup_.get());
}

TooltipWindow::~TooltipWindow() = default;

TooltipWindow::Tool* TooltipWindow::findTool(QWidget* owner, long uid) {
    // Tools whose control was destroyed hold a null owner, which a null argument would otherwise
    // match. The pointer returned holds only until tools_ next changes.
    if (!owner) return nullptr;
    for (Tool& t : tools_) {
        if (t.owner == owner && t.uid == uid) return &t;
    }
    return nullptr;
}

const TooltipWindow::Tool* TooltipWindow::tool(QWidget* owner, long uid) const {
    return const_cast<TooltipWindow*>(this)->findTool(owner, uid);
}

int TooltipWindow::addTool(QWidget* owner, long uid, unsigned flags, std::string text, PixelRect rect) {
    if (!owner) return 0;
    // Duplicates are not checked for: a second tool with the same owner and uid is stored too, and
    // lookups reach the first.
    tools_.push_back(Tool{owner, uid, flags, std::move(text), rect});
    if (flags & kToolSubclass) watch(owner);
    return 1;
}

void TooltipWindow::watch(QWidget* owner) {
    static_cast<SubclassWatcher*>(watcher_)->add(owner);
}

// Stops watching once the control has no subclassing tool left.
void TooltipWindow::unwatch(QWidget* owner) {
    // One filter serves every subclassing tool of a control. The caller must erase its tool first,
    // or that tool would count here as still needing it.
    for (const Tool& t : tools_) {
        if (t.owner == owner && (t.flags & kToolSubclass)) return;
    }
    static_cast<SubclassWatcher*>(watcher_)->remove(owner);
}

void TooltipWindow::leave(QWidget* owner) {
    if (pendingOwner_ == owner) {
        delay_->stop();
        pendingOwner_ = nullptr;
    }
    if (shownOwner_ == owner && !tracking_) hide();
}

int TooltipWindow::delTool(QWidget* owner, long uid) {
    for (auto it = tools_.begin(); it != tools_.end(); ++it) {
        if (it->owner == owner && it->uid == uid) {
            if (shownOwner_ == owner && shownUid_ == uid) hide();
            // Read before the erase, which invalidates the iterator. A delay already running for
            // this tool needs no stop: its lookup will find nothing.
            const bool subclassed = it->flags & kToolSubclass;
            tools_.erase(it);
            if (subclassed) unwatch(owner);
            break;
        }
    }
    return 1;
}

void TooltipWindow::updateTipText(QWidget* owner, long uid, std::string text) {
    if (Tool* t = findTool(owner, uid)) {
        t->text = std::move(text);
        // Refills the visible popup where it stands; unless it is tracking, this also restarts its
        // display time.
        if (shownOwner_ == owner && shownUid_ == uid) showTool(*t, popup_->pos());
    }
}

void TooltipWindow::newToolRect(QWidget* owner, long uid, PixelRect rect) {
    if (Tool* t = findTool(owner, uid)) t->rect = rect;
}

void TooltipWindow::trackActivate(QWidget* owner, long uid, bool on) {
    Tool* t = findTool(owner, uid);
    if (!t) return;
    if (on) {
        // The position comes from trackPosition, so calling that first avoids showing the tip at
        // its previous place. As tracking_ may still be false here, showTool can start the hide
        // timer, which is why it is stopped afterwards.
        showTool(*t, trackPos_);
        autoPop_->stop();  // a tracking tip stays until its owner hides it
        tracking_ = true;
    } else if (shownOwner_ == owner && shownUid_ == uid) {
        hide();
    }
}

void TooltipWindow::trackPosition(int x, int y) {
    trackPos_ = QPoint(x, y);
    if (popup_->isVisible() && tracking_) popup_->move(trackPos_);
}

// Like the colours, title and font, the width is only stored; a tip already on screen keeps its
// look until showTool next runs.
void TooltipWindow::setMaxTipWidth(int pixels) {
    maxWidth_ = pixels;
}

void TooltipWindow::setTipBkColor(const QColor& c) {
    background_ = c;
}

void TooltipWindow::setTipTextColor(const QColor& c) {
    foreground_ = c;
}

void TooltipWindow::setTitle(int icon, std::string title) {
    titleIcon_ = icon;
    title_ = std::move(title);
}

void TooltipWindow::setFont(const QFont& f) {
    font_ = f;
}

// A relayed move decides which tool the pointer rests on: a new one starts the delay, none hides the tip.
// Tracking tools are left to their owner. A relayed button press hides the tip.
void TooltipWindow::relayEvent(QWidget* owner, int message, QPoint pos) {
    if (message == kLButtonDown) {
        delay_->stop();
        pendingOwner_ = nullptr;
        if (!tracking_) hide();
        return;
    }
    if (message != kMouseMove) return;
    const Tool* hit = nullptr;
    // Where rectangles overlap, the tool added first wins.
    for (const Tool& t : tools_) {
        if (t.owner == owner && !(t.flags & kToolTrack) && toQRect(t.rect).contains(pos)) {
            hit = &t;
            break;
        }
    }
    if (!hit) {
        delay_->stop();
        pendingOwner_ = nullptr;
        if (!tracking_) hide();
        return;
    }
    // Further moves over the tool already shown do not extend its display time. Once the tip has
    // timed out, the next move over the tool starts a new delay.
    if (popup_->isVisible() && (tracking_ || (shownOwner_ == owner && shownUid_ == hit->uid))) return;
    // Moves over the pending tool update the position without restarting the timer: with moves at
    // 0, 200 and 400 ms, the tip shows at 500 ms, at the position of the last one.
    if (pendingOwner_ == owner && pendingUid_ == hit->uid && delay_->isActive()) {
        pendingPos_ = pos;
        return;
    }
    pendingOwner_ = owner;
    pendingUid_ = hit->uid;
    pendingPos_ = pos;
    // Starting a running timer restarts it, so moving to another tool gives that one the full
    // delay.
    delay_->start(kInitialDelayMs);
}

// The single route to the screen for delayed, tracking and updated tips. It copies the current
// title, colours, font and width into the popup and records which tool is shown, which later
// moves, deletions and text updates compare against.
void TooltipWindow::showTool(const Tool& tool, QPoint globalPos) {
    QIcon icon;
    QStyle* style = QApplication::style();
    switch (titleIcon_) {
        case 1:
            icon = style->standardIcon(QStyle::SP_MessageBoxInformation);
            break;
        case 2:
            icon = style->standardIcon(QStyle::SP_MessageBoxWarning);
            break;
        case 3:
            icon = style->standardIcon(QStyle::SP_MessageBoxCritical);
            break;
        default:
            break;
    }
    text_ = tool.text;
    auto* popup = static_cast<TipPopup*>(popup_.get());
    popup->setContent(QString::fromStdString(title_), icon, QString::fromStdString(tool.text), font_,
                      background_, foreground_, maxWidth_);
    popup->move(globalPos);
    popup->show();
    // Calling show on a visible popup does not repaint it, and new text of the same size would not
    // cause a resize either.
    popup->update();
    shownOwner_ = tool.owner;
    shownUid_ = tool.uid;
    if (!tracking_) autoPop_->start(kAutoPopMs);
}

// Ends tracking as well, so relayed moves can show tips again. The pending tool is left alone, and
// a delay already running still completes.
void TooltipWindow::hide() {
    tracking_ = false;
    popup_->hide();
    autoPop_->stop();
    shownOwner_ = nullptr;
    shownUid_ = 0;
}

bool TooltipWindow::isVisible() const {
    return popup_->isVisible();
}

std::string TooltipWindow::shownText() const {
    // text_ keeps the last tip's text after hiding, so visibility decides the answer.
    return popup_->isVisible() ? text_ : std::string();
}

}  // namespace vt
