// Type-ahead in a pick list: the first row whose name starts with the typed text, with the typed text
// taken as plain characters.
#include <gtest/gtest.h>

#include <string>

#include "dwcontrol/datawindow_control.h"
#include "dwcontrol/type_ahead.h"
#include "window_fixture.h"

namespace vt::test {
namespace {

const char* kNames = R"(release 6; datawindow(units=0 processing=1)
header(height=80) detail(height=80) summary(height=0) footer(height=0)
table(column=(type=char(40) name=name dbname="name"))
column(band=detail id=1 name=name x="0" y="0" width="600" height="64")
)";

class TypeAhead : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        std::string error;
        ASSERT_EQ(list.create(kNames, &error), 1) << error;
        list.insertRow(0);  // a row without a name
        for (const char* n : {"太平洋保险", "O'Brien 保险", "中华联合", "中国人寿", "a~'b"})
            list.setItem(list.insertRow(0), "name", n);
    }
    DataWindow list;
};

TEST_F(TypeAhead, FirstRowWhoseNameStartsWithTheText) {
    struct Case {
        const char* typed;
        long row;
    };
    for (const Case& c : {Case{"中国", 5}, Case{"中", 4}, Case{"中国人寿", 5}, Case{"O'", 3},
                          Case{"O'Brien 保", 3}, Case{"a~'", 6}, Case{"'", 0}, Case{"", 2}, Case{"人寿", 0},
                          Case{"中国人寿保险", 0}, Case{"o'", 0}}) {
        EXPECT_EQ(firstRowStartingWith(list, "name", c.typed), c.row) << c.typed;
    }
}

TEST_F(TypeAhead, EmptyListHasNoMatch) {
    list.reset();
    EXPECT_EQ(firstRowStartingWith(list, "name", ""), 0);
}

}  // namespace
}  // namespace vt::test
