// The data-window service on a model: object lists, labels, column information, typed items,
// describe/modify, edit styles, drop-downs, retrieval arguments and the database error report.
#include <gtest/gtest.h>

#include "dwmodel/datastore.h"
#include "fixture.h"
#include "u_ncs_dwserver.h"

namespace {

using gw_test::GroundworkDb;
using vt::Value;
using vt::dw::Buffer;
using vt::dw::DataStore;
using Strings = std::vector<std::string>;

// Shared by the tests and const, so a method called through it cannot change the object's own
// members. Results come back as return values and through the arrays passed by reference.
const u_ncs_dwserver svr;

// Each test gets a fresh model built from kCar and tied to the fixture's connection, so changes
// one test makes with modify do not reach the next.
class DwServer : public GroundworkDb {
  protected:
    void SetUp() override {
        GroundworkDb::SetUp();
        // Without this check the set-up would go on after a skip or failure in the base class and
        // use a connection that may not exist.
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        ASSERT_EQ(car.create(gw_test::kCar, &error), 1) << error;
        car.setTransObject(db());
    }
    DataStore car;
};

// ---- object lists ----

TEST_F(DwServer, ObjectsFilteredByTypeAndBandKeepTheRestOfTheArray) {
    // Twelve old entries and ten columns: places 0 to 9 are overwritten, 10 and 11 stay. A caller
    // has to go by the returned count and not by the size of the array.
    Strings list(12, "old");
    EXPECT_EQ(svr.uf_get_objects(car, list, "column", "*"), 10);
    EXPECT_EQ(list[0], "code");
    EXPECT_EQ(list[9], "hidden");
    EXPECT_EQ(list[10], "old") << "the array is not cleared";
    Strings header;
    EXPECT_EQ(svr.uf_get_objects(car, header, "*", "header"), 2) << "header.1 is not the header band";
    EXPECT_EQ(header, (Strings{"code_t", "amount_t"}));
    Strings all;
    // Without filters all 14 objects are counted, whatever their type and band.
    EXPECT_EQ(svr.uf_get_objects(car, all), 14);
    EXPECT_EQ(svr.uf_get_objects(car, all, "Column", "*"), 0) << "types are compared with case";
    Strings visible;
    // The last argument leaves out invisible objects: ten columns less "hidden" makes nine.
    EXPECT_EQ(svr.uf_get_objects(car, visible, "column", "*", true), 9);
    EXPECT_EQ(std::count(visible.begin(), visible.end(), "hidden"), 0);
}

TEST_F(DwServer, ObjectsWithColumnTypes) {
    // The two arrays run in parallel, types[i] belonging to list[i]. A type is cut to its first
    // five characters, so char(20) becomes "char(", while "date" and "datet" still tell a date
    // from a datetime.
    Strings list, types;
    EXPECT_EQ(svr.uf_get_objects(car, list, types, "column", "detail"), 10);
    EXPECT_EQ(types[0], "char(");
    EXPECT_EQ(types[1], "decim");
    EXPECT_EQ(types[3], "date");
    EXPECT_EQ(types[4], "datet");
    // The second array is still filled to the same length, with empty strings, so indexes stay
    // valid in both.
    Strings any, anyTypes;
    EXPECT_EQ(svr.uf_get_objects(car, any, anyTypes, "*", "*"), 14);
    EXPECT_EQ(anyTypes, Strings(14, "")) << "only the column filter reads the types";
}

// ---- header labels ----

TEST_F(DwServer, HeaderLabelFallsBackFromTextToTagToCatalogueToName) {
    // The rows set up two branches: qty has a header from two owners, and n has one made of
    // blanks. Column d gets no row at all.
    ASSERT_EQ(db().execute(
                  "insert into pbcatcol (pbc_tnam, pbc_ownr, pbc_cnam, pbc_hdr) values "
                  "('car', 'dbo', 'qty', '数量'), ('car', 'sa', 'qty', '件数'), ('car', 'dbo', 'n', '  ')"),
              0)
        << db().SQLErrText;
    EXPECT_EQ(svr.uf_get_headerlabel(car, "code"), " 编码 ") << "kept with its blanks";
    EXPECT_EQ(svr.uf_get_headerlabel(car, "amount"), "金额") << "blank header text: the tag";
    EXPECT_EQ(svr.uf_get_headerlabel(car, "qty"), "数量") << "the catalogue, the first owner's row";
    EXPECT_FALSE(db().unitOfWorkFailed()) << "two owners' rows are no failure";
    EXPECT_EQ(svr.uf_get_headerlabel(car, "n"), "n") << "a blank catalogue header: the name";
    EXPECT_EQ(svr.uf_get_headerlabel(car, "d"), "d") << "no catalogue row: the name";
    // A computed field has no header text here and also ends at its own name.
    EXPECT_EQ(svr.uf_get_headerlabel(car, "c_total"), "c_total");
    // An object that does not exist gives an empty string and not the name that was asked for.
    EXPECT_EQ(svr.uf_get_headerlabel(car, "nosuch"), "");
}

// The label is read in the middle of a save: the caller's unit of work must commit as if nothing happened.
TEST_F(DwServer, HeaderLabelLeavesTheCallersTransactionAlone) {
    // This uncommitted insert plays the part of the caller's save. The label lookup then runs on
    // the same connection and finds no row, which would normally leave SQLCode at 100.
    ASSERT_EQ(db().execute("insert into gw_kind (bm, mc) values ('09', 'x')"), 0);
    EXPECT_EQ(svr.uf_get_headerlabel(car, "d"), "d");
    EXPECT_EQ(db().SQLCode, 0L) << "the lookup's 100 is not left behind";
    EXPECT_FALSE(db().unitOfWorkFailed());
    // The commit and the read that follows show that the caller's row survived the lookup.
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    std::string mc;
    EXPECT_EQ(db().selectInto("select mc from gw_kind where bm = '09'", {}, {&mc}), 0);
}

// A database without the catalogue: the failed lookup must not cost the caller's save.
TEST_F(DwServer, HeaderLabelWithoutTheCatalogueKeepsTheSave) {
    // The drop is committed on its own, so the failing lookup falls into the new transaction begun
    // by the insert below.
    ASSERT_EQ(db().execute("drop table pbcatcol"), 0) << db().SQLErrText;
    ASSERT_EQ(db().commit(), 0);
    ASSERT_EQ(db().execute("insert into gw_kind (bm, mc) values ('09', 'x')"), 0);
    // Some databases, PostgreSQL among them, refuse further work in a transaction after a failed
    // statement. The label must still fall back to the name, and the commit below must still store
    // the row.
    EXPECT_EQ(svr.uf_get_headerlabel(car, "d"), "d");
    EXPECT_EQ(db().SQLCode, 0L);
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    std::string mc;
    EXPECT_EQ(db().selectInto("select mc from gw_kind where bm = '09'", {}, {&mc}), 0);
}

// ---- column information ----

TEST_F(DwServer, ColumnInfoFillsDropDownOrValuesAndKeepsLaterRecords) {
    // The array is longer than the ten columns, so record 11 shows that the call overwrites from
    // the front and does not shorten what the caller passed.
    std::vector<u_ncs_dwobjectattrib> cols(12);
    cols[11].is_column = "keep";
    ASSERT_EQ(svr.uf_getcolumninfo(car, cols), 1);
    EXPECT_EQ(cols[0].is_column, "code");
    EXPECT_EQ(cols[0].is_coldbname, "car.code");
    EXPECT_EQ(cols[0].is_header, " 编码 ");
    EXPECT_EQ(cols[0].is_datatype, "char(");
    EXPECT_EQ(cols[1].is_datatype, "decim");
    EXPECT_EQ(cols[2].is_datatype, "numbe");
    // A code table lists display text, tab, stored value and a slash for each entry: the stored 1
    // shows as 作废. A column with such a list has no data object, and the drop-down data window
    // below has no list.
    EXPECT_EQ(cols[5].is_value, "作废\t1/正常\t0/");
    EXPECT_EQ(cols[5].is_dataobject, "");
    const u_ncs_dwobjectattrib& kind = cols[6];
    EXPECT_EQ(kind.is_editstyle, "dddw");
    EXPECT_EQ(kind.is_dataobject, "dd_gw_kind");
    EXPECT_EQ(kind.is_valuecol, "bm");
    EXPECT_EQ(kind.is_displaycol, "mc");
    EXPECT_EQ(kind.is_percentwidth, "150");
    EXPECT_EQ(kind.is_limit, "4");
    EXPECT_EQ(kind.is_value, "");
    EXPECT_EQ(cols[11].is_column, "keep");

    // A model without a data object is refused with -1 before any record is touched.
    DataStore empty;
    std::vector<u_ncs_dwobjectattrib> none(1);
    none[0].is_column = "x";
    EXPECT_EQ(svr.uf_getcolumninfo(empty, none), -1);
    EXPECT_EQ(none[0].is_column, "x");
}

TEST_F(DwServer, ColumnTypeKeysHeightAndWidth) {
    // The column is found although its name is given in capitals, unlike the object type above,
    // which is compared with case.
    EXPECT_EQ(svr.uf_getcolumntype(car, "QTY"), "numbe");
    EXPECT_EQ(svr.uf_getcolumntype(car, "nosuch"), "");
    Strings keys, types;
    // Called twice on purpose: the keys are appended, so two keys become four entries. A caller
    // who wants one set must pass empty arrays.
    EXPECT_EQ(svr.uf_getdwkeycolumn(car, keys, types), 1);
    EXPECT_EQ(svr.uf_getdwkeycolumn(car, keys, types), 1);
    EXPECT_EQ(keys, (Strings{"code", "kind", "code", "kind"}));
    EXPECT_EQ(types, Strings(4, "char("));
    // The sum is 260; the detail band enters once, however many rows there are.
    EXPECT_EQ(svr.uf_getheight(car), 100 + 20 + 60 + 80) << "header, footer, group header, detail once";
    EXPECT_EQ(svr.uf_getwidth(car), 1180) << "the hidden column reaching 5100 does not count";
}

// ---- typed item access ----

struct ItemCase {
    const char* name;
    const char* column;
    std::string written;
    std::string read;  // uf_getitem afterwards
    Value stored;      // uf_getitemany afterwards
};
class TypedItems : public DwServer, public testing::WithParamInterface<ItemCase> {};
TEST_P(TypedItems, WriteTextReadTextAndValue) {
    const ItemCase& c = GetParam();
    const long row = car.insertRow(0);
    // A refused write prints the model's own error, which tells a parse failure from a wrong
    // expectation.
    EXPECT_EQ(svr.uf_setitem(car, row, c.column, c.written), 1) << car.lastError();
    EXPECT_EQ(svr.uf_getitem(car, row, c.column), c.read);
    EXPECT_EQ(svr.uf_getitemany(car, row, c.column), c.stored);
}
// Brackets mean a negative number, so "(12.5)" is stored as -12.5. A percent sign divides by 100:
// "12.5%" is 0.125 and the two decimals of amount round it to 0.13, while qty keeps its fraction.
// Columns with a code table or drop-down read back the display text but store the code. The lambda
// turns each name into part of the test name, so names must be unique and hold letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    DwServer, TypedItems,
    testing::Values(ItemCase{"Text", "hidden", "01", "01", Value("01")},
                    ItemCase{"DropDownShowsDisplay", "kind", "01", "轿车", Value("01")},
                    ItemCase{"DecimalGrouping", "amount", "1,234.50", "1,234.50", Value(vt::Dec("1234.5"))},
                    ItemCase{"DecimalBrackets", "amount", "(12.5)", "-12.50", Value(vt::Dec("-12.5"))},
                    ItemCase{"DecimalPercent", "amount", "12.5%", "0.13", Value(vt::Dec("0.13"))},
                    ItemCase{"DecimalCurrency", "amount", "$1,000", "1,000.00", Value(vt::Dec("1000"))},
                    ItemCase{"DecimalLargePercent", "amount", "250%", "2.50", Value(vt::Dec("2.5"))},
                    // Numbers keep their fraction both ways: a key copied as text must arrive unchanged.
                    ItemCase{"NumberFraction", "qty", "7.9", "7.9", Value(7.9)},
                    ItemCase{"NumberPercent", "qty", "250%", "2.5", Value(2.5)},
                    ItemCase{"NumberBrackets", "qty", "(15)", "-15", Value(-15.0)},
                    ItemCase{"LongCurrency", "n", "$1,000", "1000", Value(1000.0)},
                    ItemCase{"Date", "d", "2024-03-05", "2024-03-05", Value(vt::ToDate("2024-03-05"))},
                    ItemCase{"DateTime", "dt", "2024-03-05 10:20:30", "2024-03-05 10:20:30",
                             Value(vt::DateTime(vt::ToDate("2024-03-05"), vt::ToTime("10:20:30")))},
                    ItemCase{"CodeTableShowsDisplay", "flag", "1", "作废", Value("1")},
                    ItemCase{"CheckBoxShowsValueAndDisplay", "cb", "1", "1\t1", Value("1")}),
    [](const auto& i) { return std::string(i.param.name); });

