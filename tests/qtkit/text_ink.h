// Whether every text a window shows shows whole in the box its design gives it: the ink of each text
// (what its control draws with the text, less what it draws without it) in its box against its ink in a
// box 200 pixels higher. Static texts, group titles, buttons, check boxes and radio buttons, edit fields
// and masks, drop-down lists, list boxes and tab captions, and the texts, columns, computed fields and
// buttons of the data windows (headings and grid cells among them) on the rows they hold, with the texts
// of their check boxes, the captions of their radio buttons and the titles of their group boxes.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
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

// How much darker or lighter each pixel of `with` is than the same pixel of `without`: the largest of the
// three colours' differences.
inline QImage darkening(const QImage& withText, const QImage& withoutText) {
    const QImage with = withText.convertToFormat(QImage::Format_RGB32);
    const QImage without = withoutText.convertToFormat(QImage::Format_RGB32);
    QImage ink(with.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            const QRgb a = with.pixel(x, y);
            const QRgb b = without.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            ink.setPixel(x, y, qRgb(d, d, d));
        }
    return ink;
}

// How dark a widget's text makes each of its pixels, its text put aside by a clear colour (the frame of a
// group box stays where its title puts it), in the widget alone or where its window `top` shows it.
inline QImage textDarkening(QWidget* w, QWidget* top) {
    const auto picture = [&] {
        return (top ? top->grab(QRect(w->mapTo(top, QPoint(0, 0)), w->size())) : w->grab())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const QPalette palette = w->palette();
    const bool own = w->testAttribute(Qt::WA_SetPalette);
    const QImage with = picture();
    QPalette clear = palette;
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            clear.setColor(group, role, Qt::transparent);
    w->setPalette(clear);
    const QImage without = picture();
    w->setPalette(own ? palette : QPalette());
    w->setAttribute(Qt::WA_SetPalette, own);
    return darkening(with, without);
}

// The pixels of a group's title that the controls over it in its window take half its ink or more from.
inline int titleCovered(QWidget* top, QGroupBox* group) {
    const QImage own = textDarkening(group, nullptr);
    const QImage seen = textDarkening(group, top);
    int lost = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) {
            const int p = qGray(own.pixel(x, y));
            if (p >= 16 && 2 * qGray(seen.pixel(x, y)) < p) ++lost;
        }
    return lost;
}

inline std::string nameOf(QWidget* w) {
    for (QWidget* at = w; at; at = at->parentWidget())
        if (const Control* c = Control::controlOf(at)) return c->name();
    return w->metaObject()->className();
}

inline std::string sizeOf(const QImage& ink) {
    return std::to_string(ink.width()) + "x" + std::to_string(ink.height());
}

// Paints a data-window object on a row alone on its band (the band's other objects stand aside), from a
// definition that gave it a box `wider` pixels wider and `height` high, without its border and in `font`,
// and answers what `ink` reads from it: `ink` may change the object and takes the painting, cut to the
// object's box, as often as it needs it.
using ObjectPainting = std::function<QImage()>;
inline QImage inkAlone(const dw::Renderer& renderer, const dw::RenderObject& object, long row, int height,
                       int wider, const std::optional<QFont>& font,
                       const std::function<QImage(dw::RenderObject&, const ObjectPainting&)>& ink) {
    auto& o = const_cast<dw::RenderObject&>(object);
    const QRect design = o.rect;
    const int border = o.border;
    const std::optional<QFont> fixedFont = o.fixedFont;
    o.rect.setHeight(height);
    o.rect.setWidth(design.width() + wider);
    o.border = 0;
    if (font) o.fixedFont = font;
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
    const QImage out = ink(o, paint);
    for (auto& [hidden, visible] : aside) hidden->visible = visible;
    o.rect = design;
    o.border = border;
    o.fixedFont = fixedFont;
    return out;
}

// The ink of a data-window object on a row in a box of its width and `height`, in `font`: read against its
// background (a button's against itself without its caption).
inline QImage objectInk(const dw::Renderer& renderer, const dw::RenderObject& object, long row, int height,
                        const std::optional<QFont>& font = std::nullopt) {
    return inkAlone(renderer, object, row, height, 0, font,
                    [](dw::RenderObject& o, const ObjectPainting& paint) {
                        if (o.kind != "button") return inkOn(paint());
                        const QImage with = paint();
                        const dw::DynamicProperty caption = o.text;
                        o.text = dw::DynamicProperty{"", nullptr, true};
                        const QImage without = paint();
                        o.text = caption;
                        return difference(with, without);
                    });
}

