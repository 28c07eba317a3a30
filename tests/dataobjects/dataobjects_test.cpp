// The data objects of a deliverable's dataobjects/ folder are embedded at build time and found by name.
#include <gtest/gtest.h>

#include "datawindow/definition.h"
#include "embedded_sample_dataobjects.h"

TEST(EmbeddedDataObjects, AreFoundByNameAfterRegistration) {
    EXPECT_EQ(vt::dw::findDataObject("d_embedded_sample"), nullptr);
    register_embedded_sample_dataobjects();
    auto def = vt::dw::findDataObject("D_Embedded_Sample");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->describe("DataWindow.Column.Count"), "2");
    EXPECT_EQ(def->describe("code_t.text"), "编码");
    EXPECT_EQ(def->describe("amount.coltype"), "decimal(2)");
}
