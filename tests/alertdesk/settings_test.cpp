// The reminder settings as the lists, the board and the settings windows read them: the loader's
// globals, the on/off rule, and the window of days with its ends checked against stored due dates on
// both back-ends.
#include <gtest/gtest.h>

#include <string>

#include "f_b_tx.h"
#include "host_globals.h"
#include "program_window_fixture.h"
#include "reminder_settings.h"
#include "schema/schema.h"

namespace {

// Changes rows of b_tx and checks what three readers make of them: the loader that fills the
// global variables, the on/off rule, and the window of days. The fixture fixes the server clock at
// 2026-03-30, from which the expected days are counted, and its exec commits each statement before
// a reader runs. The readers are tested separately because they treat gaps differently: a missing
// row leaves the loader's globals alone but gives a window of today. The last test breaks the
// tables themselves and checks that the failure is reported once and gives no window.
vt::DateTime dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int us = 0) {
    return vt::DateTime(*vt::Date::make(y, mo, d), *vt::Time::make(h, mi, s, us));
}

class ReminderSettings : public vt::test::ProgramWindowTest {
  protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Only the server's clock is set, so a window counted from this machine's date would miss
        // the expected days.
        db().setServerClock(dt(2026, 3, 30, 14, 25, 7));
    }
    void exec(const std::string& sql) {
        const long code = db().execute(sql);
        ASSERT_TRUE(code == 0 || code == 100) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    static std::string global(const char* name) { return vt::globals().get(name).toString(); }
    static bool globalIsNull(const char* name) { return vt::globals().get(name).isNull(); }
};

TEST_F(ReminderSettings, LoaderFillsTheGlobalsOfEveryKindOnlyForSelect) {
    exec("update b_tx set io = 'f', shu = 15 where id = 102");
    exec("update b_tx set io = 't', shu = 2013 where id = 105");
    exec("update b_tx set io = 'T' where id = 111");

    // The action must match "select" exactly, in case and without a trailing space. These calls
    // have to come before the real load, because globals once filled would hide a wrongly accepted
    // action.
    for (const vt::Value& action : {vt::Value("SELECT"), vt::Value(""), vt::Value(), vt::Value("select ")}) {
        f_b_tx(action);
        EXPECT_EQ(global("ls_sr"), "") << "action " << action.toString();
        EXPECT_EQ(vt::globals().get("li_huiy_jine").toInt64(), 0);
    }

    f_b_tx(vt::Value("select"));
    EXPECT_EQ(global("ls_sr"), "t");
    EXPECT_EQ(vt::globals().get("li_sr_tshu").toInt64(), 30);
    EXPECT_EQ(global("ls_huiy"), "f");
    // Row 102 feeds this pair of globals and row 105 the one that receives 2013; go by the row
    // numbers, as the names do not describe the kinds. The amount arrives as a Decimal.
    EXPECT_EQ(vt::globals().get("li_huiy_jine").toInt64(), 15);
    EXPECT_EQ(vt::globals().get("li_huiy_jine").type(), vt::Type::Decimal);
    EXPECT_EQ(vt::globals().get("is_会员卡到期提醒天数").toInt64(), 2013);
    // The flag is copied as stored: 'T' is not turned into 't' on loading, and it is left to the
    // on/off rule to reject it.
    EXPECT_EQ(global("is_挂车商险到期提醒"), "T");
    EXPECT_EQ(global("is_按揭到期提醒"), "t");
}

TEST_F(ReminderSettings, LoaderKeepsTheGlobalsOfAMissingRowAndLoadsNulls) {
    // The first load gives each global a known value, so the second can show the difference
    // between a value that was kept and one that was replaced.
    f_b_tx(vt::Value("select"));
    exec("delete from b_tx where id = 107");
    exec("update b_tx set io = null, shu = null where id = 101");
    // Rows 108 and 111 come after the deleted 107, so their 9 shows that a missing row does not
    // end the load early.
    exec("update b_tx set shu = 9 where id in (106, 108, 111)");

    f_b_tx(vt::Value("select"));
    EXPECT_EQ(global("ls_挂靠是否提醒"), "t");
    EXPECT_EQ(vt::globals().get("li_挂靠提醒时间").toInt64(), 30);
    EXPECT_TRUE(globalIsNull("ls_sr"));
    EXPECT_TRUE(globalIsNull("li_sr_tshu"));
    EXPECT_EQ(vt::globals().get("li_二级维护提醒时间").toInt64(), 9);
    EXPECT_EQ(vt::globals().get("is_强险到期提醒时间").toInt64(), 9);
    EXPECT_EQ(vt::globals().get("is_挂车商险到期提醒时间").toInt64(), 9);
    EXPECT_TRUE(dialogs_->shown().empty());
}

// Null counts as on, while an empty string, an upper-case 'T' and a 't' with a trailing space
// count as off; nothing is trimmed or folded.
TEST_F(ReminderSettings, OnlyTOrNullSwitchesAKindOn) {
    struct Case {
        vt::Value io;
        bool on;
    };
    for (const Case& c :
         {Case{vt::Value("t"), true}, Case{vt::Value(), true}, Case{vt::Value("f"), false},
          Case{vt::Value("T"), false}, Case{vt::Value(""), false}, Case{vt::Value("t "), false}})
        EXPECT_EQ(reminder_switched_on(c.io), c.on) << "io '" << c.io.toString() << "'";
}