// A character column shows its text through its edit mask, every mask character standing for one character.
// Disabled until the runtime's String(value, format) formats text with "@".
TEST_F(DwServer, MaskedTextReadsThroughTheMask) {
    const long row = car.insertRow(0);
    ASSERT_EQ(svr.uf_setitem(car, row, "code", "abcd"), 1);
    EXPECT_EQ(svr.uf_getitem(car, row, "code"), "ab-cd");
}

TEST_F(DwServer, ItemsOutsideTheTableAndOtherBuffers) {
    const long row = car.insertRow(0);
    ASSERT_EQ(svr.uf_setitem(car, row, "amount", "3.5"), 1);
    ASSERT_EQ(svr.uf_setitem(car, row, "flag", "1"), 1);
    // The same field is read in two ways: the text passes through the display format and gives
    // 7.0, the value call returns 7.00 as a string and not as a number.
    EXPECT_EQ(svr.uf_getitem(car, row, "c_total"), "7.0") << "a computed field with its format";
    EXPECT_EQ(svr.uf_getitemany(car, row, "c_total"), Value("7.00")) << "the evaluated text";
    EXPECT_EQ(svr.uf_getitem(car, row, "nosuch"), "");
    // For an unknown column the text call gives an empty string and the value call gives null, so
    // only the latter can be told from an empty text.
    EXPECT_TRUE(svr.uf_getitemany(car, row, "nosuch").isNull());
    EXPECT_EQ(svr.uf_setitem(car, row, "nosuch", "1"), 0);
    // Columns can also be addressed by number, counted from 1: amount is the second column, at
    // index 1 in the lists above. A number beyond the last column behaves like an unknown name.
    EXPECT_EQ(svr.uf_getitem(car, row, 2), svr.uf_getitem(car, row, "amount"));
    EXPECT_EQ(svr.uf_getitem(car, row, 99), "");
    EXPECT_EQ(svr.uf_setitem(car, row, 99, "1"), 0);
    // Must come before the delete: resetUpdate clears the row's new status, and in a DataWindow it
    // also empties the delete buffer, so called afterwards it would discard the row read below.
    ASSERT_EQ(car.resetUpdate(), 1);
    ASSERT_EQ(car.deleteRow(row), 1);
    // The stored code 1 comes back, where the primary buffer would show 作废.
    EXPECT_EQ(svr.uf_getitem(car, 1, "flag", Buffer::Delete), "1")
        << "no display step outside the primary buffer";
}

