// The control kinds and the event bridge that turns Qt's focus, mouse and key events into the controls'
// events by name.
#include "window/controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateTimeEdit>
#include <QDesktopServices>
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
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>

#include "window/graphics.h"
#include "window/keyboard.h"
#include "window/window_object.h"

namespace vt {

namespace {

QString q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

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
    if (!urlOpener()) return QDesktopServices::openUrl(u);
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

// ---------------------------------------------------------------------------------------------------------
// The event bridge: one per control, installed on its widget. It raises the events by name and answers
// the bound user events; it consumes an event only when a script asked for that.
class ControlBridge : public QObject {
  public:
    explicit ControlBridge(Control* c) : QObject(c->widget()), control_(c) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        Control* c = control_;
        switch (e->type()) {
            case QEvent::FocusIn:
                c->triggerEvent("getfocus");
                break;
            case QEvent::FocusOut:
                c->focusLost();
                c->triggerEvent("losefocus");
                break;
            case QEvent::KeyPress:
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
    // A key press: the control's bound key events first (a non-zero result swallows the key), then the
    // window's part (default and cancel buttons, its "key" event, Enter as Tab).
    bool keyPress(QKeyEvent* k) {
        Control* c = control_;
        const int vk = virtualKey(k->key());
        const int flags = keyFlags(k->modifiers());
        Ref<Control> alive(c);
        if (c->raiseBound(EventId::KeyDown, {vk, flags})) return true;
        if (!alive.isValid()) return true;
        Window* w = c->window();
        return w && w->routeKey(c, vk, flags);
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
void Container::relinkTabOrder() {
    std::vector<std::pair<int, QWidget*>> chain;
    for (size_t i = 0; i < order_.size(); ++i) {
        Control* c = order_[i];
        const int key = c->tabOrder_ >= 0 ? c->tabOrder_ : int(i + 1) * 10;
        QWidget* w = c->widget();
        if (key == 0 || !w || w->focusPolicy() == Qt::NoFocus) continue;
        chain.emplace_back(key, w);
    }
    std::stable_sort(chain.begin(), chain.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1].second, chain[i].second);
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

Control::~Control() {
    if (capturedControl() == this) capturedControl() = nullptr;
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
    w->installEventFilter(new ControlBridge(this));
    w->setAttribute(Qt::WA_MacShowFocusRect, false);
}

void Control::setGeometry(Rect r) {
    rect_ = r;
    if (widget_) {
        widget_->setGeometry(unitsToPixelsX(r.x), unitsToPixelsY(r.y), unitsToPixelsX(r.width),
                             pixelHeight(r.height));
    }
}

int Control::pixelHeight(int units) const {
    return unitsToPixelsY(units);
}

void Control::setVisible(bool v) {
    visible_ = v;
    if (widget_ && widget_->parentWidget()) widget_->setVisible(v);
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

void Control::setFocus() {
    if (widget_) widget_->setFocus(Qt::OtherFocusReason);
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
void Control::setTabOrder(int order) {
    if (order < 0) order = 0;
    QWidget* w = widget_;
    QWidget* proxy = w ? w->focusProxy() : nullptr;
    const bool wasOut = tabOrder_ == 0;
    if (order == 0 && !wasOut && w) {
        tabPolicy_ = w->focusPolicy();
        w->setFocusPolicy(Qt::FocusPolicy(tabPolicy_ & ~Qt::TabFocus));
        if (proxy) {
            proxyTabPolicy_ = proxy->focusPolicy();
            proxy->setFocusPolicy(Qt::FocusPolicy(proxyTabPolicy_ & ~Qt::TabFocus));
        }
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

void Control::bindEvent(std::string_view event, EventId id) {
    bound_.emplace_back(id, lowerName(event));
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

// ---------------------------------------------------------------------------------------------------------

StaticText::StaticText() : StaticText("statictext", ControlKind::StaticText) {}

StaticText::StaticText(std::string className, ControlKind kind) : Control(std::move(className), kind) {
    label_ = new QLabel;
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidget(label_);
}

std::string StaticText::text() const {
    return label_->text().toStdString();
}
void StaticText::setText(std::string_view t) {
    label_->setText(q(t));
}

void StaticText::setBorder(Border b) {
    switch (b) {
        case Border::None:
            label_->setFrameStyle(QFrame::NoFrame);
            break;
        case Border::Box:
            label_->setFrameStyle(QFrame::Box | QFrame::Plain);
            break;
        case Border::ShadowBox:
            label_->setFrameStyle(QFrame::Box | QFrame::Raised);
            break;
        case Border::Lowered:
            label_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            break;
        case Border::Raised:
            label_->setFrameStyle(QFrame::Panel | QFrame::Raised);
            break;
    }
}

void StaticText::setAlignment(Align a) {
    const Qt::Alignment h =
        a == Align::Left ? Qt::AlignLeft : (a == Align::Center ? Qt::AlignHCenter : Qt::AlignRight);
    label_->setAlignment(h | Qt::AlignTop);
}

StaticHyperLink::StaticHyperLink() : StaticText("statichyperlink", ControlKind::StaticHyperLink) {
    QFont f = label_->font();
    f.setUnderline(true);
    label_->setFont(f);
    label_->setCursor(Qt::PointingHandCursor);
    setTextColor(RGB(0, 0, 255));
}

void StaticHyperLink::click() {
    Ref<Control> alive(this);
    const Value r = triggerEvent("clicked");
    if (alive.isValid() && r.toInt64() != 1 && !url_.empty()) openUrl(url_);
}

// ---------------------------------------------------------------------------------------------------------

CommandButton::CommandButton() : CommandButton("commandbutton", ControlKind::CommandButton) {}

CommandButton::CommandButton(std::string className, ControlKind kind) : Control(std::move(className), kind) {
    button_ = new QPushButton;
    button_->setAutoDefault(false);
    setWidget(button_);
    QObject::connect(button_, &QPushButton::clicked, button_, [this] { triggerEvent("clicked"); });
}

std::string CommandButton::text() const {
    return button_->text().toStdString();
}
void CommandButton::setText(std::string_view t) {
    button_->setText(q(t));
}

void CommandButton::setDefault(bool d) {
    default_ = d;
    button_->setDefault(d);
}

// A click from the program (default/cancel keys, scripts) runs "clicked" only when the button can be
// clicked, as the platform's button does.
void CommandButton::click() {
    if (button_->isEnabled() && button_->isVisible()) button_->click();
}

PictureButton::PictureButton() : CommandButton("picturebutton", ControlKind::PictureButton) {}

void PictureButton::setPictureName(std::string name) {
    picture_ = std::move(name);
    updateIcon();
}

void PictureButton::setDisabledName(std::string name) {
    disabled_ = std::move(name);
    updateIcon();
}

void PictureButton::updateIcon() {
    QIcon icon = iconFromName(picture_);
    if (!disabled_.empty()) {
        const QIcon off = iconFromName(disabled_);
        for (const QSize& s : off.availableSizes()) icon.addPixmap(off.pixmap(s), QIcon::Disabled);
    }
    button_->setIcon(icon);
}

// ---------------------------------------------------------------------------------------------------------

Picture::Picture() : Picture("picture", ControlKind::Picture) {}

Picture::Picture(std::string className, ControlKind kind) : Control(std::move(className), kind) {
    label_ = new QLabel;
    label_->setScaledContents(true);
    setWidget(label_);
}

bool Picture::setPictureName(std::string name) {
    name_ = std::move(name);
    const QPixmap p = pixmapFromName(name_);
    label_->setPixmap(p);
    if (original_ && !p.isNull()) resize(pixelsToUnitsX(p.width()), pixelsToUnitsY(p.height()));
    return !p.isNull();
}

bool Picture::setPicture(const Blob& bytes) {
    QPixmap p;
    if (!p.loadFromData(bytes.data(), static_cast<uint>(bytes.size()))) {
        label_->clear();
        return false;
    }
    label_->setPixmap(p);
    if (original_) resize(pixelsToUnitsX(p.width()), pixelsToUnitsY(p.height()));
    return true;
}

void Picture::setOriginalSize(bool original) {
    original_ = original;
    label_->setScaledContents(!original);
    const QPixmap p = label_->pixmap();
    if (original && !p.isNull()) resize(pixelsToUnitsX(p.width()), pixelsToUnitsY(p.height()));
}

PictureHyperLink::PictureHyperLink() : Picture("picturehyperlink", ControlKind::PictureHyperLink) {
    label_->setCursor(Qt::PointingHandCursor);
}

void PictureHyperLink::click() {
    Ref<Control> alive(this);
    const Value r = triggerEvent("clicked");
    if (alive.isValid() && r.toInt64() != 1 && !url_.empty()) openUrl(url_);
}

// ---------------------------------------------------------------------------------------------------------

SingleLineEdit::SingleLineEdit() : Control("singlelineedit", ControlKind::SingleLineEdit) {
    edit_ = new QLineEdit;
    setWidget(edit_);
    QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this] { dirty_ = true; });
    QObject::connect(edit_, &QLineEdit::textChanged, edit_, [this] { raiseBound(EventId::EnChange); });
    QObject::connect(edit_, &QLineEdit::returnPressed, edit_, [this] { fireModified(); });
}

std::string SingleLineEdit::text() const {
    return edit_->text().toStdString();
}

void SingleLineEdit::setText(std::string_view t) {
    edit_->setText(q(t));
    dirty_ = false;
}

void SingleLineEdit::setLimit(int characters) {
    edit_->setMaxLength(characters > 0 ? characters : 32767);
}
void SingleLineEdit::setPassword(bool p) {
    edit_->setEchoMode(p ? QLineEdit::Password : QLineEdit::Normal);
}
void SingleLineEdit::setDisplayOnly(bool d) {
    edit_->setReadOnly(d);
}

int SingleLineEdit::selectText(int start, int length) {
    const int len = static_cast<int>(edit_->text().size());
    if (start < 1 || start > len + 1) return 0;
    const int n = std::clamp(length, 0, len - (start - 1));
    edit_->setSelection(start - 1, n);
    return n;
}

std::string SingleLineEdit::selectedText() const {
    return edit_->selectedText().toStdString();
}

void SingleLineEdit::focusLost() {
    fireModified();
}

void SingleLineEdit::fireModified() {
    if (!dirty_) return;
    dirty_ = false;
    triggerEvent("modified");
}

// ---------------------------------------------------------------------------------------------------------

MultiLineEdit::MultiLineEdit() : Control("multilineedit", ControlKind::MultiLineEdit) {
    edit_ = new QPlainTextEdit;
    edit_->setTabChangesFocus(true);
    setWidget(edit_);
    QObject::connect(edit_, &QPlainTextEdit::textChanged, edit_, [this] {
        if (limit_ > 0 && edit_->toPlainText().size() > limit_) {
            QString t = edit_->toPlainText().left(limit_);
            QSignalBlocker block(edit_);
            edit_->setPlainText(t);
            edit_->moveCursor(QTextCursor::End);
        }
        if (edit_->hasFocus()) dirty_ = true;
        raiseBound(EventId::EnChange);
    });
}

std::string MultiLineEdit::text() const {
    return edit_->toPlainText().toStdString();
}

void MultiLineEdit::setText(std::string_view t) {
    edit_->setPlainText(q(t));
    dirty_ = false;
}

void MultiLineEdit::setLimit(int characters) {
    limit_ = characters;
}
void MultiLineEdit::setDisplayOnly(bool d) {
    edit_->setReadOnly(d);
}

void MultiLineEdit::focusLost() {
    if (!dirty_) return;
    dirty_ = false;
    triggerEvent("modified");
}

// ---------------------------------------------------------------------------------------------------------

EditMask::EditMask() : Control("editmask", ControlKind::EditMask) {
    auto* host = new QWidget;
    stack_ = new QStackedLayout(host);
    stack_->setContentsMargins(0, 0, 0, 0);
    line_ = new QLineEdit;
    spin_ = new QSpinBox;
    date_ = new QDateTimeEdit;
    stack_->addWidget(line_);
    stack_->addWidget(spin_);
    stack_->addWidget(date_);
    host->setFocusPolicy(Qt::StrongFocus);
    setWidget(host);
    // The editors report to the control; focus moves to the editor shown.
    for (QWidget* e :
         {static_cast<QWidget*>(line_), static_cast<QWidget*>(spin_), static_cast<QWidget*>(date_)}) {
        e->installEventFilter(new ControlBridge(this));
    }
    host->setFocusProxy(line_);
    QObject::connect(line_, &QLineEdit::textEdited, line_, [this] { dirty_ = true; });
    QObject::connect(line_, &QLineEdit::returnPressed, line_, [this] { fireModified(); });
    QObject::connect(spin_, &QSpinBox::valueChanged, spin_, [this] {
        if (spin_->hasFocus()) dirty_ = true;
    });
    QObject::connect(date_, &QDateTimeEdit::dateTimeChanged, date_, [this] {
        if (date_->hasFocus()) dirty_ = true;
    });
}

QWidget* EditMask::editor() const {
    return stack_->currentWidget();
}

void EditMask::setMask(MaskType type, std::string mask, bool spin, std::string range) {
    type_ = type;
    switch (type) {
        case MaskType::Date:
        case MaskType::Time:
        case MaskType::DateTime: {
            QString f = q(mask);
            f.replace("yyyy", "yyyy").replace("YYYY", "yyyy").replace("DD", "dd").replace("MM", "MM");
            // The mask's "mm" is the month in a date part and the minute after "hh".
            const int h = static_cast<int>(f.indexOf("hh"));
            QString datePart = h >= 0 ? f.left(h) : f;
            QString timePart = h >= 0 ? f.mid(h) : QString();
            datePart.replace("mm", "MM");
            f = datePart + timePart;
            date_->setDisplayFormat(f);
            stack_->setCurrentWidget(date_);
            break;
        }
        case MaskType::Number:
            if (spin) {
                const QString r = q(range);
                const int tilde = static_cast<int>(r.indexOf('~'));
                const QString lo = tilde >= 0 ? r.left(tilde) : QString();
                const QString hi = tilde >= 0 ? r.mid(tilde + 1) : QString();
                const int digits = static_cast<int>(std::count(mask.begin(), mask.end(), '#')) +
                                   static_cast<int>(std::count(mask.begin(), mask.end(), '0'));
                int maxDigits = 1;
                for (int i = 0; i < std::min(digits, 9); ++i) maxDigits *= 10;
                spin_->setRange(lo.isEmpty() ? 0 : lo.toInt(), hi.isEmpty() ? maxDigits - 1 : hi.toInt());
                stack_->setCurrentWidget(spin_);
                break;
            }
            [[fallthrough]];
        case MaskType::String: {
            // "#" digit, "a" letter or digit, "!" upper-case character, "x" any; others literal.
            QString m;
            for (QChar ch : q(mask)) {
                switch (ch.unicode()) {
                    case '#':
                        m += type == MaskType::Number ? '0' : '9';
                        break;
                    case 'a':
                        m += 'N';
                        break;
                    case '!':
                        m += ">X<";
                        break;
                    case 'x':
                        m += 'X';
                        break;
                    case ',':
                    case '.':
                        if (type == MaskType::Number) {
                            m += ch;
                            break;
                        }
                        [[fallthrough]];
                    default:
                        if (QString("AaNnXx90Dd#HhBb><!;[]{}\\").contains(ch)) m += '\\';
                        m += ch;
                }
            }
            line_->setInputMask(m);
            stack_->setCurrentWidget(line_);
            break;
        }
    }
    widget()->setFocusProxy(editor());
}

std::string EditMask::text() const {
    if (editor() == spin_) return std::to_string(spin_->value());
    if (editor() == date_) return date_->text().toStdString();
    return line_->text().toStdString();
}

void EditMask::setText(std::string_view t) {
    if (editor() == spin_) {
        spin_->setValue(q(t).trimmed().toInt());
    } else if (editor() == date_) {
        const QDateTime dt = QDateTime::fromString(q(t), date_->displayFormat());
        if (dt.isValid()) {
            date_->setDateTime(dt);
        } else if (const QTime tm = QTime::fromString(q(t), date_->displayFormat()); tm.isValid()) {
            date_->setTime(tm);
        } else if (const QDate d = QDate::fromString(q(t), date_->displayFormat()); d.isValid()) {
            date_->setDate(d);
        }
    } else {
        line_->setText(q(t));
    }
    dirty_ = false;
}

void EditMask::focusLost() {
    fireModified();
}

void EditMask::fireModified() {
    if (!dirty_) return;
    dirty_ = false;
    triggerEvent("modified");
}

// ---------------------------------------------------------------------------------------------------------

DropDownListBox::DropDownListBox() : ListControl("dropdownlistbox", ControlKind::DropDownListBox) {
    combo_ = new QComboBox;
    combo_->setInsertPolicy(QComboBox::NoInsert);
    setWidget(combo_);
    QObject::connect(combo_, &QComboBox::activated, combo_,
                     [this](int index) { triggerEvent("selectionchanged", {index + 1}); });
}

std::string DropDownListBox::text() const {
    return combo_->currentText().toStdString();
}

void DropDownListBox::setText(std::string_view t) {
    if (combo_->isEditable()) {
        combo_->setEditText(q(t));
    } else {
        combo_->setCurrentIndex(combo_->findText(q(t)));
    }
    dirty_ = false;
}

void DropDownListBox::setAllowEdit(bool e) {
    combo_->setEditable(e);
    if (e && combo_->lineEdit()) {
        combo_->lineEdit()->installEventFilter(new ControlBridge(this));
        QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited, combo_, [this] { dirty_ = true; });
    }
}

void DropDownListBox::setLimit(int characters) {
    if (combo_->lineEdit()) combo_->lineEdit()->setMaxLength(characters > 0 ? characters : 32767);
}

void DropDownListBox::setSorted(bool s) {
    sorted_ = s;
    if (s) combo_->model()->sort(0);
}

int DropDownListBox::addItem(std::string_view item) {
    if (sorted_) {
        int i = 0;
        while (i < combo_->count() && combo_->itemText(i).compare(q(item), Qt::CaseInsensitive) <= 0) ++i;
        combo_->insertItem(i, q(item));
        return i + 1;
    }
    combo_->addItem(q(item));
    return combo_->count();
}

int DropDownListBox::insertItem(std::string_view item, int index) {
    if (index < 1) return -1;
    const int i = std::min(index - 1, combo_->count());
    combo_->insertItem(i, q(item));
    return i + 1;
}

int DropDownListBox::deleteItem(int index) {
    if (index < 1 || index > combo_->count()) return -1;
    combo_->removeItem(index - 1);
    return combo_->count();
}

int DropDownListBox::selectItem(int index) {
    if (index == 0) {
        combo_->setCurrentIndex(-1);
        return 0;
    }
    if (index < 0 || index > combo_->count()) return -1;
    combo_->setCurrentIndex(index - 1);
    return index;
}

int DropDownListBox::selectItem(std::string_view item, int startAfter) {
    for (int i = std::max(startAfter, 0); i < combo_->count(); ++i) {
        if (combo_->itemText(i).startsWith(q(item), Qt::CaseInsensitive)) {
            combo_->setCurrentIndex(i);
            return i + 1;
        }
    }
    return 0;
}

int DropDownListBox::totalItems() const {
    return combo_->count();
}

std::string DropDownListBox::itemText(int index) const {
    if (index < 1 || index > combo_->count()) return {};
    return combo_->itemText(index - 1).toStdString();
}

int DropDownListBox::selectedIndex() const {
    return combo_->currentIndex() + 1;
}

void DropDownListBox::reset() {
    combo_->clear();
}

// The height in layout units covers the dropped-down list; the closed box is one line high.
int DropDownListBox::pixelHeight(int units) const {
    return std::min(unitsToPixelsY(units), combo_->sizeHint().height());
}

void DropDownListBox::focusLost() {
    if (!dirty_) return;
    dirty_ = false;
    triggerEvent("modified");
}

// ---------------------------------------------------------------------------------------------------------

ListBox::ListBox() : ListControl("listbox", ControlKind::ListBox) {
    list_ = new QListWidget;
    setWidget(list_);
    QObject::connect(list_, &QListWidget::currentRowChanged, list_, [this](int row) {
        if (!scripting_ && row >= 0) triggerEvent("selectionchanged", {row + 1});
    });
}

std::string ListBox::text() const {
    return list_->currentItem() ? list_->currentItem()->text().toStdString() : "";
}

void ListBox::setMultiSelect(bool m) {
    list_->setSelectionMode(m ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

void ListBox::setSorted(bool s) {
    sorted_ = s;
    list_->setSortingEnabled(s);
}

int ListBox::addItem(std::string_view item) {
    ++scripting_;
    list_->addItem(q(item));
    --scripting_;
    if (sorted_) {
        auto found = list_->findItems(q(item), Qt::MatchExactly);
        return found.isEmpty() ? list_->count() : list_->row(found.back()) + 1;
    }
    return list_->count();
}

int ListBox::insertItem(std::string_view item, int index) {
    if (index < 1) return -1;
    ++scripting_;
    const int i = std::min(index - 1, list_->count());
    list_->insertItem(i, q(item));
    --scripting_;
    return i + 1;
}

int ListBox::deleteItem(int index) {
    if (index < 1 || index > list_->count()) return -1;
    ++scripting_;
    delete list_->takeItem(index - 1);
    --scripting_;
    return list_->count();
}

int ListBox::selectItem(int index) {
    if (index < 0 || index > list_->count()) return -1;
    ++scripting_;
    if (index == 0) {
        list_->clearSelection();
        list_->setCurrentRow(-1);
    } else {
        list_->setCurrentRow(index - 1);
    }
    --scripting_;
    return index;
}

int ListBox::selectItem(std::string_view item, int startAfter) {
    for (int i = std::max(startAfter, 0); i < list_->count(); ++i) {
        if (list_->item(i)->text().startsWith(q(item), Qt::CaseInsensitive)) return selectItem(i + 1);
    }
    return 0;
}

int ListBox::totalItems() const {
    return list_->count();
}

std::string ListBox::itemText(int index) const {
    if (index < 1 || index > list_->count()) return {};
    return list_->item(index - 1)->text().toStdString();
}

int ListBox::selectedIndex() const {
    for (int i = 0; i < list_->count(); ++i) {
        if (list_->item(i)->isSelected()) return i + 1;
    }
    return 0;
}

bool ListBox::isSelected(int index) const {
    return index >= 1 && index <= list_->count() && list_->item(index - 1)->isSelected();
}

void ListBox::setState(int index, bool selected) {
    if (index < 1 || index > list_->count()) return;
    ++scripting_;
    list_->item(index - 1)->setSelected(selected);
    --scripting_;
}

void ListBox::reset() {
    ++scripting_;
    list_->clear();
    --scripting_;
}

// ---------------------------------------------------------------------------------------------------------

CheckBox::CheckBox() : Control("checkbox", ControlKind::CheckBox) {
    box_ = new QCheckBox;
    setWidget(box_);
    QObject::connect(box_, &QCheckBox::clicked, box_, [this] { triggerEvent("clicked"); });
}

std::string CheckBox::text() const {
    return box_->text().toStdString();
}
void CheckBox::setText(std::string_view t) {
    box_->setText(q(t));
}
bool CheckBox::checked() const {
    return box_->isChecked();
}
void CheckBox::setChecked(bool c) {
    box_->setChecked(c);
}
void CheckBox::click() {
    if (box_->isEnabled()) box_->click();
}

RadioButton::RadioButton() : Control("radiobutton", ControlKind::RadioButton) {
    radio_ = new QRadioButton;
    setWidget(radio_);
    QObject::connect(radio_, &QRadioButton::clicked, radio_, [this] { triggerEvent("clicked"); });
}

std::string RadioButton::text() const {
    return radio_->text().toStdString();
}
void RadioButton::setText(std::string_view t) {
    radio_->setText(q(t));
}
bool RadioButton::checked() const {
    return radio_->isChecked();
}
void RadioButton::setChecked(bool c) {
    radio_->setChecked(c);
}
void RadioButton::click() {
    if (radio_->isEnabled()) radio_->click();
}

GroupBox::GroupBox() : Control("groupbox", ControlKind::GroupBox) {
    box_ = new QGroupBox;
    // The frame is drawn around other controls: it must not take their clicks.
    box_->setAttribute(Qt::WA_TransparentForMouseEvents);
    box_->setFocusPolicy(Qt::NoFocus);
    setWidget(box_);
}

std::string GroupBox::text() const {
    return box_->title().toStdString();
}
void GroupBox::setText(std::string_view t) {
    box_->setTitle(q(t));
}

// ---------------------------------------------------------------------------------------------------------

namespace {

class ShapeWidget : public QWidget {
  public:
    explicit ShapeWidget(Shape* s) : shape_(s) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Rectangles and straight lines stay crisp: smoothing would spread a one-pixel rule over two rows.
        bool smooth = shape_->typeOf() != ControlKind::Rectangle;
        if (shape_->typeOf() == ControlKind::Line) {
            auto* line = static_cast<Line*>(shape_);
            smooth = line->beginX() != line->endX() && line->beginY() != line->endY();
        }
        p.setRenderHint(QPainter::Antialiasing, smooth);
        const int pen = std::max(1, unitsToPixelsX(shape_->lineThickness()));
        p.setPen(QPen(colorFromLong(shape_->lineColor()), pen));
        const QColor fill = colorFromLong(shape_->fillColor());
        p.setBrush(fill.alpha() ? QBrush(fill) : Qt::NoBrush);
        const QRectF r = QRectF(rect()).adjusted(pen / 2.0, pen / 2.0, -pen / 2.0 - 0.5, -pen / 2.0 - 0.5);
        switch (shape_->typeOf()) {
            case ControlKind::Oval:
                p.drawEllipse(r);
                break;
            case ControlKind::RoundRectangle:
                p.drawRoundedRect(r, 8, 8);
                break;
            case ControlKind::Line: {
                auto* line = static_cast<Line*>(shape_);
                const QPoint origin(unitsToPixelsX(line->x()), unitsToPixelsY(line->y()));
                p.drawLine(QPoint(unitsToPixelsX(line->beginX()), unitsToPixelsY(line->beginY())) - origin,
                           QPoint(unitsToPixelsX(line->endX()), unitsToPixelsY(line->endY())) - origin);
                break;
            }
            default:
                p.drawRect(r);
                break;
        }
    }

  private:
    Shape* shape_;
};

}  // namespace

Shape::Shape(std::string className, ControlKind kind) : Control(std::move(className), kind) {
    setWidget(new ShapeWidget(this));
}

void Shape::setLineColor(long c) {
    lineColor_ = c;
    if (widget()) widget()->update();
}
void Shape::setFillColor(long c) {
    fillColor_ = c;
    if (widget()) widget()->update();
}
void Shape::setLineThickness(int units) {
    thickness_ = units;
    if (widget()) widget()->update();
}

Line::Line() : Shape("line", ControlKind::Line) {}

// The widget covers the line's bounding box plus its thickness.
void Line::setPoints(int beginX, int beginY, int endX, int endY) {
    bx_ = beginX;
    by_ = beginY;
    ex_ = endX;
    ey_ = endY;
    const int pad = std::max(lineThickness(), 8);
    setGeometry({std::min(bx_, ex_) - pad / 2, std::min(by_, ey_) - pad / 2, std::abs(ex_ - bx_) + pad,
                 std::abs(ey_ - by_) + pad});
}

// ---------------------------------------------------------------------------------------------------------

ProgressBar::ProgressBar(bool vertical)
    : Control(vertical ? "vprogressbar" : "hprogressbar",
              vertical ? ControlKind::VProgressBar : ControlKind::HProgressBar) {
    bar_ = new QProgressBar;
    bar_->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    setWidget(bar_);
}

void ProgressBar::setRange(int minPosition, int maxPosition) {
    bar_->setRange(minPosition, maxPosition);
}
int ProgressBar::minPosition() const {
    return bar_->minimum();
}
int ProgressBar::maxPosition() const {
    return bar_->maximum();
}
int ProgressBar::position() const {
    return bar_->value();
}
void ProgressBar::setPosition(int p) {
    bar_->setValue(std::clamp(p, bar_->minimum(), bar_->maximum()));
}
int ProgressBar::stepIt() {
    setPosition(bar_->value() + step_);
    return bar_->value();
}

ScrollBar::ScrollBar(bool vertical)
    : Control(vertical ? "vscrollbar" : "hscrollbar",
              vertical ? ControlKind::VScrollBar : ControlKind::HScrollBar) {
    bar_ = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal);
    setWidget(bar_);
    QObject::connect(bar_, &QScrollBar::actionTriggered, bar_, [this](int action) {
        switch (action) {
            case QAbstractSlider::SliderSingleStepAdd:
                triggerEvent("linedown");
                break;
            case QAbstractSlider::SliderSingleStepSub:
                triggerEvent("lineup");
                break;
            case QAbstractSlider::SliderPageStepAdd:
                triggerEvent("pagedown");
                break;
            case QAbstractSlider::SliderPageStepSub:
                triggerEvent("pageup");
                break;
            case QAbstractSlider::SliderMove:
                triggerEvent("moved", {bar_->sliderPosition()});
                break;
            default:
                break;
        }
    });
}

void ScrollBar::setRange(int minPosition, int maxPosition) {
    bar_->setRange(minPosition, maxPosition);
}
int ScrollBar::position() const {
    return bar_->value();
}
void ScrollBar::setPosition(int p) {
    bar_->setValue(p);
}

// ---------------------------------------------------------------------------------------------------------

DatePicker::DatePicker() : Control("datepicker", ControlKind::DatePicker) {
    edit_ = new QDateTimeEdit;
    edit_->setCalendarPopup(true);
    edit_->setMinimumDateTime(QDateTime(QDate(1752, 9, 14), QTime(0, 0)));
    edit_->setSpecialValueText("[NONE]");
    setWidget(edit_);
    setFormat(Format::ShortDate);
    edit_->setDateTime(edit_->minimumDateTime());
    QObject::connect(edit_, &QDateTimeEdit::dateTimeChanged, edit_,
                     [this](const QDateTime& dt) { null_ = dt == edit_->minimumDateTime(); });
}

void DatePicker::setFormat(Format f) {
    format_ = f;
    switch (f) {
        case Format::ShortDate:
            edit_->setDisplayFormat("yyyy-MM-dd");
            break;
        case Format::LongDate:
            edit_->setDisplayFormat("yyyy年M月d日");
            break;
        case Format::Time:
            edit_->setDisplayFormat("HH:mm:ss");
            break;
    }
    edit_->setCalendarPopup(f != Format::Time);
}

Value DatePicker::value() const {
    if (null_) return Value::null(format_ == Format::Time ? Type::Time : Type::Date);
    const QDateTime dt = edit_->dateTime();
    if (format_ == Format::Time) {
        return Value(*Time::make(dt.time().hour(), dt.time().minute(), dt.time().second()));
    }
    return Value(*Date::make(dt.date().year(), dt.date().month(), dt.date().day()));
}

void DatePicker::setValue(const Value& v) {
    if (v.isNull()) {
        edit_->setDateTime(edit_->minimumDateTime());
        null_ = true;
        return;
    }
    if (format_ == Format::Time) {
        const Time t = v.toTime();
        edit_->setDateTime(QDateTime(QDate(2000, 1, 1), QTime(t.hour(), t.minute(), t.second())));
    } else {
        const DateTime dt = v.toDateTime();
        edit_->setDateTime(QDateTime(QDate(dt.date().year(), dt.date().month(), dt.date().day()),
                                     QTime(dt.time().hour(), dt.time().minute(), dt.time().second())));
    }
    null_ = false;
}

std::string DatePicker::text() const {
    return null_ ? "[NONE]" : edit_->text().toStdString();
}

// ---------------------------------------------------------------------------------------------------------

UserObject::UserObject() : Control("userobject", ControlKind::UserObject) {
    auto* w = new QWidget;
    w->setFocusPolicy(Qt::NoFocus);
    setWidget(w);
}

QWidget* UserObject::area() const {
    return widget();
}

TabPage::TabPage() : Control("userobject", ControlKind::UserObject) {
    auto* w = new QWidget;
    w->setAutoFillBackground(true);
    setWidget(w);
}

void TabPage::setText(std::string_view t) {
    text_ = std::string(t);
    if (tab_) tab_->updatePage(this);
}

void TabPage::setPictureName(std::string name) {
    picture_ = std::move(name);
    if (tab_) tab_->updatePage(this);
}

QWidget* TabPage::area() const {
    return widget();
}

Tab::Tab() : Control("tab", ControlKind::Tab) {
    tabs_ = new QTabWidget;
    setWidget(tabs_);
    QObject::connect(tabs_, &QTabWidget::currentChanged, tabs_, [this](int index) {
        const int now = index + 1;
        const int old = last_;
        last_ = now;
        if (!scripting_ && now != old) triggerEvent("selectionchanged", {old, now});
    });
}

Tab::~Tab() {
    // Pages are Qt children of the tab widget; let them go first so each deletes its own widget.
    while (!owned_.empty()) owned_.pop_back();
}

void Tab::adoptPage(std::unique_ptr<TabPage> page, std::string name, std::string text) {
    TabPage* p = page.get();
    p->setName(std::move(name));
    p->setParentObject(this);
    p->tab_ = this;
    p->text_ = std::move(text);
    ++scripting_;
    tabs_->addTab(p->widget(), q(p->text_));
    if (last_ == 0) last_ = 1;
    --scripting_;
    order_.push_back(p);
    owned_.push_back(std::move(page));
}

void Tab::updatePage(TabPage* page) {
    const int i = tabs_->indexOf(page->widget());
    if (i < 0) return;
    tabs_->setTabText(i, q(page->text_));
    tabs_->setTabIcon(i, page->picture_.empty() ? QIcon() : iconFromName(page->picture_));
}

int Tab::selectedTab() const {
    return tabs_->currentIndex() + 1;
}

int Tab::selectTab(int index) {
    if (index < 1 || index > tabs_->count()) return -1;
    tabs_->setCurrentIndex(index - 1);
    return index;
}

void Tab::setPageVisible(TabPage* page, bool visible) {
    const int i = tabs_->indexOf(page->widget());
    if (i >= 0) tabs_->setTabVisible(i, visible);
}

void Tab::constructPages() {
    for (TabPage* p : order_) {
        p->triggerEvent("constructor");
        p->constructControls();
    }
}

void Tab::destructPages() {
    for (TabPage* p : order_) {
        p->destructControls();
        p->triggerEvent("destructor");
    }
}

// ---------------------------------------------------------------------------------------------------------

TreeView::TreeView() : Control("treeview", ControlKind::TreeView) {
    tree_ = new QTreeWidget;
    tree_->setHeaderHidden(true);
    setWidget(tree_);
    QObject::connect(tree_, &QTreeWidget::currentItemChanged, tree_,
                     [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                         if (scripting_) return;
                         const long n = handleOf(now), o = handleOf(before);
                         if (triggerEvent("selectionchanging", {o, n}).toInt64() == 1) {
                             ++scripting_;
                             tree_->setCurrentItem(before);
                             --scripting_;
                             return;
                         }
                         triggerEvent("selectionchanged", {o, n});
                     });
    QObject::connect(tree_, &QTreeWidget::itemClicked, tree_,
                     [this](QTreeWidgetItem* item) { triggerEvent("clicked", {handleOf(item)}); });
}

int TreeView::addPicture(std::string_view name) {
    pictures_.emplace_back(name);
    return static_cast<int>(pictures_.size());
}

int TreeView::addStatePicture(std::string_view name) {
    statePictures_.emplace_back(name);
    return static_cast<int>(statePictures_.size());
}

QTreeWidgetItem* TreeView::itemOf(long handle) const {
    if (handle < 1 || handle > static_cast<long>(items_.size())) return nullptr;
    return items_[handle - 1].first;
}

long TreeView::handleOf(const QTreeWidgetItem* item) const {
    if (!item) return 0;
    return item->data(0, Qt::UserRole).toLongLong();
}

void TreeView::show(QTreeWidgetItem* w, const Item& item) {
    w->setText(0, q(item.label));
    QIcon icon;
    if (item.pictureIndex >= 1 && item.pictureIndex <= static_cast<int>(pictures_.size())) {
        icon = iconFromName(pictures_[item.pictureIndex - 1]);
    }
    if (item.statePictureIndex >= 1 && item.statePictureIndex <= static_cast<int>(statePictures_.size())) {
        // The state picture goes before the item's picture; a two-picture icon is beyond a tree cell, so
        // the state picture is shown and the item picture is kept for when the state is cleared.
        icon = iconFromName(statePictures_[item.statePictureIndex - 1]);
    }
    w->setIcon(0, icon);
    w->setChildIndicatorPolicy(item.children ? QTreeWidgetItem::ShowIndicator
                                             : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

long TreeView::insertItemLast(long parent, const Item& item) {
    QTreeWidgetItem* p = nullptr;
    if (parent != 0) {
        p = itemOf(parent);
        if (!p) return -1;
    }
    auto* w = new QTreeWidgetItem;
    const long handle = static_cast<long>(items_.size()) + 1;
    w->setData(0, Qt::UserRole, static_cast<qlonglong>(handle));
    items_.emplace_back(w, item);
    ++scripting_;
    if (p) {
        p->addChild(w);
    } else {
        tree_->addTopLevelItem(w);
    }
    --scripting_;
    show(w, item);
    return handle;
}

int TreeView::getItem(long handle, Item& item) const {
    if (!itemOf(handle)) return -1;
    item = items_[handle - 1].second;
    return 1;
}

int TreeView::setItem(long handle, const Item& item) {
    QTreeWidgetItem* w = itemOf(handle);
    if (!w) return -1;
    items_[handle - 1].second = item;
    show(w, item);
    return 1;
}

int TreeView::deleteItem(long handle) {
    QTreeWidgetItem* w = itemOf(handle);
    if (!w) return -1;
    // Forget the handles of the item and everything below it.
    std::vector<QTreeWidgetItem*> stack{w};
    while (!stack.empty()) {
        QTreeWidgetItem* i = stack.back();
        stack.pop_back();
        items_[handleOf(i) - 1].first = nullptr;
        for (int c = 0; c < i->childCount(); ++c) stack.push_back(i->child(c));
    }
    ++scripting_;
    delete w;
    --scripting_;
    return 1;
}

long TreeView::findItem(Navigation nav, long handle) const {
    QTreeWidgetItem* w = itemOf(handle);
    QTreeWidgetItem* r = nullptr;
    switch (nav) {
        case Navigation::Root:
            r = tree_->topLevelItem(0);
            break;
        case Navigation::CurrentTreeItem:
            r = tree_->currentItem();
            break;
        case Navigation::Child:
            if (!w) return -1;
            r = w->childCount() ? w->child(0) : nullptr;
            break;
        case Navigation::Parent:
            if (!w) return -1;
            r = w->parent();
            break;
        case Navigation::Next:
        case Navigation::Previous: {
            if (!w) return -1;
            const int step = nav == Navigation::Next ? 1 : -1;
            if (QTreeWidgetItem* p = w->parent()) {
                r = p->child(p->indexOfChild(w) + step);
            } else {
                r = tree_->topLevelItem(tree_->indexOfTopLevelItem(w) + step);
            }
            break;
        }
    }
    return r ? handleOf(r) : -1;
}

int TreeView::selectItem(long handle) {
    QTreeWidgetItem* w = itemOf(handle);
    if (!w) return -1;
    tree_->setCurrentItem(w);
    return 1;
}

int TreeView::expandItem(long handle) {
    QTreeWidgetItem* w = itemOf(handle);
    if (!w) return -1;
    w->setExpanded(true);
    return 1;
}

long TreeView::itemAt(int x, int y, bool* onStatePicture) const {
    const QPoint p(unitsToPixelsX(x), unitsToPixelsY(y));
    const QPoint inView = tree_->viewport()->mapFrom(tree_, p);
    QTreeWidgetItem* w = tree_->itemAt(inView);
    if (onStatePicture) {
        *onStatePicture = false;
        if (w) {
            const QRect r = tree_->visualItemRect(w);
            const int iconWidth = tree_->iconSize().isValid() ? tree_->iconSize().width() : 16;
            *onStatePicture = inView.x() >= r.left() && inView.x() < r.left() + iconWidth + 4;
        }
    }
    return handleOf(w);
}

}  // namespace vt
