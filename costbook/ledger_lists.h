// The lists of the vehicles' arrears and of the receivable and payable ledgers, members of the list frame
// that read their rows again on every query:
//
//   w_cheliang_feiyong_yingshou_list      "应收款列表": the vehicles whose running arrears 欠费总数 are above
//                                         zero (what owners owe), with the sum of the rows shown;
//   w_cheliang_feiyong_yingfu_list        "应付款列表": those below zero (what the firm owes), numbered;
//   w_cheliang_feiyong_yingshou_new_list  "应收款对账列表": the receivables ledger 应收款表, oldest movement
//                                         first, with its growth, fall and balance totals;
//   w_cheliang_feiyong_yingfu_new_list    "应付款对账列表": the payables ledger 应付款表, likewise.
//
// Every grid is display-only, so print and export show stored values only. A ledger list deletes its
// current row by the row's hidden id: exactly the movement shown goes, even among identical ones, and no
// bill, other movement or arrears changes.
#pragma once

void register_ledger_lists();
