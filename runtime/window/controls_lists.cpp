// Drop-down list boxes, list boxes, list views and tree views.
#include "window/controls.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTreeWidget>

#include <algorithm>

#include "window/controls_internal.h"
#include "window/entry_click.h"
#include "window/graphics.h"
#include "window/keyboard.h"
#include "window/window_object.h"

namespace vt {

using namespace controls_detail;

// ---------------------------------------------------------------------------------------------------------

DropDownListBox::DropDownListBox() : ListControl("dropdownlistbox", ControlKind::DropDownListBox) {
    combo_ = new QComboBox;
    // Text typed into an editable box and confirmed with Enter is not added to the list.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    setWidget(combo_);
    // activated follows the user's choice and not setCurrentIndex, so the selectItem methods raise
    // no event and no scripting_ guard is needed here. Qt also sends it when the user picks the
    // entry already shown.
    QObject::connect(combo_, &QComboBox::activated, combo_,
                     [this](int index) { triggerEvent("selectionchanged", {index + 1}); });
}

std::string DropDownListBox::text() const {
    return combo_->currentText().toStdString();
}

void DropDownListBox::setText(std::string_view t) {
    if (combo_->isEditable()) {
        combo_->setEditText(q(t));
    } else {
        // A text that is not in the list gives -1 from findText, which leaves the box without a
        // selection.
        combo_->setCurrentIndex(combo_->findText(q(t)));
    }
    dirty_ = false;
}

void DropDownListBox::setAllowEdit(bool e) {
    // The text is typed into a field's line, which a click enters as Tab does.
    if (e && !combo_->lineEdit()) {
        // Put in before setEditable, which would otherwise create a plain QLineEdit of its own.
        combo_->setLineEdit(newFieldLine());
        keepEntrySelectionOnClick(combo_->lineEdit());
    }
    combo_->setEditable(e);
    if (e && combo_->lineEdit()) {
        // Keys and focus of an editable box arrive at its line edit, a separate widget, so that
        // needs a bridge too. textEdited leaves out texts set by scripts, so dirty_ stands for
        // typing alone.
        combo_->lineEdit()->installEventFilter(newControlBridge(this));
        QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited, combo_, [this] { dirty_ = true; });
    }
}

void DropDownListBox::setLimit(int characters) {
    // The limit belongs to the line edit, so it takes hold only once setAllowEdit(true) has made
    // one; on a plain box the call does nothing.
    if (combo_->lineEdit()) combo_->lineEdit()->setMaxLength(characters > 0 ? characters : 32767);
}

void DropDownListBox::setSorted(bool s) {
    sorted_ = s;
    // Sorts what is already there; addItem looks for the right place for each later item.
    if (s) combo_->model()->sort(0);
}

int DropDownListBox::addItem(std::string_view item) {
    if (sorted_) {
        // The new item goes after those that compare equal without regard to case. Adding "banana"
        // to apple, Banana, cherry passes the first two, inserts at 2 and returns position 3.
        int i = 0;
        while (i < combo_->count() && combo_->itemText(i).compare(q(item), Qt::CaseInsensitive) <= 0) ++i;
        combo_->insertItem(i, q(item));
        return i + 1;
    }
    combo_->addItem(q(item));
    return combo_->count();
}

int DropDownListBox::insertItem(std::string_view item, int index) {
    if (index < 1) return -1;
    // A position beyond the end appends: with 3 items, index 10 becomes min(9, 3) = 3 and the
    // result is 4.
    const int i = std::min(index - 1, combo_->count());
    combo_->insertItem(i, q(item));
    return i + 1;
}

int DropDownListBox::deleteItem(int index) {
    if (index < 1 || index > combo_->count()) return -1;
    combo_->removeItem(index - 1);
    // The result is the number of items left, so 0 means that the last one was deleted and only -1
    // is a failure.
    return combo_->count();
}

int DropDownListBox::selectItem(int index) {
    // Index 0 is a valid request that clears the selection; it is not treated as out of range.
    if (index == 0) {
        combo_->setCurrentIndex(-1);
        return 0;
    }
    if (index < 0 || index > combo_->count()) return -1;
    combo_->setCurrentIndex(index - 1);
    return index;
}

int DropDownListBox::selectItem(std::string_view item, int startAfter) {
    // startAfter is the 1-based position of the last item to skip, which is also the 0-based index
    // of the next one: 2 starts at the third item. The search matches prefixes, ignores case and
    // does not wrap round; 0 means not found.
    for (int i = std::max(startAfter, 0); i < combo_->count(); ++i) {
        if (combo_->itemText(i).startsWith(q(item), Qt::CaseInsensitive)) {
            combo_->setCurrentIndex(i);
            return i + 1;
        }
    }
    return 0;
}

