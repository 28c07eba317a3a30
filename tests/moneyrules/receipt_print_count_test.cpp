// The receipts' print counter: each print of a receipt in force counts once and is committed at once; a
// receipt voided meanwhile is not counted.
#include <gtest/gtest.h>

#include "receipt_print_count.h"
#include "schema/schema.h"
#include "testkit.h"

namespace {

// The tests raise bz_dayin through receipt_count_print() and read it back with printed(). SetUp
// commits three receipts, one unprinted, one printed twice and one void, so that a rollback in a
// test returns to these counts. printed() uses the same connection and sees a raise before it is
// committed, which is why the commit test rolls back before it reads.
class ReceiptPrintCount : public vt::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
        for (const auto& [number, printed, voided] : {std::tuple{1, 0, 0}, {2, 2, 0}, {3, 0, 1}})
            ASSERT_EQ(
                db().execute("insert into fapiaomingxi (fapiaohao, bz_dayin, bz_zuofei) values (:f, :d, :z)",
                             {vt::Value(number), vt::Value(printed), vt::Value(voided)}),
                0)
                << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    long printed(int64_t number) {
        long n = -1;
        EXPECT_EQ(db().selectInto("select bz_dayin from fapiaomingxi where fapiaohao = :f",
                                  {vt::Value(number)}, {&n}),
                  0);
        return n;
    }
};

TEST_F(ReceiptPrintCount, CountsEachPrintOfAReceiptInForce) {
    const struct {
        const char* name;
        int64_t number;
        long after;
    } cases[] = {
        {"never printed", 1, 1},
        {"printed twice before", 2, 3},
        {"void: not counted", 3, 0},
    };
    for (const auto& c : cases) {
        // The void receipt answers ok as well, so ok means that the statement ran, not that a
        // counter rose.
        EXPECT_TRUE(receipt_count_print(db(), c.number).ok()) << c.name;
        EXPECT_EQ(printed(c.number), c.after) << c.name;
    }
    EXPECT_TRUE(receipt_count_print(db(), 99).ok()) << "no such receipt is no failure";
}

TEST_F(ReceiptPrintCount, TheCallersCommitKeepsTheCountAndARollbackTakesItBack) {
    ASSERT_TRUE(receipt_count_print(db(), 1).ok());
    db().rollback();
    EXPECT_EQ(printed(1), 0) << "the rule leaves the commit to its caller";
    // money_commit() takes the rule's result and commits when it is done, so the rollback that
    // follows finds nothing to undo and the count stays 1.
    ASSERT_TRUE(money_commit(db(), receipt_count_print(db(), 1)).ok());
    db().rollback();
    EXPECT_EQ(printed(1), 1);
    // A refused result comes back with its state unchanged, so the caller still learns why nothing
    // was stored.
    EXPECT_EQ(money_commit(db(), money_result::refused("no")).state, money_result::status::refused);
    EXPECT_EQ(printed(1), 1) << "a result that is not done rolls back, and nothing was open";
}

TEST_F(ReceiptPrintCount, AFailedRaiseAnswersTheDatabaseError) {
    // Dropping the table makes the update itself fail, unlike an unknown receipt number, which is
    // ok. The error text must travel in the result.
    ASSERT_EQ(db().execute("drop table fapiaomingxi"), 0) << db().SQLErrText;
    const money_result r = receipt_count_print(db(), 1);
    ASSERT_EQ(r.state, money_result::status::failed);
    EXPECT_FALSE(r.error.empty());
}

}  // namespace
