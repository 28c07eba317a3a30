// The database error log: a failed update of the finders' grid is logged to error.log and shown in one
// box of its own, never the engine's; the log line's form; a log that cannot be written.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "database_window_fixture.h"
#include "f_listdberror.h"
#include "platform/platform.h"
#include "register_chargebook.h"
#include "text/text.h"
#include "wfc_u_dw.h"

namespace {

namespace fs = std::filesystem;

// Only the last test uses this grid. Its column names must match the cb_plate table created there,
// and the duplicate plate is caught by that table's primary key.
const char* const kPlates = R"dw(release 6;
datawindow(units=0 processing=1 )
header(height=80 )
detail(height=80 )
table(column=(type=char(10) key=yes update=yes name=chepai dbname="cb_plate.chepai" )
 column=(type=char(20) update=yes name=chezhu dbname="cb_plate.chezhu" )
 retrieve="select chepai, chezhu from cb_plate order by chepai" update="cb_plate" updatewhere=0 updatekeyinplace=yes )
text(band=header name=chepai_t text="车牌号码" x="0" y="4" height="64" width="400" )
column(band=detail id=1 name=chepai x="0" y="4" height="64" width="400" tabsequence=10 )
column(band=detail id=2 name=chezhu x="420" y="4" height="64" width="400" tabsequence=20 )
)dw";

// Gives each test an application folder of its own, so error.log starts out absent, and puts the
// previous folder back afterwards.
class DbErrorLog : public vt::test::DatabaseWindowTest {
  protected:
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        std::string templ = (fs::temp_directory_path() / "vt_cblog_XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so templ holds the real folder name only after
        // this call.
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        previous_ = vt::applicationFolder();
        vt::setApplicationFolder(dir_.string());
        // Fixes the time stamp, so the tests can compare it literally: 14, 5, 9 is logged as
        // 14:05:09.
        pinClocks(vt::DateTime(*vt::Date::make(2013, 1, 21), *vt::Time::make(14, 5, 9)));
    }
    void TearDown() override {
        // TearDown also runs after a SetUp that returned early; previous_ is then still empty and
        // there is nothing to restore.
        if (!previous_.empty()) vt::setApplicationFolder(previous_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
        DatabaseWindowTest::TearDown();
    }
    // Reads in binary to keep the \r\n endings and converts from GBK, so the result compares with
    // the UTF-8 literals here. A log that does not exist reads as "".
    std::string log() const {
        std::ifstream in(dir_ / "error.log", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return vt::fromGbkLossy(s.str());
    }
    fs::path dir_;
    std::string previous_;
};

TEST_F(DbErrorLog, EachErrorAppendsOneLineAndShowsOneBox) {
    // Answers are queued before the calls that show the boxes, one for each box.
    dialogs_->answerMessageBox(1);
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(f_listdberror(-193, "Primary key not unique", 2), 1);
    EXPECT_EQ(log(), "2013/01/21 14:05:09 错误码: -193 错误信息: Primary key not unique\r\n");
    // The log keeps the data of the failed statements: its user's alone.
    EXPECT_EQ(fs::status(dir_ / "error.log").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(f_listdberror(515, "第一行\r\n第二行", 0), 1);
    // The second entry is added after the first, and a line break inside the message is kept, so
    // this entry covers two lines. The row number appears in the box but not in the log.
    EXPECT_EQ(log(),
              "2013/01/21 14:05:09 错误码: -193 错误信息: Primary key not unique\r\n"
              "2013/01/21 14:05:09 错误码: 515 错误信息: 第一行\r\n第二行\r\n");
    ASSERT_EQ(dialogs_->shown().size(), 2u);
    EXPECT_EQ(dialogs_->shown()[0].title, "数据储存错误");
    EXPECT_EQ(dialogs_->shown()[0].text, "第 2 行错误 !\r\n错误码: -193 Primary key not unique");
    EXPECT_EQ(dialogs_->shown()[1].text, "第 0 行错误 !\r\n错误码: 515 第一行\r\n第二行");
}

// A folder beneath a regular file can be written by nobody, the super-user included.
TEST_F(DbErrorLog, AnUnwritableLogStillShowsTheBox) {
    // The temporary stream closes at the end of this statement, so the file exists before the
    // folder is pointed beneath it.
    std::ofstream(dir_ / "blocker") << "a file, not a folder";
    vt::setApplicationFolder((dir_ / "blocker" / "app").string());
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(f_listdberror(-1, "磁盘已满", 3), 1);
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].text, "第 3 行错误 !\r\n错误码: -1 磁盘已满");
    EXPECT_FALSE(fs::exists(dir_ / "blocker" / "app" / "error.log"));
}

TEST_F(DbErrorLog, AFailedGridUpdateIsLoggedAndTheEnginesBoxSuppressed) {
    ASSERT_EQ(db().execute("create table cb_plate (chepai varchar(10) not null, chezhu varchar(20) null, "
                           "primary key (chepai))"),
              0)
        << db().SQLErrText;
    ASSERT_EQ(db().execute("insert into cb_plate (chepai, chezhu) values ('辽A001', '王五')"), 0);
    // Committed, so the rollback at the end of the test undoes only what the update left.
    ASSERT_EQ(db().commit(), 0);
    register_chargebook();
    vt::dw::registerDataObject("chargebook_test", "d_cb_plates", kPlates);
    auto dw = std::make_unique<wfc_u_dw>();
    dw->triggerEvent("constructor");
    ASSERT_EQ(dw->setDataObject("d_cb_plates"), 1);
    dw->setTransObject(vt::sqlca());
    ASSERT_EQ(dw->retrieve(), 1);
    const long row = dw->insertRow(0);
    // The same plate as the stored row: the insert sent by update() breaks the primary key.
    dw->setItem(row, "chepai", vt::Value("辽A001"));
    dw->setItem(row, "chezhu", vt::Value("李四"));
    dialogs_->answerMessageBox(1);
    EXPECT_EQ(dw->update(), -1);
    ASSERT_EQ(dialogs_->shown().size(), 1u) << "one box, the grid's own";
    EXPECT_EQ(dialogs_->shown()[0].title, "数据储存错误");
    // rfind from position 0 tests for a prefix. The code and message after it come from the
    // database, so they are not compared. Row 2 is the inserted one, after the single row
    // retrieved.
    EXPECT_EQ(dialogs_->shown()[0].text.rfind("第 2 行错误 !\r\n错误码: ", 0), 0u)
        << dialogs_->shown()[0].text;
    EXPECT_EQ(log().rfind("2013/01/21 14:05:09 错误码: ", 0), 0u) << log();
    EXPECT_EQ(dw->rowCount(), 2) << "the grid keeps what the update left";
    // Ends the transaction of the failed update before TearDown.
    db().rollback();
}

}  // namespace
