// The data-window control: its widgets (a frame holding the painted canvas, the scroll bars and the
// editor of the current item), the current row and column, selection, hit tests and the events it
// raises by name (see datawindow_control.h). The editor and the edit path are in editor.cpp, mouse
// and keys in input.cpp, the preview and the print layout in preview.cpp.
#include "dwcontrol/datawindow_control.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "dwcontrol/control_internal.h"
#include "dwexport/saveas.h"
#include "expression/expression.h"
#include "text/text.h"
#include "window/dialogs.h"
#include "window/graphics.h"
#include "window/keyboard.h"
#include "window/window_object.h"

namespace vt {

using namespace control_detail;

// ---------------------------------------------------------------------------------------------------------
// Widgets

class DwFrame : public QFrame {
  public:
    explicit DwFrame(DataWindow* owner) : owner_(owner) {
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    }

  protected:
    void resizeEvent(QResizeEvent* e) override {
        QFrame::resizeEvent(e);
        owner_->layoutChildren();
    }

  private:
    DataWindow* owner_;
};

class DwCanvas : public QWidget {
  public:
    DwCanvas(DataWindow* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        owner_->paintCanvas(p);
    }
    void mousePressEvent(QMouseEvent* e) override {
        e->accept();
        owner_->mousePress(e->position().toPoint(), e->button(), e->modifiers());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        e->accept();
        owner_->mouseRelease(e->position().toPoint(), e->button());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        e->accept();
        owner_->mouseMove(e->position().toPoint(), e->buttons(), e->modifiers());
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        e->accept();
        owner_->mouseDoubleClick(e->position().toPoint(), e->button(), e->modifiers());
    }
    void keyPressEvent(QKeyEvent* e) override {
        e->accept();
        // A key the item's editor left to its parent has been through the control's keys already, on its
        // way into the editor: it is not taken a second time.
        QWidget* focus = QApplication::focusWidget();
        if (focus && focus != this && isAncestorOf(focus)) return;
        if (!claimKeyPress(this, e)) return;
        owner_->keyPress(virtualKey(e->key()), e->modifiers(), e->key(), e->isAutoRepeat());
    }
    void keyReleaseEvent(QKeyEvent* e) override { e->accept(); }
    void wheelEvent(QWheelEvent* e) override {
        e->accept();
        owner_->wheel(e->angleDelta(), e->modifiers());
    }
    // The control given the focus puts the insertion point into the current item's editor; Tab from
    // another stop of the window enters a form at its first field, Shift+Tab at its last.
    void focusInEvent(QFocusEvent* e) override {
        QWidget::focusInEvent(e);
        const Qt::FocusReason why = e->reason();
        const bool tabbed = why == Qt::TabFocusReason || why == Qt::BacktabFocusReason;
        const bool fromOutside = !owner_->hasFocus_;
        const Control* from = owner_->focusOutside_ ? Control::controlOf(owner_->focusOutside_) : nullptr;
        if (tabbed && from && from->window() && from->window() == owner_->window()) {
            Ref<DataWindow> alive(owner_);
            owner_->enterByTab(why == Qt::BacktabFocusReason || from->window()->walkingBackward());
            if (!alive || !hasFocus()) return;
        }
        // Reached from outside by Tab or by a script, the control shows its current item, scrolled sideways
        // into view where the view had left it; a click picks the item under the pointer itself. The
        // keyboard passing from the editor to the canvas (its item scrolled out of view) moves nothing.
        if (fromOutside && (tabbed || why == Qt::OtherFocusReason)) owner_->scrollColumnIntoView();
        if (QWidget* w = owner_->editorWidget(); w && w->isVisible() && hasFocus()) w->setFocus(why);
    }
    bool focusNextPrevChild(bool) override { return false; }  // Tab is the control's own key
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ToolTip) {
            // An item cut with an ellipsis shows whole where the pointer rests.
            auto* help = static_cast<QHelpEvent*>(e);
            const std::string whole = cutTextAt(help->pos());
            if (whole.empty()) {
                QToolTip::hideText();
                e->ignore();
            } else {
                QToolTip::showText(help->globalPos(), QString::fromStdString(whole), this);
            }
            return true;
        }
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
                keyPressEvent(k);
                return true;
            }
        }
        return QWidget::event(e);
    }

  private:
    // The whole text of the item at `pixel` where the control shows it cut with "…" (too wide for its box
    // at the smallest size it may take: textfit/text_fit.h); empty where the item shows whole.
    std::string cutTextAt(QPoint pixel) const {
        if (owner_->previewing()) return {};
        dw::BandInstance band;
        QPoint local;
        if (!owner_->hitBand(pixel, band, local)) return {};
        const dw::RenderObject* o = owner_->renderer_.objectAt(band, local);
        if (!o) return {};
        const bool unrowed = band.kind == dw::BandKind::Header || band.kind == dw::BandKind::Footer;
        const long row = unrowed ? 0 : band.row;
        const dw::Renderer& renderer = owner_->renderer_;
        if (o->kind == "groupbox" ||
            (o->kind == "column" && (o->editStyle == "checkbox" || o->editStyle == "radiobuttons"))) {
            // A check box's text, a radio button's caption, a group box's title: the one under the pointer.
            for (const dw::Renderer::Label& label : renderer.labels(*o, row))
                if (label.box.contains(local) && dw::fittedLabel(renderer, *o, row, label).elided)
                    return label.text.toStdString();
            return {};
        }
        const bool text =
            o->kind == "text" || o->kind == "compute" || o->kind == "button" || o->kind == "column";
        if (!text || !dw::fittedLine(renderer, *o, row).elided) return {};
        return renderer.displayText(*o, row);
    }

    DataWindow* owner_;
};

// ---------------------------------------------------------------------------------------------------------
// The dwo argument

DataWindowObject::DataWindowObject(DataWindow* owner, std::string objectName)
    : Object("dwobject"), owner_(owner) {
    setName(std::move(objectName));
}

std::string DataWindowObject::property(std::string_view prop) const {
    if (equalsNoCase(name(), "datawindow")) {
        if (equalsNoCase(prop, "type") || equalsNoCase(prop, "name")) return "datawindow";
        return owner_->model_->describe("DataWindow." + std::string(prop));
    }
    if (equalsNoCase(prop, "name")) return name();
    return owner_->model_->describe(name() + "." + std::string(prop));
}

// ---------------------------------------------------------------------------------------------------------
// Construction