// ---- describe and modify ----

TEST_F(DwServer, DescribeOneObjectEveryColumnAndFailures) {
    std::vector<u_ncs_dwobjectattrib> a;
    EXPECT_EQ(svr.uf_describe(car, a, "Visible", "code"), 1);
    EXPECT_EQ(a[0].is_column, "code");
    EXPECT_EQ(a[0].is_datatype, "char(20)") << "one named object keeps the whole type";
    EXPECT_EQ(a[0].is_value, "1");

    std::vector<u_ncs_dwobjectattrib> cols;
    // With a type filter there is one record for each column, and here the type is cut to five
    // characters again.
    EXPECT_EQ(svr.uf_describe(car, cols, "tabsequence", "column"), 1);
    ASSERT_GE(cols.size(), 10u);
    EXPECT_EQ(cols[1].is_column, "amount");
    EXPECT_EQ(cols[1].is_coldbname, "car.amount");
    EXPECT_EQ(cols[1].is_header, "金额");
    EXPECT_EQ(cols[1].is_datatype, "decim");
    EXPECT_EQ(cols[1].is_value, "20");

    std::vector<u_ncs_dwobjectattrib> bad;
    // A failure still fills the record, with error texts in the place of type and value. Callers
    // must look at the return value before they use the fields.
    EXPECT_EQ(svr.uf_describe(car, bad, "Visible", "nosuch"), -1);
    EXPECT_EQ(bad[0].is_column, "nosuch");
    EXPECT_EQ(bad[0].is_datatype, "Error describing ColType attribute of nosuch");
    EXPECT_EQ(bad[0].is_value, "Error describing Visible attribute of nosuch");

    DataStore empty;
    std::vector<u_ncs_dwobjectattrib> nothing;
    EXPECT_EQ(svr.uf_describe(empty, nothing, "Visible"), -1) << "no object: \"*\" is taken as a name";
    EXPECT_EQ(nothing[0].is_value, "Error describing Visible attribute of *");

    std::vector<u_ncs_dwobjectattrib> headers;
    // With a filter the error names the object by its position, so the second header object, index
    // 1, reports Column #2.
    EXPECT_EQ(svr.uf_describe(car, headers, "nonsense", "*", "header"), -1);
    EXPECT_EQ(headers[1].is_value, "Error describing nonsense attribute of Column #2");
}

