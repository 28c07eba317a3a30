// Controls: each a thin wrapper on a Qt widget, with its name, its settings in layout units and long
// colours, and its events by name.
//
// Controls are placed with Container::add<Kind>("name", {x, y, width, height}) in creation order; that
// order is the Control[] list, the default tab order and the overlap order (the control created first lies
// on top). Every control raises "constructor" before its window's "open" and "destructor" when the window
// is destroyed; the others as the kind says:
//   all        getfocus, losefocus, rbuttondown(flags, x, y), rbuttonup, doubleclicked
//   buttons    clicked (command and picture buttons, check boxes, radio buttons, hyperlinks)
//   texts      clicked on a click (static text, picture, user object)
//   edits      modified (single-line edit, edit mask, editable drop-down: on leaving or Enter after the
//              user changed the text)
//   lists      selectionchanged(index) (drop-down list box, list box, 1-based, user choices only)
//   tab        selectionchanged(oldindex, newindex)
//   tree view  clicked(handle), selectionchanging(old, new) (1 refuses), selectionchanged(old, new)
//   scroll bar lineup, linedown, pageup, pagedown, moved(position)
// User events are bound to platform messages with bindEvent("en_downkey", EventId::KeyDown): a bound
// KeyDown runs on every key press before the control sees it, with (key, keyflags); a non-zero result
// consumes the key. Mouse messages pass (flags, x, y) in layout units; EnChange runs on every text change,
// script changes included.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "value/value.h"
#include "window/object.h"

class QWidget;
class QLabel;
class QPushButton;
class QLineEdit;
class QPlainTextEdit;
class QComboBox;
class QListWidget;
class QCheckBox;
class QRadioButton;
class QGroupBox;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QProgressBar;
class QScrollBar;
class QDateTimeEdit;
class QStackedLayout;
class QSpinBox;

namespace vt {

class Window;
class Control;

// The kinds TypeOf() answers; a class derived from a kind counts as that kind.
enum class ControlKind {
    CheckBox,
    CommandButton,
    DataWindow,
    DatePicker,
    DropDownListBox,
    EditMask,
    GroupBox,
    HProgressBar,
    HScrollBar,
    Line,
    ListBox,
    ListView,
    MultiLineEdit,
    Oval,
    Picture,
    PictureButton,
    PictureHyperLink,
    RadioButton,
    Rectangle,
    RoundRectangle,
    SingleLineEdit,
    StaticHyperLink,
    StaticText,
    Tab,
    TreeView,
    UserObject,
    VProgressBar,
    VScrollBar,
};
// "commandbutton!" and so on, as the scripts compare TypeOf().
std::string_view kindName(ControlKind kind);

// Position and size in layout units.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Platform messages that user events can be bound to.
enum class EventId {
    KeyDown,
    KeyUp,
    MouseMove,
    LButtonDown,
    LButtonUp,
    LButtonDblClk,
    RButtonDown,
    RButtonUp,
    Paint,
    Size,
    Move,
    Enable,
    EnChange,
    ProcessEnter,  // Enter in a data window, after the key-down events; 1 leaves Enter unprocessed
};

// Drag(mode): Begin! starts dragging, End! drops at the pointer, Cancel! stops without a drop.
enum class DragMode { Begin, End, Cancel };

// The widget property that names the control a widget belongs to (set by Control::setWidget).
inline constexpr const char* kControlProperty = "vt_control";
// On a widget that holds controls away from their window's work space (the row of buttons kept in view
// below a scrolling one): where it starts in the work space, in pixels. A control placed on it keeps its
// place in the window's layout units.
inline constexpr const char* kControlOriginProperty = "vt_control_origin";

// A holder of controls: a window, a tab page or a user object.
class Container {
  public:
    Container() = default;
    virtual ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // Creates a control, places it and appends it to Control[] and the tab order.
    template <class C, class... A>
    C* add(std::string name, Rect r = {}, A&&... args) {
        auto control = std::make_unique<C>(std::forward<A>(args)...);
        C* p = control.get();
        adopt(std::move(control), std::move(name), r);
        return p;
    }
    // Control[]: the direct controls in creation order.
    const std::vector<Control*>& controls() const { return order_; }
    // A direct control by name (case-insensitive), or null.
    Control* control(std::string_view name) const;
    template <class C>
    C* control(std::string_view name) const {
        return dynamic_cast<C*>(control(name));
    }
    // The widget controls are placed on.
    virtual QWidget* area() const = 0;

