// The clerk's keys in a date or time editor. The editor's own typing works part by part (the year, the
// month, ...) and loses a date typed whole: after Ctrl+A the first digit replaces the whole text and the
// year typed is dropped, a separator typed between the parts is refused or moves on twice, and Tab walks
// the parts instead of leaving the field. Here the digits and separators typed since the typing started
// (the field reached, a click, Ctrl+A) are read as one entry over the value the field held then
// (`readTypedDate`), and what the entry holds so far is shown at each key. A key that would make no date
// leaves the field as the typing found it and tells the clerk so; the next key starts a new entry from the
// first part. Tab and Shift+Tab leave the field, empty ("[NONE]") or not.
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
#include "window/dialogs.h"
#include "window/window_object.h"

namespace vt {

int digitsOf(DatePart part) {
    return part == DatePart::Year ? 4 : 2;
}

int valueOf(DatePart part, const QDateTime& moment) {
    const QDate d = moment.date();
    const QTime t = moment.time();
    const int values[] = {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
    return values[static_cast<int>(part)];
}

bool separatesDateParts(QChar c, const QString& format) {
    return QStringLiteral("-/.: ").contains(c) || (!c.isLetterOrNumber() && format.contains(c)) ||
           (c.unicode() > 0x7f && format.contains(c));
}

namespace {

int lowest(DatePart p) {
    return p == DatePart::Year ? 1000 : p <= DatePart::Day ? 1 : 0;
}

int highest(DatePart p) {
    static constexpr int most[] = {9999, 12, 31, 23, 59, 59};
    return most[static_cast<int>(p)];
}

// The entry read into the parts from part `from` on, over `base`; none when it runs past the last part or
// makes no date.
std::optional<DateReading> readFrom(const std::vector<DatePart>& parts, const QString& entry, int from,
                                    const QDateTime& base) {
    const int n = static_cast<int>(parts.size());
    std::vector<QString> digits(parts.size());
    std::vector<bool> ended(parts.size(), false);
    int part = from;
    int typedLast = -1;  // the part the last digit went to
    for (QChar c : entry) {
        if (c.isDigit()) {
            if (part >= n) return std::nullopt;
            typedLast = part;
            digits[size_t(part)] += c;
            if (digits[size_t(part)].size() == digitsOf(parts[size_t(part)])) ended[size_t(part++)] = true;
        } else if (QStringLiteral("-/.").contains(c) && typedLast >= 0 &&
                   parts[size_t(typedLast)] >= DatePart::Hour) {
            return std::nullopt;  // a date's separator among the time: a date typed from a later part
        } else if (part < n && !digits[size_t(part)].isEmpty()) {
            // A separator ends the part it follows; right after a full part (or before any) it moves nothing.
            ended[size_t(part++)] = true;
        }
    }
    DateReading reading;
    reading.from = from;
    reading.next = std::min(part, n - 1);
    reading.held.assign(parts.size(), false);
    reading.typed = digits;
    // Each part's value, by part: the base's, then what the entry typed.
    int v[6];
    for (int i = 0; i < 6; ++i) v[i] = valueOf(static_cast<DatePart>(i), base);
    bool dayTyped = false;
    for (int i = 0; i < n; ++i) {
        if (digits[size_t(i)].isEmpty()) continue;
        const int typed = digits[size_t(i)].toInt();
        const DatePart p = parts[size_t(i)];
        // A part begun and not done shows what it holds so far where that is a value already: not a year
        // of fewer than four digits, not a month's or a day's first 0.
        if (!ended[size_t(i)] && (p == DatePart::Year || (typed == 0 && p <= DatePart::Day))) continue;
        if (typed < lowest(p) || typed > highest(p)) return std::nullopt;
        v[static_cast<int>(p)] = typed;
        dayTyped = dayTyped || p == DatePart::Day;
        reading.held[size_t(i)] = true;
    }
    int& d = v[static_cast<int>(DatePart::Day)];
    const int y = v[static_cast<int>(DatePart::Year)], mo = v[static_cast<int>(DatePart::Month)];
    // A day the new month lacks: typed, it is no date; kept from before, the month's last day.
    const int last = QDate(y, mo, 1).daysInMonth();
    if (d > last) {
        if (dayTyped) return std::nullopt;
        d = last;
    }
    reading.taken = QDateTime(
        QDate(y, mo, d), QTime(v[static_cast<int>(DatePart::Hour)], v[static_cast<int>(DatePart::Minute)],
                               v[static_cast<int>(DatePart::Second)]));
    if (!reading.taken.isValid()) return std::nullopt;
    return reading;
}

// Whether the reading holds a year, a month and a day each typed whole.
bool wholeDate(const std::vector<DatePart>& parts, const DateReading& reading) {
    int whole = 0;
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i] <= DatePart::Day && reading.typed[i].size() == digitsOf(parts[i])) ++whole;
    return whole == 3;
}

}  // namespace

