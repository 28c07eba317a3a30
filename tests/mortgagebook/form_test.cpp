// The two mortgage forms driven as a clerk drives them: numbering, the checks of every new or changed row,
// a failed save keeping what was typed, the leave question, wrong input, a second open from the list, and
// the repayments whose balance is the principal less the repayments, on both back-ends.
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "clerk_keys.h"
#include "mortgage_fixture.h"
#include "numbered_form.h"
#include "platform/platform.h"
#include "w_car_anjie_guanli_dengji.h"
#include "w_car_anjie_guanli_huankuan_dengji.h"
#include "w_find_cp_anjie_dengji.h"

namespace mortgage_test {
namespace {

using Registration = w_car_anjie_guanli_dengji;
using Repayment = w_car_anjie_guanli_huankuan_dengji;

class MortgageForm : public MortgageTest {
  protected:
    Registration* registration(const std::string& key = "") {
        return open<Registration>("w_car_anjie_guanli_dengji", key);
    }
    Repayment* repayment(const std::string& key = "") {
        return open<Repayment>("w_car_anjie_guanli_huankuan_dengji", key);
    }
};

TEST_F(MortgageForm, NumbersAreTheHighestWholeNumberPlusOne) {
    struct Case {
        const char* name;
        std::vector<const char*> stored;
        const char* next;
    };
    const Case cases[] = {
        {"empty table", {}, "00001"},
        {"numeric, not textual, highest", {"00007", "12"}, "00013"},
        {"odd numbers skipped", {"00009", "A12", "", "9x"}, "00010"},
        {"grows past five digits", {"99999"}, "100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GE(db().execute("delete from TAB_车辆按揭还款表"), 0);
        for (const char* n : c.stored)
            ASSERT_EQ(db().execute("insert into TAB_车辆按揭还款表 (编号) values (:n)", {vt::Value(n)}), 0);
        EXPECT_EQ(numbered_form::nextNumber(db(), "TAB_车辆按揭还款表", "编号").value_or("failed"), c.next);
        db().rollback();
    }
}

TEST_F(MortgageForm, RegistersAMortgageWithCentsAndStartsTheNext) {
    Registration* w = registration();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->st_3->text(), Registration::kAddCaption);
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_EQ(w->dw_1->getItem(1, "编号").toString(), "00001");
    EXPECT_EQ(type(w->dw_1, 1, "车牌号", "湘A00001"), 1);
    EXPECT_EQ(type(w->dw_1, 1, "银行", "滨江农商银行"), 1);
    EXPECT_EQ(type(w->dw_1, 1, "车辆抵押", "是"), 1);
    EXPECT_EQ(type(w->dw_1, 1, "借款时间", "20260301"), 1);
    EXPECT_EQ(vt::String(w->dw_1->getItem(1, "借款时间"), "yyyy-mm-dd"), "2026-03-01");
    EXPECT_EQ(type(w->dw_1, 1, "借款金额", "123456.78"), 1);
    screenshot(*w, "w_car_anjie_guanli_dengji");
    const auto box = click(w->cb_3);
    EXPECT_EQ(box.title, "数据");
    EXPECT_EQ(box.text, "数据保存成功！");
    EXPECT_EQ(
        count("Tab_车辆按揭登记",
              "编号 = '00001' and 车牌号 = '湘A00001' and 银行 = '滨江农商银行' and 车辆抵押 = '是' and "
              "借款金额 = 123456.78"),
        1);
    // The form waits for the next registration under the next number.
    ASSERT_EQ(w->dw_1->rowCount(), 1);
    EXPECT_TRUE(w->dw_1->getItem(1, "车牌号").isNull());
    EXPECT_EQ(w->dw_1->getItem(1, "编号").toString(), "00002");
    EXPECT_EQ(w->st_3->text(), Registration::kAddCaption);
}

TEST_F(MortgageForm, TheProposedNumberIsTakenAfreshWhenAnotherDeskUsedIt) {
    Registration* w = registration();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->dw_1->getItem(1, "编号").toString(), "00001");
    store("insert into Tab_车辆按揭登记 (编号, 车牌号) values ('00001', '湘B00002')");
    type(w->dw_1, 1, "车牌号", "湘A00001");
    EXPECT_EQ(click(w->cb_3).text, "数据保存成功！");
    EXPECT_EQ(count("Tab_车辆按揭登记", "编号 = '00002' and 车牌号 = '湘A00001'"), 1);
}

TEST_F(MortgageForm, AddingRefusesMissingOrUnknownPlatesAndNumbersInUse) {
    store("insert into Tab_车辆按揭还款表 (编号, 车牌号) values ('00005', '湘A00001')");
    struct Case {
        const char* name;
        const char* number;
        const char* plate;
        const char* message;
    };
    const Case cases[] = {
        {"no plate", "00009", "", "车牌号不能为空，请填写<车牌号>再登记!....."},
        {"blanks only", "00009", "   ", "车牌号不能为空，请填写<车牌号>再登记!....."},
        {"plate not registered", "00009", "湘Z99999",
         "你输入的车牌号错误，请确定该车已经在挂靠登记中登记!....."},
        {"number in use, blanks around it", " 00005 ", "湘A00001", "<编号>数据重复，请重新输入!....."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Repayment* w = repayment();
        ASSERT_TRUE(w);
        type(w->dw_1, 1, "编号", c.number);
        type(w->dw_1, 1, "车牌号", c.plate);
        const auto box = click(w->cb_3);
        EXPECT_EQ(box.title, "提示");
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(w->dw_1->getItem(1, "编号").toString(), c.number);
        vt::test::closeDiscarding(w);
        vt::test::drain();
    }
    EXPECT_EQ(count("TAB_车辆按揭还款表"), 1);
}

TEST_F(MortgageForm, ACancelledVehicleAndAnEmptyNumberAreAccepted) {
    Registration* w = registration();
    ASSERT_TRUE(w);
    type(w->dw_1, 1, "编号", "");
    type(w->dw_1, 1, "车牌号", "湘A00003");
    EXPECT_EQ(click(w->cb_3).text, "数据保存成功！");
    EXPECT_EQ(count("Tab_车辆按揭登记", "车牌号 = '湘A00003' and coalesce(编号, '') = ''"), 1);
}

TEST_F(MortgageForm, ModifyingChecksEveryChangedRowNotOnlyTheCurrentOne) {
    store("insert into Tab_车辆按揭登记 (编号, 车牌号, 借款金额) values ('00001', '湘A00001', 1000.50)");
    store("insert into Tab_车辆按揭登记 (编号, 车牌号, 借款金额) values ('00002', '湘A00001', 2000)");
    store("insert into Tab_车辆按揭登记 (编号, 车牌号) values ('00003', '湘B00002')");
    Registration* w = registration("湘A00001");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->st_3->text(), Registration::kModifyCaption);
    ASSERT_EQ(w->dw_1->rowCount(), 2);

    // The second row is changed, the first is current: the second is checked all the same.
    type(w->dw_1, 2, "编号", "  ");
    w->dw_1->setRow(1);
    auto box = click(w->cb_3);
    EXPECT_EQ(box.title, "提醒");
    EXPECT_EQ(box.text, "编号不能为空！");
    EXPECT_EQ(w->dw_1->getRow(), 2);
    type(w->dw_1, 2, "编号", "00003");
    EXPECT_EQ(click(w->cb_3).text, "<编号>数据重复，请重新输入!.....");
    type(w->dw_1, 2, "车牌号", "");
    EXPECT_EQ(click(w->cb_3).text, "车牌号码不能为空，请填写<车辆牌号>再登记!.....");

    // A modified row keeps its own number and needs no registered plate.
    type(w->dw_1, 2, "编号", "00002");
    type(w->dw_1, 2, "车牌号", "湘Z00000");
    type(w->dw_1, 1, "借款金额", "1500.25");
    EXPECT_EQ(click(w->cb_3).text, "数据保存成功！");
    EXPECT_EQ(count("Tab_车辆按揭登记", "车牌号 = '湘Z00000' and 编号 = '00002' and 借款金额 = 2000"), 1);
    EXPECT_EQ(count("Tab_车辆按揭登记", "编号 = '00001' and 借款金额 = 1500.25"), 1);
    EXPECT_EQ(w->st_3->text(), Registration::kModifyCaption);
}

TEST_F(MortgageForm, AChangedRowThatAnotherDeskChangedIsNotOverwritten) {
    store("insert into Tab_车辆按揭登记 (编号, 车牌号, 备注) values ('00001', '湘A00001', '旧')");
    Registration* w = registration("湘A00001");
    ASSERT_TRUE(w);
    store("update Tab_车辆按揭登记 set 备注 = '别处改过'");
    type(w->dw_1, 1, "备注", "本处");
    // One box: the form's message, the reason beneath it.
    const auto box = click(w->cb_3, {1});
    EXPECT_EQ(box.text.rfind("数据保存失败！\n数据在读取之后已被其他用户修改或删除", 0), 0u) << box.text;
    // What was typed stays; the other desk's change too.
    EXPECT_EQ(w->dw_1->getItem(1, "备注").toString(), "本处");
    EXPECT_EQ(count("Tab_车辆按揭登记", "备注 = '别处改过'"), 1);
}

// A save with nothing to store (the form opened on a plate without registrations) ends its unit of work:
// another desk saving a registration does not wait for it.
TEST_F(MortgageForm, ASaveWithNothingToStoreLeavesNoDeskWaiting) {
    Registration* w = registration("湘A09999");
    ASSERT_TRUE(w);
    ASSERT_EQ(w->dw_1->rowCount(), 0);
    EXPECT_EQ(click(w->cb_3, {1}).text.rfind("数据保存失败！", 0), 0u);
    vt::Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    EXPECT_EQ(other.lockSeries("Tab_车辆按揭登记"), 0) << other.SQLErrText;
    other.rollback();
    other.disconnect();
}

TEST_F(MortgageForm, WrongInputIsRejectedAndStopsTheSave) {
    Registration* w = registration();
    ASSERT_TRUE(w);
    type(w->dw_1, 1, "车牌号", "湘A00001");
    dialogs_->answerMessageBox(1);
    EXPECT_NE(type(w->dw_1, 1, "借款金额", "abc"), 1);
    EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "数据类型不匹配");
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "请在数据窗口第15列输入正确的格式!");
    // The field still holds the rejected text: the save shows the message again and writes nothing.
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_3);
    EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "数据类型不匹配");
    EXPECT_EQ(count("Tab_车辆按揭登记"), 0);

    Repayment* r = repayment();
    ASSERT_TRUE(r);
    dialogs_->answerMessageBox(1);
    EXPECT_NE(type(r->dw_1, 1, "还款本金", "十元"), 1);
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "请在数据窗口第5列输入正确的格式!");
}

