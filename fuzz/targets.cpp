/*
 * Feeds raw bytes to the program's parsers and stops the process when a result contradicts itself.
 * An entry point hands its input over whole or cut at line breaks, and returns 0 both for input
 * that is refused and for input that passes; a broken promise goes through broken(), which aborts.
 * The expression target keeps one filled store and the retrieval target one database for the whole
 * process, so that later inputs meet the same rows, while the other data stores are built afresh
 * on each call.
 */
#include "targets.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "datawindow/definition.h"
#include "datawindow/typed_entry.h"
#include "dwmodel/datastore.h"
#include "expression/expression.h"
#include "gf_setwhere.h"
#include "platform/platform.h"
#include "sql/dialect.h"
#include "sql/transaction.h"

namespace vt::fuzz {
namespace {

std::string_view text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Stops the run: a parser broke its own promise.
[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "fuzz target: %s\n", what);
    std::abort();
}

// A data store of every column kind the imports and expressions meet, with a few rows.
const char* const kStore = R"dw(release 6; datawindow(processing=1)
table(column=(type=char(10) name=code dbname="code" )
 column=(type=decimal(2) name=amount dbname="amount" initial="0" )
 column=(type=long name=kind dbname="kind" values="Fee	1/Rent	2/" )
 column=(type=datetime name=seen dbname="seen" )
 column=(type=date name=day dbname="day" )
 column=(type=number name=qty dbname="qty" ) )
group(level=1 by=("kind" ) )
compute(band=detail expression="amount * 2" name=c_double )
)dw";

// Cells follow the column order of kStore; the last row is five tabs, which is six empty cells.
// fill() expects exactly three rows, so a row added here changes that count too.
const char* const kRows =
    "a1\t12.50\t1\t2024-01-05 10:00:00\t2024-01-05\t3\r\n"
    "b2\t3.00\t2\t2024-01-06 00:00:00\t2024-01-06\t0\r\n"
    "\t\t\t\t\t\r\n";

void fill(dw::DataStore& ds, bool rows) {
    std::string error;
    if (ds.create(kStore, &error) != 1) broken("the fixed data store does not parse");
    if (rows && ds.importString(kRows) != 3) broken("the fixed rows do not import");
}

}  // namespace

// Refused input is a normal outcome; only the text that syntax() wrote has to parse. The two
// definitions are not compared.
int dataWindowSyntax(const uint8_t* data, size_t size) {
    std::string error;
    std::optional<dw::Definition> def = dw::Definition::parse(text(data, size), &error);
    if (!def) return 0;
    const std::string written = def->syntax();
    std::string again;
    if (!dw::Definition::parse(written, &again)) broken("a parsed syntax does not parse back");
    return 0;
}

int expression(const uint8_t* data, size_t size) {
    static dw::DataStore* ds = [] {
        auto* store = new dw::DataStore();
        fill(*store, true);
        return store;
    }();
    Expression e = Expression::parse(text(data, size), *ds);
    if (!e.valid()) return 0;
    // With the three fixed rows this runs for rows 0 to 3, one pass more than there are rows.
    for (long row = 0; row <= ds->rowCount(); ++row) {
        std::string error;
        (void)e.evaluate(*ds, row, &error);
        (void)e.test(*ds, row);
    }
    return 0;
}

int tsqlTranslation(const uint8_t* data, size_t size) {
    for (sql::Dialect d : {sql::Dialect::SQLite, sql::Dialect::PostgreSQL, sql::Dialect::TSql})
        (void)sql::translate(text(data, size), d);
    return 0;
}

int whereSplice(const uint8_t* data, size_t size) {
    const std::string_view all = text(data, size);
    // Without a line break cut is npos: the whole input is the SELECT and the condition is empty.
    // "a\nb\nc" splits into "a" and "b\nc", as only the first break counts.
    const size_t cut = all.find('\n');
    const std::string_view select = all.substr(0, cut);
    const std::string_view cond = cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1);
    (void)setwhere_lower(select);
    (void)setwhere_splice(select, cond);
    (void)setwhere_literal(cond);
    return 0;
}

int import(const uint8_t* data, size_t size) {
    dw::DataStore ds;
    fill(ds, false);
    const long rc = ds.importString(text(data, size));
    // The store starts empty, so a positive count returned must equal the rows held; zero and
    // negative results pass unchecked.
    if (rc > 0 && ds.rowCount() != rc) broken("the rows imported are not the rows held");
    return 0;
}

