// The data-window model without a database: rows and status, buffers, filter, sort, find, groups,
// Evaluate, ShareData, the full state and import, on a small external (no SELECT) object.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "datawindow/definition.h"
#include "dwmodel/datastore.h"

namespace vt::dw {
namespace {

const char* const kFees = R"dw(release 6; datawindow(processing=1)
table(column=(type=char(10) name=code dbname="code" )
 column=(type=decimal(2) name=amount dbname="amount" initial="0" )
 column=(type=long name=kind dbname="kind" values="Fee	1/Rent	2/" )
 column=(type=datetime name=seen dbname="seen" ) )
group(level=1 by=("kind" ) )
compute(band=detail expression="amount * 2" name=c_double )
text(band=header text="Code" name=code_t )
)dw";

// Five rows: code, amount, kind, seen (imported rows are NewModified; the flags are then reset).
const char* const kRows =
    "a1\t12.50\t1\t2024-01-05 10:00:00\r\n"
    "b2\t3.00\t2\t2024-01-06 00:00:00\r\n"
    "a3\t40.25\t1\t\r\n"
    "c4\t\t2\t2024-02-01 08:30:00\r\n"
    "a5\t7.10\t2\t2024-03-01 00:00:00\r\n";

class ModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_EQ(ds.create(kFees, &error), 1) << error;
        ASSERT_EQ(ds.importString(kRows), 5) << ds.lastError();
        ds.resetUpdate();
    }

    // The codes of the primary buffer in order, joined by blanks.
    std::string codes(const DataStore& m, Buffer b = Buffer::Primary) const {
        std::string out;
        for (long r = 1; r <= m.rowCountOf(b); ++r) {
            if (!out.empty()) out += ' ';
            out += m.getItem(r, "code", b).toString();
        }
        return out;
    }

    DataStore ds;
};

TEST_F(ModelTest, InsertedRowFollowsTheStatusRules) {
    long row = ds.insertRow(0);
    ASSERT_EQ(row, 6);
    EXPECT_EQ(ds.getItemStatus(row, 0), RowStatus::New);
    EXPECT_EQ(ds.getItem(row, "amount"), Value(Decimal(0)));  // initial value of the definition
    EXPECT_TRUE(ds.getItem(row, "code").isNull());
    EXPECT_EQ(ds.modifiedCount(), 0);  // an untouched new row is neither counted nor saved

    EXPECT_EQ(ds.setItem(row, "code", Value("z9")), 1);
    EXPECT_EQ(ds.getItemStatus(row, 0), RowStatus::NewModified);
    EXPECT_EQ(ds.getItemStatus(row, 1), RowStatus::DataModified);
    EXPECT_EQ(ds.getItemStatus(row, 2), RowStatus::NotModified);
    EXPECT_EQ(ds.modifiedCount(), 1);

    // Inserting before row 1 puts the row first.
    EXPECT_EQ(ds.insertRow(1), 1);
    EXPECT_EQ(ds.getItemStatus(1, 0), RowStatus::New);
    EXPECT_EQ(ds.insertRow(99), -1);
}

TEST_F(ModelTest, EditedRowKeepsItsRetrievedValues) {
    EXPECT_EQ(ds.setItem(1, "amount", Value(Decimal::fromParts(9999, 2))), 1);
    EXPECT_EQ(ds.setItem(1, "amount", Value(Decimal(1))), 1);  // a second edit keeps the first original
    EXPECT_EQ(ds.getItemStatus(1, 0), RowStatus::DataModified);
    EXPECT_EQ(ds.getItem(1, "amount").toString(), "1.00");
    EXPECT_EQ(ds.getItem(1, "amount", Buffer::Primary, true).toString(), "12.50");
    EXPECT_EQ(ds.getItem(1, "code", Buffer::Primary, true).toString(), "a1");  // unedited: as now
    EXPECT_EQ(ds.modifiedCount(), 1);

    // Clearing the only modified item makes the row NotModified! again.
    EXPECT_EQ(ds.setItemStatus(1, 2, Buffer::Primary, RowStatus::NotModified), 1);
    EXPECT_EQ(ds.getItemStatus(1, 0), RowStatus::NotModified);
    EXPECT_EQ(ds.modifiedCount(), 0);

    // Row-level DataModified! marks the row for writing.
    EXPECT_EQ(ds.setItemStatus(2, 0, Buffer::Primary, RowStatus::DataModified), 1);
    EXPECT_EQ(ds.getItemStatus(2, 0), RowStatus::DataModified);
}

