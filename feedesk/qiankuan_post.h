// qiankuan_post: the owner's borrowing and back-payment documents. A document is one row of qiankuanmingxi
// of kind 2 with its own number id2 and a signed amount: above 0 the owner borrowed from the company,
// below 0 the owner paid arrears back. Posting, voiding and restoring a document move the vehicle's
// running arrears by exactly the stored amount, in the same unit of work as the row, so the documents and
// 欠费总数 never drift apart.
#pragma once

#include <optional>
#include <string>

#include "dwmodel/datastore.h"
#include "money_result.h"
#include "sql/transaction.h"
#include "value/value.h"

struct qiankuan_entry {
    vt::Value plate;     // the vehicle panel's 车牌号码, stored as the document's plate
    vt::Value vehicle;   // its id
    vt::Decimal amount;  // signed, to the cent
    vt::Value remark;
    vt::Date day;        // the document's date
    vt::Time timeOfDay;  // the moment of the save
    std::string operatorName;
    bool settled = false;     // a back-payment that settles the debt
    bool remittance = false;  // a back-payment that came by remittance
    // The plate the register gave the vehicle when the clerk found it; none: `plate` is what was read.
    std::optional<std::string> plateRead{};
};

// Fills the one new row of `buffer` (d_qiankuanmingxi) from `entry` and stores it with the vehicle's
// arrears moved by the amount, for the caller to commit together. The movement id and the document number
// are taken at the save under their series' locks. Answers done with the document number; changed,
// nothing written, when the vehicle carries another plate now than the one read for it (`plateRead`,
// changed at another desk since the window read it; a plate the clerk typed over is stored as typed); or
// failed (the database's text). The caller's rollback leaves the buffer holding the same row for another try.
money_answer<long> qiankuan_post(vt::Transaction& tx, vt::dw::DataStore& buffer, const qiankuan_entry& entry);

// Voids (restore false) or restores document `id2` on `tx`: its flag and the arrears, which the void takes
// back and the restore puts in again, for the caller to commit together. Answers done; changed when no
// document of that number is in the state the action changes (nothing written); failed when a statement
// failed (the vehicle gone included).
money_result qiankuan_zuofei(vt::Transaction& tx, long id2, bool restore);
