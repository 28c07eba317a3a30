// The faces a test program draws with: the Latin faces of the machine and one Chinese family named by the
// run, never the Chinese faces the machine happens to prefer. The kit's QApplication sets them up before
// the toolkit reads any font.
//
// VANTOREL_TEST_FACE names the Chinese family of the run (default "wqy", both WenQuanYi faces):
//     wqy, wqy-microhei, wqy-zenhei, noto (Sans, Serif and Sans Mono CJK, as the package gives them),
//     noto-sans, noto-serif, noto-mono, uming, ukai
// (the runs, their families and the folders of their files as chinese_faces.h lists them)
// VANTOREL_TEST_FONT_ROOT names the folder the font packages are installed or unpacked into, default "/":
// their faces are looked for under its usr/share/fonts and their settings read from its etc/fonts/conf.d,
// beside the machine's own. A family whose faces are not there fails the program, naming the package.
#pragma once

#include <QString>
#include <QStringList>

namespace vt::test {

struct TestFace {
    QString name;          // as VANTOREL_TEST_FACE names it
    QStringList families;  // the Chinese families the run has
    QString package;       // the Debian package that brings them
};

// The Chinese family of this run.
const TestFace& testFace();

// Writes the font configuration of the run and points the toolkit at it (FONTCONFIG_FILE); answers its
// path, removed by the caller at the end. Before the QApplication only.
QString setUpTestFaces();

// What is wrong with the run's faces once the QApplication is up: "" when its families are installed.
QString testFacesMissing();

}  // namespace vt::test
