// Inside of the data-window model: how its rows are read, apart from the rows themselves. The model
// holds rows; its reader (DataStore::RowReader) says how the rows held came and keeps what the next read
// needs. A retrieve reads its statement one of three ways, each in a unit of its own:
// - in full (retrieve.cpp): the select, or the stored procedure, read to its end on the transaction
//   object's own connection;
// - as needed (read_as_needed.cpp, AsNeededRead): the first rows, then the read left open on a connection
//   of its own and read on as the clerk scrolls or as the model needs the whole buffer;
// - at once (read_at_once.cpp, DataStore::retrieveAtOnce): with the reads of other models, each on a
//   connection and a thread of its own.
// A read in full or at once may ask the database for only the rows that may pass the filter criteria, and
// Filter may read the rows again under new criteria (database_filter.cpp, DatabaseFilter). Every way takes
// the same start and end of a retrieve (retrieve.cpp). Nothing outside runtime/dwmodel includes this file.
//
// A retrieve started while the model's rows are still arriving (from a retrieverow script, a Filter that
// reads again from one, or the retrieveend or sqlpreview of another model read at once with this one) does
// what every retrieve does: the read under way ends with the row being read, its rows are dropped and the
// new read starts clean. A reset, another definition or full state, or rows shared from another model end
// it the same way; so does any of them from the model's own sqlpreview, before its read: the retrieve
// reads nothing and answers the rows that call left. A model that a script destroys while it is read at
// once with others is not touched again and answers -1. The read that was ended, once it returns, leaves the
// rows alone: no filter, sort, retrieveend or nested report of its own, and its retrieve answers the rows
// held. It is not deferred: the script that retrieved goes on with the rows its retrieve read, as it would
// anywhere else. A read as needed that is reading on is kept by readFurther until it returns, whatever
// replaced it meanwhile. A retrieve that appends (retrievestart answered 2) ends no read: its rows come after
// those held, as a row inserted meanwhile stays where the script put it and the rows read next come after it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dwmodel/datastore.h"
#include "dwmodel/storage.h"

namespace vt::dw {

// Appends each row a select reads to the store, through the appender chosen per column: cells go straight
// from the driver into the column store, with no Value per cell.
class RetrievedRows final : public RowSink {
  public:
    // `ev` is told of each row (retrieverow); null for a model read at once with others. `readsEnded`
    // counts the times the model ended the reads under way: once it grows, this read takes no more rows
    // and touches the store no more (it may be gone).
    RetrievedRows(DataStore::Store& st, ModelEvents* ev, const unsigned long& readsEnded)
        : st_(st), ev_(ev), readsEnded_(readsEnded), mine_(readsEnded) {}

    void columns(const std::vector<ColumnInfo>& cols) override;
    bool row(std::span<const Cell> cells) override;

  private:
    DataStore::Store& st_;
    ModelEvents* ev_;
    const unsigned long& readsEnded_;
    const unsigned long mine_;
    std::vector<CellAppender> appenders_;
    std::vector<Type> types_;
};

// What a retrieve reads: its select (or procedure call) with the host variables bound in order.
struct DataStore::RetrieveStatement {
    std::string select;
    Params params;
    bool procedure = false;
    long start = 0;  // what retrievestart answered (2: append to the rows held)
    // The reads the model had ended once this retrieve started (its own start included): a greater count
    // means a call from inside this one's read ended it.
    unsigned long number = 0;
};

// The rows a retrieve as needed reads before it shows them: a few screens of a list.
constexpr long kFirstRows = 200;

// A retrieve as needed whose read is still open: the read and the sink its rows go to. The model ends it
// (drops it) where it stands, or reads it to its end.
class AsNeededRead {
  public:
    AsNeededRead(std::unique_ptr<RetrievedRows> sink, std::unique_ptr<Transaction::OpenRead> read)
        : sink_(std::move(sink)), read_(std::move(read)) {}
    Transaction::OpenRead& read() { return *read_; }
    // Rows are being read: whatever runs meanwhile (a retrieverow script) neither reads on nor destroys it.
    bool busy = false;

  private:
    std::unique_ptr<RetrievedRows> sink_;
    std::unique_ptr<Transaction::OpenRead> read_;
};

// The filter a database evaluates (DataStore::setFilterInDatabase): a retrieve under filter criteria reads
// only the rows that may pass, and Filter reads again under new criteria rather than filter rows that
// were never read.
class DatabaseFilter {
  public:
    bool on = false;
    // The criteria the rows held were read under; none when they were read without a condition.
    std::optional<std::string> readUnder;
    // The rows held as the end of that read filtered them (the store's version then): a Filter under the
    // same criteria finds them so until a row changes.
    uint64_t filteredAtEnd = 0;
    // Filter is reading the rows again: a Filter that the retrieve's event scripts call meanwhile filters
    // the rows held rather than read once more.
    bool rereading = false;
    // A query dialog's Filter waits for the read after it (DataStore::deferFilter): `defer` while it may,
    // `deferred` once a Filter waits.
    bool defer = false;
    bool deferred = false;

    // Turns `select` into the select of the rows that may pass `criteria` (with its condition's values);
    // false, leaving it alone, when this filter is off or the database can evaluate none of them on it.
    bool narrow(std::string& select, std::vector<Value>& values, std::string_view criteria,
                const std::vector<ColumnSpec>& columns, const Transaction* tx,
                const ExpressionContext& context) const;
    // Whether the rows shown are what a clerk's query finds: this filter is on and `criteria` are set. The
    // rows of a read that failed are then none found.
    bool queries(std::string_view criteria) const;
    // The number of a host variable narrow() named (":vt_filter3" is 3), or 0 for any other.
    static size_t hostNumber(std::string_view name);
};

// How the rows held came and what reads them on.
struct DataStore::RowReader {
    std::shared_ptr<AsNeededRead> asNeeded;  // the open read of a retrieve as needed
    // The times the model ended the reads under way (dropRead): every retrieve but an append, a reset,
    // another definition or full state, rows shared from another model.
    unsigned long readsEnded = 0;
    DatabaseFilter filter;
    std::vector<Value> lastArguments;  // of the last retrieve (Filter reads again with them)
    bool failed = false;               // the last retrieve failed
    // Gone with the model: a retrieve at once of several models tells by it that a script destroyed one.
    std::shared_ptr<char> life = std::make_shared<char>(0);
};

// A report object showing another data object's rows (a nested report).
bool isReport(const Clause& c);

}  // namespace vt::dw