TEST_F(DwServer, DescribeKeepsAValueThatHoldsAnExclamationMark) {
    // Describe answers an invalid request with an exclamation mark. A tag that merely ends in one
    // must not be mistaken for such an error.
    ASSERT_EQ(car.modify("code.tag='注意!'"), "");
    std::vector<u_ncs_dwobjectattrib> a;
    EXPECT_EQ(svr.uf_describe(car, a, "tag", "code"), 1);
    EXPECT_EQ(a[0].is_value, "注意!");
}

TEST_F(DwServer, ModifySetsEveryMatchedObjectOrRetriesQuoted) {
    // The result follows Modify: an empty string means success, any other text is the error. The
    // filter reaches all detail columns, of which two are sampled below.
    EXPECT_EQ(svr.uf_modify(car, "Visible", "0", "column", "detail", false), "");
    EXPECT_EQ(car.describe("code.visible qty.visible"), "0\n0");
    EXPECT_EQ(svr.uf_modify(car, "text", "新 标题", "code_t"), "") << "plain text only goes through quoted";
    EXPECT_EQ(car.describe("code_t.text"), "新 标题");
    EXPECT_EQ(svr.uf_modify(car, "text", "it's", "code_t"), "") << "a quote in the value is escaped";
    EXPECT_EQ(car.describe("code_t.text"), "it's");
    EXPECT_NE(svr.uf_modify(car, "x", "abc", "nosuch"), "");
}

