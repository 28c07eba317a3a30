// The control kinds and the event bridge that turns Qt's focus, mouse and key events into the controls'
// events by name; containers and the base control. Each family of controls has its own file
// (controls_buttons, controls_edits, controls_lists, controls_shapes, controls_containers).
#include "window/controls.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>

#include "window/controls_internal.h"
#include "window/desktop_open.h"
#include "window/graphics.h"
#include "window/keyboard.h"
#include "window/window_object.h"

namespace vt {

using namespace controls_detail;

namespace {

// A replacement set by the program or a test; empty means the desktop's default program.
std::function<bool(const std::string&)>& urlOpener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

Control*& capturedControl() {
    static Control* c = nullptr;
    return c;
}

Value mouseArgs(QMouseEvent* m) {
    return Value(static_cast<int>(keyFlags(m->modifiers())));
}

// Puts the parameters of a mouse message into the message object, where scripts that relay the message
// read them: WordParm the message's key flags (1 left, 2 right, 16 middle button down, 4 Shift, 8 Ctrl),
// LongParm x + 65536 * y in pixels of the control (each a signed 16-bit word, as the message packs
// them). The other fields keep what they hold: they carry parameters between windows.
void noteMouseMessage(QMouseEvent* m) {
    long long flags = 0;
    if (m->buttons() & Qt::LeftButton) flags |= 1;
    if (m->buttons() & Qt::RightButton) flags |= 2;
    if (m->modifiers() & Qt::ShiftModifier) flags |= 4;
    if (m->modifiers() & Qt::ControlModifier) flags |= 8;
    if (m->buttons() & Qt::MiddleButton) flags |= 16;
    const QPoint p = m->position().toPoint();
    const auto packed = static_cast<uint32_t>((static_cast<uint32_t>(p.y()) & 0xFFFF) << 16) |
                        (static_cast<uint32_t>(p.x()) & 0xFFFF);
    MessageObject& msg = message();
    msg.wordParm = flags;
    msg.longParm = static_cast<int32_t>(packed);
}

}  // namespace

std::string_view kindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::CheckBox:
            return "checkbox!";
        case ControlKind::CommandButton:
            return "commandbutton!";
        case ControlKind::DataWindow:
            return "datawindow!";
        case ControlKind::DatePicker:
            return "datepicker!";
        case ControlKind::DropDownListBox:
            return "dropdownlistbox!";
        case ControlKind::EditMask:
            return "editmask!";
        case ControlKind::GroupBox:
            return "groupbox!";
        case ControlKind::HProgressBar:
            return "hprogressbar!";
        case ControlKind::HScrollBar:
            return "hscrollbar!";
        case ControlKind::Line:
            return "line!";
        case ControlKind::ListBox:
            return "listbox!";
        case ControlKind::ListView:
            return "listview!";
        case ControlKind::MultiLineEdit:
            return "multilineedit!";
        case ControlKind::Oval:
            return "oval!";
        case ControlKind::Picture:
            return "picture!";
        case ControlKind::PictureButton:
            return "picturebutton!";
        case ControlKind::PictureHyperLink:
            return "picturehyperlink!";
        case ControlKind::RadioButton:
            return "radiobutton!";
        case ControlKind::Rectangle:
            return "rectangle!";
        case ControlKind::RoundRectangle:
            return "roundrectangle!";
        case ControlKind::SingleLineEdit:
            return "singlelineedit!";
        case ControlKind::StaticHyperLink:
            return "statichyperlink!";
        case ControlKind::StaticText:
            return "statictext!";
        case ControlKind::Tab:
            return "tab!";
        case ControlKind::TreeView:
            return "treeview!";
        case ControlKind::UserObject:
            return "userobject!";
        case ControlKind::VProgressBar:
            return "vprogressbar!";
        case ControlKind::VScrollBar:
            return "vscrollbar!";
    }
    return "";
}

void setUrlOpener(std::function<bool(const std::string&)> opener) {
    urlOpener() = std::move(opener);
}

bool openUrl(const std::string& url) {
    const QUrl u(QString::fromStdString(url));
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || !(scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "file")) {
        return false;
    }
    if (!urlOpener()) return openWithDesktopProgram(u);
    return urlOpener()(url);
}

namespace {
std::function<bool(const std::string&, const std::vector<std::string>&)>& programStarter() {
    static std::function<bool(const std::string&, const std::vector<std::string>&)> starter;
    return starter;
}
}  // namespace

void setProgramStarter(std::function<bool(const std::string&, const std::vector<std::string>&)> starter) {
    programStarter() = std::move(starter);
}

