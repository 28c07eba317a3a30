#include "plate_rename.h"

#include <string>

#include "arrears_change.h"
#include "series_names.h"

namespace {

struct PlateColumn {
    const char* table;
    const char* plate;
    const char* vehicleId;  // the register id beside the plate, or null
};

// Every plate column outside the register and the change log.
constexpr PlateColumn kPlateColumns[] = {
    {"table_cheliangfeiyong_total", "车牌号", nullptr},
    {"table_Car_feiyong_detail", "车牌号", nullptr},
    {"应收款表", "车牌号", nullptr},
    {"应付款表", "车牌号", nullptr},
    {"tab_费用登记表", "车牌号", nullptr},
    {"T_cheliang_guanlifei_jilubiao", "chepaiNO", nullptr},
    {"T_cheliang_guanlifei_jilubiao_year", "chepaiNO", nullptr},
    {"table_挂靠到期历史表", "车牌号", nullptr},
    {"table_保险历史记录表", "车牌号", nullptr},
    {"table_年审历史记录表", "车牌号", nullptr},
    {"table_二级维护历史表", "车牌号", nullptr},
    {"table_营运证到期历史表", "车牌号", nullptr},
    {"table_车主异动记录表", "车牌号", nullptr},
    {"table_挂靠注销记录表", "车牌号", nullptr},
    {"table_车辆报停记录表", "车牌号", nullptr},
    {"T_事故登记", "车辆牌号", nullptr},
    {"Tab_事故理赔", "车牌号", nullptr},
    {"Tab_车辆按揭登记", "车牌号", nullptr},
    {"TAB_车辆按揭还款表", "车牌号", nullptr},
    // Its danganhao is not always the register id (a case typed in by hand holds "0"): by plate alone.
    {"baoxianchuxian", "chehao", nullptr},
    {"CHELIANG_feiyongleixing_guding", "chehao", "danganhao"},
    {"cheliang_feiyongleixing_guding_year", "chehao", "danganhao"},
    {"shoukuan", "chehao", "danganhao"},
    {"fapiaomingxi", "chehao", "danganhao"},
    {"qiankuanmingxi", "chehao", "danganhao"},
    {"baoxianmingxi", "chehao", "danganhao"},
    {"cheliang_jidujian", "chehao", "danganhao"},
    {"cheliang_haikuanjihua", "chehao", "danganhao"},
    {"cheliang_haikuanjihua_mingxi", "chehao", "danganhao"},
};

}  // namespace

long alterdesk_lock_plate_rows(vt::Transaction& tx) {
    long rc = tx.lockSeries(series::kOwnerTransfers);
    for (const char* records : series::kFormRecords)
        if (rc == 0) rc = tx.lockSeries(records);
    for (const char* history : series::kExpiryHistories)
        if (rc == 0) rc = tx.lockSeries(history);
    for (const char* s : {series::kReceipts, series::kMonthlyPayments, series::kYearlyPayments,
                          series::kBorrowings, series::kOwnerLoans, series::kPolicies, series::kMaintenance,
                          series::kAccidentCases, series::kFeeRegister, series::kArrearsLines})
        if (rc == 0) rc = tx.lockSeries(s);
    return rc;
}

namespace {

// What the ledger rows of `plate` say is owed (receivable less payable movements), as they explain a
// vehicle's running arrears: the rows a plate no vehicle carries holds, before a vehicle takes it.
bool ledgerOwed(vt::Transaction& tx, const vt::Value& plate, vt::Decimal& owed) {
    owed = vt::Decimal(0);
    for (const char* sql :
         {"select sum(coalesce(增加欠款, 0) - coalesce(减少欠款, 0)) from 应收款表 where 车牌号 = :p",
          "select sum(coalesce(增加付款, 0) - coalesce(减少付款, 0)) from 应付款表 where 车牌号 = :p"}) {
        vt::Value sum;
        if (tx.selectInto(sql, {plate}, {&sum}) < 0) return false;
        if (!sum.isNull()) owed = owed + sum.toDecimal();
    }
    return true;
}

}  // namespace

money_result alterdesk_rename_plate(vt::Transaction& tx, std::string_view oldPlate,
                                    std::string_view newPlate) {
    const vt::Value from{std::string(oldPlate)};
    const vt::Value to{std::string(newPlate)};
    if (alterdesk_lock_plate_rows(tx) != 0) return money_result::failed(tx);
    int32_t id = 0;
    const long found = tx.selectInto("select id from table_车辆登记表 where 车牌号码 = :old", {from}, {&id});
    if (found == 100) return money_result::changed();
    // Rows stored under the new plate while no vehicle carried it (a fee bill of a plate the register did
    // not hold, or one a desk stored under this vehicle's former plate after it was changed) become the
    // vehicle's with the plate: its running arrears take what their ledger rows say.
    vt::Decimal adopted;
    if (found != 0 || !ledgerOwed(tx, to, adopted) ||
        tx.execute("update table_车辆登记表 set 车牌号码 = :new where 车牌号码 = :old", {to, from}) != 0)
        return money_result::failed(tx);
    for (const PlateColumn& c : kPlateColumns) {
        std::string sql =
            std::string("update ") + c.table + " set " + c.plate + " = :new where " + c.plate + " = :old";
        vt::Params params{to, from};
        if (c.vehicleId) {
            sql += std::string(" and ") + c.vehicleId + " = :id";
            params.push_back(vt::Value(id));
        }
        // A table without a row of the vehicle answers 100: that is no failure.
        if (tx.execute(sql, params) < 0) return money_result::failed(tx);
    }
    if (adopted != vt::Decimal(0) &&
        arrears_change(tx, id, vt::Value(adopted)).state == money_result::status::failed)
        return money_result::failed(tx);
    return money_result::done();
}
