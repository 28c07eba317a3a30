// The data-window model: the rows behind a DataStore, a DataWindow control and a DataWindowChild.
//
// A DataStore holds its own copy of a definition (found by data-object name or created from syntax text)
// and the rows of three buffers: primary (what lists show), filter (rows the filter keeps out) and delete
// (rows waiting to be deleted by Update). Each row carries a status (New!, NewModified!, DataModified!,
// NotModified!) and each item a modified flag with the value it had when it was retrieved.
//
// Rows are stored by column, typed after the definition: whole numbers, dates, times and datetimes as
// 64-bit integers, numbers as doubles, decimals as a 64-bit mantissa at the column's scale (a column turns
// to full decimals only when a value does not fit), texts in a per-column arena. A buffer is a list of row
// slots, so filters, sorts and moves between buffers shuffle 32-bit numbers, never cells. The expression
// language reads cells in place through ExpressionContext::cell().
//
// Nested reports. A report object (report(dataobject="d_x" nest_arguments=(("expr"), ...) ...)) shows a
// model of another data object inside the holder's band. The holder keeps one such child model per row of
// its own and report object (a composite, processing 5, has one block and so one child per report object),
// keyed by the row's slot so that sorting and filtering the holder keep each row's child. Retrieve of the
// holder retrieves every child on the holder's transaction, with its nest arguments evaluated for the row.
//
// Reading. The model holds rows; how they came (read in full, still being read as needed, found by the
// database under the filter criteria) is its reader's, one unit a way of reading (the private reader.h).
//
// ShareData lets several models use one set of rows and buffers; the rows live as long as any model that
// shares them, so either side may be destroyed first.
//
// Update() writes the pending rows through the bound transaction: deleted rows first, then modified rows,
// then new rows, every value a bound host variable. Nothing is committed here; flags are reset only after
// the whole update succeeded and only when asked, and inside a unit of work they come back when it does
// not commit (update.cpp).
//
// Nothing throws across this interface: calls answer the script's codes (1 / row numbers on success,
// negative numbers on failure) and lastError() says why.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datawindow/definition.h"
#include "expression/expression.h"
#include "sql/transaction.h"
#include "value/value.h"

namespace vt::dw {

enum class Buffer : uint8_t { Primary = 0, Filter = 1, Delete = 2 };
enum class RowStatus : uint8_t { NotModified = 0, DataModified = 1, New = 2, NewModified = 3 };

// What sqlpreview is told about the statement about to run.
enum class SqlKind : uint8_t { Select, Insert, Update, Delete };

// The events a model raises to its owner (the control's or data store's event scripts). The defaults do
// what an event with no script does.
class ModelEvents {
  public:
    virtual ~ModelEvents() = default;
    // Before any row is read: 1 cancels the retrieve, 2 keeps the rows already held and appends.
    virtual long retrieveStart() { return 0; }
    // After each row has been added (row = its number in the primary buffer): 1 stops reading.
    virtual long retrieveRow(long row) { return 0; }
    // Whether retrieveRow is to be raised at all; a model read at once with others raises none.
    virtual bool watchesRows() const { return true; }
    virtual long retrieveEnd(long rowCount) { return 0; }
    // Before each statement: 1 stops (the call fails), 2 skips this statement.
    virtual long sqlPreview(SqlKind kind, std::string_view sql, const Params& params, Buffer buffer,
                            long row) {
        return 0;
    }
    // 1 cancels the update.
    virtual long updateStart() { return 0; }
    virtual long updateEnd(long inserted, long updated, long deleted) { return 0; }
    // A statement failed: 1 = the script has handled it, 0 = the engine reports it (dbErrorMessage).
    virtual long dbError(long dbCode, std::string_view text, std::string_view sql, Buffer buffer, long row) {
        return 0;
    }
    // The engine's own report of a database error, when dbError did not handle it.
    virtual void dbErrorMessage(std::string_view text) {}
    // The rows held changed: added, removed, moved, sorted, filtered, a value or a flag written, read or
    // dropped, through this model or another one sharing its rows. Told in the middle of the call that
    // changed them, so the owner only notes it and must not call back into the model; an owner that shows
    // the rows draws them anew once the call is over.
    virtual void rowsTouched() {}
    // Hooks for the control's edit path (AcceptText); the model itself never raises them (SetItem does not).
    virtual long itemChanged(long row, int column, std::string_view data) { return 0; }
    virtual long itemError(long row, int column, std::string_view data) { return 0; }
};

class DataStore : public ExpressionContext {
  public:
    DataStore();
    // A model of the named data object (see setDataObject).
    explicit DataStore(std::string_view dataObject);
    ~DataStore() override;
    DataStore(const DataStore&) = delete;
    DataStore& operator=(const DataStore&) = delete;