TEST_F(ModelTest, SetItemRefusesValuesThatDoNotSuitTheColumn) {
    struct Case {
        const char* name;
        const char* column;
        Value value;
        int result;
    };
    const Case cases[] = {
        {"text into decimal", "amount", Value("12"), -1},
        {"empty text into long", "kind", Value(""), -1},
        {"number into text", "code", Value(5), -1},
        {"long beyond the column's range", "kind", Value(2147483648LL), -1},
        {"double beyond the column's range", "kind", Value(-1e300), -1},
        {"decimal beyond the column's range", "kind", Value(Decimal::fromParts(21474836480, 1)), -1},
        {"date into datetime", "seen", Value(Date::make(2024, 5, 1).value()), 1},
        {"long into decimal", "amount", Value(7), 1},
        {"null into anything", "kind", Value::null(Type::String), 1},
        {"long at the column's limit", "kind", Value(-2147483648LL), 1},
    };
    for (const Case& c : cases) {
        Value before = ds.getItem(2, c.column);
        EXPECT_EQ(ds.setItem(2, c.column, c.value), c.result) << c.name;
        if (c.result < 0) {
            EXPECT_EQ(ds.getItem(2, c.column), before) << c.name;
            EXPECT_EQ(ds.getItemStatus(2, 0), RowStatus::NotModified) << c.name;
        }
    }
    EXPECT_EQ(ds.getItem(2, "seen").toString(), "2024-05-01 00:00:00");
}

TEST_F(ModelTest, FilterMovesRowsBetweenPrimaryAndFilterBuffers) {
    ASSERT_EQ(ds.setFilter("amount > 5 and code like 'a%'"), 1);
    ASSERT_EQ(ds.filter(), 1);
    EXPECT_EQ(codes(ds), "a1 a3 a5");
    EXPECT_EQ(codes(ds, Buffer::Filter), "b2 c4");
    EXPECT_EQ(ds.rowCount(), 3);
    EXPECT_EQ(ds.filteredCount(), 2);

    // Items of filtered rows are reachable through their buffer.
    EXPECT_EQ(ds.setItem(1, "code", Value("b9"), Buffer::Filter), 1);
    EXPECT_EQ(ds.modifiedCount(), 1);  // counts the filter buffer too

    // A bad expression is refused and the old criteria stay.
    EXPECT_EQ(ds.setFilter("amount > 'x'"), -1);
    EXPECT_EQ(ds.describe("DataWindow.Table.Filter"), "amount > 5 and code like 'a%'");

    // Clearing the criteria alone leaves the rows; Filter() brings them back after the others.
    ASSERT_EQ(ds.setFilter(""), 1);
    EXPECT_EQ(ds.rowCount(), 3);
    ASSERT_EQ(ds.filter(), 1);
    EXPECT_EQ(codes(ds), "a1 a3 a5 b9 c4");
}

TEST_F(ModelTest, DetailHeightFollowsItsRowUntilReset) {
    EXPECT_EQ(ds.setDetailHeight(2, 3, 0), 1);
    EXPECT_EQ(ds.setDetailHeight(5, 6, 0), -1) << "row 6 does not exist";
    ASSERT_EQ(ds.setSort("code D"), 1);
    ASSERT_EQ(ds.sort(), 1);
    ASSERT_EQ(codes(ds), "c4 b2 a5 a3 a1");
    EXPECT_EQ(ds.detailHeight(1), std::nullopt);
    EXPECT_EQ(ds.detailHeight(2), 0) << "b2 keeps its height";
    EXPECT_EQ(ds.detailHeight(4), 0) << "a3 keeps its height";
    EXPECT_EQ(ds.detailHeight(6), std::nullopt);
    ds.reset();
    ds.importString(kRows);
    EXPECT_EQ(ds.detailHeight(2), std::nullopt);
}

TEST_F(ModelTest, DeleteRowMovesSavedRowsAndDropsNewOnes) {
    EXPECT_EQ(ds.deleteRow(2), 1);
    EXPECT_EQ(codes(ds), "a1 a3 c4 a5");
    EXPECT_EQ(codes(ds, Buffer::Delete), "b2");
    EXPECT_EQ(ds.deletedCount(), 1);

    long row = ds.insertRow(0);
    ds.setItem(row, "code", Value("n1"));
    EXPECT_EQ(ds.deleteRow(row), 1);
    EXPECT_EQ(ds.deletedCount(), 1);  // a row never saved has nothing to delete
    EXPECT_EQ(ds.deleteRow(0), -1);   // no current row
    ds.setCurrentRow(1);
    EXPECT_EQ(ds.deleteRow(0), 1);
    EXPECT_EQ(codes(ds, Buffer::Delete), "b2 a1");

    EXPECT_EQ(ds.resetUpdate(), 1);
    EXPECT_EQ(ds.deletedCount(), 0);
    EXPECT_EQ(ds.reset(), 1);
    EXPECT_EQ(ds.rowCount(), 0);
    EXPECT_EQ(ds.describe("code_t.text"), "Code");  // Reset keeps the definition
}

