// The schema installer: splits the embedded schema files into statements, reads what the database holds,
// and adds what it lacks (tables, columns, indexes, views, triggers, set-up rows) in one transaction that
// other installers wait for.
//
// Each statement is attributed to the object it creates and the table it belongs to: CREATE TABLE and
// CREATE VIEW to themselves, CREATE INDEX to the table it indexes, CREATE TRIGGER to the view it serves,
// INSERT to the table it fills. A statement of any other kind is refused, so a file cannot carry something
// the installer would run again and again on every start.
#include "schema/schema.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_set>

#include "sql/backend.h"
#include "sql/scan.h"
#include "sql/stored_day.h"
#include "text/details.h"
#include "text/text.h"

namespace vt {
namespace {

enum class Kind { CreateTable, CreateIndex, CreateView, CreateTrigger, Insert };

struct SchemaStatement {
    std::string text;
    Kind kind = Kind::CreateTable;
    std::string table;  // lower case: identifiers are matched without case, as on the server
    std::string name;   // the object the statement creates (lower case); the table for an INSERT
};

// Whether `s` begins with the words "create trigger": its body holds ";" up to its closing END.
bool isTrigger(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return false;
    std::string low = Lower(s.substr(b, 40));
    if (low.rfind("create", 0) != 0) return false;
    size_t t = low.find_first_not_of(" \t\r\n", 6);
    return t != std::string::npos && t > 6 && low.compare(t, 7, "trigger") == 0;
}

// Whether the text ends with the word END (blanks after it allowed).
bool endsWithEnd(std::string_view s) {
    size_t e = s.find_last_not_of(" \t\r\n");
    if (e == std::string_view::npos || e < 2) return false;
    if (Lower(s.substr(e - 2, 3)) != "end") return false;
    if (e == 2) return true;
    unsigned char before = static_cast<unsigned char>(s[e - 3]);
    return !(std::isalnum(before) || before == '_' || before >= 0x80);
}

// Splits a file into statements at ";" outside quotes and drops comments ("-- ..." to the end of the
// line, "/* ... */"). A ";" or "--" inside a quoted literal or identifier stays where it is; getting this
// wrong would cut a set-up row in two or lose part of it. A trigger runs to the ";" after its END.
std::vector<std::string> splitStatements(std::string_view text) {
    std::vector<std::string> out;
    std::string current;
    auto flush = [&] {
        size_t b = current.find_first_not_of(" \t\r\n");
        if (b != std::string::npos) {
            size_t e = current.find_last_not_of(" \t\r\n");
            out.push_back(current.substr(b, e - b + 1));
        }
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\'' || c == '"' || c == '[') {
            // A quoted literal or identifier; a doubled closing quote stands for itself.
            char close = c == '[' ? ']' : c;
            size_t j = i + 1;
            while (j < text.size()) {
                if (text[j] == close) {
                    if (j + 1 < text.size() && text[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            size_t end = j < text.size() ? j + 1 : j;
            current.append(text.substr(i, end - i));
            i = end;
        } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            size_t nl = text.find('\n', i);
            i = nl == std::string_view::npos ? text.size() : nl;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            size_t close = text.find("*/", i + 2);
            i = close == std::string_view::npos ? text.size() : close + 2;
            current.push_back(' ');
        } else if (c == ';' && isTrigger(current) && !endsWithEnd(current)) {
            current.push_back(c);
            ++i;
        } else if (c == ';') {
            flush();
            ++i;
        } else {
            current.push_back(c);
            ++i;
        }
    }
    flush();
    return out;
}

// The words of a statement's head, up to the first parenthesis: enough to tell its kind and its table.
std::vector<std::string> headWords(std::string_view s, size_t count) {
    std::vector<std::string> words;
    size_t i = 0;
    while (words.size() < count && i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        if (i >= s.size() || s[i] == '(') break;
        size_t b = i;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])) && s[i] != '(') ++i;
        words.push_back(std::string(s.substr(b, i - b)));
    }
    return words;
}

// Reads the kind, object and table of a statement; nullopt for a kind the installer does not run.
std::optional<SchemaStatement> classify(std::string text) {
    std::vector<std::string> w = headWords(text, 12);
    std::vector<std::string> lw;
    for (const std::string& s : w) lw.push_back(Lower(s));
    SchemaStatement st;
    if (lw.size() >= 3 && lw[0] == "create" && (lw[1] == "table" || lw[1] == "view")) {
        st.kind = lw[1] == "table" ? Kind::CreateTable : Kind::CreateView;
        st.table = st.name = lw[2];
    } else if (lw.size() >= 3 && lw[0] == "create" && lw[1] == "trigger") {
        // CREATE TRIGGER name {INSTEAD OF | BEFORE | AFTER} event ON view ...
        st.kind = Kind::CreateTrigger;
        st.name = lw[2];
        for (size_t k = 3; k + 1 < lw.size(); ++k) {
            if (lw[k] == "on") {
                st.table = lw[k + 1];
                break;
            }
        }
    } else if (lw.size() >= 2 && lw[0] == "create") {
        // CREATE [UNIQUE] [CLUSTERED | NONCLUSTERED] INDEX name ON table
        size_t k = 1;
        if (k < lw.size() && lw[k] == "unique") ++k;
        if (k < lw.size() && (lw[k] == "clustered" || lw[k] == "nonclustered")) ++k;
        if (k + 3 >= lw.size() || lw[k] != "index" || lw[k + 2] != "on") return std::nullopt;
        st.kind = Kind::CreateIndex;
        st.name = lw[k + 1];
        st.table = lw[k + 3];
    } else if (lw.size() >= 2 && lw[0] == "insert") {
        st.kind = Kind::Insert;
        st.table = st.name = lw[1] == "into" ? (lw.size() >= 3 ? lw[2] : "") : lw[1];
    } else {
        return std::nullopt;
    }
    if (st.table.empty() || st.name.empty()) return std::nullopt;
    st.text = std::move(text);
    return st;
}

// A name fit to be written into a statement of the installer's own: letters, digits, "_", "." and any
// non-ASCII character (the system has Chinese table names), at most 63 bytes (PostgreSQL cuts longer names,
// and the cut name would never be found again). The names come from our own files; this keeps a typing
// slip in a file from turning into a different statement.
bool plainIdentifier(std::string_view name) {
    if (name.empty() || name.size() > 63) return false;
    for (unsigned char c : name) {
        if (!(std::isalnum(c) || c == '_' || c == '.' || c >= 0x80)) return false;
    }
    return true;
}

