// A database with the program's schema, the data objects of the dues and collection windows, and helpers
// that write vehicles and schedules and read the tables back, for the fixed-dues tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "register_costbook.h"
#include "register_dueroll.h"
#include "register_feedesk.h"
#include "schema/schema.h"
#include "testkit.h"

template <class Base>
class DuesFixture : public Base {
  protected:
    // The program's schema, laid by its installer on every test.
    vt::test::SchemaLayer schemaLayer() const override { return &vt::installSchema; }
    void SetUp() override {
        Base::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) return;
        register_dueroll();
        register_feedesk();
        register_costbook();
        ASSERT_EQ(db().commit(), 0);
    }
    vt::Transaction& db() { return vt::sqlca(); }
    void run(const std::string& sql, const vt::Params& params = {}) {
        ASSERT_EQ(db().execute(sql, params), 0) << sql << ": " << db().SQLErrText;
    }
    int64_t count(const std::string& sql, const vt::Params& params = {}) {
        int64_t n = -1;
        EXPECT_EQ(db().selectInto(sql, params, {&n}), 0) << sql << ": " << db().SQLErrText;
        return n;
    }
    std::string text(const std::string& sql, const vt::Params& params = {}) {
        vt::Value v;
        EXPECT_EQ(db().selectInto(sql, params, {&v}), 0) << sql << ": " << db().SQLErrText;
        return v.isNull() ? "null" : v.toString();
    }
    vt::Decimal money(const std::string& sql, const vt::Params& params = {}) {
        vt::Value v;
        EXPECT_EQ(db().selectInto(sql, params, {&v}), 0) << sql << ": " << db().SQLErrText;
        return v.isNull() ? vt::Decimal(-999999) : v.toDecimal();
    }
    // A vehicle of the register; answers its id.
    long vehicle(const std::string& plate, const std::string& status = "正常经营",
                 const char* fee = nullptr) {
        EXPECT_EQ(db().execute(
                      std::string(
                          "insert into table_车辆登记表 (登记编号, 车牌号码, 车主姓名, 车辆状态, 管理费金额) "
                          "values (:n, :p, '车主', :s, ") +
                          (fee ? fee : "null") + ")",
                      {vt::Value(plate), vt::Value(plate), vt::Value(status)}),
                  0)
            << db().SQLErrText;
        return static_cast<long>(
            count("select id from table_车辆登记表 where 车牌号码 = :p", {vt::Value(plate)}));
    }
    // A schedule row: every month `due`, except the months listed in `special` (month, amount).
    void schedule(long vehicle, const std::string& plate, int feeType, int year, const std::string& due,
                  int zuofei = 0, const std::vector<std::pair<int, std::string>>& special = {}) {
        std::string cols = "danganhao, chehao, feiyongleixing, yearwhich, bz_zuofei",
                    vals = ":d, :c, :f, :y, :z";
        for (int m = 1; m <= 12; ++m) {
            std::string amount = due;
            for (const auto& [month, a] : special)
                if (month == m) amount = a;
            cols += ", YUEFEN" + std::to_string(m);
            vals += ", " + amount;
        }
        run("insert into CHELIANG_feiyongleixing_guding (" + cols + ") values (" + vals + ")",
            {vt::Value(vehicle), vt::Value(plate), vt::Value(std::to_string(feeType)), vt::Value(year),
             vt::Value(zuofei)});
    }
};

using DuesTest = DuesFixture<vt::test::DatabaseTest>;