DataWindow::DataWindow()
    : Control("datawindow", ControlKind::DataWindow),
      model_(std::make_unique<dw::DataStore>()),
      renderer_(*model_) {
    renderer_.followZoom(true);
    model_->setEvents(this);
    frame_ = new DwFrame(this);
    canvas_ = new DwCanvas(this, frame_);
    vbar_ = new QScrollBar(Qt::Vertical, frame_);
    hbar_ = new QScrollBar(Qt::Horizontal, frame_);
    vbar_->hide();
    hbar_->hide();
    vbar_->setFocusPolicy(Qt::NoFocus);
    hbar_->setFocusPolicy(Qt::NoFocus);
    // A click on a scroll bar, which takes no focus itself, gives the keyboard to the control rather than
    // to the window's face around it. Set before the proxy, which would take the policy over.
    frame_->setFocusPolicy(Qt::ClickFocus);
    frame_->setFocusProxy(canvas_);
    editor_ = std::make_unique<DwEditor>(this, canvas_);
    QObject::connect(vbar_, &QScrollBar::valueChanged, canvas_, [this](int v) {
        if (previewing()) {
            scrollPreviewTo({previewOffset_.x(), v});
            return;
        }
        setScroll(v);
    });
    QObject::connect(hbar_, &QScrollBar::valueChanged, canvas_, [this](int v) {
        if (previewing()) {
            scrollPreviewTo({v, previewOffset_.y()});
            return;
        }
        scrollX_ = v;
        placeEditor();
        canvas_->update();
        layoutMoved();
    });
    // getfocus/losefocus follow the focus entering or leaving the control as a whole (canvas or editor).
    focusConnection_ =
        QObject::connect(qApp, &QApplication::focusChanged, canvas_, [this](QWidget* old, QWidget* now) {
            const bool wasIn = old && (old == frame_ || frame_->isAncestorOf(old));
            const bool isIn = now && (now == frame_ || frame_->isAncestorOf(now));
            if (now && !isIn) focusOutside_ = now;
            if (old == canvas_ || now == canvas_) canvas_->update();  // the mark of the keyboard in the rows
            if (wasIn != isIn) focusChanged(isIn);
        });
    setWidget(frame_);
}

DataWindow::~DataWindow() {
    QObject::disconnect(focusConnection_);
    model_->setEvents(nullptr);
}

QWidget* DataWindow::canvas() const {
    return canvas_;
}
QWidget* DataWindow::editorWidget() const {
    return editor_->widget();
}

namespace {

// The line the person types into: the edit, or the edit part of an editable drop-down.
QLineEdit* typingLine(QWidget* editor) {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) return line;
    if (auto* box = qobject_cast<QComboBox*>(editor)) return box->lineEdit();
    return nullptr;
}

}  // namespace

int DataWindow::selectText(int start, int length) {
    QLineEdit* line = typingLine(editorWidget());
    if (!line) return 0;
    const int len = static_cast<int>(line->text().size());
    if (start < 1 || start > len + 1) return 0;
    const int n = std::clamp(length, 0, len - (start - 1));
    line->setSelection(start - 1, n);
    if (n == 0) line->setCursorPosition(start - 1);
    return n;
}

std::string DataWindow::selectedText() const {
    QLineEdit* line = typingLine(editorWidget());
    return line ? line->selectedText().toStdString() : std::string();
}

DataWindowObject* DataWindow::dwObject(std::string_view name) {
    std::string key = name.empty() ? "datawindow" : Lower(name);
    auto it = dwos_.find(key);
    if (it == dwos_.end()) {
        it = dwos_
                 .emplace(key, std::make_unique<DataWindowObject>(
                                   this, std::string(name.empty() ? "datawindow" : name)))
                 .first;
    }
    return it->second.get();
}

// ---------------------------------------------------------------------------------------------------------
// Model pass-through

int DataWindow::setDataObject(std::string_view name) {
    editor_->clear();
    // A report file carries its own layout and rows; anything else is a data object by name.
    const int r = dw::isReportFile(name) ? dw::loadReport(*model_, name) : model_->setDataObject(name);
    model_->setCurrentRow(0);
    column_ = 0;
    selected_.clear();
    clickedRow_ = 0;
    scrollY_ = scrollX_ = 0;
    definitionChanged();
    return r;
}

int DataWindow::create(std::string_view syntax, std::string* error) {
    editor_->clear();
    const int r = model_->create(syntax, error);
    model_->setCurrentRow(0);
    column_ = 0;
    selected_.clear();
    scrollY_ = scrollX_ = 0;
    definitionChanged();
    return r;
}

namespace {

// Whether `select` reads the host variable `name` (":name" not followed by a character of a name).
bool selectReads(std::string_view select, std::string_view name) {
    for (size_t at = select.find(':'); at != std::string_view::npos; at = select.find(':', at + 1)) {
        const std::string_view rest = select.substr(at + 1);
        if (!startsWithNoCase(rest, name)) continue;
        if (rest.size() == name.size()) return true;
        const auto next = static_cast<unsigned char>(rest[name.size()]);
        if (!(std::isalnum(next) || next == '_' || next >= 0x80)) return true;
    }
    return false;
}

}  // namespace

long DataWindow::retrieve(const std::vector<Value>& given) {
    std::vector<Value> args;
    if (!retrievalArguments(given, args)) return -1;
    startRetrieve(args);
    const long r = model_->retrieve(args);
    rowsChanged();
    return r;
}

namespace {
// The failures the lists being retrieved at once were told of (code and text): a failure the reads share,
// a server gone or a lock held past the limit, is reported once for all of them.
std::set<std::pair<long, std::string>>* toldAtOnce = nullptr;
}  // namespace

std::vector<long> DataWindow::retrieveAtOnce(const std::vector<AtOnce>& lists) {
    std::set<std::pair<long, std::string>> told;
    struct Telling {
        std::set<std::pair<long, std::string>>* before;
        explicit Telling(std::set<std::pair<long, std::string>>& now) : before(toldAtOnce) {
            toldAtOnce = &now;
        }
        ~Telling() { toldAtOnce = before; }
    } telling(told);
    std::vector<long> answers(lists.size(), -1);
    std::vector<dw::DataStore::AtOnce> models;
    std::vector<size_t> asked;  // the list of each model
    // A list a script destroys meanwhile (its window closed from another list's retrieveend) is left.
    std::vector<Ref<DataWindow>> shown;
    for (size_t i = 0; i < lists.size(); ++i) {
        DataWindow* dw = lists[i].list;
        dw::DataStore::AtOnce m;
        if (!dw->retrievalArguments(lists[i].args, m.args)) continue;
        dw->startRetrieve(m.args);
        m.store = dw->model_.get();
        models.push_back(std::move(m));
        asked.push_back(i);
        shown.emplace_back(dw);
    }
    dw::DataStore::retrieveAtOnce(models);
    for (size_t k = 0; k < models.size(); ++k) {
        if (DataWindow* dw = shown[k]) dw->rowsChanged();
        answers[asked[k]] = models[k].answer;
    }
    return answers;
}

// The arguments of a retrieve: those given, and those the SELECT reads that were not given as the user
// answers them; false when the user cancels.
bool DataWindow::retrievalArguments(const std::vector<Value>& given, std::vector<Value>& args) {
    args = given;
    const std::vector<dw::Argument> declared = model_->definition().arguments();
    const std::string_view select = model_->definition().retrieve();
    bool needed = false;
    for (size_t i = args.size(); i < declared.size(); ++i)
        needed = needed || selectReads(select, declared[i].name);
    if (needed) {
        std::vector<RetrievalArgument> asked;
        for (size_t i = args.size(); i < declared.size(); ++i) {
            const Value last = retrievalArgument(i);
            asked.push_back(
                {declared[i].name, declared[i].type, last.isNull() ? std::string() : last.toString()});
        }
        if (dialogs().retrievalArguments(asked) != 1) return false;
        for (const RetrievalArgument& a : asked) args.push_back(a.value.empty() ? Value() : Value(a.value));
    }
    return true;
}

// The control before its rows are read again: no edit open, nothing selected, the top row in view.
void DataWindow::startRetrieve(const std::vector<Value>& args) {
    lastArguments_ = args;
    editor_->clear();
    model_->setCurrentRow(0);
    selected_.clear();
    scrollY_ = 0;
    setScrollX(0);
}

Value DataWindow::retrievalArgument(size_t index) const {
    return index < lastArguments_.size() ? lastArguments_[index] : Value();
}

