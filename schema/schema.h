// The schema installer: lays the system's tables on a database and brings an older database up to date.
//
// The tables are kept by owning subsystem, one file per owner, in the T-SQL form the dialect layer
// translates for the connected back-end: CREATE TABLE and CREATE INDEX statements, then the INSERTs of the
// set-up rows the owner needs to start. The files are compiled into the program (see schemaFiles()).
#pragma once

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

// Creates every table of `files` that the database lacks, with its indexes, and runs a file's set-up
// INSERTs only for the tables created in this run, so a database made by an older build gains the tables
// of newer subsystems and keeps its own rows. Tables that exist are left alone. Commits on success; on
// the first failing statement rolls everything back and reports that statement in SQLErrText. Returns
// SQLCode (0 on success). Ends any unit of work open on `tx`: call it right after connecting.
long installSchema(Transaction& tx, const std::vector<SchemaFile>& files);
long installSchema(Transaction& tx);

}  // namespace vt
