// A filter the database evaluates, on both back-ends: a list reading its history as needed finds the rows
// of a query in the database, and they are the rows, in their order, that reading every row and filtering
// them gives; a filter the database can evaluate nothing of, and rows changed since their read, keep the
// filter of the rows held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dwmodel/datastore.h"
#include "sql/backend.h"
#include "sql/stored_day.h"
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

// A list of `definition` on `tx`, its filter in the database or not.
void openList(DataStore& ds, const char* definition, Transaction& tx, bool inDatabase) {
    ASSERT_EQ(ds.create(definition), 1);
    ds.setTransObject(tx);
    ds.setFilterInDatabase(inDatabase);
}

// Every row shown, each cell as text.
std::vector<std::string> shown(DataStore& ds) {
    std::vector<std::string> out;
    for (long r = 1; r <= ds.rowCount(); ++r) {
        std::string line;
        for (int c = 1; c <= ds.definition().columnCount(); ++c)
            line += ds.getItemString(r, c).toString() + "|";
        out.push_back(line);
    }
    return out;
}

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

    void open(DataStore& ds, bool inDatabase) { openList(ds, kList, db(), inDatabase); }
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
    {R"q( ( plate LIKE "湘A1_") )q", true},
    {R"q( ( plate IS NULL ) )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') = "2010-01-10") )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') >= "2019-12-20") AND ( id > 2000 ) )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') < "2010-01-05") )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') <= "2010-01-05") )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') > "2019-12-28") )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') <> "2010-01-10") AND ( id < 100 ) )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') = "2010-1-10") )q", false},
    {R"q( ( amount = 12.5 ) AND ( id <= 400 ) )q", true},
    {R"q( ( amount > 49.5 ) )q", true},
    {R"q( ( amount > 49.5 ) OR ( id = 7 ) )q", true},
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

// A second query the database can evaluate nothing of, after one it narrowed, searches the whole history:
// a text compared or unmatched, a null asked through the function, an OR holding one of them.
TEST_F(FilterInDatabaseTest, ASecondQueryTheDatabaseCannotTakeSearchesTheWholeHistory) {
    const char* const seconds[] = {
        R"q( ( plate <> "湘A17") )q", R"q( ( plate > "湘A5") )q",
        R"q( ( plate < "湘A12") )q",  R"q( ( plate NOT LIKE "%A9%") )q",
        R"q( isnull(plate) )q",       R"q( ( plate LIKE "%A9%") OR ( plate > "湘A5") )q",
    };
    for (const char* second : seconds) {
        SCOPED_TRACE(second);
        DataStore list, whole;
        open(list, true);
        open(whole, false);
        ASSERT_GT(whole.retrieve({Value(0)}), 0);
        ASSERT_EQ(whole.setFilter(second), 1);
        ASSERT_EQ(whole.filter(), 1);
        ASSERT_GT(whole.rowCount(), 0);

        ASSERT_GT(list.retrieve({Value(0)}), 0);
        ASSERT_EQ(list.setFilter(R"q( ( plate LIKE "%A9%") )q"), 1);
        ASSERT_EQ(list.filter(), 1);
        ASSERT_LT(list.rowCount() + list.filteredCount(), kRows / 2);
        ASSERT_EQ(list.setFilter(second), 1);
        ASSERT_EQ(list.filter(), 1) << list.lastError();
        EXPECT_EQ(shown(list), shown(whole));
    }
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

// A list's query read under its criteria filters its rows once: a Filter right after that retrieve, as the
// lists call it, leaves the rows as the read's end filtered them, even under criteria that count rows;
// once a row changes, it filters again.
TEST_F(FilterInDatabaseTest, AFilterRightAfterTheReadUnderItsCriteriaKeepsItsRows) {
    DataStore list;
    open(list, true);
    ASSERT_EQ(list.setFilter(" ( id < 100 ) AND getrow() > 2 "), 1);
    ASSERT_EQ(list.retrieve({Value(0)}), 97) << list.lastError();  // of the 99 found, not the first two
    const std::vector<std::string> read = shown(list);
    ASSERT_EQ(list.filter(), 1);
    EXPECT_EQ(shown(list), read);
    EXPECT_EQ(list.filteredCount(), 2);

    ASSERT_EQ(list.setItem(1, "id", Value(500)), 1);
    ASSERT_EQ(list.filter(), 1);
    for (const std::string& row : shown(list)) EXPECT_NE(row.rfind("500|", 0), 0u);
}

// A query given to the database means what the list's own filter means, on both back-ends: for each query
// as the query dialog writes it, the rows a list finds through the database are the rows reading every row
// and filtering them keeps, read once; the days reach the calendar's last, amounts stored and computed
// compare at their places, texts come in both letter cases and with blanks, nulls and empty texts,
// patterns with "%", "_" and none, and on the embedded database values another program stored in forms of
// its own.
constexpr long kLedgerRows = 400;

const char* const kLedger = R"dw(release 6; datawindow(processing=1 retrieve.asneeded=yes)
table(column=(type=long key=yes update=yes updatewhereclause=yes name=id dbname="ledger.id" )
 column=(type=char(20) update=yes updatewhereclause=yes name=plate dbname="ledger.plate" )
 column=(type=decimal(2) update=yes updatewhereclause=yes name=amount dbname="ledger.amount" )
 column=(type=datetime update=yes updatewhereclause=yes name=paid dbname="ledger.paid" )
 column=(type=date update=yes updatewhereclause=yes name=due dbname="ledger.due" )
 column=(type=long update=yes updatewhereclause=yes name=qty dbname="ledger.qty" )
 column=(type=decimal(2) name=owing dbname="owing" )
 column=(type=decimal(2) name=margin dbname="margin" )
 column=(type=decimal(2) name=spare dbname="spare" )
 retrieve="select ledger.id, ledger.plate, ledger.amount, ledger.paid, ledger.due, ledger.qty,
   ledger.amount - ledger.qty * 0.1 as owing, ledger.amount - ledger.qty as margin,
   (CASE WHEN ledger.qty = -1 THEN 0 ELSE ledger.qty END) - ledger.amount as spare from ledger order by ledger.id"
 update="ledger" updatewhere=0 ) )dw";

