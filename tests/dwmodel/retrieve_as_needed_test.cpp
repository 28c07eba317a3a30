// Retrieve as needed on both back-ends: a list that reads its first rows and reads on later shows, after
// every operation that needs the whole buffer, what a read of every row at once shows; the window's own
// writes, a second workstation's and the model going away mid-read leave the database usable.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dwmodel/datastore.h"
#include "testkit.h"

namespace vt::dw {
namespace {

constexpr long kRows = 2500;

std::string listSyntax(bool asNeeded) {
    return std::string("release 6; datawindow(processing=1") + (asNeeded ? " retrieve.asneeded=yes" : "") +
           R"dw()
table(column=(type=long key=yes update=yes updatewhereclause=yes name=id dbname="lines.id" )
 column=(type=char(20) update=yes updatewhereclause=yes name=plate dbname="lines.plate" )
 column=(type=decimal(2) update=yes updatewhereclause=yes name=amount dbname="lines.amount" )
 retrieve="select id, plate, amount from lines where void = 0 order by id"
 update="lines" updatewhere=0 ) )dw";
}

class RetrieveAsNeededTest : public test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_EQ(db().execute("create table lines (id int not null primary key, plate varchar(20) null, "
                               "amount decimal(12,2) null, void int not null)"),
                  0)
            << db().SQLErrText;
        std::vector<Value> values;
        for (long k = 1; k <= kRows; ++k) {
            values.push_back(Value(k));
            values.push_back(k % 9 == 0 ? Value::null(Type::String) : Value("湘A" + std::to_string(k % 97)));
            values.push_back(Value(Decimal::fromParts(k * 13 % 1000, 2)));
            values.push_back(Value(long(k % 50 == 0)));
        }
        ASSERT_EQ(db().insertRows("lines", {"id", "plate", "amount", "void"}, values), 0) << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    }

    void open(DataStore& ds, bool asNeeded) {
        ASSERT_EQ(ds.create(listSyntax(asNeeded)), 1);
        ds.setTransObject(db());
    }

    // Every row of the primary and filter buffers, as text.
    static std::vector<std::string> rowsOf(DataStore& ds) {
        std::vector<std::string> out;
        for (Buffer b : {Buffer::Primary, Buffer::Filter})
            for (long r = 1; r <= ds.rowCountOf(b); ++r) {
                std::string line = b == Buffer::Filter ? "filtered " : "";
                for (int c = 1; c <= 3; ++c) line += ds.getItemString(r, c, b).toString() + "|";
                out.push_back(line);
            }
        return out;
    }
};

TEST_F(RetrieveAsNeededTest, ShowsTheFirstRowsAndReadsOnAsTheClerkScrolls) {
    DataStore ds;
    open(ds, true);
    const long first = ds.retrieve();
    ASSERT_GT(first, 0) << ds.lastError();
    EXPECT_LT(first, kRows - kRows / 50);
    EXPECT_TRUE(ds.readingOn());
    EXPECT_EQ(ds.heldRowCount(), first);
    EXPECT_EQ(ds.readFurther(100), 100);
    EXPECT_EQ(ds.heldRowCount(), first + 100);
    EXPECT_EQ(ds.rowCount(), kRows - kRows / 50);
    EXPECT_FALSE(ds.readingOn());
}

// On the server a read as needed is not compiled before its first rows go out: it is planned for them,
// and compiling by the cost of every row of years of records took longer than the read.
TEST_F(RetrieveAsNeededTest, TheServerDoesNotCompileAReadForItsFirstRows) {
    if (!onPostgres()) GTEST_SKIP() << "the embedded database compiles no plan";
    DataStore ds;
    ASSERT_EQ(ds.create(R"dw(release 6; datawindow(processing=1 retrieve.asneeded=yes)
table(column=(type=long name=id dbname="lines.id" )
 column=(type=char(10) name=jit dbname="jit" )
 retrieve="select id, current_setting('jit') as jit from lines order by id" ) )dw"),
              1);
    ds.setTransObject(db());
    ASSERT_GT(ds.retrieve(), 0) << ds.lastError();
    ASSERT_TRUE(ds.readingOn());
    EXPECT_EQ(ds.getItem(1, "jit").toString(), "off");
}

// However the clerk scrolls, a step of one row or of more than a batch, every row comes once, in order.
TEST_F(RetrieveAsNeededTest, EveryStepOfTheScrollReadsOnWhereTheLastStopped) {
    DataStore whole;
    open(whole, false);
    ASSERT_EQ(whole.retrieve(), kRows - kRows / 50) << whole.lastError();
    const std::vector<std::string> expected = rowsOf(whole);
    for (const long step : {1L, 7L, 199L, 200L, 201L, 499L, 500L, 501L, 1300L}) {
        DataStore ds;
        open(ds, true);
        ASSERT_GT(ds.retrieve(), 0) << ds.lastError();
        while (ds.readingOn()) ASSERT_GE(ds.readFurther(step), 0) << ds.lastError();
        EXPECT_EQ(rowsOf(ds), expected) << "step " << step;
    }
}