std::optional<DateReading> readTypedDate(const std::vector<DatePart>& parts, const QString& entry, int from,
                                         const QDateTime& base, const QDateTime& earliest,
                                         const QDateTime& latest) {
    if (parts.empty()) return std::nullopt;
    from = std::clamp(from, 0, static_cast<int>(parts.size()) - 1);
    const auto inRange = [&](const std::optional<DateReading>& r) {
        return r && (!earliest.isValid() || r->taken >= earliest) &&
               (!latest.isValid() || r->taken <= latest);
    };
    // From the first part, the entry may be a whole date (its year, month and day typed whole): that is
    // the date meant, whatever it would make where the typing began (a day, an hour, a minute, a second).
    if (from > 0) {
        std::optional<DateReading> first = readFrom(parts, entry, 0, base);
        if (inRange(first) && wholeDate(parts, *first)) return first;
    }
    std::optional<DateReading> reading = readFrom(parts, entry, from, base);
    if (!inRange(reading) && from > 0) reading = readFrom(parts, entry, 0, base);
    if (inRange(reading)) return reading;
    // A digit past a last part typed whole types nothing: the date is all there.
    if (entry.size() > 1 && entry.back().isDigit()) {
        reading = readTypedDate(parts, entry.chopped(1), from, base, earliest, latest);
        if (reading && reading->typed.back().size() == digitsOf(parts.back())) return reading;
    }
    return std::nullopt;
}

namespace {

// Tells the clerk that `entry` makes no date (or no time, for `parts` without a year) and was not taken.
void tellNoDate(const std::vector<DatePart>& parts, const QString& entry) {
    const bool dated = std::find(parts.begin(), parts.end(), DatePart::Year) != parts.end();
    MessageBox("提示", "\"" + entry.toStdString() + (dated ? "\"不是有效的日期!" : "\"不是有效的时间!"),
               MsgIcon::Exclamation);
}

// The parts of the editor's format that take digits, in order; none for a format whose parts are not all
// numbers typed (month names, AM/PM, two-digit years, milliseconds): there the editor types as it does.
std::vector<DatePart> partsOf(const QDateTimeEdit* edit) {
    const QString format = edit->displayFormat();
    if (format.contains("MMM") || format.contains("ddd") || format.contains('A', Qt::CaseInsensitive) ||
        format.contains('z') || (format.contains("yy") && !format.contains("yyyy")))
        return {};
    std::vector<DatePart> parts;
    for (int i = 0; i < edit->sectionCount(); ++i) {
        switch (edit->sectionAt(i)) {
            case QDateTimeEdit::YearSection:
                parts.push_back(DatePart::Year);
                break;
            case QDateTimeEdit::MonthSection:
                parts.push_back(DatePart::Month);
                break;
            case QDateTimeEdit::DaySection:
                parts.push_back(DatePart::Day);
                break;
            case QDateTimeEdit::HourSection:
                parts.push_back(DatePart::Hour);
                break;
            case QDateTimeEdit::MinuteSection:
                parts.push_back(DatePart::Minute);
                break;
            case QDateTimeEdit::SecondSection:
                parts.push_back(DatePart::Second);
                break;
            default:
                return {};
        }
    }
    return parts;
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
                refused_ = false;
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
            refused_ = false;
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
        const std::vector<DatePart> parts = partsOf(edit_);
        if ((mods & (Qt::ControlModifier | Qt::AltModifier)) || text.size() != 1 || parts.empty() ||
            !(text[0].isDigit() || separatesDateParts(text[0], edit_->displayFormat()))) {
            restart(false);
            refused_ = false;
            return false;
        }
        if (refused_) return true;  // the rest of an entry refused
        if (!typing_) {
            typing_ = true;
            from_ =
                whole_ ? 0 : std::clamp(edit_->currentSectionIndex(), 0, static_cast<int>(parts.size()) - 1);
            before_ = edit_->dateTime();
            base_ = startingValue(parts);
        }
        const QString entry = typed_ + text[0];
        const std::optional<DateReading> reading =
            readTypedDate(parts, entry, from_, base_, edit_->minimumDateTime(), edit_->maximumDateTime());
        if (!reading) {
            refuse(parts, entry);
            return true;
        }
        from_ = reading->from;
        typed_ = entry;
        if (reading->taken != edit_->dateTime()) edit_->setDateTime(reading->taken);
        edit_->setCurrentSectionIndex(reading->next);
        edit_->setSelectedSection(edit_->sectionAt(reading->next));
        return true;
    }

    // The entry makes no date: the field shows again what it held when the typing began and the clerk is
    // told; what is typed next is a new entry from the first part, over the whole text selected. The keys
    // typed after it until the keyboard moves (in the program they reach the box that tells it) type
    // nothing.
    void refuse(const std::vector<DatePart>& parts, const QString& entry) {
        if (edit_->dateTime() != before_) edit_->setDateTime(before_);
        restart(true);
        refused_ = true;
        QPointer<QDateTimeEdit> alive(edit_);
        tellNoDate(parts, entry);
        if (!alive) return;
        restart(true);
        edit_->setCurrentSectionIndex(0);
        edit_->setSelectedSection(edit_->sectionAt(0));
    }

    // What the entry starts from: the value shown, or for an empty field today (a time of day: midnight).
    QDateTime startingValue(const std::vector<DatePart>& parts) const {
        const bool empty =
            edit_->dateTime() == edit_->minimumDateTime() && !edit_->specialValueText().isEmpty();
        if (!empty) return edit_->dateTime();
        if (std::find(parts.begin(), parts.end(), DatePart::Year) == parts.end())
            return QDateTime(QDate(2000, 1, 1), QTime(0, 0));
        const Date today = Now().date();
        return QDateTime(QDate(today.year(), today.month(), today.day()), QTime(0, 0));
    }

    QDateTimeEdit* edit_;
    Control* control_;
    bool typing_ = false;   // an entry is under way
    bool whole_ = false;    // it starts on the first part (Ctrl+A selected the whole text)
    bool refused_ = false;  // an entry was refused, and the keyboard has not moved since
    int from_ = 0;
    QString typed_;
    QDateTime before_;  // what the field held when the entry began
    QDateTime base_;    // what the entry is read over: that, or today for an empty field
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