    // ---- definition ----
    // Loads the data object by name through the registry. An unknown name leaves an empty definition
    // (an empty control) and answers -1. Drops the rows and the transaction binding.
    int setDataObject(std::string_view name);
    const std::string& dataObject() const { return dataObject_; }
    // Create(syntax): replaces the definition and drops the rows. -1 (and `error`) when the text does not
    // parse.
    int create(std::string_view syntax, std::string* error = nullptr);
    const Definition& definition() const { return *def_; }
    // Describe/Modify of the definition; Evaluate('expr', row) is answered from the rows.
    std::string describe(std::string_view paths) const override;
    std::string modify(std::string_view commands);
    // SetPosition of an object of the definition (see Definition::setPosition).
    int setPosition(std::string_view name, std::string_view band, bool toFront);

    // ---- binding and retrieve ----
    int setTransObject(Transaction& t);
    Transaction* transaction() const { return tx_; }
    void setEvents(ModelEvents* events) { events_ = events; }

    // Retrieve(args...): arguments follow the declared order; missing ones are null, extra ones are ignored.
    // Answers the rows in the primary buffer, or -1 (no transaction, cancelled, database error). A
    // stored-procedure source (procedure="1 execute owner.name;0 @a = :a, @b = :b") runs the procedure
    // with its host variables bound to the arguments of those names; its result columns fill the table
    // columns in order.
    long retrieve(const std::vector<Value>& args = {});
    // Several models retrieved at once, for a window that fills many lists while it opens: each as its
    // Retrieve would and with the same answer (in `answer`), its events raised in turn, but the reads of
    // those that read one plain select on one transaction object run at the same time, each on a
    // connection of its own (Transaction::readAtOnce). The others, and all where the transaction object
    // cannot read so, retrieve in turn: a procedure source, nested reports, a read as needed, shared rows,
    // or an owner watching every row.
    struct AtOnce {
        DataStore* store = nullptr;
        std::vector<Value> args;
        long answer = 0;
    };
    static void retrieveAtOnce(std::span<AtOnce> models);
    // Retrieve as needed (the data object's "retrieve.asneeded=yes"): Retrieve reads the first rows,
    // shows them and leaves the read open on a connection of its own (Transaction::openRead), answering
    // the rows read so far; the control reads on as the clerk scrolls to the end of them (readFurther).
    // Whatever needs the whole buffer reads the rest first, so that it sees every row a read at once
    // would have given: the row count, an item past the rows read, filter, sort, find, groups,
    // Evaluate and Describe of an evaluate, update, row copies and moves, inserts, imports, full state,
    // sharing and an appending retrieve; a reset, another retrieve or data object, or the model going
    // away ends the read where it stands. The read is taken at once, as before, where the rows would not
    // come in the database's order or could not be held so: a filter or sort criteria in force, nested
    // reports, a procedure source, shared rows, a retrieve that appends, or a unit of work holding writes
    // another connection does not see. retrieveend is raised once the last row is read.
    bool readingOn() const;
    // Reads up to `rows` more rows of an open read; answers the rows read (0 with no read open), -1 when
    // reading failed (reported as a failed retrieve is).
    long readFurther(long rows);
    // The rows of the primary buffer as read so far, without reading on (what a screen lays out).
    long heldRowCount() const override;
    std::string getSQLSelect() const;
    int setSQLSelect(std::string_view select);

    // ---- rows ----
    long rowCount() const override;
    long filteredCount() const;
    long deletedCount() const;
    long modifiedCount() const;
    // Marks the modified row `row` as holding a value the user entered (typed, picked, chosen in a finder),
    // as against values a script put there. The mark goes with the row's modified flags: a save, a
    // ResetUpdate, a retrieve or a reset clears it, and a rolled-back save gives it back with them.
    // 1, or -1 for a row that does not exist or holds no change.
    int markEntered(long row);
    // Of the modified rows (primary and filter buffers), those marked by markEntered.
    long enteredCount() const;
    // Whether row `row` of the primary buffer holds a change marked by markEntered.
    bool isEntered(long row) const;
    // Inserts an empty row (initial values of the definition) before `row`; 0 appends. Answers its number.
    long insertRow(long row);
    // Moves a row to the delete buffer (a row never saved just goes). 0 = the current row.
    int deleteRow(long row);
    int reset();
    // Copies rows start..end of `from` into `target` before row `before` (past the end appends), by column
    // position; the copies are new rows. RowsMove removes them from here (inside one set of rows the rows
    // keep their status).
    int rowsCopy(long start, long end, Buffer from, DataStore& target, long before, Buffer to);
    int rowsMove(long start, long end, Buffer from, DataStore& target, long before, Buffer to);
    int rowsDiscard(long start, long end, Buffer buffer);
    // SetDetailHeight: the display height of rows start..end of the primary buffer (0 hides a row of a
    // drop-down list). The height follows its row through sort and filter; -1 for rows that do not exist.
    int setDetailHeight(long start, long end, int height);
    // The height set for a row of the primary buffer; none when it keeps the detail band's height.
    std::optional<int> detailHeight(long row) const;
    long rowCountOf(Buffer buffer) const;