    // Raises "constructor" of every control, depth first in creation order (the window calls it before
    // its own "open"); destructors likewise before destruction.
    void constructControls();
    void destructControls();

  protected:
    virtual Object* holder() = 0;
    void destroyControls();

  private:
    friend class Control;
    void adopt(std::unique_ptr<Control> control, std::string name, Rect r);
    // Re-links the Tab chain of the direct controls by their tab order (see Control::setTabOrder).
    void relinkTabOrder();
    // The first and last widget of each place in the Tab chain, in tab order: a focusable control is its
    // own widget; a holder that takes no focus itself (a user object) stands for its own chain.
    std::vector<std::pair<QWidget*, QWidget*>> tabLinks() const;

    std::vector<std::unique_ptr<Control>> owned_;
    std::vector<Control*> order_;
    bool explicitTabOrder_ = false;  // a control was given a tab order: new controls re-link the chain
};

class Control : public Object {
  public:
    Control(std::string className, ControlKind kind);
    ~Control() override;

    ControlKind typeOf() const { return kind_; }
    QWidget* widget() const { return widget_; }
    // The window the control sits on, through tab pages and user objects; null before placing.
    Window* window() const;

    int x() const { return rect_.x; }
    int y() const { return rect_.y; }
    int width() const { return rect_.width; }
    int height() const { return rect_.height; }
    Rect geometry() const { return rect_; }
    void setGeometry(Rect r);
    void move(int x, int y) { setGeometry({x, y, rect_.width, rect_.height}); }
    void resize(int w, int h) { setGeometry({rect_.x, rect_.y, w, h}); }

    bool visible() const { return visible_; }
    // Hiding the control that holds the keyboard sends the keyboard on (see passKeyboardOn).
    void setVisible(bool v);
    bool enabled() const;
    void setEnabled(bool e);
    virtual std::string text() const { return {}; }
    virtual void setText(std::string_view) {}
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    long textColor() const { return textColor_; }
    void setTextColor(long color);
    long backColor() const { return backColor_; }
    void setBackColor(long color);
    void setFont(std::string_view face, int height = -9, int weight = 400, bool italic = false,
                 bool underline = false);

    void setFocus();
    bool hasFocus() const;
    // TabOrder: 0 leaves the control out of the Tab chain (a click still focuses it); other values order
    // the chain of its holder's controls ascending. A control never given one keeps its creation place,
    // counting as 10 times its position in Control[] (10, 20, 30, ...); ties keep creation order.
    int tabOrder() const;
    void setTabOrder(int order);
    // SetPosition(ToTop!): drawn above the other controls.
    void bringToTop();
    void setRedraw(bool on);
    // The pointer's position relative to the control, in layout units.
    int pointerX() const;
    int pointerY() const;

    // Mouse capture: every mouse event goes to this control until released.
    void setCapture();
    void releaseCapture();
    static Control* capture();

    // Drag: from Begin! on the pointer shows the drag cursor until the left button is released anywhere;
    // the control under the pointer then receives dragdrop(source) (End! drops at once, Cancel! drops
    // nothing). 1, or -1 when the control has no widget or, for End!/Cancel!, is not being dragged.
    int drag(DragMode mode);
    // DraggedObject(): the control being dragged, or null.
    static Control* draggedObject();
    // The control a widget (or one of its parents) belongs to, or null.
    static Control* controlOf(QWidget* w);

    void bindEvent(std::string_view event, EventId id);
    // Raises the user events bound to `id`; true when one returned non-zero (the message is consumed).
    bool raiseBound(EventId id, Args args = {});