// A value is one value of one setting, whatever it holds: it never ends early to start settings of its
// own.
TEST_F(DwServer, ModifyValueCannotCarryFurtherSettings) {
    // A snapshot of neighbouring settings, taken first because each value below tries to change
    // one of them.
    const std::string before = car.describe("code_t.text code_t.visible qty.visible");
    // Each value tries another way to end early: a blank, a tilde, a closing quote or a closing
    // bracket. The result of the call is ignored, since the rule holds whether the colour is
    // accepted or refused.
    for (const char* value : {"255 code_t.text='x' code_t.visible=0", "255~ qty.visible=0",
                              "'a' code_t.visible=0", "0) qty.visible=(0"}) {
        SCOPED_TRACE(value);
        svr.uf_modify(car, "color", value, "code_t");
        EXPECT_EQ(car.describe("code_t.text code_t.visible qty.visible"), before);
    }
    // For a text the whole string is a legal value, so it is stored as it stands and visible
    // remains 1.
    EXPECT_EQ(svr.uf_modify(car, "text", "x code_t.visible=0", "code_t"), "");
    EXPECT_EQ(car.describe("code_t.text code_t.visible"), "x code_t.visible=0\n1");
}

// ---- edit style from the catalogue ----

class EditStyles : public DwServer {
  protected:
    // Writes one catalogue row for each entry and numbers them from 1. The order of the entries
    // matters, because the service tells the parts of a style apart by their position. An ASSERT
    // in a helper leaves the helper alone and not the calling test.
    void style(const char* name, int type, std::vector<std::pair<std::string, std::string>> entries) {
        int seq = 0;
        for (auto& [edit, work] : entries)
            ASSERT_EQ(db().execute("insert into pbcatedt (pbe_name, pbe_edit, pbe_type, pbe_seqn, pbe_work) "
                                   "values (:n, :e, :t, :s, :w)",
                                   {name, edit, type, ++seq, work}),
                      0)
                << db().SQLErrText;
    }
};

