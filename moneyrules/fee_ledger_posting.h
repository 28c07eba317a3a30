// fee_ledger_posting: how one fee line of a new bill moves the owner's ledgers. A balance is seen from the
// owner's side: above 0 the owner owes the company (receivable ledger 应收款表), below 0 the company owes
// the owner (payable ledger 应付款表, amounts kept negative).
//
// The balance the line carried over (应收欠款, A) is taken off the ledger where it stands, wholly, by a
// clearing row; the balance after the bill (欠款余额, B) is then opened on the ledger of its sign. So the
// rows of a line always add up to B - A, the amount the line moves the vehicle's running arrears by. A
// line without a carried balance writes nothing; an empty B counts as 0.
#pragma once

#include <vector>

#include "money_result.h"
#include "value/value.h"

namespace vt {
class Transaction;
}

struct fee_ledger_row {
    bool payable = false;   // 应付款表 (增加付款/减少付款, 应付余额), else 应收款表
    bool increase = false;  // 增加欠款/增加付款, else 减少欠款/减少付款
    vt::Decimal opening;    // 期初余额
    vt::Decimal amount;     // the movement column
    vt::Decimal closing;    // 应收余额 / 应付余额
};

// The rows of one line, in the order they are written.
std::vector<fee_ledger_row> fee_ledger_rows(const vt::Value& carried, const vt::Value& balance);

// What every row of a bill carries.
struct fee_ledger_bill {
    vt::Value owner;   // 车主姓名
    vt::Value plate;   // 车牌号
    vt::Value number;  // 收费编号
    vt::Value time;    // 记录时间: the bill's 收费时间
};

// Inserts the rows of one line (摘要 = the fee's name) on `t`. Answers done, or failed with the database's
// text of the first statement that failed.
money_result fee_ledger_post(vt::Transaction& t, const fee_ledger_bill& bill, const vt::Value& fee,
                             const vt::Value& carried, const vt::Value& balance);
