// The start of the enrolbook window tests: the kit's fixture of the program's windows, with the enrolbook
// classes registered.
#pragma once

#include "program_window_fixture.h"
#include "register_enrolbook.h"

class EnrolbookWindowTest : public vt::test::ProgramWindowTest {
  protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        register_enrolbook();
    }
};
