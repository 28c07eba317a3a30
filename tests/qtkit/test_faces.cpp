// The font configuration of a test run: the machine's settings and Latin faces, and of the Chinese faces
// only the family the run names.
#include "test_faces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QRegularExpression>

#include <cstdlib>
#include <vector>

namespace vt::test {

namespace {

QStringList cjk(const QString& stem, const QStringList& regions) {
    QStringList out;
    for (const QString& r : regions) out << stem.arg(r);
    return out;
}

const std::vector<TestFace>& knownFaces() {
    static const QStringList kRegions = {"SC", "TC", "HK", "JP", "KR"};
    static const std::vector<TestFace> faces = {
        {"wqy",
         {"WenQuanYi Micro Hei", "WenQuanYi Micro Hei Mono", "WenQuanYi Zen Hei", "WenQuanYi Zen Hei Mono",
          "WenQuanYi Zen Hei Sharp"},
         "fonts-wqy-microhei fonts-wqy-zenhei"},
        {"wqy-microhei", {"WenQuanYi Micro Hei", "WenQuanYi Micro Hei Mono"}, "fonts-wqy-microhei"},
        {"wqy-zenhei",
         {"WenQuanYi Zen Hei", "WenQuanYi Zen Hei Mono", "WenQuanYi Zen Hei Sharp"},
         "fonts-wqy-zenhei"},
        {"noto",
         cjk("Noto Sans CJK %1", kRegions) + cjk("Noto Serif CJK %1", kRegions) +
             cjk("Noto Sans Mono CJK %1", kRegions),
         "fonts-noto-cjk"},
        {"noto-sans", {"Noto Sans CJK SC"}, "fonts-noto-cjk"},
        {"noto-serif", {"Noto Serif CJK SC"}, "fonts-noto-cjk"},
        {"noto-mono", {"Noto Sans Mono CJK SC"}, "fonts-noto-cjk"},
        {"uming", {"AR PL UMing CN"}, "fonts-arphic-uming"},
        {"ukai", {"AR PL UKai CN"}, "fonts-arphic-ukai"},
    };
    return faces;
}

QString fontRoot() {
    const QString root = qEnvironmentVariable("VANTOREL_TEST_FONT_ROOT");
    return root.isEmpty() ? QStringLiteral("/") : root;
}

}  // namespace

const TestFace& testFace() {
    static const TestFace* chosen = [] {
        QString name = qEnvironmentVariable("VANTOREL_TEST_FACE").trimmed().toLower();
        if (name.isEmpty()) name = QStringLiteral("wqy");
        for (const TestFace& f : knownFaces())
            if (f.name == name) return &f;
        static const TestFace unknown{name, {}, {}};
        return &unknown;
    }();
    return *chosen;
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
                "</include>\n  <dir>" + root.filePath("usr/share/fonts") + "</dir>\n";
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