// The column definitions of a CREATE TABLE, each as written: the items of its parenthesised list that are
// not table constraints.
std::vector<std::string> columnDefinitions(std::string_view create) {
    std::vector<std::string> out;
    size_t open = create.find('(');
    if (open == std::string_view::npos) return out;
    int depth = 0;
    std::string item;
    auto flush = [&] {
        size_t b = item.find_first_not_of(" \t\r\n");
        std::string t =
            b == std::string::npos ? "" : item.substr(b, item.find_last_not_of(" \t\r\n") - b + 1);
        std::vector<std::string> w = headWords(t, 1);
        std::string first = w.empty() ? "" : Lower(w[0]);
        if (!t.empty() && first != "constraint" && first != "primary" && first != "unique" &&
            first != "foreign" && first != "check")
            out.push_back(t);
        item.clear();
    };
    for (size_t i = open + 1; i < create.size(); ++i) {
        char c = create[i];
        if (c == '\'' || c == '"' || c == '[') {
            const size_t end = sql::skipQuoted(create, i);
            item.append(create.substr(i, end - i));
            i = end - 1;
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')' && depth-- == 0) break;
        if (c == ',' && depth == 0) {
            flush();
            continue;
        }
        item.push_back(c);
    }
    flush();
    return out;
}

// The name of a column definition, without quotes, in lower case.
std::string columnName(std::string_view definition) {
    std::vector<std::string> w = headWords(definition, 1);
    if (w.empty()) return {};
    std::string n = w[0];
    if (n.size() >= 2 && (n.front() == '[' || n.front() == '"')) n = n.substr(1, n.size() - 2);
    return Lower(n);
}

// The first column of a CREATE INDEX's list as written, without quotes.
std::string firstIndexColumn(std::string_view create) {
    const size_t open = create.find('(');
    if (open == std::string_view::npos) return {};
    std::string item(create.substr(open + 1));
    const size_t end = item.find_first_of(",)");
    if (end == std::string::npos) return {};
    std::vector<std::string> w = headWords(item.substr(0, end), 1);
    if (w.empty()) return {};
    std::string n = w[0];
    if (n.size() >= 2 && (n.front() == '[' || n.front() == '"')) n = n.substr(1, n.size() - 2);
    return n;
}

// Whether a column definition declares a day or a moment.
bool dayDefinition(std::string_view definition) {
    std::vector<std::string> w = headWords(definition, 2);
    if (w.size() < 2) return false;
    const std::string type = Lower(w[1]);
    return type == "date" || type == "datetime" || type == "smalldatetime";
}

// On SQLite a day column's texts out of the program's form (sql/stored_day.h) have an index of their own
// beside every index whose first column is that day column, named as it with this ending.
constexpr std::string_view kOddDayIndexEnding = "_odd";

// Indexes in the back-end's own SQL, which the schema files cannot state. On PostgreSQL a LIKE compares
// lower-case text (see the translator): the next number of a series is read by the prefix of its
// numbers, which an index of the lower-case numbers serves (text_pattern_ops: whatever the collation).
//
// A part of a plate or a name typed into a list's query (LIKE '%A0012%') is found through an index of the
// three-character pieces of the lower-case text (pg_trgm, which ships with the server and which the
// database's owner may install): the plates and owners of the receipts, their lines, the dues payments,
// the plans and the register. The extension goes into the public schema, beside citext, where every
// schema of the database finds it and none takes it along when dropped.
struct BackendIndex {
    sql::Dialect dialect;
    std::string_view table;  // in lower case
    std::string_view name;   // in lower case
    std::string_view text;
    bool trigram = false;  // needs pg_trgm
    // An index of what an expression computes: the server keeps no statistics of the expression, and so
    // never weighs the index against a scan, until its table is analyzed (laid with it on a table that
    // holds rows already; the server's autovacuum analyzes a new one as its rows come).
    bool computed = false;
    // Written in the schema files' own SQL, which the translator gives the back-end as it gives it the
    // statements the index serves.
    bool translated = false;
    // The column whose pieces of one and two characters the index holds (Backend::shortPieceColumns).
    std::string_view shortPiecesOf = {};
};
#define VT_TRIGRAM_INDEX(table, column, name)                                                              \
    {                                                                                                      \
        sql::Dialect::PostgreSQL, table, name,                                                             \
            "CREATE INDEX " name " ON " table " USING gin (lower(CAST(" column " AS text)) gin_trgm_ops)", \
            true                                                                                           \
    }
// A part of one or two characters of a plate or an owner typed into a vehicle finder ('12', '主9') has no
// piece of three: an index of the pieces of one and two characters of the register's plates and owners
// (the server functions' vt_short_pieces) finds the vehicles holding it, where the register was read whole,
// each plate lowered and each state compared, for every search. Analyzed as it is laid: the server weighs
// the pieces by their statistics.
#define VT_SHORT_PIECES_INDEX(table, column, name)                                                      \
    {                                                                                                   \
        sql::Dialect::PostgreSQL, table, name,                                                          \
            "CREATE INDEX " name " ON " table " USING gin (vt_short_pieces(CAST(" column " AS text)))", \
            false, true, false, column                                                                  \
    }
// What a month of a dues plan still owes, as the plans' lists compute it (the month's due, -1 skipped by
// the accrual counting as nothing, less what was received): a query of a month's arrears reads the plans
// that owe it, not every plan of every year. On SQLite the lists compute it through the program's exact
// arithmetic (vt_sub), which an index would make every other program writing the plans need.
#define VT_ARREARS(month) \
    "(CASE WHEN YUEFEN" month " = -1 THEN 0 ELSE YUEFEN" month " END) - yuefen" month "yishou"
#define VT_ARREARS_INDEX(month)                                                                 \
    {                                                                                           \
        sql::Dialect::PostgreSQL, "cheliang_feiyongleixing_guding", "ix_guding_qiankuan" month, \
            "CREATE INDEX ix_guding_qiankuan" month                                             \
            " ON cheliang_feiyongleixing_guding ((" VT_ARREARS(month) "))",                     \
            false, true                                                                         \
    }
