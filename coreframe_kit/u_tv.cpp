/*
 * Stores ticks in the state picture index of the tree's items and turns clicks on those pictures
 * into toggles. An event filter reports each move and press over the viewport as a mousemove
 * event, hitTest records in ib_stateclick whether a state picture was hit, and the clicked and
 * selectionchanging handlers decide by that flag. The forms without a root run the al_root form on
 * each root item, so they act on the children of the roots, not on the roots themselves or on
 * deeper levels.
 */
#include "u_tv.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTreeWidget>

namespace {

using Nav = vt::TreeView::Navigation;

// Passes the mouse movements over the tree's viewport to the control's hit test, in layout units of the
// control.
class PointerWatch : public QObject {
  public:
    // The tree becomes the filter's QObject parent and deletes it; both stored pointers are merely
    // borrowed.
    PointerWatch(u_tv* tv, QTreeWidget* tree) : QObject(tree), tv_(tv), tree_(tree) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Presses count too, so that ib_stateclick is fresh for a click that no mouse move came
        // before.
        if (e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonPress) {
            // Mouse positions are relative to the viewport, which lies inside the tree widget;
            // mapTo adds its offset.
            const QPoint p =
                tree_->viewport()->mapTo(tree_, static_cast<QMouseEvent*>(e)->position().toPoint());
            // The leading 0 fills argument 0; the handler reads x and y from arguments 1 and 2.
            tv_->triggerEvent("mousemove", {0, vt::pixelsToUnitsX(p.x()), vt::pixelsToUnitsY(p.y())});
        }
        // The base class answers false, so the tree still receives the event.
        return QObject::eventFilter(watched, e);
    }

  private:
    u_tv* tv_;
    QTreeWidget* tree_;
};

}  // namespace

u_tv::u_tv() {
    setClassName("u_tv");
    addStatePicture("pic\\yes.bmp");
    addStatePicture("pic\\no.bmp");
    addPicture("Menu5!");
    setFont("Tahoma", -10);
    setTextColor(vt::kWindowText);
    setTabOrder(10);
    if (auto* tree = qobject_cast<QTreeWidget*>(widget())) {
        // Without tracking, Qt reports moves only while a button is held, and the flag would go
        // stale between clicks.
        tree->viewport()->setMouseTracking(true);
        tree->viewport()->installEventFilter(new PointerWatch(this, tree));
    }

    on("mousemove", [this](vt::Args& a) { hitTest(int(a.toLong(1)), int(a.toLong(2))); });
    on("constructor", [this](vt::Args&) { il_handle = long(reinterpret_cast<intptr_t>(widget())); });
    // A chosen radio item (4) that is clicked again asks for unticking, which of_selectitem
    // refuses for anything but state 2, so it stays chosen.
    on("clicked", [this](vt::Args& a) -> vt::Value {
        if (!ib_stateclick) return 0;
        const long handle = long(a.toLong(0));
        return of_selectitem(handle, !of_isselected(handle));
    });
    // Answers 1 when the change comes from a click on a state picture, so that ticking is kept
    // apart from moving the highlight.
    on("selectionchanging", [this](vt::Args& a) -> vt::Value {
        if (a.toLong(1) > 0 && ib_stateclick) return 1;
        return vt::Value();
    });
}

void u_tv::hitTest(int xpos, int ypos) {
    bool onState = false;
    // Over empty space the flag keeps its last value.
    if (itemAt(xpos, ypos, &onState) != 0) ib_stateclick = onState;
}

int u_tv::state(long handle) const {
    Item item;
    // An item that cannot be read counts as state 0, which no caller treats as ticked or tickable.
    if (getItem(handle, item) != 1) return 0;
    return item.statePictureIndex;
}

void u_tv::setState(long handle, int index) {
    // Reads the whole item first and writes it back with only the index changed, so label and data
    // survive.
    Item item;
    if (getItem(handle, item) != 1) return;
    item.statePictureIndex = index;
    setItem(handle, item);
}

bool u_tv::of_isselected(long al_handle) const {
    const int s = state(al_handle);
    return s == 2 || s == 4;
}

// Allowed transitions are 1 to 2, 2 to 1 and 3 to 4; every other request changes nothing and gives
// 0.
int u_tv::of_selectitem(long al_handle, bool ab_switch) {
    if (al_handle < 1) return 0;
    const int s = state(al_handle);
    if (!ab_switch) {
        if (s != 2) return 0;
        setState(al_handle, 1);
        return 1;
    }
    if (s == 1) {
        setState(al_handle, 2);
        return 1;
    }
    if (s != 3) return 0;
    setState(al_handle, 4);
    // The item may stand anywhere among its siblings, so the walk goes both ways from it. It is
    // never visited itself and keeps its new state 4.
    for (Nav way : {Nav::Previous, Nav::Next}) {
        for (long h = findItem(way, al_handle); h > 0; h = findItem(way, h))
            if (state(h) == 4) setState(h, 3);
    }
    return 1;
}

template <class F>
void u_tv::eachChild(long root, F visit) {
    if (root < 1) return;
    // The next sibling is looked up after `visit` returns, so `visit` must not remove the item.
    for (long h = findItem(Nav::Child, root); h > 0; h = findItem(Nav::Next, h)) visit(h);
}

template <class F>
int u_tv::eachRoot(F form) {
    long h = findItem(Nav::Root, 0);
    if (h < 1) return 0;
    for (; h > 0; h = findItem(Nav::Next, h)) form(h);
    return 1;
}

int u_tv::of_deselectall(long al_root) {
    eachChild(al_root, [this](long h) {
        // Only ticked boxes are cleared; a chosen radio item stays chosen.
        if (state(h) == 2) setState(h, 1);
    });
    return 0;
}

int u_tv::of_deselectall() {
    return eachRoot([this](long h) { of_deselectall(h); });
}

int u_tv::of_selectall(long al_root) {
    // In a radio group each item in turn unchooses the one before, so 3, 3, 3 ends as 3, 3, 4.
    eachChild(al_root, [this](long h) { of_selectitem(h, true); });
    return 0;
}

int u_tv::of_selectall() {
    return eachRoot([this](long h) { of_selectall(h); });
}

template <class T, class Project>
int u_tv::collect(long root, std::vector<T>& list, Project project) {
    eachChild(root, [&](long h) {
        Item item;
        if (getItem(h, item) == 1 && (item.statePictureIndex == 2 || item.statePictureIndex == 4))
            list.push_back(project(h, item));
    });
    return 0;
}

int u_tv::of_getselecteditems(long al_root, std::vector<vt::Value>& aa_data) {
    return collect(al_root, aa_data, [](long, const Item& i) { return i.data; });
}

int u_tv::of_getselecteditems(std::vector<vt::Value>& aa_data) {
    return eachRoot([&](long h) { of_getselecteditems(h, aa_data); });
}

int u_tv::of_getselecteditems(long al_root, std::vector<long>& al_handles) {
    return collect(al_root, al_handles, [](long h, const Item&) { return h; });
}

int u_tv::of_getselecteditems(std::vector<long>& al_handles) {
    return eachRoot([&](long h) { of_getselecteditems(h, al_handles); });
}

int u_tv::of_getselecteditems(long al_root, std::vector<std::string>& as_strings) {
    return collect(al_root, as_strings, [](long, const Item& i) { return i.label; });
}

int u_tv::of_getselecteditems(std::vector<std::string>& as_strings) {
    return eachRoot([&](long h) { of_getselecteditems(h, as_strings); });
}
