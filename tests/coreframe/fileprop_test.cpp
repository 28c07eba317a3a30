// The file operations of n_fileprop on a folder of the test's own: copy and move without overwriting,
// rename, the deletes, wildcards that take files only, folders, the attribute flags, and the desktop
// features that answer failure.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "n_fileprop.h"

namespace {

namespace fs = std::filesystem;

// Runs the operations on real files in a temporary folder that is removed with the fixture. SetUp
// builds the same tree for every test, with a folder whose name ends like the .bak files, so that
// a mask can be seen to pass it by. The tests build paths with at() and check the disk through
// read() and names() as well as the return code. Codes differ in sense: copy, move, rename and
// delete answer 0 on success, folder creation and attribute setting answer nonzero.
class FileOperations : public testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no mask is ever applied with
        // root_ still empty, which would mean the working directory.
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        write("a.bak", "a");
        write("b.bak", "b");
        write("c.txt", "c");
        fs::create_directory(root_ / "old.bak");
        write("old.bak/inner.txt", "i");
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(root_ / name) << text; }
    // A file that cannot be opened reads as empty text, so a comparison with non-empty text also
    // proves that the file exists.
    std::string read(const fs::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::set<std::string> names(const fs::path& folder) {
        std::set<std::string> r;
        for (const auto& e : fs::directory_iterator(folder)) r.insert(e.path().filename().string());
        return r;
    }
    std::string at(const std::string& name) const { return (root_ / name).string(); }

    QTemporaryDir dir_;
    fs::path root_;
    n_fileprop f_;
};

TEST_F(FileOperations, CopyAndMoveNeverOverwrite) {
    // A taken target name gets a number before its extension: a.bak becomes a (2).bak.
    EXPECT_EQ(f_.of_filecopy(0, at("c.txt"), at("a.bak")), 0u);
    EXPECT_EQ(read(root_ / "a.bak"), "a") << "the file in the way is kept";
    EXPECT_EQ(read(root_ / "a (2).bak"), "c");

    fs::create_directory(root_ / "out");
    write("out/c.txt", "older");
    EXPECT_EQ(f_.of_movefile(0, at("c.txt"), at("out")), 0u);
    EXPECT_FALSE(fs::exists(root_ / "c.txt"));
    EXPECT_EQ(names(root_ / "out"), (std::set<std::string>{"c.txt", "c (2).txt"}));
    EXPECT_EQ(read(root_ / "out/c (2).txt"), "c");

    EXPECT_EQ(f_.of_filecopy(0, at("missing.txt"), at("out")), 2u);
    EXPECT_EQ(f_.of_movefile(0, at("missing.txt"), at("out")), 2u);
}

TEST_F(FileOperations, AWildcardTakesFilesOnly) {
    write("车辆1.txt", "1");
    // The ? has to take 辆 as one character although it is three bytes in UTF-8. The target folder
    // does not exist yet; the copy makes it.
    EXPECT_EQ(f_.of_filecopy(0, at("车?1.*"), at("one")), 0u);
    EXPECT_EQ(names(root_ / "one"), (std::set<std::string>{"车辆1.txt"}));
    EXPECT_EQ(f_.of_filecopy(0, at("*.BAK"), at("kept")), 0u);
    EXPECT_EQ(names(root_ / "kept"), (std::set<std::string>{"a.bak", "b.bak"})) << "no folder old.bak";
    EXPECT_EQ(f_.of_deletefile(0, at("*.bak")), 0u);
    EXPECT_EQ(names(root_), (std::set<std::string>{"c.txt", "kept", "old.bak", "one", "车辆1.txt"}));
    // The folder old.bak still fits the mask, yet the answer is 2: folders do not count as
    // matches.
    EXPECT_EQ(f_.of_deletefile(0, at("*.bak")), 2u) << "nothing left that matches";
}

// Masks with many stars over long names: each name is judged at once, as the listing of a folder of
// such names needs (the old matcher tried every split of the name between the stars).
TEST_F(FileOperations, MasksWithManyStarsOverLongNamesAreJudgedAtOnce) {
    const std::string a40(40, 'a');
    // These ten names satisfy every *a and fail only at the final b, the worst case for
    // backtracking: there are billions of ways to spread the mask's a's over forty.
    for (int i = 0; i < 10; ++i) write(a40 + std::to_string(i), "x");
    write(a40 + "b", "y");
    write("车辆" + a40 + "B", "z");
    const std::string mask = "*a*a*a*a*a*a*a*a*a*a*a*a*b";
    EXPECT_EQ(f_.of_filecopy(0, at(mask), at("hits")), 0u);
    EXPECT_EQ(names(root_ / "hits"), (std::set<std::string>{a40 + "b", "车辆" + a40 + "B"}));
    EXPECT_EQ(f_.of_filecopy(0, at("*a*a*a*a*a*a*a*a*a*a*a*a*c"), at("none")), 2u);
    // Here ? takes 辆, a? takes two of the a's, the last star takes the rest and b matches the
    // capital B.
    EXPECT_EQ(f_.of_filecopy(0, at("车?*a?*b"), at("mixed")), 0u);
    EXPECT_EQ(names(root_ / "mixed"), (std::set<std::string>{"车辆" + a40 + "B"}));
}

