// Date-time pickers: the service on a placed picker (value, range, format, colours, binding) and the
// control's conversions between dates, times, datetimes and eight-digit text.
#include <gtest/gtest.h>

#include "nvo_comctl_datetime.h"
#include "register_search.h"
#include "shot.h"
#include "uo_comctl_datetime.h"
#include "window_fixture.h"

namespace {

using vt::test::drain;

class w_dates : public vt::Window {
  public:
    uo_comctl_datetime* uo_date;
    uo_comctl_datetime* uo_time;
    uo_comctl_datetime* uo_long;
    w_dates() {
        setClassName("w_dates");
        resize(2400, 1200);
        uo_date = add<uo_comctl_datetime>("uo_date", {20, 20, 507, 100});
        uo_time = add<uo_comctl_datetime>("uo_time", {600, 20, 507, 100});
        uo_time->style = 0x46000009;
        uo_long = add<uo_comctl_datetime>("uo_long", {1200, 20, 507, 100});
        uo_long->style = 0x46000004;
    }
};

vt::DateTime dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int us = 0) {
    return vt::DateTime(*vt::Date::make(y, mo, d), *vt::Time::make(h, mi, s, us));
}

class Pickers : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        register_search();
        vt::registerClass<w_dates>("w_dates");
        vt::setWorkstationClock(dt(2026, 5, 6, 9, 30, 15));
        w = vt::Open("w_dates").as<w_dates>();
        ASSERT_NE(w, nullptr);
        w->uo_date->of_getobject(service);
    }
    void TearDown() override {
        vt::setWorkstationClock(std::nullopt);
        WindowFixture::TearDown();
    }
    w_dates* w = nullptr;
    nvo_comctl_datetime service;
};

TEST(PickerService, UnboundObjectAnswersNothing) {
    nvo_comctl_datetime s;
    EXPECT_EQ(s.of_gethandle(), -1);
    EXPECT_TRUE(s.of_getdatetime().isNull());
    EXPECT_FALSE(s.of_setdatetime(vt::Value(dt(2013, 1, 20))));
    EXPECT_FALSE(s.of_setrange(vt::Value(), vt::Value()));
    EXPECT_FALSE(s.of_setformat("yyyy"));
    EXPECT_EQ(s.of_getmcolor(nvo_comctl_datetime::mcsc_text), -1);
    vt::Value lo, hi;
    EXPECT_EQ(s.of_getrange(lo, hi), -1);
    EXPECT_TRUE(lo.isNull() && hi.isNull());
    EXPECT_TRUE(s.of_destroy());
    EXPECT_TRUE(s.of_destroy());
}

TEST_F(Pickers, StylesChooseTheForm) {
    EXPECT_EQ(w->uo_date->style, 0x46000000);
    EXPECT_EQ(w->uo_date->format(), vt::DatePicker::Format::ShortDate);
    EXPECT_EQ(w->uo_time->format(), vt::DatePicker::Format::Time);
    EXPECT_EQ(w->uo_long->format(), vt::DatePicker::Format::LongDate);
    // A new picker shows the current date and time until a script sets a value.
    EXPECT_EQ(w->uo_date->of_getdate().toDateTime(), dt(2026, 5, 6, 9, 30, 15));
    EXPECT_EQ(w->uo_date->text(), "2026-05-06");
    EXPECT_EQ(w->uo_time->of_getdate().toDateTime(), dt(2026, 5, 6, 9, 30, 15));
}

TEST_F(Pickers, ValueKeepsWholeSecondsAndNullClears) {
    EXPECT_NE(service.of_gethandle(), -1);
    EXPECT_EQ(service.of_gethandle(), w->uo_date->handle());
    EXPECT_TRUE(service.of_setdatetime(vt::Value(dt(2013, 1, 20, 10, 20, 30, 500000))));
    EXPECT_EQ(service.of_getdatetime().toDateTime(), dt(2013, 1, 20, 10, 20, 30));
    EXPECT_TRUE(service.of_setdatetime(vt::Value::null(vt::Type::DateTime)));
    EXPECT_TRUE(service.of_getdatetime().isNull());
    EXPECT_EQ(w->uo_date->text(), "[NONE]");
}

TEST_F(Pickers, RangeFlagsAndRefusedValues) {
    vt::Value lo, hi;
    EXPECT_TRUE(service.of_setrange(vt::Value(dt(2013, 1, 1)), vt::Value::null(vt::Type::DateTime)));
    EXPECT_EQ(service.of_getrange(lo, hi), nvo_comctl_datetime::gdtr_min);
    EXPECT_EQ(lo.toDateTime(), dt(2013, 1, 1));
    EXPECT_TRUE(hi.isNull());

    EXPECT_TRUE(service.of_setrange(vt::Value(dt(2013, 1, 1)), vt::Value(dt(2013, 12, 31))));
    EXPECT_EQ(service.of_getrange(lo, hi), 3);
    EXPECT_TRUE(service.of_setdatetime(vt::Value(dt(2013, 6, 1))));
    // Outside the range: refused, the picker keeps its value.
    EXPECT_FALSE(service.of_setdatetime(vt::Value(dt(2012, 6, 1))));
    EXPECT_FALSE(service.of_setdatetime(vt::Value(dt(2014, 1, 1))));
    EXPECT_EQ(service.of_getdatetime().toDateTime(), dt(2013, 6, 1));

    EXPECT_TRUE(service.of_setrange(vt::Value(), vt::Value()));
    EXPECT_EQ(service.of_getrange(lo, hi), 0);
    EXPECT_TRUE(lo.isNull() && hi.isNull());
    EXPECT_TRUE(service.of_setdatetime(vt::Value(dt(1999, 1, 1))));
}