TEST_F(ModelTest, SortOrdersByColumnsAndExpressions) {
    struct Case {
        const char* criteria;
        const char* order;
    };
    const Case cases[] = {
        {"kind A, amount D", "a3 a1 a5 b2 c4"},  // null amount last when descending
        {"amount a", "c4 b2 a5 a1 a3"},          // null first when ascending
        {"c_double desc", "a3 a1 a5 b2 c4"},     // a computed field
        {"code D", "c4 b2 a5 a3 a1"},
        {"seen A", "a3 a1 b2 c4 a5"},
        {"if(kind = 2, 0, 1) A, code D", "c4 b2 a5 a3 a1"},  // an expression; equal keys stay stable
    };
    for (const Case& c : cases) {
        ASSERT_EQ(ds.setSort(c.criteria), 1) << c.criteria;
        ASSERT_EQ(ds.sort(), 1) << c.criteria;
        EXPECT_EQ(codes(ds), c.order) << c.criteria;
    }
    EXPECT_EQ(ds.setSort("nosuch A"), -1);
}

// Columns that hold nothing but nulls, empty texts and zeros over long runs of rows (a register whose
// optional fields are mostly blank) keep their values wherever one stands: at the first row, in the middle
// of a run, after one, across the row blocks; a value set into a blank row later, a negative zero, the row
// states of edited rows; and they sort, filter and find as the full columns do.
TEST(ModelSparse, BlankRunsKeepTheValuesAmongThem) {
    DataStore ds;
    std::string error;
    ASSERT_EQ(ds.create(R"dw(release 6; datawindow(processing=1)
table(column=(type=long name=n dbname="n" ) column=(type=char(20) name=note dbname="note" )
 column=(type=real name=r dbname="r" ) column=(type=decimal(2) name=amt dbname="amt" )
 column=(type=datetime name=at dbname="at" ) column=(type=long name=flag dbname="flag" ) )
)dw",
                        &error),
              1)
        << error;
    constexpr long kRows = 40000;  // several blocks of every kind of cell
    const std::map<long, std::string> kept = {{1, "first\t1.5\t0.01\t2024-01-05 10:00:00\t0"},
                                              {9000, "mid\t-0\t12.34\t2024-02-29 00:00:00\t7"},
                                              {39999, "late\t2.25\t\t2030-12-31 23:59:59\t0"}};
    std::string rows;
    for (long n = 1; n <= kRows; ++n) {
        auto it = kept.find(n);
        rows += std::to_string(n) + "\t" + (it == kept.end() ? "\t\t\t\t0" : it->second) + "\n";
    }
    ASSERT_EQ(ds.importString(rows), kRows) << ds.lastError();
    ds.resetUpdate();

    EXPECT_EQ(ds.getItem(1, "note").toString(), "first");
    EXPECT_EQ(ds.getItem(9000, "note").toString(), "mid");
    EXPECT_EQ(ds.getItem(39999, "note").toString(), "late");
    EXPECT_EQ(ds.getItem(2, "note").toString(), "");
    EXPECT_TRUE(ds.getItem(kRows, "at").isNull());
    EXPECT_TRUE(std::signbit(ds.getItem(9000, "r").toDouble())) << "a negative zero stays negative";
    EXPECT_EQ(ds.getItem(9000, "amt").toString(), "12.34");
    EXPECT_EQ(ds.getItem(39999, "at").toString(), "2030-12-31 23:59:59");
    EXPECT_EQ(ds.getItem(9000, "flag").toInt64(), 7);
    EXPECT_EQ(ds.getItem(9001, "flag").toInt64(), 0);
    EXPECT_FALSE(ds.getItem(9001, "flag").isNull());

    // Values set into blank rows of blank blocks, and the states of the rows edited.
    ASSERT_EQ(ds.setItem(30000, "note", Value(std::string("set later"))), 1);
    ASSERT_EQ(ds.setItem(30000, "amt", Value(Decimal::parse("5.5").value())), 1);
    ASSERT_EQ(ds.setItem(20000, "flag", Value(int64_t(3))), 1);
    ASSERT_EQ(ds.setItem(1, "note", Value()), 1);
    EXPECT_EQ(ds.getItem(30000, "note").toString(), "set later");
    EXPECT_EQ(ds.getItem(30000, "amt").toString(), "5.50");
    EXPECT_EQ(ds.getItem(20000, "flag").toInt64(), 3);
    EXPECT_TRUE(ds.getItem(1, "note").isNull());
    EXPECT_EQ(ds.getItemStatus(30000, 0), RowStatus::DataModified);
    EXPECT_EQ(ds.getItemStatus(30001, 0), RowStatus::NotModified);
    EXPECT_EQ(ds.modifiedCount(), 3);

    EXPECT_EQ(ds.find("note = 'late'", 1, kRows), 39999);
    EXPECT_EQ(ds.find("flag = 3", 1, kRows), 20000);
    ASSERT_EQ(ds.setSort("note D, n A"), 1);
    ASSERT_EQ(ds.sort(), 1);
    EXPECT_EQ(ds.getItem(1, "note").toString(), "set later");
    EXPECT_EQ(ds.getItem(2, "note").toString(), "mid");
    EXPECT_EQ(ds.getItem(3, "note").toString(), "late");
    EXPECT_EQ(ds.getItem(4, "n").toInt64(), 2) << "the blank notes follow in row order";
    EXPECT_EQ(ds.getItem(kRows, "n").toInt64(), 1) << "the null note last";
    ASSERT_EQ(ds.setFilter("not isnull(at)"), 1);
    ASSERT_EQ(ds.filter(), 1);
    EXPECT_EQ(ds.rowCount(), 3);
    EXPECT_EQ(ds.rowCountOf(Buffer::Filter), kRows - 3);
}

