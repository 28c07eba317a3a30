// schedule_store: the writes of a vehicle's fixed-dues schedules, shared by the entry window's save and
// the batch generation. A schedule is named by vehicle, fee type and year; writing one replaces every
// stored row of that name (void ones too) by one new row that keeps what the live row it replaces shows
// received, so no paid period becomes chargeable again. Payment records are never touched here.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fixed_plan.h"
#include "money_result.h"
#include "sql/transaction.h"

// Stored rows (void or not) of the schedule of `row`; empty when the read failed.
std::optional<long> schedule_count(vt::Transaction& tx, const fixed_plan& plan, const plan_row& row);

// Replaces the schedules of `rows` inside the caller's unit of work, a read and a deletion per fee type and
// year and one insertion for all, whatever the number of vehicles; failed, with the database's text, at the
// first failed statement. A
// void schedule replaced goes with its void payments; the months the monthly accrual charged are settled
// against the new schedules (dues_settle_month). Refused, before anything is written, when a period of a
// new schedule would ask less than what the row it replaces has received (the message names the plate,
// the period, what was paid and the new due). Changed, nothing written, when a row's vehicle carries
// another plate now than the one read for it (`plateRead`, renamed since the window read it; a plate the
// clerk typed over is stored as typed); schedule_save and
// schedule_write_all tell that as a refusal with the row-changed text.
money_result schedule_replace(vt::Transaction& tx, const fixed_plan& plan, const std::vector<plan_row>& rows);

enum class schedule_written { Saved, Declined, Refused, Failed };

// Writes `rows` in one unit of work. When any of them is stored already, `confirm` is asked once first
// and a No writes nothing. Commits when every statement succeeded, else rolls everything back (the
// SQLErrText of `tx` then tells why; Refused: `refusal`, when given, gets the message to show).
schedule_written schedule_save(vt::Transaction& tx, const fixed_plan& plan, const std::vector<plan_row>& rows,
                               const std::function<bool()>& confirm, std::string* refusal = nullptr);

// Writes `rows` after `confirm` (asked only when `stored` holds) in one unit of work, as schedule_save
// does; the batch generation asks when the year holds any schedule.
schedule_written schedule_write_all(vt::Transaction& tx, const fixed_plan& plan,
                                    const std::vector<plan_row>& rows, bool stored,
                                    const std::function<bool()>& confirm, std::string* refusal = nullptr);

// Stored rows (void or not) of a plan's year; empty when the read failed.
std::optional<long> schedule_count_year(vt::Transaction& tx, const fixed_plan& plan, long year);

// The amounts due of a year's fee split into its periods: cut at the cent, the rest in the last period.
std::vector<vt::Decimal> schedule_split(const fixed_plan& plan, const vt::Decimal& yearly);
