// Tests of the data-window definition: the syntax round trip over the system's own texts, Describe answers,
// Modify commands (and that a rejected one changes nothing), and the data-object registry.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "datawindow/definition.h"

namespace vt::dw {
namespace {

// The two set-up templates of the print tool's column chooser, character for character (they end in
// four and two blanks).
const char* const kChooserOneMark =
    R"dw(release 6; datawindow(units=0 timer_interval=0 color=16777215 processing=0 print.documentname="" print.orientation = 0 print.margin.left = 110 print.margin.right = 110 print.margin.top = 96 print.margin.bottom = 96 print.paper.source = 0 print.paper.size = 0 print.prompt=no print.buttons=no print.preview.buttons=no ) summary(height=0 color="536870912" ) footer(height=0 color="536870912" ) detail(height=68 color="536870912" ) table(column=(type=char(10) updatewhereclause=no name=bz dbname="bz" )  column=(type=number updatewhereclause=no name=x dbname="x" initial="0" )  column=(type=number updatewhereclause=no name=t_x dbname="t_x" )  column=(type=number updatewhereclause=no name=t_y dbname="t_y" )  column=(type=char(10) updatewhereclause=no name=width_x dbname="width_x" )  column=(type=char(10) updatewhereclause=no name=width_t_x dbname="width_t_x" )  column=(type=number updatewhereclause=no name=iselected dbname="iSelected" initial="0" )  column=(type=char(30) updatewhereclause=no name=cdisplayname dbname="cDisplayName" )  column=(type=char(20) updatewhereclause=no name=cdataname dbname="cDataName" )  ) column(band=detail id=1 alignment="0" tabsequence=32766 border="2" color="255" x="18" y="4" height="48" width="73" format="[general]"  name=bz edit.limit=0 edit.case=any edit.autoselect=yes  font.face="Arial" font.height="-10" font.weight="400"  font.family="2" font.pitch="2" font.charset="0" background.mode="2" background.color="16777215" ) column(band=detail id=8 alignment="0" tabsequence=10 border="0" color="0" x="123" y="4" height="52" width="823" format="[general]"  name=cdisplayname edit.limit=0 edit.case=any edit.autoselect=yes edit.autohscroll=yes  font.face="宋体" font.height="-9" font.weight="400"  font.family="2" font.pitch="2" font.charset="134" background.mode="1" background.color="536870912" ) htmltable(border="1" cellpadding="0" cellspacing="0" generatecss="no" nowrap="yes")    )dw";
// The table declares eleven columns, but only three column objects show them, with ids 10, 1 and 2
// pointing at cdisplayname, bz1 and bz. The two header texts have no name, so this template counts
// as 3 named objects while objects() returns 5. Both texts also glue border to the closing quote
// of the text value, which the reader must accept without a blank.
const char* const kChooserSubentry =
    R"dw(release 6; datawindow(units=0 timer_interval=0 color=16777215 processing=0 print.documentname="" print.orientation = 0 print.margin.left = 110 print.margin.right = 110 print.margin.top = 96 print.margin.bottom = 96 print.paper.source = 0 print.paper.size = 0 print.prompt=no print.buttons=no print.preview.buttons=no ) header(height=200 color="536870912" ) summary(height=0 color="536870912" ) footer(height=0 color="536870912" ) detail(height=68 color="536870912" ) table(column=(type=char(10) updatewhereclause=no name=bz1 dbname="bz1" )  column=(type=char(10) updatewhereclause=no name=bz dbname="bz" )  column=(type=number updatewhereclause=no name=x dbname="x" initial="0" )  column=(type=number updatewhereclause=no name=t_x dbname="t_x" )  column=(type=number updatewhereclause=no name=t_y dbname="t_y" )  column=(type=char(10) updatewhereclause=no name=width_x dbname="width_x" )  column=(type=char(10) updatewhereclause=no name=width_t_x dbname="width_t_x" )  column=(type=number updatewhereclause=no name=iselected_t dbname="iSelected_t" )  column=(type=number updatewhereclause=no name=iselected dbname="iSelected" initial="0" )  column=(type=char(30) updatewhereclause=no name=cdisplayname dbname="cDisplayName" )  column=(type=char(20) updatewhereclause=no name=cdataname dbname="cDataName" )  ) text(band=header alignment="2" text="列 标 题"border="0" color="0" x="9" y="12" height="180" width="73"  font.face="Arial" font.height="-9" font.weight="400"  font.family="2" font.pitch="2" font.charset="0" background.mode="2" background.color="16777215" ) text(band=header alignment="2" text="字 段 值"border="0" color="0" x="114" y="12" height="180" width="73"  font.face="Arial" font.height="-9" font.weight="400"  font.family="2" font.pitch="2" font.charset="0" background.mode="2" background.color="16777215" ) column(band=detail id=10 alignment="0" tabsequence=10 border="0" color="0" x="219" y="4" height="52" width="823" format="[general]"  name=cdisplayname edit.limit=0 edit.case=any edit.autoselect=yes edit.autohscroll=yes  font.face="宋体" font.height="-9" font.weight="400"  font.family="2" font.pitch="2" font.charset="134" background.mode="1" background.color="536870912" ) column(band=detail id=1 alignment="2" tabsequence=32766 border="2" color="255" x="9" y="4" height="48" width="73" format="[general]"  name=bz1 edit.limit=0 edit.case=any edit.autoselect=yes  font.face="Arial" font.height="-10" font.weight="400"  font.family="2" font.pitch="2" font.charset="0" background.mode="2" background.color="16777215" ) column(band=detail id=2 alignment="2" tabsequence=32766 border="2" color="255" x="114" y="4" height="48" width="73" format="[general]"  name=bz edit.limit=0 edit.case=any edit.autoselect=yes  font.face="Arial" font.height="-10" font.weight="400"  font.family="2" font.pitch="2" font.charset="0" background.mode="2" background.color="16777215" ) htmltable(border="1" cellpadding="0" cellspacing="0" generatecss="no" nowrap="yes")  )dw";

// A grid with a group, arguments, keys, every edit style, a property expression and unnamed objects.
const char* const kGrid = R"dw(release 6;
datawindow(units=0 timer_interval=0 color=16777215 processing=1 print.documentname="" print.orientation = 0 print.margin.left = 110 print.paper.size = 0 print.prompt=no )
header(height=76 color="536870912" )
summary(height=0 color="536870912" )
footer(height=0 color="536870912" )
detail(height=68 color="536870912" )
table(column=(type=char(20) updatewhereclause=yes key=yes update=yes name=chepai dbname="car.chepai" )
 column=(type=decimal(2) updatewhereclause=yes update=yes name=jine dbname="car.jine" initial="0" validation="jine >= 0" validationmsg="~"金额~"不能为负" )
 column=(type=char(1) updatewhereclause=yes name=bz dbname="car.bz" values="是	1/否	0/" )
 column=(type=char(10) updatewhereclause=yes name=leixing dbname="car.leixing" )
 column=(type=datetime updatewhereclause=yes name=riqi dbname="car.riqi" )
 column=(type=long updatewhereclause=yes name=zt dbname="car.zt" values="已审核~t1/未审核~t0/" )
 retrieve="select chepai, jine, bz, leixing, riqi, zt from car where owner = :as_owner and nian = :al_year"
 update="car" updatewhere=1 updatekeyinplace=no
 arguments=(("as_owner", string),("al_year", number)) )
group(level=1 header.height=60 trailer.height=52 by=("leixing" ) header.color="536870912" trailer.color="536870912" )
text(band=header alignment="2" text="车牌"border="6" color="0" x="9" y="8" height="56" width="300" name=chepai_t font.face="宋体" font.height="-9" background.mode="1" background.color="536870912" )
text(band=header.1 alignment="0" text="类型" border="0" color="0" x="9" y="4" height="52" width="200" name=leixing_t font.face="宋体" )
column(band=detail id=1 alignment="0" tabsequence=10 border="0" color="0" x="9" y="4" height="56" width="300" format="[general]" name=chepai edit.limit=20 edit.case=any edit.autoselect=yes edit.autohscroll=yes font.face="宋体" background.mode="2" background.color="536870912~tif(mod(getrow(),2)=0,rgb(206,227,237),15793151)" )
column(band=detail id=2 alignment="1" tabsequence=20 border="0" color="0" x="320" y="4" height="56" width="200" format="###,##0.00" name=jine editmask.mask="###,###.00" editmask.focusrectangle=no )
column(band=detail id=3 alignment="2" tabsequence=30 border="0" color="0" x="530" y="4" height="56" width="80" name=bz checkbox.text="作废" checkbox.on="1" checkbox.off="0" checkbox.scale=no )
column(band=detail id=4 alignment="0" tabsequence=40 border="0" color="0" x="620" y="4" height="56" width="200" name=leixing dddw.name=dd_leixing dddw.displaycolumn=mingcheng dddw.datacolumn=bianma dddw.percentwidth=100 dddw.limit=0 dddw.allowedit=no )
column(band=detail id=5 visible="0" alignment="0" tabsequence=0 border="0" color="0" x="830" y="4" height="56" width="300" name=riqi editmask.mask="yyyy-mm-dd" )
column(band=detail id=6 alignment="0" tabsequence=50 border="0" color="0" x="1140" y="4" height="56" width="300" name=zt radiobuttons.columns=2 radiobuttons.scale=no )
compute(band=trailer.1 alignment="1" expression="sum(jine for group 1)" border="0" color="0" x="320" y="4" height="52" width="200" format="#,##0.00" name=c_sum )
line(band=detail x1="0" y1="64" x2="600" y2="64" name=l_1 pen.style="2" pen.width="5" pen.color="0" background.mode="2" background.color="16777215" )
bitmap(band=header filename="" x="-100" y="-100" height="1" width="1" border="0" name=sort_flag tag="" )
button(band=header text="设置" filename="" action="0" x="700" y="4" height="64" width="200" name=b_set vtextalign="0" htextalign="0" )
text(band=footer text="无名" x="0" y="0" height="40" width="100" )
htmltable(border="1" cellpadding="0" cellspacing="0" generatecss="no" nowrap="yes")
)dw";

// A drop-down child whose painter-form retrieve declares its argument with arg(name = ... type = ...).
const char* const kPainterChild = R"dw(release 6;
datawindow(units=0 processing=0 )
detail(height=68 )
table(column=(type=char(10) updatewhereclause=yes name=bianma dbname="leixing.bianma" )
 column=(type=char(30) updatewhereclause=yes name=mingcheng dbname="leixing.mingcheng" )
 retrieve="PAINTER( VERSION(400) TABLE(NAME=~"leixing~" ) COLUMN(NAME=~"leixing.bianma~") WHERE( EXP1 =~"leixing.bh~" OP =~"=~" EXP2 =~":as_bh~" ) ) ARG(NAME = ~"as_bh~" TYPE = string) "
 arguments=(("as_bh", string)) )
column(band=detail id=1 x="0" y="0" height="56" width="200" name=bianma )
)dw";