TEST_F(EditStyles, AppliesDropDownCheckBoxAndListStyles) {
    // The positions are data object, data column and display column. The third row's work text
    // holds the width before its comma, so "60,x" gives 60.
    style("s_dddw", 88, {{"dd_gw_kind", ""}, {"bm", ""}, {"mc", "60,x"}});
    style("s_check", 85, {{"作废", ""}, {"Y", ""}, {"N", ""}});
    // The first row is skipped, then display text and value alternate, with blanks trimmed: " Yes
    // " and 1 become Yes, tab, 1, slash.
    style("s_list", 87, {{"header", ""}, {" Yes ", ""}, {"1", ""}, {"No", ""}, {"0", ""}});
    // The last display text has no value row, so the list ends after its tab, without a slash.
    style("s_even", 87, {{"header", ""}, {"Yes", ""}, {"1", ""}, {"No", ""}});
    // This type is none of the three used above; the call still answers 0.
    style("s_other", 89, {{"x", ""}});
    EXPECT_EQ(svr.uf_setdwoeditstyle(car, "hidden", "s_dddw"), 0);
    EXPECT_EQ(
        car.describe(
            "hidden.dddw.name hidden.dddw.datacolumn hidden.dddw.displaycolumn hidden.dddw.percentwidth"),
        "dd_gw_kind\nbm\nmc\n60");
    EXPECT_EQ(svr.uf_setdwoeditstyle(car, "cb", "s_check"), 0);
    EXPECT_EQ(car.describe("cb.checkbox.text cb.checkbox.on cb.checkbox.off"), "作废\nY\nN");
    EXPECT_EQ(svr.uf_setdwoeditstyle(car, "code", "s_list"), 0);
    EXPECT_EQ(car.describe("code.values"), "Yes\t1/No\t0/");
    EXPECT_EQ(svr.uf_setdwoeditstyle(car, "qty", "s_even"), 0);
    EXPECT_EQ(car.describe("qty.values"), "Yes\t1/No\t");
    EXPECT_EQ(svr.uf_setdwoeditstyle(car, "n", "s_other"), 0);
}

TEST_F(EditStyles, RefusalsLeaveTheColumnAsItWas) {
    // Two rows where the drop-down style takes three.
    style("s_short", 88, {{"dd_gw_kind", ""}, {"bm", ""}});
    // Comparing the whole syntax would reveal even a partly applied style, in whichever object it
    // landed.
    const std::string before = car.describe("DataWindow.Syntax");
    EXPECT_EQ(svr.uf_setdwoeditstyle(car, "code", "s_short"), -1);
    EXPECT_EQ(svr.uf_setdwoeditstyle(car, "code", "s_unknown"), -1);
    EXPECT_EQ(svr.uf_setdwoeditstyle(car, "code_t", "s_short"), -1) << "not a column";
    EXPECT_EQ(car.describe("DataWindow.Syntax"), before);
    EXPECT_EQ(svr.uf_setdwoeditstyle(car, "flag", ""), 0);
    EXPECT_EQ(car.describe("flag.values"), "");
}

// ---- drop-down set-up ----

