// The data-window model: definition and binding, Retrieve, rows and items with their status, the
// expression context over the primary buffer, filter, sort, find, groups, ShareData and drop-down
// children. Update generation lives in update.cpp, the full state and import in state.cpp.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "dwmodel/storage.h"
#include "sql/backend.h"
#include "sql/dialect.h"
#include "text/text.h"

namespace vt::dw {

namespace {

std::string_view trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The items of a select's own column list ("select a, b + 1, f(c, d) from ..."), or 0 where it cannot
// tell: a "*", a common table expression, no FROM.
size_t selectListItems(std::string_view sql) {
    size_t i = 0, items = 1;
    int depth = 0;
    bool any = false;
    char last = ',';  // the last character outside parentheses and quotes that is no blank
    auto word = [&](size_t at, std::string_view w) {
        if (at + w.size() > sql.size() || !equalsNoCase(sql.substr(at, w.size()), w)) return false;
        auto part = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
        return (at == 0 || !part(sql[at - 1])) && (at + w.size() == sql.size() || !part(sql[at + w.size()]));
    };
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    if (!word(i, "select")) return 0;
    i += 6;
    for (; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '[') {
            const char close = c == '[' ? ']' : c;
            for (++i; i < sql.size() && sql[i] != close; ++i) {
            }
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (depth != 0) continue;
        if (c == ',') {
            ++items;
            last = ',';
            continue;
        }
        // Every column ("*", "t.*"), not a product.
        if (c == '*' && (last == ',' || last == '.' || !any)) return 0;
        if (word(i, "from")) return any ? items : 0;
        if (!std::isspace(static_cast<unsigned char>(c))) any = true, last = c;
    }
    return 0;
}

// Whether a select joins the rows of several selects (UNION, EXCEPT, INTERSECT), outside quotes.
bool combinesSelects(std::string_view sql) {
    auto part = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '[') {
            const char close = c == '[' ? ']' : c;
            for (++i; i < sql.size() && sql[i] != close; ++i) {
            }
            continue;
        }
        if (!part(c) || (i > 0 && part(sql[i - 1]))) continue;
        size_t e = i;
        while (e < sql.size() && part(sql[e])) ++e;
        const std::string_view w = sql.substr(i, e - i);
        if (equalsNoCase(w, "union") || equalsNoCase(w, "except") || equalsNoCase(w, "intersect"))
            return true;
        i = e - 1;
    }
    return false;
}

// The number of a host variable the filter's database condition named (":vt_filter3" is 3), or 0.
size_t filterHost(std::string_view name) {
    constexpr std::string_view kPrefix = "vt_filter";
    if (name.size() <= kPrefix.size() || !equalsNoCase(name.substr(0, kPrefix.size()), kPrefix)) return 0;
    size_t n = 0;
    for (char c : name.substr(kPrefix.size())) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + size_t(c - '0');
    }
    return n;
}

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

}  // namespace

const char* rowStatusName(RowStatus s) {
    switch (s) {
        case RowStatus::NotModified:
            return "NotModified!";
        case RowStatus::DataModified:
            return "DataModified!";
        case RowStatus::New:
            return "New!";
        case RowStatus::NewModified:
            return "NewModified!";
    }
    return "?";
}

// A compute object exposed to expressions by its name; parsed on first use.
struct DataStore::Computed {
    std::string name;
    std::string text;
    Expression expr;
    bool parsed = false;
};

// ---------------------------------------------------------------------------------------------------------
// Definition and binding

DataStore::DataStore() {
    adoptDefinition(Definition());
}

DataStore::DataStore(std::string_view dataObject) : DataStore() {
    setDataObject(dataObject);
}

DataStore::~DataStore() {
    dropRead();
    detachShares();
}

int DataStore::setDataObject(std::string_view name) {
    std::string error;
    std::shared_ptr<const Definition> def = findDataObject(name, &error);
    dataObject_ = std::string(name);
    tx_ = nullptr;
    if (!def) {
        adoptDefinition(Definition());
        fail(error.empty() ? "no data object named '" + std::string(name) + "'" : error);
        return -1;
    }
    adoptDefinition(*def);
    return 1;
}

int DataStore::create(std::string_view syntax, std::string* error) {
    std::string why;
    std::optional<Definition> def = Definition::parse(syntax, &why);
    if (!def) {
        fail(why);
        if (error) *error = why;
        return -1;
    }
    adoptDefinition(std::move(*def));
    return 1;
}

// Takes `def` as this model's definition: the rows go (a model sharing this one's rows keeps them), the
// drop-down children go, and Evaluate(...) of the new definition is answered here.
void DataStore::adoptDefinition(Definition def) {
    dropRead();
    detachShares();
    children_.clear();
    nested_.clear();
    def_ = std::make_unique<Definition>(std::move(def));
    def_->setEvaluateHook([this](std::string_view e, long long row) { return evaluate(e, long(row)); });
    store_.reset();
    refreshColumns();
}

// Re-reads the table columns and compute objects after the definition changed. The rows stay when the
// columns keep their storage; a changed column layout starts an empty store.
void DataStore::refreshColumns() {
    specs_ = def_->columns();
    bool same = store_ && store_->cols.size() == specs_.size();
    for (size_t c = 0; same && c < specs_.size(); ++c) {
        Column probe = makeColumn(specs_[c]);
        same = probe.kind == store_->cols[c].kind && probe.type == store_->cols[c].type &&
               (probe.kind != Storage::Decimal || probe.scale == store_->cols[c].scale);
    }
    if (!same) newStore();
    computes_.clear();
    for (const Clause* obj : def_->objects()) {
        if (!equalsNoCase(obj->kind, "compute") || obj->objectName().empty()) continue;
        auto c = std::make_unique<Computed>();
        c->name = std::string(obj->objectName());
        c->text = std::string(obj->get("expression"));
        computes_.push_back(std::move(c));
    }
    scratch_.assign(specs_.size() + computes_.size(), Value());
    groupVersion_ = 0;
}

void DataStore::newStore() {
    readUnderFilter_ = false;
    store_ = std::make_shared<Store>();
    for (const ColumnSpec& spec : specs_) store_->cols.push_back(makeColumn(spec));
    store_->touch();
}

// Leaves any sharing: a secondary keeps nothing of the primary; the secondaries of this model keep the
// rows they see (they own them jointly) but no longer follow this model.
void DataStore::detachShares() {
    if (sharePrimary_) {
        auto& list = sharePrimary_->shareSecondaries_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        sharePrimary_ = nullptr;
    }
    for (DataStore* s : shareSecondaries_) s->sharePrimary_ = nullptr;
    shareSecondaries_.clear();
}

std::string DataStore::describe(std::string_view paths) const {
    if (reading_ && Lower(paths).find("evaluate") != std::string::npos) finishRead();
    return def_->describe(paths);
}

std::string DataStore::modify(std::string_view commands) {
    uint64_t before = def_->revision();
    std::string answer = def_->modify(commands);
    if (answer.empty() && def_->revision() != before) refreshColumns();
    return answer;
}

int DataStore::setPosition(std::string_view name, std::string_view band, bool toFront) {
    return def_->setPosition(name, band, toFront);
}

