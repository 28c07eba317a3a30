// The expiry handling forms driven as a clerk drives them: the number of a handling, a new handling stored
// with the vehicle's new due date in one transaction, the required new values, failures that leave both
// tables as they were, a partial insurance renewal, corrections of old and latest handlings, leaving, and
// a second hand-over to an open form.
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "clerk_keys.h"
#include "clerk_window_fixture.h"
#include "expiry_form.h"
#include "expiry_number.h"
#include "open_expiry_form.h"
#include "plate_rename.h"
#include "plate_typed_over.h"
#include "register_enrolbook.h"
#include "register_expirywork.h"

namespace {

// How often the open affiliation history list is read.
int g_listRetrieves = 0;

// The day shows up in the handling numbers as 130121, so changing this date means changing the
// expected numbers in the tests below.
const vt::DateTime kNow(vt::ToDate("2013-01-21"), vt::ToTime("09:30:00"));

// Signs on operator 01, registers the windows, pins the clock and stores one vehicle, 粤A12345,
// which the tests then handle. The helpers read back through the same database object the tests
// write with, so they end open transactions before reading.
class ExpiryForm : public vt::test::ClerkWindowTest {
  protected:
    void SetUp() override {
        ClerkWindowTest::SetUp();
        // A skip or fatal failure in the base SetUp merely returns from it, so without this check
        // the lines below would go on with a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure()) return;
        // The id becomes part of the handling number (GK-130121-01-0001), while the name set next
        // is what the form stores as 操作员.
        vt::globals().set("gs_userid", vt::Value("01"));
        vt::globals().set("gs_yhmc", vt::Value("张三"));
        register_enrolbook();
        register_expirywork();
        pinClocks(kNow);
        g_listRetrieves = 0;
        // The five dates all differ, so a form that reads or writes the wrong date column shows
        // up. 营运证期时间 is left unset, which the failed-write test relies on.
        run("insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 挂靠到期时间, 年审时间, "
            "年审到期时间, "
            "保险到期时间, 强险到期时间, 交强险保单号, 保险公司, 保险金额, 保险单号) values ('001', "
            "'粤A12345', "
            "'李四', '2013-01-31', '2012-01-10', '2013-01-10', '2013-02-01', '2013-03-01', 'JQ-9', "
            "'平安', 5000.5, 'SY-1')");
    }

