// The next key of a self-numbered table: one above the highest stored (among the rows that share the
// numbering, where others number apart), 1 while none above 0 is stored, and nothing when the read fails.
#include <gtest/gtest.h>

#include <tuple>

#include "next_key.h"
#include "schema/schema.h"
#include "testkit.h"

namespace {

// Tests store chosen keys and compare the payload that next_key() answers. store() takes the id as
// given, so gaps, disorder and values below 1 can be set up. Nothing is committed: the reads run
// on the connection that wrote the rows and see them anyway.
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
    // 5 is stored after 9 on purpose. With -4, 0, 3, 9 and 5 in the table, both the last key and
    // the row count would lead to 6, and only the highest gives 10.
    store(5);
    EXPECT_EQ(next_key(db(), "cheliang_jidujian", "id").payload, 10)
        << "the highest, not the last or the count";
}

TEST_F(NextKey, NumbersAmongTheRowsThatShareTheNumbering) {
    const char* borrowings = "qiankuanleixing = 2";
    EXPECT_EQ(next_key(db(), "qiankuanmingxi", "id2", borrowings).payload, 1) << "none of them stored";
    // Kind 2 holds 6 and 4, so its next number is 7. Kind 1 holds 40 and 90, which count only when
    // no condition is passed: 90 + 1 = 91.
    for (auto [id, kind, id2] : {std::tuple{1, 1, 40}, {2, 2, 6}, {3, 2, 4}, {4, 1, 90}})
        ASSERT_EQ(db().execute("insert into qiankuanmingxi (id, qiankuanleixing, id2) values (:i, :k, :n)",
                               {vt::Value(id), vt::Value(kind), vt::Value(id2)}),
                  0)
            << db().SQLErrText;
    EXPECT_EQ(next_key(db(), "qiankuanmingxi", "id2", borrowings).payload, 7) << "the others' numbers apart";
    EXPECT_EQ(next_key_number(db(), "qiankuanmingxi", "id2", borrowings), "7");
    EXPECT_EQ(next_key(db(), "qiankuanmingxi", "id2").payload, 91) << "the whole table";
}

TEST_F(NextKey, AFailedReadGivesNoKey) {
    // A failed read must stay distinct from an empty table, which answers 1, so callers have to
    // look at the state before using the payload.
    EXPECT_EQ(next_key(db(), "no_such_table", "id").state, money_result::status::failed);
    EXPECT_EQ(db().SQLCode, -1);
}

}  // namespace