int DataStore::setTransObject(Transaction& t) {
    Transaction* old = tx_;
    tx_ = &t;
    for (auto& [name, child] : children_)
        if (!child->tx_ || child->tx_ == old) child->tx_ = &t;
    for (auto& [key, child] : nested_)
        if (!child->tx_ || child->tx_ == old) child->setTransObject(t);
    return 1;
}

// ---------------------------------------------------------------------------------------------------------
// Retrieve

std::string DataStore::getSQLSelect() const {
    return std::string(def_->retrieve());
}

int DataStore::setSQLSelect(std::string_view select) {
    std::string_view s = trim(select);
    if (s.size() < 6 || !equalsNoCase(s.substr(0, 6), "select")) {
        fail("not a SELECT statement");
        return -1;
    }
    def_->setRetrieve(std::string(s));
    return 1;
}

namespace {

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

namespace {

// Appends each row a SELECT reads to the store, through the appender chosen per column.
class RetrievedRows final : public RowSink {
  public:
    RetrievedRows(DataStore::Store& st, ModelEvents* ev) : st_(st), ev_(ev) {}
    // The model ended the read from inside it (a retrieverow script that reset the rows).
    void stop() { stopped_ = true; }

    void columns(const std::vector<ColumnInfo>& cols) override {
        const size_t n = std::min(st_.cols.size(), cols.size());
        appenders_.resize(n);
        types_.resize(n);
        for (size_t c = 0; c < n; ++c) {
            types_[c] = cols[c].type;
            appenders_[c] = cellAppender(st_.cols[c], cols[c].type);
        }
    }

    bool row(std::span<const Cell> cells) override {
        static const Value kNullValue;
        if (stopped_) return false;
        const uint32_t slot = st_.slots++;
        const size_t n = std::min(appenders_.size(), cells.size());
        for (size_t c = 0; c < n; ++c) appenders_[c](st_.cols[c], slot, cells[c], types_[c]);
        for (size_t c = n; c < st_.cols.size(); ++c) st_.cols[c].append(slot, kNullValue);
        st_.status.push_back(static_cast<uint8_t>(RowStatus::NotModified));
        st_.buf[0].push_back(slot);
        return !(ev_ && ev_->retrieveRow(static_cast<long>(st_.buf[0].size())) == 1);
    }

