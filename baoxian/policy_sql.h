// The policy table's shared reads: the database error report of the insurance windows, the count of a
// policy number's valid rows and the numbering of new policy rows.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "money_result.h"
#include "sql/transaction.h"

// Shows the failed statement's error (the connection text masked) in the database error report.
void policy_dberror(vt::Transaction& tx);

// The rows of `number` that are not void; null (with the error reported) when the count failed.
std::optional<long> policy_live_count(vt::Transaction& tx, const std::string& number);

// The id the next policy row takes (next_key): the highest stored id plus one, 1 for an empty table;
// failed, with the database's text for the window to show, when it could not be read.
money_answer<long> policy_next_id(vt::Transaction& tx);

// A vehicle's current policy row of one kind: its valid row of that kind with the highest id, whatever
// its dates. Amounts are decimals and dates datetimes, null where the row holds none.
struct LatestPolicy {
    int64_t id = 0;
    std::string baoxiandanhao;
    vt::Value baofei, baoe;
    vt::Value toubaoriqi, kaishiriqi, shixiaoriqi;
};

// The latest valid row of the kind named `kind` for the vehicle `danganhao`; an empty answer when it has
// none; null (with the error reported) when a read failed.
std::optional<std::optional<LatestPolicy>> policy_latest(vt::Transaction& tx, long danganhao,
                                                         const std::string& kind);

// The latest valid row of the kind named `kind` of every vehicle that has one, by vehicle, read in one
// statement (the uninsured list judges every vehicle of the register); null (with the error reported) when
// the read failed.
std::optional<std::map<long, LatestPolicy>> policy_latest_of_all(vt::Transaction& tx,
                                                                 const std::string& kind);

// One entry per insured kind of the kind code table, in the order the database gives them, with the
// vehicle's latest valid row of that kind; null (with the error reported) when a read failed.
struct KindPolicy {
    std::string code, name;
    std::optional<LatestPolicy> latest;
};
std::optional<std::vector<KindPolicy>> policy_kinds_of_vehicle(vt::Transaction& tx, long danganhao);
