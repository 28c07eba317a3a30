// voucher_void: voiding, restoring and purging a collection voucher (its receipt fapiaomingxi, its lines
// shoukuan and its arrears row qiankuanmingxi), each on the transaction it is given, inside the caller's
// unit of work.
//
// A void takes the receipt in force (bz_zuofei <> 1), a restore a void one (bz_zuofei = 1), each stated in
// the receipt's statement, so two desks never move one voucher's arrears twice. The receipt's lines
// (except those of the fixed dues, bz_guding 1) and its arrears rows follow, and the vehicle's 欠费总数
// moves by what those rows hold: down at a void, up at a restore. A restored receipt of the monthly
// accrual then owes what its month owes now (dues_settle_receipt): a month paid while it was void owes
// nothing.
#pragma once

#include <cstdint>

#include "money_result.h"

// Voids (restore false) or restores voucher `fapiaohao`; `changed` when it is not in the state the action
// takes.
money_result voucher_set_void(vt::Transaction& tx, int64_t fapiaohao, bool restore);

// The void arrears rows and void lines of void voucher `fapiaohao`, deleted before its receipt row goes;
// `changed` when the receipt is not void.
money_result voucher_purge_rows(vt::Transaction& tx, int64_t fapiaohao);