long DataWindow::insertRow(long row) {
    const long r = model_->insertRow(row);
    rowsChanged();
    return r;
}

// Without a file name the person chooses the file; a cancelled dialog answers -1 without touching the
// rows (a wrong answer here would make a script report an import that never ran as a success).
long DataWindow::importFile(const std::string& path, long startRow, long endRow, int startColumn,
                            int endColumn, int dwStartColumn) {
    std::string file = path;
    if (file.empty()) {
        FileRequest request;
        request.title = "选择导入文件";
        request.extension = "txt";
        request.filter = "文本文件 (*.txt),*.txt";
        if (dialogs().fileOpen(request) != 1 || request.path.empty()) return -1;
        file = request.path;
    }
    const long r = model_->importFile(file, startRow, endRow, startColumn, endColumn, dwStartColumn);
    rowsChanged();
    return r;
}

int DataWindow::deleteRow(long row) {
    if (row == 0) row = getRow();
    if (row >= 1 && row <= long(selected_.size())) selected_.erase(selected_.begin() + (row - 1));
    if (editor_->active() && editor_->row() == row) editor_->clear();
    const int r = model_->deleteRow(row);
    rowsChanged();
    return r;
}

int DataWindow::reset() {
    editor_->clear();
    const int r = model_->reset();
    model_->setCurrentRow(0);
    selected_.clear();
    scrollY_ = 0;
    rowsChanged();
    return r;
}

int DataWindow::update(bool accept, bool resetFlags) {
    if (accept && acceptText() != 1) return -1;
    const int r = model_->update(false, resetFlags);
    rowsChanged();
    // The rows written, the view shows them from their first column again, as a read does; the item the
    // keyboard is in stays in view.
    if (r == 1) setScrollX(hasFocus_ ? columnScroll(0) : 0);
    return r;
}

bool DataWindow::holdsUserInput() const {
    if (editor_->active() && editor_->edited()) return true;
    return model_->enteredCount() + model_->deletedCount() > 0;
}

int DataWindow::filter() {
    selected_.clear();
    const int r = model_->filter();
    rowsChanged();
    return r;
}

int DataWindow::sort() {
    selected_.clear();
    const int r = model_->sort();
    rowsChanged();
    return r;
}

int DataWindow::setItem(long row, std::string_view column, const Value& v) {
    const int r = model_->setItem(row, column, v);
    syncRows();
    return r;
}

int DataWindow::setItem(long row, int column, const Value& v) {
    const int r = model_->setItem(row, column, v);
    syncRows();
    return r;
}

namespace {

// A scroll position set through Modify: the command's place in the text and its value in layout units.
struct ScrollCommand {
    size_t begin = 0, end = 0;
    bool vertical = true;
    long units = 0;
};

// Finds the DataWindow.VerticalScrollPosition / HorizontalScrollPosition assignments among the commands
// (outside quotes and parentheses, so a created object's text is never taken for one). A value that is
// no number is left to the definition, which reports it.
std::vector<ScrollCommand> scrollCommands(std::string_view commands) {
    std::vector<ScrollCommand> out;
    size_t i = 0;
    const size_t n = commands.size();
    while (i < n) {
        while (i < n && std::isspace(static_cast<unsigned char>(commands[i]))) ++i;
        const size_t begin = i;
        int depth = 0;
        char quote = 0;
        for (; i < n; ++i) {
            const char c = commands[i];
            if (quote) {
                if (c == '~' && i + 1 < n) {
                    ++i;
                } else if (c == quote) {
                    quote = 0;
                }
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')') {
                --depth;
            } else if (depth <= 0 && std::isspace(static_cast<unsigned char>(c))) {
                break;
            }
        }
        const std::string token = Lower(commands.substr(begin, i - begin));
        const size_t eq = token.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = token.substr(0, eq);
        if (key != "datawindow.verticalscrollposition" && key != "datawindow.horizontalscrollposition")
            continue;
        std::string value = token.substr(eq + 1);
        if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        char* stop = nullptr;
        const long units = std::strtol(value.c_str(), &stop, 10);
        if (value.empty() || *stop != '\0') continue;
        out.push_back({begin, i, key == "datawindow.verticalscrollposition", units});
    }
    return out;
}

}  // namespace

// The scroll positions are the control's, not the definition's: they are taken out of the commands and
// applied to the view after the rest has gone to the model. Setting the vertical one raises
// scrollvertical as the scroll bar does.
int DataWindow::setPosition(std::string_view name, std::string_view band, bool toFront) {
    const int r = model_->setPosition(name, band, toFront);
    if (r == 1) definitionChanged();
    return r;
}

std::string DataWindow::modify(std::string_view commands) {
    const std::vector<ScrollCommand> scrolls = scrollCommands(commands);
    std::string r;
    if (scrolls.empty()) {
        r = model_->modify(commands);
    } else {
        std::string rest;
        size_t from = 0;
        for (const ScrollCommand& sc : scrolls) {
            rest.append(commands.substr(from, sc.begin - from));
            from = sc.end;
        }
        rest.append(commands.substr(from));
        if (rest.find_first_not_of(" \t\r\n") != std::string::npos) r = model_->modify(rest);
    }
    definitionChanged();
    if (!r.empty()) return r;
    for (const ScrollCommand& sc : scrolls) {
        syncRows();
        layoutChildren();
        if (sc.vertical) {
            setScroll(renderer_.toPixelsY(int(std::max(0L, sc.units))));
        } else {
            const int maxX = hbar_->maximum();
            scrollX_ = std::clamp(renderer_.toPixelsX(int(std::max(0L, sc.units))), 0, maxX);
            hbar_->blockSignals(true);
            hbar_->setValue(scrollX_);
            hbar_->blockSignals(false);
            repaint();
        }
    }
    return r;
}