// Counts the reads of a list and the failures it reports.
struct Reads : ModelEvents {
    long reads = 0, told = 0;
    long retrieveStart() override {
        ++reads;
        return 0;
    }
    void dbErrorMessage(std::string_view) override { ++told; }
};

class QueryMeaningTest : public test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_EQ(db().execute("create table ledger (id int not null primary key, plate varchar(20) null, "
                               "amount decimal(12,2) null, paid datetime null, due date null, qty int null)"),
                  0)
            << db().SQLErrText;
        if (!onPostgres()) {
            // The plates' pieces, kept as the schema installer keeps those of the receipts' plates.
            const char* const pieces[] = {
                "create table vt_plates (id integer primary key, value text not null unique)",
                "create virtual table vt_plates_pieces using fts5(value, content='vt_plates', "
                "content_rowid='id', tokenize='trigram case_sensitive 0')",
                "create trigger vt_plates_pieces_add after insert on vt_plates begin "
                "insert into vt_plates_pieces (rowid, value) values (new.id, new.value); end",
                "create trigger ledger_plate_ins after insert on ledger begin insert or ignore into "
                "vt_plates "
                "(value) select new.plate where new.plate is not null; end",
            };
            for (const char* sql : pieces) {
                DbError err;
                ASSERT_TRUE(db().backend()->exec(sql, err)) << sql << ": " << err.text;
            }
            db().backend()->pieceTables = {{"ledger.plate", "vt_plates_pieces"}};
        } else {
            // The plates' pieces of one and two characters, as the schema installer indexes the register's.
            DbError err;
            const char* sql =
                "create index ix_ledger_plate_short on ledger using gin (vt_short_pieces(CAST(plate AS "
                "text)))";
            ASSERT_TRUE(db().backend()->exec(sql, err)) << sql << ": " << err.text;
            db().backend()->shortPieceColumns = {"ledger.plate"};
        }
        std::vector<Value> values;
        const char* const plates[] = {"湘A1", "湘a1", "湘A1 ", " 湘A1", "", "湘A12", "湘B7", "湘\"a12"};
        for (long k = 1; k <= kLedgerRows; ++k) {
            values.push_back(Value(k));
            values.push_back(k % 19 == 0 ? Value::null(Type::String) : Value(std::string(plates[k % 8])));
            // Amounts of all kinds, one in ten the standard fee.
            values.push_back(k % 23 == 0   ? Value::null(Type::Decimal)
                             : k % 10 == 0 ? Value(Decimal::fromParts(20000, 2))
                                           : Value(Decimal::fromParts((k * 7919 % 50000) - 2000, 2)));
            // Days of some years, and the calendar's last two.
            const Date day = k % 50 == 0   ? *Date::make(9999, 12, 31)
                             : k % 51 == 0 ? *Date::make(9999, 12, 30)
                                           : Date::make(2023, 1, 1)->addDays(k % 800);
            values.push_back(k % 29 == 0 ? Value::null(Type::DateTime)
                                         : Value(DateTime(day, *Time::make(int(k % 24), int(k % 60), 0))));
            values.push_back(k % 31 == 0 ? Value::null(Type::Date) : Value(day));
            values.push_back(k % 37 == 0 ? Value::null(Type::Long) : Value(long(k % 9)));
        }
        ASSERT_EQ(db().insertRows("ledger", {"id", "plate", "amount", "paid", "due", "qty"}, values), 0)
            << db().SQLErrText;
        if (!onPostgres()) {
            // What another program wrote into the file: days in forms of their own, a fraction in a
            // whole-number column.
            const char* const outside[] = {
                "insert into ledger values (1001, '湘A1', 12.5, '2024/02/29 10:00:00', '2024-2-29', 5)",
                "insert into ledger values (1002, '湘A1', 12.5, '2024-2-29', '2024/02/29', 4)",
                "insert into ledger values (1003, '湘A1', 12.5, '2024-02-29T08:30:00', '2024-02-29', 5.4)",
                "insert into ledger values (1004, '湘A1', 12.5, '2023-12-31 23:59:59', '2024-3-1', 4.6)",
                "insert into ledger values (1005, '湘A1', 12.5, '9999/12/31 10:00:00', '9999-12-31', 6)",
                "insert into ledger values (1006, '湘A1', '', '2024-02-29 10:00:00', '', '')",
                "insert into ledger values (1007, '湘A1', X'3132', ' 2024-02-29 10:00:00', ' 2024-02-29', 5)",
                // Texts that read as no day, and so as the calendar's first: after a no-break space and
                // an ideographic space (which sort above every digit), in words.
                "insert into ledger values (1008, '湘A1', 12.5, '\u00a02024-02-29 10:00:00', "
                "'\u00a02024-02-29', 5)",
                "insert into ledger values (1009, '湘A1', 12.5, '\u30002024-02-29 10:00:00', "
                "'\u30002024-02-29', 5)",
                "insert into ledger values (1010, '湘A1', 12.5, '2030年1月1日', 'N/A', 3)",
                // Texts that begin as a day but are none, and so read as the calendar's first too: no 30
                // February, no hour 25, no month 13, no year 0.
                "insert into ledger values (1011, '湘A1', 12.5, '2026-02-30 10:00:00', '2026-02-29', 5)",
                "insert into ledger values (1012, '湘B7', 12.5, '2026-02-28 25:00:00', '2026-13-01', 5)",
                "insert into ledger values (1013, '湘A1', 12.5, '0000-01-01 10:00:00', '0000-01-01', 5)",
                "insert into ledger values (1014, '湘A1', 12.5, 'now', 'now', 5)",
                // A month skipped, and an amount above a whole number another program left empty.
                "insert into ledger values (1015, '湘A1', -3.5, '2024-02-29 10:00:00', '2024-02-29', -1)",
                "insert into ledger values (1016, '湘A1', 2.5, '2024-02-29 10:00:00', '2024-02-29', '')",
            };
            for (const char* sql : outside) ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
        }
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    }

    void open(DataStore& ds, bool inDatabase) { openList(ds, kLedger, db(), inDatabase); }
    // The index of the paid days, and on the embedded database beside it the index of the column's texts
    // out of the program's form, as the schema installer lays them.
    void indexThePaidDays() {
        ASSERT_EQ(db().execute("create index ix_ledger_paid on ledger (paid)"), 0) << db().SQLErrText;
        if (!onPostgres()) {
            DbError err;
            const std::string odd = sql::sqliteOddDayIndex("ix_ledger_paid_odd", "ledger", "paid");
            ASSERT_TRUE(db().backend()->exec(odd, err)) << odd << ": " << err.text;
        }
        ASSERT_EQ(db().commit(), 0);
    }
};

