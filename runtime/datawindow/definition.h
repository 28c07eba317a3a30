// The data-window definition: the parsed form of a data object's syntax text ("release 6; datawindow(...)
// header(...) table(column=(...) ...) text(...) column(...) ..."), the emitter that writes it back, the
// property paths of Describe and the commands of Modify, and the registry that finds data objects by name.
//
// A definition is one ordered list of clauses. Every clause is a kind ("datawindow", "header", "table",
// "group", "text", "column", "compute", "line", ...) with its items in the order they were written; an item
// is "name=value", "name=(list)" or a bare value. Names keep their original spelling for output but are
// matched without case. The datawindow clause is always the first clause and always starts with
// processing=N, so that the emitted syntax carries "processing=" exactly once, before anything else that
// could contain the word. The structured views (columns, arguments, update properties, groups, objects)
// are read from the clauses on demand: there is one source of truth, and Modify changes only that.
//
// Nothing here throws across the interface: parse() answers nullopt with an error text, Describe answers
// "!" (no such object or property) or "?" (no value), Modify answers its error text and changes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "value/value.h"

namespace vt::dw {

// One item of a clause or of a parenthesised list.
struct Item {
    std::string name;        // original spelling; empty for a bare value
    std::string value;       // unescaped text of a scalar value
    std::vector<Item> list;  // elements of a parenthesised value
    bool isList = false;
    bool quoted = false;  // how the value was written; the emitter keeps the form where it can

    // Equal in meaning: names compared without case, the quoting form ignored.
    friend bool operator==(const Item& a, const Item& b);
};

// One clause "kind(items)" of the syntax.
struct Clause {
    std::string kind;
    std::vector<Item> items;

    // The first item of that name (without case), or null.
    const Item* find(std::string_view name) const;
    Item* find(std::string_view name);
    // The scalar value of the item, or `fallback` when there is none.
    std::string_view get(std::string_view name, std::string_view fallback = {}) const;
    // Replaces the item's value (keeping its spelling and place) or appends a new item.
    void set(std::string_view name, std::string value, bool quoted = false);
    bool remove(std::string_view name);
    // The object name ("name=" item), empty when unnamed.
    std::string_view objectName() const { return get("name"); }

    friend bool operator==(const Clause& a, const Clause& b);
};

// Column types of the table clause.
enum class ColumnKind { Unknown, Char, Number, Long, ULong, Real, Decimal, Date, DateTime, Time, Timestamp };

struct ColumnType {
    ColumnKind kind = ColumnKind::Unknown;
    int size = 0;  // length of char(n), places of decimal(n); 0 otherwise
    // The script type that holds values of this column (number: Double, timestamp: DateTime).
    Type valueType() const;
};

// Reads "char(20)", "decimal(2)", "number", "datetime", ... (without case); Unknown for anything else.
ColumnType parseColumnType(std::string_view text);

// A table column as the model needs it, read from one "column=(...)" item.
struct ColumnSpec {
    int id = 0;  // 1-based position in the table clause
    std::string name;
    std::string dbname;
    std::string typeText;  // as written: "char(20)"
    ColumnType type;
    bool key = false;
    bool update = false;
    bool updateWhereClause = false;
    bool identity = false;
    std::optional<std::string> initial;
    std::string values;  // code table "display<TAB>data/..." or empty
    std::string validation;
    std::string validationMessage;
};

struct Argument {
    std::string name;
    std::string type;  // the type word as declared: "string", "number", "datetime", ...
};

struct GroupSpec {
    int level = 0;
    std::vector<std::string> by;  // column names or expressions
};

// Where-clause mode of generated updates: key only, key + updatable columns, key + modified columns.
enum class UpdateWhere { Key = 0, KeyAndUpdatable = 1, KeyAndModified = 2 };

// Answers Describe("Evaluate('expr', row)"); set by the model that holds the rows.
using EvaluateHook = std::function<std::string(std::string_view expression, long long row)>;

class Definition {
  public:
    // An empty definition: release 6, datawindow(processing=0), no table, no objects.
    Definition();

    // Parses syntax text. On failure answers nullopt and, when asked, an error text with the position.
    static std::optional<Definition> parse(std::string_view text, std::string* error = nullptr);

    // DataWindow.Syntax: the whole definition in the syntax that parse() reads back to an equal tree.
    std::string syntax() const;

    // Describe: paths separated by blanks, answers joined by LF. Never re-emits the syntax except for
    // "DataWindow.Syntax" itself.
    std::string describe(std::string_view paths) const;
    // The answer for one path ("DataWindow.Column.Count", "#3.coltype", "t_1.text", "Evaluate('..', 1)").
    std::string describeOne(std::string_view path) const;

    // Modify: assignments "path=value", "create kind(...)" and "destroy [column] name", several in one
    // text. Answers "" on success; otherwise an error text, and the definition is left unchanged.
    std::string modify(std::string_view commands);

    // SetPosition: moves the object `name` into `band` (empty: it stays in its band) and in front of
    // (true) or behind (false) the other objects. 1, or -1 for a name that is no object.
    int setPosition(std::string_view name, std::string_view band, bool toFront);

