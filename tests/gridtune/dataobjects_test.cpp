// The lists of the grid tools are external data objects that the dialogs fill row by row.
#include <gtest/gtest.h>

#include "datawindow/definition.h"
#include "register_gridtune.h"

namespace {

TEST(GridtuneDataObjects, ParseWithTheColumnsTheDialogsFill) {
    register_gridtune();
    struct Case {
        const char* name;
        const char* columns;
    };
    for (const Case& c : {Case{"d_dwshowcol", "checked\ncolname\ncoltext"},
                          Case{"d_dwsort_all", "ord\ncoltext\ncolname\nsort"},
                          Case{"d_dwsort_sel", "ord\ncoltext\ncolname\nsort"}}) {
        auto def = vt::dw::findDataObject(c.name);
        ASSERT_NE(def, nullptr) << c.name;
        EXPECT_EQ(def->describe("#1.name #2.name #3.name #4.name").substr(0, std::string(c.columns).size()),
                  c.columns)
            << c.name;
        EXPECT_TRUE(def->retrieve().empty()) << c.name;
    }
    // Keys that come back to the available list return to their first-built place.
    EXPECT_EQ(vt::dw::findDataObject("d_dwsort_all")->describe("datawindow.table.sort"), "ord A");
}

}  // namespace
