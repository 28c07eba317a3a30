// The schema installer: splits the embedded schema files into statements, finds which tables the
// database lacks, and creates them with their indexes and set-up rows in one transaction.
//
// Each statement is attributed to a table: CREATE TABLE to the table it creates, CREATE INDEX to the table
// it indexes, INSERT to the table it fills. A statement of any other kind is refused, so a file cannot
// carry something the installer would run again and again on every start.
#include "schema/schema.h"

#include <cctype>
#include <optional>
#include <string>
#include <unordered_set>
#include "text/text.h"

namespace vt {
namespace {

enum class Kind { CreateTable, CreateIndex, Insert };

struct Statement {
    std::string text;
    Kind kind = Kind::CreateTable;
    std::string table;  // lower case: identifiers are matched without case, as on the server
};


// Splits a file into statements at ";" outside quotes and drops comments ("-- ..." to the end of the
// line, "/* ... */"). A ";" or "--" inside a quoted literal or identifier stays where it is; getting this
// wrong would cut a set-up row in two or lose part of it.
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

// Reads the kind and table of a statement; nullopt for a kind the installer does not run.
std::optional<Statement> classify(std::string text) {
    std::vector<std::string> w = headWords(text, 8);
    std::vector<std::string> lw;
    for (const std::string& s : w) lw.push_back(Lower(s));
    Statement st;
    if (lw.size() >= 3 && lw[0] == "create" && lw[1] == "table") {
        st.kind = Kind::CreateTable;
        st.table = lw[2];
    } else if (lw.size() >= 2 && lw[0] == "create") {
        // CREATE [UNIQUE] [CLUSTERED | NONCLUSTERED] INDEX name ON table
        size_t k = 1;
        if (k < lw.size() && lw[k] == "unique") ++k;
        if (k < lw.size() && (lw[k] == "clustered" || lw[k] == "nonclustered")) ++k;
        if (k + 3 >= lw.size() || lw[k] != "index" || lw[k + 2] != "on") return std::nullopt;
        st.kind = Kind::CreateIndex;
        st.table = lw[k + 3];
    } else if (lw.size() >= 2 && lw[0] == "insert") {
        st.kind = Kind::Insert;
        st.table = lw[1] == "into" ? (lw.size() >= 3 ? lw[2] : "") : lw[1];
    } else {
        return std::nullopt;
    }
    if (st.table.empty()) return std::nullopt;
    st.text = std::move(text);
    return st;
}

// A table name fit to be written into a probe statement: letters, digits, "_", "." and any non-ASCII
// character (the system has Chinese table names). The names come from our own files; this only keeps a
// typing slip in a file from turning into a different statement.
bool plainIdentifier(std::string_view name) {
    if (name.empty()) return false;
    for (unsigned char c : name) {
        if (!(std::isalnum(c) || c == '_' || c == '.' || c >= 0x80)) return false;
    }
    return true;
}

// Leaves the failing statement and what the server said of it in `tx`, after the rollback that undid
// the run, so the caller's message names the statement.
void reportFailure(Transaction& tx, std::string_view statement, long dbCode, const std::string& errText,
                   std::string_view owner) {
    tx.SQLCode = -1;
    tx.SQLDBCode = dbCode;
    tx.SQLErrText = errText;
    if (!tx.SQLErrText.empty()) tx.SQLErrText += "\n";
    tx.SQLErrText += "in schema file \"" + std::string(owner) + "\", statement: " + std::string(statement);
    tx.SQLNRows = 0;
}

}  // namespace

long installSchema(Transaction& tx, const std::vector<SchemaFile>& files) {
    // Read every file first: a statement the installer cannot place stops the run before anything is sent.
    struct FileStatements {
        std::string_view owner;
        std::vector<Statement> statements;
    };
    std::vector<FileStatements> parsed;
    for (const SchemaFile& f : files) {
        FileStatements fs{f.owner, {}};
        for (std::string& text : splitStatements(f.text)) {
            std::optional<Statement> st = classify(text);
            if (!st || !plainIdentifier(st->table)) {
                reportFailure(tx, text, 0, "statement of a kind the schema installer does not run", f.owner);
                return -1;
            }
            fs.statements.push_back(std::move(*st));
        }
        parsed.push_back(std::move(fs));
    }

    // Which tables exist: a probe that reads no row succeeds on a table and fails on a missing one. A failed
    // probe counts as a failure of the unit of work, so the probes end with a rollback (they wrote nothing)
    // before anything is created.
    std::unordered_set<std::string> missing;
    bool probeFailed = false;
    for (const FileStatements& fs : parsed) {
        for (const Statement& st : fs.statements) {
            if (st.kind != Kind::CreateTable || missing.count(st.table) != 0) continue;
            long rc = tx.query(
                "select 1 from " + st.table + " where 1 = 0", {}, [](const std::vector<ColumnInfo>&) {},
                [](const std::vector<Value>&) { return false; });
            if (rc < 0) {
                missing.insert(st.table);
                probeFailed = true;
            }
        }
    }
    if (probeFailed || tx.unitOfWorkFailed()) tx.rollback();

    // Create what is missing, in file order, with the indexes and set-up rows of the new tables only.
    std::unordered_set<std::string> created;
    for (const FileStatements& fs : parsed) {
        for (const Statement& st : fs.statements) {
            bool run = st.kind == Kind::CreateTable
                           ? missing.count(st.table) != 0 && created.count(st.table) == 0
                           : created.count(st.table) != 0;
            if (!run) continue;
            long rc = tx.execute(st.text);
            if (rc < 0) {
                long dbCode = tx.SQLDBCode;
                std::string errText = tx.SQLErrText;
                tx.rollback();
                reportFailure(tx, st.text, dbCode, errText, fs.owner);
                return -1;
            }
            if (st.kind == Kind::CreateTable) created.insert(st.table);
        }
    }
    return tx.commit();
}

long installSchema(Transaction& tx) {
    return installSchema(tx, schemaFiles());
}

}  // namespace vt
