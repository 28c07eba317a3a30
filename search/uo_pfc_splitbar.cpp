/*
 * Lets the user drag a bar that shares space between two groups of controls. The constructor event
 * fixes orientation, thickness and parent, and of_register depends on that having run. During a
 * drag of_mousemove moves just the bar; of_lbuttonup then applies the whole distance to the
 * registered controls. Their geometry is held in float lists parallel to the control lists, and
 * ii_prevpositionx and ii_prevpositiony hold where the drag began, or unitialized when none is
 * running.
 */
#include "uo_pfc_splitbar.h"

#include <cmath>

#include "text/text.h"

namespace {

// Stored geometry is real; a move or resize takes it truncated toward zero.
int whole(float v) {
    // Cuts toward zero, so 119.7 becomes 119; the fraction stays in the stored float and is not
    // lost to later drags.
    return static_cast<int>(std::trunc(v));
}

}  // namespace

uo_pfc_splitbar::uo_pfc_splitbar() {
    setClassName("uo_pfc_splitbar");
    setGeometry({0, 0, 535, 20});
    setBackColor(8421504);
    bindEvent("mousemove", vt::EventId::MouseMove);
    bindEvent("lbuttonup", vt::EventId::LButtonUp);

    on("constructor", [this](vt::Args&) {
        ib_supported = of_issupported();
        bringToTop();
        setBackColor(il_barcolor);
        vt::Object* parent = parentObject();
        // At most one of the three parent references is set. pointerInParent needs one of them;
        // under another kind of parent it fails and dragging returns -1.
        if (auto* w = dynamic_cast<vt::Window*>(parent)) {
            iw_parent = w;
        } else if (auto* page = dynamic_cast<vt::TabPage*>(parent)) {
            itab_parent = page;
        } else if (auto* tab = dynamic_cast<vt::Tab*>(parent)) {
            itab_parent = tab;
        } else if (auto* uo = dynamic_cast<vt::UserObject*>(parent)) {
            iuo_parent = uo;
        }
        if (ib_supported) {
            // A square bar counts as vertical. The initial size of 535 by 20 makes a horizontal
            // bar with thickness 20.
            if (height() >= width()) {
                ii_style = vertical;
                setPointer(is_verticalpointer);
                ii_barwidth = width();
            } else {
                ii_style = horizontal;
                setPointer(is_horizontalpointer);
                ii_barwidth = height();
            }
        } else {
            setEnabled(false);
            setVisible(false);
            resize(0, 0);
        }
    });
    on("mousemove", [this](vt::Args& a) -> vt::Value {
        // Moves without the left button held are ignored, so passing over the bar does not start a
        // drag.
        if (leftButtonDown()) {
            of_mousemove(static_cast<unsigned long>(a.toLong(0)), static_cast<int>(a.toLong(1)),
                         static_cast<int>(a.toLong(2)));
        }
        return vt::Value(0);
    });
    on("lbuttonup", [this](vt::Args& a) -> vt::Value {
        of_lbuttonup(static_cast<unsigned long>(a.toLong(0)), static_cast<int>(a.toLong(1)),
                     static_cast<int>(a.toLong(2)));
        return vt::Value(0);
    });
}

bool uo_pfc_splitbar::of_issupported() const {
    return true;  // no Macintosh here
}

int uo_pfc_splitbar::of_setbarcolor(long al_color) {
    // Negative colors are refused with -1 and the old color stays.
    if (al_color < 0) return -1;
    il_barcolor = al_color;
    setBackColor(al_color);
    return 1;
}

int uo_pfc_splitbar::of_setbarmovecolor(long al_color) {
    if (al_color < 0) return -1;
    // Not shown at once: of_mousemove applies it at the next drag step.
    il_barmovecolor = al_color;
    return 1;
}

int uo_pfc_splitbar::of_setminobjectsize(int ai_minsize) {
    if (ai_minsize < 0) return -1;
    ii_minobjectsize = ai_minsize;
    return 1;
}