TEST_F(FileOperations, RenameAndDelete) {
    EXPECT_EQ(f_.of_renamefile(0, at("a.bak"), at("a.old")), 0u);
    EXPECT_EQ(read(root_ / "a.old"), "a");
    // Unlike copy and move, rename does not look for a free numbered name.
    EXPECT_NE(f_.of_renamefile(0, at("b.bak"), at("c.txt")), 0u) << "a taken name is refused";
    EXPECT_EQ(read(root_ / "c.txt"), "c");
    EXPECT_NE(f_.of_renamefile(0, at("none"), at("x")), 0u);

    EXPECT_EQ(f_.of_deletefile(0, at("old.bak")), 0u) << "a folder named whole goes with its content";
    EXPECT_FALSE(fs::exists(root_ / "old.bak"));
    EXPECT_NE(f_.of_deletefile(0, at("old.bak")), 0u);
}

TEST_F(FileOperations, TheTrashKeepsWhatIsDeletedIntoIt) {
    QTemporaryDir home;
    const char* before = std::getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may not survive the setenv below.
    const std::string saved = before ? before : "";
    setenv("XDG_DATA_HOME", home.path().toUtf8().constData(), 1);
    const unsigned long rc = f_.of_deletefiletorubish(0, at("c.txt"));
    // Restored before the assertion, which leaves the test on failure and would otherwise let
    // later tests inherit a removed folder. An unset variable is unset again, not left empty.
    if (before)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    ASSERT_EQ(rc, 0u);
    EXPECT_FALSE(fs::exists(root_ / "c.txt"));
    bool kept = false;
    for (const auto& e : fs::recursive_directory_iterator(home.path().toStdString()))
        kept = kept || e.path().filename() == "c.txt";
    EXPECT_TRUE(kept);
    EXPECT_EQ(f_.of_deletefiletorubish(0, at("c.txt")), 2u);
}

TEST_F(FileOperations, FoldersAreMadeOneLevelAtATime) {
    EXPECT_NE(f_.of_createfolder(at("new")), 0u);
    EXPECT_TRUE(fs::is_directory(root_ / "new"));
    EXPECT_EQ(f_.of_createfolder(at("new")), 0u) << "it exists";
    EXPECT_EQ(f_.of_createfolder(at("no/such")), 0u) << "its parent is missing";
}

TEST_F(FileOperations, AttributeFlagsAreKeptWithTheFile) {
    // All start true, so the first call proves that it writes every flag, including those that are
    // off.
    bool archive = true, readonly = true, hidden = true, system = true, directory = true;
    auto get = [&](const std::string& name) {
        return f_.of_getfileattribute(at(name), archive, readonly, hidden, system, directory);
    };
    EXPECT_EQ(get("c.txt"), 128u);
    EXPECT_FALSE(archive || readonly || hidden || system || directory);

    ASSERT_NE(f_.of_setfileattribute(at("c.txt"), true, true, false, false), 0u);
    EXPECT_EQ(get("c.txt"), 1u);
    EXPECT_TRUE(archive && readonly);
    EXPECT_FALSE(hidden || system || directory);
    // Each call replaces the whole set: archive and readonly go because they are passed as false
    // here.
    ASSERT_NE(f_.of_setfileattribute(at("c.txt"), false, false, true, true), 0u);
    EXPECT_EQ(get("c.txt"), 1u);
    EXPECT_TRUE(hidden && system);
    EXPECT_FALSE(archive || readonly);
    ASSERT_NE(f_.of_setfileattribute(at("c.txt"), false, false, false, false), 0u);
    EXPECT_EQ(get("c.txt"), 128u) << "all four false clear every flag";

    EXPECT_EQ(get("old.bak"), 1u);
    EXPECT_TRUE(directory);
    // A missing file answers 1 with every flag false, whereas an existing file without flags
    // answers 128.
    EXPECT_EQ(get("missing"), 1u);
    EXPECT_FALSE(archive || readonly || hidden || system || directory);
    EXPECT_EQ(f_.of_setfileattribute(at("missing"), true, false, false, false), 0u);
}

TEST_F(FileOperations, DesktopFeaturesAnswerFailure) {
    write("desktop.ini", "[.ShellClassInfo]");
    EXPECT_EQ(f_.of_setfoldericon(root_.string(), true), 0);
    EXPECT_EQ(f_.of_setfoldericon(root_.string(), std::nullopt), 0);
    EXPECT_TRUE(fs::exists(root_ / "desktop.ini"));
    // Only false removes desktop.ini; true and null answer 0 and leave it in place.
    EXPECT_EQ(f_.of_setfoldericon(root_.string(), false), 1);
    EXPECT_FALSE(fs::exists(root_ / "desktop.ini"));
    EXPECT_EQ(f_.of_setfoldericon(root_.string(), false), 1) << "nothing to remove";
    EXPECT_EQ(f_.of_showproperties(at("c.txt"), 0), 0u);
}

}  // namespace
