#!/usr/bin/env python3
"""Draws the program's stock pictures (toolbar and window icons, the bill bar's pictures) into res/.

Run by hand after changing a picture; the files it writes are kept in the tree:
    python3 res/make_pictures.py
Only the standard library: GIF (LZW with a fixed code width), ICO (32-bit DIB) and PNG (zlib) are written
directly.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# Palette index 0 is the transparent background.
PALETTE = [
    (255, 0, 255),    # 0 transparent
    (0, 0, 0),        # 1 black
    (255, 255, 255),  # 2 white
    (40, 90, 190),    # 3 blue
    (200, 40, 40),    # 4 red
    (30, 150, 60),    # 5 green
    (128, 128, 128),  # 6 grey
    (220, 180, 60),   # 7 gold
]


class Canvas:
    def __init__(self, size):
        self.size = size
        self.px = [[0] * size for _ in range(size)]

    def dot(self, x, y, c):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c, fill=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge:
                    self.dot(x, y, c)
                elif fill is not None:
                    self.dot(x, y, fill)

    def line(self, x0, y0, x1, y1, c, width=1):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            x = round(x0 + (x1 - x0) * i / n)
            y = round(y0 + (y1 - y0) * i / n)
            for d in range(width):
                self.dot(x + d, y, c)

    def circle(self, cx, cy, r, c, fill=None):
        for y in range(self.size):
            for x in range(self.size):
                d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if abs(d - r) < 0.6:
                    self.dot(x, y, c)
                elif fill is not None and d < r:
                    self.dot(x, y, fill)


def write_gif(path, canvas):
    n = canvas.size
    pixels = [v for row in canvas.px for v in row]
    min_code = 3  # 8 colours
    clear, end = 1 << min_code, (1 << min_code) + 1
    width = min_code + 1
    # A clear code before every few pixels keeps the table small, so every code has the same width.
    codes = []
    for i, p in enumerate(pixels):
        if i % 4 == 0:
            codes.append(clear)
        codes.append(p)
    codes.append(end)
    data, acc, bits = bytearray(), 0, 0
    for code in codes:
        acc |= code << bits
        bits += width
        while bits >= 8:
            data.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        data.append(acc & 0xFF)
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", n, n, 0xF2, 0, 0)  # global table of 8 colours
    for r, g, b in PALETTE:
        out += bytes((r, g, b))
    out += b"\x21\xF9\x04\x01\x00\x00\x00\x00"  # graphic control: colour 0 transparent
    out += b"\x2C" + struct.pack("<HHHHB", 0, 0, n, n, 0)
    out.append(min_code)
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out += b"\x00\x3B"
    with open(path, "wb") as f:
        f.write(out)


def write_ico(path, canvas):
    n = canvas.size
    xor = bytearray()
    for row in reversed(canvas.px):  # bottom-up
        for v in row:
            r, g, b = PALETTE[v]
            xor += bytes((b, g, r, 0 if v == 0 else 255))
    stride = ((n + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(canvas.px):
        bits = bytearray(stride)
        for x, v in enumerate(row):
            if v == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    dib = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0) + xor + mask
    header = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", n, n, 0, 0, 1, 32, len(dib), 22)
    with open(path, "wb") as f:
        f.write(header + dib)


def write_png(path, canvas):
    """An RGBA PNG of a canvas, the transparent colour fully transparent."""
    n = canvas.size
    raw = bytearray()
    for row in canvas.px:
        raw.append(0)  # no filter
        for v in row:
            r, g, b = PALETTE[v]
            raw += bytes((r, g, b, 0 if v == 0 else 255))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def write_bmp(path, width, height, pixel):
    """A 24-bit bottom-up BMP; pixel(x, y) gives (r, g, b) with y = 0 at the top."""
    stride = (width * 3 + 3) & ~3
    rows = bytearray()
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        rows += row + bytes(stride - len(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + rows)


def report_banner(x, y):
    """The report dialogs' banner: grey on the left (it meets the grey band) fading to a pale blue, with a
    road and its lane marks along the bottom."""
    t = x / 299.0
    r, g, b = (round(192 + (214 - 192) * t), round(192 + (226 - 192) * t), round(192 + (240 - 192) * t))
    if 38 <= y <= 46:
        r, g, b = (96, 104, 116)
        if y in (41, 42) and (x // 12) % 2 == 0:
            r, g, b = (236, 236, 236)
    elif y == 37:
        r, g, b = (150, 156, 166)
    return r, g, b


def find():
    c = Canvas(16)
    c.circle(6, 6, 4, 1, fill=2)
    c.line(9, 9, 14, 14, 7, width=2)
    return c


def printer():
    c = Canvas(16)
    c.rect(4, 1, 11, 6, 1, fill=2)
    c.rect(1, 6, 14, 11, 1, fill=6)
    c.rect(4, 10, 11, 14, 1, fill=2)
    c.dot(12, 8, 5)
    return c


def choose():
    c = Canvas(16)
    c.line(2, 8, 6, 12, 5, width=2)
    c.line(6, 12, 13, 3, 5, width=2)
    return c


def export():
    c = Canvas(16)
    c.rect(1, 4, 9, 14, 6, fill=2)
    c.line(5, 9, 13, 9, 3, width=1)
    c.line(5, 10, 13, 10, 3, width=1)
    c.line(10, 6, 14, 9, 3)
    c.line(10, 13, 14, 10, 3)
    return c


def exit_():
    c = Canvas(16)
    c.rect(2, 1, 10, 14, 1, fill=7)
    c.dot(8, 8, 1)
    c.line(11, 7, 15, 7, 4)
    c.line(11, 8, 15, 8, 4)
    c.line(13, 5, 15, 7, 4)
    c.line(13, 10, 15, 8, 4)
    return c


def clear_query():
    c = Canvas(16)
    c.rect(1, 1, 14, 14, 6, fill=2)
    c.line(4, 4, 11, 11, 4, width=2)
    c.line(11, 4, 4, 11, 4, width=2)
    return c


def app_icon():
    c = Canvas(32)
    c.rect(1, 1, 30, 30, 3, fill=3)
    c.line(7, 7, 15, 25, 2, width=3)
    c.line(24, 7, 16, 25, 2, width=3)
    return c


def program_icon(n):
    """The program's own icon at n pixels: a blue tile with rounded corners, a white road running into
    the distance and its gold centre line."""
    c = Canvas(n)
    r = n // 6
    for y in range(n):
        for x in range(n):
            dx = max(r - x, x - (n - 1 - r), 0)
            dy = max(r - y, y - (n - 1 - r), 0)
            if dx * dx + dy * dy <= r * r:
                c.dot(x, y, 3)
    top, bottom = n * 5 // 16, n - n // 8
    for y in range(top, bottom + 1):
        t = (y - top) / (bottom - top)
        half = n * (0.04 + 0.36 * t)
        for x in range(round(n / 2 - half), round(n / 2 + half) + 1):
            c.dot(x, y, 2)
    for y in range(top + n // 32, bottom, max(2, n // 8)):
        for k in range(max(1, n // 16)):
            t = (y + k - top) / (bottom - top)
            w = max(1, round(n * 0.02 * (1 + 2 * t)))
            for x in range(n // 2 - w, n // 2 + w):
                c.dot(x, y + k, 7)
    return c


def on_button_face(canvas):
    """The pixels of a canvas for write_bmp, the transparent colour turned into the button face."""
    return lambda x, y: (240, 240, 240) if canvas.px[y][x] == 0 else PALETTE[canvas.px[y][x]]


# The sample frame's status-bar pictures and menu icons, 16 pixels square.
def info():
    c = Canvas(16)
    c.circle(7, 7, 6, 3, fill=3)
    c.rect(7, 6, 8, 11, 2, fill=2)
    c.rect(7, 3, 8, 4, 2, fill=2)
    return c


def dept():
    c = Canvas(16)
    c.rect(2, 4, 13, 14, 1, fill=7)
    for x in (4, 7, 10):
        c.rect(x, 6, x + 1, 8, 3, fill=3)
        c.rect(x, 10, x + 1, 12, 3, fill=3)
    c.line(1, 4, 14, 4, 4)
    return c


def user():
    c = Canvas(16)
    c.circle(7, 4, 3, 1, fill=7)
    c.rect(2, 9, 12, 14, 1, fill=3)
    return c


def new_page():
    c = Canvas(16)
    c.rect(3, 1, 11, 14, 1, fill=2)
    c.rect(10, 9, 15, 10, 5, fill=5)
    c.rect(12, 7, 13, 12, 5, fill=5)
    return c


def save_disk():
    c = Canvas(16)
    c.rect(1, 1, 14, 14, 1, fill=3)
    c.rect(4, 1, 11, 5, 1, fill=2)
    c.rect(3, 9, 12, 14, 1, fill=2)
    return c


def scissors():
    c = Canvas(16)
    c.line(4, 1, 10, 10, 1)
    c.line(11, 1, 5, 10, 1)
    c.circle(4, 12, 2, 4)
    c.circle(11, 12, 2, 4)
    return c


# The bill bar's pictures, 22 pixels square: a coloured one shown under the pointer and a plain grey one.
def bar_prior():
    c = Canvas(22)
    c.line(4, 11, 11, 4, 3, width=2)
    c.line(4, 11, 11, 18, 3, width=2)
    c.line(6, 10, 18, 10, 3)
    c.line(6, 11, 18, 11, 3)
    c.line(6, 12, 18, 12, 3)
    return c


def bar_next():
    c = Canvas(22)
    c.line(10, 4, 17, 11, 3, width=2)
    c.line(10, 18, 17, 11, 3, width=2)
    c.line(3, 10, 15, 10, 3)
    c.line(3, 11, 15, 11, 3)
    c.line(3, 12, 15, 12, 3)
    return c


def bar_open():
    c = Canvas(22)
    c.rect(2, 5, 9, 8, 1, fill=7)
    c.rect(2, 7, 19, 18, 1, fill=7)
    c.line(5, 11, 19, 11, 1)
    return c


def page(c):
    c.rect(4, 2, 15, 19, 1, fill=2)
    for y in (6, 9, 12):
        c.line(6, y, 13, y, 6)


def bar_new():
    c = Canvas(22)
    page(c)
    c.rect(13, 12, 20, 14, 5, fill=5)
    c.rect(15, 10, 17, 16, 5, fill=5)
    return c


def bar_modi():
    c = Canvas(22)
    page(c)
    c.line(9, 18, 19, 8, 7, width=3)
    c.line(8, 19, 9, 18, 1, width=2)
    return c


def bar_del():
    c = Canvas(22)
    page(c)
    c.line(10, 11, 19, 20, 4, width=3)
    c.line(19, 11, 10, 20, 4, width=3)
    return c


def bar_delrow():
    c = Canvas(22)
    for y in (4, 9, 14):
        c.rect(2, y, 19, y + 3, 1, fill=2)
    c.rect(2, 9, 19, 12, 1, fill=4)
    return c


def bar_save():
    c = Canvas(22)
    c.rect(2, 2, 19, 19, 1, fill=3)
    c.rect(6, 2, 15, 8, 1, fill=2)
    c.rect(5, 12, 16, 19, 1, fill=2)
    c.rect(12, 3, 13, 6, 1, fill=1)
    return c


def bar_cancel():
    c = Canvas(22)
    c.circle(11, 11, 8, 4)
    c.circle(11, 11, 7, 4)
    c.line(5, 5, 16, 16, 4, width=2)
    return c


def bar_print():
    c = Canvas(22)
    c.rect(6, 2, 15, 8, 1, fill=2)
    c.rect(2, 8, 19, 15, 1, fill=6)
    c.rect(6, 13, 15, 19, 1, fill=2)
    c.dot(17, 10, 5)
    c.dot(16, 10, 5)
    return c


def bar_exit():
    c = Canvas(22)
    c.rect(3, 2, 13, 19, 1, fill=7)
    c.dot(11, 11, 1)
    c.line(14, 10, 20, 10, 4)
    c.line(14, 11, 20, 11, 4)
    c.line(17, 7, 20, 10, 4)
    c.line(17, 14, 20, 11, 4)
    return c


def plain(c):
    """The same picture in greys: every colour but black and white turns grey."""
    for row in c.px:
        for x, v in enumerate(row):
            if v not in (0, 1, 2):
                row[x] = 6
    return c


def tick_box(ticked):
    """The rights tree's state pictures: a grey-bordered white box, with a black tick when ticked."""
    tick = {(4, 8), (5, 9), (6, 10), (7, 9), (8, 8), (9, 7), (10, 6), (11, 5)}

    def pixel(x, y):
        if x in (2, 13) and 2 <= y <= 13 or y in (2, 13) and 2 <= x <= 13:
            return (128, 128, 128)
        if ticked and 3 <= x <= 12 and 3 <= y <= 12 and ((x, y) in tick or (x, y - 1) in tick):
            return (0, 0, 0)
        return (255, 255, 255)

    return pixel


