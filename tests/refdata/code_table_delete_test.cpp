// The deletes of the code-table windows on both back-ends: a No changes nothing, a Yes writes the
// deletion with the other pending edits in one transaction after the checked save's tests, and a deletion
// that cannot be written leaves the grid as it was.
#include <gtest/gtest.h>

#include "code_table_support.h"

namespace {

using refdata_test::Fixture;

class Delete : public Fixture {};

const std::string kQuestion = "注意: 是否真的删除当前行数据？";

TEST_F(Delete, GuardedRefusesAnEmptyGridAndConfirmedAsksAnyway) {
    exec("delete from T_颜色");
    exec("delete from T_保险公司");
    w_code_table& colours = open("w_bus_color_weihu");
    EXPECT_EQ(texts(click(colours.cb_5, {1})), std::vector<std::string>{"提示: 没有数据不能删除"});
    w_code_table& insurers = open("w_baoxiangongs_xinxi_weihu");
    EXPECT_EQ(texts(click(insurers.cb_5, {1})), std::vector<std::string>{kQuestion});
    EXPECT_EQ(insurers.dw_1->rowCount(), 0);
}

// No keeps the grid as it stands, unsaved edits included; Yes deletes the row and writes the edits too.
TEST_F(Delete, NoKeepsEveryEditAndYesWritesThemWithTheDeletion) {
    w_code_table& w = open("w_bus_quyu_weihu");
    const long rows = w.dw_1->rowCount();
    typeInto(w, 1, "所在区域", "老城区");
    const std::string gone = cell(w, 2, 2);
    w.dw_1->setRow(2);
    EXPECT_EQ(texts(click(w.cb_5, {2})), std::vector<std::string>{kQuestion});
    EXPECT_EQ(w.dw_1->rowCount(), rows);
    EXPECT_EQ(cell(w, 1, 2), "老城区");
    EXPECT_EQ(w.dw_1->model().modifiedCount(), 1);
    EXPECT_EQ(committedCount("T_所在区域 where 所在区域 = '老城区'"), 0);

    EXPECT_EQ(texts(click(w.cb_5, {1})), std::vector<std::string>{kQuestion});
    EXPECT_EQ(committedCount("T_所在区域 where 所在区域 = '老城区'"), 1);
    EXPECT_EQ(committedCount("T_所在区域 where 所在区域 = '" + gone + "'"), 0);
    EXPECT_EQ(w.dw_1->rowCount(), rows - 1) << "retrieved again";
    EXPECT_EQ(w.dw_1->model().modifiedCount(), 0);
}

// A pending edit that the checked save would refuse stops the deletion with the same message.
TEST_F(Delete, YesWithABadPendingEditRefusesAndKeepsTheGrid) {
    w_code_table& w = open("w_shoufei_nianyue_weihu");
    const long rows = w.dw_1->rowCount();
    const long added = addRow(w, {"202601", "重复的月"});
    w.dw_1->setRow(3);
    const std::string kept = cell(w, 3, 1);
    EXPECT_EQ(texts(click(w.cb_5, {1, 1})),
              (std::vector<std::string>{kQuestion, "提示: <年月编号 >数据重复，请重新输入!....."}));
    EXPECT_EQ(w.dw_1->rowCount(), rows + 1);
    EXPECT_EQ(cell(w, 3, 1), kept);
    EXPECT_EQ(cell(w, added, 2), "重复的月");
    EXPECT_EQ(w.dw_1->model().deletedCount(), 0);
    EXPECT_EQ(committedCount("tab_年月信息表 where 年月编号 = '" + kept + "'"), 1);
    EXPECT_EQ(committedCount("tab_年月信息表"), 12);
}

// The row being deleted is not tested: a new row with an empty code can be deleted.
TEST_F(Delete, DeletesAnUnsavedRowWithoutTestingIt) {
    w_code_table& w = open("w_shoufei_nian_weihu");
    const long rows = w.dw_1->rowCount();
    addRow(w, {"", "无编号"});
    EXPECT_EQ(texts(click(w.cb_5, {1})), std::vector<std::string>{kQuestion});
    EXPECT_EQ(w.dw_1->rowCount(), rows);
    EXPECT_EQ(committedCount("tab_years"), 3);
}

// A write that fails rolls back and puts the deleted row back beside the edits that were pending.
TEST_F(Delete, AFailedWriteLosesNothing) {
    w_code_table& w = open("w_shoufei_leibei_weihu");
    const long rows = w.dw_1->rowCount();
    const long added = addRow(w, {"1", "重复"});  // the number of a fixed fee type
    w.dw_1->setRow(1);
    const std::string first = cell(w, 1, 1);
    const auto shown = click(w.cb_5, {1, 1});
    ASSERT_EQ(shown.size(), 2u) << "the question, then the database's error";
    EXPECT_EQ(w.dw_1->rowCount(), rows + 1);
    EXPECT_EQ(cell(w, 1, 1), first);
    EXPECT_EQ(cell(w, added, 2), "重复");
    EXPECT_EQ(w.dw_1->model().modifiedCount(), 1);
    EXPECT_EQ(w.dw_1->model().deletedCount(), 0);
    EXPECT_EQ(committedCount("cheliang_feiyongleixing where id = " + first), 1);

    typeInto(w, added, "id", "9");  // corrected, the same delete goes through
    w.dw_1->setRow(1);
    EXPECT_EQ(texts(click(w.cb_5, {1})), std::vector<std::string>{kQuestion});
    EXPECT_EQ(committedCount("cheliang_feiyongleixing where id = " + first), 0);
    EXPECT_EQ(committedCount("cheliang_feiyongleixing where id = 9"), 1);
}

}  // namespace
