// The cancellation and lay-up forms: the checks in their order, a new record marking the vehicle in the
// register together with the record, a correction rewriting the record alone, and their finders; and
// what every change form proposes after a stored correction.
#include <vector>

#include "alterdesk_fixture.h"
#include "clerk_keys.h"
#include "w_car_baoting_dengji.h"
#include "w_cheliang_change_dengji.h"
#include "w_chezhu_change_dengji.h"
#include "w_find_baoting.h"
#include "w_find_guakao.h"
#include "w_guakao_change_dengji.h"

namespace {

// Opens a change form, fills dw_1 by typing or by picking a vehicle in a finder, saves with cb_3
// through clickAnswered, and counts committed rows in the record table and in the vehicle
// register. An empty parameter opens a form for a new record with a proposed number; a stored
// number opens that record for correction. The vehicles seeded by the base fixture carry the
// cases: 湘A00001 is in operation, 湘A00002 cancelled and 湘A00003 laid up. pick works on a finder
// that is already open, so pb_1 of the form is clicked first.
class CancellationLayup : public AlterdeskTest {
  protected:
    // Picks `plate` in the open finder `finderClass` and confirms it.
    template <class F>
    void pick(const char* finderClass, const char* plate) {
        auto* finder = vt::openInstance<F>(finderClass);
        ASSERT_NE(finder, nullptr) << finderClass;
        vt::test::typeOver(finder->sle_1, plate);
        vt::test::clickButton(finder->cb_1);
        // The plate is given without its first character, "A00001" for 湘A00001, so the finder
        // matches on a part. Exactly one row has to remain, or cb_2 could confirm another vehicle.
        ASSERT_EQ(finder->dw_1->rowCount(), 1) << plate;
        vt::test::clickButton(finder->cb_2);
        vt::test::drain();
    }
};

// The register keeps the state twice, as the text in 车辆状态 and as the flag in 状态. A cancellation
// has to set both, and the record has to be stored with them.
TEST_F(CancellationLayup, ANewCancellationMarksTheVehicleInBothStatusColumns) {
    auto* w = open<w_guakao_change_dengji>("w_guakao_change_dengji");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->st_3->text(), "车辆挂靠注销登记");
    // The record table is empty, so the series starts at 1, padded to five digits.
    EXPECT_EQ(w->dw_1->getItem(1, "挂靠注销编号").toString(), "00001");
    EXPECT_EQ(w->dw_1->getItem(1, "注销时间").toDateTime(), kNow());
    vt::test::clickButton(w->pb_1);
    vt::test::drain();
    pick<w_find_guakao>("w_find_guakao", "A00001");
    EXPECT_EQ(w->dw_1->getItem(1, "车牌号").toString(), "湘A00001");
    type(w->dw_1, "注销原因", "转出");
    screenshot(*w);
    EXPECT_EQ(clickAnswered(w->cb_3).text, "数据保存成功！");
    // After the save the form stands ready for another new record, with the number after the one
    // just stored.
    EXPECT_EQ(w->dw_1->getItem(1, "挂靠注销编号").toString(), "00002");
    EXPECT_EQ(count("table_车辆登记表", "车牌号码 = '湘A00001' and 车辆状态 = '已注销' and 状态 = '0'"), 1);
    EXPECT_EQ(
        count("table_挂靠注销记录表", "挂靠注销编号 = '00001' and 车牌号 = '湘A00001' and 注销原因 = '转出'"),
        1);

    // A correction rewrites the record and leaves the register as it stands.
    ASSERT_EQ(db().execute("update table_车辆登记表 set 状态 = '1' where 车牌号码 = '湘A00001'"), 0);
    ASSERT_EQ(db().commit(), 0);
    // The form is closed first, so that opening it with "00001" starts from the stored record and
    // not from the new one it now proposes.
    vt::test::closeDiscarding(w);
    vt::test::drain();
    w = open<w_guakao_change_dengji>("w_guakao_change_dengji", "00001");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->st_3->text(), "车辆挂靠注销修改");
    type(w->dw_1, "挂靠注销编号", "00077");
    EXPECT_EQ(w->dw_1->getItem(1, "挂靠注销编号").toString(), "00001") << "the key of a stored record stays";
    type(w->dw_1, "备注", "补记");
    EXPECT_EQ(clickAnswered(w->cb_3).text, "数据保存成功！");
    EXPECT_EQ(count("table_挂靠注销记录表", "挂靠注销编号 = '00001' and 备注 = '补记'"), 1);
    // The flag was set to '1' by hand above. A correction that marked the vehicle again would have
    // turned it back to '0'.
    EXPECT_EQ(count("table_车辆登记表", "车牌号码 = '湘A00001' and 状态 = '1'"), 1);
}

