// The PostgreSQL side of the dialect layer: one SQL script, installed in a schema once per version of the
// program, and the one read by which a connect tells that it is there.
//
// The server's "+", its arithmetic on texts that hold numbers and its comparisons of a text with a number
// or a datetime (the text is read as the other side's type, a date alone as that day at 00:00:00) are
// operators on text (citext values reach them through citext's implicit cast to text); they do not change
// any expression PostgreSQL could already run, because each one only matches operand types that had no
// operator before. Concatenation returns citext so that a pattern built with "+" still compares without
// case.
#include "sql/postgresql_functions.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "sql/backend.h"

namespace vt::sql {

namespace {

// The functions and operators; citext is installed before them, the version mark after them.
constexpr std::string_view kFunctions = R"SQL(
CREATE OR REPLACE FUNCTION getdate() RETURNS timestamp LANGUAGE sql STABLE AS $f$
  SELECT coalesce(CAST(nullif(current_setting('vantorel.server_clock', true), '') AS timestamp(0)),
                  localtimestamp(0))
$f$;
CREATE OR REPLACE FUNCTION today() RETURNS timestamp LANGUAGE sql STABLE AS $f$
  SELECT date_trunc('day', getdate())
$f$;

CREATE OR REPLACE FUNCTION vt_concat(text, text) RETURNS citext LANGUAGE sql IMMUTABLE STRICT AS $f$
  SELECT CAST($1 || $2 AS citext)
$f$;
CREATE OR REPLACE FUNCTION vt_text_plus(text, numeric) RETURNS numeric LANGUAGE sql IMMUTABLE STRICT AS $f$
  SELECT CAST(btrim($1) AS numeric) + $2
$f$;
CREATE OR REPLACE FUNCTION vt_plus_text(numeric, text) RETURNS numeric LANGUAGE sql IMMUTABLE STRICT AS $f$
  SELECT $1 + CAST(btrim($2) AS numeric)
$f$;

-- A text beside a number or a datetime is read as one: vt_tn_eq(text, numeric), vt_nt_eq(numeric, text),
-- vt_tt_eq(text, timestamp), ... and their operators.
DO $d$
DECLARE
  op record;
BEGIN
  FOR op IN
    WITH kinds(type, tx, xt, volatility) AS (VALUES
        ('numeric', 'tn', 'nt', 'IMMUTABLE'), ('timestamp', 'tt', 'ts', 'STABLE')),
      signs(name, sign, result) AS (VALUES
        ('eq', '=', 'boolean'), ('ne', '<>', 'boolean'), ('lt', '<', 'boolean'), ('le', '<=', 'boolean'),
        ('gt', '>', 'boolean'), ('ge', '>=', 'boolean'),
        ('minus', '-', 'numeric'), ('times', '*', 'numeric'), ('div', '/', 'numeric'),
        ('mod', '%', 'numeric')),
      pairs AS (SELECT * FROM kinds CROSS JOIN signs WHERE type = 'numeric' OR result = 'boolean')
    SELECT sign AS name, 'text' AS l, type AS r, 'vt_' || tx || '_' || name AS fn, result, volatility,
           format('CAST(btrim($1) AS %s) %s $2', type, sign) AS body FROM pairs
    UNION ALL
    SELECT sign, type, 'text', 'vt_' || xt || '_' || name, result, volatility,
           format('$1 %s CAST(btrim($2) AS %s)', sign, type) FROM pairs
    UNION ALL
    SELECT *, NULL, NULL, NULL FROM (VALUES
        ('+', 'text', 'text', 'vt_concat'), ('+', 'text', 'numeric', 'vt_text_plus'),
        ('+', 'numeric', 'text', 'vt_plus_text')) AS plus(name, l, r, fn)
  LOOP
    IF op.body IS NOT NULL THEN
      EXECUTE format('CREATE OR REPLACE FUNCTION %I(%s, %s) RETURNS %s LANGUAGE sql %s STRICT '
                     'AS $f$ SELECT %s $f$', op.fn, op.l, op.r, op.result, op.volatility, op.body);
    END IF;
    -- An operator another schema holds is out of this one's sight: each schema makes its own.
    IF NOT EXISTS (SELECT 1 FROM pg_operator
                   WHERE oprname = op.name AND oprleft = op.l::regtype AND oprright = op.r::regtype
                     AND oprnamespace = current_schema()::regnamespace) THEN
      EXECUTE format('CREATE OPERATOR %s (LEFTARG = %s, RIGHTARG = %s, FUNCTION = %I)',
                     op.name, op.l, op.r, op.fn);
    END IF;
  END LOOP;
END
$d$;

-- The date and number functions whose body is a CASE are not STRICT: PostgreSQL puts the body of a
-- plain SQL function into the statement in place of the call (planned once, then as quick as the
-- expression itself) only when nothing in it could answer a value for a null argument, which a CASE
-- could, so a STRICT one ran as a function call of its own for every row, and a constant one while
-- planning. Each body answers null for a null argument itself (its last branch, WHEN $1, takes any unit
-- but a null one).
CREATE OR REPLACE FUNCTION vt_int(text) RETURNS integer LANGUAGE sql IMMUTABLE AS $f$
  SELECT CASE WHEN btrim($1) = '' THEN 0 ELSE CAST(btrim($1) AS integer) END
$f$;
CREATE OR REPLACE FUNCTION vt_int(numeric) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $f$
  SELECT CAST(trunc($1) AS integer)
$f$;
CREATE OR REPLACE FUNCTION vt_int(double precision) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $f$
  SELECT CAST(trunc($1) AS integer)
$f$;

CREATE OR REPLACE FUNCTION vt_dateadd(text, double precision, timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $f$
  SELECT date_trunc('second', CASE $1
    WHEN 'year' THEN $3 + make_interval(years => CAST(trunc($2) AS integer))
    WHEN 'month' THEN $3 + make_interval(months => CAST(trunc($2) AS integer))
    WHEN 'day' THEN $3 + make_interval(days => CAST(trunc($2) AS integer))
    WHEN 'hour' THEN $3 + make_interval(hours => CAST(trunc($2) AS integer))
    WHEN 'minute' THEN $3 + make_interval(mins => CAST(trunc($2) AS integer))
    WHEN $1 THEN $3 + make_interval(secs => trunc($2)) END)
$f$;
CREATE OR REPLACE FUNCTION vt_dateadd(text, double precision, text) RETURNS timestamp
LANGUAGE sql STABLE AS $f$
  SELECT vt_dateadd($1, $2, CAST($3 AS timestamp))
$f$;

CREATE OR REPLACE FUNCTION vt_datediff(text, timestamp, timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE AS $f$
  SELECT CAST(CASE $1
    WHEN 'year' THEN extract(year FROM $3) - extract(year FROM $2)
    WHEN 'month' THEN (extract(year FROM $3) - extract(year FROM $2)) * 12
                      + extract(month FROM $3) - extract(month FROM $2)
    WHEN 'day' THEN CAST($3 AS date) - CAST($2 AS date)
    WHEN 'hour' THEN (CAST($3 AS date) - CAST($2 AS date)) * 24
                     + extract(hour FROM $3) - extract(hour FROM $2)
    WHEN 'minute' THEN (CAST($3 AS date) - CAST($2 AS date)) * 1440
                       + (extract(hour FROM $3) * 60 + extract(minute FROM $3))
                       - (extract(hour FROM $2) * 60 + extract(minute FROM $2))
    WHEN $1 THEN extract(epoch FROM date_trunc('second', $3)) - extract(epoch FROM date_trunc('second', $2)) END
  AS integer)
$f$;
CREATE OR REPLACE FUNCTION vt_datediff(text, text, text) RETURNS integer LANGUAGE sql STABLE AS $f$
  SELECT vt_datediff($1, CAST($2 AS timestamp), CAST($3 AS timestamp))
$f$;

CREATE OR REPLACE FUNCTION vt_datepart(text, timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $f$
  SELECT CAST(floor(CASE $1
    WHEN 'year' THEN extract(year FROM $2) WHEN 'month' THEN extract(month FROM $2)
    WHEN 'day' THEN extract(day FROM $2) WHEN 'hour' THEN extract(hour FROM $2)
    WHEN 'minute' THEN extract(minute FROM $2) WHEN $1 THEN extract(second FROM $2) END) AS integer)
$f$;
CREATE OR REPLACE FUNCTION vt_datepart(text, text) RETURNS integer LANGUAGE sql STABLE AS $f$
  SELECT vt_datepart($1, CAST($2 AS timestamp))
$f$;

-- A part of one or two characters of a text (a plate's '12', a name's '主9') has no piece of three for the
-- trigram indexes: the pieces of one and two characters of the lower-case text, which an index of the
-- pieces (gin) holds for the register's plates and owners, find it, exactly the texts whose lower case
-- contains the part's. vt_holds_short_piece(text, part) asks for the part in the words that index serves:
-- its body takes the call's place in a statement (not STRICT), so the planner sees the pieces' "@>" and
-- reads the index, in a plan made for the values and in one made for any. The pieces are costly to work
-- out for a row (some microseconds, where a LIKE takes a fraction of one): their cost tells the planner
-- to read the index rather than work them out for every row of a scan, however many rows hold the part.
CREATE OR REPLACE FUNCTION vt_short_pieces(text) RETURNS text[] LANGUAGE sql IMMUTABLE PARALLEL SAFE COST 1000
  AS $f$
  SELECT coalesce(array_agg(DISTINCT substr(l.t, i, v.n)), '{}')
  FROM (SELECT lower($1) AS t) AS l CROSS JOIN generate_series(1, length(l.t)) AS i
  CROSS JOIN (VALUES (1), (2)) AS v(n) WHERE i + v.n - 1 <= length(l.t)
$f$;
CREATE OR REPLACE FUNCTION vt_holds_short_piece(text, text) RETURNS boolean LANGUAGE sql IMMUTABLE
  PARALLEL SAFE AS $f$
  SELECT vt_short_pieces($1) @> ARRAY[lower($2)]
$f$;
)SQL";

// The version of the script: a 64-bit FNV-1a of its text, the same in every build of the same text.
constexpr uint64_t fnv1a(std::string_view text) {
    uint64_t h = 14695981039346656037ull;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// Two advisory locks, both transaction-scoped: the database's, only while citext is created (once per
// database), and the schema's, which the schema installer takes too, so that two first starts of one
// schema install one after the other and never side by side. Workstations of other schemas of the
// server never wait for either.
constexpr std::string_view kDatabaseLock = "SELECT pg_advisory_xact_lock(735012001)";
constexpr std::string_view kSchemaLock =
    "SELECT pg_advisory_xact_lock(735012002, hashtext(coalesce(current_schema(), '')))";

// citext goes into the public schema where the connection's search path has it: an extension lives in one
// schema of the database, and one created in the first office's own schema is out of every other office's
// sight, whose tables then cannot be made. Where public is not searched, or the role may not create in it,
// it goes where the connection creates.
constexpr std::string_view kCreateCitext =
    "DO $c$ BEGIN\n"
    "  IF 'public' = ANY (current_schemas(false)) THEN\n"
    "    BEGIN CREATE EXTENSION IF NOT EXISTS citext SCHEMA public;\n"
    "    EXCEPTION WHEN insufficient_privilege THEN CREATE EXTENSION IF NOT EXISTS citext; END;\n"
    "  ELSE CREATE EXTENSION IF NOT EXISTS citext; END IF;\n"
    "END $c$";

// What the locked look finds: bit 1 citext in the database, bit 2 this version's functions in the schema.
enum Found : int64_t { kCitext = 1, kCurrent = 2, kComplete = kCitext | kCurrent };

// The mark of this version in the schema: a function named after it, so that a connect asks the catalogue
// cache for one name instead of planning a query over the catalogue. The functions' install creates
// citext before it, so a schema with the mark also has citext.
std::string markName() {
    return "vt_support_" + std::string(postgresqlSupportVersion());
}

// The mark in the session's schema, or null. textcat joins the two texts without the resolution of an
// operator among the many that "||" names: the costliest step of the check on a fresh session.
std::string markLookup() {
    return "to_regprocedure(textcat(quote_ident(current_schema()), '." + markName() + "()'))";
}

std::string fullCheckSql() {
    return "SELECT CASE WHEN to_regtype('citext') IS NULL THEN 0 ELSE 1 END + CASE WHEN " + markLookup() +
           " IS NULL THEN 0 ELSE 2 END";
}

bool readFound(Backend& be, const std::string& sql, int64_t& found, DbError& err) {
    std::unique_ptr<Statement> st = be.prepare(sql, err);
    if (!st || !st->run({}, 0, RunMode{}, err)) return false;
    if (!st->next(err)) {
        if (err.dbCode == 0 && err.text.empty())
            err.text = "the check of the server functions answered no row";
        return false;
    }
    const Cell c = st->cell(0);
    found =
        c.kind == Cell::Kind::Integer ? c.i : std::stoll(std::string(c.kind == Cell::Kind::Text ? c.s : "0"));
    st->reset();
    return true;
}

}  // namespace

std::string_view postgresqlSupportVersion() {
    static const std::string version = [] {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(fnv1a(kFunctions)));
        return std::string(text);
    }();
    return version;
}

std::string_view postgresqlSupportCheckSql() {
    static const std::string sql = "SELECT CASE WHEN " + markLookup() + " IS NULL THEN 0 ELSE 3 END";
    return sql;
}

std::string postgresqlSupportSql(bool withCitext) {
    std::string sql;
    sql += std::string(kSchemaLock) + ";\n";
    if (withCitext) sql += std::string(kDatabaseLock) + ";\n" + std::string(kCreateCitext) + ";\n";
    sql += kFunctions;
    const std::string version(postgresqlSupportVersion());
    // The marks of earlier versions go; this version's comes last.
    sql +=
        "DO $m$\nDECLARE f regprocedure;\nBEGIN\n"
        "  FOR f IN SELECT p.oid FROM pg_proc p WHERE p.pronamespace = "
        "to_regnamespace(quote_ident(current_schema())) AND p.proname LIKE 'vt\\_support\\_%' "
        "AND p.proname NOT IN ('vt_support_version', '" +
        markName() +
        "') LOOP\n"
        "    EXECUTE format('DROP FUNCTION %s', f);\n  END LOOP;\nEND\n$m$;\n";
    sql +=
        "CREATE OR REPLACE FUNCTION vt_support_version() RETURNS text LANGUAGE sql IMMUTABLE AS $f$ SELECT "
        "'" +
        version + "'::text $f$;\n";
    sql += "CREATE OR REPLACE FUNCTION " + markName() +
           "() RETURNS text LANGUAGE sql IMMUTABLE AS $f$ SELECT '" + version + "'::text $f$;\n";
    return sql;
}

bool preparePostgresqlSchema(Backend& be, DbError& err, std::optional<int64_t> answered) {
    int64_t found = answered.value_or(0);
    if (!answered && !readFound(be, std::string(postgresqlSupportCheckSql()), found, err)) return false;
    if (found == kComplete) return true;
    // Something is missing: under the schema's lock, look again (another workstation may have installed
    // meanwhile), and install only what is still missing; the database's lock only where citext is.
    const bool lockedLook =
        be.begin(err) && be.exec(kSchemaLock, err) && readFound(be, fullCheckSql(), found, err);
    if (lockedLook && found == kComplete) return be.rollback(err);
    const bool ok = lockedLook && be.exec(postgresqlSupportSql(!(found & kCitext)), err) && be.commit(err);
    if (!ok) {
        DbError ignored;
        be.rollback(ignored);
    }
    return ok;
}

}  // namespace vt::sql