    // The row the control shows as current (the expression language's currentrow()).
    long currentRow() const override { return currentRow_; }
    void setCurrentRow(long row) { currentRow_ = row; }

    // ---- items ----
    // 1-based column number of a table column (0 when none).
    int columnNumber(std::string_view name) const;
    // The value of an item, typed by its column; null when the row or column does not exist (then
    // lastError() says so) or the item is null. `original` answers the value as retrieved.
    Value getItem(long row, int column, Buffer buffer = Buffer::Primary, bool original = false) const;
    Value getItem(long row, std::string_view column, Buffer buffer = Buffer::Primary,
                  bool original = false) const;
    // The typed getters convert between numeric kinds and to text; a computed field is read by name.
    Value getItemString(long row, std::string_view column, Buffer buffer = Buffer::Primary,
                        bool original = false) const;
    Value getItemString(long row, int column, Buffer buffer = Buffer::Primary, bool original = false) const;
    Value getItemNumber(long row, std::string_view column, Buffer buffer = Buffer::Primary,
                        bool original = false) const;
    Value getItemDecimal(long row, std::string_view column, Buffer buffer = Buffer::Primary,
                         bool original = false) const;
    Value getItemDate(long row, std::string_view column, Buffer buffer = Buffer::Primary,
                      bool original = false) const;
    Value getItemDateTime(long row, std::string_view column, Buffer buffer = Buffer::Primary,
                          bool original = false) const;
    Value getItemTime(long row, std::string_view column, Buffer buffer = Buffer::Primary,
                      bool original = false) const;
    // SetItem: the value must suit the column (text into a text column, a number into a numeric one, a
    // date or datetime into a date column ...; null always); else -1 and nothing changes. Marks the item.
    int setItem(long row, int column, const Value& value, Buffer buffer = Buffer::Primary);
    int setItem(long row, std::string_view column, const Value& value, Buffer buffer = Buffer::Primary);
    // Column 0 = the row's status.
    std::optional<RowStatus> getItemStatus(long row, int column, Buffer buffer = Buffer::Primary) const;
    int setItemStatus(long row, int column, Buffer buffer, RowStatus status);

    // ---- filter, sort, find, groups ----
    // SetFilter/SetSort check the text and keep it as the criteria ("" clears them); Filter/Sort apply them.
    int setFilter(std::string_view expression);
    int filter();
    // A filter the database evaluates: a list whose filter is a query of its history. When set, a
    // retrieve under a filter criteria asks the database for the rows that may pass (the part of the
    // filter it can evaluate, databaseCondition) and the filter decides on those alone, so the read costs
    // what it finds; rows the filter keeps out are then not held at all. Filter on rows that are exactly
    // what such a read or a read still open gave (nothing changed, inserted or deleted since) reads again
    // with the last retrieve's arguments: under what the database can evaluate of the new criteria, else
    // whole where the rows held were read under other criteria (every row again, as needed, when they are
    // cleared). A filter the database evaluates nothing of on rows read whole, and rows changed since their
    // read, filter the rows held. Filter again under the criteria the rows held were read under, nothing
    // changed since, reads nothing: right after that read it changes nothing (the read's end filtered
    // them), later it filters the rows held. A query whose read fails or stops early shows no rows found.
    void setFilterInDatabase(bool on);
    bool filterInDatabase() const;
    // A query dialog's Filter on a list that reads after it anyway: while deferred, Filter only notes that
    // the criteria are to be applied (filterDeferred); the next Retrieve or Filter applies them, so the
    // query reads once.
    void deferFilter(bool on);
    bool filterDeferred() const;
    // "col A, col2 D", directions a/d/asc/desc in any case, items may be expressions.
    int setSort(std::string_view criteria);
    int sort();
    // The first row from `start` towards `end` (backwards when start > end) for which `expression` is true;
    // 0 when none, -1 for a bad expression.
    long find(std::string_view expression, long start, long end);
    // Recomputes the group breaks (they follow the rows by themselves too).
    int groupCalc();
    // Evaluate('expr', row) as Describe answers it ("!" on error).
    std::string evaluate(std::string_view expression, long row) const;