TEST_F(MortgageForm, LeavingAsksWhenAnythingIsTypedAndYesRunsTheChecks) {
    // A fresh add form asks nothing: its proposed number is nothing the clerk typed.
    Registration* w = registration();
    ASSERT_TRUE(w);
    EXPECT_EQ(click(w->cb_2, {}).text, "");
    EXPECT_FALSE(vt::openInstance("w_car_anjie_guanli_dengji"));
    w = registration();
    ASSERT_TRUE(w);
    type(w->dw_1, 1, "车牌号", "湘Z99999");
    const auto asked = click(w->cb_2, {3});
    EXPECT_EQ(asked.title, "保存数据");
    EXPECT_EQ(asked.text, "你是否要保存你所填写的数据？");
    ASSERT_TRUE(vt::openInstance("w_car_anjie_guanli_dengji"));
    // Yes with an unregistered plate: refused, the form stays with what was typed.
    type(w->dw_1, 1, "车牌号", "湘Z99999");
    EXPECT_EQ(click(w->cb_2, {1, 1}).text, "你输入的车牌号错误，请确定该车已经在挂靠登记中登记!.....");
    ASSERT_TRUE(vt::openInstance("w_car_anjie_guanli_dengji"));
    // No: closes and stores nothing.
    click(w->cb_2, {2});
    vt::test::drain();
    EXPECT_FALSE(vt::openInstance("w_car_anjie_guanli_dengji"));
    EXPECT_EQ(count("Tab_车辆按揭登记"), 0);

    // Yes with good values stores and closes.
    w = registration();
    type(w->dw_1, 1, "车牌号", "湘A00001");
    click(w->cb_2, {1});
    vt::test::drain();
    EXPECT_FALSE(vt::openInstance("w_car_anjie_guanli_dengji"));
    EXPECT_EQ(count("Tab_车辆按揭登记", "车牌号 = '湘A00001'"), 1);
}

