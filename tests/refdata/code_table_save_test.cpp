// The saves of the code-table windows on both back-ends: the checked save tests every new or changed row
// against the stored table (without the row's own stored copy) and against the other rows of the grid;
// the plain and the reporting save write as they stand and never report a failure as success.
#include <gtest/gtest.h>

#include "clerk_keys.h"
#include "code_table_support.h"

namespace {

using refdata_test::Fixture;

class CheckedSave : public Fixture {};

const std::string kSaved = "数据: 数据保存成功！";

// Every window with the checked save, on its own table: repeated codes and names of stored rows are
// refused, and a stored row can have only its name or only its code corrected.
TEST_F(CheckedSave, EachWindowRefusesStoredValuesButLetsAStoredRowBeCorrected) {
    for (const CodeTableSettings& s : code_tables()) {
        if (s.save != CodeTableSave::Checked) continue;
        SCOPED_TRACE(s.className);
        w_code_table& w = open(s.className);
        ASSERT_GE(w.dw_1->rowCount(), 2);
        const CodeTableChecks& c = s.checks;
        const std::string code1 = cell(w, 1, 1), name1 = cell(w, 1, 2), code2 = cell(w, 2, 1);
        const std::string table = c.table, where = " where " + c.codeColumn + " = ";
        const long stored = committedCount(table);

        const long row = addRow(w, {code1, "新项"});
        EXPECT_EQ(texts(click(w.cb_4, {1})), std::vector<std::string>{"提示: " + c.repeatedCode});
        EXPECT_EQ(w.dw_1->getRow(), row);
        typeInto(w, row, c.codeColumn, "Z9");
        typeInto(w, row, c.nameColumn, name1);
        EXPECT_EQ(texts(click(w.cb_4, {1})), std::vector<std::string>{"提示: " + c.repeatedName});
        EXPECT_EQ(committedCount(table), stored);

        typeInto(w, row, c.nameColumn, "新项");
        typeInto(w, 1, c.nameColumn, "改名");  // only the name of a stored row
        typeInto(w, 2, c.codeColumn, "Z8");    // only the code of another
        EXPECT_EQ(texts(click(w.cb_4, {1})), std::vector<std::string>{kSaved});
        EXPECT_EQ(committed("select " + c.nameColumn + " from " + table + where + "'Z9'"),
                  std::vector<std::string>{"新项"});
        EXPECT_EQ(committed("select " + c.nameColumn + " from " + table + where + "'" + code1 + "'"),
                  std::vector<std::string>{"改名"});
        EXPECT_EQ(committedCount(table + where + "'" + code2 + "'"), 0);
        EXPECT_EQ(committedCount(table), stored + 1);
        vt::test::closeDiscarding(&w);
        vt::test::drain();
    }
}

// The tests and their order, with the fee standards' own texts.
TEST_F(CheckedSave, TestsCodeThenNameEmptyThenRepeated) {
    struct Case {
        const char* what;
        std::vector<std::string> typed;  // code, name, category
        const char* message;
    };
    const Case cases[] = {
        {"both empty", {"", "", "年"}, "收费标准编号不能为空，请填写<收费标准编号>再保存!....."},
        {"no code", {"", "新名", ""}, "收费标准编号不能为空，请填写<收费标准编号>再保存!....."},
        {"no name", {"Z1", "", ""}, "收费标准名称不能为空，请填写<Is_收费标准名称>再保存!....."},
        {"stored code", {"001", "新名", ""}, "<收费标准编号 >数据重复，请重新输入!....."},
        {"stored name", {"Z2", "管理费", ""}, "请不要输入相同的收费标准名称!....."},
        {"both stored", {"001", "管理费", ""}, "<收费标准编号 >数据重复，请重新输入!....."},
        {"code in another case", {"z1", "新名", ""}, nullptr},
    };
    exec("insert into tab_收费类别 (收费标准编号, 收费标准名称) values ('Z1', '旧名')");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        w_code_table& w = open("w_goods_unit");
        const long row = addRow(w, k.typed);
        const auto shown = click(w.cb_4, {1});
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "提示");
        EXPECT_EQ(shown[0].text, k.message ? k.message : "<收费标准编号 >数据重复，请重新输入!.....");
        EXPECT_EQ(w.dw_1->rowCount(), row) << "the row stays";
        EXPECT_EQ(committedCount("tab_收费类别"), 6);
        vt::test::closeDiscarding(&w);
        vt::test::drain();
    }
}

// Two new rows are tested against each other too: neither slips through beside the other.
TEST_F(CheckedSave, RefusesTwoNewRowsWithOneCodeOrOneName) {
    w_code_table& w = open("w_bus_color_weihu");
    addRow(w, {"20", "紫色"});
    addRow(w, {"20", "橙色"});
    EXPECT_EQ(texts(click(w.cb_4, {1})),
              std::vector<std::string>{"提示: <颜色编号 >数据重复，请重新输入!....."});
    typeInto(w, w.dw_1->rowCount(), "颜色编号", "21");
    typeInto(w, w.dw_1->rowCount(), "车身颜色", "紫色");
    EXPECT_EQ(texts(click(w.cb_4, {1})), std::vector<std::string>{"提示: 请不要输入相同的车身颜色!....."});
    EXPECT_EQ(committedCount("T_颜色"), 8);
    typeInto(w, w.dw_1->rowCount(), "车身颜色", "橙色");
    EXPECT_EQ(texts(click(w.cb_4, {1})), std::vector<std::string>{kSaved});
    EXPECT_EQ(committedCount("T_颜色"), 10);
}