    // The ASSERTs return from this helper alone: a failed statement marks the test as failed but
    // the test body continues. The commit matters because stored() rolls back before it reads and
    // would otherwise drop the row.
    void run(const std::string& sql) {
        ASSERT_EQ(db().execute(sql), 0) << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    // The first rollback discards anything not committed, so a value seen here was really saved
    // and is not just pending. The second ends the read, so that no transaction stays open when
    // the form next saves.
    vt::Value stored(const std::string& select) {
        db().rollback();
        vt::Value v;
        db().selectInto(select, {}, {&v});
        db().rollback();
        return v;
    }
    long count(const std::string& table) {
        return static_cast<long>(stored("select count(*) from " + table).toInt64());
    }
    // With status "new" the key is a plate; with "EDIT" it is the number of a stored handling.
    expiry_form* open(const char* form, const std::string& key, const std::string& status = "new") {
        return vt::OpenWithParm(form, str_nv_cardaoqi_chuli{key, status}).as<expiry_form>();
    }
    // Saves with the button; answers the one message the save shows and returns its text.
    std::string save(expiry_form* w, std::source_location where = std::source_location::current()) {
        // The answer is queued before the click because the box comes up while the click is being
        // handled. A form may close itself on saving, so w is not used again after the click.
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w->cb_3);
        vt::test::drain();
        // The default argument for where is evaluated at the call, so it holds the line of the
        // test that called save() and not a line in here.
        return vt::test::lastShown(*dialogs_, where).text;
    }
};

// The next number is the highest one under the same head plus one, padded to four digits. Rows of
// another day, operator or longer id must not count: for operator 01 the stored 0041 gives 0042,
// although 0500 exists for the day before.
TEST_F(ExpiryForm, NumbersCountPerKindDayAndOperator) {
    run("insert into table_挂靠到期历史表 (编号) values ('GK-130121-01-0041')");
    run("insert into table_挂靠到期历史表 (编号) values ('GK-130121-02-0007')");
    // This number also begins with GK-130121-01-, so a search by prefix alone would take it for
    // one of operator 01's. It belongs to id 01-2, whose next number is 0100.
    run("insert into table_挂靠到期历史表 (编号) values ('GK-130121-01-2-0099')");
    run("insert into table_挂靠到期历史表 (编号) values ('GK-130120-01-0500')");
    run("insert into table_挂靠到期历史表 (编号) values ('GK-130122-03-9999')");
    const vt::Date day = vt::ToDate("2013-01-21");
    struct Case {
        const char* name;
        const char* userid;
        const char* expected;
    };
    for (const Case& c :
         {Case{"continues its own sequence", "01", "GK-130121-01-0042"},
          Case{"another operator keeps his own", "02", "GK-130121-02-0008"},
          Case{"a first handling of the day", "04", "GK-130121-04-0001"},
          Case{"an id that extends another's is its own series", "01-2", "GK-130121-01-2-0100"},
          Case{"no operator id", "", "GK-130121--0001"}})
        EXPECT_EQ(expiry_next_number(db(), "table_挂靠到期历史表", expiry_number_head("GK", day, c.userid)),
                  std::optional<std::string>(c.expected))
            << c.name;
    // Past 9999 the number grows to five digits; it neither wraps nor is cut.
    EXPECT_EQ(expiry_next_number(db(), "table_挂靠到期历史表",
                                 expiry_number_head("GK", vt::ToDate("2013-01-22"), "03")),
              std::optional<std::string>("GK-130122-03-10000"));
}

// Follows one new handling from the prefilled form to both tables: the register receives the new
// date, while the history row keeps the old one beside it.
TEST_F(ExpiryForm, ANewHandlingMovesTheDueDateAndKeepsItsHistory) {
    expiry_form* w = open("w_car_guakao_daoqi_chuli", "粤A12345");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), "挂靠到期处理");
    EXPECT_EQ(w->st_3->text(), "挂靠到期处理登记");
    EXPECT_EQ(w->dw_1->getItem(1, "编号").toString(), "GK-130121-01-0001");
    EXPECT_EQ(w->dw_1->getItem(1, "车主姓名").toString(), "李四");
    EXPECT_EQ(w->dw_1->getItem(1, "原挂靠到期时间").toDateTime().date(), vt::ToDate("2013-01-31"));
    EXPECT_EQ(w->dw_1->getItem(1, "操作员").toString(), "张三");
    EXPECT_EQ(w->dw_1->getItem(1, "操作时间").toDateTime(), kNow);
    // The new date starts empty and is not proposed from the old one, which is what lets the
    // required check catch a clerk who skips it.
    EXPECT_TRUE(w->dw_1->getItem(1, "新挂靠到期时间").isNull());

    // Another desk stores a handling meanwhile: the number is taken again at saving.
    run("insert into table_挂靠到期历史表 (编号) values ('GK-130121-01-0001')");
    type(w->dw_1, 1, "新挂靠到期时间", "20140131");
    type(w->dw_1, 1, "备注", "续签一年");
    // The form closes during the save, so the raw pointer can't be asked afterwards whether it is
    // still open; this reference turns false instead.
    vt::Ref<vt::Window> alive(w);
    EXPECT_EQ(save(w), "数据保存成功！");
    EXPECT_FALSE(alive) << "the affiliation form closes after its save";
    EXPECT_EQ(
        stored("select 挂靠到期时间 from table_车辆登记表 where 车牌号码 = '粤A12345'").toDateTime().date(),
        vt::ToDate("2014-01-31"));
    // The row is looked up under 0002 although the form showed 0001, since 0001 was taken while
    // the form stood open. Joining the columns checks four values in one read.
    EXPECT_EQ(
        stored("select 车牌号 || '/' || 车主姓名 || '/' || 操作员 || '/' || 备注 from table_挂靠到期历史表 "
               "where 编号 = 'GK-130121-01-0002'")
            .toString(),
        "粤A12345/李四/张三/续签一年");
    EXPECT_EQ(stored("select 原挂靠到期时间 from table_挂靠到期历史表 where 编号 = 'GK-130121-01-0002'")
                  .toDateTime()
                  .date(),
              vt::ToDate("2013-01-31"));
}

