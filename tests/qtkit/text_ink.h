// Whether every text a window shows shows whole in the box its design gives it: the ink of each text
// (what its control draws with the text, less what it draws without it) in its box against its ink in a
// box 200 pixels higher. Static texts, group titles, buttons, check boxes and radio buttons, edit fields
// and drop-down lists, and the texts, columns, computed fields and buttons of the data windows (headings
// and grid cells among them) on the rows they hold.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "dwrender/fitted_line.h"
#include "window/controls.h"
#include "window/window.h"

namespace vt::test {

namespace text_ink_detail {

inline constexpr int kHigher = 200;  // even, so that a text centred in its box moves by whole pixels

// The pixels where two pictures of one size differ, cut to the rectangle they span (white where they
// differ); a null image when they do not.
inline QImage difference(const QImage& with, const QImage& without) {
    const QImage a = with.convertToFormat(QImage::Format_RGB32);
    const QImage b = without.convertToFormat(QImage::Format_RGB32);
    QRect span;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) span |= QRect(x, y, 1, 1);
    if (span.isEmpty()) return {};
    QImage ink(span.size(), QImage::Format_Grayscale8);
    ink.fill(0);
    for (int y = 0; y < span.height(); ++y)
        for (int x = 0; x < span.width(); ++x)
            if (a.pixel(span.x() + x, span.y() + y) != b.pixel(span.x() + x, span.y() + y))
                ink.setPixel(x, y, qRgb(255, 255, 255));
    return ink;
}

// The pixels of a picture unlike its top-left one (its background), cut to the rectangle they span.
inline QImage inkOn(const QImage& picture) {
    QImage ground(picture.size(), QImage::Format_RGB32);
    ground.fill(picture.pixel(0, 0));
    return difference(picture, ground);
}

// How a widget shows a text, and how it is put aside for the picture without it.
struct ShownText {
    QString text;
    std::function<void(const QString&)> set;
};

inline bool shownText(QWidget* w, ShownText& out) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (!label->pixmap().isNull()) return false;
        out = {label->text(), [label](const QString& t) { label->setText(t); }};
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        out = {group->title(), [group](const QString& t) { group->setTitle(t); }};
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (qobject_cast<QToolButton*>(w)) return false;
        out = {button->text(), [button](const QString& t) { button->setText(t); }};
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        out = {line->text(), [line](const QString& t) {
                   line->setText(t);
                   line->setCursorPosition(0);
               }};
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->isEditable()) return false;  // its line edit shows the text
        const int index = combo->currentIndex();
        out = {combo->currentText(),
               [combo, index](const QString& t) { combo->setCurrentIndex(t.isEmpty() ? -1 : index); }};
    } else {
        return false;
    }
    return !out.text.trimmed().isEmpty();
}

// The ink of the widget's text at the height `height`.
inline QImage widgetInk(QWidget* w, const ShownText& shown, int height) {
    const QSize design = w->size();
    shown.set(shown.text);  // an edit field's caret where it stands without the text too
    w->resize(design.width(), height);
    const QImage with = w->grab().toImage();
    shown.set(QString());
    const QImage without = w->grab().toImage();
    shown.set(shown.text);
    w->resize(design);
    return difference(with, without);
}

inline std::string nameOf(QWidget* w) {
    for (QWidget* at = w; at; at = at->parentWidget())
        if (const Control* c = Control::controlOf(at)) return c->name();
    return w->metaObject()->className();
}

inline std::string sizeOf(const QImage& ink) {
    return std::to_string(ink.width()) + "x" + std::to_string(ink.height());
}