TEST_F(ModelTest, RetrieveCriteriaApplyToImportedRowsOnlyWhenAsked) {
    ASSERT_EQ(ds.setSort("code D"), 1);
    EXPECT_EQ(codes(ds), "a1 b2 a3 c4 a5");  // SetSort alone does not reorder
    EXPECT_EQ(ds.describe("DataWindow.Table.Sort"), "code D");
}

TEST_F(ModelTest, FindSearchesForwardsAndBackwards) {
    struct Case {
        const char* expr;
        long start, end, row;
    };
    const Case cases[] = {
        {"code like 'a%'", 1, 5, 1},  {"code like 'a%'", 2, 5, 3}, {"code like 'a%'", 5, 1, 5},
        {"code like 'a%'", 4, 1, 3},  {"kind = 2", 99, 1, 5},      {"kind = 3", 1, 5, 0},
        {"isnull(amount)", 1, 99, 4}, {"code = 'b2'", 3, 5, 0},    {"code = ", 1, 5, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ds.find(c.expr, c.start, c.end), c.row) << c.expr << " " << c.start << ".." << c.end;
}

TEST_F(ModelTest, GroupsFollowTheSortedRows) {
    ds.setSort("kind A, code A");
    ds.sort();
    ds.groupCalc();
    EXPECT_EQ(codes(ds), "a1 a3 a5 b2 c4");
    long first = 0, last = 0;
    ASSERT_TRUE(ds.groupRows(1, 4, &first, &last));
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 5);
    EXPECT_EQ(ds.describe("Evaluate('sum(amount for group 1)', 1)"), "52.75");
    EXPECT_EQ(ds.describe("Evaluate('sum(amount for group 1)', 5)"), "10.10");
    EXPECT_FALSE(ds.groupRows(2, 1, &first, &last));

    // Changing a row moves the breaks without another GroupCalc.
    ds.setItem(3, "kind", Value(1));
    EXPECT_EQ(ds.describe("Evaluate('sum(amount for group 1)', 1)"), "59.85");
}

TEST_F(ModelTest, EvaluateThroughDescribeReadsTheRows) {
    struct Case {
        const char* path;
        const char* answer;
    };
    const Case cases[] = {
        {"Evaluate('sum(amount for all)', 1)", "62.85"},
        {"Evaluate('count(code for all)', 1)", "5"},
        {"Evaluate('lookupdisplay(kind)', 2)", "Rent"},
        {"Evaluate('c_double', 1)", "25.00"},
        {"Evaluate('getrow()', 3)", "3"},
        {"Evaluate('nosuch + 1', 1)", "!"},
    };
    for (const Case& c : cases) EXPECT_EQ(ds.describe(c.path), c.answer) << c.path;

    // Totals follow the filter.
    ds.setFilter("kind = 1");
    ds.filter();
    EXPECT_EQ(ds.describe("Evaluate('sum(amount for all)', 1)"), "52.75");
}

