// The clerk's hands in a window test: keys and input-method text into the focused editor, Enter, Tab and
// Esc as key events, a pick from a drop-down's own list, a click into a data-window cell, and a menu item
// triggered as the frame triggers it. Every helper acts on what has the keyboard focus, as a person would,
// and runs the queued events afterwards.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "dwcontrol/datawindow_control.h"
#include "in_sight.h"
#include "window/menu.h"
#include "window_fixture.h"

namespace vt::test {

// Makes the window holding `widget` the active one, when it is not, so that focus and keys reach it. The
// queued events run first: a window that closed (a progress window, a message) may have taken the
// activation with it.
inline void activateWindowOf(QWidget* widget) {
    QWidget* top = widget->window();
    drain();
    if (QApplication::activeWindow() == top && top->windowHandle() && top->windowHandle()->isActive()) return;
    top->activateWindow();
    QApplication::setActiveWindow(top);
    EXPECT_TRUE(QTest::qWaitForWindowActive(top));
    drain();
}
inline void activate(Window& w) {
    activateWindowOf(w.widget());
}

// The widget that has the keyboard focus (fails the test when none has).
inline QWidget* focused() {
    QWidget* f = QApplication::focusWidget();
    EXPECT_NE(f, nullptr) << "nothing has the keyboard focus";
    return f;
}

// The line editors of `w` that show a selection without having the keyboard, each by the name of its
// control and the text it shows selected: the screen shows the keyboard in the one field that has it.
inline std::vector<std::string> litWithoutKeyboard(Window& w) {
    std::vector<std::string> out;
    for (QLineEdit* line : w.widget()->findChildren<QLineEdit*>()) {
        if (!line->isVisible() || line->hasFocus() || !line->hasSelectedText()) continue;
        const Control* c = Control::controlOf(line);
        out.push_back((c ? c->name() : std::string("?")) + " \"" + line->selectedText().toStdString() + "\"");
    }
    return out;
}

// Presses and releases `key` on the focused widget.
inline void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    if (QWidget* f = focused()) QTest::keyClick(f, key, mods);
    drain();
}
inline void pressEnter() {
    press(Qt::Key_Return);
}
inline void pressTab() {
    press(Qt::Key_Tab);
}
inline void pressEsc() {
    press(Qt::Key_Escape);
}

// Commits `text` through the input method into the focused widget, as a Chinese input method does.
inline void commitText(const std::string& text) {
    QWidget* f = focused();
    if (!f) return;
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromStdString(text));
    QApplication::sendEvent(f, &commit);
    drain();
}

// Types `text` into the focused widget: ASCII as key clicks, every other run of characters through the
// input method.
inline void typeText(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const bool ascii = static_cast<unsigned char>(text[i]) < 0x80;
        size_t j = i;
        while (j < text.size() && (static_cast<unsigned char>(text[j]) < 0x80) == ascii) ++j;
        const std::string run = text.substr(i, j - i);
        if (ascii) {
            if (QWidget* f = focused()) QTest::keyClicks(f, QString::fromStdString(run));
            drain();
        } else {
            commitText(run);
        }
        i = j;
    }
}

// Selects what the focused editor holds (Ctrl+A) and types `text` over it; an empty text is Delete.
inline void typeOverFocused(const std::string& text) {
    press(Qt::Key_A, Qt::ControlModifier);
    if (text.empty())
        press(Qt::Key_Delete);
    else
        typeText(text);
}

