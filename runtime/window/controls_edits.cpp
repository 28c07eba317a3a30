// Single- and multi-line edits, edit masks and the date picker.
#include "window/controls.h"

#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTimer>

#include <algorithm>

#include "window/controls_internal.h"
#include "window/date_typing.h"
#include "window/entry_click.h"
#include "window/graphics.h"
#include "window/keyboard.h"
#include "window/window_object.h"

namespace vt {

using namespace controls_detail;

namespace {

// A click into a date or time editor selects the section it lands on (the year, the month, ...), so
// that digits typed next replace it, as in a masked cell; without it they are added to the full
// section and refused. Watches the editor's own line, where the click lands.
class SectionOnClick : public QObject {
  public:
    // The editor is the parent of the filter, so Qt deletes the filter together with it.
    explicit SectionOnClick(QDateTimeEdit* edit) : QObject(edit), edit_(edit) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            // After the editor has placed its cursor where the click landed.
            QTimer::singleShot(0, edit_, [edit = edit_] {
                // By the time this runs the editor may have lost the focus, for instance to a
                // message box, or be gone, which empties the QPointer. Either way nothing is
                // selected.
                if (edit && edit->hasFocus()) edit->setSelectedSection(edit->currentSection());
            });
        }
        // The event is passed on, not consumed, so the editor still handles the click itself.
        return QObject::eventFilter(watched, e);
    }

  private:
    QPointer<QDateTimeEdit> edit_;
};

class FieldLine : public QLineEdit {
  public:
    FieldLine() { keepEntrySelectionOnClick(this); }

  protected:
    void focusInEvent(QFocusEvent* e) override {
        // The base class goes first: on Tab it selects the whole text of an unmasked field, and
        // the tests below look at the selection it leaves.
        QLineEdit::focusInEvent(e);
        // A click enters the field as Tab does: a text its getfocus left unselected is selected whole, and
        // the click's press leaves it so (a masked field, which Tab selects nothing of, takes the caret).
        if (e->reason() == Qt::MouseFocusReason && inputMask().isEmpty() && !hasSelectedText()) selectAll();
        // Only a selection of the whole text is turned round to put the caret at the start; a
        // partial selection made by a script stays as it is.
        if (hasSelectedText() && selectedText() == text()) selectWholeFromStart(this);
    }
};

// The filter sits on the editor and on its direct QLineEdit child, since mouse events go to the
// child that covers the text.
void selectSectionOnClick(QDateTimeEdit* edit) {
    auto* watcher = new SectionOnClick(edit);
    edit->installEventFilter(watcher);
    for (QObject* child : edit->children()) {
        if (auto* line = qobject_cast<QLineEdit*>(child)) line->installEventFilter(watcher);
    }
}

}  // namespace

void controls_detail::selectWholeFromStart(QLineEdit* line) {
    // Positions in a masked field count the blanks and literals on display, which text() may leave
    // out, so the length comes from displayText(). The negative length selects backwards: for
    // "Hello" it is setSelection(5, -5), which ends with the caret at 0.
    const int length = static_cast<int>(line->displayText().size());
    line->setSelection(length, -length);
}

QLineEdit* controls_detail::newFieldLine() {
    return new FieldLine;
}

// ---------------------------------------------------------------------------------------------------------

SingleLineEdit::SingleLineEdit() : Control("singlelineedit", ControlKind::SingleLineEdit) {
    edit_ = newFieldLine();
    setWidget(edit_);
    // textEdited comes from the user's edits alone, while textChanged also follows setText. So a
    // script's text raises EnChange but does not count as a change to confirm.
    QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this] { dirty_ = typed_ = true; });
    QObject::connect(edit_, &QLineEdit::textChanged, edit_, [this] { raiseBound(EventId::EnChange); });
}

std::string SingleLineEdit::text() const {
    return edit_->text().toStdString();
}

void SingleLineEdit::setText(std::string_view t) {
    edit_->setText(q(t));
    // Setting a text drops any typed change still waiting, so the next focus loss raises no
    // modified event for it.
    dirty_ = typed_ = false;
}