TEST_F(ModelTest, SharedRowsSurviveEitherSide) {
    auto primary = std::make_unique<DataStore>();
    ASSERT_EQ(primary->create(kFees), 1);
    primary->importString(kRows);
    DataStore secondary;
    ASSERT_EQ(secondary.create(kFees), 1);
    ASSERT_EQ(primary->shareData(secondary), 1);
    EXPECT_EQ(codes(secondary), "a1 b2 a3 c4 a5");

    // Edits, filters and status seen from both sides.
    secondary.setItem(1, "code", Value("x1"));
    EXPECT_EQ(primary->getItem(1, "code").toString(), "x1");
    primary->setFilter("kind = 1");
    primary->filter();
    EXPECT_EQ(secondary.rowCount(), 2);

    // The primary goes away: the secondary keeps the rows.
    primary.reset();
    EXPECT_EQ(codes(secondary), "x1 a3");
    EXPECT_EQ(secondary.setItem(2, "code", Value("y3")), 1);

    // A fresh primary, then ShareDataOff on it: its secondaries lose the rows.
    DataStore other;
    other.create(kFees);
    other.importString("q1\t1\t1\t\r\n");
    ASSERT_EQ(other.shareData(secondary), 1);
    EXPECT_EQ(codes(secondary), "q1");
    EXPECT_EQ(other.shareDataOff(), 1);
    EXPECT_EQ(secondary.rowCount(), 0);
    EXPECT_EQ(other.rowCount(), 1);

    // Different columns do not share.
    DataStore narrow;
    narrow.create("release 6; datawindow(processing=0) table(column=(type=char(10) name=a dbname=\"a\" ) )");
    EXPECT_EQ(other.shareData(narrow), -1);
}

TEST_F(ModelTest, FullStateRoundTripKeepsBuffersStatusAndModify) {
    ds.setItem(1, "amount", Value(Decimal(5)));  // DataModified with an original
    ds.deleteRow(2);                             // delete buffer
    ds.insertRow(0);                             // New!
    ds.setFilter("kind = 1");
    ds.filter();  // filter buffer: c4, a5 (and the new row: null kind)
    ASSERT_EQ(ds.modify("code_t.text='Plate'"), "");

    Blob state;
    ASSERT_GT(ds.getFullState(state), 0);
    DataStore copy;
    ASSERT_GT(copy.setFullState(state), 0) << copy.lastError();
    for (Buffer b : {Buffer::Primary, Buffer::Filter, Buffer::Delete}) {
        ASSERT_EQ(copy.rowCountOf(b), ds.rowCountOf(b));
        for (long r = 1; r <= ds.rowCountOf(b); ++r) {
            EXPECT_EQ(copy.getItemStatus(r, 0, b), ds.getItemStatus(r, 0, b));
            for (int c = 1; c <= 4; ++c) {
                EXPECT_EQ(copy.getItem(r, c, b), ds.getItem(r, c, b)) << r << "," << c;
                EXPECT_EQ(copy.getItem(r, c, b, true), ds.getItem(r, c, b, true)) << r << "," << c;
                EXPECT_EQ(copy.getItemStatus(r, c, b), ds.getItemStatus(r, c, b));
            }
        }
    }
    EXPECT_EQ(copy.describe("code_t.text"), "Plate");
    EXPECT_EQ(copy.describe("DataWindow.Table.Filter"), "kind = 1");
    EXPECT_EQ(copy.transaction(), nullptr);

    // A damaged blob changes nothing.
    state.resize(state.size() - 3);
    EXPECT_EQ(copy.setFullState(state), -1);
    EXPECT_EQ(copy.describe("code_t.text"), "Plate");
}

TEST_F(ModelTest, ImportStringAppendsConvertedRowsOrNothing) {
    DataStore m;
    m.create(kFees);
    struct Case {
        const char* name;
        const char* text;
        long startRow, endRow;
        int startCol, endCol, dwCol;
        long result;
        const char* codes;
    };
    const Case cases[] = {
        {"all rows, LF only", "k1\t1\t1\nk2\t2\t2\n", 1, -1, 1, -1, 1, 2, "k1 k2"},
        {"row range", "k1\nk2\nk3\n", 2, 3, 1, -1, 1, 2, "k2 k3"},
        {"start past the end", "k1\r\n", 3, -1, 1, -1, 1, -1, ""},
        {"bad number imports nothing", "k1\t1\nk2\tabc\n", 1, -1, 1, -1, 1, -4, ""},
        {"number beyond a long imports nothing", "k1\t1\t2147483647\nk2\t1\t2147483648\n", 1, -1, 1, -1, 1,
         -4, ""},
        {"negative number beyond a long", "k1\t1\t-2147483649\n", 1, -1, 1, -1, 1, -4, ""},
        {"long at its limits", "k1\t1\t2147483647\nk2\t1\t-2147483648\n", 1, -1, 1, -1, 1, 2, "k1 k2"},
        {"bad argument", "k1\n", 0, -1, 1, -1, 1, -3, ""},
        {"amount beyond the decimal range imports nothing",
         "k1\t1\nk2\t123456789012345678901234567890123456789\n", 1, -1, 1, -1, 1, -4, ""},
        {"amount beyond the decimal range by its exponent", "k1\t2e38\n", 1, -1, 1, -1, 1, -4, ""},
        {"column offset", "skip\tk7\t3.5\n", 1, -1, 2, 3, 1, 1, "k7"},
    };
    for (const Case& c : cases) {
        m.reset();
        EXPECT_EQ(m.importString(c.text, c.startRow, c.endRow, c.startCol, c.endCol, c.dwCol), c.result)
            << c.name;
        EXPECT_EQ(codes(m), c.codes) << c.name;
    }
    EXPECT_EQ(m.getItem(1, "amount").toString(), "3.50");
    EXPECT_EQ(m.getItemStatus(1, 0), RowStatus::NewModified);
}