namespace clerk_keys_detail {

// Gives `box` the keyboard as the clerk's click does: a line editor (the box itself, the editor it hands
// the keyboard to, or the edit part of a drop-down whose text can be typed) is pressed and released with the
// left button inside it, as the mouse does, where the toolkit gives it the keyboard on the press and the line
// places its caret; another kind of box takes the keyboard as from a click.
inline void clickInto(QWidget* box) {
    activateWindowOf(box);
    QWidget* editor = box->focusProxy() ? box->focusProxy() : box;
    if (auto* list = qobject_cast<QComboBox*>(box); list && list->lineEdit()) editor = list->lineEdit();
    if (qobject_cast<QLineEdit*>(editor) && editor->isVisible() && editor->isEnabled()) {
        QTest::mouseClick(editor, Qt::LeftButton, {}, editor->rect().center());
    } else {
        box->setFocus(Qt::MouseFocusReason);
    }
    drain();
}

}  // namespace clerk_keys_detail

// Reaches `box` as a click does and types `text` over what it holds.
inline void typeOver(QWidget* box, const std::string& text) {
    clerk_keys_detail::clickInto(box);
    typeOverFocused(text);
}

inline void typeOver(Control* box, const std::string& text) {
    typeOver(box->widget(), text);
}

// Reaches `box` as a click does, types `text` over what it holds and presses Enter, as a clerk runs a
// search or a lookup from its box.
inline void typeOverAndEnter(Control* box, const std::string& text) {
    typeOver(box, text);
    pressEnter();
}

// Keys `digits` into the date or time picker `picker` reached by Tab (its first part selected), each
// part taken whole moving the typing on to the next ("20260430" for a day, "143005" for a time of day),
// and leaves it with Tab.
inline void typeIntoPicker(Control* picker, const std::string& digits) {
    activateWindowOf(picker->widget());
    picker->widget()->setFocus(Qt::TabFocusReason);
    drain();
    typeText(digits);
    pressTab();
}

// The digits of a date or time as it is keyed into a picker or a mask: "2024-03-15" gives "20240315".
inline std::string digitsOf(const std::string& moment) {
    std::string out;
    for (char c : moment)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

// The digits of a day as it is keyed into a picker or a mask: 2026-04-30 gives "20260430".
inline std::string digitsOf(const Date& day) {
    const auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
    return std::to_string(day.year()) + two(day.month()) + two(day.day());
}

// Empties the date picker `picker` past its keys, for a form that meets a picker left empty: no key
// empties one, so the empty value is put in on purpose.
inline void emptyPickerDirectly(DatePicker* picker) {
    picker->setValue(Value::null(Type::Date));
    drain();
}

// Puts `value` into `column` of `row` past every editor, for a value no list or key offers the clerk (a
// code that has no name in its list, a stand-in for a stored row): the keys are skipped on purpose.
inline void setValueDirectly(DataWindow* dw, long row, const std::string& column, const Value& value) {
    dw->setItem(row, column, value);
}

// Moves the pointer to `at` over `widget` without a button held, as the hand moves the mouse: the move
// reaches the widget found there (an edit's text area, say).
inline void movePointer(QWidget* widget, QPoint at) {
    QWidget* target = widget->childAt(at);
    if (!target) target = widget;
    const QPointF local(target->mapFrom(widget, at));
    QMouseEvent move(QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    drain();
}

// Clicks the focused line editor on its character at `position` (the month of "2026-12-29" is at 5), as
// the clerk clicks a part of a date; answers where the caret went (-1: no line editor has the keyboard).
// A drop-down whose text can be typed is clicked on its edit part.
inline int clickOnCharacter(int position) {
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget())) line = list->lineEdit();
    if (!line) return -1;
    // Where the character stands, read off the caret put before it and then put back.
    const int caret = line->cursorPosition();
    line->setCursorPosition(position);
    const QRect before = line->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    line->setCursorPosition(caret);
    const int width = line->fontMetrics().horizontalAdvance(line->displayText().mid(position, 1));
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(before.center().x() + width / 3, line->height() / 2));
    drain();
    return line->cursorPosition();
}

// The drop-down box that has the focus (itself, or the box whose edit part has it); null when none.
inline QComboBox* focusedList() {
    QWidget* f = QApplication::focusWidget();
    while (f && !qobject_cast<QComboBox*>(f)) f = f->parentWidget();
    return qobject_cast<QComboBox*>(f);
}