std::string DataWindow::describe(std::string_view paths) const {
    std::string out;
    bool first = true;
    for (std::string_view path : dw::splitDescribePaths(paths)) {
        if (!first) out += '\n';
        first = false;
        const std::string key = Lower(path);
        // The rows in view are those the rows stand for now: rows a rule put into the model itself since
        // the last look are laid out first, as the next paint would lay them out.
        if (key == "datawindow.firstrowonpage" || key == "datawindow.lastrowonpage" ||
            key == "datawindow.verticalscrollmaximum")
            const_cast<DataWindow*>(this)->syncRows();
        if (key == "datawindow.firstrowonpage") {
            out += std::to_string(firstRowOnPage());
        } else if (key == "datawindow.lastrowonpage") {
            out += std::to_string(lastRowOnPage());
        } else if (key == "datawindow.verticalscrollmaximum") {
            out += std::to_string(renderer_.toUnitsY(std::max(0, bodyTotal_ - bodyHeight())));
        } else if (key == "datawindow.verticalscrollposition") {
            out += std::to_string(renderer_.toUnitsY(scrollY_));
        } else if (key == "datawindow.horizontalscrollposition") {
            out += std::to_string(renderer_.toUnitsX(scrollX_));
        } else if (key == "datawindow.data.htmltable") {
            out += dw::htmlTable(*model_);
        } else if (std::optional<std::string> paged = evaluatePaged(path)) {
            out += *paged;
        } else {
            out += model_->describe(path);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Model events

long DataWindow::retrieveStart() {
    return resultOf(triggerEvent("retrievestart"));
}

long DataWindow::retrieveRow(long row) {
    // Raised per row only when scripted: the retrieve loop is the hot path of every list.
    if (!hasScript("retrieverow")) return 0;
    return resultOf(triggerEvent("retrieverow", {row}));
}

bool DataWindow::watchesRows() const {
    return hasScript("retrieverow");
}

long DataWindow::retrieveEnd(long rowCount) {
    return resultOf(triggerEvent("retrieveend", {rowCount}));
}
long DataWindow::updateStart() {
    return resultOf(triggerEvent("updatestart"));
}
long DataWindow::updateEnd(long inserted, long updated, long deleted) {
    return resultOf(triggerEvent("updateend", {inserted, updated, deleted}));
}

namespace {
DbErrorDefault& dbErrorDefault() {
    static DbErrorDefault handler;
    return handler;
}
}  // namespace

void setDbErrorDefault(DbErrorDefault handler) {
    dbErrorDefault() = std::move(handler);
}

int DataWindow::print(std::string* error) {
    const dw::ModelPrinter& printer = dw::modelPrinter();
    if (!printer) {
        if (error) *error = "no printer is installed";
        return -1;
    }
    syncRows();
    dw::PrintEvents events;
    events.printStart = [&](long pagesMax) {
        const Value v = triggerEvent("printstart", {pagesMax});
        return v.isNull() ? 0L : long(v.toInt64());
    };
    events.printPage = [&](long page, long copy) {
        const Value v = triggerEvent("printpage", {page, copy});
        return v.isNull() ? 0L : long(v.toInt64());
    };
    events.printEnd = [&](long printed) { triggerEvent("printend", {printed}); };
    return printer(*model_, events, error);
}

// The control's dberror first; the program's default only when that gives no answer, so a control with
// its own script is never overruled and an error raised before any window is shown still reaches it.
long DataWindow::dbError(long dbCode, std::string_view text, std::string_view sql, dw::Buffer buffer,
                         long row) {
    const Value answer =
        triggerEvent("dberror", {dbCode, std::string(text), std::string(sql), int(buffer), row});
    // The server gone (whatever the driver adds) and a lock held past the limit are one cause each.
    const bool oneCause = dbCode == 10025 || dbCode == 1222;
    if (answer.isNull() && toldAtOnce &&
        !toldAtOnce->emplace(dbCode, oneCause ? "" : std::string(text)).second)
        return 1;  // another list read at once was refused for the same cause: the clerk was told
    if (answer.isNull() && dbErrorDefault()) return dbErrorDefault()(*this, dbCode, row);
    return resultOf(answer);
}

void DataWindow::dbErrorMessage(std::string_view text) {
    MessageBox("数据窗口错误", std::string(text), MsgIcon::StopSign, MsgButtons::OK, 1);
}

// ---------------------------------------------------------------------------------------------------------
// Keeping the view in step with the model

// The definition changed (DataObject, Create, Modify): objects, bands and the current column follow.
void DataWindow::definitionChanged() {
    renderer_.refresh();
    seenDefinition_ = &model_->definition();
    seenRevision_ = model_->definition().revision();
    const auto order = tabOrder();
    if (!columnObject(column_)) column_ = order.empty() ? 0 : order.front()->column;
    seenVersion_ = UINT64_MAX;
    syncRows();
    layoutChildren();
}

// Rows were added, removed or reordered by a call of this control: the first row becomes current when
// there was none (with the row-focus events), a current row past the end falls back silently.
void DataWindow::rowsChanged() {
    seenVersion_ = UINT64_MAX;
    syncRows();
    const long rows = model_->heldRowCount();
    if (getRow() == 0 && rows > 0) changeRow(1, false);
    lightCurrentRow();
}

// The model's rows changed, maybe through model() alone, with no call of the control: one look is queued
// for when the script is done, so that the rows show without waiting for a click or a key. A control not
// on screen looks when it is painted or asked about its view.
void DataWindow::rowsTouched() {
    if (followPosted_ || !canvas_ || !canvas_->isVisible()) return;
    followPosted_ = true;
    QMetaObject::invokeMethod(
        canvas_,
        [this] {
            followPosted_ = false;
            syncRows();
        },
        Qt::QueuedConnection);
}

// Re-reads the layout when the rows or the definition changed since the last look; cheap otherwise.
void DataWindow::syncRows() {
    const dw::Definition* def = &model_->definition();
    if (def != seenDefinition_ || def->revision() != seenRevision_) {
        seenDefinition_ = def;
        seenRevision_ = def->revision();
        renderer_.refresh();
        seenVersion_ = UINT64_MAX;
    }
    if (model_->dataVersion() == seenVersion_) return;
    seenVersion_ = model_->dataVersion();
    const long rows = model_->heldRowCount();
    if (getRow() > rows) model_->setCurrentRow(rows);
    // Rows added or removed through the model alone light the current row again; a value written into a
    // row leaves the selection as a script made it.
    const bool rowsCame = long(selected_.size()) != std::max(0L, rows);
    selected_.resize(size_t(std::max(0L, rows)), false);
    if (rowsCame) lightCurrentRow();
    layoutBody();
    if (!editor_->edited() || editor_->row() != getRow() || editor_->column() != column_) loadEditor();
    layoutChildren();
    repaint();
}

void DataWindow::layoutBody() {
    std::vector<dw::BandInstance> bands = renderer_.bodyBands();
    body_.clear();
    body_.reserve(bands.size());
    detailAt_.assign(size_t(std::max(0L, model_->heldRowCount())), -1);
    int y = 0;
    for (const dw::BandInstance& b : bands) {
        if (b.kind == dw::BandKind::Detail && b.row >= 1 && b.row <= long(detailAt_.size()))
            detailAt_[b.row - 1] = int(body_.size());
        body_.push_back({b, y});
        y += b.height;
    }
    bodyTotal_ = y;
    ++layoutGeneration_;
}

int DataWindow::headerHeight() const {
    return renderer_.bandHeight(dw::BandKind::Header, 0, firstRowOnPage());
}
int DataWindow::footerHeight() const {
    return renderer_.bandHeight(dw::BandKind::Footer, 0, lastRowOnPage());
}

// What the keyboard works on: the headings and the current row of a list or grid; of a row of many lines
// (a card), the part from the control's top down to the current item, or to the row's first line where no
// item takes input, so that a card taking the keyboard is not scrolled past what stands above it.
QRect DataWindow::focusArea() const {
    // Where the canvas stands inside the frame once laid out, whether or not it was since the last resize.
    const QRect inner = frame_->contentsRect();
    const int header = renderer_.bandHeight(dw::BandKind::Header);
    QRect area(inner.left(), inner.top(), inner.width(), header);
    const long row = getRow();
    if (row >= 1 && row <= long(detailAt_.size()) && detailAt_[size_t(row - 1)] >= 0) {
        const Placed& pl = body_[size_t(detailAt_[size_t(row - 1)])];
        QRect line(inner.left(), inner.top() + header + pl.y - scrollY_, inner.width(), pl.band.height);
        const int lineHeight = canvas_->fontMetrics().height() + 8;
        if (pl.band.height > 4 * lineHeight) {
            const dw::RenderObject* o = columnObject(column_);
            if (o && editable(*o, row)) {
                const QRect cell = o->rect.translated(0, renderer_.slide(*o, row));
                line = QRect(inner.left() + cell.left() - scrollX_, line.top() + cell.top(), cell.width(),
                             cell.height());
            } else {
                line.setHeight(lineHeight);
            }
        }
        area = area.united(line);
    } else {
        area.setHeight(header + renderer_.bandHeight(dw::BandKind::Detail, 0, 1));
    }
    area = area.intersected(inner);
    return area.isEmpty() ? frame_->rect() : area;
}

int DataWindow::bodyHeight() const {
    const int h = canvas_->height() - renderer_.bandHeight(dw::BandKind::Header) -
                  renderer_.bandHeight(dw::BandKind::Footer);
    return std::max(0, h);
}

// Places the canvas and the scroll bars inside the frame; a bar that is switched on shows only when the
// rows or objects do not fit.
void DataWindow::layoutChildren() {
    const QRect inner = frame_->contentsRect();
    const int barW = vbar_->sizeHint().width();
    const int barH = hbar_->sizeHint().height();
    if (previewing()) {
        layoutPreview(inner, barW, barH);
        return;
    }
    const int header = renderer_.bandHeight(dw::BandKind::Header);
    const int footer = renderer_.bandHeight(dw::BandKind::Footer);
    bool needV = vScrollBar_ && bodyTotal_ > inner.height() - header - footer;
    bool needH = hScrollBar_ && renderer_.contentWidth() > inner.width() - (needV ? barW : 0);
    if (vScrollBar_ && needH && !needV) needV = bodyTotal_ > inner.height() - header - footer - barH;
    const int cw = std::max(0, inner.width() - (needV ? barW : 0));
    const int ch = std::max(0, inner.height() - (needH ? barH : 0));
    canvas_->setGeometry(inner.left(), inner.top(), cw, ch);
    vbar_->setVisible(needV);
    hbar_->setVisible(needH);
    if (needV) vbar_->setGeometry(inner.left() + cw, inner.top(), barW, ch);
    if (needH) hbar_->setGeometry(inner.left(), inner.top() + ch, cw, barH);
    const int maxY = std::max(0, bodyTotal_ - bodyHeight());
    const int maxX = std::max(0, renderer_.contentWidth() - cw);
    vbar_->blockSignals(true);
    vbar_->setRange(0, maxY);
    vbar_->setPageStep(std::max(1, bodyHeight()));
    vbar_->setSingleStep(std::max(1, renderer_.bandHeight(dw::BandKind::Detail, 0, 1)));
    scrollY_ = std::clamp(scrollY_, 0, maxY);
    vbar_->setValue(scrollY_);
    vbar_->blockSignals(false);
    hbar_->blockSignals(true);
    hbar_->setRange(0, maxX);
    hbar_->setPageStep(std::max(1, cw));
    scrollX_ = std::clamp(scrollX_, 0, maxX);
    hbar_->setValue(scrollX_);
    hbar_->blockSignals(false);
    placeEditor();
    layoutMoved();
}

void DataWindow::repaint() {
    placeEditor();
    canvas_->update();
    layoutMoved();
}

// Tells the layout watcher, once per change of where the bands show (the layout of the rows, a scroll
// position, the view's size). A watcher that reads the places again, or moves controls beside them,
// is not told again meanwhile.
void DataWindow::layoutMoved() {
    if (!layoutWatcher_ || watching_) return;
    const std::array<int, 6> now{int(layoutGeneration_ & 0x7fffffff),
                                 scrollX_,
                                 scrollY_,
                                 canvas_->width(),
                                 canvas_->height(),
                                 int(previewing())};
    if (now == lastLayout_) return;
    lastLayout_ = now;
    watching_ = true;
    const std::function<void()> watcher = layoutWatcher_;
    watcher();
    watching_ = false;
}

long DataWindow::firstRowOnPage() const {
    if (previewing()) {
        const dw::Page* pg = pages().page(previewPage_);
        return pg ? pg->firstRow : 0;
    }
    auto it = std::lower_bound(body_.begin(), body_.end(), scrollY_,
                               [](const Placed& p, int y) { return p.y + p.band.height <= y; });
    for (; it != body_.end(); ++it) {
        if (it->band.kind == dw::BandKind::Detail) return it->band.row;
    }
    return model_->heldRowCount() > 0 ? model_->heldRowCount() : 0;
}

long DataWindow::lastRowOnPage() const {
    if (previewing()) {
        const dw::Page* pg = pages().page(previewPage_);
        return pg ? pg->lastRow : 0;
    }
    const int bottom = scrollY_ + bodyHeight();
    long last = 0;
    auto it = std::lower_bound(body_.begin(), body_.end(), scrollY_,
                               [](const Placed& p, int y) { return p.y + p.band.height <= y; });
    for (; it != body_.end() && it->y < bottom; ++it) {
        if (it->band.kind == dw::BandKind::Detail) last = it->band.row;
    }
    return last;
}

bool DataWindow::readOnly() const {
    return equalsNoCase(model_->describe("DataWindow.ReadOnly"), "yes");
}

// ---------------------------------------------------------------------------------------------------------
// Painting

void DataWindow::paintCanvas(QPainter& p) {
    syncRows();
    if (previewing()) {
        paintPreview(p);
        return;
    }
    const int w = canvas_->width();
    const int h = canvas_->height();
    const std::string color = model_->describe("DataWindow.Color");
    p.fillRect(QRect(0, 0, w, h), colorFromLong(IsNumber(color) ? Long(color) : kWindowBackground));
    const int header = headerHeight();
    const int footer = footerHeight();
    const long first = firstRowOnPage();
    const bool grid = renderer_.processing() == 1;
    const dw::RenderObject* edited = nullptr;
    if (editor_->widget() && editor_->widget()->isVisible()) edited = columnObject(column_);

    p.save();
    p.setClipRect(QRect(0, header, w, std::max(0, h - header - footer)));
    auto it = std::lower_bound(body_.begin(), body_.end(), scrollY_,
                               [](const Placed& pl, int y) { return pl.y + pl.band.height <= y; });
    const int bottom = scrollY_ + (h - header - footer);
    // Of several rows, the current one is marked, so the clerk sees which row a button acts on. With the
    // keyboard in the rows themselves (no item's editor holds it: a list) the current row is framed in
    // full, one row or several, so the clerk sees where the keys act.
    const bool keyboard = canvas_->hasFocus();
    const long current = keyboard || model_->heldRowCount() > 1 ? getRow() : 0;
    // Scrolled sideways, a field cut by the left edge shows its value from its first character.
    const std::optional<int> viewLeft = scrollX_ > 0 ? std::optional<int>(0) : std::nullopt;
    for (; it != body_.end() && it->y < bottom; ++it) {
        dw::PaintOptions o;
        o.firstRowOnPage = first;
        o.gridLines = grid;
        o.viewLeft = viewLeft;
        if (it->band.kind == dw::BandKind::Detail) {
            o.selected = isSelected(it->band.row);
            if (edited && it->band.row == getRow()) o.hideObject = edited->name;
        }
        const QPoint at(-scrollX_, header + it->y - scrollY_);
        renderer_.paintBand(p, it->band, at, o);
        if (current > 0 && it->band.kind == dw::BandKind::Detail && it->band.row == current &&
            it->band.height > 2) {
            markCurrentRow(p, QRect(0, at.y(), w, it->band.height), keyboard);
        }
    }
    if (keyboard && getRow() < 1) markCurrentRow(p, QRect(0, header, w, h - header - footer), true);
    p.restore();

    dw::PaintOptions o;
    o.gridLines = grid;
    o.viewLeft = viewLeft;
    p.save();
    p.setClipRect(QRect(0, 0, w, header));
    renderer_.paintBand(p, {dw::BandKind::Header, 0, first, header}, QPoint(-scrollX_, 0), o);
    p.restore();
    if (footer > 0) {
        p.save();
        p.setClipRect(QRect(0, h - footer, w, footer));
        renderer_.paintBand(p, {dw::BandKind::Footer, 0, lastRowOnPage(), footer},
                            QPoint(-scrollX_, h - footer), o);
        p.restore();
    }
    renderer_.paintForeground(p, QPoint(0, 0));
}

// The mark of the current row: a dotted line round it, a solid frame two pixels wide while the keyboard
// is in the rows (round the rows' part of the view where there is no row).
void DataWindow::markCurrentRow(QPainter& p, const QRect& band, bool keyboard) const {
    if (band.width() < 3 || band.height() < 3) return;
    p.save();
    const QColor highlight = canvas_->palette().color(QPalette::Highlight);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(highlight, 1, keyboard ? Qt::SolidLine : Qt::DotLine));
    p.drawRect(band.adjusted(0, 0, -1, -1));
    if (keyboard && band.width() > 4 && band.height() > 4) p.drawRect(band.adjusted(1, 1, -2, -2));
    p.restore();
}

QPixmap DataWindow::grab() {
    layoutChildren();
    return frame_->grab();
}

// ---------------------------------------------------------------------------------------------------------
// Current row and column

const dw::RenderObject* DataWindow::columnObject(int column) const {
    if (column <= 0) return nullptr;
    for (const dw::RenderObject& o : renderer_.objects()) {
        if (o.kind == "column" && o.column == column && o.band == dw::BandKind::Detail) return &o;
    }
    return nullptr;
}

bool DataWindow::editable(const dw::RenderObject& o, long row) const {
    return o.kind == "column" && o.tabSequence > 0 && row >= 1 && row <= model_->heldRowCount() &&
           !readOnly() && !renderer_.isProtected(o, row) && renderer_.isVisible(o, row) &&
           !equalsNoCase(model_->describe(o.name + ".edit.displayonly"), "yes");
}

// The detail columns that Tab visits, by tab sequence (ties in definition order).
std::vector<const dw::RenderObject*> DataWindow::tabOrder() const {
    std::vector<const dw::RenderObject*> out;
    for (const dw::RenderObject& o : renderer_.objects()) {
        if (o.kind == "column" && o.band == dw::BandKind::Detail && o.tabSequence > 0) out.push_back(&o);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](auto* a, auto* b) { return a->tabSequence < b->tabSequence; });
    return out;
}

std::string DataWindow::getColumnName() const {
    const dw::RenderObject* o = columnObject(column_);
    if (o) return o->name;
    const auto cols = model_->definition().columns();
    return column_ >= 1 && column_ <= int(cols.size()) ? cols[column_ - 1].name : std::string();
}

// The text the editor starts with: the data value for code tables and drop-downs, the value through the
// edit mask for masks, the plain value otherwise.
std::string DataWindow::itemText(long row, int column) const {
    const Value v = model_->getItem(row, column);
    if (v.isNull()) return {};
    const dw::RenderObject* o = columnObject(column);
    if (o && o->editStyle == "editmask" && !o->editMask.empty()) return String(v, o->editMask);
    return String(v);
}

void DataWindow::loadEditor() {
    // The keyboard in the item being left stays in the control: it goes on into the new item's editor (a
    // script that gave the control the focus and then moved to another column), or onto the control.
    QWidget* left = editor_->widget();
    const bool keyboard = canvas()->hasFocus() || (left && left->hasFocus());
    const long row = getRow();
    const dw::RenderObject* o = columnObject(column_);
    if (!o || !editable(*o, row)) {
        editor_->clear();
        if (keyboard && !canvas()->hasFocus()) canvas()->setFocus(Qt::OtherFocusReason);
        return;
    }
    editor_->load(*o, row, itemText(row, column_), *model_, dw::fittedLine(renderer_, *o, row));
    placeEditor();
    QWidget* w = editor_->widget();
    if (keyboard && w && w->isVisible() && !w->hasFocus()) w->setFocus(Qt::OtherFocusReason);
}

// Puts the editor's widget over the current item when that item is on screen.
void DataWindow::placeEditor() {
    QWidget* w = editor_->widget();
    if (!w) return;
    if (previewing()) {
        w->hide();
        return;
    }
    const long row = editor_->row();
    const dw::RenderObject* o = columnObject(editor_->column());
    if (!o || row < 1 || row > long(detailAt_.size()) || detailAt_[row - 1] < 0) {
        w->hide();
        return;
    }
    const Placed& pl = body_[size_t(detailAt_[row - 1])];
    const int header = renderer_.bandHeight(dw::BandKind::Header);
    const int top = header + pl.y - scrollY_;
    // Nested reports above the column may have grown on this row and slid it down: the editor follows,
    // or it would sit over the report and hide the drawn value it edits.
    const QRect cell = o->rect.translated(0, renderer_.slide(*o, row));
    // An item the view shows only in part, up or down or sideways (one wider than the view fills it), has
    // no editor: the clerk cannot see what would be typed there. The keyboard stays in the control, on the
    // canvas, where a key types nothing, until the item is in view again.
    const int left = cell.left() - scrollX_;
    const int across = std::min(left + cell.width(), canvas_->width()) - std::max(left, 0);
    if (top + cell.top() < header || top + cell.bottom() > header + bodyHeight() ||
        across < std::min(cell.width(), canvas_->width())) {
        const bool keyboard = w->hasFocus();
        w->hide();
        if (keyboard && !canvas_->hasFocus()) canvas_->setFocus(Qt::OtherFocusReason);
        return;
    }
    w->setGeometry(cell.translated(-scrollX_, top));
    w->show();
    // The control took the focus before its item had an editor on screen (a row inserted and reached in
    // one script): the insertion point goes into the editor now, so that the keys reach the item.
    if (canvas()->hasFocus()) w->setFocus(Qt::OtherFocusReason);
}

int DataWindow::changeRow(long row, bool scroll) {
    if (row < 1 || row > model_->heldRowCount()) return -1;
    if (row == getRow()) {
        if (scroll) scrollIntoView(row);
        return 1;
    }
    if (!leaveItem()) return -1;
    Ref<DataWindow> alive(this);
    const long old = getRow();
    if (resultOf(triggerEvent("rowfocuschanging", {old, row})) == 1) return -1;
    if (!alive) return -1;
    model_->setCurrentRow(row);
    if (scroll) scrollIntoView(row);
    loadEditor();
    lightCurrentRow();
    repaint();
    triggerEvent("rowfocuschanged", {row});
    if (!alive) return 1;
    if (column_ > 0 && getRow() == row) triggerEvent("itemfocuschanged", {row, dwObject(getColumnName())});
    return 1;
}

// The item the keyboard goes to is scrolled into view sideways, also when the column stays (a Tab or a
// click onto the same column of another row).
int DataWindow::changeColumn(int column) {
    if (column == column_) {
        scrollColumnIntoView();
        return 1;
    }
    if (!leaveItem()) return -1;
    column_ = column;
    scrollColumnIntoView();
    loadEditor();
    repaint();
    if (getRow() > 0) triggerEvent("itemfocuschanged", {getRow(), dwObject(getColumnName())});
    return 1;
}

bool DataWindow::leaveItem() {
    return acceptPending() != Accept::RefusedStay;
}

int DataWindow::setRow(long row) {
    syncRows();
    const int r = changeRow(row, true);
    if (r == 1) scrollColumnIntoView();
    if (r == 1) editor_->selectIfFocused();
    return r;
}

int DataWindow::setColumn(int column) {
    syncRows();
    if (column < 1 || column > model_->definition().columnCount()) return -1;
    const dw::RenderObject* o = columnObject(column);
    if (!o || o->tabSequence <= 0) return -1;
    const int r = changeColumn(column);
    if (r == 1) editor_->selectIfFocused();
    return r;
}

int DataWindow::setColumn(std::string_view name) {
    return setColumn(model_->columnNumber(name));
}

void DataWindow::scrollIntoView(long row) {
    if (row < 1 || row > long(detailAt_.size()) || detailAt_[row - 1] < 0) return;
    const Placed& pl = body_[size_t(detailAt_[row - 1])];
    const int view = bodyHeight();
    int y = scrollY_;
    // A row taller than the view (a card) shows from its top: scrolled to its bottom, its first fields
    // and their editor would leave the view.
    if (pl.y < y)
        y = pl.y;
    else if (pl.y + pl.band.height > y + view)
        y = std::min(pl.y, pl.y + pl.band.height - view);
    setScroll(y);
}

void DataWindow::setScroll(int pixels) {
    const int maxY = std::max(0, bodyTotal_ - bodyHeight());
    pixels = std::clamp(pixels, 0, maxY);
    if (pixels == scrollY_) return;
    const int before = scrollY_;
    auto show = [this](int y) {
        scrollY_ = y;
        vbar_->blockSignals(true);
        vbar_->setValue(y);
        vbar_->blockSignals(false);
        repaint();
    };
    show(pixels);
    // A script that answers 1 has handled the scroll: the view goes back.
    if (triggerEvent("scrollvertical", {renderer_.toUnitsY(pixels)}).toInt64() == 1) show(before);
    readOnNearEnd();
}

// Scrolls sideways so that the current item shows whole, one wider than the view from its left edge:
// Tab, Enter, a click on an item cut by the edge and a script's SetColumn all bring the item the keyboard
// is in into view, so that the clerk sees what is typed. Without this the keys would go on into columns
// right of the view (a bill's line stored with a plate typed unseen).
void DataWindow::scrollColumnIntoView() {
    if (previewing()) return;
    setScrollX(columnScroll(scrollX_));
}

// Where the view scrolled sideways to `x` goes to show the current item whole (from its left edge when it
// is wider than the view): `x` itself when it shows it already, or when there is no current item.
int DataWindow::columnScroll(int x) const {
    const dw::RenderObject* o = columnObject(column_);
    const int view = canvas_->width();
    if (!o || view <= 0) return x;
    if (o->rect.left() < x || o->rect.width() > view) return o->rect.left();
    if (o->rect.left() + o->rect.width() > x + view) return o->rect.left() + o->rect.width() - view;
    return x;
}

void DataWindow::setScrollX(int pixels) {
    pixels = std::clamp(pixels, 0, std::max(0, renderer_.contentWidth() - canvas_->width()));
    if (pixels == scrollX_) return;
    scrollX_ = pixels;
    hbar_->blockSignals(true);
    hbar_->setValue(pixels);
    hbar_->blockSignals(false);
    repaint();
}

// A list reading as needed reads its next rows once the view comes within two screens of the last row
// read, so that scrolling on finds them there.
void DataWindow::readOnNearEnd() {
    if (!model_->readingOn() || previewing()) return;
    if (scrollY_ + 3 * std::max(1, bodyHeight()) < bodyTotal_) return;
    if (model_->readFurther(kReadOnRows) != 0) syncRows();
}

void DataWindow::setScrollBars(bool vertical, bool horizontal) {
    vScrollBar_ = vertical;
    hScrollBar_ = horizontal;
    layoutChildren();
}

void DataWindow::setBorder(bool on) {
    border_ = on;
    static_cast<QFrame*>(frame_)->setFrameStyle(on ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
    layoutChildren();
}

long DataWindow::scrollToRow(long row) {
    syncRows();
    // A list reading as needed reads on until the row it is asked for.
    while (model_->readingOn() && row > model_->heldRowCount() && model_->readFurther(kReadOnRows) > 0) {
    }
    syncRows();
    const long rows = model_->heldRowCount();
    if (rows == 0) return -1;
    if (row <= 0) row = 1;
    if (row > rows) row = rows;
    if (previewing()) {
        movePreview(pages().pageOfRow(row));
        return changeRow(row, false) == 1 ? 1 : -1;
    }
    scrollIntoView(row);
    if (changeRow(row, true) != 1) return -1;
    return 1;
}

long DataWindow::scrollNextPage() {
    syncRows();
    if (previewing()) return movePreview(previewPage_ + 1);
    setScroll(scrollY_ + bodyHeight());
    return firstRowOnPage();
}

long DataWindow::scrollPriorPage() {
    syncRows();
    if (previewing()) return movePreview(previewPage_ - 1);
    setScroll(scrollY_ - bodyHeight());
    return firstRowOnPage();
}

long DataWindow::scrollNextRow() {
    syncRows();
    const long first = firstRowOnPage();
    if (first < model_->heldRowCount() && detailAt_[first] >= 0) setScroll(body_[size_t(detailAt_[first])].y);
    return firstRowOnPage();
}

long DataWindow::scrollPriorRow() {
    syncRows();
    const long first = firstRowOnPage();
    if (first > 1 && detailAt_[first - 2] >= 0) setScroll(body_[size_t(detailAt_[first - 2])].y);
    return firstRowOnPage();
}

// Tab: the next column in the tab order that can be edited on the row; past the last one the first
// column of the next row (Shift+Tab backwards). Stays put at the ends of the rows, where it still takes
// what was typed or picked into the field, as leaving the field would.
int DataWindow::sendTab(bool backwards) {
    syncRows();
    const auto order = tabOrder();
    if (order.empty() || getRow() == 0) return 0;
    Ref<DataWindow> alive(this);
    const auto stayPut = [this, &alive] { return leaveItem() || !alive ? 0 : -1; };
    int at = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i]->column == column_) at = int(i);
    }
    // An item another control of the window lies over where the view shows it (a date picker set over
    // its field) is no stop: the clerk would type where nothing shows it.
    const auto covered = [this](const dw::RenderObject& o, long r) {
        QWidget* holder = frame_ ? frame_->parentWidget() : nullptr;
        if (!holder || r < 1 || r > long(detailAt_.size()) || detailAt_[size_t(r - 1)] < 0) return false;
        const Placed& pl = body_[size_t(detailAt_[size_t(r - 1)])];
        const int top = renderer_.bandHeight(dw::BandKind::Header) + pl.y - scrollY_;
        const QPoint centre = o.rect.translated(-scrollX_, top + renderer_.slide(o, r)).center();
        if (!canvas_->rect().contains(centre)) return false;
        QWidget* found = holder->childAt(canvas_->mapTo(holder, centre));
        return found && found != frame_ && !frame_->isAncestorOf(found);
    };
    long row = getRow();
    int i = at;
    for (size_t guard = 0; guard < order.size() * 2 + 2; ++guard) {
        i += backwards ? -1 : 1;
        if (i >= int(order.size())) {
            if (row >= model_->heldRowCount()) return stayPut();
            ++row;
            i = 0;
        } else if (i < 0) {
            if (row <= 1) return stayPut();
            --row;
            i = int(order.size()) - 1;
        }
        if (editable(*order[size_t(i)], row) && !covered(*order[size_t(i)], row)) break;
    }
    // Leaving the field accepts it; an itemchanged script that puts the cursor elsewhere (SetColumn,
    // SetRow) is where the Tab ends, not the next field the Tab would have reached.
    const long fromRow = getRow();
    const int fromColumn = column_;
    if (!leaveItem() || !alive) return -1;
    if (getRow() != fromRow || column_ != fromColumn) {
        if (QWidget* w = editor_->widget()) w->setFocus(Qt::TabFocusReason);
        return 1;
    }
    if (row != getRow()) {
        if (changeRow(row, true) != 1) return -1;
    }
    changeColumn(order[size_t(i)]->column);
    if (QWidget* w = editor_->widget()) w->setFocus(Qt::TabFocusReason);
    return 1;
}

