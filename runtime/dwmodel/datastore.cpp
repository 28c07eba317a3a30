// The data-window model: definition and binding, rows and items with their status, the expression
// context over the primary buffer, filter, sort, find, groups, ShareData and drop-down children. How the
// rows are read is the reader's (reader.h); nested reports live in nested_reports.cpp, update generation
// in update.cpp, the full state and import in state.cpp.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "dwmodel/reader.h"
#include "dwmodel/storage.h"
#include "text/text.h"

namespace vt::dw {

// The result is a view into the caller's characters, so it is valid just as long as they are.
// Blank means space, tab, CR or LF; a text of nothing else comes back empty, which callers here
// test to see whether a criterion was given at all.
std::string_view trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The store keeps a status as a raw byte that is cast back to RowStatus, so a value outside the
// enumerators is possible in principle; it falls past the switch and answers "?".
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
    // Stays unset until computed() first needs it. The text is parsed against the whole model, so
    // waiting lets one compute name another that refreshColumns() adds after it.
    Expression expr;
    // True once a parse was tried, whether or not it succeeded, so a faulty text is not parsed
    // again for every row.
    bool parsed = false;
};

// ---------------------------------------------------------------------------------------------------------
// Definition and binding

DataStore::DataStore() : reader_(std::make_unique<RowReader>()) {
    // Adopting an empty definition gives the model a non-null def_ and a store without columns.
    // The other methods dereference both without a check and rely on this.
    adoptDefinition(Definition());
}

// A constructor has no result to return: when the name is not found the object still exists, with
// an empty definition, and the failure shows through fail() alone.
DataStore::DataStore(std::string_view dataObject) : DataStore() {
    setDataObject(dataObject);
}

// The links between sharing models and the store's holders list are plain pointers to this object.
// Both must be undone here, or a surviving model or store would go on pointing at a destroyed one.
DataStore::~DataStore() {
    dropRead();
    detachShares();
    holdStore(nullptr);  // rows shared, or enlisted with a unit of work, outlive their holder
}

// The name is recorded and the transaction dropped whether or not the object is found, so a caller
// has to bind a transaction again after each call. On failure the model does not fall back to its
// former definition: it ends up with an empty one and no rows.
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

// Unlike setDataObject(), a failed parse leaves the present definition and rows untouched, because
// nothing is adopted until the syntax is known to be good. The bound transaction and the recorded
// data object name stay as they are in both cases.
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
    // The hook keeps a plain `this`. That holds because def_ is owned by this object and goes with
    // it; a definition carrying this hook must not be handed to something that outlives the model.
    def_->setEvaluateHook([this](std::string_view e, long long row) { return evaluate(e, long(row)); });
    // Letting go of the store first makes the comparison in refreshColumns() fail, so a new
    // definition starts without rows even when its columns are laid out exactly like the old ones.
    holdStore(nullptr);
    refreshColumns();
}

// Re-reads the table columns and compute objects after the definition changed. The rows stay when the
// columns keep their storage; a changed column layout starts an empty store.
void DataStore::refreshColumns() {
    specs_ = def_->columns();
    // Columns are compared by position, on storage kind, type and, for decimals, scale. Names do
    // not count, so renaming a column keeps the rows, while changing a decimal from scale 2 to
    // scale 4 starts an empty store.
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
    // One scratch cell for each table column and, after them, one for each compute, the same
    // numbering columnIndex() gives. References handed out earlier by value() end here. Setting
    // groupVersion_ to 0 makes groupRows() work out its breaks anew, as the groups may have
    // changed with the definition.
    scratch_.assign(specs_.size() + computes_.size(), Value());
    groupVersion_ = 0;
}

// Replaces the store of this model alone. Another model that holds the old store keeps it and its
// rows, since the store is owned jointly.
void DataStore::newStore() {
    reader_->filter.readUnder.reset();
    holdStore(std::make_shared<Store>());
    for (const ColumnSpec& spec : specs_) store_->cols.push_back(makeColumn(spec));
    store_->touch();
}

