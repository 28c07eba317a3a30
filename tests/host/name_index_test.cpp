// The name index docs/names.txt: every class, structure and data object registered by name, with the library
// that registers it and the file that holds it, one line each, so that any name is found with one grep. The
// index is made from what registration reports; after adding or moving a class or data object, run this
// test once with VANTOREL_UPDATE_NAMES=1 to write it anew, and check the difference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "datawindow/definition.h"
#include "deliverables.h"
#include "host.h"
#include "window/registry.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = VANTOREL_SOURCE_DIR;

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The folders whose files a library's classes live in: its own and the kit it registers.
std::vector<std::string> foldersOf(const std::string& library) {
    if (library == "host") return {"host", "host_services"};
    std::vector<std::string> folders{library};
    if (fs::exists(kSource / (library + "_kit"))) folders.push_back(library + "_kit");
    return folders;
}

// The source files of the program (no runtime, tests, benchmarks or build trees), relative, sorted.
const std::vector<std::string>& sources() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (const fs::directory_entry& top : fs::directory_iterator(kSource)) {
            const std::string name = top.path().filename().string();
            if (!top.is_directory() || name.starts_with(".") || name.starts_with("build") ||
                name == "runtime" || name == "tests" || name == "bench")
                continue;
            for (const fs::directory_entry& e : fs::recursive_directory_iterator(top.path())) {
                const std::string ext = e.path().extension().string();
                if (e.is_regular_file() && (ext == ".h" || ext == ".cpp"))
                    out.push_back(fs::relative(e.path(), kSource).generic_string());
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }();
    return list;
}

std::string folderOf(const std::string& file) {
    return file.substr(0, file.find('/'));
}

std::string stemOf(const std::string& file) {
    return lower(fs::path(file).stem().string());
}

size_t commonPrefix(const std::string& a, const std::string& b) {
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

// The file of a class: the header named as the class in the library's folders (else anywhere), else the
// library's register file when it writes the name, else the file of those folders that writes it (a
// frame's member registered from a settings record; of several, the one whose name is nearest the
// class's), else the register file.
std::string classFile(const std::string& name, const std::string& library) {
    const std::vector<std::string> folders = foldersOf(library);
    auto inFolders = [&](const std::string& f) {
        return std::find(folders.begin(), folders.end(), folderOf(f)) != folders.end();
    };
    for (bool own : {true, false})
        for (const char* ext : {".h", ".cpp"})
            for (const std::string& f : sources())
                if ((!own || inFolders(f)) && stemOf(f) == name && fs::path(f).extension() == ext) return f;
    const std::string registerFile =
        library == "host" ? "host/host.cpp" : library + "/register_" + library + ".cpp";
    if (fs::exists(kSource / registerFile) &&
        lower(read(kSource / registerFile)).find("\"" + name + "\"") != std::string::npos)
        return registerFile;
    std::string best;
    size_t bestPrefix = 0;
    for (const std::string& f : sources()) {
        if (!inFolders(f) || lower(read(kSource / f)).find("\"" + name + "\"") == std::string::npos) continue;
        const size_t prefix = commonPrefix(stemOf(f), name);
        if (best.empty() || prefix > bestPrefix) {
            best = f;
            bestPrefix = prefix;
        }
    }
    return best.empty() ? registerFile : best;
}

std::string dataObjectFile(const std::string& name, const std::string& library) {
    for (const std::string& folder : foldersOf(library)) {
        const fs::path dir = kSource / folder / "dataobjects";
        if (!fs::exists(dir)) continue;
        for (const fs::directory_entry& e : fs::directory_iterator(dir))
            if (lower(e.path().stem().string()) == name)
                return fs::relative(e.path(), kSource).generic_string();
    }
    return "?";
}

// The index as registration reports it: name, kind, library, file; sorted.
std::string currentIndex() {
    struct Library {
        std::string name;
        void (*registerAll)();
    };
    std::vector<Library> libraries{{"host", &vt::registerHostClasses}};
    for (const vt::Deliverable& d : vt::deliverables())
        libraries.push_back({std::string(d.name), d.registerAll});

    std::vector<std::string> lines;
    for (const Library& library : libraries) {
        vt::classes().clear();
        vt::structures().clear();
        library.registerAll();
        for (const std::string& name : vt::classes().names())
            lines.push_back(name + "\tclass\t" + library.name + "\t" + classFile(name, library.name));
        for (const std::string& name : vt::structures().names())
            lines.push_back(name + "\tstructure\t" + library.name + "\t" + classFile(name, library.name));
    }
    vt::classes().clear();
    vt::structures().clear();
    vt::registerHostClasses();
    vt::registerDeliverables();
    for (const std::string& name : vt::dw::dataObjectNames())
        for (const std::string& library : vt::dw::dataObjectLibraries(name))
            lines.push_back(name + "\tdata object\t" + library + "\t" + dataObjectFile(name, library));
    std::sort(lines.begin(), lines.end());
    std::string out =
        "# Every name the program registers: name, kind, library, file. Generated by tests/host/"
        "name_index_test.cpp\n# (VANTOREL_UPDATE_NAMES=1 writes it anew); do not edit.\n";
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

TEST(NameIndex, ListsEveryRegisteredNameWithItsLibraryAndFile) {
    const fs::path index = kSource / "docs" / "names.txt";
    const std::string current = currentIndex();
    if (std::getenv("VANTOREL_UPDATE_NAMES")) std::ofstream(index, std::ios::binary) << current;
    ASSERT_TRUE(fs::exists(index)) << "no name index: run this test once with VANTOREL_UPDATE_NAMES=1";
    const std::string stored = read(index);
    if (stored == current) return;
    // The first line that differs, to say what changed.
    std::istringstream a(stored), b(current);
    std::string la, lb;
    while (std::getline(a, la) && std::getline(b, lb) && la == lb) {
    }
    FAIL() << "docs/names.txt is out of date (run this test with VANTOREL_UPDATE_NAMES=1): it has\n  " << la
           << "\nwhere registration gives\n  " << lb;
}

TEST(NameIndex, EveryIndexedFileExists) {
    std::istringstream lines(currentIndex());
    std::string line;
    while (std::getline(lines, line)) {
        if (line.starts_with("#")) continue;
        const std::string file = line.substr(line.rfind('\t') + 1);
        EXPECT_TRUE(fs::exists(kSource / file)) << line;
    }
}

}  // namespace
