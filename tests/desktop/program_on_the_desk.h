// The whole program on the real desktop: every class registered as the program registers them at start,
// an operator signed in, and the program's folder a fresh one of its own, removed after the test.
#pragma once

#include <QCoreApplication>
#include <QDir>

#include "deliverables.h"
#include "host.h"
#include "platform/platform.h"
#include "program_window_fixture.h"
#include "real_desktop.h"
#include "str_system.h"
#include "window/registry.h"
#include "window/window.h"
#include "window_fixture.h"

class ProgramOnTheDesk : public vt::test::ProgramWindowTest {
  protected:
    void SetUp() override {
        VT_NEED_DESKTOP();
        ProgramWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        previous_ = QDir::currentPath();
        dir_ =
            QDir::temp().filePath(QString("vantorel_desk_sweep_%1").arg(QCoreApplication::applicationPid()));
        QDir(dir_).removeRecursively();
        QDir().mkpath(dir_);
        QDir::setCurrent(dir_);
        vt::setApplicationFolder(dir_.toStdString());
        vt::classes().clear();
        vt::registerHostClasses();
        vt::registerDeliverables();
        str_sys.userid = "admin";
        str_sys.username = "管理员";
    }
    void TearDown() override {
        vt::closeAllWindows();
        vt::test::desktop::settle();
        dialogs_ = &vt::test::scriptDialogs();
        ProgramWindowTest::TearDown();
        vt::classes().clear();
        if (!previous_.isEmpty()) QDir::setCurrent(previous_);
        if (!dir_.isEmpty()) QDir(dir_).removeRecursively();
    }

    QString previous_, dir_;
};