// The plans that owe a month, by id as the plans' lists order them: a list's query of what a month owes
// (any amount above nothing) reads only those plans, in the order the list shows them, and hands the first
// rows on before it has found the last, where a scan of every plan sorts what it found before the first
// row. The query orders the list's select with its nulls first (the key's column is not known as NOT NULL
// there), which a key of the same order serves. The index of the month's arrears above gives the server
// the figures it weighs this one by.
#define VT_OWING_INDEX(month)                                                                       \
    {                                                                                               \
        sql::Dialect::PostgreSQL, "cheliang_feiyongleixing_guding", "ix_guding_owing" month,        \
            "CREATE INDEX ix_guding_owing" month                                                    \
            " ON cheliang_feiyongleixing_guding (id NULLS FIRST) WHERE (" VT_ARREARS(month) ") > 0" \
    }
// On SQLite the lists compute a month's arrears through the program's exact arithmetic, which no index may
// name (every other program writing the plans would need it): the plans that may owe a month are those
// whose received amount is below the due, or is no number, compared in SQLite's own terms; a list's query of
// a month's arrears above nothing asks for them in the same words (runtime/dwmodel/database_filter.cpp), and
// reads them by the void flag in the list's order of ids. Written as the lists write it and translated as the
// lists' queries are, so that the words match.
#define VT_SQLITE_OWING_INDEX(month)                                                                  \
    {                                                                                                 \
        sql::Dialect::SQLite, "cheliang_feiyongleixing_guding", "ix_guding_owing" month,              \
            "CREATE INDEX ix_guding_owing" month                                                      \
            " ON CHELIANG_feiyongleixing_guding (bz_zuofei, id) "                                     \
            "WHERE (yuefen" month "yishou < (CASE WHEN YUEFEN" month " = -1 THEN 0 ELSE YUEFEN" month \
            " END) OR yuefen" month "yishou >= '')",                                                  \
            false, false, true                                                                        \
    }
constexpr BackendIndex kBackendIndexes[] = {
    {sql::Dialect::PostgreSQL, "table_cheliangfeiyong_total", "ix_cheliangfeiyong_total_收费编号_lower",
     "CREATE INDEX ix_cheliangfeiyong_total_收费编号_lower ON table_cheliangfeiyong_total "
     "(lower(CAST(收费编号 AS text)) text_pattern_ops)"},
    VT_TRIGRAM_INDEX("fapiaomingxi", "chehao", "ix_fapiaomingxi_chehao_trgm"),
    VT_TRIGRAM_INDEX("shoukuan", "chehao", "ix_shoukuan_chehao_trgm"),
    VT_TRIGRAM_INDEX("t_cheliang_guanlifei_jilubiao", "chepaiNO", "ix_guanlifei_chepaino_trgm"),
    VT_TRIGRAM_INDEX("t_cheliang_guanlifei_jilubiao", "chezhu", "ix_guanlifei_chezhu_trgm"),
    VT_TRIGRAM_INDEX("cheliang_feiyongleixing_guding", "chehao", "ix_guding_chehao_trgm"),
    VT_TRIGRAM_INDEX("table_车辆登记表", "车牌号码", "ix_车辆登记表_车牌号码_trgm"),
    VT_TRIGRAM_INDEX("table_车辆登记表", "车主姓名", "ix_车辆登记表_车主姓名_trgm"),
    VT_SHORT_PIECES_INDEX("table_车辆登记表", "车牌号码", "ix_车辆登记表_车牌号码_short"),
    VT_SHORT_PIECES_INDEX("table_车辆登记表", "车主姓名", "ix_车辆登记表_车主姓名_short"),
    VT_ARREARS_INDEX("1"),
    VT_ARREARS_INDEX("2"),
    VT_ARREARS_INDEX("3"),
    VT_ARREARS_INDEX("4"),
    VT_ARREARS_INDEX("5"),
    VT_ARREARS_INDEX("6"),
    VT_ARREARS_INDEX("7"),
    VT_ARREARS_INDEX("8"),
    VT_ARREARS_INDEX("9"),
    VT_ARREARS_INDEX("10"),
    VT_ARREARS_INDEX("11"),
    VT_ARREARS_INDEX("12"),
    VT_OWING_INDEX("1"),
    VT_OWING_INDEX("2"),
    VT_OWING_INDEX("3"),
    VT_OWING_INDEX("4"),
    VT_OWING_INDEX("5"),
    VT_OWING_INDEX("6"),
    VT_OWING_INDEX("7"),
    VT_OWING_INDEX("8"),
    VT_OWING_INDEX("9"),
    VT_OWING_INDEX("10"),
    VT_OWING_INDEX("11"),
    VT_OWING_INDEX("12"),
    VT_SQLITE_OWING_INDEX("1"),
    VT_SQLITE_OWING_INDEX("2"),
    VT_SQLITE_OWING_INDEX("3"),
    VT_SQLITE_OWING_INDEX("4"),
    VT_SQLITE_OWING_INDEX("5"),
    VT_SQLITE_OWING_INDEX("6"),
    VT_SQLITE_OWING_INDEX("7"),
    VT_SQLITE_OWING_INDEX("8"),
    VT_SQLITE_OWING_INDEX("9"),
    VT_SQLITE_OWING_INDEX("10"),
    VT_SQLITE_OWING_INDEX("11"),
    VT_SQLITE_OWING_INDEX("12"),
};
#undef VT_TRIGRAM_INDEX
#undef VT_SHORT_PIECES_INDEX
#undef VT_ARREARS_INDEX
#undef VT_OWING_INDEX
#undef VT_SQLITE_OWING_INDEX
#undef VT_ARREARS
// Installs the extension once in the database; a second desk installing it at the same moment is no
// failure.
std::string trigramExtension(std::string_view name) {
    return "DO $t$ BEGIN CREATE EXTENSION IF NOT EXISTS " + std::string(name) +
           " SCHEMA public; EXCEPTION WHEN unique_violation OR duplicate_object THEN NULL; END $t$";
}
// Whether the extension is there ("installed") or the role may try to install it ("possible"): an office's
// server may keep the program's role from creating anything in the database, and then the indexes of
// pieces are left out and a part of a text is found by reading every row, as before.
std::string trigramState(std::string_view name) {
    return "SELECT CASE WHEN EXISTS (SELECT 1 FROM pg_extension WHERE extname = '" + std::string(name) +
           "') THEN 'installed' WHEN has_database_privilege(current_database(), 'CREATE') THEN 'possible' "
           "ELSE 'refused' END, ''";
}

