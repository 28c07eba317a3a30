// The test database kit: every SQL-facing test runs on a fresh database of the back-end named by the
// environment (VANTOREL_TEST_DB = "sqlite", the default, or "postgresql"), with the global transaction
// object sqlca() connected to it.
//
//   SQLite      a new temporary file per test.
//   PostgreSQL  the server at VANTOREL_PG_URL (default postgresql://vantorel@127.0.0.1:55432/vantorel); each
//               test process works in its own schema, emptied before every test and dropped at the end;
//               connections see that schema first and then public. When the server cannot be reached the
//               tests are skipped with a message that says how to start it. A process that died before
//               dropping its schema leaves it to the next test process, which drops it as it starts.
//
// A fixture whose every test starts on the same laid schema (the program's) names its layer
// (DatabaseTest::schemaLayer). On PostgreSQL the kit then lays it once and brings the schema back to what
// the laying left before each further test of the fixture: the rows every table held then, every sequence's
// value. A test that changed the catalogue (DDL of any kind, statistics gathered) gets the schema dropped
// and laid anew, as does a test of another fixture, which gets an empty one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "sql/transaction.h"
#include "text/details.h"
#include "value/value.h"

namespace vt::test {

enum class Db { SQLite, PostgreSQL };

// Lays a schema on the connected transaction object: its tables and their first rows. Answers SQLCode.
using SchemaLayer = long (*)(Transaction&);

// The back-end this test process runs on.
Db databaseUnderTest();
// The PostgreSQL server address the kit uses.
std::string postgresUrl();

// What the sqlite3 shell, another SQLite program beside ours, answers to the statements `sql` on the file
// `file`: its output and errors, and whether it ran them all (it stops at the first failure). No shell
// installed fails the test (scripts/install-deps.sh installs it).
struct ShellAnswer {
    bool ok = false;
    std::string out;
};
ShellAnswer sqliteShell(const std::string& file, const std::string& sql);

// On PostgreSQL, the connections of this test process (each holds its schema's shared lock) that the server
// lists as waiting inside a transaction ("idle in transaction"); -1 when that cannot be read. 0 on SQLite.
long connectionsWaitingInTransaction();

// On PostgreSQL, drops through `admin` the test schemas ("vt_test_<pid>") that no test process uses any
// more: its process runs no longer on this machine and no session holds the schema's lock, which a test
// process holds while it runs. `own` is the caller's schema, kept. Answers the schemas dropped. Every test
// process runs it as it first connects.
std::vector<std::string> dropLeftSchemas(Transaction& admin, const std::string& own);

// Whether the clerk's part of a failure's text (before the details) is said in Chinese alone: not empty and
// without a letter of an engine's English. The engine's words belong to the details.
inline bool toldInChinese(const std::string& text) {
    const std::string message = splitDetails(text).first;
    return !message.empty() && std::none_of(message.begin(), message.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) != 0;
    });
}

class DatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The connected transaction object of the test (the scripts' sqlca).
    Transaction& db() { return sqlca(); }
    bool onPostgres() const { return databaseUnderTest() == Db::PostgreSQL; }

    // Connects another transaction object to this test's database, as a second workstation would.
    // Returns its SQLCode.
    long connectOther(Transaction& t) const;

    // Pins the workstation clock and the server clock of sqlca() to `now` until the test ends.
    void pinClocks(const DateTime& now);

    // The schema each test of the fixture starts on, laid through sqlca() by SetUp right after it
    // connects, on every test (the layer may also set up the connection): none by default, an empty
    // database. On PostgreSQL a schema laid once is brought back for the next test of the same layer
    // (see above); a layer must lay the same schema and rows each time, and over a schema it laid before
    // change nothing.
    virtual SchemaLayer schemaLayer() const { return nullptr; }

  private:
    std::string target_;  // the database file or the address with the test schema
};

}  // namespace vt::test
