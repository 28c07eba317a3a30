// The log-in window and the frame's lists as the clerk leaves them: no connection of the program waits on
// the server inside a transaction (PostgreSQL lists its sessions; on SQLite there is nothing to list).
#include <gtest/gtest.h>

#include <string>

#include "clerk_keys.h"
#include "main_menu_rows.h"
#include "testkit.h"
#include "w_login.h"
#include "whole_program_fixture.h"
#include "window/window.h"
#include "window_fixture.h"

namespace {

class IdleSessions : public WholeProgramTest {};

TEST_F(IdleSessions, TheLogInWindowWaitsOutsideAnyTransaction) {
    vt::Open("w_login");
    vt::test::drain();
    auto* login = vt::openInstance<vt::w_login>("w_login");
    ASSERT_TRUE(login);
    EXPECT_EQ(vt::test::connectionsWaitingInTransaction(), 0) << "the log-in window open";
    vt::test::typeOver(login->sle_userid, "nobody");
    vt::test::typeOver(login->sle_password, "wrong");
    dialogs_->answerMessageBox(1);
    vt::test::clickButton(login->cb_ok);
    vt::test::drain();
    ASSERT_TRUE(vt::isOpen("w_login"));
    EXPECT_EQ(vt::test::connectionsWaitingInTransaction(), 0) << "after a refused log-in";
}

TEST_F(IdleSessions, AListLeftOpenHoldsNoTransaction) {
    for (const char* list : {"w_cheliang_feiyong_yingshou_new_list", "w_guakao_dengji_search"}) {
        SCOPED_TRACE(list);
        ASSERT_TRUE(openFromMainMenu(list));
        EXPECT_EQ(vt::test::connectionsWaitingInTransaction(), 0);
    }
}

}  // namespace