// On SQLite a part of a plate or an owner's name is found through a full-text table of the
// three-character pieces (trigrams) of every plate, and of every owner's name, the database has held:
// the values, each once, in a table of their own (its key stays as it is through a VACUUM, which the
// full-text table's rows are keyed by), kept by triggers on the tables that hold plates or owners. A query
// takes the values holding the part and reads their rows through the column's own index. A value no row
// holds any longer stays: it finds no row, and what the query keeps is decided by its LIKE all the same.
// The pieces fold case as SQLite's LIKE does and more, so they never miss a row the LIKE keeps.
struct PieceValues {
    std::string_view name;  // the table of values; its pieces are in <name>_pieces
    std::string_view owner;
};
constexpr PieceValues kPlates{"vt_plates", "plates"}, kOwners{"vt_owners", "owners"};
struct PieceColumn {
    std::string_view table;  // in lower case
    std::string_view column;
    const PieceValues& values;
};
constexpr PieceColumn kPieceColumns[] = {
    {"fapiaomingxi", "chehao", kPlates},
    {"shoukuan", "chehao", kPlates},
    {"t_cheliang_guanlifei_jilubiao", "chepaiNO", kPlates},
    {"t_cheliang_guanlifei_jilubiao", "chezhu", kOwners},
    {"cheliang_feiyongleixing_guding", "chehao", kPlates},
    {"table_车辆登记表", "车牌号码", kPlates},
    {"table_车辆登记表", "车主姓名", kOwners},
    {"应收款表", "车牌号", kPlates},
    {"应收款表", "车主姓名", kOwners},
};
// The owners' names are found by their values through indexes of their own (the plates have theirs).
constexpr BackendIndex kOwnerIndexes[] = {
    {sql::Dialect::SQLite, "t_cheliang_guanlifei_jilubiao", "ix_guanlifei_chezhu",
     "CREATE INDEX ix_guanlifei_chezhu ON t_cheliang_guanlifei_jilubiao (chezhu)"},
    {sql::Dialect::SQLite, "table_车辆登记表", "ix_车辆登记表_车主姓名",
     "CREATE INDEX ix_车辆登记表_车主姓名 ON table_车辆登记表 (车主姓名)"},
};

std::vector<std::string> pieceValuesTable(const PieceValues& v) {
    const std::string name(v.name), pieces = name + "_pieces";
    return {"CREATE TABLE " + name + " (id INTEGER PRIMARY KEY, value TEXT NOT NULL UNIQUE)",
            "CREATE VIRTUAL TABLE " + pieces + " USING fts5(value, content='" + name +
                "', content_rowid='id', tokenize='trigram case_sensitive 0')",
            "CREATE TRIGGER " + pieces + "_add AFTER INSERT ON " + name + " BEGIN INSERT INTO " + pieces +
                " (rowid, value) VALUES (new.id, new.value); END"};
}

std::string pieceTrigger(const PieceColumn& c) {
    return "vt_pieces_" + std::string(c.table) + "_" + Lower(c.column);
}

// The triggers that give the values of a column to its table of values, as rows are added and changed.
std::vector<std::string> pieceTriggers(const PieceColumn& c) {
    const std::string name = pieceTrigger(c), column(c.column), values(c.values.name);
    const std::string add = " BEGIN INSERT OR IGNORE INTO " + values + " (value) SELECT new." + column +
                            " WHERE new." + column + " IS NOT NULL; END";
    return {
        "CREATE TRIGGER " + name + "_ins AFTER INSERT ON " + std::string(c.table) + add,
        "CREATE TRIGGER " + name + "_upd AFTER UPDATE OF " + column + " ON " + std::string(c.table) + add};
}

// The back-end's own form of an index the schema files declare. On PostgreSQL an ORDER BY key of a column
// that may be null sorts nulls lowest (see the translator): an index read for that order keeps its nulls
// first too, or the server sorts every row before the first one shows.
struct BackendIndexForm {
    sql::Dialect dialect;
    std::string_view name;  // in lower case
    std::string_view text;
};
constexpr BackendIndexForm kBackendIndexForms[] = {
    {sql::Dialect::PostgreSQL, "ix_应收款表_记录时间",
     "CREATE INDEX ix_应收款表_记录时间 ON 应收款表 (记录时间 NULLS FIRST, id)"},
    {sql::Dialect::PostgreSQL, "ix_应付款表_记录时间",
     "CREATE INDEX ix_应付款表_记录时间 ON 应付款表 (记录时间 NULLS FIRST, id)"},
};

// What the database holds, by kind, in lower case.
struct Existing {
    std::set<std::string> tables, views, indexes, triggers;
    std::string trigrams;  // PostgreSQL: trigramState()'s answer
};

// Runs one statement of the back-end's own SQL inside the installer's transaction and hands each row's
// first two cells to `row` as text.
bool rawRows(Backend& be, const std::string& sql, DbError& err,
             const std::function<void(std::string, std::string)>& row) {
    std::unique_ptr<vt::Statement> st = be.prepare(sql, err);
    if (!st || !st->run({}, 0, RunMode{}, err)) return false;
    auto text = [&](int c) -> std::string {
        if (c >= st->columnCount()) return {};
        Cell cell = st->cell(c);
        if (cell.kind == Cell::Kind::Text) return std::string(cell.s);
        if (cell.kind == Cell::Kind::Integer) return std::to_string(cell.i);
        return {};
    };
    while (st->next(err)) row(Trim(text(0)), Trim(text(1)));
    st->reset();
    return err.dbCode == 0 && err.text.empty();
}