int uo_pfc_splitbar::of_sethorizontalpointer(const std::string& as_icon) {
    if (vt::Trim(as_icon).empty()) return -1;
    is_horizontalpointer = as_icon;
    // The name is stored for either orientation but shown just on a matching bar. Called before
    // the constructor event, while ii_style is still -1, it is stored and the event applies it.
    if (ii_style == horizontal) setPointer(as_icon);
    return 1;
}

int uo_pfc_splitbar::of_setverticalpointer(const std::string& as_icon) {
    if (vt::Trim(as_icon).empty()) return -1;
    is_verticalpointer = as_icon;
    if (ii_style == vertical) setPointer(as_icon);
    return 1;
}

// Forgets the registered controls on both sides. The control lists and the eight float lists are
// emptied together, because they are read with the same index. Orientation and thickness stay, so
// of_register can be called again straight away.
int uo_pfc_splitbar::of_reset() {
    ii_lefttopbound = 0;
    ii_rightbottombound = 0;
    for (auto* list : {&ir_lefttopx, &ir_lefttopy, &ir_lefttopwidth, &ir_lefttopheight, &ir_rightbottomx,
                       &ir_rightbottomy, &ir_rightbottomwidth, &ir_rightbottomheight}) {
        list->clear();
    }
    idrg_lefttop.clear();
    idrg_rightbottom.clear();
    return 1;
}

// Looks on both sides, since a control listed twice would be resized or moved twice by one drag.
// References whose control is gone yield null and do not match, as of_register has already refused
// a null object.
bool uo_pfc_splitbar::registered(const vt::Control* c) const {
    for (const auto* list : {&idrg_lefttop, &idrg_rightbottom}) {
        for (const vt::Ref<vt::Control>& r : *list) {
            if (r.get() == c) return true;
        }
    }
    return false;
}

int uo_pfc_splitbar::of_register(vt::Control* adrg_object, int ai_position) {
    // Both fields are -1 until the constructor event has run, so registering earlier is refused.
    if (ii_style < 0 || ii_barwidth < 0) return -1;
    if (!adrg_object) return -1;
    // The range test relies on the side constants running from left = 1 to below = 4.
    if (ai_position < left || ai_position > below) return -1;
    if (ii_style == horizontal && (ai_position == left || ai_position == right)) return -1;
    if (ii_style == vertical && (ai_position == above || ai_position == below)) return -1;
    if (registered(adrg_object)) return -1;
    const bool leftTop = ai_position == left || ai_position == above;
    auto& objects = leftTop ? idrg_lefttop : idrg_rightbottom;
    // The control and its four measures are appended together, so index i means the same control
    // in all five lists of that side.
    objects.emplace_back(adrg_object);
    (leftTop ? ir_lefttopx : ir_rightbottomx).push_back(static_cast<float>(adrg_object->x()));
    (leftTop ? ir_lefttopy : ir_rightbottomy).push_back(static_cast<float>(adrg_object->y()));
    (leftTop ? ir_lefttopwidth : ir_rightbottomwidth).push_back(static_cast<float>(adrg_object->width()));
    (leftTop ? ir_lefttopheight : ir_rightbottomheight).push_back(static_cast<float>(adrg_object->height()));
    (leftTop ? ii_lefttopbound : ii_rightbottombound) = static_cast<int>(objects.size());
    return 1;
}

// Gives the pointer in the parent's coordinates, the ones the bar's own x and y use, so the result
// can be put straight into setGeometry.
bool uo_pfc_splitbar::pointerInParent(int& x, int& y) const {
    if (vt::UserObject* uo = iuo_parent.get()) {
        x = uo->pointerX();
        y = uo->pointerY();
    } else if (vt::Control* tab = itab_parent.get()) {
        x = tab->pointerX();
        y = tab->pointerY();
    } else if (vt::Window* w = iw_parent.get()) {
        x = w->pointerX();
        y = w->pointerY();
    } else {
        return false;
    }
    return true;
}