// The ink of one of an object's labels (Renderer::labels: a check box's text, a radio button's caption, a
// group box's title) in a box `wider` pixels wider and `height` high, in `font`: the object drawn with
// that label alone against it drawn without its labels, what they mark drawn in both.
inline QImage labelInk(const dw::Renderer& renderer, const dw::RenderObject& object, long row, size_t label,
                       int height, int wider, const std::optional<QFont>& font = std::nullopt) {
    return inkAlone(renderer, object, row, height, wider, font,
                    [label](dw::RenderObject& o, const ObjectPainting& paint) {
                        const dw::DynamicProperty title = o.text;
                        const std::string checkText = o.checkText;
                        const std::string codeTable = o.codeTable;
                        const auto only = [&](std::optional<size_t> shown) {
                            if (o.kind == "groupbox" && !shown)
                                o.text = dw::DynamicProperty{"", nullptr, true};
                            if (o.editStyle == "checkbox" && !shown) o.checkText.clear();
                            if (o.editStyle == "radiobuttons") {
                                std::string table;
                                size_t i = 0;
                                for (const dw::CodeEntry& e : dw::codeTableEntries(codeTable)) {
                                    if (!table.empty()) table += '/';
                                    if (shown == i++) table += e.display;
                                    table += '\t';
                                    table += e.data;
                                }
                                o.codeTable = table;
                            }
                            const QImage picture = paint();
                            o.text = title;
                            o.checkText = checkText;
                            o.codeTable = codeTable;
                            return picture;
                        };
                        const QImage with = only(label);
                        return difference(with, only(std::nullopt));
                    });
}

// The labels of a check box, radio buttons or a group box on the rows looked at: each against itself in a
// box 200 pixels higher (a check box's box grows with its field up to a line of its font: the field is a
// line wider there, so its text keeps its room), at the size it is drawn at in its own box.
inline void labelsCut(DataWindow& dw, const dw::RenderObject& o, const std::vector<long>& onRows,
                      std::vector<std::string>& out) {
    dw::Renderer& renderer = dw.renderer();
    for (long row : onRows) {
        if (!renderer.isVisible(o, row)) continue;
        const std::vector<dw::Renderer::Label> labels = renderer.labels(o, row);
        const int wider = o.editStyle == "checkbox" ? QFontMetrics(renderer.font(o, row)).height() : 0;
        for (size_t i = 0; i < labels.size(); ++i) {
            if (labels[i].text.trimmed().isEmpty()) continue;
            const textfit::Fitted fit = dw::fittedLabel(renderer, o, row, labels[i]);
            if (fit.elided) continue;  // cut with "…" by the rule, whole in its tooltip
            const QFont fitted = fit.font;
            const QImage shown = labelInk(renderer, o, row, i, o.rect.height(), 0);
            const QImage whole = labelInk(renderer, o, row, i, o.rect.height() + kHigher, wider, fitted);
            if (shown != whole) {
                out.push_back(dw.name() + "." + o.name + " \"" + labels[i].text.toStdString() + "\" shows " +
                              sizeOf(shown) + " of its " + sizeOf(whole) + " ink");
                return;
            }
        }
    }
}

// Whether a data-window object draws its value's text: a check box and radio buttons draw marks and
// labels instead.
inline bool drawsItsText(const dw::RenderObject& o) {
    if (o.kind == "column") return o.editStyle != "checkbox" && o.editStyle != "radiobuttons";
    return o.kind == "text" || o.kind == "compute" || o.kind == "button";
}

inline bool drawsLabels(const dw::RenderObject& o) {
    return o.kind == "groupbox" ||
           (o.kind == "column" && !o.picture && (o.editStyle == "checkbox" || o.editStyle == "radiobuttons"));
}