TEST_F(DwServer, AddDropDownsAndPlainEdit) {
    // One record serves all the calls below: the drop-down data window reads the object and column
    // names, the list reads is_value.
    u_ncs_dwobjectattrib r;
    r.is_dataobject = "dd_gw_kind";
    r.is_valuecol = "bm";
    r.is_displaycol = "mc";
    r.is_percentwidth = "120";
    r.is_limit = "";
    EXPECT_EQ(svr.uf_add_dddw(car, "hidden", r, true), 1);
    EXPECT_EQ(car.describe("hidden.dddw.name hidden.dddw.percentwidth hidden.dddw.limit"),
              "dd_gw_kind\n120\n10");
    EXPECT_EQ(car.getChild("hidden")->rowCount(), 4) << "the child is retrieved";
    // The double quote sits inside the value on purpose, as it would end a value that was quoted
    // without escaping.
    r.is_value = "甲\"乙\t1/丙\t2/";
    EXPECT_EQ(svr.uf_add_ddlb(car, "code", r, true), 1);
    EXPECT_EQ(car.describe("code.values"), "甲\"乙\t1/丙\t2/") << "the value list arrives whole";
    EXPECT_EQ(svr.uf_add_checkbox(car, "qty", r, true), 1);
    // With false as the last argument, a record with no fields set is accepted as well.
    EXPECT_EQ(svr.uf_add_dddw(car, "qty", u_ncs_dwobjectattrib{}, false), 1);
    EXPECT_EQ(svr.uf_add_radiobuttons(car, "nosuch", r, true), -1) << "a refused Modify is reported";
}

// The display column is passed before the data column, so "mc" shows and "bm" is stored. Swapping
// them would still compile, since both are strings.
TEST_F(DwServer, SetDropDownOnAColumnObject) {
    EXPECT_EQ(svr.uf_setdwodddwpercent(car, "code", "dd_gw_kind", "mc", "bm", 80), 0);
    EXPECT_EQ(
        car.describe("code.dddw.name code.dddw.displaycolumn code.dddw.datacolumn code.dddw.percentwidth"),
        "dd_gw_kind\nmc\nbm\n80");
    EXPECT_EQ(svr.uf_setdwodddw(car, "flag", "", "mc", "bm"), -1);
    // The refused call has removed the code table of flag all the same; "?" is Describe's answer
    // for a property without a value. Here -1 does not mean the column is unchanged.
    EXPECT_EQ(car.describe("flag.values flag.dddw.name"), "\n?");
    EXPECT_EQ(svr.uf_setdwodddw(car, "code_t", "dd_gw_kind", "mc", "bm"), -1);
}

TEST_F(DwServer, RetrieveAndRefreshDropDowns) {
    EXPECT_EQ(svr.uf_dwc_retrieve(car), 1);
    EXPECT_EQ(car.getChild("kind")->rowCount(), 4);
    // Turns hidden into a drop-down whose data object takes the retrieval argument as_car, next to
    // kind, which takes none.
    ASSERT_EQ(
        car.modify("hidden.dddw.name=dd_gw_painter hidden.dddw.datacolumn=bm hidden.dddw.displaycolumn=bm"),
        "");
    DataStore* painter = car.getChild("hidden");
    ASSERT_NE(painter, nullptr);
    // Emptied so that the four rows found afterwards must come from the refresh.
    car.getChild("kind")->reset();
    EXPECT_EQ(svr.uf_refreshdddws(car), 2) << "a child with an argument counts";
    EXPECT_EQ(car.getChild("kind")->rowCount(), 4);
    EXPECT_EQ(painter->rowCount(), 0) << "but is not retrieved";
    DataStore empty;
    EXPECT_EQ(svr.uf_refreshdddws(empty), 0);
    EXPECT_EQ(svr.uf_dwc_retrieve(empty), 0);
}

// ---- retrieval arguments ----

