// Mouse and keys of the data-window control: clicks, drags of grid headings, the pointer, the wheel,
// Tab and the other keys of the control, and the focus entering or leaving it.
#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

#include "dwcontrol/control_internal.h"
#include "text/text.h"
#include "window/graphics.h"
#include "window/keyboard.h"
#include "window/window_object.h"

namespace vt {

using namespace control_detail;

// ---------------------------------------------------------------------------------------------------------
// Mouse and keys

Args DataWindow::mouseArgs(QPoint pos, long row, const std::string& object) {
    return Args{pixelsToUnitsX(pos.x()), pixelsToUnitsY(pos.y()), row, dwObject(object)};
}

void DataWindow::mousePress(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    if (previewing()) return;  // a preview shows pages; nothing in it is edited
    syncRows();
    pointer_ = pos;
    const Args bound{keyFlags(mods), pixelsToUnitsX(pos.x()), pixelsToUnitsY(pos.y())};
    dw::BandInstance band;
    QPoint local;
    const bool inBand = hitBand(pos, band, local);
    const dw::RenderObject* o = inBand ? renderer_.objectAt(band, local) : nullptr;
    const bool headerOrFooter =
        inBand && (band.kind == dw::BandKind::Header || band.kind == dw::BandKind::Footer);
    const long row = inBand && !headerOrFooter ? band.row : 0;
    const std::string name = o ? o->name : std::string();
    Ref<DataWindow> alive(this);

    if (button == Qt::RightButton) {
        if (raiseBound(EventId::RButtonDown, bound) || !alive) return;
        triggerEvent("rbuttondown", mouseArgs(pos, row, name));
        return;
    }
    if (button != Qt::LeftButton) return;
    if (raiseBound(EventId::LButtonDown, bound) || !alive) return;

    // A grid's heading edge starts a column resize.
    if (renderer_.processing() == 1 && inBand && band.kind == dw::BandKind::Header) {
        for (const dw::RenderObject& h : renderer_.objects()) {
            if (h.band != dw::BandKind::Header || h.name.empty()) continue;
            if (std::abs(local.x() - (h.rect.right() + 1)) <= 3) {
                resizing_ = h.name;
                resizeStartX_ = pos.x();
                resizeOrigRight_ = h.rect.right() + 1;
                resizeSnapshot_.clear();
                for (const dw::Clause* c : model_->definition().objects()) {
                    const std::string n(c->objectName());
                    if (n.empty() || equalsNoCase(c->kind, "line")) continue;
                    resizeSnapshot_.push_back({n, std::atoi(std::string(c->get("x", "0")).c_str()),
                                               std::atoi(std::string(c->get("width", "0")).c_str())});
                }
                return;
            }
        }
    }

    clickedRow_ = row;
    const Value r = triggerEvent("clicked", mouseArgs(pos, row, name));
    if (!alive) return;
    if (resultOf(r) == 1) return;  // the script keeps the row and column
    if (!letGoOfRefused(band.kind == dw::BandKind::Detail ? row : 0, o) || !alive) return;
    if (row > 0 && band.kind == dw::BandKind::Detail && row != getRow()) {
        if (changeRow(row, true) != 1 || !alive) return;
    }
    if (o && o->kind == "column" && o->column > 0 && band.kind == dw::BandKind::Detail &&
        o->tabSequence > 0) {
        if (changeColumn(o->column) != 1 || !alive) return;
        if (editor_->active() && editor_->row() == row && editor_->column() == o->column) {
            if (o->editStyle == "checkbox") {
                const std::string now = editor_->text();
                editor_->showText(now == o->checkOn ? o->checkOff : o->checkOn);
                editor_->setEdited(true);
                acceptText();
            } else if (o->editStyle == "radiobuttons") {
                const auto entries = dw::codeTableEntries(o->codeTable);
                const int cellW = std::max(1, o->rect.width() / o->radioColumns);
                const int cellH = QFontMetrics(renderer_.font(*o, row)).height() + 2;
                const int index = ((local.y() - o->rect.top()) / cellH) * o->radioColumns +
                                  (local.x() - o->rect.left()) / cellW;
                if (index >= 0 && index < int(entries.size())) {
                    editor_->showText(std::string(entries[size_t(index)].data));
                    editor_->setEdited(true);
                    acceptText();
                }
            }
        }
    }
    if (!alive) return;
    if (o && o->kind == "button") {
        const QWidget* focused = QApplication::focusWidget();
        triggerEvent("buttonclicked", {row, 0, dwObject(name)});
        if (!alive) return;
        // The button's script gave the keyboard elsewhere (a pick list it opened): the click leaves it there.
        if (QApplication::focusWidget() != focused) return;
    }
    // A click whose handling hid the list it landed on (a pick list closed on the pick) leaves the keyboard
    // where the hiding sent it: a hidden control would take what the clerk types next.
    if (!visible()) return;
    if (QWidget* w = editor_->widget()) {
        w->setFocus(Qt::MouseFocusReason);
    } else {
        canvas()->setFocus(Qt::MouseFocusReason);
    }
}

void DataWindow::mouseRelease(QPoint pos, Qt::MouseButton button) {
    pointer_ = pos;
    const Args bound{0, pixelsToUnitsX(pos.x()), pixelsToUnitsY(pos.y())};
    if (button == Qt::LeftButton) {
        resizing_.clear();
        raiseBound(EventId::LButtonUp, bound);
    } else if (button == Qt::RightButton) {
        raiseBound(EventId::RButtonUp, bound);
    }
}

// Moves the pointer; while a grid heading is dragged, resizes its column: the heading and every object
// that starts where it starts take the new width, objects right of it move by the same amount.
void DataWindow::mouseMove(QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    pointer_ = pos;
    if (!resizing_.empty() && (buttons & Qt::LeftButton)) {
        for (const Snapshot& s : resizeSnapshot_) {
            if (s.name == resizing_) {
                const int deltaPx = pos.x() - resizeStartX_;
                const int widthPx = std::max(4, renderer_.toPixelsX(s.width) + deltaPx);
                const int delta = renderer_.toUnitsX(widthPx) - s.width;
                std::string cmd;
                for (const Snapshot& t : resizeSnapshot_) {
                    if (std::abs(t.x - s.x) <= 2) {
                        cmd += t.name + ".width=" + std::to_string(std::max(1, t.width + delta)) + " ";
                    } else if (renderer_.toPixelsX(t.x) >= resizeOrigRight_ - 2) {
                        cmd += t.name + ".x=" + std::to_string(t.x + delta) + " ";
                    }
                }
                modify(cmd);
                break;
            }
        }
        return;
    }
    if (raiseBound(EventId::MouseMove, {keyFlags(mods), pixelsToUnitsX(pos.x()), pixelsToUnitsY(pos.y())}))
        return;
    // The resize cursor over a grid heading's edge.
    bool edge = false;
    if (renderer_.processing() == 1 && pos.y() < headerHeight()) {
        for (const dw::RenderObject& h : renderer_.objects()) {
            if (h.band == dw::BandKind::Header && std::abs(pos.x() + scrollX_ - (h.rect.right() + 1)) <= 3)
                edge = true;
        }
    }
    canvas()->setCursor(edge ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void DataWindow::mouseDoubleClick(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    pointer_ = pos;
    if (button != Qt::LeftButton) return;
    if (raiseBound(EventId::LButtonDblClk,
                   {keyFlags(mods), pixelsToUnitsX(pos.x()), pixelsToUnitsY(pos.y())}))
        return;
    long row = 0;
    std::string object = objectAt(pos, &row);
    const size_t tab = object.find('\t');
    if (tab != std::string::npos) object.resize(tab);
    if (object.empty()) bandAt(pos, &row);
    triggerEvent("doubleclicked", mouseArgs(pos, row, object));
}

// The wheel turns the rows by one a notch; over a preview it scrolls the page (Shift turns it across).
void DataWindow::wheel(QPoint angleDelta, Qt::KeyboardModifiers mods) {
    if (previewing()) {
        QPoint d = angleDelta;
        if ((mods & Qt::ShiftModifier) && d.x() == 0) d = QPoint(d.y(), 0);
        const int lines = std::max(1, QApplication::wheelScrollLines());
        stepPreview(-d.x() * lines / 120, -d.y() * lines / 120);
        return;
    }
    if (angleDelta.y() < 0) scrollNextRow();
    if (angleDelta.y() > 0) scrollPriorRow();
}

// A key on the canvas or the editor: the bound key-down events first, then the control's own keys (Tab,
// arrows, pages, space on a check box), then the window's part (default and cancel buttons). Answers
// whether the key was used.
bool DataWindow::keyPress(int key, Qt::KeyboardModifiers mods, int qtKey, bool repeat) {
    Ref<DataWindow> alive(this);
    if (key == KeyEnter && !repeat) enterPressedHere_ = true;
    const int flags = keyFlags(mods);
    if (raiseBound(EventId::KeyDown, {key, flags})) return true;
    if (!alive) return true;
    if (key == KeyEnter && (raiseBound(EventId::ProcessEnter) || !alive)) return true;
    const bool list = editor_->active() && (editor_->style() == "ddlb" || editor_->style() == "dddw");
    // Over a preview the arrows scroll the page in view.
    if (previewing()) {
        const int dx = key == KeyLeftArrow ? -1 : key == KeyRightArrow ? 1 : 0;
        const int dy = key == KeyUpArrow ? -1 : key == KeyDownArrow ? 1 : 0;
        if (dx || dy) {
            stepPreview(dx, dy);
            return true;
        }
    }
    switch (key) {
        case KeyTab:
            // A data window with no field to type into is only looked at: Tab goes on to the window's
            // next control, where the clerk types next, rather than staying put for ever.
            if (tabOrder().empty()) {
                if (Window* w = window()) w->focusNext(flags & 1, this);
                return true;
            }
            // Past its last field (before its first, backwards) Tab goes on to the window's next
            // control: every field of the window is reached by Tab. A field that refuses its entry keeps
            // the keyboard.
            if (sendTab(flags & 1) == 0 && alive) {
                if (Window* w = window()) w->focusNext(flags & 1, this);
            }
            return true;
        case KeyUpArrow:
            if (list) return false;
            if (getRow() > 1 && changeRow(getRow() - 1, true) == 1) scrollColumnIntoView();
            return true;
        case KeyDownArrow:
            if (list) return false;
            if (getRow() < model_->heldRowCount() && changeRow(getRow() + 1, true) == 1)
                scrollColumnIntoView();
            return true;
        case KeyPageDown:
            scrollNextPage();
            return true;
        case KeyPageUp:
            scrollPriorPage();
            return true;
        case KeySpaceBar:
            if (editor_->active() && editor_->style() == "checkbox") {
                const dw::RenderObject* o = columnObject(column_);
                editor_->showText(editor_->text() == o->checkOn ? o->checkOff : o->checkOn);
                editor_->setEdited(true);
                acceptText();
                return true;
            }
            break;
        default:
            break;
    }
    Window* w = window();
    if (!w) return false;
    // While the insertion point is in no edit field (a preview, a list without an editable column, a
    // closed drop-down list), the key reaches the window's key event as well.
    if (!editor_->active() || !editor_->typing()) {
        Ref<Window> open(w);
        w->triggerEvent("key", {key, flags});
        if (!alive || !open || !open->isOpen()) return true;
    }
    if (w->routeKey(this, key, flags)) return true;
    // The repeats of an Enter held since it was pressed elsewhere (the plate box whose lookup sent the
    // keyboard here) do not act in the cells: the clerk pressed nothing here.
    if (key == KeyEnter && repeat && !enterPressedHere_) return true;
    return key == KeyEnter && alive && enterOnLine();
}

// A data window whose rows stand as lines under the header's headings: a grid, or a tabular one (its detail
// band holds fields and no text of their own).
bool DataWindow::rowsAsLines() const {
    if (renderer_.processing() == 1) return true;
    if (renderer_.processing() != 0) return false;
    bool headings = false;
    for (const dw::RenderObject& o : renderer_.objects()) {
        if (o.kind != "text") continue;
        if (o.band == dw::BandKind::Detail) return false;
        headings = headings || o.band == dw::BandKind::Header;
    }
    return headings;
}

// Enter that no script of the control or its window took, in a cell of a grid or a tabular data window:
// the entry is taken, and the keyboard goes on to the same column of the next row, its text selected so
// that what is typed next replaces it; on the last row it stays in the cell, its text selected. A refused
// entry keeps the keyboard where it is, as its refusal says. In a free-form data window, on no cell or in
// a multi-line column, Enter is left to the window.
bool DataWindow::enterOnLine() {
    if (!rowsAsLines() || !editor_->active() || previewing()) return false;
    // A multi-line column keeps Enter for its own lines.
    const std::string column = getColumnName();
    for (const char* multi : {".edit.autovscroll", ".edit.vscrollbar"})
        if (equalsNoCase(model_->describe(column + multi), "yes")) return false;
    Ref<DataWindow> alive(this);
    const long row = getRow();
    if (row < model_->heldRowCount()) {
        if (changeRow(row + 1, true) != 1 || !alive) return true;
        scrollColumnIntoView();
    } else if (acceptText() != 1 || !alive) {
        return true;
    }
    editor_->selectIfFocused();
    return true;
}

// The clerk clicking elsewhere than on the item whose entry was refused, a field that takes no input or
// the space between the fields among them, means to leave it: the entry is tried again, so the refusal is
// told again rather than the click doing nothing while the keyboard stays in the refused item.
bool DataWindow::letGoOfRefused(long row, const dw::RenderObject* at) {
    if (!editor_->holdsRefused()) return true;
    if (at && at->kind == "column" && at->column == editor_->column() && row == editor_->row()) return true;
    return leaveItem();
}

// A form (free-form or tabular) entered by Tab from the stop before it starts at the first field of its
// tab order that takes input on the current row, by Shift+Tab from the stop after it at the last: going
// round the window's Tab chain the clerk meets every field again, wherever the keyboard last left the
// form. A grid keeps its current cell.
void DataWindow::enterByTab(bool backwards) {
    if (renderer_.processing() != 0 || previewing()) return;
    const long row = getRow();
    if (row < 1) return;
    std::vector<const dw::RenderObject*> order = tabOrder();
    if (backwards) std::reverse(order.begin(), order.end());
    for (const dw::RenderObject* o : order) {
        if (!editable(*o, row)) continue;
        if (o->column != column_) changeColumn(o->column);
        return;
    }
}

void DataWindow::editorTextEdited() {
    editor_->setEdited(true);
    triggerEvent("editchanged", {editor_->row(), dwObject(getColumnName()), editor_->text()});
}

// The keyboard arriving on a current item that takes no input on its row (protected, display only) goes
// on to the first item of the tab order that does, where the clerk's typing can land; a control none of
// whose items takes input keeps its current column.
void DataWindow::focusChanged(bool in) {
    if (in == hasFocus_) return;
    hasFocus_ = in;
    enterPressedHere_ = false;
    const long row = getRow();
    const dw::RenderObject* current = columnObject(column_);
    if (in && row > 0 && !previewing() && !(current && editable(*current, row))) {
        for (const dw::RenderObject* o : tabOrder()) {
            if (!editable(*o, row)) continue;
            Ref<DataWindow> alive(this);
            changeColumn(o->column);
            if (!alive) return;
            break;
        }
    }
    triggerEvent(in ? "getfocus" : "losefocus");
}

}  // namespace vt
