// The expiry handling hub, the single-kind lists and the member card list driven as a clerk drives them:
// the buttons each window shows, the handling form opened for the current vehicle, the messages of an
// empty list, and the member list's delete of exactly one vehicle.
#include <gtest/gtest.h>

#include <string>

#include "clerk_keys.h"
#include "enrolbook_fixture.h"
#include "expiry_form.h"
#include "register_expirywork.h"
#include "screenshot.h"
#include "w_guakao_dengji_daoqi_banli.h"
#include "w_member_make_card_view.h"

namespace {

// Opens the expiry windows by name against a register each test fills itself and reads back what
// they show. Setup runs in layers: the kit's fixture, the enrolbook classes, then the expirywork
// classes. Rows go in through registerVehicles before the window opens, because the tests expect
// the list filled as soon as it is open. Answers to message boxes are queued before the click that
// raises the box, and lastText then reads what was shown.
class ExpiryHub : public EnrolbookWindowTest {
  protected:
    void SetUp() override {
        EnrolbookWindowTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so each level
        // has to test for it again before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        register_expirywork();
    }
    // Each string is the inside of a values list with its quotes already in place: "'DJ1', '湘A1',
    // '甲'" gives number, plate and owner. The commit keeps the rows through the rollbacks a test
    // makes later.
    void registerVehicles(std::initializer_list<const char*> rows) {
        for (const char* values : rows)
            ASSERT_EQ(
                db().execute(
                    std::string("insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名) values (") +
                    values + ")"),
                0)
                << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    // W must be the class registered under `name`, or a base of it. The lookup can answer nullptr,
    // so callers check the result before using it.
    template <class W>
    W* open(const char* name) {
        vt::Open(name);
        return vt::openInstance<W>(name);
    }
    // The default argument is evaluated at the call, so `where` names the test's line and not this
    // helper's.
    std::string lastText(std::source_location where = std::source_location::current()) const {
        return vt::test::lastShown(*dialogs_, where).text;
    }
};

TEST_F(ExpiryHub, EachListOffersItsHandlingsBetweenQueryAndExit) {
    struct Case {
        const char* window;
        const char* title;
        std::vector<std::string> captions;
    };
    // All six names are looked up as one class, so the same members can be read from the hub and
    // from the single-kind lists.
    for (const Case& c : {
             Case{"w_guakao_dengji_daoqi_banli",
                  "车辆业务到期综合处理",
                  {"[F1]查询车辆", "[F2保险到期处理", "[F3] 年审到期处理", "[F4]营运证到期处理",
                   "[F5] 二级维护到期处理", "[F6]挂靠到期处理", "[F8]退出"}},
             Case{"w_guakao_dengji_daoqi_banli_vazarad",
                  "车辆保险到期处理",
                  {"[F1]查询车辆", "[F2保险到期处理", "[F8]退出"}},
             Case{"w_guakao_dengji_daoqi_banli_nianshen",
                  "车辆年审到期处理",
                  {"[F1]查询车辆", "[F3] 年审到期处理", "[F8]退出"}},
             Case{"w_guakao_dengji_daoqi_banli_guakaodaoqi",
                  "车辆挂靠到期处理",
                  {"[F1]查询车辆", "[F6]挂靠到期处理", "[F8]退出"}},
             Case{"w_guakao_dengji_daoqi_banli_erjiweihu",
                  "车辆二级维护到期处理",
                  {"[F1]查询车辆", "[F5] 二级维护到期处理", "[F8]退出"}},
             Case{"w_guakao_dengji_daoqi_banli_yingyunzheng",
                  "车辆营运证到期处理",
                  {"[F1]查询车辆", "[F4]营运证到期处理", "[F8]退出"}},
         }) {
        auto* w = open<w_guakao_dengji_daoqi_banli>(c.window);
        ASSERT_NE(w, nullptr) << c.window;
        enrolbook_screenshot(*w);
        EXPECT_EQ(w->title(), c.title);
        EXPECT_EQ(w->st_3->text(), c.title);
        EXPECT_EQ(w->st_1->text(), c.title);
        // Built in the order query, handlings, exit: 1 + 5 + 1 = 7 captions for the hub and 3 for
        // a single-kind list. Comparing whole vectors checks number, order and exact spelling at
        // once.
        std::vector<std::string> captions{w->cb_1->text()};
        for (vt::CommandButton* b : w->handlingButtons) captions.push_back(b->text());
        captions.push_back(w->cb_退出->text());
        EXPECT_EQ(captions, c.captions) << c.window;
        EXPECT_LT(w->cb_1->x(), w->cb_退出->x());
        // An empty register: nothing to hand over.
        dialogs_->answerMessageBox(1);
        // The last handling is the hub's fifth button and a single-kind list's only one, so this
        // click suits every case.
        vt::test::clickButton(w->handlingButtons.back());
        EXPECT_EQ(lastText(), "系统没有数据,请先选择具体的车辆在进行处理");
        vt::Close(w);
        vt::test::drain();
    }
    // The hub's last button opens this form once a vehicle is listed, as the next test shows, so
    // finding none means the empty list stopped it.
    EXPECT_EQ(vt::openInstance("w_car_guakao_daoqi_chuli"), nullptr);
}

TEST_F(ExpiryHub, AHandlingButtonOpensItsFormForTheCurrentVehicle) {
    registerVehicles({"'DJ1', '湘A1', '甲'", "'DJ2', '湘A2', '乙'"});
    auto* w = open<w_guakao_dengji_daoqi_banli>("w_guakao_dengji_daoqi_banli");
    ASSERT_EQ(w->dw_1->rowCount(), 2);
    // Without a click the first row is current.
    vt::test::clickButton(w->handlingButtons[4]);
    auto* form = vt::openInstance<expiry_form>("w_car_guakao_daoqi_chuli");
    ASSERT_NE(form, nullptr);
    // The expected plate is read from the row itself, so the check does not depend on the order in
    // which the list sorts the vehicles.
    EXPECT_EQ(form->is_车牌号, w->dw_1->getItem(1, "车牌号码").toString());
    EXPECT_EQ(form->is_status, "new");
    EXPECT_EQ(form->st_3->text(), "挂靠到期处理登记");

    vt::test::clickRow(w->dw_1, 2);
    // Indexes count from 0 after the query button: 2 is the [F4] handling and 4 the [F6] one.
    vt::test::clickButton(w->handlingButtons[2]);
    form = vt::openInstance<expiry_form>("w_car_yingyunzheng_daoqi_chuli");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->is_车牌号, w->dw_1->getItem(2, "车牌号码").toString());