// Every value that enters a decimal column of a declared scale is held at that scale, rounded half away
// from zero, whichever way it comes in; a decimal without a scale and a number column keep every place.
TEST(ModelMoney, AmountsAreHeldAtTheColumnsScale) {
    const char* const kAmounts = R"dw(release 6; datawindow(processing=1)
table(column=(type=decimal(2) name=cents dbname="cents" )
 column=(type=decimal(4) name=fine dbname="fine" )
 column=(type=decimal(0) name=whole dbname="whole" )
 column=(type=decimal name=free dbname="free" )
 column=(type=number name=num dbname="num" ) )
compute(band=detail expression="cents * 100" name=c_hundred )
)dw";
    struct Case {
        const char* name;
        Value in;
        const char* cents;  // as held by decimal(2)
        const char* whole;  // as held by decimal(0)
        const char* free;   // as held by a decimal without a scale
    };
    const Case cases[] = {
        {"decimal with five places", Value(*Decimal::parse("3.14159")), "3.14", "3", "3.14159"},
        {"a third place", Value(*Decimal::parse("500.555")), "500.56", "501", "500.555"},
        {"negative half goes away from zero", Value(*Decimal::parse("-300.555")), "-300.56", "-301",
         "-300.555"},
        {"half a cent", Value(*Decimal::parse("0.005")), "0.01", "0", "0.005"},
        {"binary number", Value(800.505), "800.51", "801", "800.505"},
        {"whole number", Value(7), "7.00", "7", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataStore m;
        ASSERT_EQ(m.create(kAmounts), 1);
        long row = m.insertRow(0);
        for (const char* col : {"cents", "fine", "whole", "free", "num"})
            ASSERT_EQ(m.setItem(row, col, c.in), 1);
        EXPECT_EQ(m.getItem(row, "cents").toString(), c.cents);
        EXPECT_EQ(m.getItem(row, "whole").toString(), c.whole);
        EXPECT_EQ(m.getItem(row, "free").toString(), c.free);
        EXPECT_EQ(m.getItem(row, "num").toDouble(), c.in.toDouble());
        // what totals and computed fields see is the held figure
        EXPECT_EQ(m.getItem(row, "c_hundred").toDecimal(),
                  m.getItem(row, "cents").toDecimal() * Decimal(100));

        // an import is held the same way
        DataStore fewer;
        ASSERT_EQ(fewer.create(kAmounts), 1);
        long finer = m.insertRow(0);
        m.setItem(finer, "fine", Value(*Decimal::parse("1.23456")));
        EXPECT_EQ(m.getItem(finer, "fine").toString(), "1.2346");
        ASSERT_EQ(fewer.importString(m.getItem(row, "free").toString() + "\n"), 1);
        EXPECT_EQ(fewer.getItem(1, "cents").toString(), c.cents);
    }
    // a column of two places receiving a row of four
    DataStore four, two;
    ASSERT_EQ(four.create(kAmounts), 1);
    std::string twoSyntax = kAmounts;
    twoSyntax.replace(twoSyntax.find("decimal(4)"), 10, "decimal(2)");
    ASSERT_EQ(two.create(twoSyntax), 1);
    four.insertRow(0);
    four.setItem(1, "fine", Value(*Decimal::parse("1.2355")));
    ASSERT_EQ(four.rowsCopy(1, 1, Buffer::Primary, two, 1, Buffer::Primary), 1);
    EXPECT_EQ(two.getItem(1, "fine").toString(), "1.24");
}