void SingleLineEdit::setLimit(int characters) {
    // Zero or less lifts the limit by going back to 32767, the default of QLineEdit.
    edit_->setMaxLength(characters > 0 ? characters : 32767);
}
void SingleLineEdit::setPassword(bool p) {
    edit_->setEchoMode(p ? QLineEdit::Password : QLineEdit::Normal);
}
void SingleLineEdit::setDisplayOnly(bool d) {
    edit_->setReadOnly(d);
}

bool SingleLineEdit::takesInput() const {
    return !edit_->isReadOnly();
}

// Start is 1-based and may be one past the last character, which places the caret there without a
// selection. The length is cut to what remains: in "Hello", start 4 and length 10 give clamp(10,
// 0, 2), so "lo" is selected and 2 returned. A start outside 1 to length + 1 returns 0 and leaves
// the selection alone.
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

// The scripts of the focus loss run before the line edit takes the loss itself, where it drops its
// selection. A script that refuses the text may take the focus back and select what it refused (the
// character at fault): that selection is made again once the edit has taken the loss, or the clerk would
// see the cursor without the character the message names.
void SingleLineEdit::focusLost() {
    confirmChange();
    if (!edit_->hasFocus() || !edit_->hasSelectedText()) return;
    const int start = edit_->selectionStart();
    const int length = static_cast<int>(edit_->selectedText().size());
    // The zero timer waits until the current focus handling is over. By then the edit may be gone,
    // unfocused or hold a newer selection, and each of these cancels the restore.
    QTimer::singleShot(0, edit_, [edit = QPointer<QLineEdit>(edit_), start, length] {
        if (edit && edit->hasFocus() && !edit->hasSelectedText()) edit->setSelection(start, length);
    });
}

// Raises modified once for each batch of typing. dirty_ is cleared before the event because the
// script may move the focus and so come back here; the nested call then finds nothing to confirm.
void SingleLineEdit::confirmChange() {
    if (!dirty_) return;
    dirty_ = false;
    triggerEvent("modified");
}

// ---------------------------------------------------------------------------------------------------------

MultiLineEdit::MultiLineEdit() : Control("multilineedit", ControlKind::MultiLineEdit) {
    edit_ = new QPlainTextEdit;
    // Tab leaves the field, as in the other controls, instead of putting a tab character in the
    // text.
    edit_->setTabChangesFocus(true);
    setWidget(edit_);
    QObject::connect(edit_, &QPlainTextEdit::textChanged, edit_, [this] {
        // Enforces the limit after the fact, as QPlainTextEdit has no maximum length of its own.
        // With a limit of 5, "abcdef" is cut to "abcde". A limit of zero or less means none.
        if (limit_ > 0 && edit_->toPlainText().size() > limit_) {
            QString t = edit_->toPlainText().left(limit_);
            // Without the blocker, setPlainText would signal textChanged and enter this handler
            // again. It ends with the block, so the EnChange below is raised once, for the text
            // already cut.
            QSignalBlocker block(edit_);
            edit_->setPlainText(t);
            // setPlainText puts the cursor at the start, so it is moved back to the end.
            edit_->moveCursor(QTextCursor::End);
        }
        // textChanged does not tell typing from a script's change, so the focus decides. setText
        // clears both flags afterwards for the case where a script sets the text of the focused
        // field.
        if (edit_->hasFocus()) dirty_ = typed_ = true;
        raiseBound(EventId::EnChange);
    });
}

std::string MultiLineEdit::text() const {
    return edit_->toPlainText().toStdString();
}

void MultiLineEdit::setText(std::string_view t) {
    edit_->setPlainText(q(t));
    dirty_ = typed_ = false;
}

void MultiLineEdit::setLimit(int characters) {
    // The limit is only stored; the textChanged handler applies it at the next change, so text
    // already present is not cut here.
    limit_ = characters;
}
void MultiLineEdit::setDisplayOnly(bool d) {
    edit_->setReadOnly(d);
}

bool MultiLineEdit::takesInput() const {
    return !edit_->isReadOnly();
}

