// The shared header-click sort: the toggle over a run of clicks, keys read back from sort criteria by
// whole name, lists of several keys, the spellings, and the sort by shown text of coded columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "dwcontrol/header_sort.h"
#include "window_fixture.h"

namespace vt::test {
namespace {

// One run of header clicks, given as column names in click order. The name becomes part of the
// test's name, so it must be unique and hold only letters, digits or underscores.
struct ClickRun {
    const char* name;
    std::vector<const char*> clicks;
    const char* criterion;  // of the last click
};

class Toggle : public testing::TestWithParam<ClickRun> {};

// The run is folded through clicked(), starting from a default key, and only the key after the
// last click is compared. For a, a, b, a the keys go a A, a D, b A, a A: the key holds just the
// latest column, so coming back to a starts ascending again.
TEST_P(Toggle, EachClickFlipsTheSameColumnAndStartsAnotherAscending) {
    SortKey key;
    for (const char* c : GetParam().clicks) key = key.clicked(c);
    EXPECT_EQ(sortCriterion(key), GetParam().criterion);
}

INSTANTIATE_TEST_SUITE_P(HeaderSort, Toggle,
                         testing::Values(ClickRun{"First", {"a"}, "a A"},
                                         ClickRun{"Second", {"a", "a"}, "a D"},
                                         ClickRun{"Third", {"a", "a", "a"}, "a A"},
                                         ClickRun{"Other", {"a", "a", "b"}, "b A"},
                                         ClickRun{"BackRestarts", {"a", "a", "b", "a"}, "a A"},
                                         ClickRun{"CaseMatters", {"a", "A"}, "A A"}),
                         [](const auto& i) { return std::string(i.param.name); });

// A criterion without a direction reads as ascending, and a lower-case d counts as descending. In
// the case with if(...), the D belongs to the expression's term, so c1 must still read as
// ascending from its own A.
TEST(HeaderSort, KeysAreReadBackFromCriteriaByWholeName) {
    struct Case {
        const char* criteria;
        const char* column;
        bool found;
        bool descending;
    };
    for (const Case& c : std::vector<Case>{{"c1 A", "c1", true, false},
                                           {"c2 A, c1 D", "c1", true, true},
                                           {"c10 A", "c1", false, false},
                                           {"xc1 A", "c1", false, false},
                                           {"c1 d", "c1", true, true},
                                           {"c1", "c1", true, false},
                                           {"if(a > 1, b, c) D,c1 A", "c1", true, false},
                                           {"?", "c1", false, false},
                                           {"", "c1", false, false}}) {
        const auto key = sortKeyOf(c.criteria, c.column);
        EXPECT_EQ(key.has_value(), c.found) << c.criteria;
        // EXPECT_EQ does not stop the test, so the guard keeps an empty optional from being
        // dereferenced after a mismatch. Where found is false, the descending value in the table
        // is not used.
        if (key && c.found) {
            EXPECT_EQ(key->descending, c.descending) << c.criteria;
        }
    }
}

// The position in the list is the sort's priority, so flipping c1 in "c1 A,c2 A" must leave it
// ahead of c2. A column not yet listed goes to the end, and c10 does not count as c1.
TEST(HeaderSort, ListsReplaceTheTermOfTheirColumnInPlace) {
    EXPECT_EQ(sortListWith("", "c1", "c1 A"), "c1 A");
    EXPECT_EQ(sortListWith("c1 A", "c2", "c2 A"), "c1 A,c2 A");
    EXPECT_EQ(sortListWith("c1 A,c2 A", "c1", "c1 D"), "c1 D,c2 A");
    EXPECT_EQ(sortListWith("c10 A", "c1", "c1 A"), "c10 A,c1 A");
}

// Whole strings are compared, so the two spaces after LookUpDisplay(...) are part of the expected
// spelling.
TEST(HeaderSort, Spellings) {
    EXPECT_EQ(sortCriterion({"price", true}, {.lowerCase = true}), "price d");
    EXPECT_EQ(sortCriterion({"price", false}, {.lowerCase = true}), "price a");
    EXPECT_EQ(sortCriterion({"车牌号码", false}, {.displayText = true}), "LookUpDisplay(车牌号码)  A");
}

// Column kind shows its name (code 1 = 轿车, 2 = 货车, 3 = 客车) through a code table; the codes sort
// the other way round from the names' code-page order.
const char* kCoded = R"(release 6; datawindow(units=0 processing=1)
header(height=80) detail(height=80) summary(height=0) footer(height=0)
table(column=(type=char(1) name=kind dbname="kind" values="轿车	1/货车	2/客车	3/")
 column=(type=char(1) name=zt dbname="zt" values="甲	1/乙	2/")
 column=(type=char(10) name=plate dbname="plate")
 column=(type=char(10) name=pick dbname="pick"))
column(band=detail id=1 name=kind x="0" y="0" width="300" height="64" ddlb.limit=0)
column(band=detail id=2 name=zt x="300" y="0" width="300" height="64" edit.codetable=yes)
column(band=detail id=3 name=plate x="600" y="0" width="300" height="64")
column(band=detail id=4 name=pick x="900" y="0" width="300" height="64" edit.codetable=no)
)";

class CodedGrid : public WindowFixture {
  protected:
    // The base fixture is set up first. The rows then hold the codes 1, 2, 3, and zt, plate and
    // pick are left unset.
    void SetUp() override {
        WindowFixture::SetUp();
        std::string error;
        ASSERT_EQ(dw.create(kCoded, &error), 1) << error;
        for (const char* k : {"1", "2", "3"}) dw.setItem(dw.insertRow(0), "kind", k);
    }
    // Joins the codes in row order; each is one character, so "213" means the row with code 2
    // comes first.
    std::string kinds() {
        std::string out;
        for (long r = 1; r <= dw.rowCount(); ++r) out += dw.getItem(r, "kind").toString();
        return out;
    }
    DataWindow dw;
};

// A ddlb column with a code table and an edit column with codetable=yes both count as coded.
// Having no code table, codetable=no, a blank name or an unknown name all give false.
TEST_F(CodedGrid, CodedColumnsAreToldFromPlainOnes) {
    EXPECT_TRUE(showsDisplayText(dw, "kind"));
    EXPECT_TRUE(showsDisplayText(dw, "zt"));
    EXPECT_FALSE(showsDisplayText(dw, "plate"));
    EXPECT_FALSE(showsDisplayText(dw, "pick"));
    EXPECT_FALSE(showsDisplayText(dw, " "));
    EXPECT_FALSE(showsDisplayText(dw, "nosuch"));
}

// The second sort starts from 321 and expects 213, which differs both from the order left behind
// and from 123, the ascending order of the codes. Neither a sort that did nothing nor one by data
// value could pass.
TEST_F(CodedGrid, ShownTextOrDataValueDecideTheOrder) {
    ASSERT_EQ(applySort(dw, sortCriterion({"kind", true})), 1);
    EXPECT_EQ(kinds(), "321");
    ASSERT_EQ(applySort(dw, sortCriterion({"kind", false}, {.displayText = true})), 1);
    // 货车 (huo), 轿车 (jiao), 客车 (ke) in the code page's order.
    EXPECT_EQ(kinds(), "213");
    EXPECT_LT(applySort(dw, "nosuch A"), 0);
}

}  // namespace
}  // namespace vt::test
