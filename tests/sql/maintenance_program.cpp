// The program, as far as a backup or a restore goes, for maintenance_test to kill at work: it connects to
// the database as a workstation does, backs it up or restores it, and says on its standard output when it
// is at work.
//   sql_maintenance_program backup|restore|replace-held <database> <file>
// At the first call of the pump (the backup or the restore under way; a SQLite restore's working copy
// made) it writes "at work"; with VANTOREL_HOLD_IN_PUMP=1 it then stays in the pump until its standard
// input ends. At the end it writes "done <error> <text>". A restore runs an upgrade that changes nothing,
// as the program's does on a database of its own build. replace-held copies the SQLite file's pages into
// the database as a restore does and, asked whether the file is whole, writes "pages copied" and waits
// until its standard input ends before it answers so.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "sql/backend.h"
#include "sql/maintenance.h"
#include "sql/transaction.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s backup|restore <database> <file>\n", argv[0]);
        return 2;
    }
    const std::string action = argv[1];
    vt::Transaction tx;
    tx.Database = argv[2];
    tx.AutoCommit = false;
    if (tx.connect() != 0) {
        std::printf("done connect %s\n", tx.SQLErrText.c_str());
        return 1;
    }
    const char* hold = std::getenv("VANTOREL_HOLD_IN_PUMP");
    bool told = false;
    const vt::MaintenancePump pump = [&] {
        if (told) return;
        told = true;
        std::printf("at work\n");
        std::fflush(stdout);
        if (hold && std::string(hold) == "1") {
            char c;
            while (::read(0, &c, 1) > 0) {
            }
        }
    };
    const vt::SourceVerdict held = [] {
        std::printf("pages copied\n");
        std::fflush(stdout);
        char c;
        while (::read(0, &c, 1) > 0) {
        }
        return std::string();
    };
    const vt::MaintenanceResult r =
        action == "backup" ? vt::backupDatabase(tx, argv[3], {}, pump)
        : action == "replace-held"
            ? tx.backend()->restoreFrom(argv[3], {}, {}, held)
            : vt::restoreDatabase(tx, argv[3], {}, pump, [](vt::Transaction&) { return std::string(); });
    std::printf("done %d %s\n", static_cast<int>(r.error), r.text.c_str());
    tx.disconnect();
    return 0;
}