bool startProgram(const std::string& program, const std::vector<std::string>& arguments) {
    if (program.empty()) return false;
    if (programStarter()) return programStarter()(program, arguments);
    QStringList args;
    for (const std::string& a : arguments) args << QString::fromStdString(a);
    return QProcess::startDetached(QString::fromStdString(program), args);
}

namespace {

// The control that held the keyboard before the one holding it now, kept as the focus moves between
// controls (not within one, from a data window's canvas into its editor). A control losing the keyboard is
// where it came from already while its losefocus runs, before the toolkit reports the move as done: a script
// that hides the control taking the keyboard there (a pick list closed as its box is left for a click on
// the list) sends the keyboard on from the box, not from the control before it.
Ref<Control>& keyboardCameFrom() {
    static Ref<Control> from;
    static const bool watching = [] {
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget* now) {
            if (!old || !now) return;
            Control* left = Control::controlOf(old);
            if (left && left != Control::controlOf(now)) from = left;
        });
        return true;
    }();
    (void)watching;
    return from;
}

void noteKeyboardLeaving(Control* c) {
    QWidget* now = QApplication::focusWidget();
    if (now && Control::controlOf(now) != c) keyboardCameFrom() = c;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The event bridge: one per control, installed on its widget. It raises the events by name and answers
// the bound user events; it consumes an event only when a script asked for that.
class ControlBridge : public QObject {
  public:
    explicit ControlBridge(Control* c) : QObject(c->widget()), control_(c) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        Control* c = control_;
        if (c->dying_) return false;
        switch (e->type()) {
            case QEvent::FocusIn:
                c->triggerEvent("getfocus");
                break;
            case QEvent::FocusOut:
                noteKeyboardLeaving(c);
                c->focusLost();
                c->triggerEvent("losefocus");
                break;
            case QEvent::KeyPress:
                // A press coming up from a control inside this one was heard there.
                if (!claimKeyPress(watched, e)) break;
                return keyPress(static_cast<QKeyEvent*>(e));
            case QEvent::KeyRelease: {
                auto* k = static_cast<QKeyEvent*>(e);
                return c->raiseBound(EventId::KeyUp, {virtualKey(k->key()), keyFlags(k->modifiers())});
            }
            case QEvent::MouseButtonPress: {
                auto* m = static_cast<QMouseEvent*>(e);
                noteMouseMessage(m);
                Args a{mouseArgs(m), pixelsToUnitsX(m->position().toPoint().x()),
                       pixelsToUnitsY(m->position().toPoint().y())};
                if (m->button() == Qt::RightButton) {
                    c->triggerEvent("rbuttondown", a);
                    return c->raiseBound(EventId::RButtonDown, a);
                }
                if (m->button() == Qt::LeftButton) {
                    pressed_ = true;
                    return c->raiseBound(EventId::LButtonDown, a);
                }
                break;
            }
            case QEvent::MouseButtonRelease: {
                auto* m = static_cast<QMouseEvent*>(e);
                noteMouseMessage(m);
                Args a{mouseArgs(m), pixelsToUnitsX(m->position().toPoint().x()),
                       pixelsToUnitsY(m->position().toPoint().y())};
                if (m->button() == Qt::RightButton) {
                    c->triggerEvent("rbuttonup", a);
                    return c->raiseBound(EventId::RButtonUp, a);
                }
                if (m->button() == Qt::LeftButton) {
                    const bool wasPressed = pressed_;
                    pressed_ = false;
                    if (c->raiseBound(EventId::LButtonUp, a)) return true;
                    if (wasPressed && c->clicksOnRelease() &&
                        c->widget()->rect().contains(m->position().toPoint())) {
                        c->click();
                    }
                }
                break;
            }
            case QEvent::MouseButtonDblClick: {
                auto* m = static_cast<QMouseEvent*>(e);
                noteMouseMessage(m);
                Args a{mouseArgs(m), pixelsToUnitsX(m->position().toPoint().x()),
                       pixelsToUnitsY(m->position().toPoint().y())};
                if (c->raiseBound(EventId::LButtonDblClk, a)) return true;
                c->triggerEvent("doubleclicked", a);
                break;
            }
            case QEvent::MouseMove: {
                auto* m = static_cast<QMouseEvent*>(e);
                noteMouseMessage(m);
                return c->raiseBound(EventId::MouseMove,
                                     {mouseArgs(m), pixelsToUnitsX(m->position().toPoint().x()),
                                      pixelsToUnitsY(m->position().toPoint().y())});
            }
            case QEvent::Paint:
                c->raiseBound(EventId::Paint);
                break;
            case QEvent::Resize:
                c->raiseBound(EventId::Size);
                break;
            case QEvent::Move:
                c->raiseBound(EventId::Move);
                break;
            case QEvent::EnabledChange:
                c->raiseBound(EventId::Enable);
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, e);
    }

  private:
    // A key press: the control's bound key events first (a non-zero result swallows the key), an edit's
    // change told on Enter, then the window's part (default and cancel buttons, its "key" event, Enter as
    // Tab); Tab and Shift+Tab then go on along the window's Tab chain, past its last stop to its first.
    bool keyPress(QKeyEvent* k) {
        Control* c = control_;
        const int vk = virtualKey(k->key());
        const int flags = keyFlags(k->modifiers());
        Ref<Control> alive(c);
        if (c->raiseBound(EventId::KeyDown, {vk, flags})) return true;
        if (!alive.isValid()) return true;
        // Enter confirms what the user typed, whether or not the text fills its mask, before the window
        // hears it (a multi-line edit keeps it for a new line).
        if (vk == KeyEnter && !c->ownsEnter()) {
            c->confirmChange();
            if (!alive.isValid()) return true;
        }
        Window* w = c->window();
        if (!w) return false;
        if (w->routeKey(c, vk, flags)) return true;
        if (vk == KeyTab && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && alive.isValid()) {
            w->focusNext(k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier), c);
            return true;
        }
        return false;
    }

    Control* control_;
    bool pressed_ = false;
};

