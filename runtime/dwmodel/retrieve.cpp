// Retrieve in its steps: its start (retrievestart, the statement with its host variables bound, sqlpreview),
// the read in full of what it reads, its end (the filter and sort of the rows read, retrieveend, or the
// failure told through dberror). The reads as needed and at once take the same start and end.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "dwmodel/reader.h"
#include "dwmodel/storage.h"
#include "sql/dialect.h"
#include "sql/kept_outcome.h"
#include "sql/pipelined_sink.h"
#include "text/text.h"

namespace vt::dw {

namespace {

// The script type an argument declaration names ("string", "number", "datetime", ...).
Type argumentType(std::string_view word) {
    std::string w = Lower(trim(word));
    if (w == "string" || w == "char") return Type::String;
    if (w == "number" || w == "double") return Type::Double;
    if (w == "long") return Type::Long;
    if (w == "ulong" || w == "unsignedlong") return Type::ULong;
    if (w == "integer" || w == "int") return Type::Integer;
    if (w == "decimal" || w == "dec") return Type::Decimal;
    if (w == "real") return Type::Real;
    if (w == "date") return Type::Date;
    if (w == "datetime") return Type::DateTime;
    if (w == "time") return Type::Time;
    if (w == "boolean") return Type::Boolean;
    return Type::Any;
}

// The host variables of a procedure call ("... @a = :a, @b = :b"), lower case, in order of first use: the
// order the transaction object binds them in.
std::vector<std::string> procedureHostNames(std::string_view call) {
    std::vector<std::string> names;
    bool quoted = false;
    for (size_t i = 0; i < call.size(); ++i) {
        char ch = call[i];
        if (ch == '\'') quoted = !quoted;
        if (quoted || ch != ':') continue;
        size_t e = i + 1;
        while (e < call.size()) {
            auto c = static_cast<unsigned char>(call[e]);
            if (!(std::isalnum(c) || c == '_' || c >= 0x80)) break;
            ++e;
        }
        if (e == i + 1) continue;
        std::string name = Lower(call.substr(i + 1, e - i - 1));
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
        i = e - 1;
    }
    return names;
}

}  // namespace

void RetrievedRows::columns(const std::vector<ColumnInfo>& cols) {
    if (readsEnded_ != mine_) return;  // ended before its first row: the store may be another now
    const size_t n = std::min(st_.cols.size(), cols.size());
    appenders_.resize(n);
    types_.resize(n);
    for (size_t c = 0; c < n; ++c) {
        types_[c] = cols[c].type;
        appenders_[c] = cellAppender(st_.cols[c], cols[c].type);
    }
}

bool RetrievedRows::row(std::span<const Cell> cells) {
    static const Value kNullValue;
    if (readsEnded_ != mine_) return false;
    const uint32_t slot = st_.slots++;
    const size_t n = std::min(appenders_.size(), cells.size());
    for (size_t c = 0; c < n; ++c) appenders_[c](st_.cols[c], slot, cells[c], types_[c]);
    for (size_t c = n; c < st_.cols.size(); ++c) st_.cols[c].append(slot, kNullValue);
    st_.status.pushAt(slot, static_cast<uint8_t>(RowStatus::NotModified));
    st_.buf[0].push_back(slot);
    return !(ev_ && ev_->retrieveRow(static_cast<long>(st_.buf[0].size())) == 1);
}

// Retrieve: the holder's own rows, then its nested reports. A composite has no rows of its own: it answers
// 1 for its block when every nested report was read, -1 when one failed.
long DataStore::retrieve(const std::vector<Value>& args) {
    RetrieveStatement statement;
    const long rows = retrieveRows(args, statement);
    if (rows < 0 || statement.number != reader_->readsEnded) return rows;  // failed, or ended from inside
    const int nested = retrieveNested(args);
    if (isComposite()) return nested;
    return rows;
}

long DataStore::retrieveRows(const std::vector<Value>& args, RetrieveStatement& statement) {
    if (const std::optional<long> ended = startRetrieve(args, statement)) return *ended;
    long code;
    if (!(mayReadAsNeeded(statement.start) && readAsNeeded(statement, code))) code = readInFull(statement);
    return endRetrieve(statement, code);
}

// Reads the whole statement on the transaction object's connection; answers its SQLCode.
long DataStore::readInFull(const RetrieveStatement& statement) {
    Store& st = *store_;
    ModelEvents* ev = events_;
    if (statement.procedure) {
        // The procedure's result columns fill the table columns in order.
        const size_t ncols = st.cols.size();
        static const Value kNullValue;
        return tx_->queryProcedure(
            statement.select, statement.params, nullptr, [&](const std::vector<Value>& values) {
                if (statement.number != reader_->readsEnded) return false;  // ended from inside
                uint32_t slot = st.slots++;
                size_t n = std::min(ncols, values.size());
                for (size_t c = 0; c < n; ++c) st.cols[c].append(slot, values[c]);
                for (size_t c = n; c < ncols; ++c) st.cols[c].append(slot, kNullValue);
                st.status.push_back(static_cast<uint8_t>(RowStatus::NotModified));
                st.buf[0].push_back(slot);
                return !(ev && ev->retrieveRow(static_cast<long>(st.buf[0].size())) == 1);
            });
    }
    // A model whose owner watches no row is filled beside the driver's read, on a thread of the read's
    // own: nothing else runs meanwhile, and the read is over before the retrieve goes on.
    const bool watched = ev && ev->watchesRows();
    RetrievedRows sink(st, watched ? ev : nullptr, reader_->readsEnded);
    long code;
    if (watched) {
        code = tx_->queryCells(statement.select, statement.params, sink);
    } else {
        sql::PipelinedSink beside(sink);
        code = tx_->queryCells(statement.select, statement.params, beside);
    }
    if (!reader_->asNeeded && code >= 0 && statement.number == reader_->readsEnded)
        st.trim();  // read in full
    return code;
}

std::optional<long> DataStore::startRetrieve(const std::vector<Value>& args, RetrieveStatement& statement) {
    lastError_.clear();
    reader_->failed = false;
    if (!tx_) {
        fail("no transaction object is bound (SetTransObject)");
        return -1;
    }
    long start = events_ ? events_->retrieveStart() : 0;
    if (start == 1) {
        fail("the retrieve was cancelled by retrievestart");
        return -1;
    }
    if (!tx_) {  // another definition or full state from retrievestart
        fail("no transaction object is bound (SetTransObject)");
        return -1;
    }
    statement.start = start;
    if (start != 2) {
        startOver();
        reader_->lastArguments = args;
    }
    statement.number = reader_->readsEnded;
    std::string& select = statement.select;
    select = def_->retrieve();
    const bool procedure = select.empty() && !def_->procedure().empty();
    statement.procedure = procedure;
    if (procedure) select = std::string(def_->procedure());
    if (select.empty()) {  // an external object has nothing to read
        if (events_) events_->retrieveEnd(rowCount());
        return rowCount();
    }
    std::vector<Value> filterValues;
    DatabaseFilter& filter = reader_->filter;
    filter.deferred = false;  // this read applies the criteria
    if (!procedure && start != 2 &&
        filter.narrow(select, filterValues, def_->filterCriteria(), specs_, tx_, *this))
        filter.readUnder = def_->filterCriteria();
    else
        filter.readUnder.reset();

    // Arguments are declared by name; the statement binds its host variables in order of first use.
    std::vector<Argument> declared = def_->arguments();
    std::vector<std::string> hostNames =
        procedure ? procedureHostNames(select) : sql::translate(select, sql::Dialect::SQLite).hostNames;
    Params& params = statement.params;
    params.reserve(hostNames.size());
    for (const std::string& host : hostNames) {
        if (const size_t k = filter.readUnder ? DatabaseFilter::hostNumber(host) : 0;
            k > 0 && k <= filterValues.size()) {
            params.push_back(filterValues[k - 1]);
            continue;
        }
        Value v;
        for (size_t a = 0; a < declared.size(); ++a) {
            if (!equalsNoCase(declared[a].name, host)) continue;
            Type t = argumentType(declared[a].type);
            if (a < args.size() && !args[a].isNull())
                v = t == Type::Any ? args[a] : args[a].as(t);
            else
                v = Value::null(t);
            break;
        }
        params.push_back(std::move(v));
    }
    if (events_) {
        long r = events_->sqlPreview(SqlKind::Select, select, params, Buffer::Primary, 0);
        if (r == 1) {
            fail("the retrieve was stopped by sqlpreview");
            return -1;
        }
        if (r == 2) return rowCount();
        // A retrieve, a reset, another definition or full state from sqlpreview ended this one before
        // its read: the rows are what that call left.
        if (statement.number != reader_->readsEnded) return heldRowCount();
    }
    // A whole number argument goes to the database as an integer: a server compares it with an integer
    // column through the column's index, where a double would convert the column's value of every row.
    for (Value& v : params) {
        if (v.type() != Type::Double || v.isNull()) continue;
        const double d = v.toDouble();
        if (d == std::trunc(d) && std::fabs(d) < 9007199254740992.0) v = Value(static_cast<long long>(d));
    }
    return std::nullopt;
}

long DataStore::endRetrieve(const RetrieveStatement& statement, long code) {
    if (statement.number != reader_->readsEnded) return heldRowCount();  // a call from inside ended it
    store_->touch();
    if (reader_->asNeeded) return heldRowCount();  // retrieveend comes with the last row
    if (code < 0) {
        // The rows a failed query read are not the rows it finds, nor filtered: none are shown as found.
        if (reader_->filter.readUnder || reader_->filter.rereading ||
            reader_->filter.queries(def_->filterCriteria()))
            store_->clearRows();
        reader_->failed = true;
        lastError_ = tx_->SQLErrText;
        if (!events_) return -1;
        // A read refused inside a unit of work that holds writes or locks (a series locked for the number
        // it is about to read) is told once the unit has let go, as a failed update is: the error window
        // or box its dberror script opens waits for the clerk, and no other desk may wait on this one
        // meanwhile. Otherwise at once.
        if (tx_->holdsWritesOrLocks()) {
            tx_->afterUnitOfWork(
                failureReport(tx_->SQLDBCode, tx_->SQLErrText, statement.select, Buffer::Primary, 0));
            return -1;
        }
        // The report may wait for the clerk (a message box, an error window) while other work reads on the
        // transaction object (a timer's list, on a new session where the server ended this one): once it is
        // told, the transaction object tells the failure again, as the store does.
        const KeptOutcome failure(*tx_);
        const long handled =
            events_->dbError(tx_->SQLDBCode, tx_->SQLErrText, statement.select, Buffer::Primary, 0);
        if (handled != 1) events_->dbErrorMessage(tx_->SQLErrText);
        return -1;
    }
    // The criteria are read after retrievestart, which may have changed them.
    DatabaseFilter& filter = reader_->filter;
    filter.filteredAtEnd = 0;
    if (!def_->filterCriteria().empty() && filterHeld() == 1 && filter.readUnder &&
        def_->filterCriteria() == *filter.readUnder)
        filter.filteredAtEnd = store_->version;
    if (!def_->sortCriteria().empty()) sort();
    if (events_) events_->retrieveEnd(rowCount());
    return rowCount();
}

void DataStore::startOver() {
    dropRead();  // this call may have come from the rows of the read under way
    store_->clearRows();
    nested_.clear();  // the slots start again from 0
}

bool DataStore::readsOwnRowsOnly() const {
    if (isComposite() || sharePrimary_ || !shareSecondaries_.empty()) return false;
    for (const Clause* obj : def_->objects())
        if (isReport(*obj)) return false;
    return true;
}

}  // namespace vt::dw
