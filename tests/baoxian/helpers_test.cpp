// The insurance helpers: splitting a token off a text, setting a picker from a date text, and the default
// end of a policy.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "f_get_token.h"
#include "f_setdate.h"
#include "register_search.h"
#include "uo_comctl_datetime.h"
#include "w_car_vazarad_info_add.h"
#include "window_fixture.h"

namespace {

using Text = std::optional<std::string>;

TEST(GetToken, SplitsAtTheSeparatorsFirstCharacter) {
    struct Case {
        const char* name;
        Text source, separator, token, rest;
    };
    for (const Case& c : {
             Case{"date and time", "2013-05-01 08:30:00", " ", "2013-05-01", "08:30:00"},
             Case{"last token", "08:30:00", " ", "08:30:00", ""},
             Case{"no separator", "abc", ",", "abc", ""},
             Case{"empty source", "", ",", "", ""},
             Case{"leading separator", " x", " ", "", "x"},
             Case{"trailing separator", "x ", " ", "x", ""},
             Case{"only the first character of a long separator goes", "a, b", ", ", "a", " b"},
             Case{"characters, not bytes", "保险 单号", " ", "保险", "单号"},
             Case{"null source", std::nullopt, " ", std::nullopt, std::nullopt},
             Case{"null separator", "a b", std::nullopt, std::nullopt, std::nullopt},
         }) {
        Text source = c.source;
        EXPECT_EQ(f_get_token(source, c.separator), c.token) << c.name;
        EXPECT_EQ(source, c.rest) << c.name;
    }
}

class w_picker : public vt::Window {
  public:
    uo_comctl_datetime* uo_1;
    w_picker() {
        setClassName("w_picker");
        resize(800, 300);
        uo_1 = add<uo_comctl_datetime>("uo_1", {20, 20, 507, 100});
    }
};

class SetDate : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        register_search();
        vt::registerClass<w_picker>("w_picker");
        w = vt::Open("w_picker").as<w_picker>();
        ASSERT_NE(w, nullptr);
    }
    w_picker* w = nullptr;
};

TEST_F(SetDate, ReadsDateAndTimeParts) {
    struct Case {
        const char* name;
        Text text;
        const char* shown;  // the picker's value, "" for none
    };
    for (const Case& c : {
             Case{"date and time", "2013-05-01 08:30:00", "2013-05-01 08:30:00"},
             Case{"slashes", "2013/05/01", "2013-05-01 00:00:00"},
             Case{"blanks around", "  2013-05-01  ", "2013-05-01 00:00:00"},
             Case{"two blanks: the time is the empty text between them", "2013-05-01  08:30:00",
                  "2013-05-01 00:00:00"},
             Case{"a third word is ignored", "2013-05-01 08:30:00 x", "2013-05-01 08:30:00"},
             Case{"a time alone", "08:30:00", "1900-01-01 08:30:00"},
             Case{"empty", "", "1900-01-01 00:00:00"},
             Case{"neither date nor time", "abc", "1900-01-01 00:00:00"},
             Case{"bad date, good time", "abc 08:30:00", "1900-01-01 08:30:00"},
             Case{"null clears the picker", std::nullopt, ""},
         }) {
        EXPECT_TRUE(f_setdate(w->uo_1, c.text)) << c.name;
        const vt::Value v = w->uo_1->of_getdate();
        EXPECT_EQ(v.isNull() ? std::string() : vt::String(v, "yyyy-mm-dd hh:mm:ss"), c.shown) << c.name;
    }
}

TEST(PolicyPeriod, EndsTheDayBeforeTheSameDateAYearLater) {
    struct Case {
        const char* start;
        const char* end;
    };
    for (const Case& c : {Case{"2024-03-15", "2025-03-14"}, Case{"2023-01-31", "2024-01-30"},
                          Case{"2024-01-01", "2024-12-31"}, Case{"2024-02-29", "2025-02-27"},
                          Case{"1900-01-01", "1900-12-31"}}) {
        EXPECT_EQ(
            vt::String(vt::Value(w_car_vazarad_info_add::defaultEnd(vt::ToDate(c.start))), "yyyy-mm-dd"),
            c.end)
            << c.start;
    }
}

}  // namespace
