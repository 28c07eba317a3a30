/*
 * Turns a clerk's typed id into a committed void or restore, and flags a voucher's payments as
 * printed. The void path maps the outcome of the money rules onto the four results a window
 * reports. The print mark leaves the commit to its caller.
 */
#include "dues_payment.h"

#include <charconv>

#include "dues_money.h"
#include "text/text.h"

namespace {

// The id a clerk typed, when it is a whole number.
std::optional<int64_t> typedId(const std::string& text) {
    const std::string t = vt::Trim(text);
    int64_t id = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), id);
    // The whole text must be consumed: "12a" stops at the letter and names nothing, as does a
    // number too large for int64_t.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return id;
}

}  // namespace

dues_void_result dues_payment_set_void(vt::Transaction& tx, const dues_book& book, const std::string& id,
                                       int flag, std::string* refusal) {
    const std::optional<int64_t> n = typedId(id);
    if (!n) return dues_void_result::NotFound;
    // The last argument asks for a restore, so a nonzero flag voids.
    const money_result r = money_commit(tx, dues_payment_void(tx, book, *n, flag == 0));
    if (r.ok()) return dues_void_result::Done;
    if (r.state == money_result::status::refused) {
        if (refusal) *refusal = r.error;
        return dues_void_result::Refused;
    }
    return r.state == money_result::status::changed ? dues_void_result::NotFound : dues_void_result::Failed;
}

money_result dues_mark_printed(vt::Transaction& tx, const dues_book& book, const std::string& autoid) {
    if (tx.execute("update " + std::string(book.paymentTable) + " set bz_print = '1' where autoid = :v",
                   {vt::Value(autoid)}) < 0)
        return money_result::failed(tx);
    return money_result::done();
}
