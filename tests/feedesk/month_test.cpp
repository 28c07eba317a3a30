// Month arithmetic: whole months between two dates, a date moved by months (landing on the month's last
// day where the day does not exist) and the days of a month.
#include <gtest/gtest.h>

#include "of_getdaysinmonth.h"
#include "of_monthsafter.h"
#include "of_relativemonth.h"

namespace {

// Table-driven checks of three date functions that take and return optionals, where an empty input
// gives an empty result. This helper unwraps the result of Date::make unchecked, so the tables may
// hold only dates that exist. The functions treat month ends differently: counting months compares
// the days as they are, while moving a date falls back to the last day of a shorter month.
vt::Date d(int y, int m, int day) {
    return *vt::Date::make(y, m, day);
}

TEST(MonthsAfter, CountsWholeMonthsSigned) {
    struct Case {
        const char* name;
        vt::Date start, end;
        long months;
    };
    for (const Case& c : {
             // A month counts once the end day reaches the start day, in either direction. From 14
             // February back to 15 January is a day short, so the result is 0 and not -1; 31
             // January to 29 February is 0 too, although February has no later day.
             Case{"equal dates", d(2024, 1, 15), d(2024, 1, 15), 0},
             Case{"one month", d(2024, 1, 15), d(2024, 2, 15), 1},
             Case{"a day short", d(2024, 1, 15), d(2024, 2, 14), 0},
             Case{"exchanged, a day short", d(2024, 2, 14), d(2024, 1, 15), 0},
             Case{"two back", d(2024, 3, 15), d(2024, 1, 15), -2},
             Case{"no end-of-month rule", d(2024, 1, 31), d(2024, 2, 29), 0},
             Case{"31st to 31st", d(2024, 1, 31), d(2024, 3, 31), 2},
             Case{"over new year", d(2023, 12, 1), d(2024, 1, 1), 1},
             Case{"within a year", d(2024, 1, 1), d(2024, 12, 1), 11},
         })
        EXPECT_EQ(of_monthsafter(c.start, c.end), c.months) << c.name;
    // One missing date on either side is enough to leave the count empty, which differs from a
    // count of 0.
    EXPECT_EQ(of_monthsafter(std::nullopt, d(2024, 1, 1)), std::nullopt);
    EXPECT_EQ(of_monthsafter(d(2024, 1, 1), std::nullopt), std::nullopt);
}

TEST(RelativeMonth, MovesByMonthsAndLandsOnTheLastDay) {
    struct Case {
        const char* name;
        vt::Date source;
        int16_t months;
        vt::Date expected;
    };
    // Month offsets carry over years both ways: January 2024 less 13 is December 2022, and
    // November 2024 plus 14 is January 2026. 29 February plus 12 months lands on 28 February 2025.
    for (const Case& c : {
             Case{"next month", d(2024, 1, 1), 1, d(2024, 2, 1)},
             Case{"into next year", d(2024, 12, 1), 1, d(2025, 1, 1)},
             Case{"one back", d(2024, 1, 15), -1, d(2023, 12, 15)},
             Case{"thirteen back", d(2024, 1, 10), -13, d(2022, 12, 10)},
             Case{"fourteen on", d(2024, 11, 5), 14, d(2026, 1, 5)},
             Case{"zero", d(2024, 3, 15), 0, d(2024, 3, 15)},
             Case{"a year", d(2024, 3, 15), 12, d(2025, 3, 15)},
             Case{"31 Jan into February", d(2024, 1, 31), 1, d(2024, 2, 29)},
             Case{"31 Jan into a common February", d(2023, 1, 31), 1, d(2023, 2, 28)},
             Case{"29 Feb a year on", d(2024, 2, 29), 12, d(2025, 2, 28)},
             Case{"31 Mar back into April", d(2024, 5, 31), -1, d(2024, 4, 30)},
         })
        EXPECT_EQ(of_relativemonth(c.source, c.months), c.expected) << c.name;
    // A missing offset is not read as zero: the result is empty, not the source date.
    EXPECT_EQ(of_relativemonth(std::nullopt, 1), std::nullopt);
    EXPECT_EQ(of_relativemonth(d(2024, 1, 1), std::nullopt), std::nullopt);
}

TEST(DaysInMonth, FollowsTheGregorianLeapRule) {
    struct Case {
        vt::Date date;
        int16_t days;
    };
    // 1900 divides by 100 but not by 400, so its February has 28 days; 2000 divides by 400 and has
    // 29. The day within the month plays no part.
    for (const Case& c : {Case{d(2024, 2, 10), 29}, Case{d(2023, 2, 1), 28}, Case{d(1900, 2, 1), 28},
                          Case{d(2000, 2, 28), 29}, Case{d(2024, 4, 1), 30}, Case{d(2024, 12, 1), 31},
                          Case{d(2024, 12, 31), 31}})
        EXPECT_EQ(of_getdaysinmonth(c.date), c.days) << c.date.year() << "-" << c.date.month();
    EXPECT_EQ(of_getdaysinmonth(std::nullopt), std::nullopt);
}

}  // namespace