// A composite: one nested report, no arguments; and a stored-procedure source.
const char* const kComposite = R"dw(release 6;
datawindow(units=0 color=16777215 processing=5 print.margin.top = 96 )
detail(height=400 )
table(column=(type=char(10) name=a dbname="a" ) )
report(band=detail dataobject="d_card" x="0" y="0" height="400" width="2000" border="0" height.autosize=yes criteria="" nest_arguments=(("as_owner")) trail_footer = yes name=dw_1 visible="1" slideup=directlyabove )
)dw";
// The table is filled by a procedure instead of a retrieve, and no visual object is declared, so
// the object list must come out empty. The quoted procedure text holds a semicolon, commas and
// equals signs that must stay part of the one value.
const char* const kProcedure = R"dw(release 6; datawindow(processing=0) detail(height=60)
table(column=(type=decimal(4) name=c1 dbname="c1" ) column=(type=decimal(4) name=c2 dbname="c2" )
 procedure="1 execute dbo.p_yue;0 @w_start = :w_start, @w_end = :w_end" arguments=(("w_start", datetime),("w_end", datetime)) )
)dw";

// A parse failure is recorded with the parser's own message but does not stop the test: the caller
// then gets an empty Definition instead of a read from an empty optional. Checks that follow may
// fail too, so the first message is the one to read.
Definition load(std::string_view text) {
    std::string error;
    std::optional<Definition> d = Definition::parse(text, &error);
    EXPECT_TRUE(d.has_value()) << error;
    return d ? std::move(*d) : Definition();
}

// The search resumes one character after each hit, so overlapping hits would count separately:
// "aa" is found twice in "aaa". The needles used in these tests cannot overlap themselves, so here
// the result is the plain number of occurrences.
size_t count(std::string_view hay, std::string_view needle) {
    size_t n = 0;
    for (size_t p = hay.find(needle); p != std::string_view::npos; p = hay.find(needle, p + 1)) ++n;
    return n;
}

// ---------------------------------------------------------------------------------------------------------
// Syntax: parse, emit, round trip

struct SyntaxCase {
    // Becomes the last part of the generated test name, so it must be unique within the suite and
    // hold only letters, digits and underscores.
    const char* name;
    const char* text;
    // Counts the columns declared in the table clause, not the column objects drawn in a band. The
    // first chooser template declares 9 but draws only 2 of them.
    int columns;
    int objects;  // named visual objects
    // Must be a single digit, because the round-trip test compares exactly 12 characters: the 11
    // of "processing=" and one digit.
    int processing;
};

// The fixture has no state of its own; it only hands one case to each test instance.
class SyntaxRoundTrip : public testing::TestWithParam<SyntaxCase> {};

