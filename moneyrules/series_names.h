// series_names: the names of the numbered series, as Transaction::lockSeries and saveWithDocumentNumber
// take them. Every desk that numbers rows of one series takes the same lock, so each name is written once.
#pragma once

namespace series {

inline constexpr char kReceipts[] = "fapiaomingxi";                  // receipt numbers (fapiaohao)
inline constexpr char kArrearsLines[] = "qiankuanmingxi.id";         // the ids of the arrears rows
inline constexpr char kBorrowings[] = "qiankuanmingxi.id2";          // the borrowing documents' numbers
inline constexpr char kOwnerLoans[] = "cheliang_haikuanjihua";       // owner loans with repayment plans
inline constexpr char kFixedChargeLog[] = "cheliang_gudingkoukuan";  // the fixed dues' charge log
inline constexpr char kReminders[] = "wenxintixing";                 // the receipt reminders
inline constexpr char kMaintenance[] = "cheliang_jidujian";          // maintenance records
inline constexpr char kPolicies[] = "baoxianmingxi";                 // insurance policies
inline constexpr char kAccidentCases[] = "baoxianchuxian";           // accident cases
inline constexpr char kVehicleRegister[] = "table_车辆登记表";       // the register's numbers and plates
inline constexpr char kFeeBills[] = "fee bill ";                     // followed by the day's fee bill series

}  // namespace series
