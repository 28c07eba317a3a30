// n_fileprop's file search on a small folder tree of the test's own: what is found and in which order, the
// mask on folder names, the folder path with and without its trailing separator, the status text, the stop
// and a folder that cannot be read.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "n_fileprop.h"
#include "window/controls.h"

namespace {

namespace fs = std::filesystem;

class FileSearch : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path().toStdString();
        found("b.log");
        found("A.txt");
        write("plain.txt");  // no flag: never found
        found("logs/c.txt");
        found("sub.txt/d.txt");
        found("z/e.txt");
        fs::create_directory(root_ + "/zz");
    }
    void write(const std::string& name) {
        fs::create_directories(fs::path(root_ + "/" + name).parent_path());
        std::ofstream(root_ + "/" + name) << "x";
    }
    void found(const std::string& name) {
        write(name);
        ASSERT_NE(f_.of_setfileattribute(root_ + "/" + name, true, false, false, false), 0u);
    }
    std::vector<std::string> labels() const {
        std::vector<std::string> r;
        for (int i = 1; i <= view_.totalItems(); ++i) r.push_back(view_.itemLabel(i));
        return r;
    }

    QTemporaryDir dir_;
    std::string root_;
    n_fileprop f_;
    vt::ListView view_;
    vt::ListBox lb_;
};

TEST_F(FileSearch, FilesOfAFolderComeBeforeItsSubFoldersAndTheMaskAppliesToFolders) {
    const std::string r = root_ + "\\";
    struct Case {
        std::string path, filter;
        std::vector<std::string> expected;
    } cases[] = {
        {root_, "*.*", {r + "A.txt", r + "b.log", r + "logs\\c.txt", r + "sub.txt\\d.txt", r + "z\\e.txt"}},
        {root_ + "\\",
         "*.*",
         {r + "A.txt", r + "b.log", r + "logs\\c.txt", r + "sub.txt\\d.txt", r + "z\\e.txt"}},
        {root_, "*.TXT", {r + "A.txt", r + "sub.txt\\d.txt"}},
        {root_, "none.*", {}},
        {root_ + "/missing", "*.*", {}},
    };
    for (const Case& c : cases) {
        view_.deleteItems();
        EXPECT_EQ(f_.of_searchfile(c.path, c.filter, view_, lb_), 1u);
        EXPECT_EQ(labels(), c.expected) << c.path << " " << c.filter;
        for (int i = 1; i <= view_.totalItems(); ++i) EXPECT_EQ(view_.itemPictureIndex(i), 1);
    }
}

TEST_F(FileSearch, ListingHoldsFlaggedFilesThenFoldersInBrackets) {
    n_fileprop::of_listfolder(lb_, root_ + "\\*.*");
    std::vector<std::string> items;
    for (int i = 1; i <= lb_.totalItems(); ++i) items.push_back(lb_.itemText(i));
    EXPECT_EQ(items,
              (std::vector<std::string>{"A.txt", "b.log", "[..]", "[logs]", "[sub.txt]", "[z]", "[zz]"}));
}

TEST_F(FileSearch, StatusShowsTheFolderOfTheFilesBeingAdded) {
    vt::StaticText status;
    status.setText("ready");
    EXPECT_EQ(f_.of_searchfile(root_ + "\\", "*.txt", view_, lb_, status), 1u);
    EXPECT_EQ(status.text(), root_ + "\\sub.txt\\");
    EXPECT_EQ(view_.totalItems(), 2);
    // The last folders, z and zz, hold no match: the text stays with the folder of the last file.
    status.setText("ready");
    EXPECT_EQ(f_.of_searchfile(root_ + "\\zz", "*.*", view_, lb_, status), 1u);
    EXPECT_EQ(status.text(), "ready");
}

// Stops the search on the n-th round of message handling, that is in the n-th folder entered.
class StopAt : public QObject {
  public:
    explicit StopAt(int n) : left_(n) { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        if (--left_ == 0)
            n_fileprop::of_stopfilesearch();
        else
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        return true;
    }

  private:
    int left_;
};

TEST_F(FileSearch, StopTakesEffectAtTheNextFolderAndANewSearchStartsAfresh) {
    {
        StopAt stop(2);  // while entering logs, the first sub-folder
        EXPECT_EQ(f_.of_searchfile(root_, "*.*", view_, lb_), 1u);
        EXPECT_EQ(labels(), (std::vector<std::string>{root_ + "\\A.txt", root_ + "\\b.log"}));
    }
    {
        view_.deleteItems();
        StopAt stop(1);  // before the first folder is listed
        EXPECT_EQ(f_.of_searchfile(root_, "*.*", view_, lb_), 0u);
        EXPECT_EQ(view_.totalItems(), 0);
    }
    n_fileprop::of_stopfilesearch();
    EXPECT_EQ(f_.of_searchfile(root_, "*.*", view_, lb_), 1u) << "a stop of an earlier search is forgotten";
    EXPECT_EQ(view_.totalItems(), 5);
}

TEST_F(FileSearch, BracketedNamesAndUnreadableFolders) {
    found("[odd]/f.txt");
    found("[note].txt");  // taken for a folder entry: not reported
    view_.deleteItems();
    f_.of_searchfile(root_ + "\\[odd]", "*.txt", view_, lb_);
    EXPECT_EQ(labels(), (std::vector<std::string>{root_ + "\\[odd]\\f.txt"}));

    if (geteuid() == 0) GTEST_SKIP() << "the super-user reads every folder";
    fs::permissions(root_ + "/z", fs::perms::none);
    view_.deleteItems();
    f_.of_searchfile(root_, "*.*", view_, lb_);
    fs::permissions(root_ + "/z", fs::perms::owner_all);
    EXPECT_EQ(labels(),
              (std::vector<std::string>{root_ + "\\A.txt", root_ + "\\b.log", root_ + "\\[odd]\\f.txt",
                                        root_ + "\\logs\\c.txt", root_ + "\\sub.txt\\d.txt"}));
}

}  // namespace
