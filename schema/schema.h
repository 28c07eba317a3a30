// The schema installer: lays the system's tables on a database and brings an older database up to date.
//
// The tables are kept by owning subsystem, one file per owner, in the T-SQL form the dialect layer
// translates for the connected back-end: CREATE TABLE and CREATE INDEX statements, then the INSERTs of the
// set-up rows the owner needs to start. The files are compiled into the program (see schemaFiles()).
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "sql/transaction.h"

namespace vt {

// One owner's schema file: its name ("runtime", ...) and its text, statements separated by ";".
struct SchemaFile {
    std::string_view owner;
    std::string_view text;
};

// The files built into the program, in the order they are installed.
const std::vector<SchemaFile>& schemaFiles();

// SQLDBCode of a refused install: the database holds tables, none of them the system's.
inline constexpr long kNotOurDatabase = 90001;

// Brings the database up to `files`: creates every table, view, index and trigger it lacks and adds the
// columns an existing table lacks, and runs a file's set-up INSERTs only for the tables created in this
// run, so a database made by an older build gains what newer builds define and keeps its own rows.
// Nothing is dropped or rebuilt. The whole run is one transaction under a lock, so a second installer
// started at the same moment waits and then finds everything there. A database that holds tables but
// none of the files' is refused unchanged (SQLDBCode kNotOurDatabase, SQLErrText a message for the user).
// Where it laid anything, has the back-end gather its planner's statistics of the tables it laid on
// (Backend::gatherStatistics) in the same transaction, then commits: a run cut short (the program killed)
// leaves the database as it was, a run done leaves it whole with its statistics. On the first failing
// statement it rolls everything back and reports that statement in SQLErrText. Returns SQLCode (0 on
// success). Ends any unit of work open on `tx`: call it right after connecting.
//
// The files hold CREATE TABLE, CREATE [UNIQUE] INDEX, CREATE VIEW and INSERT statements in the dialect the
// runtime translates, and CREATE TRIGGER statements in SQLite's own form (BEGIN ... END): SQLite is the
// one back-end whose views take no writes, so triggers are installed there only.
long installSchema(Transaction& tx, const std::vector<SchemaFile>& files);
long installSchema(Transaction& tx);

// How far an install is, told while it runs: the first start of a new build on a database of years
// lays its new indexes for a while, and its window shows that.
struct SchemaProgress {
    enum class Stage {
        Waiting,     // another workstation's installer holds the lock: this one waits for it to finish
        Laying,      // laying what the database lacks
        Statistics,  // gathering the planner's statistics of what was laid
    };
    Stage stage = Stage::Laying;
    // How far the whole install is, `done` of `total`, the statistics after the steps: each weighed by
    // the rows it reads (an index of a table of millions weighs millions).
    double done = 0, total = 0;
    // The step under way, from 1, of how many: of the laying, or of the statistics (a table each).
    int step = 0, steps = 0;
};
using SchemaProgressSink = std::function<void(const SchemaProgress&)>;

// What an install may do beyond the files. On PostgreSQL a part of a text is found through the extension
// that indexes its three-character pieces, which the installer installs where the role may; where the
// server lacks it or refuses it, the install leaves those indexes out and succeeds.
//
// With `progress`, an install that lays anything tells it how far it is before each step and, every
// sql::kPumpStep or so, while a step runs (so the sink may repaint its window; it must not use the
// connection); and it waits for another installer's lock for as long as that one holds it, telling the
// sink so, where without a sink it gives up after the lock wait limit.
struct SchemaOptions {
    std::string_view trigramExtension = "pg_trgm";
    SchemaProgressSink progress;
};
long installSchema(Transaction& tx, const std::vector<SchemaFile>& files, const SchemaOptions& options);
// The program's own files, telling `progress` as above.
long installSchema(Transaction& tx, const SchemaProgressSink& progress);

// The files of the procedures the program defines, each statement "CREATE PROCEDURE name AS <select>".
const std::vector<SchemaFile>& schemaProcedureFiles();

// Registers every procedure of schemaProcedureFiles() as a SELECT procedure of the runtime
// (registerSelectProcedure): a call of it runs its SELECT on whichever back-end is connected. The
// installer calls it, so a program that has laid its schema can call its procedures. Returns the number
// registered; a statement of another form is skipped.
int registerSchemaProcedures();

}  // namespace vt
