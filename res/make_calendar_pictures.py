#!/usr/bin/env python3
"""Draws the calendar notepad's pictures into res/: the XP-style button pieces (pics/xp), the default
caption skin (skin/captionbar.bmp) and the window icon (pic/key2.ico).

Run by hand after changing a picture; the files it writes are kept in the tree:
    python3 res/make_calendar_pictures.py
"""
import os

from make_pictures import HERE, Canvas, write_bmp, write_ico

def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


# Per state: border colour, top and bottom of the face gradient.
XP_STATES = {
    1: ((0, 60, 116), (255, 255, 255), (214, 208, 197)),    # flat
    2: ((230, 139, 44), (255, 255, 255), (236, 233, 216)),  # raised: orange rim under the pointer
    3: ((0, 60, 116), (209, 204, 193), (239, 236, 222)),    # pressed
    4: ((201, 199, 186), (245, 244, 234), (245, 244, 234)), # disabled
    5: ((49, 106, 197), (255, 255, 255), (214, 208, 197)),  # flat, default button
}


def xp_piece(state, piece):
    border, top, bottom = XP_STATES[state]
    width, height = (4 if piece != 2 else 8), 21

    def pixel(x, y):
        edge_y = y in (0, height - 1)
        edge_x = (piece == 1 and x == 0) or (piece == 3 and x == width - 1)
        if edge_x and edge_y:
            return (240, 240, 247)  # rounded corner
        if edge_x or edge_y:
            return border
        if state == 2 and y in (1, height - 2):
            return (248, 179, 48)
        return mix(top, bottom, y / (height - 1))
    return width, height, pixel


def caption_skin():
    """The default caption skin: active bar at 0..239, inactive at 240..479, then the close, restore,
    maximize and minimize images at 480, 530, 580, 630, 22 wide, their pressed images 400 further right."""
    width, height = 1052, 24
    kinds = {480: "close", 530: "restore", 580: "maximize", 630: "minimize"}

    def glyph(kind, x, y):
        if kind == "close":
            return abs(x - y) <= 0 or abs(x + y - 14) <= 0
        if kind == "minimize":
            return y in (11, 12) and 3 <= x <= 10
        if kind == "maximize":
            return (y in (2, 3) or y == 12 or x in (2, 12)) and 2 <= x <= 12 and 2 <= y <= 12
        if kind == "restore":
            front = (y in (5, 6) or y == 13 or x in (1, 9)) and 1 <= x <= 9 and 5 <= y <= 13
            back = (y in (1, 2) or x == 13 or (y == 9 and x >= 10)) and 5 <= x <= 13 and 1 <= y <= 9
            return front or back
        return False

    def pixel(x, y):
        if x < 480:
            active = x < 240
            top, bottom = ((0, 84, 227), (0, 58, 170)) if active else ((122, 150, 223), (157, 185, 235))
            return mix(top, bottom, y / (height - 1))
        base = x - 400 if x >= 880 else x
        pressed = x >= 880
        for start, kind in kinds.items():
            if start <= base < start + 22:
                bx, by = base - start, y - 1
                if by < 0 or by > 21:
                    return (0, 70, 200)
                face = (225, 60, 20) if kind == "close" else (40, 110, 240)
                if pressed:
                    face = mix(face, (0, 0, 0), 0.35)
                if bx in (0, 21) or by in (0, 21):
                    return (255, 255, 255)
                if 3 <= bx <= 18 and 3 <= by <= 18 and glyph(kind, bx - 4 + (1 if pressed else 0), by - 4 + (1 if pressed else 0)):
                    return (255, 255, 255)
                return face
        return (0, 70, 200)
    return width, height, pixel


def key_icon():
    c = Canvas(16)
    c.circle(5, 5, 4, 7, fill=7)
    c.circle(5, 5, 1, 0, fill=0)
    c.line(8, 8, 14, 14, 7, width=2)
    c.line(12, 14, 14, 12, 7)
    c.line(10, 12, 12, 10, 7)
    return c


def calendar_pictures():
    xp = os.path.join(HERE, "pics", "xp")
    os.makedirs(xp, exist_ok=True)
    for state in XP_STATES:
        for piece in (1, 2, 3):
            write_bmp(os.path.join(xp, "xp_button_%d_%d.bmp" % (state, piece)), *xp_piece(state, piece))
    skin = os.path.join(HERE, "skin")
    os.makedirs(skin, exist_ok=True)
    write_bmp(os.path.join(skin, "captionbar.bmp"), *caption_skin())
    pic = os.path.join(HERE, "pic")
    os.makedirs(pic, exist_ok=True)
    write_ico(os.path.join(pic, "key2.ico"), key_icon())


if __name__ == "__main__":
    calendar_pictures()