TEST_F(ReminderSettings, TheWindowRunsFromTodayToTheLastInstantOfTheDayNDaysAhead) {
    struct Case {
        const char* name;
        const char* update;  // the change to row 104, or null to delete it
        // Empty when the stored number is null. That is a window without a range, not the missing
        // window that a failed read gives.
        std::optional<int64_t> days;
        vt::Date lastDay;
    };
    const vt::Date today = *vt::Date::make(2026, 3, 30);
    // Thirty days from 30 March is 29 April, because March has 31 days. With -2 the end falls on
    // 28 March, before the start, so such a range matches no date. The switch has no effect on the
    // range.
    const Case cases[] = {
        {"thirty days", "update b_tx set shu = 30 where id = 104", 30, *vt::Date::make(2026, 4, 29)},
        {"today only", "update b_tx set shu = 0 where id = 104", 0, today},
        {"missing row means today", nullptr, 0, today},
        {"negative ends before it starts", "update b_tx set shu = -2 where id = 104", -2,
         *vt::Date::make(2026, 3, 28)},
        {"null days give no range", "update b_tx set shu = null where id = 104", std::nullopt, today},
        {"switched off still has its range", "update b_tx set io = 'f', shu = 1 where id = 104", 1,
         *vt::Date::make(2026, 3, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Row 104 is rebuilt for each case, since an earlier one may have deleted it or switched
        // it off.
        exec("delete from b_tx where id = 104");
        exec("insert into b_tx (id, io, shu) values (104, 't', 30)");
        if (c.update)
            exec(c.update);
        else
            exec("delete from b_tx where id = 104");
        const std::optional<reminder_window> window = reminder_window_of(104);
        ASSERT_TRUE(window.has_value());
        EXPECT_EQ(window->days, c.days);
        // Without a number of days the ends carry no meaning, so they are not compared and lastDay
        // is just a filler.
        if (!c.days) continue;
        EXPECT_EQ(window->start, vt::DateTime(today, vt::Time()));
        // The end is the last microsecond of the day, so a due date at any time on that day is
        // still inside.
        EXPECT_EQ(window->end, dt(c.lastDay.year(), c.lastDay.month(), c.lastDay.day(), 23, 59, 59, 999999));
    }
    EXPECT_TRUE(dialogs_->shown().empty());
}

// Compares stored dates with the window's ends inside the database. With 2 days the window ends on
// 2026-04-01, so rows 2, 3 and 4 are expected; an end rounded up to midnight would also let in row
// 5.
TEST_F(ReminderSettings, StoredDueDatesOnTheEdgesOfTheWindowAreInsideIt) {
    exec("create table due_probe (id int not null, due datetime null)");
    exec("insert into due_probe (id, due) values (1, '2026-03-29 23:59:59')");  // yesterday
    exec("insert into due_probe (id, due) values (2, '2026-03-30 00:00:00')");  // start of today
    exec("insert into due_probe (id, due) values (3, '2026-04-01 23:59:00')");
    exec("insert into due_probe (id, due) values (4, '2026-04-01 23:59:59')");  // last second of the last day
    exec("insert into due_probe (id, due) values (5, '2026-04-02 00:00:00')");  // the day after
    exec("update b_tx set shu = 2 where id = 101");

    const std::optional<reminder_window> window = reminder_window_of(101);
    ASSERT_TRUE(window && window->days);
    std::string ids;
    // The order by makes the joined ids predictable, so one string comparison covers both which
    // rows came back and how many.
    auto cursor = db().declareCursor("select id from due_probe where due >= :s and due <= :e order by id",
                                     {vt::Value(window->start), vt::Value(window->end)});
    ASSERT_TRUE(cursor);
    ASSERT_EQ(cursor->open(), 0) << db().SQLErrText;
    int64_t id = 0;
    while (cursor->fetch({&id}) == 0) ids += std::to_string(id);
    EXPECT_EQ(ids, "234");
}

TEST_F(ReminderSettings, AFailedReadIsReportedAndGivesNoWindow) {
    struct Case {
        const char* name;
        const char* breakIt;
    };
    // Dropping b_tx makes the settings unreadable, and dropping sysobjects does the same for the
    // server clock; both must end in the same message.
    for (const Case& c :
         {Case{"settings", "drop table b_tx"}, Case{"server clock", "drop table sysobjects"}}) {
        SCOPED_TRACE(c.name);
        dialogs_->clear();
        // Puts back the table that the previous case dropped, so each case fails for its own
        // reason.
        ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        exec(c.breakIt);
        dialogs_->answerMessageBox(1);
        EXPECT_FALSE(reminder_window_of(103).has_value());
        ASSERT_EQ(dialogs_->shown().size(), 1u);
        EXPECT_EQ(dialogs_->shown()[0].title, "错误");
        EXPECT_EQ(dialogs_->shown()[0].text.rfind("数据库错误!", 0), 0u) << dialogs_->shown()[0].text;
        // The failed read does not hold back the next save.
        EXPECT_EQ(db().execute("update table_sms set smsuser = 'x' where id = 101"), 0) << db().SQLErrText;
        EXPECT_EQ(db().commit(), 0) << db().SQLErrText;
    }
}

}  // namespace
