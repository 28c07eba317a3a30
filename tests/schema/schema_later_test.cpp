// The tables of the dues, reminder, expiry, insurance, accident, loan, mortgage and fee-registration
// windows as installed on the back-end under test: the set-up rows they start with, the defaults their
// inserts rely on, amounts that keep their cents, the numbers that must stay unique, the hidden keys of
// the tables whose numbers may be empty, and the numbers the insurance-kind view reads from the kind table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "schema/schema.h"
#include "testkit.h"

namespace {

class SchemaLaterTest : public vt::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
    }

    // The rows of `sql` as text, a row's values separated by "|", NULL shown as "-".
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> out;
        long rc = db().query(
            sql, {}, [](const std::vector<vt::ColumnInfo>&) {},
            [&](const std::vector<vt::Value>& r) {
                std::string line;
                for (size_t i = 0; i < r.size(); ++i) {
                    if (i) line += "|";
                    line += r[i].isNull() ? "-" : r[i].toString();
                }
                out.push_back(line);
                return true;
            });
        EXPECT_GE(rc, 0) << db().SQLErrText << "\n" << sql;
        return out;
    }

    // Runs `sql` expecting the server to refuse it, and leaves the unit of work usable again.
    void expectRefused(const std::string& sql) {
        EXPECT_EQ(db().execute(sql), -1) << sql;
        db().rollback();
    }
};

TEST_F(SchemaLaterTest, NewDatabaseHoldsTheSetUpRowsTheWindowsRead) {
    EXPECT_EQ(rows("select count(*) from b_tx where id between 101 and 111"), std::vector<std::string>{"11"});
    EXPECT_EQ(rows("select id from table_sms"), std::vector<std::string>{"101"});
    EXPECT_EQ(rows("select Class_name, Param_int from sys_parameter order by Class_name"),
              (std::vector<std::string>{"zidongkouchugudingfeiyong|0",
                                        "zidongkouchugudingfeiyongriqi|1"}));  // the accrual ships off
    // Due dates are computed "from" the one parameter row: a second row would make that read fail.
    EXPECT_EQ(rows("select count(*) from tb_gy_xtcsb"), std::vector<std::string>{"1"});
    EXPECT_EQ(rows("select count(*) from cheliang_jidujianleixing where id = 1"),
              std::vector<std::string>{"1"});
    EXPECT_EQ(rows("select count(*) from tab_交费季度表"), std::vector<std::string>{"4"});
}

