// The pick list beside the range, on the fee reports and the member-card state report: the type-ahead
// search, the keys, the confirm and the click, showing and hiding the list, and the query's use of the
// edit's text.
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clerk_keys.h"
#include "picker_report.h"
#include "report_fixture.h"
#include "text/text.h"

namespace {

using vt::test::dt;
using vt::test::ReportTest;

class PickList : public ReportTest {
  protected:
    // The fee standards in key order: a standard without a name first, then names sharing beginnings,
    // a Latin one and one with a quote.
    void fillNames() {
        exec("delete from tab_收费类别");
        const char* const rows[] = {"('00', NULL)",       "('01', '保险费')", "('02', '管理费')",
                                    "('03', '管理附加')", "('04', 'GPS费')",  "('05', 'O''K费')"};
        for (const char* r : rows)
            exec(std::string("insert into tab_收费类别 (收费标准编号, 收费标准名称) values ") + r);
        ASSERT_EQ(db().commit(), 0);
    }
    picker_report* openFees(const char* className = "w_car_feiyong_daoqi_search") {
        return dynamic_cast<picker_report*>(open(className));
    }
    static std::string nameAt(picker_report& w, long row) {
        return w.dw_2->getItem(row, "收费标准名称").toString();
    }
    static long highlighted(picker_report& w) { return w.dw_2->getSelectedRow(0); }
};

TEST_F(PickList, OpensWithTheListHiddenAndItsFirstRowCurrent) {
    fillNames();
    picker_report* w = openFees();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_2->rowCount(), 6);
    EXPECT_FALSE(w->dw_2->visible());
    EXPECT_EQ(w->dw_2->getRow(), 1);
    EXPECT_EQ(highlighted(*w), 1);
    EXPECT_EQ(w->sle_1->text(), "");
    EXPECT_EQ(w->gb_1->text(), "请选择费用名称");
    EXPECT_EQ(w->sle_1->tabOrder(), 20);
    EXPECT_EQ(w->uo_cb_1->tabOrder(), 30);
}

TEST_F(PickList, TypingFindsTheFirstNameThatBeginsWithTheText) {
    fillNames();
    picker_report* w = openFees();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* typed;
        long current;
        long highlighted;
        bool shows;  // a hidden list is shown by a text of exactly one byte, as the first Latin key leaves it
    };
    const Case cases[] = {
        {"", 2, 2, false},    // every name begins with nothing; the one without a name does not count
        {"管", 3, 3, false},  // one Chinese character is two bytes
        {"管理附", 4, 4, false},   {"G", 5, 5, true},
        {"GPS费", 5, 5, true},     {"O'", 6, 6, true},  // a quote is searched for like any other character
        {"车", 1, 0, false},  // nothing begins so: row 1 current, nothing highlighted
        {"管理费用", 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        vt::test::typeOver(w->sle_1, "x");  // a change from something else
        w->dw_2->setVisible(false);
        vt::test::typeOverFocused(c.typed);
        EXPECT_EQ(w->dw_2->getRow(), c.current);
        EXPECT_EQ(highlighted(*w), c.highlighted);
        if (c.highlighted) {
            EXPECT_EQ(w->dw_2->getSelectedRow(c.highlighted), 0) << "one row highlighted";
        }
        EXPECT_EQ(w->dw_2->visible(), c.shows);
    }
}

TEST_F(PickList, KeysMoveThroughTheListAndEnterTakesTheCurrentRow) {
    fillNames();
    picker_report* w = openFees();
    ASSERT_NE(w, nullptr);
    vt::test::typeOver(w->sle_1, "管");
    vt::test::press(Qt::Key_Down);
    vt::test::press(Qt::Key_Down);
    EXPECT_EQ(w->dw_2->getRow(), 5);
    EXPECT_EQ(highlighted(*w), 5);
    vt::test::pressEnter();
    EXPECT_EQ(w->sle_1->text(), "GPS费") << "two rows below the first name beginning with 管";
    EXPECT_FALSE(w->dw_2->visible());
    EXPECT_EQ(highlighted(*w), 5) << "the chosen text is searched once more";

    // Up at the first row stays there; Down at the last row stays there.
    vt::test::typeOverFocused("车");
    vt::test::press(Qt::Key_Up);
    EXPECT_EQ(w->dw_2->getRow(), 1);
    EXPECT_EQ(highlighted(*w), 1);
    vt::test::typeOverFocused("O'");
    vt::test::press(Qt::Key_Down);
    EXPECT_EQ(w->dw_2->getRow(), 6);
    EXPECT_EQ(highlighted(*w), 6);

    // A text that nothing begins with: the confirm takes row 1, the row the search made current.
    vt::test::typeOverFocused("管理附加");
    vt::test::typeOverFocused("车");
    vt::test::pressEnter();
    EXPECT_EQ(w->sle_1->text(), nameAt(*w, 1));
}

TEST_F(PickList, AClickOnARowChoosesItAndTheButtonShowsOrHidesTheList) {
    fillNames();
    picker_report* w = openFees();
    ASSERT_NE(w, nullptr);
    vt::test::clickButton(w->pb_1);
    EXPECT_TRUE(w->dw_2->visible());
    vt::test::clickBelowRows(w->dw_2);
    EXPECT_TRUE(w->dw_2->visible()) << "a click beside the rows changes nothing";
    EXPECT_EQ(w->sle_1->text(), "");
    vt::test::clickCell(w->dw_2, 3, "收费标准名称");
    EXPECT_EQ(w->sle_1->text(), "管理费");
    EXPECT_FALSE(w->dw_2->visible());
    EXPECT_EQ(highlighted(*w), 3);
    vt::test::clickButton(w->pb_1);
    vt::test::clickButton(w->pb_1);
    EXPECT_FALSE(w->dw_2->visible());

    // The edit's focus shows the list; turning to the range hides it.
    w->sle_1->setFocus();
    vt::test::drain();
    EXPECT_TRUE(w->dw_2->visible());
    w->uo_1->ddlb_section->setFocus();
    vt::test::drain();
    EXPECT_FALSE(w->dw_2->visible());
}

