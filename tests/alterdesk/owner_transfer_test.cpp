// The owner transfer form driven as a clerk drives it: the proposals of a new record, the checks in their
// order, the record and the vehicle's owner columns stored together or not at all, corrections of an old
// transfer that leave the later owner alone, the leave question, the sale agreement and the finder.
#include <chrono>
#include <memory>
#include <string>

#include "alterdesk_fixture.h"
#include "clerk_keys.h"
#include "held_meanwhile.h"
#include "w_chezhu_change_dengji.h"
#include "w_find_chezhu.h"

namespace {

class OwnerTransfer : public AlterdeskTest {
  protected:
    // Fills the new owner's fields and picks the vehicle 湘A00001 as the finder does.
    void fillTransfer(w_chezhu_change_dengji& w) {
        vt::test::clickButton(w.pb_1);
        vt::test::drain();
        auto* finder = vt::openInstance<w_find_chezhu>("w_find_chezhu");
        ASSERT_NE(finder, nullptr);
        vt::test::clickButton(finder->cb_2);  // the first vehicle of the list, 湘A00001
        vt::test::drain();
        type(w.dw_1, "新车主", "赵六");
        type(w.dw_1, "固定电话", "0731-9");
        type(w.dw_1, "所在区域", "新区");
        type(w.dw_1, "新车主住址", "新地址");
        type(w.dw_1, "手机号码", "13900000009");
        type(w.dw_1, "身份证号", "ID009");
        type(w.dw_1, "车辆价格", "30000");
    }
};

TEST_F(OwnerTransfer, ANewTransferIsProposedAndCarriedIntoTheRegister) {
    ASSERT_EQ(db().execute("insert into table_车主异动记录表 (车主异动编号) values ('00041')"), 0);
    ASSERT_EQ(db().commit(), 0);
    auto* w = open<w_chezhu_change_dengji>("w_chezhu_change_dengji");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->st_3->text(), "车主异动登记");
    EXPECT_FALSE(w->cb_2->visible());
    EXPECT_EQ(w->dw_1->getItem(1, "车主异动编号").toString(), "00042");
    EXPECT_EQ(w->dw_1->getItem(1, "操作员").toString(), "操作员甲");
    EXPECT_EQ(w->dw_1->getItem(1, "变更时间").toDateTime(), kNow());
    fillTransfer(*w);
    // The finder filled the previous owner from the register, the mobile number as his phone.
    EXPECT_EQ(w->dw_1->getItem(1, "车牌号").toString(), "湘A00001");
    EXPECT_EQ(w->dw_1->getItem(1, "原车主").toString(), "张三");
    EXPECT_EQ(w->dw_1->getItem(1, "原车主电话号码").toString(), "13800000001");
    EXPECT_EQ(w->dw_1->getItem(1, "新车主").toString(), "赵六");
    screenshot(*w);
    const auto box = clickAnswered(w->cb_3);
    EXPECT_EQ(box.title, "数据");
    EXPECT_EQ(box.text, "数据保存成功！");
    // Ready for the next transfer: a fresh number, the time and the operator.
    EXPECT_EQ(w->dw_1->getItem(1, "车主异动编号").toString(), "00043");
    EXPECT_EQ(w->dw_1->getItem(1, "操作员").toString(), "操作员甲");
    EXPECT_TRUE(w->dw_1->getItem(1, "车牌号").isNull());

    EXPECT_EQ(
        count("table_车主异动记录表",
              "车主异动编号 = '00042' and 车牌号 = '湘A00001' and 原车主 = '张三' and 新车主 = '赵六' and "
              "车辆价格 = 30000 and 操作员 = '操作员甲'"),
        1);
    EXPECT_EQ(
        count("table_车辆登记表",
              "车牌号码 = '湘A00001' and 车主姓名 = '赵六' and 所在区域 = '新区' and 联系电话 = '0731-9' and "
              "电话号码2 = '13900000009' and 身份证号 = 'ID009' and 车主地址 = '新地址'"),
        1);
}

