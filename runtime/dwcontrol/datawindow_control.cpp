// The data-window control: its widgets (a frame holding the painted canvas, the scroll bars and the
// editor of the current item), the current row and column, selection, hit tests, the edit path with
// AcceptText, and the events it raises by name (see datawindow_control.h).
#include "dwcontrol/datawindow_control.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "dwexport/saveas.h"
#include "expression/expression.h"
#include "text/text.h"
#include "window/dialogs.h"
#include "window/graphics.h"
#include "window/keyboard.h"
#include "window/window_object.h"

namespace vt {

namespace {

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), int(s.size()));
}
std::string ss(const QString& s) {
    return s.toStdString();
}

long resultOf(const Value& v) {
    return v.isNull() ? 0 : long(v.toInt64());
}

// A Qt input mask for an edit mask: digits for "#" and the date/time letters, literal separators.
// Number masks ("###,##0.00") get none: their text is checked when it is accepted.
QString inputMaskFor(std::string_view mask) {
    const bool dateLike = mask.find_first_of("yYmMdDhHsS") != std::string_view::npos;
    if (!dateLike && (mask.find(',') != std::string_view::npos || mask.find('.') != std::string_view::npos ||
                      mask.find('0') != std::string_view::npos))
        return {};
    QString out;
    for (char c : mask) {
        switch (c) {
            case '#':
                out += '9';
                break;
            case 'a':
                out += 'N';
                break;
            case 'x':
            case '!':
                out += 'X';
                break;
            case 'y':
            case 'Y':
            case 'm':
            case 'M':
            case 'd':
            case 'D':
            case 'h':
            case 'H':
            case 's':
            case 'S':
                if (dateLike) {
                    out += '9';
                    break;
                }
                [[fallthrough]];
            default:
                // Characters with a meaning in Qt's masks are escaped to stay literal.
                if (std::string_view("AaNnXx90DdHhBb><![]{}\\#").find(c) != std::string_view::npos)
                    out += '\\';
                out += c;
        }
    }
    return out;
}

// A text that holds nothing but the literals of a mask counts as empty.
bool blankMaskText(std::string_view text) {
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || (c & 0x80); });
}

// Replaces every gettext() of a validation rule by the pending text as a literal.
std::string substituteGetText(std::string_view rule, std::string_view text) {
    std::string out;
    const std::string lower = Lower(rule);
    size_t i = 0;
    while (i < rule.size()) {
        const size_t at = lower.find("gettext", i);
        if (at == std::string::npos) break;
        size_t j = at + 7;
        while (j < rule.size() && rule[j] == ' ') ++j;
        if (j + 1 < rule.size() + 1 && j < rule.size() && rule[j] == '(') {
            size_t k = j + 1;
            while (k < rule.size() && rule[k] == ' ') ++k;
            if (k < rule.size() && rule[k] == ')') {
                out.append(rule.substr(i, at - i));
                out += dw::tildeQuote(text);
                i = k + 1;
                continue;
            }
        }
        out.append(rule.substr(i, j - i));
        i = j;
    }
    out.append(rule.substr(i));
    return out;
}

}  // namespace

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
        owner_->keyPress(virtualKey(e->key()), e->modifiers(), e->key());
    }
    void keyReleaseEvent(QKeyEvent* e) override { e->accept(); }
    void wheelEvent(QWheelEvent* e) override {
        e->accept();
        if (e->angleDelta().y() < 0) owner_->scrollNextRow();
        if (e->angleDelta().y() > 0) owner_->scrollPriorRow();
    }
    bool focusNextPrevChild(bool) override { return false; }  // Tab is the control's own key
    bool event(QEvent* e) override {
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
    DataWindow* owner_;
};

// The editor of the current item. Text edits and masks use a line edit, drop-down lists a combo box
// whose items carry the data values, drop-down data windows a combo box whose pop-up is a small grid of
// the child's visible columns (the display column's cells carry the data values); check boxes and radio
// buttons have no widget and keep their pending value here.
class DwEditor : public QObject {
  public:
    DwEditor(DataWindow* owner, QWidget* parent) : owner_(owner), parent_(parent) {}

    bool active() const { return active_; }
    long row() const { return row_; }
    int column() const { return column_; }
    const std::string& style() const { return style_; }
    bool edited() const { return edited_; }
    void setEdited(bool e) { edited_ = e; }

    QWidget* widget() const {
        if (!active_) return nullptr;
        if (style_ == "ddlb" || style_ == "dddw") return list();
        if (style_ == "checkbox" || style_ == "radiobuttons") return nullptr;
        return line_;
    }

    void clear() {
        active_ = false;
        edited_ = false;
        row_ = 0;
        column_ = 0;
        if (line_) line_->hide();
        if (combo_) combo_->hide();
        if (grid_) grid_->hide();
    }

