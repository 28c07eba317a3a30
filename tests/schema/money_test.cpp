// Money on both back-ends: one table of cases, each a sequence of writes (a data-window update, an
// embedded increment through a host variable, an amount typed with a third place, an import, rows an
// earlier build left) followed by the same reads (the stored amounts, sum, avg, a difference compared with
// =, the exported and the shown figure). Every case gives the same figures on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dwexport/docexport.h"
#include "dwexport/saveas.h"
#include "dwmodel/datastore.h"
#include "schema/schema.h"
#include "sql/backend.h"
#include "testkit.h"
#include "text/text.h"

namespace vt {
namespace {

Decimal money(const char* text) {
    return *Decimal::parse(text);
}

// An entry as the cell's editor hands it on: the typed text read as the column's type.
Value typed(const char* text) {
    return Value(text).as(Type::Decimal);
}

// The yearly plans: what a plate owes for a year (zongjine) and what it has paid (yishoujine).
const char* const kPlans = R"dw(release 6; datawindow(processing=1)
table(column=(type=long key=yes identity=yes updatewhereclause=yes name=id dbname="id" )
 column=(type=char(100) update=yes updatewhereclause=yes name=chehao dbname="chehao" )
 column=(type=decimal(2) update=yes updatewhereclause=yes name=zongjine dbname="zongjine" )
 column=(type=decimal(2) update=yes updatewhereclause=yes name=yishoujine dbname="yishoujine" )
 retrieve="select id, chehao, zongjine, yishoujine from cheliang_feiyongleixing_guding_year where chehao = :plate order by id"
 update="cheliang_feiyongleixing_guding_year" updatewhere=0 updatekeyinplace=no
 arguments=(("plate", string)) )
column(band=detail id=3 x="0" y="0" height="60" width="200" format="#,##0.00" name=zongjine tag="总金额" )
column(band=detail id=4 x="200" y="0" height="60" width="200" format="#,##0.00" name=yishoujine tag="已收金额" )
)dw";

class MoneyTest : public test::DatabaseTest {
  public:
    using DatabaseTest::db;

    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(installSchema(db()), 0) << db().SQLErrText;
    }

    // The case tables call these as the clerk's steps.
    std::unique_ptr<dw::DataStore> plans(const std::string& plate) {
        auto ds = std::make_unique<dw::DataStore>();
        std::string error;
        EXPECT_EQ(ds->create(kPlans, &error), 1) << error;
        ds->setTransObject(db());
        EXPECT_GE(ds->retrieve({Value(plate)}), 0) << db().SQLErrText;
        return ds;
    }

    void save(dw::DataStore& ds) {
        ASSERT_EQ(ds.update(), 1) << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    }

    // Writes: a plan through the data window, with values as the clerk's entries give them. Answers the
    // window, which goes on holding the row as saved.
    std::unique_ptr<dw::DataStore> dwPlan(const std::string& plate, const Value& owed, const Value& paid) {
        auto ds = plans(plate);
        long row = ds->insertRow(0);
        ds->setItem(row, "chehao", Value(plate));
        EXPECT_EQ(ds->setItem(row, "zongjine", owed), 1);
        EXPECT_EQ(ds->setItem(row, "yishoujine", paid), 1);
        save(*ds);
        return ds;
    }
    void increment(const std::string& plate, const Value& amount) {
        ASSERT_EQ(
            db().execute("update cheliang_feiyongleixing_guding_year set yishoujine = yishoujine + :amount "
                         "where chehao = :plate",
                         {amount, Value(plate)}),
            0)
            << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    }
    void sql(const std::string& statement, const Params& params = {}) {
        ASSERT_EQ(db().execute(statement, params), 0) << statement << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    }

    Decimal one(const std::string& select, const std::string& plate) {
        Value v = Value::null(Type::Decimal);
        EXPECT_EQ(db().selectInto(select, {Value(plate)}, {&v}), 0) << select << ": " << db().SQLErrText;
        return v.toDecimal();
    }
};