// Where a form needs two values, a second row fills the first of them, so the message has to move
// on to the next: the insurance form asks for 新保单号, and once that holds P-1, for 新保险到期时间.
TEST_F(ExpiryForm, RequiredNewValuesAreAskedForInTheirOrder) {
    struct Case {
        const char* form;
        const char* filled;  // a required column filled before saving, or ""
        const char* message;
    };
    for (const Case& c : {
             Case{"w_car_guakao_daoqi_chuli", "",
                  "新挂靠到期时间不能为空，请填写<新挂靠到期时间>再登记!....."},
             Case{"w_car_vazarad_daoqi_chuli", "", "新保单号不能为空，请填写<新保单号>再登记!....."},
             Case{"w_car_vazarad_daoqi_chuli", "新保单号",
                  "新保险到期时间不能为空，请填写<新保险到期时间>再登记!....."},
             Case{"w_car_nianshen_daoqi_chuli", "", "新年审时间不能为空，请填写<新年审时间>再登记!....."},
             Case{"w_car_nianshen_daoqi_chuli", "新年审时间",
                  "新年审到期时间不能为空，请填写<新年审到期时间>再登记!....."},
             Case{"w_car_erjiweiu_daoqi_chuli", "",
                  "新二级维护到期时间不能为空，请填写<新二级维护到期时间>再登记!....."},
             Case{"w_car_yingyunzheng_daoqi_chuli", "",
                  "新营运证到期时间不能为空，请填写<新营运证到期时间>再登记!....."},
         }) {
        expiry_form* w = open(c.form, "粤A12345");
        ASSERT_NE(w, nullptr) << c.form;
        if (*c.filled) {
            // Columns with 时间 in their name take a date, the others plain text; 新年审时间 is typed as
            // 20140101 and 新保单号 as P-1. A new row whose date column lacks 时间 would be given the
            // wrong kind of input.
            const bool date = std::string(c.filled).find("时间") != std::string::npos;
            type(w->dw_1, 1, c.filled, date ? "20140101" : "P-1");
        }
        screenshot(*w, w->className());
        EXPECT_EQ(save(w), c.message) << c.form;
        EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "提示");
        EXPECT_TRUE(w->isOpen());
        // A filled row leaves unsaved typing behind, and an ordinary close would ask about it. The
        // form must be gone before the next row opens one of the same class.
        vt::test::closeDiscarding(w);
        vt::test::drain();
    }
    // Counts can't be negative, so a sum of 0 proves that none of these three tables received a
    // row.
    EXPECT_EQ(count("table_挂靠到期历史表") + count("table_保险历史记录表") + count("table_年审历史记录表"),
              0);
}

TEST_F(ExpiryForm, AValueThatIsNoDateIsRefusedNamingItsColumn) {
    expiry_form* w = open("w_car_guakao_daoqi_chuli", "粤A12345");
    ASSERT_NE(w, nullptr);
    // Queued before the typing, because the box appears while the digits are being entered and not
    // at a save.
    dialogs_->answerMessageBox(1);
    // Refused at the key that makes it none (the 13th month): the field keeps what it held.
    type(w->dw_1, 1, "新挂靠到期时间", "20141345");
    EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "数据类型不匹配");
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "请在数据窗口第5列输入正确的格式!");
    // The field was empty before, so keeping what it held means it is still null.
    EXPECT_TRUE(w->dw_1->getItem(1, "新挂靠到期时间").isNull());
}