def sort_arrow(up):
    """The header sort pictures: a dark grey triangle on the button face, pointing up or down."""
    def pixel(x, y):
        row = 8 - y if up else y - 3  # 0 at the triangle's point
        if 0 <= row <= 5 and abs(x - 5.5) <= row + 0.5:
            return (64, 64, 64)
        return (212, 208, 200)

    return pixel


def main():
    cmd = os.path.join(HERE, "bmp", "cmd")
    os.makedirs(cmd, exist_ok=True)
    for name, draw in [("find", find), ("print", printer), ("choose", choose), ("export", export),
                       ("exit", exit_), ("qxcz", clear_query)]:
        write_gif(os.path.join(cmd, name + ".gif"), draw())
    write_ico(os.path.join(HERE, "bmp", "wx2.ico"), app_icon())
    icons = os.path.join(HERE, "icons")
    os.makedirs(icons, exist_ok=True)
    for n in (48, 128):
        write_png(os.path.join(icons, "vantorel-%d.png" % n), program_icon(n))
    write_bmp(os.path.join(HERE, "bmp", "BT_1.bmp"), 300, 50, report_banner)
    write_bmp(os.path.join(HERE, "bmp", "u_sort_asc.bmp"), 12, 12, sort_arrow(True))
    write_bmp(os.path.join(HERE, "bmp", "u_sort_dec.bmp"), 12, 12, sort_arrow(False))
    pics = os.path.join(HERE, "pics")
    os.makedirs(pics, exist_ok=True)
    for name, draw in [("info", info), ("dept", dept), ("user2", user)]:
        write_bmp(os.path.join(pics, name + ".bmp"), 16, 16, on_button_face(draw()))
    for name, draw in [("新建", new_page), ("保存", save_disk), ("打印", printer), ("剪切", scissors)]:
        write_ico(os.path.join(pics, name + ".ICO"), draw())
    bar = os.path.join(HERE, "picture")
    os.makedirs(bar, exist_ok=True)
    for name, draw in [("ws_piror", bar_prior), ("ws_next", bar_next), ("ws_open", bar_open),
                       ("ws_new", bar_new), ("ws_modi", bar_modi), ("ws_del", bar_del),
                       ("ws_delrow", bar_delrow), ("ws_save", bar_save), ("ws_cancel", bar_cancel),
                       ("ws_print", bar_print), ("ws_exit", bar_exit)]:
        write_gif(os.path.join(bar, name + "_color.gif"), draw())
        write_gif(os.path.join(bar, name + ".gif"), plain(draw()))
    pic = os.path.join(HERE, "pic")
    os.makedirs(pic, exist_ok=True)
    write_bmp(os.path.join(pic, "yes.bmp"), 16, 16, tick_box(False))
    write_bmp(os.path.join(pic, "no.bmp"), 16, 16, tick_box(True))
    write_ico(os.path.join(pic, "Search.ico"), find())
    write_gif(os.path.join(pic, "search.gif"), find())


if __name__ == "__main__":
    main()
