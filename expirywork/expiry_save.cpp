#include "expiry_save.h"

#include "expiry_number.h"
#include "f_serverdatetime.h"
#include "sql/document_number.h"
#include "text/text.h"

namespace {

bool blank(const vt::Value& v) {
    return v.isNull() || v.toString().empty();
}

// Carries the new values into the register: 0 when written (or nothing is to be written), 100 when a
// new handling names a plate the register does not hold, -1 when the statement failed.
long writeRegister(vt::Transaction& tx, const expiry_kind& kind, const vt::dw::DataStore& handling, long row,
                   const std::string& plate, bool isNew) {
    std::string sets;
    vt::Params params;
    // A new value left empty keeps what the register holds.
    for (const expiry_value& v : kind.values) {
        const vt::Value value = handling.getItem(row, v.newColumn);
        if (blank(value)) continue;
        sets += (sets.empty() ? "" : ", ") + std::string(v.registerColumn) + " = :v" +
                std::to_string(params.size());
        params.push_back(value);
    }
    if (sets.empty()) return 0;
    params.push_back(vt::Value(plate));
    const long rc = tx.execute("update table_车辆登记表 set " + sets + " where 车牌号码 = :plate", params);
    // A correction of a vehicle that has left the register rewrites the handling alone.
    if (rc == 100 && !isNew) return 0;
    return rc;
}

bool latestOfPlate(vt::Transaction& tx, const expiry_kind& kind, const vt::dw::DataStore& handling, long row,
                   const std::string& plate) {
    // The handling with the latest time, then the highest number; a handling without a time is older
    // than every handling with one (nulls sort lowest).
    std::string latest;
    const long rc =
        tx.selectInto("select top 1 编号 from " + std::string(kind.historyTable) +
                          " where 车牌号 = :plate order by " + kind.timeColumn + " desc, 编号 desc",
                      {vt::Value(plate)}, {&latest});
    return rc == 0 && latest == handling.getItem(row, "编号").toString();
}

}  // namespace

money_result expiry_save(vt::Transaction& tx, const expiry_kind& kind, vt::dw::DataStore& handling, long row,
                         const std::optional<std::string>& newPlate, const std::string& userid) {
    bool registerRefused = false;
    // The history row first, then the register; a refused register write undoes both.
    const auto write = [&](bool toRegister, const std::string& plate) {
        registerRefused = false;
        if (handling.update(true, false) != 1) return false;
        const long rc = toRegister ? writeRegister(tx, kind, handling, row, plate, newPlate.has_value()) : 0;
        registerRefused = rc == 100;
        return rc == 0;
    };
    bool written = false;
    if (newPlate) {
        std::optional<vt::DateTime> now;
        const std::string head =
            f_serverdatetime(tx, now) == 1 ? expiry_number_head(kind.prefix, now->date(), userid) : "";
        written = !head.empty() && vt::saveWithDocumentNumber(
                                       tx, kind.historyTable, {kind.historyTable, "编号"},
                                       [&] { return expiry_next_number(tx, kind.historyTable, head); },
                                       [&](const std::string& number) {
                                           handling.setItem(row, "编号", vt::Value(number));
                                           return write(true, *newPlate);
                                       })
                                       .has_value();
    } else {
        const std::string plate = handling.getItem(row, "车牌号").toString();
        // Whether this is the latest handling is read under the history's lock, which a new handling and
        // a plate change take too: one stored meanwhile at another desk is waited for and then counted.
        if (tx.lockSeries(kind.historyTable) != 0) return money_result::failed(tx);
        // A handling whose plate was changed meanwhile is no longer the one the form read.
        vt::Value stored;
        const long found =
            tx.selectInto("select 车牌号 from " + std::string(kind.historyTable) + " where 编号 = :n",
                          {handling.getItem(row, "编号")}, {&stored});
        if (found < 0) return money_result::failed(tx);
        if (found == 100 || vt::Trim(stored.toString()) != vt::Trim(plate)) return money_result::changed();
        written = write(latestOfPlate(tx, kind, handling, row, plate), plate);
    }
    if (written) return money_result::done();
    if (registerRefused) return money_result::refused(kExpiryPlateUnknown);
    return money_result::failed(tx);
}
