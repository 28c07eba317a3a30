// The clerk's keys in a date or time editor. The editor's own typing works part by part (the year, the
// month, ...) and loses a date typed whole: after Ctrl+A the first digit replaces the whole text and the
// year typed is dropped, a separator typed between the parts is refused or moves on twice, and Tab walks
// the parts instead of leaving the field. Here the digits and separators typed since the typing started
// (the field reached, a click, Ctrl+A) are read as one entry over the value the field held then: each part
// takes its digits and moves on when full, a separator ends the part it follows, and an entry that runs
// past the last part is read again from the first, as a whole date typed after a click on a later part.
// What the entry holds so far is shown at each key; a key that would make no date (a 13th month, a 30th
// of February) types nothing. Tab and Shift+Tab leave the field, empty ("[NONE]") or not.
#include "window/date_typing.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <optional>
#include <vector>

#include "value/value.h"
#include "window/controls.h"
#include "window/window_object.h"

namespace vt {

namespace {

struct Part {
    QDateTimeEdit::Section section;
    int digits;  // the most it takes
};

// The parts of the editor's format that take digits, in order; none for a format whose parts are not all
// numbers typed (month names, AM/PM, two-digit years, milliseconds): there the editor types as it does.
std::vector<Part> partsOf(const QDateTimeEdit* edit) {
    const QString format = edit->displayFormat();
    if (format.contains("MMM") || format.contains("ddd") || format.contains('A', Qt::CaseInsensitive) ||
        format.contains('z') || (format.contains("yy") && !format.contains("yyyy")))
        return {};
    std::vector<Part> parts;
    for (int i = 0; i < edit->sectionCount(); ++i) {
        const QDateTimeEdit::Section s = edit->sectionAt(i);
        switch (s) {
            case QDateTimeEdit::YearSection:
                parts.push_back({s, 4});
                break;
            case QDateTimeEdit::MonthSection:
            case QDateTimeEdit::DaySection:
            case QDateTimeEdit::HourSection:
            case QDateTimeEdit::MinuteSection:
            case QDateTimeEdit::SecondSection:
                parts.push_back({s, 2});
                break;
            default:
                return {};
        }
    }
    return parts;
}

bool isSeparator(QChar c, const QString& format) {
    return QStringLiteral("-/.: ").contains(c) || (!c.isLetterOrNumber() && format.contains(c)) ||
           (c.unicode() > 0x7f && format.contains(c));
}

class DateTyping : public QObject {
  public:
    DateTyping(QDateTimeEdit* edit, Control* control) : QObject(edit), edit_(edit), control_(control) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
            case QEvent::FocusIn:
            case QEvent::FocusOut:
            case QEvent::MouseButtonPress:
                restart(false);
                break;
            case QEvent::KeyPress:
                if (watched == edit_) return key(static_cast<QKeyEvent*>(e));
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, e);
    }

  private:
    void restart(bool whole) {
        typing_ = false;
        whole_ = whole;
        typed_.clear();
    }

