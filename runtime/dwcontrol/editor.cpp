// The editor of the current item and the edit path: GetText, SetText, AcceptText with the type check,
// the validation rule, itemerror and itemchanged.
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "datawindow/typed_entry.h"
#include "dwcontrol/control_internal.h"
#include "expression/expression.h"
#include "text/text.h"
#include "value/value.h"
#include "window/date_typing.h"
#include "window/dialogs.h"
#include "window/entry_click.h"
#include "window/keyboard.h"

namespace vt {

using namespace control_detail;

namespace {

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

// The parts of a date mask the clerk types digits into, each with where its characters stand: "yyyy" the
// year, "mm" the month (the minute after "hh"), "dd", "hh", "ss". None for a mask whose parts are not all
// of the width the reader types (a two-digit year): there the mask types as it does.
std::vector<std::pair<DatePart, size_t>> datePartsOf(std::string_view mask) {
    std::vector<std::pair<DatePart, size_t>> parts;
    bool hours = false;
    size_t i = 0;
    while (i < mask.size()) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(mask[i])));
        size_t end = i;
        while (end < mask.size() && std::tolower(static_cast<unsigned char>(mask[end])) == c) ++end;
        std::optional<DatePart> part;
        switch (c) {
            case 'y':
                part = DatePart::Year;
                break;
            case 'd':
                part = DatePart::Day;
                break;
            case 'h':
                part = DatePart::Hour;
                hours = true;
                break;
            case 's':
                part = DatePart::Second;
                break;
            case 'm':
                part = hours ? DatePart::Minute : DatePart::Month;
                break;
            default:
                break;
        }
        if (part) {
            if (static_cast<int>(end - i) != digitsOf(*part)) return {};
            parts.emplace_back(*part, i);
        }
        i = end;
    }
    return parts;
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

// The editor's line. Its own focus-in moves the caret of a masked text to its first blank when Tab brings
// the keyboard from another control, taking away the selection the cell's entry had just made: a masked
// cell would show nothing selected after Tab where a click and a Tab from the cell before select it.
class CellLine : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    void focusInEvent(QFocusEvent* e) override {
        const bool selected = hasSelectedText();
        QLineEdit::focusInEvent(e);
        if (selected && !hasSelectedText()) {
            const int length = static_cast<int>(displayText().size());
            setSelection(length, -length);
        }
    }
};

}  // namespace

QWidget* DwEditor::widget() const {
    if (!active_) return nullptr;
    if (style_ == "ddlb" || style_ == "dddw") return list();
    if (style_ == "checkbox" || style_ == "radiobuttons") return nullptr;
    return line_;
}

bool DwEditor::typing() const {
    if (!active_) return false;
    if (style_ == "edit" || style_ == "editmask") return true;
    if (style_ == "ddlb" || style_ == "dddw") return list() && list()->isEditable();
    return false;
}

void DwEditor::clear() {
    active_ = false;
    dateMask_ = false;
    timeAt_ = std::string::npos;
    dateParts_.clear();
    dateRun_.reset();
    refused_ = false;
    heldRefused_ = false;
    edited_ = false;
    autoSelect_ = false;
    away_ = false;
    row_ = 0;
    column_ = 0;
    if (line_) line_->hide();
    if (combo_) combo_->hide();
    if (grid_) grid_->hide();
}

