// The next key of a self-numbered table: one above the highest stored, 1 while none above 0 is stored, and
// nothing when the read fails.
#include <gtest/gtest.h>

#include "next_key.h"
#include "schema/schema.h"
#include "testkit.h"

namespace {

class NextKey : public vt::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
    }
    void store(long id) {
        ASSERT_EQ(db().execute("insert into cheliang_jidujian (id) values (:i)", {vt::Value(id)}), 0)
            << db().SQLErrText;
    }
};

TEST_F(NextKey, FollowsTheHighestStoredKey) {
    EXPECT_EQ(next_key(db(), "cheliang_jidujian", "id").payload, 1) << "an empty table";
    store(-4);
    store(0);
    EXPECT_EQ(next_key(db(), "cheliang_jidujian", "id").payload, 1) << "no key above 0";
    store(3);
    store(9);
    store(5);
    EXPECT_EQ(next_key(db(), "cheliang_jidujian", "id").payload, 10)
        << "the highest, not the last or the count";
}

TEST_F(NextKey, AFailedReadGivesNoKey) {
    EXPECT_EQ(next_key(db(), "no_such_table", "id").state, money_result::status::failed);
    EXPECT_EQ(db().SQLCode, -1);
}

}  // namespace