    bool key(QKeyEvent* k) {
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
            !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
            Window* w = control_->window();
            if (!w) return false;
            w->focusNext(k->key() == Qt::Key_Backtab || (mods & Qt::ShiftModifier), control_);
            return true;
        }
        if (k->matches(QKeySequence::SelectAll)) {
            restart(true);
            return false;
        }
        switch (k->key()) {
            case Qt::Key_Shift:
            case Qt::Key_Control:
            case Qt::Key_Alt:
            case Qt::Key_Meta:
                return false;
            default:
                break;
        }
        const QString text = k->text();
        const std::vector<Part> parts = partsOf(edit_);
        if ((mods & (Qt::ControlModifier | Qt::AltModifier)) || text.size() != 1 || parts.empty() ||
            !(text[0].isDigit() || isSeparator(text[0], edit_->displayFormat()))) {
            restart(false);
            return false;
        }
        if (!typing_) {
            typing_ = true;
            from_ =
                whole_ ? 0 : std::clamp(edit_->currentSectionIndex(), 0, static_cast<int>(parts.size()) - 1);
            base_ = startingValue(parts);
        }
        const QString entry = typed_ + text[0];
        int next = 0;
        std::optional<QDateTime> taken = read(parts, entry, from_, next);
        if (!taken && from_ > 0) {
            taken = read(parts, entry, 0, next);
            if (taken) from_ = 0;
        }
        if (!taken) return true;  // no date: the key types nothing
        typed_ = entry;
        if (*taken != edit_->dateTime()) edit_->setDateTime(*taken);
        edit_->setCurrentSectionIndex(next);
        edit_->setSelectedSection(edit_->sectionAt(next));
        return true;
    }

    // What the entry starts from: the value shown, or for an empty field today (a time of day: midnight).
    QDateTime startingValue(const std::vector<Part>& parts) const {
        const bool empty =
            edit_->dateTime() == edit_->minimumDateTime() && !edit_->specialValueText().isEmpty();
        if (!empty) return edit_->dateTime();
        const bool dated = std::any_of(parts.begin(), parts.end(),
                                       [](const Part& p) { return p.section == QDateTimeEdit::YearSection; });
        if (!dated) return QDateTime(QDate(2000, 1, 1), QTime(0, 0));
        const Date today = Now().date();
        return QDateTime(QDate(today.year(), today.month(), today.day()), QTime(0, 0));
    }

    // The value the entry makes over the starting value, its parts filled from part `from` on; `next` is
    // the part the next digit goes to. None when the entry runs past the last part or makes no date.
    std::optional<QDateTime> read(const std::vector<Part>& parts, const QString& entry, int from,
                                  int& next) const {
        const int n = static_cast<int>(parts.size());
        std::vector<QString> digits(parts.size());
        std::vector<bool> ended(parts.size(), false);
        int part = from;
        for (QChar c : entry) {
            if (c.isDigit()) {
                if (part >= n) return std::nullopt;
                digits[part] += c;
                if (digits[part].size() == parts[part].digits) ended[part++] = true;
            } else if (part < n && !digits[part].isEmpty()) {
                ended[part++] = true;  // a separator right after a full part (or before any) moves nothing
            }
        }
        next = std::min(part, n - 1);
        const QDate d0 = base_.date();
        const QTime t0 = base_.time();
        int y = d0.year(), mo = d0.month(), d = d0.day(), h = t0.hour(), mi = t0.minute(), s = t0.second();
        bool dayTyped = false;
        for (int i = 0; i < n; ++i) {
            if (digits[i].isEmpty()) continue;
            const int v = digits[i].toInt();
            const bool done = ended[i];
            // A part begun and not done shows what it holds so far where that is a value already.
            switch (parts[i].section) {
                case QDateTimeEdit::YearSection:
                    if (!done) break;
                    if (v < 1000) return std::nullopt;
                    y = v;
                    break;
                case QDateTimeEdit::MonthSection:
                    if (!done && v == 0) break;
                    if (v < 1 || v > 12) return std::nullopt;
                    mo = v;
                    break;
                case QDateTimeEdit::DaySection:
                    if (!done && v == 0) break;
                    if (v < 1 || v > 31) return std::nullopt;
                    d = v;
                    dayTyped = true;
                    break;
                case QDateTimeEdit::HourSection:
                    if (v > 23) return std::nullopt;
                    h = v;
                    break;
                case QDateTimeEdit::MinuteSection:
                    if (v > 59) return std::nullopt;
                    mi = v;
                    break;
                case QDateTimeEdit::SecondSection:
                    if (v > 59) return std::nullopt;
                    s = v;
                    break;
                default:
                    break;
            }
        }
        // A day the new month lacks: typed, it is no date; kept from before, the month's last day.
        const int last = QDate(y, mo, 1).daysInMonth();
        if (d > last) {
            if (dayTyped) return std::nullopt;
            d = last;
        }
        const QDateTime taken(QDate(y, mo, d), QTime(h, mi, s));
        if (!taken.isValid() || taken < edit_->minimumDateTime() || taken > edit_->maximumDateTime())
            return std::nullopt;
        return taken;
    }

    QDateTimeEdit* edit_;
    Control* control_;
    bool typing_ = false;  // an entry is under way
    bool whole_ = false;   // it starts on the first part (Ctrl+A selected the whole text)
    int from_ = 0;
    QString typed_;
    QDateTime base_;
};

}  // namespace

void typeDatesWhole(QDateTimeEdit* edit, Control* control) {
    auto* typing = new DateTyping(edit, control);
    edit->installEventFilter(typing);
    for (QObject* child : edit->children()) {
        if (auto* line = qobject_cast<QLineEdit*>(child)) line->installEventFilter(typing);
    }
}

}  // namespace vt