// A stored cancellation or lay-up keeps its vehicle: opened on it, the plate takes no input and the
// finder is not offered; what the record says stays editable.
TEST_F(CancellationLayup, AStoredRecordKeepsItsVehicle) {
    for (const char* sql :
         {"insert into table_挂靠注销记录表 (挂靠注销编号, 车牌号) values ('00001', '湘A00001')",
          "insert into table_车辆报停记录表 (报停编号, 车牌号) values ('000001', '湘A00001')"})
        ASSERT_EQ(db().execute(sql), 0) << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    // Both forms are held as change_form, so one loop can check the same rules on each.
    std::vector<change_form*> forms;
    auto* cancel = open<w_guakao_change_dengji>("w_guakao_change_dengji", "00001");
    ASSERT_NE(cancel, nullptr);
    forms.push_back(cancel);
    auto* layup = open<w_car_baoting_dengji>("w_car_baoting_dengji", "000001");
    ASSERT_NE(layup, nullptr);
    forms.push_back(layup);
    for (change_form* w : forms) {
        SCOPED_TRACE(w->className());
        ASSERT_EQ(w->dw_1->getItem(1, "车牌号").toString(), "湘A00001");
        // keys goes through the cell's editor and types only when that editor is visible, so a
        // locked column simply leaves the value as it is.
        keys(w->dw_1, "车牌号", "B20000");
        EXPECT_EQ(w->dw_1->getItem(1, "车牌号").toString(), "湘A00001");
        EXPECT_FALSE(w->pb_1->enabled());
        // The remark is the counter-check: the plate is locked, but the record as a whole is not.
        type(w->dw_1, "备注", "补记");
        EXPECT_EQ(w->dw_1->getItem(1, "备注").toString(), "补记");
    }
}

TEST_F(CancellationLayup, TheChecksOfBothFormsRunInTheirOrder) {
    struct Case {
        const char* name;
        const char* column;
        const char* value;  // null: set to null
        const char* cancellation;
        const char* layup;
    };
    // One broken field per case, with the text each form must answer. "number" and "time" are
    // placeholders for columns that are named differently in the two forms. The blanks count as an
    // empty number, so the value is trimmed before it is checked.
    const Case cases[] = {
        {"no plate", "车牌号", "", "车牌号不能为空，请填写<车牌号>再登记!.....",
         "车牌号不能为空，请填写<车牌号>再登记!....."},
        {"an unregistered plate", "车牌号", "湘Z99999",
         "你输入的车牌号错误，请确定该车已经在挂靠登记中登记!.....",
         "你输入的车牌号错误，请确定该车已经在挂靠登记中登记!....."},
        {"a number of blanks", "number", "  ", "挂靠注销编号不能为空，请填写<挂靠注销编号>再登记!.....",
         "挂靠报停编号不能为空，请填写<挂靠报停编号>再登记!....."},
        {"no operator", "操作员", "", "操作员不能为空，请填写<操作员>再登记!.....",
         "操作员不能为空，请填写<操作员>再登记!....."},
        {"no time", "time", nullptr, "注销时间不能为空，请填写<注销时间>再登记!.....",
         "报停时间不能为空，请填写<报停时间>再登记!....."},
        {"a stored number", "number", "00005", "<挂靠注销编号>数据重复，请重新输入!.....",
         "<报停编号>数据重复，请重新输入!....."},
    };
    // The same five-digit number goes into both tables, so the last case finds a duplicate
    // whichever form is saving.
    for (const char* sql : {"insert into table_挂靠注销记录表 (挂靠注销编号) values ('00005')",
                            "insert into table_车辆报停记录表 (报停编号) values ('00005')"})
        ASSERT_EQ(db().execute(sql), 0);
    ASSERT_EQ(db().commit(), 0);
    auto* cancel = open<w_guakao_change_dengji>("w_guakao_change_dengji");
    auto* layup = open<w_car_baoting_dengji>("w_car_baoting_dengji");
    ASSERT_TRUE(cancel && layup);
    // The next number is counted from the value and not from its length: the stored '00005' gives
    // 6, padded to the six digits of this series.
    EXPECT_EQ(layup->dw_1->getItem(1, "报停编号").toString(), "000006") << "six digits";
    struct Form {
        change_form* w;
        const char* number;
        const char* time;
    };
    for (const Form& f : {Form{cancel, "挂靠注销编号", "注销时间"}, Form{layup, "报停编号", "报停时间"}}) {
        // A registered plate goes in first; otherwise the plate check would answer in the cases
        // meant for the later fields.
        type(f.w->dw_1, "车牌号", "湘A00001");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(f.w->className()) + ": " + c.name);
            const std::string column = std::string(c.column) == "number" ? f.number
                                       : std::string(c.column) == "time" ? f.time
                                                                         : c.column;
            // The value is kept before it is spoilt, so that each case breaks one field of an
            // otherwise complete form.
            const vt::Value kept = f.w->dw_1->getItem(1, column);
            type(f.w->dw_1, column.c_str(), c.value ? c.value : "");
            const auto box = clickAnswered(f.w->cb_3);
            EXPECT_EQ(box.title, "提示");
            EXPECT_EQ(box.text, f.w == cancel ? c.cancellation : c.layup);
            vt::test::setValueDirectly(f.w->dw_1, 1, column,
                                       kept);  // the next case starts from the form as it was
        }
    }
    // None of the refused saves may have marked the vehicle.
    EXPECT_EQ(count("table_车辆登记表", "车牌号码 = '湘A00001' and 车辆状态 = '正常经营'"), 1);
}