// ---------------------------------------------------------------------------------------------------------

Container::~Container() = default;

Control* Container::control(std::string_view name) const {
    const std::string key = lowerName(name);
    for (Control* c : order_) {
        if (lowerName(c->name()) == key) return c;
    }
    return nullptr;
}

// Places the control on the holder's widget. The first control created must lie on top of later ones, so
// each new widget goes to the bottom of the stacking order; the Qt focus chain follows creation order.
void Container::adopt(std::unique_ptr<Control> control, std::string name, Rect r) {
    Control* c = control.get();
    c->setName(std::move(name));
    c->setParentObject(holder());
    if (QWidget* w = c->widget()) {
        w->setParent(area());
        w->lower();
        if (!order_.empty()) {
            // Keep the creation order as the tab order even across pages and user objects.
            QWidget* prev = order_.back()->widget();
            if (prev && prev->focusPolicy() != Qt::NoFocus && w->focusPolicy() != Qt::NoFocus) {
                QWidget::setTabOrder(prev, w);
            }
        }
        w->setVisible(c->visible_);
    }
    if (auto* line = dynamic_cast<Line*>(c); line && r.width == 0 && r.height == 0) {
        line->setPoints(line->beginX(), line->beginY(), line->endX(), line->endY());
    } else {
        c->setGeometry(r);
    }
    order_.push_back(c);
    owned_.push_back(std::move(control));
    if (explicitTabOrder_) relinkTabOrder();
}

// Chains the focusable widgets of the direct controls in ascending tab order (creation place for those
// never given one). Controls at 0 stay where they are: they have no Tab focus, so Tab passes over them.
// A wrong chain sends the user's Tab to the wrong field in every data-entry window that sets taborder.
// A user object's fields take their place in the holder's chain where the user object's tab order puts
// it, so Tab from its last field goes on to the holder's next control.
std::vector<std::pair<QWidget*, QWidget*>> Container::tabLinks() const {
    struct Place {
        int key;
        QWidget* first;
        QWidget* last;
    };
    std::vector<Place> chain;
    for (size_t i = 0; i < order_.size(); ++i) {
        Control* c = order_[i];
        const int key = c->tabOrder_ >= 0 ? c->tabOrder_ : int(i + 1) * 10;
        QWidget* w = c->widget();
        if (key == 0 || !w) continue;
        // A compound control (a data window) takes the focus through its focus proxy.
        QWidget* taker = w->focusProxy() ? w->focusProxy() : w;
        if (taker->focusPolicy() != Qt::NoFocus) {
            chain.push_back({key, taker, taker});
        } else if (auto* holder = dynamic_cast<const Container*>(c)) {
            const auto inner = holder->tabLinks();
            if (!inner.empty()) chain.push_back({key, inner.front().first, inner.back().second});
        }
    }
    std::stable_sort(chain.begin(), chain.end(),
                     [](const Place& a, const Place& b) { return a.key < b.key; });
    std::vector<std::pair<QWidget*, QWidget*>> links;
    for (const Place& p : chain) links.emplace_back(p.first, p.last);
    return links;
}

void Container::relinkTabOrder() {
    const auto links = tabLinks();
    for (size_t i = 1; i < links.size(); ++i) QWidget::setTabOrder(links[i - 1].second, links[i].first);
}