// The texts the focused drop-down's own list offers (the shown column of its popup view).
inline QStringList listTexts(QComboBox* box = focusedList()) {
    QStringList out;
    if (!box) return out;
    for (int r = 0; r < box->count(); ++r) out << box->itemText(r);
    return out;
}

// Opens the focused drop-down's list and clicks the entry that shows `text`; false (and a failure) when
// no drop-down has the focus or its list does not offer the text.
inline bool pick(const std::string& text) {
    QComboBox* box = focusedList();
    if (!box) {
        ADD_FAILURE() << "no drop-down has the focus";
        return false;
    }
    const int at = box->findText(QString::fromStdString(text));
    if (at < 0) {
        ADD_FAILURE() << "the list offers no '" << text << "': " << listTexts(box).join("|").toStdString();
        return false;
    }
    box->showPopup();
    QAbstractItemView* view = box->view();
    if (!QTest::qWaitForWindowExposed(view->window())) {
        ADD_FAILURE() << "the list did not open";
        return false;
    }
    // The list is scrolled to the entry and the pointer moves onto it first, as a hand does: the list
    // takes a release only after that.
    const QModelIndex entry = box->model()->index(at, box->modelColumn());
    view->scrollTo(entry);
    view->setCurrentIndex(entry);
    drain();
    // The part of the entry the list shows: an entry wider than a narrow list is clicked where it shows.
    const QRect cell = view->visualRect(entry).intersected(view->viewport()->rect());
    QTest::mouseMove(view->viewport(), cell.center());
    movePointer(view->viewport(), cell.center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    drain();
    // A list taller than the screen may lie partly outside it: the entry under the pointer is taken with
    // Enter, as the hand does when the click missed.
    if (view->isVisible()) {
        view->setCurrentIndex(entry);
        QTest::keyClick(view, Qt::Key_Return);
        drain();
    }
    return true;
}

// Puts the focus into `box` as a click does (a line editor clicked with the mouse), leaving what it holds.
inline void reach(Control* box) {
    clerk_keys_detail::clickInto(box->widget());
}

// Clicks the radio button or check box `box` on its mark with the mouse, as the clerk chooses it.
inline void clickMark(Control* box) {
    activateWindowOf(box->widget());
    QWidget* mark = box->widget();
    QTest::mouseClick(mark, Qt::LeftButton, {}, QPoint(6, mark->height() / 2));
    drain();
}

// Reaches the drop-down `box` as a click does and picks the entry showing `text` from its own list.
inline bool pickFrom(Control* box, const std::string& text) {
    reach(box);
    return pick(text);
}

namespace clerk_keys_detail {

// Where the cell of `column` in `row` of `dw` shows on its canvas, the first object of the row when
// `column` is empty; nothing (and a failure, unless `quiet`) when it is not in view.
inline std::optional<QPoint> cellPoint(DataWindow* dw, long row, const std::string& column,
                                       bool quiet = false) {
    QWidget* canvas = dw->canvas();
    for (int y = 1; y < canvas->height(); y += 2) {
        for (int x = 1; x < canvas->width(); x += 2) {
            long at = 0;
            std::string o = dw->objectAt({x, y}, &at);
            const size_t tab = o.find('\t');
            if (tab != std::string::npos) o.resize(tab);
            if (at == row && !o.empty() && (column.empty() || o == column)) return QPoint(x + 2, y + 2);
        }
    }
    if (!quiet)
        ADD_FAILURE() << (column.empty() ? "no field" : column) << " of row " << row << " is not in view";
    return std::nullopt;
}

}  // namespace clerk_keys_detail

// Whether the cell of `column` in `row` of `dw` shows in its view, where clickCell reaches it.
inline bool cellInView(DataWindow* dw, long row, const std::string& column) {
    return clerk_keys_detail::cellPoint(dw, row, column, true).has_value();
}

// Clicks the cell of `column` in `row` of `dw` with the mouse, as a clerk reaches a field or picks a row:
// the press and its release go to the widget found there, the editor lying over the current cell or the
// canvas, and the click makes the window the active one; false (and a failure) when the cell is not in
// view.
inline bool clickCell(DataWindow* dw, long row, const std::string& column) {
    const std::optional<QPoint> at = clerk_keys_detail::cellPoint(dw, row, column);
    if (!at) return false;
    QWidget* canvas = dw->canvas();
    if (QApplication::activeWindow() != canvas->window()) {
        canvas->window()->activateWindow();
        QApplication::setActiveWindow(canvas->window());
    }
    QWidget* target = canvas->childAt(*at);
    if (!target) target = canvas;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(canvas, *at));
    drain();
    return true;
}

