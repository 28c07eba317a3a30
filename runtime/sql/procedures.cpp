// Cursors (DECLARE ... CURSOR, FETCH) and procedures: the registry of the program's own, the SELECT
// procedures, and DECLARE ... PROCEDURE with its result set and output parameters.
#include <mutex>
#include <set>

#include "sql/transaction.h"
#include "sql/transaction_impl.h"

namespace vt {
namespace {

// One lock guards all three registries below. Being a function-local static, it is built at its
// first use, so a registration made while other statics are being initialised finds it ready.
std::mutex& procedureMutex() {
    static std::mutex m;
    return m;
}
// The procedures of the program itself, run on every back-end (a subset of procedures()).
std::set<std::string>& programProcedures() {
    static std::set<std::string> names;
    return names;
}

// The procedures whose body is one SELECT, by lower-case name: run by the transaction on every back-end.
std::map<std::string, std::string>& selectProcedures() {
    static std::map<std::string, std::string> m;
    return m;
}

// The SELECT of procedure `name`, or nullopt.
std::optional<std::string> findSelectProcedure(std::string_view name) {
    // The text is handed out as a copy, so the caller can run it after the lock is gone even if
    // the name is registered again meanwhile.
    std::lock_guard lock(procedureMutex());
    auto it = selectProcedures().find(Lower(name));
    if (it == selectProcedures().end()) return std::nullopt;
    return it->second;
}

// By lower-case name. A std::map keeps its elements in place when others are added, which is why
// findProcedure may hand out a pointer that outlives the lock.
std::map<std::string, ResultProcFn>& procedures() {
    static std::map<std::string, ResultProcFn> m;
    return m;
}

// A Value into a typed variable (procedure results), with the script's conversions.
void assignValue(const Value& v, const Into& into) {
    // The target's own type picks the conversion at compile time; a pointer type without a branch
    // here is left unwritten.
    std::visit(
        [&](auto* out) {
            using T = std::remove_pointer_t<decltype(out)>;
            if constexpr (std::is_same_v<T, Value>) {
                if (out->type() == Type::Any)
                    *out = v;
                else
                    out->assign(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                *out = v.toString();
            } else if constexpr (std::is_same_v<T, bool>) {
                *out = v.toBool();
            } else if constexpr (std::is_integral_v<T>) {
                *out = static_cast<T>(v.toInt64());
            } else if constexpr (std::is_floating_point_v<T>) {
                *out = static_cast<T>(v.toDouble());
            } else if constexpr (std::is_same_v<T, Decimal>) {
                *out = v.toDecimal();
            } else if constexpr (std::is_same_v<T, Date>) {
                *out = v.toDate();
            } else if constexpr (std::is_same_v<T, Time>) {
                *out = v.toTime();
            } else if constexpr (std::is_same_v<T, DateTime>) {
                *out = v.toDateTime();
            }
        },
        into);
}

}  // namespace

namespace sql {
const ResultProcFn* findProcedure(std::string_view name) {
    std::lock_guard lock(procedureMutex());
    auto it = procedures().find(Lower(name));
    return it == procedures().end() ? nullptr : &it->second;
}

// Needs both the mark and the function. registerProgramProcedure sets the mark first, under a lock
// of its own, so a lookup between its two steps finds no function and answers nullptr.
const ResultProcFn* findProgramProcedure(std::string_view name) {
    std::lock_guard lock(procedureMutex());
    const std::string key = Lower(name);
    if (!programProcedures().count(key)) return nullptr;
    auto it = procedures().find(key);
    return it == procedures().end() ? nullptr : &it->second;
}

// Looks only among the registered functions, not the SELECT procedures. `err` is touched only when
// the name is unknown: owner "dbo" and name "p" are reported as 'dbo.p'.
const ResultProcFn* findProcedureOrReport(const std::string& owner, const std::string& name, DbError& err) {
    const ResultProcFn* fn = findProcedure(name);
    if (!fn) {
        err.dbCode = 2812;  // the original server's "could not find stored procedure"
        err.text = "Could not find stored procedure '" + (owner.empty() ? name : owner + "." + name) + "'.";
    }
    return fn;
}

// `fn` writes its output parameters into `args` in place. `result` then holds the return value
// first and the output arguments after it, in their order: a return of 0 with output {false, true}
// gives {0, args[1]}.
void runRegisteredProcedure(const ResultProcFn& fn, Transaction& t, std::vector<Value>& args,
                            const std::vector<bool>& output, std::vector<Value>& result, ResultSet* rows) {
    ResultSet ignored;
    long rv = fn(t, args, rows ? *rows : ignored);
    result.clear();
    result.emplace_back(static_cast<long long>(rv));
    // A caller that wants rows gets the return value alone. An `output` shorter than `args` counts
    // the remaining arguments as input.
    for (size_t i = 0; i < args.size() && !rows; ++i)
        if (i < output.size() && output[i]) result.push_back(args[i]);
}

// The columns are taken even when no row comes, so an empty result still describes itself. `err`
// must come in with dbCode 0, because the answer is read from it.
bool readResultSet(Statement& st, ResultSet& rows, DbError& err) {
    bool more = st.next(err);
    rows.columns = st.columns();
    const size_t n = rows.columns.size();
    while (more) {
        std::vector<Value> row(n);
        for (size_t i = 0; i < n; ++i)
            cellToValue(st.cell(static_cast<int>(i)), rows.columns[i].type, row[i]);
        rows.rows.push_back(std::move(row));
        more = st.next(err);
    }
    // next() answers false both at the end and on a failure; only the code tells them apart. Rows
    // read before a failure stay in `rows`.
    return err.dbCode == 0;
}
}  // namespace sql

// The wrapper drops the result set, so a procedure registered this way yields no rows or columns
// to queryProcedure.
void registerProcedure(std::string name, ProcFn fn) {
    registerResultProcedure(std::move(name), [fn = std::move(fn)](Transaction& t, std::vector<Value>& args,
                                                                  ResultSet&) { return fn(t, args); });
}

void registerProgramProcedure(std::string name, ProcFn fn) {
    {
        // The lock must end with this block: registerResultProcedure takes the same mutex, which
        // is not recursive, and would otherwise block on it for good.
        std::lock_guard lock(procedureMutex());
        programProcedures().insert(Lower(name));
    }
    registerProcedure(std::move(name), std::move(fn));
}

// Registering a name again, in whatever case, replaces the earlier function.
void registerResultProcedure(std::string name, ResultProcFn fn) {
    std::lock_guard lock(procedureMutex());
    procedures()[Lower(name)] = std::move(fn);
}

// TxProcedure::run looks here first, so a SELECT registered under a name is run in place of a
// back-end call of that name.
void registerSelectProcedure(std::string name, std::string select) {
    std::lock_guard lock(procedureMutex());
    selectProcedures()[Lower(name)] = std::move(select);
}

void Transaction::Impl::forgetCursor(TxCursor* c) {
    c->forget(false);
}

// ---------------------------------------------------------------------------------------------------------
// Procedures: "owner.name @a = :x, @b = :y OUTPUT"

class TxProcedure final : public Procedure {
  public:
    // `args`, `output` and `hostIndex` run in parallel, one entry per argument. With a non-empty
    // `error` they may differ in length, and run() gives up before it reads them.
    TxProcedure(Transaction* t, std::string owner, std::string name, std::vector<Value> args,
                std::vector<bool> output, std::vector<int> hostIndex, Params params, std::string error)
        : t_(t),
          owner_(std::move(owner)),
          name_(std::move(name)),
          args_(std::move(args)),
          output_(std::move(output)),
          hostIndex_(std::move(hostIndex)),
          params_(std::move(params)),
          error_(std::move(error)) {}