void Container::constructControls() {
    for (Control* c : order_) {
        c->triggerEvent("constructor");
        if (auto* holder = dynamic_cast<Container*>(c)) holder->constructControls();
        if (auto* tab = dynamic_cast<Tab*>(c)) tab->constructPages();
    }
}

void Container::destructControls() {
    for (Control* c : order_) {
        if (auto* tab = dynamic_cast<Tab*>(c)) tab->destructPages();
        if (auto* holder = dynamic_cast<Container*>(c)) holder->destructControls();
        c->triggerEvent("destructor");
    }
}

void Container::destroyControls() {
    while (!owned_.empty()) owned_.pop_back();
    order_.clear();
}

// ---------------------------------------------------------------------------------------------------------

Control::Control(std::string className, ControlKind kind) : Object(std::move(className)), kind_(kind) {}

// The widget is deleted here, after the derived classes are gone: what it still reports while it goes
// (the focus leaving it, say) must not run their scripts.
Control::~Control() {
    if (capturedControl() == this) capturedControl() = nullptr;
    dying_ = true;
    delete widget_.data();
}

Window* Control::window() const {
    for (Object* p = parentObject(); p; p = p->parentObject()) {
        if (auto* w = dynamic_cast<Window*>(p)) return w;
    }
    return nullptr;
}

void Control::setWidget(QWidget* w) {
    widget_ = w;
    w->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(this)));
    w->installEventFilter(newControlBridge(this));
    w->setAttribute(Qt::WA_MacShowFocusRect, false);
    keyboardCameFrom();  // watching from the first control on
}

void Control::setGeometry(Rect r) {
    rect_ = r;
    if (widget_) {
        const QWidget* holder = widget_->parentWidget();
        const QPoint origin = holder ? holder->property(kControlOriginProperty).toPoint() : QPoint();
        widget_->setGeometry(unitsToPixelsX(r.x) - origin.x(), unitsToPixelsY(r.y) - origin.y(),
                             unitsToPixelsX(r.width), pixelHeight(r.height));
    }
}

int Control::pixelHeight(int units) const {
    return unitsToPixelsY(units);
}

void Control::setVisible(bool v) {
    visible_ = v;
    if (!widget_ || !widget_->parentWidget()) return;
    if (!v) passKeyboardOn();
    widget_->setVisible(v);
}

// A script hiding the control that holds the keyboard (a pick list closing on the pick) sends the keyboard
// on once the script is done: where the script put it, or else on as Tab goes from the control the keyboard
// came from (the box that opened the list), so that box's getfocus does not run again and open the list
// once more. The toolkit's own move would go at once to the next widget of its chain, the box itself for a
// list placed before it, in the middle of the script.
void Control::passKeyboardOn() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !(focus == widget_ || widget_->isAncestorOf(focus))) return;
    Window* w = window();
    if (!w) return;
    const Ref<Control> cameFrom = keyboardCameFrom();
    focus->clearFocus();
    QTimer::singleShot(0, qApp, [win = Ref<Window>(w), hidden = Ref<Control>(this), cameFrom] {
        if (!win || !hidden || !win->isOpen()) return;
        if (QApplication::focusWidget()) return;  // the script chose
        Control* from = cameFrom && cameFrom->window() == win.get() ? cameFrom.get() : hidden.get();
        win->focusNext(false, from);
    });
}

bool Control::enabled() const {
    return widget_ ? widget_->isEnabled() : true;
}

void Control::setEnabled(bool e) {
    if (widget_) widget_->setEnabled(e);
}

void Control::setTextColor(long color) {
    textColor_ = color;
    applyColors();
}

void Control::setBackColor(long color) {
    backColor_ = color;
    applyColors();
}

void Control::applyColors() {
    if (!widget_) return;
    QPalette p = widget_->palette();
    const QColor fg = colorFromLong(textColor_);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(role, fg);
    if (backColor_ != -1) {
        const QColor bg = colorFromLong(backColor_);
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) p.setColor(role, bg);
        widget_->setAutoFillBackground(bg.alpha() != 0);
    }
    widget_->setPalette(p);
}

void Control::setFont(std::string_view face, int height, int weight, bool italic, bool underline) {
    if (widget_) widget_->setFont(makeFont(face, height, weight, italic, underline));
}

// The keyboard a script moves into a field finds its text selected, so that what the clerk types next
// replaces it (a click or the arrows place the caret instead), its start in view.
void Control::setFocus() {
    if (!widget_) return;
    widget_->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(widget_)) controls_detail::selectWholeFromStart(line);
}

