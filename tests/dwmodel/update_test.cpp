// The data-window model against a database (SQLite and PostgreSQL): Retrieve with arguments, the
// generated INSERT/UPDATE/DELETE for each where-clause mode, nulls, key changes, identity read-back and a
// failed update followed by a retry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dwmodel/datastore.h"
#include "testkit.h"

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
    long retrieveStartAnswer = 0;
    long sqlPreview(SqlKind kind, std::string_view text, const Params&, Buffer, long) override {
        if (kind != SqlKind::Select) sql.emplace_back(text);
        return 0;
    }
    long dbError(long code, std::string_view, std::string_view, Buffer, long) override {
        dbCodes.push_back(code);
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
            EXPECT_EQ(db().SQLErrText, "Row changed between retrieve and update.");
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

TEST_F(UpdateTest, FailedUpdateResetsNothingAndARetryWritesOnce) {
    open(1);
    ds.setItem(1, "amount", Value(Decimal::fromParts(1399, 2)));
    ds.deleteRow(2);
    long row = ds.insertRow(0);
    ds.setItem(row, "owner", Value("no plate"));  // plate is NOT NULL: the insert fails

    EXPECT_EQ(ds.update(true, false), -1);
    EXPECT_EQ(db().SQLCode, -1);
    ASSERT_EQ(events.dbCodes.size(), 1u);
    EXPECT_EQ(events.dbCodes[0], 515);
    EXPECT_EQ(ds.modifiedCount(), 2);
    EXPECT_EQ(ds.deletedCount(), 1);
    EXPECT_EQ(ds.getItem(1, "amount", Buffer::Primary, true).toString(), "12.50");
    db().rollback();  // the script's rollback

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

}  // namespace
}  // namespace vt::dw
