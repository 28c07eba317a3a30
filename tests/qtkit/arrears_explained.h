// The running arrears explained: what a vehicle's 欠费总数 should be, computed from the stored records that
// docs/money.md lists (the live arrears rows of accruals, vouchers, back-payments, borrowings and dues
// payments of accrued months, and the ledger rows of the fee bills of its plate), and a check that the
// register holds it, to the cent.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "sql/transaction.h"
#include "value/value.h"

namespace vt::test {

// 欠费总数 as the records explain it for the vehicle with register id `vehicle`.
inline Decimal explainedArrears(Transaction& tx, int64_t vehicle) {
    auto sum = [&](const std::string& sql) {
        Value v;
        EXPECT_GE(tx.selectInto(sql, {Value(vehicle)}, {&v}), 0) << sql << ": " << tx.SQLErrText;
        return v.isNull() ? Decimal(0) : v.toDecimal();
    };
    const Decimal rows =
        sum("select sum(qiankuan) from qiankuanmingxi where danganhao = :v and coalesce(bz_zuofei, 0) <> 1");
    const Decimal receivable =
        sum("select sum(coalesce(增加欠款, 0) - coalesce(减少欠款, 0)) from 应收款表 where 车牌号 = (select "
            "车牌号码 "
            "from table_车辆登记表 where id = :v)");
    const Decimal payable =
        sum("select sum(coalesce(增加付款, 0) - coalesce(减少付款, 0)) from 应付款表 where 车牌号 = (select "
            "车牌号码 "
            "from table_车辆登记表 where id = :v)");
    return rows + receivable + payable;
}

// Every vehicle of the register with its 欠费总数 (0 where it holds none), in the order of their ids.
inline std::vector<std::pair<int64_t, Decimal>> registeredArrears(Transaction& tx) {
    std::vector<std::pair<int64_t, Decimal>> vehicles;
    tx.query(
        "select id, 欠费总数 from table_车辆登记表 order by id", {}, [](const auto&) {},
        [&](const std::vector<Value>& row) {
            vehicles.emplace_back(row[0].toInt64(), row[1].isNull() ? Decimal(0) : row[1].toDecimal());
            return true;
        });
    return vehicles;
}

// Fails the test, naming `step`, when a vehicle's 欠费总数 differs from what its records explain.
inline void expectArrearsExplained(Transaction& tx, const std::string& step) {
    for (const auto& [id, held] : registeredArrears(tx)) {
        const Decimal explained = explainedArrears(tx, id);
        EXPECT_TRUE(held == explained) << step << ": vehicle " << id << " holds " << held.toString()
                                       << ", its records explain " << explained.toString();
    }
}

}  // namespace vt::test
