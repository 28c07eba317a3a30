#include "dues_payment.h"

#include <charconv>

#include "text/text.h"

namespace {

// The id a clerk typed, when it is a whole number.
std::optional<int64_t> typedId(const std::string& text) {
    const std::string t = vt::Trim(text);
    int64_t id = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), id);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return id;
}

}  // namespace

dues_void_result dues_payment_set_void(vt::Transaction& tx, const dues_book& book, const std::string& id,
                                       int flag) {
    const std::optional<int64_t> n = typedId(id);
    if (!n) return dues_void_result::NotFound;
    const std::string payments = book.paymentTable;
    const vt::Value key(*n), target(flag);

    // The flag moves first, guarded by the state it leaves: two clerks never move one amount twice.
    if (tx.execute("update " + payments + " set bz_ZUOFEI = :f where id = :id and bz_ZUOFEI <> :f",
                   {target, key}) != 0) {
        const bool failed = tx.SQLCode.value_or(-1) < 0;
        tx.rollback();
        return failed ? dues_void_result::Failed : dues_void_result::NotFound;
    }
    std::string plate;
    vt::Value year, month;
    vt::Value amount;
    bool ok = tx.selectInto("select chepaiNO, jiaokuanyear, jiaokuanyue, jiankuanjine from " + payments +
                                " where id = :id",
                            {key}, {&plate, &year, &month, &amount}) == 0;
    const std::string column = month.isNull() ? std::string() : book.receivedColumn(month.toInt64());
    if (ok && !column.empty() && !amount.isNull()) {
        const vt::Decimal a = amount.toDecimal();
        ok = tx.execute(
                 "update " + std::string(book.planTable) + " set " + column + " = " + column +
                     " + :a where chehao = :p and yearwhich = :y and feiyongleixing = :t and "
                     "bz_zuofei = 0",
                 {vt::Value(flag == 1 ? -a : a), vt::Value(plate), year, vt::Value(kServiceFeeType)}) >= 0;
    }
    if (ok && tx.commit() == 0) return dues_void_result::Done;
    tx.rollback();
    return dues_void_result::Failed;
}

bool dues_mark_printed(vt::Transaction& tx, const dues_book& book, const std::string& autoid) {
    if (tx.execute("update " + std::string(book.paymentTable) + " set bz_print = '1' where autoid = :v",
                   {vt::Value(autoid)}) >= 0 &&
        tx.commit() == 0)
        return true;
    tx.rollback();
    return false;
}