// Reads the database's own catalogue: tables, views, indexes and triggers of the schema the connection
// creates in.
bool readCatalogue(Backend& be, std::string_view trigramExtensionName, Existing& out, DbError& err) {
    if (be.dialect() == sql::Dialect::PostgreSQL &&
        !rawRows(be, trigramState(trigramExtensionName), err,
                 [&](std::string state, std::string) { out.trigrams = std::move(state); }))
        return false;
    const char* sql = nullptr;
    switch (be.dialect()) {
        case sql::Dialect::SQLite:
            sql = "SELECT name, type FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
            break;
        case sql::Dialect::PostgreSQL:
            sql =
                "SELECT c.relname, CASE c.relkind WHEN 'v' THEN 'view' WHEN 'i' THEN 'index' ELSE 'table' "
                "END "
                "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p', 'v', 'i') "
                "UNION ALL SELECT t.tgname, 'trigger' FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                "JOIN pg_namespace n ON n.oid = c.relnamespace "
                "WHERE n.nspname = current_schema() AND NOT t.tgisinternal";
            break;
        case sql::Dialect::TSql:
            sql =
                "SELECT name, CASE type WHEN 'U' THEN 'table' WHEN 'V' THEN 'view' ELSE 'trigger' END "
                "FROM sysobjects WHERE type IN ('U', 'V', 'TR') "
                "UNION ALL SELECT name, 'index' FROM sysindexes WHERE name IS NOT NULL";
            break;
    }
    return rawRows(be, sql, err, [&](std::string name, std::string kind) {
        name = Lower(name);
        if (kind == "table") out.tables.insert(name);
        if (kind == "view") out.views.insert(name);
        if (kind == "index") out.indexes.insert(name);
        if (kind == "trigger") out.triggers.insert(name);
    });
}

// What the engine guesses of the rows of each table (lower case), for the weight of a step that reads a
// table whole: SQLite's statistics (none before its first analysis), PostgreSQL's catalogue.
bool tableRows(Backend& be, std::map<std::string, double>& out, DbError& err) {
    out.clear();
    auto keep = [&](std::string table, std::string rows) { out[Lower(table)] = std::atof(rows.c_str()); };
    switch (be.dialect()) {
        case sql::Dialect::SQLite: {
            bool analysed = false;
            return rawRows(be, "SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_stat1'", err,
                           [&](std::string n, std::string) { analysed = n != "0"; }) &&
                   (!analysed ||
                    rawRows(be, "SELECT tbl, max(CAST(stat AS INTEGER)) FROM sqlite_stat1 GROUP BY tbl", err,
                            keep));
        }
        case sql::Dialect::PostgreSQL:
            return rawRows(be,
                           "SELECT c.relname, CAST(greatest(c.reltuples, 0) AS bigint) FROM pg_class c "
                           "JOIN pg_namespace n ON n.oid = c.relnamespace "
                           "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p')",
                           err, keep);
        case sql::Dialect::TSql:
            break;
    }
    return true;
}

// The name of the index a step creates (lower case, unquoted), empty for any other step.
std::string createdIndex(std::string_view text) {
    std::vector<std::string> words;
    size_t at = 0;
    while (words.size() < 7 && at < text.size()) {
        const size_t b = text.find_first_not_of(" \t\r\n", at);
        if (b == std::string_view::npos) break;
        size_t e = b;
        const char open = text[b];
        if (open == '"' || open == '[' || open == '`') {
            const char close = open == '[' ? ']' : open;
            e = text.find(close, b + 1);
            if (e == std::string_view::npos) break;
            words.push_back(std::string(text.substr(b + 1, e - b - 1)));
            at = e + 1;
            continue;
        }
        while (e < text.size() && !std::isspace(static_cast<unsigned char>(text[e])) && text[e] != '(') ++e;
        if (e == b) break;
        words.push_back(std::string(text.substr(b, e - b)));
        at = e;
    }
    size_t w = 0;
    auto next = [&](std::string_view word) { return w < words.size() && Lower(words[w]) == word && ++w; };
    if (!next("create")) return {};
    next("unique");
    if (!next("index")) return {};
    if (next("if") && !(next("not") && next("exists"))) return {};
    return w < words.size() ? Lower(words[w]) : std::string();
}

// Whether a step reads its table's rows: an index, or the pieces of the values a table holds already.
bool readsRows(std::string_view text) {
    const std::string head = Lower(text.substr(0, 24));
    return head.starts_with("create index") || head.starts_with("create unique index") ||
           head.starts_with("insert or ignore into");
}

// For the run that lays what the database lacks: the engine's own means of laying a large index quickly.
// SQLite sorts an index's entries in worker threads (none by default); PostgreSQL sorts them in the memory
// of maintenance work, more for this transaction than its default. Undone on SQLite when the run ends;
// PostgreSQL's ends with the transaction.
struct FastIndexes {
    Backend& be;
    explicit FastIndexes(Backend& b) : be(b) {
        DbError ignored;
        if (be.dialect() == sql::Dialect::SQLite) {
            const unsigned cores = std::thread::hardware_concurrency();
            be.exec("PRAGMA threads = " + std::to_string(std::clamp(cores > 1 ? cores - 1 : 1, 1u, 4u)),
                    ignored);
        } else if (be.dialect() == sql::Dialect::PostgreSQL) {
            be.exec("SET LOCAL maintenance_work_mem = '256MB'", ignored);
        }
    }
    ~FastIndexes() {
        DbError ignored;
        if (be.dialect() == sql::Dialect::SQLite) be.exec("PRAGMA threads = 0", ignored);
    }
    FastIndexes(const FastIndexes&) = delete;
    FastIndexes& operator=(const FastIndexes&) = delete;
};

// Opens the installer's transaction and takes the lock that makes a second installer wait until the
// first has committed; the second then finds everything there. SQLite: a write transaction from the
// start; PostgreSQL: a transaction-scoped advisory lock on the schema; the original server: an
// application lock.
bool beginLocked(Backend& be, DbError& err) {
    switch (be.dialect()) {
        case sql::Dialect::SQLite:
            if (!be.exec("BEGIN IMMEDIATE", err)) return false;
            if (be.inTransaction()) return true;
            // A driver that keeps its own account of the transaction (ODBC): its own BEGIN, no lock.
            if (!be.exec("ROLLBACK", err)) return false;
            return be.begin(err);
        case sql::Dialect::PostgreSQL:
            // One lock per schema: installers working in other schemas of the server need not wait.
            return be.begin(err) &&
                   rawRows(
                       be,
                       "SELECT pg_advisory_xact_lock(735012002, hashtext(coalesce(current_schema(), '')))",
                       err, [](std::string, std::string) {});
        case sql::Dialect::TSql:
            return be.begin(err) &&
                   rawRows(be, "EXEC sp_getapplock @Resource = 'vantorel schema', @LockMode = 'Exclusive'",
                           err, [](std::string, std::string) {});
    }
    return false;
}

