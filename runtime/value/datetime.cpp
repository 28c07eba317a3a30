// Dates, times and date-times of the script language: calendar arithmetic on day numbers, the script's
// date functions (RelativeDate, DaysAfter, DayName, ...), the readers of date and time text, and the
// workstation clock that tests can pin.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <limits>
#include <mutex>

#include "text/invariant.h"
#include "value/value.h"
#include "value/value_internal.h"

namespace vt {

namespace {

constexpr int64_t kUsPerSecond = 1'000'000;
// Every day counts as 86,400 seconds, 86,400,000,000 microseconds; leap seconds have no place in
// this arithmetic.
constexpr int64_t kUsPerDay = 86'400 * kUsPerSecond;

// Days since 1970-01-01 of a civil date (proleptic Gregorian), exact for every year of the type.
int64_t daysFromCivil(int y, int m, int d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at its very end. 1970-01-01 becomes year 1969: era 4, yoe 369, doy 306, doe
    // 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 is the number of days before the month: 0, 31,
    // 61, 92 and so on.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil, by the same eras of 400 years (146097 days) that begin on 1 March.
void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters only on the final day
    // of an era, a 29 February: doe 146096 gives 145999 / 365 = 399, where without it the year
    // would come out as 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the calendar year they were moved out of.
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// The day numbers -719162 and 2932896, the limits that day and microsecond arithmetic is clamped
// to.
const int64_t kFirstDay = daysFromCivil(1, 1, 1);
const int64_t kLastDay = daysFromCivil(9999, 12, 31);

// Rounds towards minus infinity where "/" rounds towards zero: -1 microsecond lies in day -1, not
// day 0.
int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Guards pinnedClock, which Now reads and setWorkstationClock writes.
std::mutex clockMutex;
std::optional<DateTime> pinnedClock;

}  // namespace

// ---- Date ------------------------------------------------------------------------------------------------

bool Date::isLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// A month outside 1..12 gives 0 instead of reading past the table.
int Date::daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

bool Date::valid(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month);
}

std::optional<Date> Date::make(int year, int month, int day) {
    if (!valid(year, month, day)) return std::nullopt;
    return Date(year, month, day);
}

Date Date::fromDayNumber(int64_t daysSinceEpoch) {
    // Outside years 1..9999 the date stops at the first or last day rather than inventing a year.
    daysSinceEpoch = std::clamp(daysSinceEpoch, kFirstDay, kLastDay);
    int y, m, d;
    civilFromDays(daysSinceEpoch, y, m, d);
    VT_ASSERT(valid(y, m, d), "a day number of the calendar gives a day of it");
    return Date(y, m, d);
}

int64_t Date::dayNumber() const {
    return daysFromCivil(y_, m_, d_);
}

int Date::dayOfWeek() const {
    // 1970-01-01 was a Thursday (5 when Sunday is 1).
    int64_t w = (dayNumber() + 4) % 7;
    // Before 1970 the remainder can be negative: 1969-12-27 is day -5, (-5 + 4) % 7 is -1, which
    // becomes 6 and returns 7, a Saturday.
    if (w < 0) w += 7;
    return static_cast<int>(w) + 1;
}

// The step is clamped before the sum, not only after it, so that even the extremes of int64_t
// cannot overflow.
Date Date::addDays(int64_t n) const {
    // Any step past the whole calendar lands on its first or last day.
    return fromDayNumber(dayNumber() + std::clamp(n, -(kLastDay - kFirstDay + 1), kLastDay - kFirstDay + 1));
}

// Counts months from year 0 in 64 bits, so no int overflows. A day the target month lacks becomes
// its last day: 2024-01-31 plus 1 is month 24289, February 2024, and day 31 becomes 29. The step
// is thus not always undone by the opposite one: a month back gives 2024-01-29.
Date Date::addMonths(int n) const {
    int64_t months = static_cast<int64_t>(y_) * 12 + (m_ - 1) + n;
    if (months < 12) return Date(1, 1, 1);
    if (months > 9999 * 12 + 11) return Date(9999, 12, 31);
    const int y = static_cast<int>(months / 12);
    const int m = static_cast<int>(months % 12) + 1;
    return Date(y, m, std::min<int>(d_, daysInMonth(y, m)));
}

// ---- Time and DateTime -----------------------------------------------------------------------------------

std::optional<Time> Time::make(int hour, int minute, int second, int microsecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || microsecond < 0 ||
        microsecond > 999'999)
        return std::nullopt;
    return fromMicroseconds(((hour * 60LL + minute) * 60 + second) * kUsPerSecond + microsecond);
}

// Wraps round midnight instead of failing: -1 gives 23:59:59.999999.
Time Time::fromMicroseconds(int64_t sinceMidnight) {
    Time t;
    t.us_ = sinceMidnight % kUsPerDay;
    if (t.us_ < 0) t.us_ += kUsPerDay;
    return t;
}

int Time::hour() const {
    return static_cast<int>(us_ / (3600 * kUsPerSecond));
}
int Time::minute() const {
    return static_cast<int>(us_ / (60 * kUsPerSecond) % 60);
}
int Time::second() const {
    return static_cast<int>(us_ / kUsPerSecond % 60);
}
int Time::microsecond() const {
    return static_cast<int>(us_ % kUsPerSecond);
}

DateTime DateTime::addMicroseconds(int64_t us) const {
    const int64_t span = (kLastDay - kFirstDay + 1) * kUsPerDay;  // past it the calendar's end is reached
    const int64_t total = date_.dayNumber() * kUsPerDay + time_.microseconds() + std::clamp(us, -span, span);
    // Floored so that the remainder handed to the time is 0 to a day less one microsecond, before
    // 1970 too: a total of -1 is 1969-12-31 23:59:59.999999.
    const int64_t day = floorDiv(total, kUsPerDay);
    return DateTime(Date::fromDayNumber(day), Time::fromMicroseconds(total - day * kUsPerDay));
}

DateTime DateTime::addSeconds(int64_t s) const {
    // The largest count of seconds whose product with kUsPerSecond still fits in int64_t;
    // addMicroseconds then narrows it to the span of the calendar.
    const int64_t most = std::numeric_limits<int64_t>::max() / kUsPerSecond;
    return addMicroseconds(std::clamp(s, -most, most) * kUsPerSecond);
}

// Positive when `b` is the later. A part of a second is dropped towards zero: 1.5 seconds give 1
// and -1.5 give -1.
int64_t DateTime::secondsBetween(const DateTime& a, const DateTime& b) {
    const int64_t ua = a.date_.dayNumber() * kUsPerDay + a.time_.microseconds();
    const int64_t ub = b.date_.dayNumber() * kUsPerDay + b.time_.microseconds();
    return (ub - ua) / kUsPerSecond;
}

// ---- The script's date functions -------------------------------------------------------------------------

Date RelativeDate(Date d, int64_t days) {
    return d.addDays(days);
}
int64_t DaysAfter(Date from, Date to) {
    return to.dayNumber() - from.dayNumber();
}
// Both times are taken as of one day, with no wrap at midnight: from 23:00 to 01:00 is -79200.
int64_t SecondsAfter(Time from, Time to) {
    return (to.microseconds() - from.microseconds()) / kUsPerSecond;
}
int Year(Date d) {
    return d.year();
}
int Month(Date d) {
    return d.month();
}
int Day(Date d) {
    return d.day();
}
int DayNumber(Date d) {
    return d.dayOfWeek();
}

std::string DayName(Date d) {
    static constexpr const char* kNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};
    const int weekday = d.dayOfWeek();
    VT_ASSERT(weekday >= 1 && weekday <= 7, "a day of the week is 1 (Sunday) to 7");
    return kNames[weekday - 1];
}

