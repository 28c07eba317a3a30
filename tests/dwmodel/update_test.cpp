// The data-window model against a database (SQLite and PostgreSQL): Retrieve with arguments, the
// generated INSERT/UPDATE/DELETE for each where-clause mode, nulls, key changes, identity read-back and a
// failed update followed by a retry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dwmodel/datastore.h"
#include "dwmodel/row_changed.h"
#include "sql/backend.h"
#include "testkit.h"
#include "text/text.h"

namespace vt::dw {
namespace {

// The object over table car; %MODE% and %INPLACE% are filled per test.
const char* const kCars = R"dw(release 6; datawindow(processing=1)
table(column=(type=long key=yes identity=yes updatewhereclause=yes name=id dbname="car.id" )
 column=(type=char(10) update=yes updatewhereclause=yes name=plate dbname="car.plate" )
 column=(type=char(20) update=yes updatewhereclause=yes name=owner dbname="car.owner" )
 column=(type=decimal(2) update=yes updatewhereclause=yes name=amount dbname="car.amount" )
 column=(type=datetime update=yes updatewhereclause=yes name=seen dbname="car.seen" )
 retrieve="select id, plate, owner, amount, seen from car where owner like :as_owner or :as_owner is null order by id"
 update="car" updatewhere=%MODE% updatekeyinplace=%INPLACE%
 arguments=(("as_owner", string)) )
)dw";

std::string carsSyntax(int mode, bool inPlace = false) {
    std::string s = kCars;
    s.replace(s.find("%MODE%"), 6, std::to_string(mode));
    s.replace(s.find("%INPLACE%"), 9, inPlace ? "yes" : "no");
    return s;
}

// Records what the model tells its owner.
struct Recorder : ModelEvents {
    std::vector<std::string> sql;
    std::vector<long> dbCodes;
    std::vector<long> dbRows;
    long retrieveStartAnswer = 0;
    long sqlPreview(SqlKind kind, std::string_view text, const Params&, Buffer, long) override {
        if (kind != SqlKind::Select) sql.emplace_back(text);
        return 0;
    }
    long dbError(long code, std::string_view, std::string_view, Buffer, long row) override {
        dbCodes.push_back(code);
        dbRows.push_back(row);
        return 1;
    }
    long retrieveStart() override { return retrieveStartAnswer; }
};

class UpdateTest : public test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        run("create table car (id int identity primary key, plate char(10) not null, owner varchar(20), "
            "amount decimal(12,2), seen datetime)");
        run("insert into car (plate, owner, amount, seen) values ('A1', 'wang', 12.50, '2024-01-05 "
            "10:00:00')");
        run("insert into car (plate, owner, amount, seen) values ('B2', null, 3.00, '2024-01-06 11:30:00')");
        run("insert into car (plate, owner, amount, seen) values ('C3', 'li', null, null)");
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    }

    void run(std::string_view sql, const Params& params = {}) {
        ASSERT_EQ(db().execute(sql, params), 0) << sql << ": " << db().SQLErrText;
    }

    // Binds a model of the given where-clause mode and reads every car.
    void open(int mode, bool inPlace = false) {
        std::string error;
        ASSERT_EQ(ds.create(carsSyntax(mode, inPlace), &error), 1) << error;
        ds.setTransObject(db());
        ds.setEvents(&events);
        ASSERT_EQ(ds.retrieve(), 3) << ds.lastError();
    }

    std::string cell(std::string_view sql) {
        Value v;
        EXPECT_EQ(db().selectInto(sql, {}, {&v}), 0) << sql << ": " << db().SQLErrText;
        return v.isNull() ? "<null>" : v.toString();
    }

    DataStore ds;
    Recorder events;
};