// Each text is read, checked against the expected counts, written out and read again. The later
// checks look at the emitted text rather than the input, because that is what copies of a
// definition are built from.
TEST_P(SyntaxRoundTrip, ParsesEmitsAndReadsBackEqual) {
    const SyntaxCase& c = GetParam();
    Definition d = load(c.text);
    EXPECT_EQ(d.columnCount(), c.columns);
    EXPECT_EQ(d.processing(), c.processing);
    std::string objects = d.describe("DataWindow.Objects");
    // Names are joined by tabs, so n names hold n-1 tabs: the 12 names of the grid give 11 tabs.
    // An empty list also has no tab and would count as one name, which is why it is handled apart.
    EXPECT_EQ(objects.empty() ? 0 : int(count(objects, "\t")) + 1, c.objects) << objects;

    // Two separate guarantees are checked here. If the emitter dropped a property, the second
    // emission would still match the first, and only the comparison of the two definitions would
    // notice. If it wrote equal definitions in varying forms, only the comparison of the texts
    // would.
    std::string emitted = d.syntax();
    Definition again = load(emitted);
    EXPECT_EQ(again, d) << emitted;
    EXPECT_EQ(again.syntax(), emitted) << "emitting is stable";
    // Copies are made by replacing the first "processing=" and the digit after it: the first one must be
    // the style's, inside the datawindow clause, ahead of any text that holds the word.
    size_t at = emitted.find("processing=");
    EXPECT_EQ(emitted.substr(at, 12), "processing=" + std::to_string(c.processing)) << emitted;
    // The first closing parenthesis in the emitted text ends its first clause at the latest, so a
    // hit before it cannot come from a text, expression or select further on.
    EXPECT_LT(at, emitted.find(")")) << "inside the datawindow clause";
    // A second occurrence of the same setting would make it unclear which one a text replacement
    // has to change, so a repeated property in the input must not be emitted twice with this
    // value.
    EXPECT_EQ(count(emitted, "processing=" + std::to_string(c.processing)), 1u) << emitted;
}

// The short cases pin the edges. Without a release prefix or a processing property the text still
// parses, and "processing=0" is written out. In the late case a print title contains
// "processing=4" and the property itself occurs twice: the first, 1, wins, and it must be emitted
// ahead of the title. The escape case mixes ~", ~~, ~t, a real tab and a double quote inside
// single quotes, all of which must read back equal.
INSTANTIATE_TEST_SUITE_P(
    Texts, SyntaxRoundTrip,
    testing::Values(
        SyntaxCase{"chooser_one_mark", kChooserOneMark, 9, 2, 0},
        SyntaxCase{"chooser_subentry", kChooserSubentry, 11, 3, 0},
        SyntaxCase{"grid_with_group", kGrid, 6, 12, 1}, SyntaxCase{"painter_child", kPainterChild, 2, 1, 0},
        SyntaxCase{"composite", kComposite, 1, 1, 5}, SyntaxCase{"procedure", kProcedure, 2, 0, 0},
        SyntaxCase{"processing_missing", "datawindow(units=0) detail(height=1)", 0, 0, 0},
        SyntaxCase{"processing_late_and_twice",
                   "release 6; datawindow(print.documentname=\"processing=4\" processing=1 "
                   "processing=3) detail(height=1)",
                   0, 0, 1},
        SyntaxCase{"escapes_and_tabs",
                   "release 6; datawindow(processing=0) text(band=header text=\"a~\"b~~c~td\te'f\" "
                   "name=t_1 tag='x\"y' )",
                   0, 1, 0}),
    [](const testing::TestParamInfo<SyntaxCase>& info) { return std::string(info.param.name); });

// Spot checks that single values of the second template end up in the right clause, column or
// object. The round trip alone would not notice a value that is misread the same way both times.
TEST(Syntax, TemplateValuesReachTheTree) {
    Definition d = load(kChooserSubentry);
    // "text="列 标 题"border="0"": a value glued to the next name.
    EXPECT_EQ(d.describe("DataWindow.Header.Height"), "200");
    // The pointer is null when a definition has no table clause, so callers have to test it before
    // use.
    const Clause* table = d.tableClause();
    ASSERT_NE(table, nullptr);
    std::vector<ColumnSpec> cols = d.columns();
    // A fatal check, because the lines below index into the vector and would read past its end if
    // columns were missing.
    ASSERT_EQ(cols.size(), 11u);
    // The name and the dbname of a column are kept apart: the name is lower case here while the
    // dbname keeps its capitals. Indexes start at 0, so cols[7] is the column that paths would
    // call #8.
    EXPECT_EQ(cols[7].name, "iselected_t");
    EXPECT_EQ(cols[7].dbname, "iSelected_t");
    // The initial value is kept as an optional string, not converted to the column's number type.
    EXPECT_EQ(cols[8].initial, std::optional<std::string>("0"));
    EXPECT_EQ(cols[0].typeText, "char(10)");
    EXPECT_EQ(cols[0].type.kind, ColumnKind::Char);
    EXPECT_EQ(cols[0].type.size, 10);
    std::vector<const Clause*> objects = d.objects();
    // Five are two texts and three columns. Unnamed objects are included, unlike in the
    // DataWindow.Objects answer, while bands, the table clause and the htmltable clause are not
    // objects.
    ASSERT_EQ(objects.size(), 5u);
    // Objects come in the order of the text, so the first one is the header text whose value is
    // followed by border without a blank. Reading both values shows that the glued pair was split
    // at the closing quote.
    EXPECT_EQ(objects[0]->get("text"), "列 标 题");
    EXPECT_EQ(objects[0]->get("border"), "0");
    EXPECT_EQ(d.datawindowClause().get("print.orientation"), "0");
    EXPECT_EQ(d.datawindowClause().get("print.margin.left"), "110");
}

// The typed accessors read the same table and group clauses that describe() answers from, but
// return enums, flags and lists. The grid covers a select source and the procedure text covers the
// other kind.
TEST(Syntax, ModelViewsOfTheTableClause) {
    Definition d = load(kGrid);
    // Only the first 14 characters are compared, the length of "select chepai,", which is enough
    // to show that the retrieve text was found and its quotes removed.
    EXPECT_EQ(d.retrieve().substr(0, 14), "select chepai,");
    EXPECT_EQ(d.updateTable(), "car");
    // The number 1 in the text maps to the enum value for key and updatable columns.
    EXPECT_EQ(d.updateWhere(), UpdateWhere::KeyAndUpdatable);
    EXPECT_FALSE(d.updateKeyInPlace());
    std::vector<Argument> args = d.arguments();
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0].name, "as_owner");
    EXPECT_EQ(args[0].type, "string");
    EXPECT_EQ(args[1].name, "al_year");
    EXPECT_EQ(args[1].type, "number");
    std::vector<ColumnSpec> cols = d.columns();
    // Flags that are not written count as false: the third column has no update property, so its
    // update flag must be off, while the first two say yes explicitly.
    EXPECT_TRUE(cols[0].key);
    EXPECT_TRUE(cols[1].update);
    EXPECT_FALSE(cols[2].update);
    EXPECT_EQ(cols[1].type.kind, ColumnKind::Decimal);
    // For a decimal, size holds the number in the parentheses, so decimal(2) gives 2; for a char
    // column the same field holds the length.
    EXPECT_EQ(cols[1].type.size, 2);
    // Escapes are already resolved in the views: ~" has become a plain quote here, and ~t in the
    // code table of the last column has become a real tab.
    EXPECT_EQ(cols[1].validationMessage, "\"金额\"不能为负");
    EXPECT_EQ(cols[5].values, "已审核\t1/未审核\t0/");
    // Lookup by name ignores case and counts from 1, which leaves 0 free to mean that there is no
    // such column. Subtract 1 before using the result as an index into columns().
    EXPECT_EQ(d.columnNumber("RIQI"), 5);
    EXPECT_EQ(d.columnNumber("nosuch"), 0);
    std::vector<GroupSpec> groups = d.groups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].level, 1);
    // The grouping columns come as a list of bare names, without the quotes and parentheses of the
    // by property.
    EXPECT_EQ(groups[0].by, std::vector<std::string>{"leixing"});

    Definition proc = load(kProcedure);
    // A definition has a select or a procedure as its source; the one that is not there reads as
    // an empty string. Arguments are declared the same way for both, so the two datetime arguments
    // are still found.
    EXPECT_TRUE(proc.retrieve().empty());
    EXPECT_EQ(proc.procedure(), "1 execute dbo.p_yue;0 @w_start = :w_start, @w_end = :w_end");
    EXPECT_EQ(proc.arguments().size(), 2u);
}

