// The fixture of the deliverables' window tests: DatabaseWindowTest on a database that holds the
// program's schema, with the host's globals declared as the program declares them at start (for tests
// that link vt_schema and vt_host_services).
#pragma once

#include <gtest/gtest.h>

#include "database_window_fixture.h"
#include "host_globals.h"
#include "schema/schema.h"

namespace vt::test {

class ProgramWindowTest : public DatabaseWindowTest {
  protected:
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        declareHostGlobals();
    }
    // The program's installer, run on every test: over the schema it laid for an earlier test it lays
    // nothing, only reads the catalogue, registers the program's procedures and tells the connection its
    // piece tables.
    SchemaLayer schemaLayer() const override { return &installSchema; }
};

}  // namespace vt::test
