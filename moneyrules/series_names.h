// series_names: the names of the numbered series, as Transaction::lockSeries and saveWithDocumentNumber
// take them. Every desk that numbers rows of one series takes the same lock, so each name is written once.
//
// A rule that takes several takes them in one order, so that no two desks wait for each other: a form's
// own records (the plate changes, the owner transfers, the records of kFormRecords, the expiry handling
// series), the car loans' schedules, the accrual's log, the receipts, the fixed dues' payments (monthly,
// then yearly), the borrowings, the owner loans, the policies, the maintenance records, the accident
// cases, the fee register's entries, then the arrears rows (docs/money.md).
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
inline constexpr char kFeeRegister[] = "tab_费用登记表";             // the fee register's entries
inline constexpr char kVehicleRegister[] = "table_车辆登记表";       // the register's numbers and plates
inline constexpr char kFeeBills[] = "fee bill ";                     // followed by the day's fee bill series
inline constexpr char kMonthlyPayments[] = "T_cheliang_guanlifei_jilubiao";      // the monthly dues' payments
inline constexpr char kYearlyPayments[] = "T_cheliang_guanlifei_jilubiao_year";  // the yearly dues' payments
inline constexpr char kCarLoanSchedules[] = "tb_xs_ajhkb";         // car loans' repayment schedules
inline constexpr char kOwnerTransfers[] = "table_车主异动记录表";  // owner transfer records
// The records of the register forms that a plate change renames, each its own series (its table's name),
// in the one order: cancellations, lay-ups, accidents and claims, mortgages and their repayments.
inline constexpr char kCancellations[] = "table_挂靠注销记录表";
inline constexpr char kLayUps[] = "table_车辆报停记录表";
inline constexpr char kAccidents[] = "T_事故登记";
inline constexpr char kAccidentClaims[] = "Tab_事故理赔";
inline constexpr char kMortgages[] = "Tab_车辆按揭登记";
inline constexpr char kMortgageRepayments[] = "TAB_车辆按揭还款表";
inline constexpr const char* kFormRecords[] = {kCancellations,  kLayUps,    kAccidents,
                                               kAccidentClaims, kMortgages, kMortgageRepayments};
// The expiry handlings' histories, each its own series (its table's name).
inline constexpr const char* kExpiryHistories[] = {"table_挂靠到期历史表", "table_保险历史记录表",
                                                   "table_年审历史记录表", "table_二级维护历史表",
                                                   "table_营运证到期历史表"};

}  // namespace series
