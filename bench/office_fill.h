// The records of an office of `vehicles` vehicles kept for `years` years up to the end of kLastYear, laid
// on a database through the program's schema: the register, every year's dues plans with the monthly
// accrual of every month (through the accrual itself: its receipts, lines and arrears rows), the dues
// payments of the months (each settling its plan's month), fee bills with their lines and receivable rows,
// the older fee registrations of one vehicle in ten, insurance policies, accident cases, car loans with
// their schedules; printed and voided as the spread says. The statistics the program
// gathers are gathered once the rows are in. Seeded: the same seed lays the same
// records. Prints how many rows each table got.
//
// The office stands on officeDay(), near the end of its records: the register's due dates (insurance,
// inspection, permits, affiliation, trailers) fall on any day of the year around it, the promised repayments
// of the last month's receipts, the owner-loan and car-loan instalments run past it (paid up to it), and
// the yearly plans of every year are laid. Every reminder kind is switched on at its widest window (99 days,
// the most the settings accept; the year list on the last year), so the reminder board shows rows.
#pragma once

#include <string>

#include "sql/transaction.h"
#include "value/value.h"

namespace vt::bench {

constexpr int kLastYear = 2026;
// The day the office is measured on (the server clock of `measure`): the reminders look ahead from it.
vt::Date officeDay();
// The widest window of days the reminder settings accept.
constexpr int kWidestReminderDays = 99;

// How the flags of the records are spread: the office is not shaped to the benchmark.
enum class FlagSpread {
    Done,     // every payment and receipt printed, none voided
    Voided,   // every third voided, the rest printed
    HalfDone  // half printed, none voided
};

// How the vehicles and their records are shaped: a second shape keeps the measure from fitting one office.
enum class FillShape {
    Even,  // every vehicle kept all the years, one dues amount, plates and owners numbered in order
    Aged   // vehicles of several ages: a quarter kept all the years, the rest joining in any month and one in
           // nine leaving again; several dues amounts, plates of several letters out of order, owners' names
};

struct OfficeSize {
    int vehicles = 50000;
    int years = 10;
    unsigned seed = 1;
    FlagSpread spread = FlagSpread::Done;
    FillShape shape = FillShape::Even;
    // Only what the plans', the register's and the fee registrations' lists read: the register, the plans
    // settled by the dues payments (which go once they settled them), the older fee registrations, each as
    // the whole office lays them (the steps left out draw nothing from the seed), where a disk cannot hold
    // the whole office.
    bool lean = false;
};

// The spread an option names ("done", "voided", "half"); Done for anything else.
FlagSpread flagSpread(const std::string& name);
// The shape an option names ("even", "aged"); Even for anything else.
FillShape fillShape(const std::string& name);

// Lays the office on the connected `tx` (its schema first). An error text when a step failed.
std::string fillOffice(vt::Transaction& tx, const OfficeSize& size);

// Lays on an office an earlier build filled (of the same size, shape and seed) what this fill adds: the
// plans' months its dues payments paid settled, the older fee registrations. An error text when a step
// failed.
std::string topUpOffice(vt::Transaction& tx, const OfficeSize& size);

// The dues plans of `year` for every vehicle of the register, as the fill lays them. False when the
// insert failed (the transaction's SQLErrText says why).
bool fillYearPlans(vt::Transaction& tx, int year);

// The tables the office fills, comma-separated.
std::string officeTables();

// The row count of every table the office fills, printed as a table on stdout.
void printOfficeRows(vt::Transaction& tx);

}  // namespace vt::bench