    // Whether keys pressed on this control reach the window's "key" event (buttons do, edits do not).
    virtual bool passesKeysToWindow() const { return false; }
    // Whether Enter is the control's own key (a multi-line edit's new line).
    virtual bool ownsEnter() const { return false; }
    // Whether Enter on the control, while it has the focus, clicks it (a button) rather than the default.
    virtual bool clickedByEnter() const { return false; }
    // The control's part in Enter/Esc handling: a command button answers default and cancel.
    virtual bool isDefaultButton() const { return false; }
    virtual bool isCancelButton() const { return false; }
    // Runs the control's click as the user's click would (clicked event of buttons).
    virtual void click() { triggerEvent("clicked"); }
    // Whether the control holds something the user typed that no script has replaced since (a second
    // open of its window then keeps the window as it is).
    virtual bool holdsUserInput() const { return false; }
    // Whether the clerk works in it by typing (an edit that is not display only, a drop-down, a date
    // picker, a grid): a window opens with the keyboard on the first of these.
    virtual bool takesInput() const { return false; }
    // The part of the control the keyboard works on, in its widget's pixels: what a window whose work space
    // scrolls shows when the control takes the keyboard and the whole control does not fit the view. The
    // whole widget, unless the control knows better (a grid: its headings and its current row).
    virtual QRect focusArea() const { return widget_ ? widget_->rect() : QRect(); }

  protected:
    // Takes ownership of the control's widget and wires its focus, mouse and key events.
    void setWidget(QWidget* w);
    void applyColors();
    // Hooks for the event bridge.
    virtual void focusLost() {}
    // Raises "modified" when the user changed the text since it was last confirmed: an edit's part in the
    // focus leaving it and in an Enter its key events did not take, before its window hears the key, so
    // that a default button the change makes the default is the one Enter presses.
    virtual void confirmChange() {}
    virtual bool clicksOnRelease() const { return false; }
    // The widget's height in pixels for a height in layout units (a drop-down's height includes its list).
    virtual int pixelHeight(int units) const;

  private:
    friend class ControlBridge;
    friend class PointerInTextArea;
    void passKeyboardOn();
    friend class Container;

    ControlKind kind_;
    QPointer<QWidget> widget_;
    bool dying_ = false;  // the widget is going: its events no longer reach the control's scripts
    Rect rect_;
    bool visible_ = true;
    std::string tag_;
    long textColor_ = 33554432;
    long backColor_ = -1;  // -1: the widget's own
    int tabOrder_ = -1;    // -1: the creation place
    // The focus policies the widget and its focus proxy had before tab order 0 took Tab focus away.
    Qt::FocusPolicy tabPolicy_ = Qt::NoFocus, proxyTabPolicy_ = Qt::NoFocus;
    std::vector<std::pair<EventId, std::string>> bound_;
};

// ---------------------------------------------------------------------------------------------------------

class StaticText : public Control {
  public:
    enum class Border { None, Box, ShadowBox, Lowered, Raised };
    enum class Align { Left, Center, Right };
    StaticText();
    std::string text() const override;
    void setText(std::string_view t) override;
    void setBorder(Border b);
    void setAlignment(Align a);

  protected:
    StaticText(std::string className, ControlKind kind);
    bool clicksOnRelease() const override { return true; }
    QLabel* label_;

  private:
    std::string text_;
};

// Opens its URL with the desktop's default program after its clicked script, unless the script returns 1.
class StaticHyperLink : public StaticText {
  public:
    StaticHyperLink();
    const std::string& url() const { return url_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    void click() override;

  private:
    std::string url_;
};

class CommandButton : public Control {
  public:
    CommandButton();
    std::string text() const override;
    void setText(std::string_view t) override;  // "&" marks the access key
    void setDefault(bool d);
    void setCancel(bool c) { cancel_ = c; }
    bool isDefaultButton() const override { return default_; }
    bool isCancelButton() const override { return cancel_; }
    bool passesKeysToWindow() const override { return true; }
    bool clickedByEnter() const override { return true; }
    void click() override;

  protected:
    CommandButton(std::string className, ControlKind kind);
    QPushButton* button_;

  private:
    bool default_ = false;
    bool cancel_ = false;
};

class PictureButton : public CommandButton {
  public:
    PictureButton();
    // The picture when enabled and, optionally, when disabled.
    void setPictureName(std::string name);
    void setDisabledName(std::string name);

  private:
    void updateIcon();
    std::string picture_;
    std::string disabled_;
};

class Picture : public Control {
  public:
    Picture();
    const std::string& pictureName() const { return name_; }
    // False when the picture cannot be read (the control then shows nothing).
    bool setPictureName(std::string name);
    // Shown from bytes in memory (bmp, gif, jpg, png).
    bool setPicture(const Blob& bytes);
    void setOriginalSize(bool original);

