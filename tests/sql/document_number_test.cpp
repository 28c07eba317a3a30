// Document numbers taken at save: the next number of a series, the lock per series between two
// workstations, and the retry under the next number when a number is already stored.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "sql/document_number.h"
#include "testkit.h"

namespace vt {
namespace {

class DocumentNumberTest : public test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // No unique index on `plain`: only the lock keeps two workstations from taking one number there.
        run("create table bill (bill_no varchar(30) not null primary key, amount decimal(12,2) not null)");
        run("create table plain (bill_no varchar(30) not null, who integer not null)");
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    }

    void run(std::string_view sql, const Params& params = {}) {
        ASSERT_EQ(db().execute(sql, params), 0) << sql << ": " << db().SQLErrText;
    }

    std::optional<std::string> next(std::string_view prefix, int width) {
        return nextInSeries(db(), "bill", "bill_no", prefix, width);
    }
};

TEST_F(DocumentNumberTest, NextReadsTheHighestSequenceOfThePrefixAsANumber) {
    EXPECT_EQ(next("B20261218", 3), "B20261218001");  // the first of a series
    for (const char* n : {"B20261218001", "B20261218002", "B20261218010", "B20261218X99", "B2026121800A",
                          "C20261218500", "B20261217900", "b20261218007"})
        run("insert into bill (bill_no, amount) values (:n, 1)", {Value(std::string(n))});
    EXPECT_EQ(next("B20261218", 3), "B20261218011");
    // Past its width the sequence grows instead of repeating.
    run("insert into bill (bill_no, amount) values ('B20261218999', 1)");
    EXPECT_EQ(next("B20261218", 3), "B202612181000");
    run("insert into bill (bill_no, amount) values ('B202612181000', 1)");
    EXPECT_EQ(next("B20261218", 3), "B202612181001");
    // The pattern characters of a prefix are plain characters.
    run("insert into bill (bill_no, amount) values ('AX1007', 1)");
    EXPECT_EQ(next("A_1", 3), "A_1001");
    EXPECT_EQ(next("A%", 2), "A%01");
    // No prefix: the whole column, digits only.
    run("insert into bill (bill_no, amount) values ('0042', 1)");
    EXPECT_EQ(next("", 4), "0043");
    EXPECT_THROW(nextInSeries(db(), "bill; drop table bill", "bill_no", "", 3), std::invalid_argument);
}

TEST(DocumentNumber, FollowingNumber) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"B0099", "B0100"}, {"999", "1000"}, {"A", "A1"}, {"", "1"}, {"X-09", "X-10"}};
    for (const Case& c : cases) EXPECT_EQ(followingNumber(c.in), c.out) << c.in;
}

TEST_F(DocumentNumberTest, ADuplicateIsSavedUnderTheNextNumberAndTheUnitOfWorkCommits) {
    run("insert into bill (bill_no, amount) values ('F0001', 1)");
    ASSERT_EQ(db().commit(), 0);
    // A provisional number read before another workstation stored it: the first write meets it.
    int writes = 0;
    auto stored = saveWithDocumentNumber(
        db(), "bill:F", {"bill", "bill_no"}, [] { return std::optional<std::string>("F0001"); },
        [&](const std::string& number) {
            ++writes;
            return db().execute("insert into bill (bill_no, amount) values (:n, 2.50)", {Value(number)}) == 0;
        });
    ASSERT_TRUE(stored) << db().SQLErrText;
    EXPECT_EQ(*stored, "F0002");
    EXPECT_EQ(writes, 2);
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    long n = 0;
    ASSERT_EQ(db().selectInto("select count(*) from bill where bill_no = 'F0002'", {}, {&n}), 0);
    EXPECT_EQ(n, 1);
}

TEST_F(DocumentNumberTest, AnotherFailureEndsTheSaveAndTheCommitRollsBack) {
    int writes = 0;
    auto stored = saveWithDocumentNumber(
        db(), "bill:G", {"bill", "bill_no"}, [&] { return nextInSeries(db(), "bill", "bill_no", "G", 4); },
        [&](const std::string& number) {
            ++writes;
            if (db().execute("insert into bill (bill_no, amount) values (:n, 1)", {Value(number)}) != 0)
                return false;
            return db().execute("insert into bill (bill_no, amount) values ('G9', null)") == 0;  // 515
        });
    EXPECT_FALSE(stored);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(db().SQLDBCode, 515);
    EXPECT_NE(db().commit(), 0);
    long n = -1;
    ASSERT_EQ(db().selectInto("select count(*) from bill", {}, {&n}), 0);
    EXPECT_EQ(n, 0);
}

