// voucher_generate: turns the fee grid of the collection voucher form into a voucher: one collection line
// per fee kind and month of its period, one receipt row and, when something stays owing, one arrears row.
// An amount is shared over its months cut at the cent, the rest going to the last month. A month already
// paid on a live line of the same vehicle and fee kind refuses the voucher. The numbers it writes are
// provisional: the save takes the final ones (voucher_save.h). Writes nothing to the database.
#pragma once

#include <optional>
#include <string>

#include "dwmodel/datastore.h"
#include "sql/transaction.h"
#include "value/value.h"
#include "window/window.h"

// The amount the clerk typed as staying owing (欠款), held at the receipt's two places, rounded half away
// from zero; a text that is no number reads as 0.
vt::Decimal voucher_owing(const std::string& typed);

struct voucher_entry {
    vt::Value plate;                    // 车牌号码 of the vehicle card
    vt::Value vehicle;                  // its id
    vt::Decimal owing;                  // what the owner stays owing (taken at two places)
    std::optional<vt::Date> collected;  // collection date
    std::optional<vt::Date> repayment;  // the date the owner promises to pay the rest by
    // A promise on the collection day itself refuses the voucher; otherwise such a date is taken as no
    // promise and the receipt carries none.
    bool sameDayRepaymentRefused = true;
    vt::Time timeOfDay;  // the workstation's time of day, given to both dates
    std::string operatorName;
};

struct voucher_generated {
    bool complete = false;  // lines, receipt and arrears row are ready for the save
    // The refusal shown; empty title when complete.
    std::string title, text;
    vt::MsgIcon icon = vt::MsgIcon::Information;
    bool owingReset = false;              // the owing amount was refused and reads 0 again
    bool repaymentRefused = false;        // the repayment day was refused: it is to be set again
    std::optional<vt::Decimal> received;  // what is received, once the owing amount was taken
    std::optional<long> fapiaohao;        // the receipt number, once numbers were taken
};

// Builds the voucher of the fee grid `fees` (columns id, jine, date1, date2, fukuanleixing, beizhu) into
// `lines`, `head` and `owing`, reading numbers and paid months on `tx`. A refused run leaves the lines
// and the arrears row as far as it got.
voucher_generated voucher_generate(vt::Transaction& tx, const vt::dw::DataStore& fees,
                                   const voucher_entry& entry, vt::dw::DataStore& lines,
                                   vt::dw::DataStore& head, vt::dw::DataStore& owing);

// The condition, on a row of shoukuan, of a line of vehicle :d, year :y, month :m and fee kind :k, each
// host variable's name followed by `suffix`; void or not (bz_zuofei is the caller's).
std::string voucher_line_of_month(const std::string& suffix);

// Lines of `vehicle` for fee kind `kind` in that year and month that are in force; empty when the read
// failed.
std::optional<int64_t> voucher_month_paid(vt::Transaction& tx, const vt::Value& vehicle,
                                          const vt::Value& year, const vt::Value& month,
                                          const vt::Value& kind);

// The quarter of a month: 1 for January to March, ... 4 for October to December.
inline int voucher_quarter(int month) {
    return (month - 1) / 3 + 1;
}