TEST(Syntax, ArgumentDeclarationsAsTheServiceReadsThem) {
    // The argument reader lower-cases the syntax and looks for these exact forms.
    std::string grid = Definition(load(kGrid)).syntax();
    // The emitter sets its own spacing: the grid's text has no blank between the two argument
    // pairs, yet the emitted form has one after the comma. Since the form is searched for
    // literally, a change in that spacing would hide the arguments from the reader.
    EXPECT_NE(grid.find("arguments=((\"as_owner\", string), (\"al_year\", number))"), std::string::npos)
        << grid;
    std::string child = load(kPainterChild).syntax();
    // This declaration sits inside the quoted retrieve value, so its quotes must be emitted as ~"
    // again. A different but equivalent escape would still parse, but it would no longer match the
    // form that is looked for.
    EXPECT_NE(child.find("ARG(NAME = ~\"as_bh~\" TYPE = string)"), std::string::npos) << child;
    // With no arguments the property is left out altogether, not written as an empty list.
    EXPECT_EQ(load(kChooserOneMark).syntax().find("arguments=("), std::string::npos);
}

// A copy with another style is made by editing the emitted text, not through modify(). The
// replacement covers 12 characters, the word with its equals sign and one digit, so it depends on
// the single-digit form that the round-trip test guards. Objects and column count must be the same
// afterwards, which shows that nothing else was touched.
TEST(Syntax, ProcessingSurgeryTurnsAGridIntoABandedReport) {
    Definition grid = load(kGrid);
    std::string text = grid.syntax();
    size_t at = text.find("processing=");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 12, "processing=0");
    Definition copy = load(text);
    EXPECT_EQ(copy.describe("DataWindow.Processing"), "0");
    EXPECT_EQ(copy.describe("DataWindow.Objects"), grid.describe("DataWindow.Objects"));
    EXPECT_EQ(copy.columns().size(), grid.columns().size());
}

struct BadSyntax {
    const char* name;
    const char* text;
};

class SyntaxErrors : public testing::TestWithParam<BadSyntax> {};

// A malformed text yields no Definition at all, never a partial one, and the message must contain
// the word "position" so that the fault can be located in a long one-line text.
TEST_P(SyntaxErrors, AnswerNothingWithAPositionedError) {
    std::string error;
    EXPECT_FALSE(Definition::parse(GetParam().text, &error).has_value());
    EXPECT_NE(error.find("position"), std::string::npos) << error;
}

// Each text breaks one rule of the grammar and is otherwise well formed. The stray parenthesis
// follows two complete clauses, so the parser must read to the very end and not stop once it has
// something usable. In the missing-value case the closing parenthesis must not be taken for the
// value.
INSTANTIATE_TEST_SUITE_P(
    Texts, SyntaxErrors,
    testing::Values(BadSyntax{"unterminated_string", "release 6; datawindow(processing=0) text(text=\"abc )"},
                    BadSyntax{"missing_close", "release 6; datawindow(processing=0 detail(height=1)"},
                    BadSyntax{"missing_value", "release 6; datawindow(processing= )"},
                    BadSyntax{"missing_semicolon", "release 6 datawindow(processing=0)"},
                    BadSyntax{"clause_without_paren", "release 6; datawindow(processing=0) detail height=1"},
                    BadSyntax{"stray_close", "release 6; datawindow(processing=0) )"}),
    [](const testing::TestParamInfo<BadSyntax>& info) { return std::string(info.param.name); });

