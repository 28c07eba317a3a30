// The reminder settings windows and the messaging account, driven as a clerk drives them on both
// back-ends (the boxes typed with keys, the ticks set with Space, the buttons clicked): what each window
// shows of the stored settings, what a save writes (all rows or none), the start-up keys, and the gateway
// password that is stored sealed and never shown.
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "alertdesk_screenshot.h"
#include "clerk_keys.h"
#include "host_globals.h"
#include "platform/platform.h"
#include "platform/secret.h"
#include "program_window_fixture.h"
#include "register_alertdesk.h"
#include "reminder_setup.h"
#include "schema/schema.h"
#include "w_b_tx_setup.h"
#include "w_b_tx_setup2.h"
#include "w_b_tx_setup6.h"
#include "w_sys_sms_setup.h"
#include "window_actions.h"

namespace {

// Seeds b_tx or table_sms through exec, opens a settings window by its class name, works it with
// typing, ticking and clicking, and then reads the database, the globals or the start-up keys
// back. dialogs_ hands out message box answers from a queue, so an answer has to be queued before
// the click that raises its box. SetUp switches the application folder to a temporary directory
// and TearDown puts the former one back. On the reminder windows line i of the form stands for the
// b_tx row with id 101 + i, so lines[4] is row 105.
class SettingsWindows : public vt::test::ProgramWindowTest {
  protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here before the setup goes on.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(dir_.isValid());
        previousFolder_ = vt::applicationFolder();
        vt::setApplicationFolder(dir_.path().toStdString());
        register_alertdesk();
    }
    void TearDown() override {
        // The folder is put back while dir_ still exists: the directory is removed with the
        // fixture object, after TearDown.
        vt::setApplicationFolder(previousFolder_);
        ProgramWindowTest::TearDown();
    }
    // Commits at once, so a rollback by a window cannot take the seed with it. Code 100 passes as
    // well as 0. The ASSERTs leave just this helper, so after a failure the calling test runs on.
    void exec(const std::string& sql, const vt::Params& params = {}) {
        const long code = db().execute(sql, params);
        ASSERT_TRUE(code == 0 || code == 100) << sql << ": " << db().SQLErrText;
        ASSERT_EQ(db().commit(), 0);
    }
    // Folds both columns into one string such as "f/30". A null is spelled out, which keeps
    // "f/null" apart from the "f/0" that an emptied box must store.
    std::string row(long id) {
        vt::Value io, shu;
        db().selectInto("select io, shu from b_tx where id = :id", {vt::Value(id)}, {&io, &shu});
        return (io.isNull() ? "null" : io.toString()) + "/" +
               (shu.isNull() ? "null" : std::to_string(shu.toInt64()));
    }
    // The default argument is evaluated at the call, so a failure inside lastShown can name the
    // line of the test and not this one.
    std::string lastText(std::source_location where = std::source_location::current()) const {
        return vt::test::lastShown(*dialogs_, where).text;
    }
    // Ticks or clears the check box of each line as `ticked` says, with Space, as the clerk does.
    static void tickAs(reminder_setup& form, const std::function<bool(size_t)>& ticked) {
        // Space toggles a box, so one that already stands as wanted is skipped; pressing it anyway
        // would turn it round.
        for (size_t i = 0; i < form.lines.size(); ++i)
            if (form.lines[i].cbx->checked() != ticked(i)) vt::test::tickWithSpace(form.lines[i].cbx);
    }

    QTemporaryDir dir_;
    std::string previousFolder_;
};

// Row 101 holds a capital T and row 102 nulls, and both must come up unticked; the null number
// shows as an empty box, not as 0. Row 103 is not touched here, so its tick comes from the data
// the database starts with.
TEST_F(SettingsWindows, EachWindowShowsItsRowsAndOnlyAnExactTTicksABox) {
    exec("update b_tx set io = 'T', shu = 7 where id = 101");
    exec("update b_tx set io = null, shu = null where id = 102");
    exec("update b_tx set io = 't', shu = 2013 where id = 105");
    exec("update b_tx set io = 't', shu = 12 where id = 110");
    struct Case {
        const char* className;
        size_t rows;
        const char* startup;
    };
    for (const Case& c : {Case{"w_b_tx_setup6", 11, "cbx_12"}, Case{"w_b_tx_setup", 9, "cbx_10"},
                          Case{"w_b_tx_setup2", 7, nullptr}}) {
        SCOPED_TRACE(c.className);
        vt::Window* w = vt::Open(c.className).get();
        ASSERT_NE(w, nullptr);
        // The row count picks the cast, so the counts in the table must stay distinct and match
        // their class names: a static_cast to the wrong window would not be noticed.
        reminder_setup& form = c.rows == 11  ? static_cast<w_b_tx_setup6*>(w)->form
                               : c.rows == 9 ? static_cast<w_b_tx_setup*>(w)->form
                                             : static_cast<w_b_tx_setup2*>(w)->form;
        // Fatal, because the checks below index the lines up to 4, and up to 9 for the window of
        // 11.
        ASSERT_EQ(form.lines.size(), c.rows);
        EXPECT_FALSE(form.lines[0].cbx->checked());
        EXPECT_EQ(form.lines[0].em->text(), "7");
        EXPECT_FALSE(form.lines[1].cbx->checked());
        EXPECT_EQ(form.lines[1].em->text(), "");
        EXPECT_TRUE(form.lines[2].cbx->checked());
        EXPECT_TRUE(form.lines[4].cbx->checked());
        EXPECT_EQ(form.lines[4].em->text(), "2013");
        // Index 9 is row 110, which lies beyond the windows of 9 and 7 lines.
        if (c.rows == 11) {
            EXPECT_EQ(form.lines[9].em->text(), "12");
        }
        EXPECT_EQ(form.startup != nullptr, c.startup != nullptr);
        alertdesk_screenshot(*w);
        vt::Close(w);
    }
    EXPECT_TRUE(dialogs_->shown().empty());
}

