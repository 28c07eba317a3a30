// Inside the T-SQL translator: the tree of one statement and the renderer that writes it again for a
// back-end. dialect.cpp tokenizes, builds the tree and classifies the statement; dialect_render.cpp
// renders expressions and statements; dialect_ddl.cpp renders CREATE TABLE, CREATE INDEX and ALTER
// TABLE ... ADD with the back-end's column types.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sql/dialect_units.h"
#include "text/text.h"

namespace vt::sql::detail {

// Tree: leaves, "( ... )" groups and "CASE ... END" blocks.
struct Node {
    enum Kind : uint8_t { Leaf, Paren, Case } kind = Leaf;
    const Token* tok = nullptr;     // Leaf: the token; Case: the CASE word
    const Token* endTok = nullptr;  // Case: the END word
    std::vector<Node> kids;
};

inline bool isWord(const Node& n, std::string_view w) {
    return n.kind == Node::Leaf && n.tok->kind == Tok::Word && equalsNoCase(n.tok->text, w);
}
inline bool isOp(const Node& n, std::string_view op) {
    return n.kind == Node::Leaf && n.tok->kind == Tok::Op && n.tok->text == op;
}
inline bool isSpace(const Node& n) {
    return n.kind == Node::Leaf && n.tok->kind == Tok::Space;
}

struct DeclaredType {
    std::string base;       // lower case, "double precision" / "long varchar" joined by one blank
    std::vector<int> args;  // (n) or (p, s)
    bool identity = false;
};

enum class Family { Text, Int, BigInt, SmallInt, Real, Decimal, DateTime, Date, Time, Bit, Blob, Unknown };

Family family(const std::string& base);
// Precision and scale of a decimal type (money types have their own).
std::pair<int, int> decimalArgs(const DeclaredType& t);
std::string trim(std::string s);

class Renderer {
  public:
    Renderer(Dialect d, Translation& t) : d_(d), t_(t) {}

    bool failed() const { return !t_.error.empty(); }
    void fail(std::string msg) {
        if (t_.error.empty()) t_.error = std::move(msg);
    }

    std::string seq(const std::vector<Node>& nodes, size_t b, size_t e);
    std::string host(std::string_view name);
    std::string createTable(const std::vector<Node>& nodes);
    std::string createIndex(const std::vector<Node>& nodes);
    std::string alterTableAdd(const std::vector<Node>& nodes);
    // For each key of the statement's ORDER BY, whether it names a NOT NULL column (no NULLS FIRST).
    void setNotNullKeys(std::vector<bool> keys) { notNullKeys_ = std::move(keys); }
    // What the database declares of its columns: a CREATE INDEX key of a NOT NULL column gets no NULLS
    // clause, as no ORDER BY key of such a column does.
    void setColumns(const ColumnNullability* columns) { columns_ = columns; }

  private:
    std::string call(const Node& name, const Node& paren);
    bool isDateTextConvert(const Node& name, const Node& paren);
    std::string quoted(std::string_view name) const;
    bool parseType(const std::vector<Node>& nodes, size_t b, size_t e, DeclaredType& out);
    std::string columnType(const DeclaredType& t, bool& text);
    std::string castType(const DeclaredType& t);
    std::string datePart(const std::vector<Node>& nodes, size_t b, size_t e);
    std::string convert(const std::vector<Node>& kids, const std::vector<std::pair<size_t, size_t>>& args);
    std::string column(const std::vector<Node>& nodes, size_t b, size_t e, bool& identity,
                       bool firstIdentity);
    std::vector<std::pair<size_t, size_t>> splitArgs(const std::vector<Node>& kids) const;
    std::string arg(const std::vector<Node>& kids, std::pair<size_t, size_t> r);

    Dialect d_;
    Translation& t_;
    std::vector<bool> notNullKeys_;
    const ColumnNullability* columns_ = nullptr;
};

}  // namespace vt::sql::detail