int DropDownListBox::totalItems() const {
    return combo_->count();
}

std::string DropDownListBox::itemText(int index) const {
    if (index < 1 || index > combo_->count()) return {};
    return combo_->itemText(index - 1).toStdString();
}

int DropDownListBox::selectedIndex() const {
    return combo_->currentIndex() + 1;
}

void DropDownListBox::reset() {
    combo_->clear();
}

// The height in layout units covers the dropped-down list; the closed box is one line high.
int DropDownListBox::pixelHeight(int units) const {
    return std::min(unitsToPixelsY(units), combo_->sizeHint().height());
}

void DropDownListBox::focusLost() {
    confirmChange();
}

void DropDownListBox::confirmChange() {
    if (!dirty_) return;
    // Cleared before the event, so that a script which takes the focus away does not confirm the
    // same typing again.
    dirty_ = false;
    triggerEvent("modified");
}

// ---------------------------------------------------------------------------------------------------------

ListBox::ListBox() : ListControl("listbox", ControlKind::ListBox) {
    list_ = new QListWidget;
    setWidget(list_);
    QObject::connect(list_, &QListWidget::currentRowChanged, list_, [this](int row) {
        // Qt also signals row changes made by code, so the methods that alter the list raise
        // scripting_ around their work. Row -1, no current row, is not reported.
        if (!scripting_ && row >= 0) triggerEvent("selectionchanged", {row + 1});
    });
}

std::string ListBox::text() const {
    return list_->currentItem() ? list_->currentItem()->text().toStdString() : "";
}

