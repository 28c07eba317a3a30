// A filter the database evaluates, on both back-ends: a list reading its history as needed finds the rows
// of a query in the database, and they are the rows, in their order, that reading every row and filtering
// them gives; a filter the database can evaluate nothing of, and rows changed since their read, keep the
// filter of the rows held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dwmodel/datastore.h"
#include "testkit.h"

namespace vt::dw {
namespace {

constexpr long kRows = 3000;

const char* const kList = R"dw(release 6; datawindow(processing=1 retrieve.asneeded=yes)
table(column=(type=long key=yes update=yes updatewhereclause=yes name=id dbname="history.id" )
 column=(type=char(20) update=yes updatewhereclause=yes name=plate dbname="history.plate" )
 column=(type=decimal(2) update=yes updatewhereclause=yes name=amount dbname="history.amount" )
 column=(type=datetime update=yes updatewhereclause=yes name=paid dbname="history.paid" )
 column=(type=long update=yes updatewhereclause=yes name=state dbname="history.state" )
 retrieve="select history.id, history.plate, history.amount, history.paid, history.state from history
   where history.state >= :lowest order by history.id desc"
 update="history" updatewhere=0 arguments=(("lowest", number)) ) )dw";

class FilterInDatabaseTest : public test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_EQ(db().execute("create table history (id int not null primary key, plate varchar(20) null, "
                               "amount decimal(12,2) null, paid datetime null, state int null)"),
                  0)
            << db().SQLErrText;
        std::vector<Value> values;
        for (long k = 1; k <= kRows; ++k) {
            values.push_back(Value(k));
            // Plates in both letter cases, some without one; days of ten years, some rows without one.
            const std::string plate = (k % 3 == 0 ? "湘a" : "湘A") + std::to_string(k % 211);
            values.push_back(k % 17 == 0 ? Value::null(Type::String) : Value(plate));
            values.push_back(Value(Decimal::fromParts(k * 37 % 5000, 2)));
            values.push_back(k % 23 == 0 ? Value::null(Type::DateTime)
                                         : Value(DateTime(Date::fromDayNumber(14600 + k * 3 % 3650),
                                                          *Time::make(int(k % 24), int(k % 60), 0))));
            values.push_back(Value(long(k % 40 == 0 ? 1 : 0)));
        }
        ASSERT_EQ(db().insertRows("history", {"id", "plate", "amount", "paid", "state"}, values), 0)
            << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    }

    void open(DataStore& ds, bool inDatabase) {
        ASSERT_EQ(ds.create(kList), 1);
        ds.setTransObject(db());
        ds.setFilterInDatabase(inDatabase);
    }

    static std::vector<std::string> shown(DataStore& ds) {
        std::vector<std::string> out;
        for (long r = 1; r <= ds.rowCount(); ++r) {
            std::string line;
            for (int c = 1; c <= 5; ++c) line += ds.getItemString(r, c).toString() + "|";
            out.push_back(line);
        }
        return out;
    }
};

struct Query {
    const char* filter;  // as the query dialog writes it
    bool narrowed;       // the database can evaluate some of it
};

// The dialog's forms: a number, a text, a day of a datetime, a pattern, no value; joined with AND and OR.
const Query kQueries[] = {
    {R"q( ( id = 1234 ) )q", true},
    {R"q( ( id >= 2990 ) AND ( state = 0 ) )q", true},
    {R"q( ( id < 5 ) OR ( id > 2995 ) )q", true},
    {R"q( ( plate = "湘A17") )q", true},
    {R"q( ( plate = "湘a17") )q", true},
    {R"q( ( plate LIKE "%a20%") )q", true},
    {R"q( ( plate LIKE "湘A1_") )q", false},
    {R"q( ( plate IS NULL ) )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') = "2010-01-10") )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') >= "2019-12-20") AND ( id > 2000 ) )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') < "2010-01-05") )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') <= "2010-01-05") )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') > "2019-12-28") )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') <> "2010-01-10") AND ( id < 100 ) )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') = "2010-1-10") )q", false},
    {R"q( ( amount = 12.5 ) AND ( id <= 400 ) )q", true},
    {R"q( ( amount > 49.5 ) )q", false},
    {R"q( ( amount > 49.5 ) OR ( id = 7 ) )q", false},
    {R"q( ( plate <> "湘A17") )q", false},
    {R"q( ( id IN (3, 30, 300) ) )q", true},
    {R"q( ( upper(plate) = "湘A17") )q", false},
};