  private:
    DataStore::Store& st_;
    ModelEvents* ev_;
    std::vector<CellAppender> appenders_;
    std::vector<Type> types_;
    bool stopped_ = false;
};

// The rows a retrieve as needed reads before it shows them: a few screens of a list.
constexpr long kFirstRows = 200;

// A report object showing another data object's rows (a nested report).
bool isReport(const Clause& c) {
    return equalsNoCase(c.kind, "report") && !c.get("dataobject").empty();
}

}  // namespace

struct DataStore::OpenRetrieve {
    std::unique_ptr<RetrievedRows> sink;
    std::unique_ptr<Transaction::OpenRead> read;
    bool busy = false;  // rows are being read
};

// Retrieve: the holder's own rows, then its nested reports. A composite has no rows of its own: it answers
// 1 for its block when every nested report was read, -1 when one failed.
long DataStore::retrieve(const std::vector<Value>& args) {
    const long rows = retrieveRows(args);
    if (rows < 0) return rows;
    const int nested = retrieveNested(args);
    if (isComposite()) return nested;
    return rows;
}

struct DataStore::RetrieveStatement {
    std::string select;
    Params params;
    bool procedure = false;
    long start = 0;  // what retrievestart answered (2: append to the rows held)
};

long DataStore::retrieveRows(const std::vector<Value>& args) {
    RetrieveStatement statement;
    if (const std::optional<long> ended = startRetrieve(args, statement)) return *ended;
    Store& st = *store_;
    const size_t ncols = st.cols.size();
    static const Value kNullValue;
    ModelEvents* ev = events_;
    long code;
    if (statement.procedure) {
        // The procedure's result columns fill the table columns in order.
        code = tx_->queryProcedure(
            statement.select, statement.params, nullptr, [&](const std::vector<Value>& values) {
                uint32_t slot = st.slots++;
                size_t n = std::min(ncols, values.size());
                for (size_t c = 0; c < n; ++c) st.cols[c].append(slot, values[c]);
                for (size_t c = n; c < ncols; ++c) st.cols[c].append(slot, kNullValue);
                st.status.push_back(static_cast<uint8_t>(RowStatus::NotModified));
                st.buf[0].push_back(slot);
                return !(ev && ev->retrieveRow(static_cast<long>(st.buf[0].size())) == 1);
            });
    } else {
        // Cells go straight from the driver into the column store: no Value per cell on this path.
        auto sink = std::make_unique<RetrievedRows>(st, ev);
        std::unique_ptr<Transaction::OpenRead> read;
        if (mayReadAsNeeded(statement.start))
            read = tx_->openRead(statement.select, statement.params, *sink, kFirstRows, code);
        if (read && !read->done())
            reading_.reset(new OpenRetrieve{std::move(sink), std::move(read)});
        else if (!read)
            code = tx_->queryCells(statement.select, statement.params, *sink);
        if (!reading_ && code >= 0) st.trim();  // the rows read in full
    }
    return endRetrieve(statement, code);
}

std::optional<long> DataStore::startRetrieve(const std::vector<Value>& args, RetrieveStatement& statement) {
    lastError_.clear();
    readFailed_ = false;
    if (!tx_) {
        fail("no transaction object is bound (SetTransObject)");
        return -1;
    }
    long start = events_ ? events_->retrieveStart() : 0;
    if (start == 1) {
        fail("the retrieve was cancelled by retrievestart");
        return -1;
    }
    statement.start = start;
    Store& st = *store_;
    if (start != 2) {
        dropRead();  // a read left open ends where it stands, whether or not this one stays open
        st.clearRows();
        nested_.clear();  // the slots start again from 0
        lastArguments_ = args;
    }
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
    filterDeferred_ = false;  // this read applies the criteria
    readUnderFilter_ = !procedure && start != 2 && filteredSelect(select, filterValues);
    if (readUnderFilter_) readCriteria_ = def_->filterCriteria();

    // Arguments are declared by name; the statement binds its host variables in order of first use.
    std::vector<Argument> declared = def_->arguments();
    std::vector<std::string> hostNames =
        procedure ? procedureHostNames(select) : sql::translate(select, sql::Dialect::SQLite).hostNames;
    Params& params = statement.params;
    params.reserve(hostNames.size());
    for (const std::string& host : hostNames) {
        if (const size_t k = readUnderFilter_ ? filterHost(host) : 0; k > 0 && k <= filterValues.size()) {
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
    store_->touch();
    if (reading_) return heldRowCount();  // retrieveend comes with the last row
    if (code < 0) {
        // The rows a failed query read are not the rows it finds: none are shown as found.
        if (readUnderFilter_) store_->clearRows();
        readFailed_ = true;
        lastError_ = tx_->SQLErrText;
        long handled =
            events_ ? events_->dbError(tx_->SQLDBCode, tx_->SQLErrText, statement.select, Buffer::Primary, 0)
                    : 0;
        if (events_ && handled != 1) events_->dbErrorMessage(tx_->SQLErrText);
        return -1;
    }
    // The criteria are read after retrievestart, which may have changed them.
    if (!def_->filterCriteria().empty()) filterHeld();
    if (!def_->sortCriteria().empty()) sort();
    if (events_) events_->retrieveEnd(rowCount());
    return rowCount();
}

bool DataStore::readsAtOnce() const {
    return tx_ && !def_->retrieve().empty() && !def_->retrieveAsNeeded() &&
           !(events_ && events_->watchesRows()) && readsOwnRowsOnly();
}

bool DataStore::readsOwnRowsOnly() const {
    if (isComposite() || sharePrimary_ || !shareSecondaries_.empty()) return false;
    for (const Clause* obj : def_->objects())
        if (isReport(*obj)) return false;
    return true;
}

void DataStore::retrieveAtOnce(std::span<AtOnce> models) {
    // The models that read together: plain selects on the first such model's transaction object.
    Transaction* tx = nullptr;
    std::vector<AtOnce*> together;
    for (AtOnce& m : models) {
        if (!m.store->readsAtOnce() || (tx && m.store->tx_ != tx)) continue;
        tx = m.store->tx_;
        together.push_back(&m);
    }
    // Each one up to its read, in turn; those that end before reading are answered now.
    std::vector<RetrieveStatement> statements(together.size());
    std::vector<std::unique_ptr<RetrievedRows>> sinks(together.size());
    std::vector<Transaction::ReadAtOnce> reads;
    std::vector<size_t> reading;  // the place in `together` of each read
    for (size_t i = 0; i < together.size(); ++i) {
        DataStore& ds = *together[i]->store;
        if (const std::optional<long> ended = ds.startRetrieve(together[i]->args, statements[i])) {
            together[i]->answer = *ended;
            continue;
        }
        sinks[i] = std::make_unique<RetrievedRows>(*ds.store_, nullptr);
        Transaction::ReadAtOnce& r = reads.emplace_back();
        r.sql = statements[i].select;
        r.params = statements[i].params;
        r.sink = sinks[i].get();
        reading.push_back(i);
    }
    if (tx && !tx->readAtOnce(reads)) {
        for (Transaction::ReadAtOnce& r : reads) {
            r.code = tx->queryCells(r.sql, r.params, *r.sink);
            r.rows = tx->SQLNRows, r.dbCode = tx->SQLDBCode, r.error = tx->SQLErrText;
        }
    }
    // Their ends in turn, each with its own read's outcome on the transaction object.
    for (size_t k = 0; k < reads.size(); ++k) {
        const size_t i = reading[k];
        DataStore& ds = *together[i]->store;
        tx->takeOutcome(reads[k]);
        if (reads[k].code >= 0) ds.store_->trim();
        together[i]->answer = ds.endRetrieve(statements[i], reads[k].code);  // no nested reports to read
    }
    // The others retrieve as they always do.
    for (AtOnce& m : models)
        if (std::find(together.begin(), together.end(), &m) == together.end())
            m.answer = m.store->retrieve(m.args);
}

// The rows that may pass the filter are read as a table of their own, its columns named by number, with
// the database's condition on them: whatever the select joins, groups or computes, the condition sees
// its result columns, and the database carries it down to the tables' indexes.
bool DataStore::filteredSelect(std::string& select, std::vector<Value>& values) const {
    if (!filterInDatabase_ || !tx_ || !tx_->backend() || tx_->backend()->dialect() == sql::Dialect::TSql)
        return false;
    const std::string_view criteria = trim(def_->filterCriteria());
    const size_t n = specs_.size();
    if (criteria.empty() || n == 0 || selectListItems(select) != n) return false;
    Expression e = Expression::parse(criteria, *this);
    if (!e.valid()) return false;
    auto name = [](size_t column) { return "vt_" + std::to_string(column + 1); };
    // A column the select reads from a table with a table of pieces: a part of its text is found through
    // that table's values. Not where the select joins other selects' rows to its own (UNION, ...): a value
    // may come from another table there.
    const std::map<std::string, std::string>& pieceTables = tx_->backend()->pieceTables;
    const bool ownRows = !pieceTables.empty() && !combinesSelects(select);
    auto pieces = [&](int column) -> std::optional<PieceIndex> {
        if (!ownRows || column < 0 || size_t(column) >= n) return std::nullopt;
        const std::string dbname = Lower(specs_[size_t(column)].dbname);
        const auto found = pieceTables.find(dbname);
        if (found == pieceTables.end()) return std::nullopt;
        return PieceIndex{found->second, "value"};
    };
    DatabaseCondition c = databaseCondition(
        e, *this,
        [&](int column) { return column >= 0 && size_t(column) < n ? name(size_t(column)) : std::string(); },
        tx_->backend()->dialect() == sql::Dialect::SQLite, pieces);
    if (c.sql.empty()) return false;
    std::string names;
    for (size_t i = 0; i < n; ++i) names += (i > 0 ? ", " : "") + name(i);
    select = "WITH vt_rows (" + names + ") AS (" + select + ") SELECT * FROM vt_rows WHERE " + c.sql;
    values = std::move(c.params);
    return true;
}

bool DataStore::rowsAsRead() const {
    const Store& st = *store_;
    if (!st.buf[2].empty() || st.buf[0].size() + st.buf[1].size() != st.slots) return false;
    for (int b = 0; b < 2; ++b)
        for (uint32_t slot : st.buf[b])
            if (RowStatus(st.status[slot]) != RowStatus::NotModified) return false;
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Rows

long DataStore::rowCount() const {
    finishRead();
    return heldRowCount();
}

long DataStore::heldRowCount() const {
    return static_cast<long>(view_ ? view_->size() : store_->buf[0].size());
}

bool DataStore::readingOn() const {
    return reading_ != nullptr;
}

bool DataStore::mayReadAsNeeded(long start) const {
    if (!def_->retrieveAsNeeded() || start == 2) return false;
    if (!def_->filterCriteria().empty() || !def_->sortCriteria().empty()) return false;
    return readsOwnRowsOnly();
}

long DataStore::readFurther(long rows) {
    if (!reading_ || reading_->busy) return 0;
    reading_->busy = true;
    const long got = reading_->read->more(rows);
    if (!reading_) return got;  // ended from inside the read
    reading_->busy = false;
    if (got != 0 || reading_->read->done()) store_->touch();
    if (!reading_->read->done()) return got;
    std::unique_ptr<OpenRetrieve> ended = std::move(reading_);
    if (got < 0) {
        reportFailure(ended->read->failureCode(), ended->read->failure(), std::string(def_->retrieve()),
                      Buffer::Primary, 0);
        return -1;
    }
    if (events_) events_->retrieveEnd(rowCount());
    return got;
}

void DataStore::finishRead() const {
    if (reading_ && !reading_->busy) const_cast<DataStore*>(this)->readFurther(LONG_MAX);
}

void DataStore::dropRead() const {
    if (!reading_) return;
    if (reading_->busy) {
        reading_->sink->stop();  // ends with the row being read
        return;
    }
    reading_.reset();
}

long DataStore::rowCountOf(Buffer buffer) const {
    if (buffer == Buffer::Primary) finishRead();
    return static_cast<long>(store_->buf[static_cast<int>(buffer)].size());
}

long DataStore::filteredCount() const {
    return rowCountOf(Buffer::Filter);
}

long DataStore::deletedCount() const {
    return rowCountOf(Buffer::Delete);
}

long DataStore::modifiedCount() const {
    long n = 0;
    for (int b = 0; b < 2; ++b)
        for (uint32_t slot : store_->buf[b]) {
            auto s = RowStatus(store_->status[slot]);
            if (s == RowStatus::DataModified || s == RowStatus::NewModified) ++n;
        }
    return n;
}

int DataStore::markEntered(long row) {
    const auto& primary = store_->buf[0];
    if (row < 1 || row > long(primary.size())) return -1;
    const uint32_t slot = primary[row - 1];
    const auto s = RowStatus(store_->status[slot]);
    if (s != RowStatus::DataModified && s != RowStatus::NewModified) return -1;
    store_->edit(slot).entered = true;
    return 1;
}

bool DataStore::isEntered(long row) const {
    const auto& primary = store_->buf[0];
    if (row < 1 || row > long(primary.size())) return false;
    const uint32_t slot = primary[row - 1];
    const auto s = RowStatus(store_->status[slot]);
    if (s != RowStatus::DataModified && s != RowStatus::NewModified) return false;
    const RowEdit* e = store_->findEdit(slot);
    return e && e->entered;
}

long DataStore::enteredCount() const {
    long n = 0;
    for (int b = 0; b < 2; ++b)
        for (uint32_t slot : store_->buf[b]) {
            auto s = RowStatus(store_->status[slot]);
            if (s != RowStatus::DataModified && s != RowStatus::NewModified) continue;
            const RowEdit* e = store_->findEdit(slot);
            if (e && e->entered) ++n;
        }
    return n;
}

long DataStore::insertRow(long row) {
    finishRead();
    auto& primary = store_->buf[0];
    if (row < 0 || row > long(primary.size()) + 1) {
        fail("row " + std::to_string(row) + " does not exist");
        return -1;
    }
    if (row == 0) row = long(primary.size()) + 1;
    uint32_t slot = store_->addSlot(RowStatus::New);
    for (size_t c = 0; c < specs_.size(); ++c) {
        if (!specs_[c].initial) continue;
        std::string_view text = *specs_[c].initial;
        Column& col = store_->cols[c];
        if (col.kind == Storage::Text) {
            col.store(slot, Value(text));
        } else if (equalsNoCase(trim(text), "today") &&
                   (col.kind == Storage::Date || col.kind == Storage::DateTime)) {
            col.store(slot, Value(Today()));
        } else if (!trim(text).empty()) {
            col.store(slot, Value(trim(text)).as(col.type));
        }
    }
    primary.insert(primary.begin() + (row - 1), slot);
    store_->touch();
    return row;
}

int DataStore::deleteRow(long row) {
    if (row == 0) row = currentRow_;
    uint32_t slot;
    if (!resolveRow(row, Buffer::Primary, &slot)) return -1;
    auto& primary = store_->buf[0];
    primary.erase(primary.begin() + (row - 1));
    auto s = RowStatus(store_->status[slot]);
    VT_ASSERT(s <= RowStatus::NewModified, "a row status out of its range");
    if (s == RowStatus::New || s == RowStatus::NewModified)
        store_->edits.erase(slot);  // never saved: nothing to delete in the database
    else
        store_->buf[2].push_back(slot);
    store_->touch();
    return 1;
}

int DataStore::reset() {
    dropRead();
    readUnderFilter_ = false;
    store_->clearRows();
    nested_.clear();
    return 1;
}

int DataStore::setDetailHeight(long start, long end, int height) {
    const auto& rows = store_->buf[0];
    if (start < 1 || end < start || end > long(rows.size()) || height < 0) return -1;
    for (long r = start; r <= end; ++r) store_->detailHeights[rows[size_t(r - 1)]] = height;
    return 1;
}

std::optional<int> DataStore::detailHeight(long row) const {
    const auto& rows = store_->buf[0];
    if (row < 1 || row > long(rows.size())) return std::nullopt;
    const auto it = store_->detailHeights.find(rows[size_t(row - 1)]);
    return it == store_->detailHeights.end() ? std::nullopt : std::optional<int>(it->second);
}

int DataStore::rowsDiscard(long start, long end, Buffer buffer) {
    finishRead();
    auto& rows = store_->buf[static_cast<int>(buffer)];
    if (start < 1 || end < start || end > long(rows.size())) {
        fail("rows " + std::to_string(start) + " to " + std::to_string(end) + " do not exist");
        return -1;
    }
    for (long r = start; r <= end; ++r) store_->edits.erase(rows[r - 1]);
    rows.erase(rows.begin() + (start - 1), rows.begin() + end);
    store_->touch();
    return 1;
}

int DataStore::rowsCopy(long start, long end, Buffer from, DataStore& target, long before, Buffer to) {
    return moveRows(start, end, from, target, before, to, false);
}

int DataStore::rowsMove(long start, long end, Buffer from, DataStore& target, long before, Buffer to) {
    return moveRows(start, end, from, target, before, to, true);
}

// Copies or moves rows start..end of buffer `from` into `target` before row `before` of buffer `to`.
// Inside one store a move only relinks the slots (status and originals stay); otherwise the rows are
// copied by column position as NewModified! rows and, for a move, dropped here.
int DataStore::moveRows(long start, long end, Buffer from, DataStore& target, long before, Buffer to,
                        bool remove) {
    finishRead();
    target.finishRead();
    auto& src = store_->buf[static_cast<int>(from)];
    if (start < 1 || end < start || end > long(src.size())) {
        fail("rows " + std::to_string(start) + " to " + std::to_string(end) + " do not exist");
        return -1;
    }
    std::vector<uint32_t> slots(src.begin() + (start - 1), src.begin() + end);
    Store& dst = *target.store_;
    auto& out = dst.buf[static_cast<int>(to)];
    if (remove && &dst == store_.get()) {
        src.erase(src.begin() + (start - 1), src.begin() + end);
        long at = std::clamp(before, 1L, long(out.size()) + 1);
        out.insert(out.begin() + (at - 1), slots.begin(), slots.end());
        dst.touch();
        return 1;
    }
    std::vector<uint32_t> made;
    made.reserve(slots.size());
    size_t ncols = std::min(store_->cols.size(), dst.cols.size());
    for (uint32_t slot : slots) {
        std::vector<Value> values(ncols);
        for (size_t c = 0; c < ncols; ++c) values[c] = store_->cols[c].read(slot);
        uint32_t copy = dst.addSlot(RowStatus::NewModified);
        RowEdit& e = dst.edit(copy);
        for (size_t c = 0; c < ncols; ++c) {
            if (values[c].isNull()) continue;
            if (dst.cols[c].store(copy, values[c])) e.modified[c] = 1;
        }
        made.push_back(copy);
    }
    if (remove) {
        for (uint32_t slot : slots) store_->edits.erase(slot);
        src.erase(src.begin() + (start - 1), src.begin() + end);
        store_->touch();
    }
    long at = std::clamp(before, 1L, long(out.size()) + 1);
    out.insert(out.begin() + (at - 1), made.begin(), made.end());
    dst.touch();
    return 1;
}

// ---------------------------------------------------------------------------------------------------------
// Items

bool DataStore::resolveRow(long row, Buffer buffer, uint32_t* slot) const {
    if (reading_ && buffer == Buffer::Primary && row > heldRowCount()) finishRead();
    const auto& rows = store_->buf[static_cast<int>(buffer)];
    if (row < 1 || row > long(rows.size())) {
        fail("row " + std::to_string(row) + " does not exist");
        return false;
    }
    *slot = rows[row - 1];
    VT_ASSERT(*slot < store_->slots, "a buffer lists a row the store does not hold");
    return true;
}

int DataStore::columnNumber(std::string_view name) const {
    for (size_t c = 0; c < specs_.size(); ++c)
        if (equalsNoCase(specs_[c].name, name)) return int(c) + 1;
    return 0;
}

// The 0-based column of a table column or computed field by name (-1 when none).
int DataStore::resolveColumn(std::string_view name) const {
    int idx = columnIndex(name);
    if (idx < 0) fail("no column named '" + std::string(name) + "'");
    return idx;
}

Value DataStore::readItem(uint32_t slot, int column, bool original) const {
    VT_ASSERT(column >= 0 && size_t(column) < store_->cols.size(), "a column the store does not hold");
    VT_ASSERT(slot < store_->slots, "a row the store does not hold");
    const Column& col = store_->cols[column];
    if (original) {
        auto s = RowStatus(store_->status[slot]);
        if (s == RowStatus::New || s == RowStatus::NewModified) return Value::null(col.type);
        const RowEdit* e = store_->findEdit(slot);
        if (e && e->original[column]) return *e->original[column];
    }
    return col.read(slot);
}

// The value of computed field `index` (0-based among the computes) for a primary row.
Value DataStore::computed(int index, long row) const {
    Computed& c = *computes_[index];
    if (!c.parsed) {
        c.parsed = true;
        c.expr = Expression::parse(c.text, *this);
    }
    if (!c.expr.valid() || computeDepth_ > 16) return Value();
    ++computeDepth_;
    Value v = c.expr.evaluate(*this, row);
    --computeDepth_;
    return v;
}

Value DataStore::getItem(long row, int column, Buffer buffer, bool original) const {
    uint32_t slot;
    if (column < 1 || column > int(specs_.size())) {
        fail("column " + std::to_string(column) + " does not exist");
        return Value();
    }
    if (!resolveRow(row, buffer, &slot)) return Value::null(store_->cols[column - 1].type);
    return readItem(slot, column - 1, original);
}

Value DataStore::getItem(long row, std::string_view column, Buffer buffer, bool original) const {
    int idx = resolveColumn(column);
    if (idx < 0) return Value();
    if (idx < int(specs_.size())) return getItem(row, idx + 1, buffer, original);
    uint32_t slot;
    if (buffer != Buffer::Primary || !resolveRow(row, buffer, &slot)) return Value();
    return computed(idx - int(specs_.size()), row);
}

namespace {
Value convertTo(const Value& v, Type t) {
    if (v.isNull()) return Value::null(t);
    if (t == Type::String) return Value(v.toString());
    return v.as(t);
}
}  // namespace

Value DataStore::getItemString(long row, std::string_view column, Buffer buffer, bool original) const {
    return convertTo(getItem(row, column, buffer, original), Type::String);
}
Value DataStore::getItemString(long row, int column, Buffer buffer, bool original) const {
    return convertTo(getItem(row, column, buffer, original), Type::String);
}
Value DataStore::getItemNumber(long row, std::string_view column, Buffer buffer, bool original) const {
    return convertTo(getItem(row, column, buffer, original), Type::Double);
}
Value DataStore::getItemDecimal(long row, std::string_view column, Buffer buffer, bool original) const {
    return convertTo(getItem(row, column, buffer, original), Type::Decimal);
}
Value DataStore::getItemDate(long row, std::string_view column, Buffer buffer, bool original) const {
    return convertTo(getItem(row, column, buffer, original), Type::Date);
}
Value DataStore::getItemDateTime(long row, std::string_view column, Buffer buffer, bool original) const {
    return convertTo(getItem(row, column, buffer, original), Type::DateTime);
}
Value DataStore::getItemTime(long row, std::string_view column, Buffer buffer, bool original) const {
    return convertTo(getItem(row, column, buffer, original), Type::Time);
}

// Writes an item; with `mark` the item becomes modified (its retrieved value kept once) and the row's
// status follows (NotModified! -> DataModified!, New! -> NewModified!).
int DataStore::writeItem(uint32_t slot, int column, const Value& v, bool mark) {
    VT_ASSERT(column >= 0 && size_t(column) < store_->cols.size(), "a column the store does not hold");
    VT_ASSERT(slot < store_->slots, "a row the store does not hold");
    Column& col = store_->cols[column];
    if (!col.accepts(v)) {
        fail("the value does not suit column '" + specs_[column].name + "'");
        return -1;
    }
    std::optional<Value> before;
    auto status = RowStatus(store_->status[slot]);
    bool fromDb = status == RowStatus::NotModified || status == RowStatus::DataModified;
    if (mark && fromDb && !store_->modified(slot, column)) {
        const RowEdit* e = store_->findEdit(slot);
        if (!e || !e->original[column]) before = col.read(slot);
    }
    if (!col.store(slot, v)) {
        fail("the value does not suit column '" + specs_[column].name + "'");
        return -1;
    }
    if (mark) {
        RowEdit& e = store_->edit(slot);
        e.modified[column] = 1;
        if (before) e.original[column] = std::move(before);
        if (status == RowStatus::NotModified) store_->status[slot] = uint8_t(RowStatus::DataModified);
        if (status == RowStatus::New) store_->status[slot] = uint8_t(RowStatus::NewModified);
    }
    store_->touch();
    return 1;
}

int DataStore::setItem(long row, int column, const Value& value, Buffer buffer) {
    uint32_t slot;
    if (column < 1 || column > int(specs_.size())) {
        fail("column " + std::to_string(column) + " does not exist");
        return -1;
    }
    if (!resolveRow(row, buffer, &slot)) return -1;
    return writeItem(slot, column - 1, value, true);
}

int DataStore::setItem(long row, std::string_view column, const Value& value, Buffer buffer) {
    int c = columnNumber(column);
    if (c == 0) {
        fail("no column named '" + std::string(column) + "'");
        return -1;
    }
    return setItem(row, c, value, buffer);
}

std::optional<RowStatus> DataStore::getItemStatus(long row, int column, Buffer buffer) const {
    uint32_t slot;
    if (column < 0 || column > int(specs_.size()) || !resolveRow(row, buffer, &slot)) return std::nullopt;
    if (column == 0) return RowStatus(store_->status[slot]);
    return store_->modified(slot, column - 1) ? RowStatus::DataModified : RowStatus::NotModified;
}

// SetItemStatus. For the row (column 0): NotModified! makes the row as if just retrieved with its present
// values; DataModified! marks every updatable item (so Update writes the row); New! and NewModified! make
// it a row to insert. For an item: DataModified! marks it, NotModified! clears its flag (the row returns to
// NotModified! / New! when no item stays marked).
int DataStore::setItemStatus(long row, int column, Buffer buffer, RowStatus status) {
    uint32_t slot;
    if (column < 0 || column > int(specs_.size()) || !resolveRow(row, buffer, &slot)) return -1;
    Store& st = *store_;
    auto cur = RowStatus(st.status[slot]);
    bool isNew = cur == RowStatus::New || cur == RowStatus::NewModified;
    if (column == 0) {
        switch (status) {
            case RowStatus::NotModified:
                st.edits.erase(slot);
                st.status[slot] = uint8_t(RowStatus::NotModified);
                break;
            case RowStatus::DataModified: {
                RowEdit& e = st.edit(slot);
                for (size_t c = 0; c < specs_.size(); ++c) {
                    if (!specs_[c].update || e.modified[c]) continue;
                    if (!isNew && !e.original[c]) e.original[c] = st.cols[c].read(slot);
                    e.modified[c] = 1;
                }
                st.status[slot] = uint8_t(isNew ? RowStatus::NewModified : RowStatus::DataModified);
                break;
            }
            case RowStatus::New:
                st.edits.erase(slot);
                st.status[slot] = uint8_t(RowStatus::New);
                break;
            case RowStatus::NewModified: {
                RowEdit& e = st.edit(slot);
                for (size_t c = 0; c < specs_.size(); ++c) {
                    e.original[c].reset();
                    if (!st.cols[c].isNull(slot)) e.modified[c] = 1;
                }
                st.status[slot] = uint8_t(RowStatus::NewModified);
                break;
            }
        }
        st.touch();
        return 1;
    }
    int c = column - 1;
    if (status == RowStatus::DataModified) {
        RowEdit& e = st.edit(slot);
        if (!isNew && !e.modified[c] && !e.original[c]) e.original[c] = st.cols[c].read(slot);
        e.modified[c] = 1;
        st.status[slot] = uint8_t(isNew ? RowStatus::NewModified : RowStatus::DataModified);
    } else if (status == RowStatus::NotModified) {
        auto it = st.edits.find(slot);
        if (it != st.edits.end()) {
            it->second.modified[c] = 0;
            it->second.original[c].reset();
            bool any = std::any_of(it->second.modified.begin(), it->second.modified.end(),
                                   [](uint8_t m) { return m != 0; });
            if (!any) {
                st.edits.erase(it);
                st.status[slot] = uint8_t(isNew ? RowStatus::New : RowStatus::NotModified);
            }
        }
    } else {
        fail("an item cannot be New! or NewModified!");
        return -1;
    }
    st.touch();
    return 1;
}

// ---------------------------------------------------------------------------------------------------------
// The expression context: rows of the primary buffer (or of the rows being filtered), table columns
// first, then the computed fields by name.

int DataStore::columnCount() const {
    return int(specs_.size() + computes_.size());
}

int DataStore::columnIndex(std::string_view name) const {
    for (size_t c = 0; c < specs_.size(); ++c)
        if (equalsNoCase(specs_[c].name, name)) return int(c);
    for (size_t k = 0; k < computes_.size(); ++k)
        if (equalsNoCase(computes_[k]->name, name)) return int(specs_.size() + k);
    return -1;
}

Type DataStore::columnType(int column) const {
    if (column >= 0 && column < int(specs_.size())) return store_->cols[column].type;
    return Type::Any;
}

const Value& DataStore::value(long row, int column) const {
    static const Value kNullValue;
    if (column < 0 || column >= int(scratch_.size()) || row < 1 || row > heldRowCount()) return kNullValue;
    if (column >= int(specs_.size())) {
        scratch_[column] = computed(column - int(specs_.size()), row);
    } else {
        const auto& rows = view_ ? *view_ : store_->buf[0];
        scratch_[column] = store_->cols[column].read(rows[row - 1]);
    }
    return scratch_[column];
}

bool DataStore::cell(long row, int column, CellView& out) const {
    if (column < 0 || column >= int(specs_.size())) return false;
    const Column& col = store_->cols[column];
    if (col.kind == Storage::Generic) return false;
    const auto& rows = view_ ? *view_ : store_->buf[0];
    if (row < 1 || row > long(rows.size())) {
        out.kind = CellView::Kind::Null;
        return true;
    }
    col.view(rows[row - 1], out);
    return true;
}

uint64_t DataStore::dataVersion() const {
    return store_->version;
}

bool DataStore::isRowNew(long row) const {
    const auto& rows = view_ ? *view_ : store_->buf[0];
    if (row < 1 || row > long(rows.size())) return false;
    auto s = RowStatus(store_->status[rows[row - 1]]);
    return s == RowStatus::New || s == RowStatus::NewModified;
}

bool DataStore::isRowModified(long row) const {
    const auto& rows = view_ ? *view_ : store_->buf[0];
    if (row < 1 || row > long(rows.size())) return false;
    auto s = RowStatus(store_->status[rows[row - 1]]);
    return s == RowStatus::DataModified || s == RowStatus::NewModified;
}

// The text a column shows: the display value of its code table, else of its drop-down data window (the
// child's display column for the row whose data column holds the value), else the value itself.
long DataStore::rowHeight(long row) const {
    if (row < 1 || row > heldRowCount()) return 0;
    return std::atol(def_->describeOne("DataWindow.Detail.Height").c_str());
}

std::string DataStore::lookupDisplay(int column, long row) const {
    const Value& v = value(row, column);
    if (v.isNull()) return "";
    std::string raw = v.toString();
    if (column >= int(specs_.size())) return raw;
    const ColumnSpec& spec = specs_[column];
    if (std::optional<std::string> display = codeTableDisplay(spec.values, v)) return *display;
    auto* self = const_cast<DataStore*>(this);
    if (DataStore* child = self->getChild(spec.name)) {
        std::string dataCol = def_->describeOne(spec.name + ".dddw.datacolumn");
        std::string displayCol = def_->describeOne(spec.name + ".dddw.displaycolumn");
        int dc = child->columnNumber(dataCol), sc = child->columnNumber(displayCol);
        if (dc > 0 && sc > 0) {
            for (long r = 1; r <= child->rowCount(); ++r)
                if (child->getItem(r, dc) == v) return child->getItemString(r, sc).toString();
        }
    }
    return raw;
}

// ---------------------------------------------------------------------------------------------------------
// Filter, sort, find, groups

int DataStore::setFilter(std::string_view expression) {
    if (trim(expression).empty()) {
        def_->setFilterCriteria("");
        return 1;
    }
    Expression e = Expression::parse(expression, *this);
    if (!e.valid()) {
        fail(e.error());
        return -1;
    }
    def_->setFilterCriteria(std::string(expression));
    return 1;
}

// Rows that are what a read gave, where that read is still open or was narrowed by the database, are read
// again under the new criteria when the database can evaluate them (filterInDatabase).
int DataStore::filter() {
    if (deferFilter_) {
        filterDeferred_ = true;
        return 1;
    }
    filterDeferred_ = false;
    if (filterInDatabase_ && !refiltering_ && (reading_ || readUnderFilter_) && !sharePrimary_ &&
        shareSecondaries_.empty() && rowsAsRead()) {
        std::string select(def_->retrieve());
        std::vector<Value> values;
        const bool cleared = trim(def_->filterCriteria()).empty();
        if (readUnderFilter_ && !reading_ && def_->filterCriteria() == readCriteria_)
            return filterHeld();  // the rows held are what the database found for these criteria
        if (cleared && !readUnderFilter_ && store_->buf[1].empty()) return 1;  // nothing kept out
        if ((cleared && readUnderFilter_) || (!select.empty() && filteredSelect(select, values))) {
            refiltering_ = true;
            const long r = retrieve(lastArguments_);
            refiltering_ = false;
            return r < 0 ? -1 : 1;
        }
    }
    return filterHeld();
}

// Applies the filter criteria to the rows of the primary and filter buffers: rows that pass stay in (or
// come back to) the primary buffer, after the rows that were there; the others go to the filter buffer.
int DataStore::filterHeld() {
    finishRead();
    Store& st = *store_;
    std::string text(def_->filterCriteria());
    if (trim(text).empty()) {
        st.buf[0].insert(st.buf[0].end(), st.buf[1].begin(), st.buf[1].end());
        st.buf[1].clear();
        st.touch();
        return 1;
    }
    Expression e = Expression::parse(text, *this);
    if (!e.valid()) {
        fail(e.error());
        return -1;
    }
    std::vector<uint32_t> all;
    all.reserve(st.buf[0].size() + st.buf[1].size());
    all.insert(all.end(), st.buf[0].begin(), st.buf[0].end());
    all.insert(all.end(), st.buf[1].begin(), st.buf[1].end());
    std::vector<uint32_t> keep, out;
    keep.reserve(all.size());
    view_ = &all;
    for (size_t k = 0; k < all.size(); ++k) (e.test(*this, long(k) + 1) ? keep : out).push_back(all[k]);
    view_ = nullptr;
    st.buf[0] = std::move(keep);
    st.buf[1] = std::move(out);
    st.touch();
    return 1;
}

int DataStore::setSort(std::string_view criteria) {
    for (const SortTerm& item : parseSortTerms(criteria)) {
        if (columnNumber(item.expression) > 0) continue;
        Expression e = Expression::parse(item.expression, *this);
        if (!e.valid()) {
            fail(e.error());
            return -1;
        }
    }
    def_->setSortCriteria(std::string(trim(criteria)));
    return 1;
}

int DataStore::sort() {
    finishRead();
    std::string error;
    if (!sortRows(def_->sortCriteria(), store_->buf[0], &error)) {
        fail(error);
        return -1;
    }
    store_->touch();
    return 1;
}

// Orders `rows` (slots) by the sort criteria, stable for equal keys. Table columns are compared as
// stored; other items are evaluated once per row as expressions.
bool DataStore::sortRows(std::string_view criteria, std::vector<uint32_t>& rows, std::string* error) {
    const std::vector<SortTerm> items = parseSortTerms(criteria);
    if (items.empty() || rows.size() < 2) return true;
    const size_t n = rows.size();
    std::vector<SortInput> inputs(items.size());
    for (size_t k = 0; k < items.size(); ++k) {
        SortInput& in = inputs[k];
        in.desc = items[k].descending;
        int c = columnNumber(items[k].expression) - 1;
        const Column* col = c >= 0 ? &store_->cols[c] : nullptr;
        if (col && col->kind != Storage::Generic && !(col->kind == Storage::Decimal && col->wide)) {
            in.col = col;
            continue;
        }
        Expression e = Expression::parse(items[k].expression, *this);
        if (!e.valid()) {
            *error = e.error();
            return false;
        }
        in.values.resize(n);
        view_ = &rows;
        for (size_t r = 0; r < n; ++r) in.values[r] = e.evaluate(*this, long(r) + 1);
        view_ = nullptr;
    }
    orderSlots(rows, inputs);
    return true;
}

long DataStore::find(std::string_view expression, long start, long end) {
    finishRead();
    Expression e = Expression::parse(expression, *this);
    if (!e.valid()) {
        fail(e.error());
        return -1;
    }
    long n = rowCount();
    if (n == 0) return 0;
    if (start <= end) {
        for (long r = std::max(start, 1L), last = std::min(end, n); r <= last; ++r)
            if (e.test(*this, r)) return r;
    } else {
        for (long r = std::min(start, n), last = std::max(end, 1L); r >= last; --r)
            if (e.test(*this, r)) return r;
    }
    return 0;
}

int DataStore::groupCalc() {
    finishRead();
    groupVersion_ = 0;
    return 1;
}

bool DataStore::groupRows(int level, long row, long* first, long* last) const {
    finishRead();
    if (groupVersion_ != store_->version || groupVersion_ == 0) {
        // A group breaks where the value of its "by" items, or of any outer group's, changes.
        std::vector<GroupSpec> groups = def_->groups();
        std::sort(groups.begin(), groups.end(),
                  [](const GroupSpec& a, const GroupSpec& b) { return a.level < b.level; });
        const long n = long(store_->buf[0].size());
        groupStarts_.assign(groups.size(), {});
        std::vector<bool> breaks(size_t(n) + 1, false);
        for (size_t g = 0; g < groups.size(); ++g) {
            std::vector<Expression> by;
            for (const std::string& item : groups[g].by) {
                Expression e = Expression::parse(item, *this);
                if (e.valid()) by.push_back(std::move(e));
            }
            Value prevRow;
            std::vector<Value> prev(by.size()), cur(by.size());
            for (long r = 1; r <= n; ++r) {
                bool differs = r == 1;
                for (size_t k = 0; k < by.size(); ++k) {
                    cur[k] = by[k].evaluate(*this, r);
                    if (r > 1 && compareValues(cur[k], prev[k]) != 0) differs = true;
                }
                if (differs) breaks[size_t(r)] = true;
                if (breaks[size_t(r)]) groupStarts_[g].push_back(r);
                prev.swap(cur);
            }
        }
        groupVersion_ = store_->version;
    }
    if (level < 1 || level > int(groupStarts_.size())) return false;
    const auto& starts = groupStarts_[size_t(level - 1)];
    auto it = std::upper_bound(starts.begin(), starts.end(), row);
    if (it == starts.begin()) return false;
    *first = *(it - 1);
    *last = it == starts.end() ? long(store_->buf[0].size()) : *it - 1;
    return true;
}

std::string DataStore::evaluate(std::string_view expression, long row) const {
    finishRead();
    Expression e = Expression::parse(expression, *this);
    if (!e.valid()) return "!";
    std::string error;
    Value v = e.evaluate(*this, row, &error);
    if (!error.empty()) return "!";
    return v.isNull() ? std::string() : v.toString();
}

// ---------------------------------------------------------------------------------------------------------
// Sharing and children

int DataStore::shareData(DataStore& secondary) {
    finishRead();
    secondary.dropRead();
    if (&secondary == this) return -1;
    const auto& a = store_->cols;
    const auto& b = secondary.store_->cols;
    bool same = a.size() == b.size();
    for (size_t c = 0; same && c < a.size(); ++c) same = a[c].kind == b[c].kind && a[c].type == b[c].type;
    if (!same) {
        fail("the columns of the two data windows differ");
        return -1;
    }
    DataStore* primary = sharePrimary_ ? sharePrimary_ : this;
    secondary.detachShares();
    secondary.store_ = store_;
    secondary.sharePrimary_ = primary;
    primary->shareSecondaries_.push_back(&secondary);
    secondary.groupVersion_ = 0;
    for (auto& [key, child] : secondary.children_) secondary.linkChild(key, *child);
    return 1;
}

// A drop-down child of a secondary shows the rows of the primary's child of the same column (made on the
// primary if it has none yet). False when the primary has no such child or the two differ in columns;
// the secondary's child then keeps its own rows. Without this a secondary's drop-down would show other
// rows than the primary's, or none at all.
bool DataStore::linkChild(const std::string& key, DataStore& child) {
    if (!sharePrimary_) return false;
    DataStore* source = sharePrimary_->getChild(key);
    if (!source || source == &child) return false;
    DataStore* current = child.sharePrimary_;
    if (current && current->store_ == source->store_) return true;
    return source->shareData(child) == 1;
}

// A secondary's drop-down children that follow the primary's children stop following them (they keep no
// rows, as the secondary itself keeps none).
void DataStore::unlinkChildren(DataStore& primary) {
    for (auto& [key, child] : children_) {
        auto it = primary.children_.find(key);
        if (it == primary.children_.end() || !child->sharePrimary_) continue;
        DataStore* source = it->second.get();
        DataStore* head = source->sharePrimary_ ? source->sharePrimary_ : source;
        if (child->sharePrimary_ == head) child->shareDataOff();
    }
}

int DataStore::shareDataOff() {
    if (sharePrimary_) {
        unlinkChildren(*sharePrimary_);
        detachShares();
        newStore();
        return 1;
    }
    std::vector<DataStore*> secondaries = shareSecondaries_;
    for (DataStore* s : secondaries) s->unlinkChildren(*this);
    detachShares();
    for (DataStore* s : secondaries) s->newStore();
    return 1;
}

DataStore* DataStore::getChild(std::string_view column) {
    int c = columnNumber(column);
    if (c == 0) return nullptr;
    std::string key = Lower(specs_[c - 1].name);
    auto it = children_.find(key);
    if (it != children_.end()) return it->second.get();
    std::string name = def_->describeOne(specs_[c - 1].name + ".dddw.name");
    if (name.empty() || name == "!" || name == "?") return nullptr;
    auto child = std::make_unique<DataStore>();
    if (child->setDataObject(name) != 1) return nullptr;
    DataStore* out = child.get();
    children_[key] = std::move(child);
    if (linkChild(key, *out)) return out;
    if (tx_) {
        out->tx_ = tx_;
        // A child that needs no argument is filled when it is first asked for under a bound parent.
        if (!out->def_->retrieve().empty() && out->def_->arguments().empty()) out->retrieve();
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Nested reports

namespace {

constexpr uint32_t kCompositeBlock = UINT32_MAX;

}  // namespace

// The child for one report object and row slot, made on first use. A data object that is not registered
// answers null every time (nothing is cached), so a later registration is picked up.
DataStore* DataStore::nestedFor(const Clause& object, uint32_t key) {
    auto id = std::make_pair(Lower(object.objectName()), key);
    auto it = nested_.find(id);
    if (it != nested_.end()) return it->second.get();
    auto child = std::make_unique<DataStore>();
    if (child->setDataObject(object.get("dataobject")) != 1) return nullptr;
    if (tx_) child->tx_ = tx_;
    DataStore* out = child.get();
    nested_.emplace(std::move(id), std::move(child));
    return out;
}

DataStore* DataStore::nestedReport(std::string_view object, long row) {
    const Clause* c = def_->findObject(object);
    if (!c || !isReport(*c)) return nullptr;
    uint32_t key = kCompositeBlock;
    if (!isComposite() && !resolveRow(row, Buffer::Primary, &key)) return nullptr;
    return nestedFor(*c, key);
}

uint64_t DataStore::nestedVersion() const {
    uint64_t sum = 0;  // versions only grow, so the sum moves whenever one of them does
    for (const auto& [key, child] : nested_) sum += child->dataVersion() + child->nestedVersion();
    return sum;
}

// The nest arguments of a report object for a row: each element is an expression of the holder's row; an
// element that names one of the holder's retrieval arguments takes the value the holder was retrieved
// with. An element that does not parse passes null (the child then reads with a null argument rather than
// not at all).
std::vector<Value> DataStore::nestArguments(const Clause& object, long row,
                                            const std::vector<Value>& args) const {
    std::vector<Value> out;
    const Item* list = object.find("nest_arguments");
    if (!list || !list->isList) return out;
    const std::vector<Argument> declared = def_->arguments();
    for (const Item& element : list->list) {
        std::string_view text =
            element.isList
                ? (element.list.empty() ? std::string_view() : std::string_view(element.list[0].value))
                : std::string_view(element.value);
        text = trim(text);
        Value v;
        bool named = false;
        for (size_t a = 0; a < declared.size(); ++a) {
            if (!equalsNoCase(declared[a].name, text)) continue;
            if (a < args.size()) v = args[a];
            named = true;
            break;
        }
        if (!named && !text.empty()) {
            Expression e = Expression::parse(text, *this);
            if (e.valid()) v = e.evaluate(*this, row);
        }
        out.push_back(std::move(v));
    }
    return out;
}

// Retrieves the nested report of every report object for every row (a composite: its one block) on this
// model's transaction. A child without a SELECT keeps what a script put in it. Answers 1, or -1 when a
// child could not be made or read (lastError() names it); the other children are still read.
int DataStore::retrieveNested(const std::vector<Value>& args) {
    int result = 1;
    for (const Clause* obj : def_->objects()) {
        if (!isReport(*obj)) continue;
        const long rows = isComposite() ? 1 : rowCount();
        for (long row = 1; row <= rows; ++row) {
            uint32_t key = kCompositeBlock;
            if (!isComposite() && !resolveRow(row, Buffer::Primary, &key)) continue;
            DataStore* child = nestedFor(*obj, key);
            if (!child) {
                fail("nested report '" + std::string(obj->objectName()) + "': no data object named '" +
                     std::string(obj->get("dataobject")) + "'");
                result = -1;
                break;
            }
            if (!child->tx_ || (child->def_->retrieve().empty() && child->def_->procedure().empty()))
                continue;
            if (child->retrieve(nestArguments(*obj, row, args)) < 0) {
                fail("nested report '" + std::string(obj->objectName()) + "': " + child->lastError());
                result = -1;
            }
        }
    }
    return result;
}

}  // namespace vt::dw
