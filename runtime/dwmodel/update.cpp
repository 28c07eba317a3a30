// Update generation of the data-window model: the INSERT, UPDATE and DELETE statements that write the
// pending rows to the definition's update table, with every value bound as a host variable.
//
// Order: rows of the delete buffer, then modified rows, then new rows. A WHERE clause compares the key
// columns (and, by the where-clause mode, the updatable or the modified updatable columns) with the values
// the row had when it was retrieved; a null original becomes "col IS NULL". A changed key is written in
// place or as DELETE + INSERT, as the definition says. An UPDATE or DELETE that touches no row fails the
// update (Transaction::rowChanged, reported with kRowChangedReport of row_changed.h): someone else changed
// or removed the row. On any failure the update stops, nothing is reset, and the transaction object marks
// its unit of work failed, so a COMMIT rolls back what was already written and reports the failure; after
// the script's ROLLBACK a retry writes the same rows again.
//
// The unit of work owns the update flags. An Update inside an open unit of work (AutoCommit off, or inside
// "begin transaction") enlists the rows' store with the transaction object; the flags it resets (or that
// a ResetUpdate resets before the unit of work ends) are kept aside. A successful COMMIT drops them; a
// ROLLBACK, or a COMMIT that rolls back or fails, gives them back, merged with whatever was changed since,
// so a retry writes every row of the failed save again and nothing twice. A second Update in the same
// unit of work writes only what changed after the first. The store is shared by ShareData and enlisted
// by a weak reference, so any model may be destroyed before the unit of work ends.
#include <algorithm>

#include "dwmodel/row_changed.h"
#include "dwmodel/storage.h"
#include "sql/kept_outcome.h"