// A refused row that is not the current one becomes current, so the clerk sees which row it is.
TEST_F(CheckedSave, ShowsTheRefusedRow) {
    w_code_table& w = open("w_bus_quyu_weihu");
    typeInto(w, 1, "所在区域", "");
    addRow(w, {"09", "北郊"});
    EXPECT_EQ(texts(click(w.cb_4, {1})),
              std::vector<std::string>{"提示: 所在区域不能为空，请填写<Is_所在区域>再保存!....."});
    EXPECT_EQ(w.dw_1->getRow(), 1);
    EXPECT_EQ(committedCount("T_所在区域"), 5);
}

// A count that fails stops the save with the database's error; nothing is written.
TEST_F(CheckedSave, AFailedCountFailsTheSave) {
    w_code_table& w = open("w_shoufei_nian_weihu");
    exec("drop table tab_years");
    addRow(w, {"2030", "2030年"});
    const auto shown = click(w.cb_4, {1});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "错误");
    EXPECT_EQ(shown[0].text.rfind("数据库错误!", 0), 0u) << shown[0].text;
    EXPECT_EQ(w.dw_1->model().modifiedCount(), 1) << "the row keeps its change";
}

// Nothing changed, or only an empty row added: the save says nothing.
TEST_F(CheckedSave, NothingToSaveSaysNothing) {
    w_code_table& w = open("w_goods_unit");
    EXPECT_TRUE(click(w.cb_4, {}).empty());
    vt::test::clickButton(w.cb_1);
    EXPECT_TRUE(click(w.cb_4, {}).empty());
    EXPECT_EQ(committedCount("tab_收费类别"), 5);
}

// A fee standard stored without a category is still found by its key: it can be changed and deleted.
TEST_F(CheckedSave, ARowWithAnEmptyKeyColumnCanBeChangedAndDeleted) {
    exec("insert into tab_收费类别 (收费标准编号, 收费标准名称) values ('009', '停车费')");
    w_code_table& w = open("w_goods_unit");
    const long row = w.dw_1->rowCount();
    ASSERT_EQ(cell(w, row, 1), "009");
    typeInto(w, row, "收费标准名称", "停车管理费");
    EXPECT_EQ(texts(click(w.cb_4, {1})), std::vector<std::string>{kSaved});
    EXPECT_EQ(committed("select 收费标准名称 from tab_收费类别 where 收费标准编号 = '009'"),
              std::vector<std::string>{"停车管理费"});
    w.dw_1->setRow(row);
    click(w.cb_5, {1});
    EXPECT_EQ(committedCount("tab_收费类别 where 收费标准编号 = '009'"), 0);
}

class PlainSave : public Fixture {};

// Fee types: only the ordinary ones are listed; a new one stays ordinary; a repeated number is refused by
// the database and the save reports no success.
TEST_F(PlainSave, FeeTypesKeepTheirFlagAndARepeatedNumberFails) {
    w_code_table& w = open("w_shoufei_leibei_weihu");
    std::vector<std::string> ids;
    for (long r = 1; r <= w.dw_1->rowCount(); ++r) ids.push_back(cell(w, r, 1));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"3", "4", "5", "6"}));

    addRow(w, {"7", "停车费"});
    EXPECT_EQ(texts(click(w.cb_4, {1})), std::vector<std::string>{kSaved});
    EXPECT_EQ(committed("select bz_guding, orderid from cheliang_feiyongleixing where id = 7"),
              std::vector<std::string>{"0|0"});

    addRow(w, {"1", "重复"});  // the number of a fixed fee type, which the grid does not show
    const auto shown = click(w.cb_4, {1});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text, "数据保存成功！");
    EXPECT_EQ(committed("select feiyongleixing from cheliang_feiyongleixing where id = 1"),
              std::vector<std::string>{"管理费"});
    EXPECT_EQ(w.dw_1->model().modifiedCount(), 1) << "kept for another try";
}

// The plain save writes what it is given; the insured kinds' hidden key tells two equal rows apart.
TEST_F(PlainSave, WritesRowsAsTheyStandAndChangesOnlyTheRowShown) {
    w_code_table& w = open("w_bus_vazarad_zhonglei_weihu");
    addRow(w, {"7", "玻璃险"});
    addRow(w, {"7", "玻璃险"});
    EXPECT_EQ(texts(click(w.cb_4, {1})), std::vector<std::string>{kSaved});
    EXPECT_EQ(committedCount("tab_投保险种 where 投保险种编号 = '7'"), 2);
    typeInto(w, w.dw_1->rowCount(), "投保险种名称", "玻璃单独破碎险");
    EXPECT_EQ(texts(click(w.cb_4, {1})), std::vector<std::string>{kSaved});
    EXPECT_EQ(
        committed("select 投保险种名称 from tab_投保险种 where 投保险种编号 = '7' order by 投保险种名称"),
        (std::vector<std::string>{"玻璃单独破碎险", "玻璃险"}));
}

class ReportingSave : public Fixture {};

TEST_F(ReportingSave, ReportsSuccessAndFailureUnderItsOwnTitle) {
    w_code_table& w = open("w_blank_infor_weihu");
    addRow(w, {"04", "城东商业银行"});
    EXPECT_EQ(texts(click(w.cb_4, {1})), std::vector<std::string>{"提示: 数据保存成功！"});
    EXPECT_EQ(committedCount("table_blank_list where 银行名称 = '城东商业银行'"), 2);

    exec("drop table table_blank_list");
    addRow(w, {"05", "新银行"});
    const auto shown = click(w.cb_4, {1, 1});
    ASSERT_EQ(shown.size(), 2u) << "the database's error, then the window's own";
    EXPECT_EQ(shown[1].title + ": " + shown[1].text, "提示: 数据保存失败！");
}

}  // namespace