// Keeps the invariant that a store lists exactly the models whose store_ points at it. This model
// must leave the old list before store_ is overwritten, because that assignment may destroy the
// old store. Taking the pointer by value keeps the new store alive throughout, even if it is the
// one already held.
void DataStore::holdStore(std::shared_ptr<Store> store) {
    if (store_) std::erase(store_->holders, this);
    store_ = std::move(store);
    if (store_) store_->holders.push_back(this);
}

// Leaves any sharing: a secondary keeps nothing of the primary; the secondaries of this model keep the
// rows they see (they own them jointly) but no longer follow this model.
void DataStore::detachShares() {
    // Only the links are cut here; store_ is left alone, so each caller decides what this model
    // holds next: nothing, a fresh store or another model's. Sharing is one level deep, as
    // shareData() enters every secondary under the head, so there is no chain to follow.
    if (sharePrimary_) {
        auto& list = sharePrimary_->shareSecondaries_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        sharePrimary_ = nullptr;
    }
    for (DataStore* s : shareSecondaries_) s->sharePrimary_ = nullptr;
    shareSecondaries_.clear();
}

std::string DataStore::describe(std::string_view paths) const {
    // Evaluate(...) comes back to this model through the hook and needs the complete rows, so the
    // read is finished before the definition starts to answer. The test is a plain text search: a
    // path that merely contains the word also ends the read, while other requests can be answered
    // with the read still going on.
    if (readingOn() && Lower(paths).find("evaluate") != std::string::npos) finishRead();
    return def_->describe(paths);
}

std::string DataStore::modify(std::string_view commands) {
    uint64_t before = def_->revision();
    std::string answer = def_->modify(commands);
    // An empty answer means the commands were accepted. The revision then tells whether anything
    // really changed, which spares a rebuild of the computes, the scratch cells and the group
    // breaks after commands without effect.
    if (answer.empty() && def_->revision() != before) refreshColumns();
    return answer;
}

int DataStore::setPosition(std::string_view name, std::string_view band, bool toFront) {
    return def_->setPosition(name, band, toFront);
}

bool DataStore::readFailed() const {
    return reader_->failed;
}

int DataStore::setTransObject(Transaction& t) {
    // The old transaction is remembered so that children which merely followed this model move
    // along, while a child bound to a different one keeps it. With the model on A, a child on A or
    // on none goes to the new transaction and a child on B stays on B. Nested reports are bound by
    // a call rather than by the pointer alone, so that their own children follow too. The address
    // is kept, so the transaction must live as long as it is bound.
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
    // Just the first six letters are checked, in any case, after blanks are cut off. The columns
    // are not derived again from the new statement: specs_ and the store stay as the definition
    // laid them out.
    if (s.size() < 6 || !equalsNoCase(s.substr(0, 6), "select")) {
        fail("not a SELECT statement");
        return -1;
    }
    def_->setRetrieve(std::string(s));
    return 1;
}

// ---------------------------------------------------------------------------------------------------------
// Rows

long DataStore::rowCount() const {
    // Asking for the count completes a read still going on, since the number is not known before.
    // Code that runs during a read, or while view_ is set, uses heldRowCount() instead.
    finishRead();
    return heldRowCount();
}