// ---------------------------------------------------------------------------------------------------------
// Selection

int DataWindow::selectRow(long row, bool select) {
    syncRows();
    if (row == 0) {
        std::fill(selected_.begin(), selected_.end(), select);
    } else {
        if (row < 1 || row > long(selected_.size())) return -1;
        selected_[size_t(row - 1)] = select;
    }
    canvas_->update();
    return 1;
}

void DataWindow::setCurrentRowLit(bool on) {
    currentRowLit_ = on;
    syncRows();
    lightCurrentRow();
}

void DataWindow::lightCurrentRow() {
    if (!currentRowLit_) return;
    const long current = getRow();
    for (size_t r = 0; r < selected_.size(); ++r) selected_[r] = long(r) + 1 == current;
    canvas_->update();
}

bool DataWindow::isSelected(long row) const {
    return row >= 1 && row <= long(selected_.size()) && selected_[size_t(row - 1)];
}

long DataWindow::getSelectedRow(long after) const {
    for (long r = std::max(0L, after) + 1; r <= long(selected_.size()); ++r) {
        if (selected_[size_t(r - 1)]) return r;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// Hit tests

bool DataWindow::hitBand(QPoint pixel, dw::BandInstance& band, QPoint& local) const {
    const int header = headerHeight();
    const int footer = footerHeight();
    const int h = canvas_->height();
    if (pixel.y() < 0 || pixel.x() < 0 || pixel.y() >= h || pixel.x() >= canvas_->width()) return false;
    if (pixel.y() < header) {
        band = {dw::BandKind::Header, 0, firstRowOnPage(), header};
        local = {pixel.x() + scrollX_, pixel.y()};
        return true;
    }
    if (footer > 0 && pixel.y() >= h - footer) {
        band = {dw::BandKind::Footer, 0, lastRowOnPage(), footer};
        local = {pixel.x() + scrollX_, pixel.y() - (h - footer)};
        return true;
    }
    const int y = pixel.y() - header + scrollY_;
    auto it = std::upper_bound(body_.begin(), body_.end(), y, [](int v, const Placed& p) { return v < p.y; });
    if (it == body_.begin()) return false;
    --it;
    if (y >= it->y + it->band.height) return false;
    band = it->band;
    local = {pixel.x() + scrollX_, y - it->y};
    return true;
}

std::string DataWindow::bandAt(QPoint pixel, long* row) const {
    dw::BandInstance band;
    QPoint local;
    if (!hitBand(pixel, band, local)) {
        if (row) *row = 0;
        return {};
    }
    if (row) *row = band.row;
    return dw::bandName(band.kind, band.level) + "\t" + std::to_string(band.row);
}

std::string DataWindow::objectAt(QPoint pixel, long* row) const {
    if (row) *row = 0;
    dw::BandInstance band;
    QPoint local;
    if (!hitBand(pixel, band, local)) return {};
    const dw::RenderObject* o = renderer_.objectAt(band, local);
    if (!o) return {};
    const long r = (band.kind == dw::BandKind::Header || band.kind == dw::BandKind::Footer) ? 0 : band.row;
    if (row) *row = r;
    return o->name + "\t" + std::to_string(r);
}

// ---------------------------------------------------------------------------------------------------------
// Where bands and objects show

// The rectangle of the band instance of `kind`/`level` that holds `row` (or of object `o` in it) in the
// control's pixels, converted to the window's layout units; nothing unless it lies wholly in the part of
// the view where that band shows (the header at the top, the footer at the bottom, the body between).
std::optional<Rect> DataWindow::shownRect(dw::BandKind kind, int level, long row, const dw::RenderObject* o) {
    syncRows();
    if (previewing()) return std::nullopt;
    const int header = headerHeight();
    const int footer = footerHeight();
    const int cw = canvas_->width();
    const int ch = canvas_->height();
    dw::BandInstance band;
    int top = 0;
    QRect view;
    if (kind == dw::BandKind::Header) {
        band = {dw::BandKind::Header, 0, firstRowOnPage(), header};
        view = QRect(0, 0, cw, header);
    } else if (kind == dw::BandKind::Footer) {
        band = {dw::BandKind::Footer, 0, lastRowOnPage(), footer};
        top = ch - footer;
        view = QRect(0, top, cw, footer);
    } else {
        const Placed* found = nullptr;
        if (kind == dw::BandKind::Detail) {
            if (row >= 1 && row <= long(detailAt_.size()) && detailAt_[row - 1] >= 0)
                found = &body_[size_t(detailAt_[row - 1])];
        } else {
            // A group header names the first row of its group, a trailer the last: the one holding `row`
            // is the last header starting at or before it, the first trailer ending at or after it.
            for (const Placed& p : body_) {
                if (p.band.kind != kind || p.band.level != level) continue;
                if (kind == dw::BandKind::GroupTrailer) {
                    if (p.band.row >= row) {
                        found = &p;
                        break;
                    }
                } else if (kind == dw::BandKind::Summary || p.band.row <= row) {
                    found = &p;
                }
            }
        }
        if (!found) return std::nullopt;
        band = found->band;
        top = header + found->y - scrollY_;
        view = QRect(0, header, cw, bodyHeight());
    }
    if (band.height <= 0 || (o && !renderer_.isVisible(*o, band.row))) return std::nullopt;
    QRect r = o ? o->rect.translated(-scrollX_, top + renderer_.slide(*o, band.row))
                : QRect(0, top, cw, band.height);
    if (!view.contains(r)) return std::nullopt;
    r.translate(canvas_->pos());
    return Rect{pixelsToUnitsX(r.x()), pixelsToUnitsY(r.y()), pixelsToUnitsX(r.width()),
                pixelsToUnitsY(r.height())};
}

std::optional<Rect> DataWindow::shownBand(std::string_view band, long row) {
    dw::BandKind kind;
    int level = 0;
    if (!dw::parseBand(band, kind, level)) return std::nullopt;
    return shownRect(kind, level, row, nullptr);
}

std::optional<Rect> DataWindow::shownObject(std::string_view name, long row) {
    syncRows();
    const dw::RenderObject* o = renderer_.object(name);
    if (!o) return std::nullopt;
    return shownRect(o->band, o->level, row, o);
}

std::string DataWindow::getObjectAtPointer() const {
    return objectAt(pointer_);
}
std::string DataWindow::getBandAtPointer() const {
    return bandAt(pointer_);
}

}  // namespace vt
