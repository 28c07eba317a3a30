// The readers that a retrieve stores cells through without making Values: a datetime text straight to its
// day number and microseconds, and a REAL straight to a decimal mantissa at a column's scale. Each must
// answer exactly what the general reader it stands in for answers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "sql/convert.h"

namespace vt::sql {
namespace {

// parseDateTimeNumbers agrees with parseDateTimeText on `text`: both refuse it, or both read the same day
// and time.
void expectSameDateTime(const std::string& text) {
    DateTime dt;
    const bool general = parseDateTimeText(text, dt);
    int64_t day = -1, micros = -1;
    ASSERT_EQ(parseDateTimeNumbers(text, day, micros), general) << text;
    if (!general) return;
    EXPECT_EQ(day, dt.date().dayNumber()) << text;
    EXPECT_EQ(micros, dt.time().microseconds()) << text;
}

TEST(ConvertTest, DateTimeNumbersReadWhatTheDateTimeReaderReads) {
    for (const char* text : {"2024-02-29 23:59:59.123456",
                             "2024-02-29",
                             "2023-02-29",
                             "2023-02-28 00:00:00",
                             "0000-01-01",
                             "0001-01-01 00:00:00",
                             "9999-12-31 23:59:59.999999",
                             "1969-12-31 12:00",
                             "2024-01-05T10:00:00",
                             "2024-13-01",
                             "2024-00-10",
                             "2024-01-00",
                             "2024-01-32",
                             "2024-01-05 24:00:00",
                             "2024-01-05 10:60:00",
                             "2024-01-05 10:00:60",
                             "2024-01-05 10:00:00.5",
                             "abcd-01-01",
                             "2024-1-5",
                             "2024-01-05 1x:00:00",
                             "",
                             "2024-01-05 10:0"})
        expectSameDateTime(text);
}

// Every day of years that test the calendar's rules, in an order that makes months share and replace the
// month starts remembered between calls.
TEST(ConvertTest, DateTimeNumbersCountEveryDayAsDatesDo) {
    char text[6 * 11 + 6];  // room for six ints of any value and their separators: no text is cut short
    for (int y : {1, 4, 100, 400, 1600, 1900, 1969, 1970, 2000, 2024, 2029, 2100, 9999})
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d) {
                std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, d % 24, m * 4, d);
                expectSameDateTime(text);
            }
}

// The reference: decimalFromReal, then the mantissa at `scale` places when it has no more and fits.
bool referenceScaled(double v, int scale, int64_t& out) {
    Decimal d = decimalFromReal(v);
    if (d.scale() > scale) return false;
    __int128 m = d.mantissa();
    for (int s = d.scale(); s < scale; ++s) m *= 10;
    if (m > INT64_MAX || m < INT64_MIN) return false;
    out = static_cast<int64_t>(m);
    return true;
}

TEST(ConvertTest, ScaledRealsAreTheDecimalsOfTheReals) {
    struct Case {
        double v;
        int scale;
        bool fast;  // read here; otherwise the caller takes decimalFromReal
        int64_t mantissa;
    };
    const Case cases[] = {
        {0.1 + 0.2, 2, true, 30},                        // 15 significant digits: 0.3
        {1234.5, 2, true, 123450},                       // fewer places than the column
        {-0.01, 2, true, -1},                            //
        {12, 0, true, 12},                               //
        {1e-20, 2, true, 0},                             // below 15 places: zero
        {-0.0, 2, true, 0},                              //
        {1.234, 2, false, 0},                            // more places than the column keeps
        {12345678901234.56, 2, true, 1234567890123460},  // 16 digits: rounded at the 15th
        {1e15, 2, false, 0},                             // beyond 15 digits: the general reader
        {123456.789, 18, false, 0},                      // the mantissa would not fit in 64 bits
        {0.5, 18, true, 500'000'000'000'000'000},        //
    };
    for (const Case& c : cases) {
        int64_t m = -7;
        ASSERT_EQ(scaledFromReal(c.v, c.scale, m), c.fast) << c.v << " at " << c.scale;
        if (c.fast) {
            EXPECT_EQ(m, c.mantissa) << c.v << " at " << c.scale;
        }
    }
    // Whole numbers of places up to 15 digits, and the reals beside them, at several scales: the edge where a
    // mantissa stops fitting 15 significant digits included.
    for (int scale : {0, 2, 4, 6}) {
        for (int64_t m :
             {int64_t(1), int64_t(99), int64_t(123'456'789), int64_t(999'999'999'999'999),
              int64_t(100'000'000'000'000), int64_t(1'000'000'000'000'000), int64_t(4'503'599'627'370'497)}) {
            for (double v : {double(m) / std::pow(10.0, scale), -double(m) / std::pow(10.0, scale),
                             std::nextafter(double(m) / std::pow(10.0, scale), 0.0)}) {
                // From 10^15 on, the general reader is left to tell the decimal.
                int64_t fast = 0, ref = 0;
                const bool read = scaledFromReal(v, scale, fast), known = referenceScaled(v, scale, ref);
                if (std::fabs(v) < 1e15) {
                    ASSERT_EQ(read, known) << v << " at " << scale;
                }
                if (read) {
                    ASSERT_TRUE(known) << v << " at " << scale;
                    ASSERT_EQ(fast, ref) << v << " at " << scale;
                }
            }
        }
    }
    // Amounts with cents, and thousandths at two places (kept only when the last digit is 0).
    for (int k = -300'000; k <= 300'000; k += 7) {
        for (double v : {k / 100.0, k * 0.001}) {
            int64_t fast = 0, ref = 0;
            bool read = scaledFromReal(v, 2, fast);
            ASSERT_EQ(read, referenceScaled(v, 2, ref)) << v;
            if (read) {
                ASSERT_EQ(fast, ref) << v;
            }
        }
    }
}

}  // namespace
}  // namespace vt::sql