struct MoneyCase {
    const char* name;
    std::function<void(MoneyTest&, const std::string& plate)> write;
    std::vector<const char*> paid;  // yishoujine of each plan as stored, in order
    const char* sum;                // sum(yishoujine)
    const char* avg;                // avg(yishoujine)
    long paidOff;                   // plans with zongjine = yishoujine
    const char* owing;              // sum(zongjine - yishoujine)
    const char* shown;              // the last plan's yishoujine as the exports write it
};

class MoneyCases : public MoneyTest, public testing::WithParamInterface<MoneyCase> {};

const MoneyCase kMoneyCases[] = {
    {"ThousandReceiptsOfTenCentsImported",
     [](MoneyTest& t, const std::string& plate) {
         auto ds = t.plans(plate);
         std::string text;
         for (int k = 0; k < 1000; ++k) text += "\t" + plate + "\t0.10\t0.10\n";
         ASSERT_EQ(ds->importString(text), 1000) << ds->lastError();
         t.save(*ds);
     },
     {},
     "100.00",
     "0.10",
     1000,
     "0",
     "0.10"},
    {"TwoChargesPayTheYearlyPlanOff",
     [](MoneyTest& t, const std::string& plate) {
         t.dwPlan(plate, Value(money("1000.30")), Value(money("0")));
         t.increment(plate, Value(money("1000.10")));
         t.increment(plate, Value(money("0.20")));
     },
     {"1000.30"},
     "1000.30",
     "1000.30",
     1,
     "0",
     "1000.30"},
    {"RunningAmountMovedByTwoVouchers",
     [](MoneyTest& t, const std::string& plate) {
         t.dwPlan(plate, Value(money("10.30")), Value(money("10")));
         t.increment(plate, Value(money("0.10")));
         t.increment(plate, Value(0.20));  // a binary number from a script
     },
     {"10.30"},
     "10.30",
     "10.30",
     1,
     "0",
     "10.30"},
    {"ProductOfARateAndAHundred",
     [](MoneyTest& t, const std::string& plate) {
         t.dwPlan(plate, Value(money("0")), Value(money("0")));
         t.sql(
             "update cheliang_feiyongleixing_guding_year set zongjine = :rate * 100, yishoujine = 1.005 * "
             "100 "
             "where chehao = :plate",
             {Value(money("1.005")), Value(plate)});
         // the same product in a query, compared at once
         long exact = -1;
         EXPECT_EQ(t.db().selectInto(
                       "select count(*) from cheliang_feiyongleixing_guding_year where chehao = :plate "
                       "and :rate * 100 = 100.50 and 1.005 * 100 - 100.50 = 0",
                       {Value(plate), Value(money("1.005"))}, {&exact}),
                   0)
             << t.db().SQLErrText;
         EXPECT_EQ(exact, 1);
     },
     {"100.50"},
     "100.50",
     "100.50",
     1,
     "0",
     "100.50"},
    {"YearlyChargeTypedWithAThirdPlace",
     [](MoneyTest& t, const std::string& plate) {
         // the plan is then paid with the figure the window shows
         auto ds = t.dwPlan(plate, typed("500.555"), typed("0"));
         t.increment(plate, ds->getItem(1, "zongjine"));
     },
     {"500.56"},
     "500.56",
     "500.56",
     1,
     "0",
     "500.56"},
    {"BackPaymentVoidedLeavesWhatWasOwed",
     [](MoneyTest& t, const std::string& plate) {
         // the document holds the typed -300.555 as -300.56 and the running amount moves by the same
         auto ds = t.dwPlan(plate, typed("400.00"), typed("-300.555"));
         const Value amount = ds->getItem(1, "yishoujine");
         t.sql(
             "update cheliang_feiyongleixing_guding_year set zongjine = zongjine + :amount where chehao = "
             ":plate",
             {amount, Value(plate)});
         EXPECT_EQ(
             t.one("select zongjine from cheliang_feiyongleixing_guding_year where chehao = :plate", plate),
             money("99.44"));
         t.sql(
             "update cheliang_feiyongleixing_guding_year set zongjine = zongjine - :amount where chehao = "
             ":plate",
             {amount, Value(plate)});
     },
     {"-300.56"},
     "-300.56",
     "-300.56",
     0,
     "700.56",
     "-300.56"},
    {"ThirdPlaceThroughAHostVariable",
     [](MoneyTest& t, const std::string& plate) {
         t.sql(
             "insert into cheliang_feiyongleixing_guding_year (chehao, zongjine, yishoujine) values (:p, :z, "
             ":y)",
             {Value(plate), Value(money("800.51")), Value(money("800.505"))});
         t.sql(
             "insert into cheliang_feiyongleixing_guding_year (chehao, zongjine, yishoujine) values (:p, :z, "
             ":y)",
             {Value(plate), Value(money("166.86")), Value(money("166.855"))});
     },
     {"800.51", "166.86"},
     "967.37",
     "483.685",
     2,
     "0",
     "166.86"},
    {"BinaryFractionsAnEarlierBuildStored",
     [](MoneyTest& t, const std::string& plate) {
         // an earlier build held no amount at its places: write as it did, then start this build again
         Backend* be = t.db().backend();
         ASSERT_NE(be, nullptr);
         DbError err;
         if (be->dialect() == sql::Dialect::SQLite) {
             for (const char* k : {"insert", "update"})
                 ASSERT_TRUE(be->exec(
                     std::string("DROP TRIGGER \"vt_scale_cheliang_feiyongleixing_guding_year_") + k + "\"",
                     err))
                     << err.text;
         }
         for (const char* values :
              {"1000.30, 1000.3000000000001", "500.56, 500.555", "0.30, 0.30000000000000004"})
             t.sql(
                 "insert into cheliang_feiyongleixing_guding_year (chehao, zongjine, yishoujine) values ('" +
                 plate + "', " + values + ")");
         ASSERT_EQ(installSchema(t.db()), 0) << t.db().SQLErrText;
     },
     {"1000.30", "500.56", "0.30"},
     "1501.16",
     "500.386667",
     3,
     "0",
     "0.30"},
};