namespace vt::dw {

namespace {

// The column's name in the update table: the part of dbname after the table ("car.chepai" -> "chepai").
std::string tableColumnName(const ColumnSpec& spec) {
    std::string_view db = spec.dbname.empty() ? std::string_view(spec.name) : std::string_view(spec.dbname);
    size_t dot = db.rfind('.');
    return std::string(dot == std::string_view::npos ? db : db.substr(dot + 1));
}

// Identifiers go into the statement text, so only plain names are accepted (letters of any script,
// digits, '_', and '.' between owner and table).
bool plainIdentifier(std::string_view s) {
    if (s.empty()) return false;
    for (char ch : s) {
        auto c = static_cast<unsigned char>(ch);
        bool ok = c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '.' || c == '#' || c == '$';
        if (!ok) return false;
    }
    return true;
}

// Appends a host variable for `v` and answers its name.
std::string bind(Params& params, Value v) {
    params.push_back(std::move(v));
    return ":p" + std::to_string(params.size());
}

}  // namespace

// Runs one generated statement with sqlpreview before it and dberror after a failure. `expectRow`: an
// UPDATE or DELETE that touched no row is a failure.
bool DataStore::runStatement(SqlKind kind, const std::string& sql, const Params& params, Buffer buffer,
                             long row, bool expectRow, bool* skipped, const std::string& identity) {
    *skipped = false;
    if (events_) {
        long r = events_->sqlPreview(kind, sql, params, buffer, row);
        if (r == 1) {
            fail("the update was stopped by sqlpreview");
            return false;
        }
        if (r == 2) {
            *skipped = true;
            return true;
        }
    }
    if (identity.empty())
        tx_->execute(sql, params,
                     expectRow ? vt::Transaction::Answer::Awaited : vt::Transaction::Answer::MayGoAhead);
    else
        tx_->executeInsert(sql, params, identity);
    bool failed = tx_->SQLCode.value_or(-1) < 0;
    if (!failed && tx_->answerDeferred()) {
        // Its answer comes later (Transaction::DeferredAnswers): a failure is reported then.
        tx_->whenAheadFails([this, sql = std::string(sql), buffer, row](long code, const std::string& text) {
            reportFailure(code, text, sql, buffer, row);
        });
        return true;
    }
    if (!failed && expectRow && (tx_->rowChanged() || tx_->SQLNRows == 0)) {
        tx_->failRowChanged(kRowChangedReport);
        failed = true;
    }
    if (!failed) return true;
    // One save, one transaction: the next COMMIT must roll back what this update already wrote. A failed
    // statement has marked the unit of work already; a row that changed underneath is marked here.
    tx_->markUnitOfWorkFailed(tx_->SQLDBCode, tx_->SQLErrText);
    reportFailure(tx_->SQLDBCode, tx_->SQLErrText, sql, buffer, row);
    return false;
}

std::function<void()> DataStore::failureReport(long code, const std::string& text, const std::string& sql,
                                               Buffer buffer, long row) const {
    return [events = events_, alive = std::weak_ptr<Store>(store_), tx = tx_, code, text, sql, buffer, row] {
        if (alive.expired()) return;  // the data window went before its unit of work ended
        // The event reads the failure from the transaction object as the failed statement left it; what
        // the transaction object held before comes back after it.
        const KeptOutcome kept(*tx);
        tx->SQLCode = -1;
        tx->SQLDBCode = code;
        tx->SQLErrText = text;
        tx->SQLNRows = 0;
        if (events->dbError(code, text, sql, buffer, row) != 1) events->dbErrorMessage(text);
    };
}

// The dberror event of a failed statement, or the message of the failure.
void DataStore::reportFailure(long code, const std::string& text, const std::string& sql, Buffer buffer,
                              long row) {
    lastError_ = text;
    if (!events_) return;
    std::function<void()> report = failureReport(code, text, sql, buffer, row);
    // An action that may still answer the failure itself (a number taken meanwhile) holds the report.
    // Otherwise it is told once the unit of work has let go of what it wrote and locked: right after the
    // caller's ROLLBACK, so that no other desk waits on this one while the clerk reads it (the error
    // window a dberror script opens included).
    if (tx_->reportsHeld())
        tx_->holdReport(std::move(report));
    else
        tx_->afterUnitOfWork(std::move(report));
}

int DataStore::update(bool accept, bool resetFlags) {
    finishRead();
    (void)accept;  // the pending edit text belongs to the control, which accepts it before calling here
    lastError_.clear();
    if (!tx_) {
        fail("no transaction object is bound (SetTransObject)");
        return -1;
    }
    Store& st = *store_;
    struct Work {
        uint32_t slot;
        Buffer buffer;
        long row;
    };
    std::vector<Work> deletes, changes, inserts;
    for (size_t k = 0; k < st.buf[2].size(); ++k) {
        auto s = RowStatus(st.status[st.buf[2][k]]);
        if (s == RowStatus::NotModified || s == RowStatus::DataModified)
            deletes.push_back({st.buf[2][k], Buffer::Delete, long(k) + 1});
    }
    for (int b = 0; b < 2; ++b)
        for (size_t k = 0; k < st.buf[b].size(); ++k) {
            uint32_t slot = st.buf[b][k];
            auto s = RowStatus(st.status[slot]);
            if (s == RowStatus::DataModified) changes.push_back({slot, Buffer(b), long(k) + 1});
            if (s == RowStatus::NewModified) inserts.push_back({slot, Buffer(b), long(k) + 1});
        }
    if (events_ && events_->updateStart() == 1) {
        fail("the update was cancelled by updatestart");
        return -1;
    }
    if (deletes.empty() && changes.empty() && inserts.empty()) {
        tx_->SQLCode = 0;
        tx_->SQLDBCode = 0;
        tx_->SQLErrText.clear();
        tx_->SQLNRows = 0;
        if (resetFlags) resetUpdate();
        if (events_) events_->updateEnd(0, 0, 0);
        return 1;
    }

    const std::vector<ColumnSpec> specs = def_->columns();
    const std::string table(def_->updateTable());
    if (table.empty() || !plainIdentifier(table)) {
        fail(table.empty() ? "the data window has no update table" : "the update table is not a plain name");
        return -1;
    }
    std::vector<std::string> names(specs.size());
    std::vector<int> keys;
    for (size_t c = 0; c < specs.size(); ++c) {
        names[c] = tableColumnName(specs[c]);
        if ((specs[c].key || specs[c].update) && !plainIdentifier(names[c])) {
            fail("column '" + specs[c].name + "' has no plain database name");
            return -1;
        }
        if (specs[c].key) keys.push_back(int(c));
    }
    if (keys.empty() && (!deletes.empty() || !changes.empty())) {
        fail("the data window has no key columns");
        return -1;
    }
    const UpdateWhere mode = def_->updateWhere();

    // WHERE over the retrieved values of the key columns and, by mode, of other updatable columns.
    auto where = [&](uint32_t slot, std::string& sql, Params& params) {
        const RowEdit* e = st.findEdit(slot);
        bool first = true;
        for (size_t c = 0; c < specs.size(); ++c) {
            bool use = specs[c].key;
            if (!use && specs[c].update && specs[c].updateWhereClause) {
                use = mode == UpdateWhere::KeyAndUpdatable ||
                      (mode == UpdateWhere::KeyAndModified && e && e->modified[c]);
            }
            if (!use) continue;
            sql += first ? " WHERE " : " AND ";
            first = false;
            Value orig = readItem(slot, int(c), true);
            if (orig.isNull()) {
                sql += names[c] + " IS NULL";
            } else {
                sql += names[c] + " = " + bind(params, std::move(orig));
            }
        }
    };
    // INSERT of the updatable columns (not identity ones); `all` writes nulls too, else only values set.
    auto insert = [&](const Work& w, bool all) -> bool {
        const RowEdit* e = st.findEdit(w.slot);
        std::string cols, vals;
        Params params;
        for (size_t c = 0; c < specs.size(); ++c) {
            if (!specs[c].update || specs[c].identity) continue;
            bool isNull = st.cols[c].isNull(w.slot);
            if (!all && isNull && !(e && e->modified[c])) continue;
            if (!cols.empty()) {
                cols += ", ";
                vals += ", ";
            }
            cols += names[c];
            vals += bind(params, st.cols[c].read(w.slot));
        }
        std::string sql = cols.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                                       : "INSERT INTO " + table + " (" + cols + ") VALUES (" + vals + ")";
        // The new key comes back with the insert where the back-end can answer it there.
        std::string identity;
        for (size_t c = 0; c < specs.size() && identity.empty(); ++c)
            if (specs[c].identity && plainIdentifier(names[c])) identity = names[c];
        bool skipped;
        if (!runStatement(SqlKind::Insert, sql, params, w.buffer, w.row, false, &skipped, identity))
            return false;
        if (skipped) return true;
        for (size_t c = 0; c < specs.size(); ++c) {
            if (!specs[c].identity) continue;
            if (std::optional<int64_t> id = tx_->lastIdentity())
                st.cols[c].store(w.slot, Value(static_cast<long long>(*id)));
        }
        return true;
    };
    auto remove = [&](const Work& w) -> bool {
        std::string sql = "DELETE FROM " + table;
        Params params;
        where(w.slot, sql, params);
        bool skipped;
        return runStatement(SqlKind::Delete, sql, params, w.buffer, w.row, true, &skipped);
    };

    long inserted = 0, updated = 0, deleted = 0;
    for (const Work& w : deletes) {
        if (!remove(w)) return -1;
        ++deleted;
    }
    for (const Work& w : changes) {
        const RowEdit* e = st.findEdit(w.slot);
        VT_ASSERT(!e || e->modified.size() == st.cols.size(),
                  "a row's edit holds a flag per column of the store");
        if (!e) continue;
        bool keyChanged = false;
        for (int c : keys)
            if (e->modified[size_t(c)] && !(readItem(w.slot, c, true) == st.cols[size_t(c)].read(w.slot)))
                keyChanged = true;
        if (keyChanged && !def_->updateKeyInPlace()) {
            if (!remove(w) || !insert(w, true)) return -1;
            ++updated;
            continue;
        }
        std::string sql = "UPDATE " + table + " SET ";
        Params params;
        bool any = false;
        for (size_t c = 0; c < specs.size(); ++c) {
            if (!specs[c].update || !e->modified[c]) continue;
            if (any) sql += ", ";
            any = true;
            sql += names[c] + " = " + bind(params, st.cols[c].read(w.slot));
        }
        if (!any) continue;
        where(w.slot, sql, params);
        bool skipped;
        if (!runStatement(SqlKind::Update, sql, params, w.buffer, w.row, true, &skipped)) return -1;
        ++updated;
    }
    for (const Work& w : inserts) {
        if (!insert(w, false)) return -1;
        ++inserted;
    }
    // The unit of work owns the flags: reset now, they come back if it does not commit.
    if (tx_->inUnitOfWork()) {
        st.written = true;
        tx_->enlist(store_);
    }
    if (resetFlags) resetUpdate();
    st.touch();
    if (events_) events_->updateEnd(inserted, updated, deleted);
    return 1;
}

int DataStore::resetUpdate() {
    store_->resetFlags();
    return 1;
}

namespace {

// The flags of a row edited again after its flags were reset: the item flags of both, and the values of
// the older edit, which are the values the database holds once the newer writes are undone.
void mergeEdit(RowEdit& older, const RowEdit& newer) {
    older.entered = older.entered || newer.entered;
    if (older.modified.size() != newer.modified.size()) return;  // the columns changed in between
    for (size_t c = 0; c < older.modified.size(); ++c) {
        older.modified[c] |= newer.modified[c];
        if (!older.original[c]) older.original[c] = newer.original[c];
    }
}

// The status a row shows when flags of two moments meet: a row to insert stays one to insert, a modified
// row stays modified.
uint8_t mergeStatus(uint8_t a, uint8_t b) {
    return std::max(a, b);  // NotModified! < DataModified! < New! < NewModified!
}

}  // namespace

void DataStore::Store::resetFlags() {
    if (written) {
        if (!unsettled) unsettled.emplace();
        UnsettledFlags& u = *unsettled;
        u.deleted.insert(u.deleted.end(), buf[2].begin(), buf[2].end());
        for (int b = 0; b < 2; ++b)
            for (uint32_t slot : buf[b]) {
                auto s = RowStatus(status[slot]);
                if (s == RowStatus::DataModified || s == RowStatus::NewModified)
                    u.status[slot] = mergeStatus(u.status[slot], status[slot]);
            }
        for (auto& [slot, e] : edits) {
            auto [it, fresh] = u.edits.try_emplace(slot, e);
            if (!fresh) mergeEdit(it->second, e);
        }
    }
    buf[2].clear();
    edits.clear();
    for (int b = 0; b < 2; ++b)
        for (uint32_t slot : buf[b])
            if (RowStatus(status[slot]) != RowStatus::New) status[slot] = uint8_t(RowStatus::NotModified);
    VT_ASSERT(!unsettled || written, "flags kept for a unit of work the store did not write in");
    touch();
}

// Committed: the reset flags are final. Otherwise what was written is undone, so the rows show again what
// was reset since (together with what was changed after), and the next Update writes it all again.
void DataStore::Store::unitOfWorkEnded(bool committed) {
    written = false;
    std::optional<UnsettledFlags> u = std::move(unsettled);
    unsettled.reset();
    if (committed || !u) return;
    buf[2].insert(buf[2].begin(), u->deleted.begin(), u->deleted.end());
    for (const auto& [slot, s] : u->status) status[slot] = mergeStatus(status[slot], s);
    for (auto& [slot, e] : u->edits) {
        auto it = edits.find(slot);
        if (it != edits.end()) mergeEdit(e, it->second);
        edits[slot] = std::move(e);
    }
    touch();
}

}  // namespace vt::dw
