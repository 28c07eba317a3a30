// The plate change form: a new change renames the vehicle and writes the log in one transaction, the
// refusals in their order, a stored change corrected without touching the plates, and the finder.
#include "alterdesk_fixture.h"
#include "clerk_keys.h"
#include "w_cheliang_change_dengji.h"
#include "w_find_cheliang.h"

namespace {

// Adds nothing to the base fixture. The tests below never insert 湘A00001 or 湘A00002 into the
// register, so they depend on the fixture's set-up having put both there.
class PlateChange : public AlterdeskTest {};

TEST_F(PlateChange, ANewChangeRenamesTheVehicleWithItsHistory) {
    // Gives the old plate one row in each of two other tables, so the counts after the save can
    // show that the rename reaches beyond the register.
    for (const char* sql : {
             "insert into table_车主异动记录表 (车主异动编号, 车牌号) values ('00001', '湘A00001')",
             "insert into table_cheliangfeiyong_total (收费编号, 车牌号) values ('SF1', '湘A00001')",
         })
        ASSERT_EQ(db().execute(sql), 0) << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    auto* w = open<w_cheliang_change_dengji>("w_cheliang_change_dengji");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->st_3->text(), "车辆牌照变更登记");
    EXPECT_EQ(w->dw_1->getItem(1, "牌照变更编号").toString(), "00001");
    EXPECT_EQ(w->dw_1->getColumnName(), "牌照变更编号");
    // Typed before the finder opens on purpose: the later check on 新车牌号 can then show that picking
    // an old plate leaves this entry alone.
    type(w->dw_1, "新车牌号", "湘A88888");
    type(w->dw_1, "变更原因", "换号");
    vt::test::clickButton(w->pb_1);
    vt::test::drain();
    auto* finder = vt::openInstance<w_find_cheliang>("w_find_cheliang");
    ASSERT_NE(finder, nullptr);
    vt::test::clickButton(finder->cb_2);  // 湘A00001
    vt::test::drain();
    EXPECT_EQ(w->dw_1->getItem(1, "原车牌号").toString(), "湘A00001");
    EXPECT_EQ(w->dw_1->getItem(1, "新车牌号").toString(), "湘A88888")
        << "the finder writes the old plate only";
    screenshot(*w);
    EXPECT_EQ(clickAnswered(w->cb_3).text, "数据保存成功！");
    // A successful save readies the form for another change, with the proposed number moved on
    // from 00001 to 00002.
    EXPECT_EQ(w->dw_1->getItem(1, "牌照变更编号").toString(), "00002");

    // Matching on 登记编号 as well shows that the existing register row DJ001 was updated, not that a
    // second row was added under the new plate.
    EXPECT_EQ(count("table_车辆登记表", "车牌号码 = '湘A88888' and 登记编号 = 'DJ001'"), 1);
    EXPECT_EQ(count("table_车主异动记录表", "车牌号 = '湘A88888'"), 1);
    EXPECT_EQ(count("table_cheliangfeiyong_total", "车牌号 = '湘A88888'"), 1);
    // This test never types 操作员, so the name in the log row has to be one the form was already
    // holding.
    EXPECT_EQ(count("table_车牌变更记录表",
                    "牌照变更编号 = '00001' and 原车牌号 = '湘A00001' and 新车牌号 = '湘A88888' and 操作员 = "
                    "'操作员甲'"),
              1);
}