    // A double click only says how to start a handling.
    dialogs_->answerMessageBox(1);
    vt::test::doubleClickRow(w->dw_1, 1);
    EXPECT_EQ(lastText(), "请先选中一行再点下面的相应业务到期处理即可");
    EXPECT_EQ(w->dw_1->getRow(), 1) << "its first click picks the row";
}

TEST_F(ExpiryHub, TheMemberListDeletesExactlyTheCurrentVehicle) {
    auto* w = open<w_member_make_card_view>("w_member_make_card_view");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->title(), "本店所有会员资料列表");
    EXPECT_EQ(w->st_3->text(), "挂靠登记修改");
    for (vt::CommandButton* b : {w->cb_1, w->cb_保存}) vt::test::clickButton(b);
    // This holds only while no box has been raised in the test, so it must stay ahead of the
    // clicks that bring up messages.
    EXPECT_TRUE(dialogs_->shown().empty()) << "adding and renewing members do nothing";
    struct Case {
        vt::CommandButton* button;
        const char* text;
    };
    for (const Case& c : {Case{w->cb_修改, "系统没有数据不能修改"}, Case{w->cb_删除, "没有数据不能删除"}}) {
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(c.button);
        EXPECT_EQ(lastText(), c.text);
    }
    vt::Close(w);
    vt::test::drain();

    registerVehicles({"'DJ1', '湘A1', '甲'", "'DJ2', '湘A2', '乙'", "'DJ3', '湘A3', '丙'"});
    // The window is opened afresh after the insert so that its list loads the three rows.
    w = open<w_member_make_card_view>("w_member_make_card_view");
    ASSERT_EQ(w->dw_1->rowCount(), 3);
    enrolbook_screenshot(*w);
    // The middle row is chosen so that deleting the first or last one instead would be noticed.
    w->dw_1->setRow(2);
    const std::string plate = w->dw_1->getItem(2, "车牌号码").toString();
    // Answer 2 declines the question and all 3 rows stay; answer 1 further down confirms it and
    // leaves 2.
    dialogs_->answerMessageBox(2);
    vt::test::clickButton(w->cb_删除);
    EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "注意");
    EXPECT_EQ(w->dw_1->rowCount(), 3);
    // The row is set again so the confirmed delete does not rely on where the declined one left
    // the current row.
    w->dw_1->setRow(2);
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_删除);
    EXPECT_EQ(w->dw_1->rowCount(), 2);
    db().rollback();
    // No count can be -1, so a select that delivers nothing fails the check below. Of 3 vehicles
    // the query leaves out the chosen plate, and 2 shows that neither of the others was deleted
    // with it.
    int64_t left = -1;
    db().selectInto("select count(*) from table_车辆登记表 where 车牌号码 <> :plate", {vt::Value(plate)},
                    {&left});
    EXPECT_EQ(left, 2);
    db().rollback();
}

}  // namespace
