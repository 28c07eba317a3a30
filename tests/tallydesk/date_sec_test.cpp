// The date-range picker: the five sections on a pinned workstation clock, the custom reset, the days of a
// month, and its long dates shown whole.
#include <QFontMetrics>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "clerk_keys.h"
#include "register_search.h"
#include "register_tallydesk.h"
#include "uo_date_sec.h"
#include "window_fixture.h"

namespace {

// The results of both make calls are dereferenced directly, so the arguments must form a real date
// and time. Leaving out the time gives midnight.
vt::DateTime dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return vt::DateTime(*vt::Date::make(y, mo, d), *vt::Time::make(h, mi, s));
}

// Ranges are compared in this fixed form, which makes a failed expectation readable and leaves out
// anything finer than a second.
std::string text(const vt::DateTime& v) {
    return vt::String(vt::Value(v), "yyyy-mm-dd hh:mm:ss");
}

// A bare host window holding nothing but the picker, so its behaviour is tested apart from any
// report dialog.
class w_range : public vt::Window {
  public:
    uo_date_sec* uo_1;
    w_range() {
        setClassName("w_range");
        resize(2000, 600);
        uo_1 = add<uo_date_sec>("uo_1", {0, 0, 1769, 268});
    }
};

class DateSection : public vt::test::WindowFixture {
  protected:
    // The clock is pinned before the window opens because the picker takes its first range from
    // it. The classes must be registered before Open can find them by name. The pinned day is a
    // leap day, which makes the month and week sums worth checking.
    void SetUp() override {
        WindowFixture::SetUp();
        vt::setWorkstationClock(dt(2024, 2, 29, 14, 35, 10));
        register_search();
        register_tallydesk();
        vt::registerClass<w_range>("w_range");
        w = vt::Open("w_range").as<w_range>();
        ASSERT_NE(w, nullptr);
        vt::test::drain();
        p = w->uo_1;
    }
    void TearDown() override {
        // Hands the clock back, so the pinned time does not carry over into a later test.
        vt::setWorkstationClock(std::nullopt);
        WindowFixture::TearDown();
    }
    std::pair<std::string, std::string> range() const {
        vt::DateTime start, end;
        p->getdatetime(start, end);
        return {text(start), text(end)};
    }
    // Returns the state of the start date field and expects the other three to agree with it, so a
    // field locked on its own is reported in whichever test asks.
    bool fieldsEnabled() const {
        const bool on = p->uo_start->enabled();
        EXPECT_EQ(p->uo_end->enabled(), on);
        EXPECT_EQ(p->em_1->enabled(), on);
        EXPECT_EQ(p->em_2->enabled(), on);
        return on;
    }
    w_range* w = nullptr;
    uo_date_sec* p = nullptr;
};

TEST_F(DateSection, StartsOnTodayWithTheFieldsLocked) {
    EXPECT_EQ(p->ddlb_section->text(), "本日");
    EXPECT_EQ(range(),
              std::make_pair(std::string("2024-02-29 00:00:00"), std::string("2024-02-29 14:35:10")));
    EXPECT_FALSE(fieldsEnabled());
}

struct SectionCase {
    const char* section;
    const char* start;
    const char* end;
    bool enabled;
};

TEST_F(DateSection, EachSectionGivesItsRange) {
    // The cases run in turn on one picker, so each also tests the change from the section before.
    // A week back is 29 - 7 = 22. Custom ends at 23:59:59 instead of the current time, and the
    // padded name after it must both be trimmed and lock the fields again.
    const SectionCase cases[] = {
        {"本日", "2024-02-29 00:00:00", "2024-02-29 14:35:10", false},
        {"一周", "2024-02-22 00:00:00", "2024-02-29 14:35:10", false},
        {"本月", "2024-02-01 00:00:00", "2024-02-29 14:35:10", false},
        {"本年", "2024-01-01 00:00:00", "2024-02-29 14:35:10", false},
        {"自定义", "2024-02-29 00:00:00", "2024-02-29 23:59:59", true},
        {"  本月 ", "2024-02-01 00:00:00", "2024-02-29 14:35:10", false},
    };
    for (const SectionCase& c : cases) {
        p->of_set_section(c.section);
        EXPECT_EQ(range(), std::make_pair(std::string(c.start), std::string(c.end))) << c.section;
        EXPECT_EQ(fieldsEnabled(), c.enabled) << c.section;
    }
}

