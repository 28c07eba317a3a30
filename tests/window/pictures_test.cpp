// Picture names as the scripts write them: backslashes, "." steps and any case find the file under the
// application folder, and the pictures shipped with the program are found when the folder lacks them.
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "window/window.h"

namespace vt::test {
namespace {

namespace fs = std::filesystem;

// Points the application folder at a temporary directory holding one small picture, then looks
// names up through picturePath, pixmapFromName and iconFromName. The folder is a setting of the
// whole program, so the old one is saved before the change and put back after each test. The
// temporary directory is removed later, when the fixture is destroyed.
class PicturesTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        previous_ = applicationFolder();
        root_ = dir_.path().toStdString();
        setApplicationFolder(root_);
        fs::create_directories(root_ + "/bmp/cmd");
        // Its size of 8 x 6 is what the lookup test uses to recognise the picture it got back.
        QImage red(8, 6, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(QString::fromStdString(root_ + "/bmp/cmd/x.png"), "PNG"));
    }
    void TearDown() override { setApplicationFolder(previous_); }

    QTemporaryDir dir_;
    std::string previous_;
    std::string root_;
};

struct NameCase {
    const char* name;
    const char* written;  // the script's name
    const char* found;    // the file, relative to the application folder ("" when none)
};

class PictureNames : public PicturesTest, public testing::WithParamInterface<NameCase> {};

// The returned path must carry the case of the file on disk, not that of the script:
// ".\BMP\Cmd\X.PNG" loses its "." step and becomes bmp/cmd/x.png under the folder. For a missing
// file only the null pictures are checked, not the path.
TEST_P(PictureNames, FindTheFileWhateverTheCaseAndSlashes) {
    const NameCase& c = GetParam();
    const QString path = picturePath(c.written);
    if (*c.found) {
        EXPECT_EQ(path.toStdString(), root_ + "/" + c.found);
        EXPECT_EQ(pixmapFromName(c.written).size(), QSize(8, 6));
        EXPECT_FALSE(iconFromName(c.written).isNull());
    } else {
        EXPECT_TRUE(pixmapFromName(c.written).isNull()) << path.toStdString();
        EXPECT_TRUE(iconFromName(c.written).isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureNames,
                         testing::Values(NameCase{"DotBackslashMixedCase", ".\\BMP\\Cmd\\X.PNG",
                                                  "bmp/cmd/x.png"},
                                         NameCase{"Slashes", "bmp/cmd/x.png", "bmp/cmd/x.png"},
                                         NameCase{"BlanksAround", "  bmp\\cmd\\x.png ", "bmp/cmd/x.png"},
                                         NameCase{"Missing", ".\\bmp\\cmd\\nothere.gif", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pictures the program ships: found without a copy in the application folder, and readable.
class ShippedPictures : public PicturesTest, public testing::WithParamInterface<const char*> {};

TEST_P(ShippedPictures, AreFoundInTheResourceFolderAndRead) {
    const std::string path = picturePath(GetParam()).toStdString();
    // rfind with position 0 can match only at the start, so this asks whether the path begins with
    // the resource folder.
    EXPECT_EQ(path.rfind(resourceFolder(), 0), 0u) << path;
    EXPECT_FALSE(iconFromName(GetParam()).isNull()) << path;
    EXPECT_FALSE(pixmapFromName(GetParam()).isNull()) << path;
}

// The temporary folder holds none of these, so a hit must come from the shipped pictures. Qt needs
// its GIF and ICO readers for them to load.
INSTANTIATE_TEST_SUITE_P(Pictures, ShippedPictures,
                         testing::Values(".\\bmp\\wx2.ico", ".\\bmp\\cmd\\qxcz.gif", ".\\bmp\\cmd\\find.gif",
                                         ".\\bmp\\cmd\\print.gif", ".\\bmp\\cmd\\choose.gif",
                                         ".\\bmp\\cmd\\export.gif", ".\\BMP\\CMD\\Exit.GIF",
                                         "picture\\ws_piror.gif", "PICTURE\\WS_EXIT_COLOR.GIF"));

// find.gif is also among the shipped pictures, so both places could answer. The content is no
// picture because only the path is compared, and the capital F again shows the name on disk being
// returned.
TEST_F(PicturesTest, TheApplicationFoldersOwnCopyComesFirst) {
    QFile own(QString::fromStdString(root_ + "/bmp/cmd/Find.gif"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("not a picture");
    own.close();
    EXPECT_EQ(picturePath(".\\bmp\\cmd\\find.gif").toStdString(), root_ + "/bmp/cmd/Find.gif");
}

}  // namespace
}  // namespace vt::test
