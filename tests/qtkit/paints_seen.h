// Counts the times a widget is drawn, for the tests of what shows without a click or a key.
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace vt::test {

// Counts the times `widget` is drawn while it lives.
struct PaintsSeen : QObject {
    explicit PaintsSeen(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++count;
        return false;
    }
    int count = 0;
};

}  // namespace vt::test
