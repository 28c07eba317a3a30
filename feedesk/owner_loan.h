// owner_loan: owner loans repaid in instalments. A loan is one row of cheliang_haikuanjihua; its
// instalments are rows of cheliang_haikuanjihua_mingxi with the loan's id as parentid, numbered
// consecutively. A generated plan always sums to the loan: the shares are cut at the cent and the last
// instalment takes the remainder.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dwmodel/datastore.h"
#include "money_result.h"
#include "sql/transaction.h"
#include "value/value.h"

struct owner_loan_instalment {
    long qihao = 0;
    vt::Decimal jine;
    vt::Date date;
};

// `count` instalments of `total`: each the total divided by the count cut toward zero at the cent, the
// last one the rest; instalment k dated `first` moved by (k - 1) x `interval` months (a day the month
// lacks lands on its last day). `count` and `interval` are at least 1.
std::vector<owner_loan_instalment> owner_loan_plan(const vt::Decimal& total, long count, vt::Date first,
                                                   long interval);

// Stores the voucher of a loan, the loan row of `loan` (d_haikuanjihua_update) and its instalment rows of
// `lines` (d_haikuanjihua_mingxi_update), in one unit of work on `tx`, for the caller to commit. The loan
// id and the instalment ids the voucher showed are provisional: the final ones are taken under the loan
// series' lock, the instalments consecutive in their order and pointing to the loan. Answers done with the
// loan id stored; changed, nothing written, when the vehicle carries another plate now than `plateRead`,
// the plate the register gave it when the clerk found it (none: the loan's, as read; changed at another
// desk since the window read it; a plate the clerk typed over is stored as typed); or failed (the
// database's text).
money_answer<long> owner_loan_save(vt::Transaction& tx, vt::dw::DataStore& loan, vt::dw::DataStore& lines,
                                   const std::optional<std::string>& plateRead = std::nullopt);

// Voids (restore false) or restores loan `id` with all its instalments on `tx`, under the loans' lock as
// the repayment takes it, the check of its state in the loan's own statement, for the caller to commit.
// Answers done; changed when no loan of that id is in the state the action changes (nothing written); failed
// when a statement failed.
money_result owner_loan_zuofei(vt::Transaction& tx, long id, bool restore);

// Deletes the void loan `id` for good with its void instalments on `tx`, for the caller to commit. Answers
// done; changed when no void loan of that id is stored (nothing written); failed when a statement failed.
money_result owner_loan_purge(vt::Transaction& tx, const vt::Value& id);

// Stores the repayment marks of the loan's instalments held in `instalments`
// (d_haikuanjihua_mingxi_haikuan: bz_yihaikuan and haikuanriqi) and sets the loan's yihaiqiankuan to the
// sum of its instalments in force marked repaid as the database then holds them, in one unit of work on
// `tx` for the caller to commit. Each instalment is written as it was read (still in force, its mark as
// listed) and the loan only while it is in force: one another desk changed meanwhile writes nothing, and
// the clerk is told (changed). Answers done, changed, or failed (the database's text).
money_result owner_loan_repay(vt::Transaction& tx, vt::dw::DataStore& instalments);