void MultiLineEdit::focusLost() {
    // As in the single-line edit, the flag goes down before the event, so that a focus change made
    // by the script cannot raise modified twice.
    if (!dirty_) return;
    dirty_ = false;
    triggerEvent("modified");
}

// ---------------------------------------------------------------------------------------------------------

EditMask::EditMask() : Control("editmask", ControlKind::EditMask) {
    // One control holds three editors in a stack that shows one at a time. setMask chooses it, and
    // text, setText and the focus go by editor(), so the type of editor shown is the state that
    // the other methods branch on.
    auto* host = new QWidget;
    stack_ = new QStackedLayout(host);
    stack_->setContentsMargins(0, 0, 0, 0);
    line_ = newFieldLine();
    spin_ = new QSpinBox;
    date_ = new QDateTimeEdit;
    selectSectionOnClick(date_);
    typeDatesWhole(date_, this);
    stack_->addWidget(line_);
    stack_->addWidget(spin_);
    stack_->addWidget(date_);
    host->setFocusPolicy(Qt::StrongFocus);
    setWidget(host);
    // The editors report to the control; focus moves to the editor shown.
    for (QWidget* e :
         {static_cast<QWidget*>(line_), static_cast<QWidget*>(spin_), static_cast<QWidget*>(date_)}) {
        e->installEventFilter(newControlBridge(this));
    }
    host->setFocusProxy(line_);
    QObject::connect(line_, &QLineEdit::textEdited, line_, [this] { dirty_ = typed_ = true; });
    // The spin and date editors report their value again on Enter, changed or not: only a value other than
    // the one confirmed last is a change.
    QObject::connect(spin_, &QSpinBox::valueChanged, spin_, [this] {
        // The focus test leaves out values set while the user is elsewhere. For example, with "5"
        // confirmed, Enter on 5 changes nothing, while a step to 6 marks the control as changed.
        if (spin_->hasFocus() && text() != confirmed_) dirty_ = typed_ = true;
    });
    QObject::connect(date_, &QDateTimeEdit::dateTimeChanged, date_, [this] {
        if (date_->hasFocus() && text() != confirmed_) dirty_ = typed_ = true;
    });
}

QWidget* EditMask::editor() const {
    return stack_->currentWidget();
}

// Translates the mask into the format of one of the three editors and shows that editor. A date or
// time mask goes to the date editor, a number with spin to the spin box, and a number without spin
// or a string to the masked line.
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
            // For "dd.mm.yyyy hh:mm" the split falls at 11: the date part becomes "dd.MM.yyyy "
            // and the time part keeps its "mm" for the minutes. Replacing over the whole mask
            // would turn the minutes into a second month.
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
                // The range is written as low~high, and either side may be empty: "1~31" gives 1
                // and 31. Without a tilde both count as empty and the defaults below apply.
                const QString r = q(range);
                const int tilde = static_cast<int>(r.indexOf('~'));
                const QString lo = tilde >= 0 ? r.left(tilde) : QString();
                const QString hi = tilde >= 0 ? r.mid(tilde + 1) : QString();
                const int digits = static_cast<int>(std::count(mask.begin(), mask.end(), '#')) +
                                   static_cast<int>(std::count(mask.begin(), mask.end(), '0'));
                // The default upper bound is the largest number the digit places can hold: "###"
                // gives 1000 - 1 = 999. Places beyond nine are not counted, as ten would take the
                // product past the range of int.
                int maxDigits = 1;
                for (int i = 0; i < std::min(digits, 9); ++i) maxDigits *= 10;
                spin_->setRange(lo.isEmpty() ? 0 : lo.toInt(), hi.isEmpty() ? maxDigits - 1 : hi.toInt());
                stack_->setCurrentWidget(spin_);
                break;
            }
            // A number without spin buttons is typed into the masked line, so it shares the
            // translation below.
            [[fallthrough]];
        case MaskType::String: {
            // "#" digit, "a" letter or digit, "!" upper-case character, "x" any; others literal.
            QString m;
            for (QChar ch : q(mask)) {
                switch (ch.unicode()) {
                    case '#':
                        // In a Qt input mask "0" permits a digit and "9" requires one, so a number
                        // may fill fewer places than its mask has.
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
                        // Characters that mean something in a Qt mask get a backslash to stay
                        // literal: the string mask "A-##" becomes "\A-99", whose first character
                        // is a fixed A.
                        if (QString("AaNnXx90Dd#HhBb><!;[]{}\\").contains(ch)) m += '\\';
                        m += ch;
                }
            }
            line_->setInputMask(m);
            stack_->setCurrentWidget(line_);
            break;
        }
    }
    // Both lines need the new editor to be current already. The focus must land on the editor now
    // shown, and confirmed_ must hold its text, or its first report would be compared with the
    // text of another editor.
    widget()->setFocusProxy(editor());
    confirmed_ = text();
}

