#include "arrears_change.h"

#include "sql/transaction.h"

int32_t arrears_change(vt::Transaction& tx, int32_t vehicle_id, const vt::Value& amount) {
    const vt::Decimal ldec_amount = amount.isNull() ? vt::Decimal(0) : amount.toDecimal();
    return static_cast<int32_t>(
        tx.execute("update table_车辆登记表 set 欠费总数 = 欠费总数 + :amount where id = :id",
                   {vt::Value(ldec_amount), vt::Value(vehicle_id)}));
}

int32_t arrears_change_by_rows(vt::Transaction& tx, int64_t first_row, int64_t last_row) {
    return static_cast<int32_t>(
        tx.execute("update table_车辆登记表 set 欠费总数 = 欠费总数 + q.qiankuan from qiankuanmingxi q "
                   "where q.danganhao = table_车辆登记表.id and q.id between :a and :b",
                   {vt::Value(first_row), vt::Value(last_row)}));
}
