// Backup and restore of the connected database on the back-end under test: a backup restored brings back
// every committed row and nothing uncommitted; a refused or failed restore leaves the data as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include <algorithm>

#include "sql/backend.h"
#include "sql/maintenance.h"
#include "testkit.h"

extern char** environ;

namespace vt {
namespace {

namespace fs = std::filesystem;

class MaintenanceTest : public test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        dir_ = fs::temp_directory_path() / ("vt_maint_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // The runtime's catalogue marks a database of this system.
        run("create table sysobjects (id integer not null primary key, name varchar(128) not null, "
            "type char(2) not null)");
        run("insert into sysobjects (id, name, type) values (1, 'sysobjects', 'S')");
        run("create table item (id integer not null primary key, name varchar(40), amount decimal(12,2))");
        run("insert into item (id, name, amount) values (1, '车辆一', 12.50)");
        run("insert into item (id, name, amount) values (2, 'second', 0.01)");
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        DatabaseTest::TearDown();
    }

    void run(std::string_view sql) { ASSERT_EQ(db().execute(sql), 0) << sql << ": " << db().SQLErrText; }

    // The rows of `item` as "id:name:amount;" in key order.
    std::string items() {
        std::string s;
        EXPECT_EQ(db().query("select id, name, amount from item order by id", {}, nullptr,
                             [&](const std::vector<Value>& r) {
                                 s += r[0].toString() + ":" + r[1].toString() + ":" + r[2].toString() + ";";
                                 return true;
                             }),
                  0)
            << db().SQLErrText;
        db().rollback();
        return s;
    }