// Returns the limit for the bar's left or top edge, or -1 when that side has no live control or
// the kind is unknown.
int uo_pfc_splitbar::of_getextremepoint(int ai_extremetype) {
    int point = 0;
    switch (ai_extremetype) {
        case leftmost:
        case topmost:
            point = -kFarthest;
            for (const vt::Ref<vt::Control>& r : idrg_lefttop) {
                if (vt::Control* c = r.get()) {
                    const int at = ai_extremetype == leftmost ? c->x() : c->y();
                    // The control that starts furthest along shrinks to the minimum first, so it
                    // decides: starts at 100 and 300 with a minimum of 20 give 320.
                    if (at > point) point = at;
                }
            }
            return point == -kFarthest ? -1 : point + ii_minobjectsize;
        case rightmost:
        case bottommost:
            point = kFarthest;
            for (const vt::Ref<vt::Control>& r : idrg_rightbottom) {
                if (vt::Control* c = r.get()) {
                    const int edge = ai_extremetype == rightmost ? c->x() + c->width() : c->y() + c->height();
                    if (edge < point) point = edge;
                }
            }
            // The bar's thickness comes off too, because the limit is for its near edge. Far edges
            // at 800 and 900, thickness 20 and minimum 20 give 800 - 20 - 20 = 760.
            return point == kFarthest ? -1 : point - ii_barwidth - ii_minobjectsize;
        default:
            return -1;
    }
}

int uo_pfc_splitbar::of_mousemove(unsigned long, int, int) {
    if (ii_style < 0) return -1;
    // Without controls on both sides there is nothing to share space between, so the bar stays
    // put.
    if (idrg_lefttop.empty() || idrg_rightbottom.empty()) return -1;
    bringToTop();
    // Recorded at the first step of a drag and left alone afterwards; the release needs the
    // distance from the start, not from the previous step.
    if (ii_prevpositionx == unitialized || ii_prevpositiony == unitialized) {
        ii_prevpositionx = x();
        ii_prevpositiony = y();
    }
    // Read before the bar moves, so of_redraw can repaint the controls the bar was covering.
    const vt::Rect before = geometry();
    int px = 0, py = 0;
    if (!pointerInParent(px, py)) return -1;
    if (ii_style == vertical) {
        px = clampToLimits(px, of_getextremepoint(leftmost), of_getextremepoint(rightmost));
    } else {
        py = clampToLimits(py, of_getextremepoint(topmost), of_getextremepoint(bottommost));
    }
    setBackColor(il_barmovecolor);
    if (ii_style == horizontal) {
        setGeometry({x(), py, width(), ii_barwidth});
        if (ib_performredraw && before.y != py) of_redraw(before.x, before.width, before.y, before.height);
    } else {
        setGeometry({px, y(), ii_barwidth, height()});
        if (ib_performredraw && before.x != px) of_redraw(before.x, before.width, before.y, before.height);
    }
    return 1;
}

int uo_pfc_splitbar::of_redraw(int ai_prevx, int ai_prevwidth, int ai_prevy, int ai_prevheight) {
    if (ii_style < 0 || ii_barwidth < 0) return -1;
    const bool across = ii_style == horizontal;
    const int from = across ? ai_prevy : ai_prevx;
    const int extent = across ? ai_prevheight : ai_prevwidth;
    for (const auto* list : {&idrg_lefttop, &idrg_rightbottom}) {
        for (const vt::Ref<vt::Control>& r : *list) {
            vt::Control* c = r.get();
            if (!c) continue;
            const int start = across ? c->y() : c->x();
            const int size = across ? c->height() : c->width();
            // Tests whether the bar's old span met the control along the drag axis. A bar from 100
            // to 120 meets a control from 110 to 160, since 120 >= 110 and 100 < 160.
            if ((from >= start || from + extent >= start) && from < start + size) c->setRedraw(true);
        }
    }
    return 1;
}

