// The files of a SQLite database (database_files.h): their one list, their removal, and whether a name
// comes to one of them.
#include "sql/database_files.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace vt::sql {
namespace {

namespace fs = std::filesystem;

// The name `path` stands for, absolute, with the links of its last part followed, a last one whose file is
// not there yet included (what is written through a link goes to the file it names).
fs::path followedName(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) break;
        p = p.parent_path() / to;  // an absolute link replaces the folder
    }
    return p;
}

// Where a name lies: its folder by device and inode (the folder as the system opens it, whatever path
// reaches it) and its last part.
struct Place {
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;
    bool operator==(const Place&) const = default;
};

bool placeOf(const std::string& path, Place& place) {
    const fs::path named = followedName(path);
    const std::string name = named.filename().string();
    if (name.empty() || name == "." || name == "..") return false;
    struct stat folder {};
    if (::stat(named.parent_path().c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) return false;
    place = {folder.st_dev, folder.st_ino, name};
    return true;
}

}  // namespace

bool isSqliteJournal(std::string_view path) {
    for (std::string_view suffix : kSqliteJournals)
        if (path.ends_with(suffix)) return true;
    return false;
}

std::vector<std::string> sqliteFiles(const std::string& database) {
    std::vector<std::string> files{database};
    for (std::string_view suffix : kSqliteJournals) files.push_back(database + std::string(suffix));
    return files;
}

void removeSqliteFiles(const std::string& database) {
    for (const std::string& file : sqliteFiles(database)) {
        std::error_code ec;
        fs::remove(file, ec);
    }
}

bool namesSqliteFile(const std::string& database, const std::string& path) {
    if (database.empty() || path.empty()) return false;
    Place named;
    const bool placed = placeOf(path, named);
    for (const std::string& own : sqliteFiles(database)) {
        std::error_code ec;
        if (fs::equivalent(own, path, ec)) return true;
        Place ownPlace;
        if (placed && placeOf(own, ownPlace) && ownPlace == named) return true;
    }
    return false;
}

}  // namespace vt::sql