// The names of the columns `table` has, in lower case. A statement of its own each time: a cached one
// would answer the columns the table had when it was first prepared.
bool tableColumns(Backend& be, const std::string& table, std::set<std::string>& out, DbError& err) {
    std::unique_ptr<vt::Statement> st = be.prepare("SELECT * FROM " + table + " WHERE 1 = 0", err);
    if (!st || !st->run({}, 0, RunMode{}, err)) return false;
    for (const ColumnInfo& c : st->columns()) out.insert(Lower(c.name));
    st->reset();
    return true;
}

// Leaves the failing statement and what the server said of it in `tx`, after the rollback that undid
// the run, so the caller's message names the statement.
void reportFailure(Transaction& tx, std::string_view statement, long dbCode, const std::string& errText,
                   std::string_view owner) {
    tx.SQLCode = -1;
    tx.SQLDBCode = dbCode;
    // The statement is for the administrator: it goes with the engine's words, under the details.
    auto [told, details] = splitDetails(errText);
    if (!details.empty()) details += "\n";
    details += "in schema file \"" + std::string(owner) + "\", statement: " + std::string(statement);
    tx.SQLErrText = withDetails(std::move(told), details);
    tx.SQLNRows = 0;
}

}  // namespace

long installSchema(Transaction& tx, const std::vector<SchemaFile>& files) {
    return installSchema(tx, files, SchemaOptions{});
}

