// The utility object: text searches and replacements, the file functions with and without protection of
// existing targets, folders, the program's own location and lock, disks, and the helper functions that
// stand in for the outside library; the Win32 records.
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "bitmap.h"
#include "logfont.h"
#include "nvo_public_function.h"
#include "platform/platform.h"
#include "tcdll.h"

namespace {

namespace fs = std::filesystem;

// Checks the utility object against the real file system, process and machine. File tests share a
// fixture that gives each one an empty temporary folder, and they confirm results by reading the
// files back rather than trusting the returned flag. The other tests create their own object and
// need no folder, apart from the paper size, which is saved to an ini file. Many functions return
// an optional, and null there means there is no answer, as distinct from an empty text or zero.
class Files : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The slash at the end lets tests append a name directly, and it also makes root itself a
        // folder path with a trailing separator.
        root = dir.path().toStdString() + "/";
    }
    // Replaces a file of the same name. The stream is a temporary that closes at the end of its
    // statement, so the content is on disk before the path is returned. A subfolder in the name
    // must already exist.
    std::string write(const std::string& name, const std::string& content = "x") {
        std::ofstream(root + name, std::ios::binary) << content;
        return root + name;
    }
    // A missing file reads as empty text, so a test that cares about the difference checks for
    // existence separately.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void setReadOnly(const std::string& path) { chmod(path.c_str(), 0444); }
    static bool isReadOnly(const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
    }

    // Removes the folder and its content when the test ends, which needs the subfolders to be
    // writable again by then.
    QTemporaryDir dir;
    std::string root;
    nvo_public_function fn;
};