TEST_F(DateSection, ChoosingInTheListAppliesTheSection) {
    // List positions count from 1; the second entry is the week, as the start seven days back
    // shows.
    ASSERT_TRUE(vt::test::pickFrom(p->ddlb_section, p->ddlb_section->itemText(2)));
    EXPECT_EQ(range().first, "2024-02-22 00:00:00");
}

TEST_F(DateSection, AWeekBackCrossesTheMonthAndNewYearsDayIsOneDay) {
    // The clock moves while the window is open, so the section must read it when applied. From
    // March 1, one day back is February 29 and six more give February 23.
    vt::setWorkstationClock(dt(2024, 3, 1, 9, 0, 0));
    p->of_set_section("一周");
    EXPECT_EQ(range().first, "2024-02-23 00:00:00");
    vt::setWorkstationClock(dt(2025, 1, 1, 9, 0, 0));
    p->of_set_section("本年");
    EXPECT_EQ(range(),
              std::make_pair(std::string("2025-01-01 00:00:00"), std::string("2025-01-01 09:00:00")));
}

TEST_F(DateSection, CustomIsResetToTheWholeOfTodayEachTime) {
    p->of_set_section("自定义");
    vt::test::typeIntoPicker(p->uo_start, "20240105");
    vt::test::typeIntoPicker(p->em_1, "083000");
    vt::test::typeIntoPicker(p->em_2, "120000");
    EXPECT_EQ(range(),
              std::make_pair(std::string("2024-01-05 08:30:00"), std::string("2024-02-29 12:00:00")));
    // Leaving custom and returning discards the typed date and times instead of restoring them.
    p->of_set_section("本月");
    p->of_set_section("自定义");
    EXPECT_EQ(range(),
              std::make_pair(std::string("2024-02-29 00:00:00"), std::string("2024-02-29 23:59:59")));
}

TEST_F(DateSection, AnUnknownSectionChangesNothing) {
    p->of_set_section("自定义");
    // The typed noon is the marker: had custom been applied again, the end would be back at
    // 23:59:59.
    vt::test::typeIntoPicker(p->em_2, "120000");
    p->ddlb_section->selectItem(3);
    p->of_set_section("上月");
    EXPECT_EQ(range().second, "2024-02-29 12:00:00");
    EXPECT_TRUE(fieldsEnabled());
}

TEST(DateSectionDays, MonthsAreClampedAndLeapYearsAreGregorian) {
    // 1900 divides by 100 but not by 400, so its February has 28 days, while 2000 has 29. Month 13
    // counts as 12 and month 0 as 1, both with 31 days.
    const struct {
        long year, month, days;
    } cases[] = {{2024, 2, 29}, {1900, 2, 28}, {2000, 2, 29}, {2023, 13, 31}, {2023, 0, 31}, {2023, 4, 30}};
    for (const auto& c : cases) {
        EXPECT_EQ(uo_date_sec::of_days_in_month(c.year, c.month), c.days) << c.year << "-" << c.month;
    }
}

// The longest long date of a year, "2026年12月28日", shows whole in both pickers: no glyph is cut.
TEST_F(DateSection, TheLongestDateShowsWholeInBothPickers) {
    for (uo_comctl_datetime* picker : {p->uo_start, p->uo_end}) {
        SCOPED_TRACE(picker->name());
        picker->of_setdate(vt::Value(*vt::Date::make(2026, 12, 28)));
        vt::test::drain();
        auto* field = picker->widget()->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text().toStdString(), "2026年12月28日");
        // A line edit keeps two pixels of margin either side of its text.
        const int room = field->contentsRect().width() - 4;
        // Measured in the field's own font, so the result depends on the fonts of the machine. A
        // contents width of 120 pixels, for example, leaves 116 for the text.
        EXPECT_LE(QFontMetrics(field->font()).horizontalAdvance(field->text()), room)
            << "shown in " << room << " pixels";
    }
}

}  // namespace