// A text drawn smaller to show whole in its box is compared with itself at that size in a box high enough.
inline void dataWindowTextsCut(DataWindow& dw, std::vector<std::string>& out) {
    dw::Renderer& renderer = dw.renderer();
    renderer.refresh();
    const long rows = dw.rowCount();
    for (const dw::RenderObject& o : renderer.objects()) {
        if (!drawsItsText(o) && !drawsLabels(o)) continue;
        if (o.rect.width() <= 2 || o.rect.height() <= 0) continue;
        std::vector<long> onRows;
        if (o.band == dw::BandKind::Detail || o.band == dw::BandKind::GroupHeader ||
            o.band == dw::BandKind::GroupTrailer) {
            for (long r = 1; r <= std::min(rows, 3L); ++r) onRows.push_back(r);
        } else {
            onRows.push_back(rows > 0 ? 1 : 0);
        }
        if (drawsLabels(o)) {
            // Labels are the same on a row without data.
            if (onRows.empty()) onRows.push_back(0);
            labelsCut(dw, o, onRows, out);
            continue;
        }
        for (long row : onRows) {
            if (!renderer.isVisible(o, row) || renderer.displayText(o, row).empty()) continue;
            const textfit::Fitted fit = dw::fittedLine(renderer, o, row);
            // A text too wide at the least size it may take is cut with "…" by the rule, and shows whole
            // in its tooltip (tested where such values are shown).
            if (fit.elided) continue;
            const QFont fitted = fit.font;
            // A box too low for a second line shows the text on one line: the box high enough is as
            // high as that still, and wider, unless the text is wider than its box (a pixel inside its
            // sides) at the smallest size it is drawn at: then it is cut at the side.
            const int line = QFontMetrics(fitted).height();
            const int design = o.rect.height();
            const bool oneLine = design < 2 * line;
            const int higher = oneLine ? design + (2 * line - 1 - design) / 2 * 2 : design + kHigher;
            const QString text = QString::fromStdString(renderer.displayText(o, row));
            // The smallest size the fit rule draws it at: the least of its design's size, or a size at
            // which the box would hold a second line.
            QFont smallest = fitted;
            const int least = textfit::smallestPixels(QFontInfo(renderer.font(o, row)).pixelSize());
            for (int pixels = QFontInfo(fitted).pixelSize(); pixels >= least; --pixels) {
                QFont f = fitted;
                f.setPixelSize(pixels);
                if (2 * QFontMetricsF(f).height() <= design) break;
                smallest = f;
            }
            const bool fitsAcross = oneLine && !text.contains(u'\n') &&
                                    QFontMetrics(smallest).horizontalAdvance(text) <= o.rect.width() - 2;
            const int wider = fitsAcross && o.kind != "button" ? kHigher : 0;
            if (higher == design && wider == 0) continue;
            const QImage shown = objectInk(renderer, o, row, design);
            const QImage whole =
                wider == 0
                    ? objectInk(renderer, o, row, higher, fitted)
                    : inkAlone(renderer, o, row, higher, wider, fitted,
                               [](dw::RenderObject&, const ObjectPainting& paint) { return inkOn(paint()); });
            if (shown != whole) {
                out.push_back(dw.name() + "." + o.name + " \"" + renderer.displayText(o, row) + "\" shows " +
                              sizeOf(shown) + " of its " + sizeOf(whole) + " ink");
                break;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// The toolkit's controls: buttons, check boxes and radio buttons, edit fields and edit masks, drop-down
// lists, list boxes and tab captions.

// How a control shows its text in the pictures with it and without it, and how it is left as it was.
struct ControlText {
    QString text;
    std::function<void(bool)> show;
    std::function<void()> restore;
};

// A multi-line edit shows as many lines as its box holds, the last of them in part: what must show whole
// is each line the box has room for, the first one in a box lower than a line. The text up to the end of
// the last such line (a line the edit wrapped counts as one).
inline QString linesHeld(QPlainTextEdit* edit) {
    QTextDocument* doc = edit->document();
    const qreal room = edit->viewport()->height() - 2 * doc->documentMargin();
    qreal y = 0;
    int end = 0;
    for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (y > 0 && y + line.height() > room) return edit->toPlainText().left(end);
            y += line.height();
            end = block.position() + line.textStart() + line.textLength();
        }
    }
    return edit->toPlainText().left(end);
}

inline bool controlText(QWidget* w, ControlText& out) {
    if (qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w)) return false;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // Read-only while its pictures are taken, so that its caret is in neither.
        const QString text = edit->text();
        const bool readOnly = edit->isReadOnly();
        const int at = edit->cursorPosition();
        out = {text,
               [edit, text](bool with) {
                   edit->setReadOnly(true);
                   edit->setText(with ? text : QString());
                   edit->setCursorPosition(0);
               },
               [edit, text, readOnly, at] {
                   edit->setText(text);
                   edit->setCursorPosition(at);
                   edit->setReadOnly(readOnly);
               }};
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
        const QString all = edit->toPlainText();
        const QString held = linesHeld(edit);
        const bool readOnly = edit->isReadOnly();
        out = {held,
               [edit, held](bool with) {
                   edit->setReadOnly(true);
                   edit->setPlainText(with ? held : QString());
               },
               [edit, all, readOnly] {
                   edit->setPlainText(all);
                   edit->setReadOnly(readOnly);
               }};
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        // Its first item alone: a higher box shows more items, not more of one.
        if (list->count() == 0) return false;
        QListWidgetItem* first = list->item(0);
        const QString text = first->text();
        out = {text,
               [list, first, text](bool with) {
                   for (int i = 1; i < list->count(); ++i) list->setRowHidden(i, true);
                   first->setText(with ? text : QString());
               },
               [list, first, text] {
                   for (int i = 1; i < list->count(); ++i) list->setRowHidden(i, false);
                   first->setText(text);
               }};
    } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
        // Every caption at once, put aside by a clear colour so that the tabs keep their widths.
        QString text;
        std::vector<QColor> colours;
        for (int i = 0; i < bar->count(); ++i) {
            text += (i ? " | " : "") + bar->tabText(i);
            colours.push_back(bar->tabTextColor(i));
        }
        out = {text,
               [bar, colours](bool with) {
                   for (int i = 0; i < bar->count(); ++i)
                       bar->setTabTextColor(i, with ? colours[size_t(i)] : QColor(Qt::transparent));
               },
               [bar, colours] {
                   for (int i = 0; i < bar->count(); ++i) bar->setTabTextColor(i, colours[size_t(i)]);
               }};
    } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && !qobject_cast<QToolButton*>(w)) {
        // Put aside by a clear colour: what the button draws round its caption (the mark of the keyboard,
        // the place its caption is fitted to) stays as it is with the caption.
        const QPalette palette = button->palette();
        const bool own = button->testAttribute(Qt::WA_SetPalette);
        out = {button->text(),
               [button, palette](bool with) {
                   QPalette p = palette;
                   if (!with)
                       for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText})
                           for (QPalette::ColorGroup group :
                                {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                               p.setColor(group, role, Qt::transparent);
                   button->setPalette(p);
               },
               [button, palette, own] {
                   button->setPalette(own ? palette : QPalette());
                   button->setAttribute(Qt::WA_SetPalette, own);
               }};
    } else {
        ShownText shown;
        if (!shownText(w, shown)) return false;
        out = {shown.text, [shown](bool with) { shown.set(with ? shown.text : QString()); },
               [shown] { shown.set(shown.text); }};
    }
    return !out.text.trimmed().isEmpty();
}

