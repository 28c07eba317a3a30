// A box never waits for a person while this desk holds what another desk may need: a box of one button
// waits for the unit of work to end, a question asked while sqlca's unit of work wrote or took a lock fails
// the test, and the row guard tells a row changed meanwhile (or a failed statement) only once the caller's
// ROLLBACK has let go. Both back-ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "database_window_fixture.h"
#include "row_guard.h"
#include "window/dialogs.h"

namespace {

class RefusalLetsGo : public vt::test::DatabaseWindowTest {
  protected:
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(db().execute("create table note (id integer primary key, state integer not null)"), 0);
        ASSERT_EQ(db().execute("insert into note (id, state) values (1, 0)"), 0);
        ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    }
    // A scripted service of this test's own that keeps what it reports in place of failing the test.
    std::vector<std::string>& watchReports() {
        auto watched = std::make_unique<vt::ScriptedDialogService>(
            [this](const std::string& what) { reports_.push_back(what); });
        watched_ = watched.get();
        vt::setDialogService(std::move(watched));
        return reports_;
    }
    void TearDown() override {
        if (watched_) vt::setDialogService(nullptr);
        if (dialogs_) dialogs_ = &vt::test::scriptDialogs();
        DatabaseWindowTest::TearDown();
    }
    long state() {
        int32_t s = -1;
        db().selectInto("select state from note where id = 1", {}, {&s});
        db().rollback();
        return s;
    }

    vt::ScriptedDialogService* watched_ = nullptr;
    std::vector<std::string> reports_;
};

// What the unit of work did before the box, and what the box does then: a box of one button waits for the
// ROLLBACK and shows after it, a question keeping another desk waiting fails the test; with nothing held
// both show at once.
TEST_F(RefusalLetsGo, ABoxWaitsForTheUnitOfWorkAndAQuestionThenFailsTheTest) {
    struct Case {
        const char* did;
        std::function<void(vt::Transaction&)> act;
        bool holds;
    };
    const std::vector<Case> cases = {
        {"nothing", [](vt::Transaction&) {}, false},
        {"read",
         [](vt::Transaction& tx) {
             int32_t n = 0;
             tx.selectInto("select count(*) from note", {}, {&n});
         },
         false},
        {"wrote", [](vt::Transaction& tx) { tx.execute("update note set state = 5 where id = 1"); }, true},
        {"wrote nothing (no row matched)",
         [](vt::Transaction& tx) { tx.execute("update note set state = 5 where id = 99"); }, true},
        {"took a series lock", [](vt::Transaction& tx) { tx.lockSeries("note"); }, true},
    };
    std::vector<std::string>& reports = watchReports();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.did);
        reports.clear();
        watched_->clear();
        c.act(db());
        watched_->answerMessageBox(1);
        EXPECT_EQ(vt::MessageBox("提示", "一个提示"), 1);
        EXPECT_EQ(watched_->shown().size(), c.holds ? 0u : 1u) << "shown while the unit of work holds";
        EXPECT_TRUE(reports.empty()) << (reports.empty() ? "" : reports.front());
        watched_->answerMessageBox(2);
        vt::MessageBox("提示", "一个问题", vt::MsgIcon::Question, vt::MsgButtons::YesNo);
        EXPECT_EQ(reports.size(), c.holds ? 1u : 0u) << (reports.empty() ? "" : reports.front());
        db().rollback();
        ASSERT_EQ(watched_->shown().size(), 2u) << "the box waited for the ROLLBACK";
        EXPECT_EQ(watched_->shown()[c.holds ? 1 : 0].text, "一个提示");
        EXPECT_EQ(watched_->pendingAnswers(), 0u);
        watched_->answerMessageBox(1);
        vt::MessageBox("提示", "回滚之后", vt::MsgIcon::Question, vt::MsgButtons::YesNo);
        EXPECT_EQ(reports.size(), c.holds ? 1u : 0u) << "after the ROLLBACK nothing is held";
    }
    EXPECT_EQ(state(), 0);
}

// A box of one button waits in the one queue, behind what was queued before it and ahead of what is queued
// after, and shows once a COMMIT has let go.
TEST_F(RefusalLetsGo, ABoxWaitsInTheOneQueueForTheCommit) {
    std::vector<std::string> order;
    ASSERT_EQ(db().execute("update note set state = 2 where id = 1"), 0);
    db().afterUnitOfWork([&] { order.push_back("queued first"); });
    dialogs_->answerMessageBox(1);
    vt::MessageBox("数据", "数据保存成功！");
    db().afterUnitOfWork([&] {
        order.push_back("queued after");
        ASSERT_FALSE(dialogs_->shown().empty());
        EXPECT_EQ(vt::test::lastShown(*dialogs_).text, "数据保存成功！");
    });
    EXPECT_TRUE(dialogs_->shown().empty());
    ASSERT_EQ(db().commit(), 0) << db().SQLErrText;
    EXPECT_EQ(order, (std::vector<std::string>{"queued first", "queued after"}));
    EXPECT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(*db().SQLCode, 0) << "the COMMIT's outcome stays";
    EXPECT_EQ(state(), 2);
}

// The guard's statement finds its row changed (or fails): the box shows after the caller's ROLLBACK, the
// state it found left as it stands, and only once.
TEST_F(RefusalLetsGo, TheRowGuardTellsOnceTheUnitOfWorkHasLetGo) {
    struct Case {
        const char* what;
        std::function<bool()> act;
        const char* told;
    };
    const std::vector<Case> cases = {
        {"row_act_told, changed",
         [&] { return row_act_told(db(), "update note set state = 1 where id = 1 and state = 7", {}).ok(); },
         kRowChangedText},
        {"row_act_or_report, changed",
         [&] { return row_act_or_report(db(), "update note set state = 1 where id = 1 and state = 7", {}); },
         kRowChangedText},
        {"row_act_or_report, failed",
         [&] { return row_act_or_report(db(), "update no_such_table set state = 1 where id = 1", {}); },
         "数据库错误!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = dialogs_->shown().size();
        // Something else of the action is already written in the unit of work.
        ASSERT_EQ(db().execute("update note set state = 3 where id = 1"), 0);
        EXPECT_FALSE(c.act());
        EXPECT_EQ(dialogs_->shown().size(), before) << "nothing is told while the unit of work holds";
        dialogs_->answerMessageBox(1);
        db().rollback();
        ASSERT_EQ(dialogs_->shown().size(), before + 1);
        EXPECT_EQ(vt::test::lastShown(*dialogs_).text.rfind(c.told, 0), 0u)
            << vt::test::lastShown(*dialogs_).text;
        db().rollback();
        EXPECT_EQ(dialogs_->shown().size(), before + 1) << "told once";
        EXPECT_EQ(state(), 0);
    }
}

// With nothing held the guard tells at once, and a COMMIT that ends the unit of work lets it tell too.
TEST_F(RefusalLetsGo, WithNothingHeldTheGuardTellsAtOnce) {
    dialogs_->answerMessageBox(1);
    row_changed_message(db());
    EXPECT_EQ(dialogs_->shown().size(), 1u);
    ASSERT_EQ(db().execute("update note set state = 4 where id = 1"), 0);
    row_changed_message(db());
    EXPECT_EQ(dialogs_->shown().size(), 1u);
    dialogs_->answerMessageBox(1);
    ASSERT_EQ(db().commit(), 0);
    EXPECT_EQ(dialogs_->shown().size(), 2u);
    EXPECT_EQ(state(), 4);
}

}  // namespace