TEST_F(CancellationLayup, ALayUpMarksTheVehicleAndItsFinderLeavesLaidUpVehiclesOut) {
    auto* w = open<w_car_baoting_dengji>("w_car_baoting_dengji");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->st_3->text(), "车辆报停登记");
    EXPECT_EQ(w->dw_1->getItem(1, "报停编号").toString(), "000001");
    vt::test::clickButton(w->pb_1);
    vt::test::drain();
    auto* finder = vt::openInstance<w_find_baoting>("w_find_baoting");
    ASSERT_NE(finder, nullptr);
    // find gives 0 when no row matches.
    EXPECT_EQ(finder->dw_1->find("车牌号码 = '湘A00003'", 1, finder->dw_1->rowCount()), 0)
        << "a laid-up vehicle is not offered";
    // The cancelled vehicle is offered, but a lay-up refuses it and writes nothing.
    pick<w_find_baoting>("w_find_baoting", "A00002");
    EXPECT_EQ(w->dw_1->getItem(1, "车牌号").toString(), "湘A00002");
    auto box = clickAnswered(w->cb_3);
    EXPECT_EQ(box.title, "提示");
    EXPECT_EQ(box.text, "该车已经注销，不能报停，请确定该车已经在挂靠登记中正常经营!.....");
    EXPECT_EQ(count("table_车辆登记表", "车牌号码 = '湘A00002' and 车辆状态 = '已注销' and 状态 = '0'"), 1);
    // "1 = 1" matches every row, so this counts the whole table.
    EXPECT_EQ(count("table_车辆报停记录表", "1 = 1"), 0);

    // The finder is opened a second time from the same form, and the new choice replaces the
    // refused plate.
    vt::test::clickButton(w->pb_1);
    vt::test::drain();
    pick<w_find_baoting>("w_find_baoting", "A00001");
    EXPECT_EQ(w->dw_1->getItem(1, "车牌号").toString(), "湘A00001");
    // The time is a plain field: a date and a time of day are typed and kept.
    type(w->dw_1, "报停时间", "2026-12-18 14:35:20");
    EXPECT_EQ(w->dw_1->getItem(1, "报停时间").toDateTime(),
              vt::DateTime(vt::ToDate("2026-12-18"), vt::ToTime("14:35:20")));
    screenshot(*w);
    EXPECT_EQ(clickAnswered(w->cb_3).text, "数据保存成功！");
    // Unlike a cancellation, a lay-up leaves the flag 状态 at '1' and changes the text alone.
    EXPECT_EQ(count("table_车辆登记表", "车牌号码 = '湘A00001' and 车辆状态 = '已报停' and 状态 = '1'"), 1);
    // The refused attempt used up no number: the first record stored is still 000001.
    EXPECT_EQ(count("table_车辆报停记录表", "报停编号 = '000001' and 车牌号 = '湘A00001'"), 1);
    EXPECT_EQ(w->dw_1->getItem(1, "报停编号").toString(), "000002");
}

TEST_F(CancellationLayup, AFailedRecordWriteUndoesTheStatus) {
    // A number stored with a trailing blank passes the trimmed check and is refused by the key.
    ASSERT_EQ(db().execute("insert into table_挂靠注销记录表 (挂靠注销编号) values ('00009 ')"), 0);
    ASSERT_EQ(db().commit(), 0);
    auto* w = open<w_guakao_change_dengji>("w_guakao_change_dengji");
    ASSERT_NE(w, nullptr);
    type(w->dw_1, "车牌号", "湘A00001");
    type(w->dw_1, "挂靠注销编号", "00009 ");
    // Taken before the click, so the difference below counts the boxes of this save alone.
    const size_t before = dialogs_->shown().size();
    const std::string text = clickAnswered(w->cb_3).text;
    // rfind with position 0 tests for a beginning: the text has to start with these lines, and
    // what follows them is left open.
    EXPECT_EQ(text.rfind("数据保存失败！\n数据重复!", 0), 0u) << text;
    EXPECT_EQ(dialogs_->shown().size() - before, 1u) << "one box for one failure";
    // The mark in the register must be undone along with the refused record, so both columns read
    // as they did before.
    EXPECT_EQ(count("table_车辆登记表", "车牌号码 = '湘A00001' and 车辆状态 = '正常经营' and 状态 = '1'"), 1);
}

