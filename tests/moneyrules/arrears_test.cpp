// A vehicle's arrears move by id inside the caller's unit of work, keep their cents, never turn empty, and
// report a vehicle that is not there.
#include <gtest/gtest.h>

#include "arrears_change.h"
#include "schema/schema.h"
#include "testkit.h"

namespace {

// The tests apply arrears_change to vehicles stored in SetUp and read 欠费总数 back. SetUp commits the
// two vehicles so that a rollback in a test undoes only the movement, and fetches their ids
// because the rule addresses a vehicle by id, not by plate. arrearsOf() reads on the same
// connection and therefore sees movements not yet committed.
class Arrears : public vt::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
        for (const char* plate : {"湘A10001", "湘A10002"})
            ASSERT_EQ(db().execute("insert into table_车辆登记表 (车牌号码) values (:p)", {vt::Value(plate)}),
                      0)
                << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        ASSERT_EQ(
            db().selectInto("select id from table_车辆登记表 where 车牌号码 = '湘A10001'", {}, {&first}), 0);
        ASSERT_EQ(
            db().selectInto("select id from table_车辆登记表 where 车牌号码 = '湘A10002'", {}, {&second}), 0);
    }

    vt::Decimal arrearsOf(int32_t id) {
        // 0 is a real total, so the start value is one that no test expects.
        vt::Decimal total = -1;
        EXPECT_EQ(db().selectInto("select 欠费总数 from table_车辆登记表 where id = :id", {vt::Value(id)},
                                  {&total}),
                  0);
        return total;
    }

    int32_t first = 0;
    int32_t second = 0;
};

TEST_F(Arrears, MovesOneVehicleByItsIdAndKeepsTheCents) {
    struct Step {
        vt::Value amount;
        const char* total;
    };
    // The totals build on each other: 150 + 12.35 = 162.35, then 162.35 - 62.3 = 100.05. A null
    // decimal and a default Value() both succeed and leave 100.05 standing.
    for (const Step& s : {Step{vt::Value(vt::Dec("150")), "150"}, Step{vt::Value(vt::Dec("12.35")), "162.35"},
                          Step{vt::Value(vt::Dec("-62.3")), "100.05"},
                          Step{vt::Value::null(vt::Type::Decimal), "100.05"}, Step{vt::Value(), "100.05"}}) {
        EXPECT_TRUE(arrears_change(db(), first, s.amount).ok()) << db().SQLErrText;
        EXPECT_EQ(arrearsOf(first), vt::Dec(s.total));
    }
    EXPECT_EQ(db().commit(), 0);
    EXPECT_EQ(arrearsOf(first), vt::Dec("100.05"));
    // The other vehicle was stored without arrears and reads 0, not null, which also shows that
    // the movements stayed with the first id.
    EXPECT_EQ(arrearsOf(second), vt::Decimal(0));
}

TEST_F(Arrears, RollsBackWithTheCallersUnitOfWork) {
    EXPECT_TRUE(arrears_change(db(), second, vt::Value(vt::Dec("80.5"))).ok());
    // A later statement of the same save fails: the commit rolls the movement back with it.
    EXPECT_EQ(db().execute("insert into table_车辆登记表 (车牌号码) values ('湘A10001')"), -1);
    // The insert above repeats a plate from SetUp and fails. commit() then answers -1 and undoes
    // the movement that had itself succeeded.
    EXPECT_EQ(db().commit(), -1);
    EXPECT_EQ(arrearsOf(second), vt::Decimal(0));
}

TEST_F(Arrears, ReportsAVehicleThatIsNotThere) {
    // No vehicle has an id this far above the last one stored. The answer is the state changed,
    // not ok, and neither existing total moves.
    EXPECT_EQ(arrears_change(db(), second + 1000, vt::Value(vt::Dec("10"))).state,
              money_result::status::changed);
    EXPECT_EQ(arrearsOf(first), vt::Decimal(0));
    EXPECT_EQ(arrearsOf(second), vt::Decimal(0));
}

}  // namespace
