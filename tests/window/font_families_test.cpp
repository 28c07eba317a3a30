// The Chinese families the program names and the ones the tests and benches draw with are one list: a
// family the program falls back to that the test kit cannot set up would never be measured, and a family
// the kit measures that the program never names measures nothing the clerks see.
#include <QStringList>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "chinese_faces.h"
#include "window/graphics.h"

namespace vt::test {
namespace {

// The families the program names that no package of this machine brings: the faces of the clerks' own
// desks, and the Latin face of the system font.
const std::set<std::string> kOnTheClerksDesksOnly = {
    "SimSun",          "NSimSun",  "SimHei",    "KaiTi_GB2312", "KaiTi",
    "FangSong_GB2312", "FangSong", "STXingkai", "DejaVu Sans",  "Droid Sans Fallback",
};

TEST(FontFamilies, TheKitsTableHoldsEveryChineseFamilyTheProgramNames) {
    std::set<std::string> kit;
    for (const ChineseFamily& f : chineseFamilies()) {
        kit.insert(f.family);
        kit.insert(f.kin.begin(), f.kin.end());
    }
    std::set<std::string> named;
    for (const QString& f : namedFontFamilies()) named.insert(f.toStdString());
    for (const std::string& f : named) {
        if (kOnTheClerksDesksOnly.contains(f)) continue;
        EXPECT_TRUE(kit.contains(f)) << "the program names " << f
                                     << ", which tests/qtkit/chinese_faces.h lacks";
    }
    for (const ChineseFamily& f : chineseFamilies())
        EXPECT_TRUE(named.contains(f.family))
            << "the test kit measures " << f.family << ", which the program never names";
}

}  // namespace
}  // namespace vt::test
