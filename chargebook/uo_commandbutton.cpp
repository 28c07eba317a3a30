/*
 * Draws a push button in three looks, 0 normal, 1 under the pointer and 2 pressed, with caption,
 * picture and tooltip. Events repaint through of_paint, which composes the face image and ends by
 * showing it. of_init prepares what painting relies on: the pictures, then the picture and caption
 * areas, then the tooltip. It needs usrrect from readClientRect, so a resize runs of_destroy,
 * readClientRect and of_init in that order. Colours are read at each painting, while changed
 * picture names or alignment take effect when of_init runs again, as in of_refresh.
 */
#include "uo_commandbutton.h"

#include <QIcon>
#include <QPainter>

#include "text/text.h"

namespace {

QRect qrect(const vt::PixelRect& r) {
    // The right and bottom of a PixelRect lie just outside it, while a QRect built from two points
    // includes both: {0, 0, 100, 30} becomes pixels 0 to 99 by 0 to 29.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

vt::PixelRect pixelRect(int l, int t, int r, int b) {
    return vt::PixelRect{l, t, r, b};
}

int floorHalf(int n) {
    return n >= 0 ? n / 2 : -((-n + 1) / 2);
}

bool names(const std::string& file, const char* extension) {
    // Only the file name is lowered, so the extension must be passed in lower case; it is found
    // anywhere in the name, not just at its end.
    return vt::Lower(file).find(extension) != std::string::npos;
}

}  // namespace

uo_commandbutton::uo_commandbutton()
    : OwnerDrawnButton({.paint = "ue_paint",
                        .mouseDown = "ue_mousedown",
                        .mouseUp = "uo_mouseup",
                        .mouseDoubleClick = "ue_mousedown",
                        .mouseMove = "ue_mousemove",
                        .keyDown = "ue_keydown",
                        .keyUp = "ue_keyup",
                        .resize = "ue_resize",
                        .enable = "ue_enable"},
                       {vt::KeyEnter, vt::KeySpaceBar}, Capture::Platform),
      tooltip(vt::Create<n_tooltip>()) {
    setClassName("uo_commandbutton");
    resize(306, 100);
    setFont("Arial", -9, 400);
    setText("none");

    on("constructor", [this](vt::Args&) {
        // The client size must be known first: of_init scales the background bitmap and lays out
        // both areas from it.
        readClientRect();
        of_init();
        setRedraw(true);
    });
    on("destructor", [this](vt::Args&) { of_destroy(); });
    on("getfocus", [this](vt::Args&) {
        focus = true;
        of_paint(0);
    });
    on("losefocus", [this](vt::Args&) {
        focus = false;
        of_paint(0);
    });
    on("ue_enable", [this](vt::Args&) { of_paint(0); });
    on("ue_paint", [this](vt::Args&) -> vt::Value {
        of_paint(0);
        return 1;
    });
    on("ue_resize", [this](vt::Args&) {
        of_destroy();
        readClientRect();
        of_init();
    });
    // The pointer is outside at x = width or y = height.
    on("ue_mousemove", [this](vt::Args& a) {
        const long long x = a.toLong(1), y = a.toLong(2);
        // The first move inside takes the capture and paints the over look once; while captured,
        // moves outside still arrive here, which is how leaving is noticed. With a width of 100, x
        // = 99 is inside and x = 100 releases.
        if (x < 0 || y < 0 || x >= width() || y >= height()) {
            releaseCapture();
            of_paint(0);
        } else if (vt::Control::capture() != this) {
            setCapture();
            of_paint(1);
        }
    });
    on("ue_mousedown", [this](vt::Args&) -> vt::Value {
        // Gaining the focus paints look 0 through getfocus, so the pressed look has to be painted
        // after it.
        setFocus();
        of_paint(2);
        return 1;
    });
    on("uo_mouseup", [this](vt::Args&) {
        postClicked();
        // With the capture released, the next move inside counts as a new entry and brings back
        // the over look.
        releaseCapture();
        of_paint(0);
    });
    on("ue_keydown", [this](vt::Args& a) {
        const long long key = a.toLong(0);
        // The keyboard shows the over look, not the pressed one, while the key is down; the click
        // follows on release.
        if ((key == vt::KeyEnter || key == vt::KeySpaceBar) && enabled()) of_paint(1);
    });
    on("ue_keyup", [this](vt::Args& a) {
        const long long key = a.toLong(0);
        if ((key == vt::KeyEnter || key == vt::KeySpaceBar) && enabled()) {
            of_paint(0);
            postClicked();
        }
    });
}

uo_commandbutton::~uo_commandbutton() = default;

void uo_commandbutton::readClientRect() {
    usrrect = pixelRect(0, 0, widget()->width(), widget()->height());
}

void uo_commandbutton::of_refresh() {
    // of_getpichandle leaves a picture alone when its name is empty, so without of_destroy a
    // picture whose name was cleared would stay.
    of_destroy();
    of_init();
    of_paint(0);
}

std::pair<std::string, int> uo_commandbutton::tooltipTitle(std::optional<int> code) {
    // The pair is the heading and the icon number for of_settiptitle. Code 3 gives "警告" with 3; no
    // code, or one outside 0 to 4, gives an empty heading with 0.
    if (!code) return {"", 0};
    switch (*code) {
        case 0:
            return {"信息", 1};
        case 1:
            return {"错误", 2};
        case 2:
            return {"提示", 1};
        case 3:
            return {"警告", 3};
        case 4:
            return {"提示", 0};
        default:
            return {"", 0};
    }
}

void uo_commandbutton::of_init() {
    of_getpichandle();
    of_setrect();
    // Type 0 or an unset type means no tooltip. Type 2 becomes tip style 0, the balloon; other
    // values become 1, the plain window. The tip text is the control's tag.
    if (tooltiptype && *tooltiptype != 0) {
        const int li_stype = *tooltiptype == 2 ? 0 : 1;
        auto [ls_titlename, li_title] = tooltipTitle(title);
        if (!tooltiptitle) ls_titlename.clear();
        tooltip->of_controlregister(this, li_stype, tag(), li_title, ls_titlename, tooltipmaxwidth,
                                    tooltipbkcolor, tooltiptextcolor);
    }
}

void uo_commandbutton::of_destroy() {
    // Handles and pictures are cleared together, because painting tests the handle and then uses
    // the picture.
    h_normalpic = 0;
    h_movepic = 0;
    normalPic_ = QPixmap();
    movePic_ = QPixmap();
    if (h_bkpic != 0) {
        bkBrush_ = QBrush();
        h_bkpic = 0;
    }
}

// Icons are loaded at iconsizewidth x iconsizeheight whatever the file holds; the background bitmap is
// stretched to the client area. A name without the right extension gives no picture; an empty name
// leaves the picture as it is.
void uo_commandbutton::of_getpichandle() {
    const auto loadIcon = [this](const std::string& file, long& handle, QPixmap& pixmap) {
        if (file.empty()) return;
        pixmap = QPixmap();
        if (names(file, ".ico")) {
            const QIcon icon(vt::picturePath(file));
            if (!icon.isNull()) pixmap = icon.pixmap(iconsizewidth, iconsizeheight);
        }
        handle = pixmap.isNull() ? 0 : nextHandle_++;
    };
    if (iconok) {
        loadIcon(normalpicname, h_normalpic, normalPic_);
        loadIcon(movepicname, h_movepic, movePic_);
    }
    if (!bkpicname.empty()) {
        bkBrush_ = QBrush();
        if (names(bkpicname, ".bmp")) {
            const QPixmap bitmap(vt::picturePath(bkpicname));
            if (!bitmap.isNull()) {
                bkBrush_ = QBrush(bitmap.scaled(std::max(usrrect.right, 1), std::max(usrrect.bottom, 1),
                                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            }
        }
        // A default QBrush has the style NoBrush, so a wrong extension or a failed load ends with
        // handle 0, and of_paint fills with colours instead.
        h_bkpic = bkBrush_.style() == Qt::NoBrush ? 0 : nextHandle_++;
    }
}

// The picture area and the caption area. A side picture is a square as wide as the button is high; a
// picture above or below takes half the height.
void uo_commandbutton::of_setrect() {
    if (!iconok) {
        textrect = usrrect;
        return;
    }
    const int L = usrrect.left, T = usrrect.top, R = usrrect.right, B = usrrect.bottom;
    // usrrect starts at 0, so B is the height. For 100 by 30 pixels M is 15: pic_left gives
    // picture {1, 1, 30, 29} and caption {30, 1, 99, 29}, pic_top gives {1, 1, 99, 15} and {1, 15,
    // 99, 29}.
    const int M = floorHalf(B);
    switch (pic_align) {
        case pic_left:
            picrect = pixelRect(L + 1, T + 1, B, B - 1);
            textrect = pixelRect(B, T + 1, R - 1, B - 1);
            break;
        case pic_top:
            picrect = pixelRect(L + 1, T + 1, R - 1, M);
            textrect = pixelRect(L + 1, M, R - 1, B - 1);
            break;
        case pic_right:
            picrect = pixelRect(R - 1 - B, T + 1, R - 1, B - 1);
            textrect = pixelRect(L + 1, T + 1, R - 1 - B, B - 1);
            break;
        case pic_bottom:
            picrect = pixelRect(L + 1, M, R - 1, B - 1);
            textrect = pixelRect(L + 1, T + 1, R - 1, M);
            break;
        case pic_under_caption:
            picrect = usrrect;
            textrect = usrrect;
            break;
        default:
            break;
    }
}

long uo_commandbutton::of_gettextpro() {
    const long ll_align = captionalign == align_center  ? dt_center
                          : captionalign == align_right ? dt_right
                                                        : dt_left;
    if (!multiline) return dt_singleline + ll_align + dt_vcenter;
    const std::string typed = text();
    std::string caption;
    caption.reserve(typed.size());
    for (size_t at = 0; at < typed.size(); ++at) {
        // The two characters ~n become one line break, so the second is skipped; a ~ at the very
        // end has no partner and is kept.
        if (typed.compare(at, 2, "~n") == 0) {
            caption += '\n';
            ++at;
        } else {
            caption += typed[at];
        }
    }
    // The converted caption is stored back, so later paintings find nothing to convert and do not
    // set the text again.
    if (caption != typed) setText(caption);
    return ll_align + dt_vcenter;
}

// The caption over what of_paint filled: shadow copies first (each shifted by its step and one pixel
// smaller on every side), then the caption in the look's colour, or grey when disabled. The caption is
// clipped to its area and never wraps; "&" marks an access key.
void uo_commandbutton::of_drawtext(QPainter& hd, int buttontype) {
    const std::string caption = text();
    if (caption.empty()) return;
    const long ll_fontcolor = buttontype == 1 ? fontcolorover : buttontype == 2 ? fontcolordown : fontcolor;
    const long flags = of_gettextpro();
    int qtFlags = Qt::TextShowMnemonic;
    qtFlags |= (flags & dt_center) ? Qt::AlignHCenter : (flags & dt_right) ? Qt::AlignRight : Qt::AlignLeft;
    // dt_vcenter is not consulted: a caption without dt_singleline is placed at the top.
    qtFlags |= (flags & dt_singleline) ? (Qt::AlignVCenter | Qt::TextSingleLine) : Qt::AlignTop;
    // Read again, since of_gettextpro may just have replaced the caption.
    const QString shown = QString::fromStdString(text());
    const auto draw = [&](const rect& r, long color) {
        const QRect area = qrect(r);
        hd.save();
        hd.setClipRect(area);
        hd.setPen(vt::colorFromLong(color));
        hd.drawText(area, qtFlags, shown);
        hd.restore();
    };
    hd.setFont(widget()->font());
    if (fontshadow && enabled() && shadowsize > 0) {
        for (int li_xx = 1; li_xx <= shadowsize; ++li_xx) {
            // With textrect {30, 1, 99, 29}, step 1 draws in {32, 3, 99, 29} and step 2 in {33, 4,
            // 100, 30}.
            draw(pixelRect(textrect.left + li_xx + 1, textrect.top + li_xx + 1, textrect.right + li_xx - 1,
                           textrect.bottom + li_xx - 1),
                 shadowcolor);
        }
    }
    draw(textrect, enabled() ? ll_fontcolor : kDisabledText);
}

// The whole face in one look. A disabled button always shows the normal look with a greyed picture and no
// focus rectangle. Without a background bitmap the caption and picture areas are filled in the look's
// colours and framed; with one the bitmap covers the face and there is no frame. The picture is centred
// in its area; in the over look without an over picture it is lifted one pixel up and left over a grey
// copy (drawn plain when a background bitmap would hide the copy).
void uo_commandbutton::of_paint(int buttontype) {
    if (!enabled()) buttontype = 0;
    QImage& face = faceImage();
    QPainter hdc(&face);
    const bool known = buttontype >= 0 && buttontype <= 2;
    // The look indexes the colour arrays below, so any other number skips the face and draws only
    // the caption and focus rectangle over what is there.
    if (known) {
        if (h_bkpic != 0) {
            hdc.fillRect(qrect(usrrect), bkBrush_);
        } else {
            const long back[] = {backcolor, backcolorover, backcolordown};
            const long icon[] = {backcoloricon, backcoloriconover, backcoloricondown};
            const long border[] = {bordercolor, bordercolorover, bordercolordown};
            hdc.fillRect(qrect(textrect), vt::colorFromLong(back[buttontype]));
            if (iconok) hdc.fillRect(qrect(picrect), vt::colorFromLong(icon[buttontype]));
            const bool frameIt = borderok || buttontype == 0;
            if (frameIt) {
                hdc.setPen(vt::colorFromLong(borderok ? border[buttontype] : backcolor));
                hdc.setBrush(Qt::NoBrush);
                // A one pixel pen draws an outline one pixel wider and higher than its rectangle,
                // so shrinking by one keeps the right and bottom edges on the face.
                hdc.drawRect(qrect(usrrect).adjusted(0, 0, -1, -1));
            }
        }
        const QPoint at = centredOrigin(qrect(picrect), QSize(iconsizewidth, iconsizeheight));
        const QSize size(iconsizewidth, iconsizeheight);
        if (h_normalpic != 0 || (buttontype == 1 && h_movepic != 0)) {
            if (buttontype == 0 && !enabled()) {
                const QPixmap grey = greyed(normalPic_);
                hdc.drawPixmap(at, grey);
            } else if (buttontype == 1 && h_movepic != 0) {
                hdc.drawPixmap(QRect(at, size), movePic_);
            } else if (buttontype == 1 && h_bkpic == 0) {
                hdc.drawPixmap(at + QPoint(1, 1), greyed(normalPic_));
                hdc.drawPixmap(QRect(at - QPoint(1, 1), size), normalPic_);
            } else {
                hdc.drawPixmap(QRect(at, size), normalPic_);
            }
        }
        // The bevel is light at the top and left for the over look and reversed when pressed, so
        // the face seems to rise or sink.
        if (chimb && buttontype != 0) {
            const QColor light = vt::colorFromLong(vt::RGB(255, 255, 255));
            const QColor shadow = vt::colorFromLong(vt::RGB(160, 160, 160));
            const QRect r = qrect(usrrect);
            const bool raised = buttontype == 1;
            hdc.setPen(raised ? light : shadow);
            hdc.drawLine(r.topLeft(), r.topRight());
            hdc.drawLine(r.topLeft(), r.bottomLeft());
            hdc.setPen(raised ? shadow : light);
            hdc.drawLine(r.bottomLeft(), r.bottomRight());
            hdc.drawLine(r.topRight(), r.bottomRight());
        }
    }
    of_drawtext(hdc, buttontype);
    if (focus && showfocus && enabled()) {
        drawFocusRect(hdc, qrect(pixelRect(2, 2, usrrect.right - 2, usrrect.bottom - 2)));
    }
    // The painter must finish on the image before it is shown.
    hdc.end();
    showFrame();
}