TEST_F(OwnerTransfer, ChecksRunInTheirOrderAndStoreNothing) {
    struct Case {
        const char* name;
        const char* column;  // emptied (or, for the plate, replaced)
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {"no plate", "车牌号", "", "车牌号不能为空，请填写<车牌号>再登记!....."},
        {"unregistered plate", "车牌号", "湘Z99999",
         "你输入的车牌号错误，请确定该车已经在挂靠登记中登记!....."},
        {"a number of blanks", "车主异动编号", "   ",
         "车主异动编号不能为空，请填写<车主异动编号>再登记!....."},
        {"no previous owner", "原车主", "", "原车主不能为空，请填写<原车主>再登记!....."},
        {"no new owner", "新车主", "", "新车主不能为空，请填写<新车主>再登记!....."},
        {"no operator", "操作员", "", "录入员不能为空，请填写<录入员>再登记!....."},
        {"no fixed phone", "固定电话", "", "新固定电话不能为空，请填写<新固定电话>再登记!....."},
        {"no area", "所在区域", "", "新所在区域不能为空，请填写<新所在区域>再登记!....."},
        {"no address", "新车主住址", "", "新地址不能为空，请填写<新地址>再登记!....."},
        {"no mobile", "手机号码", "", "新手机号码不能为空，请填写<新手机号码>再登记!....."},
        {"no identity card", "身份证号", "", "新身份证号不能为空，请填写<新身份证号>再登记!....."},
        {"a stored number typed", "车主异动编号", "00007 ", "<车主异动编号>数据重复，请重新输入!....."},
    };
    ASSERT_EQ(db().execute("insert into table_车主异动记录表 (车主异动编号) values ('00007')"), 0);
    ASSERT_EQ(db().commit(), 0);
    auto* w = open<w_chezhu_change_dengji>("w_chezhu_change_dengji");
    ASSERT_NE(w, nullptr);
    fillTransfer(*w);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vt::Value kept = w->dw_1->getItem(1, c.column);
        w->dw_1->setItem(1, c.column, vt::Value(std::string(c.value)));
        const auto box = clickAnswered(w->cb_3);
        EXPECT_EQ(box.title, "提示");
        EXPECT_EQ(box.text, c.message);
        w->dw_1->setItem(1, c.column, kept);
    }
    EXPECT_EQ(count("table_车主异动记录表", "1 = 1"), 1);
    EXPECT_EQ(registerValue("湘A00001", "车主姓名"), "张三");
}

TEST_F(OwnerTransfer, AFailedRecordWriteLeavesTheRegisterAlone) {
    // A number stored with a trailing blank: the check compares trimmed numbers and passes, the key does not.
    ASSERT_EQ(db().execute("insert into table_车主异动记录表 (车主异动编号) values ('00009 ')"), 0);
    ASSERT_EQ(db().commit(), 0);
    auto* w = open<w_chezhu_change_dengji>("w_chezhu_change_dengji");
    ASSERT_NE(w, nullptr);
    fillTransfer(*w);
    type(w->dw_1, "车主异动编号", "00009 ");
    const size_t before = dialogs_->shown().size();
    const auto box = clickAnswered(w->cb_3);
    EXPECT_EQ(dialogs_->shown().size() - before, 1u) << "one box for one failure";
    EXPECT_EQ(box.text.rfind("数据保存失败！\n数据重复!", 0), 0u) << box.text;
    EXPECT_EQ(w->dw_1->getItem(1, "新车主").toString(), "赵六") << "what was typed stays";
    EXPECT_EQ(registerValue("湘A00001", "车主姓名"), "张三");
    EXPECT_EQ(registerValue("湘A00001", "电话号码2"), "13800000001");
}