// How dark the text makes each pixel of the control at the height `height`: the largest of the three
// colours' differences between its pictures with the text and without it.
inline QImage controlInk(QWidget* w, const ControlText& shown, int height) {
    const QSize design = w->size();
    w->resize(design.width(), height);
    shown.show(true);
    const QImage with = w->grab().toImage();
    shown.show(false);
    const QImage without = w->grab().toImage();
    shown.restore();
    w->resize(design);
    return darkening(with, without);
}

inline constexpr int kPlain = 16;  // a pixel the text darkens by a sixteenth or more

inline int level(const QImage& ink, int x, int y) {
    return x < 0 || y < 0 || x >= ink.width() || y >= ink.height() ? 0 : qGray(ink.pixel(x, y));
}

// The rectangle of the pixels the text darkens plainly.
inline QRect plainSpan(const QImage& ink) {
    QRect span;
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x)
            if (level(ink, x, y) >= kPlain) span |= QRect(x, y, 1, 1);
    return span;
}

// Whether the text shows in its box as in the box high enough. The two are laid over each other where
// they agree best (the toolkit centres a text in its box, and a control may move it inside its box to
// show it whole); then no pixel that one of them darkens plainly may be less than half as dark in the
// other. A button's face is shaded from its top to its foot, so the pale edge of a letter reads a shade
// darker or lighter in a higher button: only ink cut off or covered counts.
inline bool showsAlike(const QImage& inBox, const QImage& whole) {
    const QRect a = plainSpan(inBox);
    const QRect b = plainSpan(whole);
    if (a.isEmpty() || b.isEmpty()) return a.isEmpty() == b.isEmpty();
    const QRect area =
        a.adjusted(-2, -2, 2, 2) | b.translated(a.topLeft() - b.topLeft()).adjusted(-2, -2, 2, 2);
    int best = -1;
    QPoint shift;
    for (int dy : {b.top() - a.top(), b.bottom() - a.bottom()})
        for (int ddy = -1; ddy <= 1; ++ddy)
            for (int dx = b.left() - a.left() - 1; dx <= b.left() - a.left() + 1; ++dx) {
                int cost = 0;
                for (int y = area.top(); y <= area.bottom(); ++y)
                    for (int x = area.left(); x <= area.right(); ++x)
                        cost += std::abs(level(inBox, x, y) - level(whole, x + dx, y + dy + ddy));
                if (best < 0 || cost < best) {
                    best = cost;
                    shift = QPoint(dx, dy + ddy);
                }
            }
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int p = level(inBox, x, y);
            const int q = level(whole, x + shift.x(), y + shift.y());
            if (std::max(p, q) >= kPlain && 2 * std::min(p, q) < std::max(p, q)) return false;
        }
    return true;
}