long installSchema(Transaction& tx, const std::vector<SchemaFile>& files, const SchemaOptions& options) {
    if (!plainIdentifier(std::string(options.trigramExtension))) {
        reportFailure(tx, options.trigramExtension, 0, "not an extension's name", "");
        return -1;
    }
    // Read every file first: a statement the installer cannot place stops the run before anything is sent.
    struct FileStatements {
        std::string_view owner;
        std::vector<SchemaStatement> statements;
    };
    std::vector<FileStatements> parsed;
    std::set<std::string> ownTables;
    for (const SchemaFile& f : files) {
        FileStatements fs{f.owner, {}};
        for (std::string& text : splitStatements(f.text)) {
            std::optional<SchemaStatement> st = classify(text);
            if (!st || !plainIdentifier(st->table) || !plainIdentifier(st->name)) {
                reportFailure(tx, text, 0, "statement of a kind the schema installer does not run", f.owner);
                return -1;
            }
            if (st->kind == Kind::CreateTable) ownTables.insert(st->table);
            fs.statements.push_back(std::move(*st));
        }
        parsed.push_back(std::move(fs));
    }

    Backend* be = tx.backend();
    if (!be) {
        reportFailure(tx, "", 0, "the transaction object is not connected", "");
        return -1;
    }
    // The day columns of every table, in lower case.
    std::map<std::string, std::set<std::string>> dayColumns;
    for (const FileStatements& fs : parsed)
        for (const SchemaStatement& st : fs.statements)
            if (st.kind == Kind::CreateTable)
                for (const std::string& def : columnDefinitions(st.text))
                    if (dayDefinition(def)) dayColumns[st.table].insert(columnName(def));

    // What the database lacks, in file order: tables (or the columns an existing table lacks), indexes,
    // views, the triggers of views, and the set-up rows of the tables created in this run only.
    enum class Needs { Nothing, IsExtension, Extension };
    struct Step {
        std::string text;
        bool raw = false;  // the back-end's own SQL (a trigger)
        std::string_view owner;
        Needs trigram = Needs::Nothing;  // installs the extension of pieces, or needs it
    };
    std::vector<Step> steps;
    std::vector<std::string> stepTables;        // each step's table: that of the statement it came from
    std::map<std::string, std::string> pieces;  // Backend::pieceTables once laid
    std::set<std::string> shortPieces;          // Backend::shortPieceColumns once laid
    std::unordered_set<std::string> created;    // the tables this run creates
    auto plan = [&](Existing existing, DbError& err, std::string& failedRead,
                    std::string_view& failedOwner) -> bool {
        steps.clear();
        stepTables.clear();
        created.clear();
        bool trigrams = false;  // the extension's step is planned
        pieces.clear();
        shortPieces.clear();
        for (const FileStatements& fs : parsed) {
            for (const SchemaStatement& st : fs.statements) {
                // Every step this statement plans belongs to its table.
                struct OfTable {
                    const std::vector<Step>& steps;
                    std::vector<std::string>& tables;
                    const std::string& table;
                    ~OfTable() { tables.resize(steps.size(), table); }
                } ofTable{steps, stepTables, st.table};
                std::vector<std::string> run;
                bool raw = false;
                switch (st.kind) {
                    case Kind::CreateTable:
                        if (!existing.tables.count(st.table)) {
                            run.push_back(st.text);
                            // The register's running arrears is rewritten for every vehicle by each monthly
                            // accrual: on PostgreSQL its pages keep room for the new row versions, so that
                            // the update stays on the page and touches none of the register's indexes
                            // (none of them holds the arrears).
                            if (be->dialect() == sql::Dialect::PostgreSQL && st.table == "table_车辆登记表") {
                                for (std::string& text : run)
                                    steps.push_back({std::move(text), false, fs.owner});
                                run.clear();
                                steps.push_back(
                                    {"ALTER TABLE table_车辆登记表 SET (fillfactor = 70)", true, fs.owner});
                            }
                            created.insert(st.table);
                            existing.tables.insert(st.table);
                            break;
                        }
                        if (std::set<std::string> have; tableColumns(*be, st.table, have, err)) {
                            for (const std::string& def : columnDefinitions(st.text))
                                if (!have.count(columnName(def)))
                                    run.push_back("ALTER TABLE " + st.table + " ADD " + def);
                        } else {
                            failedRead = "SELECT * FROM " + st.table;
                            failedOwner = fs.owner;
                            return false;
                        }
                        break;
                    case Kind::CreateIndex:
                        if (existing.indexes.insert(st.name).second) {
                            run.push_back(st.text);
                            for (const BackendIndexForm& form : kBackendIndexForms)
                                if (form.dialect == be->dialect() && form.name == st.name) {
                                    run.back() = form.text;
                                    raw = true;
                                }
                        }
                        if (be->dialect() == sql::Dialect::SQLite) {
                            // A database of an earlier build gets it beside the index it has.
                            const std::string column = firstIndexColumn(st.text);
                            const std::string odd = st.name + std::string(kOddDayIndexEnding);
                            const auto days = dayColumns.find(st.table);
                            if (days != dayColumns.end() && days->second.count(Lower(column)) &&
                                existing.indexes.insert(odd).second) {
                                for (std::string& text : run)
                                    steps.push_back({std::move(text), raw, fs.owner});
                                run.clear();
                                steps.push_back(
                                    {sql::sqliteOddDayIndex(odd, st.table, column), true, fs.owner});
                            }
                        }
                        break;
                    case Kind::CreateView:
                        if (existing.views.insert(st.name).second) run.push_back(st.text);
                        break;
                    case Kind::CreateTrigger:
                        // Written for SQLite, whose views take no writes of their own; PostgreSQL and the
                        // original server write through a view over one table themselves.
                        raw = true;
                        if (be->dialect() == sql::Dialect::SQLite && existing.triggers.insert(st.name).second)
                            run.push_back(st.text);
                        break;
                    case Kind::Insert:
                        if (created.count(st.table)) run.push_back(st.text);
                        break;
                }
                for (std::string& text : run) steps.push_back({std::move(text), raw, fs.owner});
                if (st.kind != Kind::CreateTable) continue;
                bool analyze = false;
                for (const BackendIndex& ix : kBackendIndexes) {
                    if (ix.dialect == be->dialect() && ix.table == st.table && !ix.shortPiecesOf.empty())
                        shortPieces.insert(std::string(ix.table) + "." +
                                           Lower(std::string(ix.shortPiecesOf)));
                    if (ix.dialect != be->dialect() || ix.table != st.table ||
                        (ix.trigram && existing.trigrams != "installed" && existing.trigrams != "possible") ||
                        !existing.indexes.insert(std::string(ix.name)).second)
                        continue;
                    if (ix.trigram && !trigrams && existing.trigrams != "installed") {
                        trigrams = true;
                        steps.push_back(
                            {trigramExtension(options.trigramExtension), true, fs.owner, Needs::IsExtension});
                    }
                    steps.push_back({std::string(ix.text), !ix.translated, fs.owner,
                                     ix.trigram ? Needs::Extension : Needs::Nothing});
                    analyze = analyze || ix.computed;
                }
                // A table laid in this run has no rows yet: the server analyzes it as they come.
                if (analyze && !created.count(st.table))
                    steps.push_back({"ANALYZE " + st.table, true, fs.owner});
                if (be->dialect() != sql::Dialect::SQLite) continue;
                for (const BackendIndex& ix : kOwnerIndexes)
                    if (ix.table == st.table && existing.indexes.insert(std::string(ix.name)).second)
                        steps.push_back({std::string(ix.text), true, fs.owner});
                for (const PieceColumn& pc : kPieceColumns) {
                    if (pc.table != st.table) continue;
                    const std::string values(pc.values.name);
                    if (existing.tables.insert(values).second)
                        for (std::string& text : pieceValuesTable(pc.values))
                            steps.push_back({std::move(text), true, pc.values.owner});
                    pieces[std::string(pc.table) + "." + Lower(pc.column)] = values + "_pieces";
                    if (!existing.triggers.insert(pieceTrigger(pc) + "_ins").second) continue;
                    for (std::string& text : pieceTriggers(pc))
                        steps.push_back({std::move(text), true, fs.owner});
                    existing.triggers.insert(pieceTrigger(pc) + "_upd");
                    // A table of an earlier build gives the values it holds.
                    if (!created.count(st.table))
                        steps.push_back({"INSERT OR IGNORE INTO " + values + " (value) SELECT DISTINCT " +
                                             std::string(pc.column) + " FROM " + std::string(pc.table) +
                                             " WHERE " + std::string(pc.column) + " IS NOT NULL",
                                         true, fs.owner});
                }
            }
        }
        return true;
    };
    // Reads what the database holds and plans what it lacks; false after reporting a failure (the run
    // rolled back) or a database of another program.
    std::map<std::string, double>
        rows;  // with a progress sink: the rows of each table, as the engine guesses
    auto look = [&]() -> bool {
        DbError err;
        Existing existing;
        std::string failedRead;
        std::string_view failedOwner;
        if (!readCatalogue(*be, options.trigramExtension, existing, err) ||
            (options.progress && !tableRows(*be, rows, err)) ||
            !plan(existing, err, failedRead, failedOwner)) {
            tx.rollback();
            reportFailure(tx, failedRead, err.dbCode, err.text, failedOwner);
            return false;
        }
        // A database that holds tables, none of them ours, belongs to another program: leave it as it is.
        bool ours = false;
        for (const std::string& t : ownTables) ours = ours || existing.tables.count(t) != 0;
        if (!existing.tables.empty() && !ours) {
            tx.rollback();
            tx.SQLCode = -1;
            tx.SQLDBCode = kNotOurDatabase;
            tx.SQLErrText =
                "这个数据库中已有其他程序的数据表，没有本系统的数据表：它不是本系统的数据库。"
                "系统没有改动它。请指定本系统的数据库，或者一个新的数据库文件。";
            tx.SQLNRows = 0;
            return false;
        }
        return true;
    };

    // An installed database is only read: a workstation writing meanwhile keeps nobody from starting.
    tx.rollback();
    if (!look()) return -1;
    DbError err;
    if (steps.empty()) {
        // The rounding triggers of the amounts count as pieces too (a database an earlier build wrote).
        bool moneyMissing = false;
        if (!sql::holdDecimalsAtScale(*be, err, &moneyMissing)) {
            tx.rollback();
            reportFailure(tx, "", err.dbCode, err.text, "");
            return -1;
        }
        if (!moneyMissing) {
            be->pieceTables = pieces;
            be->shortPieceColumns = shortPieces;
            return tx.rollback();
        }
    }

    // Something is missing: one transaction, under a lock, so that two first starts at once do not both
    // create the tables; the second looks again once it has the lock and finds them there. With a sink,
    // the second waits for as long as the first works, and the statements' waits keep its window painted.
    SchemaProgress told;
    struct Pumping {
        Backend* be;
        ~Pumping() {
            if (be) be->setPump(nullptr);
        }
    } pumping{options.progress ? be : nullptr};
    // Told while the lock is awaited and while the steps run, not while this workstation reads the
    // catalogue again under its lock (it waits for nobody then, and the steps are not known yet).
    bool telling = true;
    if (options.progress)
        be->setPump([&] {
            if (telling) options.progress(told);
        });
    const std::string_view firstOwner =
        steps.empty() ? std::string_view("金额的舍入触发器") : steps.front().owner;
    const size_t missing = steps.empty() ? 1 : steps.size();
    told.stage = SchemaProgress::Stage::Waiting;
    bool locked = beginLocked(*be, err);
    while (!locked && options.progress && err.dbCode == 1222) {
        tx.rollback();
        options.progress(told);
        err = {};
        locked = beginLocked(*be, err);
    }
    if (!locked) {
        tx.rollback();
        tx.SQLCode = -1;
        tx.SQLDBCode = err.dbCode;
        tx.SQLErrText = "数据库缺少本系统的 " + std::to_string(missing) + " 项结构(第一项在 \"" +
                        std::string(firstOwner) + "\" 中),补齐它们要等到数据库的写入锁,没有等到。\n" +
                        err.text;
        tx.SQLNRows = 0;
        return -1;
    }
    telling = false;
    if (!look()) return -1;
    const FastIndexes fast(*be);
    bool laid = false, trigramsRefused = false;
    // Each step weighs the rows it reads, one at least; the statistics, a step for each table laid on after
    // the steps, weigh the rows of the indexes they read.
    std::vector<double> weights;
    std::map<std::string, double> analyse;  // the tables laid on, with the weight of their statistics
    std::set<std::string> laidIndexes;      // lower case
    told = {SchemaProgress::Stage::Laying, 0, 0, 0, static_cast<int>(steps.size())};
    telling = true;
    for (size_t i = 0; i < steps.size(); ++i) {
        const bool reads = readsRows(steps[i].text);
        const auto n = rows.find(stepTables[i]);
        const double weight = reads && n != rows.end() ? std::max(1.0, n->second) : 1.0;
        weights.push_back(weight);
        told.total += weight;
        if (!reads) continue;
        analyse[stepTables[i]] += weight;
        if (const std::string index = createdIndex(steps[i].text); !index.empty()) laidIndexes.insert(index);
    }
    const double layingWeight = told.total;
    for (const auto& [table, weight] : analyse) told.total += weight;
    for (const Step& step : steps) {
        if (told.step > 0) told.done += weights[static_cast<size_t>(told.step - 1)];
        ++told.step;
        if (options.progress) options.progress(told);
        DbError rawErr;
        if (step.trigram == Needs::Extension && trigramsRefused) continue;
        if (step.trigram == Needs::IsExtension) {
            // The server may lack the extension or refuse it to the role: the program starts without
            // the indexes that need it.
            if (!be->exec("SAVEPOINT vt_trigram", rawErr)) {
                tx.rollback();
                reportFailure(tx, "SAVEPOINT vt_trigram", rawErr.dbCode, rawErr.text, step.owner);
                return -1;
            }
            const bool made = be->exec(step.text, rawErr);
            DbError undoErr;
            if (!be->exec(made ? "RELEASE SAVEPOINT vt_trigram" : "ROLLBACK TO SAVEPOINT vt_trigram",
                          undoErr)) {
                tx.rollback();
                reportFailure(tx, step.text, undoErr.dbCode, undoErr.text, step.owner);
                return -1;
            }
            trigramsRefused = !made;
            laid = laid || made;
            continue;
        }
        laid = true;
        bool ok = step.raw ? be->exec(step.text, rawErr) : tx.execute(step.text) >= 0;
        if (!ok) {
            long dbCode = step.raw ? rawErr.dbCode : tx.SQLDBCode;
            std::string errText = step.raw ? rawErr.text : tx.SQLErrText;
            tx.rollback();
            reportFailure(tx, step.text, dbCode, errText, step.owner);
            return -1;
        }
    }
    // Amounts are held at their columns' places on every back-end (SQLite through triggers).
    if (!sql::holdDecimalsAtScale(*be, err)) {
        tx.rollback();
        reportFailure(tx, "", err.dbCode, err.text, "");
        return -1;
    }
    // New indexes are chosen by statistics that cover them, gathered before the commit so that no start
    // finds the indexes without them; they are no part of the schema, so a failure here leaves the
    // install done.
    if (laid && !analyse.empty()) {
        told = {SchemaProgress::Stage::Statistics, layingWeight, told.total, 0,
                static_cast<int>(analyse.size())};
        DbError ignored;
        for (const auto& [table, weight] : analyse) {
            ++told.step;
            if (options.progress) options.progress(told);
            be->gatherStatistics(ignored, {table}, laidIndexes);
            told.done += weight;
        }
    }
    if (const long rc = tx.commit(); rc != 0) return rc;
    be->pieceTables = pieces;
    be->shortPieceColumns = shortPieces;
    return 0;
}