TEST_F(MortgageForm, EscAsksTheLeaveQuestionAndEnterMovesOnLikeTab) {
    Repayment* w = repayment();
    ASSERT_TRUE(w);
    vt::test::activate(*w);
    vt::test::focusCell(w->dw_1, 1, "编号");
    vt::test::pressEnter();
    EXPECT_EQ(w->dw_1->getColumnName(), "车牌号");
    vt::test::typeText("湘A00001");  // typed, not yet taken
    dialogs_->answerMessageBox(2);
    vt::test::pressEsc();
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "你是否要保存你所填写的数据？");
    EXPECT_FALSE(vt::openInstance("w_car_anjie_guanli_huankuan_dengji"));
    EXPECT_EQ(count("TAB_车辆按揭还款表"), 0);
}

TEST_F(MortgageForm, ASecondOpenTakesTheNewPlateOnlyWhenNothingWasTyped) {
    store("insert into TAB_车辆按揭还款表 (编号, 车牌号) values ('00001', '湘A00001')");
    store("insert into TAB_车辆按揭还款表 (编号, 车牌号) values ('00002', '湘B00002')");
    Repayment* w = repayment("湘A00001");
    ASSERT_TRUE(w);
    w->of_retarget("湘B00002");
    EXPECT_EQ(w->is_编号, "湘B00002");
    EXPECT_EQ(w->dw_1->getItem(1, "编号").toString(), "00002");
    type(w->dw_1, 1, "备注", "未存");
    w->of_retarget("湘A00001");
    EXPECT_EQ(w->is_编号, "湘B00002");
    EXPECT_EQ(w->dw_1->getItem(1, "备注").toString(), "未存");

    // An add form holding only what it prepared takes the plate; one with a typed field does not.
    vt::test::closeDiscarding(w);
    vt::test::drain();
    w = repayment();
    w->of_retarget("湘A00001");
    EXPECT_EQ(w->st_3->text(), Repayment::kModifyCaption);
    vt::test::closeDiscarding(w);
    vt::test::drain();
    w = repayment();
    type(w->dw_1, 1, "车牌号", "湘A00001");
    w->of_retarget("湘B00002");
    EXPECT_EQ(w->st_3->text(), Repayment::kAddCaption);
}