int uo_pfc_splitbar::of_updateobjectdata() {
    auto update = [this](const std::vector<vt::Ref<vt::Control>>& objects, std::vector<float>& xs,
                         std::vector<float>& ys, std::vector<float>& ws, std::vector<float>& hs) {
        for (size_t i = 0; i < objects.size(); ++i) {
            vt::Control* c = objects[i].get();
            if (!c) continue;
            const int now[] = {c->x(), c->y(), c->width(), c->height()};
            float* stored[] = {&xs[i], &ys[i], &ws[i], &hs[i]};
            for (int k = 0; k < 4; ++k) {
                // Stored figures are replaced only when they differ by more than ii_rounding. With
                // 5, a stored 200 stays for an actual 204 but becomes 206 for an actual 206. Small
                // differences from truncation are thus ignored, while a control resized elsewhere
                // is picked up.
                if (std::fabs(*stored[k] - static_cast<float>(now[k])) > static_cast<float>(ii_rounding)) {
                    *stored[k] = static_cast<float>(now[k]);
                }
            }
        }
    };
    update(idrg_lefttop, ir_lefttopx, ir_lefttopy, ir_lefttopwidth, ir_lefttopheight);
    update(idrg_rightbottom, ir_rightbottomx, ir_rightbottomy, ir_rightbottomwidth, ir_rightbottomheight);
    return 1;
}

int uo_pfc_splitbar::of_lbuttonup(unsigned long, int, int) {
    if (ii_style < 0 || ii_barwidth < 0) return -1;
    if (idrg_lefttop.empty() || idrg_rightbottom.empty()) return -1;
    bringToTop();
    setBackColor(il_barcolor);
    // A click without a move has no starting point; the bar color is back to normal and the
    // controls stay as they are.
    if (ii_prevpositionx == unitialized || ii_prevpositiony == unitialized) return 0;
    int px = 0, py = 0;
    if (!pointerInParent(px, py)) {
        // Ends the drag here as well, or the next one would be measured from this old start.
        ii_prevpositionx = unitialized;
        ii_prevpositiony = unitialized;
        return -1;
    }
    if (ii_style == vertical) {
        px = clampToLimits(px, of_getextremepoint(leftmost), of_getextremepoint(rightmost));
    } else {
        py = clampToLimits(py, of_getextremepoint(topmost), of_getextremepoint(bottommost));
    }
    const int deltax = px - ii_prevpositionx;
    const int deltay = py - ii_prevpositiony;
    // Must come before the distance is added, because the stored figures have to describe the
    // layout as it was before the release.
    of_updateobjectdata();
    const bool across = ii_style == horizontal;
    const float delta = static_cast<float>(across ? deltay : deltax);
    if (across) {
        setGeometry({x(), py, width(), ii_barwidth});
    } else {
        setGeometry({px, y(), ii_barwidth, height()});
    }
    // Left or top controls keep their origin and grow: a bar dragged from 300 to 340 turns a width
    // of 200 into 240.
    for (size_t i = 0; i < idrg_lefttop.size(); ++i) {
        vt::Control* c = idrg_lefttop[i].get();
        if (!c) continue;
        (across ? ir_lefttopheight : ir_lefttopwidth)[i] += delta;
        c->resize(whole(ir_lefttopwidth[i]), whole(ir_lefttopheight[i]));
    }
    // Right or bottom controls move and shrink by the same distance, so their far edge holds: x
    // 320 and width 400 become 360 and 360, still ending at 720.
    for (size_t i = 0; i < idrg_rightbottom.size(); ++i) {
        vt::Control* c = idrg_rightbottom[i].get();
        if (!c) continue;
        (across ? ir_rightbottomy : ir_rightbottomx)[i] += delta;
        (across ? ir_rightbottomheight : ir_rightbottomwidth)[i] -= delta;
        c->move(whole(ir_rightbottomx[i]), whole(ir_rightbottomy[i]));
        c->resize(whole(ir_rightbottomwidth[i]), whole(ir_rightbottomheight[i]));
    }
    // Marks the drag as finished, so the next first move records a new start.
    ii_prevpositionx = unitialized;
    ii_prevpositiony = unitialized;
    return 1;
}
