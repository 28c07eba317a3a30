// The installed schema against the one list of tables, columns and types (catalogue.txt), read back from the
// database's own catalogue on the back-end under test, and the proof that a second install changes nothing.
//
// catalogue.txt holds one line per column, "table<TAB>column<TAB>type", the type as the schema files declare
// it (char(n), varchar(n), text, int, smallint, decimal(p,s), datetime, date, real, image), and one line
// "view<TAB>*<TAB>view" per view, grouped under "# subsystem N" lines. Every installed table is listed and
// every listed table is installed, with its columns in their order. PostgreSQL keeps text columns as citext
// without a width, so there the width of a text column is not seen; SQLite keeps the declared type.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "schema/schema.h"
#include "sql/backend.h"
#include "testkit.h"
#include "text/text.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Runs `sql` as the back-end's own SQL (no dialect rewriting) and answers its rows as text.
Rows rawRows(vt::Transaction& tx, const std::string& sql) {
    vt::DbError err;
    auto st = tx.backend()->prepare(sql, err);
    EXPECT_TRUE(st) << err.text << "\n" << sql;
    if (!st) return {};
    Rows rows;
    if (!st->run({}, 0, vt::RunMode{}, err)) {
        ADD_FAILURE() << err.text << "\n" << sql;
        return {};
    }
    while (st->next(err)) {
        std::vector<std::string> row;
        for (int c = 0; c < st->columnCount(); ++c) {
            vt::Cell cell = st->cell(c);
            switch (cell.kind) {
                case vt::Cell::Kind::Integer:
                    row.push_back(std::to_string(cell.i));
                    break;
                case vt::Cell::Kind::Text:
                case vt::Cell::Kind::Blob:
                    row.emplace_back(cell.s);
                    break;
                default:
                    row.emplace_back();
            }
        }
        rows.push_back(std::move(row));
    }
    EXPECT_EQ(err.dbCode, 0) << err.text << "\n" << sql;
    st->reset();
    return rows;
}

