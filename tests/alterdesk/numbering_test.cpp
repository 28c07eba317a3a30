// The number series of the change records: the highest stored whole number plus one, padded, growing past
// the width; values that are not whole numbers are passed over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record_number.h"
#include "schema/schema.h"
#include "testkit.h"

namespace {

// Runs a table of stored values through alterdesk_next_number on a freshly installed schema,
// checking both its zero return and the number it leaves in its last argument.
class RecordNumber : public vt::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it is
        // tested here before the schema is installed.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
    }
};

TEST_F(RecordNumber, NextFollowsTheHighestWholeNumber) {
    struct Case {
        const char* name;
        std::vector<const char*> stored;
        int width;
        const char* next;
    };
    // Width is a minimum: 99999 at width 5 gives 100000. " 00008 " with its blanks is passed over,
    // so 00003 leads to 00004, not 00009.
    const Case cases[] = {
        {"an empty series starts at one", {}, 5, "00001"},
        {"the highest as a number, not as text", {"00001", "00007", "12"}, 5, "00013"},
        {"grows past the width", {"99999"}, 5, "100000"},
        {"values that are no whole number are passed over", {"00003", "A-17", "4.5", " 00008 "}, 5, "00004"},
        {"only such values count as none", {"X1"}, 5, "00001"},
        {"the lay-up series has six digits", {"000041"}, 6, "000042"},
    };
    for (const Case& c : cases) {
        ASSERT_GE(db().execute("delete from table_车辆报停记录表"), 0);
        for (const char* number : c.stored)
            ASSERT_EQ(
                db().execute("insert into table_车辆报停记录表 (报停编号) values (:n)", {vt::Value(number)}),
                0)
                << c.name;
        std::string next;
        EXPECT_EQ(alterdesk_next_number(db(), "table_车辆报停记录表", "报停编号", c.width, next), 0)
            << c.name;
        EXPECT_EQ(next, c.next) << c.name;
        // Nothing is committed, so this undoes the case's delete and inserts alike.
        db().rollback();
    }
}

}  // namespace
