// The offscreen application that benchmarks painting, printing or opening windows need; made once for the
// whole run.
#pragma once

#include <QApplication>

// The application is left to the end of the process: ended among the exit's static destructors, after
// Qt's font cache, it would drop the faces a benchmark added (QFontDatabase::addApplicationFont) through
// the cache already gone.
inline void ensureApplication() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "vantorel_bench";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
}
