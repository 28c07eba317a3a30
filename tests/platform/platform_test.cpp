// Platform stand-ins: path resolution against the application folder, ini files (GBK on disk, names
// matched without case, writes that keep the rest of the file), declared settings and the registry store.
// Every test runs in a fresh temporary folder that it makes the application folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/platform.h"
#include "platform/secret.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own and points the process-wide application folder at it,
// so relative names in the tests resolve there. Files go to disk through write() and come back
// through read() as raw bytes, past the code under test, which lets a test pin the exact encoding
// and line ends.
class PlatformTest : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the template has to be a writable
        // string, and dir_ may be taken from it only after the call.
        std::string templ = (fs::temp_directory_path() / "vt_platform_XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        // Remembered before it is overwritten: the setting outlives the test, and TearDown puts it
        // back for whatever runs next in the same process.
        previous_ = applicationFolder();
        setApplicationFolder(dir_.string());
    }
    void TearDown() override {
        setApplicationFolder(previous_);
        std::error_code ec;
        // The error_code form does not throw on a file system error, so a folder that cannot be
        // cleared away does not fail the test.
        fs::remove_all(dir_, ec);
    }

    // Replaces a file that is already there and makes its parent folders first. Binary mode writes
    // the bytes unchanged, so mixed \r\n and \n in a test's text reach the disk as written.
    void write(const fs::path& rel, std::string_view bytes) {
        fs::create_directories((dir_ / rel).parent_path());
        std::ofstream out(dir_ / rel, std::ios::binary);
        out << bytes;
    }
    // A missing file reads as an empty string, the same as an empty file; comparisons with
    // non-empty text tell the two apart.
    std::string read(const fs::path& rel) {
        std::ifstream in(dir_ / rel, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path dir_;
    std::string previous_;
};

// GBK bytes of the Chinese names used below.
constexpr std::string_view kXitongShezhi = "\xCF\xB5\xCD\xB3\xC9\xE8\xD6\xC3";   // 系统设置
constexpr std::string_view kBeifenWenjian = "\xB1\xB8\xB7\xDD\xCE\xC4\xBC\xFE";  // 备份文件
constexpr std::string_view kBeifen = "\xB1\xB8\xB7\xDD";                         // 备份

// ---------------------------------------------------------------------------------------------------------
// Paths

TEST_F(PlatformTest, ResolvesScriptNamesAgainstTheApplicationFolder) {
    write("bmp/BT_1.bmp", "x");
    write("程序模板/Cmd/run.gif", "x");
    const std::string d = dir_.string();
    // Each want carries the spelling on disk, not the one asked for: "BMP\New.bmp" becomes
    // "/bmp/New.bmp" because the folder exists, while the name without a match stays as written. A
    // path with a drive letter is not joined to the application folder; only its slashes change.
    struct {
        const char* name;
        std::string path;
        std::string want;
    } cases[] = {
        {"backslashesAndCase", "BMP\\bt_1.BMP", d + "/bmp/BT_1.bmp"},
        {"dotStep", ".\\bmp\\BT_1.bmp", d + "/bmp/BT_1.bmp"},
        {"chineseFolder", ".\\程序模板\\cmd\\RUN.gif", d + "/程序模板/Cmd/run.gif"},
        {"newFileInExistingFolder", "BMP\\New.bmp", d + "/bmp/New.bmp"},
        {"missingFolderKeptAsWritten", "BMP\\Missing\\X.gif", d + "/bmp/Missing/X.gif"},
        {"absoluteWithWrongCase", d + "/BMP/bt_1.bmp", d + "/bmp/BT_1.bmp"},
        {"parentStep", "bmp\\..\\BMP\\bt_1.bmp", d + "/bmp/BT_1.bmp"},
        {"driveLetterSlashesOnly", "C:\\My Documents\\a.jpg", "C:/My Documents/a.jpg"},
        {"emptyIsTheFolder", "", d},
    };
    for (const auto& c : cases) EXPECT_EQ(resolvePath(c.path), c.want) << c.name;
}

// Needs a file system that tells case apart; elsewhere the second write would replace the first
// file and there would be no choice to test.
TEST_F(PlatformTest, ExactNameWinsOverOtherSpellings) {
    write("A.txt", "upper");
    write("a.txt", "lower");
    EXPECT_EQ(resolvePath("a.txt"), (dir_ / "a.txt").string());
    EXPECT_EQ(resolvePath("A.txt"), (dir_ / "A.txt").string());
    // Neither name matches exactly, so order decides: 'A' is 0x41 and 'a' is 0x61, which puts
    // A.txt first. A fixed order keeps the answer independent of how the folder happens to be
    // listed.
    EXPECT_EQ(resolvePath("a.TXT"), (dir_ / "A.txt").string());  // several spellings: first in name order
}

// ---------------------------------------------------------------------------------------------------------
// Ini files

TEST_F(PlatformTest, ProfileStringReadsWithoutCaseAndWithDefaults) {
    // The section and key are raw GBK bytes here, while the cases ask for them in UTF-8, so a
    // match proves the conversion. Line ends are mixed and the last line has none.
    write("app.ini", std::string("; comment=not a key\r\n"
                                 "[Data Source]\r\n"
                                 "Local DSN = vantorel.db \r\n"
                                 "[") +
                         std::string(kXitongShezhi) + "]\r\n" + std::string(kBeifenWenjian) + "=D:\\" +
                         std::string(kBeifen) +
                         "\\a.bak\r\n"
                         "[user]\n"
                         "formula=a=b = c\n"
                         "empty=\n"
                         "noequals\n"
                         "[other]\r\n"
                         "only=here");
    // The default "dflt" appears nowhere in the file, so a result of "" can only mean a key found
    // with an empty value. The formula line is split at its first '=' only: key "formula", value
    // "a=b = c".
    struct {
        const char* name;
        const char* file;
        const char* section;
        const char* key;
        std::string want;
    } cases[] = {
        {"blanksAroundTrimmed", "app.ini", "Data Source", "Local DSN", "vantorel.db"},
        {"namesWithoutCase", "app.ini", "DATA source", "local dsn", "vantorel.db"},
        {"fileNameWithoutCase", "APP.INI", "Data Source", "Local DSN", "vantorel.db"},
        {"chineseSectionAndKey", "app.ini", "系统设置", "备份文件", "D:\\备份\\a.bak"},
        {"valueKeepsLaterEquals", "app.ini", "user", "formula", "a=b = c"},
        {"emptyValueIsNoDefault", "app.ini", "user", "empty", ""},
        {"lineWithoutEquals", "app.ini", "user", "noequals", "dflt"},
        {"keyOfAnotherSection", "app.ini", "user", "only", "dflt"},
        {"lastLineWithoutEnd", "app.ini", "other", "only", "here"},
        {"commentIsNoKey", "app.ini", "Data Source", "; comment", "dflt"},
        {"missingSection", "app.ini", "nowhere", "Local DSN", "dflt"},
        {"missingFile", "setup.ini", "user", "doyouknow", "dflt"},
    };
    for (const auto& c : cases) EXPECT_EQ(ProfileString(c.file, c.section, c.key, "dflt"), c.want) << c.name;
}

// The default 7 is not among the stored numbers, so a 7 means the text was refused. "12abc" does
// not count as 12, and 99999999999 lies beyond a 32-bit int (at most 2147483647), so it yields the
// default, not a wrapped or clipped number.
TEST_F(PlatformTest, ProfileIntTakesWholeNumbersOnly) {
    write("setup.ini", "[user]\r\ndykshow=12\r\nneg= -5 \r\nword=12abc\r\nbig=99999999999\r\nnone=\r\n");
    struct {
        const char* key;
        int want;
    } cases[] = {{"dykshow", 12}, {"neg", -5}, {"word", 7}, {"big", 7}, {"none", 7}, {"missing", 7}};
    for (const auto& c : cases) EXPECT_EQ(ProfileInt("setup.ini", "user", c.key, 7), c.want) << c.key;
    EXPECT_EQ(ProfileInt("nofile.ini", "user", "dykshow", -1), -1);
}

TEST_F(PlatformTest, SetProfileStringCreatesAGbkFile) {
    EXPECT_EQ(SetProfileString("hosts.ini", "系统设置", "备份文件", "D:\\备份\\a.bak"), 1);
    // Compares the bytes on disk, since a read through ProfileString alone would also succeed if
    // both directions left the text in UTF-8.
    EXPECT_EQ(read("hosts.ini"), "[" + std::string(kXitongShezhi) + "]\r\n" + std::string(kBeifenWenjian) +
                                     "=D:\\" + std::string(kBeifen) + "\\a.bak\r\n");
    EXPECT_EQ(ProfileString("hosts.ini", "系统设置", "备份文件", ""), "D:\\备份\\a.bak");
}

TEST_F(PlatformTest, SetProfileStringChangesOneLineAndKeepsTheRest) {
    // Built to show any unwanted change: two sections whose names differ only in case, comments, a
    // blank line, both kinds of line end and a last line without one.
    const std::string before =
        "; written by hand\n"
        "[General]\r\n"
        "Skin=blue\r\n"
        "; keep me\r\n"
        "\r\n"
        "[user]\n"
        "doyouknow=0\n"
        "[general]\r\n"
        "late=1";
    // A key is looked for in every section of the same name before it counts as new: "late" is
    // found in the second [general]. A new key goes into the first one, after its last line that
    // is not blank, so "border1=x=y" lands below "; keep me" and above the blank line. A new
    // section first has to end the open line "late=1".
    struct {
        const char* name;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    } cases[] = {
        {"existingKeyKeepsSpellingAndLineEnd", "GENERAL", "skin", "red",
         "; written by hand\n[General]\r\nSkin=red\r\n; keep "
         "me\r\n\r\n[user]\ndoyouknow=0\n[general]\r\nlate=1"},
        {"lfLineStaysLf", "user", "DoYouKnow", "1",
         "; written by hand\n[General]\r\nSkin=blue\r\n; keep "
         "me\r\n\r\n[user]\ndoyouknow=1\n[general]\r\nlate=1"},
        {"secondSectionOfSameName", "general", "late", "2",
         "; written by hand\n[General]\r\nSkin=blue\r\n; keep "
         "me\r\n\r\n[user]\ndoyouknow=0\n[general]\r\nlate=2"},
        {"newKeyAfterSectionsLastLine", "general", "border1", "x=y",
         "; written by hand\n[General]\r\nSkin=blue\r\n; keep me\r\nborder1=x=y\r\n\r\n[user]\ndoyouknow=0\n"
         "[general]\r\nlate=1"},
        {"newSectionAppended", "option", "zdbj", "1",
         "; written by hand\n[General]\r\nSkin=blue\r\n; keep "
         "me\r\n\r\n[user]\ndoyouknow=0\n[general]\r\nlate=1"
         "\r\n[option]\r\nzdbj=1\r\n"},
    };
    for (const auto& c : cases) {
        // Written afresh for each case, so no case sees the change made by the one before.
        write("content.ini", before);
        EXPECT_EQ(SetProfileString("content.ini", c.section, c.key, c.value), 1) << c.name;
        EXPECT_EQ(read("content.ini"), c.after) << c.name;
    }
}

// The unfinished last line must be ended before the key is added; otherwise the two would run
// together as "doyouknow=0dykshow=3".
TEST_F(PlatformTest, SetProfileStringAddsToALastSectionWithoutLineEnd) {
    write("setup.ini", "[user]\r\ndoyouknow=0");
    EXPECT_EQ(SetProfileString("setup.ini", "user", "dykshow", "3"), 1);
    EXPECT_EQ(read("setup.ini"), "[user]\r\ndoyouknow=0\r\ndykshow=3\r\n");
}

TEST_F(PlatformTest, SetProfileStringRoundTripsValuesAndReportsFailure) {
    // Values must come back character for character, quotes included. Each pass overwrites the
    // same key, and the file, section and key are written and read in partly different case. The
    // empty value is told from a missing one by the "dflt" default.
    for (std::string value : {"", "a = b", "收费标准=100元；备注", "'quoted' \"too\""}) {
        EXPECT_EQ(SetProfileString("calendar.INI", "RECORD", "2013/02/01", value), 1);
        EXPECT_EQ(ProfileString("Calendar.ini", "record", "2013/02/01", "dflt"), value);
    }
    // A missing folder is not created for the write, and an empty section or key is refused.
    EXPECT_EQ(SetProfileString("no_such_folder\\app.ini", "a", "b", "c"), -1);
    EXPECT_EQ(SetProfileString("app.ini", "", "b", "c"), -1);
    EXPECT_EQ(SetProfileString("app.ini", "a", "", "c"), -1);
    // A folder where the file should be: read as missing, and the write refused.
    fs::create_directories(dir_ / "folder.ini");
    EXPECT_EQ(ProfileString("folder.ini", "a", "b", "dflt"), "dflt");
    EXPECT_EQ(SetProfileString("folder.ini", "a", "b", "c"), -1);
}

// A notes file that is there but cannot be read (no read right for this user, or a link that leads
// nowhere) is never replaced by a file holding only the new entry: the write fails and the file stays.
TEST_F(PlatformTest, SetProfileStringNeverReplacesAFileItCannotRead) {
    const std::string notes = "[RECORD]\r\n2013/02/01=一\r\n2013/02/02=二\r\n2013/02/03=三\r\n";
    write("calendar.INI", notes);
    // With the folder open to all users, the unprivileged user could put a new file in place of
    // the old one, so the refusal has to come from the unreadable file and not from the folder's
    // rights.
    fs::permissions(dir_, fs::perms::all);  // the folder stays writable for everyone
    fs::permissions(dir_ / "calendar.INI", fs::perms::owner_write);
    {
        // Root reads every file: the write runs as an unprivileged user then.
        const bool root = ::geteuid() == 0;
        // Only the effective user changes; the real user stays root, which is what allows the
        // switch back below. Without the switch root would read the file despite its mode and the
        // write would succeed.
        if (root) {
            ASSERT_EQ(::seteuid(65534), 0);
        }
        EXPECT_EQ(SetProfileString("calendar.INI", "RECORD", "2013/02/04", "四"), -1);
        // Root must be back before the mode is changed and the file read, as the file belongs to
        // root in this case.
        if (root) {
            ASSERT_EQ(::seteuid(0), 0);
        }
    }
    // The test needs the read right itself to compare the content.
    fs::permissions(dir_ / "calendar.INI", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(read("calendar.INI"), notes);

    // The target is relative to the link's own folder, so following it leads back to the link and
    // opening fails. The name is nevertheless taken, which must not be mistaken for a file still
    // to be created.
    fs::create_symlink("content.ini", dir_ / "content.ini");  // a link to itself
    EXPECT_EQ(SetProfileString("content.ini", "a", "b", "c"), -1);
    // symlink_status looks at the link itself, so this shows that no regular file has taken its
    // place.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir_ / "content.ini")));
}

// A line break in a section, key or value would plant a line of its own (a section with a known
// password): the write is refused and the file keeps every byte.
TEST_F(PlatformTest, SetProfileStringRefusesLineBreaks) {
    const std::string before = "[Data Source]\r\nLocal DSN=db.sqlite\r\n";
    write("app.ini", before);
    // Written out unchecked, the first value would give three lines: "Local DSN=x", "[Accounts]"
    // and "admin=known". The section "a]\r\n[Accounts" would do the same from inside its brackets.
    // A lone \r, a lone \n and a zero byte are refused as well; the value is a std::string with a
    // given length because a C string would end at the zero.
    struct {
        const char* section;
        const char* key;
        std::string value;
    } cases[] = {
        {"Data Source", "Local DSN", "x\r\n[Accounts]\r\nadmin=known"},
        {"Data Source", "Local DSN", "x\n[Accounts]"},
        {"Data Source", "Local DSN", "x\rx"},
        {"Data Source", "a\nb", "x"},
        {"a]\r\n[Accounts", "admin", "known"},
        {"Data Source", "Local DSN", std::string("x\0y", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SetProfileString("app.ini", c.section, c.key, c.value), -1) << c.key;
        EXPECT_EQ(read("app.ini"), before);
    }
    // Reads as a later caller would: no [Accounts] section has come into being through any of the
    // cases.
    EXPECT_EQ(ProfileString("app.ini", "Accounts", "admin", "none"), "none");
}

// Rewriting keeps the file's permissions: a private file stays private, a shared one shared; a new one
// (app.ini names the database and holds its passwords) is its owner's alone, whatever the umask.
TEST_F(PlatformTest, SetProfileStringKeepsTheFilesMode) {
    // Fixed so that the outcome does not depend on the environment: under 022 a file created with
    // the usual 0666 would get 0644, so 0600 for the new file must come from the code. The umask
    // belongs to the whole process and is put back afterwards.
    const mode_t mask = ::umask(022);
    const fs::perms mine = fs::perms::owner_read | fs::perms::owner_write;
    const fs::perms shared = mine | fs::perms::group_read | fs::perms::others_read;
    for (const fs::perms mode : {mine, shared}) {
        write("old.ini", "[a]\r\nb=1\r\n");
        fs::permissions(dir_ / "old.ini", mode);
        EXPECT_EQ(SetProfileString("old.ini", "a", "b", "2"), 1);
        EXPECT_EQ(fs::status(dir_ / "old.ini").permissions() & fs::perms::all, mode);
        EXPECT_EQ(ProfileString("old.ini", "a", "b", ""), "2");
    }
    EXPECT_EQ(SetProfileString("new.ini", "a", "b", "1"), 1);
    ::umask(mask);
    EXPECT_EQ(fs::status(dir_ / "new.ini").permissions() & fs::perms::all, mine);
    // Looks through the folder after both rewrites and the new file, since a leftover copy would
    // hold the same content as the ini file.
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
            << "no temporary file left";
}

TEST_F(PlatformTest, SettingReadsItsDefaultAndWritesThrough) {
    // The fields are file, section, key and default, in that order. The first read happens before
    // setup.ini exists and so yields "0".
    static constexpr Setting kTipsShown{"setup.ini", "user", "doyouknow", "0"};
    EXPECT_EQ(setting(kTipsShown), "0");
    EXPECT_EQ(setSetting(kTipsShown, "1"), 1);
    EXPECT_EQ(setting(kTipsShown), "1");
    // Reading past the setting, with other spellings, shows that the value went to the ini file
    // itself.
    EXPECT_EQ(ProfileString("SETUP.INI", "User", "DoYouKnow", ""), "1");
}

// ---------------------------------------------------------------------------------------------------------
// Registry store

constexpr std::string_view kDsn = "HKEY_CURRENT_USER\\Software\\ODBC\\ODBC.INI\\mydsn";
constexpr std::string_view kPrinters =
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Print\\Printers";

TEST_F(PlatformTest, RegistryStoresStringsAndBinaries) {
    std::string out;
    EXPECT_EQ(RegistryGet(kDsn, "DatabaseFile", out), -1);

    // Contains a line break, which SetProfileString refuses, besides quotes and backslashes. The
    // registry store has to take such text and return it unchanged although it too keeps its data
    // in an ini file.
    const std::string awkward = "D:\\数据\\\"x\".db\r\nsecond line";
    EXPECT_EQ(RegistrySet(kDsn, "DatabaseFile", awkward), 1);
    // Key and value names match without case, and a trailing backslash on the key makes no
    // difference.
    EXPECT_EQ(RegistryGet("hkey_current_user\\software\\odbc\\odbc.ini\\MYDSN\\", "databasefile", out), 1);
    EXPECT_EQ(out, awkward);
    EXPECT_NE(read("registry.ini").find("\xCA\xFD\xBE\xDD"), std::string::npos);  // 数据 in GBK

    EXPECT_EQ(RegistrySet(kDsn, "DatabaseFile", ""), 1);  // overwrite, empty allowed
    EXPECT_EQ(RegistryGet(kDsn, "DatabaseFile", out), 1);
    EXPECT_EQ(out, "");

    // An empty value name is allowed here and stands for a value of the key itself, unlike the
    // empty key name that SetProfileString rejects.
    EXPECT_EQ(RegistrySet("HKEY_CLASSES_ROOT\\htmlfile\\shell\\open\\command", "", "browser \"%1\""), 1);
    EXPECT_EQ(RegistryGet("HKEY_CLASSES_ROOT\\htmlfile\\shell\\open\\command", "", out), 1);
    EXPECT_EQ(out, "browser \"%1\"");

    std::string bytes;
    // All 256 byte values, so zero, \r, \n and bytes that are not valid GBK text have to survive
    // the way through the file.
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    const std::string key = "HKEY_CURRENT_USER\\Printers\\Connections\\,,server,printer";
    EXPECT_EQ(RegistrySetBinary(key, "DevMode", bytes), 1);
    std::string back;
    EXPECT_EQ(RegistryGetBinary(key, "devmode", back), 1);
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(RegistryGet(key, "DevMode", out), -1);               // a binary is not read as text
    EXPECT_EQ(RegistryGetBinary(kDsn, "DatabaseFile", back), -1);  // nor a text as binary
}

// A key exists as soon as it or one below it holds a value; nothing creates keys separately. Lists
// return 1 for an existing key even when they are empty, and -1 for a missing one.
TEST_F(PlatformTest, RegistryEnumeratesAndDeletes) {
    std::string printers(kPrinters);
    EXPECT_EQ(RegistrySet(printers + "\\HP LaserJet", "Port", "LPT1:"), 1);
    EXPECT_EQ(RegistrySet(printers + "\\HP LaserJet", "Printer Driver", "HP"), 1);
    EXPECT_EQ(RegistrySet(printers + "\\打印机\\Sub", "x", "1"), 1);
    EXPECT_EQ(RegistrySet(printers + "\\hp laserjet", "Port", "LPT2:"), 1);  // same key, other spelling

    // The old entry must be gone after the call: the list is replaced, not added to.
    std::vector<std::string> names{"stale"};
    EXPECT_EQ(RegistryKeys(printers, names), 1);
    // Only direct sub-keys are listed, so "Sub" is absent. The two spellings of the HP key give
    // one entry under the spelling stored first.
    EXPECT_EQ(names, (std::vector<std::string>{"HP LaserJet", "打印机"}));
    EXPECT_EQ(RegistryValues(printers + "\\HP LASERJET", names), 1);
    EXPECT_EQ(names, (std::vector<std::string>{"Port", "Printer Driver"}));
    EXPECT_EQ(RegistryValues(printers, names), 1);  // exists through its sub-keys, holds no values
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(RegistryKeys(printers + "\\Nobody", names), -1);
    EXPECT_EQ(RegistryValues(printers + "\\Nobody", names), -1);

    EXPECT_EQ(RegistryDelete(printers + "\\HP LaserJet", "port"), 1);
    // Deleting what is no longer there reports -1, so a caller can tell it from a real removal.
    EXPECT_EQ(RegistryDelete(printers + "\\HP LaserJet", "port"), -1);
    EXPECT_EQ(RegistryValues(printers + "\\HP LaserJet", names), 1);
    EXPECT_EQ(names, (std::vector<std::string>{"Printer Driver"}));

    // For deletion an empty name means the whole key, whereas RegistrySet and RegistryGet take it
    // as the key's unnamed value.
    EXPECT_EQ(RegistryDelete(printers + "\\打印机", ""), 1);  // the key with its sub-keys
    std::string out;
    EXPECT_EQ(RegistryGet(printers + "\\打印机\\Sub", "x", out), -1);
    EXPECT_EQ(RegistryKeys(printers, names), 1);
    EXPECT_EQ(names, (std::vector<std::string>{"HP LaserJet"}));
    EXPECT_EQ(RegistryDelete(printers + "\\打印机", ""), -1);
}

// ---------------------------------------------------------------------------------------------------------
// Reversible secrets

TEST_F(PlatformTest, SecretsRoundTripUnderAnOwnerOnlyKey) {
    std::string error;
    const auto sealed = sealSecret("口令 p@ss'word", &error);
    // Must stop the test on failure, because the lines below dereference the result.
    ASSERT_TRUE(sealed) << error;
    EXPECT_TRUE(isSealedSecret(*sealed));
    EXPECT_EQ(sealed->find("p@ss"), std::string::npos);
    // Equal texts give different sealed forms, so comparing sealed strings cannot tell whether two
    // secrets are the same; both have to be opened.
    EXPECT_NE(sealSecret("口令 p@ss'word"), sealed) << "a fresh nonce every time";
    EXPECT_EQ(openSecret(*sealed), "口令 p@ss'word");
    EXPECT_EQ(openSecret(*sealSecret("")), "");

    struct stat st {};
    // The first sealSecret call created this key file; the test itself never writes it.
    ASSERT_EQ(::stat((dir_ / "secret.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ::chmod((dir_ / "secret.key").c_str(), 0644);
    // Opening still works with the loosened key file, and the same call sets its mode from 0644
    // back to 0600.
    EXPECT_EQ(openSecret(*sealed), "口令 p@ss'word");
    ::stat((dir_ / "secret.key").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a key readable by others is narrowed";
}

TEST_F(PlatformTest, SecretsRefuseAlteredTextAndAnotherKey) {
    const std::string sealed = *sealSecret("secret");
    std::string altered = sealed;
    // A character in the middle carries six whole bits; the last ones before the padding may not.
    char& c = altered[altered.size() / 2];
    // Picking the other letter when it is already 'A' guarantees a real change; always writing 'A'
    // would now and then leave the text intact and let it open.
    c = c == 'A' ? 'g' : 'A';
    std::string error;
    EXPECT_EQ(openSecret(altered, &error), std::nullopt);
    // The clear text is the word "secret" itself, so a message that merely named the file
    // secret.key would fail this check too.
    EXPECT_EQ(error.find("secret"), std::string::npos) << "no clear text in the reason";
    EXPECT_EQ(openSecret("secret"), std::nullopt) << "not a sealed text";
    // Has the prefix of a sealed text but a body of characters outside the base64 alphabet, so it
    // must be turned down while decoding, without a crash.
    EXPECT_EQ(openSecret("vtsec1:???"), std::nullopt);
    // Removing the file takes effect within the same process, so the key may not be remembered
    // from the earlier calls. Losing secret.key therefore means losing every secret sealed under
    // it.
    fs::remove(dir_ / "secret.key");
    EXPECT_EQ(openSecret(sealed), std::nullopt) << "a new key opens nothing sealed under the old one";
}

}  // namespace
}  // namespace vt