int iniFile(const uint8_t* data, size_t size) {
    static const std::string file = [] {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("vantorel_fuzz_ini_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return (dir / "fuzz.ini").string();
    }();
    {
        // trunc drops the text of the previous input, and the end of the block closes the stream,
        // so the buffered bytes are written out before the file is read.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    (void)ProfileString(file, "Data Source", "Local DSN", "vantorel.db");
    (void)ProfileInt(file, "System", "Count", 7);
    // The empty default differs from the value written, so a lost key shows as a mismatch; a write
    // that does not return 1 is not checked.
    if (SetProfileString(file, "Data Source", "Local DSN", "fuzz.db") == 1 &&
        ProfileString(file, "Data Source", "Local DSN", "") != "fuzz.db")
        broken("a key written is not read back");
    (void)ProfileString(file, "System", "ReportTitle", "");
    return 0;
}

int typedEntry(const uint8_t* data, size_t size) {
    const std::string_view in = text(data, size);
    const size_t first = in.find('\n');
    const size_t second = first == std::string_view::npos ? first : in.find('\n', first + 1);
    dw::ColumnSpec spec;
    spec.typeText = std::string(in.substr(0, first));
    spec.type = dw::parseColumnType(spec.typeText);
    if (spec.type.kind == dw::ColumnKind::Unknown) return 0;
    // For "decimal(2)\n0.00\n12.5" the mask is "0.00" and the typed text "12.5". With no second
    // break the length comes out huge and substr stops at the end, so the mask takes the rest.
    const std::string mask(first == std::string_view::npos ? std::string_view()
                                                           : in.substr(first + 1, second - first - 1));
    const std::string typed(second == std::string_view::npos ? std::string_view() : in.substr(second + 1));
    const std::optional<Value> v = dw::typedEntry(spec, "", mask, typed);
    if (!v) return 0;
    if (v->type() != spec.type.valueType()) broken("a typed entry is not of its column's type");
    if (spec.type.kind == dw::ColumnKind::Decimal && !v->isNull()) {
        // The amount's own text goes in again without a mask and must give an equal decimal; a
        // null has no amount to compare.
        const std::optional<Value> again = dw::typedEntry(spec, "", "", v->toDecimal().toString());
        if (!again || !(again->toDecimal() == v->toDecimal())) broken("an amount typed again is another");
    }
    return 0;
}

int retrievalArguments(const uint8_t* data, size_t size) {
    // An in-memory database lives only as long as its connection, so the transaction is never
    // deleted; the chain of conditions stops at the first statement that fails.
    static Transaction* tx = [] {
        auto* t = new Transaction;
        t->Database = ":memory:";
        if (t->connect() != 0 ||
            t->execute("create table fuzz_item (code char(10), amount decimal(12,2), kind integer, "
                       "seen timestamp, day date, at_time char(8), qty integer)") != 0 ||
            t->execute("insert into fuzz_item values ('a1', 12.50, 1, '2024-01-05 10:00:00', '2024-01-05', "
                       "'10:00:00', 3)") != 0 ||
            t->commit() != 0)
            broken("the embedded database does not open");
        return t;
    }();
    static const char* const kArguments = R"dw(release 6; datawindow(processing=1)
table(column=(type=char(10) name=code dbname="code" )
 column=(type=decimal(2) name=amount dbname="amount" )
 retrieve="select code, amount from fuzz_item where code = :code or amount = :amount or kind = :kind or seen = :seen or day = :day or at_time = :at or qty = :qty or amount > :big"
 arguments=(("code", string),("amount", number),("kind", long),("seen", datetime),("day", date),("at", time),("qty", decimal),("big", real)) )
)dw";
    dw::DataStore ds;
    std::string error;
    if (ds.create(kArguments, &error) != 1) broken("the fixed data store does not parse");
    ds.setTransObject(*tx);
    std::vector<Value> args;
    std::string_view in = text(data, size);
    // Eight is the number of arguments kArguments declares. "a1\n\n5" gives "a1", an empty string
    // and "5"; a final line break adds no empty argument.
    while (!in.empty() && args.size() < 8) {
        const size_t end = in.find('\n');
        args.emplace_back(std::string(in.substr(0, end)));
        in = end == std::string_view::npos ? std::string_view() : in.substr(end + 1);
    }
    const long rows = ds.retrieve(args);
    if (rows > 1) broken("a retrieve read rows the table does not hold");
    // The row was committed at setup, so a rollback here does not lose it, and the next input
    // starts outside this retrieve's transaction.
    tx->rollback();
    return 0;
}

}  // namespace vt::fuzz