  protected:
    Picture(std::string className, ControlKind kind);
    bool clicksOnRelease() const override { return true; }
    QLabel* label_;

  private:
    std::string name_;
    bool original_ = false;
};

class PictureHyperLink : public Picture {
  public:
    PictureHyperLink();
    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& url() const { return url_; }
    void click() override;

  private:
    std::string url_;
};

class SingleLineEdit : public Control {
  public:
    SingleLineEdit();
    std::string text() const override;
    void setText(std::string_view t) override;  // raises the bound EnChange, not "modified"
    void setLimit(int characters);              // 0: none
    void setPassword(bool p);
    void setDisplayOnly(bool d);
    void setAutoHScroll(bool) {}
    // SelectText(start, length), 1-based; returns the selected length.
    int selectText(int start, int length);
    std::string selectedText() const;
    bool holdsUserInput() const override { return typed_; }
    bool takesInput() const override;

  protected:
    void focusLost() override;
    void confirmChange() override;

  private:
    QLineEdit* edit_;
    bool dirty_ = false;
    bool typed_ = false;  // the user edited the text since the script last set it
};

class MultiLineEdit : public Control {
  public:
    MultiLineEdit();
    std::string text() const override;
    void setText(std::string_view t) override;
    void setLimit(int characters);
    void setDisplayOnly(bool d);
    bool ownsEnter() const override { return true; }
    bool holdsUserInput() const override { return typed_; }
    bool takesInput() const override;

  protected:
    void focusLost() override;

  private:
    QPlainTextEdit* edit_;
    int limit_ = 0;
    bool dirty_ = false;
    bool typed_ = false;
};

// An edit with a mask. "#" a digit, "a" a letter or digit, "!" upper case, "x" any character, other
// characters literal. Date and time masks ("yyyy-mm-dd", "hh:mm:ss") edit a date or time; a number mask
// with spin steps its value, within a range "min~max" (either side may be empty).
class EditMask : public Control {
  public:
    enum class MaskType { String, Number, Date, Time, DateTime };
    EditMask();
    void setMask(MaskType type, std::string mask, bool spin = false, std::string range = {});
    std::string text() const override;
    void setText(std::string_view t) override;
    bool holdsUserInput() const override { return typed_; }
    bool takesInput() const override { return true; }

  protected:
    void focusLost() override;
    void confirmChange() override;

  private:
    QWidget* editor() const;

    QStackedLayout* stack_ = nullptr;
    QLineEdit* line_ = nullptr;
    QSpinBox* spin_ = nullptr;
    QDateTimeEdit* date_ = nullptr;
    MaskType type_ = MaskType::String;
    bool dirty_ = false;
    bool typed_ = false;
    std::string confirmed_;  // the text at the last confirm or script setting
};

// Common item functions of list boxes and drop-down list boxes; indexes are 1-based.
class ListControl : public Control {
  public:
    using Control::Control;
    virtual int addItem(std::string_view item) = 0;  // the new item's index
    virtual int insertItem(std::string_view item, int index) = 0;
    virtual int deleteItem(int index) = 0;  // the remaining count, -1 on error
    virtual int selectItem(int index) = 0;  // 0 clears; returns the index or -1
    virtual int selectItem(std::string_view item, int startAfter = 0) = 0;  // the index found or 0
    virtual int totalItems() const = 0;
    virtual std::string itemText(int index) const = 0;  // Text(n)
    virtual int selectedIndex() const = 0;              // 0 when none
    virtual void reset() = 0;
    virtual void setSorted(bool s) = 0;
};

class DropDownListBox : public ListControl {
  public:
    DropDownListBox();
    std::string text() const override;
    void setText(std::string_view t) override;
    void setAllowEdit(bool e);
    void setLimit(int characters);
    int addItem(std::string_view item) override;
    int insertItem(std::string_view item, int index) override;
    int deleteItem(int index) override;
    int selectItem(int index) override;
    int selectItem(std::string_view item, int startAfter = 0) override;
    int totalItems() const override;
    std::string itemText(int index) const override;
    int selectedIndex() const override;
    void reset() override;
    void setSorted(bool s) override;
    bool takesInput() const override { return true; }

  protected:
    void focusLost() override;
    void confirmChange() override;
    int pixelHeight(int units) const override;

