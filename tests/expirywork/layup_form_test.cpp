// The lay-up form under the expiry title: a lay-up stored alone under the lay-up numbers, the vehicle's
// state untouched, a plate the register does not hold refused, and the lay-up finder delivering its plate
// to this form.
#include <gtest/gtest.h>

#include <string>

#include "clerk_keys.h"
#include "host_globals.h"
#include "program_window_fixture.h"
#include "register_alterdesk.h"
#include "register_chargebook.h"
#include "register_enrolbook.h"
#include "register_expirywork.h"
#include "schema/schema.h"
#include "w_car_feiyong_daoqi_chuli.h"
#include "w_find_baoting.h"

namespace {

// One registered vehicle in normal state and one lay-up row numbered 000123 are stored before a
// test runs. Four window groups are registered because the test goes from the form to the finder
// and back.
class LayupForm : public vt::test::ProgramWindowTest {
  protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        // A return inside the base SetUp leaves only that function, so a skipped or failed base
        // has to be noticed here, before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* sql :
             {"insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态) values "
              "('DJ001', '湘A00001', '张三', '正常经营')",
              "insert into table_车辆报停记录表 (报停编号) values ('000123')"})
            ASSERT_EQ(db().execute(sql), 0) << db().SQLErrText;
        // Committed, since count() rolls back before it reads and would otherwise drop these rows.
        ASSERT_EQ(db().commit(), 0);
        pinClocks(vt::DateTime(vt::ToDate("2013-01-21"), vt::ToTime("09:30:00")));
        vt::globals().set("gs_yhmc", vt::Value("张三"));
        register_chargebook();
        register_enrolbook();
        register_expirywork();
        register_alterdesk();
    }
    // The answer is queued before the click because the box must find it when it comes up. The
    // default for `where` is evaluated at the call, so a failure points to the calling test line.
    std::string saved(w_car_feiyong_daoqi_chuli* w,
                      std::source_location where = std::source_location::current()) {
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w->cb_3);
        vt::test::drain();
        return vt::test::lastShown(*dialogs_, where).text;
    }
    long count(const std::string& table, const std::string& where) {
        // Drops whatever is uncommitted on this connection, so a row the form left uncommitted
        // there is not counted.
        db().rollback();
        // Starts at -1 so that a select that stores nothing cannot pass for a count of zero.
        int64_t n = -1;
        db().selectInto("select count(*) from " + table + " where " + where, {}, {&n});
        db().rollback();
        return static_cast<long>(n);
    }
};

TEST_F(LayupForm, ALayUpIsStoredAloneUnderTheExpiryTitle) {
    vt::OpenWithParm("w_car_feiyong_daoqi_chuli", std::string());
    auto* w = vt::openInstance<w_car_feiyong_daoqi_chuli>("w_car_feiyong_daoqi_chuli");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), "保险到期处理");
    EXPECT_EQ(w->st_3->text(), "车辆报停登记");
    // One past the stored 000123, with the width of six digits kept.
    EXPECT_EQ(w->dw_1->getItem(1, "报停编号").toString(), "000124");
    vt::test::typeIntoCell(w->dw_1, 1, "车牌号", "湘B99999");
    EXPECT_EQ(saved(w), "你输入的车牌号错误，请确定该车已经在挂靠登记中登记!.....");

    vt::test::clickButton(w->pb_1);
    vt::test::drain();
    auto* finder = vt::openInstance<w_find_baoting>("w_find_baoting");
    ASSERT_NE(finder, nullptr);
    // Only the part after the province character is typed; the form must still receive the full
    // plate.
    vt::test::typeOver(finder->sle_1, "A00001");
    vt::test::clickButton(finder->cb_1);
    ASSERT_EQ(finder->dw_1->rowCount(), 1);
    vt::test::clickButton(finder->cb_2);
    vt::test::drain();
    EXPECT_EQ(w->dw_1->getItem(1, "车牌号").toString(), "湘A00001");

    // The operator starts empty and is asked for.
    EXPECT_TRUE(w->dw_1->getItem(1, "操作员").isNull());
    EXPECT_EQ(saved(w), "操作员不能为空，请填写<操作员>再登记!.....");
    vt::test::typeIntoCell(w->dw_1, 1, "操作员", "李四");
    vt::test::typeIntoCell(w->dw_1, 1, "报停原因", "停运检修");
    EXPECT_EQ(saved(w), "数据保存成功！");
    EXPECT_EQ(count("table_车辆报停记录表", "报停编号 = '000124' and 车牌号 = '湘A00001'"), 1);
    EXPECT_EQ(count("table_车辆登记表", "车牌号码 = '湘A00001' and 车辆状态 = '正常经营'"), 1);
}

}  // namespace
