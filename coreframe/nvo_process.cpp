#include "nvo_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "window/window.h"

namespace {

long nextHandle() {
    static long handle = 0;
    return ++handle;
}

}  // namespace

nvo_process::nvo_process() {
    setClassName("nvo_process");
}

nvo_process::~nvo_process() {
    // A process that outlives the object keeps running.
    if (process_ && process_->state() != QProcess::NotRunning) (void)process_.release();
}

void nvo_process::release() {
    if (process_ && process_->state() != QProcess::NotRunning) (void)process_.release();
    process_.reset();
    il_processid = 0;
}

bool nvo_process::uf_createprocess(const std::string& appname, bool) {
    // A hidden start and a start in a window are the same here: the tools have no window of their own.
    if (il_processid > 0) uf_isrunning();
    if (il_processid != 0) return false;
    QStringList parts = QProcess::splitCommand(QString::fromStdString(appname));
    if (parts.isEmpty()) return false;
    auto p = std::make_unique<QProcess>();
    const QString program = parts.takeFirst();
    p->start(program, parts);
    if (!p->waitForStarted(5000)) return false;
    process_ = std::move(p);
    il_processid = nextHandle();
    return true;
}

bool nvo_process::getexitcodeprocess(long handle, unsigned long& code) {
    if (!process_ || handle == 0 || handle != il_processid) return false;
    process_->waitForFinished(0);
    if (process_->state() != QProcess::NotRunning) {
        code = kStillActive;
        return true;
    }
    code =
        process_->exitStatus() == QProcess::NormalExit ? static_cast<unsigned long>(process_->exitCode()) : 1;
    return true;
}

bool nvo_process::uf_isrunning() {
    unsigned long code = 0;
    if (getexitcodeprocess(il_processid, code) && code != kStillActive) release();
    return il_processid != 0;
}

long nvo_process::uf_wait() {
    QElapsedTimer clock;
    clock.start();
    while (uf_isrunning() && il_maxtime > 0 && clock.elapsed() < il_maxtime * 1000) {
        sleep(static_cast<unsigned int>(il_interval) & 0xFFFF);
        QCoreApplication::processEvents();
    }
    if (uf_isrunning()) {
        if (ib_destroy_after_wait) uf_destroyprocess();
        return -1;
    }
    return static_cast<long>(clock.elapsed());
}

bool nvo_process::terminateprocess(long handle, unsigned long) {
    if (!process_ || handle == 0 || handle != il_processid) return false;
    process_->kill();
    process_->waitForFinished(5000);
    return true;
}

bool nvo_process::uf_destroyprocess() {
    unsigned long code = 0;
    if (!getexitcodeprocess(il_processid, code)) return false;
    if (!terminateprocess(il_processid, code)) return false;
    release();
    return true;
}

unsigned long nvo_process::uf_findwindow(const std::string& title) {
    for (vt::Window* w : vt::openWindows())
        if (w->title() == title)
            return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(w) & 0xFFFFFFFF);
    return 0;
}

void nvo_process::sleep(unsigned int ms) {
    QThread::msleep(ms);
}