// With the focus in the edit after typing, a mouse click on a row chooses that row: the edit's loss of
// focus confirms and hides the list first, the click's choice comes last.
TEST_F(PickList, AMouseClickOnARowWinsOverTheConfirmOfTheEditsLossOfFocus) {
    fillNames();
    picker_report* w = openFees();
    ASSERT_NE(w, nullptr);
    vt::test::typeOver(w->sle_1, "G");
    ASSERT_TRUE(w->dw_2->visible());
    EXPECT_EQ(highlighted(*w), 5);
    shot(*w, "w_car_feiyong_daoqi_search_list");
    // Row 3 of the list: a header of 72 units, rows of 72.
    QTest::mouseClick(w->dw_2->canvas(), Qt::LeftButton, {},
                      QPoint(vt::unitsToPixelsX(100), vt::unitsToPixelsY(72 + 72 * 2 + 36)));
    vt::test::drain();
    EXPECT_EQ(w->sle_1->text(), "管理费");
    EXPECT_FALSE(w->dw_2->visible());
}

TEST_F(PickList, TheQueryRefusesABlankNameAndRunsForTheChosenOne) {
    fillBooks();
    for (const char* report :
         {"w_car_feiyong_daoqi_search", "w_car_feiyong_qiankuan_search", "w_car_feiyong_shouru_search"}) {
        SCOPED_TRACE(report);
        picker_report* w = openFees(report);
        ASSERT_NE(w, nullptr);
        setRange(*w, dt(2024, 1, 1), dt(2024, 12, 31, 23, 59, 59));
        // No name chosen: the box left as the report opened. (Whatever the clerk types there is confirmed
        // against the list when the box is left, so only an empty list leaves spaces: the member cards.)
        dialogs().answerMessageBox(1);
        vt::test::clickButton(w->uo_cb_1);
        EXPECT_EQ(lastMessage(), "提示|请选择费用名称");
        EXPECT_TRUE(progressTexts().empty()) << "nothing retrieved";

        pickName(*w, "保险费");
        vt::test::clickButton(w->pb_1);
        EXPECT_TRUE(w->dw_2->visible()) << "the button shows the list";
        vt::test::clickButton(w->uo_cb_1);
        EXPECT_FALSE(w->dw_2->visible()) << "the query hides the list first";
        EXPECT_GT(w->dw_1->rowCount(), 0);
        shot(*w, report);
        for (long r = 1; r <= w->dw_1->rowCount(); ++r)
            EXPECT_EQ(vt::Trim(w->dw_1->getItem(r, "table_car_feiyong_detail_费用名称").toString()),
                      "保险费");
        progressTexts().clear();
        vt::Close(w);
        vt::test::drain();
    }
}

TEST_F(PickList, AConfirmOnAnEmptyListKeepsWhatWasTyped) {
    exec("delete from tab_收费类别");
    ASSERT_EQ(db().commit(), 0);
    picker_report* w = openFees();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->dw_2->rowCount(), 0);
    vt::test::typeOver(w->sle_1, "管理");
    vt::test::pressEnter();
    EXPECT_EQ(w->sle_1->text(), "管理");
    EXPECT_FALSE(w->dw_2->visible());
}

// The member-card dialogs stand on the same frames over external data objects: this system keeps no
// member cards, so a query finds nothing, and the print puts the report's own title first, underlined.
TEST_F(ReportTest, MemberCardReportsQueryTheirObjectsAndPrintTheirOwnTitleFirst) {
    vt::globals().set("is_报表标题", vt::Value("示范运输公司"));
    range_report* out = open("w_member_card_outmoney_search");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->title(), "会员取款查询");
    dialogs().answerMessageBox(1);
    vt::test::clickButton(out->uo_cb_1);
    EXPECT_EQ(lastMessage(), "提示信息|无此范围统计数据！");
    EXPECT_EQ(progressTexts().size(), 1u);
    out->dw_1->insertRow(0);
    vt::test::clickButton(out->uo_cb_3);
    ASSERT_EQ(printed().size(), 1u);
    EXPECT_EQ(printed()[0].str_title_1, "会员取款查询");
    EXPECT_EQ(printed()[0].str_underline_1, 1);
    EXPECT_EQ(printed()[0].str_title_2, "示范运输公司");

    auto* states = dynamic_cast<picker_report*>(open("w_member_card_states_search"));
    ASSERT_NE(states, nullptr);
    EXPECT_EQ(states->gb_1->text(), "请选择会员卡操作状态");
    EXPECT_EQ(states->dw_2->rowCount(), 0);
    for (const char* blank : {"", "   "}) {
        vt::test::typeOver(states->sle_1, blank);
        dialogs().answerMessageBox(1);
        vt::test::clickButton(states->uo_cb_1);
        EXPECT_EQ(lastMessage(), "提示|请选择会员卡类型") << "'" << blank << "'";
    }
    vt::test::typeOver(states->sle_1, "挂失");
    dialogs().answerMessageBox(1);
    vt::test::clickButton(states->uo_cb_1);
    EXPECT_EQ(lastMessage(), "提示信息|无此范围统计数据！");
    states->dw_1->insertRow(0);
    vt::test::clickButton(states->uo_cb_3);
    ASSERT_EQ(printed().size(), 2u);
    EXPECT_EQ(printed()[1].str_title_1, "会员卡日常操作查询");
    EXPECT_EQ(printed()[1].str_underline_1, 1);
}

}  // namespace
