// The PostgreSQL side of the dialect layer: one SQL script run at every connect.
//
// The server's "+" and its comparisons of text with numbers are operators on text (citext values reach
// them through citext's implicit cast to text); they do not change any expression PostgreSQL could
// already run, because each one only matches operand types that had no operator before. Concatenation
// returns citext so that a pattern built with "+" still compares without case.
#include "sql/postgresql_functions.h"

namespace vt::sql {

std::string_view postgresqlSupportSql() {
    static constexpr std::string_view kSql = R"SQL(
SELECT pg_advisory_xact_lock(735012001);
CREATE EXTENSION IF NOT EXISTS citext;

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

CREATE OR REPLACE FUNCTION vt_tn_eq(text, numeric) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT CAST(btrim($1) AS numeric) = $2 $f$;
CREATE OR REPLACE FUNCTION vt_tn_ne(text, numeric) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT CAST(btrim($1) AS numeric) <> $2 $f$;
CREATE OR REPLACE FUNCTION vt_tn_lt(text, numeric) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT CAST(btrim($1) AS numeric) < $2 $f$;
CREATE OR REPLACE FUNCTION vt_tn_le(text, numeric) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT CAST(btrim($1) AS numeric) <= $2 $f$;
CREATE OR REPLACE FUNCTION vt_tn_gt(text, numeric) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT CAST(btrim($1) AS numeric) > $2 $f$;
CREATE OR REPLACE FUNCTION vt_tn_ge(text, numeric) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT CAST(btrim($1) AS numeric) >= $2 $f$;
CREATE OR REPLACE FUNCTION vt_nt_eq(numeric, text) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT $1 = CAST(btrim($2) AS numeric) $f$;
CREATE OR REPLACE FUNCTION vt_nt_ne(numeric, text) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT $1 <> CAST(btrim($2) AS numeric) $f$;
CREATE OR REPLACE FUNCTION vt_nt_lt(numeric, text) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT $1 < CAST(btrim($2) AS numeric) $f$;
CREATE OR REPLACE FUNCTION vt_nt_le(numeric, text) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT $1 <= CAST(btrim($2) AS numeric) $f$;
CREATE OR REPLACE FUNCTION vt_nt_gt(numeric, text) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT $1 > CAST(btrim($2) AS numeric) $f$;
CREATE OR REPLACE FUNCTION vt_nt_ge(numeric, text) RETURNS boolean LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT $1 >= CAST(btrim($2) AS numeric) $f$;

DO $d$
DECLARE
  op record;
BEGIN
  FOR op IN SELECT * FROM (VALUES
      ('+', 'text', 'text', 'vt_concat'), ('+', 'text', 'numeric', 'vt_text_plus'),
      ('+', 'numeric', 'text', 'vt_plus_text'),
      ('=', 'text', 'numeric', 'vt_tn_eq'), ('<>', 'text', 'numeric', 'vt_tn_ne'),
      ('<', 'text', 'numeric', 'vt_tn_lt'), ('<=', 'text', 'numeric', 'vt_tn_le'),
      ('>', 'text', 'numeric', 'vt_tn_gt'), ('>=', 'text', 'numeric', 'vt_tn_ge'),
      ('=', 'numeric', 'text', 'vt_nt_eq'), ('<>', 'numeric', 'text', 'vt_nt_ne'),
      ('<', 'numeric', 'text', 'vt_nt_lt'), ('<=', 'numeric', 'text', 'vt_nt_le'),
      ('>', 'numeric', 'text', 'vt_nt_gt'), ('>=', 'numeric', 'text', 'vt_nt_ge'))
      AS o(name, l, r, fn)
  LOOP
    IF NOT EXISTS (SELECT 1 FROM pg_operator
                   WHERE oprname = op.name AND oprleft = op.l::regtype AND oprright = op.r::regtype) THEN
      EXECUTE format('CREATE OPERATOR %s (LEFTARG = %s, RIGHTARG = %s, FUNCTION = %I)', op.name, op.l, op.r, op.fn);
    END IF;
  END LOOP;
END
$d$;

CREATE OR REPLACE FUNCTION vt_int(text) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $f$
  SELECT CASE WHEN btrim($1) = '' THEN 0 ELSE CAST(btrim($1) AS integer) END
$f$;
CREATE OR REPLACE FUNCTION vt_int(numeric) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $f$
  SELECT CAST(trunc($1) AS integer)
$f$;
CREATE OR REPLACE FUNCTION vt_int(double precision) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $f$
  SELECT CAST(trunc($1) AS integer)
$f$;

CREATE OR REPLACE FUNCTION vt_dateadd(text, double precision, timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE STRICT AS $f$
  SELECT date_trunc('second', CASE $1
    WHEN 'year' THEN $3 + make_interval(years => CAST(trunc($2) AS integer))
    WHEN 'month' THEN $3 + make_interval(months => CAST(trunc($2) AS integer))
    WHEN 'day' THEN $3 + make_interval(days => CAST(trunc($2) AS integer))
    WHEN 'hour' THEN $3 + make_interval(hours => CAST(trunc($2) AS integer))
    WHEN 'minute' THEN $3 + make_interval(mins => CAST(trunc($2) AS integer))
    ELSE $3 + make_interval(secs => trunc($2)) END)
$f$;
CREATE OR REPLACE FUNCTION vt_dateadd(text, double precision, text) RETURNS timestamp
LANGUAGE sql STABLE STRICT AS $f$
  SELECT vt_dateadd($1, $2, CAST($3 AS timestamp))
$f$;

CREATE OR REPLACE FUNCTION vt_datediff(text, timestamp, timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT AS $f$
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
    ELSE extract(epoch FROM date_trunc('second', $3)) - extract(epoch FROM date_trunc('second', $2)) END
  AS integer)
$f$;
CREATE OR REPLACE FUNCTION vt_datediff(text, text, text) RETURNS integer LANGUAGE sql STABLE STRICT AS $f$
  SELECT vt_datediff($1, CAST($2 AS timestamp), CAST($3 AS timestamp))
$f$;

CREATE OR REPLACE FUNCTION vt_datepart(text, timestamp) RETURNS integer LANGUAGE sql IMMUTABLE STRICT AS $f$
  SELECT CAST(floor(CASE $1
    WHEN 'year' THEN extract(year FROM $2) WHEN 'month' THEN extract(month FROM $2)
    WHEN 'day' THEN extract(day FROM $2) WHEN 'hour' THEN extract(hour FROM $2)
    WHEN 'minute' THEN extract(minute FROM $2) ELSE extract(second FROM $2) END) AS integer)
$f$;
CREATE OR REPLACE FUNCTION vt_datepart(text, text) RETURNS integer LANGUAGE sql STABLE STRICT AS $f$
  SELECT vt_datepart($1, CAST($2 AS timestamp))
$f$;
)SQL";
    return kSql;
}

}  // namespace vt::sql
