#!/usr/bin/env python3
"""Draws the page pictures of the print settings dialogs into res/bmp/ (p_1.bmp, p_2.bmp, p_3.bmp).

Run by hand after changing a picture; the files it writes are kept in the tree:
    python3 res/make_page_pictures.py
"""
import os

from make_pictures import HERE, write_bmp


# The page pictures of the print settings dialogs, on the button face, drawn at the size they are shown at:
# a portrait page, a landscape page, and a page with its four margins.
def page_pictures():
    face, black, white, grey, blue = (240, 240, 240), (0, 0, 0), (255, 255, 255), (128, 128, 128), (40, 90, 190)

    def picture(path, width, height, draw):
        px = [[face] * width for _ in range(height)]

        def rect(x0, y0, x1, y1, edge, fill):
            for y in range(y0, y1 + 1):
                for x in range(x0, x1 + 1):
                    px[y][x] = edge if x in (x0, x1) or y in (y0, y1) else fill

        def dot(x, y, c):
            px[y][x] = c

        draw(rect, dot)
        write_bmp(path, width, height, lambda x, y: px[y][x])

    def page(x0, y0, x1, y1):
        def draw(rect, dot):
            rect(x0 + 3, y0 + 3, x1 + 3, y1 + 3, grey, grey)
            rect(x0, y0, x1, y1, black, white)
            for y in range(y0 + 6, y1 - 4, 5):
                for x in range(x0 + 5, x1 - 4):
                    dot(x, y, blue)
        return draw

    def margins(rect, dot):
        rect(12, 10, 86, 118, grey, grey)
        rect(8, 6, 82, 114, black, white)
        for x in (20, 70):
            for y in range(8, 113, 4):
                dot(x, y, blue)
                dot(x, y + 1, blue)
        for y in (18, 102):
            for x in range(10, 81, 4):
                dot(x, y, blue)
                dot(x + 1, y, blue)
        for y in range(24, 98, 6):
            for x in range(24, 67):
                dot(x, y, grey)

    bmp = os.path.join(HERE, "bmp")
    picture(os.path.join(bmp, "p_1.bmp"), 48, 48, page(10, 2, 38, 42))
    picture(os.path.join(bmp, "p_2.bmp"), 48, 48, page(2, 8, 42, 36))
    picture(os.path.join(bmp, "p_3.bmp"), 96, 124, margins)


if __name__ == "__main__":
    page_pictures()
