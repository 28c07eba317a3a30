// One QApplication for the whole test program, on the headless platform unless another is asked for.
// Linked into every test declared with vantorel_test(... QT).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>

#include <gtest/gtest.h>

#include "screen_size.h"
#include "test_faces.h"
#include "window/dialogs.h"

namespace {

class QtEnvironment : public testing::Environment {
  public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // The headless screen is the clerk's (screen_size.h) at 96 dots an inch.
        if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
            const QSize screen = vt::test::screenSize();
            config_ = QDir::temp().filePath(
                QStringLiteral("vantorel-screen-%1.json").arg(QCoreApplication::applicationPid()));
            QFile file(config_);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(
                    QStringLiteral(R"({"screens": [{"name": "clerk", "x": 0, "y": 0, "width": %1,)"
                                   R"( "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                        .arg(screen.width())
                        .arg(screen.height())
                        .toUtf8());
            file.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config_.toLocal8Bit());
        }
        // The run's own faces, whatever the machine prefers.
        fonts_ = vt::test::setUpTestFaces();
        static int argc = 1;
        static char name[] = "vantorel_test";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
        // A run at a screen size the platform did not take would check the office's screen for another.
        if (const QScreen* screen = QGuiApplication::primaryScreen();
            !screen || screen->geometry().size() != vt::test::screenSize())
            ADD_FAILURE() << "the screen is not the " << vt::test::screenSize().width() << "x"
                          << vt::test::screenSize().height() << " the run asks for";
        // A run of a family the machine may lack (one per family of the sweeps) skips without it, unless
        // the faces are required (CI installs them all).
        if (const QString missing = vt::test::testFacesMissing(); !missing.isEmpty()) {
            if (qEnvironmentVariableIsSet("VANTOREL_TEST_FACE_OPTIONAL") &&
                !qEnvironmentVariableIsSet("VANTOREL_FACES_REQUIRED"))
                GTEST_SKIP() << missing.toStdString();
            ADD_FAILURE() << missing.toStdString();
        }
        // Every message box of a test fails that test when it would wait while the desk holds its writes;
        // the program's other tests run on.
        vt::setHeldWorkCheck([](const std::string& what) { ADD_FAILURE() << what; });
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
        if (!config_.isEmpty()) QFile::remove(config_);
        if (!fonts_.isEmpty()) QFile::remove(fonts_);
    }

  private:
    QApplication* app_ = nullptr;
    QString config_;
    QString fonts_;
};

testing::Environment* const kQt = testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
