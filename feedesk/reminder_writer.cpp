/*
 * Turns a vehicle's due records into reminder lines attached to a receipt. generate drives the
 * work: it finds the receipt's vehicle, counts the live records and then the due ones, and walks a
 * cursor, storing one line per row through write. The small lookups for month, date text and kind
 * names give callers the pieces their lines are made of. Reads go through sqlca, while write can
 * also be given another transaction.
 */
#include "reminder_writer.h"

#include <optional>
#include <string>

#include "next_key.h"
#include "of_getdaysinmonth.h"
#include "series_names.h"
#include "sql/document_number.h"
#include "sql/transaction.h"

namespace reminder_writer {

long vehicleOfReceipt(long ll_fapiaohao) {
    // Stays 0 when the select finds no row, which is how a missing receipt is reported.
    int32_t ll_danganhao = 0;
    vt::sqlca().selectInto("select danganhao from fapiaomingxi where fapiaohao = :fapiaohao",
                           {vt::Value(ll_fapiaohao)}, {&ll_danganhao});
    return ll_danganhao;
}

// For 10 February 2024 the result runs from 1 February 00:00:00 to 29 February 23:59:59. The end
// is the last whole second, so a comparison that includes both ends covers the month.
Month monthOf(const vt::Date& ld_shijian) {
    const int16_t daycount = of_getdaysinmonth(ld_shijian).value_or(31);
    return {vt::DateTime(*vt::Date::make(ld_shijian.year(), ld_shijian.month(), 1), vt::Time()),
            vt::DateTime(*vt::Date::make(ld_shijian.year(), ld_shijian.month(), daycount),
                         *vt::Time::make(23, 59, 59))};
}

std::string dateText(const vt::DateTime& ldt) {
    return vt::String(vt::Value(ldt.date()));
}

std::string insuranceKindName(const std::string& ls_kind) {
    // Only a numeric text is treated as a code: "3" is looked up, while a name comes back
    // unchanged without a query.
    if (!vt::IsNumber(ls_kind)) return ls_kind;
    return kindName("select baoxianleixing from vazarad_leixing where id = :id", vt::Long(ls_kind));
}

std::string kindName(const char* select, long ll_leixing) {
    std::string ls_name;
    vt::sqlca().selectInto(select, {vt::Value(ll_leixing)}, {&ls_name});
    return ls_name;
}

namespace {

// The next id of wenxintixing, read under the series lock, in the writer's unit of work.
std::optional<std::string> nextId(vt::Transaction& tx) {
    return next_key_number(tx, "wenxintixing", "id");
}

}  // namespace

bool write(vt::Transaction& tx, long ll_fapiaohao, long ll_danganhao, const std::string& ls_miaoshu) {
    return vt::saveWithDocumentNumber(
               tx, series::kReminders, {"wenxintixing", "id"}, [&tx] { return nextId(tx); },
               [&](const std::string& id) {
                   // The number arrives as text and is turned back into an integer for the id
                   // column. Any result of execute but 0 reports the insert as not done.
                   return tx.execute(
                              "insert into wenxintixing (id, fapiaohao, danganhao, "
                              "tixingneirong, bz_zuofei) "
                              "values (:id, :fapiaohao, :danganhao, :miaoshu, 0)",
                              {vt::Value(std::stoll(id)), vt::Value(ll_fapiaohao), vt::Value(ll_danganhao),
                               ls_miaoshu}) == 0;
               })
        .has_value();
}

bool write(long ll_fapiaohao, long ll_danganhao, const std::string& ls_miaoshu) {
    return write(vt::sqlca(), ll_fapiaohao, ll_danganhao, ls_miaoshu);
}

namespace {

// A null count is taken as 0, so a select that delivers nothing makes generate stop before it
// opens the cursor.
long countOf(const std::string& sql, const vt::Params& params) {
    vt::Value ll_count = vt::Value::null(vt::Type::Long);
    vt::sqlca().selectInto(sql, params, {&ll_count});
    return ll_count.isNull() ? 0 : static_cast<long>(ll_count.toInt64());
}

}  // namespace

std::string generate(long ll_fapiaohao, const char* table, const char* due, const vt::Params& dueParams,
                     const char* cursor, const vt::Intos& into, const std::function<std::string()>& line) {
    std::string ls_miaoshu;
    const long ll_danganhao = vehicleOfReceipt(ll_fapiaohao);
    const std::string live =
        std::string("select count(id) from ") + table + " where danganhao = :danganhao and bz_zuofei = 0";
    if (countOf(live, {vt::Value(ll_danganhao)}) < 1) return ls_miaoshu;
    // The vehicle goes in first, then the due values. The second count and the cursor share this
    // list, so both statements must name their host variables in that order.
    vt::Params params{vt::Value(ll_danganhao)};
    params.insert(params.end(), dueParams.begin(), dueParams.end());
    if (countOf(live + " and " + due, params) < 1) return ls_miaoshu;

    auto records = vt::sqlca().declareCursor(cursor, params);
    records->open();
    while (records->fetch(into) == 0) {
        // line() takes no argument: it works from the variables that into points at, so it has to
        // run after each fetch and before the next one overwrites them.
        ls_miaoshu = line();
        write(ll_fapiaohao, ll_danganhao, ls_miaoshu);
    }
    records->close();
    return ls_miaoshu;
}

}  // namespace reminder_writer
