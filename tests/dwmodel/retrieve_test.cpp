// Retrieve into the column store on both back-ends: every column type, nulls, texts of every length the
// store keeps differently (empty, one- and two-byte lengths, past the longest kept inline, Chinese), and
// more rows than one chunk of a column holds, read back item by item, also after rows inserted past the
// room a list read in full gives back.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "dwmodel/datastore.h"
#include "sql/backend.h"
#include "testkit.h"

namespace vt::dw {
namespace {

const char* const kKinds = R"dw(release 6; datawindow(processing=1)
table(column=(type=long key=yes update=yes updatewhereclause=yes name=id dbname="kinds.id" )
 column=(type=char(20000) update=yes updatewhereclause=no name=txt dbname="kinds.txt" )
 column=(type=decimal(2) update=yes updatewhereclause=yes name=amount dbname="kinds.amount" )
 column=(type=long update=yes updatewhereclause=yes name=qty dbname="kinds.qty" )
 column=(type=number update=yes updatewhereclause=yes name=rate dbname="kinds.rate" )
 column=(type=datetime update=yes updatewhereclause=yes name=seen dbname="kinds.seen" )
 column=(type=date update=yes updatewhereclause=yes name=due dbname="kinds.due" )
 column=(type=time update=yes updatewhereclause=yes name=at dbname="kinds.at" )
 retrieve="select id, txt, amount, qty, rate, seen, due, at from kinds order by id"
 update="kinds" updatewhere=0 ) )dw";

constexpr int kRows = 4500;  // more than a chunk of a column

// The values of row k (1-based); a null Value is a null item.
std::vector<Value> rowValues(int k) {
    static const std::vector<std::string> texts = {"",
                                                   std::string(1, 'a'),
                                                   std::string(127, 'b'),
                                                   std::string(128, 'c'),
                                                   std::string(300, 'd'),
                                                   std::string(16383, 'e'),
                                                   std::string(16384, 'f'),
                                                   std::string(20000, 'g'),
                                                   "王伟李娜"};
    Value text =
        k % 10 == 0 ? Value::null(Type::String) : Value(texts[size_t(k) % texts.size()] + std::to_string(k));
    if (k % 10 == 1) text = Value(std::string());
    Value qty = k % 7 == 0 ? Value::null(Type::Long) : Value(long(k % 3 == 0 ? -k : k * 1000));
    DateTime seen(*Date::make(2000 + k % 30, k % 12 + 1, k % 28 + 1), *Time::make(k % 24, k % 60, k % 59));
    return {Value(long(k)),
            text,
            k % 11 == 0 ? Value::null(Type::Decimal) : Value(Decimal::fromParts(k * 37 - 50000, 2)),
            qty,
            k % 13 == 0 ? Value::null(Type::Double) : Value(k * 0.25 - 100),
            k % 17 == 0 ? Value::null(Type::DateTime) : Value(seen),
            Value(*Date::make(1990 + k % 50, k % 12 + 1, k % 28 + 1)),
            Value(*Time::make(k % 24, k % 60, 0))};
}

// Whether row `row` of `ds` holds the values of row k, null or not.
::testing::AssertionResult holdsRow(DataStore& ds, long row, int k) {
    const std::vector<Value> values = rowValues(k);
    for (int c = 0; c < int(values.size()); ++c) {
        const Value got = ds.getItem(row, c + 1);
        if (got.isNull() != values[size_t(c)].isNull() || (!got.isNull() && !(got == values[size_t(c)])))
            return ::testing::AssertionFailure()
                   << "row " << k << " column " << c + 1 << ": " << got.toString();
    }
    return ::testing::AssertionSuccess();
}

class RetrieveTest : public test::DatabaseTest {};

TEST_F(RetrieveTest, EveryColumnTypeReadsBackItemByItem) {
    ASSERT_EQ(
        db().execute("create table kinds (id int primary key, txt varchar(20000), amount decimal(12,2), "
                     "qty int, rate float, seen datetime, due date, at time)"),
        0)
        << db().SQLErrText;
    {
        DataStore writer;
        ASSERT_EQ(writer.create(kKinds), 1);
        writer.setTransObject(db());
        for (int k = 1; k <= kRows; ++k) {
            long row = writer.insertRow(0);
            std::vector<Value> values = rowValues(k);
            for (int c = 0; c < int(values.size()); ++c)
                ASSERT_EQ(writer.setItem(row, c + 1, values[size_t(c)]), 1) << k << "/" << c;
        }
        ASSERT_EQ(writer.update(), 1) << writer.lastError();
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    }
    DataStore ds;
    ASSERT_EQ(ds.create(kKinds), 1);
    ds.setTransObject(db());
    ASSERT_EQ(ds.retrieve(), kRows) << ds.lastError();
    for (int k = 1; k <= kRows; ++k) ASSERT_TRUE(holdsRow(ds, k, k));
    // Another store reads the rows from the second on into the memory the first one let go of: every
    // item, null or not, is the shifted row's.
    ds.reset();
    {
        DataStore shifted;
        ASSERT_EQ(shifted.create(kKinds), 1);
        ASSERT_EQ(
            shifted.setSQLSelect("select id, txt, amount, qty, rate, seen, due, at from kinds where id > 1 "
                                 "order by id"),
            1);
        shifted.setTransObject(db());
        ASSERT_EQ(shifted.retrieve(), kRows - 1) << shifted.lastError();
        for (int k = 2; k <= kRows; ++k) ASSERT_TRUE(holdsRow(shifted, k - 1, k));
    }
    ASSERT_EQ(ds.retrieve(), kRows) << ds.lastError();
    // Overwritten texts land after the retrieved ones and read back, the others unchanged.
    ASSERT_EQ(ds.setItem(2, "txt", Value(std::string(20001, 'z'))), 1);
    ASSERT_EQ(ds.setItem(kRows, "txt", Value("车")), 1);
    EXPECT_EQ(ds.getItem(2, "txt"), Value(std::string(20001, 'z')));
    EXPECT_EQ(ds.getItem(kRows, "txt"), Value("车"));
    EXPECT_EQ(ds.getItem(3, "txt"), rowValues(3)[1]);

    // A list read in full gives back the room past its last row; rows inserted afterwards, past that
    // room and across the next blocks, keep their items as the rows read keep theirs.
    constexpr int kMore = 5000;
    for (int k = kRows + 1; k <= kRows + kMore; ++k) {
        const long row = ds.insertRow(0);
        ASSERT_EQ(row, k);
        std::vector<Value> values = rowValues(k);
        for (int c = 0; c < int(values.size()); ++c)
            ASSERT_EQ(ds.setItem(row, c + 1, values[size_t(c)]), 1) << k << "/" << c;
    }
    for (int k = 3; k <= kRows + kMore; ++k) {
        if (k != kRows) {
            ASSERT_TRUE(holdsRow(ds, k, k));
        }
    }
    EXPECT_EQ(ds.getItem(kRows, "txt"), Value("车"));
    ASSERT_EQ(ds.retrieve(), kRows) << ds.lastError();
    EXPECT_EQ(ds.getItem(kRows, "txt"), rowValues(kRows)[1]);
}

// A bit column read into a long column: 0, 1 or null.
// A result value that is no number reads as a null item of a decimal column, not as 0.
TEST_F(RetrieveTest, TextThatIsNoNumberReadsAsNullDecimal) {
    DataStore ds;
    ASSERT_EQ(ds.create(R"dw(release 6; datawindow(processing=1)
table(column=(type=long name=id dbname="id" )
 column=(type=decimal(2) name=amount dbname="amount" )
 retrieve="select 1 as id, 'abc' as amount union all select 2, '12.5' order by 1" ) )dw"),
              1);
    ds.setTransObject(db());
    ASSERT_EQ(ds.retrieve(), 2) << ds.lastError();
    EXPECT_TRUE(ds.getItem(1, "amount").isNull()) << ds.getItem(1, "amount").toString();
    EXPECT_EQ(ds.getItem(2, "amount"), Value(Decimal::fromParts(1250, 2)));
}

// Amounts read into a decimal(2) column keep what the database stores: signs, zeros, whole amounts, the
// largest amounts a 64-bit mantissa holds at two places and those past it, more places than the column's
// (then every row after them too).
TEST_F(RetrieveTest, AmountsReadBackAsStoredAtEveryWidth) {
    ASSERT_EQ(
        db().execute("create table amounts (id int primary key, amount decimal(22,2), fine decimal(12,3))"),
        0)
        << db().SQLErrText;
    // Past 15 digits only on the server: the embedded database keeps such an amount as a double.
    std::vector<std::string> amounts = {"0.00", "-0.50", "1234.50", "7", "-12.05", "0.07", "99999.99"};
    if (onPostgres())
        for (const char* wide : {"9999999999999999.99", "-9999999999999999.99", "12345678901234567.89",
                                 "-92233720368547758.08", "92233720368547758.08", "99999999999999999999.99"})
            amounts.emplace_back(wide);
    const std::vector<std::string> fines = {"1.505", "2.500", "-0.001"};
    ASSERT_EQ(db().execute("begin transaction"), 0) << db().SQLErrText;
    for (size_t k = 0; k < amounts.size() + fines.size(); ++k) {
        const bool fine = k >= amounts.size();
        const Value amount = fine ? Value::null(Type::Decimal) : Value(*Decimal::parse(amounts[k]));
        const Value other =
            fine ? Value(*Decimal::parse(fines[k - amounts.size()])) : Value::null(Type::Decimal);
        ASSERT_EQ(
            db().execute("insert into amounts values (:id, :amount, :fine)", {Value(long(k)), amount, other}),
            0)
            << db().SQLErrText;
    }
    ASSERT_EQ(db().execute("commit transaction"), 0) << db().SQLErrText;
    // The amounts first, then the finer ones, then the amounts again after them.
    DataStore ds;
    ASSERT_EQ(ds.create(R"dw(release 6; datawindow(processing=1)
table(column=(type=long name=part dbname="part" )
 column=(type=long name=id dbname="id" )
 column=(type=decimal(2) name=amount dbname="amount" )
 retrieve="select 1 as part, id, amount from amounts where amount is not null union all
 select 2, id, fine from amounts where fine is not null union all
 select 3, id, amount from amounts where amount is not null order by 1, 2" ) )dw"),
              1);
    ds.setTransObject(db());
    std::vector<std::string> expected = amounts;
    expected.insert(expected.end(), fines.begin(), fines.end());
    expected.insert(expected.end(), amounts.begin(), amounts.end());
    ASSERT_EQ(ds.retrieve(), long(expected.size())) << ds.lastError();
    for (size_t k = 0; k < expected.size(); ++k) {
        const Value got = ds.getItem(long(k) + 1, "amount");
        EXPECT_EQ(got, Value(*Decimal::parse(expected[k]))) << "row " << k + 1 << ": " << got.toString();
    }
    // Each alone, as the first row of a column.
    for (size_t k = 0; k < amounts.size() + fines.size(); ++k) {
        ASSERT_EQ(ds.setSQLSelect("select 1, id, coalesce(amount, fine) from amounts where id = " +
                                  std::to_string(k)),
                  1);
        ASSERT_EQ(ds.retrieve(), 1) << ds.lastError();
        const Value got = ds.getItem(1, "amount");
        EXPECT_EQ(got, Value(*Decimal::parse(expected[k])))
            << "alone " << expected[k] << ": " << got.toString();
    }
}

// A computed column takes no type from its first row: a sum whose first group is whole keeps the cents
// of the groups after it, into a decimal column and through a plain query alike.
TEST_F(RetrieveTest, ComputedSumKeepsCentsAfterAWholeFirstRow) {
    ASSERT_EQ(db().execute("create table fees (id int primary key, grp int, amount decimal(12,2))"), 0)
        << db().SQLErrText;
    for (const char* row : {"(1, 1, 4.00)", "(2, 1, 6.00)", "(3, 2, 12.50)", "(4, 2, 0.25)", "(5, 3, 7.00)"})
        ASSERT_EQ(db().execute(std::string("insert into fees values ") + row), 0) << db().SQLErrText;
    const char* const sql = "select grp, sum(amount) as total from fees group by grp order by grp";
    DataStore ds;
    ASSERT_EQ(ds.create(std::string(R"dw(release 6; datawindow(processing=1)
table(column=(type=long name=grp dbname="grp" )
 column=(type=decimal(2) name=total dbname="total" )
 retrieve=")dw") + sql + R"dw(" ) )dw"),
              1);
    ds.setTransObject(db());
    ASSERT_EQ(ds.retrieve(), 3) << ds.lastError();
    EXPECT_EQ(ds.getItem(1, "total"), Value(Decimal::fromParts(1000, 2)));
    EXPECT_EQ(ds.getItem(2, "total"), Value(Decimal::fromParts(1275, 2)));
    EXPECT_EQ(ds.getItem(3, "total"), Value(Decimal::fromParts(700, 2)));

    std::vector<double> totals;
    ASSERT_EQ(db().query(sql, {}, nullptr,
                         [&](const std::vector<Value>& r) {
                             totals.push_back(r.at(1).toDouble());
                             return true;
                         }),
              0)
        << db().SQLErrText;
    EXPECT_EQ(totals, (std::vector<double>{10, 12.75, 7}));
}

// Whole numbers and days are kept in 32 bits while they fit: a column whose value needs more after rows
// across more than one block keeps every item, and the rows read after it; a run of zeros across a block
// reads as zeros once a value follows, also where an item is set inside it later.
TEST_F(RetrieveTest, WholeNumbersPastThirtyTwoBitsAndRunsOfZerosReadBack) {
    ASSERT_EQ(db().execute("create table nums (id int primary key, big bigint, n int, due date)"), 0)
        << db().SQLErrText;
    constexpr int kCount = 20000, kBigFrom = 17000, kZerosTo = 9500;
    auto big = [](int k) { return k < kBigFrom ? static_cast<long long>(k) : 3'000'000'000LL + k; };
    auto n = [](int k) { return k <= kZerosTo ? 0 : k; };
    auto due = [](int k) { return *Date::make(1990 + k % 50, k % 12 + 1, k % 28 + 1); };
    ASSERT_EQ(db().execute("begin transaction"), 0) << db().SQLErrText;
    for (int k = 1; k <= kCount; ++k)
        ASSERT_EQ(db().execute("insert into nums values (:id, :big, :n, :due)",
                               {Value(k), Value(big(k)), Value(n(k)), Value(due(k))}),
                  0)
            << db().SQLErrText;
    ASSERT_EQ(db().execute("commit transaction"), 0) << db().SQLErrText;
    const char* const nums = R"dw(release 6; datawindow(processing=1)
table(column=(type=long key=yes name=id dbname="nums.id" )
 column=(type=ulong name=big dbname="nums.big" )
 column=(type=long name=n dbname="nums.n" )
 column=(type=date name=due dbname="nums.due" )
 retrieve="select id, big, n, due from nums order by id" ) )dw";
    DataStore ds;
    ASSERT_EQ(ds.create(nums), 1);
    ds.setTransObject(db());
    ASSERT_EQ(ds.retrieve(), kCount) << ds.lastError();
    ASSERT_EQ(ds.setItem(9000, "n", Value(5L)), 1);
    for (int k = 1; k <= kCount; ++k) {
        ASSERT_EQ(ds.getItem(k, "id"), Value(long(k)));
        ASSERT_EQ(ds.getItem(k, "big").toInt64(), big(k)) << k;
        ASSERT_EQ(ds.getItem(k, "n").toInt64(), k == 9000 ? 5 : n(k)) << k;
        ASSERT_EQ(ds.getItem(k, "due"), Value(due(k))) << k;
    }
    ds.setSort("big D");
    ASSERT_EQ(ds.sort(), 1);
    EXPECT_EQ(ds.getItem(1, "big").toInt64(), big(kCount));
    EXPECT_EQ(ds.getItem(kCount, "big").toInt64(), 1);

    // A value past 32 bits set into a column whose retrieved values all fit keeps it and theirs.
    DataStore small;
    ASSERT_EQ(small.create(nums), 1);
    ASSERT_EQ(small.setSQLSelect("select id, big, n, due from nums where id <= 100 order by id"), 1);
    small.setTransObject(db());
    ASSERT_EQ(small.retrieve(), 100) << small.lastError();
    ASSERT_EQ(small.setItem(50, "big", Value(4'000'000'000LL)), 1) << small.lastError();
    for (int k = 1; k <= 100; ++k)
        ASSERT_EQ(small.getItem(k, "big").toInt64(), k == 50 ? 4'000'000'000LL : big(k)) << k;
}

TEST_F(RetrieveTest, BitColumnsReadAsZeroOrOne) {
    ASSERT_EQ(db().execute("create table flags (id int primary key, flag bit)"), 0) << db().SQLErrText;
    ASSERT_EQ(db().execute("insert into flags values (1, 1)"), 0) << db().SQLErrText;
    ASSERT_EQ(db().execute("insert into flags values (2, 0)"), 0) << db().SQLErrText;
    ASSERT_EQ(db().execute("insert into flags values (3, null)"), 0) << db().SQLErrText;
    DataStore ds;
    ASSERT_EQ(ds.create(R"dw(release 6; datawindow(processing=1)
table(column=(type=long key=yes name=id dbname="flags.id" )
 column=(type=long name=flag dbname="flags.flag" )
 retrieve="select id, flag from flags order by id" ) )dw"),
              1);
    ds.setTransObject(db());
    ASSERT_EQ(ds.retrieve(), 3) << ds.lastError();
    EXPECT_EQ(ds.getItem(1, "flag"), Value(1L));
    EXPECT_EQ(ds.getItem(2, "flag"), Value(0L));
    EXPECT_TRUE(ds.getItem(3, "flag").isNull());
}

// A read the server ends in its middle (an administrator's pg_terminate_backend, a restart) fails on the
// data store and on the transaction object alike, every time: the store's rows are taken on a thread of
// their own beside the driver's read, and the failure reaches sqlca whichever of the two meets it first.
// The server pauses after the first rows of the read (past those handed on the reading thread itself),
// where the session is ended from a second connection; twenty runs, so that a race between the two shows.
// While the failure is told (a message box waiting for the clerk) a timer's read runs on the transaction
// object, on a new session: once told, the transaction object tells the failure again.
TEST_F(RetrieveTest, AReadTheServerEndsInItsMiddleFailsOnTheStoreAndOnTheTransactionObject) {
    if (!onPostgres()) GTEST_SKIP() << "an embedded database has no session to end";
    DbError err;
    ASSERT_TRUE(db().backend()->exec(
        "create function pause_at(g integer) returns integer language plpgsql volatile as "
        "$f$ begin if g = 6000 then perform set_config('application_name', 'paused ' || current_schema(), "
        "false); perform pg_sleep(60); end if; return g; end $f$; "
        "create view paused_rows as select pause_at(g) as id, 'row ' || g as txt "
        "from generate_series(1, 20000) as g",
        err))
        << err.text;
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    Transaction admin;
    ASSERT_EQ(connectOther(admin), 0) << admin.SQLErrText;
    struct Meanwhile final : ModelEvents {
        Transaction& tx;
        int told = 0;
        explicit Meanwhile(Transaction& t) : tx(t) {}
        bool watchesRows() const override { return false; }
        long dbError(long, std::string_view, std::string_view, Buffer, long) override {
            ++told;
            long one = 0;
            tx.selectInto("select 1", {}, {&one});
            return 1;
        }
    } meanwhile(db());
    {
        DataStore ds;
        ASSERT_EQ(ds.create(R"dw(release 6; datawindow(processing=1)
table(column=(type=long name=id dbname="paused_rows.id" )
 column=(type=char(20) name=txt dbname="paused_rows.txt" )
 retrieve="select id, txt from paused_rows" ) )dw"),
                  1);
        ds.setTransObject(db());
        ds.setEvents(&meanwhile);
        for (int run = 1; run <= 20; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            std::string ended;
            std::thread server([&] {
                // Once the read stands paused on the server, its session is ended.
                for (long pid = 0; pid == 0;) {
                    if (admin.selectInto("select coalesce(max(pid), 0) from pg_stat_activity where "
                                         "wait_event = 'PgSleep' and application_name = 'paused ' || "
                                         "current_schema()",
                                         {}, {&pid}) != 0) {
                        ended = admin.SQLErrText;
                        return;
                    }
                    admin.rollback();
                    bool killed = false;
                    if (pid != 0 &&
                        (admin.selectInto("select pg_terminate_backend(:p)", {Value(pid)}, {&killed}) != 0 ||
                         !killed))
                        ended = "not ended: " + admin.SQLErrText;
                    admin.rollback();
                }
            });
            const long got = ds.retrieve();
            server.join();
            ASSERT_EQ(ended, "");
            EXPECT_EQ(got, -1);
            EXPECT_EQ(meanwhile.told, run) << "told once";
            EXPECT_FALSE(ds.lastError().empty());
            EXPECT_EQ(*db().SQLCode, -1) << "the transaction object tells the failure too";
            EXPECT_FALSE(db().SQLErrText.empty());
            EXPECT_EQ(db().SQLErrText, ds.lastError());
            db().rollback();
        }
    }
    admin.disconnect();
}

}  // namespace
}  // namespace vt::dw