// Breaks the save from both sides: first the register has no row to update, then the history table
// refuses the insert. In either case neither table may keep half of the handling.
TEST_F(ExpiryForm, AFailedWriteLeavesBothTablesAndTheFormAsTheyWere) {
    // A plate the register does not hold.
    expiry_form* w = open("w_car_erjiweiu_daoqi_chuli", "粤B00000");
    ASSERT_NE(w, nullptr);
    // An unknown plate still opens the form, with the owner left null; the refusal comes at the
    // save.
    EXPECT_TRUE(w->dw_1->getItem(1, "车主姓名").isNull());
    type(w->dw_1, 1, "新二级维护到期时间", "20140131");
    EXPECT_EQ(save(w), "更新资料失败，请检查车牌号是否正确！");
    EXPECT_TRUE(w->isOpen());
    // The plate matched no vehicle, so its history row must not remain either.
    EXPECT_EQ(count("table_二级维护历史表"), 0);
    vt::test::closeDiscarding(w);
    vt::test::drain();

    // The history row cannot be stored: the register keeps its date, the form what was typed.
    run("drop table table_营运证到期历史表");
    // The rebuilt table has one more column, 审核, which is NOT NULL and has no default. The form
    // does not supply it, so the insert is refused while the register row itself could be updated.
    run("create table table_营运证到期历史表 (编号 varchar(50) NOT NULL PRIMARY KEY, 车牌号 varchar(50) "
        "NULL, "
        "车主姓名 varchar(50) NULL, 原营运证到期时间 datetime NULL, 新营运证到期时间 datetime NULL, 操作时间 "
        "datetime NULL, 备注 varchar(300) NULL, 操作员 varchar(26) NULL, 审核 varchar(10) NOT NULL)");
    w = open("w_car_yingyunzheng_daoqi_chuli", "粤A12345");
    ASSERT_NE(w, nullptr);
    type(w->dw_1, 1, "新营运证到期时间", "20150630");
    // One box: the form's text, the reason beneath it.
    const std::string failed = save(w);
    // Only the start of the text is compared, so whatever follows the reason does not matter here.
    EXPECT_EQ(failed.rfind("数据保存失败！\n缺少必须填写的数据!", 0), 0u) << failed;
    EXPECT_TRUE(w->isOpen());
    EXPECT_EQ(w->dw_1->getItem(1, "新营运证到期时间").toDateTime().date(), vt::ToDate("2015-06-30"));
    // The fixture never sets this date, so null means the new date of 2015-06-30 did not stay in
    // the register.
    EXPECT_TRUE(stored("select 营运证期时间 from table_车辆登记表 where 车牌号码 = '粤A12345'").isNull());
    EXPECT_EQ(count("table_营运证到期历史表"), 0);
}

