// The installed tables behave as their users rely on, on the back-end under test: the register's keys and
// defaults, the fleet view reading and writing through to the register, database defaults, and the set-up
// rows a new database must hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "datawindow/definition.h"
#include "schema/schema.h"
#include "sql/backend.h"
#include "sql/stored_day.h"
#include "testkit.h"

namespace {

// The SELECT of a data object as its file under the source tree states it.
std::string dataObjectSelect(const std::string& file) {
    std::ifstream in(std::string(VANTOREL_SOURCE_DIR) + "/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const std::optional<vt::dw::Definition> def = vt::dw::Definition::parse(text.str(), &error);
    EXPECT_TRUE(def) << file << ": " << error;
    return def ? std::string(def->retrieve()) : std::string();
}

class TablesTest : public vt::test::DatabaseTest {
  protected:
    void SetUp() override {
        vt::test::DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
    }

    // The database's plan of a select, as text.
    std::string plan(const std::string& select, const vt::Params& params = {}) {
        std::string text;
        EXPECT_EQ(db().query((onPostgres() ? "explain " : "explain query plan ") + select, params, nullptr,
                             [&](const std::vector<vt::Value>& row) {
                                 for (const vt::Value& v : row) text += v.toString() + " ";
                                 text += "\n";
                                 return true;
                             }),
                  0)
            << db().SQLErrText;
        return text;
    }

    // Registers a vehicle and answers its id.
    int32_t registerVehicle(const std::string& plate, const std::string& number,
                            const std::string& type = "重型货车", const std::string& levyTonnage = "") {
        EXPECT_EQ(
            db().execute("insert into table_车辆登记表 (车牌号码, 登记编号, 车主姓名, 车辆类型, 征收吨位) "
                         "values (:p, :n, '王五', :t, :w)",
                         {vt::Value(plate), vt::Value(number), vt::Value(type), vt::Value(levyTonnage)}),
            0)
            << db().SQLErrText;
        int32_t id = 0;
        EXPECT_EQ(
            db().selectInto("select id from table_车辆登记表 where 车牌号码 = :p", {vt::Value(plate)}, {&id}),
            0);
        return id;
    }
};

TEST_F(TablesTest, RegisterNumbersItsVehiclesAndStartsThemLiveWithoutArrears) {
    int32_t a = registerVehicle("湘A12345", "DJ001");
    int32_t b = registerVehicle("湘A54321", "DJ002");
    EXPECT_GT(a, 0);
    EXPECT_GT(b, a);
    vt::Decimal arrears = 7;
    std::string state;
    ASSERT_EQ(db().selectInto("select 欠费总数, 状态 from table_车辆登记表 where id = :id", {vt::Value(a)},
                              {&arrears, &state}),
              0);
    EXPECT_EQ(arrears, vt::Decimal(0));
    EXPECT_EQ(state, "1");
    // The arrears keep their cents through in-SQL arithmetic and can never be emptied.
    ASSERT_EQ(db().execute("update table_车辆登记表 set 欠费总数 = 欠费总数 + 12.35 where id = :id",
                           {vt::Value(a)}),
              0);
    ASSERT_EQ(
        db().selectInto("select 欠费总数 from table_车辆登记表 where id = :id", {vt::Value(a)}, {&arrears}),
        0);
    EXPECT_EQ(arrears, *vt::Decimal::parse("12.35"));
    EXPECT_EQ(db().execute("update table_车辆登记表 set 欠费总数 = null where id = :id", {vt::Value(a)}), -1);
    EXPECT_EQ(db().SQLDBCode, 515);
    db().rollback();
}

struct DuplicateCase {
    const char* name;
    const char* plate;
    const char* number;
    bool refused;
};

void PrintTo(const DuplicateCase& c, std::ostream* os) {
    *os << c.name;
}

class RegisterDuplicateTest : public TablesTest, public ::testing::WithParamInterface<DuplicateCase> {};

// A registered vehicle "湘B00001" with number "DJ100" and one with an empty number are there already.
TEST_P(RegisterDuplicateTest, OnePlateAndOneNonEmptyNumberPerVehicle) {
    registerVehicle("湘B00001", "DJ100");
    registerVehicle("湘B00002", "");
    ASSERT_EQ(db().commit(), 0);
    const DuplicateCase& c = GetParam();
    long rc = db().execute("insert into table_车辆登记表 (车牌号码, 登记编号) values (:p, :n)",
                           {vt::Value(std::string(c.plate)), vt::Value(std::string(c.number))});
    if (c.refused) {
        EXPECT_EQ(rc, -1);
        EXPECT_EQ(db().SQLDBCode, 2627) << db().SQLErrText;
    } else {
        EXPECT_EQ(rc, 0) << db().SQLErrText;
    }
    db().rollback();
}

INSTANTIATE_TEST_SUITE_P(Cases, RegisterDuplicateTest,
                         ::testing::Values(DuplicateCase{"SamePlate", "湘B00001", "DJ101", true},
                                           DuplicateCase{"SamePlateOtherCase", "湘b00001", "DJ101", true},
                                           DuplicateCase{"SameNumber", "湘B00003", "DJ100", true},
                                           DuplicateCase{"SameNumberOtherCase", "湘B00003", "dj100", true},
                                           DuplicateCase{"SecondEmptyNumber", "湘B00003", "", false},
                                           DuplicateCase{"NewPlateAndNumber", "湘B00003", "DJ101", false}),
                         [](const ::testing::TestParamInfo<DuplicateCase>& info) {
                             return std::string(info.param.name);
                         });

// On the shared server the register's pages keep room for the row versions the monthly accrual's
// arrears update writes, and no index holds the arrears: the update stays on its page.
TEST_F(TablesTest, RegisterLeavesRoomForItsArrearsUpdates) {
    if (!onPostgres()) GTEST_SKIP() << "an embedded database rewrites rows in place";
    std::string options;
    ASSERT_EQ(db().selectInto("select array_to_string(reloptions, ',') from pg_class where oid = "
                              "'table_车辆登记表'::regclass",
                              {}, {&options}),
              0)
        << db().SQLErrText;
    EXPECT_NE(options.find("fillfactor=70"), std::string::npos) << options;
    long indexed = -1;
    ASSERT_EQ(
        db().selectInto("select count(*) from pg_index i join pg_attribute a on a.attrelid = i.indrelid "
                        "and a.attnum = any(i.indkey) where i.indrelid = 'table_车辆登记表'::regclass "
                        "and a.attname = '欠费总数'",
                        {}, {&indexed}),
        0)
        << db().SQLErrText;
    EXPECT_EQ(indexed, 0);
}

// On the shared server the look-ups by key of the text columns, which compare without case, read an
// index: the next bill number of a series by the prefix of its numbers, the finder's register in the order
// of its numbers.
TEST_F(TablesTest, KeyLookUpsOnTextColumnsReadAnIndex) {
    if (!onPostgres()) GTEST_SKIP() << "the embedded database reads these by its key indexes";
    // A database of an earlier build, without the indexes, gets them at the next start.
    for (const char* index : {"ix_cheliangfeiyong_total_收费编号_lower", "ix_车辆登记表_登记编号"})
        ASSERT_EQ(db().execute(std::string("drop index ") + index), 0) << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
    for (const char* number : {"20261218ab001", "20261218AB002", "20261218cd001"})
        ASSERT_EQ(db().execute("insert into table_cheliangfeiyong_total (收费编号) values (:n)",
                               {vt::Value(std::string(number))}),
                  0)
            << db().SQLErrText;
    registerVehicle("湘A00001", "DJ002");
    registerVehicle("湘A00002", "");
    // A handful of rows: the server would read them whole, unless told to take an index where one serves.
    std::string setting;
    ASSERT_EQ(db().selectInto("select set_config('enable_seqscan', 'off', true)", {}, {&setting}), 0)
        << db().SQLErrText;
    auto plan = [&](const std::string& select, const vt::Params& params) {
        std::string text;
        EXPECT_EQ(db().query("explain " + select, params, nullptr,
                             [&](const std::vector<vt::Value>& row) {
                                 text += row.at(0).toString() + "\n";
                                 return true;
                             }),
                  0)
            << db().SQLErrText;
        return text;
    };
    const std::string bills =
        plan("select 收费编号 from table_cheliangfeiyong_total where 收费编号 like :p escape '!'",
             {vt::Value("20261218AB%")});
    EXPECT_NE(bills.find("ix_cheliangfeiyong_total_收费编号_lower"), std::string::npos) << bills;
    const std::string finder = plan(
        "select 车主姓名, 车牌号码, 登记编号 from table_车辆登记表 where 车辆状态 <> '已报停' order by "
        "登记编号",
        {});
    EXPECT_NE(finder.find("ix_车辆登记表_登记编号"), std::string::npos) << finder;
    EXPECT_EQ(finder.find("Sort"), std::string::npos) << finder;
    // The prefix still matches without case, and only the series' own numbers.
    long found = 0;
    ASSERT_EQ(
        db().selectInto("select count(*) from table_cheliangfeiyong_total where 收费编号 like :p escape '!'",
                        {vt::Value("20261218AB%")}, {&found}),
        0)
        << db().SQLErrText;
    EXPECT_EQ(found, 2);
}

// Among years of records the few rows a list or report asks for are read through an index: the voided
// receipts, the receipts and the dues payments of a month's days, the dues payments not yet printed, the
// plans of one year; and the first rows of the lists that read as the clerk scrolls come through an index
// in their order: the receipts not yet printed, the ledger's oldest movements, the older fee registrations
// by number; and an owner's movements in the ledgers; the older fee registrations of a month's days, or
// falling due within the reminder's days; on PostgreSQL the dues plans owing a month. A database of an
// earlier build gains the indexes at its next start, and on the embedded database the start gathers the
// statistics the planner needs to weigh them.
TEST_F(TablesTest, FewRowsAmongYearsReadAnIndex) {
    constexpr int kRows = 20000;
    std::vector<vt::Value> receipts, lines, payments, plans, arrears, ledger;
    for (int i = 1; i <= kRows; ++i) {
        const vt::DateTime day(vt::ToDate("2017-01-01").addDays(i % 3650), vt::ToTime("10:00:00"));
        const vt::Value plate("鄂A" + std::to_string(i % 3000)), year(2017 + i % 10), month(1 + i % 12);
        for (vt::Value v : {vt::Value(i), vt::Value(i % 3000), vt::Value(i % 1000 == 7 ? 1 : 0),
                            vt::Value(day), vt::Value(i % 500 == 3 ? 0 : 1), plate, year, month})
            receipts.push_back(v);
        for (vt::Value v : {vt::Value(i), vt::Value(i), plate, year, month, vt::Value(day)})
            lines.push_back(v);
        for (vt::Value v : {vt::Value("m" + std::to_string(i)), i % 100 == 1 ? vt::Value() : vt::Value(day),
                            vt::Value("车主" + std::to_string(i % 3000))})
            ledger.push_back(v);
        for (vt::Value v : {vt::Value(i % 3000), vt::Value(2017 + i % 10)}) plans.push_back(v);
        for (vt::Value v : {vt::Value(i), vt::Value(i % 997 == 5 ? 2 : 1), vt::Value(0)})
            arrears.push_back(v);
    }
    // The dues payments: enough of them that a sample of the first thousand entries of the flag's index
    // would make the flag look more selective to the planner than a range of days.
    for (int i = 1; i <= 5 * kRows; ++i) {
        const vt::DateTime day(vt::ToDate("2017-01-01").addDays(i % 3650), vt::ToTime("10:00:00"));
        for (vt::Value v :
             {vt::Value("湘A" + std::to_string(i % 3000)), vt::Value(day), vt::Value(i % 1000 == 7 ? 1 : 0),
              vt::Value(i % 5000 == 3 ? "0" : "1"), vt::Value(2017 + i % 10), vt::Value(1 + i % 12)})
            payments.push_back(v);
    }
    ASSERT_EQ(db().insertRows("fapiaomingxi",
                              {"fapiaohao", "danganhao", "bz_zuofei", "shoukuanriqi", "bz_dayin", "chehao",
                               "niandu", "yuefen"},
                              receipts),
              0)
        << db().SQLErrText;
    ASSERT_EQ(
        db().insertRows("shoukuan", {"id", "fapiaohao", "chehao", "niandu", "yuefen", "shoukuanriqi"}, lines),
        0)
        << db().SQLErrText;
    for (const char* table : {"应收款表", "应付款表"})
        ASSERT_EQ(db().insertRows(table, {"摘要", "记录时间", "车主姓名"}, ledger), 0) << db().SQLErrText;
    ASSERT_EQ(
        db().insertRows("T_cheliang_guanlifei_jilubiao",
                        {"chepaiNO", "shoukuantime", "bz_ZUOFEI", "bz_print", "jiaokuanyear", "jiaokuanyue"},
                        payments),
        0)
        << db().SQLErrText;
    ASSERT_EQ(db().insertRows("CHELIANG_feiyongleixing_guding", {"danganhao", "yearwhich"}, plans), 0)
        << db().SQLErrText;
    ASSERT_EQ(db().insertRows("qiankuanmingxi", {"id", "qiankuanleixing", "bz_zuofei"}, arrears), 0)
        << db().SQLErrText;
    // The older fee registrations, each due a year after it was paid.
    std::vector<vt::Value> registrations;
    for (int i = 1; i <= kRows; ++i) {
        const vt::Date paid = vt::ToDate("2017-01-01").addDays(i % 3650);
        for (vt::Value v : {vt::Value(std::to_string(i)), vt::Value("鄂A" + std::to_string(i % 3000)),
                            vt::Value(vt::DateTime(paid, vt::ToTime("11:00:00"))),
                            vt::Value(vt::DateTime(paid.addDays(365), vt::ToTime("00:00:00")))})
            registrations.push_back(v);
    }
    ASSERT_EQ(
        db().insertRows("tab_费用登记表", {"收费编号", "车牌号", "收费时间", "费用到期时间"}, registrations),
        0)
        << db().SQLErrText;
    const char* const indexes[] = {
        "ix_fapiaomingxi_yizuofei",  "ix_fapiaomingxi_shoukuanriqi",  "ix_guanlifei_yizuofei",
        "ix_guanlifei_weidayin",     "ix_guanlifei_shoukuantime",     "ix_guding_year",
        "ix_qiankuanmingxi_leixing", "ix_fapiaomingxi_weidayin_hao",  "ix_应收款表_记录时间",
        "ix_应收款表_车主姓名",      "ix_应付款表_车主姓名",          "ix_fapiaomingxi_chehao",
        "ix_shoukuan_chehao",        "ix_fapiaomingxi_niandu_yuefen", "ix_shoukuan_niandu_yuefen",
        "ix_guanlifei_year_month",   "ix_fapiaomingxi_yingfu",        "ix_shoukuan_jine",
        "ix_guanlifei_jiankuanjine", "ix_feiyong_dengji_收费时间",    "ix_feiyong_dengji_费用到期时间",
        "ix_feiyong_dengji_收费编号"};
    for (const char* index : indexes)
        ASSERT_EQ(db().execute(std::string("drop index ") + index), 0) << index << ": " << db().SQLErrText;
    for (int month = 1; month <= 12; ++month)
        ASSERT_EQ(
            db().execute((onPostgres() ? "drop index ix_guding_qiankuan" : "drop index ix_guding_owing") +
                         std::to_string(month)),
            0)
            << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
    if (onPostgres()) {
        // The server weighs an index of what the plans' arrears compute only by statistics of the
        // expression, which the start gathers as it lays the indexes: no autovacuum runs for them.
        long weighed = 0;
        ASSERT_EQ(db().selectInto("select count(*) from pg_stats where schemaname = current_schema() and "
                                  "tablename like 'ix_guding_qiankuan%'",
                                  {}, {&weighed}),
                  0)
            << db().SQLErrText;
        EXPECT_EQ(weighed, 12);
        // What the server's autovacuum does once the rows are in.
        for (const char* table :
             {"fapiaomingxi", "shoukuan", "T_cheliang_guanlifei_jilubiao", "CHELIANG_feiyongleixing_guding",
              "qiankuanmingxi", "应收款表", "应付款表", "tab_费用登记表"})
            ASSERT_EQ(db().execute(std::string("analyze ") + table), 0) << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    } else {
        long sampled = 0;
        ASSERT_EQ(
            db().selectInto("select count(*) from sqlite_stat1 where tbl = 'fapiaomingxi'", {}, {&sampled}),
            0)
            << db().SQLErrText;
        EXPECT_GT(sampled, 0) << "the start gathered no statistics";
    }
    const vt::Value start(vt::DateTime(vt::ToDate("2020-03-01"), vt::ToTime("00:00:00")));
    const vt::Value end(vt::DateTime(vt::ToDate("2020-03-31"), vt::ToTime("23:59:59")));
    const struct {
        const char* index;
        std::string select;
        vt::Params params;
        bool inOrder = false;  // the index gives the rows in the order asked: nothing is sorted
    } cases[] = {
        {"ix_fapiaomingxi_yizuofei",
         dataObjectSelect("feedesk/dataobjects/d_fanpiao_zuofei.dw"),
         {vt::Value(1)}},
        {"ix_fapiaomingxi_shoukuanriqi",
         "select fapiaohao from fapiaomingxi where fapiaomingxi.shoukuanriqi >= :s and "
         "fapiaomingxi.shoukuanriqi "
         "<= :e and fapiaomingxi.bz_zuofei <> 1",
         {start, end}},
        {"ix_guanlifei_weidayin",
         "select id from T_cheliang_guanlifei_jilubiao where bz_ZUOFEI = 0 and bz_print = '0'",
         {}},
        {"ix_guanlifei_shoukuantime",
         "select id from T_cheliang_guanlifei_jilubiao where shoukuantime >= :s and shoukuantime <= :e",
         {start, end}},
        // The days, not the flag that holds for nearly every row (the company summary's dues).
        {"ix_guanlifei_shoukuantime",
         "select sum(jiankuanjine) from T_cheliang_guanlifei_jilubiao where shoukuantime >= :s and "
         "shoukuantime <= :e and bz_ZUOFEI = 0",
         {start, end}},
        {"ix_guding_year",
         "select id from CHELIANG_feiyongleixing_guding where yearwhich = :y",
         {vt::Value(2020)}},
        {"ix_qiankuanmingxi_leixing",
         "select id from qiankuanmingxi where bz_zuofei = :f and qiankuanleixing = 2 order by id",
         {vt::Value(0)}},
        // The receipts never printed, newest first.
        {"ix_fapiaomingxi_weidayin_hao",
         "select fapiaohao, chehao from fapiaomingxi where bz_dayin = 0 and bz_zuofei = 0 order by fapiaohao "
         "desc",
         {},
         true},
        // The ledger's oldest movements first, a movement without a time before all: the first rows a list
        // reading as the clerk scrolls shows.
        {"ix_应收款表_记录时间",
         "select 摘要 from 应收款表 order by 应收款表.记录时间 asc, 应收款表.id asc",
         {},
         true},
        // An owner's movements in the ledgers, as the lists' query asks for them: not every movement read
        // in the order of days to find the few of the owner.
        {"ix_应收款表_车主姓名",
         "select 摘要 from 应收款表 where 应收款表.车主姓名 = :o order by 应收款表.记录时间 asc, 应收款表.id "
         "asc",
         {vt::Value("车主84")}},
        {"ix_应付款表_车主姓名",
         "select 摘要 from 应付款表 where 应付款表.车主姓名 = :o order by 应付款表.记录时间 asc, 应付款表.id "
         "asc",
         {vt::Value("车主84")}},
        // One plate, and one month as year and month numbers, of the receipts and their lines, as the
        // lists' query gives them to the database: on the result of the list's select.
        {"ix_fapiaomingxi_chehao",
         "with vt_rows (vt_1, vt_2) as (select fapiaohao, chehao from fapiaomingxi where bz_zuofei = 0) "
         "select * from vt_rows where vt_2 = :p",
         {vt::Value("鄂A123")}},
        {"ix_shoukuan_chehao",
         "with vt_rows (vt_1, vt_2) as (select id, chehao from shoukuan) select * from vt_rows where vt_2 = "
         ":p",
         {vt::Value("鄂A123")}},
        {"ix_fapiaomingxi_niandu_yuefen",
         "with vt_rows (vt_1, vt_2, vt_3) as (select fapiaohao, niandu, yuefen from fapiaomingxi) "
         "select * from vt_rows where (vt_2 = :y and vt_3 = :m)",
         {vt::Value(2020), vt::Value(5)}},
        {"ix_shoukuan_niandu_yuefen",
         "with vt_rows (vt_1, vt_2, vt_3) as (select id, niandu, yuefen from shoukuan) "
         "select * from vt_rows where (vt_2 = :y and vt_3 = :m)",
         {vt::Value(2020), vt::Value(5)}},
        {"ix_guanlifei_year_month",
         "with vt_rows (vt_1, vt_2, vt_3) as (select autoid, jiaokuanyear, jiaokuanyue from "
         "T_cheliang_guanlifei_jilubiao) select * from vt_rows where (vt_2 = :y and vt_3 = :m)",
         {vt::Value(2020), vt::Value(5)}},
        // An amount no row reaches, as the lists' query bounds it.
        {"ix_fapiaomingxi_yingfu",
         "with vt_rows (vt_1, vt_2) as (select fapiaohao, yingfu from fapiaomingxi) select * from vt_rows "
         "where vt_2 > :a",
         {vt::Value(vt::Decimal(200))}},
        {"ix_shoukuan_jine",
         "with vt_rows (vt_1, vt_2) as (select id, jine from shoukuan) select * from vt_rows where vt_2 > :a",
         {vt::Value(vt::Decimal(200))}},
        {"ix_guanlifei_jiankuanjine",
         "with vt_rows (vt_1, vt_2) as (select autoid, jiankuanjine from T_cheliang_guanlifei_jilubiao) "
         "select * from vt_rows where vt_2 > :a",
         {vt::Value(vt::Decimal(200))}},
        // The fee registrations of a month's days, as the lists' query gives them to the database, and
        // those falling due within the reminder's days.
        {"ix_feiyong_dengji_收费时间",
         "with vt_rows (vt_1, vt_2) as (select 收费编号, 收费时间 from tab_费用登记表) select * from vt_rows "
         "where vt_2 >= :s and vt_2 <= :e",
         {start, end}},
        {"ix_feiyong_dengji_费用到期时间",
         "with vt_rows (vt_1, vt_2) as (select 收费编号, 费用到期时间 from tab_费用登记表) select * from "
         "vt_rows where vt_2 >= :s and vt_2 <= :e",
         {start, end}},
        {"ix_feiyong_dengji_费用到期时间",
         dataObjectSelect("alertdesk/dataobjects/dw_feiyong_daoqi_tixing.dw"),
         {start, end}},
        // The fee registrations by number, as their lists read them as the clerk scrolls.
        {"ix_feiyong_dengji_收费编号",
         dataObjectSelect("chargebook/dataobjects/dw_feiyong_dengji_view.dw"),
         {},
         true},
    };
    for (const auto& c : cases) {
        // Whether the index gives the rows in their order: a plan that must sort them, sorts them still.
        auto seqscan = [&](const char* on) {
            std::string setting;
            if (c.inOrder && onPostgres()) {
                for (const char* method : {"enable_seqscan", "enable_sort"})
                    ASSERT_EQ(db().selectInto("select set_config(:m, :o, true)",
                                              {vt::Value(method), vt::Value(on)}, {&setting}),
                              0)
                        << db().SQLErrText;
            }
        };
        seqscan("off");
        std::string text = plan(c.select, c.params);
        if (c.inOrder && onPostgres()) {
            // The statement as the server gets it (an ORDER BY key's nulls as translated), planned there.
            std::string sent;
            db().backend()->onSend = [&](const vt::Backend::SentStatement& st) {
                sent = std::string(st.sql);
            };
            EXPECT_EQ(
                db().query(c.select, c.params, nullptr, [](const std::vector<vt::Value>&) { return true; }),
                0)
                << db().SQLErrText;
            db().backend()->onSend = nullptr;
            vt::DbError err;
            std::unique_ptr<vt::Statement> explained = db().backend()->prepare("explain " + sent, err);
            ASSERT_TRUE(explained) << err.text;
            ASSERT_TRUE(explained->run({}, 0, vt::RunMode{}, err)) << err.text;
            text.clear();
            while (explained->next(err)) text += std::string(explained->cell(0).s) + "\n";
        }
        seqscan("on");
        EXPECT_NE(text.find(c.index), std::string::npos) << c.select << "\n" << text;
        if (c.inOrder) {
            EXPECT_EQ(text.find("Sort"), std::string::npos) << c.select << "\n" << text;
            EXPECT_EQ(text.find("TEMP B-TREE"), std::string::npos) << c.select << "\n" << text;
        }
    }
    // What a month of the dues plans owes, as the plans' list asks the server for it: the plans owing it
    // through that month's index of them, already in the list's order; any other amount of the month
    // through the index of its arrears (the list's select computes them; the embedded database reads every
    // plan).
    if (onPostgres()) {
        const std::string plans = dataObjectSelect("dueroll/dataobjects/dw_gukaodengji_dueroll_zuofei.dw");
        std::string names;
        for (int c = 1; c <= 42; ++c) names += (c > 1 ? ", vt_" : "vt_") + std::to_string(c);
        for (int month = 1; month <= 12; ++month) {
            // id, danganhao, chehao, feiyongleixing, then due, received and owed of each month
            const std::string owed = "vt_" + std::to_string(4 + 3 * month);
            const struct {
                const char* condition;
                vt::Decimal amount;
                std::string index;
                bool inOrder;
            } queries[] = {{" > :a", vt::Decimal(0), "ix_guding_owing", true},
                           {" >= :a", vt::Decimal(150), "ix_guding_owing", true},
                           {" < :a", vt::Decimal(0), "ix_guding_qiankuan", false}};
            for (const auto& q : queries) {
                const std::string text = plan("with vt_rows (" + names + ") as (" + plans +
                                                  ") select * from vt_rows where " + owed + q.condition,
                                              {vt::Value(0), vt::Value(q.amount)});
                EXPECT_NE(text.find(q.index + std::to_string(month) + " "), std::string::npos)
                    << month << q.condition << "\n"
                    << text;
                if (q.inOrder) {
                    EXPECT_EQ(text.find("Sort"), std::string::npos) << month << "\n" << text;
                }
            }
        }
    }
    // On the embedded database the list computes the arrears through the program's exact arithmetic: a
    // query of a month's arrears above nothing also asks for the plans that received less than their due
    // (or whose received amount is no number), in the words of that month's index of them, which gives
    // them in the list's order.
    if (!onPostgres()) {
        const std::string plans = dataObjectSelect("dueroll/dataobjects/dw_gukaodengji_dueroll_zuofei.dw");
        std::string names;
        for (int c = 1; c <= 42; ++c) names += (c > 1 ? ", vt_" : "vt_") + std::to_string(c);
        for (int month = 1; month <= 12; ++month) {
            auto column = [&](int k) { return "vt_" + std::to_string(k + 3 * month); };
            const std::string due = column(2), received = column(3), owed = column(4);
            const std::string text =
                plan("with vt_rows (" + names + ") as (" + plans + ") select * from vt_rows where (" + owed +
                         " > :a and " + owed + " <> :b) and (" + received + " < (CASE WHEN " + due +
                         " = -1 THEN 0 ELSE " + due + " END) OR " + received + " >= '')",
                     {vt::Value(0), vt::Value(-1e-12), vt::Value(0)});
            EXPECT_NE(text.find("ix_guding_owing" + std::to_string(month) + " "), std::string::npos)
                << month << "\n"
                << text;
            EXPECT_EQ(text.find("TEMP B-TREE"), std::string::npos) << month << "\n" << text;
        }
    }
    // On the embedded database the registrations' texts that are no day have an index of their own
    // beside each index of their days.
    for (const char* column : {"收费时间", "费用到期时间"}) {
        if (onPostgres()) break;
        const std::string text =
            plan("select 收费编号 from tab_费用登记表 where " + vt::sql::sqliteOddDay(column));
        EXPECT_NE(text.find(std::string("ix_feiyong_dengji_") + column + "_odd"), std::string::npos)
            << column << "\n"
            << text;
    }
    // The rows read are the rows asked for.
    long voided = 0, inMarch = 0;
    ASSERT_EQ(
        db().selectInto("select count(*) from fapiaomingxi where bz_zuofei = :b", {vt::Value(1)}, {&voided}),
        0);
    EXPECT_EQ(voided, kRows / 1000);
    ASSERT_EQ(
        db().selectInto("select count(*) from fapiaomingxi where shoukuanriqi >= :s and shoukuanriqi <= :e",
                        {start, end}, {&inMarch}),
        0)
        << db().SQLErrText;
    EXPECT_GT(inMarch, 0);
    EXPECT_LT(inMarch, kRows / 50);
}

// A part of a plate or of an owner's name, as a list's query gives it to the database (on PostgreSQL a LIKE
// of lower-case texts; on SQLite a LIKE narrowed by the texts whose pieces hold the part), reads an index of
// the texts' three-character pieces, not every receipt or payment; a database of an earlier build gains
// them at its next start, filled from what it holds; rows added, changed and deleted later are found as
// they are then.
TEST_F(TablesTest, APartOfAPlateOrANameReadsAnIndexOfItsPieces) {
    constexpr int kRows = 20000;
    std::vector<vt::Value> receipts, payments;
    for (int i = 1; i <= kRows; ++i) {
        for (vt::Value v : {vt::Value(i), vt::Value("鄂A" + std::to_string(10000 + i))})
            receipts.push_back(v);
        for (vt::Value v :
             {vt::Value("鄂A" + std::to_string(10000 + i)), vt::Value("车主" + std::to_string(i))})
            payments.push_back(v);
    }
    ASSERT_EQ(db().insertRows("fapiaomingxi", {"fapiaohao", "chehao"}, receipts), 0) << db().SQLErrText;
    ASSERT_EQ(db().insertRows("T_cheliang_guanlifei_jilubiao", {"chepaiNO", "chezhu"}, payments), 0)
        << db().SQLErrText;
    // The receivables ledger's own plates, which no receipt holds.
    std::vector<vt::Value> owed;
    for (int i = 1; i <= kRows / 4; ++i)
        for (vt::Value v :
             {vt::Value("鄂L" + std::to_string(10000 + i)), vt::Value("车主" + std::to_string(i))})
            owed.push_back(v);
    ASSERT_EQ(db().insertRows("应收款表", {"车牌号", "车主姓名"}, owed), 0) << db().SQLErrText;
    // What an earlier build left: no pieces.
    std::vector<std::string> drops;
    if (onPostgres()) {
        drops = {"drop index ix_fapiaomingxi_chehao_trgm", "drop index ix_guanlifei_chezhu_trgm"};
    } else {
        ASSERT_EQ(
            db().query("select name from sqlite_master where type = 'trigger' and name like 'vt_pieces_%'",
                       {}, nullptr,
                       [&](const std::vector<vt::Value>& row) {
                           drops.push_back("drop trigger " + row[0].toString());
                           return true;
                       }),
            0)
            << db().SQLErrText;
        EXPECT_EQ(drops.size(), 18u);
        for (const char* table : {"vt_plates_pieces", "vt_plates", "vt_owners_pieces", "vt_owners"})
            drops.push_back(std::string("drop table ") + table);
        drops.push_back("drop index ix_guanlifei_chezhu");
    }
    for (const std::string& drop : drops) ASSERT_EQ(db().execute(drop), 0) << drop << ": " << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
    for (const char* table : {"fapiaomingxi", "T_cheliang_guanlifei_jilubiao"})
        ASSERT_EQ(db().execute(std::string("analyze ") + table), 0) << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    struct Case {
        const char* select;
        const char* pieces;                // where the texts holding the part are
        std::vector<std::string> indexes;  // what the plan reads, by back-end
    };
    const Case receipt{
        "with vt_rows (vt_1, vt_2) as (select fapiaohao, chehao from fapiaomingxi) "
        "select * from vt_rows where vt_2 like :p",
        "vt_plates_pieces",
        {"ix_fapiaomingxi_chehao_trgm", "ix_fapiaomingxi_chehao"}};
    const Case payment{
        "with vt_rows (vt_1, vt_2) as (select id, chezhu from T_cheliang_guanlifei_jilubiao) "
        "select * from vt_rows where vt_2 like :p",
        "vt_owners_pieces",
        {"ix_guanlifei_chezhu_trgm", "ix_guanlifei_chezhu"}};
    // The select and its arguments as the list's query gives them to the back-end under test.
    auto asGiven = [&](const Case& c, const std::string& part, vt::Params& params) {
        params = {vt::Value("%" + part + "%")};
        if (onPostgres()) return std::string(c.select);
        params.push_back(vt::Value("\"" + part + "\""));
        return std::string(c.select) + " and vt_2 in (select value from " + c.pieces + " where " + c.pieces +
               " match :q)";
    };
    auto found = [&](const Case& c, const std::string& part) {
        vt::Params params;
        const std::string select = asGiven(c, part, params);
        long n = 0;
        EXPECT_GE(db().query(select, params, nullptr,
                             [&](const std::vector<vt::Value>&) {
                                 ++n;
                                 return true;
                             }),
                  0)  // 100: none found
            << db().SQLErrText;
        return n;
    };
    for (const Case* c : {&receipt, &payment}) {
        vt::Params params;
        const std::string select = asGiven(*c, c == &receipt ? "a1234" : "车主1234", params);
        const std::string text = plan(select, params);
        for (const std::string& index : onPostgres() ? std::vector<std::string>{c->indexes[0]}
                                                     : std::vector<std::string>{c->pieces, c->indexes[1]})
            EXPECT_NE(text.find(index), std::string::npos) << select << "\n" << text;
    }
    // On SQLite the ledger's plates are found through the plates' pieces too (the server scans its few).
    const Case owing{
        "with vt_rows (vt_1, vt_2) as (select id, 车牌号 from 应收款表) "
        "select * from vt_rows where vt_2 like :p",
        "vt_plates_pieces",
        {"", "ix_应收款表_车牌号"}};
    if (!onPostgres()) {
        vt::Params params;
        const std::string select = asGiven(owing, "l1234", params);
        const std::string text = plan(select, params);
        EXPECT_NE(text.find("ix_应收款表_车牌号"), std::string::npos) << select << "\n" << text;
        EXPECT_EQ(found(owing, "l1234"), 10);
    }
    EXPECT_EQ(found(receipt, "a1234"), 10);     // 鄂A12340 to 鄂A12349, whatever the case typed
    EXPECT_EQ(found(payment, "车主1234"), 11);  // 车主1234 and 车主1234x

    ASSERT_EQ(db().execute("insert into fapiaomingxi (fapiaohao, chehao) values (:n, '鄂X77777')",
                           {vt::Value(kRows + 1)}),
              0)
        << db().SQLErrText;
    ASSERT_EQ(db().execute("update fapiaomingxi set chehao = '鄂Y55555' where fapiaohao = 1"), 0);
    ASSERT_EQ(db().execute("delete from fapiaomingxi where chehao = '鄂A12345'"), 0);
    ASSERT_EQ(db().execute("update T_cheliang_guanlifei_jilubiao set chezhu = '车主甲乙丙' "
                           "where chezhu = '车主1234'"),
              0);
    ASSERT_EQ(db().commit(), 0);
    EXPECT_EQ(found(receipt, "x7777"), 1);
    EXPECT_EQ(found(receipt, "y5555"), 1);
    EXPECT_EQ(found(receipt, "a10001"), 0);
    EXPECT_EQ(found(receipt, "a1234"), 9);
    EXPECT_EQ(found(payment, "甲乙丙"), 1);
    EXPECT_EQ(found(payment, "车主1234"), 10);
}

// A server that lacks the extension of pieces, or refuses it to the program's role, still starts the
// program, at every start: the indexes that need it are left out and a part of a plate is found by reading
// every row, the rows the same. Once the extension may be installed, the next start lays them.
TEST_F(TablesTest, AServerWithoutTheExtensionOfPiecesStartsWithoutItsIndexes) {
    if (!onPostgres()) GTEST_SKIP() << "the embedded database has its own index of pieces";
    ASSERT_EQ(db().insertRows("fapiaomingxi", {"fapiaohao", "chehao"},
                              {vt::Value(1), vt::Value("鄂A12345"), vt::Value(2), vt::Value("鄂B77777")}),
              0)
        << db().SQLErrText;
    const std::vector<std::string> pieces = {"ix_fapiaomingxi_chehao_trgm", "ix_guanlifei_chezhu_trgm"};
    for (const std::string& index : pieces) ASSERT_EQ(db().execute("drop index " + index), 0) << index;
    ASSERT_EQ(db().commit(), 0);
    auto indexes = [&] {
        long n = -1;
        EXPECT_EQ(db().selectInto("select count(*) from pg_indexes where schemaname = current_schema() and "
                                  "indexname in ('ix_fapiaomingxi_chehao_trgm', 'ix_guanlifei_chezhu_trgm')",
                                  {}, {&n}),
                  0)
            << db().SQLErrText;
        return n;
    };
    for (int start = 0; start < 2; ++start) {
        ASSERT_EQ(vt::installSchema(db(), vt::schemaFiles(), {"vt_no_such_extension", {}}), 0)
            << db().SQLErrText;
        EXPECT_EQ(indexes(), 0);
        long found = -1;
        ASSERT_EQ(db().selectInto("select count(*) from fapiaomingxi where lower(chehao) like '%a123%'", {},
                                  {&found}),
                  0)
            << db().SQLErrText;
        EXPECT_EQ(found, 1);
        ASSERT_EQ(db().commit(), 0);
    }
    ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
    EXPECT_EQ(indexes(), 2);
}

// The rows not yet done and the voided rows, a few among years of others, are read through an index of
// those rows alone, whatever the flags of the others hold: every one printed and none voided (the
// statistics of a flag's index then keep one average for every value), many voided, half printed; the
// statistics gathered after the fill, as the program gathers them. The voided lists name their flag by
// an argument, as their data objects read it; the same data objects list the rows in force. Where many
// rows are found the look-up still finds them all.
TEST_F(TablesTest, TheRowsNotYetDoneReadTheirOwnIndexWhateverTheSpread) {
    constexpr int kRows = 20000;
    const struct {
        const char* spread;
        int voidedEvery;       // every n-th row voided; 0: none
        int unprintedEvery;    // every n-th row not printed; 0: none besides the few
        int backPaymentEvery;  // every n-th arrears row a back-payment; 0: none
    } spreads[] = {{"every one printed, none voided, no back-payment", 0, 0, 0},
                   {"many voided, many back-payments", 3, 0, 3},
                   {"half printed, a few back-payments", 0, 2, 4001}};
    enum class Found { NotDone, Voided, InForce, BackPayments };
    const std::string voidedReceipts = dataObjectSelect("feedesk/dataobjects/d_fanpiao_zuofei.dw");
    const std::string voidedPayments = dataObjectSelect("dueroll/dataobjects/dw_dueroll_guanlifei_zuofei.dw");
    const struct {
        std::vector<std::string> indexes;  // one of them is read where the rows found are few
        std::string select;
        vt::Params params;
        Found found;
    } lookUps[] = {
        {{"ix_guanlifei_weidayin"},
         "select id from T_cheliang_guanlifei_jilubiao where bz_ZUOFEI = 0 and bz_print = '0'",
         {},
         Found::NotDone},
        {{"ix_fapiaomingxi_weidayin_hao"},
         "select fapiaohao from fapiaomingxi where bz_dayin = 0 and bz_zuofei = 0 order by fapiaohao desc",
         {},
         Found::NotDone},
        {{"ix_fapiaomingxi_yizuofei"}, voidedReceipts, {vt::Value(1)}, Found::Voided},
        {{"ix_guanlifei_yizuofei"}, voidedPayments, {vt::Value(1)}, Found::Voided},
        {{}, voidedReceipts, {vt::Value(0)}, Found::InForce},
        {{}, voidedPayments, {vt::Value(0)}, Found::InForce},
        {{"ix_qiankuanmingxi_leixing"},
         dataObjectSelect("feedesk/dataobjects/d_qiankuan_zuofei.dw"),
         {vt::Value(0)},
         Found::BackPayments},
    };
    for (const auto& s : spreads) {
        SCOPED_TRACE(s.spread);
        ASSERT_GE(db().execute("delete from T_cheliang_guanlifei_jilubiao"), 0) << db().SQLErrText;
        ASSERT_GE(db().execute("delete from fapiaomingxi"), 0) << db().SQLErrText;
        ASSERT_GE(db().execute("delete from qiankuanmingxi"), 0) << db().SQLErrText;
        std::vector<vt::Value> payments, receipts, arrears;
        long notDone = 0, voidedRows = 0, backPayments = 0;
        for (int i = 1; i <= kRows; ++i) {
            const bool voided = s.voidedEvery > 0 && i % s.voidedEvery == 0;
            const bool unprinted = i % 4001 == 17 || (s.unprintedEvery > 0 && i % s.unprintedEvery == 0);
            if (unprinted && !voided) ++notDone;
            voidedRows += voided;
            const bool backPayment =
                s.backPaymentEvery > 0 && i % s.backPaymentEvery == 17 % s.backPaymentEvery;
            backPayments += backPayment;
            for (vt::Value v : {vt::Value(i), vt::Value(backPayment ? 2 : 1), vt::Value(0)})
                arrears.push_back(v);
            for (vt::Value v : {vt::Value("湘A" + std::to_string(i % 3000)), vt::Value(voided ? 1 : 0),
                                vt::Value(unprinted ? "0" : "1")})
                payments.push_back(v);
            for (vt::Value v : {vt::Value(i), vt::Value(voided ? 1 : 0), vt::Value(unprinted ? 0 : 1)})
                receipts.push_back(v);
        }
        ASSERT_EQ(
            db().insertRows("T_cheliang_guanlifei_jilubiao", {"chepaiNO", "bz_ZUOFEI", "bz_print"}, payments),
            0)
            << db().SQLErrText;
        ASSERT_EQ(db().insertRows("fapiaomingxi", {"fapiaohao", "bz_zuofei", "bz_dayin"}, receipts), 0)
            << db().SQLErrText;
        ASSERT_EQ(db().insertRows("qiankuanmingxi", {"id", "qiankuanleixing", "bz_zuofei"}, arrears), 0)
            << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
        if (onPostgres()) {  // what the server's autovacuum does once the rows are in
            for (const char* table : {"T_cheliang_guanlifei_jilubiao", "fapiaomingxi", "qiankuanmingxi"})
                ASSERT_EQ(db().execute(std::string("analyze ") + table), 0) << db().SQLErrText;
            ASSERT_EQ(db().commit(), 0);
        } else {
            vt::DbError err;
            ASSERT_TRUE(db().backend()->gatherStatistics(err)) << err.text;
        }
        for (const auto& l : lookUps) {
            const long expected = l.found == Found::NotDone        ? notDone
                                  : l.found == Found::Voided       ? voidedRows
                                  : l.found == Found::BackPayments ? backPayments
                                                                   : kRows - voidedRows;
            if (expected < kRows / 100) {
                const std::string text = plan(l.select, l.params);
                EXPECT_TRUE(std::any_of(
                    l.indexes.begin(), l.indexes.end(),
                    [&](const std::string& index) { return text.find(index) != std::string::npos; }))
                    << l.select << "\n"
                    << text;
            }
            long found = 0;
            ASSERT_EQ(db().selectInto("select count(*) from (" + l.select + ") q", l.params, {&found}), 0)
                << db().SQLErrText;
            EXPECT_EQ(found, expected) << l.select;
        }
        if (!onPostgres()) {
            // Every index of these tables has its statistics, an empty one too: a close of the connection
            // analyses neither table again.
            vt::DbError err;
            std::unique_ptr<vt::Statement> st = db().backend()->prepare("pragma optimize(3)", err);
            ASSERT_TRUE(st) << err.text;
            ASSERT_TRUE(st->run({}, 0, vt::RunMode{}, err)) << err.text;
            std::string analysed;
            while (st->next(err)) analysed += std::string(st->cell(0).s) + "\n";
            for (const char* table :
                 {"\"fapiaomingxi\"", "\"T_cheliang_guanlifei_jilubiao\"", "\"qiankuanmingxi\""})
                EXPECT_EQ(analysed.find(table), std::string::npos) << analysed;
        }
    }
}

TEST_F(TablesTest, FleetViewReadsTheRegister) {
    ASSERT_EQ(db().execute("insert into T_车辆类型 (车辆类型编号, 车辆类型) values ('Q7', '特种车')"), 0);
    int32_t a = registerVehicle("湘C11111", "DJ201", "牵引车", "12.5");
    int32_t b = registerVehicle("湘C22222", "DJ202", "特种车", "约10吨");
    int32_t c = registerVehicle("湘C33333", "DJ203", "未登记类型", " 8 ");
    ASSERT_EQ(
        db().execute("insert into T_车辆类型 (车辆类型编号, 车辆类型) values ('9999999999', '长编码车')"), 0);
    int32_t d = registerVehicle("湘C44444", "DJ204", "长编码车", "12345678901234567890");
    ASSERT_EQ(db().execute("update table_车辆登记表 set 欠费总数 = 30.5, 备注 = '备' where id = :id",
                           {vt::Value(a)}),
              0);

    std::string plate, owner, remark;
    vt::Value type, tonnage, operatorName, date;
    vt::Decimal arrears;
    const std::string read =
        "select chehao, chezhu, qiankuan, cheliangleixing, zhengfeidunwei, beizhu, caozuoyuan, riqi "
        "from chedui_cheliang where id = :id";
    ASSERT_EQ(db().selectInto(read, {vt::Value(a)},
                              {&plate, &owner, &arrears, &type, &tonnage, &remark, &operatorName, &date}),
              0)
        << db().SQLErrText;
    EXPECT_EQ(plate, "湘C11111");
    EXPECT_EQ(owner, "王五");
    EXPECT_EQ(arrears, *vt::Decimal::parse("30.5"));
    EXPECT_EQ(type.toDecimal(), vt::Decimal(4));  // 牵引车 has the code '4'
    EXPECT_EQ(tonnage.toDecimal(), *vt::Decimal::parse("12.5"));
    EXPECT_EQ(remark, "备");
    EXPECT_TRUE(operatorName.isNull());
    EXPECT_TRUE(date.isNull());

    // A code or a tonnage that is no number, and a type without a code row, read as NULL; blanks around a
    // number do not matter.
    ASSERT_EQ(db().selectInto("select cheliangleixing, zhengfeidunwei from chedui_cheliang where id = :id",
                              {vt::Value(b)}, {&type, &tonnage}),
              0);
    EXPECT_TRUE(type.isNull());
    EXPECT_TRUE(tonnage.isNull());
    ASSERT_EQ(db().selectInto("select cheliangleixing, zhengfeidunwei from chedui_cheliang where id = :id",
                              {vt::Value(c)}, {&type, &tonnage}),
              0);
    EXPECT_TRUE(type.isNull());
    EXPECT_EQ(tonnage.toDecimal(), vt::Decimal(8));
    // Numbers too long for the view's columns read as NULL instead of failing the whole read.
    ASSERT_EQ(db().selectInto("select cheliangleixing, zhengfeidunwei from chedui_cheliang where id = :id",
                              {vt::Value(d)}, {&type, &tonnage}),
              0)
        << db().SQLErrText;
    EXPECT_TRUE(type.isNull());
    EXPECT_TRUE(tonnage.isNull());
}

TEST_F(TablesTest, FleetViewWritesTheArrearsThrough) {
    int32_t a = registerVehicle("湘D11111", "DJ301");
    int32_t b = registerVehicle("湘D22222", "DJ302");
    ASSERT_EQ(db().execute("update chedui_cheliang set qiankuan = qiankuan + 120.25 where id = :id",
                           {vt::Value(a)}),
              0)
        << db().SQLErrText;
    EXPECT_EQ(db().SQLNRows, 1);  // the row written counts, as for a table
    ASSERT_EQ(db().commit(), 0);
    vt::Decimal arrears;
    ASSERT_EQ(
        db().selectInto("select 欠费总数 from table_车辆登记表 where id = :id", {vt::Value(a)}, {&arrears}),
        0);
    EXPECT_EQ(arrears, *vt::Decimal::parse("120.25"));
    ASSERT_EQ(
        db().selectInto("select 欠费总数 from table_车辆登记表 where id = :id", {vt::Value(b)}, {&arrears}),
        0);
    EXPECT_EQ(arrears, vt::Decimal(0));

    // An update that finds no vehicle says so.
    EXPECT_EQ(db().execute("update chedui_cheliang set qiankuan = 1 where id = -5"), 100);

    // A computed column cannot be written: the write fails instead of being lost.
    EXPECT_EQ(db().execute("update chedui_cheliang set cheliangleixing = 9 where id = :id", {vt::Value(a)}),
              -1);
    db().rollback();
    EXPECT_EQ(db().execute("update chedui_cheliang set tebietixing = '注意' where id = :id", {vt::Value(a)}),
              -1);
    db().rollback();
}

TEST_F(TablesTest, InsuranceKindsByNumberAreReadFromTheCodeTableOnly) {
    ASSERT_EQ(db().execute("insert into tab_投保险种 (投保险种编号, 投保险种名称) values ('X9', '附加险')"),
              0);
    std::string name;
    ASSERT_EQ(db().selectInto("select baoxianleixing from vazarad_leixing where id = 3", {}, {&name}), 0)
        << db().SQLErrText;
    EXPECT_EQ(name, "第三者责任险");
    vt::Value id;
    ASSERT_EQ(db().selectInto("select id from vazarad_leixing where baoxianleixing = '附加险'", {}, {&id}),
              0);
    EXPECT_TRUE(id.isNull());
    ASSERT_EQ(db().commit(), 0);
    for (const char* write : {"update vazarad_leixing set baoxianleixing = '改' where id = 3",
                              "delete from vazarad_leixing where id = 3",
                              "insert into vazarad_leixing (baoxianleixing) values ('新')"}) {
        EXPECT_EQ(db().execute(write), -1) << write;
        db().rollback();
    }
    int32_t n = 0;
    ASSERT_EQ(
        db().selectInto("select count(*) from tab_投保险种 where 投保险种名称 = '第三者责任险'", {}, {&n}),
        0);
    EXPECT_EQ(n, 1);
}

TEST_F(TablesTest, DatabaseDefaultsTheScriptsCountOn) {
    pinClocks(vt::DateTime(*vt::Date::make(2026, 3, 4), *vt::Time::make(9, 30, 0)));
    ASSERT_EQ(
        db().execute(
            "insert into table_cheliangfeiyong_total (收费编号, 车牌号) values ('20260304admin001', '湘E1')"),
        0)
        << db().SQLErrText;
    vt::DateTime at;
    std::string audit;
    ASSERT_EQ(
        db().selectInto("select 收费时间, 审核状态 from table_cheliangfeiyong_total", {}, {&at, &audit}), 0);
    EXPECT_EQ(at, vt::DateTime(*vt::Date::make(2026, 3, 4), *vt::Time::make(9, 30, 0)));
    EXPECT_EQ(audit, "0");

    // Flags that new rows leave out start at 0; keyless ledgers number their rows.
    ASSERT_EQ(db().execute("insert into shoukuan (id, jine) values (1, 10.05)"), 0);
    ASSERT_EQ(db().execute("insert into fapiaomingxi (fapiaohao, yingfu) values (1, 10.05)"), 0);
    ASSERT_EQ(db().execute("insert into cheliang_feiyongleixing (id, feiyongleixing) values (99, '新类型')"),
              0);
    ASSERT_EQ(db().execute("insert into table_other_Change_Money (收支编号, 金额) values ('SZ1', 5)"), 0);
    ASSERT_EQ(db().execute("insert into 应收款表 (车牌号, 增加欠款) values ('湘E1', 5)"), 0);
    ASSERT_EQ(db().execute("insert into 应收款表 (车牌号, 增加欠款) values ('湘E1', 5)"), 0);
    int32_t zuofei = -1, guding = -1, dayin = -1, typeGuding = -1, order = -1, rows = 0;
    std::string cashAudit;
    EXPECT_EQ(db().selectInto("select bz_zuofei, bz_guding from shoukuan", {}, {&zuofei, &guding}), 0);
    EXPECT_EQ(db().selectInto("select bz_dayin from fapiaomingxi", {}, {&dayin}), 0);
    EXPECT_EQ(db().selectInto("select bz_guding, orderid from cheliang_feiyongleixing where id = 99", {},
                              {&typeGuding, &order}),
              0);
    EXPECT_EQ(db().selectInto("select 审核标志 from table_other_Change_Money", {}, {&cashAudit}), 0);
    EXPECT_EQ(db().selectInto("select count(distinct id) from 应收款表", {}, {&rows}), 0);
    EXPECT_EQ(zuofei, 0);
    EXPECT_EQ(guding, 0);
    EXPECT_EQ(dayin, 0);
    EXPECT_EQ(typeGuding, 0);
    EXPECT_EQ(order, 0);
    EXPECT_EQ(cashAudit, "0");
    EXPECT_EQ(rows, 2);

    // Receipt numbers and bill numbers are unique.
    EXPECT_EQ(db().execute("insert into fapiaomingxi (fapiaohao) values (1)"), -1);
    EXPECT_EQ(db().SQLDBCode, 2627);
    db().rollback();
    EXPECT_EQ(db().execute("insert into table_cheliangfeiyong_total (收费编号) values ('B1')"), 0);
    EXPECT_EQ(db().execute("insert into table_cheliangfeiyong_total (收费编号) values ('B1')"), -1);
    EXPECT_EQ(db().SQLDBCode, 2627);
    db().rollback();
}

// Rows a new database must hold for the system to work at once.
TEST_F(TablesTest, SetUpRowsOfANewDatabase) {
    struct Check {
        const char* what;
        const char* countSql;
    };
    const Check checks[] = {
        {"fee type 1 is the fixed management fee",
         "select count(*) from cheliang_feiyongleixing where id = 1 and bz_guding = 1 and feiyongleixing = "
         "'管理费'"},
        {"payment kind 1", "select count(*) from cheliang_fukuanleixing where id = 1"},
        {"lines per bill page", "select count(*) from xt_cs where cs_type = '单据行数' and max_row > 0"},
        {"one catalogue row", "select count(*) from sysobjects"},
        {"vehicle types", "select count(*) from T_车辆类型"},
        {"areas", "select count(*) from T_所在区域"},
        {"colours", "select count(*) from T_颜色"},
        {"insurers", "select count(*) from T_保险公司"},
        {"insured kinds", "select count(*) from tab_投保险种"},
        {"fee standards", "select count(*) from tab_收费类别"},
        {"banks", "select count(*) from table_blank_list"},
        {"report methods", "select count(*) from T_vazarad_baoanfangshi"},
        {"vehicle classes", "select count(*) from T_车辆分类"},
    };
    for (const Check& c : checks) {
        int32_t n = 0;
        ASSERT_EQ(db().selectInto(c.countSql, {}, {&n}), 0) << c.what << ": " << db().SQLErrText;
        EXPECT_GE(n, 1) << c.what;
    }
    // Codes that readers take as numbers are digits.
    for (const char* sql : {"select 车辆类型编号 from T_车辆类型", "select 投保险种编号 from tab_投保险种"}) {
        auto cursor = db().declareCursor(sql);
        ASSERT_EQ(cursor->open(), 0);
        std::string code;
        while (cursor->fetch({&code}) == 0) {
            EXPECT_FALSE(code.empty());
            EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << sql << ": " << code;
        }
        cursor->close();
    }
}

}  // namespace