TEST(UtilityText, RightPosFindsTheLastOccurrenceUpToTheStart) {
    nvo_public_function fn;
    struct Case {
        const char* name;
        std::optional<std::string> text, sought;
        std::optional<long> start;
        std::optional<bool> overEnd;
        long expected;
    };
    // Positions count bytes from 1, and a start of 0 searches the whole text. With start 5,
    // "abcabc" is cut to "abcab" unless overEnd is true, so the hit at 5 is lost and the one at 2
    // is found. With overEnd true a hit need merely begin by the start, which gives 5. The two
    // Chinese characters take four bytes, putting the backslash at 5.
    const Case cases[] = {
        {"last backslash of a path", "C:\\data\\x.db", "\\", 0, false, 8},
        {"none", "abc", "\\", 0, false, 0},
        {"overlapping hits", "aaaa", "aa", 0, false, 3},
        {"ending before the start", "abcabc", "bc", 5, false, 2},
        {"starting at or before the start", "abcabc", "bc", 5, true, 5},
        {"negative start", "abcabc", "bc", -1, false, 0},
        {"start past the end searches all", "abcabc", "bc", 100, false, 5},
        {"sought longer than the cut text", "abcabc", "abcd", 3, false, 0},
        {"null text", std::nullopt, "a", 0, false, 0},
        {"null overend counts as false", "abcabc", "bc", 5, std::nullopt, 2},
        {"Chinese counts two bytes", "中文\\x", "\\", 0, false, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fn.uf_string_rightpos(c.text, c.sought, c.start, c.overEnd), c.expected) << c.name;
}

TEST(UtilityText, ReplaceAllNeverSearchesWhatItInserted) {
    nvo_public_function fn;
    EXPECT_EQ(fn.uf_string_replaceall("a.b.c", ".", "\\"), "a\\b\\c");
    // Each of the three letters becomes two, giving six. A search that went back over its own
    // insertions would find new hits without end.
    EXPECT_EQ(fn.uf_string_replaceall("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(fn.uf_string_replaceall("a,b,,c", ",", ""), "abc");
    // An empty search text matches nothing and the text comes back unchanged.
    EXPECT_EQ(fn.uf_string_replaceall("abc", "", "x"), "abc");
    // A null replacement makes the result null when there is something to replace; with "z"
    // absent, the next check gets its text back.
    EXPECT_EQ(fn.uf_string_replaceall("abc", "b", std::nullopt), std::nullopt);
    EXPECT_EQ(fn.uf_string_replaceall("abc", "z", std::nullopt), "abc");
    EXPECT_EQ(fn.uf_string_replaceall(std::nullopt, "a", "b"), std::nullopt);
}

TEST(UtilityText, ComputeEvaluatesFormulasAndRefusesNonsense) {
    nvo_public_function fn;
    // Blank input counts as zero, whereas a formula that is broken or yields text gives null.
    EXPECT_EQ(fn.uf_string_compute("   "), 0.0);
    EXPECT_EQ(fn.uf_string_compute(""), 0.0);
    // The brackets make 5, times 4 is 20, and divided by 8 is 2.5, so the division keeps its
    // fraction.
    EXPECT_DOUBLE_EQ(*fn.uf_string_compute(" (2 + 3) * 4 / 8 "), 2.5);
    EXPECT_EQ(fn.uf_string_compute("2 +"), std::nullopt);
    EXPECT_EQ(fn.uf_string_compute("'text'"), std::nullopt);
    EXPECT_EQ(fn.uf_string_compute(std::nullopt), std::nullopt);
}

TEST_F(Files, AttributesReadAndChangeTheWriteFlag) {
    const std::string f = write("a.txt");
    EXPECT_EQ(fn.uf_file_getattributes(f), "");
    // Lower case is accepted. The h+ is accepted too but has no effect, as the next answer shows R
    // alone.
    EXPECT_TRUE(fn.uf_file_setattributes(f, "r+h+"));
    EXPECT_EQ(fn.uf_file_getattributes(f), "R");
    EXPECT_TRUE(fn.uf_file_setattributes(f, "R+R-"));
    EXPECT_EQ(fn.uf_file_getattributes(f), "") << "R- is applied after R+";
    EXPECT_TRUE(fn.uf_file_setattributes(f, "nothing"));
    // value_or separates null from the empty text: an existing plain file would answer "" and fail
    // here.
    EXPECT_EQ(fn.uf_file_getattributes(root + ".hidden").value_or("missing"), "missing");
    write(".hidden");
    // Hidden follows from the dot at the start of the name, not from a stored flag.
    EXPECT_EQ(fn.uf_file_getattributes(root + ".hidden"), "H");
    EXPECT_EQ(fn.uf_file_getattributes(root), "D");
    EXPECT_EQ(fn.uf_file_getattributes(root + "missing"), std::nullopt);
    EXPECT_FALSE(fn.uf_file_setattributes(root + "missing", "R+"));
}

TEST_F(Files, AvailabilityNeedsAnAbsolutePathOfAFileNobodyLocks) {
    const std::string f = write("a.txt");
    EXPECT_TRUE(fn.uf_file_isavailable(f));
    std::string backslashed = f;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    EXPECT_TRUE(fn.uf_file_isavailable(backslashed));
    EXPECT_FALSE(fn.uf_file_isavailable("a.txt"));
    EXPECT_FALSE(fn.uf_file_isavailable(root));
    EXPECT_FALSE(fn.uf_file_isavailable(root + "missing"));
    // A flock lock belongs to the open file, not to the process, so this second handle conflicts
    // with the function's own attempt just as another program would. Even a shared lock is enough
    // to refuse an exclusive one.
    const int held = open(f.c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_SH), 0);
    EXPECT_FALSE(fn.uf_file_isavailable(f)) << "another holder keeps the exclusive reader out";
    close(held);
}

TEST_F(Files, CopyKeepsOrReplacesAnExistingTarget) {
    const std::string src = write("src.txt", "new");
    const std::string dst = write("dst.txt", "old");
    setReadOnly(dst);
    // Without the third argument an existing target is protected.
    EXPECT_FALSE(fn.uf_file_copy(src, dst));
    EXPECT_EQ(read(dst), "old");
    EXPECT_TRUE(fn.uf_file_copy(src, dst, false)) << "replaces even a read-only target";
    EXPECT_EQ(read(dst), "new");
    EXPECT_TRUE(fn.uf_file_copy(src, root + "fresh.txt"));
    EXPECT_EQ(read(root + "fresh.txt"), "new");
    // Replacing is allowed here, so the refusal comes from the missing source, and no empty target
    // may be created on the way.
    EXPECT_FALSE(fn.uf_file_copy(root + "missing", root + "x.txt", false));
    EXPECT_FALSE(fs::exists(root + "x.txt"));
}

TEST_F(Files, CopyThatCannotFinishLeavesTheTargetAsItWas) {
    const std::string src = write("src.txt", "new");
    fs::create_directory(root + "sub");
    const std::string dst = root + "sub/dst.txt";
    write("sub/dst.txt", "old");
    // Only the folder loses its write permission, while dst.txt itself stays writable. The copy is
    // still refused, so it needs to create an entry beside the target rather than write over it in
    // place.
    chmod((root + "sub").c_str(), 0555);
    const bool writable = access((root + "sub").c_str(), W_OK) == 0;  // the superuser writes anyway
    if (!writable) {
        EXPECT_FALSE(fn.uf_file_copy(src, dst, false));
        EXPECT_EQ(read(dst), "old");
    }
    // Restored so that the temporary folder can be emptied at the end.
    chmod((root + "sub").c_str(), 0755);
    // A target that is a folder refuses the copy; nothing is left behind beside it.
    fs::create_directory(root + "folder");
    EXPECT_FALSE(fn.uf_file_copy(src, root + "folder", false));
    // The three entries are src.txt, sub and folder. A leftover partial copy would make four.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 3);
}

TEST_F(Files, MoveCompletesTheTargetAndNeverLosesIt) {
    const std::string src = write("a.txt", "A");
    // The steps build on each other: the file travels from a.txt to b.txt and then to into/b.txt,
    // so an early failure makes the later checks fail too.
    EXPECT_TRUE(fn.uf_file_move(src, "b.txt")) << "a bare name stays in the source's folder";
    EXPECT_EQ(read(root + "b.txt"), "A");
    fs::create_directory(root + "into");
    EXPECT_TRUE(fn.uf_file_move(root + "b.txt", root + "into")) << "an existing folder receives the file";
    EXPECT_EQ(read(root + "into/b.txt"), "A");
    EXPECT_FALSE(fn.uf_file_move(root + "into/b.txt", root + "INTO/B.TXT"))
        << "the same path in another case";

    const std::string other = write("other.txt", "B");
    EXPECT_FALSE(fn.uf_file_move(root + "into/b.txt", other)) << "the two-argument form keeps the target";
    EXPECT_EQ(read(other), "B");
    EXPECT_EQ(read(root + "into/b.txt"), "A");
    // Makes the next move harder: with protection switched off, it must replace a target that is
    // also read-only.
    setReadOnly(other);
    EXPECT_TRUE(fn.uf_file_move(root + "into/b.txt", other, false));
    EXPECT_EQ(read(other), "A");
    EXPECT_FALSE(fs::exists(root + "into/b.txt"));
    // A move that cannot happen leaves the existing target in place.
    const std::string keep = write("keep.txt", "K");
    // The target must not be cleared before the source is known to exist, or "K" would be lost.
    EXPECT_FALSE(fn.uf_file_move(root + "missing.txt", keep, false));
    EXPECT_EQ(read(keep), "K");
}

TEST_F(Files, DeleteAndRename) {
    const std::string f = write("a.txt");
    setReadOnly(f);
    EXPECT_FALSE(fn.uf_file_delete(f)) << "a read-only file is kept";
    EXPECT_TRUE(fs::exists(f));
    EXPECT_TRUE(fn.uf_file_delete(f, false));
    EXPECT_FALSE(fs::exists(f));
    // Deleting a file that has already gone is reported as a failure, not as success.
    EXPECT_FALSE(fn.uf_file_delete(f));

    const std::string g = write("g.txt");
    write("taken.txt");
    fs::create_directory(root + "elsewhere");
    EXPECT_FALSE(fn.uf_file_rename(g, "taken.txt"));
    EXPECT_FALSE(fn.uf_file_rename(g, root + "elsewhere/g2.txt")) << "never leaves its folder";
    EXPECT_TRUE(fn.uf_file_rename(g, "h.txt"));
    EXPECT_TRUE(fs::exists(root + "h.txt"));
    // A full path is accepted as the new name provided that it stays in the same folder.
    EXPECT_TRUE(fn.uf_file_rename(root + "h.txt", root + "i.txt"));
    EXPECT_TRUE(fs::exists(root + "i.txt"));
}

TEST_F(Files, FileDateTimeByMode) {
    const std::string f = write("a.txt");
    const std::optional<vt::DateTime> written = fn.uf_file_getdatetime(f, 0);
    ASSERT_TRUE(written.has_value());
    // A loose bound for a file written a moment ago. It catches a time that was never filled in,
    // such as one from 1970, without depending on the exact clock.
    EXPECT_GE(written->date().year(), 2020);
    EXPECT_TRUE(fn.uf_file_getdatetime(f, 2).has_value());
    // Modes 0 and 2 are answered; an unknown mode gives null rather than falling back to another
    // time.
    EXPECT_EQ(fn.uf_file_getdatetime(f, 7), std::nullopt);
    EXPECT_EQ(fn.uf_file_getdatetime(root + "missing", 0), std::nullopt);
}

TEST_F(Files, Folders) {
    EXPECT_TRUE(fn.uf_directory_isavailable(root));
    EXPECT_TRUE(fn.uf_directory_isavailable(root.substr(0, root.size() - 1)));
    EXPECT_FALSE(fn.uf_directory_isavailable(write("file")));
    EXPECT_FALSE(fn.uf_directory_isavailable(root + "missing"));
    // Must run before "a" is created, since the point is that the missing parent is not made along
    // the way.
    EXPECT_FALSE(fn.uf_directory_create(root + "a/b")) << "one level only";
    EXPECT_TRUE(fn.uf_directory_create(root + "a"));
    EXPECT_FALSE(fn.uf_directory_create(root + "a"));
    write("a/inside");
    // The folder holds a file, so it is kept; the empty one below is removed.
    EXPECT_FALSE(fn.uf_directory_remove(root + "a"));
    EXPECT_TRUE(fn.uf_directory_create(root + "empty"));
    EXPECT_TRUE(fn.uf_directory_remove(root + "empty"));
    EXPECT_EQ(fn.uf_directory_getwindows(), std::nullopt);
    EXPECT_EQ(fn.uf_directory_getsystem(), std::nullopt);
    const std::optional<std::string> temp = fn.uf_directory_gettemp();
    ASSERT_TRUE(temp.has_value());
    EXPECT_EQ(temp->back(), '/');
    // canonical() resolves links and drops the final slash, so the comparison requires a fully
    // resolved path with one separator at its end. The current folder, checked next, comes without
    // one.
    EXPECT_EQ(fs::canonical(*temp).string() + "/", *temp);
    EXPECT_EQ(fn.uf_directory_getcurrent(), fs::current_path().string());
}

TEST(UtilityProgram, LocationEndsWithASeparatorAndTheFileNameFollows) {
    nvo_public_function fn;
    // The kernel's link to the running program gives an independent path. Location and file name
    // must join into it with no separator missing or doubled.
    const std::string exe = fs::read_symlink("/proc/self/exe").string();
    ASSERT_TRUE(fn.uf_application_getlocation().has_value());
    EXPECT_EQ(*fn.uf_application_getlocation() + *fn.uf_application_getfilename(), exe);
    EXPECT_EQ(fn.uf_application_getlocation()->back(), '/');
    // Tied to the name of the test program, so renaming the build target means changing this text.
    EXPECT_EQ(*fn.uf_application_getfilename(), "fleetapp_utility_test");
}

TEST(UtilityProgram, SingleInstanceLockAnswersOtherHoldersOnly) {
    nvo_public_function fn;
    // Has to match the path that the function builds from the program name and the effective user,
    // for example fleetapp_utility_test-1000.lock. A different path would leave the simulated
    // holder unnoticed.
    const fs::path lock = fs::temp_directory_path() / (std::string(program_invocation_short_name) + "-" +
                                                       std::to_string(geteuid()) + ".lock");
    // Another process of the program holds the lock: simulated by another open file holding it.
    const int other = open(lock.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    // Comes before any call that succeeds, because a lock once taken by this process is not given
    // back and the other holder could then not be simulated.
    EXPECT_TRUE(fn.uf_application_isrunning());
    close(other);
    EXPECT_FALSE(fn.uf_application_isrunning()) << "the first instance takes the lock";
    // A fresh attempt through a new handle would collide with the process's own lock and answer
    // true, so the function has to know that it already holds it.
    EXPECT_FALSE(fn.uf_application_isrunning()) << "a second call of the same process";
    const int later = open(lock.c_str(), O_RDWR);
    EXPECT_NE(flock(later, LOCK_EX | LOCK_NB), 0) << "the lock is held for the life of the process";
    close(later);
}

TEST(UtilitySystem, NamesClockPaperAndPing) {
    nvo_public_function fn;
    EXPECT_TRUE(fn.uf_system_getlogonname().has_value());
    EXPECT_FALSE(fn.uf_system_computer_name().empty());
    EXPECT_FALSE(fn.uf_system_setdatetime(vt::ToDateTime("2030-01-01 10:00:00"))) << "never sets the clock";
    EXPECT_FALSE(fn.uf_network_ping("localhost")) << "host names are not looked up";
    EXPECT_FALSE(fn.uf_network_ping("255.255.255.255"));
    EXPECT_FALSE(fn.uf_network_ping("1.2.3"));
    fn.uf_about();

    QTemporaryDir dir;
    // Sends app.ini to a temporary folder, so the paper size saved below does not touch other
    // settings.
    vt::setApplicationFolder(dir.path().toStdString());
    EXPECT_TRUE(fn.uf_printer_setpapersize(2100, 2970, 2));
    EXPECT_EQ(vt::ProfileString("app.ini", "Paper", "Height", ""), "2970");
}

TEST(UtilityDisks, AnswerFromTheMountThatHoldsAPath) {
    nvo_public_function fn;
    // The type depends on the machine, so the test checks that there is an answer and not which
    // one.
    const std::optional<std::string> type = fn.uf_disk_gettype("/");
    ASSERT_TRUE(type.has_value());
    EXPECT_TRUE(fn.uf_disk_isavailable("/"));
    EXPECT_FALSE(fn.uf_disk_isavailable("/no/such/path"));
    EXPECT_EQ(fn.uf_disk_gettype("/no/such/path"), std::nullopt);
    EXPECT_EQ(fn.uf_disk_gettype("/proc"), std::nullopt) << "the kernel's own file systems are no disks";
    // Free space reports failure as -1 rather than null, so that a full disk can still answer 0.
    EXPECT_EQ(fn.uf_disk_getfreespace("/no/such/path"), -1);
    const double free = fn.uf_disk_getfreespace("/");
    EXPECT_GE(free, 0);
    EXPECT_EQ(free, std::floor(free)) << "free bytes are a whole number, not a single-precision rounding";
    EXPECT_NE(fn.uf_disk_getavailable().find('/'), std::string::npos);
    EXPECT_TRUE(fn.uf_disk_getserialnumber("/").has_value());
    EXPECT_EQ(fn.uf_disk_getserialnumber("/no/such/path"), std::nullopt);
    EXPECT_TRUE(fn.uf_disk_getvolumename("/").has_value());
}

TEST(Win32Records, StartZeroAndKeepBytesAsBytes) {
    logfont f;
    EXPECT_EQ(f.lfheight, 0);
    EXPECT_EQ(f.faceName(), "");
    f.lfcharset = 134;
    // 134 does not fit a signed char, which would turn it into -122. The check shows that the
    // field is unsigned.
    EXPECT_EQ(static_cast<int>(f.lfcharset), 134);
    f.setFaceName("宋体");
    EXPECT_EQ(f.faceName(), "宋体");
    // In UTF-8 the same character would begin with 0xE5, so this byte proves that the text was
    // converted on the way in. faceName() converts it back.
    EXPECT_EQ(static_cast<unsigned char>(f.lffacename[0]), 0xCB) << "the face name is held in GBK";
    // A name that is too long is cut rather than refused: 40 characters go in and 32 come back.
    f.setFaceName(std::string(40, 'x'));
    EXPECT_EQ(f.faceName().size(), 32u);
    bitmap b;
    EXPECT_EQ(b.bmplanes, 0);
    EXPECT_TRUE(b.bmbits.empty());
}

}  // namespace