TEST_F(UpdateTest, RetrieveBindsArgumentsAndAppliesCriteria) {
    std::string error;
    ASSERT_EQ(ds.create(carsSyntax(0), &error), 1) << error;
    EXPECT_EQ(ds.retrieve(), -1);  // no transaction yet
    ds.setTransObject(db());
    EXPECT_EQ(ds.retrieve({Value("w%")}), 1);
    EXPECT_EQ(ds.getItem(1, "plate").toString(), "A1");
    EXPECT_EQ(ds.getItem(1, "amount").toString(), "12.50");
    EXPECT_EQ(ds.getItem(1, "seen").toString(), "2024-01-05 10:00:00");
    EXPECT_EQ(ds.getItemStatus(1, 0), RowStatus::NotModified);

    // Missing arguments are null, extra ones are ignored.
    EXPECT_EQ(ds.retrieve(), 3);
    EXPECT_EQ(ds.retrieve({Value("li"), Value(5), Value("x")}), 1);

    // The current criteria are applied after the rows are read.
    ds.setFilter("not isnull(owner)");
    ds.setSort("plate D");
    EXPECT_EQ(ds.retrieve(), 2);
    EXPECT_EQ(ds.getItem(1, "plate").toString(), "C3");
    EXPECT_EQ(ds.filteredCount(), 1);

    // retrievestart: 1 cancels, 2 keeps the rows held.
    ds.setEvents(&events);
    events.retrieveStartAnswer = 1;
    EXPECT_EQ(ds.retrieve(), -1);
    events.retrieveStartAnswer = 2;
    EXPECT_EQ(ds.retrieve({Value("wang")}), 3);

    // A bad statement fails and reports the database error.
    ASSERT_EQ(ds.setSQLSelect("select nosuch from car"), 1);
    EXPECT_EQ(ds.retrieve(), -1);
    EXPECT_EQ(events.dbCodes.size(), 1u);
}

struct ModeCase {
    const char* name;
    int mode;
    const char* update;  // the UPDATE after owner of row 1 changed
};

class WhereModeTest : public UpdateTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(WhereModeTest, UpdateComparesWithRetrievedValues) {
    open(GetParam().mode);
    ASSERT_EQ(ds.setItem(1, "owner", Value("zhao")), 1);
    ASSERT_EQ(ds.update(), 1) << ds.lastError();
    ASSERT_EQ(events.sql.size(), 1u);
    EXPECT_EQ(events.sql[0], GetParam().update);
    EXPECT_EQ(db().SQLCode, 0);
    EXPECT_EQ(cell("select owner from car where plate = 'A1'"), "zhao");
    EXPECT_EQ(ds.getItemStatus(1, 0), RowStatus::NotModified);
    EXPECT_EQ(ds.modifiedCount(), 0);

