// Every drop-down column of every data object of the program offers a list: a drop-down list column has
// a code table (on the table clause or on its visual column), a drop-down data window column names a
// data object that holds its data and display columns.
#include <gtest/gtest.h>

#include <string>

#include "datawindow/definition.h"
#include "deliverables.h"
#include "host.h"
#include "text/text.h"
#include "window/registry.h"

namespace {

TEST(DropDownCatalogue, EveryDropDownColumnOffersAList) {
    vt::classes().clear();
    vt::registerHostClasses();
    vt::registerDeliverables();
    int lists = 0, grids = 0;
    for (const std::string& name : vt::dw::dataObjectNames()) {
        SCOPED_TRACE(name);
        const auto def = vt::dw::findDataObject(name);
        ASSERT_NE(def, nullptr);
        for (const vt::dw::Clause* c : def->objects()) {
            if (!vt::equalsNoCase(c->kind, "column")) continue;
            const std::string column(c->objectName());
            const std::string style = def->describe(column + ".edit.style");
            if (style == "ddlb") {
                ++lists;
                EXPECT_FALSE(vt::dw::codeTableEntries(def->describe(column + ".values")).empty())
                    << column << " offers an empty list";
            } else if (style == "dddw") {
                ++grids;
                const auto child = vt::dw::findDataObject(def->describe(column + ".dddw.name"));
                ASSERT_NE(child, nullptr)
                    << column << ": no data object " << def->describe(column + ".dddw.name");
                EXPECT_GT(child->columnNumber(def->describe(column + ".dddw.datacolumn")), 0) << column;
                EXPECT_GT(child->columnNumber(def->describe(column + ".dddw.displaycolumn")), 0) << column;
            }
        }
    }
    EXPECT_GT(lists, 0);
    EXPECT_GT(grids, 0);
    vt::classes().clear();
}

}  // namespace