    std::string file(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

// The program (tests/sql/maintenance_program.cpp) backing up or restoring the test's database, a child
// process of the test that the test kills at work.
class Program {
  public:
    Program(const char* action, const std::string& database, const std::string& file, bool holdInPump) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return;
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return;
        }
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        if (holdInPump) env.emplace_back("VANTOREL_HOLD_IN_PUMP=1");
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = VANTOREL_MAINTENANCE_PROGRAM, act = action, db = database, named = file;
        char* args[] = {program.data(), act.data(), db.data(), named.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, args, envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        input_ = in[1];
        output_ = out[0];
    }
    ~Program() {
        if (pid_ > 0) kill();
        if (input_ >= 0) ::close(input_);
        if (output_ >= 0) ::close(output_);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t pid() const { return pid_; }
    // The next line the program writes; empty once it has ended.
    std::string line() {
        std::string text;
        char c;
        for (ssize_t n; (n = ::read(output_, &c, 1)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 || c == '\n') break;
            text += c;
        }
        return text;
    }
    // SIGKILL, and its end waited for.
    void kill() {
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int input_ = -1, output_ = -1;
};

// The restore's working copies in the temporary folder that the process `pid` made.
size_t workingCopiesOf(pid_t pid) {
    const std::string prefix = "vantorel-restore-" + std::to_string(pid) + "-";
    size_t n = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path(), ec)) {
        const std::string name = entry.path().filename().string();
        n += name.starts_with(prefix) && name.ends_with(".db");
    }
    return n;
}

TEST_F(MaintenanceTest, ABackupRestoredBringsBackEveryCommittedRowAndNothingElse) {
    const std::string before = items();
    // Uncommitted work of this connection is not in the backup.
    run("insert into item (id, name) values (9, 'uncommitted')");
    MaintenanceResult b = backupDatabase(db(), file("one.bak"));
    ASSERT_TRUE(b) << b.text;
    ASSERT_EQ(db().rollback(), 0);
    ASSERT_TRUE(fs::exists(file("one.bak")));
    EXPECT_FALSE(fs::exists(file("one.bak.part")));
    // Work after the backup is undone by the restore.
    run("delete from item where id = 1");
    run("update item set amount = 99 where id = 2");
    run("insert into item (id, name) values (3, 'later')");
    ASSERT_EQ(db().commit(), 0);
    ASSERT_NE(items(), before);
    MaintenanceResult r = restoreDatabase(db(), file("one.bak"));
    ASSERT_TRUE(r) << r.text;
    EXPECT_EQ(items(), before);
    // The session goes on: it writes and commits on the restored data.
    run("insert into item (id, name) values (4, 'after')");
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    EXPECT_EQ(items(), before + "4:after:;");
}

TEST_F(MaintenanceTest, ARefusedRestoreLeavesTheDataAsItWas) {
    ASSERT_TRUE(backupDatabase(db(), file("good.bak")));
    run("insert into item (id, name) values (5, 'kept')");
    ASSERT_EQ(db().commit(), 0);
    const std::string now = items();
    {
        std::ofstream(file("text.bak")) << "not a backup at all";
        std::ofstream other(file("other.bak"), std::ios::binary);
        if (onPostgres())
            other.write("SQLite format 3\0 and more", 25);
        else
            other << "PGDMP and more";
    }
    struct Case {
        std::string source;
        MaintenanceError error;
    } cases[] = {
        {"", MaintenanceError::NoFile},
        {file("missing.bak"), MaintenanceError::NotFound},
        {file("text.bak"), MaintenanceError::NotABackup},
        {file("other.bak"), MaintenanceError::OtherBackEnd},
    };
    for (const Case& c : cases) {
        MaintenanceResult r = restoreDatabase(db(), c.source);
        EXPECT_EQ(r.error, c.error) << c.source << ": " << r.text;
        EXPECT_EQ(items(), now) << c.source;
    }
    // Uncommitted work on the transaction object.
    run("update item set name = 'pending' where id = 5");
    EXPECT_EQ(restoreDatabase(db(), file("good.bak")).error, MaintenanceError::PendingWork);
    ASSERT_EQ(db().rollback(), 0);
    EXPECT_EQ(items(), now);
}

// With an upgrade (the installer's, in the program) a restore brings the restored data up to the running
// build before anything writes: SQLite upgrades a copy of the backup and restores that, refusing a backup
// the upgrade fails on with nothing replaced; PostgreSQL upgrades the restored schema through a second
// connection and says so when that fails.
TEST_F(MaintenanceTest, ARestoreRunsTheUpgradeOnTheRestoredData) {
    const std::string before = items();
    ASSERT_TRUE(backupDatabase(db(), file("old.bak")));
    run("insert into item (id, name) values (5, 'after the backup')");
    ASSERT_EQ(db().commit(), 0);
    const std::string now = items();
    auto failing = [](Transaction&) { return std::string("this backup cannot be brought up"); };
    MaintenanceResult f = restoreDatabase(db(), file("old.bak"), {}, {}, failing);
    EXPECT_EQ(f.error, onPostgres() ? MaintenanceError::NotUpgraded : MaintenanceError::Outdated) << f.text;
    EXPECT_EQ(f.text, "this backup cannot be brought up");
    EXPECT_EQ(items(), onPostgres() ? before : now);
    int upgrades = 0;
    auto adding = [&](Transaction& t) {
        ++upgrades;
        EXPECT_NE(&t, &db()) << "a connection of its own";
        return t.execute("create table added_later (id integer)") == 0 && t.commit() == 0 ? std::string()
                                                                                          : t.SQLErrText;
    };
    MaintenanceResult r = restoreDatabase(db(), file("old.bak"), {}, {}, adding);
    ASSERT_TRUE(r) << r.text;
    EXPECT_EQ(upgrades, 1);
    EXPECT_EQ(items(), before);
    int64_t n = -1;
    EXPECT_EQ(db().selectInto("select count(*) from added_later", {}, {&n}), 0) << db().SQLErrText;
    EXPECT_EQ(n, 0);
    db().rollback();
    // The session writes at once.
    run("insert into added_later (id) values (1)");
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
}

// A backup an earlier program made holds that program's server functions, and one made before they carried
// a version mark holds none: restored with the upgrade, the schema has this program's functions again.
TEST_F(MaintenanceTest, APostgresqlRestoreLaysThisProgramsServerFunctionsAgain) {
    if (!onPostgres()) GTEST_SKIP() << "the server functions of the PostgreSQL back-end";
    auto today = [&] {
        Value v;
        EXPECT_EQ(db().selectInto("select today()", {}, {&v}), 0) << db().SQLErrText;
        db().rollback();
        return v.toString();
    };
    const std::string now = today();
    DbError err;
    ASSERT_TRUE(db().backend()->exec(
        "DO $m$ DECLARE f regprocedure; BEGIN FOR f IN SELECT p.oid FROM pg_proc p WHERE p.pronamespace = "
        "to_regnamespace(quote_ident(current_schema())) AND p.proname LIKE 'vt\\_support\\_%' LOOP "
        "EXECUTE format('DROP FUNCTION %s', f); END LOOP; END $m$; CREATE OR REPLACE FUNCTION today() "
        "RETURNS timestamp LANGUAGE sql STABLE AS $f$ SELECT timestamp '2001-02-03' $f$",
        err))
        << err.text;
    ASSERT_TRUE(backupDatabase(db(), file("earlier.bak")));
    Transaction later;  // this program's next connect lays its functions again
    ASSERT_EQ(connectOther(later), 0) << later.SQLErrText;
    later.disconnect();
    ASSERT_EQ(today(), now);
    MaintenanceResult r =
        restoreDatabase(db(), file("earlier.bak"), {}, {}, [](Transaction&) { return std::string(); });
    ASSERT_TRUE(r) << r.text;
    EXPECT_EQ(today(), now);
}

// A backup into the open database file, named as it is or through a link, is refused: put in its place
// it would take every later commit into a file that nobody opens again.
TEST_F(MaintenanceTest, TheDatabaseFileItselfIsRefusedAsABackupsTargetAndAsARestoresSource) {
    if (onPostgres()) GTEST_SKIP() << "a server database has no file of its own here";
    const std::string live = db().Database;
    fs::create_symlink(live, file("link.db"));
    fs::create_hard_link(live, file("hard.db"));
    const auto upgrade = [](Transaction&) { return std::string(); };
    // Committed since the last checkpoint: in the -wal file only, which a copy of the file alone loses.
    run("insert into item (id, name) values (7, 'saved since')");
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    const std::string now = items();
    for (const std::string& path : {live, file("link.db"), file("hard.db")}) {
        MaintenanceResult b = backupDatabase(db(), path);
        EXPECT_EQ(b.error, MaintenanceError::SameFile) << path << ": " << b.text;
        for (bool upgraded : {false, true}) {
            MaintenanceResult r =
                restoreDatabase(db(), path, {}, {}, upgraded ? upgrade : MaintenanceUpgrade());
            EXPECT_EQ(r.error, MaintenanceError::SameFile) << path << ": " << r.text;
            EXPECT_EQ(items(), now) << path;
        }
    }
    EXPECT_FALSE(fs::exists(live + ".part"));
    // Work goes on in the one file: a second workstation sees the next commit.
    run("insert into item (id, name) values (8, 'later')");
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    int64_t n = 0;
    ASSERT_EQ(other.selectInto("select count(*) from item where id = 8", {}, {&n}), 0) << other.SQLErrText;
    EXPECT_EQ(n, 1);
    other.disconnect();
}

// The backup writes "<target>.part" first: a database of that name is refused as the file it would remove
// and write over (its committed rows were lost at the program's end). And a file of the database not
// there yet, its -journal in WAL mode, is one also when its folder is reached by a second path (a bind
// mount, a link to the folder): what a backup left there SQLite takes for the database's own journal.
TEST_F(MaintenanceTest, AFileOfTheDatabaseIsRefusedAsTheBackupsWorkingFileAndThroughASecondPathToItsFolder) {
    if (onPostgres()) GTEST_SKIP() << "a server database has no file of its own here";
    const auto rows = [](Transaction& t) {
        int64_t n = -1;
        EXPECT_EQ(t.selectInto("select count(*) from item", {}, {&n}), 0) << t.SQLErrText;
        t.rollback();
        return n;
    };
    {
        Transaction books;
        books.Database = file("books.part");
        ASSERT_EQ(books.connect(), 0) << books.SQLErrText;
        ASSERT_EQ(books.execute("create table item (id integer not null primary key)"), 0)
            << books.SQLErrText;
        ASSERT_EQ(books.execute("insert into item (id) values (1)"), 0) << books.SQLErrText;
        ASSERT_EQ(books.commit(), 0) << books.SQLErrText;
        MaintenanceResult b = backupDatabase(books, file("books"));
        EXPECT_EQ(b.error, MaintenanceError::SameFile) << b.text;
        EXPECT_FALSE(fs::exists(file("books")));
        EXPECT_EQ(rows(books), 1);
        books.disconnect();
        books.Database = file("books.part");
        ASSERT_EQ(books.connect(), 0) << books.SQLErrText;
        EXPECT_EQ(rows(books), 1) << "the committed row is in the file at the next start";
        books.disconnect();
    }
    // The folder of the database by a second path: a link to it, and a bind mount of it in a mount namespace
    // of this process's own (where the system permits one).
    const fs::path live = fs::path(db().Database);
    const fs::path folderLink = dir_ / "folder link";
    fs::create_directory_symlink(live.parent_path(), folderLink);
    std::vector<fs::path> folders{folderLink};
    const fs::path view = dir_ / "view";
    fs::create_directory(view);
    const bool mounted = ::unshare(CLONE_NEWNS) == 0 &&
                         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                         ::mount(live.parent_path().c_str(), view.c_str(), nullptr, MS_BIND, nullptr) == 0;
    const std::string notMounted = mounted ? "" : std::strerror(errno);
    if (mounted) folders.push_back(view);
    ASSERT_FALSE(fs::exists(live.string() + "-journal"));
    for (const fs::path& folder : folders) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            const std::string name = (folder / live.filename()).string() + suffix;
            MaintenanceResult b = backupDatabase(db(), name);
            EXPECT_EQ(b.error, MaintenanceError::SameFile) << name << ": " << b.text;
            MaintenanceResult r = restoreDatabase(db(), name);
            EXPECT_EQ(r.error, MaintenanceError::SameFile) << name << ": " << r.text;
        }
    }
    EXPECT_FALSE(fs::exists(live.string() + "-journal"));
    // Another workstation reads and writes the database as before.
    Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    EXPECT_EQ(rows(other), 2);
    EXPECT_EQ(other.execute("insert into item (id, name) values (3, 'third')"), 0) << other.SQLErrText;
    EXPECT_EQ(other.commit(), 0) << other.SQLErrText;
    other.disconnect();
    if (mounted) ::umount2(view.c_str(), MNT_DETACH);
    if (!mounted) GTEST_SKIP() << "no bind mount here (" << notMounted << "): checked through a link only";
}

