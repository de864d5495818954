#!/usr/bin/env python3
"""Draws the R640 graph monitor's toolbar pictures as PNG files.

Bitmap 129 is the toolbar's strip: buttons of 20 x 20 pixels in the toolbar's
order Start, Stop, Save, Set, Dim Time, Export, Import, on the mask colour
RGB(254, 254, 254) that the program turns transparent, so the toolbar's own
face is the ground. 129-disabled.png is the same strip greyed, for the tools
that need the link while there is none.

The pictures are the Q730 graph monitor's (its toolbar serves the same
commands), drawn by the same functions onto a smaller grid, so both programs
show a command the same way.

    python3 r640/monitor/tools/draw_graph_bitmaps.py [output folder]
    python3 r640/monitor/tools/draw_graph_bitmaps.py --check [bundle bitmaps folder]

With --check it draws into a scratch folder and fails when a picture of the
bundle differs from what the script draws.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'q730', 'shell', 'tools'))
import draw_bitmaps as base  # noqa: E402

BUTTON = 20

# The Q730 pictures are drawn on buttons of 33 x 30 pixels around (16, 15);
# this grid puts that centre at the middle of a 20-pixel button.
SCALE = 0.625
CENTRE_FROM = (16, 15)
CENTRE_TO = (10, 10)


class SmallerGrid:
    """Takes the drawing calls of a picture made for the Q730's buttons and
    draws them on a canvas SCALE times as large, one pixel wide lines kept one
    pixel wide, so the small picture stays sharp instead of blurred."""

    def __init__(self, canvas, left):
        self.canvas = canvas
        self.left = left

    def _x(self, x):
        return self.left + int(round((x - CENTRE_FROM[0]) * SCALE + CENTRE_TO[0]))

    def _y(self, y):
        return int(round((y - CENTRE_FROM[1]) * SCALE + CENTRE_TO[1]))

    @staticmethod
    def _r(r):
        return max(1, int(round(r * SCALE)))

    def dot(self, x, y, c):
        self.canvas.dot(self._x(x), self._y(y), c)

    def fill(self, x0, y0, x1, y1, c):
        self.canvas.fill(self._x(x0), self._y(y0), self._x(x1), self._y(y1), c)

    def frame(self, x0, y0, x1, y1, c):
        self.canvas.frame(self._x(x0), self._y(y0), self._x(x1), self._y(y1), c)

    def box(self, x0, y0, x1, y1, inside, edge=base.BLACK):
        self.canvas.box(self._x(x0), self._y(y0), self._x(x1), self._y(y1), inside, edge)

    def line(self, x0, y0, x1, y1, c):
        self.canvas.line(self._x(x0), self._y(y0), self._x(x1), self._y(y1), c)

    def thick(self, x0, y0, x1, y1, c):
        self.canvas.thick(self._x(x0), self._y(y0), self._x(x1), self._y(y1), c)

    def disc(self, cx, cy, r, c):
        self.canvas.disc(self._x(cx), self._y(cy), self._r(r), c)

    def ring(self, cx, cy, r, c):
        self.canvas.ring(self._x(cx), self._y(cy), self._r(r), c)

    def triangle(self, points, c):
        self.canvas.triangle([(self._x(x), self._y(y)) for x, y in points], c)


# In the toolbar's order; the separator after Stop takes no picture.
TOOLS = [base.draw_run, base.draw_pause, base.draw_picture, base.draw_curves, base.draw_interval,
         base.draw_export, base.draw_import]


def toolbar_strip():
    canvas = base.Canvas(BUTTON * len(TOOLS), BUTTON)
    for i, draw in enumerate(TOOLS):
        draw(SmallerGrid(canvas, i * BUTTON))
    return canvas


def pictures():
    strip = toolbar_strip()
    return {'129.png': strip, '129-disabled.png': base.variant(strip, base.disabled)}


if __name__ == '__main__':
    base.picture_script(pictures(), os.path.join(HERE, '..', '..', '..', 'resources', 'r640', 'Uiskin', 'bitmaps'))
