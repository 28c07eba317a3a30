// gf_setwhere: retrieves a data window once with one extra condition spliced into its SELECT, then puts
// the SELECT back. Also the text surgery that f_setwhere shares.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dwmodel/datastore.h"
#include "value/value.h"

// Retrieves `as_dw` (no retrieval arguments) with `as_where` added to its SELECT: as a new WHERE clause, or
// joined with AND to the WHERE it has, before GROUP BY, HAVING or ORDER BY. Afterwards the object holds its
// SELECT again, lower-cased outside string constants, and the rows of the narrowed retrieve.
//
// `as_dw` is the model of the object and `className` its class name: "datawindow" (a control passes its
// model and "datawindow"), "datastore" or "datawindowchild"; any other name (a descendant class) retrieves
// nothing and answers 0. A null model answers -1. Otherwise the answer is Retrieve's (rows, or -1), and -1
// without a retrieve when the condition is null or the SELECT cannot take a condition (a UNION).
long gf_setwhere(vt::dw::DataStore* as_dw, const vt::Value& as_where,
                 std::string_view className = "datastore");

// The SELECT in lower case, except string constants, quoted names and [bracketed] names, which keep their
// case: keywords are found without case while the statement still finds what it found before.
std::string setwhere_lower(std::string_view sql);

// The SELECT with `cond` added to its outer statement; nullopt when the statement is a UNION, EXCEPT or
// INTERSECT, which one condition cannot narrow soundly, and when the condition does not keep to its place
// (a ")" that closes no "(" of its own, a "(" left open, an unclosed string constant, quoted name or block
// comment), which could reach past the brackets it is put in. Keywords count only as whole words of the outer
// statement (outside sub-selects, parentheses, string constants and comments), in any spacing. A condition
// joined to an existing WHERE is put in parentheses, and so is the existing one, when it holds an OR of its
// own, so that AND narrows the whole of both.
std::optional<std::string> setwhere_splice(std::string_view oldsql, std::string_view cond);

// The text as an SQL string literal: between single quotes, each quote inside doubled. User text goes into
// a condition only through it.
std::string setwhere_literal(std::string_view text);

// Steps shared by gf_setwhere and f_setwhere: splices `cond` into `oldsql`, sets the result as the SELECT of
// `dw`, retrieves, and sets `oldsql` back. -1 without a retrieve when the splice is refused or the spliced
// SELECT is not accepted (the object keeps its SELECT then); otherwise what Retrieve answered.
long setwhere_retrieve(vt::dw::DataStore& dw, const std::string& oldsql, std::string_view cond);
