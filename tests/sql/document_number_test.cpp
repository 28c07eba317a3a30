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
        db(), "bill:F", [] { return std::optional<std::string>("F0001"); },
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
        db(), "bill:G", [&] { return nextInSeries(db(), "bill", "bill_no", "G", 4); },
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

TEST_F(DocumentNumberTest, TwoWorkstationsSavingAtOnceNeverTakeOneNumber) {
    Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    constexpr int kEach = 15;
    auto saveMany = [](Transaction& tx, int who, std::vector<std::string>& errors) {
        for (int i = 0; i < kEach; ++i) {
            auto stored = saveWithDocumentNumber(
                tx, "plain:P", [&] { return nextInSeries(tx, "plain", "bill_no", "P", 3); },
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
