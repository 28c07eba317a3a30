/*
 * Stores a paper size in the settings, reads a file's times and evaluates formulas through the
 * data-window expression engine. The functions share no state and report failure only through
 * their results.
 */
#include "tcdll.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "expression/expression.h"
#include "platform/platform.h"

namespace tcdll {

namespace {

constexpr vt::Setting kPaperWidth{"app.ini", "Paper", "Width", ""};
constexpr vt::Setting kPaperHeight{"app.ini", "Paper", "Height", ""};
constexpr vt::Setting kPaperOrient{"app.ini", "Paper", "Orientation", ""};

// An expression without data: no columns, no rows.
class NoData : public vt::ExpressionContext {
  public:
    // The parser and evaluator demand a context, so this one answers every column name with -1 and
    // offers no rows.
    int columnCount() const override { return 0; }
    int columnIndex(std::string_view) const override { return -1; }
    vt::Type columnType(int) const override { return vt::Type::Any; }
    long rowCount() const override { return 0; }
    const vt::Value& value(long, int) const override { return none_; }
    uint64_t dataVersion() const override { return 0; }

  private:
    // A member because value() returns a reference, which must outlive the call.
    vt::Value none_;
};

}  // namespace

int SetPaperSize(unsigned width, unsigned height, unsigned orient) {
    // The chain stops at the first setting that fails, so the ones after it are not written.
    const bool stored = vt::setSetting(kPaperWidth, std::to_string(width)) == 1 &&
                        vt::setSetting(kPaperHeight, std::to_string(height)) == 1 &&
                        vt::setSetting(kPaperOrient, std::to_string(orient)) == 1;
    return stored ? 1 : 0;
}

bool GetFileDateTime(std::string_view path, unsigned mode, std::string& date, std::string& time) {
    struct stat st {};
    // A false return, here or below, leaves date and time as the caller passed them.
    if (stat(std::string(path).c_str(), &st) != 0) return false;
    time_t when = 0;
    switch (mode) {
        case 0:
            when = st.st_mtime;
            break;
        case 1:
            when = st.st_ctime;
            break;
        case 2:
            when = st.st_atime;
            break;
        default:
            return false;
    }
    struct tm local {};
    if (!localtime_r(&when, &local)) return false;
    char d[32], t[32];
    // tm_year counts from 1900 and tm_mon from 0: 124 and 2 become "2024-03".
    std::snprintf(d, sizeof d, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    std::snprintf(t, sizeof t, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    date = d;
    time = t;
    return true;
}

bool SetSystemDateTime(int, int, int, int, int, int) {
    return false;
}

std::optional<double> GetEquationValue(std::string_view expression) {
    NoData none;
    const vt::Expression e = vt::Expression::parse(expression, none);
    if (!e.valid()) return std::nullopt;
    const vt::Value v = e.evaluate(none, 0);
    const auto& d = v.data();
    // Text, boolean and null results hold none of these three types and give nothing; an integer 3
    // comes back as 3.0.
    const bool number = std::holds_alternative<int64_t>(d) || std::holds_alternative<double>(d) ||
                        std::holds_alternative<vt::Decimal>(d);
    if (!number) return std::nullopt;
    return v.toDouble();
}

}  // namespace tcdll