// A backup file that another program had open when it was copied keeps part of its data in the -wal file
// beside it: the restore reads the two through SQLite, with or without the upgrade's copy, and leaves them
// as they were.
TEST_F(MaintenanceTest, ABackupWithAJournalBesideItIsRestoredWhole) {
    if (onPostgres()) GTEST_SKIP() << "the journal beside a file is SQLite's";
    ASSERT_TRUE(backupDatabase(db(), file("good.bak")));
    {
        Transaction writer;
        writer.DBMS = db().DBMS;
        writer.Database = file("good.bak");
        ASSERT_EQ(writer.connect(), 0) << writer.SQLErrText;
        ASSERT_EQ(writer.execute("insert into item (id, name) values (9, 'in the journal')"), 0);
        ASSERT_EQ(writer.commit(), 0) << writer.SQLErrText;
        // Copied while the writer holds the file open: the commit is in the -wal file only.
        ASSERT_TRUE(fs::exists(file("good.bak-wal")));
        fs::copy_file(file("good.bak"), file("open.bak"));
        fs::copy_file(file("good.bak-wal"), file("open.bak-wal"));
        writer.disconnect();
    }
    const auto upgrade = [](Transaction&) { return std::string(); };
    for (bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "through the upgrade's copy" : "straight");
        db().execute("delete from item where id = 9");  // restored by the case before
        ASSERT_EQ(db().commit(), 0);
        MaintenanceResult r =
            restoreDatabase(db(), file("open.bak"), {}, {}, upgraded ? upgrade : MaintenanceUpgrade());
        ASSERT_TRUE(r) << r.text;
        EXPECT_EQ(items(), "1:车辆一:12.5;2:second:0.01;9:in the journal:;");
        EXPECT_TRUE(fs::exists(file("open.bak-wal"))) << "the backup is left as it was";
    }
}