int Control::tabOrder() const {
    if (tabOrder_ >= 0) return tabOrder_;
    if (auto* holder = dynamic_cast<Container*>(parentObject())) {
        const auto& list = holder->order_;
        const auto it = std::find(list.begin(), list.end(), this);
        if (it != list.end()) return int(it - list.begin() + 1) * 10;
    }
    return 0;
}

// Sets the tab order: 0 strips Tab focus from the widget (and its focus proxy, which takes the focus for
// compound controls), another value gives back what was stripped; the holder then re-links its chain.
// A click still gives the focus. The proxy's policy is read first: setting the widget's passes on to its
// proxy, and a data window's frame, which takes no focus itself, would leave its page unclickable.
void Control::setTabOrder(int order) {
    if (order < 0) order = 0;
    QWidget* w = widget_;
    QWidget* proxy = w ? w->focusProxy() : nullptr;
    const bool wasOut = tabOrder_ == 0;
    if (order == 0 && !wasOut && w) {
        tabPolicy_ = w->focusPolicy();
        if (proxy) proxyTabPolicy_ = proxy->focusPolicy();
        w->setFocusPolicy(Qt::FocusPolicy(tabPolicy_ & ~Qt::TabFocus));
        if (proxy) proxy->setFocusPolicy(Qt::FocusPolicy(proxyTabPolicy_ & ~Qt::TabFocus));
    } else if (order != 0 && wasOut && w) {
        w->setFocusPolicy(tabPolicy_);
        if (proxy) proxy->setFocusPolicy(proxyTabPolicy_);
    }
    tabOrder_ = order;
    if (auto* holder = dynamic_cast<Container*>(parentObject())) {
        holder->explicitTabOrder_ = true;
        holder->relinkTabOrder();
    }
}

bool Control::hasFocus() const {
    QWidget* f = QApplication::focusWidget();
    return widget_ && f && (f == widget_ || widget_->isAncestorOf(f));
}

void Control::bringToTop() {
    if (widget_) widget_->raise();
}

void Control::setRedraw(bool on) {
    if (!widget_) return;
    widget_->setUpdatesEnabled(on);
    if (on) widget_->update();
}

int Control::pointerX() const {
    return widget_ ? pixelsToUnitsX(widget_->mapFromGlobal(QCursor::pos()).x()) : 0;
}
int Control::pointerY() const {
    return widget_ ? pixelsToUnitsY(widget_->mapFromGlobal(QCursor::pos()).y()) : 0;
}

void Control::setCapture() {
    if (!widget_) return;
    capturedControl() = this;
    widget_->grabMouse();
}

void Control::releaseCapture() {
    if (capturedControl() != this) return;
    capturedControl() = nullptr;
    if (widget_) widget_->releaseMouse();
}

Control* Control::capture() {
    return capturedControl();
}

// The pointer's moves over the text area of a scroll area (a multi-line edit), which the area handles past
// the filters set on itself: raised as the control's, at the place they have on the control.
class PointerInTextArea : public QObject {
  public:
    PointerInTextArea(Control* c, QWidget* area) : QObject(area), control_(c) {}

    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::MouseMove || control_->dying_) return false;
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint at = control_->widget()->mapFromGlobal(m->globalPosition()).toPoint();
        return control_->raiseBound(EventId::MouseMove,
                                    {mouseArgs(m), pixelsToUnitsX(at.x()), pixelsToUnitsY(at.y())});
    }

  private:
    Control* control_;
};

// A control with a bound mouse move hears every move of the pointer over it, a button held or not, as the
// platform reports them; the widget only passes on moves without a button while it tracks the mouse.
void Control::bindEvent(std::string_view event, EventId id) {
    bound_.emplace_back(id, lowerName(event));
    if (id != EventId::MouseMove || !widget_) return;
    widget_->setMouseTracking(true);
    if (auto* scroll = qobject_cast<QAbstractScrollArea*>(widget_.data())) {
        QWidget* area = scroll->viewport();
        area->setMouseTracking(true);
        area->installEventFilter(new PointerInTextArea(this, area));
    }
}

bool Control::raiseBound(EventId id, Args args) {
    bool consumed = false;
    Ref<Control> alive(this);
    for (size_t i = 0; i < bound_.size() && alive.isValid(); ++i) {
        if (bound_[i].first != id) continue;
        const std::string name = bound_[i].second;
        const Value r = triggerEvent(name, args);
        if (!r.isNull() && r.toInt64() != 0) consumed = true;
    }
    return consumed;
}

QObject* newControlBridge(Control* control) {
    return new ControlBridge(control);
}

}  // namespace vt