    // Prepares the editor for an item: its style, limits, list items and the item's current text.
    void load(const dw::RenderObject& o, long row, const std::string& text, dw::DataStore& model,
              const QFont& font) {
        clear();
        active_ = true;
        row_ = row;
        column_ = o.column;
        style_ = o.editStyle;
        pending_ = text;
        if (style_ == "ddlb" || style_ == "dddw") {
            bool allowEdit = false;
            if (style_ == "ddlb") {
                ensureCombo();
                combo_->blockSignals(true);
                combo_->clear();
                allowEdit = equalsNoCase(model.describe(o.name + ".ddlb.allowedit"), "yes");
                for (const dw::CodeEntry& e : dw::codeTableEntries(o.codeTable))
                    combo_->addItem(qs(e.display), qs(e.data));
            } else {
                ensureGrid();
                grid_->blockSignals(true);
                allowEdit = equalsNoCase(model.describe(o.name + ".dddw.allowedit"), "yes");
                loadGrid(o, model);
            }
            QComboBox* box = list();
            box->setEditable(allowEdit);
            if (allowEdit && box->lineEdit()) {
                box->lineEdit()->installEventFilter(this);
                connect(
                    box->lineEdit(), &QLineEdit::textEdited, this, [this] { owner_->editorTextEdited(); },
                    Qt::UniqueConnection);
            }
            box->setFont(font);
            showText(text);
            box->blockSignals(false);
        } else if (style_ == "edit" || style_ == "editmask") {
            ensureLine();
            line_->blockSignals(true);
            line_->setInputMask(style_ == "editmask" ? inputMaskFor(o.editMask) : QString());
            const std::string limit = model.describe(name(o) + ".edit.limit");
            line_->setMaxLength(style_ == "edit" && std::atoi(limit.c_str()) > 0 ? std::atoi(limit.c_str())
                                                                                 : 32767);
            line_->setEchoMode(equalsNoCase(model.describe(name(o) + ".edit.password"), "yes")
                                   ? QLineEdit::Password
                                   : QLineEdit::Normal);
            line_->setFont(font);
            line_->setAlignment(o.alignment == 1   ? Qt::AlignRight | Qt::AlignVCenter
                                : o.alignment == 2 ? Qt::AlignHCenter | Qt::AlignVCenter
                                                   : Qt::AlignLeft | Qt::AlignVCenter);
            line_->setText(qs(text));
            line_->blockSignals(false);
        }
    }

    // The pending text: the typed text, or the data value of the chosen list entry.
    std::string text() const {
        if (!active_) return {};
        if (style_ == "ddlb" || style_ == "dddw") {
            const QComboBox* box = list();
            const int i = box->currentIndex();
            if (i >= 0 && box->currentText() == box->itemText(i)) return ss(box->itemData(i).toString());
            if (box->isEditable()) return ss(box->currentText());
            return pending_;
        }
        if (style_ == "edit" || style_ == "editmask") {
            const std::string t = ss(line_->text());
            return style_ == "editmask" && blankMaskText(t) ? std::string() : t;
        }
        return pending_;
    }

    // Puts a text in the editor (a data value for lists) without marking it as the user's edit.
    void showText(const std::string& text) {
        pending_ = text;
        if (style_ == "ddlb" || style_ == "dddw") {
            QComboBox* box = list();
            box->blockSignals(true);
            const int i = box->findData(qs(text));
            if (i >= 0) {
                box->setCurrentIndex(i);
            } else if (box->isEditable()) {
                box->setCurrentIndex(-1);
                box->setEditText(qs(text));
            } else {
                box->setCurrentIndex(-1);
            }
            box->blockSignals(false);
        } else if ((style_ == "edit" || style_ == "editmask") && line_) {
            line_->blockSignals(true);
            line_->setText(qs(text));
            line_->blockSignals(false);
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (owner_->keyPress(virtualKey(k->key()), k->modifiers(), k->key())) return true;
        }
        return QObject::eventFilter(watched, e);
    }

  private:
    static std::string name(const dw::RenderObject& o) { return o.name; }

    QComboBox* list() const { return style_ == "dddw" ? grid_ : combo_; }

    // Fills the drop-down grid from the child model: one grid column per visible column object of the
    // child's detail band, left to right, cells as the child shows them; the display column (added hidden
    // when the child does not show it) is what the closed box shows and its cells carry the data values.
    // The pop-up is dddw.percentwidth percent of the column's width and dddw.lines rows high when given.
    // Getting the data role wrong writes the display text into the column instead of its code.
    void loadGrid(const dw::RenderObject& o, dw::DataStore& model) {
        auto* items = new QStandardItemModel(grid_);
        int displayIndex = -1;
        bool displayHidden = false;
        if (dw::DataStore* child = model.getChild(o.name)) {
            const int dataCol = child->columnNumber(model.describe(o.name + ".dddw.datacolumn"));
            const int displayCol = child->columnNumber(model.describe(o.name + ".dddw.displaycolumn"));
            if (dataCol > 0 && displayCol > 0) {
                dw::Renderer shown(*child);
                shown.refresh();
                std::vector<const dw::RenderObject*> columns;
                for (const dw::RenderObject* c : shown.objectsIn(dw::BandKind::Detail, 0)) {
                    if (c->kind == "column" && c->column > 0 &&
                        (child->rowCount() > 0 ? shown.isVisible(*c, 1) : c->visible.fixed != "0"))
                        columns.push_back(c);
                }
                std::stable_sort(columns.begin(), columns.end(),
                                 [](auto* a, auto* b) { return a->rect.left() < b->rect.left(); });
                for (size_t i = 0; i < columns.size(); ++i)
                    if (columns[i]->column == displayCol) displayIndex = int(i);
                const int width = int(columns.size()) + (displayIndex < 0 ? 1 : 0);
                if (displayIndex < 0) {
                    displayIndex = width - 1;
                    displayHidden = true;
                }
                items->setColumnCount(width);
                for (long r = 1; r <= child->rowCount(); ++r) {
                    QList<QStandardItem*> cells;
                    cells.reserve(width);
                    for (int i = 0; i < width; ++i) {
                        QStandardItem* cell;
                        if (i == displayIndex) {
                            cell = new QStandardItem(qs(child->getItemString(r, displayCol).toString()));
                            cell->setData(qs(child->getItem(r, dataCol).toString()), Qt::UserRole);
                        } else {
                            cell = new QStandardItem(qs(shown.columnDisplay(*columns[size_t(i)], r)));
                        }
                        cell->setEditable(false);
                        cells.append(cell);
                    }
                    items->appendRow(cells);
                }
            }
        }
        grid_->setModel(items);  // the previous model, a child of the box, goes with it
        grid_->setModelColumn(std::max(0, displayIndex));
        auto* view = static_cast<QTableView*>(grid_->view());
        if (displayHidden) view->setColumnHidden(displayIndex, true);
        // Rows given the height 0 (SetDetailHeight) are left out of the list, as a linked drop-down narrows
        // it.
        if (dw::DataStore* child = model.getChild(o.name))
            for (long r = 1; r <= child->rowCount() && r <= items->rowCount(); ++r)
                view->setRowHidden(int(r - 1), child->detailHeight(r) == 0);
        view->resizeColumnsToContents();
        const int percent = std::atoi(model.describe(o.name + ".dddw.percentwidth").c_str());
        view->setMinimumWidth(percent > 0 ? o.rect.width() * percent / 100 : 0);
        const int lines = std::atoi(model.describe(o.name + ".dddw.lines").c_str());
        grid_->setMaxVisibleItems(lines > 0 ? lines : 10);
    }