// ImportFile reads GBK or UTF-8 (a byte-order mark is not part of the first value) and refuses bytes that
// are neither, importing nothing.
TEST_F(ModelTest, ImportFileDecodesOrRefusesTheText) {
    struct Case {
        const char* name;
        std::string bytes;
        long result;
        const char* codes;
    };
    const Case cases[] = {
        {"utf-8 with a byte-order mark", "\xEF\xBB\xBFk1\t1\t1\r\nk2\t2\t2\r\n", 2, "k1 k2"},
        {"utf-8 without a mark", "\xE8\xBD\xA6\t1\t1\n", 1, "车"},
        {"gbk", "\xB3\xB5\t1\t1\n", 1, "车"},
        {"neither gbk nor utf-8", "k1\t1\t1\nk\xFF\x80\t1\t1\n", -4, ""},
        {"a mark before gbk bytes", "\xEF\xBB\xBF\xB3\xB5\t1\t1\n", -4, ""},
    };
    const std::string path = ::testing::TempDir() + "model_import_" + std::to_string(::getpid()) + ".txt";
    DataStore m;
    m.create(kFees);
    for (const Case& c : cases) {
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        m.reset();
        EXPECT_EQ(m.importFile(path), c.result) << c.name << ": " << m.lastError();
        EXPECT_EQ(codes(m), c.codes) << c.name;
    }
    std::remove(path.c_str());
}

TEST_F(ModelTest, RowsCopyAndMove) {
    DataStore target;
    target.create(kFees);
    ASSERT_EQ(ds.rowsCopy(2, 3, Buffer::Primary, target, 1, Buffer::Primary), 1);
    EXPECT_EQ(codes(target), "b2 a3");
    EXPECT_EQ(target.getItemStatus(1, 0), RowStatus::NewModified);
    EXPECT_EQ(ds.rowCount(), 5);

    // Inside one set of rows a move keeps the status: back from the delete buffer.
    ds.deleteRow(1);
    ASSERT_EQ(ds.rowsMove(1, 1, Buffer::Delete, ds, 1, Buffer::Primary), 1);
    EXPECT_EQ(codes(ds), "a1 b2 a3 c4 a5");
    EXPECT_EQ(ds.getItemStatus(1, 0), RowStatus::NotModified);

    ASSERT_EQ(ds.rowsMove(4, 5, Buffer::Primary, target, 99, Buffer::Primary), 1);
    EXPECT_EQ(codes(target), "b2 a3 c4 a5");
    EXPECT_EQ(codes(ds), "a1 b2 a3");
    EXPECT_EQ(ds.rowsDiscard(1, 2, Buffer::Primary), 1);
    EXPECT_EQ(codes(ds), "a3");
    EXPECT_EQ(ds.deletedCount(), 0);
    EXPECT_EQ(ds.rowsCopy(3, 9, Buffer::Primary, target, 1, Buffer::Primary), -1);
}

// A holder with a drop-down data-window column and a nested report, both over external objects.
const char* const kKinds = R"dw(release 6; datawindow(processing=0)
table(column=(type=long name=bm dbname="bm" ) column=(type=char(10) name=mc dbname="mc" ) ) )dw";

const char* const kHolder = R"dw(release 6; datawindow(processing=0)
table(column=(type=char(10) name=code dbname="code" ) column=(type=long name=kind dbname="kind" ) )
column(band=detail id=2 name=kind dddw.name=d_model_kinds dddw.datacolumn=bm dddw.displaycolumn=mc )
report(band=detail dataobject="d_model_kinds" nest_arguments=(("code")) name=dw_kinds )
)dw";

class ChildModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerDataObject("model_test", "d_model_kinds", kKinds);
        ASSERT_EQ(holder.create(kHolder), 1);
        ASSERT_EQ(holder.importString("a1\t1\r\nb2\t2\r\nc3\t1\r\n"), 3);
    }
    // The mc texts of a kinds model in row order.
    static std::string names(const DataStore& m) {
        std::string out;
        for (long r = 1; r <= m.rowCount(); ++r) out += (r > 1 ? " " : "") + m.getItem(r, "mc").toString();
        return out;
    }
    DataStore holder;
};