struct LedgerQuery {
    const char* filter;        // as the query dialog writes it
    bool decided;              // the database decides it wholly: the list holds only the rows it finds
    bool pieces = false;       // the embedded database finds it through the plates' pieces
    bool shortPieces = false;  // the server finds it through the plates' pieces of one and two characters
};

const LedgerQuery kLedgerQueries[] = {
    // Days, to the calendar's last.
    {R"q( (STRING(paid,'YYYY-MM-DD') = "9999-12-31") )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') <= "9999-12-31") )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') < "9999-12-31") )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') >= "9999-12-31") )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') > "9999-12-30") )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') > "9999-12-31") )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') <> "9999-12-31") )q", true},
    {R"q( (STRING(due,'YYYY-MM-DD') = "9999-12-31") )q", true},
    {R"q( (STRING(due,'YYYY-MM-DD') <= "9999-12-31") )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') = "2024-02-29") )q", true},
    {R"q( (STRING(due,'YYYY-MM-DD') = "2024-02-29") )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') < "2024-03-01") )q", true},
    {R"q( (STRING(due,'YYYY-MM-DD') >= "2024-02-29") )q", true},
    {R"q( (STRING(due,'YYYY-MM-DD') <> "2024-02-29") )q", true},
    {R"q( (STRING(due,'YYYY-MM-DD') <= "2024-02-29") )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') < "2024-03-01") AND (STRING(due,'YYYY-MM-DD') >= "2024-02-29") )q",
     true},
    {R"q( (STRING(paid,'YYYY-MM-DD') <= "2023-06-30") OR ( qty = 3 ) )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') = "1900-01-01") )q", true},
    {R"q( (STRING(due,'YYYY-MM-DD') = "1900-01-01") )q", true},
    {R"q( (STRING(paid,'YYYY-MM-DD') < "2016-01-01") )q", true},
    {R"q( (STRING(due,'YYYY-MM-DD') <= "2016-01-01") )q", true},
    {R"q( ( plate = "湘A1") AND (STRING(paid,'YYYY-MM-DD') < "2016-01-01") )q", false},
    {R"q( (STRING(paid,'YYYY-MM-DD') >= "2024-02-01") AND (STRING(paid,'YYYY-MM-DD') <= "2024-02-29") )q",
     true},
    // Amounts at their places, whole and with places, none found.
    {R"q( ( amount > 200 ) )q", true},
    {R"q( ( amount > 100000 ) )q", true},
    {R"q( ( amount < 200 ) )q", true},
    {R"q( ( amount > 12.5 ) )q", true},
    {R"q( ( amount < -3.25 ) )q", true},
    {R"q( ( amount = 12.5 ) )q", true},
    {R"q( ( amount <= -3.25 ) )q", true},
    {R"q( ( amount >= 0 ) AND ( amount < 10.01 ) )q", true},
    {R"q( ( amount <> 12.5 ) )q", true},
    {R"q( ( amount = 12 ) )q", true},
    {R"q( ( amount >= 11.99 ) AND ( amount < 12.01 ) )q", true},
    // Amounts the select computes.
    {R"q( ( owing >= 0.4 ) AND ( owing <= 2.3 ) )q", true},
    {R"q( ( owing = 12 ) )q", true},
    {R"q( ( owing < 0 ) )q", true},
    {R"q( ( owing > 200 ) )q", true},
    {R"q( ( owing < 200 ) AND ( owing > 190 ) )q", true},
    // Differences of two of the select's columns above nothing, or above an amount (a month's arrears, -1
    // a month skipped).
    {R"q( ( margin > 0 ) )q", true},
    {R"q( ( margin >= 150 ) )q", true},
    {R"q( ( spare > 0 ) )q", true},
    {R"q( ( spare >= 0.01 ) AND ( qty < 3 ) )q", true},
    // Whole numbers, some stored as fractions by another program.
    {R"q( ( qty = 5 ) )q", true},
    {R"q( ( qty <= 4 ) )q", true},
    {R"q( ( qty >= 5 ) )q", true},
    {R"q( ( qty > 4 ) )q", true},
    {R"q( ( qty < 5 ) )q", true},
    {R"q( ( qty IN (5, 6) ) )q", true},
    // Texts in both cases, with blanks, empty and null.
    {R"q( ( plate = "湘A1") )q", false},
    {R"q( ( plate = "湘a1") )q", false},
    {R"q( ( plate = "湘A1 ") )q", false},
    {R"q( ( plate = "") )q", true},
    {R"q( ( plate IS NULL ) )q", true},
    {R"q( ( plate IS NOT NULL ) AND ( id < 30 ) )q", true},
    // Patterns: a part, one character, every text, the empty text.
    {R"q( ( plate LIKE "%a1%") )q", false, false, true},
    {R"q( ( plate LIKE "%7%") )q", false, false, true},
    {R"q( ( plate LIKE "%湘a%") )q", false, false, true},
    {R"q( ( plate LIKE '%"a%') )q", false, false, true},
    {R"q( ( plate LIKE "% 湘%") )q", false, false, true},
    {R"q( ( plate LIKE "%a1%") OR ( qty = 3 ) )q", false, false, true},
    // A part whose letters may change their number in lower case is asked as it stands.
    {R"q( ( plate LIKE "%é1%") )q", false},
    {R"q( ( plate LIKE "湘A1_") )q", false},
    {R"q( ( plate LIKE "_湘%") )q", true},
    {R"q( ( plate LIKE "%") )q", true},
    {R"q( ( plate LIKE "") )q", true},
    {R"q( ( plate LIKE "%%") AND ( qty = 3 ) )q", true},
    // Parts of three characters or more, in both cases, with a blank, a quote, in Chinese; with "_" or "%"
    // inside they are not parts.
    {R"q( ( plate LIKE "%A12%") )q", false, true},
    {R"q( ( plate LIKE "%湘a1%") )q", false, true},
    {R"q( ( plate LIKE "%a1 %") )q", false, true},
    {R"q( ( plate LIKE '%"A1%') )q", false, true},
    {R"q( ( plate LIKE "%%a12%%") AND ( qty > 2 ) )q", false, true},
    {R"q( ( plate LIKE "%湘A_2%") )q", false},
    {R"q( ( plate LIKE "%湘%12%") )q", false},
    // A text with its Latin letters' case changed, as the vehicle finders search: a part of two characters,
    // of three or more, a pattern in the other case, which the changed text never holds.
    {R"q( upper(plate) like "%A1%" )q", false, false, true},
    {R"q( upper(plate) like "%湘A12%" )q", false, true},
    {R"q( lower(plate) like "%a1 %" )q", false, true},
    {R"q( upper(plate) like "%a1%" )q", false, false, true},
};

// Each query finds what reading every row and filtering keeps, in the same order, in one read; filtering
// again under the same criteria reads nothing; a query the database decides holds only the rows found.
TEST_F(QueryMeaningTest, TheDatabaseFindsWhatTheFilterKeeps) {
    for (const LedgerQuery& q : kLedgerQueries) {
        SCOPED_TRACE(q.filter);
        DataStore whole;
        open(whole, false);
        ASSERT_GT(whole.retrieve({}), 0) << whole.lastError();
        ASSERT_GE(whole.rowCount(), kLedgerRows);
        ASSERT_EQ(whole.setFilter(q.filter), 1) << whole.lastError();
        ASSERT_EQ(whole.filter(), 1);

        DataStore list;
        Reads reads;
        open(list, true);
        list.setEvents(&reads);
        ASSERT_GT(list.retrieve({}), 0) << list.lastError();
        ASSERT_EQ(list.setFilter(q.filter), 1);
        reads.reads = 0;
        bool throughPieces = false, throughShortPieces = false;
        db().setStatementWatch([&](std::string_view text) {
            throughPieces = throughPieces || text.find("vt_plates_pieces MATCH") != std::string_view::npos;
            throughShortPieces =
                throughShortPieces || text.find("vt_holds_short_piece(") != std::string_view::npos;
        });
        ASSERT_EQ(list.filter(), 1) << list.lastError();
        ASSERT_EQ(list.filter(), 1) << list.lastError();
        db().setStatementWatch(nullptr);
        EXPECT_EQ(reads.reads, 1);
        EXPECT_EQ(throughPieces, q.pieces && !onPostgres());
        EXPECT_EQ(throughShortPieces, q.shortPieces && onPostgres());
        EXPECT_EQ(shown(list), shown(whole));
        if (q.decided) {
            // Only what another program stored in a form of its own is left for the filter to decide.
            long unfound = 0;
            for (long r = 1; r <= list.filteredCount(); ++r)
                unfound += list.getItem(r, "id", Buffer::Filter).toInt64() <= kLedgerRows;
            EXPECT_EQ(unfound, 0) << "held rows it did not find";
        }
        EXPECT_EQ(reads.told, 0) << list.lastError();
    }
}

// A query whose read fails shows no rows as found and says so, on the embedded database where another
// program stored a text no day function reads: whether the rows held were still being read as needed, or
// were those a first query found and the second reads the history again. The next query reads again.
TEST_F(QueryMeaningTest, AQueryWhoseReadFailsFindsNothing) {
    if (onPostgres()) GTEST_SKIP() << "the server keeps no text in a datetime column";
    const char* const kAged = R"dw(release 6; datawindow(processing=1 retrieve.asneeded=yes)
table(column=(type=long key=yes update=yes updatewhereclause=yes name=id dbname="ledger.id" )
 column=(type=datetime update=yes updatewhereclause=yes name=paid dbname="ledger.paid" )
 column=(type=long name=age dbname="age" )
 retrieve="select ledger.id, ledger.paid, datediff(day, ledger.paid, '2030-01-01') as age from ledger
   order by ledger.id"
 update="ledger" updatewhere=0 ) )dw";
    ASSERT_EQ(db().execute("insert into ledger (id, plate, paid) values (1100, '湘Z9', 'soon')"), 0)
        << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    struct Case {
        const char* what;
        const char* first;  // a query before, or none
    };
    const Case cases[] = {
        {"the rows still being read as needed", nullptr},
        {"the rows a first query found", R"q( ( id < 50 ) )q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataStore list;
        Reads reads;
        openList(list, kAged, db(), true);
        list.setEvents(&reads);
        ASSERT_GT(list.retrieve({}), 0) << list.lastError();
        if (c.first) {
            ASSERT_EQ(list.setFilter(c.first), 1);
            ASSERT_EQ(list.filter(), 1) << list.lastError();
            ASSERT_EQ(list.rowCount(), 49);
        }
        ASSERT_EQ(reads.told, 0);
        ASSERT_EQ(list.setFilter(R"q( isnull(age) OR ( age > 2500 ) )q"), 1);
        EXPECT_EQ(list.filter(), -1);
        EXPECT_EQ(list.rowCount(), 0);
        EXPECT_EQ(list.filteredCount(), 0);
        EXPECT_EQ(reads.told, 1);

        // The next query reads again, and finds what it finds.
        ASSERT_EQ(list.setFilter(R"q( ( id < 30 ) )q"), 1);
        EXPECT_EQ(list.filter(), 1) << list.lastError();
        EXPECT_EQ(list.rowCount(), 29);
        EXPECT_EQ(reads.told, 1);
    }
}

// The rows `filter` finds, against those the filter of every row keeps; on the embedded database, also
// the plan of the read the list sent (its arguments unbound: the plan's shape is the same). The server is
// given bounds alone, which its planner weighs by its statistics.
struct FoundThrough {
    long found = -1;
    std::string plan, sent;
};
FoundThrough findThrough(const char* filter, Transaction& db, bool onPostgres) {
    FoundThrough out;
    DataStore whole, list;
    openList(whole, kLedger, db, false);
    EXPECT_GT(whole.retrieve({}), 0) << whole.lastError();
    EXPECT_EQ(whole.setFilter(filter), 1);
    EXPECT_EQ(whole.filter(), 1);
    openList(list, kLedger, db, true);
    EXPECT_GT(list.retrieve({}), 0) << list.lastError();
    EXPECT_EQ(list.setFilter(filter), 1);
    db.setStatementWatch([&](std::string_view text) {
        if (text.find("vt_rows") != std::string_view::npos) out.sent = std::string(text);
    });
    EXPECT_EQ(list.filter(), 1) << list.lastError();
    db.setStatementWatch(nullptr);
    EXPECT_EQ(shown(list), shown(whole));
    out.found = list.rowCount();
    EXPECT_FALSE(out.sent.empty());
    if (onPostgres || out.sent.empty()) return out;
    EXPECT_GE(db.query("explain query plan " + out.sent, {}, nullptr,
                       [&](const std::vector<Value>& row) {
                           for (const Value& v : row) out.plan += v.toString() + " ";
                           out.plan += "\n";
                           return true;
                       }),
              0)
        << db.SQLErrText;
    return out;
}

// A month typed as days reads the index of the days, not every row of the history, on the embedded
// database too, where the days another program wrote in forms of their own are still found.
TEST_F(QueryMeaningTest, AMonthAsDaysReadsTheIndexOfTheDays) {
    ASSERT_NO_FATAL_FAILURE(indexThePaidDays());
    const FoundThrough r = findThrough(
        R"q( (STRING(paid,'YYYY-MM-DD') >= "2024-02-01") AND (STRING(paid,'YYYY-MM-DD') <= "2024-02-29") )q",
        db(), onPostgres());
    EXPECT_GE(r.found, onPostgres() ? 4 : 7);  // with those another program wrote
    if (!onPostgres()) {
        EXPECT_NE(r.plan.find("ix_ledger_paid"), std::string::npos) << r.sent << "\n" << r.plan;
    }
}

// A query of the days before every day the program wrote, or of the calendar's first, finds only the texts
// that read as no day: on the embedded database it reads them through their own index and the days through
// theirs, not every row of the history; a plate in the same AND narrows it by the plates' index.
TEST_F(QueryMeaningTest, ADayBeforeEveryDayReadsTheIndexesAndAPlateNarrowsIt) {
    ASSERT_NO_FATAL_FAILURE(indexThePaidDays());
    ASSERT_EQ(db().execute("create index ix_ledger_plate on ledger (plate)"), 0) << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    struct Case {
        const char* filter;
        long found;  // on the embedded database: the texts that read as no day
        const char* reads;
    };
    const Case cases[] = {
        {R"q( (STRING(paid,'YYYY-MM-DD') < "2016-01-01") )q", 7, "ix_ledger_paid_odd"},
        {R"q( (STRING(paid,'YYYY-MM-DD') <= "1900-01-01") )q", 7, "ix_ledger_paid_odd"},
        {R"q( (STRING(paid,'YYYY-MM-DD') = "1900-01-01") )q", 7, "ix_ledger_paid_odd"},
        {R"q( ( plate = "湘B7") AND (STRING(paid,'YYYY-MM-DD') < "2016-01-01") )q", 1, "ix_ledger_plate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        const FoundThrough r = findThrough(c.filter, db(), onPostgres());
        if (onPostgres()) {
            EXPECT_EQ(r.found, 0);
            continue;
        }
        EXPECT_EQ(r.found, c.found);
        EXPECT_NE(r.plan.find(c.reads), std::string::npos) << r.sent << "\n" << r.plan;
        EXPECT_EQ(r.plan.find("SCAN"), std::string::npos) << r.sent << "\n" << r.plan;
    }
}

// A difference of two of the select's columns asked above nothing is found, on the embedded database,
// through an index of the rows whose second column is below the first or is no number, laid in the words
// the query asks for them in.
TEST_F(QueryMeaningTest, ADifferenceAboveNothingReadsTheIndexOfTheRowsThatMayHoldOne) {
    if (onPostgres()) GTEST_SKIP() << "the server computes the difference itself";
    for (const char* index :
         {"create index ix_ledger_margin on ledger (id) where (qty < amount OR qty >= '')",
          "create index ix_ledger_spare on ledger (id) where (amount < (CASE WHEN qty = -1 THEN 0 ELSE qty "
          "END) OR amount >= '')"})
        ASSERT_EQ(db().execute(index), 0) << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    const struct {
        const char* filter;
        const char* reads;
    } cases[] = {{R"q( ( margin > 0 ) )q", "ix_ledger_margin"}, {R"q( ( spare >= 5 ) )q", "ix_ledger_spare"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        const FoundThrough r = findThrough(c.filter, db(), false);
        EXPECT_NE(r.plan.find(c.reads), std::string::npos) << r.sent << "\n" << r.plan;
    }
}

// An amount asked from above or below is found through the index of the amounts, on the embedded
// database too, where a text another program stored in the column is still let through to the filter.
TEST_F(QueryMeaningTest, AnAmountReadsTheIndexOfTheAmounts) {
    ASSERT_EQ(db().execute("create index ix_ledger_amount on ledger (amount)"), 0) << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    for (const char* amount :
         {R"q( ( amount > 200 ) )q", R"q( ( amount >= 499.5 ) )q", R"q( ( amount < -15 ) )q"}) {
        SCOPED_TRACE(amount);
        const FoundThrough r = findThrough(amount, db(), onPostgres());
        if (!onPostgres()) {
            EXPECT_NE(r.plan.find("ix_ledger_amount"), std::string::npos) << r.sent << "\n" << r.plan;
        }
    }
}

}  // namespace
}  // namespace vt::dw