    void ensureLine() {
        if (line_) return;
        line_ = new QLineEdit(parent_);
        line_->setFrame(false);
        line_->installEventFilter(this);
        connect(line_, &QLineEdit::textEdited, this, [this] { owner_->editorTextEdited(); });
    }
    void ensureCombo() {
        if (combo_) return;
        combo_ = new QComboBox(parent_);
        combo_->setFrame(false);
        combo_->installEventFilter(this);
        connect(combo_, &QComboBox::activated, this, [this] { owner_->editorTextEdited(); });
    }

    void ensureGrid() {
        if (grid_) return;
        grid_ = new QComboBox(parent_);
        grid_->setFrame(false);
        auto* view = new QTableView;
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->horizontalHeader()->hide();
        view->verticalHeader()->hide();
        view->setShowGrid(true);
        grid_->setView(view);
        grid_->installEventFilter(this);
        connect(grid_, &QComboBox::activated, this, [this] { owner_->editorTextEdited(); });
    }

    DataWindow* owner_;
    QWidget* parent_;
    QLineEdit* line_ = nullptr;
    QComboBox* combo_ = nullptr;
    QComboBox* grid_ = nullptr;
    bool active_ = false;
    bool edited_ = false;
    long row_ = 0;
    int column_ = 0;
    std::string style_;
    std::string pending_;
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
    model_->setEvents(this);
    frame_ = new DwFrame(this);
    canvas_ = new DwCanvas(this, frame_);
    vbar_ = new QScrollBar(Qt::Vertical, frame_);
    hbar_ = new QScrollBar(Qt::Horizontal, frame_);
    vbar_->hide();
    hbar_->hide();
    vbar_->setFocusPolicy(Qt::NoFocus);
    hbar_->setFocusPolicy(Qt::NoFocus);
    frame_->setFocusProxy(canvas_);
    editor_ = std::make_unique<DwEditor>(this, canvas_);
    QObject::connect(vbar_, &QScrollBar::valueChanged, canvas_, [this](int v) { setScroll(v); });
    QObject::connect(hbar_, &QScrollBar::valueChanged, canvas_, [this](int v) {
        scrollX_ = v;
        placeEditor();
        canvas_->update();
    });
    // getfocus/losefocus follow the focus entering or leaving the control as a whole (canvas or editor).
    focusConnection_ =
        QObject::connect(qApp, &QApplication::focusChanged, canvas_, [this](QWidget* old, QWidget* now) {
            const bool wasIn = old && (old == frame_ || frame_->isAncestorOf(old));
            const bool isIn = now && (now == frame_ || frame_->isAncestorOf(now));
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

long DataWindow::retrieve(const std::vector<Value>& args) {
    editor_->clear();
    model_->setCurrentRow(0);
    selected_.clear();
    scrollY_ = 0;
    const long r = model_->retrieve(args);
    rowsChanged();
    return r;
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
        request.title = "Select Import File";
        request.extension = "txt";
        request.filter = "Text Files (*.txt),*.txt";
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
    return r;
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

namespace {
DataWindow::Printer& installedPrinter() {
    static DataWindow::Printer printer;
    return printer;
}
}  // namespace

void DataWindow::setPrinter(Printer printer) {
    installedPrinter() = std::move(printer);
}

int DataWindow::print(std::string* error) {
    if (!installedPrinter()) {
        if (error) *error = "no printer is installed";
        return -1;
    }
    syncRows();
    return installedPrinter()(*this, error);
}

// The control's dberror first; the program's default only when that gives no answer, so a control with
// its own script is never overruled and an error raised before any window is shown still reaches it.
long DataWindow::dbError(long dbCode, std::string_view text, std::string_view sql, dw::Buffer buffer,
                         long row) {
    const Value answer =
        triggerEvent("dberror", {dbCode, std::string(text), std::string(sql), int(buffer), row});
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
    const long rows = model_->rowCount();
    if (getRow() == 0 && rows > 0) changeRow(1, false);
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
    const long rows = model_->rowCount();
    if (getRow() > rows) model_->setCurrentRow(rows);
    selected_.resize(size_t(std::max(0L, rows)), false);
    layoutBody();
    if (!editor_->edited() || editor_->row() != getRow() || editor_->column() != column_) loadEditor();
    layoutChildren();
    repaint();
}

void DataWindow::layoutBody() {
    std::vector<dw::BandInstance> bands = renderer_.bodyBands();
    body_.clear();
    body_.reserve(bands.size());
    detailAt_.assign(size_t(std::max(0L, model_->rowCount())), -1);
    int y = 0;
    for (const dw::BandInstance& b : bands) {
        if (b.kind == dw::BandKind::Detail && b.row >= 1 && b.row <= long(detailAt_.size()))
            detailAt_[b.row - 1] = int(body_.size());
        body_.push_back({b, y});
        y += b.height;
    }
    bodyTotal_ = y;
}

int DataWindow::headerHeight() const {
    return renderer_.bandHeight(dw::BandKind::Header, 0, firstRowOnPage());
}
int DataWindow::footerHeight() const {
    return renderer_.bandHeight(dw::BandKind::Footer, 0, lastRowOnPage());
}

int DataWindow::bodyHeight() const {
    const int h = canvas_->height() - renderer_.bandHeight(dw::BandKind::Header) -
                  renderer_.bandHeight(dw::BandKind::Footer);
    return std::max(0, h);
}

// Places the canvas and the scroll bars inside the frame; the bars show only when the rows or objects
// do not fit.
void DataWindow::layoutChildren() {
    const QRect inner = frame_->contentsRect();
    const int barW = vbar_->sizeHint().width();
    const int barH = hbar_->sizeHint().height();
    const int header = renderer_.bandHeight(dw::BandKind::Header);
    const int footer = renderer_.bandHeight(dw::BandKind::Footer);
    // A preview moves by printed page (ScrollNextPage, the keys), not by scroll bar.
    const bool preview = previewing();
    bool needV = !preview && bodyTotal_ > inner.height() - header - footer;
    bool needH = !preview && renderer_.contentWidth() > inner.width() - (needV ? barW : 0);
    if (needH && !needV) needV = bodyTotal_ > inner.height() - header - footer - barH;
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
}

void DataWindow::repaint() {
    placeEditor();
    canvas_->update();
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
    return model_->rowCount() > 0 ? model_->rowCount() : 0;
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
    for (; it != body_.end() && it->y < bottom; ++it) {
        dw::PaintOptions o;
        o.firstRowOnPage = first;
        o.gridLines = grid;
        if (it->band.kind == dw::BandKind::Detail) {
            o.selected = isSelected(it->band.row);
            if (edited && it->band.row == getRow()) o.hideObject = edited->name;
        }
        renderer_.paintBand(p, it->band, QPoint(-scrollX_, header + it->y - scrollY_), o);
    }
    p.restore();

    dw::PaintOptions o;
    o.gridLines = grid;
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
    return o.kind == "column" && o.tabSequence > 0 && row >= 1 && row <= model_->rowCount() && !readOnly() &&
           !renderer_.isProtected(o, row) && renderer_.isVisible(o, row) &&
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
    const long row = getRow();
    const dw::RenderObject* o = columnObject(column_);
    if (!o || !editable(*o, row)) {
        editor_->clear();
        return;
    }
    editor_->load(*o, row, itemText(row, column_), *model_, renderer_.font(*o, row));
    placeEditor();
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
    if (top + cell.top() < header || top + cell.bottom() > header + bodyHeight()) {
        w->hide();
        return;
    }
    w->setGeometry(cell.translated(-scrollX_, top));
    w->show();
}

int DataWindow::changeRow(long row, bool scroll) {
    if (row < 1 || row > model_->rowCount()) return -1;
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
    repaint();
    triggerEvent("rowfocuschanged", {row});
    if (!alive) return 1;
    if (column_ > 0 && getRow() == row) triggerEvent("itemfocuschanged", {row, dwObject(getColumnName())});
    return 1;
}

int DataWindow::changeColumn(int column) {
    if (column == column_) return 1;
    if (!leaveItem()) return -1;
    column_ = column;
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
    return changeRow(row, true);
}

int DataWindow::setColumn(int column) {
    syncRows();
    if (column < 1 || column > model_->definition().columnCount()) return -1;
    const dw::RenderObject* o = columnObject(column);
    if (!o || o->tabSequence <= 0) return -1;
    return changeColumn(column);
}

int DataWindow::setColumn(std::string_view name) {
    return setColumn(model_->columnNumber(name));
}

void DataWindow::scrollIntoView(long row) {
    if (row < 1 || row > long(detailAt_.size()) || detailAt_[row - 1] < 0) return;
    const Placed& pl = body_[size_t(detailAt_[row - 1])];
    const int view = bodyHeight();
    int y = scrollY_;
    if (pl.y < y)
        y = pl.y;
    else if (pl.y + pl.band.height > y + view)
        y = pl.y + pl.band.height - view;
    setScroll(y);
}

void DataWindow::setScroll(int pixels) {
    const int maxY = std::max(0, bodyTotal_ - bodyHeight());
    pixels = std::clamp(pixels, 0, maxY);
    if (pixels == scrollY_) return;
    scrollY_ = pixels;
    vbar_->blockSignals(true);
    vbar_->setValue(pixels);
    vbar_->blockSignals(false);
    repaint();
    triggerEvent("scrollvertical", {renderer_.toUnitsY(pixels)});
}

long DataWindow::scrollToRow(long row) {
    syncRows();
    const long rows = model_->rowCount();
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
    if (first < model_->rowCount() && detailAt_[first] >= 0) setScroll(body_[size_t(detailAt_[first])].y);
    return firstRowOnPage();
}

long DataWindow::scrollPriorRow() {
    syncRows();
    const long first = firstRowOnPage();
    if (first > 1 && detailAt_[first - 2] >= 0) setScroll(body_[size_t(detailAt_[first - 2])].y);
    return firstRowOnPage();
}

// Tab: the next column in the tab order that can be edited on the row; past the last one the first
// column of the next row (Shift+Tab backwards). Stays put at the ends of the rows.
int DataWindow::sendTab(bool backwards) {
    syncRows();
    const auto order = tabOrder();
    if (order.empty() || getRow() == 0) return 0;
    int at = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i]->column == column_) at = int(i);
    }
    long row = getRow();
    int i = at;
    for (size_t guard = 0; guard < order.size() * 2 + 2; ++guard) {
        i += backwards ? -1 : 1;
        if (i >= int(order.size())) {
            if (row >= model_->rowCount()) return 0;
            ++row;
            i = 0;
        } else if (i < 0) {
            if (row <= 1) return 0;
            --row;
            i = int(order.size()) - 1;
        }
        if (editable(*order[size_t(i)], row)) break;
    }
    if (!leaveItem()) return -1;
    if (row != getRow()) {
        if (changeRow(row, true) != 1) return -1;
    }
    changeColumn(order[size_t(i)]->column);
    if (QWidget* w = editor_->widget()) w->setFocus();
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

std::string DataWindow::getObjectAtPointer() const {
    return objectAt(pointer_);
}
std::string DataWindow::getBandAtPointer() const {
    return bandAt(pointer_);
}

// ---------------------------------------------------------------------------------------------------------
// Mouse and keys

Args DataWindow::mouseArgs(QPoint pos, long row, const std::string& object) {
    return Args{pixelsToUnitsX(pos.x()), pixelsToUnitsY(pos.y()), row, dwObject(object)};
}

void DataWindow::mousePress(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    if (previewing()) return;  // a preview shows pages; nothing in it is edited
    syncRows();
    pointer_ = pos;
    const Args bound{keyFlags(mods), pixelsToUnitsX(pos.x()), pixelsToUnitsY(pos.y())};
    dw::BandInstance band;
    QPoint local;
    const bool inBand = hitBand(pos, band, local);
    const dw::RenderObject* o = inBand ? renderer_.objectAt(band, local) : nullptr;
    const bool headerOrFooter =
        inBand && (band.kind == dw::BandKind::Header || band.kind == dw::BandKind::Footer);
    const long row = inBand && !headerOrFooter ? band.row : 0;
    const std::string name = o ? o->name : std::string();
    Ref<DataWindow> alive(this);

    if (button == Qt::RightButton) {
        if (raiseBound(EventId::RButtonDown, bound) || !alive) return;
        triggerEvent("rbuttondown", mouseArgs(pos, row, name));
        return;
    }
    if (button != Qt::LeftButton) return;
    if (raiseBound(EventId::LButtonDown, bound) || !alive) return;

    // A grid's heading edge starts a column resize.
    if (renderer_.processing() == 1 && inBand && band.kind == dw::BandKind::Header) {
        for (const dw::RenderObject& h : renderer_.objects()) {
            if (h.band != dw::BandKind::Header || h.name.empty()) continue;
            if (std::abs(local.x() - (h.rect.right() + 1)) <= 3) {
                resizing_ = h.name;
                resizeStartX_ = pos.x();
                resizeOrigRight_ = h.rect.right() + 1;
                resizeSnapshot_.clear();
                for (const dw::Clause* c : model_->definition().objects()) {
                    const std::string n(c->objectName());
                    if (n.empty() || equalsNoCase(c->kind, "line")) continue;
                    resizeSnapshot_.push_back({n, std::atoi(std::string(c->get("x", "0")).c_str()),
                                               std::atoi(std::string(c->get("width", "0")).c_str())});
                }
                return;
            }
        }
    }

    clickedRow_ = row;
    const Value r = triggerEvent("clicked", mouseArgs(pos, row, name));
    if (!alive) return;
    if (resultOf(r) == 1) return;  // the script keeps the row and column
    if (row > 0 && band.kind == dw::BandKind::Detail && row != getRow()) {
        if (changeRow(row, true) != 1 || !alive) return;
    }
    if (o && o->kind == "column" && o->column > 0 && band.kind == dw::BandKind::Detail &&
        o->tabSequence > 0) {
        if (changeColumn(o->column) != 1 || !alive) return;
        if (editor_->active() && editor_->row() == row && editor_->column() == o->column) {
            if (o->editStyle == "checkbox") {
                const std::string now = editor_->text();
                editor_->showText(now == o->checkOn ? o->checkOff : o->checkOn);
                editor_->setEdited(true);
                acceptText();
            } else if (o->editStyle == "radiobuttons") {
                const auto entries = dw::codeTableEntries(o->codeTable);
                const int cellW = std::max(1, o->rect.width() / o->radioColumns);
                const int cellH = QFontMetrics(renderer_.font(*o, row)).height() + 2;
                const int index = ((local.y() - o->rect.top()) / cellH) * o->radioColumns +
                                  (local.x() - o->rect.left()) / cellW;
                if (index >= 0 && index < int(entries.size())) {
                    editor_->showText(std::string(entries[size_t(index)].data));
                    editor_->setEdited(true);
                    acceptText();
                }
            }
        }
    }
    if (!alive) return;
    if (o && o->kind == "button") triggerEvent("buttonclicked", {row, 0, dwObject(name)});
    if (!alive) return;
    if (QWidget* w = editor_->widget()) {
        w->setFocus();
    } else {
        canvas_->setFocus();
    }
}

void DataWindow::mouseRelease(QPoint pos, Qt::MouseButton button) {
    pointer_ = pos;
    const Args bound{0, pixelsToUnitsX(pos.x()), pixelsToUnitsY(pos.y())};
    if (button == Qt::LeftButton) {
        resizing_.clear();
        raiseBound(EventId::LButtonUp, bound);
    } else if (button == Qt::RightButton) {
        raiseBound(EventId::RButtonUp, bound);
    }
}

// Moves the pointer; while a grid heading is dragged, resizes its column: the heading and every object
// that starts where it starts take the new width, objects right of it move by the same amount.
void DataWindow::mouseMove(QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    pointer_ = pos;
    if (!resizing_.empty() && (buttons & Qt::LeftButton)) {
        for (const Snapshot& s : resizeSnapshot_) {
            if (s.name == resizing_) {
                const int deltaPx = pos.x() - resizeStartX_;
                const int widthPx = std::max(4, renderer_.toPixelsX(s.width) + deltaPx);
                const int delta = renderer_.toUnitsX(widthPx) - s.width;
                std::string cmd;
                for (const Snapshot& t : resizeSnapshot_) {
                    if (std::abs(t.x - s.x) <= 2) {
                        cmd += t.name + ".width=" + std::to_string(std::max(1, t.width + delta)) + " ";
                    } else if (renderer_.toPixelsX(t.x) >= resizeOrigRight_ - 2) {
                        cmd += t.name + ".x=" + std::to_string(t.x + delta) + " ";
                    }
                }
                modify(cmd);
                break;
            }
        }
        return;
    }
    if (raiseBound(EventId::MouseMove, {keyFlags(mods), pixelsToUnitsX(pos.x()), pixelsToUnitsY(pos.y())}))
        return;
    // The resize cursor over a grid heading's edge.
    bool edge = false;
    if (renderer_.processing() == 1 && pos.y() < headerHeight()) {
        for (const dw::RenderObject& h : renderer_.objects()) {
            if (h.band == dw::BandKind::Header && std::abs(pos.x() + scrollX_ - (h.rect.right() + 1)) <= 3)
                edge = true;
        }
    }
    canvas_->setCursor(edge ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void DataWindow::mouseDoubleClick(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    pointer_ = pos;
    if (button != Qt::LeftButton) return;
    if (raiseBound(EventId::LButtonDblClk,
                   {keyFlags(mods), pixelsToUnitsX(pos.x()), pixelsToUnitsY(pos.y())}))
        return;
    long row = 0;
    std::string object = objectAt(pos, &row);
    const size_t tab = object.find('\t');
    if (tab != std::string::npos) object.resize(tab);
    if (object.empty()) bandAt(pos, &row);
    triggerEvent("doubleclicked", mouseArgs(pos, row, object));
}

// A key on the canvas or the editor: the bound key-down events first, then the control's own keys (Tab,
// arrows, pages, space on a check box), then the window's part (default and cancel buttons). Answers
// whether the key was used.
bool DataWindow::keyPress(int key, Qt::KeyboardModifiers mods, int qtKey) {
    Ref<DataWindow> alive(this);
    const int flags = keyFlags(mods);
    if (raiseBound(EventId::KeyDown, {key, flags})) return true;
    if (!alive) return true;
    if (key == KeyEnter && (raiseBound(EventId::ProcessEnter) || !alive)) return true;
    const bool list = editor_->active() && (editor_->style() == "ddlb" || editor_->style() == "dddw");
    switch (key) {
        case KeyTab:
            sendTab(flags & 1);
            return true;
        case KeyUpArrow:
            if (list) return false;
            if (getRow() > 1) changeRow(getRow() - 1, true);
            return true;
        case KeyDownArrow:
            if (list) return false;
            if (getRow() < model_->rowCount()) changeRow(getRow() + 1, true);
            return true;
        case KeyPageDown:
            scrollNextPage();
            return true;
        case KeyPageUp:
            scrollPriorPage();
            return true;
        case KeySpaceBar:
            if (editor_->active() && editor_->style() == "checkbox") {
                const dw::RenderObject* o = columnObject(column_);
                editor_->showText(editor_->text() == o->checkOn ? o->checkOff : o->checkOn);
                editor_->setEdited(true);
                acceptText();
                return true;
            }
            break;
        default:
            break;
    }
    if (Window* w = window()) return w->routeKey(this, key, flags);
    return false;
}

void DataWindow::editorTextEdited() {
    editor_->setEdited(true);
    triggerEvent("editchanged", {editor_->row(), dwObject(getColumnName()), editor_->text()});
}

void DataWindow::focusChanged(bool in) {
    if (in == hasFocus_) return;
    hasFocus_ = in;
    triggerEvent(in ? "getfocus" : "losefocus");
}

// ---------------------------------------------------------------------------------------------------------
// Editing

std::string DataWindow::getText() const {
    return editor_->text();
}

int DataWindow::setEditText(std::string_view text) {
    syncRows();
    if (!editor_->active()) return -1;
    editor_->showText(std::string(text));
    editor_->setEdited(true);
    return 1;
}

// Converts the pending text to the column's type. Empty text is null, except in a text column where it
// stays an empty string; `ok` is false when the text is no value of the type.
Value DataWindow::convert(const dw::RenderObject& o, const std::string& text, bool* ok) {
    *ok = true;
    const auto cols = model_->definition().columns();
    if (o.column < 1 || o.column > int(cols.size())) {
        *ok = false;
        return {};
    }
    const Type t = cols[size_t(o.column - 1)].type.valueType();
    if (t == Type::String) {
        std::string s = text;
        const std::string textCase = Lower(model_->describe(o.name + ".edit.case"));
        if (textCase == "upper")
            std::transform(s.begin(), s.end(), s.begin(),
                           [](char c) { return char(std::toupper(static_cast<unsigned char>(c))); });
        if (textCase == "lower")
            std::transform(s.begin(), s.end(), s.begin(),
                           [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); });
        return Value(s);
    }
    if (text.empty()) return Value::null(t);
    bool valid = true;
    if (t == Type::Date || t == Type::DateTime)
        valid = IsDate(text);
    else if (t == Type::Time)
        valid = IsTime(text);
    else if (isNumeric(t))
        valid = IsNumber(text);
    Value v = Value::null(t);
    if (!valid || !v.assign(Value(text))) {
        *ok = false;
        return {};
    }
    return v;
}

int DataWindow::acceptText() {
    return acceptPending() == Accept::RefusedStay ? -1 : 1;
}

int DataWindow::writeChangingItem() {
    if (!inItemChanged_ || !changing_) return -1;
    if (model_->setItem(changing_->row, changing_->column, changing_->value) != 1) return -1;
    syncRows();
    return 1;
}

// The edit path: type check and validation rule (itemerror on failure), then itemchanged, then the write.
// Errors here either lose a user's entry or let a bad value into the rows, so every refusal keeps the
// pending text in the editor unless a script asked for the stored value back.
DataWindow::Accept DataWindow::acceptPending() {
    if (inItemChanged_ || inAccept_) return Accept::Done;
    if (!editor_->active() || !editor_->edited()) return Accept::Done;
    const long row = editor_->row();
    const int column = editor_->column();
    const dw::RenderObject* o = columnObject(column);
    if (!o || row < 1 || row > model_->rowCount()) {
        editor_->setEdited(false);
        return Accept::Done;
    }
    inAccept_ = true;
    Ref<DataWindow> alive(this);
    const std::string text = editor_->text();
    const std::string name = o->name;
    bool ok = true;
    Value v = convert(*o, text, &ok);
    std::string failure;
    if (!ok) failure = "type";
    const auto cols = model_->definition().columns();
    const dw::ColumnSpec& spec = cols[size_t(column - 1)];
    if (ok && !spec.validation.empty()) {
        const Expression rule = Expression::parse(substituteGetText(spec.validation, text), *model_);
        if (!rule.valid() || !rule.test(*model_, row)) failure = "rule";
    }
    auto restore = [&] {
        editor_->showText(itemText(row, column));
        editor_->setEdited(false);
    };
    if (!failure.empty()) {
        const long r = resultOf(triggerEvent("itemerror", {row, dwObject(name), text}));
        if (!alive) return Accept::RefusedStay;
        inAccept_ = false;
        switch (r) {
            case 1:
                return Accept::RefusedStay;
            case 2:
                model_->setItem(row, column, ok ? v : Value::null(spec.type.valueType()));
                editor_->setEdited(false);
                syncRows();
                return Accept::Done;
            case 3:
                restore();
                return Accept::RefusedMove;
            default: {
                std::string message = spec.validationMessage;
                if (message.size() >= 2 && (message.front() == '\'' || message.front() == '"') &&
                    message.back() == message.front())
                    message = message.substr(1, message.size() - 2);
                if (message.empty()) message = "数据项 '" + text + "' 未通过有效性检查。";
                MessageBox("数据窗口错误", message, MsgIcon::Exclamation, MsgButtons::OK, 1);
                return Accept::RefusedStay;
            }
        }
    }
    inItemChanged_ = true;
    changing_ = Changing{row, column, v};
    const long r = resultOf(triggerEvent("itemchanged", {row, dwObject(name), text}));
    if (!alive) return Accept::RefusedStay;
    inItemChanged_ = false;
    changing_.reset();
    inAccept_ = false;
    if (r == 1) return Accept::RefusedStay;
    if (r == 2) {
        restore();
        return Accept::RefusedMove;
    }
    if (!editor_->active() || editor_->row() != row || editor_->column() != column) return Accept::Done;
    if (model_->setItem(row, column, v) != 1) return Accept::RefusedStay;
    editor_->setEdited(false);
    syncRows();
    editor_->showText(itemText(row, column));
    return Accept::Done;
}

// ---------------------------------------------------------------------------------------------------------
// Preview and the print layout

namespace {

PreviewPageSource& previewSource() {
    static PreviewPageSource source;
    return source;
}

long describedLong(const dw::DataStore& m, std::string_view path, long fallback) {
    const std::string v = m.describe(path);
    return IsNumber(v) ? long(Double(v)) : fallback;
}

}  // namespace

void DataWindow::setPreviewPageSource(PreviewPageSource source) {
    previewSource() = std::move(source);
}

bool DataWindow::previewing() const {
    return equalsNoCase(model_->describe("DataWindow.Print.Preview"), "yes");
}

// The layout follows the print set-up: the set-up is read again whenever the definition changed (the
// print properties live there), and a changed page height lays the pages out again. Reading it on every
// call would rebuild a renderer and ask the print service for the printer several times per paint.
const dw::Pagination& DataWindow::pages() const {
    if (!pages_) {
        printRenderer_ = std::make_unique<dw::Renderer>(*model_);
        pages_ = std::make_unique<dw::Pagination>(*printRenderer_);
    }
    const dw::Definition* def = &model_->definition();
    if (def == specDefinition_ && def->revision() == specRevision_) return *pages_;
    specDefinition_ = def;
    specRevision_ = def->revision();
    if (previewSource()) {
        pageSpec_ = previewSource()(*model_);
    } else {
        printRenderer_->refresh();
        PreviewPage spec;
        spec.left = printRenderer_->toPixelsX(int(describedLong(*model_, "DataWindow.Print.Margin.Left", 0)));
        spec.right =
            printRenderer_->toPixelsX(int(describedLong(*model_, "DataWindow.Print.Margin.Right", 0)));
        spec.top = printRenderer_->toPixelsY(int(describedLong(*model_, "DataWindow.Print.Margin.Top", 0)));
        spec.bottom =
            printRenderer_->toPixelsY(int(describedLong(*model_, "DataWindow.Print.Margin.Bottom", 0)));
        long zoom = describedLong(*model_, "DataWindow.Print.Scale", 0);
        if (zoom <= 0) zoom = describedLong(*model_, "DataWindow.Zoom", 100);
        spec.zoom = int(std::clamp(zoom, 1L, 10000L));
        if (describedLong(*model_, "DataWindow.Print.Orientation", 0) == 1)
            std::swap(spec.paperWidth, spec.paperHeight);
        pageSpec_ = spec;
    }
    pages_->setPageHeight(pageSpec_.bodyHeight());
    return *pages_;
}

// Shows page `page` (kept within the pages) and makes its first row current. Answers the first row of
// the page in view.
long DataWindow::movePreview(long page) {
    const long count = pages().count();
    page = std::clamp(page, 1L, count);
    if (page != previewPage_) {
        previewPage_ = page;
        const dw::Page* pg = pages().page(page);
        if (pg && pg->firstRow > 0) changeRow(pg->firstRow, false);
        repaint();
        triggerEvent("scrollvertical", {long(renderer_.toUnitsY(int((page - 1) * pageSpec_.bodyHeight())))});
    }
    return firstRowOnPage();
}

// One printed page on a grey ground at the preview zoom, with centimetre rulers along the top and left
// when asked. A page outside the layout (rows were removed) falls back to the last page.
void DataWindow::paintPreview(QPainter& p) {
    const int w = canvas_->width();
    const int h = canvas_->height();
    p.fillRect(QRect(0, 0, w, h), QColor(128, 128, 128));
    const dw::Pagination& pg = pages();
    // Only as many pages are laid out as the page in view needs (a long report shows its first page at
    // once); the page count is asked only when the rows shrank under the page in view.
    if (!pg.page(previewPage_)) previewPage_ = pg.count();
    const double zoom = std::max(1L, describedLong(*model_, "DataWindow.Print.Preview.Zoom", 100)) / 100.0;
    const bool rulers = equalsNoCase(model_->describe("DataWindow.Print.Preview.Rulers"), "yes");
    const int ruler = rulers ? 20 : 0;
    const QPointF corner(ruler + 10, ruler + 10);
    p.save();
    p.translate(corner);
    p.scale(zoom, zoom);
    p.fillRect(QRect(0, 0, pageSpec_.paperWidth, pageSpec_.paperHeight), Qt::white);
    p.translate(pageSpec_.left, pageSpec_.top);
    p.scale(pageSpec_.zoom / 100.0, pageSpec_.zoom / 100.0);
    pg.paintPage(p, previewPage_, QPoint(0, 0), pageSpec_.bodyWidth());
    p.restore();
    if (!rulers) return;
    p.fillRect(QRect(0, 0, w, ruler), QColor(240, 240, 240));
    p.fillRect(QRect(0, 0, ruler, h), QColor(240, 240, 240));
    p.setPen(Qt::black);
    QFont f = p.font();
    f.setPixelSize(9);
    p.setFont(f);
    const double cm = 96.0 / 2.54 * zoom;
    for (int i = 0; corner.x() + i * cm < w; ++i) {
        const int x = int(corner.x() + i * cm);
        p.drawLine(x, ruler - 6, x, ruler);
        p.drawText(QPoint(x + 2, 10), QString::number(i));
    }
    for (int i = 0; corner.y() + i * cm < h; ++i) {
        const int y = int(corner.y() + i * cm);
        p.drawLine(ruler - 6, y, ruler, y);
        p.drawText(QPoint(2, y + 10), QString::number(i));
    }
}

// Evaluate('expression', row) whose expression asks for pages is answered from the print layout; other
// Describe paths answer nullopt and go to the model.
std::optional<std::string> DataWindow::evaluatePaged(std::string_view path) const {
    const std::string key = Lower(path);
    if (!key.starts_with("evaluate(") || key.find("page") == std::string::npos) return std::nullopt;
    size_t i = 9;
    while (i < path.size() && path[i] == ' ') ++i;
    if (i >= path.size() || (path[i] != '\'' && path[i] != '"')) return std::nullopt;
    const char quote = path[i];
    std::string expr;
    size_t j = i + 1;
    for (; j < path.size() && path[j] != quote; ++j) {
        if (path[j] == '~' && j + 1 < path.size()) ++j;
        expr += path[j];
    }
    if (j >= path.size()) return std::nullopt;
    const size_t comma = path.find(',', j);
    const size_t close = path.rfind(')');
    if (comma == std::string_view::npos || close == std::string_view::npos || close < comma)
        return std::nullopt;
    std::string rowText(path.substr(comma + 1, close - comma - 1));
    rowText.erase(0, rowText.find_first_not_of(' '));
    rowText.erase(rowText.find_last_not_of(' ') + 1);
    if (!IsNumber(rowText)) return std::nullopt;
    const dw::Pagination& pg = pages();
    Expression e = Expression::parse(expr, pg);
    if (!e.valid()) return std::string("!");
    std::string error;
    const Value v = e.evaluate(pg, long(Double(rowText)), &error);
    if (!error.empty()) return std::string("!");
    return v.isNull() ? std::string() : v.toString();
}

}  // namespace vt