TEST_F(CancellationLayup, TheLayUpFinderWritesIntoTheFormThatIsOpen) {
    auto* w = open<w_car_baoting_dengji>("w_car_baoting_dengji");
    ASSERT_NE(w, nullptr);
    vt::test::clickButton(w->pb_1);
    vt::test::drain();
    auto* finder = vt::openInstance<w_find_baoting>("w_find_baoting");
    ASSERT_NE(finder, nullptr);
    // The reference turns false once the window is gone, which the raw pointer could not tell
    // after the click.
    vt::Ref<vt::Window> finderAlive(finder);
    // The form closes while its finder is still open, so the finder is left without a target.
    vt::test::closeDiscarding(w);
    vt::test::drain();
    // The form is gone: OK writes nowhere and the finder closes.
    vt::test::clickButton(finder->cb_2);
    vt::test::drain();
    EXPECT_FALSE(finderAlive);
}

// After a correction is stored every change form adds the next record, and starts it as an add does: the
// next number of its series, the operator and the server's time, so that the clerk types only the record.
TEST_F(CancellationLayup, AfterACorrectionEveryChangeFormProposesTheNextRecord) {
    // The stored operator is '员' and the stored times lie in January, so a new record that carried
    // them over would differ from the 操作员甲 and the pinned clock expected below.
    for (const char* sql : {
             "insert into table_车主异动记录表 (车主异动编号, 车牌号, 原车主, 新车主, 操作员, 固定电话, "
             "所在区域, "
             "新车主住址, 手机号码, 身份证号) values ('00007', '湘A00001', '张三', '赵六', '员', '0731-9', "
             "'新区', '新地址', '13900000009', 'ID009')",
             "insert into table_车牌变更记录表 (牌照变更编号, 原车牌号, 新车牌号, 操作员) values ('00007', "
             "'湘A00009', '湘A00001', '员')",
             "insert into table_挂靠注销记录表 (挂靠注销编号, 车牌号, 操作员, 注销时间) values ('00007', "
             "'湘A00001', '员', '2026-01-02 08:00:00')",
             "insert into table_车辆报停记录表 (报停编号, 车牌号, 操作员, 报停时间) values ('000007', "
             "'湘A00001', '员', '2026-01-02 08:00:00')",
         })
        ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    struct Case {
        const char* form;
        const char* stored;
        const char* number;
        const char* time;
        const char* next;
        const char* heading;
    };
    // Three of the series have five digits and the lay-ups six, so 00007 leads to 00008 but 000007
    // to 000008.
    const Case cases[] = {
        {"w_chezhu_change_dengji", "00007", "车主异动编号", "变更时间", "00008", "车主异动登记"},
        {"w_cheliang_change_dengji", "00007", "牌照变更编号", "变更时间", "00008", "车辆牌照变更登记"},
        {"w_guakao_change_dengji", "00007", "挂靠注销编号", "注销时间", "00008", "车辆挂靠注销登记"},
        {"w_car_baoting_dengji", "000007", "报停编号", "报停时间", "000008", "车辆报停登记"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        auto* w = open<change_form>(c.form, c.stored);
        ASSERT_NE(w, nullptr);
        type(w->dw_1, "备注", "补记");
        EXPECT_EQ(clickAnswered(w->cb_3).text, "数据保存成功！");
        // The form was opened for a correction; the heading of an add shows that it has changed
        // over.
        EXPECT_EQ(w->st_3->text(), c.heading);
        EXPECT_EQ(w->dw_1->getItem(1, c.number).toString(), c.next);
        EXPECT_EQ(w->dw_1->getItem(1, "操作员").toString(), "操作员甲");
        EXPECT_EQ(w->dw_1->getItem(1, c.time).toDateTime(), kNow());
        // The number, the operator and the time were filled in by the form and not typed, so the
        // close below has nothing to ask about.
        EXPECT_FALSE(w->dw_1->holdsUserInput()) << "what the form proposes is nothing to ask about";
        vt::Close(w);
        vt::test::drain();
        EXPECT_FALSE(vt::isOpen(c.form));
    }
}

}  // namespace