TEST_F(SettingsWindows, ASaveWritesEveryRowOfItsWindowAndNoOther) {
    exec("update b_tx set io = 't', shu = 30");
    // The window has 9 lines, rows 101 to 109. Rows 110 and 111 get a mark that is neither 't' nor
    // 'f', so a save that reached them would show.
    exec("update b_tx set io = 'x', shu = 55 where id in (110, 111)");
    auto* w = vt::Open("w_b_tx_setup").as<w_b_tx_setup>();
    ASSERT_NE(w, nullptr);
    tickAs(w->form, [](size_t i) { return i == 8; });  // 109 only
    vt::test::typeOver(w->form.lines[3].em, "");       // 104: an empty box
    vt::test::typeOver(w->form.lines[4].em, "2014");
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->form.cb_3);
    EXPECT_EQ(lastText(), "设置成功！");
    // The tick was cleared and the number left alone, so 30 must be written back unchanged.
    EXPECT_EQ(row(101), "f/30");
    EXPECT_EQ(row(104), "f/0");
    EXPECT_EQ(row(105), "f/2014");
    EXPECT_EQ(row(109), "t/30");
    EXPECT_EQ(row(110), "x/55");
    EXPECT_EQ(row(111), "x/55");
    // The globals follow the saved ticks: with 109 the one ticked row, this one reads "t" while
    // ls_sr reads "f".
    EXPECT_EQ(vt::globals().get("is_按揭到期提醒").toString(), "t");
    EXPECT_EQ(vt::globals().get("ls_sr").toString(), "f");
}

TEST_F(SettingsWindows, AFailedSaveChangesNoRowNoGlobalAndNoKey) {
    exec("update b_tx set io = 't', shu = 30");
    auto* w = vt::Open("w_b_tx_setup6").as<w_b_tx_setup6>();
    ASSERT_NE(w, nullptr);
    tickAs(w->form, [](size_t) { return false; });
    vt::test::tickWithSpace(w->form.startup);
    // The last row's update fails: the rows before it must not stay saved.
    exec("drop table b_tx");
    // The boxes still hold the 30 read when the window opened. Updates of rows 101 to 110 pass
    // through "id < 111"; row 111 needs more than 100, so 30 is refused there, after ten rows have
    // been written.
    exec(
        "create table b_tx (id int not null primary key, io char(1) null, shu int null, "
        "check (id < 111 or shu > 100))");
    // 200 satisfies the check for row 111 too and differs from the 30 in the boxes, so a row that
    // stayed saved would read "f/30".
    for (long id = 101; id <= 111; ++id)
        exec("insert into b_tx (id, io, shu) values (:id, 't', 200)", {vt::Value(id)});
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->form.cb_3);
    EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "警告");
    EXPECT_EQ(lastText(), "设置失败，请重新设置！");
    EXPECT_EQ(row(101), "t/200");
    // Every box was cleared before the save, so a global set ahead of the commit would read "f"
    // here.
    EXPECT_EQ(vt::globals().get("ls_sr").toString(), "t");
    EXPECT_EQ(vt::setting(vt::kReminderBoardAtStart), "0")
        << "the start-up key is written only after the commit";
}

