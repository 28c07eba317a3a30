// The claim form driven as a clerk drives it: the proposed claim numbers, the checks of a new claim, a
// plate's claims changed and printed together, the amounts with their cents, the refresh of the claim list
// on closing, and the claim picker over every vehicle, on both back-ends.
#include <gtest/gtest.h>

#include <string>

#include "clerk_keys.h"
#include "list_frame.h"
#include "mishap_fixture.h"
#include "w_find_cp_accecs_lipei.h"
#include "w_shigu_dengjilipei.h"

namespace mishap_test {
namespace {

using Form = w_shigu_dengjilipei;

// The counterpart of the accident fixture for claims, with one difference in the key: it is a
// plate, not a claim number, so a form can open with several rows.
class ClaimForm : public MishapTest {
  protected:
    Form* form(const std::string& key = "") { return open<Form>("w_shigu_dengjilipei", key); }
    long count(const std::string& where) { return MishapTest::count("Tab_事故理赔", where); }
};

TEST_F(ClaimForm, RecordsAClaimWithCentsAndProposesTheNext) {
    // The highest number is 12, so 00013 is proposed; once that claim is saved, the fresh row
    // shows 00014.
    store("insert into Tab_事故理赔 (自编号, 车牌号) values ('00007', '湘A00001')");
    store("insert into Tab_事故理赔 (自编号, 车牌号) values ('00012', '湘A00001')");
    Form* w = form();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->st_3->text(), Form::kAddCaption);
    EXPECT_FALSE(w->cb_1->visible());
    EXPECT_EQ(w->dw_1->getItem(1, "自编号").toString(), "00013");
    type(w->dw_1, 1, "车牌号", "湘A00001");
    type(w->dw_1, 1, "赔款金额", "2500.75");
    type(w->dw_1, 1, "赔款时间", "2026-05-20");
    screenshot(*w, "w_shigu_dengjilipei");
    EXPECT_EQ(click(w->cb_3).text, "数据保存成功！");
    EXPECT_EQ(count("自编号 = '00013' and 赔款金额 = 2500.75"), 1);
    EXPECT_EQ(w->dw_1->getItem(1, "自编号").toString(), "00014");
}

TEST_F(ClaimForm, ANewClaimIsCheckedInOrder) {
    store("insert into Tab_事故理赔 (自编号, 车牌号) values ('00005', '湘A00001')");
    struct Case {
        const char* name;
        const char* number;
        const char* plate;
        const char* message;
    };
    // Each case gets one check further than the one before: no plate, a plate that fails the
    // lookup, then a registered plate with a number already stored.
    for (const Case& c : {Case{"no plate", "00009", "", "车牌号不能为空，请填写<车牌号>再登记!....."},
                          Case{"plate not registered", "00009", "湘Z99999",
                               "你输入的车牌号错误，请确定该车已经在挂靠登记中登记!....."},
                          Case{"number in use", "00005", "湘A00001", "<编号>数据重复，请重新输入!....."}}) {
        SCOPED_TRACE(c.name);
        Form* w = form();
        ASSERT_TRUE(w);
        type(w->dw_1, 1, "自编号", c.number);
        type(w->dw_1, 1, "车牌号", c.plate);
        EXPECT_EQ(click(w->cb_3).text, c.message);
        vt::test::closeDiscarding(w);
        vt::test::drain();
    }
    // The one row is the claim stored at the start, so no refused claim was written.
    EXPECT_EQ(count("1 = 1"), 1);
}

TEST_F(ClaimForm, APlatesClaimsAreChangedAndPrintedTogether) {
    store("insert into Tab_事故理赔 (自编号, 车牌号, 备注) values ('00001', '湘A00001', 'a')");
    store("insert into Tab_事故理赔 (自编号, 车牌号, 备注) values ('00002', '湘A00001', 'a')");
    // This claim belongs to another plate. It must stay off the form, and its number serves for
    // the duplicate check below.
    store("insert into Tab_事故理赔 (自编号, 车牌号, 备注) values ('00003', '湘B00002', 'a')");
    auto* list = vt::Open("w_shigu_dengji_lipei_view").as<list_frame>();
    ASSERT_TRUE(list);
    Form* w = form("湘A00001");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->st_3->text(), Form::kModifyCaption);
    EXPECT_TRUE(w->cb_1->visible());
    ASSERT_EQ(w->dw_1->rowCount(), 2);
    // The change to the first row stays pending while the second row is refused twice, and must be
    // saved together with it in the end.
    type(w->dw_1, 1, "备注", "b");
    type(w->dw_1, 2, "自编号", "");
    EXPECT_EQ(click(w->cb_3).text, "编号不能为空！");
    // 00003 is not among the form's two rows, so refusing it shows that the number is checked
    // against the whole table and not just this plate's claims.
    type(w->dw_1, 2, "自编号", "00003");
    EXPECT_EQ(click(w->cb_3).text, "<编号>数据重复，请重新输入!.....");
    type(w->dw_1, 2, "自编号", "00004");
    EXPECT_EQ(click(w->cb_3).text, "数据保存成功！");
    // Exactly one match: the first row's new remark was stored and the second row kept its "a".
    EXPECT_EQ(count("车牌号 = '湘A00001' and 备注 = 'b'"), 1);
    EXPECT_EQ(count("自编号 = '00004'"), 1);
    ASSERT_EQ(w->dw_1->rowCount(), 2) << "the plate's claims stay on the form";

    vt::test::clickButton(w->cb_1);
    vt::test::drain();
    EXPECT_EQ(g_previews, 1);
    // One preview holds both of the plate's claims, unlike the accident sheet, which shows one
    // row.
    EXPECT_EQ(g_previewRows, 2);

    // The list was opened before the changes and holds all three claims, hence the range 1 to 3; 0
    // means that it still shows the old remarks.
    EXPECT_EQ(list->dw_1->find("备注 = 'b'", 1, 3), 0) << "not before the form closes";
    vt::test::closeDiscarding(w);
    vt::test::drain();
    EXPECT_GT(list->dw_1->find("备注 = 'b'", 1, 3), 0) << "the claim list is read again";
}

TEST_F(ClaimForm, ThePickerListsEveryVehicleAndCopiesThree) {
    Form* w = form();
    ASSERT_TRUE(w);
    // The picker does not supply this field, so it must be unchanged after the copy.
    type(w->dw_1, 1, "报案号", "BA-1");
    vt::test::clickButton(w->pb_1);
    vt::test::drain();
    auto* picker = vt::openInstance<w_find_cp_accecs_lipei>("w_find_cp_accecs_lipei");
    ASSERT_TRUE(picker);
    // The accident picker offers two of these vehicles, as it leaves out the cancelled one.
    ASSERT_EQ(picker->dw_1->rowCount(), 3) << "cancelled vehicles too";
    picker->dw_1->setRow(picker->dw_1->find("车牌号码 = '湘A00001'", 1, 3));
    vt::test::clickButton(picker->cb_2);
    vt::test::drain();
    // The plate is written under a different column name here: 车牌号码 in the picker becomes 车牌号 on
    // the claim.
    EXPECT_EQ(w->dw_1->getItem(1, "车牌号").toString(), "湘A00001");
    EXPECT_EQ(w->dw_1->getItem(1, "车主姓名").toString(), "张三");
    EXPECT_EQ(w->dw_1->getItem(1, "保险公司").toString(), "国瑞保险");
    EXPECT_EQ(w->dw_1->getItem(1, "报案号").toString(), "BA-1");
}

}  // namespace
}  // namespace mishap_test