// ---- Reading dates and times from text -------------------------------------------------------------------

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

void trim(std::string_view& s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
}

// Reads 1..maxDigits digits from the front of `s`.
bool readInt(std::string_view& s, int maxDigits, int& out) {
    int n = 0;
    out = 0;
    while (n < static_cast<int>(s.size()) && n < maxDigits && s[n] >= '0' && s[n] <= '9')
        out = out * 10 + (s[n++] - '0');
    // Without a digit the view stays as it was and `out` is 0.
    if (n == 0) return false;
    s.remove_prefix(n);
    return true;
}

// "hh:mm[:ss[.ffffff]]", the whole text.
std::optional<Time> parseTimeText(std::string_view s) {
    // Also skips the blanks between a date and its time when parseDateTimeText passes on the rest
    // of its text.
    trim(s);
    int h, m, sec = 0, us = 0;
    if (!readInt(s, 2, h) || s.empty() || s.front() != ':') return std::nullopt;
    s.remove_prefix(1);
    if (!readInt(s, 2, m)) return std::nullopt;
    if (!s.empty() && s.front() == ':') {
        s.remove_prefix(1);
        if (!readInt(s, 2, sec)) return std::nullopt;
        if (!s.empty() && s.front() == '.') {
            s.remove_prefix(1);
            int digits = 0;
            while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
                // Digits after the sixth are read but dropped, not rounded: ".1234567" is 123456
                // microseconds.
                if (digits < 6) {
                    us = us * 10 + (s.front() - '0');
                    ++digits;
                }
                s.remove_prefix(1);
            }
            if (digits == 0) return std::nullopt;
            // Scales a short fraction to microseconds: ".5" becomes 500000.
            for (; digits < 6; ++digits) us *= 10;
        }
    }
    if (!s.empty()) return std::nullopt;
    // readInt bounds only the number of digits; the ranges are checked here, so "24:00" gives
    // nullopt.
    return Time::make(h, m, sec, us);
}