// Every query finds what reading every row and filtering gives, in the same order; where the database can
// evaluate part of it, only the rows it lets through are read.
TEST_F(FilterInDatabaseTest, AQueryFindsWhatTheFilterOfEveryRowKeeps) {
    for (const Query& q : kQueries) {
        SCOPED_TRACE(q.filter);
        DataStore whole, list;
        open(whole, false);
        open(list, true);
        ASSERT_GT(whole.retrieve({Value(0)}), 0) << whole.lastError();
        ASSERT_EQ(whole.setFilter(q.filter), 1) << whole.lastError();
        ASSERT_EQ(whole.filter(), 1);

        ASSERT_GT(list.retrieve({Value(0)}), 0) << list.lastError();
        ASSERT_TRUE(list.readingOn());
        ASSERT_EQ(list.setFilter(q.filter), 1);
        ASSERT_EQ(list.filter(), 1) << list.lastError();
        EXPECT_FALSE(list.readingOn());
        EXPECT_EQ(shown(list), shown(whole));
        const long held = list.rowCount() + list.filteredCount();
        if (q.narrowed)
            EXPECT_LT(held, kRows / 2) << "read the whole history";
        else
            EXPECT_EQ(held, kRows);

        // A later read keeps the filter in force, under the list's arguments; so does a second query.
        ASSERT_GE(whole.retrieve({Value(1)}), 0);
        ASSERT_GE(list.retrieve({Value(1)}), 0) << list.lastError();
        EXPECT_EQ(shown(list), shown(whole));
    }
}

// Clearing the query shows every row again, read as needed; a second query reads the whole history again,
// not the rows the first one found.
TEST_F(FilterInDatabaseTest, ClearingOrChangingTheQueryReadsTheHistoryAgain) {
    DataStore list, whole;
    open(list, true);
    open(whole, false);
    ASSERT_GT(whole.retrieve({Value(0)}), 0);
    ASSERT_GT(list.retrieve({Value(0)}), 0);
    ASSERT_EQ(list.setFilter(" ( id = 1234 ) "), 1);
    ASSERT_EQ(list.filter(), 1);
    ASSERT_EQ(list.rowCount(), 1);
    ASSERT_EQ(list.setFilter(" ( id = 17 ) OR ( id = 2999 ) "), 1);
    ASSERT_EQ(list.filter(), 1);
    ASSERT_EQ(whole.setFilter(" ( id = 17 ) OR ( id = 2999 ) "), 1);
    ASSERT_EQ(whole.filter(), 1);
    EXPECT_EQ(shown(list), shown(whole));

    ASSERT_EQ(list.setFilter(""), 1);
    ASSERT_EQ(list.filter(), 1);
    EXPECT_TRUE(list.readingOn());
    EXPECT_EQ(list.filteredCount(), 0);
    ASSERT_EQ(whole.setFilter(""), 1);
    ASSERT_EQ(whole.filter(), 1);
    ASSERT_EQ(whole.setSort("id D"), 1);
    ASSERT_EQ(whole.sort(), 1);
    EXPECT_EQ(shown(list), shown(whole));
}

// Rows changed since their read are the clerk's: the filter works on the rows held, as without the
// database, and keeps the change.
TEST_F(FilterInDatabaseTest, RowsChangedSinceTheirReadAreFilteredWhereTheyAre) {
    DataStore list;
    open(list, true);
    ASSERT_GT(list.retrieve({Value(0)}), 0);
    ASSERT_EQ(list.setItem(1, "plate", Value("粤B1")), 1);
    ASSERT_EQ(list.setFilter(R"q( ( plate = "粤B1") )q"), 1);
    ASSERT_EQ(list.filter(), 1);
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.getItemString(1, "plate").toString(), "粤B1");
    EXPECT_EQ(list.filteredCount(), kRows - 1);
}

}  // namespace
}  // namespace vt::dw
