// The data-window syntax: tokenizer, parser and emitter, the item and clause helpers, and the structured
// views that the model reads from the clause list (columns, arguments, update properties, groups).
//
// The reader is tolerant in the ways the system's own texts need: blanks around '=', a value glued to the
// next name (text="a"border="0"), single, double or no quotes, ~" ~' ~~ ~t ~r ~n escapes (and real tabs),
// unquoted values with balanced parentheses (type=char(10)), nested lists (column=(...), by=(...),
// arguments=((...))). The emitter writes what the reader reads back to an equal tree.
#include <algorithm>
#include <charconv>
#include <utility>

#include "datawindow/internal.h"

namespace vt::dw {
namespace detail {

// The result is a view into the caller's text, so it lives no longer than that text. Blank-only
// input gives an empty view.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// True only when the whole trimmed text is one integer: " +12 " gives 12, while "12px", an empty
// text or a number too large for long long returns false. Text without digits leaves `out` as it
// was, so callers set a default there before the call.
bool parseInt(std::string_view s, long long& out) {
    s = trim(s);
    // std::from_chars accepts a minus sign but no plus sign, so the plus is dropped first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// The first error wins; later calls leave it in place. The position is 1-based and tells where the
// cursor stands now, not where the token began: an unterminated string is reported at the end of
// the text. The constant false lets readers fail and return in one statement.
bool Cursor::fail(std::string what) {
    if (error.empty()) error = std::move(what) + " at position " + std::to_string(i + 1);
    return false;
}

// Blanks are not skipped here, and the character that ends the name stays unread for the caller to
// test. Dots are ordinary characters, so retrieve.asneeded is one name.
std::string readName(Cursor& c) {
    size_t start = c.i;
    while (!c.atEnd()) {
        char ch = c.s[c.i];
        if (isBlank(ch) || ch == '=' || ch == '(' || ch == ')' || ch == ',' || ch == '"' || ch == '\'') break;
        ++c.i;
    }
    return std::string(c.s.substr(start, c.i - start));
}

namespace {

void appendEscape(std::string& out, char e) {
    switch (e) {
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        default:
            out += e;
            break;  // ~" ~' ~~ and any other character stand for themselves
    }
}

// Reads a string in the quote found at the cursor; the quote may be escaped inside with ~.
bool readQuoted(Cursor& c, std::string& out) {
    // The cursor must stand on the opening quote. Only the same quote ends the string, so the
    // other kind can appear inside without an escape.
    char q = c.s[c.i++];
    while (!c.atEnd()) {
        char ch = c.s[c.i++];
        // The escape is tested before the closing quote, otherwise ~" would end the string. A ~
        // that is the last character of the text has nothing to escape and is kept as it is; the
        // string then fails as unterminated.
        if (ch == '~' && !c.atEnd()) {
            appendEscape(out, c.s[c.i++]);
        } else if (ch == q) {
            return true;
        } else {
            out += ch;
        }
    }
    return c.fail("unterminated string");
}

// Reads an unquoted value: up to a blank, or a ')' (or ',' inside a list) that closes the level.
// Parentheses inside stay balanced, so char(10) and getrow() are one value.
void readBare(Cursor& c, std::string& out, bool inList) {
    // For "char(10) name=a" the '(' raises the depth to 1, the ')' brings it back to 0, and the
    // blank then ends the value as char(10). Blanks and commas met at depth 1 or more belong to
    // the value.
    int depth = 0;
    while (!c.atEnd()) {
        char ch = c.s[c.i];
        if (isBlank(ch) && depth == 0) break;
        if (ch == '(') {
            ++depth;
        } else if (ch == ')') {
            // This ')' belongs to the enclosing level. It stays unread, because readItems must see
            // it to end its loop.
            if (depth == 0) break;
            --depth;
        } else if (ch == ',' && depth == 0 && inList) {
            break;
        } else if (ch == '~' && c.i + 1 < c.s.size()) {
            // Both characters are consumed before the escape is appended, and the `continue` skips
            // the depth count, so an escaped parenthesis neither opens nor closes a level.
            c.i += 2;
            appendEscape(out, c.s[c.i - 1]);
            continue;
        }
        out += ch;
        ++c.i;
    }
}

}  // namespace

// The first character decides the form, so blanks must already be skipped. Text is appended to
// item.value, which means the item has to be fresh. An empty string in quotes and an empty list
// are valid values; only an empty bare value is an error.
bool readValue(Cursor& c, Item& item, bool inList) {
    char ch = c.peek();
    if (ch == '"' || ch == '\'') {
        item.quoted = true;
        return readQuoted(c, item.value);
    }
    if (ch == '(') {
        // The system's own texts nest a few levels (arguments=((...))); the bound keeps reading, copying
        // and freeing the tree within the stack.
        constexpr int kMaxListDepth = 64;
        // The parenthesis of the clause itself is not counted, as Definition::parse consumes it
        // without touching the depth. Inside a clause 64 lists may nest, and the 65th fails.
        if (c.depth >= kMaxListDepth) return c.fail("lists nested too deeply");
        ++c.i;
        item.isList = true;
        ++c.depth;
        // Elements are read with inList set, so a comma ends a bare value here. The depth is taken
        // back whether or not the read succeeded.
        bool ok = readItems(c, item.list, true);
        --c.depth;
        return ok;
    }
    readBare(c, item.value, inList);
    // Reached for input such as "a=)", where the closing parenthesis comes straight after the
    // equals sign.
    if (item.value.empty()) return c.fail("missing value");
    return true;
}

// The caller has already consumed the opening '('. Together with readValue this forms the
// recursion that builds the item tree: each nested list comes back here. "()" gives no items. On
// failure the items read so far stay in the vector, so the caller must look at the result.
bool readItems(Cursor& c, std::vector<Item>& items, bool inList) {
    for (;;) {
        c.skipBlanks();
        if (c.atEnd()) return c.fail("missing ')'");
        char ch = c.peek();
        if (ch == ')') {
            ++c.i;
            return true;
        }
        // Commas are skipped one by one and carry no meaning of their own: "a,,b" gives two
        // elements, not three.
        if (ch == ',') {
            ++c.i;
            continue;
        }
        Item item;
        if (ch == '"' || ch == '\'' || ch == '(') {
            if (!readValue(c, item, inList)) return false;
        } else {
            std::string name = readName(c);
            // Blanks, parentheses, commas and quotes are handled above, so the name can be empty
            // only when an '=' stands without a name before it.
            if (name.empty()) return c.fail(std::string("unexpected '") + ch + "'");
            c.skipBlanks();
            // The '=' decides what the word was. In type=long it is the name of an item; in ("a",
            // string) no '=' follows, so string becomes the value of an unnamed item.
            if (c.peek() == '=') {
                ++c.i;
                c.skipBlanks();
                if (c.atEnd()) return c.fail("missing value");
                item.name = std::move(name);
                if (!readValue(c, item, inList)) return false;
            } else {
                item.value = std::move(name);
            }
        }
        items.push_back(std::move(item));
    }
}

namespace {

// Mirrors readBare: whatever it would cut short or change needs quotes. An empty text would read
// as a missing value and a leading '(' as a list. char(10) stays bare, while "a)" and "f(x" are
// quoted because their parentheses do not balance. A comma forces quotes at every level, though it
// ends a bare value only inside lists.
bool needsQuotes(std::string_view v) {
    if (v.empty() || v.front() == '(') return true;
    int depth = 0;
    for (char ch : v) {
        switch (ch) {
            case ' ':
            case '\t':
            case '\r':
            case '\n':
            case '"':
            case '\'':
            case '~':
            case '=':
            case ',':
                return true;
            case '(':
                ++depth;
                break;
            case ')':
                if (--depth < 0) return true;
                break;
            default:
                break;
        }
    }
    return depth != 0;
}

// Declared ahead because emitItem and emitList call each other for nested lists.
void emitList(std::string& out, const std::vector<Item>& items);

void emitItem(std::string& out, const Item& item) {
    if (!item.name.empty()) {
        out += item.name;
        out += '=';
    }
    if (item.isList) {
        out += '(';
        emitList(out, item.list);
        out += ')';
    } else {
        emitValue(out, item);
    }
}

// Named items are written one blank after each ("type=char(10) name=a "); bare elements are joined by
// ", " as in by=("a", "b") and arguments=(("a", string), ("b", number)).
void emitList(std::string& out, const std::vector<Item>& items) {
    // A single named item switches the whole list to the blank-separated layout. readItems skips
    // commas and blanks alike, so it reads both layouts.
    bool named = std::any_of(items.begin(), items.end(), [](const Item& i) { return !i.name.empty(); });
    for (size_t k = 0; k < items.size(); ++k) {
        if (!named && k > 0) out += ", ";
        emitItem(out, items[k]);
        if (named) out += ' ';
    }
}

}  // namespace

// A value that was read with quotes keeps them even when it could stand bare. Single quotes come
// out as double ones, since the delimiter written here is always the double quote.
void emitValue(std::string& out, const Item& item) {
    if (!item.quoted && !needsQuotes(item.value)) {
        out += item.value;
        return;
    }
    out += '"';
    for (char ch : item.value) {
        switch (ch) {
            // The tilde is doubled so that a value holding the two characters ~t is written ~~t
            // and does not come back as a tab.
            case '~':
                out += "~~";
                break;
            case '"':
                out += "~\"";
                break;
            case '\t':
                out += "~t";
                break;
            case '\r':
                out += "~r";
                break;
            case '\n':
                out += "~n";
                break;
            default:
                out += ch;
                break;
        }
    }
    out += '"';
}

// This list also limits what findObject and Definition::objects return: bands, groups and the
// table are clauses too, but do not count as objects.
bool isVisualKind(std::string_view kind) {
    static constexpr std::string_view kinds[] = {
        "text",   "column", "compute",  "line",   "rectangle", "ellipse", "oval",      "roundrectangle",
        "bitmap", "button", "groupbox", "report", "graph",     "ole",     "tableblob", "picture"};
    for (std::string_view k : kinds)
        if (equalsNoCase(k, kind)) return true;
    return false;
}

bool isBandName(std::string_view name) {
    return equalsNoCase(name, "header") || equalsNoCase(name, "detail") || equalsNoCase(name, "summary") ||
           equalsNoCase(name, "footer");
}

// The first clause of that kind wins, and null means none. The pointer leads into the vector, so
// inserting or erasing clauses makes it invalid.
const Clause* findClause(const std::vector<Clause>& clauses, std::string_view kind) {
    for (const Clause& c : clauses)
        if (equalsNoCase(c.kind, kind)) return &c;
    return nullptr;
}

Clause* findClause(std::vector<Clause>& clauses, std::string_view kind) {
    // Casting const away is sound because the vector came in as non-const.
    return const_cast<Clause*>(findClause(std::as_const(clauses), kind));
}

Clause* findObject(std::vector<Clause>& clauses, std::string_view name) {
    // An empty name finds nothing, rather than the first object without a name.
    if (name.empty()) return nullptr;
    for (Clause& c : clauses)
        if (isVisualKind(c.kind) && equalsNoCase(c.objectName(), name)) return &c;
    return nullptr;
}

// A group is known by its level item or, without one, by its ordinal among the group clauses. With
// three groups of which only the second has a level, 5, the numbers are 1, 5 and 3: asking for 2
// gives null. Definition::groups numbers them the same way.
const Clause* findGroup(const std::vector<Clause>& clauses, int level) {
    int ordinal = 0;
    for (const Clause& c : clauses) {
        if (!equalsNoCase(c.kind, "group")) continue;
        ++ordinal;
        long long l = ordinal;
        if (const Item* it = c.find("level")) parseInt(it->value, l);
        if (l == level) return &c;
    }
    return nullptr;
}

Clause* findGroup(std::vector<Clause>& clauses, int level) {
    return const_cast<Clause*>(findGroup(std::as_const(clauses), level));
}

// The place in the result is the column number minus one, which columns() and columnNumber() count
// on. A null table gives an empty result, so callers need no check. The pointers lead into
// table->items and end with the next insertion or removal there.
std::vector<const Item*> tableColumns(const Clause* table) {
    std::vector<const Item*> out;
    if (!table) return out;
    for (const Item& it : table->items)
        if (it.isList && equalsNoCase(it.name, "column")) out.push_back(&it);
    return out;
}

std::vector<Item*> tableColumns(Clause* table) {
    std::vector<Item*> out;
    if (!table) return out;
    for (Item& it : table->items)
        if (it.isList && equalsNoCase(it.name, "column")) out.push_back(&it);
    return out;
}

// An item that holds a list is passed over as if absent. The view points into the list item or
// into the caller's fallback, so neither may go away while it is in use.
std::string_view listGet(const Item& list, std::string_view name, std::string_view fallback) {
    for (const Item& it : list.list)
        if (!it.isList && equalsNoCase(it.name, name)) return it.value;
    return fallback;
}

// An existing item is overwritten where it stands and keeps its position and the spelling of its
// name; a nested list it held is dropped. A new item goes to the end.
void listSet(Item& list, std::string_view name, std::string value, bool quoted) {
    for (Item& it : list.list) {
        if (equalsNoCase(it.name, name)) {
            it.value = std::move(value);
            it.list.clear();
            it.isList = false;
            it.quoted = quoted;
            return;
        }
    }
    list.list.push_back(Item{std::string(name), std::move(value), {}, false, quoted});
}

// Both the constructor and parse end with this call, and a second run changes nothing.
// ensureClause depends on the result, since it inserts from index 1 and needs a first clause to be
// there.
void normalize(std::vector<Clause>& clauses) {
    auto dw = std::find_if(clauses.begin(), clauses.end(),
                           [](const Clause& c) { return equalsNoCase(c.kind, "datawindow"); });
    if (dw == clauses.end()) {
        clauses.insert(clauses.begin(), Clause{"datawindow", {}});
    } else if (dw != clauses.begin()) {
        // The rotation moves one clause to the front and keeps the order of the rest: [a, b,
        // datawindow, c] becomes [datawindow, a, b, c].
        std::rotate(clauses.begin(), dw, dw + 1);
    }
    std::vector<Item>& items = clauses.front().items;
    std::string processing;
    bool found = false;
    // Every scalar processing item is taken out and a single one is put back at the front. With
    // duplicates the first value counts. It is copied into a string before the erase, because trim
    // only returns a view into the item.
    for (auto it = items.begin(); it != items.end();) {
        if (!it->isList && equalsNoCase(it->name, "processing")) {
            if (!found) processing = trim(it->value);
            found = true;
            it = items.erase(it);
        } else {
            ++it;
        }
    }
    if (processing.empty()) processing = "0";
    items.insert(items.begin(), Item{"processing", processing, {}, false, false});
}

// The reference leads into the vector and is good only until clauses are next inserted or erased.
Clause& ensureClause(std::vector<Clause>& clauses, std::string_view kind) {
    if (Clause* c = findClause(clauses, kind)) return *c;
    // Settings clauses keep the painter's order: datawindow, header, summary, footer, detail, table.
    static constexpr std::string_view order[] = {"datawindow", "header", "summary",
                                                 "footer",     "detail", "table"};
    auto rank = [](std::string_view k) {
        for (size_t r = 0; r < std::size(order); ++r)
            if (equalsNoCase(order[r], k)) return int(r);
        // Kinds outside the settings order, such as text or column, get -1. They never move the
        // insertion point, and a kind of that sort passed to ensureClause goes right after the
        // first clause.
        return -1;
    };
    int mine = rank(kind);
    // The new clause goes behind the last one of lower rank. For [datawindow, header, detail,
    // text] and table with rank 5, header sets the index to 2, detail sets it to 3 and text is
    // ignored, so table lands between detail and text.
    size_t at = 1;
    for (size_t k = 1; k < clauses.size(); ++k) {
        int r = rank(clauses[k].kind);
        if (r >= 0 && r < mine) at = k + 1;
    }
    clauses.insert(clauses.begin() + at, Clause{std::string(kind), {}});
    return clauses[at];
}

}  // namespace detail

using namespace detail;

// ---------------------------------------------------------------------------------------------------------
// Item and Clause

bool operator==(const Item& a, const Item& b) {
    // The `quoted` flag is left out on purpose of equality: border="0" and border=0 are equal.
    // Names compare without case, values with it, and the order of list elements counts.
    return a.isList == b.isList && equalsNoCase(a.name, b.name) && a.value == b.value && a.list == b.list;
}

bool operator==(const Clause& a, const Clause& b) {
    return equalsNoCase(a.kind, b.kind) && a.items == b.items;
}

// Returns the first item of that name, whether it holds a value or a list; callers that need one
// form test isList.
const Item* Clause::find(std::string_view name) const {
    for (const Item& it : items)
        if (equalsNoCase(it.name, name)) return &it;
    return nullptr;
}

Item* Clause::find(std::string_view name) {
    return const_cast<Item*>(std::as_const(*this).find(name));
}

std::string_view Clause::get(std::string_view name, std::string_view fallback) const {
    const Item* it = find(name);
    // An item that holds a list yields the fallback, just like a missing one. The view ends when
    // the item is changed or moved.
    return it && !it->isList ? std::string_view(it->value) : fallback;
}

// Overwrites in place as listSet does, so the item keeps its position when the syntax is written
// out again.
void Clause::set(std::string_view name, std::string value, bool quoted) {
    if (Item* it = find(name)) {
        it->value = std::move(value);
        it->list.clear();
        it->isList = false;
        it->quoted = quoted;
        return;
    }
    items.push_back(Item{std::string(name), std::move(value), {}, false, quoted});
}

// Takes out the first match only; a duplicate further on would then be the one that find returns.
bool Clause::remove(std::string_view name) {
    auto it =
        std::find_if(items.begin(), items.end(), [&](const Item& i) { return equalsNoCase(i.name, name); });
    if (it == items.end()) return false;
    items.erase(it);
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Column types

Type ColumnType::valueType() const {
    switch (kind) {
        case ColumnKind::Char:
            return Type::String;
        case ColumnKind::Number:
            return Type::Double;
        case ColumnKind::Long:
            return Type::Long;
        case ColumnKind::ULong:
            return Type::ULong;
        case ColumnKind::Real:
            return Type::Real;
        case ColumnKind::Decimal:
            return Type::Decimal;
        case ColumnKind::Date:
            return Type::Date;
        case ColumnKind::DateTime:
            return Type::DateTime;
        case ColumnKind::Time:
            return Type::Time;
        // Timestamp columns share the value type of DateTime; the difference remains visible only
        // in `kind`.
        case ColumnKind::Timestamp:
            return Type::DateTime;
        case ColumnKind::Unknown:
            break;
    }
    return Type::Any;
}

// "decimal(2)" gives the word decimal and size 2, and "char" alone gives size 0. An unknown word,
// a missing ')' or a size that is not a number gives a default ColumnType instead of an error.
ColumnType parseColumnType(std::string_view text) {
    text = trim(text);
    std::string_view word = text;
    int size = 0;
    if (size_t open = text.find('('); open != std::string_view::npos) {
        word = trim(text.substr(0, open));
        size_t close = text.find(')', open);
        long long n = 0;
        if (close == std::string_view::npos || !parseInt(text.substr(open + 1, close - open - 1), n))
            return {};
        size = int(n);
    }
    static constexpr std::pair<std::string_view, ColumnKind> words[] = {
        {"char", ColumnKind::Char}, {"number", ColumnKind::Number},
        {"long", ColumnKind::Long}, {"ulong", ColumnKind::ULong},
        {"real", ColumnKind::Real}, {"decimal", ColumnKind::Decimal},
        {"date", ColumnKind::Date}, {"datetime", ColumnKind::DateTime},
        {"time", ColumnKind::Time}, {"timestamp", ColumnKind::Timestamp},
    };
    // Whole words are compared, so date does not match datetime.
    for (auto [w, k] : words)
        if (equalsNoCase(w, word)) return ColumnType{k, size};
    return {};
}

// ---------------------------------------------------------------------------------------------------------
// Definition: parse and emit

Definition::Definition() {
    // A new definition therefore already holds a datawindow clause with processing=0.
    normalize(clauses_);
}

// Reads an optional release prefix up to ';', then clauses of the form kind(items) until the text
// ends. At the first error the partly built definition is dropped, and the message is stored if
// the caller passed a place for it. Empty text is no error and gives the same clauses as a new
// definition.
std::optional<Definition> Definition::parse(std::string_view text, std::string* error) {
    Definition def;
    // The constructor has put in a datawindow clause; left there, it would stand beside the one
    // read from the text.
    def.clauses_.clear();
    Cursor c;
    c.s = text;
    c.skipBlanks();
    if (startsWithNoCase(text.substr(c.i), "release")) {
        // Steps over the seven letters of "release".
        c.i += 7;
        c.skipBlanks();
        size_t start = c.i;
        while (!c.atEnd() && c.peek() != ';') ++c.i;
        if (c.atEnd()) {
            // The recorded error also keeps the clause loop below from starting.
            c.fail("missing ';' after release");
        } else {
            def.release_ = trim(text.substr(start, c.i - start));
            ++c.i;
        }
    }
    while (c.error.empty()) {
        c.skipBlanks();
        if (c.atEnd()) break;
        std::string kind = readName(c);
        if (kind.empty()) {
            c.fail(std::string("unexpected '") + c.peek() + "'");
            break;
        }
        c.skipBlanks();
        if (c.peek() != '(') {
            c.fail("missing '(' after " + kind);
            break;
        }
        ++c.i;
        Clause clause{std::move(kind), {}};
        // With inList false a comma does not end a bare value, so at clause level a=1,2 is one
        // item with the value 1,2.
        if (!readItems(c, clause.items, false)) break;
        def.clauses_.push_back(std::move(clause));
    }
    if (!c.error.empty()) {
        if (error) *error = c.error;
        return std::nullopt;
    }
    // Done only after the loop, when the order of all clauses is known.
    normalize(def.clauses_);
    return def;
}

// Writes the normalized tree, not the text that was parsed: the datawindow clause comes first with
// processing in front, and the original blanks and line breaks are gone.
std::string Definition::syntax() const {
    std::string out;
    out.reserve(4096);
    out += "release ";
    out += release_;
    out += ";\n";
    for (const Clause& clause : clauses_) {
        out += clause.kind;
        out += '(';
        for (const Item& item : clause.items) {
            emitItem(out, item);
            // Items of a clause are separated by a blank, because readBare would take a comma at
            // this level as part of the value.
            out += ' ';
        }
        out += ")\n";
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Definition: structured views

const Clause* Definition::tableClause() const {
    return findClause(clauses_, "table");
}

bool Definition::retrieveAsNeeded() const {
    const std::string_view v = datawindowClause().get("retrieve.asneeded");
    return equalsNoCase(v, "yes") || v == "1";
}

int Definition::processing() const {
    long long n = 0;
    // A missing or unreadable value counts as 0.
    return parseInt(datawindowClause().get("processing"), n) ? int(n) : 0;
}

int Definition::columnCount() const {
    return int(tableColumns(tableClause()).size());
}

namespace {
// Anything else, an empty text included, counts as no.
bool yes(std::string_view v) {
    return equalsNoCase(trim(v), "yes") || equalsNoCase(trim(v), "true") || trim(v) == "1";
}
}  // namespace

namespace {
// The visual column object of table column `id` (by its id, else by `name`); null when none.
const Clause* visualColumn(const std::vector<Clause>& clauses, int id, std::string_view name) {
    // A matching id wins at once, even over a name match found earlier. An object with a readable
    // but different id is never taken by name; the name serves only objects without a usable id.
    const Clause* named = nullptr;
    for (const Clause& c : clauses) {
        if (!equalsNoCase(c.kind, "column")) continue;
        long long n = 0;
        if (parseInt(c.get("id"), n)) {
            if (n == id) return &c;
        } else if (!named && equalsNoCase(c.objectName(), name)) {
            named = &c;
        }
    }
    return named;
}
}  // namespace

std::vector<ColumnSpec> Definition::columns() const {
    std::vector<ColumnSpec> out;
    int id = 0;
    for (const Item* col : tableColumns(tableClause())) {
        ColumnSpec spec;
        // Column ids are 1-based positions in the table clause, the same numbers that columnNumber
        // returns.
        spec.id = ++id;
        spec.name = listGet(*col, "name");
        spec.dbname = listGet(*col, "dbname");
        spec.typeText = listGet(*col, "type");
        spec.type = parseColumnType(spec.typeText);
        spec.key = yes(listGet(*col, "key"));
        spec.update = yes(listGet(*col, "update"));
        spec.updateWhereClause = yes(listGet(*col, "updatewhereclause"));
        spec.identity = yes(listGet(*col, "identity"));
        // listGet would return the same empty text for a missing initial and an empty one.
        // Assigning only when the item exists leaves the default of spec.initial in place
        // otherwise.
        for (const Item& it : col->list)
            if (equalsNoCase(it.name, "initial")) spec.initial = it.value;
        spec.values = listGet(*col, "values");
        // A code table given on the column's visual object is the one the column shows and offers.
        if (const Clause* shown = visualColumn(clauses_, id, spec.name); shown && shown->find("values"))
            spec.values = std::string(shown->get("values"));
        spec.validation = listGet(*col, "validation");
        spec.validationMessage = listGet(*col, "validationmsg");
        out.push_back(std::move(spec));
    }
    return out;
}

// 0 means not found, as real column numbers start at 1.
int Definition::columnNumber(std::string_view name) const {
    int id = 0;
    for (const Item* col : tableColumns(tableClause())) {
        ++id;
        if (equalsNoCase(listGet(*col, "name"), name)) return id;
    }
    return 0;
}

// Like the other text views of the table clause, this is empty without a table clause and
// otherwise points into the stored item, so a later change of the clauses ends it.
std::string_view Definition::retrieve() const {
    const Clause* t = tableClause();
    return t ? t->get("retrieve") : std::string_view();
}

std::string_view Definition::procedure() const {
    const Clause* t = tableClause();
    return t ? t->get("procedure") : std::string_view();
}

std::vector<Argument> Definition::arguments() const {
    std::vector<Argument> out;
    const Clause* t = tableClause();
    const Item* args = t ? t->find("arguments") : nullptr;
    if (!args || !args->isList) return out;
    for (const Item& pair : args->list) {
        // Each argument is a list of name and type: (("a", string), ("b", number)) gives two. Bare
        // elements and empty lists are skipped, and a list with only a name leaves the type at its
        // default.
        if (!pair.isList || pair.list.empty()) continue;
        Argument a;
        a.name = pair.list[0].value;
        if (pair.list.size() > 1) a.type = pair.list[1].value;
        out.push_back(std::move(a));
    }
    return out;
}

std::string_view Definition::updateTable() const {
    const Clause* t = tableClause();
    return t ? t->get("update") : std::string_view();
}

UpdateWhere Definition::updateWhere() const {
    const Clause* t = tableClause();
    long long n = 0;
    // The range is checked before the cast, so a number outside 0 to 2 falls back to Key, as does
    // a missing or unreadable one.
    if (t && parseInt(t->get("updatewhere"), n) && n >= 0 && n <= 2) return UpdateWhere(n);
    return UpdateWhere::Key;
}

bool Definition::updateKeyInPlace() const {
    const Clause* t = tableClause();
    return t && yes(t->get("updatekeyinplace"));
}

std::vector<GroupSpec> Definition::groups() const {
    std::vector<GroupSpec> out;
    int ordinal = 0;
    for (const Clause& c : clauses_) {
        if (!equalsNoCase(c.kind, "group")) continue;
        GroupSpec g;
        // The ordinal is preset as the level and stays when the clause has no level item.
        long long level = ++ordinal;
        parseInt(c.get("level"), level);
        g.level = int(level);
        if (const Item* by = c.find("by")) {
            // by=("a", "b") gives two expressions, while a single value such as by="a" gives one.
            if (by->isList) {
                for (const Item& e : by->list) g.by.push_back(e.value);
            } else {
                g.by.push_back(by->value);
            }
        }
        out.push_back(std::move(g));
    }
    return out;
}

std::vector<const Clause*> Definition::objects() const {
    std::vector<const Clause*> out;
    for (const Clause& c : clauses_)
        if (isVisualKind(c.kind)) out.push_back(&c);
    return out;
}

const Clause* Definition::findObject(std::string_view name) const {
    // The cast only lets the shared lookup be reused; it does not write, and the result is const
    // again.
    return detail::findObject(const_cast<std::vector<Clause>&>(clauses_), name);
}

std::string_view Definition::sortCriteria() const {
    const Clause* t = tableClause();
    return t ? t->get("sort") : std::string_view();
}

std::string_view Definition::filterCriteria() const {
    const Clause* t = tableClause();
    return t ? t->get("filter") : std::string_view();
}

// An empty text removes the item instead of storing an empty sort. The table clause is created if
// missing, even when there is nothing to remove, and the revision goes up on every call, also when
// the text stays the same.
void Definition::setSortCriteria(std::string text) {
    Clause& t = ensureClause(clauses_, "table");
    if (text.empty()) {
        t.remove("sort");
    } else {
        t.set("sort", std::move(text), true);
    }
    ++revision_;
}

void Definition::setFilterCriteria(std::string text) {
    Clause& t = ensureClause(clauses_, "table");
    if (text.empty()) {
        t.remove("filter");
    } else {
        t.set("filter", std::move(text), true);
    }
    ++revision_;
}

// Unlike the sort and filter setters, an empty text is stored here as an empty retrieve item.
void Definition::setRetrieve(std::string select) {
    ensureClause(clauses_, "table").set("retrieve", std::move(select), true);
    ++revision_;
}

}  // namespace vt::dw