    // ---- sharing, state, import ----
    // This model becomes the primary: `secondary` shows and edits this model's rows. -1 when the columns
    // differ. The secondary's drop-down children show the rows of this model's children of the same
    // column; ShareDataOff ends that too.
    int shareData(DataStore& secondary);
    // On the primary every secondary loses the rows; on a secondary only that one.
    int shareDataOff();
    // The whole model (definition with its run-time changes, rows of every buffer, statuses, originals,
    // and the rows of the nested reports of each row).
    long getFullState(Blob& out) const;
    // Replaces the whole model by a blob of getFullState; the model has no transaction afterwards.
    long setFullState(const Blob& state);
    // Tab-separated text, one row per line (CR LF or LF), appended as new rows. Answers the rows imported,
    // -1 no rows / start row past the end, -3 bad argument, -4 a value that does not suit its column.
    long importString(std::string_view text, long startRow = 1, long endRow = -1, int startColumn = 1,
                      int endColumn = -1, int dwStartColumn = 1);
    // As importString for a .txt file in GBK or UTF-8 (-5 cannot open, -2 empty file, -8 a name without
    // .txt/.csv, -4 text that is neither GBK nor UTF-8).
    long importFile(const std::string& path, long startRow = 1, long endRow = -1, int startColumn = 1,
                    int endColumn = -1, int dwStartColumn = 1);

    // ---- drop-down children ----
    // The child model of a drop-down data-window column (created on first use, bound to this model's
    // transaction); null when the column has no drop-down data window or its data object is unknown.
    DataStore* getChild(std::string_view column);

    // ---- nested reports ----
    // The child model of the report object `object` for a row of the primary buffer (any row of a
    // composite answers its single block). Made on first use from the object's data object, bound to this
    // model's transaction but not retrieved; Retrieve of this model fills it. Null when there is no such
    // report object, the row does not exist or the data object is unknown.
    DataStore* nestedReport(std::string_view object, long row);
    // A composite presentation (processing 5): one block holding the nested reports, whatever the rows.
    bool isComposite() const { return def_->processing() == 5; }
    // Whether a print of this model shows no row: a composite's block counts the rows of its nested
    // reports, as its own rows are none.
    bool printsNoRows();
    // A number that moves whenever the rows of any nested report (at any depth) change; 0 with none.
    // Page layouts compare it, as the holder's own data version does not move for them.
    uint64_t nestedVersion() const;

    // ---- update ----
    // Writes deleted, modified and new rows (see the top of this file). 1 on success (also with nothing to
    // write), -1 on failure: nothing is reset then and the transaction keeps the failed statement's outcome.
    int update(bool accept = true, bool resetFlags = true);
    // Clears the delete buffer and every modified flag; rows become NotModified!. After this model's rows
    // were written in a unit of work that has not ended, the flags come back if it rolls back.
    int resetUpdate();

    const std::string& lastError() const { return lastError_; }
    // The last retrieve failed (its reason told through dberror).
    bool readFailed() const;

    // ---- ExpressionContext ----
    int columnCount() const override;
    int columnIndex(std::string_view name) const override;
    Type columnType(int column) const override;
    const Value& value(long row, int column) const override;
    bool cell(long row, int column, CellView& out) const override;
    uint64_t dataVersion() const override;
    bool isRowNew(long row) const override;
    bool isRowModified(long row) const override;
    bool groupRows(int level, long row, long* first, long* last) const override;
    std::string lookupDisplay(int column, long row) const override;
    // rowheight(): the detail band's height in the data window's units (0 for no such row).
    long rowHeight(long row) const override;

    struct Store;  // the rows, shared between models by ShareData

