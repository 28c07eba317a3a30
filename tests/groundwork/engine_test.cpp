// The SQL engine: cutting a SELECT at its top-level keywords, the row-rights rewrite and the right checks.
#include <gtest/gtest.h>

#include "fixture.h"
#include "u_dw_base.h"
#include "u_engine.h"
#include "window/window.h"

namespace {

// One statement cut at one keyword, with the texts expected before it, in its clause and after
// that clause. Three empty texts mean that the keyword was not found as a usable top-level word.
struct SplitCase {
    const char* sql;
    const char* keyword;
    const char* forward;
    const char* middle;
    const char* behind;
};

class SplitSql : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitSql, PartsAroundTheTopLevelKeyword) {
    const SplitCase& c = GetParam();
    const u_engine engine;
    // The part names are passed padded and in mixed case, so these calls also pin that split_sql
    // ignores blanks and case in its third argument.
    EXPECT_EQ(engine.split_sql(c.sql, c.keyword, " forward "), c.forward);
    EXPECT_EQ(engine.split_sql(c.sql, c.keyword, "middle"), c.middle);
    EXPECT_EQ(engine.split_sql(c.sql, c.keyword, "Behind"), c.behind);
}

// Blanks are part of the expected texts: a forward part that isn't empty starts with one blank,
// the middle has none around it, and a behind part is " " when no clause follows. A keyword
// matches with one blank inside, so "group  by" is not found and stays in the where clause. A tab
// before "from" hides it, while line breaks count as blanks.
INSTANTIATE_TEST_SUITE_P(
    Engine, SplitSql,
    testing::Values(
        // the inner FROM lies at depth 1 and is skipped
        SplitCase{"select a, b from t where x = (select max(x) from u) order by b", "where",
                  " select a, b from t", "x = (select max(x) from u)", " order by b "},
        SplitCase{"SELECT A FROM T", " from ", " SELECT A", "T", " "},
        SplitCase{"SELECT A FROM T WHERE", "WHERE", "", "", ""},  // the keyword ends the text
        SplitCase{"select a from t", "select", "", "a", " from t "},
        SplitCase{"select (select a from u) x", "from", "", "", ""},  // only inside parentheses
        SplitCase{"select a from t group  by a", "group by", "", "", ""},
        SplitCase{"select a from t where b = 1 group  by a", "where", " select a from t", "b = 1 group  by a",
                  " "},
        SplitCase{"select a\tfrom t", "from", "", "", ""},
        SplitCase{"  select a\r\nfrom t\nwhere x=1  ", "From", " select a ", "t", " where x=1 "},
        SplitCase{"select a from t where (x) = 1 having count(*) > 1 order by a", " Order By ",
                  " select a from t where (x) = 1 having count(*) > 1", "a", " "}));

class Engine : public gw_test::GroundworkDb {
  protected:
    void SetUp() override {
        GroundworkDb::SetUp();
        // A return from the base SetUp does not end this override, so a skipped or failed database
        // setup has to be asked for here. TearDown runs even then.
        if (IsSkipped() || HasFatalFailure()) return;
        dialogs_ = &vt::test::scriptDialogs();
    }
    void TearDown() override {
        // The dialog service and the globals outlive the test object, so both are cleared here;
        // otherwise g_ry_code would leak into the next test.
        vt::setDialogService(nullptr);
        vt::globals().clear();
        GroundworkDb::TearDown();
    }
    vt::ScriptedDialogService* dialogs_ = nullptr;
};

TEST_F(Engine, UnknownKeywordShowsTheMessageAndGivesNothing) {
    dialogs_->answerMessageBox(1);
    // "union" stands at the top level of this text, yet it is refused, because the set of keywords
    // is fixed and does not depend on the statement.
    EXPECT_EQ(u_engine().split_sql("select a from t union select b from u", "union", "forward"), "");
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].title, "错误");
    EXPECT_EQ(dialogs_->shown()[0].text, "SQL 语句无此关键字！");
    EXPECT_EQ(dialogs_->shown()[0].icon, vt::MsgIcon::StopSign);
}

