// The leave question of an entry form that writes on a transaction of its own, not on sqlca: No rolls back
// the form's transaction and leaves what sqlca holds (another window's work) as it stands, whether the form
// names its transaction by its grid's transaction object or gives it to the question. Both back-ends for
// sqlca; the form's own transaction on a database file of its own, so that both hold uncommitted writes.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "clerk_keys.h"
#include "database_window_fixture.h"
#include "entry_form.h"
#include "held_on_purpose.h"
#include "window/keyboard.h"
#include "window/registry.h"

namespace {

using namespace vt::test;

constexpr const char* kLeaveQuestion = "你是否要保存你所填写的数据？";

const char* const kNotes = R"(release 6; datawindow(units=0 processing=1)
header(height=0) detail(height=80) summary(height=0) footer(height=0)
table(column=(type=long key=yes updatewhereclause=yes name=id dbname="note.id")
 column=(type=char(20) update=yes updatewhereclause=yes name=text dbname="note.text")
 retrieve="select id, text from note order by id" update="note" updatewhere=0 updatekeyinplace=no)
column(band=detail id=2 tabsequence=10 border="5" name=text x="0" y="8" width="1200" height="64" edit.limit=20)
)";

// How the form tells the leave question which transaction it writes on.
enum class Names { ByItsGrid, Given };

void PrintTo(Names names, std::ostream* os) {
    *os << (names == Names::ByItsGrid ? "by its grid" : "given");
}

vt::Transaction* formTransaction = nullptr;
Names naming = Names::ByItsGrid;

// An entry form whose grid writes on `formTransaction`; its save is never reached (No is answered).
class t_own_desk_form : public vt::Window {
  public:
    vt::DataWindow* dw_1;
    vt::CommandButton* cb_save;
    t_own_desk_form() {
        setClassName("t_own_desk_form");
        setWindowType(vt::WindowType::Popup);
        setTitle("登记");
        resize(1600, 800);
        dw_1 = add<vt::DataWindow>("dw_1", {40, 40, 1400, 400});
        dw_1->create(kNotes);
        dw_1->setTransObject(*formTransaction);
        dw_1->insertRow(0);
        cb_save = add<vt::CommandButton>("cb_save", {40, 500, 366, 108});
        cb_save->setText("[F5]保存");
        entry_form_keys(this, dw_1, cb_save);
        const auto save = [] { return false; };
        if (naming == Names::ByItsGrid)
            entry_leave_question(this, dw_1, save);
        else
            entry_leave_question(
                this, *formTransaction, [this] { return dw_1->holdsUserInput(); }, save);
    }
};

class OwnTransactionLeave : public DatabaseWindowTest, public ::testing::WithParamInterface<Names> {
  protected:
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(folder_.isValid());
        desk_.Database = folder_.filePath("desk.db").toStdString();
        ASSERT_EQ(desk_.connect(), 0) << desk_.SQLErrText;
        for (vt::Transaction* tx : {&db(), &desk_}) {
            ASSERT_EQ(tx->execute("create table note (id int primary key, text varchar(20))"), 0)
                << tx->SQLErrText;
            ASSERT_EQ(tx->commit(), 0);
        }
        formTransaction = &desk_;
        naming = GetParam();
        // sqlca's work stands in for another window's, held on purpose while the question shows.
        dialogs_ = &scriptDialogsWhileHeldOnPurpose(sqlcaHeldOnPurpose_);
        vt::registerClass<t_own_desk_form>("t_own_desk_form");
    }
    void TearDown() override {
        DatabaseWindowTest::TearDown();
        desk_.rollback();
        desk_.disconnect();
        formTransaction = nullptr;
        vt::resetKeyState();
    }
    static long count(vt::Transaction& tx, const char* where) {
        int64_t n = -1;
        EXPECT_EQ(tx.selectInto(std::string("select count(*) from note where ") + where, {}, {&n}), 0)
            << tx.SQLErrText;
        return static_cast<long>(n);
    }

    QTemporaryDir folder_;
    vt::Transaction desk_;
    const bool sqlcaHeldOnPurpose_ = true;
};

TEST_P(OwnTransactionLeave, NoRollsBackTheFormsTransactionAndLeavesSqlcasWork) {
    // The form wrote part of its record on its own transaction; another window holds work on sqlca.
    ASSERT_EQ(desk_.execute("insert into note (id, text) values (1, '表单已写')"), 0) << desk_.SQLErrText;
    ASSERT_EQ(db().execute("insert into note (id, text) values (2, '别的窗口')"), 0) << db().SQLErrText;

    vt::Ref<vt::Window> form = vt::Open("t_own_desk_form");
    ASSERT_TRUE(form);
    auto* grid = form->control<vt::DataWindow>("dw_1");
    ASSERT_EQ(typeIntoCell(grid, 1, "text", "张三"), 1);
    dialogs_->answerMessageBox(2);
    focusCell(grid, 1, "text");
    pressEsc();
    drain();
    ASSERT_FALSE(dialogs_->shown().empty());
    EXPECT_EQ(vt::test::lastShown(*dialogs_).text, kLeaveQuestion);
    EXPECT_TRUE(!form || !form->isOpen()) << "No leaves the form";

    EXPECT_FALSE(desk_.holdsUncommittedWork()) << "the form's transaction is rolled back";
    EXPECT_EQ(count(desk_, "id = 1"), 0);
    EXPECT_TRUE(db().holdsUncommittedWork()) << "sqlca's work is another window's, left as it stands";
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    vt::Transaction other;
    ASSERT_EQ(connectOther(other), 0) << other.SQLErrText;
    EXPECT_EQ(count(other, "id = 2"), 1);
    other.rollback();
    other.disconnect();
}

INSTANTIATE_TEST_SUITE_P(Forms, OwnTransactionLeave, ::testing::Values(Names::ByItsGrid, Names::Given),
                         [](const auto& info) {
                             return std::string(info.param == Names::ByItsGrid ? "ByItsGrid" : "Given");
                         });

}  // namespace