void DwEditor::load(const dw::RenderObject& o, long row, const std::string& text, dw::DataStore& model,
                    const textfit::Fitted& line) {
    const QFont& font = line.font;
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
        // An editable box comes with a completer of its own that completes what is typed from the list
        // as the keys arrive; what is typed into a cell is the clerk's (and a script's type-ahead), so the
        // box completes nothing by itself.
        if (box->lineEdit() && box->lineEdit()->completer()) box->setCompleter(nullptr);
        // Each typed change raises editchanged. The edit part is made when the box first becomes
        // editable and kept after, so it is wired once (a second connection would raise it twice).
        if (allowEdit && box->lineEdit() && !box->lineEdit()->property("vt_typing_wired").toBool()) {
            QLineEdit* typing = box->lineEdit();
            typing->setProperty("vt_typing_wired", true);
            typing->installEventFilter(this);
            connect(typing, &QLineEdit::textEdited, this, [this] { owner_->editorTextEdited(); });
        }
        box->setFont(font);
        showText(text);
        box->blockSignals(false);
    } else if (style_ == "edit" || style_ == "editmask") {
        ensureLine();
        line_->blockSignals(true);
        line_->setInputMask(style_ == "editmask" ? inputMaskFor(o.editMask) : QString());
        dateMask_ = style_ == "editmask" && !line_->inputMask().isEmpty() &&
                    o.editMask.find_first_of("yYmMdDhHsS") != std::string::npos;
        maskText_ = dateMask_ ? o.editMask : std::string();
        dateParts_ = dateMask_ ? datePartsOf(o.editMask) : std::vector<std::pair<DatePart, size_t>>();
        timeAt_ = dateMask_ && o.editMask.find_first_of("yY") != std::string::npos
                      ? o.editMask.find_first_of("hH")
                      : std::string::npos;
        const std::string limit = model.describe(name(o) + ".edit.limit");
        line_->setMaxLength(style_ == "edit" && std::atoi(limit.c_str()) > 0 ? std::atoi(limit.c_str())
                                                                             : 32767);
        line_->setEchoMode(equalsNoCase(model.describe(name(o) + ".edit.password"), "yes")
                               ? QLineEdit::Password
                               : QLineEdit::Normal);
        line_->setFont(font);
        // A line higher than the cell stands where the cell draws it, its characters whole: from the top,
        // the field's rectangle reaching past the cell so that it cuts nothing the cell shows.
        const Qt::Alignment across = o.alignment == 1   ? Qt::AlignRight
                                     : o.alignment == 2 ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
        if (line.byInk) {
            const QFontMetrics m(font, line_);
            // The field draws its line one pixel below the top of its text's rectangle, its baseline the
            // font's ascent below that.
            const int baseline = int(std::lround(line.top + line.ascent));
            line_->setTextMargins(0, baseline - m.ascent() - 1, 0, -m.lineSpacing());
            line_->setAlignment(across | Qt::AlignTop);
        } else {
            line_->setTextMargins(0, 0, 0, 0);
            line_->setAlignment(across | Qt::AlignVCenter);
        }
        line_->setText(qs(text));
        caretToMaskStart();
        // A cell selects its text when the keyboard enters it, so that what the clerk types replaces it,
        // unless its data object says it does not; a column given no edit style selects too.
        autoSelect_ = !equalsNoCase(model.describe(name(o) + "." + style_ + ".autoselect"), "no");
        if (autoSelect_) selectIfKeyboard();
        line_->blockSignals(false);
    }
}

// Typing into a masked cell starts at its first position: setting a text leaves the caret after the
// mask's literals, where nothing typed would land.
void DwEditor::caretToMaskStart() {
    if (style_ != "editmask" || !line_ || line_->inputMask().isEmpty()) return;
    line_->setCursorPosition(0);
}

std::string DwEditor::text() const {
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
        if (style_ == "editmask" && blankMaskText(t)) return std::string();
        // A day typed whole into a date-and-time mask, its time left blank, is that day at midnight.
        if (timeAt_ != std::string::npos && t.size() > timeAt_ && blankMaskText(t.substr(timeAt_))) {
            std::string day = t.substr(0, timeAt_);
            while (!day.empty() && day.back() == ' ') day.pop_back();
            return day;
        }
        return t;
    }
    return pending_;
}

void DwEditor::showText(const std::string& text) {
    pending_ = text;
    heldRefused_ = false;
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
        caretToMaskStart();
        line_->blockSignals(false);
    }
}

void DwEditor::selectIfFocused() {
    if (active_ && line_ && (style_ == "edit" || style_ == "editmask") && line_->hasFocus() && !edited_)
        selectWhole();
}