    long execute() override { return run(nullptr); }
    // EXECUTE with the result set wanted in `rows`.
    long run(ResultSet* rows);
    long fetch(const Intos& into) override;
    // Drops the stored result without a word to the server; the procedure can be executed again
    // afterwards.
    long close() override {
        result_.clear();
        pending_ = false;
        setOk(*t_, 0, 0);
        return 0;
    }

  private:
    // Not owned: the transaction object must outlive the procedure.
    Transaction* t_;
    std::string owner_, name_;
    std::vector<Value> args_;  // literals; host variables are filled from params_ at each execute
    std::vector<bool> output_;
    std::vector<int> hostIndex_;  // per argument: index into params_, or -1 for a literal
    Params params_;
    std::string error_;  // a declaration that could not be read
    // The return code first, then the output parameters in argument order.
    std::vector<Value> result_;
    // True from a successful run until the first fetch, as the result is a single row.
    bool pending_ = false;
};

std::unique_ptr<Cursor> Transaction::declareCursor(std::string_view select, const Params& params) {
    return std::make_unique<TxCursor>(this, std::string(select), params);
}

long TxCursor::open() {
    if (!t_) return -1;
    Transaction::Impl& impl = *t_->impl_;
    // Opening an open cursor starts it afresh; without this it would be listed twice and keep its
    // old statement.
    detach();
    RunMode m;
    const long rc = startRead(
        *t_, impl, sql_, params_, false, lease_, m,
        [&] {
            // Read before the lease goes, so the failure is reported with the transaction state in
            // which the statement was refused.
            const bool inTxn = impl.backend->inTransaction();
            lease_.release();
            return failStatement(*t_, impl, DbError{0, "a cursor needs a SELECT"}, inTxn);
        },
        [&] { return open(); });
    if (rc != kStarted) return rc;
    VT_ASSERT(std::find(impl.cursors.begin(), impl.cursors.end(), this) == impl.cursors.end(),
              "a cursor opened again is listed once");
    open_ = true;
    // The list is how the transaction reaches its cursors when takeConnection swaps the connection
    // under them.
    impl.cursors.push_back(this);
    setOk(*t_, 0, 0);
    return 0;
}

// Answers 0 with a row, 100 at the end of the rows and -1 without a transaction.
long TxCursor::fetch(const Intos& into) {
    if (!t_) return -1;
    if (!open_) return failOutcome(*t_, DbError{0, "the cursor is not open"});
    VT_ASSERT(lease_.entry && lease_->st, "an open cursor holds its statement");
    VT_ASSERT(std::count(t_->impl_->cursors.begin(), t_->impl_->cursors.end(), this) == 1,
              "an open cursor is listed once with its transaction");
    Statement* st = lease_->st.get();
    DbError err;
    if (!st->next(err)) {
        // No row means either the end or a failure, and a set code marks the failure.
        if (err.dbCode != 0) {
            Transaction::Impl& impl = *t_->impl_;
            return failRead(*t_, impl, err, impl.backend->inTransaction());
        }
        setOk(*t_, 100, 0);
        return 100;
    }
    // Points into the leased statement and is kept for the later fetches; detach() clears it
    // together with the lease.
    if (!columns_) columns_ = &st->columns();
    const std::vector<ColumnInfo>& cols = *columns_;
    // The shorter side decides: three columns fetched into two variables fill both and drop the
    // third, while surplus variables keep their values.
    size_t n = std::min(into.size(), cols.size());
    for (size_t i = 0; i < n; ++i) sql::assignCell(st->cell(static_cast<int>(i)), cols[i].type, into[i]);
    setOk(*t_, 0, 1);
    return 0;
}

void TxCursor::detach() {
    // Both are tested because a lease can be held by a cursor that never became open.
    if (!open_ && !lease_.entry) return;
    const bool wasOpen = open_;
    lease_.release();
    columns_ = nullptr;
    open_ = false;
    if (t_) {
        auto& list = t_->impl_->cursors;
        const auto listed = std::find(list.begin(), list.end(), this);
        VT_ASSERT(!wasOpen || listed != list.end(), "an open cursor is listed with its transaction");
        if (listed != list.end()) list.erase(listed);
        // Comes last, when the statement is released and this cursor is off the list, so neither
        // counts as still reading.
        t_->impl_->endIdleRead();
    }
}

// ---------------------------------------------------------------------------------------------------------
// Procedures

namespace {

// Returns a view into the same text, so that text must stay alive. The casts matter because
// isspace is undefined for negative char values.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

// Never fails itself: what cannot be read is kept as `error` and told at execute. "1 execute
// dbo.p;1 @a = :x, @b = :y OUTPUT" gives owner "dbo", name "p", hostIndex {0, 1} and output
// {false, true}.
std::unique_ptr<Procedure> Transaction::declareProcedure(std::string_view call, const Params& params) {
    std::string error;
    std::string owner, name;
    std::vector<Value> args;
    std::vector<bool> output;
    std::vector<int> hostIndex;
    std::vector<std::string> hostNames;

    std::string_view rest = trim(call);
    // A data window writes its source as "1 execute owner.name;0 ...": the count and the verb go.
    auto skipWord = [&rest](auto accept) {
        size_t e = 0;
        while (e < rest.size() && !std::isspace(static_cast<unsigned char>(rest[e]))) ++e;
        // A word goes only when something follows it, so a call that is just "exec" keeps it as
        // the procedure's name.
        if (e == 0 || e == rest.size() || !accept(rest.substr(0, e))) return;
        rest = trim(rest.substr(e));
    };
    skipWord([](std::string_view w) {
        for (char c : w)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        return true;
    });
    skipWord([](std::string_view w) { return equalsNoCase(w, "execute") || equalsNoCase(w, "exec"); });
    size_t end = 0;
    while (end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[end]))) ++end;
    std::string_view full = rest.substr(0, end);
    rest = trim(rest.substr(end));
    if (size_t semi = full.find(';'); semi != std::string_view::npos)
        full = full.substr(0, semi);  // "name;1"
    if (size_t dot = full.rfind('.'); dot != std::string_view::npos) {
        owner = std::string(full.substr(0, dot));
        name = std::string(full.substr(dot + 1));
    } else {
        name = std::string(full);
    }
    if (!plainIdentifier(name) || (!owner.empty() && !plainIdentifier(owner)))
        error = "the procedure name is not a plain name";