// The balance is the clerk's own figure: what is typed is what the form shows and what is stored, to the
// cent, however many repayments come before.
TEST_F(MortgageForm, TypedRepaymentsAndBalancesAreShownAndStoredToTheCent) {
    pinClocks(vt::DateTime(*vt::Date::make(2026, 12, 18), *vt::Time::make(9, 30, 0)));
    const vt::Decimal principal = *vt::Decimal::parse("100000.00");
    const char* paid[] = {"8606.64", "8606.64", "0.01", "12345.67", "70441.04"};
    vt::Decimal repaid = 0;
    for (const char* amount : paid) {
        SCOPED_TRACE(amount);
        Repayment* w = repayment();
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->cb_1->visible());
        EXPECT_EQ(w->dw_1->getItem(1, "还款时间").toString(), "2026-12-18 09:30:00");
        repaid = repaid + *vt::Decimal::parse(amount);
        type(w->dw_1, 1, "车牌号", "湘A00001");
        EXPECT_EQ(type(w->dw_1, 1, "还款本金", amount), 1);
        EXPECT_EQ(type(w->dw_1, 1, "余额", (principal - repaid).toString()), 1);
        EXPECT_EQ(click(w->cb_3).text, "数据保存成功！");
        const auto& form = w->dw_1->renderer();
        EXPECT_EQ(form.displayText(*form.object("还款本金"), 1),
                  vt::String(vt::Value(*vt::Decimal::parse(amount)), "###,###.00"));
        EXPECT_EQ(vt::Decimal::parse(form.displayText(*form.object("余额"), 1)), principal - repaid);
        // The saved row stays on the form; saving it again changes that row, it adds none.
        type(w->dw_1, 1, "备注", "已核");
        EXPECT_EQ(click(w->cb_3).text, "数据保存成功！");
        vt::test::closeDiscarding(w);
        vt::test::drain();
    }
    EXPECT_EQ(principal - repaid, vt::Decimal(0));
    db().rollback();
    vt::Decimal sum = 0;
    std::vector<std::string> balances;
    db().query(
        "select 还款本金, 余额 from TAB_车辆按揭还款表 where 备注 = '已核' order by 编号", {},
        [](const std::vector<vt::ColumnInfo>&) {},
        [&](const std::vector<vt::Value>& row) {
            sum = sum + row[0].toDecimal();
            EXPECT_EQ(row[1].toDecimal(), principal - sum);
            balances.push_back(vt::String(row[1], "0.00"));
            return true;
        });
    db().rollback();
    EXPECT_EQ(balances, (std::vector<std::string>{"91393.36", "82786.72", "82786.71", "70441.04", "0.00"}));
}

