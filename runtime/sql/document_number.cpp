#include "sql/document_number.h"

#include <set>
#include <stdexcept>

#include "sql/report_hold.h"

namespace vt {
namespace {

// A table or column name of the program: letters, digits, "_", "." and any non-ASCII character (the
// schema's Chinese column names); nothing that could end the name or start another clause.
void requireName(std::string_view name) {
    bool ok = !name.empty();
    for (unsigned char c : name)
        ok = ok && (c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    c == '_' || c == '.');
    if (!ok) throw std::invalid_argument("not a table or column name: " + std::string(name));
}

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The digits `digits` (no sign) plus one, as digits.
std::string incremented(std::string digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return digits;
        }
        digits[i] = '0';
    }
    return "1" + digits;
}

// Whether the digit string `a` is a larger number than `b` (leading zeros ignored).
bool greaterNumber(std::string_view a, std::string_view b) {
    auto strip = [](std::string_view s) {
        size_t k = s.find_first_not_of('0');
        return k == std::string_view::npos ? std::string_view() : s.substr(k);
    };
    a = strip(a);
    b = strip(b);
    if (a.size() != b.size()) return a.size() > b.size();
    return a > b;
}

// The LIKE pattern of the values that start with `prefix`, "!" escaping the pattern's own characters.
std::string prefixPattern(std::string_view prefix) {
    std::string p;
    for (char c : prefix) {
        if (c == '%' || c == '_' || c == '[' || c == '!') p += '!';
        p += c;
    }
    p += '%';
    return p;
}

}  // namespace

std::optional<std::string> nextInSeries(Transaction& tx, std::string_view table, std::string_view column,
                                        std::string_view prefix, int width) {
    requireName(table);
    requireName(column);
    std::string sql = "select " + std::string(column) + " from " + std::string(table) + " where " +
                      std::string(column) + " like :pattern escape '!'";
    std::string highest = "0";
    long rc = tx.query(
        sql, {Value(prefixPattern(prefix))}, [](const std::vector<ColumnInfo>&) {},
        [&](const std::vector<Value>& row) {
            if (row.empty() || row[0].isNull()) return true;
            std::string v = row[0].toString();
            if (v.size() <= prefix.size()) return true;
            std::string_view tail = std::string_view(v).substr(prefix.size());
            if (allDigits(tail) && greaterNumber(tail, highest)) highest = std::string(tail);
            return true;
        });
    if (rc < 0) return std::nullopt;
    size_t k = highest.find_first_not_of('0');
    std::string seq = incremented(k == std::string::npos ? "0" : highest.substr(k));
    if (static_cast<int>(seq.size()) < width) seq.insert(0, static_cast<size_t>(width) - seq.size(), '0');
    // The prefix as stored in the highest value would differ only in letter case: keep the caller's.
    return std::string(prefix) + seq;
}

std::string followingNumber(std::string_view number) {
    size_t k = number.size();
    while (k > 0 && number[k - 1] >= '0' && number[k - 1] <= '9') --k;
    if (k == number.size()) return std::string(number) + "1";
    return std::string(number.substr(0, k)) + incremented(std::string(number.substr(k)));
}

namespace {

// Whether `number` is stored in the numbered column: asked after an attempt was undone, so a row found is
// another desk's. A failed read answers no.
bool numberStored(Transaction& tx, const DocumentNumberColumn& numbered, const std::string& number) {
    long n = 0;
    // Compared as text, whatever the column's type: the numbers are handled as text.
    const std::string sql = "select count(*) from " + std::string(numbered.table) + " where cast(" +
                            std::string(numbered.column) + " as varchar(100)) = :n";
    return tx.selectInto(sql, {Value(number)}, {&n}) == 0 && n > 0;
}

}  // namespace

std::optional<std::string> saveWithDocumentNumber(Transaction& tx, std::string_view series,
                                                  const DocumentNumberColumn& numbered,
                                                  const std::function<std::optional<std::string>()>& next,
                                                  const std::function<bool(const std::string& number)>& write,
                                                  int attempts, bool commit) {
    requireName(numbered.table);
    requireName(numbered.column);
    if (tx.lockSeries(series) != 0) return std::nullopt;
    static constexpr std::string_view kAttempt = "vt_document_number";
    std::set<std::string> refused;
    // The report of an attempt written again is not shown; the last failure's report is, once.
    ReportHold held(tx);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::optional<std::string> number = next();
        if (!number) break;
        // A number already refused is refused again: move past it.
        while (refused.count(*number)) number = followingNumber(*number);
        Transaction::FailureMark before = tx.failureMark();
        if (tx.savepoint(kAttempt) != 0) break;
        // The release, or the COMMIT, reads the answers of writes sent ahead (Transaction::DeferredAnswers):
        // its failure is theirs, and the savepoint stays to undo them.
        if (write(*number)) {
            if ((commit ? tx.commitOrKeep() : tx.releaseSavepoint(kAttempt)) == 0) {
                held.end(false);
                return number;
            }
            // A COMMIT that failed on its own rolled the unit of work back: nothing is left to undo.
            if (commit && !tx.unitOfWorkFailed()) break;
        }
        // Nothing of the attempt stays, whatever follows.
        const long code = tx.SQLDBCode;
        const std::string text = tx.SQLErrText;
        Transaction::FailureMark failed = tx.failureMark();
        tx.rollbackToSavepoint(kAttempt);
        tx.releaseSavepoint(kAttempt);
        // Only the document's own number stored by another desk is written again under the next number.
        const bool taken = code == 2627 && attempt + 1 < attempts && numberStored(tx, numbered, *number);
        if (taken) {
            tx.restoreFailureMark(std::move(before));
            refused.insert(*number);
            continue;
        }
        tx.restoreFailureMark(std::move(failed));
        tx.SQLCode = -1;
        tx.SQLDBCode = code;
        tx.SQLErrText = text;
        tx.SQLNRows = 0;
        break;
    }
    held.end(true);
    return std::nullopt;
}

}  // namespace vt