long DataStore::heldRowCount() const {
    // While filterHeld() or sortRows() evaluates expressions, view_ stands in for the primary
    // buffer, so the count has to come from it as well; otherwise value() would refuse rows beyond
    // the primary buffer's size.
    return static_cast<long>(view_ ? view_->size() : store_->buf[0].size());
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
    // Buffers are indexed as 0 primary, 1 filter, 2 delete. Rows hidden by a filter still count as
    // modified; deleted rows do not, nor do rows that were inserted but not yet written to.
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
    // The mark lives in the row's edit record, so whatever erases that record, such as setting the
    // row back to NotModified!, removes the mark with it. That is why an unmodified row is refused
    // above.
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
    // Row 0 and the row after the last both append. With 3 rows, 0 and 4 each give the new row
    // number 4, 2 puts it between rows 1 and 2, and 5 fails.
    if (row < 0 || row > long(primary.size()) + 1) {
        fail("row " + std::to_string(row) + " does not exist");
        return -1;
    }
    if (row == 0) row = long(primary.size()) + 1;
    uint32_t slot = store_->addSlot(RowStatus::New);
    // Initial values go straight into the columns and not through writeItem(), so the row stays
    // New! with no item flagged. A later setItem() is what turns it into NewModified!.
    for (size_t c = 0; c < specs_.size(); ++c) {
        if (!specs_[c].initial) continue;
        std::string_view text = *specs_[c].initial;
        Column& col = store_->cols[c];
        // A text column takes the initial value as written, blanks and the word "today" included.
        // That word becomes the current date only in date and datetime columns, and a blank
        // initial value for a column that is not text is passed over.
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
    // Row 0 stands for the current row. If there is no such row either, resolveRow() reports it
    // and nothing changes.
    if (row == 0) row = currentRow_;
    uint32_t slot;
    if (!resolveRow(row, Buffer::Primary, &slot)) return -1;
    auto& primary = store_->buf[0];
    // What leaves the buffer is the slot number; the values stay in the columns. A row that came
    // from the database can therefore be listed in the delete buffer under the same slot, with its
    // status and original values intact.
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
    startOver();
    reader_->filter.readUnder.reset();
    return 1;
}

int DataStore::setDetailHeight(long start, long end, int height) {
    const auto& rows = store_->buf[0];
    if (start < 1 || end < start || end > long(rows.size()) || height < 0) return -1;
    // Heights are kept by slot and not by row number, so a row keeps its height when a sort or
    // filter moves it. The range is 1-based and includes both ends. No read is finished here, so
    // rows not yet read count as out of range.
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
    // Discarded rows do not pass through the delete buffer as in deleteRow(); the model just
    // forgets them along with their edits. For rows 2 to 4 the erase below runs from index 1 up to
    // but not including index 4, which is three rows.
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
    // Both reads must be complete before references into the buffers are taken and the range is
    // checked, as a read still going on would add rows under them.
    finishRead();
    target.finishRead();
    auto& src = store_->buf[static_cast<int>(from)];
    if (start < 1 || end < start || end > long(src.size())) {
        fail("rows " + std::to_string(start) + " to " + std::to_string(end) + " do not exist");
        return -1;
    }
    // The slot numbers are copied out because source and destination can be the same buffer, and
    // the erase below would remove them before they are inserted again.
    std::vector<uint32_t> slots(src.begin() + (start - 1), src.begin() + end);
    Store& dst = *target.store_;
    auto& out = dst.buf[static_cast<int>(to)];
    // The stores are compared, not the models: two different models that share rows count as one
    // store, and a move between them relinks the slots and keeps status, edits and originals.
    if (remove && &dst == store_.get()) {
        src.erase(src.begin() + (start - 1), src.begin() + end);
        // Clamped after the erase, since `out` may be the buffer that just became shorter. A
        // position below 1 puts the rows first and one past the end appends them, so no position
        // is refused.
        long at = std::clamp(before, 1L, long(out.size()) + 1);
        out.insert(out.begin() + (at - 1), slots.begin(), slots.end());
        dst.touch();
        return 1;
    }
    std::vector<uint32_t> made;
    made.reserve(slots.size());
    // With column lists of different length just the leading columns they have in common are
    // copied; further columns of the target keep what addSlot() gave them.
    size_t ncols = std::min(store_->cols.size(), dst.cols.size());
    for (uint32_t slot : slots) {
        std::vector<Value> values(ncols);
        for (size_t c = 0; c < ncols; ++c) values[c] = store_->cols[c].read(slot);
        uint32_t copy = dst.addSlot(RowStatus::NewModified);
        RowEdit& e = dst.edit(copy);
        for (size_t c = 0; c < ncols; ++c) {
            // Null items are not flagged as modified, and neither is an item whose value the
            // target column refuses. The row itself is NewModified! even if no item ends up
            // flagged.
            if (values[c].isNull()) continue;
            if (dst.cols[c].store(copy, values[c])) e.modified[c] = 1;
        }
        made.push_back(copy);
    }
    if (remove) {
        // Rows moved to another store leave no trace in this one: their edits go and they do not
        // enter the delete buffer, so the source keeps no record that they were taken away.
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
    // A read in progress is finished only when the row asked for has not arrived yet, so the first
    // rows can be used while others are still coming. The buffer reference is taken after this,
    // because finishing the read changes the buffer.
    if (readingOn() && buffer == Buffer::Primary && row > heldRowCount()) finishRead();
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
    // Numbers are 1-based with 0 for "none", and table columns alone are searched. columnIndex()
    // is 0-based and finds computes as well, so the two results must not be mixed.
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
    // An original exists just for rows from the database, so new rows answer a typed null. An item
    // without a saved original was not changed, and its stored value is the original: retrieved as
    // 10 and set to 12, it gives 10 here and 12 otherwise; retrieved as 10 and left alone, it
    // gives 10 both ways.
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
        // Set before the parse, so a text that fails is tried once and from then on answers an
        // empty value.
        c.parsed = true;
        c.expr = Expression::parse(c.text, *this);
    }
    // Computes can refer to one another or to themselves through value(). The depth is shared by
    // all of them: calls at depth 0 to 16 are evaluated, so a compute that names itself nests 17
    // times and the next call answers an empty value, which ends the recursion.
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
    // A missing row gives a null that still carries the column's type; a missing column has no
    // type to offer and gives a plain empty value.
    if (!resolveRow(row, buffer, &slot)) return Value::null(store_->cols[column - 1].type);
    return readItem(slot, column - 1, original);
}

Value DataStore::getItem(long row, std::string_view column, Buffer buffer, bool original) const {
    int idx = resolveColumn(column);
    if (idx < 0) return Value();
    if (idx < int(specs_.size())) return getItem(row, idx + 1, buffer, original);
    uint32_t slot;
    // A compute is derived from primary rows by row number, so other buffers answer an empty
    // value, and `original` has no effect on it. The slot is fetched merely to check the row and
    // bring it in if it is still to be read.
    if (buffer != Buffer::Primary || !resolveRow(row, buffer, &slot)) return Value();
    return computed(idx - int(specs_.size()), row);
}

namespace {
Value convertTo(const Value& v, Type t) {
    // A null is retyped instead of converted, so the typed getters hand back a null of the type
    // asked for and their callers can test for it. Strings are made with toString(), the text form
    // used elsewhere in this model.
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
    // Tested before anything is touched, so a refused value leaves the item, the row's status and
    // its edits as they were.
    if (!col.accepts(v)) {
        fail("the value does not suit column '" + specs_[column].name + "'");
        return -1;
    }
    std::optional<Value> before;
    auto status = RowStatus(store_->status[slot]);
    bool fromDb = status == RowStatus::NotModified || status == RowStatus::DataModified;
    // The old value has to be read before store() overwrites it, but goes into the edit record
    // only once the store has succeeded. An item retrieved as 10, set to 12 and then to 15, saves
    // 10 at the first write; at the second it is already flagged, so 10 stays the original. New
    // rows have no database value and save none.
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
        // The flag is set without comparing values: writing the value an item already has still
        // marks it as modified.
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
    // Computes are not found by columnNumber(), so an attempt to write one by name ends as an
    // unknown column.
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
    // An item reports just these two states, even in a New! or NewModified! row; whether the row
    // is new is told by column 0.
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
                // Erasing the edit record drops flags, originals and the entered mark together.
                // From here on the stored values serve as the originals, because readItem() falls
                // back to them when none is saved.
                st.edits.erase(slot);
                st.status[slot] = uint8_t(RowStatus::NotModified);
                break;
            case RowStatus::DataModified: {
                RowEdit& e = st.edit(slot);
                for (size_t c = 0; c < specs_.size(); ++c) {
                    // Items that are already flagged are skipped, so the original saved at their
                    // first change is not replaced by the present value. For a row from the
                    // database each newly flagged item saves its present value as the original.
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
                    // A row to be inserted has no database values to compare with, so saved
                    // originals go. Items holding a value are flagged; a flag already set on an
                    // item that is now null stays set.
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
        // Clearing an item's flag keeps its present value and forgets the original. With two items
        // flagged, clearing the first leaves the row modified; clearing the second erases the edit
        // record and returns the row to NotModified!, or to New! if it was a new one. A row
        // without an edit record has nothing to clear.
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
    // With 5 table columns and 2 computes the indexes are 0 to 4 and 5 to 6. A table column hides
    // a compute of the same name, since it is found first.
    for (size_t c = 0; c < specs_.size(); ++c)
        if (equalsNoCase(specs_[c].name, name)) return int(c);
    for (size_t k = 0; k < computes_.size(); ++k)
        if (equalsNoCase(computes_[k]->name, name)) return int(specs_.size() + k);
    return -1;
}

Type DataStore::columnType(int column) const {
    if (column >= 0 && column < int(specs_.size())) return store_->cols[column].type;
    // A compute's type is not worked out here, so it is announced as Any and shows in the
    // evaluated value.
    return Type::Any;
}

const Value& DataStore::value(long row, int column) const {
    // The result refers to a scratch cell that the next call for the same column overwrites:
    // value(1, 2) and value(2, 2) return the same object. Copy the first value before asking for
    // the second. Rows or columns out of range give the shared null and leave the cells alone.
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
    // False means that this column cannot be viewed in place and the caller has to use value();
    // this holds for computes and generically stored columns. A row out of range is an answer, not
    // a refusal: true with a null cell.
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
    // Row numbers go through view_ here as in value(), so a filter expression that asks for a
    // row's state gets that of the row being tested and not of whichever row holds this number in
    // the primary buffer.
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
    // Read from the definition, so each held row answers the same height; the heights set by
    // setDetailHeight() are kept apart and do not enter here. An answer that is not a number
    // counts as 0.
    return std::atol(def_->describeOne("DataWindow.Detail.Height").c_str());
}

std::string DataStore::lookupDisplay(int column, long row) const {
    const Value& v = value(row, column);
    if (v.isNull()) return "";
    std::string raw = v.toString();
    if (column >= int(specs_.size())) return raw;
    const ColumnSpec& spec = specs_[column];
    if (std::optional<std::string> display = codeTableDisplay(spec.values, v)) return *display;
    // getChild() may create the child and retrieve its rows at the first lookup, which is why a
    // const method needs the cast. If the child lacks either column or no row matches, the raw
    // text is shown.
    auto* self = const_cast<DataStore*>(this);
    if (DataStore* child = self->getChild(spec.name)) {
        std::string dataCol = def_->describeOne(spec.name + ".dddw.datacolumn");
        std::string displayCol = def_->describeOne(spec.name + ".dddw.displaycolumn");
        int dc = child->columnNumber(dataCol), sc = child->columnNumber(displayCol);
        if (dc > 0 && sc > 0) {
            // A linear search in which the first matching row wins, so duplicate data values show
            // the display text of the earliest. The child's rowCount() also completes a read the
            // child has going on.
            for (long r = 1; r <= child->rowCount(); ++r)
                if (child->getItem(r, dc) == v) return child->getItemString(r, sc).toString();
        }
    }
    return raw;
}

// ---------------------------------------------------------------------------------------------------------
// Filter, sort, find, groups

int DataStore::setFilter(std::string_view expression) {
    // The criterion is checked and stored here; no row moves until filterHeld() runs. A blank text
    // clears it, and an invalid one leaves the former criterion in force.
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

// Applies the filter criteria to the rows of the primary and filter buffers: rows that pass stay in (or
// come back to) the primary buffer, after the rows that were there; the others go to the filter buffer.
int DataStore::filterHeld() {
    finishRead();
    Store& st = *store_;
    if (reader_->failed && reader_->filter.queries(def_->filterCriteria())) {
        // The rows of a read that stopped early are not the rows a query finds: none are shown as found
        // (the failure was told as the read stopped).
        st.clearRows();
        st.touch();
        return -1;
    }
    std::string text(def_->filterCriteria());
    if (trim(text).empty()) {
        // Without a criterion the hidden rows come back behind the visible ones, not at their
        // former places; a sort is needed to order them again.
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
    // The expression addresses rows by number, so view_ makes number k + 1 mean all[k] while the
    // test runs. With slots 4 and 7 in the primary buffer and 2 in the filter buffer, row 3 is
    // slot 2. It points at a local vector and must be cleared before this method returns, and the
    // buffers are replaced after the loop so that they do not change while it runs.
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
        // A plain table column needs no parse. The first faulty item ends the check, and the
        // former criteria stay in force as nothing has been stored yet.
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
    // With fewer than two rows there is nothing to order, so the items are not parsed and a faulty
    // one goes unreported.
    if (items.empty() || rows.size() < 2) return true;
    const size_t n = rows.size();
    std::vector<SortInput> inputs(items.size());
    for (size_t k = 0; k < items.size(); ++k) {
        SortInput& in = inputs[k];
        in.desc = items[k].descending;
        int c = columnNumber(items[k].expression) - 1;
        const Column* col = c >= 0 ? &store_->cols[c] : nullptr;
        // Such columns can be compared directly by slot without building a Value per row. Generic
        // columns and wide decimals take the slower way through an evaluated value.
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
        // `rows` need not be the primary buffer, so view_ makes row r + 1 mean rows[r]. The values
        // are filed by that position, hence `rows` must keep its order until orderSlots() has
        // both; an error before then also leaves it as it was.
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
    // A start beyond the end searches backwards. With 10 rows, 0 to 99 tests rows 1 to 10, 20 to 1
    // tests 10 down to 1, and 12 to 15 tests none and gives 0. So 0 means not found and -1 a
    // faulty expression.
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
    // Nothing is computed here; 0 marks the cached breaks as stale and the next groupRows()
    // rebuilds them.
    groupVersion_ = 0;
    return 1;
}

bool DataStore::groupRows(int level, long row, long* first, long* last) const {
    finishRead();
    // The breaks are cached for one version of the store, so a change to the rows that raises the
    // version has them rebuilt at the next question.
    if (groupVersion_ != store_->version || groupVersion_ == 0) {
        // A group breaks where the value of its "by" items, or of any outer group's, changes.
        std::vector<GroupSpec> groups = def_->groups();
        // Outer groups must come first, because `breaks` is carried from one group to the next.
        // With regions N, N, S, S and cities A, B, B, B the region starts at rows 1 and 3; the
        // city changes at row 2 but also starts anew at row 3, giving 1, 2, 3.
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
                // The values of this row become those to compare the next one with; the swap
                // reuses both vectors instead of copying.
                prev.swap(cur);
            }
        }
        groupVersion_ = store_->version;
    }
    if (level < 1 || level > int(groupStarts_.size())) return false;
    const auto& starts = groupStarts_[size_t(level - 1)];
    // Finds the first start beyond `row`; the group is the one before it. With starts 1 and 3 in 4
    // rows, row 2 gives 1 to 2 and row 4 gives 3 to 4, the last group ending at the last row. A
    // row below the first start belongs to no group.
    auto it = std::upper_bound(starts.begin(), starts.end(), row);
    if (it == starts.begin()) return false;
    *first = *(it - 1);
    *last = it == starts.end() ? long(store_->buf[0].size()) : *it - 1;
    return true;
}

std::string DataStore::evaluate(std::string_view expression, long row) const {
    finishRead();
    Expression e = Expression::parse(expression, *this);
    // This also answers Evaluate(...) inside describe(), so errors are told as "!" in the text and
    // not through fail(). A null becomes an empty string.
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
    // Compared by position on storage kind and type; the names may differ, as each model finds
    // columns through its own definition.
    for (size_t c = 0; same && c < a.size(); ++c) same = a[c].kind == b[c].kind && a[c].type == b[c].type;
    if (!same) {
        fail("the columns of the two data windows differ");
        return -1;
    }
    // Sharing from a secondary goes to its head: if A shares with B and B with C, then C follows A
    // and A lists both. This keeps the links one level deep, as detachShares() expects.
    DataStore* primary = sharePrimary_ ? sharePrimary_ : this;
    // Must come before the new links are made, since it would cut them again. It also releases the
    // models that followed `secondary` until now; they keep the rows they had.
    secondary.detachShares();
    secondary.holdStore(store_);
    secondary.sharePrimary_ = primary;
    primary->shareSecondaries_.push_back(&secondary);
    // The cached breaks belong to the former store, and its version number could happen to equal
    // that of the new one.
    secondary.groupVersion_ = 0;
    for (auto& [key, child] : secondary.children_) secondary.linkChild(key, *child);
    if (secondary.events_) secondary.events_->rowsTouched();  // it holds other rows now
    return 1;
}

// A drop-down child of a secondary shows the rows of the primary's child of the same column (made on the
// primary if it has none yet). False when the primary has no such child or the two differ in columns;
// the secondary's child then keeps its own rows. Without this a secondary's drop-down would show other
// rows than the primary's, or none at all.
bool DataStore::linkChild(const std::string& key, DataStore& child) {
    if (!sharePrimary_) return false;
    DataStore* source = sharePrimary_->getChild(key);
    // Asking the primary may create its child on the spot. The second test keeps a child from
    // being shared with itself.
    if (!source || source == &child) return false;
    DataStore* current = child.sharePrimary_;
    // The child already shows these rows, so sharing again would only cut and remake the link and
    // drop its group breaks.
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
        // shareData() enters a child under the head of the sharing, which need not be the
        // primary's own child, so the comparison has to use that head. A child that shares with
        // some other model is left alone.
        DataStore* head = source->sharePrimary_ ? source->sharePrimary_ : source;
        if (child->sharePrimary_ == head) child->shareDataOff();
    }
}

int DataStore::shareDataOff() {
    if (sharePrimary_) {
        // Needs sharePrimary_, which detachShares() clears, so the children are unlinked first.
        // The new store then leaves this model with its columns and no rows.
        unlinkChildren(*sharePrimary_);
        detachShares();
        newStore();
        return 1;
    }
    // A copy, because detachShares() empties the list while the loop after it still needs the
    // models. The primary keeps its rows; each former secondary gets an empty store of its own,
    // which detachShares() alone would not do.
    std::vector<DataStore*> secondaries = shareSecondaries_;
    for (DataStore* s : secondaries) s->unlinkChildren(*this);
    detachShares();
    for (DataStore* s : secondaries) s->newStore();
    return 1;
}

DataStore* DataStore::getChild(std::string_view column) {
    int c = columnNumber(column);
    if (c == 0) return nullptr;
    // Lower case makes every spelling of the column find the same child, and lets linkChild() and
    // unlinkChildren() match children of two models by key.
    std::string key = Lower(specs_[c - 1].name);
    auto it = children_.find(key);
    if (it != children_.end()) return it->second.get();
    std::string name = def_->describeOne(specs_[c - 1].name + ".dddw.name");
    if (name.empty() || name == "!" || name == "?") return nullptr;
    auto child = std::make_unique<DataStore>();
    // A child whose data object cannot be loaded is not stored, so the next call tries again.
    if (child->setDataObject(name) != 1) return nullptr;
    DataStore* out = child.get();
    children_[key] = std::move(child);
    // A linked child already shows the rows of the primary's child, so it is neither bound to a
    // transaction nor retrieved here.
    if (linkChild(key, *out)) return out;
    if (tx_) {
        out->tx_ = tx_;
        // A child that needs no argument is filled when it is first asked for under a bound parent.
        if (!out->def_->retrieve().empty() && out->def_->arguments().empty()) out->retrieve();
    }
    return out;
}

}  // namespace vt::dw