// The clerk fills four of the new values and leaves the compulsory insurance and the company
// empty. An empty new value must not overwrite the register: JQ-9, 平安 and 2013-03-01 stay, while
// the policy number, kind and due date change.
TEST_F(ExpiryForm, ARenewedInsuranceKeepsWhatWasLeftEmpty) {
    expiry_form* w = open("w_car_vazarad_daoqi_chuli", "粤A12345");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_1->getItem(1, "编号").toString(), "BX-130121-01-0001");
    EXPECT_EQ(w->dw_1->getItem(1, "原保单号").toString(), "SY-1");
    // Compared as decimals and not as floating point, so the amount must match exactly.
    EXPECT_EQ(w->dw_1->getItem(1, "原投保金额").toDecimal(), *vt::Decimal::parse("5000.5"));
    type(w->dw_1, 1, "新保单号", "SY-2");
    type(w->dw_1, 1, "新保险到期时间", "20140201");
    type(w->dw_1, 1, "新投保险种", "车辆损失险");  // picked from the kinds offered
    type(w->dw_1, 1, "新投保金额", "6200.75");
    EXPECT_EQ(save(w), "数据保存成功！");
    EXPECT_EQ(stored("select 保险单号 || '/' || 投保险种 || '/' || 交强险保单号 || '/' || 保险公司 from "
                     "table_车辆登记表")
                  .toString(),
              "SY-2/车辆损失险/JQ-9/平安");
    EXPECT_EQ(stored("select 强险到期时间 from table_车辆登记表").toDateTime().date(),
              vt::ToDate("2013-03-01"));
    EXPECT_EQ(stored("select 保险到期时间 from table_车辆登记表").toDateTime().date(),
              vt::ToDate("2014-02-01"));
    // The history row holds both amounts, 6200.75 as the new one and 5000.5 as the old, so the
    // previous value can still be read after the register has moved on.
    EXPECT_EQ(stored("select 新投保金额 from table_保险历史记录表").toDecimal(),
              *vt::Decimal::parse("6200.75"));
    EXPECT_EQ(stored("select 原投保金额 from table_保险历史记录表").toDecimal(),
              *vt::Decimal::parse("5000.5"));
}

// Unlike the affiliation form, this one stays open after a save and loads the same vehicle again.
// The date just stored, 2014-01-10, comes back as the old one, the new one is empty and the number
// moves from 0001 to 0002.
TEST_F(ExpiryForm, FormsThatStayOpenPrepareTheNextHandlingOfTheVehicle) {
    expiry_form* w = open("w_car_nianshen_daoqi_chuli", "粤A12345");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_1->getItem(1, "原年审时间").toDateTime().date(), vt::ToDate("2012-01-10"));
    type(w->dw_1, 1, "新年审时间", "20130120");
    type(w->dw_1, 1, "新年审到期时间", "20140110");
    EXPECT_EQ(save(w), "数据保存成功！");
    // An ASSERT and not an EXPECT, because the checks below use w and could not run on a closed
    // form.
    ASSERT_TRUE(w->isOpen());
    EXPECT_EQ(stored("select 年审到期时间 from table_车辆登记表").toDateTime().date(),
              vt::ToDate("2014-01-10"));
    EXPECT_EQ(w->st_3->text(), "年审到期处理登记");
    EXPECT_EQ(w->dw_1->getItem(1, "车牌号").toString(), "粤A12345");
    EXPECT_EQ(w->dw_1->getItem(1, "原年审到期时间").toDateTime().date(), vt::ToDate("2014-01-10"));
    EXPECT_TRUE(w->dw_1->getItem(1, "新年审到期时间").isNull());
    EXPECT_EQ(w->dw_1->getItem(1, "编号").toString(), "NS-130121-01-0002");
}

// The plate changed at another desk after the form read the handling: the correction no longer names the
// handling as it stands, stores nothing and says so, instead of passing over the register. The handling's
// plate shows read-only.
TEST_F(ExpiryForm, ACorrectionOfAHandlingWhosePlateChangedMeanwhileIsToldSo) {
    // The old date matches the register's, so a date left unchanged in both tables can be checked
    // against the same 2013-01-31.
    run("insert into table_挂靠到期历史表 (编号, 车牌号, 新挂靠到期时间, 操作时间) values "
        "('GK-130101-01-0001', '粤A12345', '2013-01-31', '2013-01-01 10:00:00')");
    for (const vt::test::PlateTypedOverCase& c : vt::test::plateGuardCases("w_car_guakao_daoqi_chuli")) {
        SCOPED_TRACE(c.name);
        expiry_form* w = open("w_car_guakao_daoqi_chuli", "GK-130101-01-0001", "EDIT");
        ASSERT_NE(w, nullptr);
        type(w->dw_1, 1, "新挂靠到期时间", "20140228");
        // The rename must come after the form has read the row and before the save; done earlier,
        // the form would load the new plate and there would be no conflict. It is committed, so it
        // survives the failed save.
        ASSERT_TRUE(money_commit(db(), alterdesk_rename_plate(db(), "粤A12345", "粤A54321")).ok());

        EXPECT_EQ(save(w), "该记录已被其他用户修改,请重新查询!");
        EXPECT_EQ(stored("select 新挂靠到期时间 from table_挂靠到期历史表").toDateTime().date(),
                  vt::ToDate("2013-01-31"));
        EXPECT_EQ(stored("select 挂靠到期时间 from table_车辆登记表").toDateTime().date(),
                  vt::ToDate("2013-01-31"));
    }
}