// Inserts that name only some columns: the flags and received amounts start at 0, the print flag at "0",
// and an accident case's unlinked text columns at "0".
TEST_F(SchemaLaterTest, InsertsGetTheDefaultsTheWindowsRelyOn) {
    struct Case {
        const char* insert;
        const char* table;
        const char* defaults;  // holds for the inserted row
    };
    const Case cases[] = {
        {"insert into CHELIANG_feiyongleixing_guding (danganhao, chehao, feiyongleixing, yearwhich) "
         "values (1, '京A1', '1', 2024)",
         "CHELIANG_feiyongleixing_guding",
         "yuefen1yishou = 0 and yuefen4yishou = 0 and yuefen12yishou = 0 and bz_zuofei = 0"},
        {"insert into T_cheliang_guanlifei_jilubiao (chezhu, chepaiNO, jiaokuanyear, jiaokuanyue) "
         "values ('张三', '京A1', 2024, 1)",
         "T_cheliang_guanlifei_jilubiao", "bz_ZUOFEI = 0 and bz_print = '0' and bz_delete = 0"},
        {"insert into T_cheliang_guanlifei_jilubiao_year (chezhu, chepaiNO, jiaokuanyear, jiaokuanyue) "
         "values ('张三', '京A1', 2024, 12)",
         "T_cheliang_guanlifei_jilubiao_year", "bz_ZUOFEI = 0 and bz_print = '0' and bz_delete = 0"},
        {"insert into cheliang_feiyongleixing_guding_year (danganhao, chehao, yearwhich, zongjine) "
         "values (1, '京A1', 2024, 1200)",
         "cheliang_feiyongleixing_guding_year", "yishoujine = 0 and bz_zuofei = 0"},
        {"insert into baoxianmingxi (id, baoxiandanhao) values (1, 'P1')", "baoxianmingxi",
         "bz_zuofei = 0 and yibanli = 0"},
        {"insert into baoxianchuxian (id, chehao) values (1, '京A1')", "baoxianchuxian",
         "baoxiandanhao = '0' and baoxiangongsi = '0' and danganhao = '0' and baoanfangshi = '0' and "
         "niandu = 0 and baofei = 0 and baopeijine = 0 and bz_tijiao = 0 and bz_peifu = 0 and "
         "bz_lingxianjin = 0 and bz_zuofei = 0"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(db().execute(c.insert), 0) << db().SQLErrText << "\n" << c.insert;
        EXPECT_EQ(rows(std::string("select count(*) from ") + c.table + " where " + c.defaults),
                  std::vector<std::string>{"1"})
            << c.table;
    }
    db().rollback();
}

// Amounts typed with cents keep them, whatever narrower scale older definitions gave the column.
TEST_F(SchemaLaterTest, AmountsKeepTheirCents) {
    struct Case {
        const char* insert;  // writes 12.34 into the amount
        const char* read;
    };
    const Case cases[] = {
        {"insert into CHELIANG_feiyongleixing_guding (yuefen1yishou, yuefen4yishou) values (12.34, 12.34)",
         "select yuefen1yishou + yuefen4yishou - 12.34 from CHELIANG_feiyongleixing_guding"},
        {"insert into table_保险历史记录表 (编号, 新投保金额) values ('BX-1', 12.34)",
         "select 新投保金额 from table_保险历史记录表"},
        {"insert into T_事故登记 (事故编号, 公司垫付金额) values ('00001', 12.34)",
         "select 公司垫付金额 from T_事故登记"},
        {"insert into Tab_事故理赔 (自编号, 赔款金额) values ('00001', 12.34)",
         "select 赔款金额 from Tab_事故理赔"},
        {"insert into Tab_车辆按揭登记 (编号, 借款金额) values ('00001', 12.34)",
         "select 借款金额 from Tab_车辆按揭登记"},
        {"insert into TAB_车辆按揭还款表 (编号, 还款本金, 还款利率额, 余额) values ('00001', 12.34, 12.34, "
         "12.34)",
         "select 还款本金 + 还款利率额 - 余额 from TAB_车辆按揭还款表"},
        {"insert into tab_费用登记表 (收费编号, 本次交费金额) values ('00001', 12.34)",
         "select 本次交费金额 from tab_费用登记表"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(db().execute(c.insert), 0) << db().SQLErrText << "\n" << c.insert;
        std::vector<std::string> got = rows(c.read);
        ASSERT_EQ(got.size(), 1u) << c.read;
        EXPECT_EQ(vt::Decimal::parse(got[0]), vt::Decimal::parse("12.34")) << c.read << " gave " << got[0];
    }
    db().rollback();
}

// The numbers a form may leave empty: any number of rows without one (empty, blanks only or NULL), but a
// number that is not blank only once, trailing blanks included. Each row has its own hidden key.
TEST_F(SchemaLaterTest, NonBlankNumbersAreUniqueAndEmptyOnesAllowed) {
    struct Case {
        const char* table;
        const char* number;
    };
    const Case cases[] = {
        {"T_事故登记", "事故编号"},     {"Tab_事故理赔", "自编号"},     {"Tab_车辆按揭登记", "编号"},
        {"TAB_车辆按揭还款表", "编号"}, {"tab_费用登记表", "收费编号"},
    };
    for (const Case& c : cases) {
        const std::string insert = std::string("insert into ") + c.table + " (" + c.number + ") values ";
        for (const char* empty : {"('')", "('')", "('  ')", "(NULL)", "(NULL)", "('00001')"})
            ASSERT_EQ(db().execute(insert + empty), 0) << db().SQLErrText << "\n" << insert << empty;
        ASSERT_EQ(db().commit(), 0);
        expectRefused(insert + "('00001')");
        expectRefused(insert + "('00001 ')");
        // The hidden key tells the identical empty rows apart: a delete by it removes exactly one.
        const std::string table = c.table;
        std::vector<std::string> ids = rows("select id from " + table + " where " + c.number + " = ''");
        ASSERT_EQ(ids.size(), 2u) << table;
        ASSERT_NE(ids[0], ids[1]) << table;
        ASSERT_EQ(db().execute("delete from " + table + " where id = " + ids[0]), 0) << db().SQLErrText;
        EXPECT_EQ(rows("select count(*) from " + table), std::vector<std::string>{"5"}) << table;
        db().rollback();
    }
}

TEST_F(SchemaLaterTest, DocumentNumbersAreUnique) {
    // One accrual run per month.
    ASSERT_EQ(
        db().execute(
            "insert into cheliang_gudingkoukuan (id, niandu, yuefen, type) values (1, 2024, 5, '自动')"),
        0);
    ASSERT_EQ(
        db().execute(
            "insert into cheliang_gudingkoukuan (id, niandu, yuefen, type) values (2, 2024, 6, '自动')"),
        0);
    ASSERT_EQ(db().commit(), 0);
    expectRefused(
        "insert into cheliang_gudingkoukuan (id, niandu, yuefen, type) values (3, 2024, 5, '自动')");

    // One loan contract per loan code.
    ASSERT_EQ(db().execute("insert into tb_xs_ajblb (fds_ajbm) values ('AJ-240501-admin-0001')"), 0);
    ASSERT_EQ(db().commit(), 0);
    expectRefused("insert into tb_xs_ajblb (fds_ajbm) values ('AJ-240501-admin-0001')");

    // One borrowing document per document number; other movements share id2 freely.
    ASSERT_EQ(db().execute("insert into qiankuanmingxi (id, id2, qiankuanleixing) values (1, 7, 2)"), 0);
    ASSERT_EQ(db().execute("insert into qiankuanmingxi (id, id2, qiankuanleixing) values (2, 7, 1)"), 0);
    ASSERT_EQ(db().execute("insert into qiankuanmingxi (id, id2, qiankuanleixing) values (3, NULL, 2)"), 0);
    ASSERT_EQ(db().execute("insert into qiankuanmingxi (id, id2, qiankuanleixing) values (4, NULL, 2)"), 0);
    ASSERT_EQ(db().commit(), 0);
    expectRefused("insert into qiankuanmingxi (id, id2, qiankuanleixing) values (5, 7, 2)");
}

// The kind list by number follows the maintained kind table: a code of digits (blanks around it allowed)
// is the kind's number; an empty code, one with a letter, or one too long for a whole number gives none,
// and the list still reads. The name is what the policies store.
TEST_F(SchemaLaterTest, KindListByNumberFollowsTheKindTable) {
    ASSERT_EQ(db().execute("delete from tab_投保险种"), 0) << db().SQLErrText;
    for (const char* row : {"('7', '车辆损失险')", "(' 12 ', '第三者责任险')", "('A1', '玻璃单独破碎险')",
                            "('', '自燃损失险')", "('1234567890', '不计免赔险')"})
        ASSERT_EQ(
            db().execute(std::string("insert into tab_投保险种 (投保险种编号, 投保险种名称) values ") + row),
            0)
            << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    std::vector<std::string> kinds = rows("select baoxianleixing, id, beizhu from vazarad_leixing");
    std::sort(kinds.begin(), kinds.end());
    std::vector<std::string> expected = {"车辆损失险|7|-", "第三者责任险|12|-", "玻璃单独破碎险|-|-",
                                         "自燃损失险|-|-", "不计免赔险|-|-"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kinds, expected);
    // A policy that stored the kind's name finds it through the number the list gives.
    ASSERT_EQ(db().execute("insert into baoxianmingxi (id, baoxianleixing) values (1, '第三者责任险')"), 0);
    EXPECT_EQ(rows("select m.id from baoxianmingxi m, vazarad_leixing k "
                   "where k.id = 12 and m.baoxianleixing = k.baoxianleixing"),
              std::vector<std::string>{"1"});
    db().rollback();
}

}  // namespace