    // Arguments: "[@param =] :host [OUTPUT]" or a literal, separated by commas.
    while (error.empty() && !rest.empty()) {
        size_t comma = std::string_view::npos;
        bool quoted = false;
        for (size_t i = 0; i < rest.size(); ++i) {
            // A doubled quote inside a literal flips the flag twice and so changes nothing: the
            // comma in 'a''b, c' does not split the argument.
            if (rest[i] == '\'') quoted = !quoted;
            if (rest[i] == ',' && !quoted) {
                comma = i;
                break;
            }
        }
        std::string_view arg = trim(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : trim(rest.substr(comma + 1));
        // Arguments go on by position; the parameter name is read past and dropped.
        if (!arg.empty() && arg.front() == '@') {
            size_t eq = arg.find('=');
            arg = eq == std::string_view::npos ? std::string_view() : trim(arg.substr(eq + 1));
        }
        bool out = false;
        for (std::string_view word : {std::string_view("output"), std::string_view("out")}) {
            // The space before the word is required, so a host variable such as :layout is not cut
            // at its last three letters.
            if (arg.size() > word.size() && equalsNoCase(arg.substr(arg.size() - word.size()), word) &&
                std::isspace(static_cast<unsigned char>(arg[arg.size() - word.size() - 1]))) {
                out = true;
                arg = trim(arg.substr(0, arg.size() - word.size()));
                break;
            }
        }
        output.push_back(out);
        if (!arg.empty() && arg.front() == ':') {
            std::string host = Lower(arg.substr(1));
            // Host variables are numbered by first appearance and a repeated name shares its
            // number: ":x, :y, :x" gives 0, 1, 0. `params` must hold one value per distinct name
            // in that order.
            size_t k = 0;
            while (k < hostNames.size() && hostNames[k] != host) ++k;
            if (k == hostNames.size()) hostNames.push_back(host);
            hostIndex.push_back(static_cast<int>(k));
            // A null holds the place until run() fills it from the host variable.
            args.emplace_back();
        } else if (arg.size() >= 2 && arg.front() == '\'' && arg.back() == '\'') {
            std::string text;
            // Leaves out the enclosing quotes and folds each doubled one, so 'it''s' becomes it's.
            for (size_t i = 1; i + 1 < arg.size(); ++i) {
                text += arg[i];
                if (arg[i] == '\'' && arg[i + 1] == '\'') ++i;
            }
            hostIndex.push_back(-1);
            args.emplace_back(std::move(text));
        } else if (equalsNoCase(arg, "null")) {
            hostIndex.push_back(-1);
            args.emplace_back();
        } else if (auto d = Decimal::parse(arg)) {
            hostIndex.push_back(-1);
            args.emplace_back(*d);
        } else {
            // Ends the loop, with `output` already one entry longer than the other two lists.
            error = "cannot read the procedure argument '" + std::string(arg) + "'";
        }
    }
    return std::make_unique<TxProcedure>(this, std::move(owner), std::move(name), std::move(args),
                                         std::move(output), std::move(hostIndex), params, std::move(error));
}

long TxProcedure::run(ResultSet* rows) {
    Transaction::Impl& impl = *t_->impl_;
    DbError err;
    // Must come before the transaction state is read, since it may put a new connection in place
    // of a lost one.
    if (!impl.ready(err)) return failUnready(*t_, impl, err);
    // From here on a failed run leaves nothing of the previous execute to fetch.
    result_.clear();
    pending_ = false;
    bool inTxn = impl.backend->inTransaction();
    if (!error_.empty()) return failStatement(*t_, impl, DbError{102, error_}, inTxn);
    // Refilled at every execute. A number beyond params_ gives null, and literals (-1) stay as
    // declared.
    for (size_t i = 0; i < args_.size(); ++i) {
        int k = hostIndex_[i];
        if (k >= 0)
            args_[i] = static_cast<size_t>(k) < params_.size() ? params_[static_cast<size_t>(k)] : Value();
    }
    if (std::optional<std::string> select = findSelectProcedure(name_)) {
        // The body is a SELECT: the dialect layer runs it like any query, on whichever back-end.
        ResultSet ignored;
        ResultSet& out = rows ? *rows : ignored;
        const long code = t_->query(
            *select, args_, [&out](const std::vector<ColumnInfo>& cols) { out.columns = cols; },
            [&out](const std::vector<Value>& r) {
                out.rows.push_back(r);
                return true;
            });
        // Only a negative code is a failure; a SELECT that finds no rows still counts as executed.
        if (code < 0) return -1;
        // A SELECT has no return value, so 0 stands in as the one value fetch() can deliver.
        result_.emplace_back(0LL);
        pending_ = true;
        setOk(*t_, 0, 0);
        return 0;
    }
    RunMode m = impl.mode(t_->AutoCommit);
    if (!impl.backend->callProcedure(*t_, owner_, name_, args_, output_, result_, m, err, rows))
        return failStatement(*t_, impl, err, m.savepoint);
    impl.ranStatement(m);
    // This also keeps mayReadAgain from quietly repeating a later read on a new connection within
    // the same unit of work.
    impl.work.wrote = true;  // a procedure may write
    impl.lastWasInsert = false;
    pending_ = true;
    setOk(*t_, 0, 0);
    return 0;
}

// Delivers one row: with result_ {0, 7} the first fetch fills two variables with 0 and 7, the next
// answers 100. Variables beyond the result keep their values.
long TxProcedure::fetch(const Intos& into) {
    if (!pending_) {
        setOk(*t_, 100, 0);
        return 100;
    }
    pending_ = false;
    for (size_t i = 0; i < into.size() && i < result_.size(); ++i) assignValue(result_[i], into[i]);
    setOk(*t_, 0, 1);
    return 0;
}

// Runs the procedure for its result set. The rows are read whole before they are handed on, so `row`
// may run other statements on this transaction object.
long Transaction::queryProcedure(std::string_view call, const Params& params,
                                 const std::function<void(const std::vector<ColumnInfo>&)>& columns,
                                 const std::function<bool(const std::vector<Value>&)>& row) {
    std::unique_ptr<Procedure> declared = declareProcedure(call, params);
    // The cast holds because declareProcedure creates nothing but TxProcedure.
    auto* proc = static_cast<TxProcedure*>(declared.get());
    ResultSet rows;
    // run() has already set the failure on the transaction object.
    if (proc->run(&rows) != 0) return -1;
    if (columns) columns(rows.columns);
    long n = 0;
    for (const std::vector<Value>& r : rows.rows) {
        // Counted before the callback, so the row that stops the loop is included: stopping at the
        // second of five gives 2.
        ++n;
        if (row && !row(r)) break;
    }
    long code = n == 0 ? 100 : 0;
    // Set after the loop, because statements run by `row` on this object leave their own status
    // there.
    setOk(*this, code, n);
    return code;
}

}  // namespace vt