TEST_F(Pickers, FormatAndCalendarColours) {
    EXPECT_TRUE(service.of_setformat("yyyy'年'MM'月'dd'日' HH:mm"));
    service.of_setdatetime(vt::Value(dt(2013, 1, 5, 8, 30)));
    EXPECT_EQ(w->uo_date->text(), "2013年01月05日 08:30");
    w->uo_time->of_setdate(vt::Value(*vt::Time::make(8, 30, 0)));
    w->uo_long->of_setdate(vt::Value(*vt::Date::make(2013, 1, 5)));
    keepScreenshot(*w, "date_pickers");
    // The answer tells whether the colour before was non-zero: the default text colour is black (0).
    EXPECT_FALSE(service.of_setmcolor(nvo_comctl_datetime::mcsc_text, 255));
    EXPECT_TRUE(service.of_setmcolor(nvo_comctl_datetime::mcsc_text, 0));
    EXPECT_TRUE(service.of_setmcolor(nvo_comctl_datetime::mcsc_background, 65280));
    EXPECT_EQ(service.of_getmcolor(nvo_comctl_datetime::mcsc_background), 65280);
}

TEST_F(Pickers, BindingCreatingAndDestroying) {
    nvo_comctl_datetime other;
    const long own = w->uo_date->handle();
    // Creating on a window that is no handle creates nothing.
    EXPECT_EQ(other.of_create(-5, 0, 10, 10, 100, 24), 0);
    const long created = other.of_create(nvo_comctl_datetime::handleOf(w),
                                         nvo_comctl_datetime::dts_timeformat, 10, 200, 120, 24);
    ASSERT_GT(created, 0);
    EXPECT_EQ(other.of_create(nvo_comctl_datetime::handleOf(w), 0, 0, 0, 1, 1), created);  // only one
    EXPECT_TRUE(other.of_setdatetime(vt::Value(dt(1900, 1, 1, 7, 15))));

    // Handing over the handle already held changes nothing; a non-window keeps the binding.
    service.of_sethandle(own);
    EXPECT_TRUE(nvo_comctl_datetime::IsWindow(own));
    service.of_sethandle(-1);
    EXPECT_EQ(service.of_gethandle(), own);

    // Adopting another picker destroys the one held before.
    service.of_sethandle(created);
    EXPECT_FALSE(nvo_comctl_datetime::IsWindow(own));
    EXPECT_FALSE(w->uo_date->visible());
    EXPECT_EQ(service.of_getdatetime().toDateTime(), dt(1900, 1, 1, 7, 15));
    EXPECT_TRUE(service.of_destroy());
    EXPECT_EQ(other.of_gethandle(), -1);
}

TEST_F(Pickers, ControlConvertsDatesTimesAndText) {
    uo_comctl_datetime* p = w->uo_date;
    vt::Value text = vt::Value::null(vt::Type::String);
    vt::Value day = vt::Value::null(vt::Type::Date);
    vt::Value time = vt::Value::null(vt::Type::Time);
    vt::Value stamp = vt::Value::null(vt::Type::DateTime);

    p->of_setdate(vt::Value(*vt::Date::make(2013, 1, 5)));
    p->of_getdate(text);
    EXPECT_EQ(text.toString(), "20130105");
    p->of_setdate(text);  // the eight-digit text sets the same day back
    p->of_getdate(stamp);
    EXPECT_EQ(stamp.toDateTime(), dt(2013, 1, 5));
    p->of_setdate(vt::Value("2013-01-05"));
    p->of_getdate(day);
    EXPECT_EQ(day.toDate(), *vt::Date::make(2013, 1, 5));
    p->of_setdate(vt::Value(dt(2014, 2, 3, 4, 5, 6)));
    p->of_getdate(time);
    EXPECT_EQ(time.toTime(), *vt::Time::make(4, 5, 6));

    // A time of day is kept on 1900-01-01.
    w->uo_time->of_setdate(vt::Value(*vt::Time::make(8, 30, 0)));
    w->uo_time->of_getdate(stamp);
    EXPECT_EQ(stamp.toDateTime(), dt(1900, 1, 1, 8, 30));

    // Text of another length goes to the date reader unchanged; text that reads as no date leaves the
    // picker empty (no made-up 1900-01-01 shown as a real day).
    for (const char* bad : {"2013-1-5x", "abcdefgh", "20131", "2013/13/45"}) {
        p->of_setdate(vt::Value(*vt::Date::make(2013, 1, 5)));
        p->of_setdate(vt::Value(bad));
        EXPECT_TRUE(p->of_getdate().isNull()) << bad;
    }
    p->of_setdate(vt::Value("2013/01/05"));
    p->of_getdate(day);
    EXPECT_EQ(day.toDate(), *vt::Date::make(2013, 1, 5));

    // Null of any type clears; the text form is then null.
    p->of_setdate(vt::Value::null(vt::Type::Date));
    p->of_getdate(text);
    EXPECT_TRUE(text.isNull());
    EXPECT_TRUE(p->of_getdate().isNull());
}

}  // namespace
