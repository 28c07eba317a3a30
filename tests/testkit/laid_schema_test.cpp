// A fixture that lays the program's schema on every test gets it laid once on PostgreSQL and brought back
// before each further test: the next test finds the rows, the sequences and the catalogue as the installer
// left them, whatever the test before wrote, and a test that changed the catalogue leaves the next one a
// schema laid anew.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "schema/schema.h"
#include "sql/backend.h"
#include "testkit.h"

namespace {

// One test of a fixture laying the program's schema, started and ended by hand as GoogleTest does.
class Round : public vt::test::DatabaseTest {
  public:
    void TestBody() override {}
    void begin() { SetUp(); }
    void end() { TearDown(); }
    vt::Transaction& tx() { return db(); }

  protected:
    vt::test::SchemaLayer schemaLayer() const override { return &vt::installSchema; }
};

// The first cell of the server's answer to `sql`, as text; empty when it failed (a failure of the test).
std::string answer(vt::Transaction& tx, const std::string& sql) {
    vt::DbError err;
    std::unique_ptr<vt::Statement> st = tx.backend()->prepare(sql, err);
    if (!st || !st->run({}, 0, vt::RunMode{}, err) || !st->next(err)) {
        ADD_FAILURE() << sql << ": " << err.text;
        return {};
    }
    const vt::Cell cell = st->cell(0);
    std::string text(cell.kind == vt::Cell::Kind::Text ? cell.s : std::string_view());
    st->reset();
    return text;
}

// Every row of the schema's tables where it lies (its ctid), in that order, and every sequence's value.
constexpr const char* kData =
    "SELECT md5(string_agg(k || '=' || x, '|' ORDER BY k)) FROM ("
    "SELECT 't ' || c.relname AS k, query_to_xml(format('SELECT ctid, * FROM %I.%I ORDER BY ctid', "
    "n.nspname, c.relname), true, false, '')::text AS x FROM pg_class c JOIN pg_namespace n ON "
    "n.oid = c.relnamespace WHERE n.nspname = current_schema() AND c.relkind = 'r' UNION ALL "
    "SELECT 's ' || c.relname, query_to_xml(format('SELECT last_value, is_called FROM %I.%I', n.nspname, "
    "c.relname), true, false, '')::text FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
    "WHERE n.nspname = current_schema() AND c.relkind = 'S') f";

// The schema's relations, columns with their defaults, indexes, functions, sequences and statistics.
constexpr const char* kCatalogue =
    "SELECT md5(string_agg(d, '|' ORDER BY d)) FROM ("
    "SELECT 'r ' || relname || ' ' || relkind::text AS d FROM pg_class WHERE relnamespace = "
    "current_schema()::regnamespace UNION ALL "
    "SELECT 'c ' || c.relname || '.' || a.attname || ' ' || format_type(a.atttypid, a.atttypmod) || ' ' || "
    "a.attnotnull || ' ' || coalesce(pg_get_expr(d.adbin, d.adrelid), '') FROM pg_attribute a JOIN pg_class "
    "c "
    "ON c.oid = a.attrelid LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum WHERE "
    "c.relnamespace = current_schema()::regnamespace AND a.attnum > 0 AND NOT a.attisdropped UNION ALL "
    "SELECT 'i ' || pg_get_indexdef(i.indexrelid) FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid "
    "WHERE c.relnamespace = current_schema()::regnamespace UNION ALL "
    "SELECT 'f ' || proname || '(' || pg_get_function_identity_arguments(oid) || ') ' || prosrc FROM pg_proc "
    "WHERE pronamespace = current_schema()::regnamespace UNION ALL "
    "SELECT 'q ' || c.relname || ' ' || s.seqincrement::text || ' ' || s.seqstart::text FROM pg_sequence s "
    "JOIN pg_class c "
    "ON c.oid = s.seqrelid WHERE c.relnamespace = current_schema()::regnamespace UNION ALL "
    "SELECT 'a ' || tablename || '.' || attname FROM pg_stats WHERE schemaname = current_schema()) x";

// The table of the users, which the installer fills: made anew with the schema.
constexpr const char* kUsersTable = "SELECT 't_user'::regclass::oid::text";

struct Left {
    const char* what;
    std::vector<const char*> statements;  // run and committed by the first test
    bool kept;                            // the next test gets the schema back rather than laid anew
};

TEST(LaidSchema, TheNextTestFindsTheSchemaAsLaidWhateverTheTestBeforeLeft) {
    if (vt::test::databaseUnderTest() != vt::test::Db::PostgreSQL)
        GTEST_SKIP() << "each test on SQLite has a new file";
    const Left cases[] = {
        {"rows and sequence steps",
         {"INSERT INTO table_车辆登记表 (登记编号) VALUES ('left')",
          "BEGIN; INSERT INTO table_车辆登记表 (登记编号) VALUES ('rolled back'); ROLLBACK",
          "UPDATE t_user SET u_note = u_note WHERE u_id = 'sys'", "DELETE FROM t_user WHERE u_id = 'quimbel'",
          "INSERT INTO t_user (u_id, u_name) VALUES ('left', 'left')",
          // A laid table's rows replaced by as many others.
          "DELETE FROM xt_cs; INSERT INTO xt_cs (cs_type, max_row) VALUES ('left', 99)",
          // The sequence of a table that stays empty.
          "SELECT setval(pg_get_serial_sequence('tab_投保险种', 'id'), 500, false)"},
         true},
        {"a table", {"CREATE TABLE left_behind (id integer)"}, false},
        {"a column's default", {"ALTER TABLE t_user ALTER COLUMN u_note SET DEFAULT 'left'"}, false},
        {"an index", {"CREATE INDEX ix_left_behind ON t_user (u_name)"}, false},
        {"a function", {"CREATE FUNCTION left_behind() RETURNS integer LANGUAGE sql AS 'SELECT 1'"}, false},
        {"a sequence's increment",
         {"ALTER TABLE table_车辆登记表 ALTER COLUMN id SET INCREMENT BY 5"},
         false},
        {"statistics", {"ANALYZE t_user"}, false},
    };
    std::string data, catalogue, users;
    for (const Left& c : cases) {
        SCOPED_TRACE(c.what);
        Round first;
        first.begin();
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        if (data.empty()) {
            data = answer(first.tx(), kData);
            catalogue = answer(first.tx(), kCatalogue);
        } else {
            // The test before left nothing: its schema comes back, with nothing laid over it.
            EXPECT_EQ(answer(first.tx(), kUsersTable), users) << "laid anew after a test that left nothing";
        }
        const std::string before = answer(first.tx(), kUsersTable);
        for (const char* sql : c.statements) {
            vt::DbError err;
            EXPECT_TRUE(first.tx().backend()->exec(sql, err)) << sql << ": " << err.text;
        }
        first.end();

        Round next;
        next.begin();
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        users = answer(next.tx(), kUsersTable);
        EXPECT_EQ(users == before, c.kept) << (c.kept ? "laid anew" : "kept after the catalogue changed");
        EXPECT_EQ(answer(next.tx(), kData), data) << "the rows or sequences differ from those laid";
        EXPECT_EQ(answer(next.tx(), kCatalogue), catalogue) << "the catalogue differs from the one laid";
        next.end();
    }
}

// The sessions holding the lock by which the kit says this process's schema is in use, but the asking one.
constexpr const char* kKitsLock =
    " FROM pg_locks WHERE locktype = 'advisory' AND classid = 1448367179 AND objid::bigint = "
    "(hashtext(current_schema())::bigint & 4294967295) AND granted AND pid <> pg_backend_pid()";

// The server ends the kit's own session (a restart, an administrator's pg_terminate_backend) during a
// test, and the kit may have been asked something on it after that: the next test's set-up lays the
// schema anew on a new session of the kit, and the test after gets it back again.
TEST(LaidSchema, TheNextTestLaysTheSchemaAnewAfterTheServerEndedTheKitsSession) {
    if (vt::test::databaseUnderTest() != vt::test::Db::PostgreSQL)
        GTEST_SKIP() << "each test on SQLite has a new file";
    std::string data, catalogue;
    for (const char* ended : {"after the schema was laid", "after it was kept"}) {
        SCOPED_TRACE(ended);
        Round first;
        first.begin();
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        if (data.empty()) {
            data = answer(first.tx(), kData);
            catalogue = answer(first.tx(), kCatalogue);
        }
        // The kit's session holds the lock that says this process's schema is in use.
        EXPECT_EQ(
            answer(first.tx(), std::string("SELECT count(pg_terminate_backend(pid))::text") + kKitsLock),
            "1");
        // Asked on the kit's session after that, the transaction object opens a new one: one without the
        // schema's lock or the statements the kit prepared on the old one.
        if (std::string(ended) == "after it was kept") {
            EXPECT_EQ(vt::test::connectionsWaitingInTransaction(), 0);
        }
        first.end();
        for (int round = 0; round < 2; ++round) {
            Round next;
            next.begin();
            ASSERT_FALSE(testing::Test::HasFatalFailure()) << "round " << round;
            EXPECT_EQ(answer(next.tx(), kData), data) << "round " << round;
            EXPECT_EQ(answer(next.tx(), kCatalogue), catalogue) << "round " << round;
            EXPECT_EQ(answer(next.tx(), std::string("SELECT count(*)::text") + kKitsLock), "1")
                << "the kit's new session holds the schema's lock, round " << round;
            next.end();
        }
    }
}

}  // namespace