    // Nulls retrieved compare with IS NULL (row 2 has no owner, row 3 no amount and no date).
    events.sql.clear();
    ds.setItem(2, "amount", Value(Decimal(4)));
    ds.setItem(3, "owner", Value("liu"));
    ASSERT_EQ(ds.update(), 1) << ds.lastError();
    EXPECT_EQ(Dec(cell("select amount from car where plate = 'B2'")), Decimal(4));
    EXPECT_EQ(cell("select owner from car where plate = 'C3'"), "liu");
    if (GetParam().mode == 1) {
        EXPECT_NE(events.sql[0].find("owner IS NULL"), std::string::npos) << events.sql[0];
        EXPECT_NE(events.sql[1].find("amount IS NULL AND seen IS NULL"), std::string::npos) << events.sql[1];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, WhereModeTest,
    ::testing::Values(
        ModeCase{"Key", 0, "UPDATE car SET owner = :p1 WHERE id = :p2"},
        ModeCase{"KeyAndUpdatable", 1,
                 "UPDATE car SET owner = :p1 WHERE id = :p2 AND plate = :p3 AND owner = :p4 AND amount = :p5 "
                 "AND seen = :p6"},
        ModeCase{"KeyAndModified", 2, "UPDATE car SET owner = :p1 WHERE id = :p2 AND owner = :p3"}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(UpdateTest, ConcurrentChangeFailsOnlyWhereTheModeLooks) {
    struct Case {
        int mode;
        int result;
    };
    for (Case c : {Case{0, 1}, Case{1, -1}, Case{2, 1}}) {
        open(c.mode);
        run("update car set amount = amount + 1 where plate = 'A1'");  // another user's change
        ds.setItem(1, "owner", Value("sun"));
        EXPECT_EQ(ds.update(), c.result) << "mode " << c.mode;
        if (c.result < 0) {
            EXPECT_EQ(db().SQLCode, -1);
            EXPECT_TRUE(db().rowChanged());
            EXPECT_EQ(db().SQLErrText, std::string(kRowChangedReport));
            EXPECT_EQ(ds.getItemStatus(1, 0), RowStatus::DataModified);
        }
        db().rollback();
    }
}

TEST_F(UpdateTest, ChangedKeyIsWrittenInPlaceOrByDeleteAndInsert) {
    const char* const kPlates = R"dw(release 6; datawindow(processing=1)
table(column=(type=char(10) key=yes update=yes updatewhereclause=yes name=plate dbname="car.plate" )
 column=(type=char(20) update=yes updatewhereclause=yes name=owner dbname="car.owner" )
 retrieve="select plate, owner from car order by plate" update="car" updatewhere=0 updatekeyinplace=%INPLACE% ) )dw";
    struct Case {
        bool inPlace;
        std::vector<std::string> sql;
    };
    const Case cases[] = {
        {true, {"UPDATE car SET plate = :p1 WHERE plate = :p2"}},
        {false, {"DELETE FROM car WHERE plate = :p1", "INSERT INTO car (plate, owner) VALUES (:p1, :p2)"}},
    };
    for (const Case& c : cases) {
        std::string syntax = kPlates;
        syntax.replace(syntax.find("%INPLACE%"), 9, c.inPlace ? "yes" : "no");
        DataStore m;
        ASSERT_EQ(m.create(syntax), 1);
        m.setTransObject(db());
        m.setEvents(&events);
        ASSERT_EQ(m.retrieve(), 3);
        events.sql.clear();
        m.setItem(1, "plate", Value("Z9"));
        ASSERT_EQ(m.update(), 1) << m.lastError();
        EXPECT_EQ(events.sql, c.sql);
        EXPECT_EQ(cell("select owner from car where plate = 'Z9'"), "wang");
        EXPECT_EQ(cell("select count(*) from car where plate = 'A1'"), "0");
        db().rollback();
    }
}

TEST_F(UpdateTest, DeletesThenChangesThenInsertsAndIdentityIsReadBack) {
    open(0);
    long row = ds.insertRow(0);
    ds.setItem(row, "plate", Value("N4"));
    ds.setItem(2, "owner", Value("zhou"));
    ds.deleteRow(3);
    ds.insertRow(0);  // never touched: not inserted
    ASSERT_EQ(ds.update(), 1) << ds.lastError();
    row = ds.find("plate = 'N4'", 1, ds.rowCount());
    ASSERT_EQ(events.sql.size(), 3u);
    EXPECT_EQ(events.sql[0], "DELETE FROM car WHERE id = :p1");
    EXPECT_EQ(events.sql[1], "UPDATE car SET owner = :p1 WHERE id = :p2");
    EXPECT_EQ(events.sql[2], "INSERT INTO car (plate) VALUES (:p1)");
    EXPECT_EQ(ds.getItem(row, "id").toString(), cell("select id from car where plate = 'N4'"));
    EXPECT_EQ(ds.deletedCount(), 0);
    EXPECT_EQ(ds.getItemStatus(ds.rowCount(), 0), RowStatus::New);

    // The read-back key lets the same row be updated again.
    events.sql.clear();
    ds.setItem(row, "owner", Value("qian"));
    ASSERT_EQ(ds.update(), 1) << ds.lastError();
    EXPECT_EQ(cell("select owner from car where plate = 'N4'"), "qian");
    EXPECT_EQ(cell("select count(*) from car"), "3");

    // Nothing to write is a success with SQLCode 0.
    events.sql.clear();
    EXPECT_EQ(ds.update(), 1);
    EXPECT_EQ(db().SQLCode, 0);
    EXPECT_TRUE(events.sql.empty());
}

// The key read back is the inserted row's own, also where the insert draws from another sequence after
// the key (a numbered column's default): the server answers it with the insert.
TEST_F(UpdateTest, IdentityReadBackIsTheRowsOwnKey) {
    if (!onPostgres()) GTEST_SKIP() << "SQLite's row key is the identity itself";
    DbError err;
    ASSERT_TRUE(
        db().backend()->exec("CREATE SEQUENCE car_tag START 1000; ALTER TABLE car ADD COLUMN tag "
                             "bigint DEFAULT nextval('car_tag')",
                             err))
        << err.text;
    ASSERT_EQ(db().commit(), 0);
    open(0);
    const long row = ds.insertRow(0);
    ds.setItem(row, "plate", Value("N4"));
    ASSERT_EQ(ds.update(), 1) << ds.lastError();
    EXPECT_EQ(ds.getItem(row, "id").toString(), cell("select id from car where plate = 'N4'"));
    EXPECT_NE(ds.getItem(row, "id").toString(), cell("select tag from car where plate = 'N4'"));
    db().rollback();
}

TEST_F(UpdateTest, FailedUpdateResetsNothingAndARetryWritesOnce) {
    open(1);
    ds.setItem(1, "amount", Value(Decimal::fromParts(1399, 2)));
    ds.deleteRow(2);
    long row = ds.insertRow(0);
    ds.setItem(row, "owner", Value("no plate"));  // plate is NOT NULL: the insert fails

    EXPECT_EQ(ds.update(true, false), -1);
    EXPECT_EQ(db().SQLCode, -1);
    EXPECT_TRUE(events.dbCodes.empty()) << "the failure is told once its unit of work has let go";
    EXPECT_EQ(ds.modifiedCount(), 2);
    EXPECT_EQ(ds.deletedCount(), 1);
    EXPECT_EQ(ds.getItem(1, "amount", Buffer::Primary, true).toString(), "12.50");
    db().rollback();  // the script's rollback
    ASSERT_EQ(events.dbCodes.size(), 1u);
    EXPECT_EQ(events.dbCodes[0], 515);

    ds.setItem(row, "plate", Value("D4"));
    ASSERT_EQ(ds.update(true, false), 1) << ds.lastError();
    EXPECT_EQ(ds.modifiedCount(), 2);  // Update(true, false) leaves the flags for ResetUpdate
    ASSERT_EQ(db().commit(), 0);
    ds.resetUpdate();
    EXPECT_EQ(ds.modifiedCount(), 0);
    EXPECT_EQ(Dec(cell("select amount from car where plate = 'A1'")), Decimal::fromParts(1399, 2));
    EXPECT_EQ(cell("select count(*) from car where plate = 'D4'"), "1");
    EXPECT_EQ(cell("select count(*) from car"), "3");
}

// Inside Transaction::DeferredAnswers the inserts of an update go ahead of their answers on the server: a
// failed one is reported once, with its own row, when its answer is read (here by the COMMIT), and the
// rolled-back save gives the rows their flags back. An UPDATE waits for its answer, as it must see that
// its row is still there.
TEST_F(UpdateTest, AnInsertSentAheadReportsItsFailureOnceWithItsRow) {
    run("create table tag (plate char(10) primary key, note varchar(20))");
    run("insert into tag (plate, note) values ('A1', 'old')");
    ASSERT_EQ(db().commit(), 0);
    std::string error;
    ASSERT_EQ(ds.create(R"dw(release 6; datawindow(processing=1)
table(column=(type=char(10) key=yes update=yes updatewhereclause=yes name=plate dbname="tag.plate" )
 column=(type=char(20) update=yes updatewhereclause=yes name=note dbname="tag.note" )
 retrieve="select plate, note from tag order by plate" update="tag" updatewhere=0 updatekeyinplace=no )
)dw",
                        &error),
              1)
        << error;
    ds.setTransObject(db());
    ds.setEvents(&events);
    ASSERT_EQ(ds.retrieve(), 1);
    {
        Transaction other;
        ASSERT_EQ(connectOther(other), 0);
        ASSERT_EQ(other.execute("delete from tag"), 0);
        ASSERT_EQ(other.commit(), 0);
    }
    ds.setItem(1, "note", Value("new"));
    {
        Transaction::DeferredAnswers ahead(db());
        EXPECT_EQ(ds.update(true, false), -1) << "the row went meanwhile";
        EXPECT_TRUE(db().rowChanged());
        EXPECT_EQ(db().SQLErrText, kRowChangedReport);
    }
    db().rollback();
    events.dbCodes.clear();
    events.dbRows.clear();

    ASSERT_EQ(ds.retrieve(), 0);
    run("insert into tag (plate, note) values ('A1', 'old')");
    ASSERT_EQ(db().commit(), 0);
    ds.setItem(ds.insertRow(0), "plate", Value("Z9"));
    ds.setItem(ds.insertRow(0), "plate", Value("A1"));  // taken
    {
        Transaction::DeferredAnswers ahead(db());
        EXPECT_EQ(ds.update(), onPostgres() ? 1 : -1);
        EXPECT_EQ(db().commit(), -1);
        EXPECT_EQ(db().SQLDBCode, 2627) << db().SQLErrText;
    }
    EXPECT_EQ(events.dbCodes, std::vector<long>{2627});
    EXPECT_EQ(events.dbRows, std::vector<long>{2});
    EXPECT_EQ(ds.getItemStatus(1, 0), RowStatus::NewModified);
    EXPECT_EQ(ds.getItemStatus(2, 0), RowStatus::NewModified);
    EXPECT_EQ(cell("select count(*) from tag"), "1");
}

// One save, one transaction: whatever fails the update, the COMMIT that follows rolls back the rows the
// update had already written; after the ROLLBACK a retry writes each row once.
struct FailedSaveCase {
    const char* name;
    bool changedUnderneath;  // else a new row lacks its NOT NULL plate
    long dbCode;
    const char* carsAfterRetry;
};

class FailedSaveTest : public UpdateTest, public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(FailedSaveTest, CommitRollsBackTheWholeSave) {
    const FailedSaveCase& c = GetParam();
    open(1);
    ds.deleteRow(3);                        // C3: written first
    ds.setItem(1, "owner", Value("sun"));   // A1 and B2: written next
    ds.setItem(2, "owner", Value("zhou"));  // fails when another user changed B2
    long added = 0;
    if (c.changedUnderneath) {
        run("update car set amount = 4.00 where plate = 'B2'");
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    } else {
        added = ds.insertRow(0);
        ds.setItem(added, "owner", Value("new"));  // written last, and fails
    }