TEST_F(MortgageForm, TheSlipPrintShowsTheStoredRepaymentsOfThePlate) {
    store("insert into TAB_车辆按揭还款表 (编号, 车牌号, 还款本金) values ('00001', '湘A00001', 1234.5)");
    store("insert into TAB_车辆按揭还款表 (编号, 车牌号, 还款本金) values ('00002', '湘A00001', 0)");
    store("insert into TAB_车辆按揭还款表 (编号, 车牌号) values ('00003', '湘B00002')");
    vt::SetProfileString("app.ini", "option", "company_name", "长沙顺达运输有限公司");
    Repayment* w = repayment("湘A00001");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->cb_1->visible());
    type(w->dw_1, 1, "还款本金", "999");  // not saved: not printed
    vt::test::clickButton(w->cb_1);
    EXPECT_EQ(g_preview.opened, 1);
    EXPECT_EQ(g_preview.rows, 2);
    EXPECT_EQ(g_preview.company, "长沙顺达运输有限公司");
    EXPECT_EQ(w->dw_print->getItem(1, "还款本金").toDecimal(), *vt::Decimal::parse("1234.5"));
}

TEST_F(MortgageForm, TheFinderCopiesTheVehicleIntoTheFormThatOpenedIt) {
    Registration* w = registration();
    ASSERT_TRUE(w);
    type(w->dw_1, 1, "备注", "保留");
    type(w->dw_1, 1, "地址", "旧地址");
    vt::test::clickButton(w->pb_1);
    auto* f = vt::openInstance<w_find_cp_anjie_dengji>("w_find_cp_anjie_dengji");
    ASSERT_TRUE(f);
    // Live vehicles only, in registration-number order.
    ASSERT_EQ(f->dw_1->rowCount(), 2);
    EXPECT_EQ(f->dw_1->getItem(1, "车牌号码").toString(), "湘A00001");
    screenshot(*f, "w_find_cp_anjie_dengji");
    // The search button's caption stands at the right of its area.
    f->cb_1->of_paint(0);
    const QImage& face = f->cb_1->face();
    int left = face.width(), right = -1;
    for (int y = f->cb_1->textrect.top + 1; y < f->cb_1->textrect.bottom - 1; ++y)
        for (int x = f->cb_1->textrect.left + 1; x < f->cb_1->textrect.right - 1; ++x)
            if (qGray(face.pixel(x, y)) < 96) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0) << "the caption is drawn";
    EXPECT_GE(right, f->cb_1->textrect.right - 6);
    EXPECT_GT(left - f->cb_1->textrect.left, f->cb_1->textrect.right - right + 6) << "not centred";
    vt::test::activate(*f);
    f->sle_1->setFocus();
    vt::test::typeText("b000");
    vt::test::clickButton(f->cb_1);
    ASSERT_EQ(f->dw_1->rowCount(), 1);
    vt::test::clickButton(f->cb_2);
    vt::test::drain();
    EXPECT_FALSE(vt::openInstance("w_find_cp_anjie_dengji"));
    EXPECT_EQ(w->dw_1->getItem(1, "车牌号").toString(), "湘B00002");
    EXPECT_EQ(w->dw_1->getItem(1, "车主姓名").toString(), "李四");
    EXPECT_TRUE(w->dw_1->getItem(1, "地址").isNull());  // the register's null clears the field
    EXPECT_EQ(w->dw_1->getItem(1, "备注").toString(), "保留");
    EXPECT_EQ(w->dw_1->getItem(1, "编号").toString(), "00001");

    // The nine columns of a full vehicle, searched for in the whole list the finder opens on, whatever
    // plate the form holds.
    vt::test::clickButton(w->pb_1);
    f = vt::openInstance<w_find_cp_anjie_dengji>("w_find_cp_anjie_dengji");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->sle_1->text(), "");
    vt::test::activate(*f);
    vt::test::typeOverAndEnter(f->sle_1, "湘A00001");
    ASSERT_EQ(f->dw_1->rowCount(), 1);
    vt::test::clickButton(f->cb_2);
    const std::vector<std::pair<const char*, const char*>> copied = {
        {"车牌号", "湘A00001"},   {"车主姓名", "张三"},   {"地址", "长沙路1号"},
        {"身份证号码", "430100"}, {"固定电话", "0731-1"}, {"手机号码", "13800000001"},
        {"厂牌类型", "解放J6"},   {"发动机号", "E001"},   {"车架号", "F001"}};
    for (const auto& [column, value] : copied)
        EXPECT_EQ(w->dw_1->getItem(1, column).toString(), value) << column;

    // The repayment finder copies plate and owner only; a finder whose form has closed writes nothing.
    Repayment* r = repayment();
    vt::test::clickButton(r->pb_1);
    auto* rf = vt::openInstance<w_find_cp_anjie_dengji>("w_find_cp_anjie_dengji_huankuan");
    ASSERT_TRUE(rf);
    rf->dw_1->setRow(1);
    vt::test::clickButton(rf->cb_2);
    EXPECT_EQ(r->dw_1->getItem(1, "车牌号").toString(), "湘A00001");
    EXPECT_EQ(r->dw_1->getItem(1, "车主姓名").toString(), "张三");
    EXPECT_EQ(r->dw_1->getItem(1, "编号").toString(), "00001");
    vt::test::clickButton(r->pb_1);
    rf = vt::openInstance<w_find_cp_anjie_dengji>("w_find_cp_anjie_dengji_huankuan");
    vt::test::closeDiscarding(r);
    vt::test::drain();
    rf->dw_1->setRow(2);
    vt::test::clickButton(rf->cb_2);
    vt::test::drain();
    EXPECT_FALSE(vt::openInstance("w_find_cp_anjie_dengji_huankuan"));
}

}  // namespace
}  // namespace mortgage_test
