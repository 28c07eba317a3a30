// The data-window expression language: the one language of filters, sorts, finds, computed fields,
// property expressions and Describe("Evaluate(...)").
//
// An expression is parsed once against an ExpressionContext (which knows the column names and types) into
// a compact tree, and then evaluated per row. Evaluating the common filter and find shapes (column
// compares, LIKE, IN, AND/OR/NOT, IS NULL) allocates nothing per row; functions that build text reuse a
// buffer owned by the expression, so one Expression must not be evaluated from two threads at once.
//
// Language summary:
//   literals    5  12.50  'text'  "text" (~t ~n ~r ~' ~" ~~ escapes)  true false
//               2024-01-05 (date), 2024-01-05 10:20:30 (datetime), 10:20:30 (time), unquoted as the
//               filter dialogs write them inside Date(...), DateTime(...), Time(...) or after an operator
//   names       column or computed-field names as the context knows them, #n for column n (1-based)
//   operators   ^  * /  + -  = <> != < > <= >=  [NOT] LIKE  [NOT] IN (...)  IS [NOT] NULL  NOT AND OR
//               (keywords in any letter case; "'A01'AND" and "5AND" with no blank are read as written)
//   functions   if, case(x when a, b then .. when 1 to 5 then .. when is > 9 then .. else ..), isnull,
//               conversions, text (lengths and positions in GBK bytes), dates, numbers, rgb, getrow,
//               currentrow, rowcount, page, pagecount, isrownew, isrowmodified, lookupdisplay(col),
//               describe('...'), rowheight, and the aggregates sum count avg max min first last median
//               mode with "for all | for group n | for page" and "distinct"; no range means all rows.
//
// Semantics chosen for the whole runtime:
//   - Text compares (=, <, LIKE, IN) are case-sensitive; a case-free match is written with lower()/upper().
//     Ordering of text follows the GBK code page, so Chinese text orders as the users' lists always did.
//   - A number never equals a text: comparing a text with a number (or a date) is a parse error, as is
//     arithmetic on text other than "+" (which concatenates, turning the other side into text).
//   - Null in arithmetic, comparison or a function gives null; AND/OR follow three-valued logic; a filter or
//     find whose result is null counts as false.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "value/value.h"

namespace vt {

// What an expression sees of its data: implemented by the data-window model (and by tests). Rows are
// numbered from 1 to rowCount(); columns (including computed fields the model wants to expose by name)
// from 0 to columnCount() - 1.
// A stored cell handed to the evaluator without building a Value: numbers, dates and text are read in
// place (text is a view into the holder's storage, valid until the data changes).
struct CellView {
    enum class Kind : uint8_t { Null, Int, Double, Decimal, Text, Date, Time, DateTime };
    Kind kind = Kind::Null;
    int64_t i = 0;
    double d = 0;
    Decimal dec;
    DateTime dt;  // Date uses dt.date(), Time uses dt.time()
    std::string_view s;
};

class ExpressionContext {
  public:
    virtual ~ExpressionContext() = default;

    virtual int columnCount() const = 0;
    // -1 when the name is unknown. The model decides on letter case (data-window names ignore it).
    virtual int columnIndex(std::string_view name) const = 0;
    // The declared type; Type::Any when only the values know it.
    virtual Type columnType(int column) const = 0;
    // The rows that "all" means (the primary buffer).
    virtual long rowCount() const = 0;
    // The rows held now, where a model is still reading its rows (see DataStore::readingOn): an
    // expression of one row that reads no other row is evaluated against these, without reading on.
    virtual long heldRowCount() const { return rowCount(); }
    // The value of a cell, 1 <= row <= rowCount(). The reference must stay valid until the evaluation of the
    // current expression has finished (the model hands out its stored cells).
    virtual const Value& value(long row, int column) const = 0;
    // The typed fast path of value(): fills `out` and answers true, or answers false when the context has
    // no typed form of that column (value() is used then). Filters and finds over many rows read through it.
    virtual bool cell(long row, int column, CellView& out) const { return false; }
    // Any change of rows or values must change this number: aggregates are cached against it.
    virtual uint64_t dataVersion() const = 0;