    EXPECT_EQ(ds.update(), -1);
    std::string failure = db().SQLErrText;
    EXPECT_EQ(db().commit(), -1) << "a failed update must not be committed";
    EXPECT_EQ(db().SQLDBCode, c.dbCode);
    EXPECT_EQ(db().SQLErrText, failure);
    EXPECT_EQ(cell("select owner from car where plate = 'A1'"), "wang");
    EXPECT_EQ(cell("select count(*) from car where plate = 'C3'"), "1");
    EXPECT_EQ(ds.modifiedCount(), c.changedUnderneath ? 2 : 3);
    EXPECT_EQ(ds.deletedCount(), 1);

    db().rollback();
    if (c.changedUnderneath) {
        run("update car set amount = 3.00 where plate = 'B2'");
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    } else {
        ds.setItem(added, "plate", Value("N5"));
    }
    ASSERT_EQ(ds.update(), 1) << ds.lastError();
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    EXPECT_EQ(cell("select count(*) from car where owner = 'sun'"), "1");
    EXPECT_EQ(cell("select count(*) from car where owner = 'zhou'"), "1");
    EXPECT_EQ(cell("select count(*) from car"), c.carsAfterRetry);
    EXPECT_EQ(ds.modifiedCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedSaveTest,
                         ::testing::Values(FailedSaveCase{"RowChangedUnderneath", true, 0, "2"},
                                           FailedSaveCase{"StatementError", false, 515, "3"}),
                         [](const ::testing::TestParamInfo<FailedSaveCase>& info) {
                             return std::string(info.param.name);
                         });

// The unit of work owns the update flags. An Update resets them at once, but when the unit of work it wrote
// in does not commit (a later statement of the same save failed, or the script rolled back) they come back,
// so the retry writes every row again, and each exactly once.
struct UnitOfWorkCase {
    const char* name;
    bool autoCommit;
    int begins;       // "begin transaction" levels around the save
    bool byHand;      // Update(true, false) + ResetUpdate()
    bool failNext;    // a later statement of the save fails
    const char* end;  // how the outermost level ends
    long endCode;
    bool flagsBack;  // the save was undone: its rows show their changes again
};

class UnitOfWorkTest : public UpdateTest, public ::testing::WithParamInterface<UnitOfWorkCase> {
  protected:
    void TearDown() override {
        db().AutoCommit = false;
        UpdateTest::TearDown();
    }
};

TEST_P(UnitOfWorkTest, FlagsAreResetOnlyWhenTheUnitOfWorkCommits) {
    const UnitOfWorkCase& c = GetParam();
    db().AutoCommit = c.autoCommit;
    open(1);
    ds.setItem(1, "owner", Value("sun"));
    // The user's mark on a row goes and comes back with the row's flags.
    ASSERT_EQ(ds.markEntered(1), 1);
    ds.deleteRow(3);
    long added = ds.insertRow(0);
    ds.setItem(added, "plate", Value("N5"));
    EXPECT_EQ(ds.enteredCount(), 1);
    for (int i = 0; i < c.begins; ++i) run("begin transaction action_begin");

    ASSERT_EQ(ds.update(true, !c.byHand), 1) << ds.lastError();
    if (c.byHand) ds.resetUpdate();
    EXPECT_EQ(ds.modifiedCount() + ds.deletedCount(), 0);
    if (c.failNext) {
        EXPECT_EQ(db().execute("insert into car (owner) values ('no plate')"), -1);
    }
    for (int i = 1; i < c.begins; ++i) run("commit transaction");  // inner levels end nothing
    EXPECT_EQ(db().execute(c.end), c.endCode) << db().SQLErrText;

    EXPECT_EQ(ds.modifiedCount(), c.flagsBack ? 2 : 0);
    EXPECT_EQ(ds.enteredCount(), c.flagsBack ? 1 : 0);
    EXPECT_EQ(ds.deletedCount(), c.flagsBack ? 1 : 0);
    EXPECT_EQ(cell("select count(*) from car where plate = 'N5'"), c.flagsBack ? "0" : "1");
    if (c.flagsBack) {
        EXPECT_EQ(ds.getItemStatus(added, 0), RowStatus::NewModified);
        EXPECT_EQ(ds.getItem(1, "owner", Buffer::Primary, true).toString(), "wang");
    }

    // The retry (with nothing left to write when the save committed) writes every row exactly once.
    db().AutoCommit = false;
    ASSERT_EQ(ds.update(), 1) << ds.lastError();
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    EXPECT_EQ(cell("select count(*) from car where plate = 'N5'"), "1");
    EXPECT_EQ(cell("select count(*) from car where owner = 'sun'"), "1");
    EXPECT_EQ(cell("select count(*) from car where plate = 'C3'"), "0");
    EXPECT_EQ(cell("select count(*) from car"), "3");
    EXPECT_EQ(ds.modifiedCount() + ds.deletedCount() + ds.enteredCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, UnitOfWorkTest,
    ::testing::Values(UnitOfWorkCase{"Commit", false, 0, false, false, "commit", 0, false},
                      UnitOfWorkCase{"LaterStatementFailsTheCommit", false, 0, false, true, "commit", -1,
                                     true},
                      UnitOfWorkCase{"Rollback", false, 0, false, false, "rollback", 0, true},
                      UnitOfWorkCase{"ResetByHandThenFailedCommit", false, 0, true, true, "commit", -1, true},
                      UnitOfWorkCase{"AutoCommitWritesAtOnce", true, 0, false, false, "rollback", 0, false},
                      UnitOfWorkCase{"AutoCommitInsideBeginTransaction", true, 1, false, false,
                                     "rollback transaction action_begin", 0, true},
                      UnitOfWorkCase{"NestedLevelsFailAtTheOutermostCommit", false, 2, false, true,
                                     "commit transaction", -1, true}),
    [](const ::testing::TestParamInfo<UnitOfWorkCase>& info) { return std::string(info.param.name); });

// Two Updates of one store in one unit of work: the second writes only what changed after the first (no
// second INSERT of the new row), and a rollback gives back the flags of both.
TEST_F(UpdateTest, SecondUpdateInOneUnitOfWorkWritesOnlyNewChanges) {
    open(2);
    ds.setItem(1, "owner", Value("sun"));
    long added = ds.insertRow(0);
    ds.setItem(added, "plate", Value("N5"));
    ASSERT_EQ(ds.update(), 1) << ds.lastError();
    events.sql.clear();
    ds.setItem(1, "amount", Value(Decimal::fromParts(999, 2)));
    ds.setItem(added, "owner", Value("new"));
    ds.deleteRow(added);
    ds.deleteRow(2);
    ASSERT_EQ(ds.update(), 1) << ds.lastError();
    EXPECT_EQ(events.sql,
              (std::vector<std::string>{"DELETE FROM car WHERE id = :p1 AND owner IS NULL",
                                        "DELETE FROM car WHERE id = :p1",
                                        "UPDATE car SET amount = :p1 WHERE id = :p2 AND amount = :p3"}));
    ASSERT_EQ(db().rollback(), 0);

    // Row 1 is modified in both items against the retrieved values; the new row, deleted before it was
    // ever committed, needs no DELETE; B2 is to be deleted.
    EXPECT_EQ(ds.modifiedCount(), 1);
    EXPECT_EQ(ds.deletedCount(), 2);
    EXPECT_EQ(ds.getItemStatus(1, 3, Buffer::Primary), RowStatus::DataModified);  // owner
    EXPECT_EQ(ds.getItemStatus(1, 4, Buffer::Primary), RowStatus::DataModified);  // amount
    EXPECT_EQ(ds.getItem(1, "amount", Buffer::Primary, true).toString(), "12.50");
    events.sql.clear();
    ASSERT_EQ(ds.update(), 1) << ds.lastError();
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    EXPECT_EQ(events.sql.size(), 2u);  // DELETE of B2, UPDATE of A1
    EXPECT_EQ(cell("select owner from car where plate = 'A1'"), "sun");
    EXPECT_EQ(Dec(cell("select amount from car where plate = 'A1'")), Decimal::fromParts(999, 2));
    EXPECT_EQ(cell("select count(*) from car"), "2");
}

// The flags belong to the rows, which ShareData shares: a save through a model that is destroyed before
// the commit still gives them back to the models left, and a model destroyed with its rows is skipped.
TEST_F(UpdateTest, FlagsComeBackToSharingModelsAfterTheSaverIsGone) {
    open(0);
    {
        DataStore secondary;
        ASSERT_EQ(secondary.create(carsSyntax(0)), 1);
        ASSERT_EQ(ds.shareData(secondary), 1);
        secondary.setTransObject(db());
        secondary.setItem(2, "owner", Value("zhou"));
        ASSERT_EQ(secondary.update(), 1) << secondary.lastError();
        DataStore alone;
        ASSERT_EQ(alone.create(carsSyntax(0)), 1);
        alone.setTransObject(db());
        ASSERT_EQ(alone.retrieve(), 3);
        alone.deleteRow(1);
        ASSERT_EQ(alone.update(), 1) << alone.lastError();
    }
    EXPECT_EQ(db().execute("insert into car (owner) values ('no plate')"), -1);
    EXPECT_EQ(db().commit(), -1);
    EXPECT_EQ(ds.modifiedCount(), 1);
    EXPECT_EQ(ds.getItemStatus(2, 0), RowStatus::DataModified);
    ASSERT_EQ(ds.update(), 1) << ds.lastError();
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    EXPECT_EQ(cell("select count(*) from car where owner = 'zhou'"), "1");
    EXPECT_EQ(cell("select count(*) from car"), "3");
}

// A stored-procedure source: the retrieval arguments are bound to the call, the result columns fill the
// table columns in order. On SQLite the procedure is a registered C++ function that reads the database.
TEST_F(UpdateTest, ProcedureSourceRetrievesItsResultSet) {
    if (onPostgres()) {
        DbError err;
        ASSERT_TRUE(db().backend()->exec(
            "create function p_car_range(w_start timestamp, w_end timestamp) "
            "returns table(plate varchar, amount numeric) as $$ select trim(plate)::varchar, amount from car "
            "where seen between w_start and w_end order by plate $$ language sql",
            err))
            << err.text;
    } else {
        registerResultProcedure("p_car_range", [](Transaction& t, std::vector<Value>& args, ResultSet& rows) {
            t.query(
                "select plate, amount from car where seen between :s and :e order by plate",
                {args.at(0), args.at(1)}, [&](const std::vector<ColumnInfo>& cols) { rows.columns = cols; },
                [&](const std::vector<Value>& r) {
                    rows.rows.push_back(r);
                    return true;
                });
            return 0L;
        });
    }
    const char* const kRange = R"dw(release 6; datawindow(processing=1)
table(column=(type=char(10) name=plate dbname="plate" ) column=(type=decimal(4) name=amount dbname="amount" )
 column=(type=long name=spare dbname="spare" )
 procedure="1 execute dbo.p_car_range;0 @w_start = :w_start, @w_end = :w_end"
 arguments=(("w_start", datetime),("w_end", datetime)) ) )dw";
    std::string error;
    ASSERT_EQ(ds.create(kRange, &error), 1) << error;
    ds.setTransObject(db());
    struct Case {
        const char* start;
        const char* end;
        long rows;
        std::vector<std::string> plates;
    };
    const Case cases[] = {
        {"2024-01-05 00:00:00", "2024-01-06 11:30:00", 2, {"A1 12.5000", "B2 3.0000"}},
        {"2024-01-05 10:00:01", "2024-01-31 00:00:00", 1, {"B2 3.0000"}},  // the times of day count
        {"2025-01-01 00:00:00", "2025-12-31 00:00:00", 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ds.retrieve({Value(ToDateTime(c.start)), Value(ToDateTime(c.end))}), c.rows)
            << ds.lastError();
        std::vector<std::string> got;
        for (long r = 1; r <= ds.rowCount(); ++r) {
            got.push_back(ds.getItem(r, "plate").toString() + " " + ds.getItem(r, "amount").toString());
            EXPECT_TRUE(ds.getItem(r, "spare").isNull())
                << "a column the procedure does not answer stays null";
        }
        EXPECT_EQ(got, c.plates) << c.start;
    }
}

// Models retrieved at once answer and hold what each retrieve in turn gives, with their own events: the
// rows of their arguments, a failed select reported to its own owner, a retrieve its owner cancels, and a
// model whose owner watches every row (read in turn).
TEST_F(UpdateTest, ModelsRetrievedAtOnceAnswerAsRetrievesInTurn) {
    struct Quiet : Recorder {
        bool watchesRows() const override { return false; }
    };
    std::string broken = carsSyntax(0);
    broken.replace(broken.find("from car"), 8, "from nosuch");
    struct Case {
        const char* what;
        std::string syntax;
        std::vector<Value> args;
        long startAnswer;  // what retrievestart answers
        bool watches;      // the owner watches every row
        long answer;
        std::vector<std::string> plates;
        size_t failures;  // database errors its owner was told
    };
    const std::vector<Case> cases = {
        {"the owner's cars", carsSyntax(0), {Value("wang")}, 0, false, 1, {"A1"}, 0},
        {"every car", carsSyntax(0), {Value()}, 0, false, 3, {"A1", "B2", "C3"}, 0},
        {"a select that fails", broken, {Value()}, 0, false, -1, {}, 1},
        {"a retrieve its owner cancels", carsSyntax(0), {Value()}, 1, false, -1, {}, 0},
        {"an owner watching every row", carsSyntax(0), {Value("li")}, 0, true, 1, {"C3"}, 0},
    };
    for (const bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce ? "at once" : "in turn");
        std::vector<std::unique_ptr<DataStore>> stores;
        std::vector<std::unique_ptr<Recorder>> owners;
        std::vector<DataStore::AtOnce> models;
        for (const Case& c : cases) {
            stores.push_back(std::make_unique<DataStore>());
            owners.push_back(c.watches ? std::make_unique<Recorder>() : std::make_unique<Quiet>());
            std::string error;
            ASSERT_EQ(stores.back()->create(c.syntax, &error), 1) << error;
            stores.back()->setTransObject(db());
            stores.back()->setEvents(owners.back().get());
            owners.back()->retrieveStartAnswer = c.startAnswer;
            models.push_back({stores.back().get(), c.args});
        }
        if (atOnce) {
            DataStore::retrieveAtOnce(models);
        } else {
            for (DataStore::AtOnce& m : models) m.answer = m.store->retrieve(m.args);
        }
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].what);
            EXPECT_EQ(models[i].answer, cases[i].answer) << stores[i]->lastError();
            std::vector<std::string> plates;
            for (long r = 1; r <= stores[i]->rowCount(); ++r)
                plates.push_back(RightTrim(stores[i]->getItem(r, "plate").toString()));
            EXPECT_EQ(plates, cases[i].plates);
            EXPECT_EQ(owners[i]->dbCodes.size(), cases[i].failures);
        }
        db().rollback();
    }
}