    // The model's answer to Evaluate(...). Copies and moves of a definition do not carry the hook: the
    // holder sets it again on its own definition.
    void setEvaluateHook(EvaluateHook hook) { hook_.fn = std::move(hook); }

    // Counts successful changes (Modify and the setters below), so holders can refresh their caches.
    uint64_t revision() const { return revision_; }

    // ---- structured views ----
    const std::vector<Clause>& clauses() const { return clauses_; }
    const Clause& datawindowClause() const { return clauses_.front(); }
    const Clause* tableClause() const;
    std::string_view release() const { return release_; }
    int processing() const;
    // Whether the data window retrieves as needed ("retrieve.asneeded=yes" in the datawindow clause).
    bool retrieveAsNeeded() const;

    int columnCount() const;
    std::vector<ColumnSpec> columns() const;
    // 1-based number of the table column of that name (without case); 0 when there is none.
    int columnNumber(std::string_view name) const;

    std::string_view retrieve() const;   // the SELECT text, empty for external objects
    std::string_view procedure() const;  // a stored-procedure source, empty when none
    std::vector<Argument> arguments() const;
    std::string_view updateTable() const;
    UpdateWhere updateWhere() const;
    bool updateKeyInPlace() const;
    std::vector<GroupSpec> groups() const;

    // Visual objects (text, column, compute, line, ...) in definition order.
    std::vector<const Clause*> objects() const;
    const Clause* findObject(std::string_view name) const;

    // Sort and filter criteria as the table clause keeps them ("" when none).
    std::string_view sortCriteria() const;
    std::string_view filterCriteria() const;
    void setSortCriteria(std::string text);
    void setFilterCriteria(std::string text);
    void setRetrieve(std::string select);

    friend bool operator==(const Definition& a, const Definition& b) {
        return a.release_ == b.release_ && a.clauses_ == b.clauses_;
    }

  private:
    friend struct DefinitionAccess;

    // Copying or moving a definition leaves the hook behind: it belongs to the model that set it.
    struct HookSlot {
        EvaluateHook fn;
        HookSlot() = default;
        HookSlot(const HookSlot&) {}
        HookSlot& operator=(const HookSlot&) { return *this; }
        HookSlot(HookSlot&&) noexcept {}
        HookSlot& operator=(HookSlot&&) noexcept { return *this; }
    };

    std::string release_ = "6";
    std::vector<Clause> clauses_;
    HookSlot hook_;
    uint64_t revision_ = 0;
};

// Splits a Describe text into its paths: blanks separate paths, and an Evaluate('...', row) is one path
// even when its expression holds blanks or quotes.
std::vector<std::string_view> splitDescribePaths(std::string_view paths);

// One term of sort criteria: its expression and its direction.
struct SortTerm {
    std::string_view expression;
    bool descending = false;
};
// The terms of sort criteria ("col A, if(a, b, c) desc, col2"): split at the commas outside brackets and
// quotes, each read as an expression followed by an optional direction word (a, asc, d, desc in any case;
// ascending when there is none). Empty terms are left out.
std::vector<SortTerm> parseSortTerms(std::string_view criteria);

// The sort criteria as Describe answers them: "col A, col2 D" (one blank, upper-case direction, A when
// none was given, "asc"/"desc" accepted).
std::string normalizeSort(std::string_view criteria);

// ---- code tables ----

// One entry of a code table "display<TAB>data/display<TAB>data/...": views into the table's text.
struct CodeEntry {
    std::string_view display;
    std::string_view data;
};
// The entries of a code table in order; a piece without a tab is skipped.
std::vector<CodeEntry> codeTableEntries(std::string_view table);
// The display text of the first entry whose data is `v` (numbers compared as numbers, others as text);
// none for a null value or when no entry holds it.
std::optional<std::string> codeTableDisplay(std::string_view table, const Value& v);

// A value written for Modify or an expression: between `quote`s, each `~` and `quote` inside escaped
// with a tilde.
std::string tildeQuote(std::string_view value, char quote = '\'');

// ---- the data-object registry ----

// Registers the syntax text of a data object of a library (a deliverable). It is parsed on first use.
// A later registration of the same library and name replaces the earlier one.
void registerDataObject(std::string_view library, std::string_view name, std::string_view syntax);
// One data object's text as a deliverable embeds it: its name and its syntax.
struct DataObjectText {
    std::string_view name;
    std::string_view syntax;
};
// Registers every data object of a library (a deliverable's embedded dataobjects/ folder).
void registerDataObjects(std::string_view library, const std::vector<DataObjectText>& objects);
// The order in which libraries are searched; libraries not listed follow in registration order.
void setLibraryOrder(std::vector<std::string> libraries);
// The definition of the first library in the order that holds the name (without case); null when no
// library holds it or its syntax does not parse (the error goes to `error` when asked).
std::shared_ptr<const Definition> findDataObject(std::string_view name, std::string* error = nullptr);
// Every registered data-object name (lower case), in no particular order.
std::vector<std::string> dataObjectNames();
// The libraries that hold a data object of the name, in search order: the first is the one found.
std::vector<std::string> dataObjectLibraries(std::string_view name);

}  // namespace vt::dw