// A register update the database refuses is a failed save, not a wrong plate: the form's failure text
// only, no success after it, nothing stored and what was typed kept for the retry.
TEST_F(OwnerTransfer, AFailedRegisterUpdateIsToldAsAFailure) {
    auto* w = open<w_chezhu_change_dengji>("w_chezhu_change_dengji");
    ASSERT_NE(w, nullptr);
    fillTransfer(*w);
    // The last owner column the save writes is gone from the register.
    ASSERT_EQ(db().execute("alter table table_车辆登记表 rename column 车主地址 to 车主地址_old"), 0)
        << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    // The form's message, with the database's reason beneath it.
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_3);
    vt::test::drain();
    EXPECT_EQ(dialogs_->pendingAnswers(), 0u);
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].text.rfind("数据保存失败！\n数据库语句错误!", 0), 0u)
        << dialogs_->shown()[0].text;
    EXPECT_EQ(w->dw_1->getItem(1, "新车主").toString(), "赵六");
    EXPECT_EQ(count("table_车主异动记录表", "1 = 1"), 0);
    EXPECT_EQ(registerValue("湘A00001", "车主姓名"), "张三");
}

// A duplicate key met once at the record's write or at the register's: the transfer fails with nothing
// stored, and the next save stores it once under the number shown.
TEST_F(OwnerTransfer, ADuplicateKeyAtAnyWriteStoresTheTransferOnceOrNotAtAll) {
    for (int at = 0; at < 2; ++at) {
        SCOPED_TRACE("duplicate at write " + std::to_string(at + 1));
        auto* w = open<w_chezhu_change_dengji>("w_chezhu_change_dengji");
        ASSERT_NE(w, nullptr);
        fillTransfer(*w);
        int write = 0;
        db().setWriteFault([&](std::string_view) { return write++ == at ? 2627L : 0L; });
        const size_t before = dialogs_->shown().size();
        // One box: the form's message with the reason beneath it.
        const std::string text = clickAnswered(w->cb_3).text;
        EXPECT_EQ(text.rfind("数据保存失败！\n数据重复!", 0), 0u) << text;
        EXPECT_EQ(dialogs_->shown().size() - before, 1u);
        db().setWriteFault(nullptr);
        EXPECT_EQ(count("table_车主异动记录表", "1 = 1"), 0);
        EXPECT_EQ(count("table_车辆登记表", "车主姓名 = '赵六'"), 0);
        EXPECT_EQ(clickAnswered(w->cb_3).text, "数据保存成功！");
        EXPECT_EQ(count("table_车主异动记录表", "车主异动编号 = '00001' and 新车主 = '赵六'"), 1);
        EXPECT_EQ(count("table_车主异动记录表", "1 = 1"), 1);
        EXPECT_EQ(count("table_车辆登记表", "车主姓名 = '赵六'"), 1);
        vt::Close(w);
        vt::test::drain();
        ASSERT_EQ(db().execute("delete from table_车主异动记录表"), 0);
        ASSERT_EQ(db().execute("update table_车辆登记表 set 车主姓名 = '张三' where 车牌号码 = '湘A00001'"),
                  0);
        ASSERT_EQ(db().commit(), 0);
    }
}

TEST_F(OwnerTransfer, ANumberTakenMeanwhileGivesWayToTheNext) {
    auto* w = open<w_chezhu_change_dengji>("w_chezhu_change_dengji");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_1->getItem(1, "车主异动编号").toString(), "00001");
    // Another workstation stores 00001 first.
    ASSERT_EQ(
        db().execute("insert into table_车主异动记录表 (车主异动编号, 车牌号) values ('00001', '湘A00002')"),
        0);
    ASSERT_EQ(db().commit(), 0);
    fillTransfer(*w);
    EXPECT_EQ(clickAnswered(w->cb_3).text, "数据保存成功！");
    EXPECT_EQ(count("table_车主异动记录表", "车主异动编号 = '00002' and 新车主 = '赵六'"), 1);
}

