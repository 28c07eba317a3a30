// The font configuration of a test run: the machine's settings and Latin faces, and of the Chinese faces
// only the family the run names (the families and their folders as chinese_faces.h lists them).
#include "test_faces.h"

#include "chinese_faces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QRegularExpression>

namespace vt::test {

namespace {

QString fromStd(const std::string& s) {
    return QString::fromStdString(s);
}

// A run's families and packages as the table of the Chinese families gives them; no family for a name the
// table does not know.
TestFace faceOfRun(const QString& name) {
    TestFace face{name, {}, {}};
    for (const FaceRun& run : faceRuns()) {
        if (fromStd(run.name) != name) continue;
        QStringList packages;
        for (const std::string& family : run.families) {
            const ChineseFamily* f = chineseFamily(family);
            if (!f) {  // named as missing by the check of the run's faces
                face.families << fromStd(family);
                continue;
            }
            QStringList families{fromStd(f->family)};
            for (const std::string& kin : f->kin) families << fromStd(kin);
            face.families << families;
            if (run.everyRegion)
                for (const char* region : {" TC", " HK", " JP", " KR"})
                    for (const QString& sc : families)
                        if (sc.endsWith(QLatin1String(" SC")))
                            face.families << sc.chopped(3) + QLatin1String(region);
            if (!packages.contains(fromStd(f->package))) packages << fromStd(f->package);
        }
        face.package = packages.join(' ');
    }
    return face;
}

QString fontRoot() {
    return fromStd(testFontRoot().string());
}

}  // namespace

const TestFace& testFace() {
    static const TestFace chosen = [] {
        QString name = qEnvironmentVariable("VANTOREL_TEST_FACE").trimmed().toLower();
        if (name.isEmpty()) name = QStringLiteral("wqy");
        return faceOfRun(name);
    }();
    return chosen;
}

QString setUpTestFaces() {
    const QDir root(fontRoot());
    // The machine's own configuration (its folders, aliases and rendering settings), then the packages'
    // unpacked beside it.
    QString conf =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
        "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n";
    if (root.absolutePath() != QStringLiteral("/"))
        conf += "  <include ignore_missing=\"yes\">" + root.filePath("etc/fonts/conf.d") +
                "</include>\n  <dir>" + fromStd(fontsFolder(testFontRoot()).string()) + "</dir>\n";
    conf += "  <selectfont>\n";
    // Every face with Chinese, Japanese or Korean characters is left out but the run's own.
    for (const char* lang : {"zh-cn", "zh-tw", "zh-hk", "ja", "ko"})
        conf += QStringLiteral(
                    "    <rejectfont><pattern><patelt name=\"lang\"><string>%1</string></patelt>"
                    "</pattern></rejectfont>\n")
                    .arg(QLatin1String(lang));
    for (const QString& family : testFace().families)
        conf += "    <acceptfont><pattern><patelt name=\"family\"><string>" + family.toHtmlEscaped() +
                "</string></patelt></pattern></acceptfont>\n";
    conf += "  </selectfont>\n</fontconfig>\n";
    const QString path = QDir::temp().filePath(
        QStringLiteral("vantorel-fonts-%1.conf").arg(QCoreApplication::applicationPid()));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(conf.toUtf8());
    file.close();
    qputenv("FONTCONFIG_FILE", path.toLocal8Bit());
    return path;
}

QString testFacesMissing() {
    const TestFace& face = testFace();
    if (face.families.isEmpty()) return "VANTOREL_TEST_FACE=" + face.name + " names no family the tests know";
    const QStringList installed = QFontDatabase::families();
    QStringList missing;
    for (const QString& f : face.families)
        if (!installed.contains(f, Qt::CaseInsensitive)) missing << f;
    // The other regions of a collection (Noto's TC, HK, JP, KR) are the distribution's to give or not.
    static const QRegularExpression kOtherRegion(QStringLiteral(" CJK (TC|HK|JP|KR)$"));
    missing.removeIf([](const QString& f) { return kOtherRegion.match(f).hasMatch(); });
    if (!missing.isEmpty())
        return "the test faces " + missing.join(", ") + " are not under " + fontRoot() + " (package " +
               face.package + ", or VANTOREL_TEST_FONT_ROOT naming where it is unpacked)";
    return {};
}

}  // namespace vt::test