// Moves the pointer onto the object `name` of a button bar drawn by the data window `bar` and clicks it
// there, as the clerk presses a button that lights up under the pointer first; false (and a failure) when
// the object is not in view.
inline bool clickBarButton(DataWindow* bar, const std::string& name) {
    const std::optional<QPoint> at = clerk_keys_detail::cellPoint(bar, 1, name);
    if (!at) return false;
    activateWindowOf(bar->canvas());
    movePointer(bar->canvas(), *at);
    QTest::mouseClick(bar->canvas(), Qt::LeftButton, {}, *at);
    drain();
    return true;
}

// Clicks row `row` of `dw` on the first field it shows, as a clerk picks a row of a list; false (and a
// failure) when the row shows none.
inline bool clickRow(DataWindow* dw, long row) {
    return clickCell(dw, row, "");
}

// The rows `dw` shows lit (selected), in order.
inline std::vector<long> litRows(const DataWindow* dw) {
    std::vector<long> out;
    for (long r = dw->getSelectedRow(0); r > 0; r = dw->getSelectedRow(r)) out.push_back(r);
    return out;
}

// Clicks the entry showing `text` in the list box `box` with the mouse, as the clerk picks it; false (and a
// failure) when the list does not offer it.
inline bool clickListEntry(Control* box, const std::string& text) {
    auto* list = qobject_cast<QListWidget*>(box->widget());
    if (!list) {
        ADD_FAILURE() << box->name() << " is no list box";
        return false;
    }
    const QList<QListWidgetItem*> found = list->findItems(QString::fromStdString(text), Qt::MatchExactly);
    if (found.isEmpty()) {
        ADD_FAILURE() << box->name() << " does not offer " << text;
        return false;
    }
    activateWindowOf(list);
    list->scrollToItem(found.front());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
    drain();
    return true;
}