TEST_F(OwnerTransfer, CorrectingAnOldTransferLeavesTheLaterOwner) {
    for (const char* sql : {
             "insert into table_车主异动记录表 (车主异动编号, 车牌号, 原车主, 新车主, 固定电话, 所在区域, "
             "新车主住址, "
             "手机号码, 身份证号, 操作员, 变更时间) values ('00001', '湘A00001', '甲', '乙', '1', '城区', "
             "'址', '2', "
             "'3', '员', '2025-01-01 08:00:00')",
             "insert into table_车主异动记录表 (车主异动编号, 车牌号, 原车主, 新车主, 固定电话, 所在区域, "
             "新车主住址, "
             "手机号码, 身份证号, 操作员, 变更时间) values ('00002', '湘A00001', '乙', '张三', '1', '城区', "
             "'址', '2', "
             "'3', '员', '2025-06-01 08:00:00')",
         })
        ASSERT_EQ(db().execute(sql), 0) << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);

    auto* old = open<w_chezhu_change_dengji>("w_chezhu_change_dengji", "00001");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->st_3->text(), "车主异动修改");
    EXPECT_TRUE(old->cb_2->visible());
    // The correction keeps its vehicle: the plate takes no input, the finder is not offered.
    keys(old->dw_1, "车牌号", "B20000");
    EXPECT_EQ(old->dw_1->getItem(1, "车牌号").toString(), "湘A00001");
    EXPECT_FALSE(old->pb_1->enabled());
    type(old->dw_1, "新车主", "乙二");
    EXPECT_EQ(clickAnswered(old->cb_3).text, "数据保存成功！");
    EXPECT_EQ(count("table_车主异动记录表", "车主异动编号 = '00001' and 新车主 = '乙二'"), 1);
    EXPECT_EQ(registerValue("湘A00001", "车主姓名"), "张三") << "the later transfer's owner stays";
    vt::test::closeDiscarding(old);
    vt::test::drain();

    auto* latest = open<w_chezhu_change_dengji>("w_chezhu_change_dengji", "00002");
    ASSERT_NE(latest, nullptr);
    type(latest->dw_1, "新车主", "张三丰");
    EXPECT_EQ(clickAnswered(latest->cb_3).text, "数据保存成功！");
    EXPECT_EQ(registerValue("湘A00001", "车主姓名"), "张三丰");
}

// The latest transfer corrected while a second desk stores a newer one and holds its work: the correction
// waits for that desk and then leaves the newer owner in the register, as either order one after the other
// does.
TEST_F(OwnerTransfer, ACorrectionWaitsForANewerTransferAtAnotherDesk) {
    ASSERT_EQ(
        db().execute("insert into table_车主异动记录表 (车主异动编号, 车牌号, 原车主, 新车主, 固定电话, "
                     "所在区域, 新车主住址, 手机号码, 身份证号, 操作员, 变更时间) values ('00002', "
                     "'湘A00001', '乙', '张三', '1', '城区', '址', '2', '3', '员', '2025-06-01 08:00:00')"),
        0)
        << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    auto* latest = open<w_chezhu_change_dengji>("w_chezhu_change_dengji", "00002");
    ASSERT_NE(latest, nullptr);
    type(latest->dw_1, "新车主", "张三丰");

    vt::Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    // The new transfer as its form stores it: under the records' lock, the record, then the register.
    ASSERT_EQ(other.lockSeries("table_车主异动记录表"), 0) << other.SQLErrText;
    ASSERT_EQ(
        other.execute("insert into table_车主异动记录表 (车主异动编号, 车牌号, 原车主, 新车主, 变更时间) "
                      "values ('00003', '湘A00001', '张三', '王七', '2025-09-01 08:00:00')"),
        0)
        << other.SQLErrText;
    ASSERT_EQ(other.execute("update table_车辆登记表 set 车主姓名 = '王七' where 车牌号码 = '湘A00001'"), 0)
        << other.SQLErrText;
    vt::test::actWhileHeld(other, std::chrono::seconds(2),
                           [&] { EXPECT_EQ(clickAnswered(latest->cb_3).text, "数据保存成功！"); });
    EXPECT_EQ(count("table_车主异动记录表", "车主异动编号 = '00002' and 新车主 = '张三丰'"), 1);
    EXPECT_EQ(registerValue("湘A00001", "车主姓名"), "王七") << "the newer transfer's owner stays";
    other.disconnect();
}