// Correcting an old handling changes its history row alone; correcting the latest one also moves
// the register's due date.
TEST_F(ExpiryForm, ACorrectionReachesTheRegisterOnlyFromTheLatestHandling) {
    run("insert into table_挂靠到期历史表 (编号, 车牌号, 新挂靠到期时间, 操作时间) values "
        "('GK-120101-01-0001', '粤A12345', '2013-01-31', '2012-01-01 10:00:00')");
    // This handling has neither a new date nor an operation time. It must not be taken for the
    // latest, or the correction of GK-130101-01-0001 would no longer reach the register.
    run("insert into table_挂靠到期历史表 (编号, 车牌号) values ('GK-0', '粤A12345')");
    run("insert into table_挂靠到期历史表 (编号, 车牌号, 新挂靠到期时间, 操作时间) values "
        "('GK-130101-01-0001', '粤A12345', '2013-01-31', '2013-01-01 10:00:00')");
    vt::Open("w_car_guakao_daoqi_chuli_view");
    vt::Window* list = vt::openInstance("w_car_guakao_daoqi_chuli_view");
    ASSERT_TRUE(list);
    // Counts each start of a read of the open list, so the test can tell that the form refreshed
    // it. SetUp resets the counter for the next test.
    list->control<vt::DataWindow>("dw_1")->on("retrievestart", [](vt::Args&) -> vt::Value {
        ++g_listRetrieves;
        return 1;
    });
    struct Case {
        const char* number;
        const char* typed;
        const char* keyed;
        const char* registerAfter;
    };
    // The older handling goes first, while the register still shows 2013-01-31. In the other order
    // the register would already stand at 2014-02-28 and the first expected value would be wrong.
    for (const Case& c : {Case{"GK-120101-01-0001", "2012-12-31", "20121231", "2013-01-31"},
                          Case{"GK-130101-01-0001", "2014-02-28", "20140228", "2014-02-28"}}) {
        expiry_form* w = open("w_car_guakao_daoqi_chuli", c.number, "EDIT");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->st_3->text(), "挂靠到期处理修改");
        ASSERT_EQ(w->dw_1->rowCount(), 1);
        type(w->dw_1, 1, "新挂靠到期时间", c.keyed);
        // Taken just before the save and compared by growth, so reads made earlier do not count as
        // the refresh.
        const int before = g_listRetrieves;
        EXPECT_EQ(save(w), "数据保存成功！") << c.number;
        EXPECT_GT(g_listRetrieves, before) << "the list is read again when the form closes";
        EXPECT_EQ(stored(std::string("select 新挂靠到期时间 from table_挂靠到期历史表 where 编号 = '") +
                         c.number + "'")
                      .toDateTime()
                      .date(),
                  vt::ToDate(c.typed));
        EXPECT_EQ(stored("select 挂靠到期时间 from table_车辆登记表").toDateTime().date(),
                  vt::ToDate(c.registerAfter))
            << c.number;
    }

    // The vehicle has left the register: its latest handling is still corrected.
    run("delete from table_车辆登记表");
    // A new handling for a plate the register lacks is refused, but a correction is accepted
    // without a vehicle row: the history date changes and there is no register date to move.
    expiry_form* w = open("w_car_guakao_daoqi_chuli", "GK-130101-01-0001", "EDIT");
    ASSERT_NE(w, nullptr);
    type(w->dw_1, 1, "新挂靠到期时间", "20140331");
    EXPECT_EQ(save(w), "数据保存成功！");
    EXPECT_EQ(stored("select 新挂靠到期时间 from table_挂靠到期历史表 where 编号 = 'GK-130101-01-0001'")
                  .toDateTime()
                  .date(),
              vt::ToDate("2014-03-31"));
}

