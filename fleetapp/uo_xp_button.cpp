/*
 * Builds a push button from three picture pieces and a text label. The two end pieces only paint,
 * while the middle one also receives the pointer events and turns them into raised, pressed and
 * flat looks and the ue_clicked event. A look is a set of three pictures, which of_showpic loads
 * into the pieces, and each piece repaints itself when its picture changes. The constructor event
 * must run after the pieces exist, since it lays them out from their actual widths.
 */
#include "uo_xp_button.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "window/graphics.h"
#include "window/keyboard.h"

// Static, so all buttons share it: true from the move that takes the capture until a press or a
// move off the middle.
bool uo_xp_button::ib_captured = false;

namespace {

vt::OwnerDrawnButton::EventNames pieceEvents(bool tracking) {
    vt::OwnerDrawnButton::EventNames names;
    names.paint = "ue_paint";
    names.enable = "ue_enable";
    // Without these names a piece raises no mouse events, which keeps the end pieces passive.
    if (tracking) {
        names.mouseDown = "ue_lbuttondown";
        names.mouseUp = "ue_lbuttonup";
        names.mouseMove = "ue_mousemove";
    }
    return names;
}

}  // namespace

xp_button_piece::xp_button_piece(bool tracking)
    : OwnerDrawnButton(pieceEvents(tracking), {vt::KeyEnter, vt::KeySpaceBar}) {
    setClassName("picture");
    widget()->setFocusPolicy(Qt::NoFocus);
    on("ue_paint", [this](vt::Args&) -> vt::Value {
        paintFace();
        return 1;
    });
    // The grey look is drawn into the face, so a change of the enabled state needs a repaint.
    on("ue_enable", [this](vt::Args&) { paintFace(); });
}

bool xp_button_piece::setPictureName(std::string name) {
    name_ = std::move(name);
    picture_ = vt::pixmapFromName(name_);
    // A picture that fails to load leaves the old size, and the face then shows only the
    // background.
    if (original_ && !picture_.isNull())
        resize(vt::pixelsToUnitsX(picture_.width()), vt::pixelsToUnitsY(picture_.height()));
    paintFace();
    return !picture_.isNull();
}

void xp_button_piece::setOriginalSize(bool original) {
    original_ = original;
    if (original && !picture_.isNull())
        resize(vt::pixelsToUnitsX(picture_.width()), vt::pixelsToUnitsY(picture_.height()));
    paintFace();
}

void xp_button_piece::paintFace() {
    QImage& face = faceImage();
    const auto* owner = dynamic_cast<const vt::Control*>(parentObject());
    // A negative colour, or a parent that is no control, falls back to the standard button face.
    const long back = owner && owner->backColor() >= 0 ? owner->backColor() : vt::kButtonFace;
    face.fill(vt::colorFromLong(back));
    if (!picture_.isNull()) {
        QPixmap shown = original_
                            ? picture_
                            : picture_.scaled(face.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!widget()->isEnabled()) {
            // Greyed against the button's own background, as a disabled picture control shows it.
            QStyleOption option;
            option.initFrom(widget());
            shown = widget()->style()->generatedIconPixmap(QIcon::Disabled, shown, &option);
        }
        QPainter p(&face);
        p.drawPixmap(0, 0, shown);
    }
    showFrame();
}

uo_xp_button::uo_xp_button() {
    setClassName("uo_xp_button");
    resize(311, 96);
    setBackColor(vt::kButtonFace);
    p_bkd = add<xp_button_piece>("p_bkd", {18, 0, 265, 84}, true);
    p_right = add<xp_button_piece>("p_right", {279, 0, 18, 84}, false);
    p_left = add<xp_button_piece>("p_left", {0, 0, 18, 84}, false);
    st_1 = add<vt::StaticText>("st_1", {27, 16, 229, 56});
    p_bkd->setPictureName("pics\\xp\\xp_button_1_2.bmp");
    // Set before the picture is named, so that loading it gives the piece the picture's own size,
    // which the layout below relies on.
    p_right->setOriginalSize(true);
    p_right->setPictureName("pics\\xp\\xp_button_1_3.bmp");
    p_left->setOriginalSize(true);
    p_left->setPictureName("pics\\xp\\xp_button_1_1.bmp");
    st_1->setFont("宋体", -9, 400);
    st_1->setTextColor(vt::kWindowText);
    st_1->setBackColor(vt::RGB(248, 244, 240));
    st_1->setAlignment(vt::StaticText::Align::Center);
    st_1->setText("OK");
    // The label lies over the middle piece; without this it would take the moves and clicks meant
    // for that piece.
    st_1->widget()->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The ends keep their widths and the middle fills the gap. With a button 311 wide and ends of
    // 18, the right end goes to 293 and the middle gets 293 - 18 = 275.
    on("constructor", [this](vt::Args&) {
        p_left->move(0, 0);
        p_bkd->move(p_left->x() + p_left->width(), 0);
        p_right->move(width() - p_right->width(), 0);
        p_bkd->resize(p_right->x() - p_bkd->x(), p_bkd->height());
        st_1->setGeometry({p_bkd->x(), st_1->y(), p_bkd->width(), st_1->height()});
        st_1->bringToTop();
    });

    // Pointer tracking: the first move over the middle takes the capture and raises the button; a move
    // that leaves it releases the capture and flattens the button.
    p_bkd->on("ue_mousemove", [this](vt::Args& a) -> vt::Value {
        if (!ib_captured) {
            p_bkd->setCapture();
            ib_captured = true;
            of_btnup();
        } else {
            const long x = a.toLong(1), y = a.toLong(2);
            // The capture keeps moves coming from outside the piece, which is how leaving is
            // noticed: at width 275, x = 274 is inside, -1 and 275 are outside.
            if (x < 0 || y < 0 || x >= p_bkd->width() || y > p_bkd->height()) {
                ib_captured = false;
                p_bkd->releaseCapture();
                of_btnflat();
            }
        }
        return 1;
    });
    p_bkd->on("ue_lbuttondown", [this](vt::Args&) {
        of_btndown();
        // The next move after a press therefore takes the capture afresh and raises the button.
        ib_captured = false;
    });
    p_bkd->on("ue_lbuttonup", [this](vt::Args&) {
        // Raised first, so the ue_clicked handler runs with the button no longer pressed.
        of_btnup();
        triggerEvent("ue_clicked");
    });
}

void uo_xp_button::of_showpic(char ch_state) {
    state_ = ch_state;
    // State '4' gives "pics\xp\xp_button_4_1.bmp" for the left end, _2 for the middle and _3 for
    // the right. The pieces are not moved here, so the end pictures of every state need the same
    // width.
    const std::string stem = std::string("pics\\xp\\xp_button_") + ch_state;
    p_left->setPictureName(stem + "_1.bmp");
    p_right->setPictureName(stem + "_3.bmp");
    p_bkd->setPictureName(stem + "_2.bmp");
}

// Enabling always returns to the flat look, whatever state was shown before; disabling shows
// picture set '4' with grey text.
void uo_xp_button::of_setenabled(bool bl_enabled) {
    setEnabled(bl_enabled);
    if (bl_enabled) {
        st_1->setTextColor(vt::RGB(0, 0, 0));
        of_btnflat();
    } else {
        st_1->setTextColor(vt::RGB(161, 161, 146));
        of_showpic('4');
    }
}