TEST_F(PlateChange, RefusalsComeInTheirOrder) {
    struct Case {
        const char* name;
        const char* operatorName;
        const char* oldPlate;
        const char* number;
        const char* newPlate;
        const char* message;
    };
    // Each case retypes all four fields because the window stays open throughout. The unregistered
    // plate also leaves the number and new plate empty, yet expects the old-plate message, which
    // fixes the register lookup ahead of those two checks. A new plate equal to the vehicle's own,
    // 湘A00001 to 湘A00001, is refused with the same message as a plate held by 湘A00002.
    const Case cases[] = {
        {"no operator", "", "湘A00001", "00001", "湘A88888", "操作员不能为空，请填写<操作员>再登记!....."},
        {"no old plate", "员", "", "00001", "湘A88888", "原车牌号不能为空，请填写<原车牌号>再登记!....."},
        {"an unregistered old plate", "员", "湘Z99999", "", "",
         "你输入的原车牌号错误，请确定该车已经在挂靠登记中登记!....."},
        {"no number", "员", "湘A00001", " ", "湘A88888",
         "牌照变更编号不能为空，请填写<牌照变更编号>再登记!....."},
        {"no new plate", "员", "湘A00001", "00001", "", "新车牌号不能为空，请填写<新车牌号>再登记!....."},
        {"a stored number", "员", "湘A00001", "00031", "湘A88888",
         "<牌照变更编号>数据重复，请重新输入!....."},
        {"the same plate", "员", "湘A00001", "00001", "湘A00001",
         "你输入的车牌号在挂靠登记中意见有车使用，请确定输入正确的车牌号!....."},
        {"another vehicle's plate", "员", "湘A00001", "00001", "湘A00002",
         "你输入的车牌号在挂靠登记中意见有车使用，请确定输入正确的车牌号!....."},
    };
    // Makes 00031 a taken number for the duplicate case.
    ASSERT_EQ(db().execute("insert into table_车牌变更记录表 (牌照变更编号) values ('00031')"), 0);
    ASSERT_EQ(db().commit(), 0);
    auto* w = open<w_cheliang_change_dengji>("w_cheliang_change_dengji");
    ASSERT_NE(w, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type(w->dw_1, "操作员", c.operatorName);
        type(w->dw_1, "原车牌号", c.oldPlate);
        type(w->dw_1, "牌照变更编号", c.number);
        type(w->dw_1, "新车牌号", c.newPlate);
        const auto box = clickAnswered(w->cb_3);
        EXPECT_EQ(box.title, "提示");
        EXPECT_EQ(box.text, c.message);
    }
    EXPECT_EQ(count("table_车辆登记表", "车牌号码 = '湘A00001'"), 1);
    // The condition matches every row, so the single one is the 00031 inserted above and no
    // refused save wrote to the log.
    EXPECT_EQ(count("table_车牌变更记录表", "1 = 1"), 1);
}

TEST_F(PlateChange, AStoredChangeIsCorrectedWithoutTouchingThePlates) {
    // Puts the register in the state the stored change left behind, with the vehicle already under
    // its new plate.
    ASSERT_EQ(db().execute("update table_车辆登记表 set 车牌号码 = '湘A88888' where 车牌号码 = '湘A00001'"),
              0);
    ASSERT_EQ(
        db().execute("insert into table_车牌变更记录表 (牌照变更编号, 原车牌号, 新车牌号, 操作员, 变更原因) "
                     "values ('00001', '湘A00001', '湘A88888', '员', '换号')"),
        0);
    ASSERT_EQ(db().commit(), 0);
    // Passing the number of a stored change opens the form on that record, under the correction
    // heading.
    auto* w = open<w_cheliang_change_dengji>("w_cheliang_change_dengji", "00001");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->st_3->text(), "车辆牌照变更修改");
    // The key and the plates take no typing on a stored change; the time does.
    type(w->dw_1, "新车牌号", "湘A77777");
    type(w->dw_1, "牌照变更编号", "00099");
    EXPECT_EQ(w->dw_1->getItem(1, "新车牌号").toString(), "湘A88888");
    EXPECT_EQ(w->dw_1->getItem(1, "牌照变更编号").toString(), "00001");
    EXPECT_EQ(w->dw_1->describe("变更时间.edit.displayonly"), "no");
    type(w->dw_1, "变更原因", "丢失补办");
    // Not even a hand-over reaches the plates of a stored change.
    w->dw_1->setItem(1, "原车牌号", vt::Value("湘A00002"));
    EXPECT_EQ(clickAnswered(w->cb_3).text, "数据保存成功！");
    // The buffer held 湘A00002 as the old plate when saved, but the row must still say 湘A00001; the
    // reason is the one edit that gets through.
    EXPECT_EQ(count("table_车牌变更记录表",
                    "牌照变更编号 = '00001' and 原车牌号 = '湘A00001' and 新车牌号 = '湘A88888' and 变更原因 "
                    "= '丢失补办'"),
              1);
    EXPECT_EQ(count("table_车辆登记表", "车牌号码 = '湘A88888'"), 1);
    // The vehicle whose plate was handed over keeps it, so the save did not rename from the
    // altered buffer value either.
    EXPECT_EQ(count("table_车辆登记表", "车牌号码 = '湘A00002'"), 1);
    // The next save adds a record: the heading and the fields say so.
    EXPECT_EQ(w->st_3->text(), "车辆牌照变更登记");
    EXPECT_EQ(w->dw_1->describe("变更时间.edit.displayonly"), "yes");
    screenshot(*w);
}

}  // namespace
