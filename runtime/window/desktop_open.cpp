#include "window/desktop_open.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QProcess>

#include "window/busy.h"

namespace vt {

bool openWithDesktopProgram(const QUrl& url) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The toolkit starts the opener and forgets it, so a desktop where no program takes the file looked
    // like one that opened it: the opener's exit status tells.
    // Without a parent: one still running when the program ends is left to run, with what it started.
    auto* opener = new QProcess();
    opener->setProgram("xdg-open");
    opener->setArguments({url.toString(QUrl::FullyEncoded)});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    opener->start();
    if (!opener->waitForStarted(5000)) {
        delete opener;
        return QDesktopServices::openUrl(url);
    }
    // An opener that finds no program fails at once; one that found a program ends as soon as it has
    // handed over, or runs on with the program it started.
    constexpr int kWaitMs = 3000;
    {
        BusyScope busy("正在打开文件,请稍候...");
        QElapsedTimer waited;
        waited.start();
        while (opener->state() != QProcess::NotRunning && waited.elapsed() < kWaitMs) {
            opener->waitForFinished(50);
            BusyScope::tick();
        }
    }
    if (opener->state() != QProcess::NotRunning) {
        QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
        return true;
    }
    const bool taken = opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
    delete opener;
    return taken;
#else
    return QDesktopServices::openUrl(url);
#endif
}

}  // namespace vt