// A message box that, as it shows, has a third desk take the transfers' series lock: the box waits for no
// one while the save still holds it.
class LockProbedDialogs : public vt::ScriptedDialogService {
  public:
    LockProbedDialogs(vt::Transaction& third)
        : ScriptedDialogService(
              [](const std::string& what) { ADD_FAILURE() << "unexpected dialog: " << what; }),
          third_(third) {}
    int messageBox(const std::string& title, const std::string& text, vt::MsgIcon icon,
                   vt::MsgButtons buttons, int defaultButton) override {
        EXPECT_EQ(third_.lockSeries("table_车主异动记录表"), 0)
            << "a third desk waits while \"" << text << "\" shows: " << third_.SQLErrText;
        third_.rollback();
        return ScriptedDialogService::messageBox(title, text, icon, buttons, defaultButton);
    }

  private:
    vt::Transaction& third_;
};

// The vehicle picked is renamed (the registration form's edit) or deleted (the list's delete) at another
// desk that holds its work while the clerk saves: the save stores nothing and tells the clerk once it has
// let go of the record it wrote and of the series lock, so that a third desk taking the lock meanwhile is
// not kept waiting. On the server the register's update waits for the other desk and then finds no row;
// on the embedded database the save's lock waits for it and the plate check finds none.
TEST_F(OwnerTransfer, APlateRenamedOrDeletedAtAnotherDeskIsToldOnceTheSaveLetGo) {
    const char* const changes[] = {
        "update table_车辆登记表 set 车牌号码 = '湘A00009' where 车牌号码 = '湘A00001'",
        "delete from table_车辆登记表 where 车牌号码 = '湘A00001'",
    };
    vt::setLockWaitLimit(std::chrono::milliseconds(400));  // the server takes it as a connection opens
    vt::Transaction third;
    ASSERT_EQ(connectOther(third), 0) << third.SQLErrText;
    vt::setLockWaitLimit(std::chrono::seconds(10));
    auto probed = std::make_unique<LockProbedDialogs>(third);
    dialogs_ = probed.get();
    vt::setDialogService(std::move(probed));
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        auto* w = open<w_chezhu_change_dengji>("w_chezhu_change_dengji");
        ASSERT_NE(w, nullptr);
        fillTransfer(*w);
        vt::Transaction other;
        ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
        ASSERT_EQ(other.execute(change), 0) << other.SQLErrText;
        const size_t before = dialogs_->shown().size();
        vt::test::actWhileHeld(other, std::chrono::seconds(1), [&] {
            EXPECT_EQ(clickAnswered(w->cb_3).text,
                      onPostgres() ? "更新资料失败，请检查车牌号是否正确！"
                                   : "你输入的车牌号错误，请确定该车已经在挂靠登记中登记!.....");
        });
        EXPECT_EQ(dialogs_->shown().size() - before, 1u) << "one box";
        EXPECT_FALSE(db().holdsWritesOrLocks());
        EXPECT_EQ(count("table_车主异动记录表", "1 = 1"), 0) << "the transfer was rolled back";
        EXPECT_EQ(w->dw_1->getItem(1, "新车主").toString(), "赵六") << "what was typed stays";
        other.disconnect();
        vt::test::closeDiscarding(w);
        vt::test::drain();
        ASSERT_GE(db().execute("delete from table_车辆登记表 where 车牌号码 in ('湘A00001', '湘A00009')"), 0)
            << db().SQLErrText;
        ASSERT_EQ(
            db().execute("insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 电话号码2, 车辆状态) "
                         "values ('DJ001', '湘A00001', '张三', '13800000001', '正常经营')"),
            0)
            << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    third.disconnect();
}