std::string EditMask::text() const {
    if (editor() == spin_) return std::to_string(spin_->value());
    if (editor() == date_) return date_->text().toStdString();
    return line_->text().toStdString();
}

void EditMask::setText(std::string_view t) {
    if (editor() == spin_) {
        // Text that is no number converts to 0, which the spin box then moves into its range: with
        // 1~31, "abc" sets 1.
        spin_->setValue(q(t).trimmed().toInt());
    } else if (editor() == date_) {
        // The text must match the display format. It is tried as date and time, then as a time,
        // then as a date; setTime keeps the editor's date and setDate keeps its time. If nothing
        // fits, the old value stays.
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
    // Done after the editors are set, because their change handlers may have marked the control as
    // changed if it has the focus.
    dirty_ = typed_ = false;
    confirmed_ = text();
}

void EditMask::focusLost() {
    confirmChange();
}

void EditMask::confirmChange() {
    if (!dirty_) return;
    dirty_ = false;
    // Stored before the event: a script that calls setText in modified stores a confirmed text of
    // its own, which must not be overwritten afterwards.
    confirmed_ = text();
    triggerEvent("modified");
}

// ---------------------------------------------------------------------------------------------------------

DatePicker::DatePicker() : Control("datepicker", ControlKind::DatePicker) {
    edit_ = new QDateTimeEdit;
    selectSectionOnClick(edit_);
    typeDatesWhole(edit_, this);
    edit_->setCalendarPopup(true);
    // The earliest date doubles as the mark for no value. Qt shows the special text whenever the
    // editor stands at its minimum, so the picker needs no separate empty state on screen.
    edit_->setMinimumDateTime(QDateTime(QDate(1752, 9, 14), QTime(0, 0)));
    edit_->setSpecialValueText("[NONE]");
    setWidget(edit_);
    setFormat(Format::ShortDate);
    // The signal is not connected yet, so starting out empty raises no valuechanged.
    edit_->setDateTime(edit_->minimumDateTime());
    QObject::connect(edit_, &QDateTimeEdit::dateTimeChanged, edit_, [this](const QDateTime& dt) {
        // The flag is settled before the event, so that a script asking for the value in
        // valuechanged gets the state that goes with the new date.
        null_ = dt == edit_->minimumDateTime();
        triggerEvent("valuechanged");
    });
}

void DatePicker::setFormat(Format f) {
    format_ = f;
    switch (f) {
        case Format::ShortDate:
            edit_->setDisplayFormat("yyyy-MM-dd");
            break;
        case Format::LongDate:
            // Single M and d print no leading zero, so 5 March 2024 reads 2024年3月5日.
            edit_->setDisplayFormat("yyyy年M月d日");
            break;
        case Format::Time:
            edit_->setDisplayFormat("HH:mm:ss");
            break;
    }
    // A time has no day to pick, so the calendar is offered for the two date formats alone.
    edit_->setCalendarPopup(f != Format::Time);
}

Value DatePicker::value() const {
    // An empty picker still gives a typed null: Time in the time format, Date in the other two. A
    // value likewise carries just the time or just the date of what the editor holds.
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
        // Set here as well because the editor signals nothing if it already stood at its minimum.
        null_ = true;
        return;
    }
    if (format_ == Format::Time) {
        const Time t = v.toTime();
        // The date is only a carrier for the time. It has to lie after the minimum, or midnight
        // would equal the minimum date and time and be taken for no value.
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

}  // namespace vt