TEST_F(ChildModelTest, SecondaryDropDownReachesThePrimaryChildRows) {
    auto primary = std::make_unique<DataStore>();
    ASSERT_EQ(primary->create(kHolder), 1);
    DataStore* kinds = primary->getChild("kind");
    ASSERT_NE(kinds, nullptr);
    ASSERT_EQ(kinds->importString("1\tFee\r\n2\tRent\r\n"), 2);

    // One secondary asked for its child before sharing, one after.
    DataStore early, late;
    ASSERT_EQ(early.create(kHolder), 1);
    DataStore* earlyKinds = early.getChild("KIND");
    ASSERT_NE(earlyKinds, nullptr);
    EXPECT_EQ(earlyKinds->rowCount(), 0);
    ASSERT_EQ(late.create(kHolder), 1);
    ASSERT_EQ(primary->shareData(early), 1);
    ASSERT_EQ(primary->shareData(late), 1);
    EXPECT_EQ(names(*earlyKinds), "Fee Rent");
    DataStore* lateKinds = late.getChild("kind");
    ASSERT_NE(lateKinds, nullptr);
    EXPECT_EQ(names(*lateKinds), "Fee Rent");
    EXPECT_EQ(primary->getChild("kind"), kinds);  // the primary keeps its own child

    // Rows added on either side are seen on the other.
    lateKinds->importString("3\tToll\r\n");
    EXPECT_EQ(names(*kinds), "Fee Rent Toll");

    // ShareDataOff on a secondary drops its child's rows only.
    EXPECT_EQ(early.shareDataOff(), 1);
    EXPECT_EQ(earlyKinds->rowCount(), 0);
    EXPECT_EQ(kinds->rowCount(), 3);

    // The primary goes away: the remaining secondary's child keeps the rows and stays usable.
    primary.reset();
    EXPECT_EQ(names(*lateKinds), "Fee Rent Toll");
    EXPECT_EQ(lateKinds->insertRow(0), 4);
    EXPECT_EQ(late.getChild("kind"), lateKinds);

    // ShareDataOff on a primary ends its secondaries' children sharing too.
    DataStore other;
    ASSERT_EQ(other.create(kHolder), 1);
    other.getChild("kind")->importString("9\tOther\r\n");
    ASSERT_EQ(other.shareData(late), 1);
    EXPECT_EQ(names(*lateKinds), "Other");
    EXPECT_EQ(other.shareDataOff(), 1);
    EXPECT_EQ(lateKinds->rowCount(), 0);
    EXPECT_EQ(names(*other.getChild("kind")), "Other");
}

TEST_F(ChildModelTest, SecondaryDestroyedFirstLeavesThePrimaryChildIntact) {
    DataStore* kinds = holder.getChild("kind");
    ASSERT_NE(kinds, nullptr);
    kinds->importString("1\tFee\r\n");
    {
        DataStore secondary;
        ASSERT_EQ(secondary.create(kHolder), 1);
        ASSERT_EQ(holder.shareData(secondary), 1);
        ASSERT_EQ(secondary.getChild("kind")->rowCount(), 1);
    }
    EXPECT_EQ(kinds->insertRow(0), 2);
    EXPECT_EQ(holder.shareDataOff(), 1);
    EXPECT_EQ(kinds->rowCount(), 2);
}

TEST_F(ChildModelTest, FullStateCarriesEachRowsNestedReport) {
    // Nested rows for a1 and c3; c3 is then sorted first and b2 filtered out with a child of its own.
    holder.nestedReport("dw_kinds", 1)->importString("1\tFee\r\n2\tRent\r\n");
    holder.nestedReport("dw_kinds", 2)->importString("7\tHidden\r\n");
    holder.nestedReport("dw_kinds", 3)->importString("3\tToll\r\n");
    holder.setSort("code d");
    holder.sort();
    holder.setFilter("code <> 'b2'");
    holder.filter();
    ASSERT_EQ(holder.getItem(1, "code").toString(), "c3");

    Blob state;
    ASSERT_GT(holder.getFullState(state), 0);
    DataStore copy;
    ASSERT_GT(copy.setFullState(state), 0) << copy.lastError();
    EXPECT_EQ(names(*copy.nestedReport("dw_kinds", 1)), "Toll");
    EXPECT_EQ(names(*copy.nestedReport("DW_KINDS", 2)), "Fee Rent");
    EXPECT_EQ(copy.nestedReport("dw_kinds", 1)->transaction(), nullptr);
    // The filtered row keeps its child: it comes back with the row.
    copy.setFilter("");
    copy.filter();
    copy.setSort("code a");
    copy.sort();
    EXPECT_EQ(names(*copy.nestedReport("dw_kinds", 2)), "Hidden");

    // The copy's children are its own.
    copy.nestedReport("dw_kinds", 1)->insertRow(0);
    EXPECT_EQ(holder.nestedReport("dw_kinds", 2)->rowCount(), 2);

    // A damaged child state leaves the model untouched.
    state.resize(state.size() - 2);
    EXPECT_EQ(copy.setFullState(state), -1);
    EXPECT_EQ(copy.nestedReport("dw_kinds", 1)->rowCount(), 3);
}

}  // namespace
}  // namespace vt::dw