std::string quoteLiteral(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

// A table or view as the database holds it: kind and columns "name type" in order, names in lower case.
struct Relation {
    bool view = false;
    std::vector<std::string> columns;
    bool operator==(const Relation&) const = default;
};
using Catalogue = std::map<std::string, Relation>;

// The relations of the database under test, each column typed in the back-end's own words.
Catalogue installedCatalogue(vt::Transaction& tx, bool postgres) {
    Catalogue out;
    if (postgres) {
        for (auto& r : rawRows(tx,
                               "SELECT table_name, table_type FROM information_schema.tables "
                               "WHERE table_schema = current_schema()")) {
            Relation& rel = out[vt::Lower(r[0])];
            rel.view = r[1] == "VIEW";
            if (rel.view) continue;
            for (auto& c : rawRows(tx,
                                   "SELECT column_name, udt_name, numeric_precision, numeric_scale "
                                   "FROM information_schema.columns WHERE table_schema = current_schema() "
                                   "AND table_name = " +
                                       quoteLiteral(r[0]) + " ORDER BY ordinal_position")) {
                std::string type = c[1] == "numeric" ? "numeric(" + c[2] + "," + c[3] + ")" : c[1];
                rel.columns.push_back(vt::Lower(c[0]) + " " + type);
            }
        }
    } else {
        for (auto& r : rawRows(tx,
                               "SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view') "
                               "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")) {
            // The texts a part of a plate or a name is looked up in, with their full-text index and its
            // own tables, serve as an index does: no part of the list.
            if (r[0].rfind("vt_plates", 0) == 0 || r[0].rfind("vt_owners", 0) == 0) continue;
            Relation& rel = out[vt::Lower(r[0])];
            rel.view = r[1] == "view";
            if (rel.view) continue;
            for (auto& c :
                 rawRows(tx, "SELECT name, type FROM pragma_table_info(" + quoteLiteral(r[0]) + ")"))
                rel.columns.push_back(vt::Lower(c[0]) + " " + c[1]);
        }
    }
    return out;
}

// What a declared type of the list becomes on the back-end under test; "" for a type the list may not use.
std::string backendType(const std::string& declared, bool postgres) {
    std::string t = vt::Lower(declared);
    std::string base = t.substr(0, t.find('('));
    std::string args = t.size() > base.size() ? t.substr(base.size()) : "";
    struct Map {
        const char* base;
        bool args;
        const char* sqlite;
        const char* pg;
    };
    static const Map kMaps[] = {
        {"char", true, "CHAR", "citext"},
        {"varchar", true, "VARCHAR", "citext"},
        {"text", false, "TEXT", "citext"},
        {"int", false, "INTEGER", "int4"},
        {"smallint", false, "SMALLINT", "int2"},
        {"decimal", true, "DECIMAL", "numeric"},
        {"datetime", false, "DATETIME", "timestamp"},
        {"date", false, "DATE", "date"},
        {"real", false, "REAL", "float8"},
        {"image", false, "BLOB", "bytea"},
    };
    for (const Map& m : kMaps) {
        if (base != m.base || m.args == args.empty()) continue;
        if (postgres) return std::string(m.pg) + (base == "decimal" ? args : "");
        std::string up = args;
        for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return m.sqlite + up;
    }
    return "";
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

// The list, typed for the back-end under test. A malformed line is a failure that names it.
Catalogue listedCatalogue(bool postgres) {
    Catalogue out;
    std::ifstream in(VANTOREL_CATALOGUE);
    EXPECT_TRUE(in) << "cannot read " << VANTOREL_CATALOGUE;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string part; std::getline(ss, part, '\t');) f.push_back(trimmed(part));
        if (f.size() != 3 || f[0].empty() || f[1].empty()) {
            ADD_FAILURE() << "catalogue.txt:" << number << ": not \"table<TAB>column<TAB>type\": " << line;
            continue;
        }
        Relation& rel = out[vt::Lower(f[0])];
        if (f[1] == "*" && f[2] == "view") {
            rel.view = true;
            continue;
        }
        std::string type = backendType(f[2], postgres);
        if (type.empty()) {
            ADD_FAILURE() << "catalogue.txt:" << number << ": type the list does not use: " << f[2];
            continue;
        }
        rel.columns.push_back(vt::Lower(f[1]) + " " + type);
    }
    return out;
}

class CatalogueTest : public vt::test::DatabaseTest {};

TEST_F(CatalogueTest, InstalledTablesMatchTheList) {
    ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
    Catalogue listed = listedCatalogue(onPostgres());
    Catalogue installed = installedCatalogue(db(), onPostgres());
    for (const auto& [name, rel] : listed) {
        auto it = installed.find(name);
        if (it == installed.end()) {
            ADD_FAILURE() << name << ": listed, not installed";
            continue;
        }
        EXPECT_EQ(it->second.view, rel.view) << name << ": table or view";
        EXPECT_EQ(it->second.columns, rel.columns) << name << ": columns";
    }
    for (const auto& [name, rel] : installed)
        EXPECT_TRUE(listed.count(name)) << name << ": installed, not listed";
}

// Everything a second install could touch: relations, indexes, triggers and the rows of every table.
std::map<std::string, std::string> snapshot(vt::Transaction& tx, bool postgres) {
    std::map<std::string, std::string> out;
    for (const auto& [name, rel] : installedCatalogue(tx, postgres)) {
        std::string text = rel.view ? "view" : "table";
        for (const std::string& c : rel.columns) text += "|" + c;
        if (!rel.view) text += "|rows " + rawRows(tx, "SELECT count(*) FROM " + name)[0][0];
        out["relation " + name] = text;
    }
    std::string objects =
        postgres ? "SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = current_schema()"
                 : "SELECT name, coalesce(sql, '') FROM sqlite_master WHERE type IN ('index', "
                   "'trigger')";
    for (auto& r : rawRows(tx, objects)) out["object " + vt::Lower(r[0])] = r[1];
    return out;
}

TEST_F(CatalogueTest, SecondInstallChangesNothing) {
    ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
    auto first = snapshot(db(), onPostgres());
    ASSERT_EQ(vt::installSchema(db()), 0) << db().SQLErrText;
    EXPECT_EQ(snapshot(db(), onPostgres()), first);
}

}  // namespace
