// dues_charge: posting a charge of the fixed dues. The amounts per month (the yearly dues: one amount for
// the year, booked as month 12) are added to the received amounts of the one live service-fee plan row of
// the plate and year and written as one payment per month under one voucher number, in one unit of work:
// every month or none. A payment of a month the monthly accrual charged takes what it charged and is
// still open off the vehicle's arrears in the same unit of work (dues_settle_payment). What the plan row owes
// and has received is read under the lock of the payment table's series, so two cashiers charging one plan at
// once never pay it beyond its due together.
//
// The voucher number is the server's time to the second followed by the operator's user id; it is taken
// under the lock of the payment table's series, and when payments already carry it the next second is
// taken, so that no two saves share a voucher.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "dues_book.h"
#include "money_result.h"
#include "sql/transaction.h"

// One month to post.
struct dues_posting {
    long month;
    vt::Decimal amount;
};

// What a charge posts and who posts it.
struct dues_charge {
    std::string plate;  // the vehicle panel's plate
    std::string owner;  // the vehicle panel's owner, written into the payments
    long year = 0;
    std::vector<dues_posting> postings{};
    std::string userid;     // ends the voucher number
    std::string collector;  // the payments' collector
    // Refuse a month already paid in full, or one that the amount would pay beyond its due.
    bool checkDue = true;
    // What the window's plan list read: the live plan row of the year it listed (its id; null when it
    // listed none) and the plate it was listed under. When that row is no longer the live one of that
    // plate, the plan changed meanwhile; a plate the clerk typed over in the panel is charged on its own.
    vt::Value listedPlan{};
    std::string listedPlate{};
};

// The id of the one live service-fee plan row of `plate` and `year`: null when there is none; nullopt
// when the read failed (two such rows included).
std::optional<vt::Value> dues_live_plan(vt::Transaction& tx, const dues_book& book, const std::string& plate,
                                        long year);

// Posts `charge` on plan row `planId` in one unit of work on `tx`, for the caller to commit (money_commit).
// Answers done with the voucher number stored (the payload); refused with the message to show (a month
// already paid, an amount beyond the due); failed with the database's report of the statement that
// failed it, when one did. The row must still be live when it is written: one voided since it was read
// fails the charge.
money_answer<std::string> dues_charge_book(vt::Transaction& tx, const dues_book& book,
                                           const dues_charge& charge, const vt::Value& planId);

// The month grid's save: the plate, the year, the plan and the amounts (every one above 0) checked in
// this order (refused with the message to show), then the charge posted as dues_charge_book answers.
// `amounts` holds the twelve cells (null when empty); `planListed` whether the window's plan list shows rows.
money_answer<std::string> dues_charge_months(vt::Transaction& tx, const dues_book& book, dues_charge charge,
                                             const vt::Value& year, const std::array<vt::Value, 12>& amounts,
                                             bool planListed);

// The yearly grid's save: the plate, the year, the plan and the amount (above 0) checked in this order,
// then the amount posted for the year.
money_answer<std::string> dues_charge_year(vt::Transaction& tx, const dues_book& book, dues_charge charge,
                                           const vt::Value& year, const vt::Value& amount, bool planListed);

// The month-range window's save: `amount` on `month` of the charge's year, whatever the month has
// received. Under the charge's locks, taken before its first read: the plan the window listed (changed
// when it is no longer the live one of the plate it was listed under), the panel plate's live plan of the
// year (refused when there is none), the month (1 to 12, else failed); then posted as dues_charge_book
// answers.
money_answer<std::string> dues_charge_start_month(vt::Transaction& tx, const dues_book& book,
                                                  dues_charge charge, long month, const vt::Decimal& amount);

// The text a charge window shows for the answer of a charge: "缴费成功!", the refusal, or "缴费失败!".
std::string dues_charge_text(const money_result& charged);

// The voucher number of a save at `at` by `userid`.
std::string dues_voucher_number(const vt::DateTime& at, const std::string& userid);