inline void controlTextCut(QWidget* w, std::vector<std::string>& out) {
    ControlText shown;
    if (!controlText(w, shown)) return;
    const QSignalBlocker quiet(w);
    const QImage inBox = controlInk(w, shown, w->height());
    const QImage whole = controlInk(w, shown, w->height() + kHigher);
    if (!showsAlike(inBox, whole)) {
        const QRect a = plainSpan(inBox);
        const QRect b = plainSpan(whole);
        out.push_back(nameOf(w) + " \"" + shown.text.toStdString() + "\" shows " + std::to_string(a.width()) +
                      "x" + std::to_string(a.height()) + " of its " + std::to_string(b.width()) + "x" +
                      std::to_string(b.height()) + " ink" +
                      (a.size() == b.size() ? " (some of it covered or cut)" : ""));
    }
}

}  // namespace text_ink_detail

// Which texts a sweep looks at.
enum class TextKinds {
    Captions,     // static texts and group titles
    Controls,     // buttons, check boxes and radio buttons, edit fields and masks, drop-down lists, list
                  // boxes, tab captions
    DataWindows,  // the data windows' texts, headings, cells and computed fields, check boxes' texts,
                  // radio buttons' captions and group boxes' titles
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
        if (kinds == TextKinds::Controls) {
            controlTextCut(w, out);
            continue;
        }
        const bool caption = qobject_cast<QLabel*>(w) || qobject_cast<QGroupBox*>(w);
        if (caption != (kinds == TextKinds::Captions)) continue;
        ShownText shown;
        if (!shownText(w, shown)) continue;
        const QSignalBlocker quiet(w);
        const QImage inBox = widgetInk(w, shown, w->height());
        const QImage whole = widgetInk(w, shown, w->height() + kHigher);
        if (inBox != whole) {
            out.push_back(nameOf(w) + " \"" + shown.text.toStdString() + "\" shows " + sizeOf(inBox) +
                          " of its " + sizeOf(whole) + " ink");
            continue;
        }
        // A group's title as the clerk sees it in the window, where a control the design set right below
        // it (a data window at the frame's top) covers what it covers.
        if (auto* group = qobject_cast<QGroupBox*>(w))
            if (const int lost = titleCovered(top, group))
                out.push_back(nameOf(w) + " \"" + shown.text.toStdString() + "\" loses " +
                              std::to_string(lost) + " pixels of its ink under the controls over it");
    }
    if (kinds == TextKinds::DataWindows)
        for (DataWindow* dw : grids) dataWindowTextsCut(*dw, out);
    return out;
}

}  // namespace vt::test