TEST_F(SettingsWindows, TheStartUpBoxShowsAndWritesAutomessage) {
    struct Case {
        const char* stored;  // null: no key
        bool ticked;
        const char* autotixing;
    };
    for (const Case& c : {Case{nullptr, false, "0"}, Case{"1", true, "1"}, Case{"yes", false, "0"}}) {
        SCOPED_TRACE(c.stored ? c.stored : "no key");
        // The save of the case before left its keys behind; without the file the "no key" case
        // really starts with none.
        QFile::remove(QString::fromStdString(vt::resolvePath("setup.ini")));
        if (c.stored) vt::setSetting(vt::kReminderBoardAtStart, c.stored);
        auto* w = vt::Open("w_b_tx_setup6").as<w_b_tx_setup6>();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->form.startup->checked(), c.ticked);
        // This turns the box round, so the key expected below is the opposite of the tick first
        // shown: "1" opens ticked and ends as "0".
        vt::test::tickWithSpace(w->form.startup);
        dialogs_->answerMessageBox(1);
        dialogs_->answerMessageBox(1);
        vt::test::clickButton(w->form.cb_3);
        // The second save repeats the form unchanged, and the keys are compared after it. They end
        // opposite to each other: 1 and 0 in the first case, 0 and 1 in the second.
        vt::test::clickButton(w->form.cb_3);
        EXPECT_EQ(vt::setting(vt::kReminderBoardAtStart), c.ticked ? "0" : "1");
        EXPECT_EQ(vt::setting(kAutoTixing), c.autotixing);
        vt::Close(w);
    }
}

TEST_F(SettingsWindows, TheBoxesTakeDigitsOnlyUpToTheirWidth) {
    auto* w = vt::Open("w_b_tx_setup2").as<w_b_tx_setup2>();
    ASSERT_NE(w, nullptr);
    vt::test::typeOver(w->form.lines[0].em, "123");
    // The letter is dropped without using up a place: four digits remain and fit, while the
    // two-digit box above cuts "123" to "12".
    vt::test::typeOver(w->form.lines[4].em, "20a45");
    EXPECT_EQ(w->form.lines[0].em->text(), "12");
    EXPECT_EQ(w->form.lines[4].em->text(), "2045");
    // The boxes hold typing that was not saved, so the window is closed by the helper that
    // discards it.
    vt::test::closeDiscarding(w);
}

class GatewayAccount : public SettingsWindows {};

TEST_F(GatewayAccount, ThePasswordIsStoredSealedAndNeverShown) {
    auto* w = vt::Open("w_sys_sms_setup").as<w_sys_sms_setup>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->sle_2->text(), "");
    // Blanks around the id and the password are cut off at the save, while the blank inside each
    // stays, as the values read back show.
    vt::test::typeOver(w->sle_1, "  user 1 ");
    vt::test::typeOver(w->sle_2, " pass word  ");
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_1);
    EXPECT_EQ(lastText(), "设置成功！");
    std::string user, stored;
    ASSERT_EQ(
        db().selectInto("select smsuser, smspassword from table_sms where id = 101", {}, {&user, &stored}),
        0);
    EXPECT_EQ(user, "user 1");
    EXPECT_TRUE(vt::isSealedSecret(stored)) << stored;
    EXPECT_EQ(vt::openSecret(stored), std::optional<std::string>("pass word"));
    vt::Close(w);

    // Reopened: the id in clear, the password as the mask; kept as it is, the stored password stays.
    w = vt::Open("w_sys_sms_setup").as<w_sys_sms_setup>();
    EXPECT_EQ(w->sle_1->text(), "user 1");
    EXPECT_EQ(w->sle_2->text(), w_sys_sms_setup::kStoredMask);
    alertdesk_screenshot(*w);
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_1);
    std::string again;
    ASSERT_EQ(db().selectInto("select smspassword from table_sms where id = 101", {}, {&again}), 0);
    // A save that took the mask for typed text would have sealed the mask, and the opened secret
    // would no longer be "pass word".
    EXPECT_EQ(vt::openSecret(again), std::optional<std::string>("pass word"));
}

TEST_F(GatewayAccount, APasswordStoredInClearIsSealedAtTheNextSaveAndAMissingRowFails) {
    exec("update table_sms set smsuser = 'u', smspassword = 'old' where id = 101");
    auto* w = vt::Open("w_sys_sms_setup").as<w_sys_sms_setup>();
    ASSERT_NE(w, nullptr);
    // A password stored in clear must be masked just as a sealed one is.
    EXPECT_EQ(w->sle_2->text(), w_sys_sms_setup::kStoredMask);
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_1);
    std::string stored;
    ASSERT_EQ(db().selectInto("select smspassword from table_sms where id = 101", {}, {&stored}), 0);
    EXPECT_EQ(vt::openSecret(stored), std::optional<std::string>("old"));

    // The window stays open while its row goes, so the next save finds nothing to update; that has
    // to be reported as a failure and not as a success.
    exec("delete from table_sms");
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(w->cb_1);
    EXPECT_EQ(vt::test::lastShown(*dialogs_).title, "警告");
    EXPECT_EQ(lastText(), "设置失败，请重新设置！");
}

}  // namespace