long installSchema(Transaction& tx) {
    return installSchema(tx, SchemaProgressSink());
}

long installSchema(Transaction& tx, const SchemaProgressSink& progress) {
    registerSchemaProcedures();
    return installSchema(tx, schemaFiles(), SchemaOptions{.progress = progress});
}

int registerSchemaProcedures() {
    int registered = 0;
    for (const SchemaFile& f : schemaProcedureFiles()) {
        for (const std::string& text : splitStatements(f.text)) {
            // "create procedure <name> as <select>", words matched without case.
            std::string_view rest(text);
            auto word = [&rest]() {
                const size_t b = rest.find_first_not_of(" \t\r\n");
                if (b == std::string_view::npos) return std::string_view();
                rest.remove_prefix(b);
                size_t e = 0;
                while (e < rest.size() && !std::isspace(static_cast<unsigned char>(rest[e]))) ++e;
                std::string_view w = rest.substr(0, e);
                rest.remove_prefix(e);
                return w;
            };
            if (Lower(word()) != "create" || Lower(word()) != "procedure") continue;
            const std::string name(word());
            if (!plainIdentifier(Lower(name)) || Lower(word()) != "as") continue;
            const size_t b = rest.find_first_not_of(" \t\r\n");
            if (b == std::string_view::npos) continue;
            registerSelectProcedure(name, std::string(rest.substr(b)));
            ++registered;
        }
    }
    return registered;
}

}  // namespace vt