// Retrieve stores the driver's cells straight into the typed columns: each database type into each kind
// of column gives what the column's type makes of the value.
struct StoreCase {
    const char* name;
    const char* dbType;   // the database column
    const char* literal;  // the value stored
    const char* dwType;   // the data-window column
    const char* item;     // GetItem as text, "<null>" for null
};

class CellStoreTest : public UpdateTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(CellStoreTest, RetrieveConvertsLikeSetItem) {
    const StoreCase& c = GetParam();
    run(std::string("create table cell (k integer primary key, v ") + c.dbType + ")");
    run(std::string("insert into cell values (1, ") + c.literal + ")");
    std::string syntax = std::string(
                             "release 6; datawindow(processing=1) table(column=(type=long name=k "
                             "dbname=\"cell.k\" ) column=(type=") +
                         c.dwType + " name=v dbname=\"cell.v\" ) retrieve=\"select k, v from cell\" )";
    std::string error;
    ASSERT_EQ(ds.create(syntax, &error), 1) << error << "\n" << syntax;
    ds.setTransObject(db());
    ASSERT_EQ(ds.retrieve(), 1) << ds.lastError();
    Value v = ds.getItem(1, "v");
    EXPECT_EQ(v.isNull() ? "<null>" : v.toString(), c.item);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CellStoreTest,
    ::testing::Values(
        StoreCase{"IntegerIntoLong", "integer", "42", "long", "42"},
        StoreCase{"NegativeIntoLong", "integer", "-7", "long", "-7"},
        StoreCase{"BigIntegerIntoDecimal", "bigint", "5000000000", "decimal(0)", "5000000000"},
        StoreCase{"IntegerIntoDecimal", "integer", "12", "decimal(2)", "12.00"},
        StoreCase{"DecimalIntoDecimal", "decimal(12,2)", "12.5", "decimal(2)", "12.50"},
        StoreCase{"DecimalIntoNumber", "decimal(12,2)", "0.1", "number", "0.1"},
        StoreCase{"DoubleIntoNumber", "double precision", "2.5", "number", "2.5"},
        StoreCase{"IntegerIntoNumber", "integer", "3", "number", "3"},
        StoreCase{"TextIntoChar", "varchar(20)", "'沪A 12'", "char(20)", "沪A 12"},
        StoreCase{"IntegerIntoChar", "integer", "7", "char(10)", "7"},
        StoreCase{"DateTimeIntoDateTime", "datetime", "'2024-02-03 04:05:06'", "datetime",
                  "2024-02-03 04:05:06"},
        StoreCase{"DateTimeIntoDate", "datetime", "'2024-02-03 04:05:06'", "date", "2024-02-03"},
        StoreCase{"DateIntoDateTime", "date", "'2024-02-03'", "datetime", "2024-02-03 00:00:00"},
        StoreCase{"TimeIntoTime", "time", "'04:05:06'", "time", "04:05:06"},
        StoreCase{"NullIntoLong", "integer", "null", "long", "<null>"},
        StoreCase{"NullIntoChar", "varchar(10)", "null", "char(10)", "<null>"}),
    [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vt::dw
