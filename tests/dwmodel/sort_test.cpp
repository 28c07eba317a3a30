// Sort of the data-window model against the order the expression language gives values (compareValues,
// stable, nulls lowest, descending items reversed), on rows chosen to reach every way a key is built:
// ranked texts (case, shared prefixes, Chinese, empty and null), whole numbers and decimals up to the full
// 64-bit range, doubles with a NaN, datetimes, expressions, and keys too wide to pack together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dwmodel/datastore.h"
#include "expression/expression.h"

namespace vt::dw {
namespace {

// There is no retrieve or update clause, so the rows come only from SortTest::add. id labels each
// row, and the other columns give one kind of sort key each.
const char* const kObject = R"dw(release 6; datawindow(processing=1)
table(column=(type=long name=id dbname="id" )
 column=(type=char(40) name=name dbname="name" )
 column=(type=long name=n dbname="n" )
 column=(type=decimal(0) name=amount dbname="amount" )
 column=(type=number name=x dbname="x" )
 column=(type=datetime name=seen dbname="seen" ) ) )dw";

struct Item {
    // A column name or an expression such as upper(name); expectedIds and the sort criteria accept
    // both.
    std::string column;
    bool desc;
};

// The ids of the rows in the order the items give, by compareValues on each row's values.
std::vector<long> expectedIds(DataStore& ds, const std::vector<Item>& items) {
    std::vector<long> rows(static_cast<size_t>(ds.rowCount()));
    for (size_t k = 0; k < rows.size(); ++k) rows[k] = long(k) + 1;
    // Text that is no column name is parsed as an expression and evaluated on the row, so
    // expression keys are compared by value too.
    auto valueOf = [&](long row, const Item& item) {
        if (ds.columnNumber(item.column) > 0) return ds.getItem(row, item.column);
        return Expression::parse(item.column, ds).evaluate(ds, row);
    };
    // Only the row numbers are sorted, the store stays as it is. Ties keep the order the rows have
    // on entry, so the caller must set that order first.
    std::stable_sort(rows.begin(), rows.end(), [&](long a, long b) {
        for (const Item& item : items) {
            int c = compareValues(valueOf(a, item), valueOf(b, item));
            // Descending flips the sign of the comparison and not the finished list: reversing the
            // list would also turn round rows that tie.
            if (c != 0) return item.desc ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<long> ids;
    for (long r : rows) ids.push_back(ds.getItem(r, "id").toInt64());
    return ids;
}

std::vector<long> idsInOrder(DataStore& ds) {
    std::vector<long> ids;
    for (long r = 1; r <= ds.rowCount(); ++r) ids.push_back(ds.getItem(r, "id").toInt64());
    return ids;
}

std::string criteria(const std::vector<Item>& items) {
    std::string out;
    // For {{"name", false}, {"n", true}} this gives "name A, n D".
    for (const Item& item : items) out += (out.empty() ? "" : ", ") + item.column + (item.desc ? " D" : " A");
    return out;
}

class SortTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_EQ(ds.create(kObject, &error), 1) << error;
    }

    // Appends a row; a null Value leaves the item null.
    void add(const Value& name, const Value& n, const Value& amount, const Value& x, const Value& seen) {
        // Appending makes the new row number the next count, so ids run 1, 2, 3 in the order of
        // the add calls.
        long row = ds.insertRow(0);
        ASSERT_EQ(ds.setItem(row, "id", Value(row)), 1);
        // The first element spells out std::pair because the bare braces after it have no type to
        // deduce from.
        for (auto [column, v] :
             {std::pair{"name", name}, {"n", n}, {"amount", amount}, {"x", x}, {"seen", seen}})
            if (!v.isNull()) {
                ASSERT_EQ(ds.setItem(row, column, v), 1) << column;
            }
    }

    void expectSortedLikeValues(const std::vector<std::vector<Item>>& cases) {
        for (const auto& items : cases) {
            // Back to id order before each case, so that ties do not depend on the case before.
            // The expected order must be taken before the second sort, as it reads the rows where
            // they stand.
            ASSERT_EQ(ds.setSort("id A"), 1);
            ASSERT_EQ(ds.sort(), 1);
            std::vector<long> expected = expectedIds(ds, items);
            ASSERT_EQ(ds.setSort(criteria(items)), 1) << ds.lastError();
            ASSERT_EQ(ds.sort(), 1) << ds.lastError();
            EXPECT_EQ(idsInOrder(ds), expected) << criteria(items);
        }
    }

    DataStore ds;
};

// The date must exist, as the result of Date::make is dereferenced without a check.
DateTime at(int year, int month, int day) {
    return DateTime(*Date::make(year, month, day), Time());
}

TEST_F(SortTest, KeysOfEveryKindOrderAsTheirValues) {
    const Value null;
    // With both ends present the values span all 2^64 codes, which leaves no spare code for null.
    const long long big = std::numeric_limits<long long>::max(),
                    small = std::numeric_limits<long long>::min();
    add(Value("customer name 10"), Value(3), Value(Decimal(small)), Value(1.5), Value(at(2024, 1, 1)));
    add(Value("customer name 1"), Value(-7), Value(Decimal(big)), Value(-0.0), Value(at(1, 1, 1)));
    add(Value("Customer name 1"), null, Value(Decimal(0)), Value(0.0), null);
    add(null, Value(3), null, null, Value(at(9999, 12, 31)));
    add(Value(""), Value(0), Value(Decimal(-5)), Value(-2.25), Value(at(2024, 1, 1)));
    add(Value("王伟"), Value(3), Value(Decimal(small)), Value(1e300), Value(at(2023, 6, 30)));
    add(Value("李娜"), Value(2147483647), Value(Decimal(7)), Value(-1e300), null);
    // Written as a subtraction because 2147483648 does not fit an int.
    add(Value("王"), Value(-2147483647 - 1), Value(Decimal(big)), Value(1.5), Value(at(2024, 1, 1)));
    add(Value("王a"), Value(3), Value(Decimal(0)), null, Value(at(2023, 6, 30)));
    // Same name as id 2, so sorting by name alone must leave 2 before 10, ascending and descending
    // alike.
    add(Value("customer name 1"), Value(3), Value(Decimal(7)), Value(0.0), Value(at(1, 1, 1)));
    add(Value("apple"), null, Value(Decimal(-5)), Value(-0.0), null);
    add(Value("APPLE"), Value(0), null, Value(2.0), Value(at(2024, 1, 1)));
    add(Value("applesauce and a long tail"), Value(-7), Value(Decimal(0)), Value(2.0), Value(at(1, 1, 1)));
    // Shares its first 24 characters with the row above and differs only at the 25th, so a key cut
    // from a short prefix cannot tell them apart.
    add(Value("applesauce and a long tale"), Value(3), Value(Decimal(1)), Value(-2.25), null);
    add(Value("李娜"), Value(0), Value(Decimal(7)), Value(1.5), Value(at(9999, 12, 31)));
    // In the upper(name) case ids 2, 3 and 10 become equal texts, and n (-7, null, 3) orders them
    // 3, 2, 10.
    expectSortedLikeValues({
        {{"name", false}},
        {{"name", true}},
        {{"name", false}, {"n", true}},
        {{"n", false}, {"name", true}},
        {{"amount", false}},  // the whole 64-bit range: ranked values
        {{"amount", true}, {"id", false}},
        {{"x", false}, {"name", true}},       // -0 equals 0
        {{"seen", true}, {"name", false}},    // wider than 64 bits together
        {{"seen", false}, {"amount", true}},  // wider than 64 bits together
        {{"upper(name)", false}, {"n", false}},
        {{"n", true}, {"x", true}, {"seen", false}, {"name", false}},
    });
}

TEST_F(SortTest, NaNKeepsTheValueOrder) {
    const Value null;
    double nan = std::nan("");
    // Name and n are the same in all rows, so only x and id can order them. No place for NaN is
    // spelled out here; the sort has to agree with compareValues.
    for (double x : {2.0, nan, -1.0, 0.5, nan, -3.0}) add(Value("a"), Value(1), null, Value(x), null);
    add(Value("a"), Value(1), null, null, null);
    expectSortedLikeValues({{{"x", false}}, {{"x", true}, {"id", true}}});
}

TEST_F(SortTest, ManyRowsSortLikeTheirValues) {
    // Enough rows for several radix digits, with repeated keys so stability shows.
    const Value null;
    // A fixed seed gives repeatable draws, and unsigned arithmetic wraps without undefined
    // behaviour.
    uint32_t seed = 7;
    auto next = [&](uint32_t m) {
        seed = seed * 1103515245u + 12345u;
        // The upper 16 bits are used because the low bits of such a generator repeat quickly. The
        // result lies in 0 to m - 1.
        return (seed >> 16) % m;
    };
    const char* const words[] = {"alpha", "Alpha", "beta", "王", "李", "alphabet", "be"};
    for (int i = 0; i < 3000; ++i) {
        // Two of seven words make at most 49 texts, many with a common prefix, so 3000 rows repeat
        // them often.
        Value name = next(20) == 0 ? null : Value(std::string(words[next(7)]) + words[next(7)]);
        // The cast comes before the subtraction: next returns an unsigned number, and 0 - 2500
        // would wrap. The range is -2500 to 2499.
        Value n = next(10) == 0 ? null : Value(long(next(5000)) - 2500);
        add(name, n, Value(Decimal(static_cast<long long>(next(100)))), Value(next(50) * 0.25), null);
    }
    expectSortedLikeValues(
        {{{"name", false}, {"n", true}}, {{"amount", true}, {"x", false}, {"name", true}}});
}

}  // namespace
}  // namespace vt::dw
