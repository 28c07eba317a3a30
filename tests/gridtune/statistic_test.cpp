// The column statistics window: the columns it lists, the figures the engine computes for numeric and other
// columns, repeated values counted once, values still being edited, and the window without a data window.
#include <gtest/gtest.h>

#include "clerk_keys.h"
#include "fixture.h"
#include "w_dw_statistic.h"

namespace {

using vt::Value;

class Statistic : public gt_test::GridFixture {
  protected:
    void SetUp() override {
        GridFixture::SetUp();
        addRow("b", "1.50", 2);
        addRow("a", "4.00", 2);
        addRow("c", "2.50", 5);
        addRow("a", "1.50", 9);
    }
    w_dw_statistic* open(vt::Object* parm) {
        vt::OpenWithParm("w_dw_statistic", parm);
        return vt::openInstance<w_dw_statistic>("w_dw_statistic");
    }
    // The seven result fields, in the order of the labels: min, max, count, median, avg, mode, sum.
    static std::vector<std::string> figures(w_dw_statistic& w) {
        return {w.sle_1->text(), w.sle_2->text(), w.sle_4->text(), w.sle_3->text(),
                w.sle_5->text(), w.sle_6->text(), w.sle_7->text()};
    }
    // The column picked from the window's list by its header text.
    static void choose(w_dw_statistic& w, const char* column) { vt::test::pickFrom(w.ddlb_column, column); }
};

TEST_F(Statistic, ListsEveryColumnWithAHeaderTextWithoutItsTrailingColon) {
    w_dw_statistic* w = open(&target);
    ASSERT_NE(w, nullptr);
    std::vector<std::string> items;
    for (int i = 1; i <= w->ddlb_column->totalItems(); ++i) items.push_back(w->ddlb_column->itemText(i));
    EXPECT_EQ(items, (std::vector<std::string>{"姓名", "金额", "数", "P", "类别"}))
        << "note has no header text; computed fields are not listed";
    EXPECT_EQ(w->ddlb_column->selectedIndex(), 1);

    std::string fullWidth = "金额：";
    w->wf_strip(fullWidth);
    EXPECT_EQ(fullWidth, "金额：");
}

TEST_F(Statistic, NumericColumnsGetAllSevenFiguresOtherColumnsThree) {
    w_dw_statistic* w = open(&target);
    ASSERT_NE(w, nullptr);
    vt::test::clickButton(w->cb_ok);
    EXPECT_EQ(figures(*w), (std::vector<std::string>{"a", "c", "4", "", "", "", ""}))
        << "the first column is computed without a choice";

    choose(*w, "金额");  // decimal
    vt::test::clickButton(w->cb_ok);
    EXPECT_EQ(figures(*w), (std::vector<std::string>{"1.50", "4.00", "4", "2", "2.375", "1.50", "9.50"}));

    choose(*w, "数");  // long
    w->cbx_1->setChecked(true);
    vt::test::clickButton(w->cb_ok);
    EXPECT_EQ(figures(*w), (std::vector<std::string>{"2", "9", "3", "5", "5.333333333333333333", "2", "16"}))
        << "repeated values counted once";

    choose(*w, "P");  // real: not counted as numeric
    w->cbx_1->setChecked(false);
    vt::test::clickButton(w->cb_ok);
    EXPECT_EQ(figures(*w)[2], "0");
    EXPECT_EQ(figures(*w)[6], "");
}

TEST_F(Statistic, AValueStillBeingEditedCountsAndTheCaptionTicksTheBox) {
    w_dw_statistic* w = open(&target);
    ASSERT_NE(w, nullptr);
    choose(*w, "数");
    // The clerk types into the list's cell and goes to 统计 before leaving it.
    target.widget()->resize(800, 300);
    target.widget()->show();
    vt::test::activateWindowOf(target.canvas());
    vt::test::focusCell(&target, 1, "qty");
    vt::test::typeOverFocused("100");
    vt::test::clickButton(w->cb_ok);
    EXPECT_EQ(w->sle_2->text(), "100");

    vt::test::clickButton(w->st_9);
    EXPECT_TRUE(w->cbx_1->checked());
    vt::test::clickButton(w->st_9);
    EXPECT_FALSE(w->cbx_1->checked());
    vt::test::clickButton(w->cb_cancel);
    vt::test::drain();
    EXPECT_FALSE(vt::isOpen("w_dw_statistic"));
}

TEST_F(Statistic, WithoutADataWindowTheListIsEmptyAndComputingDoesNothing) {
    w_dw_statistic* w = open(nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ddlb_column->totalItems(), 0);
    // A result box takes no keys: a mark is put into it directly, to show that nothing is computed.
    w->sle_1->setText("left");
    vt::test::clickButton(w->cb_ok);
    EXPECT_EQ(w->sle_1->text(), "left");
}

}  // namespace

namespace {

// Esc right after the window opens, wherever the opening left the focus, reaches its cancel.
TEST_F(Statistic, EscRightAfterOpeningCloses) {
    w_dw_statistic* w = open(&target);
    ASSERT_NE(w, nullptr);
    vt::test::activate(*w);
    vt::test::pressEsc();
    EXPECT_FALSE(vt::isOpen("w_dw_statistic"));
}

}  // namespace
