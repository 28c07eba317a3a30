// The fixture of the fleetapp window tests: a fresh application folder for the ini and notes files, and
// the deliverable's classes and data objects registered.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/platform.h"
#include "register_fleetapp.h"
#include "window_fixture.h"

class FleetFixture : public vt::test::WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        vt::setApplicationFolder(dir.path().toStdString());
        register_fleetapp();
    }

    QTemporaryDir dir;
};
