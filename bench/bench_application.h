// The offscreen application that benchmarks painting, printing or opening windows need; made once for the
// whole run.
#pragma once

#include <QApplication>

#include <memory>

inline void ensureApplication() {
    static std::unique_ptr<QApplication> app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "vantorel_bench";
        static char* argv[] = {name, nullptr};
        return std::make_unique<QApplication>(argc, argv);
    }();
}