// An editor without the keyboard shows no selection, its caret at the start of its text, so that the
// screen shows the keyboard in one field only; its text is selected when the keyboard enters it.
void DwEditor::selectIfKeyboard() {
    if (line_->hasFocus())
        selectWhole();
    else
        line_->setCursorPosition(0);
}

// The whole text selected, the caret at its start: a text wider than the cell shows its start.
void DwEditor::selectWhole() {
    const int length = static_cast<int>(line_->displayText().size());
    line_->setSelection(length, -length);
}

void DwEditor::keepRefused() {
    if (!active_) return;
    heldRefused_ = true;
    if ((style_ == "edit" || style_ == "editmask") && line_) {
        selectWhole();
    } else if (QComboBox* box = list(); box && box->lineEdit()) {
        box->lineEdit()->selectAll();
    }
}

bool DwEditor::eventFilter(QObject* watched, QEvent* e) {
    // The focus passing through the control on its way to the editor took the selection away: a cell that
    // selects its text on entry is typed over however it was reached, until something is typed into it.
    // The keyboard coming back to the cell it left for another window (a message box closed) is no entry:
    // the cell is as the clerk left it, so the next keys do not replace a value the clerk moved on from.
    if (watched == line_ && e->type() == QEvent::FocusOut) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        away_ = why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason;
    }
    if (watched == line_ && e->type() == QEvent::FocusIn) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        const bool back = away_ && (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason);
        away_ = false;
        // A script moving the keyboard into the cell selects its text too: the clerk types over it.
        if ((autoSelect_ || why == Qt::OtherFocusReason) && !edited_ && !back) selectWhole();
    }
    // A click into an empty masked cell puts the caret where the mask starts, not under the pointer.
    if (watched == line_ && e->type() == QEvent::MouseButtonRelease && style_ == "editmask" &&
        blankMaskText(ss(line_->text())))
        caretToMaskStart();
    if (watched == line_ && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut ||
                             e->type() == QEvent::MouseButtonPress)) {
        dateRun_.reset();
        refused_ = false;
    }
    if (e->type() == QEvent::KeyPress && claimKeyPress(watched, e)) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (owner_->keyPress(virtualKey(k->key()), k->modifiers(), k->key(), k->isAutoRepeat())) return true;
        if (watched == line_ && typeIntoDateMask(*k)) return true;
    }
    return QObject::eventFilter(watched, e);
}

