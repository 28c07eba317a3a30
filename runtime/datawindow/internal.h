// Private helpers of the data-window definition shared by the parser, the emitter and Describe/Modify:
// the character cursor and token readers of the syntax, name matching without case, and the lookups of
// clauses, objects and table columns in a clause list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "datawindow/definition.h"
#include "text/text.h"

namespace vt::dw::detail {

using vt::equalsNoCase;
using vt::Lower;
using vt::lowerAscii;
using vt::startsWithNoCase;
std::string_view trim(std::string_view s);
inline bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A position in a text being read, with the first error met.
struct Cursor {
    std::string_view s;
    size_t i = 0;
    std::string error;
    int depth = 0;  // lists open at the cursor

    bool atEnd() const { return i >= s.size(); }
    char peek() const { return i < s.size() ? s[i] : '\0'; }
    void skipBlanks() {
        while (i < s.size() && isBlank(s[i])) ++i;
    }
    bool fail(std::string what);
};

// Reads a name token (object kind, property path, command word): up to a blank, '=', '(', ')', ',' or
// a quote. Empty when none starts here.
std::string readName(Cursor& c);
// Reads one value (quoted, parenthesised list or bare) into `item`. False on error (set in the cursor).
bool readValue(Cursor& c, Item& item, bool inList);
// Reads items up to and including the closing ')' of the current level.
bool readItems(Cursor& c, std::vector<Item>& items, bool inList);

// Writes a scalar value, quoted with ~ escapes when it must be (or was written so).
void emitValue(std::string& out, const Item& item);

// ---- lookups in a clause list ----
bool isVisualKind(std::string_view kind);
bool isBandName(std::string_view name);  // header, detail, summary, footer
Clause* findClause(std::vector<Clause>& clauses, std::string_view kind);
const Clause* findClause(const std::vector<Clause>& clauses, std::string_view kind);
Clause* findObject(std::vector<Clause>& clauses, std::string_view name);
Clause* findGroup(std::vector<Clause>& clauses, int level);
const Clause* findGroup(const std::vector<Clause>& clauses, int level);
// The "column=(...)" items of the table clause, in order.
std::vector<Item*> tableColumns(Clause* table);
std::vector<const Item*> tableColumns(const Clause* table);
std::string_view listGet(const Item& list, std::string_view name, std::string_view fallback = {});
void listSet(Item& list, std::string_view name, std::string value, bool quoted);
// The settings clause of that kind (table, header, ...), inserted at its usual place when missing.
Clause& ensureClause(std::vector<Clause>& clauses, std::string_view kind);
// Brings a clause list into the shape the rest relies on (datawindow first, processing first in it).
void normalize(std::vector<Clause>& clauses);
bool parseInt(std::string_view s, long long& out);

}  // namespace vt::dw::detail