// A restore takes only a database of this system that can be read whole: a file with the catalogue table
// alone, a damaged file, or a backup that lacks a table of the database now changes nothing.
TEST_F(MaintenanceTest, ARestoreTakesOnlyAWholeDatabaseOfThisSystem) {
    ASSERT_TRUE(backupDatabase(db(), file("good.bak")));
    std::vector<std::string> refused;
    if (!onPostgres()) {
        Transaction lone;
        lone.DBMS = db().DBMS;
        lone.Database = file("lone.db");
        ASSERT_EQ(lone.connect(), 0) << lone.SQLErrText;
        ASSERT_EQ(lone.execute("create table sysobjects (id integer, name varchar(128), type char(2))"), 0);
        ASSERT_EQ(lone.commit(), 0);
        lone.disconnect();
        refused.push_back(file("lone.db"));
    }
    // A table made after the backup: the backup is no longer a database of this system as it stands.
    run("create table later_table (id integer not null primary key)");
    run("insert into item (id, name) values (5, 'kept')");
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    refused.push_back(file("good.bak"));
    if (!onPostgres()) {
        // A backup of the database as it stands with a page in its middle overwritten: every table there,
        // refused by its check alone.
        ASSERT_TRUE(backupDatabase(db(), file("whole.bak")));
        std::string bytes;
        {
            std::ifstream in(file("whole.bak"), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        ASSERT_GT(bytes.size(), 8192u);
        for (size_t i = 4096 + 100; i < 8192; ++i) bytes[i] = static_cast<char>(0xA5);
        std::ofstream(file("damaged.bak"), std::ios::binary) << bytes;
        refused.push_back(file("damaged.bak"));
        run("update item set name = 'after the backups' where id = 5");
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    }
    const std::string now = items();
    // Straight, and as the program restores: through the upgrade's copy, whose pages are copied into the
    // database while the backup's check runs.
    const auto upgrade = [](Transaction&) { return std::string(); };
    for (bool upgraded : {false, true}) {
        for (const std::string& source : refused) {
            SCOPED_TRACE(source + (upgraded ? " through the upgrade's copy" : " straight"));
            MaintenanceResult r =
                restoreDatabase(db(), source, {}, {}, upgraded ? upgrade : MaintenanceUpgrade());
            // A damaged backup is told as damaged, with the engine's finding; the others are no backup
            // of this system as it stands.
            const bool damaged = source == file("damaged.bak");
            EXPECT_EQ(r.error, damaged ? MaintenanceError::DamagedBackup : MaintenanceError::NotABackup)
                << r.text;
            if (damaged) {
                EXPECT_NE(r.text.find(": "), std::string::npos) << "the engine's words: " << r.text;
            }
            EXPECT_EQ(items(), now);
            int64_t n = -1;
            EXPECT_EQ(db().selectInto("select count(*) from later_table", {}, {&n}), 0) << db().SQLErrText;
            db().rollback();
        }
    }
}

// A SQLite restore copies the backup's pages into the database on a thread of its own while the windows'
// thread pumps, and commits them only once the backup's check answers that it is whole: a damaged answer
// leaves the data as it was and the file whole. A window's read meanwhile reads the data as it was or,
// waiting for the copy's lock, as the restore leaves it.
TEST_F(MaintenanceTest, ARestoreCommitsTheBackupsPagesOnlyOnceItsCheckAnswersWhole) {
    if (onPostgres()) GTEST_SKIP() << "the pages of a SQLite file";
    const std::string before = items();
    ASSERT_TRUE(backupDatabase(db(), file("good.bak")));
    run("insert into item (id, name) values (5, 'after the backup')");
    ASSERT_EQ(db().commit(), 0);
    const std::string now = items();
    for (const std::string answer : {"the backup is damaged", ""}) {
        SCOPED_TRACE(answer.empty() ? "whole" : "damaged");
        std::atomic<bool> pumped{false};
        std::thread::id asked;
        std::string read;
        const MaintenancePump pump = [&] {
            if (pumped.exchange(true)) return;
            read = items();
        };
        const SourceVerdict verdict = [&] {
            asked = std::this_thread::get_id();
            for (int i = 0; i < 1000 && !pumped; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return answer;
        };
        const MaintenanceResult r = db().backend()->restoreFrom(file("good.bak"), {}, pump, verdict);
        EXPECT_TRUE(pumped) << "the windows' thread pumps while the pages are copied";
        EXPECT_NE(asked, std::this_thread::get_id());
        if (answer.empty()) {
            EXPECT_TRUE(r) << r.text;
            EXPECT_EQ(items(), before);
            EXPECT_TRUE(read == now || read == before) << read;
        } else {
            EXPECT_EQ(r.error, MaintenanceError::DamagedBackup);
            EXPECT_EQ(r.text, answer);
            EXPECT_EQ(items(), now);
            EXPECT_EQ(read, now);
        }
        EXPECT_EQ(sql::sqliteIntegrity(db().Database), "");
    }
    // The session writes on the restored data at once, in the shared journal again.
    run("insert into item (id, name) values (6, 'after the restore')");
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    std::string mode;
    EXPECT_EQ(db().selectInto("pragma journal_mode", {}, {&mode}), 0) << db().SQLErrText;
    EXPECT_EQ(mode, "wal");
    db().rollback();
}

// A SQLite restore counts its parts as they go, for its window: the backup's pages copied, the steps of
// its integrity check, the pages written into the database. Each only grows while the windows' thread
// pumps, and at the end each is whole: the copy counts the backup's pages, the check's whole is estimated
// from the rows, columns and indexes it reads.
TEST_F(MaintenanceTest, ARestoreCountsItsCopyItsCheckAndThePagesItWrites) {
    if (onPostgres()) GTEST_SKIP() << "the pages of a SQLite file";
    run("create table filler (id integer not null primary key, text varchar(200), code integer)");
    run("with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
        "insert into filler (id, text, code) select i, printf('%0100d', i * 7919 % 20000), i % 13 from n");
    run("create index filler_text on filler (text)");
    run("create index filler_code on filler (code, text)");
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    ASSERT_TRUE(backupDatabase(db(), file("good.bak")));
    const int64_t pages = static_cast<int64_t>(fs::file_size(file("good.bak")) / 4096);
    // The steps the engine's check takes, as its progress handler counts them.
    int64_t engineSteps = 0;
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file("good.bak").c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_progress_handler(
            raw, 100, [](void* n) { return *static_cast<int64_t*>(n) += 100, 0; }, &engineSteps);
        ASSERT_EQ(sqlite3_exec(raw, "PRAGMA integrity_check", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close_v2(raw);
    }
    MaintenanceProgress progress;
    int64_t seen[3] = {0, 0, 0};
    bool grows = true;
    int pumps = 0;
    const MaintenancePump pump = [&] {
        ++pumps;
        const int64_t now[3] = {progress.copied.done, progress.checked.done, progress.written.done};
        for (int i = 0; i < 3; ++i) grows = grows && now[i] >= seen[i];
        std::copy(now, now + 3, seen);
    };
    const MaintenanceResult r = restoreDatabase(
        db(), file("good.bak"), {}, pump, [](Transaction&) { return std::string(); }, &progress);
    ASSERT_TRUE(r) << r.text;
    EXPECT_GT(pumps, 0);
    EXPECT_TRUE(grows);
    EXPECT_EQ(progress.copied.whole, pages);
    EXPECT_EQ(progress.copied.done, pages);
    EXPECT_GT(progress.written.whole, 0);
    EXPECT_EQ(progress.written.done, progress.written.whole);
    EXPECT_EQ(progress.checked.done, progress.checked.whole);
    // Taken above the estimate, the whole holds the check's steps (its bar runs on to the check's end) and
    // not twice as many (nor does it end at half).
    EXPECT_GE(progress.checked.whole, engineSteps);
    EXPECT_LE(progress.checked.whole, 2 * engineSteps);
}

// The check's whole is an estimate: counted past it, the check told as done still grows, and stays below
// the whole until the check's end (its bar neither stands at the estimate nor reaches its end early).
TEST(CheckSteps, ACheckLongerThanItsEstimateStillMoves) {
    const int64_t whole = 1'000'000;
    EXPECT_EQ(sql::checkStepsTold(0, whole), 0);
    EXPECT_EQ(sql::checkStepsTold(450'000, whole), 450'000);
    EXPECT_EQ(sql::checkStepsTold(900'000, whole), 900'000);
    int64_t last = 0;
    for (const int64_t counted : {950'000, 1'000'000, 1'100'000, 1'200'000, 1'400'000, 1'600'000}) {
        const int64_t told = sql::checkStepsTold(counted, whole);
        EXPECT_GT(told, last) << counted << " counted: the check stands";
        EXPECT_LT(told, whole) << counted << " counted: the check ends before it has";
        last = told;
    }
    EXPECT_EQ(sql::checkStepsTold(50'000'000, whole), whole - 1);
    EXPECT_EQ(sql::checkStepsTold(10, 0), 0);
}

// Killed while the restore waits for the backup's check, the backup's pages written into the database file
// but not committed, the program leaves the data as it was: the next connection undoes the pages from the
// file's journal, and a restore then goes through.
TEST_F(MaintenanceTest, ARestoreKilledBeforeItsCommitLeavesTheDataAsItWas) {
    if (onPostgres()) GTEST_SKIP() << "the pages of a SQLite file";
    // Rows enough for pages of their own, written over by the restore.
    run("create table filler (id integer not null primary key, text varchar(200))");
    run("with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
        "insert into filler (id, text) select i, printf('%0200d', i) from n");
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    ASSERT_TRUE(backupDatabase(db(), file("good.bak")));
    run("delete from filler where id > 100");
    run("update filler set text = 'changed'");
    run("insert into item (id, name) values (5, 'after the backup')");
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    const std::string now = items();
    const std::string database = db().Database;
    db().disconnect();  // the program is alone on the file
    {
        Program program("replace-held", database, file("good.bak"), true);
        ASSERT_GT(program.pid(), 0);
        ASSERT_EQ(program.line(), "pages copied");
        program.kill();
    }
    EXPECT_TRUE(fs::exists(database + "-journal")) << "the journal of the pages written";
    ASSERT_EQ(db().connect(), 0) << db().SQLErrText;
    EXPECT_EQ(items(), now);
    int64_t n = -1, changed = -1;
    EXPECT_EQ(db().selectInto("select count(*), sum(text = 'changed') from filler", {}, {&n, &changed}), 0)
        << db().SQLErrText;
    db().rollback();
    EXPECT_EQ(n, 100);
    EXPECT_EQ(changed, 100);
    EXPECT_EQ(sql::sqliteIntegrity(database), "");
    const MaintenanceResult r = restoreDatabase(db(), file("good.bak"));
    ASSERT_TRUE(r) << r.text;
    EXPECT_EQ(db().selectInto("select count(*), sum(text = 'changed') from filler", {}, {&n, &changed}), 0)
        << db().SQLErrText;
    db().rollback();
    EXPECT_EQ(n, 2000);
    EXPECT_EQ(changed, 0);
}

// The tools reach the database this connection uses, whatever PG* variables the program inherited.
TEST_F(MaintenanceTest, TheToolsUseTheConnectionsOwnAddressBeforeInheritedVariables) {
    if (!onPostgres()) GTEST_SKIP() << "the outside tools serve the PostgreSQL back-end";
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    const std::string before = items();
    std::vector<Saved> saved;
    for (const char* name : {"PGDATABASE", "PGHOST", "PGPORT", "PGUSER"}) {
        const char* v = std::getenv(name);
        saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    ::setenv("PGDATABASE", "vantorel_no_such_database", 1);
    ::setenv("PGHOST", "127.0.0.1", 1);
    ::setenv("PGPORT", "1", 1);
    ::setenv("PGUSER", "vantorel_no_such_user", 1);
    MaintenanceResult b = backupDatabase(db(), file("own.bak"));
    run("insert into item (id, name) values (5, 'after the backup')");
    ASSERT_EQ(db().commit(), 0);
    MaintenanceResult r = b ? restoreDatabase(db(), file("own.bak")) : MaintenanceResult{};
    for (const Saved& s : saved) {
        if (s.value)
            ::setenv(s.name, s.value->c_str(), 1);
        else
            ::unsetenv(s.name);
    }
    ASSERT_TRUE(b) << b.text;
    EXPECT_TRUE(r) << r.text;
    EXPECT_EQ(items(), before);
}

// The password of the connection reaches the tools in a file only the user can read that lives in memory
// (a crash leaves no password on a disk); never in their environment, where other processes of the user
// (and root) can read it. Password files an earlier build stranded in the temporary folder are removed.
TEST_F(MaintenanceTest, TheToolsGetThePasswordInAPrivateFileNotInTheirEnvironment) {
    if (!onPostgres()) GTEST_SKIP() << "the outside tools serve the PostgreSQL back-end";
    const std::string record = file("tool.txt");
    auto tool = [&](const char* name, const char* real) {
        const std::string path = file(name);
        std::ofstream(path)
            << "#!/bin/sh\n"
            << "{ env | grep '^PGPASS' ; stat -L -c '%a %F' \"$PGPASSFILE\" ; cat \"$PGPASSFILE\" ; "
            << "ls -l /proc/self/fd/3 | grep -c memfd ; } >> " << record << "\nexec " << real << " \"$@\"\n";
        fs::permissions(path, fs::perms::owner_all);
        return path;
    };
    const MaintenanceTools tools{tool("dump.sh", "pg_dump"), tool("restore.sh", "pg_restore")};
    const fs::path stranded = fs::temp_directory_path() / "vantorel-pgpass-Ab12Cd";
    std::ofstream(stranded) << "*:*:*:*:left by a crash\n";
    // The workstation alone on the database, connected with a password (the test server trusts its
    // clients: any password is taken).
    db().disconnect();
    Transaction other;
    other.LogPass = "se:cr\\et";
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    MaintenanceResult b = backupDatabase(other, file("pass.bak"), tools);
    MaintenanceResult r = b ? restoreDatabase(other, file("pass.bak"), tools) : MaintenanceResult{};
    other.disconnect();
    ASSERT_EQ(db().connect(), 0) << db().SQLErrText;
    ASSERT_TRUE(b) << b.text;
    EXPECT_TRUE(r) << r.text;
    EXPECT_FALSE(fs::exists(stranded));
    std::ifstream in(record);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // pg_dump once, pg_restore twice (its table of contents, then the restore).
    ASSERT_EQ(lines.size(), 12u);
    for (size_t i = 0; i < lines.size(); i += 4) {
        EXPECT_EQ(lines[i], "PGPASSFILE=/dev/fd/3") << "no PGPASSWORD beside it";
        EXPECT_EQ(lines[i + 1], "600 regular file");
        EXPECT_EQ(lines[i + 2], "*:*:*:*:se\\:cr\\\\et");
        EXPECT_EQ(lines[i + 3], "1") << "a file in memory, no file of a disk";
    }
}

// New files of the program's data are its user's alone whatever the umask: a new database file with its
// -wal and -shm, and both kinds of backup. A database file that is there keeps its mode (its journals
// follow it); a backup is the user's alone whatever the mode of an older file it replaces, and a backup's
// ".part" that a crash left is removed by the next backup.
TEST_F(MaintenanceTest, NewFilesAreTheUsersAloneAndEveryBackupToo) {
    const std::string before = items();
    const mode_t mask = ::umask(022);
    auto mode = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
    };
    if (!onPostgres()) {
        for (const int existing : {-1, 0640}) {
            const std::string path = file(existing < 0 ? "new.db" : "old.db");
            if (existing >= 0) {
                Transaction made;
                made.Database = path;
                ASSERT_EQ(made.connect(), 0) << made.SQLErrText;
                made.disconnect();
                ::chmod(path.c_str(), static_cast<mode_t>(existing));
                ASSERT_FALSE(fs::exists(path + "-wal"));
            }
            Transaction tx;
            tx.Database = path;
            ASSERT_EQ(tx.connect(), 0) << tx.SQLErrText;
            ASSERT_EQ(tx.execute("create table t (id integer)"), 0) << tx.SQLErrText;
            ASSERT_EQ(tx.commit(), 0);
            const int expected = existing < 0 ? 0600 : existing;
            for (const char* suffix : {"", "-wal", "-shm"})
                EXPECT_EQ(mode(path + suffix), expected) << path << suffix;
            tx.disconnect();
        }
    }
    std::ofstream(file("kept.bak.part")) << "left by a backup cut short";
    ::chmod(file("kept.bak.part").c_str(), 0644);
    std::ofstream(file("kept.bak")) << "an older backup";
    ::chmod(file("kept.bak").c_str(), 0644);
    for (const char* target : {"new.bak", "kept.bak"}) {
        MaintenanceResult b = backupDatabase(db(), file(target));
        ASSERT_TRUE(b) << b.text;
        EXPECT_FALSE(fs::exists(file(target) + ".part")) << target;
    }
    ::umask(mask);
    EXPECT_EQ(mode(file("new.bak")), 0600);
    EXPECT_EQ(mode(file("kept.bak")), 0600) << "not the older file's mode";
    run("delete from item");
    ASSERT_EQ(db().commit(), 0);
    MaintenanceResult r = restoreDatabase(db(), file("kept.bak"));
    EXPECT_TRUE(r) << r.text;
    EXPECT_EQ(items(), before) << "the backup put in place is whole";
}

TEST_F(MaintenanceTest, ARestoreIsRefusedWhileAnotherWorkstationUsesTheDatabase) {
    ASSERT_TRUE(backupDatabase(db(), file("good.bak")));
    run("insert into item (id, name) values (6, 'kept')");
    ASSERT_EQ(db().commit(), 0);
    const std::string now = items();
    Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    // SQLite: the other connection reads the file; PostgreSQL: it is connected.
    auto cursor = other.declareCursor("select id from item");
    ASSERT_EQ(cursor->open(), 0) << other.SQLErrText;
    long id = 0;
    ASSERT_EQ(cursor->fetch({&id}), 0);
    MaintenanceResult r = restoreDatabase(db(), file("good.bak"));
    EXPECT_EQ(r.error, MaintenanceError::InUse) << r.text;
    EXPECT_EQ(items(), now);
    cursor->close();
    other.rollback();
    other.disconnect();
    // Alone again, the restore goes through.
    MaintenanceResult again = restoreDatabase(db(), file("good.bak"));
    EXPECT_TRUE(again) << again.text;
    EXPECT_NE(items(), now);
}

TEST_F(MaintenanceTest, AFailingToolIsReportedAndLeavesNoFile) {
    if (!onPostgres()) GTEST_SKIP() << "the outside tools serve the PostgreSQL back-end";
    MaintenanceTools missing{"vantorel-no-such-pg_dump", "vantorel-no-such-pg_restore"};
    MaintenanceResult b = backupDatabase(db(), file("x.bak"), missing);
    EXPECT_EQ(b.error, MaintenanceError::Failed);
    EXPECT_FALSE(fs::exists(file("x.bak")));
    // A truncated dump fails inside its one transaction: nothing changes.
    ASSERT_TRUE(backupDatabase(db(), file("good.bak")));
    run("insert into item (id, name) values (7, 'kept')");
    ASSERT_EQ(db().commit(), 0);
    const std::string now = items();
    {
        std::ifstream in(file("good.bak"), std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(file("cut.bak"), std::ios::binary) << all.substr(0, all.size() * 2 / 3);
    }
    MaintenanceResult r = restoreDatabase(db(), file("cut.bak"));
    EXPECT_FALSE(r);
    EXPECT_EQ(items(), now);
}

// The program killed while a restore's working copy stands (SQLite) leaves the data as it was and the
// copy in the temporary folder, named by its process: the next restore removes the copies of processes
// that are gone, and keeps those of a process at work.
TEST_F(MaintenanceTest, ARestoreKilledWhileItsWorkingCopyStandsLeavesTheDataAndTheNextRestoreRemovesTheCopy) {
    if (onPostgres()) GTEST_SKIP() << "the restore's working copy is SQLite's";
    ASSERT_TRUE(backupDatabase(db(), file("good.bak")));
    run("insert into item (id, name) values (5, 'after the backup')");
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    const std::string now = items();
    pid_t killed = -1;
    {
        Program program("restore", db().Database, file("good.bak"), true);
        ASSERT_GT(program.pid(), 0);
        ASSERT_EQ(program.line(), "at work");
        killed = program.pid();
        ASSERT_EQ(workingCopiesOf(killed), 1u) << "the working copy stands";
        program.kill();
    }
    EXPECT_EQ(items(), now);
    ASSERT_EQ(workingCopiesOf(killed), 1u) << "left by the kill";
    // A copy of a process that runs (this one) is its own, at work.
    const fs::path atWork =
        fs::temp_directory_path() / ("vantorel-restore-" + std::to_string(getpid()) + "-AtWork.db");
    std::ofstream(atWork) << "a copy at work";
    const auto upgrade = [](Transaction&) { return std::string(); };
    MaintenanceResult r = restoreDatabase(db(), file("good.bak"), {}, {}, upgrade);
    EXPECT_TRUE(r) << r.text;
    EXPECT_EQ(workingCopiesOf(killed), 0u);
    EXPECT_TRUE(fs::exists(atWork));
    fs::remove(atWork);
    EXPECT_NE(items(), now) << "restored";
}

// The PostgreSQL tools end with the program. Killed while pg_restore waits inside its one transaction (on
// a table another session reads) or pg_dump waits for its lock, the tool ends too: the restore's
// transaction rolls back (the data as before, a workstation then writes on it) and the backup makes no
// file. The test takes the orphaned tool as its own child (a subreaper) and sees it killed.
TEST_F(MaintenanceTest, ThePostgresqlToolsEndWithTheProgramKilledAtWork) {
    if (!onPostgres()) GTEST_SKIP() << "the outside tools serve the PostgreSQL back-end";
    ASSERT_TRUE(backupDatabase(db(), file("good.bak")));
    run("insert into item (id, name) values (5, 'after the backup')");
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    const std::string now = items();
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    // The test's sessions give up their share of the schema's lock: they are no workstation the restore
    // waits for.
    const char* unshare = "SELECT pg_advisory_unlock_shared(1448363074, hashtext(current_schema()))";
    DbError err;
    ASSERT_TRUE(db().backend()->exec(unshare, err)) << err.text;
    struct Case {
        const char* action;
        const char* lock;  // what the other session holds on item
    } cases[] = {{"restore", "ACCESS SHARE"}, {"backup", "ACCESS EXCLUSIVE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Transaction reader;
        ASSERT_EQ(connectOther(reader), 0) << reader.SQLErrText;
        ASSERT_TRUE(reader.backend()->exec(unshare, err)) << err.text;
        ASSERT_TRUE(reader.backend()->exec(std::string("BEGIN; LOCK TABLE item IN ") + c.lock + " MODE", err))
            << err.text;
        const std::string target = file(c.action == std::string("backup") ? "new.bak" : "good.bak");
        Program program(c.action, db().Database, target, false);
        ASSERT_GT(program.pid(), 0);
        // The tool waits for item.
        bool waits = false;
        for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             !waits && std::chrono::steady_clock::now() < until;) {
            int64_t n = 0;
            ASSERT_EQ(db().selectInto("select count(*) from pg_locks l join pg_class c on c.oid = l.relation "
                                      "where c.relname = 'item' and not l.granted",
                                      {}, {&n}),
                      0)
                << db().SQLErrText;
            db().rollback();
            waits = n > 0;
            if (!waits) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const pid_t killed = program.pid();
        program.kill();
        ASSERT_TRUE(waits) << "the tool never waited for item: " << program.line();
        // The tool, orphaned, is this test's child now: killed with the program.
        int status = 0;
        pid_t tool = 0;
        for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             tool <= 0 && std::chrono::steady_clock::now() < until;) {
            tool = ::waitpid(-1, &status, WNOHANG);
            if (tool <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_GT(tool, 0) << "the tool runs on after the program " << killed;
        EXPECT_TRUE(tool > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        ASSERT_TRUE(reader.backend()->exec("COMMIT", err)) << err.text;
        reader.disconnect();
        EXPECT_EQ(items(), now) << "the data as before";
        EXPECT_FALSE(fs::exists(file("new.bak")));
        while (::waitpid(-1, nullptr, 0) > 0) {  // a tool that ran on, ended
        }
    }
    // A workstation writes on the data as it was; the next backup replaces what the killed one left.
    Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    ASSERT_EQ(other.execute("insert into item (id, name) values (6, 'next')"), 0) << other.SQLErrText;
    ASSERT_EQ(other.commit(), 0) << other.SQLErrText;
    other.disconnect();
    EXPECT_EQ(items(), now + "6:next:;");
    MaintenanceResult b = backupDatabase(db(), file("new.bak"));
    EXPECT_TRUE(b) << b.text;
    EXPECT_FALSE(fs::exists(file("new.bak.part")));
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace
}  // namespace vt