// The ink of a data-window object on a row in a box of its width and `height`: its band painted on the row,
// the object drawn in place as the band would draw it from a definition that gave it that height, without
// its border and in `font`, cut to its box and read against its background (a button's against itself
// without its caption).
inline QImage objectInk(const dw::Renderer& renderer, const dw::RenderObject& object, long row, int height,
                        const std::optional<QFont>& font = std::nullopt) {
    auto& o = const_cast<dw::RenderObject&>(object);
    const QRect design = o.rect;
    const int border = o.border;
    const std::optional<QFont> fixedFont = o.fixedFont;
    o.rect.setHeight(height);
    o.border = 0;
    if (font) o.fixedFont = font;
    // The band's other objects stand aside.
    std::vector<std::pair<dw::RenderObject*, dw::DynamicProperty>> aside;
    for (const dw::RenderObject& other : renderer.objects())
        if (&other != &object && other.band == o.band && other.level == o.level) {
            auto& hidden = const_cast<dw::RenderObject&>(other);
            aside.emplace_back(&hidden, hidden.visible);
            hidden.visible = dw::DynamicProperty{"0", nullptr, true};
        }
    const auto paint = [&] {
        QImage picture(o.rect.right() + 1, o.rect.bottom() + 1, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter p(&picture);
        renderer.paintBand(p, dw::BandInstance{o.band, o.level, row, o.rect.bottom() + 1}, QPoint(0, 0),
                           dw::PaintOptions{});
        return picture.copy(o.rect);
    };
    QImage ink;
    if (o.kind == "button") {
        const QImage with = paint();
        const dw::DynamicProperty caption = o.text;
        o.text = dw::DynamicProperty{"", nullptr, true};
        ink = difference(with, paint());
        o.text = caption;
    } else {
        ink = inkOn(paint());
    }
    for (auto& [hidden, visible] : aside) hidden->visible = visible;
    o.rect = design;
    o.border = border;
    o.fixedFont = fixedFont;
    return ink;
}

// A text drawn smaller to show whole in its box is compared with itself at that size in a box high enough.
inline void dataWindowTextsCut(DataWindow& dw, std::vector<std::string>& out) {
    dw::Renderer& renderer = dw.renderer();
    renderer.refresh();
    const long rows = dw.rowCount();
    for (const dw::RenderObject& o : renderer.objects()) {
        if (o.kind != "text" && o.kind != "column" && o.kind != "compute" && o.kind != "button") continue;
        if (o.rect.width() <= 2 || o.rect.height() <= 0) continue;
        std::vector<long> onRows;
        if (o.band == dw::BandKind::Detail || o.band == dw::BandKind::GroupHeader ||
            o.band == dw::BandKind::GroupTrailer) {
            for (long r = 1; r <= std::min(rows, 3L); ++r) onRows.push_back(r);
        } else {
            onRows.push_back(rows > 0 ? 1 : 0);
        }
        for (long row : onRows) {
            if (!renderer.isVisible(o, row) || renderer.displayText(o, row).empty()) continue;
            const QFont fitted = dw::fittedLine(renderer, o, row).font;
            // A box too low for a second line shows the text on one line: the box high enough is as
            // high as that still (a text wider than its box is not what its height cuts).
            const int line = QFontMetrics(fitted).height();
            const int design = o.rect.height();
            const int higher =
                design < 2 * line ? design + (2 * line - 1 - design) / 2 * 2 : design + kHigher;
            if (higher == design) continue;
            const QImage shown = objectInk(renderer, o, row, design);
            const QImage whole = objectInk(renderer, o, row, higher, fitted);
            if (shown != whole) {
                out.push_back(dw.name() + "." + o.name + " \"" + renderer.displayText(o, row) + "\" shows " +
                              sizeOf(shown) + " of its " + sizeOf(whole) + " ink");
                break;
            }
        }
    }
}

}  // namespace text_ink_detail

// Which texts a sweep looks at.
enum class TextKinds {
    Captions,     // static texts and group titles
    Controls,     // buttons, check boxes and radio buttons, edit fields, drop-down lists
    DataWindows,  // the data windows' texts, headings, cells and computed fields
};

// The texts of the window that do not show whole, each as "control "text" shows WxH of its WxH ink".
inline std::vector<std::string> textsCut(Window& window, TextKinds kinds) {
    using namespace text_ink_detail;
    std::vector<std::string> out;
    QWidget* top = window.widget();
    std::set<DataWindow*> grids;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(top) || w->width() <= 0 || w->height() <= 0) continue;
        if (auto* dw = dynamic_cast<DataWindow*>(Control::controlOf(w))) grids.insert(dw);
        if (kinds == TextKinds::DataWindows) continue;
        const bool caption = qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w);
        if (caption != (kinds == TextKinds::Captions)) continue;
        ShownText shown;
        if (!shownText(w, shown)) continue;
        const QSignalBlocker quiet(w);
        const QImage inBox = widgetInk(w, shown, w->height());
        const QImage whole = widgetInk(w, shown, w->height() + kHigher);
        if (inBox != whole)
            out.push_back(nameOf(w) + " \"" + shown.text.toStdString() + "\" shows " + sizeOf(inBox) +
                          " of its " + sizeOf(whole) + " ink");
    }
    if (kinds == TextKinds::DataWindows)
        for (DataWindow* dw : grids) dataWindowTextsCut(*dw, out);
    return out;
}

}  // namespace vt::test