// The keys typed into a date mask are read as the pickers read theirs (`readTypedDate`): the digits and
// separators typed since the cell was reached, clicked or Ctrl+A'd are one entry over the text the cell
// showed then, from the part the typing began on (the first, when the whole text is selected). The cell
// shows the date the entry makes, in the mask: over a whole date every part, over a blank or partly blank
// text the parts typed and the rest as it stood. A key that would make no date leaves the cell as the
// entry found it and tells the clerk so; what is typed next is a new entry from the first part.
bool DwEditor::typeIntoDateMask(const QKeyEvent& k) {
    if (!dateMask_ || !line_ || dateParts_.empty()) return false;
    const QString t = k.text();
    const Qt::KeyboardModifiers mods = k.modifiers() & ~Qt::KeypadModifier;
    if (k.key() == Qt::Key_Shift || k.key() == Qt::Key_Control || k.key() == Qt::Key_Alt) return false;
    if (k.matches(QKeySequence::SelectAll)) {
        dateRun_.reset();
        refused_ = false;
        return false;
    }
    const QString mask = qs(maskText_);
    if (t.size() != 1 || (mods & (Qt::ControlModifier | Qt::AltModifier)) ||
        !(t[0].isDigit() || separatesDateParts(t[0], mask))) {
        dateRun_.reset();
        refused_ = false;
        return false;
    }
    if (refused_) return true;  // the rest of an entry refused
    std::vector<DatePart> parts;
    for (const auto& p : dateParts_) parts.push_back(p.first);
    const int n = static_cast<int>(parts.size());
    const auto endOf = [&](int i) {
        return dateParts_[size_t(i)].second + size_t(digitsOf(parts[size_t(i)]));
    };
    if (!dateRun_) {
        dateRun_ = QString();
        const size_t at =
            size_t(line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition());
        dateFrom_ = n - 1;
        for (int i = 0; i < n; ++i) {
            if (at < endOf(i)) {
                dateFrom_ = i;
                break;
            }
        }
        dateBefore_ = line_->displayText();
        editedBefore_ = edited_;
        // A whole date shown is what the entry is read over; a blank one reads over today (midnight) and
        // shows only the parts typed.
        int v[6] = {0, 1, 1, 0, 0, 0};
        bool whole = true;
        for (int i = 0; i < n; ++i) {
            const QString digits =
                dateBefore_.mid(int(dateParts_[size_t(i)].second), digitsOf(parts[size_t(i)]));
            bool ok = false;
            const int value = digits.toInt(&ok);
            if (!ok || digits.size() != digitsOf(parts[size_t(i)]) ||
                !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
                whole = false;
            v[static_cast<int>(parts[size_t(i)])] = value;
        }
        QDateTime shown(QDate(v[0], v[1], v[2]), QTime(v[3], v[4], v[5]));
        const bool dated = std::find(parts.begin(), parts.end(), DatePart::Year) != parts.end();
        if (whole && !dated) shown = QDateTime(QDate(2000, 1, 1), QTime(v[3], v[4], v[5]));
        dateWhole_ = whole && shown.isValid();
        if (dateWhole_) {
            dateBase_ = shown;
        } else {
            const Date today = Now().date();
            dateBase_ = dated ? QDateTime(QDate(today.year(), today.month(), today.day()), QTime(0, 0))
                              : QDateTime(QDate(2000, 1, 1), QTime(0, 0));
        }
    }
    const QString entry = *dateRun_ + t[0];
    const std::optional<DateReading> reading = readTypedDate(parts, entry, dateFrom_, dateBase_);
    if (!reading) {
        refuseDate(entry);
        return true;
    }
    *dateRun_ = entry;
    dateFrom_ = reading->from;
    QString shown = dateBefore_;
    for (int i = 0; i < n; ++i) {
        const int width = digitsOf(parts[size_t(i)]);
        QString part;
        if (dateWhole_ || reading->held[size_t(i)]) {
            part = QString::number(valueOf(parts[size_t(i)], reading->taken)).rightJustified(width, '0');
        } else if (!reading->typed[size_t(i)].isEmpty()) {
            part = reading->typed[size_t(i)].leftJustified(width, ' ');
        } else {
            continue;
        }
        shown.replace(int(dateParts_[size_t(i)].second), width, part);
    }
    const int next = reading->next;
    const int caret = int(
        std::min(dateParts_[size_t(next)].second + size_t(reading->typed[size_t(next)].size()), endOf(next)));
    if (shown != line_->displayText()) {
        showInMask(shown);
        line_->setCursorPosition(caret);
        owner_->editorTextEdited();
    } else {
        line_->setCursorPosition(caret);
    }
    return true;
}

// Puts `shown`, a text as the mask shows it (its blanks as spaces), into the cell. The mask reads a space
// as the literal space of a date and time, so the text goes in without its blanks: each part's digits
// stand at its start, and the literals put them in their places.
void DwEditor::showInMask(const QString& shown) {
    QString text;
    for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
        const bool inPart = std::any_of(dateParts_.begin(), dateParts_.end(), [&](const auto& p) {
            return size_t(i) >= p.second && size_t(i) < p.second + size_t(digitsOf(p.first));
        });
        if (!inPart || shown[i] != ' ') text += shown[i];
    }
    line_->setText(text);
}