TEST_F(Engine, RightsConditionJoinsThePersonTableAndKeepsTheOldWhere) {
    // The two rows differ in TGSKDBJ: 1 for OPEN lets qx_read_mk_sql return the statement as it
    // came, 0 for T1 makes it add the condition.
    ASSERT_EQ(
        db().execute("insert into CTMS (MS_CODE, TGSKDBJ, TGSKXBJ) values ('OPEN', 1, 0), ('T1', 0, 0)"), 0)
        << db().SQLErrText;
    // The apostrophe has to come out doubled, as 'o''k', or it would end the SQL literal early.
    vt::globals().set("g_ry_code", vt::Value("o'k"));
    const u_engine engine;
    const std::string sql = "select a from T1 where x=1 order by a";
    EXPECT_EQ(engine.qx_read_mk_sql(sql, std::nullopt), sql);
    EXPECT_EQ(engine.qx_read_mk_sql(sql, ""), sql);
    EXPECT_EQ(engine.qx_read_mk_sql(sql, "OPEN"), sql) << "company-wide reading";
    // T1 serves both as the module code and as the table whose YWY is joined. The old condition is
    // put in parentheses of its own, so an OR inside it could not widen the rows past the rights
    // condition.
    EXPECT_EQ(engine.qx_read_mk_sql(sql, "T1"),
              "select a from T1,BMRY where (BMRY.RY_CODE=T1.YWY AND (BMRY.RY_CODE='' OR BMRY.QXBM LIKE '' OR "
              "T1.YWY in (select BDTR from QXRZD where MS_CODE='T1' AND DTR='o''k'))) AND (x=1) order by a");
    // With no old where clause the condition stands without outer parentheses, and the text ends
    // in a blank, which this exact comparison includes.
    EXPECT_EQ(engine.qx_read_mk_sql("select a from T1", "T1"),
              "select a from T1,BMRY where BMRY.RY_CODE=T1.YWY AND (BMRY.RY_CODE='' OR BMRY.QXBM LIKE '' OR "
              "T1.YWY in (select BDTR from QXRZD where MS_CODE='T1' AND DTR='o''k')) ");
}

TEST_F(Engine, RightChecks) {
    ASSERT_EQ(db().execute("insert into CTMS (MS_CODE, TGSKDBJ, TGSKXBJ) values ('R', 1, 0), ('W', 0, 1)"),
              0);
    ASSERT_EQ(db().execute("insert into BMRY (RY_CODE, BM_CODE, QXBM) values ('p1', 'B', 'M1')"), 0);
    const u_engine engine;
    // The second argument picks the flag: "R" reads TGSKDBJ and "W" reads TGSKXBJ. Module R has 1
    // and 0, so it may be read but not written.
    EXPECT_TRUE(engine.qx_gs_rw("R", "R"));
    EXPECT_FALSE(engine.qx_gs_rw("R", "W"));
    EXPECT_TRUE(engine.qx_gs_rw("W", "W"));
    EXPECT_FALSE(engine.qx_gs_rw("R", "X")) << "another mode reads nothing";
    EXPECT_FALSE(engine.qx_gs_rw("none", "R"));
    // The company-wide flag of R does not count as a department right.
    EXPECT_FALSE(engine.qx_bm_rw("R", "R"));
    // The three checks share one signature, which the braced list needs to deduce a single type.
    // Each lets a null or empty module pass and refuses M1, for which no right was entered.
    for (auto check : {&u_engine::qx_enter, &u_engine::qx_sign, &u_engine::qx_write}) {
        EXPECT_TRUE((engine.*check)(std::nullopt));
        EXPECT_TRUE((engine.*check)(""));
        EXPECT_FALSE((engine.*check)("M1"));
    }
    EXPECT_TRUE(engine.qx_write_one_record("", "p1"));
    EXPECT_TRUE(engine.qx_write_one_record("M9", std::nullopt));
    // The lower-case "w" still finds the CTMS row W, whose TGSKXBJ of 1 is enough even for p9, a
    // person without a BMRY row.
    EXPECT_TRUE(engine.qx_write_one_record("w", "p9")) << "company-wide writing";
    // M1 has no CTMS row, so the right comes from QXBM of p1, matched without regard to blanks and
    // case. M2 fails that match, and p9 has no row to match.
    EXPECT_TRUE(engine.qx_write_one_record(" m1 ", "p1")) << "the rights department compared with the module";
    EXPECT_FALSE(engine.qx_write_one_record("M2", "p1"));
    EXPECT_FALSE(engine.qx_write_one_record("M1", "p9"));
    // Lookups that found no row, such as module "none" or person p9, must not leave the
    // transaction marked as failed.
    EXPECT_FALSE(db().unitOfWorkFailed());
}

}  // namespace