  private:
    QComboBox* combo_;
    bool sorted_ = false;
    bool dirty_ = false;
};

class ListBox : public ListControl {
  public:
    ListBox();
    std::string text() const override;  // the selected item's text
    void setMultiSelect(bool m);
    int addItem(std::string_view item) override;
    int insertItem(std::string_view item, int index) override;
    int deleteItem(int index) override;
    int selectItem(int index) override;
    int selectItem(std::string_view item, int startAfter = 0) override;
    int totalItems() const override;
    std::string itemText(int index) const override;
    int selectedIndex() const override;
    bool isSelected(int index) const;
    void setState(int index, bool selected);
    void reset() override;
    void setSorted(bool s) override;

  private:
    QListWidget* list_;
    bool sorted_ = false;
    int scripting_ = 0;
};

class CheckBox : public Control {
  public:
    CheckBox();
    std::string text() const override;
    void setText(std::string_view t) override;
    bool checked() const;
    void setChecked(bool c);
    bool passesKeysToWindow() const override { return true; }
    void click() override;

  private:
    QCheckBox* box_;
};

// Radio buttons on one holder form one group; a group box does not split them (the scripts group them by
// holder, as the platform's automatic radio buttons do).
class RadioButton : public Control {
  public:
    RadioButton();
    std::string text() const override;
    void setText(std::string_view t) override;
    bool checked() const;
    void setChecked(bool c);
    bool passesKeysToWindow() const override { return true; }
    void click() override;

  private:
    QRadioButton* radio_;
};

class GroupBox : public Control {
  public:
    GroupBox();
    std::string text() const override;
    void setText(std::string_view t) override;

  private:
    QGroupBox* box_;
};

// Rectangle, round rectangle, oval and line: drawn, never focused, transparent to the mouse.
class Shape : public Control {
  public:
    Shape(std::string className, ControlKind kind);
    void setLineColor(long c);
    void setFillColor(long c);  // kTransparent for none
    void setLineThickness(int units);
    long lineColor() const { return lineColor_; }
    long fillColor() const { return fillColor_; }
    int lineThickness() const { return thickness_; }

  private:
    long lineColor_ = 0;
    long fillColor_ = 536870912;
    int thickness_ = 4;
};

class RectangleControl : public Shape {
  public:
    RectangleControl() : Shape("rectangle", ControlKind::Rectangle) {}
};
class RoundRectangle : public Shape {
  public:
    RoundRectangle() : Shape("roundrectangle", ControlKind::RoundRectangle) {}
};
class Oval : public Shape {
  public:
    Oval() : Shape("oval", ControlKind::Oval) {}
};

// A line from (beginX, beginY) to (endX, endY) in the holder's layout units; setGeometry is derived.
class Line : public Shape {
  public:
    Line();
    void setPoints(int beginX, int beginY, int endX, int endY);
    int beginX() const { return bx_; }
    int beginY() const { return by_; }
    int endX() const { return ex_; }
    int endY() const { return ey_; }

  private:
    int bx_ = 0, by_ = 0, ex_ = 0, ey_ = 0;
};

class ProgressBar : public Control {
  public:
    explicit ProgressBar(bool vertical = false);
    void setRange(int minPosition, int maxPosition);
    int minPosition() const;
    int maxPosition() const;
    int position() const;
    void setPosition(int p);
    void setStep(int s) { step_ = s; }
    int stepIt();  // advances by the step; returns the new position

  private:
    QProgressBar* bar_;
    int step_ = 10;
};

class ScrollBar : public Control {
  public:
    explicit ScrollBar(bool vertical = true);
    void setRange(int minPosition, int maxPosition);
    int position() const;
    void setPosition(int p);

  private:
    QScrollBar* bar_;
};

// A date-time picker with a null state shown as "[NONE]". Formats: short date, long date, time.
class DatePicker : public Control {
  public:
    enum class Format { ShortDate, LongDate, Time };
    DatePicker();
    void setFormat(Format f);
    Format format() const { return format_; }
    Value value() const;  // null, a Date, a Time or a DateTime by format
    void setValue(const Value& v);
    std::string text() const override;
    bool takesInput() const override { return true; }