namespace clerk_keys_detail {

// A point near the bottom of the view of `dw`, beside every row it shows; nothing (and a failure) when a
// row lies there.
inline std::optional<QPoint> belowRows(DataWindow* dw) {
    QWidget* canvas = dw->canvas();
    const QPoint at(canvas->width() / 2, canvas->height() - 4);
    long row = 0;
    dw->objectAt(at, &row);
    if (row != 0) {
        ADD_FAILURE() << "row " << row << " lies at the bottom of the view";
        return std::nullopt;
    }
    return at;
}

// A click at `at` on the canvas of `dw`, then the double click and its release there, as the mouse sends.
inline void doubleClickAt(DataWindow* dw, QPoint at) {
    QTest::mouseClick(dw->canvas(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dw->canvas(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(dw->canvas(), Qt::LeftButton, {}, at);
    drain();
}

}  // namespace clerk_keys_detail

// Clicks `dw` near the bottom of its view, beside every row it shows; false (and a failure) when a row
// lies there.
inline bool clickBelowRows(DataWindow* dw) {
    const std::optional<QPoint> at = clerk_keys_detail::belowRows(dw);
    if (!at) return false;
    QTest::mouseClick(dw->canvas(), Qt::LeftButton, {}, *at);
    drain();
    return true;
}

// Double-clicks `dw` where clickBelowRows clicks, beside every row; false (and a failure) when a row lies
// there.
inline bool doubleClickBelowRows(DataWindow* dw) {
    const std::optional<QPoint> at = clerk_keys_detail::belowRows(dw);
    if (!at) return false;
    clerk_keys_detail::doubleClickAt(dw, *at);
    return true;
}

// Double-clicks the cell of `column` in `row` of `dw`, as a clerk opens the row: what the mouse sends, a
// click, then the double click and its release at the same place; false (and a failure) when the cell is
// not in view.
inline bool doubleClickCell(DataWindow* dw, long row, const std::string& column) {
    const std::optional<QPoint> at = clerk_keys_detail::cellPoint(dw, row, column);
    if (!at) return false;
    clerk_keys_detail::doubleClickAt(dw, *at);
    return true;
}

// Double-clicks row `row` of `dw` on the first field it shows, as a clerk opens a row of a list.
inline bool doubleClickRow(DataWindow* dw, long row) {
    return doubleClickCell(dw, row, "");
}

// Puts the focus into the editor of `column` in `row`, as the field was reached (the data window's own
// focus moves; Tab, Enter and clicks are the keys and clicks themselves).
inline void focusCell(DataWindow* dw, long row, const std::string& column) {
    dw->setRow(row);
    dw->setColumn(column);
    dw->setFocus();
    drain();
}

// Types `text` into the field `column` of `row` as the clerk does: the field reached, what it holds typed
// over with keys and the input method (a date into its mask as digits, an empty text as Delete), or the
// entry showing `text` picked from a drop-down's own list; answers what the editor's accept gave.
inline int typeIntoCell(DataWindow* dw, long row, const char* column, const std::string& text) {
    activateWindowOf(dw->canvas());
    focusCell(dw, row, column);
    if (focusedList() && !text.empty() && focusedList()->findText(QString::fromStdString(text)) >= 0)
        pick(text);
    else
        typeOverFocused(text);
    return dw->acceptText();
}

// Reaches the multi-line box `box` as a click does and types `text` over what it holds, each line break
// as Enter (an empty text is Delete).
inline void typeLinesOver(Control* box, const std::string& text) {
    reach(box);
    press(Qt::Key_A, Qt::ControlModifier);
    if (text.empty()) press(Qt::Key_Delete);
    for (size_t from = 0; from <= text.size();) {
        const size_t end = std::min(text.find('\n', from), text.size());
        if (from > 0) pressEnter();
        if (end > from) typeText(text.substr(from, end - from));
        from = end + 1;
    }
}

// Presses `button` as the clerk does: a click of the left mouse button at its centre (a check box or a
// radio button on its mark), on the widget there. A button the clerk cannot press (hidden, disabled, or
// under another control) fails the test and is not pressed; false then. Buttons, pictures, texts and
// owner-drawn buttons that answer a click alike.
inline bool clickButton(Control* button) {
    if (!button || !button->widget()) {
        ADD_FAILURE() << "no button to press";
        return false;
    }
    QWidget* w = button->widget();
    // The click makes its window the active one, as a click does, without running the queued events
    // first: a watcher set just before it (whenOpen) waits for the window the click opens.
    if (QApplication::activeWindow() != w->window()) {
        w->window()->activateWindow();
        QApplication::setActiveWindow(w->window());
    }
    if (!w->isVisible()) {
        ADD_FAILURE() << button->name() << " is hidden: the clerk cannot press it";
        return false;
    }
    if (!w->isEnabled()) {
        ADD_FAILURE() << button->name() << " is disabled: the clerk cannot press it";
        return false;
    }
    if (const std::string why = whyOutOfSight(button); !why.empty()) {
        ADD_FAILURE() << button->name() << " is out of sight (" << why << "): the clerk cannot press it";
        return false;
    }
    if (QWidget* lands = whereAClickLands(button); !in_sight_detail::inside(w, lands)) {
        ADD_FAILURE() << "a click on " << button->name() << " lands on " << in_sight_detail::nameOf(lands);
        return false;
    }
    // A check box or a radio button is clicked on its mark, which its text may leave far from the centre.
    const bool marked =
        button->typeOf() == ControlKind::CheckBox || button->typeOf() == ControlKind::RadioButton;
    const QPoint at = marked ? QPoint(6, w->height() / 2) : w->rect().center();
    QWidget* target = w->childAt(at);
    if (!target) target = w;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(w, at));
    drain();
    return true;
}

namespace clerk_keys_detail {

// Clicks one arrow of the scroll bar `bar` with the mouse: a press and its release, as one step.
inline bool clickArrow(Control* bar, QStyle::SubControl arrow) {
    auto* scroll = bar ? qobject_cast<QScrollBar*>(bar->widget()) : nullptr;
    if (!scroll) {
        ADD_FAILURE() << (bar ? bar->name() : std::string("null")) << " is no scroll bar";
        return false;
    }
    activateWindowOf(scroll);
    if (!scroll->isVisible() || !scroll->isEnabled()) {
        ADD_FAILURE() << bar->name() << " is hidden or disabled: the clerk cannot click it";
        return false;
    }
    QStyleOptionSlider option;
    option.initFrom(scroll);
    option.orientation = scroll->orientation();
    option.minimum = scroll->minimum();
    option.maximum = scroll->maximum();
    option.sliderPosition = scroll->sliderPosition();
    option.sliderValue = scroll->value();
    option.singleStep = scroll->singleStep();
    option.pageStep = scroll->pageStep();
    const QRect at = scroll->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, scroll);
    if (at.isEmpty()) {
        ADD_FAILURE() << bar->name() << " shows no such arrow";
        return false;
    }
    QTest::mouseClick(scroll, Qt::LeftButton, {}, at.center());
    drain();
    return true;
}

}  // namespace clerk_keys_detail

// Clicks the up (left) arrow of the scroll bar or spin button `bar` once, as the clerk steps it back.
inline bool clickUpArrow(Control* bar) {
    return clerk_keys_detail::clickArrow(bar, QStyle::SC_ScrollBarSubLine);
}
// Clicks the down (right) arrow of the scroll bar or spin button `bar` once, as the clerk steps it on.
inline bool clickDownArrow(Control* bar) {
    return clerk_keys_detail::clickArrow(bar, QStyle::SC_ScrollBarAddLine);
}

// Clicks the heading of page `page` (1-based) of the tab control `tab` with the mouse, as the clerk turns
// to that page. A heading the clerk cannot see (its page hidden, the control itself hidden) fails the test
// and is not clicked; false then.
inline bool clickTab(Tab* tab, int page) {
    auto* tabs = tab ? qobject_cast<QTabWidget*>(tab->widget()) : nullptr;
    if (!tabs) {
        ADD_FAILURE() << "no tab control to click";
        return false;
    }
    QTabBar* bar = tabs->tabBar();
    const int index = page - 1;
    if (index < 0 || index >= bar->count()) {
        ADD_FAILURE() << tab->name() << " has no page " << page;
        return false;
    }
    activateWindowOf(tabs);
    if (!bar->isVisible() || !bar->isTabVisible(index)) {
        ADD_FAILURE() << "the heading of page " << page << " of " << tab->name()
                      << " is hidden: the clerk cannot click it";
        return false;
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    drain();
    return true;
}

// Triggers the menu item `name` of `menu` through its action, as the frame's menu bar and toolbar do.
inline void triggerMenu(Menu& menu, const std::string& name) {
    MenuItem* item = menu.item(name);
    if (!item) {
        ADD_FAILURE() << "no menu item " << name;
        return;
    }
    item->action()->trigger();
    drain();
}

}  // namespace vt::test
