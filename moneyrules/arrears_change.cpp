#include "arrears_change.h"

#include "sql/transaction.h"

money_result arrears_change(vt::Transaction& tx, int32_t vehicle_id, const vt::Value& amount) {
    const vt::Decimal ldec_amount = amount.isNull() ? vt::Decimal(0) : amount.toDecimal();
    return money_result::written(
        tx, tx.execute("update table_车辆登记表 set 欠费总数 = 欠费总数 + :amount where id = :id",
                       {vt::Value(ldec_amount), vt::Value(vehicle_id)}));
}

money_result arrears_change_by_rows(vt::Transaction& tx, int64_t first_row, int64_t last_row) {
    if (tx.execute("update table_车辆登记表 set 欠费总数 = 欠费总数 + q.qiankuan from qiankuanmingxi q "
                   "where q.danganhao = table_车辆登记表.id and q.id between :a and :b",
                   {vt::Value(first_row), vt::Value(last_row)}) < 0)
        return money_result::failed(tx);
    return money_result::done();
}