// "yyyy-mm-dd", "yyyy/mm/dd" or "yyyy.mm.dd" (four-digit year, one- or two-digit month and day), optionally
// followed by blanks and a time.
bool parseDateTimeText(std::string_view s, Date& date, std::optional<Time>& time) {
    trim(s);
    int y, m, d;
    const size_t before = s.size();
    if (!readInt(s, 4, y) || before - s.size() != 4 || s.empty()) return false;
    const char sep = s.front();
    if (sep != '-' && sep != '/' && sep != '.') return false;
    s.remove_prefix(1);
    // Both separators must be the same: "2024-01/02" is refused.
    if (!readInt(s, 2, m) || s.empty() || s.front() != sep) return false;
    s.remove_prefix(1);
    if (!readInt(s, 2, d)) return false;
    auto made = Date::make(y, m, d);
    if (!made) return false;
    date = *made;
    time.reset();
    if (s.empty()) return true;
    // Refuses a third digit of the day or a time joined to the date, as in "2024-01-0210:00".
    if (!isBlank(s.front())) return false;
    time = parseTimeText(s);
    // A bad time fails the whole text although `date` is already set, so callers may use `date`
    // only when the result is true.
    return time.has_value();
}

}  // namespace

bool IsDate(std::string_view text) {
    Date d;
    std::optional<Time> t;
    return parseDateTimeText(text, d, t);
}

bool IsTime(std::string_view text) {
    // A time alone is tried first, then a date with a time; a date alone is no time.
    if (parseTimeText(text)) return true;
    Date d;
    std::optional<Time> t;
    return parseDateTimeText(text, d, t) && t.has_value();
}

Date ToDate(std::string_view text) {
    Date d;
    std::optional<Time> t;
    // Unreadable text gives the default Date(); IsDate tells whether the text could be read.
    return parseDateTimeText(text, d, t) ? d : Date();
}

Time ToTime(std::string_view text) {
    if (auto t = parseTimeText(text)) return *t;
    Date d;
    std::optional<Time> t;
    return parseDateTimeText(text, d, t) && t ? *t : Time();
}

DateTime ToDateTime(std::string_view text) {
    Date d;
    std::optional<Time> t;
    return parseDateTimeText(text, d, t) ? DateTime(d, t.value_or(Time())) : DateTime();
}

// ---- The workstation clock -------------------------------------------------------------------------------

DateTime Now() {
    {
        // The lock is held just for the look at the pinned clock and released before the system's
        // is read.
        std::lock_guard lock(clockMutex);
        if (pinnedClock) return *pinnedClock;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    auto date = Date::make(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday).value_or(Date());
    // The system may report second 60 for a leap second, which Time::make refuses; it is held at
    // 59 so the time is not lost to the default.
    auto time = Time::make(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59)).value_or(Time());
    return DateTime(date, time);
}

// Follows a pinned clock through Now. Code that needs a date and a time that belong together
// should take both from one Now(), as midnight may pass between two calls.
Date Today() {
    return Now().date();
}

// A pinned clock stands still until it is set again; nullopt returns to the system's.
void setWorkstationClock(std::optional<DateTime> fixed) {
    std::lock_guard lock(clockMutex);
    pinnedClock = fixed;
}

std::string_view shortDateFormat() {
    return "yyyy-mm-dd";
}
std::string_view timeFormat() {
    return "hh:mm:ss";
}

namespace detail {

// The zeros in front keep the year at the four digits parseDateTimeText demands, so year 5 is
// written "0005" and reads back.
std::string dateText(Date d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return buf;
}

// Microseconds are left out, so a time read back from this text has lost its fraction.
std::string timeText(Time t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
    return buf;
}

}  // namespace detail

}  // namespace vt