void ListBox::setMultiSelect(bool m) {
    list_->setSelectionMode(m ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

void ListBox::setSorted(bool s) {
    sorted_ = s;
    list_->setSortingEnabled(s);
}

int ListBox::addItem(std::string_view item) {
    ++scripting_;
    list_->addItem(q(item));
    --scripting_;
    if (sorted_) {
        // A sorted list places the item itself, so its position has to be looked up afterwards.
        // Among items with the same text the last one is reported.
        auto found = list_->findItems(q(item), Qt::MatchExactly);
        return found.isEmpty() ? list_->count() : list_->row(found.back()) + 1;
    }
    return list_->count();
}

int ListBox::insertItem(std::string_view item, int index) {
    if (index < 1) return -1;
    ++scripting_;
    const int i = std::min(index - 1, list_->count());
    list_->insertItem(i, q(item));
    --scripting_;
    return i + 1;
}

int ListBox::deleteItem(int index) {
    if (index < 1 || index > list_->count()) return -1;
    ++scripting_;
    // takeItem hands the item over to the caller, so it must be deleted here. Taking the current
    // row makes Qt move to a neighbour, which the counter keeps from scripts.
    delete list_->takeItem(index - 1);
    --scripting_;
    return list_->count();
}

int ListBox::selectItem(int index) {
    if (index < 0 || index > list_->count()) return -1;
    ++scripting_;
    if (index == 0) {
        // Selection and current row are separate states in Qt, above all with multiple selection,
        // so both are cleared.
        list_->clearSelection();
        list_->setCurrentRow(-1);
    } else {
        list_->setCurrentRow(index - 1);
    }
    --scripting_;
    return index;
}

int ListBox::selectItem(std::string_view item, int startAfter) {
    for (int i = std::max(startAfter, 0); i < list_->count(); ++i) {
        // Goes through the index overload, which mutes the event while the row changes.
        if (list_->item(i)->text().startsWith(q(item), Qt::CaseInsensitive)) return selectItem(i + 1);
    }
    return 0;
}

int ListBox::totalItems() const {
    return list_->count();
}

std::string ListBox::itemText(int index) const {
    if (index < 1 || index > list_->count()) return {};
    return list_->item(index - 1)->text().toStdString();
}

int ListBox::selectedIndex() const {
    // Looks for the first selected row and not the current one, since a row can be current without
    // being selected. With several selected, the topmost counts.
    for (int i = 0; i < list_->count(); ++i) {
        if (list_->item(i)->isSelected()) return i + 1;
    }
    return 0;
}

bool ListBox::isSelected(int index) const {
    return index >= 1 && index <= list_->count() && list_->item(index - 1)->isSelected();
}

void ListBox::setState(int index, bool selected) {
    // An index out of range is ignored without notice, as there is no result to tell the caller.
    if (index < 1 || index > list_->count()) return;
    ++scripting_;
    list_->item(index - 1)->setSelected(selected);
    --scripting_;
}

void ListBox::reset() {
    ++scripting_;
    list_->clear();
    --scripting_;
}

// ---------------------------------------------------------------------------------------------------------

ListView::ListView() : Control("listview", ControlKind::ListView) {
    list_ = new QListWidget;
    setWidget(list_);
}

int ListView::addItem(std::string_view label, int pictureIndex) {
    // Constructing the item with the list as its parent appends it and makes the list its owner.
    auto* item = new QListWidgetItem(q(label), list_);
    // The picture number travels with the item as data, from where itemPictureIndex reads it back.
    item->setData(Qt::UserRole, pictureIndex);
    return list_->count();
}

int ListView::totalItems() const {
    return list_->count();
}

std::string ListView::itemLabel(int index) const {
    if (index < 1 || index > list_->count()) return {};
    return list_->item(index - 1)->text().toStdString();
}

int ListView::itemPictureIndex(int index) const {
    if (index < 1 || index > list_->count()) return 0;
    return list_->item(index - 1)->data(Qt::UserRole).toInt();
}

void ListView::deleteItems() {
    list_->clear();
}

// ---------------------------------------------------------------------------------------------------------

TreeView::TreeView() : Control("treeview", ControlKind::TreeView) {
    tree_ = new QTreeWidget;
    tree_->setHeaderHidden(true);
    setWidget(tree_);
    QObject::connect(tree_, &QTreeWidget::currentItemChanged, tree_,
                     [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                         if (scripting_) return;
                         // Handles are taken before any script runs and serve both events; 0
                         // stands for no item.
                         const long n = handleOf(now), o = handleOf(before);
                         // A script that returns 1 from selectionchanging refuses the move. The
                         // old item is made current again with scripting_ raised, or going back
                         // would raise the same two events once more.
                         if (triggerEvent("selectionchanging", {o, n}).toInt64() == 1) {
                             ++scripting_;
                             tree_->setCurrentItem(before);
                             --scripting_;
                             return;
                         }
                         triggerEvent("selectionchanged", {o, n});
                     });
    QObject::connect(tree_, &QTreeWidget::itemClicked, tree_,
                     [this](QTreeWidgetItem* item) { triggerEvent("clicked", {handleOf(item)}); });
}

int TreeView::addPicture(std::string_view name) {
    // The number returned is the 1-based picture index that an item refers to; the first picture
    // added is 1.
    pictures_.emplace_back(name);
    return static_cast<int>(pictures_.size());
}

int TreeView::addStatePicture(std::string_view name) {
    statePictures_.emplace_back(name);
    return static_cast<int>(statePictures_.size());
}

QTreeWidgetItem* TreeView::itemOf(long handle) const {
    // A handle is its place in items_ plus one, so handle 3 is items_[2]. Deleted items keep their
    // slot with a null pointer, so an old handle gives nullptr here just like one out of range.
    if (handle < 1 || handle > static_cast<long>(items_.size())) return nullptr;
    return items_[handle - 1].first;
}

long TreeView::handleOf(const QTreeWidgetItem* item) const {
    if (!item) return 0;
    return item->data(0, Qt::UserRole).toLongLong();
}

void TreeView::show(QTreeWidgetItem* w, const Item& item) {
    w->setText(0, q(item.label));
    QIcon icon;
    // Index 0 or one beyond the pictures added leaves the icon empty, which also removes one shown
    // before.
    if (item.pictureIndex >= 1 && item.pictureIndex <= static_cast<int>(pictures_.size())) {
        icon = iconFromName(pictures_[item.pictureIndex - 1]);
    }
    if (item.statePictureIndex >= 1 && item.statePictureIndex <= static_cast<int>(statePictures_.size())) {
        // The state picture goes before the item's picture; a two-picture icon is beyond a tree cell, so
        // the state picture is shown and the item picture is kept for when the state is cleared.
        icon = iconFromName(statePictures_[item.statePictureIndex - 1]);
    }
    w->setIcon(0, icon);
    // With the children flag set, the expander shows even while the node has no child yet.
    w->setChildIndicatorPolicy(item.children ? QTreeWidgetItem::ShowIndicator
                                             : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

long TreeView::insertItemLast(long parent, const Item& item) {
    QTreeWidgetItem* p = nullptr;
    // Parent 0 means the top level; another handle must belong to a living item, or nothing is
    // inserted and -1 is returned.
    if (parent != 0) {
        p = itemOf(parent);
        if (!p) return -1;
    }
    auto* w = new QTreeWidgetItem;
    // The handle comes from the size before the new entry is pushed: with 4 entries it is 5,
    // stored at items_[4]. It is written into the tree item as well, which is how handleOf finds
    // the way back from Qt's signals.
    const long handle = static_cast<long>(items_.size()) + 1;
    w->setData(0, Qt::UserRole, static_cast<qlonglong>(handle));
    items_.emplace_back(w, item);
    ++scripting_;
    if (p) {
        p->addChild(w);
    } else {
        tree_->addTopLevelItem(w);
    }
    --scripting_;
    show(w, item);
    return handle;
}

int TreeView::getItem(long handle, Item& item) const {
    if (!itemOf(handle)) return -1;
    // The answer comes from the stored copy and not from the tree widget, so it has all fields,
    // also those not on display. For an unknown handle the caller's item is left untouched.
    item = items_[handle - 1].second;
    return 1;
}

int TreeView::setItem(long handle, const Item& item) {
    QTreeWidgetItem* w = itemOf(handle);
    if (!w) return -1;
    items_[handle - 1].second = item;
    show(w, item);
    return 1;
}

int TreeView::deleteItem(long handle) {
    QTreeWidgetItem* w = itemOf(handle);
    if (!w) return -1;
    // Forget the handles of the item and everything below it.
    std::vector<QTreeWidgetItem*> stack{w};
    while (!stack.empty()) {
        QTreeWidgetItem* i = stack.back();
        stack.pop_back();
        // The slot is emptied, not erased, since erasing would shift all later handles. Deleting
        // handle 2 with a child 5 empties items_[1] and items_[4], and handle 6 still finds
        // items_[5].
        items_[handleOf(i) - 1].first = nullptr;
        for (int c = 0; c < i->childCount(); ++c) stack.push_back(i->child(c));
    }
    ++scripting_;
    // Deleting a tree item removes it from the tree and deletes its children with it, so the walk
    // above has to come first. If the current item goes, Qt chooses another, which scripting_
    // keeps from the scripts.
    delete w;
    --scripting_;
    return 1;
}

long TreeView::findItem(Navigation nav, long handle) const {
    // Root and CurrentTreeItem do not use the handle, so an unknown one is refused only in the
    // cases that start from it.
    QTreeWidgetItem* w = itemOf(handle);
    QTreeWidgetItem* r = nullptr;
    switch (nav) {
        case Navigation::Root:
            r = tree_->topLevelItem(0);
            break;
        case Navigation::CurrentTreeItem:
            r = tree_->currentItem();
            break;
        case Navigation::Child:
            if (!w) return -1;
            r = w->childCount() ? w->child(0) : nullptr;
            break;
        case Navigation::Parent:
            if (!w) return -1;
            r = w->parent();
            break;
        case Navigation::Next:
        case Navigation::Previous: {
            if (!w) return -1;
            const int step = nav == Navigation::Next ? 1 : -1;
            if (QTreeWidgetItem* p = w->parent()) {
                // Qt returns null for a child index out of range, so stepping back from the first
                // sibling (index -1) or on from the last ends in -1. Items at the top level have
                // no parent and are stepped through the tree itself.
                r = p->child(p->indexOfChild(w) + step);
            } else {
                r = tree_->topLevelItem(tree_->indexOfTopLevelItem(w) + step);
            }
            break;
        }
    }
    return r ? handleOf(r) : -1;
}

int TreeView::selectItem(long handle) {
    QTreeWidgetItem* w = itemOf(handle);
    if (!w) return -1;
    // scripting_ is not raised, so a selection by a script goes through selectionchanging and can
    // be refused too. The result is 1 even then.
    tree_->setCurrentItem(w);
    return 1;
}

int TreeView::expandItem(long handle) {
    QTreeWidgetItem* w = itemOf(handle);
    if (!w) return -1;
    w->setExpanded(true);
    return 1;
}

long TreeView::itemAt(int x, int y, bool* onStatePicture) const {
    const QPoint p(unitsToPixelsX(x), unitsToPixelsY(y));
    // itemAt and visualItemRect work in the coordinates of the viewport, which may be offset from
    // the tree widget by its frame.
    const QPoint inView = tree_->viewport()->mapFrom(tree_, p);
    QTreeWidgetItem* w = tree_->itemAt(inView);
    if (onStatePicture) {
        *onStatePicture = false;
        if (w) {
            // The item's rectangle begins after the indentation, so its left edge is where the
            // icon is drawn. With the edge at 40 and the fallback width of 16, x from 40 to 59
            // counts as on the picture, including the 4 pixels of margin.
            const QRect r = tree_->visualItemRect(w);
            const int iconWidth = tree_->iconSize().isValid() ? tree_->iconSize().width() : 16;
            *onStatePicture = inView.x() >= r.left() && inView.x() < r.left() + iconWidth + 4;
        }
    }
    // A point over no item gives handle 0, not -1.
    return handleOf(w);
}

}  // namespace vt