// A list opened after another has ended its read reads on the connection that read served; two lists
// reading at once each read on a connection of their own.
TEST_F(RetrieveAsNeededTest, AListOpenedAfterAnotherReadsOnItsConnection) {
    if (!onPostgres()) GTEST_SKIP() << "the embedded database's connections have no process to tell apart";
    const char* const syntax = R"dw(release 6; datawindow(processing=1 retrieve.asneeded=yes)
table(column=(type=long name=id dbname="lines.id" )
 column=(type=long name=pid dbname="pid" )
 retrieve="select id, pg_backend_pid() as pid from lines order by id" ) )dw";
    DataStore first, second, third;
    for (DataStore* ds : {&first, &second, &third}) {
        ASSERT_EQ(ds->create(syntax), 1);
        ds->setTransObject(db());
    }
    ASSERT_GT(first.retrieve(), 0) << first.lastError();
    ASSERT_TRUE(first.readingOn());
    const int64_t firstPid = first.getItem(1, "pid").toInt64();
    ASSERT_GT(second.retrieve(), 0) << second.lastError();
    ASSERT_TRUE(second.readingOn());
    EXPECT_NE(second.getItem(1, "pid").toInt64(), firstPid);
    first.reset();
    ASSERT_GT(third.retrieve(), 0) << third.lastError();
    ASSERT_TRUE(third.readingOn());
    EXPECT_EQ(third.getItem(1, "pid").toInt64(), firstPid);
    EXPECT_EQ(third.rowCount(), kRows);
}

// After each operation, the list read as needed holds what the list read whole holds.
TEST_F(RetrieveAsNeededTest, EveryWholeBufferOperationSeesEveryRow) {
    const struct Case {
        const char* what;
        std::function<std::string(DataStore&)> act;
    } cases[] = {
        {"row count", [](DataStore& ds) { return std::to_string(ds.rowCount()); }},
        {"an item past the rows read",
         [](DataStore& ds) { return ds.getItemString(2400, "plate").toString(); }},
        {"sort",
         [](DataStore& ds) {
             ds.setSort("amount D, id A");
             return std::to_string(ds.sort());
         }},
        {"filter",
         [](DataStore& ds) {
             ds.setFilter("amount > 5");
             return std::to_string(ds.filter());
         }},
        {"find", [](DataStore& ds) { return std::to_string(ds.find("id = 2300", 1, ds.rowCount())); }},
        {"find to the end", [](DataStore& ds) { return std::to_string(ds.find("id = 2300", 1, 999999)); }},
        {"totals", [](DataStore& ds) { return ds.evaluate("sum(amount for all)", 1); }},
        {"describe of an evaluate",
         [](DataStore& ds) { return ds.describe("evaluate('count(id for all)', 1)"); }},
        {"insert at the end", [](DataStore& ds) { return std::to_string(ds.insertRow(0)); }},
        {"full state",
         [](DataStore& ds) {
             Blob blob;
             ds.getFullState(blob);
             DataStore copy;
             copy.setFullState(blob);
             return std::to_string(copy.rowCount());
         }},
        {"save",
         [this](DataStore& ds) {
             ds.setItem(1, "plate", Value(std::string("湘B1")));
             const int rc = ds.update();
             db().commit();
             return std::to_string(rc) + " " + std::to_string(ds.modifiedCount());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataStore whole, needed;
        open(whole, false);
        open(needed, true);
        ASSERT_EQ(whole.retrieve(), kRows - kRows / 50) << whole.lastError();
        ASSERT_GT(needed.retrieve(), 0) << needed.lastError();
        ASSERT_TRUE(needed.readingOn());
        const std::string wholeAnswer = c.act(whole);
        EXPECT_EQ(c.act(needed), wholeAnswer);
        EXPECT_FALSE(needed.readingOn());
        EXPECT_EQ(rowsOf(needed), rowsOf(whole));
        db().rollback();
        ASSERT_EQ(db().execute("update lines set plate = :p where id = 1", {Value("湘A1")}), 0);  // as filled
        ASSERT_EQ(db().commit(), 0);
    }
}

// The window writes and commits on its own connection while its list is still reading, and a second
// workstation does too: the list shows the rows as they stood when it was read, as a read of every row
// at once would have, and nobody waits for the read.
TEST_F(RetrieveAsNeededTest, WritesMeanwhileNeitherWaitNorChangeWhatTheListShows) {
    DataStore whole, needed;
    open(whole, false);
    open(needed, true);
    ASSERT_EQ(whole.retrieve(), kRows - kRows / 50) << whole.lastError();
    ASSERT_GT(needed.retrieve(), 0) << needed.lastError();
    ASSERT_TRUE(needed.readingOn());
    db().rollback();

    ASSERT_EQ(db().execute("update lines set amount = 1 where id > 2000"), 0) << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    ASSERT_EQ(other.execute("delete from lines where id > 2400"), 0) << other.SQLErrText;
    ASSERT_EQ(other.execute("insert into lines values (9001, 'new', 1, 0)"), 0) << other.SQLErrText;
    ASSERT_EQ(other.commit(), 0) << other.SQLErrText;

    EXPECT_EQ(rowsOf(needed), rowsOf(whole));
    DataStore again;
    open(again, true);
    ASSERT_GT(again.retrieve(), 0) << again.lastError();
    EXPECT_EQ(again.rowCount(), 2400 - 2400 / 50 + 1);
    other.disconnect();
}

// A window closed in the middle of the read, or its list read anew or emptied, ends the read: the
// table can be dropped at once (a server waits for a read left open on it).
TEST_F(RetrieveAsNeededTest, ClosingOrResettingMidReadEndsTheRead) {
    {
        DataStore ds;
        open(ds, true);
        ASSERT_GT(ds.retrieve(), 0) << ds.lastError();
        ASSERT_TRUE(ds.readingOn());
        const long first = ds.heldRowCount();
        ASSERT_EQ(ds.retrieve(), first);  // read anew: the first rows again
        ds.reset();
        EXPECT_FALSE(ds.readingOn());
        EXPECT_EQ(ds.heldRowCount(), 0);
        ASSERT_GT(ds.retrieve(), 0);
    }
    setLockWaitLimit(std::chrono::milliseconds(2000));
    EXPECT_EQ(db().execute("drop table lines"), 0) << db().SQLErrText;
    EXPECT_EQ(db().commit(), 0) << db().SQLErrText;
}

}  // namespace
}  // namespace vt::dw
