// The program's window fixture with every class of the program registered as the program registers them
// at start (the host's, then the deliverables' in their lookup order), cleared again after the test.
#pragma once

#include "deliverables.h"
#include "host.h"
#include "program_window_fixture.h"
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
