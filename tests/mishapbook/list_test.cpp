// The four accident and claim lists driven as a clerk drives them: the empty-list messages of each
// member, the delete of exactly the row shown, the query that finds nothing, the form opened on the
// current row, and the sheets of the whole register whatever the list shows, on both back-ends.
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include "clerk_keys.h"
#include "list_export.h"
#include "m_main.h"
#include "mishap_fixture.h"
#include "register_list.h"
#include "w_shigu_dengji.h"
#include "w_shigu_dengjilipei.h"

namespace mishap_test {
namespace {

class RegisterList : public MishapTest {
  protected:
    register_list* list(const char* className) { return open<register_list>(className, ""); }
    // The numbers differ in length so that text order and numeric order part: '00012' < '00013' <
    // '7'. Two rows share a plate, so a filter on it leaves 2 rows worth 50 + 1 = 51.
    void accidents() {
        store("insert into T_事故登记 (事故编号, 车辆牌号, 理赔金额) values ('7', '湘A00001', 100.25)");
        store("insert into T_事故登记 (事故编号, 车辆牌号, 理赔金额) values ('00012', '湘B00002', 50)");
        store("insert into T_事故登记 (事故编号, 车辆牌号, 理赔金额) values ('00013', '湘B00002', 1)");
    }
};

TEST_F(RegisterList, EachMemberAnswersAnEmptyListWithItsMessages) {
    QTemporaryDir dir;
    for (const register_list::Member& m : register_list::members()) {
        SCOPED_TRACE(m.frame.className);
        register_list* w = list(m.frame.className);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->title(), m.frame.title);
        EXPECT_EQ(w->dw_1->rowCount(), 0);
        // cb_保存 prints here: on an empty list it answers that there is nothing to print, and with
        // rows it hands them to the print tool.
        EXPECT_EQ(click(w->button("cb_保存")).text, "无打印数据");
        vt::test::clickButton(w->button(m.sheetsButton));
        EXPECT_EQ(g_sheetRows, 0);
        // Members with a form can modify and delete. The others have no cb_修改 at all and refuse to
        // export an empty list instead of writing a workbook.
        if (m.form) {
            EXPECT_EQ(click(w->button("cb_修改")).text, "系统没有数据不能修改");
            EXPECT_EQ(click(w->button("cb_删除")).text, "没有数据不能删除");
            // A working list still saves a workbook with the heading row only.
            const std::string path =
                dir.filePath(QString::fromUtf8(m.frame.className)).toStdString() + ".xlsx";
            // The answer is queued before the click, because the export asks for its file name
            // while the click is still running.
            dialogs_->answerFileSave(path);
            EXPECT_EQ(click(w->button("cb_导入excel")).text, list_export_saved_text(path));
            EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
        } else {
            EXPECT_FALSE(w->button("cb_修改"));
            EXPECT_EQ(click(w->button("cb_导入excel")).text, "无数据,不能导出");
        }
        vt::test::closeDiscarding(w);
        vt::test::drain();
    }
}

TEST_F(RegisterList, AccidentsStandInNumberOrderWithTheirTotal) {
    accidents();
    register_list* w = list("w_shigu_dengji_view");
    ASSERT_TRUE(w);
    screenshot(*w, "w_shigu_dengji_view");
    ASSERT_EQ(w->dw_1->rowCount(), 3);
    EXPECT_EQ(w->dw_1->getItem(1, "事故编号").toString(), "00012") << "ordered as text";
    EXPECT_EQ(w->dw_1->getItem(3, "事故编号").toString(), "7");
    EXPECT_EQ(w->dw_1->describe("Evaluate('sum(理赔金额 for all)', 1)"), "151.2500");
    // A query reads the list again under the filter; one that finds nothing shows every row again.
    g_filter = "车辆牌号 = '湘Z00000'";
    const auto box = click(w->button("cb_查询"));
    EXPECT_EQ(box.title, "提示");
    EXPECT_EQ(box.text, "没有找到指定条件的客户资料！\r\n现在重新显示所有客户资料！");
    EXPECT_EQ(w->dw_1->rowCount(), 3);
    g_filter = "车辆牌号 = '湘B00002'";
    vt::test::clickButton(w->button("cb_查询"));
    EXPECT_EQ(w->dw_1->rowCount(), 2);
    EXPECT_EQ(w->dw_1->describe("Evaluate('sum(理赔金额 for all)', 1)"), "51.0000");
    vt::test::clickButton(w->button("cb_保存"));
    // The print takes the rows the list shows, 2 under the plate filter, and not the 3 stored.
    EXPECT_EQ(g_tool.rows, 2);
    EXPECT_EQ(g_tool.title2, "事故车辆列表");
    // The sheets are those of the whole register.
    vt::test::clickButton(w->button("cb_1"));
    EXPECT_EQ(g_sheets, 1);
    // 3 although the list still shows 2: the last query does not narrow the sheets.
    EXPECT_EQ(g_sheetRows, 3);
}

// With twins in the table, a delete that matched on the shown columns would take both rows. Going
// from 2 to exactly 1 proves that the row is found by something that tells the two apart.
TEST_F(RegisterList, DeleteRemovesExactlyTheRowShownAfterTheQuestion) {
    // Two claims alike in every column shown.
    store("insert into Tab_事故理赔 (车牌号, 赔款金额) values ('湘A00001', 10)");
    store("insert into Tab_事故理赔 (车牌号, 赔款金额) values ('湘A00001', 10)");
    register_list* w = list("w_shigu_dengji_lipei_view");
    ASSERT_TRUE(w);
    ASSERT_EQ(w->dw_1->rowCount(), 2);
    w->dw_1->setRow(2);
    // Answer 2 declines the question and answer 1, further down, accepts it; after the refusal the
    // table must still hold both claims.
    const auto asked = click(w->button("cb_删除"), {2});
    EXPECT_EQ(asked.title, "注意");
    EXPECT_EQ(asked.text, "是否真的删除当前行数据？");
    EXPECT_EQ(count("Tab_事故理赔", "1 = 1"), 2);
    // The current row is set again so that the second attempt aims at row 2 whatever the refused
    // one left current.
    w->dw_1->setRow(2);
    click(w->button("cb_删除"), {1});
    EXPECT_EQ(count("Tab_事故理赔", "1 = 1"), 1);
    EXPECT_EQ(w->dw_1->rowCount(), 1);
}

// The two lists hand over different keys: the accident form opens on one accident number, the
// claim form on a plate and so on all claims of that vehicle.
TEST_F(RegisterList, ModifyOpensTheFormOnTheRowsKey) {
    accidents();
    store("insert into Tab_事故理赔 (自编号, 车牌号) values ('00001', '湘B00002')");
    store("insert into Tab_事故理赔 (自编号, 车牌号) values ('00002', '湘B00002')");
    register_list* accidentsList = list("w_shigu_dengji_view");
    ASSERT_TRUE(accidentsList);
    // A double click opens the form just as cb_修改 does. Row 2 in text order is '00013', the number
    // expected in the form.
    vt::test::doubleClickRow(accidentsList->dw_1, 2);
    auto* accident = vt::openInstance<w_shigu_dengji>("w_shigu_dengji");
    ASSERT_TRUE(accident);
    EXPECT_EQ(accident->st_3->text(), w_shigu_dengji::kModifyCaption);
    ASSERT_EQ(accident->dw_1->rowCount(), 1);
    EXPECT_EQ(accident->dw_1->getItem(1, "事故编号").toString(), "00013");

    register_list* claims = list("w_shigu_dengji_lipei_view");
    ASSERT_TRUE(claims);
    screenshot(*claims, "w_shigu_dengji_lipei_view");
    claims->dw_1->setRow(1);
    vt::test::clickButton(claims->button("cb_修改"));
    auto* claim = vt::openInstance<w_shigu_dengjilipei>("w_shigu_dengjilipei");
    ASSERT_TRUE(claim);
    // is_编号 holds the plate here, not a claim number such as '00001'.
    EXPECT_EQ(claim->is_编号, "湘B00002");
    EXPECT_EQ(claim->dw_1->rowCount(), 2) << "every claim of the plate";
}

TEST_F(RegisterList, TheMainMenuOpensTheFormsForANewRecordAndTheLists) {
    vt::m_main menu;
    for (const char* form : {"w_shigu_dengji", "w_shigu_dengjilipei"}) {
        // Without this flag a form missing from the menu would pass unnoticed, since the checks in
        // the inner loop would not run.
        bool found = false;
        for (const vt::MainMenuEntry& e : vt::mainMenuEntries()) {
            if (e.className != form) continue;
            found = true;
            EXPECT_TRUE(e.withEmptyParm) << form;
            menu.item(std::string(e.item))->click();
            // The cast gives null both when no such window is open and when it is not a
            // numbered_form. An empty is_编号 is what marks the form as opened for a new record.
            auto* w = dynamic_cast<numbered_form*>(vt::openInstance(form));
            ASSERT_TRUE(w) << form;
            EXPECT_TRUE(w->is_编号.empty()) << form;
        }
        EXPECT_TRUE(found) << form;
    }
    for (const register_list::Member& m : register_list::members()) {
        bool found = false;
        for (const vt::MainMenuEntry& e : vt::mainMenuEntries()) {
            if (e.className != m.frame.className) continue;
            found = true;
            menu.item(std::string(e.item))->click();
            EXPECT_TRUE(vt::openInstance(m.frame.className)) << m.frame.className;
        }
        EXPECT_TRUE(found) << m.frame.className;
    }
}

}  // namespace
}  // namespace mishap_test