TEST(RetrievalArguments, DeclarationAndPainterClauses) {
    // No database fixture is used here, so the data objects that are later created by name have to
    // be registered first.
    gw_test::registerFixtures();
    DataStore ds;
    ASSERT_EQ(ds.create(R"(release 6; datawindow(processing=0) detail(height=60)
table(column=(type=char(10) name=a dbname="a" ) retrieve="select a from t where a = :As_Code and y = :al_year"
 arguments=(("As_Code", string),("al_year", number)) ))"),
              1);
    // The old entries are replaced and not added to, so two names remain. "As_Code" comes back in
    // lower case.
    Strings names = {"old"}, types = {"old"};
    EXPECT_EQ(svr.uf_dwarguments(ds, names, types), 2);
    EXPECT_EQ(names, (Strings{"as_code", "al_year"}));
    EXPECT_EQ(types, (Strings{"string", "number"}));

    DataStore none;
    ASSERT_EQ(none.create(R"(release 6; datawindow(processing=0) detail(height=60)
table(column=(type=char(10) name=a dbname="a" ) retrieve="select a from t" ))"),
              1);
    // No declared arguments give -1 and leave both arrays alone, so names still holds the pair
    // from the call before.
    EXPECT_EQ(svr.uf_dwarguments(none, names, types), -1);
    EXPECT_EQ(names.size(), 2u) << "the arrays keep what they held";

    // A dwchild takes a separate path with a different rule for empty results: a child without
    // arguments answers 0 and clears both arrays. A child that points to nothing answers -1.
    DataStore painter("dd_gw_painter");
    EXPECT_EQ(svr.uf_dwarguments(dwchild{&painter}, names, types), 1);
    EXPECT_EQ(names, Strings{"as_car"}) << "the name is cut at the word type";
    EXPECT_EQ(types, Strings{"string"});
    DataStore plain("dd_gw_kind");
    EXPECT_EQ(svr.uf_dwarguments(dwchild{&plain}, names, types), 0);
    EXPECT_TRUE(names.empty() && types.empty());
    EXPECT_EQ(svr.uf_dwarguments(dwchild{nullptr}, names, types), -1);
}

// ---- database error report ----

TEST(DbErrorReport, LabelsCodesAndMaskedPassword) {
    // Filled by hand, since the report reads the object's fields and needs no connection.
    vt::Transaction tr;
    tr.SQLCode = -1;
    tr.SQLDBCode = -193;
    tr.DBMS = "ODBC";
    tr.Database = "postgresql://u1:drei@db/ydgl";
    tr.UserID = "u1";
    // Three spellings in one field: inside a quoted connect string, with blanks around the equals
    // sign, and a quoted password that itself holds a blank. The masking must stop at the
    // semicolon or comma, so that x=1 and the next setting stay readable.
    tr.DBParm = "ConnectString='DSN=ydgl;UID=sa;PWD=geheim;x=1',PWD = zwei,Password='vier fünf'";
    tr.LogID = "sa";
    tr.ServerName = "srv";
    tr.SQLErrText = "duplicate key; password=sechs";
    const std::string r = u_ncs_dwserver::dbErrorReport(tr, "保存失败 pwd=sieben");
    EXPECT_EQ(
        r,
        "保存失败 pwd=***\r\n\r\n事务错误代码 : -1\r\n数据库错误代码 : -193\r\n数据库管理系统 : ODBC\r\n"
        "数据库    : postgresql://u1:***@db/ydgl\r\n用户标识号 : u1\r\n"
        "DBParm  : ConnectString='DSN=ydgl;UID=sa;PWD=***;x=1',PWD = ***,Password=***\r\n注册标识号 : sa\r\n"
        "服务器名  : srv\r\n自动提交  : False\r\n数据库错误信息 : duplicate key; password=***\r\n");
    // Checks each password part on its own; "vier" and "fünf" are separate, so half of the quoted
    // password showing through would fail too.
    for (const char* secret : {"drei", "geheim", "zwei", "vier", "fünf", "sechs", "sieben"})
        EXPECT_EQ(r.find(secret), std::string::npos) << secret;
    EXPECT_EQ(u_ncs_dwserver::dbErrorReport(tr, "").substr(0, 4), "\r\n\r\n");
}

TEST(DbErrorReport, NoErrorAndNotFoundOpenNothing) {
    vt::Transaction tr;
    // 0 is success and 100 is "not found"; neither counts as a database error, so the call answers
    // 0.
    for (long code : {0L, 100L}) {
        tr.SQLCode = code;
        EXPECT_EQ(svr.uf_db_error(tr, "x"), 0) << code;
    }
}

}  // namespace