  private:
    void adoptDefinition(Definition def);
    void refreshColumns();
    void newStore();
    // Takes `store` as the rows this model holds (none: null), leaving those it held.
    void holdStore(std::shared_ptr<Store> store);
    void detachShares();
    bool linkChild(const std::string& key, DataStore& child);
    void unlinkChildren(DataStore& primary);
    bool resolveRow(long row, Buffer buffer, uint32_t* slot) const;
    int resolveColumn(std::string_view name) const;
    Value readItem(uint32_t slot, int column, bool original) const;
    Value computed(int index, long row) const;
    int writeItem(uint32_t slot, int column, const Value& v, bool mark);
    int moveRows(long start, long end, Buffer from, DataStore& target, long before, Buffer to, bool remove);
    bool sortRows(std::string_view criteria, std::vector<uint32_t>& rows, std::string* error);
    struct RetrieveStatement;
    long retrieveRows(const std::vector<Value>& args, RetrieveStatement& statement);
    // A retrieve's steps around its read: what it reads (or its answer, when it ends before reading:
    // cancelled, nothing to read, skipped by sqlpreview), then its end once the rows are read (`code`
    // the read's SQLCode).
    std::optional<long> startRetrieve(const std::vector<Value>& args, RetrieveStatement& statement);
    long endRetrieve(const RetrieveStatement& statement, long code);
    // The read of a retrieve's statement to its end; answers the read's SQLCode.
    long readInFull(const RetrieveStatement& statement);
    // The read of a retrieve as needed, left open after its first rows (`code` its SQLCode); false when
    // the transaction object cannot leave a read open.
    bool readAsNeeded(const RetrieveStatement& statement, long& code);
    bool mayReadAsNeeded(long start) const;
    // Reads the rest of an open read (every whole-buffer operation calls it first) / ends every read under
    // way where it stands, so that no row of it reaches the rows held after.
    void finishRead() const;
    void dropRead() const;
    // Drops the rows held for rows read anew or none (a retrieve, a reset), ending any read under way.
    void startOver();
    // Whether a retrieve of this model may read at once with others (retrieveAtOnce).
    bool readsAtOnce() const;
    // Whether the rows a retrieve reads are this model's alone: no composite, no rows shared with another
    // model, no nested report (a read as needed or at once serves only such a model).
    bool readsOwnRowsOnly() const;
    // The rows held are those their read gave: none changed, inserted, discarded or deleted.
    bool rowsAsRead() const;
    int filterHeld();
    int retrieveNested(const std::vector<Value>& args);
    DataStore* nestedFor(const Clause& object, uint32_t key);
    std::vector<Value> nestArguments(const Clause& object, long row, const std::vector<Value>& args) const;
    // `identity`: the identity column an INSERT fills, whose new key is read next.
    bool runStatement(SqlKind kind, const std::string& sql, const Params& params, Buffer buffer, long row,
                      bool expectRow, bool* skipped, const std::string& identity = {});
    void reportFailure(long code, const std::string& text, const std::string& sql, Buffer buffer, long row);
    // The dberror event of a failure (and the message when it gives no answer), told when called.
    std::function<void()> failureReport(long code, const std::string& text, const std::string& sql,
                                        Buffer buffer, long row) const;
    void fail(std::string text) const { lastError_ = std::move(text); }
    friend struct FullState;

    std::unique_ptr<Definition> def_;
    std::vector<ColumnSpec> specs_;  // the table columns as the definition gives them
    std::string dataObject_;
    Transaction* tx_ = nullptr;
    ModelEvents* events_ = nullptr;
    std::shared_ptr<Store> store_;
    DataStore* sharePrimary_ = nullptr;
    std::vector<DataStore*> shareSecondaries_;
    std::map<std::string, std::unique_ptr<DataStore>> children_;
    // Nested report models by (lower-case object name, row slot); a composite's block uses kCompositeBlock.
    std::map<std::pair<std::string, uint32_t>, std::unique_ptr<DataStore>> nested_;
    long currentRow_ = 0;
    mutable std::string lastError_;
    // How the rows held came (read in full, still open as needed, under a database filter) and what reads
    // them on: the model's reading, in units of its own.
    struct RowReader;
    std::unique_ptr<RowReader> reader_;

    // Computed fields (compute objects) exposed to expressions after the table columns.
    struct Computed;
    std::vector<std::unique_ptr<Computed>> computes_;
    mutable int computeDepth_ = 0;
    // What the expression context reads as its rows: the primary buffer, or a wider set while filtering.
    mutable const std::vector<uint32_t>* view_ = nullptr;
    mutable std::vector<Value> scratch_;
    // Group breaks cached against the data version.
    mutable uint64_t groupVersion_ = 0;
    mutable std::vector<std::vector<long>> groupStarts_;
};

const char* rowStatusName(RowStatus s);

// The bytes of row memory that stores have let go of and that the process keeps for the next retrieve
// (at most 256 MB); what a store holds is what the heap holds beyond these.
size_t cachedRowBytes();

}  // namespace vt::dw