    // Row state and presentation; the defaults suit a context without a view.
    virtual long currentRow() const { return 0; }
    virtual bool isRowNew(long row) const { return false; }       // New! or NewModified!
    virtual bool isRowModified(long row) const { return false; }  // DataModified! or NewModified!
    virtual long pageOf(long row) const { return 1; }
    virtual long pageCount() const { return 1; }
    // Rows of a page (for "for page"). The default puts every row on page 1.
    virtual bool pageRows(long page, long* first, long* last) const;
    // Rows of the level-th group (1-based) that holds `row`; false when there is no such group.
    virtual bool groupRows(int level, long row, long* first, long* last) const { return false; }
    // The text a column shows for a row (code tables, drop-downs); the default is String(value).
    virtual std::string lookupDisplay(int column, long row) const;
    // Answer of the data window's Describe for `request`; "!" without a data window.
    virtual std::string describe(std::string_view request) const { return "!"; }
    // Height of a row in layout units; the default has no layout and answers 0.
    virtual long rowHeight(long row) const { return 0; }
};

struct ExpressionProgram;
class Expression;

// What the database can evaluate of a filter: a condition over the columns, each written as `column(n)`
// names it (an empty name: the database does not have that column), with its values as the host variables
// ":vt_filter1", ":vt_filter2", ... in `params`. Every row the filter keeps meets the condition; the
// condition may let more rows through (text compares without case there), so the filter still decides on
// the rows it finds. What it cannot express is left out of an AND; an OR with such a part, or a filter
// with nothing the database can evaluate, gives an empty condition. `storedAsWritten`: the database keeps
// a value in the form its writer gave it whatever the column's type (SQLite), so the condition lets
// through the other forms the list reads as the same value.
struct DatabaseCondition {
    std::string sql;
    std::vector<Value> params;
};
//
// `pieces` names, for a column, a table of the three-character pieces of the texts it is read from (SQLite's
// full-text table of trigrams, `table` holding them as `column`): a LIKE of a part of three characters or
// more ('%A0012%') is then narrowed by the values of that column whose pieces hold the part, which an index
// of the column serves; the LIKE itself still decides. `holdsShort` names a function of the database,
// (text, part), true where the text holds a part of one or two characters ('%12%'), which an index of the
// column's short pieces serves: such a LIKE is asked with it too. Either may be empty.
struct PieceIndex {
    std::string table, column;
    std::string holdsShort;
};
//
// `computed` tells a column the database computes for each row (no index holds it): where the value may
// be stored as written, an amount compared with it names it once, so that the database computes it once
// a row. `aboveNothing` gives, for such a column, a condition that holds of every row where the amount is
// above nothing and that the database decides without computing it (empty where there is none): a
// comparison that keeps only amounts above nothing is asked with it too, which an index of the rows
// meeting it serves.
DatabaseCondition databaseCondition(const Expression& filter, const ExpressionContext& context,
                                    const std::function<std::string(int column)>& column,
                                    bool storedAsWritten = false,
                                    const std::function<std::optional<PieceIndex>(int column)>& pieces = {},
                                    const std::function<bool(int column)>& computed = {},
                                    const std::function<std::string(int column)>& aboveNothing = {});

// A parsed expression. Copies are independent (each has its own buffers).
class Expression {
  public:
    Expression();
    ~Expression();
    Expression(const Expression& other);
    Expression& operator=(const Expression& other);
    Expression(Expression&& other) noexcept;
    Expression& operator=(Expression&& other) noexcept;

    // Parses `text` against the columns of `context`. On failure the result is not valid() and error()
    // says what is wrong and where ("unknown column 'x'", "unknown function 'f'", ...); the filter and find
    // dialogs show that text. An empty or blank text is an error too (callers treat "" as "no filter").
    static Expression parse(std::string_view text, const ExpressionContext& context);

    bool valid() const { return program_ != nullptr; }
    const std::string& error() const { return error_; }
    const std::string& text() const { return text_; }
    // The result type when the parse could tell it, else Type::Any (then only the value knows).
    Type type() const;
    bool hasAggregates() const;

    // The value for `row` (row 0 is allowed for expressions that name no column: today(), page()...;
    // a column read outside 1..rowCount() is null). On an evaluation error (an aggregate over a group the
    // context does not have, ...) the result is null and `error`, when given, receives the reason;
    // Describe("Evaluate(...)") answers "!" then.
    Value evaluate(const ExpressionContext& context, long row, std::string* error = nullptr) const;

    // The filter and find test: true only for a true (or non-zero) result; null, false and errors are false.
    bool test(const ExpressionContext& context, long row) const;

  private:
    friend DatabaseCondition databaseCondition(const Expression&, const ExpressionContext&,
                                               const std::function<std::string(int)>&, bool,
                                               const std::function<std::optional<PieceIndex>(int)>&,
                                               const std::function<bool(int)>&,
                                               const std::function<std::string(int)>&);
    std::unique_ptr<ExpressionProgram> program_;
    std::string error_;
    std::string text_;
};

// The order the expression language gives two values: null first, numbers by value, text by GBK code page
// (case-sensitive), dates and times by time. Values of kinds that do not compare order by kind. Sorts use
// it so that a sorted list and a "<" filter agree.
int compareValues(const Value& a, const Value& b);

// The order of two texts as the expression language gives it (GBK code page, case-sensitive): -1, 0, 1.
int compareText(std::string_view a, std::string_view b);

}  // namespace vt