// Type names are matched without regard to case. An unknown name such as blob, or a size that is
// not a number as in char(x), gives the Unknown kind with size 0 and the value type Any instead of
// an error. Several kinds share a value type: timestamp and datetime are both DateTime values.
TEST(Syntax, ColumnTypes) {
    struct Case {
        const char* text;
        ColumnKind kind;
        // Zero for the types written without parentheses.
        int size;
        Type type;
    };
    const Case cases[] = {
        {"char(20)", ColumnKind::Char, 20, Type::String},
        {"CHAR(1)", ColumnKind::Char, 1, Type::String},
        {"number", ColumnKind::Number, 0, Type::Double},
        {"long", ColumnKind::Long, 0, Type::Long},
        {"ulong", ColumnKind::ULong, 0, Type::ULong},
        {"real", ColumnKind::Real, 0, Type::Real},
        {"decimal(4)", ColumnKind::Decimal, 4, Type::Decimal},
        {"date", ColumnKind::Date, 0, Type::Date},
        {"datetime", ColumnKind::DateTime, 0, Type::DateTime},
        {"time", ColumnKind::Time, 0, Type::Time},
        {"timestamp", ColumnKind::Timestamp, 0, Type::DateTime},
        {"char(x)", ColumnKind::Unknown, 0, Type::Any},
        {"blob", ColumnKind::Unknown, 0, Type::Any},
    };
    // All rows run in one test, so each check prints the type text; without it a failure would not
    // tell which row it belongs to.
    for (const Case& c : cases) {
        ColumnType t = parseColumnType(c.text);
        EXPECT_EQ(t.kind, c.kind) << c.text;
        EXPECT_EQ(t.size, c.size) << c.text;
        EXPECT_EQ(t.valueType(), c.type) << c.text;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Describe

struct DescribeCase {
    const char* name;
    // One or more paths separated by blanks; case does not matter.
    const char* paths;
    // One answer per path in the same order, joined by newlines without one at the end.
    const char* answer;
};

class DescribeGrid : public testing::TestWithParam<DescribeCase> {};

TEST_P(DescribeGrid, Answers) {
    // Parsed once and shared by all cases of this suite, which is possible because describe()
    // works on a const object. If the grid failed to parse, load() would report it only in the
    // first case that runs, and the others would compare against an empty definition.
    static const Definition grid = load(kGrid);
    EXPECT_EQ(grid.describe(GetParam().paths), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DescribeGrid,
    testing::Values(
        DescribeCase{"column_count", "DataWindow.Column.Count", "6"},
        DescribeCase{
            "objects_in_definition_order_all_bands", "Datawindow.Objects",
            "chepai_t\tleixing_t\tchepai\tjine\tbz\tleixing\triqi\tzt\tc_sum\tl_1\tsort_flag\tb_set"},
        DescribeCase{"bands", "DataWindow.Bands", "header\theader.1\tdetail\ttrailer.1\tsummary\tfooter"},
        DescribeCase{"processing", "DataWindow.Processing", "1"},
        DescribeCase{"select", "DataWindow.Table.Select",
                     "select chepai, jine, bz, leixing, riqi, zt from car where owner = :as_owner and nian = "
                     ":al_year"},
        DescribeCase{"no_filter", "datawindow.table.filter", "?"},
        DescribeCase{"no_sort", "DataWindow.Table.Sort", "?"},
        DescribeCase{"update_table", "DataWindow.Table.UpdateTable", "car"},
        DescribeCase{"update_where", "DataWindow.Table.UpdateWhere", "1"},
        DescribeCase{"units", "DataWindow.Units", "0"},
        DescribeCase{"band_heights_any_case",
                     "DataWindow.Header.Height DataWindow.summary.Height Datawindow.Detail.Height",
                     "76\n0\n68"},
        DescribeCase{"detail_color", "DataWindow.Detail.Color", "536870912"},
        DescribeCase{"group_bands", "Datawindow.Header.1.Height Datawindow.Trailer.1.Height", "60\n52"},
        DescribeCase{"missing_group", "Datawindow.Trailer.2.Height", "!"},
        DescribeCase{"print_settings",
                     "DataWindow.Print.Margin.Left DataWindow.Print.Orientation DataWindow.Print.Preview",
                     "110\n0\nno"},
        DescribeCase{"print_unset", "datawindow.print.documentname DataWindow.Print.Page.Range", "\n"},
        DescribeCase{"zoom_default", "DataWindow.Zoom", "100"},
        DescribeCase{"unknown_dw_property", "DataWindow.Nonsense", "!"},
        DescribeCase{"column_by_number", "#1.name #1.coltype #2.Name #2.coltype",
                     "chepai\nchar(20)\njine\ndecimal(2)"},
        DescribeCase{"column_number_out_of_range", "#7.name #0.name", "!\n!"},
        DescribeCase{"dbname_key", "chepai.dbname chepai.key jine.key", "car.chepai\nyes\nno"},
        DescribeCase{"column_props_any_case", "#1.PROTECT CHEPAI.TabSequence chepai.Band", "0\n10\ndetail"},
        DescribeCase{"edit_styles",
                     "chepai.edit.style jine.Edit.Style bz.edit.style leixing.edit.style riqi.edit.style "
                     "zt.edit.style",
                     "edit\neditmask\ncheckbox\ndddw\neditmask\nradiobuttons"},
        DescribeCase{
            "dddw_props",
            "#4.dddw.name #4.DDDW.DataColumn #4.dddw.displaycolumn #4.dddw.percentwidth #4.dddw.Limit",
            "dd_leixing\nbianma\nmingcheng\n100\n0"},
        DescribeCase{"other_style_props_have_no_value",
                     "chepai.dddw.datacolumn chepai.CheckBox.On jine.editmask.mask chepai.editmask.mask",
                     "?\n?\n###,###.00\n?"},
        DescribeCase{"radiobuttons_columns", "zt.RadioButtons.Columns chepai.RadioButtons.Columns", "2\n0"},
        DescribeCase{"checkbox_on", "bz.CheckBox.On bz.checkbox.text", "1\n作废"},
        DescribeCase{"values", "bz.values zt.values chepai.values", "是\t1/否\t0/\n已审核\t1/未审核\t0/\n?"},
        DescribeCase{"format", "jine.format chepai.format bz.format", "###,##0.00\n[general]\n[general]"},
        DescribeCase{"visible_hidden_column", "riqi.visible chepai.visible", "0\n1"},
        DescribeCase{"expression_property", "chepai.background.color",
                     "536870912\tif(mod(getrow(),2)=0,rgb(206,227,237),15793151)"},
        DescribeCase{"types", "chepai_t.type chepai.type c_sum.type l_1.type sort_flag.type b_set.type",
                     "text\ncolumn\ncompute\nline\nbitmap\nbutton"},
        DescribeCase{"group_band_is_not_header", "leixing_t.band c_sum.band chepai_t.band",
                     "header.1\ntrailer.1\nheader"},
        DescribeCase{"text_props", "chepai_t.text chepai_t.border chepai_t.font.face chepai_t.name",
                     "车牌\n6\n宋体\nchepai_t"},
        DescribeCase{"compute_props", "c_sum.expression c_sum.coltype", "sum(jine for group 1)\n!"},
        DescribeCase{"line_props", "l_1.x1 l_1.y2 l_1.pen.width", "0\n64\n5"},
        DescribeCase{"empty_and_missing_values", "sort_flag.tag chepai_t.tag", "\n?"},
        DescribeCase{"no_such_object_or_property",
                     "nosuch.x chepai.nonsense chepai_t.coltype chepai_t.dddw.name", "!\n!\n!\n!"},
        DescribeCase{"path_without_property", "chepai", "!"},
        DescribeCase{"several_paths_with_trailing_blank",
                     "b_set.x b_set.y b_set.width b_set.height b_set.band ", "700\n4\n200\n64\nheader"},
        DescribeCase{"evaluate_without_model", "Evaluate('sum(jine for all)', 1)", "!"}),
    [](const testing::TestParamInfo<DescribeCase>& info) { return std::string(info.param.name); });

// The definition cannot calculate by itself: Evaluate paths are split into expression and row and
// passed to the installed hook, whose string becomes the answer. The recording hook shows exactly
// what arrives there.
TEST(Describe, EvaluateGoesToTheModelsHook) {
    Definition d = load(kGrid);
    std::vector<std::pair<std::string, long long>> asked;
    d.setEvaluateHook([&](std::string_view expr, long long row) {
        // The expression arrives as a view, so it is copied into a string before being kept for
        // the checks after the call.
        asked.emplace_back(std::string(expr), row);
        return std::string("42");
    });
    // Expressions are pasted without escaping: blanks and inner quotes stay in the one path.
    EXPECT_EQ(d.describe(
                  "Evaluate('min(jine  for   all )',1)  chepai.x evaluate( 'if(bz='1', 'a b', \"c\")' , 7 )"),
              "42\n9\n42");
    // Three paths were given but only two are Evaluate calls; the x of chepai between them is
    // answered from the definition and never reaches the hook.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], (std::pair<std::string, long long>{"min(jine  for   all )", 1}));
    // The expression runs to the quote that precedes the row number, not to the first inner quote,
    // which here would leave just "if(bz=". Blanks around the quoted part and the row are dropped,
    // while those within the expression stay.
    EXPECT_EQ(asked[1], (std::pair<std::string, long long>{"if(bz='1', 'a b', \"c\")", 7}));

    Definition copy = d;
    EXPECT_EQ(copy.describe("Evaluate('page()', 1)"), "!") << "a copy does not call the original's model";
}

// The describe answer has one fixed form: a single A or D after each key, A when no direction is
// given, and a comma with one blank between keys. Commas inside parentheses do not separate keys,
// so "f(a, b) d, c asc" is two keys and not three. The case of the key itself is kept.
TEST(Describe, SortCriteriaAreNormalised) {
    const std::pair<const char*, const char*> cases[] = {
        {"c1 A,c2 D", "c1 A, c2 D"},
        {"name a", "name A"},
        {"NAME A,AMOUNT D", "NAME A, AMOUNT D"},
        {"x desc", "x D"},
        {"t_y ,t_x ", "t_y A, t_x A"},
        {"LookUpDisplay(车牌号码)  A", "LookUpDisplay(车牌号码) A"},
        {"f(a, b) d, c asc", "f(a, b) D, c A"},
    };
    Definition d = load(kGrid);
    for (auto [given, answer] : cases) {
        d.setSortCriteria(given);
        EXPECT_EQ(d.describe("DataWindow.Table.Sort"), answer) << given;
        // The accessor returns the text just as it was set; only the describe answer is
        // normalised.
        EXPECT_EQ(d.sortCriteria(), given);
    }
    // Empty criteria count as not set, so the answer is the same as for a definition that never
    // had a sort.
    d.setSortCriteria("");
    EXPECT_EQ(d.describe("DataWindow.Table.Sort"), "?");
}

// ---------------------------------------------------------------------------------------------------------
TEST(Syntax, DeepListsAreRefusedWithAnError) {
    // Builds one letter wrapped in the given number of parentheses: nested(2) is "((a))".
    auto nested = [](int depth) { return std::string(depth, '(') + "a" + std::string(depth, ')'); };
    // At this depth a reader that calls itself for every opening parenthesis without a limit could
    // exhaust the stack and end the whole test program, so the depth must be refused with an
    // ordinary error.
    const std::string deep = nested(30000);
    std::string error;
    EXPECT_FALSE(Definition::parse("release 6; datawindow(processing=0) text(x=" + deep + ")", &error));
    EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
    Definition d = load(kGrid);
    const std::string before = d.syntax();
    // The create command also reads clause text, so the same limit has to hold there, and the
    // refused object must leave no trace in the syntax.
    EXPECT_NE(d.modify("create text(name=t_deep x=" + deep + ")").find("nested too deeply"),
              std::string::npos);
    EXPECT_EQ(d.syntax(), before);
    // Nesting as deep as real texts go is read as before.
    EXPECT_TRUE(Definition::parse("release 6; datawindow(processing=0) text(x=" + nested(20) + ")", &error))
        << error;
}

// Modify

struct ModifyCase {
    const char* name;
    // May hold several assignments, create and destroy commands in one text, applied from left to
    // right.
    const char* command;
    const char* paths;  // described after the command
    const char* answer;
};

class ModifyGrid : public testing::TestWithParam<ModifyCase> {};

// Each command runs on a freshly loaded grid, since modify() changes it. The result is checked
// twice, on the changed definition and on one read back from its syntax, so a change that is kept
// in memory but not emitted fails here.
TEST_P(ModifyGrid, AppliesAndRoundTrips) {
    Definition d = load(kGrid);
    uint64_t before = d.revision();
    // An empty answer means success; otherwise the answer is the error text.
    EXPECT_EQ(d.modify(GetParam().command), "");
    // The revision grows with every accepted command, even one that has nothing to do: the case
    // made only of blanks passes through this check too. A higher revision therefore does not
    // prove that the content differs.
    EXPECT_GT(d.revision(), before);
    EXPECT_EQ(d.describe(GetParam().paths), GetParam().answer);
    // Copies are built from the syntax, so every change must survive it.
    std::string emitted = d.syntax();
    Definition copy = load(emitted);
    EXPECT_EQ(copy, d) << emitted;
    EXPECT_EQ(copy.describe(GetParam().paths), GetParam().answer);
    // Here the whole word is counted, whatever digit follows, so no case command may put
    // "processing=" into a text or expression.
    EXPECT_EQ(count(emitted, "processing="), 1u);
}

// Values may be bare or in either kind of quotes, and answers come in one form: visible=true reads
// back as 1, zoom=75% as 75. Both ~t and a real tab separate a default from its expression.
// Destroying column jine also removes it from the table, so bz moves from number 3 to 2 and five
// columns remain. Setting a dddw property on a plain edit column turns it into a drop-down, after
// which its edit.limit of 20 answers "?". Destroying a name that does not exist succeeds.
INSTANTIATE_TEST_SUITE_P(
    Commands, ModifyGrid,
    testing::Values(
        ModifyCase{"several_visibility_assignments", "chepai_t.Visible= 0 l_1.Visible= 0 ",
                   "chepai_t.visible l_1.visible b_set.visible", "0\n0\n1"},
        ModifyCase{"visible_true_false_answer_digits", "riqi.visible=true chepai.visible=false",
                   "riqi.visible chepai.visible", "1\n0"},
        ModifyCase{"protect_by_number", "#3.protect=1 #1.PROTECT=1", "bz.protect chepai.protect jine.protect",
                   "1\n1\n0"},
        ModifyCase{"expression_with_tilde_t",
                   "jine.background.mode=0 jine.background.color=\"536870912~tif(Mod (getRow(),2) "
                   "=0,RGB(206,227,237),15793151) \"",
                   "jine.background.color jine.background.mode",
                   "536870912\tif(Mod (getRow(),2) =0,RGB(206,227,237),15793151) \n0"},
        ModifyCase{"expression_with_real_tab_and_blank_before_equals",
                   "chepai.background.color ='536870912\tif( getrow() =currentRow(),rgb(153,204,255),if(mod( "
                   "getrow(), 2 ) = 0,rgb(118,225,247),rgb(255,255,255)) )'",
                   "chepai.background.color",
                   "536870912\tif( getrow() =currentRow(),rgb(153,204,255),if(mod( getrow(), 2 ) = "
                   "0,rgb(118,225,247),rgb(255,255,255)) )"},
        ModifyCase{"texts_and_borders", "chepai_t.text='号 牌' chepai_t.Border='5' chepai_t.x='100'",
                   "chepai_t.text chepai_t.border chepai_t.x", "号 牌\n5\n100"},
        ModifyCase{
            "create_arrow_text",
            "create text(band=header alignment=\"0\" text=\"5\" border=\"0\" color=\"16711680\" x=\"9\" "
            "y=\"8\" height=\"56\" width=\"10\" name=chepai_t_zub visible=\"1\"  font.face=\"Webdings\" "
            "font.height=\"-12\" font.weight=\"400\"  font.family=\"1\" font.pitch=\"2\" font.charset=\"2\" "
            "background.mode=\"1\" background.color=\"553648127\" )",
            "chepai_t_zub.type chepai_t_zub.band chepai_t_zub.text chepai_t_zub.font.face",
            "text\nheader\n5\nWebdings"},
        ModifyCase{
            "create_row_number_compute_glued_values",
            "create compute(band=detail alignment=\"2\" expression=\"getrow()\"border=\"0\" color=\"0\" "
            "x=\"9\" y=\"4\" height=\"56\" width=\"300\"  name=quon_getrow  font.face=\"Arial\" "
            "font.height=\"-9\" font.weight=\"400\"  font.family=\"2\" font.pitch=\"2\" font.charset=\"0\" "
            "background.mode=\"1\" background.color=\"536870912\" )",
            "quon_getrow.type quon_getrow.expression quon_getrow.border", "compute\ngetrow()\n0"},
        ModifyCase{"create_page_compute_and_title",
                   "create compute(band=summary alignment=\"1\" expression=\"'第 ' + page() + ' 页 共 ' + "
                   "pageCount()+'页'\"border=\"0\" color=\"0\" x=\"670\" y=\"28\" height=\"56\" "
                   "width=\"330\" format=\"[general]\"  font.face=\"宋体\" name=c_page )",
                   "c_page.expression c_page.band", "'第 ' + page() + ' 页 共 ' + pageCount()+'页'\nsummary"},
        ModifyCase{"create_glued_lines_and_foreground",
                   "create line(band=detail name=border_top    x1='1' y1='2' x2='3' y2='4' pen.style='0' "
                   "pen.width='1' pen.color='0'  background.mode='2' background.color='16777215' )create "
                   "line(band=Foreground x1=\"0\" y1=\"0\" x2=\"10\" y2=\"10\" name=l_arrowLine_1 "
                   "pen.color=\"255\" )",
                   "border_top.y2 l_arrowLine_1.band l_arrowLine_1.pen.width", "4\nforeground\n?"},
        ModifyCase{"create_then_change_in_one_text",
                   "create bitmap(band=header filename=\"\" x=\"-100\" y=\"-100\" height=\"1\" width=\"1\" "
                   "border=\"0\"  name=flag2 tag=\"\" ) flag2.x='0\tinteger(describe(\"chepai_t.x\"))+10' "
                   "flag2.tag='achepai'",
                   "flag2.x flag2.tag", "0\tinteger(describe(\"chepai_t.x\"))+10\nachepai"},
        ModifyCase{"destroy_objects_and_missing_is_harmless", "destroy l_1 destroy sort_flag destroy nosuch",
                   "l_1.type DataWindow.Objects",
                   "!\nchepai_t\tleixing_t\tchepai\tjine\tbz\tleixing\triqi\tzt\tc_sum\tb_set"},
        ModifyCase{"destroy_column_renumbers", "destroy column jine",
                   "DataWindow.Column.Count #2.name bz.id jine.type", "5\nbz\n2\n!"},
        ModifyCase{"table_select_double_quoted",
                   "datawindow.table.select = \"select chepai from car where chepai like 'A%'\"",
                   "DataWindow.Table.Select", "select chepai from car where chepai like 'A%'"},
        ModifyCase{"update_properties", "datawindow.table.UpdateTable='car2' DataWindow.Table.UpdateWhere=2",
                   "DataWindow.Table.UpdateTable DataWindow.Table.UpdateWhere", "car2\n2"},
        ModifyCase{"band_heights",
                   "DataWindow.Header.Height='316' datawindow.summary.height='200' "
                   "Datawindow.Header.1.Height='0' Datawindow.Trailer.1.Height='0'",
                   "DataWindow.Header.Height DataWindow.Summary.Height DataWindow.Header.1.Height "
                   "DataWindow.Trailer.1.Height",
                   "316\n200\n0\n0"},
        ModifyCase{"header_color", "Datawindow.Header.Color='12632256'", "DataWindow.Header.Color",
                   "12632256"},
        ModifyCase{"zoom_with_percent", "datawindow.zoom=75%", "DataWindow.Zoom", "75"},
        ModifyCase{"readonly_and_preview",
                   "DataWindow.ReadOnly=Yes datawindow.print.preview=yes datawindow.print.preview.rulers=yes",
                   "datawindow.readonly DataWindow.Print.Preview DataWindow.Print.Preview.Rulers",
                   "yes\nyes\nyes"},
        ModifyCase{"page_range_blanks_around_equals", " datawindow.print.page.range = '1,3-5'",
                   "DataWindow.Print.Page.Range", "1,3-5"},
        ModifyCase{"displayonly_padded", "chepai.edit.displayonly   =true",
                   "chepai.edit.displayonly chepai.edit.style", "yes\nedit"},
        ModifyCase{"switch_to_dddw",
                   "chepai.dddw.Name='dd_car' chepai.Case='Any' chepai.dddw.DataColumn='id' "
                   "chepai.dddw.displaycolumn='name' chepai.dddw.Limit=10 chepai.dddw.PercentWidth=100 "
                   "chepai.dddw.AllowEdit=yes chepai.dddw.vscrollbar=yes",
                   "chepai.edit.style chepai.dddw.name chepai.DDDW.DataColumn chepai.edit.limit "
                   "chepai.dddw.allowedit",
                   "dddw\ndd_car\nid\n?\nyes"},
        // A property of the plain edit changes that property only: the drop-down stays.
        ModifyCase{"edit_property_keeps_the_style",
                   "leixing.Edit.AutoHScroll=yes leixing.Edit.Required='no' leixing.Required=no",
                   "leixing.edit.style leixing.dddw.name leixing.edit.required", "dddw\ndd_leixing\nno"},
        ModifyCase{"code_table_and_ddlb",
                   "leixing.values = \"等于\t=/大于\t>/\" leixing.ddlb.allowedit = yes",
                   "leixing.values leixing.edit.style", "等于\t=/大于\t>/\nddlb"},
        ModifyCase{"column_key_flag", "jine.key=yes", "jine.key", "yes"},
        ModifyCase{"width_from_text", "chepai.width=0 chepai_t.width='300'", "chepai.width chepai_t.width",
                   "0\n300"},
        ModifyCase{"nothing_to_do", "   ", "DataWindow.Column.Count", "6"}),
    [](const testing::TestParamInfo<ModifyCase>& info) { return std::string(info.param.name); });

struct RejectedCase {
    const char* name;
    const char* command;
};

class ModifyRejected : public testing::TestWithParam<RejectedCase> {};

// A modify text is all or nothing. Besides the content, the revision must stay the same, so that a
// holder comparing revisions does not take a refused command for a change.
TEST_P(ModifyRejected, ChangesNothingAndAnswersAnError) {
    const Definition original = load(kGrid);
    // Commands go to a copy, which leaves an untouched definition to compare with afterwards.
    Definition d = original;
    uint64_t before = d.revision();
    EXPECT_NE(d.modify(GetParam().command), "");
    EXPECT_EQ(d, original);
    EXPECT_EQ(d.syntax(), original.syntax());
    EXPECT_EQ(d.revision(), before);
}

// The good_then_bad case matters most: its text change, destroy and create are all valid, and only
// the final assignment fails, so the three earlier steps must not remain. The last case covers a
// caller that pastes a describe answer into a command: "!" is no number and must be refused. A
// destroy without any name is an error, although destroying an unknown name is not.
INSTANTIATE_TEST_SUITE_P(
    Commands, ModifyRejected,
    testing::Values(
        RejectedCase{"missing_object", "nosuch.visible=0"},
        RejectedCase{"unknown_property", "chepai_t.nonsense=1"},
        RejectedCase{"read_only_property", "chepai.coltype='char(30)'"},
        RejectedCase{"no_number", "chepai.x=abc"}, RejectedCase{"visible_word", "chepai.visible=maybe"},
        RejectedCase{"plain_text_unquoted", "chepai_t.text=two words"},
        RejectedCase{"unescaped_quote", "chepai_t.text='it's'"},
        RejectedCase{"select_with_inner_double_quotes",
                     "datawindow.table.select = \"select chepai from car where chepai = \"A1\" \""},
        RejectedCase{"unterminated", "chepai_t.text='abc"}, RejectedCase{"missing_equals", "chepai_t.text"},
        RejectedCase{"missing_group", "Datawindow.Header.2.Height='0'"},
        RejectedCase{"bad_zoom", "datawindow.zoom=abc%"},
        RejectedCase{"read_only_dw", "DataWindow.Column.Count=3"},
        RejectedCase{"bad_update_where", "DataWindow.Table.UpdateWhere=7"},
        RejectedCase{"create_unknown_kind", "create gadget(band=detail name=g1 )"},
        RejectedCase{"create_bad_band", "create text(band=middle name=t9 )"},
        RejectedCase{"create_duplicate_name", "create text(band=header name=chepai_t )"},
        RejectedCase{"create_unclosed", "create line(band=detail x1='0' "},
        RejectedCase{"destroy_without_name", "destroy "},
        RejectedCase{"good_then_bad",
                     "chepai_t.text='ok' destroy l_1 create text(band=header name=t_new ) nosuch.x=1"},
        RejectedCase{"width_from_a_missing_answer", "chepai.width=!"}),
    [](const testing::TestParamInfo<RejectedCase>& info) { return std::string(info.param.name); });

TEST(Modify, TemplateBuildsTheChooserGrid) {
    // The chooser creates its grid from the template, then protects every column by number.
    Definition d = load(kChooserOneMark);
    // Describe answers are strings, so the count has to be converted. std::stoi would throw on "!"
    // or "?", which means that this line already relies on the count being a number.
    int n = std::stoi(d.describe("DataWindow.Column.Count"));
    ASSERT_EQ(n, 9);
    // The answers are ignored on purpose, since only columns 1 and 8 have an object in this
    // template and the other seven calls return an error. Because each column gets its own modify
    // call, those refusals do not undo the two that succeed.
    for (int k = 1; k <= n; ++k) d.modify("#" + std::to_string(k) + ".protect=1");
    EXPECT_EQ(d.describe("bz.protect cdisplayname.protect"), "1\n1");
    // Columns without an object of their own answer their table properties only.
    EXPECT_EQ(d.describe("#9.name #9.coltype #9.dbname #9.x"), "cdataname\nchar(20)\ncDataName\n!");
    // The full message is compared, and it names the column although the command used its number,
    // so a change of wording has to be made here as well.
    EXPECT_EQ(d.modify("#9.protect=1"), "Column 'cdataname' has no object to change");
    EXPECT_EQ(d.describe("DataWindow.Header.Height"), "0") << "no header clause";
    // Setting the height of a band that has no clause must create the clause; the next check shows
    // that it is also written to the syntax and read back.
    EXPECT_EQ(d.modify("DataWindow.Header.Height='120'"), "");
    EXPECT_EQ(load(d.syntax()).describe("DataWindow.Header.Height"), "120");
}

// ---------------------------------------------------------------------------------------------------------
// Registry

TEST(Registry, LibraryOrderDecidesBetweenSameNamedObjects) {
    // The two texts differ in their number of columns, one against two, so columnCount() tells
    // which library an answer came from.
    const char* fifteen =
        "release 6; datawindow(processing=1) table(column=(type=char(10) name=a dbname=\"a\" ))";
    const char* sixteen =
        "release 6; datawindow(processing=1) table(column=(type=char(10) name=a dbname=\"a\" ) "
        "column=(type=char(10) name=b dbname=\"b\" ))";
    // The object names differ only in case and count as the same name, so the two registrations
    // compete and the library order has to decide.
    registerDataObject("reg_chargebook", "d_fapiaomingxi", fifteen);
    registerDataObject("reg_feedesk", "D_FapiaoMingxi", sixteen);

    // Libraries outside the order follow in registration order.
    setLibraryOrder({});
    ASSERT_NE(findDataObject("d_fapiaomingxi"), nullptr);
    // No order is set at this point, so the library registered first answers, and its text has one
    // column.
    EXPECT_EQ(findDataObject("d_fapiaomingxi")->columnCount(), 1);

    setLibraryOrder({"reg_feedesk", "reg_chargebook"});
    // The order can be changed after an object has been looked up, and the next lookup must follow
    // it rather than repeat an earlier result.
    EXPECT_EQ(findDataObject("D_FAPIAOMINGXI")->columnCount(), 2);
    setLibraryOrder({"reg_chargebook", "reg_feedesk"});
    EXPECT_EQ(findDataObject("d_fapiaomingxi")->columnCount(), 1);

    // The shared definition is parsed once; a holder copies it to change it.
    EXPECT_EQ(findDataObject("d_fapiaomingxi").get(), findDataObject("d_fapiaomingxi").get());
    // The library order is shared by the whole test program. It is put back to empty so that tests
    // running later do not depend on this one, while the registered texts stay in the registry.
    setLibraryOrder({});
}

// Both failures give a null result plus a message: a name that was never registered, and a
// registered text that does not parse. The error argument is optional, as the other lookups show
// by leaving it out.
TEST(Registry, UnknownAndBrokenNamesGiveNothing) {
    std::string error;
    EXPECT_EQ(findDataObject("dw_spbq_dy", &error), nullptr);
    EXPECT_FALSE(error.empty());
    // The text has an unterminated string, yet registering it reports nothing; the fault shows at
    // lookup, where the message must name the object.
    registerDataObject("reg_broken", "d_broken", "release 6; datawindow(processing=0) text(text=\"x )");
    // Emptied first so that the message checked below can only come from the second lookup.
    error.clear();
    EXPECT_EQ(findDataObject("d_broken", &error), nullptr);
    EXPECT_NE(error.find("d_broken"), std::string::npos) << error;
    // A new registration of the same library and name replaces the text.
    registerDataObject("reg_broken", "d_broken", "release 6; datawindow(processing=2)");
    // The earlier lookup of this name failed, and that failure must not be remembered: after the
    // new registration the name has to be parsed afresh and give processing 2.
    ASSERT_NE(findDataObject("d_broken"), nullptr);
    EXPECT_EQ(findDataObject("d_broken")->processing(), 2);
}

}  // namespace
}  // namespace vt::dw
