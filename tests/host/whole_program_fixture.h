// The program's window fixture with every class of the program registered as the program registers them
// at start (the host's, then the deliverables' in their lookup order), cleared again after the test.
#pragma once

#include "deliverables.h"
#include "host.h"
#include "program_window_fixture.h"
#include "str_system.h"
#include "window/registry.h"

class WholeProgramTest : public vt::test::ProgramWindowTest {
  protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        vt::classes().clear();
        vt::registerHostClasses();
        vt::registerDeliverables();
    }
    void TearDown() override {
        ProgramWindowTest::TearDown();
        vt::classes().clear();
    }
};

// The same with an operator signed in (操作员甲 on the administrator's account), as the desk's forms expect.
class SignedInProgramTest : public WholeProgramTest {
  protected:
    void SetUp() override {
        WholeProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        vt::globals().set("gs_yhmc", vt::Value("操作员甲"));
        str_sys = {};
        str_sys.userid = "admin";
        str_sys.username = "管理员";
    }
    void TearDown() override {
        WholeProgramTest::TearDown();
        str_sys = {};
    }
};
