/*
 * Runs a date picker on a QDateTimeEdit and keeps beside it what the current form does not show:
 * the other half of the value in date_ and time_, the range and the calendar colours. Scripts read
 * and set the value through the service object iuodatetime, which gets the handle in the
 * constructor event. pickerValue joins the shown half with the kept one, and setPickerValue checks
 * the range and stores both halves.
 */
#include "uo_comctl_datetime.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>

#include "window/graphics.h"

namespace {

QDateTimeEdit* editOf(const vt::Control* c) {
    return qobject_cast<QDateTimeEdit*>(c->widget());
}

QDateTime toQt(const vt::DateTime& dt) {
    return QDateTime(QDate(dt.date().year(), dt.date().month(), dt.date().day()),
                     QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
}

// The picker's format characters as the edit reads them: the same letters, but "tt"/"t" (AM/PM).
QString qtFormat(const std::string& format) {
    QString out;
    const QString f = QString::fromStdString(format);
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        // Quoted text is copied with its quotes, so a t inside it stays literal; without a closing
        // quote the rest of the format is taken.
        if (c == '\'') {
            const qsizetype end = f.indexOf('\'', i + 1);
            const qsizetype stop = end < 0 ? f.size() - 1 : end;
            out += f.mid(i, stop - i + 1);
            i = stop;
        } else if (c == 't') {
            // A whole run becomes one marker: "hh:mm tt" gives "hh:mm AP".
            qsizetype run = 1;
            while (i + run < f.size() && f[i + run] == 't') ++run;
            out += run >= 2 ? "AP" : "A";
            i += run - 1;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

uo_comctl_datetime::uo_comctl_datetime()
    : colors_{16777215, 0, vt::RGB(153, 180, 209), 16777215, 16777215, vt::RGB(128, 128, 128)} {
    setClassName("uo_comctl_datetime");
    resize(507, 100);
    handle_ = nvo_comctl_datetime::handleOf(this);
    // A value the person enters below the minimum is taken up to it, as the picker keeps its range.
    QDateTimeEdit* edit = editOf(this);
    QObject::connect(edit, &QDateTimeEdit::dateTimeChanged, edit, [this] {
        // setRange hands only the maximum to the edit, so the minimum is enforced here; an empty
        // picker stays empty.
        if (!min_ || pickerValue().isNull()) return;
        if (pickerValue().toDateTime() < *min_) setValue(vt::Value(*min_));
    });
    on("constructor", [this](vt::Args&) {
        applyStyle();
        iuodatetime.of_sethandle(handle_);
    });
    // Until a script sets a value the picker shows the current date and time.
    setPickerValue(vt::Value(vt::Now()));
}

uo_comctl_datetime::~uo_comctl_datetime() = default;

void uo_comctl_datetime::applyStyle() {
    // All bits of dts_timeformat must be set; a style with just some of them goes on to the date
    // forms.
    if ((style & nvo_comctl_datetime::dts_timeformat) == nvo_comctl_datetime::dts_timeformat) {
        setFormat(Format::Time);
    } else if (style & nvo_comctl_datetime::dts_longdateformat) {
        setFormat(Format::LongDate);
    } else {
        setFormat(Format::ShortDate);
    }
}

// A time picker with date_ 2024-03-05 that shows 14:30 gives 2024-03-05 14:30; a date picker adds
// time_ to the shown day in the same way.
vt::Value uo_comctl_datetime::pickerValue() const {
    const vt::Value v = value();
    if (v.isNull()) return vt::Value::null(vt::Type::DateTime);
    if (format() == Format::Time) return vt::Value(vt::DateTime(date_, v.toTime()));
    return vt::Value(vt::DateTime(v.toDate(), time_));
}

bool uo_comctl_datetime::setPickerValue(const vt::Value& v) {
    if (v.isNull()) {
        setValue(v);
        return true;
    }
    const vt::DateTime dt = v.toDateTime();
    // Both bounds are inclusive, and a refused value leaves the picker and the kept halves as they
    // were.
    if ((min_ && dt < *min_) || (max_ && dt > *max_)) return false;
    // The halves are stored before setValue, because a change in the edit runs the minimum check,
    // which reads them through pickerValue.
    date_ = dt.date();
    time_ = dt.time();
    setValue(vt::Value(dt));
    return true;
}

void uo_comctl_datetime::setRange(std::optional<vt::DateTime> min, std::optional<vt::DateTime> max) {
    min_ = min;
    max_ = max;
    QDateTimeEdit* edit = editOf(this);
    // Without a maximum the edit gets the last second of 9999, which lifts an earlier limit. A
    // lower maximum can already pull the shown value down, so the value is read only afterwards.
    edit->setMaximumDateTime(max ? toQt(*max) : QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
    const vt::Value now = pickerValue();
    if (now.isNull()) return;
    if (min && now.toDateTime() < *min) setPickerValue(vt::Value(*min));
    if (max && now.toDateTime() > *max) setPickerValue(vt::Value(*max));
}

void uo_comctl_datetime::setDisplayFormat(const std::string& format) {
    if (format.empty()) {
        applyStyle();
        return;
    }
    editOf(this)->setDisplayFormat(qtFormat(format));
}

long uo_comctl_datetime::calendarColor(int index) const {
    if (index < 0 || index >= static_cast<int>(colors_.size())) return -1;
    return colors_[index];
}

long uo_comctl_datetime::setCalendarColor(int index, long rgb) {
    if (index < 0 || index >= static_cast<int>(colors_.size())) return -1;
    const long before = colors_[index];
    colors_[index] = rgb;
    // The colour is kept even when the edit has no calendar popup to paint. Three of the six
    // entries go into the palette, and each call sets all three again.
    if (QCalendarWidget* cal = editOf(this)->calendarWidget()) {
        QPalette pal = cal->palette();
        pal.setColor(QPalette::Base, vt::colorFromLong(colors_[nvo_comctl_datetime::mcsc_monthbk]));
        pal.setColor(QPalette::Window, vt::colorFromLong(colors_[nvo_comctl_datetime::mcsc_background]));
        pal.setColor(QPalette::Text, vt::colorFromLong(colors_[nvo_comctl_datetime::mcsc_text]));
        cal->setPalette(pal);
    }
    return before;
}

vt::Value uo_comctl_datetime::of_getdate() const {
    nvo_comctl_datetime service;
    of_getobject(service);
    return service.of_getdatetime();
}

void uo_comctl_datetime::of_getdate(vt::Value& out) const {
    const vt::Value v = of_getdate();
    const vt::Type type = out.type();
    // The declared type is read before this line overwrites out; the typed null is also the answer
    // for an empty picker.
    out = vt::Value::null(type);
    if (v.isNull()) return;
    const vt::DateTime dt = v.toDateTime();
    switch (type) {
        case vt::Type::String: {
            const vt::Date d = dt.date();
            // Month and day are padded to two digits, so 5 March 2024 gives "20240305".
            out.assign(vt::Value(std::to_string(vt::Year(d)) + vt::String(vt::Value(vt::Month(d)), "00") +
                                 vt::String(vt::Value(vt::Day(d)), "00")));
            break;
        }
        case vt::Type::Date:
            out.assign(vt::Value(dt.date()));
            break;
        case vt::Type::Time:
            out.assign(vt::Value(dt.time()));
            break;
        default:
            out.assign(v);
            break;
    }
}

void uo_comctl_datetime::of_setdate(const vt::Value& v) {
    // Starts as null, so a value that matches no branch below clears the picker.
    vt::Value dt = vt::Value::null(vt::Type::DateTime);
    const vt::Value::Data& d = v.data();
    if (auto* day = std::get_if<vt::Date>(&d)) {
        dt = vt::Value(vt::DateTime(*day, vt::Time()));
    } else if (auto* t = std::get_if<vt::Time>(&d)) {
        dt = vt::Value(vt::DateTime(vt::Date(), *t));  // a time of day is kept on 1900-01-01
    } else if (auto* x = std::get_if<vt::DateTime>(&d)) {
        dt = vt::Value(*x);
    } else if (auto* s = std::get_if<std::string>(&d)) {
        std::string text = *s;
        // Cuts after the fourth and sixth characters: "20240305" becomes "2024-03-05" before it is
        // tested as a date.
        if (text.size() == 8) text = text.substr(0, 4) + "-" + text.substr(4, 2) + "-" + text.substr(6, 2);
        // Text that reads as no date leaves the picker empty rather than showing a made-up day.
        if (vt::IsDate(text)) dt = vt::Value(vt::DateTime(vt::ToDate(text), vt::Time()));
    }
    iuodatetime.of_setdatetime(dt);
}