// The entry makes no date: it changes nothing. The data window refuses it as a value of the wrong type is
// refused (its itemerror, the runtime's message where itemerror leaves the word to it); the cell shows
// again what it showed when the entry began, as it was then (typed into or not), its whole text selected
// for a new entry. The keys typed after it until the keyboard moves (in the program they reach the box
// that tells it) type nothing.
void DwEditor::refuseDate(const QString& entry) {
    const bool editedThen = editedBefore_;
    const QString shownThen = dateBefore_;
    showInMask(shownThen);
    dateRun_.reset();
    refused_ = true;
    const QPointer<QLineEdit> line(line_);
    const long row = row_;
    const int column = column_;
    refusedDate_ = ss(entry);
    edited_ = true;
    itemError_ = -1;
    const int accepted = owner_->acceptText();
    refusedDate_.reset();
    if (!line || !active_ || row_ != row || column_ != column) return;
    // Taken as the script's itemerror asked (2: the item emptied; 3: the item shown again).
    if (accepted == 1 && itemError_ != -1) return;
    showInMask(shownThen);
    edited_ = editedThen;
    dateRun_.reset();
    selectWhole();
}

void DwEditor::loadGrid(const dw::RenderObject& o, dw::DataStore& model) {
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

void DwEditor::ensureLine() {
    if (line_) return;
    line_ = new CellLine(parent_);
    line_->setFrame(false);
    keepEntrySelectionOnClick(line_);
    line_->installEventFilter(this);
    connect(line_, &QLineEdit::textEdited, this, [this] { owner_->editorTextEdited(); });
}

void DwEditor::ensureCombo() {
    if (combo_) return;
    combo_ = new QComboBox(parent_);
    combo_->setFrame(false);
    combo_->installEventFilter(this);
    connect(combo_, &QComboBox::activated, this, [this] { owner_->editorTextEdited(); });
}

void DwEditor::ensureGrid() {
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

// Converts the pending text to the column's type (dw::typedEntry); `ok` is false when the text is no
// value the column holds.
Value DataWindow::convert(const dw::RenderObject& o, const std::string& text, bool* ok) {
    const auto cols = model_->definition().columns();
    std::optional<Value> v;
    if (o.column >= 1 && o.column <= int(cols.size()))
        v = dw::typedEntry(cols[size_t(o.column - 1)], model_->describe(o.name + ".edit.case"),
                           model_->describe(o.name + ".editmask.mask"), text);
    *ok = v.has_value();
    return v ? *v : Value();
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

// The field's label as the clerk sees it: the text of the column's heading or caption `<name>_t`, without
// its colon; the column's name where it has none.
static std::string fieldLabel(const dw::DataStore& model, const std::string& column) {
    std::string label = model.describe(column + "_t.text");
    if (label == "!" || label == "?") label.clear();
    QString t = QString::fromStdString(label).simplified();
    while (t.endsWith(':') || t.endsWith(QChar(0xFF1A))) t.chop(1);
    t = t.trimmed();
    return t.isEmpty() ? column : t.toStdString();
}

// The data window's own word for a value its column refuses: the column's validation message, else the
// field named with its label; the value stays refused in its field, the keyboard goes back into it and
// the refused text is selected there.
void DataWindow::tellRefused(const std::string& name, std::string message) {
    const long row = editor_->row();
    const int column = editor_->column();
    if (message.size() >= 2 && (message.front() == '\'' || message.front() == '"') &&
        message.back() == message.front())
        message = message.substr(1, message.size() - 2);
    if (message.empty()) message = "请在\"" + fieldLabel(*model_, name) + "\"中输入正确的格式!";
    Ref<DataWindow> alive(this);
    MessageBox("数据窗口错误", message, MsgIcon::Exclamation, MsgButtons::OK, 1);
    if (alive) keepRefused(row, column);
}

// A refused entry still in its item keeps the keyboard there (it goes back from a button whose press
// took the value) and comes back selected, so that the clerk's next try replaces it.
void DataWindow::keepRefused(long row, int column) {
    if (!editor_->active() || editor_->row() != row || editor_->column() != column) return;
    if (QWidget* field = editorWidget(); field && !field->hasFocus()) field->setFocus(Qt::OtherFocusReason);
    editor_->keepRefused();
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
    if (!o || row < 1 || row > model_->heldRowCount()) {
        editor_->setEdited(false);
        return Accept::Done;
    }
    inAccept_ = true;
    Ref<DataWindow> alive(this);
    // A date typed that is none, refused as it was typed, is no value of the item's type.
    const std::optional<std::string> refused = editor_->refusedDate();
    const std::string text = refused ? *refused : editor_->text();
    const std::string name = o->name;
    bool ok = false;
    Value v = refused ? Value() : convert(*o, text, &ok);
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
    // A script that keeps the value out and the keyboard in the field: where it said nothing of why since
    // `told` boxes had been shown, the data window's own word says it. A refusal always says why.
    auto refuseSaying = [&](long told) {
        if (messageBoxesTold() == told) {
            tellRefused(name, spec.validationMessage);
        } else {
            keepRefused(row, column);
        }
    };
    if (!failure.empty()) {
        const long told = messageBoxesTold();
        const long r = resultOf(triggerEvent("itemerror", {row, dwObject(name), text}));
        if (!alive) return Accept::RefusedStay;
        editor_->noteItemError(r);
        inAccept_ = false;
        switch (r) {
            case 1:
                // The script refuses the value without the data window's own message.
                refuseSaying(told);
                return Accept::RefusedStay;
            case 2:
                model_->setItem(row, column, ok ? v : Value::null(spec.type.valueType()));
                model_->markEntered(row);
                editor_->setEdited(false);
                syncRows();
                return Accept::Done;
            case 3:
                restore();
                return Accept::RefusedMove;
            default:
                tellRefused(name, spec.validationMessage);
                return Accept::RefusedStay;
        }
    }
    // What the item and its row were before the script ran: a script that only moves the focus leaves
    // both as they were.
    const long rowsBefore = model_->rowCount();
    const Value itemBefore = model_->getItem(row, column);
    const std::optional<dw::RowStatus> statusBefore = model_->getItemStatus(row, 0);
    // A decimal(n) column holds what was typed at n places: the event is given the figure the column will
    // hold, so that what a script posts or totals from it is what the row keeps.
    std::string data = text;
    if (ok && spec.type.kind == dw::ColumnKind::Decimal && spec.typeText.find('(') != std::string::npos &&
        !v.isNull()) {
        const Decimal held = v.toDecimal().round(std::min(spec.type.size, Decimal::kMaxScale));
        if (!(held == v.toDecimal())) data = held.toString();
    }
    inItemChanged_ = true;
    changing_ = Changing{row, column, v};
    const long toldBefore = messageBoxesTold();
    const long r = resultOf(triggerEvent("itemchanged", {row, dwObject(name), data}));
    if (!alive) return Accept::RefusedStay;
    inItemChanged_ = false;
    changing_.reset();
    inAccept_ = false;
    if (r == 1) {
        refuseSaying(toldBefore);
        return Accept::RefusedStay;
    }
    if (r == 2) {
        restore();
        return Accept::RefusedMove;
    }
    if (!editor_->active() || editor_->row() != row || editor_->column() != column) {
        // The script moved the focus to another column of the row (SetColumn): the accepted value still
        // goes into its item, unless the script changed the rows or that item itself.
        if (editor_->active() && editor_->row() == row && model_->rowCount() == rowsBefore &&
            model_->getItemStatus(row, 0) == statusBefore && model_->getItem(row, column) == itemBefore) {
            model_->setItem(row, column, v);
            syncRows();
        }
        return Accept::Done;
    }
    if (model_->setItem(row, column, v) != 1) return Accept::RefusedStay;
    model_->markEntered(row);
    editor_->setEdited(false);
    syncRows();
    editor_->showText(itemText(row, column));
    return Accept::Done;
}

}  // namespace vt
