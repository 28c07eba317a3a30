// The server clock read into the caller's variable, and what a failed read leaves behind.
#include <gtest/gtest.h>

#include "f_serverdatetime.h"
#include "schema/schema.h"
#include "testkit.h"

namespace {

// The tests set the clock the connection reports, call f_serverdatetime and check both its result
// and the caller's variable. The result tells whether the variable now holds a moment later than
// 1990-01-01 00:00:00 (1) or not (-1); it does not tell whether the read worked. A failed read
// shows up later, when the commit is refused.
vt::DateTime dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return vt::DateTime(*vt::Date::make(y, mo, d), *vt::Time::make(h, mi, s));
}

class ServerClock : public vt::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
};

TEST_F(ServerClock, ReadsTheServerAndComparesWith1990) {
    struct Case {
        vt::DateTime clock;
        int16_t result;
    };
    // The comparison is strict: midnight of 1990-01-01 gives -1, one second later gives 1.
    for (const Case& c : {Case{dt(1990, 1, 1), -1}, Case{dt(1990, 1, 1, 0, 0, 1), 1},
                          Case{dt(1989, 12, 31), -1}, Case{dt(2024, 2, 29, 14, 35, 10), 1}}) {
        db().setServerClock(c.clock);
        std::optional<vt::DateTime> gdt_serverdatetime;
        EXPECT_EQ(f_serverdatetime(gdt_serverdatetime), c.result);
        // The clock value is stored even when the result is -1.
        EXPECT_EQ(gdt_serverdatetime, c.clock);
    }
}

TEST_F(ServerClock, AFailedReadKeepsTheOldValueAndFailsTheSave) {
    db().setServerClock(dt(2024, 5, 2, 10));
    // Left uncommitted, as the pending work that the refused commit must lose.
    ASSERT_EQ(db().execute("insert into wenxintixing (id, fapiaohao, danganhao, tixingneirong, bz_zuofei) "
                           "values (1, 1, 1, 'x', 0)"),
              0);
    // Without its one-row source the clock query fails, as a lost server would.
    ASSERT_EQ(db().execute("drop table sysobjects"), 0) << db().SQLErrText;

    std::optional<vt::DateTime> held = dt(2008, 5, 2, 10);
    // The read failed, yet the kept 2008 value is later than 1990, hence 1.
    EXPECT_EQ(f_serverdatetime(held), 1);
    EXPECT_EQ(held, dt(2008, 5, 2, 10));
    std::optional<vt::DateTime> none;
    // With nothing held before, the variable stays empty and counts as not later.
    EXPECT_EQ(f_serverdatetime(none), -1);
    EXPECT_EQ(none, std::nullopt);

    EXPECT_NE(db().commit(), 0) << "a save after a failed clock read must not commit";
    // Starts at -1 so that the 0 expected below can only come from the query.
    int64_t count = -1;
    ASSERT_EQ(db().selectInto("select count(*) from wenxintixing", {}, {&count}), 0);
    EXPECT_EQ(count, 0);
}

}  // namespace
