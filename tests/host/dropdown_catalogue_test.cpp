// Every drop-down column of every data object of the program offers a list: a drop-down list column has
// a code table (on the table clause or on its visual column), a drop-down data window column names a
// data object that holds its data and display columns. And no caption is a column's name.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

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

// The heading a column gets by default: its name, the words between underscores capitalised
// ("bz_zuofei": "Bz Zuofei").
std::string defaultHeading(const std::string& column) {
    std::string out;
    bool start = true;
    for (char c : column) {
        if (c == '_') {
            out += ' ';
            start = true;
            continue;
        }
        out += start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        start = false;
    }
    return out;
}

// No heading or label of a data object is the name of one of its columns given in Latin letters ("Id",
// "Beizhu", "Chehao:"): the clerk reads Chinese captions.
TEST(DropDownCatalogue, NoCaptionIsAColumnsName) {
    vt::classes().clear();
    vt::registerHostClasses();
    vt::registerDeliverables();
    std::vector<std::string> named;
    for (const std::string& name : vt::dw::dataObjectNames()) {
        const auto def = vt::dw::findDataObject(name);
        ASSERT_NE(def, nullptr) << name;
        const std::vector<vt::dw::ColumnSpec> columns = def->columns();
        for (const vt::dw::Clause* c : def->objects()) {
            if (!vt::equalsNoCase(c->kind, "text")) continue;
            std::string text = vt::Trim(std::string(c->get("text")));
            if (!text.empty() && text.back() == ':') text = vt::Trim(text.substr(0, text.size() - 1));
            // Columns named in Chinese are their own captions.
            if (text.empty() || static_cast<unsigned char>(text.front()) >= 0x80) continue;
            for (const vt::dw::ColumnSpec& col : columns)
                if (vt::equalsNoCase(text, col.name) || vt::equalsNoCase(text, defaultHeading(col.name)))
                    named.push_back(name + "." + std::string(c->objectName()) + " \"" +
                                    std::string(c->get("text")) + "\"");
        }
    }
    std::string list;
    for (const std::string& n : named) list += "\n  " + n;
    EXPECT_TRUE(named.empty()) << named.size() << " captions:" << list;
    vt::classes().clear();
}

}  // namespace