// Goes through the ways of leaving with cb_2: an untouched form closes without a question, a
// changed one asks first.
TEST_F(ExpiryForm, LeavingAsksOnlyWhenSomethingIsUnsaved) {
    run("insert into table_挂靠到期历史表 (编号, 车牌号) values ('GK-1', '粤A12345')");
    expiry_form* w = open("w_car_guakao_daoqi_chuli", "GK-1", "EDIT");
    ASSERT_NE(w, nullptr);
    vt::test::clickButton(w->cb_2);
    vt::test::drain();
    EXPECT_TRUE(dialogs_->shown().empty());
    EXPECT_EQ(vt::openInstance("w_car_guakao_daoqi_chuli"), nullptr);

    // A new handling asks once something is typed: Cancel stays, Yes without the new date refuses and
    // stays, No leaves.
    w = open("w_car_guakao_daoqi_chuli", "粤A12345");
    // The keys go to the focused cell, so the window has to be active and the remark focused
    // before typing. The text is still in the editor when cb_2 is clicked, and the form must count
    // it as a change all the same.
    vt::test::activate(*w);
    vt::test::focusCell(w->dw_1, 1, "备注");
    vt::test::typeText("已通知");  // typed, not yet taken
    // 3 is Cancel and 1 is Yes. Yes tries to save and runs into the missing new date, which brings
    // up a second box, so that round queues two answers.
    for (int answer : {3, 1}) {
        dialogs_->answerMessageBox(answer);
        if (answer == 1) dialogs_->answerMessageBox(1);
        vt::test::clickButton(w->cb_2);
        vt::test::drain();
        EXPECT_TRUE(w->isOpen());
    }
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text,
              "新挂靠到期时间不能为空，请填写<新挂靠到期时间>再登记!.....");
    // 2 is No: the form closes and drops the typed remark.
    dialogs_->answerMessageBox(2);
    vt::test::clickButton(w->cb_2);
    vt::test::drain();
    EXPECT_EQ(vt::openInstance("w_car_guakao_daoqi_chuli"), nullptr);
    // The one row is GK-1, inserted at the start, so none of the three answers stored a handling.
    EXPECT_EQ(count("table_挂靠到期历史表"), 1);
}

// An open form is reused and not opened twice. Untouched, it switches from 粤A12345 to 粤C55555;
// once a remark is typed, a third hand-over leaves the plate and the remark as they are, so the
// clerk's typing is not lost.
TEST_F(ExpiryForm, ASecondHandOverRetargetsOnlyAnUntouchedForm) {
    run("insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名) values ('002', '粤C55555', '王五')");
    open_expiry_form("w_car_erjiweiu_daoqi_chuli", {"粤A12345", "new"});
    auto* w = vt::openInstance<expiry_form>("w_car_erjiweiu_daoqi_chuli");
    ASSERT_NE(w, nullptr);
    open_expiry_form("w_car_erjiweiu_daoqi_chuli", {"粤C55555", "new"});
    EXPECT_EQ(w->dw_1->getItem(1, "车主姓名").toString(), "王五");
    type(w->dw_1, 1, "备注", "已预约");
    open_expiry_form("w_car_erjiweiu_daoqi_chuli", {"粤A12345", "new"});
    // The same pointer shows that the refused hand-over did not replace the form with another
    // instance.
    EXPECT_EQ(vt::openInstance("w_car_erjiweiu_daoqi_chuli"), w);
    EXPECT_EQ(w->dw_1->getItem(1, "车牌号").toString(), "粤C55555");
    EXPECT_EQ(w->dw_1->getItem(1, "备注").toString(), "已预约");
}

}  // namespace
