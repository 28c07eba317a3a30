// Private files: each way the program makes a file its user's alone gives a new file the mode 0600 whatever
// the umask (none, or one that takes the owner's own bits), and treats a file that is there as its callers
// need: kept as the user left it (exports and logs, settings, the database) or narrowed (the secret key,
// what an outside tool writes).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "platform/private_file.h"
#include "platform/secret.h"
#include "sql/backend.h"
#include "sql/transaction.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

struct Way {
    const char* name;
    const char* file;     // in the application folder
    std::string content;  // of a file that is there, one the way accepts
    bool narrows;         // a file that is there and readable by others is made private
    std::function<bool(const std::string& path)> make;
};

bool writeDatabase(const std::string& path) {
    Transaction tx;
    tx.Database = path;
    const bool ok = tx.connect() == 0 && tx.execute("create table t (id integer)") == 0 && tx.commit() == 0;
    tx.disconnect();
    return ok;
}

TEST(PrivateFileTest, NewFilesArePrivateWhateverTheUmaskAndFilesThereAreKeptOrNarrowed) {
    const Way ways[] = {
        {"export", "rows.txt", "older rows", false,
         [](const std::string& p) { return preparePrivateFile(p); }},
        {"settings", "app.ini", "[a]\r\nb=1\r\n", false,
         [](const std::string& p) { return SetProfileString(p, "a", "b", "2") == 1; }},
        {"secret key", "secret.key", std::string(32, 'k'), true,
         [](const std::string&) { return sealSecret("x").has_value(); }},
        {"database", "books.db", "", false, writeDatabase},  // an empty file is an empty database
        {"backup put in place", "books.bak", "an older backup", true,
         [](const std::string& p) {
             const int part = openPrivateFile(p + ".part", O_WRONLY | O_CREAT | O_TRUNC);
             if (part < 0) return false;
             ::close(part);
             return !sql::placeBackup(p + ".part", p);
         }},
        {"tool output", "dump.part", "an older dump", true,
         [](const std::string& p) {
             std::string errors;
             return sql::runTool({"sh", "-c", "echo dump"}, {}, {}, errors, p) == 0;
         }},
    };
    std::string root = (fs::temp_directory_path() / "vt_private_XXXXXX").string();
    ASSERT_NE(::mkdtemp(root.data()), nullptr);
    const std::string previous = applicationFolder();
    for (const mode_t mask : {mode_t{0}, mode_t{0277}}) {
        for (const bool there : {false, true}) {
            const fs::path dir = fs::path(root) / (std::to_string(mask) + (there ? "-there" : "-new"));
            fs::create_directory(dir);
            setApplicationFolder(dir.string());
            for (const Way& w : ways) {
                SCOPED_TRACE(std::string(w.name) + (there ? ", file there" : ", new file") + ", umask 0" +
                             (mask ? "277" : ""));
                const std::string path = (dir / w.file).string();
                if (there) {
                    std::ofstream(path, std::ios::binary) << w.content;
                    fs::permissions(path, fs::perms(0644));
                }
                const mode_t before = ::umask(mask);
                const bool made = w.make(path);
                ::umask(before);
                EXPECT_TRUE(made);
                struct stat st {};
                ASSERT_EQ(::stat(path.c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, there && !w.narrows ? 0644u : 0600u);
            }
        }
    }
    setApplicationFolder(previous);
    std::error_code ec;
    fs::remove_all(root, ec);
}

// A name that is a link to no file is refused, not created through the link, and the call returns.
TEST(PrivateFileTest, ALinkToNoFileIsRefused) {
    std::string root = (fs::temp_directory_path() / "vt_private_XXXXXX").string();
    ASSERT_NE(::mkdtemp(root.data()), nullptr);
    const fs::path link = fs::path(root) / "rows.txt";
    fs::create_symlink(fs::path(root) / "nowhere.txt", link);
    EXPECT_EQ(openPrivateFile(link.string(), O_WRONLY | O_CREAT), -1);
    EXPECT_FALSE(preparePrivateFile(link.string()));
    EXPECT_FALSE(fs::exists(fs::path(root) / "nowhere.txt"));
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
}  // namespace vt