// Numbers of all digits and any length, recorded at one moment, are told apart as numbers.
TEST_F(OwnerTransfer, LongDigitNumbersAreComparedAsNumbers) {
    for (const char* sql : {
             "insert into table_车主异动记录表 (车主异动编号, 车牌号, 原车主, 新车主, 固定电话, 所在区域, "
             "新车主住址, 手机号码, 身份证号, 操作员, 变更时间) values ('99999999999999999990', '湘A00001', "
             "'甲', '乙', '1', '城区', '址', '2', '3', '员', '2025-01-01 08:00:00')",
             "insert into table_车主异动记录表 (车主异动编号, 车牌号, 原车主, 新车主, 固定电话, 所在区域, "
             "新车主住址, 手机号码, 身份证号, 操作员, 变更时间) values ('100000000000000000000', '湘A00001', "
             "'乙', '张三', '1', '城区', '址', '2', '3', '员', '2025-01-01 08:00:00')",
         })
        ASSERT_EQ(db().execute(sql), 0) << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    auto* old = open<w_chezhu_change_dengji>("w_chezhu_change_dengji", "99999999999999999990");
    ASSERT_NE(old, nullptr);
    type(old->dw_1, "新车主", "乙二");
    EXPECT_EQ(clickAnswered(old->cb_3).text, "数据保存成功！");
    EXPECT_EQ(count("table_车主异动记录表", "车主异动编号 = '99999999999999999990' and 新车主 = '乙二'"), 1);
    EXPECT_EQ(registerValue("湘A00001", "车主姓名"), "张三") << "the later transfer's owner stays";
}

TEST_F(OwnerTransfer, LeavingAsksAndYesSavesWithTheChecks) {
    auto* w = open<w_chezhu_change_dengji>("w_chezhu_change_dengji");
    ASSERT_NE(w, nullptr);
    vt::Ref<vt::Window> alive(w);
    // The proposals are nothing the clerk typed; once something is typed, the question comes; Cancel
    // keeps the form.
    type(w->dw_1, "固定电话", "0731-9");
    auto box = clickAnswered(w->cb_1, 3);
    EXPECT_EQ(box.title, "保存数据");
    EXPECT_EQ(box.text, "你是否要保存你所填写的数据？");
    ASSERT_TRUE(alive);
    // Yes runs the save's checks: nothing incomplete is stored, and the form stays.
    dialogs_->answerMessageBox(1);
    box = clickAnswered(w->cb_1);
    EXPECT_EQ(box.text, "车牌号不能为空，请填写<车牌号>再登记!.....");
    ASSERT_TRUE(alive);
    fillTransfer(*w);
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_1);
    vt::test::drain();
    EXPECT_FALSE(alive) << "stored, the form closes";
    EXPECT_EQ(count("table_车主异动记录表", "新车主 = '赵六'"), 1);
    EXPECT_EQ(registerValue("湘A00001", "车主姓名"), "赵六");
}

TEST_F(OwnerTransfer, EscAsksAsTheLeaveButtonAndNoWritesNothing) {
    auto* w = open<w_chezhu_change_dengji>("w_chezhu_change_dengji");
    ASSERT_NE(w, nullptr);
    vt::Ref<vt::Window> alive(w);
    type(w->dw_1, "新车主", "赵六");
    dialogs_->answerMessageBox(2);
    vt::test::pressEsc();
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "你是否要保存你所填写的数据？");
    EXPECT_FALSE(alive);

    w = open<w_chezhu_change_dengji>("w_chezhu_change_dengji");
    ASSERT_NE(w, nullptr);
    alive = vt::Ref<vt::Window>(w);
    type(w->dw_1, "新车主", "赵六");
    clickAnswered(w->cb_1, 2);
    EXPECT_FALSE(alive);
    EXPECT_EQ(count("table_车主异动记录表", "1 = 1"), 0);
}

