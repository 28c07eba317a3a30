// The transaction helpers and the server clock of loanbook, on the global sqlca connected to a fresh
// database of the back-end under test.
#include <gtest/gtest.h>

#include <string>

#include "begin_trans.h"
#include "commit_trans.h"
#include "f_getsysdate.h"
#include "gf_commit_stran.h"
#include "rollback_trans.h"
#include "schema/schema.h"
#include "sql/transaction.h"
#include "testkit.h"

namespace {

// The parts must form a real date and time, since the results of both make calls are used
// unchecked.
vt::DateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int us = 0) {
    return vt::DateTime(*vt::Date::make(y, mo, d), *vt::Time::make(h, mi, s, us));
}

// Sets up a database with the schema and a small committed table whose rows show what a
// transaction kept.
class LoanbookTest : public vt::test::DatabaseTest {
  protected:
    void SetUp() override {
        vt::test::DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        vt::Transaction& sqlca = vt::sqlca();
        ASSERT_EQ(vt::installSchema(sqlca), 0) << sqlca.SQLErrText;
        ASSERT_EQ(sqlca.execute("create table t_work (id integer NOT NULL, PRIMARY KEY (id))"), 0)
            << sqlca.SQLErrText;
        // The table has to be committed, because committedRows rolls back first and could
        // otherwise take the table with it on servers where creating one is part of the
        // transaction.
        ASSERT_EQ(sqlca.commit(), 0);
    }

    // Rows of t_work that outlive a rollback: the committed ones.
    long committedRows() {
        // The rollback drops whatever is still pending, so the count shows committed rows only. It
        // also ends the open transaction, so call this after the step under test. The -1 stays in
        // place if the select fails.
        vt::Transaction& sqlca = vt::sqlca();
        sqlca.rollback();
        int32_t n = -1;
        EXPECT_EQ(sqlca.selectInto("select count(*) from t_work", {}, {&n}), 0) << sqlca.SQLErrText;
        return n;
    }

    // Returns 0 on success and -1 on failure, such as an id that is already there.
    static long insert(int id) {
        return vt::sqlca().execute("insert into t_work (id) values (:id)", {vt::Value(id)});
    }
};

// What the save did last before gf_commit_stran decides.
enum class LastStep { Succeeded, NotFound, Failed, NoCode, FailedEarlier };

// One way for a save to end, and how many of its two rows must survive.
struct CommitCase {
    const char* name;
    LastStep last;
    long kept;  // rows committed out of the two inserted
};

void PrintTo(const CommitCase& c, std::ostream* os) {
    *os << c.name;
}

class GfCommitStranTest : public LoanbookTest, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(GfCommitStranTest, CommitsOnlyAfterSuccess) {
    vt::Transaction& sqlca = vt::sqlca();
    ASSERT_EQ(insert(1), 0);
    if (GetParam().last == LastStep::FailedEarlier) {
        // The insert of row 2 after this succeeds, so the last code is 0 when gf_commit_stran is
        // called. The case still expects a rollback, so the last code alone is not enough to
        // decide on a commit.
        EXPECT_EQ(insert(1), -1);  // duplicate key
    }
    ASSERT_EQ(insert(2), 0);
    int32_t id = 0;
    switch (GetParam().last) {
        case LastStep::NotFound:
            // 100 is the code for no row found. It is no error, yet it must not lead to a commit.
            EXPECT_EQ(sqlca.selectInto("select id from t_work where id = 99", {}, {&id}), 100);
            break;
        case LastStep::Failed:
            EXPECT_EQ(sqlca.execute("insert into t_nowhere (id) values (1)"), -1);
            break;
        case LastStep::NoCode:
            // Leaves the code null, which must not count as success.
            sqlca.SQLCode.reset();
            break;
        default:
            break;
    }
    gf_commit_stran();
    EXPECT_EQ(committedRows(), GetParam().kept);
}