// A document of a numbered row and two lines: what a failed attempt wrote is gone before the next one,
// and a duplicate of any key but the document's own number fails the save with that error.
TEST_F(DocumentNumberTest, EachAttemptIsUndoneAndOnlyTheOwnNumberIsRetried) {
    run("create table line (id integer not null primary key, bill_no varchar(30) not null)");
    run("insert into line (id, bill_no) values (7, 'X')");
    run("insert into bill (bill_no, amount) values ('H0001', 1)");
    ASSERT_EQ(db().commit(), 0);
    struct Case {
        const char* name;
        const char* number;  // read under the lock: H0001 is stored already
        int firstLineId;     // 7 meets the stored line: a duplicate of another key
        bool stored;
    } cases[] = {{"own number taken", "H0001", 8, true}, {"another key", "H0005", 7, false}};
    for (const Case& c : cases) {
        int writes = 0;
        int lineId = c.firstLineId;
        auto stored = saveWithDocumentNumber(
            db(), "bill:H", {"bill", "bill_no"}, [&] { return std::optional<std::string>(c.number); },
            [&](const std::string& number) {
                ++writes;
                // The lines first here, so that a failed attempt leaves rows the next must not keep.
                if (db().execute("insert into line (id, bill_no) values (:i, :n)",
                                 {Value(lineId), Value(number)}) != 0)
                    return false;
                return db().execute("insert into bill (bill_no, amount) values (:n, 3)", {Value(number)}) ==
                       0;
            });
        EXPECT_EQ(stored.has_value(), c.stored) << c.name;
        if (c.stored) {
            EXPECT_EQ(*stored, "H0002") << c.name;
            EXPECT_EQ(writes, 2) << c.name;
            ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
            long lines = 0;
            ASSERT_EQ(db().selectInto("select count(*) from line where id = 8", {}, {&lines}), 0);
            EXPECT_EQ(lines, 1) << c.name << ": the first attempt's line stayed";
            run("delete from bill where bill_no = 'H0002'");
            run("delete from line where id = 8");
            ASSERT_EQ(db().commit(), 0);
        } else {
            EXPECT_EQ(writes, 1) << c.name;
            EXPECT_EQ(db().SQLDBCode, 2627) << c.name;
            EXPECT_NE(db().commit(), 0) << c.name;
        }
    }
}

// A duplicate key injected at one write fails the save once, with nothing stored and the series where it
// was; the same save then stores the document under the number it would have had.
TEST_F(DocumentNumberTest, AnInjectedDuplicateFailsTheSaveAndLeavesTheSeries) {
    auto save = [&] {
        return saveWithDocumentNumber(
            db(), "bill:K", {"bill", "bill_no"},
            [&] { return nextInSeries(db(), "bill", "bill_no", "K", 3); },
            [&](const std::string& number) {
                return db().execute("insert into bill (bill_no, amount) values (:n, 1)", {Value(number)}) ==
                           0 &&
                       db().execute("update bill set amount = 2 where bill_no = :n", {Value(number)}) == 0;
            });
    };
    for (int at = 0; at < 2; ++at) {
        int write = 0;
        db().setWriteFault([&](std::string_view) { return write++ == at ? 2627L : 0L; });
        EXPECT_FALSE(save()) << "write " << at;
        EXPECT_EQ(db().SQLDBCode, 2627);
        EXPECT_EQ(write, at + 1) << "written again after the injected duplicate";
        db().rollback();
    }
    db().setWriteFault(nullptr);
    EXPECT_EQ(save(), "K001");
    ASSERT_EQ(db().commit(), 0);
}

TEST_F(DocumentNumberTest, TwoWorkstationsSavingAtOnceNeverTakeOneNumber) {
    Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    constexpr int kEach = 15;
    auto saveMany = [](Transaction& tx, int who, std::vector<std::string>& errors) {
        for (int i = 0; i < kEach; ++i) {
            auto stored = saveWithDocumentNumber(
                tx, "plain:P", {"plain", "bill_no"},
                [&] { return nextInSeries(tx, "plain", "bill_no", "P", 3); },
                [&](const std::string& number) {
                    // Widen the gap between reading the highest number and storing the next.
                    std::this_thread::sleep_for(std::chrono::milliseconds(3));
                    return tx.execute("insert into plain (bill_no, who) values (:n, :w)",
                                      {Value(number), Value(who)}) == 0;
                });
            if (!stored || tx.commit() != 0) {
                errors.push_back(tx.SQLErrText);
                tx.rollback();
            }
        }
    };
    std::vector<std::string> mine, theirs;
    std::thread t([&] { saveMany(other, 2, theirs); });
    saveMany(db(), 1, mine);
    t.join();
    EXPECT_TRUE(mine.empty()) << mine.front();
    EXPECT_TRUE(theirs.empty()) << theirs.front();
    std::set<std::string> numbers;
    long rows = 0;
    ASSERT_EQ(db().query("select bill_no from plain", {}, nullptr,
                         [&](const std::vector<Value>& row) {
                             ++rows;
                             numbers.insert(row[0].toString());
                             return true;
                         }),
              0);
    EXPECT_EQ(rows, 2 * kEach);
    EXPECT_EQ(numbers.size(), static_cast<size_t>(2 * kEach));
    other.disconnect();
}

}  // namespace
}  // namespace vt
