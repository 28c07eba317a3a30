// Row colouring of grids: which objects get the background expression, and which data windows are left.
#include <gtest/gtest.h>

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "gf_dw_row_color.h"

namespace {

// Builds a data window source whose style is given by processing; the tests use 1 for a grid, 4
// for a crosstab and 0 for a style that is not coloured. Without objects the table still has its
// two columns, but nothing is placed in a band. The header text and the computed field are there
// to show that only columns are coloured.
std::string syntax(int processing, bool withObjects = true) {
    std::string s = "release 6;\ndatawindow(units=0 processing=" + std::to_string(processing) +
                    " )\nheader(height=60 )\ndetail(height=60 )\n"
                    "table(column=(type=char(10) name=code dbname=\"t.code\" )\n"
                    " column=(type=long name=n dbname=\"t.n\" ) )\n";
    if (withObjects) {
        s += "text(band=header name=code_t text=\"编码\" x=\"0\" y=\"0\" height=\"56\" width=\"200\" )\n"
             "column(band=detail id=1 name=code x=\"0\" y=\"0\" height=\"56\" width=\"200\" )\n"
             "column(band=detail id=2 name=n x=\"210\" y=\"0\" height=\"56\" width=\"100\" )\n"
             "compute(band=detail name=c_double expression=\"n * 2\" x=\"320\" y=\"0\" height=\"56\" "
             "width=\"100\" )\n";
    }
    return s;
}

// What describe answers after standard colouring: a default number, a tab, then the expression.
// The current row gets the first colour, other even rows the second and odd rows white. Row 4,
// when not current, has mod 0 and takes rgb(118,225,247).
const char* const kStandard =
    "536870912\tif( getrow() =currentRow(),rgb(153,204,255),if(mod( getrow(), 2 ) = 0,rgb(118,225,247),"
    "rgb(255,255,255)) )";

// Holds a data window control without any window around it; load() must run before colours can be
// read.
struct RowColor : testing::Test {
    vt::DataWindow dw;
    void load(int processing, bool withObjects = true) {
        std::string error;
        ASSERT_EQ(dw.create(syntax(processing, withObjects), &error), 1) << error;
    }
    std::string background(const std::string& object) { return dw.describe(object + ".background.color"); }
};

TEST_F(RowColor, StandardColoursOnColumnsOnly) {
    load(1);
    const std::string textBefore = background("code_t");
    const std::string computeBefore = background("c_double");
    // An empty string and a null both ask for the standard colours. The second pass works on a
    // grid that is already coloured, so it also shows that repeating the call changes nothing.
    for (const vt::Value& none : {vt::Value(""), vt::Value::null(vt::Type::String)}) {
        EXPECT_EQ(gf_dw_row_color(&dw, none), 0);
        EXPECT_EQ(background("code"), kStandard);
        EXPECT_EQ(background("n"), kStandard);
        EXPECT_EQ(background("code_t"), textBefore);
        EXPECT_EQ(background("c_double"), computeBefore);
    }
}

TEST_F(RowColor, GivenColourAndCrosstab) {
    load(4);
    EXPECT_EQ(gf_dw_row_color(&dw, "16777215"), 0);
    // A given colour is stored as it is, without an expression, and a crosstab is treated like a
    // grid.
    EXPECT_EQ(background("code"), "16777215");
    EXPECT_EQ(background("n"), "16777215");
    // A second call gives the same result.
    gf_dw_row_color(&dw, "16777215");
    EXPECT_EQ(background("code"), "16777215");
}

TEST_F(RowColor, OtherStylesAndEmptyWindowsAreLeftAlone) {
    load(0);
    // Comparing the whole syntax catches a change to any object, not only to the backgrounds.
    const std::string before = dw.describe("DataWindow.Syntax");
    EXPECT_EQ(gf_dw_row_color(&dw, ""), 0);
    EXPECT_EQ(dw.describe("DataWindow.Syntax"), before);

    // A grid this time, so it is the lack of placed objects, not the style, that leaves nothing to
    // colour.
    load(1, false);
    const std::string empty = dw.describe("DataWindow.Syntax");
    EXPECT_EQ(gf_dw_row_color(&dw, ""), 0);
    EXPECT_EQ(dw.describe("DataWindow.Syntax"), empty);
    // A null data window is accepted and answered with 0 like the other cases.
    EXPECT_EQ(gf_dw_row_color(nullptr, ""), 0);
}

}  // namespace