  private:
    QDateTimeEdit* edit_;
    Format format_ = Format::ShortDate;
    bool null_ = true;
};

// A visual user object of our own: a control that holds controls.
class UserObject : public Control, public Container {
  public:
    UserObject();
    QWidget* area() const override;

  protected:
    Object* holder() override { return this; }
    bool clicksOnRelease() const override { return true; }
};

class Tab;

// One page of a tab: a holder of controls.
class TabPage : public Control, public Container {
  public:
    TabPage();
    std::string text() const override { return text_; }
    void setText(std::string_view t) override;
    void setPictureName(std::string name);
    QWidget* area() const override;

  protected:
    Object* holder() override { return this; }

  private:
    friend class Tab;
    Tab* tab_ = nullptr;
    std::string text_;
    std::string picture_;
};

class Tab : public Control {
  public:
    Tab();
    ~Tab() override;
    // Adds a page (all pages exist from the start; hidden ones keep their place).
    template <class P = TabPage>
    P* addPage(std::string name, std::string text) {
        auto page = std::make_unique<P>();
        P* p = page.get();
        adoptPage(std::move(page), std::move(name), std::move(text));
        return p;
    }
    const std::vector<TabPage*>& pages() const { return order_; }
    int selectedTab() const;   // 1-based, 0 when none
    int selectTab(int index);  // returns the index, -1 when out of range
    void setPageVisible(TabPage* page, bool visible);
    void updatePage(TabPage* page);

    void constructPages();
    void destructPages();

  private:
    void adoptPage(std::unique_ptr<TabPage> page, std::string name, std::string text);
    QTabWidget* tabs_;
    std::vector<std::unique_ptr<TabPage>> owned_;
    std::vector<TabPage*> order_;
    int last_ = 0;
    int scripting_ = 0;
};

// Labelled items, each with a picture index, shown as a plain list; indexes are 1-based.
class ListView : public Control {
  public:
    ListView();
    int addItem(std::string_view label, int pictureIndex);  // the new item's index
    int totalItems() const;
    std::string itemLabel(int index) const;  // "" outside 1..totalItems()
    int itemPictureIndex(int index) const;   // 0 outside 1..totalItems()
    void deleteItems();

  private:
    QListWidget* list_;
};

// A tree of items addressed by handles (1, 2, ...; 0 is none).
class TreeView : public Control {
  public:
    enum class Navigation { Root, Child, Next, Previous, Parent, CurrentTreeItem };
    struct Item {
        std::string label;
        Value data;
        int pictureIndex = 0;
        int selectedPictureIndex = 0;
        int statePictureIndex = 0;
        bool children = false;
    };

    TreeView();
    // Pictures by name (stock or file) for the items; returns the 1-based picture index.
    int addPicture(std::string_view name);
    int addStatePicture(std::string_view name);
    // Appends a child of `parent` (0: a root item); returns its handle, -1 on error.
    long insertItemLast(long parent, const Item& item);
    int getItem(long handle, Item& item) const;  // 1 or -1
    int setItem(long handle, const Item& item);
    int deleteItem(long handle);
    long findItem(Navigation nav, long handle) const;  // 0 or -1 when none
    int selectItem(long handle);
    int expandItem(long handle);
    // The item under a point in layout units relative to the control (0 when none), and whether the point
    // lies on its state picture.
    long itemAt(int x, int y, bool* onStatePicture = nullptr) const;

  private:
    QTreeWidgetItem* itemOf(long handle) const;
    long handleOf(const QTreeWidgetItem* item) const;
    void show(QTreeWidgetItem* w, const Item& item);

    QTreeWidget* tree_;
    std::vector<std::string> pictures_;
    std::vector<std::string> statePictures_;
    std::vector<std::pair<QTreeWidgetItem*, Item>> items_;  // index = handle - 1; null when deleted
    int scripting_ = 0;
};

// Where hyperlinks send their addresses; by default (and after setUrlOpener(nullptr)) the desktop's
// default program opens them. Only http, https, mailto and file addresses are opened.
void setUrlOpener(std::function<bool(const std::string&)> opener);
bool openUrl(const std::string& url);
// Starts a program without waiting for it, each argument passed as one argument (no command line is built,
// so blanks in a path need no quotes). False when it cannot be started. Tests replace the starter.
void setProgramStarter(std::function<bool(const std::string&, const std::vector<std::string>&)> starter);
bool startProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace vt
