/*
 * Compares plates read earlier with the register, one counting query per batch; plate_changed
 * stops at the first batch that finds a difference.
 */
#include "plate_carried.h"

#include <algorithm>

#include "text/text.h"

std::string plate_changed_count(const std::vector<plate_read>& read, vt::Params& params) {
    std::string which;
    for (const plate_read& r : read) {
        if (vt::Trim(r.plate).empty()) continue;
        // Numbering from the current size keeps the names distinct from parameters numbered here
        // before: with 3 already present, this vehicle gets :v3 and :p3, the next :v5 and :p5.
        const std::string n = std::to_string(params.size());
        which += std::string(which.empty() ? "" : " or ") + "(id = :v" + n +
                 " and ltrim(rtrim(车牌号码)) <> :p" + n + ")";
        params.push_back(r.vehicle);
        // Trimmed like the column in the SQL, so padding alone is no change.
        params.push_back(vt::Value(vt::Trim(r.plate)));
    }
    // With no plate to compare, a literal 0 keeps the surrounding select valid.
    if (which.empty()) return "0";
    return "(select count(*) from table_车辆登记表 where " + which + ")";
}

std::optional<bool> plate_changed(vt::Transaction& tx, const std::vector<plate_read>& read) {
    for (size_t from = 0; from < read.size(); from += kPlatesPerRead) {
        const std::vector<plate_read> part(
            read.begin() + static_cast<std::ptrdiff_t>(from),
            read.begin() + static_cast<std::ptrdiff_t>(std::min(read.size(), from + kPlatesPerRead)));
        vt::Params params;
        int64_t changed = 0;
        if (tx.selectInto("select " + plate_changed_count(part, params), params, {&changed}) != 0)
            return std::nullopt;
        if (changed > 0) return true;
    }
    return false;
}
