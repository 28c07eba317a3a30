// u_tv: a tree view whose items are ticked through their state pictures: 1 an unticked box, 2 a ticked
// box, 3 and 4 a radio item not chosen and chosen; any other index has no selection state. A click on an
// item's state picture toggles it; a click elsewhere only moves the highlight. The ticks live only in the
// items: every query walks the tree.
#pragma once

#include <string>
#include <vector>

#include "window/window.h"

class u_tv : public vt::TreeView {
  public:
    // True while the pointer was last seen over an item's state picture.
    bool ib_stateclick = false;
    long il_handle = 0;

    u_tv();

    bool of_isselected(long al_handle) const;
    // Ticks (true) or unticks one item; 1 when its state changed. Choosing a radio item unchooses its
    // chosen siblings.
    int of_selectitem(long al_handle, bool ab_switch);
    // Unticks or ticks the children of `al_root` (0), or of every root item (1; 0 for an empty tree).
    int of_deselectall(long al_root);
    int of_deselectall();
    int of_selectall(long al_root);
    int of_selectall();
    // Appends the data values, handles or labels of the selected children of `al_root`, or of every root
    // item (then 1, or 0 for an empty tree).
    int of_getselecteditems(long al_root, std::vector<vt::Value>& aa_data);
    int of_getselecteditems(std::vector<vt::Value>& aa_data);
    int of_getselecteditems(long al_root, std::vector<long>& al_handles);
    int of_getselecteditems(std::vector<long>& al_handles);
    int of_getselecteditems(long al_root, std::vector<std::string>& as_strings);
    int of_getselecteditems(std::vector<std::string>& as_strings);

    // The pointer's hit test at a point of the control (layout units): sets ib_stateclick when the point
    // lies on an item.
    void hitTest(int xpos, int ypos);

  private:
    // Runs `visit` on each direct child of `root`; nothing for a handle below 1.
    template <class F>
    void eachChild(long root, F visit);
    // Runs the `al_root` form over every root item: 1, or 0 for an empty tree.
    template <class F>
    int eachRoot(F form);
    // Appends project(handle, item) for each selected child of `root`; 0.
    template <class T, class Project>
    int collect(long root, std::vector<T>& list, Project project);
    int state(long handle) const;
    void setState(long handle, int index);
};