TEST_P(MoneyCases, GiveTheSameFiguresOnBothBackEnds) {
    const MoneyCase& c = GetParam();
    const std::string plate = std::string("P-") + c.name;
    c.write(*this, plate);
    if (HasFatalFailure()) return;

    // the stored amounts, read raw
    std::vector<Value> stored;
    {
        auto cursor = db().declareCursor(
            "select yishoujine from cheliang_feiyongleixing_guding_year where chehao = :plate order by id",
            {Value(plate)});
        ASSERT_EQ(cursor->open(), 0) << db().SQLErrText;
        for (;;) {
            Value v = Value::null(Type::Decimal);
            if (cursor->fetch({&v}) != 0) break;
            stored.push_back(v);
        }
        cursor->close();
    }
    if (!c.paid.empty()) {
        ASSERT_EQ(stored.size(), c.paid.size());
        for (size_t k = 0; k < stored.size(); ++k) EXPECT_EQ(stored[k].toDecimal(), money(c.paid[k])) << k;
    }
    const std::string where = " from cheliang_feiyongleixing_guding_year where chehao = :plate";
    EXPECT_EQ(one("select sum(yishoujine)" + where, plate), money(c.sum));
    // the average to the places of the figure expected (the back-ends carry different places beyond)
    const Decimal avg = money(c.avg);
    EXPECT_EQ(one("select avg(yishoujine)" + where, plate).round(avg.scale()), avg);
    long paidOff = -1;
    EXPECT_EQ(
        db().selectInto("select count(*)" + where + " and zongjine = yishoujine", {Value(plate)}, {&paidOff}),
        0)
        << db().SQLErrText;
    EXPECT_EQ(paidOff, c.paidOff);
    long zeroLeft = -1;
    EXPECT_EQ(db().selectInto("select count(*)" + where + " and zongjine - yishoujine = 0", {Value(plate)},
                              {&zeroLeft}),
              0);
    EXPECT_EQ(zeroLeft, c.paidOff);
    long asHeld = -1;
    EXPECT_EQ(
        db().selectInto("select count(*)" + where + " and yishoujine = :held",
                        {Value(plate), Value(money(c.paid.empty() ? c.avg : c.paid.back()))}, {&asHeld}),
        0);
    EXPECT_GE(asHeld, 1);
    EXPECT_EQ(one("select sum(zongjine - yishoujine)" + where, plate), money(c.owing));

    // what the window shows, exports and prints
    auto ds = plans(plate);
    ASSERT_GT(ds->rowCount(), 0);
    const long last = ds->rowCount();
    dw::ExportColumns columns = dw::exportColumns(*ds);
    ASSERT_EQ(columns.names.size(), 2u);
    std::string held = c.shown;
    std::erase(held, ',');
    EXPECT_EQ(ds->getItem(last, "yishoujine").toDecimal(), money(held.c_str()));
    EXPECT_EQ(dw::exportCellText(*ds, columns, 1, last), c.shown);
    EXPECT_EQ(dw::exportCellValue(*ds, columns, 1, last).toDecimal(), money(held.c_str()));
    // the word-processor and HTML exports carry the figure as held, no further places
    const std::string rtf = dw::wordDocument(*ds), html = dw::htmlTable(*ds);
    for (const std::string* page : {&rtf, &html}) {
        EXPECT_NE(page->find(c.shown), std::string::npos) << *page;
        for (const char* extra : {"0000", ".555", ".505", ".855"})
            EXPECT_EQ(page->find(extra), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Money, MoneyCases, testing::ValuesIn(kMoneyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The company summary over 1,000 receipts of 0.10, 1,000 small expenses and a plan paid in part: every
// figure to the cent, as on the server.
TEST_F(MoneyTest, CompanySummaryAddsToTheCent) {
    const DateTime day(*Date::make(2024, 3, 5), Time());
    Decimal expenses;
    for (int k = 1; k <= 1000; ++k) {
        const Decimal fee = money("0.10");
        const Decimal spent = Decimal::fromParts(101 + (k * 37) % 900, 2);  // 1.01 .. 10.00
        expenses = expenses + spent;
        ASSERT_EQ(db().execute("insert into fapiaomingxi (fapiaohao, shifu, shoukuanriqi, bz_zuofei) "
                               "values (:n, :fee, :day, 0)",
                               {Value(k), Value(fee), Value(day)}),
                  0)
            << db().SQLErrText;
        ASSERT_EQ(
            db().execute(
                "insert into table_other_Change_Money (收支标志, 发生日期, 金额) values ('0', :day, :x)",
                {Value(day), Value(spent)}),
            0)
            << db().SQLErrText;
    }
    for (int k = 1; k <= 3; ++k)
        ASSERT_EQ(
            db().execute("insert into cheliang_haikuanjihua (id, zongqiankuan, yihaiqiankuan, lururiqi, "
                         "bz_zuofei) values (:id, 100.10, 0.30, :day, 0)",
                         {Value(k), Value(day)}),
            0)
            << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    std::vector<ColumnInfo> cols;
    std::vector<Value> row;
    ASSERT_EQ(db().queryProcedure(
                  "execute p_月财务数据汇总 @w_start = :w_start, @w_end = :w_end",
                  {Value(DateTime(*Date::make(2024, 3, 1), Time())),
                   Value(DateTime(*Date::make(2024, 3, 31), Time()))},
                  [&](const std::vector<ColumnInfo>& c) { cols = c; },
                  [&](const std::vector<Value>& r) {
                      row = r;
                      return true;
                  }),
              0)
        << db().SQLErrText;
    auto figure = [&](const char* name) {
        for (size_t k = 0; k < cols.size(); ++k)
            if (cols[k].name == name) return row[k].toDecimal();
        ADD_FAILURE() << name << " missing";
        return Decimal();
    };
    EXPECT_EQ(figure("代收费合计"), money("100.00"));
    EXPECT_EQ(figure("支出数据"), expenses);
    EXPECT_EQ(figure("总欠款"), money("300.30"));
    EXPECT_EQ(figure("已还欠款"), money("0.90"));
    EXPECT_EQ(figure("尚欠款"), money("299.40"));
}

// Another SQLite program (the sqlite3 shell) writes every table with amounts: an insert and an update of
// each amount, with one place more than its column holds. Both store, and the amounts are held at the
// column's places as the program holds them.
TEST_F(MoneyTest, TheSqliteShellWritesEveryTableWithAmounts) {
    if (onPostgres()) GTEST_SKIP() << "the file of the embedded database only";
    const std::string file = db().Database;
    auto rowsOf = [&](const std::string& select, const Params& params) {
        std::vector<std::vector<Value>> rows;
        EXPECT_GE(db().query(
                      select, params, [](const std::vector<ColumnInfo>&) {},
                      [&](const std::vector<Value>& r) {
                          rows.push_back(r);
                          return true;
                      }),
                  0)
            << select << ": " << db().SQLErrText;
        return rows;
    };
    std::vector<std::string> tables;
    for (const auto& r : rowsOf("select name from sqlite_master where type = 'table' and name not like "
                                "'sqlite%' order by name",
                                {}))
        tables.push_back(r[0].toString());
    auto quoted = [](const std::string& name) { return "\"" + name + "\""; };
    // "1.005" at two places, "1.5" at none: one half of the column's last place more.
    auto typed = [](char whole, char digit, int places) {
        return std::string(1, whole) + "." + std::string(size_t(places), digit) + "5";
    };
    auto held = [](char whole, char digit, int places) {
        Decimal typed =
            *Decimal::parse(std::string(1, whole) + "." + std::string(size_t(places), digit) + "5");
        return typed.round(places);
    };
    int tested = 0;
    for (const std::string& table : tables) {
        std::vector<std::pair<std::string, int>> amounts;
        std::string names, values;
        // cid, name, type, notnull, dflt_value, pk
        for (const auto& c : rowsOf("select * from pragma_table_info(:t) order by cid", {Value(table)})) {
            const std::string name = c[1].toString(), type = Lower(c[2].toString());
            int places = -1;
            if ((type.rfind("decimal(", 0) == 0 || type.rfind("numeric(", 0) == 0) &&
                type.find(',') != std::string::npos)
                places = std::stoi(type.substr(type.find(',') + 1));
            std::string value;
            if (places >= 0) {
                amounts.emplace_back(name, places);
                value = typed('1', '0', places);
            } else if (c[3].toInt64() == 0 || !c[4].isNull() || (c[5].toInt64() == 1 && type == "integer")) {
                continue;  // the column's default, or the row's number
            } else if (type.find("int") != std::string::npos || type == "bit") {
                value = "0";
            } else if (type.find("date") != std::string::npos || type.find("time") != std::string::npos) {
                value = "'2024-01-05 00:00:00'";
            } else if (type.find("char") != std::string::npos || type.find("text") != std::string::npos) {
                value = "'shell'";
            } else {
                value = "0";
            }
            names += (names.empty() ? "" : ", ") + quoted(name);
            values += (values.empty() ? "" : ", ") + value;
        }
        if (amounts.empty()) continue;
        ++tested;
        test::ShellAnswer inserted =
            test::sqliteShell(file, "insert into " + quoted(table) + " (" + names + ") values (" + values +
                                        ");\n"
                                        "select rowid from " +
                                        quoted(table) + " where rowid = last_insert_rowid();\n");
        ASSERT_TRUE(inserted.ok) << table << ": " << inserted.out;
        const std::string rowid = Trim(inserted.out);
        // The program reads each amount the shell wrote at the column's places.
        auto expectHeld = [&](char whole, char digit, const char* step) {
            for (const auto& [name, places] : amounts) {
                Value v = Value::null(Type::Decimal);
                const std::string read =
                    "select " + quoted(name) + " from " + quoted(table) + " where rowid = " + rowid;
                ASSERT_EQ(db().selectInto(read, {}, {&v}), 0) << read << ": " << db().SQLErrText;
                EXPECT_EQ(v.toDecimal(), held(whole, digit, places)) << table << "." << name << " " << step;
            }
        };
        expectHeld('1', '0', "inserted");
        std::string set;
        for (const auto& [name, places] : amounts)
            set += (set.empty() ? "" : ", ") + quoted(name) + " = " + typed('2', '6', places);
        test::ShellAnswer updated = test::sqliteShell(
            file, "update " + quoted(table) + " set " + set + " where rowid = " + rowid + ";");
        ASSERT_TRUE(updated.ok) << table << ": " << updated.out;
        expectHeld('2', '6', "updated");
        db().rollback();  // the next read starts from what the shell wrote
    }
    EXPECT_GT(tested, 20);
}

}  // namespace
}  // namespace vt