// The outcome is both rows or none: only the case without any failed or empty step keeps its 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, GfCommitStranTest,
    ::testing::Values(CommitCase{"AfterSuccessCommitsEverythingPending", LastStep::Succeeded, 2},
                      CommitCase{"AfterNotFoundRollsBack", LastStep::NotFound, 0},
                      CommitCase{"AfterErrorRollsBack", LastStep::Failed, 0},
                      CommitCase{"AfterNullCodeRollsBack", LastStep::NoCode, 0},
                      CommitCase{"AfterEarlierFailureRollsBack", LastStep::FailedEarlier, 0}),
    [](const ::testing::TestParamInfo<CommitCase>& info) { return std::string(info.param.name); });

TEST_F(LoanbookTest, BeginThenCommitKeepsTheWork) {
    begin_trans();
    EXPECT_EQ(vt::sqlca().SQLCode, 0) << vt::sqlca().SQLErrText;
    ASSERT_EQ(insert(1), 0);
    ASSERT_EQ(insert(2), 0);
    commit_trans();
    EXPECT_EQ(vt::sqlca().SQLCode, 0) << vt::sqlca().SQLErrText;
    EXPECT_EQ(committedRows(), 2);
}

TEST_F(LoanbookTest, BeginThenRollbackUndoesTheWork) {
    // Row 1 is committed before the transaction begins, so the rollback has to bring it back after
    // the delete as well as remove row 2.
    ASSERT_EQ(insert(1), 0);
    ASSERT_EQ(vt::sqlca().commit(), 0);
    begin_trans();
    ASSERT_EQ(insert(2), 0);
    ASSERT_EQ(vt::sqlca().execute("delete from t_work where id = 1"), 0);
    rollback_trans();
    EXPECT_EQ(vt::sqlca().SQLCode, 0) << vt::sqlca().SQLErrText;
    int32_t id = 0;
    // Finding id 1 shows that the delete was undone.
    EXPECT_EQ(vt::sqlca().selectInto("select id from t_work", {}, {&id}), 0);
    EXPECT_EQ(id, 1);
}

TEST_F(LoanbookTest, EndingWithNoOpenTransactionReturnsAndLeavesTheConnectionUsable) {
    // Nothing has been written yet, so all three calls meet a transaction with no work in it.
    commit_trans();
    rollback_trans();
    gf_commit_stran();
    // Whatever the server answered, the next unit of work runs and commits.
    ASSERT_EQ(insert(1), 0) << vt::sqlca().SQLErrText;
    gf_commit_stran();
    EXPECT_EQ(committedRows(), 1);
}

struct ClockCase {
    const char* name;
    // The time the server is made to report; the expected result is the same date at midnight.
    vt::DateTime server;
};

void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << c.name;
}

class FGetSysDateTest : public LoanbookTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(FGetSysDateTest, GivesTheServerDayAtMidnight) {
    // The clock is set on the connection, so the result can be compared exactly and does not
    // depend on when the test runs.
    vt::sqlca().setServerClock(GetParam().server);
    EXPECT_EQ(f_getsysdate(), vt::DateTime(GetParam().server.date(), vt::Time()));
}

// The time must be cut off, not rounded: one microsecond before the new year still gives
// 2023-12-31. The other cases are a leap day and a time already at midnight, which must stay as it
// is.
INSTANTIATE_TEST_SUITE_P(
    Cases, FGetSysDateTest,
    ::testing::Values(ClockCase{"LastSecondOfTheDay", at(2024, 2, 29, 23, 59, 59)},
                      ClockCase{"FractionBeforeMidnight", at(2023, 12, 31, 23, 59, 59, 999999)},
                      ClockCase{"Midnight", at(2024, 3, 1)}),
    [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

TEST_F(LoanbookTest, FGetSysDateWithoutConnectionGivesTheInitialDateTime) {
    vt::sqlca().disconnect();
    // The result is the default date, 1900-01-01 at midnight, and not null, so a caller can tell
    // the failure by the SQLCode of -1.
    EXPECT_EQ(f_getsysdate(), vt::DateTime());
    EXPECT_EQ(f_getsysdate(), at(1900, 1, 1));
    EXPECT_EQ(vt::sqlca().SQLCode, -1);
}

}  // namespace