TEST_F(OwnerTransfer, EnterMovesOnAndWrongInputIsNamedByItsColumn) {
    auto* w = open<w_chezhu_change_dengji>("w_chezhu_change_dengji");
    ASSERT_NE(w, nullptr);
    vt::test::clickCell(w->dw_1, 1, "原车主身份证");  // column 15
    vt::test::pressEnter();
    EXPECT_EQ(w->dw_1->getColumnName(), "原车主电话号码");
    vt::test::pressEnter();  // column 16
    EXPECT_EQ(w->dw_1->getColumnName(), "车主异动编号");

    type(w->dw_1, "车辆价格", "30000");
    dialogs_->answerMessageBox(1);
    type(w->dw_1, "车辆价格", "三万");
    ASSERT_FALSE(dialogs_->shown().empty());
    EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "数据类型不匹配");
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "请在数据窗口第12列输入正确的格式!");
    EXPECT_EQ(w->dw_1->getItem(1, "车辆价格").toString(), "30000");
}

TEST_F(OwnerTransfer, TheAgreementSpellsTheStoredPriceOnce) {
    EXPECT_EQ(w_chezhu_change_dengji::agreementWords(vt::Value(vt::Decimal(30000))), "叁万");
    EXPECT_EQ(w_chezhu_change_dengji::agreementWords(vt::Value(vt::Decimal(123456))),
              "壹拾贰万叁仟肆佰伍拾陆");
    EXPECT_EQ(w_chezhu_change_dengji::agreementWords(vt::Value()), "");

    ASSERT_EQ(
        db().execute("insert into table_车主异动记录表 (车主异动编号, 车牌号, 车辆价格) values ('00005', "
                     "'湘A00001', 30000)"),
        0);
    ASSERT_EQ(db().commit(), 0);
    auto* w = open<w_chezhu_change_dengji>("w_chezhu_change_dengji", "00005");
    ASSERT_NE(w, nullptr);
    type(w->dw_1, "车辆价格", "45000");  // not saved: the agreement prints the stored price
    vt::test::clickButton(w->cb_2);
    vt::test::drain();
    EXPECT_EQ(g_preview.rows, 1);
    EXPECT_EQ(g_preview.number, "00005");
    EXPECT_EQ(g_preview.words, "叁万");
}

TEST_F(OwnerTransfer, TheFinderWritesOnlyIntoTheFormThatOpenedIt) {
    auto* w = open<w_chezhu_change_dengji>("w_chezhu_change_dengji");
    ASSERT_NE(w, nullptr);
    type(w->dw_1, "新车主", "赵六");
    vt::test::clickButton(w->pb_1);
    vt::test::drain();
    auto* finder = vt::openInstance<w_find_chezhu>("w_find_chezhu");
    ASSERT_NE(finder, nullptr);
    // Laid-up vehicles are not offered; a cancelled one is.
    EXPECT_EQ(finder->dw_1->rowCount(), 2);
    vt::test::typeOver(finder->sle_1, "a00002");
    vt::test::clickButton(finder->cb_1);
    vt::test::clickButton(finder->cb_2);
    vt::test::drain();
    EXPECT_EQ(w->dw_1->getItem(1, "车牌号").toString(), "湘A00002");
    EXPECT_EQ(w->dw_1->getItem(1, "原车主").toString(), "李四");
    EXPECT_TRUE(w->dw_1->getItem(1, "原车主身份证").isNull()) << "a null in the register clears the field";
    EXPECT_EQ(w->dw_1->getItem(1, "新车主").toString(), "赵六");

    // The form closed under an open finder: OK writes nowhere and closes the finder.
    vt::test::clickButton(w->pb_1);
    vt::test::drain();
    finder = vt::openInstance<w_find_chezhu>("w_find_chezhu");
    ASSERT_NE(finder, nullptr);
    vt::Ref<vt::Window> finderAlive(finder);
    vt::test::closeDiscarding(w);
    vt::test::drain();
    vt::test::clickButton(finder->cb_2);
    vt::test::drain();
    EXPECT_FALSE(finderAlive);
}

}  // namespace
