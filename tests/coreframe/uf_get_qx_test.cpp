// The function-right check against tsqx, on both back-ends.
#include <gtest/gtest.h>

#include "schema/schema.h"
#include "testkit.h"
#include "uf_get_qx.h"
#include "window/registry.h"

namespace {

class FunctionRight : public vt::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
        for (const char* sql : {"insert into tsqx (yhbh, xm, qx) values ('clerk', '保存', '1')",
                                "insert into tsqx (yhbh, xm, qx) values ('clerk', '审核', '0')",
                                "insert into tsqx (yhbh, xm, qx) values ('clerk', '打印', '')",
                                "insert into tsqx (yhbh, xm, qx) values ('clerk', '导出', 'x')"})
            ASSERT_EQ(db().execute(sql), 0) << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        vt::globals().clear();
        vt::globals().declare("gs_userid", vt::Type::String);
    }
};

TEST_F(FunctionRight, OnlyAStoredOneGrants) {
    vt::globals().set("gs_userid", vt::Value("clerk"));
    struct Case {
        const char* uid;
        const char* xm;
        int expected;
    };
    for (const Case& c : {Case{"clerk", "保存", 1}, Case{"clerk", "审核", 0}, Case{"clerk", "打印", 0},
                          Case{"clerk", "导出", 0}, Case{"nobody", "保存", 0}, Case{"clerk", "删除", 0}})
        EXPECT_EQ(uf_get_qx(c.uid, c.xm), c.expected) << c.uid << " " << c.xm;
}

TEST_F(FunctionRight, AdminLoggedInHoldsEveryRightForAnyOperator) {
    vt::globals().set("gs_userid", vt::Value("admin"));
    EXPECT_EQ(uf_get_qx("nobody", "保存"), 1);
    EXPECT_EQ(uf_get_qx("clerk", "审核"), 1);
    EXPECT_EQ(uf_get_qx("clerk", "not a function"), 1);
}

TEST_F(FunctionRight, NullOperatorLooksTheRightUp) {
    vt::globals().set("gs_userid", vt::Value::null(vt::Type::String));
    EXPECT_EQ(uf_get_qx("clerk", "保存"), 1);
    EXPECT_EQ(uf_get_qx("admin", "保存"), 0) << "admin without rows, not logged in";
}

}  // namespace
