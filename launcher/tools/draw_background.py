#!/usr/bin/env python3
"""Draws the launcher's window picture, bitmap 131 (620 x 568), and the 48 x 48
menu icons of the launcher and the R640 configurator as PNG files.

The left half stands for the R640 configurator, the right half for the Q730
configurator; the picture buttons lie over the two panels. It uses the canvas
and letters of the repository's picture scripts (scripts/pictures) and only
the standard library.

    python3 launcher/tools/draw_background.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'scripts', 'pictures'))
from picture_canvas import Canvas  # noqa: E402

WIDTH, HEIGHT = 620, 568
NIGHT = (20, 36, 64)
PANEL = (34, 64, 104)
EDGE = (120, 160, 200)
WHITE = (255, 255, 255)
STEEL = (170, 184, 200)
GREEN = (60, 200, 110)
AMBER = (240, 170, 40)


def text_width(s, scale):
    return len(s) * 6 * scale - scale


def centred(c, left, right, y, s, colour, scale):
    c.text(left + (right - left + 1 - text_width(s, scale)) // 2, y, s, colour, scale)


def drive(c, left, right, top, led):
    """A drive cabinet with its display and keypad."""
    mid = (left + right) // 2
    x0, x1 = mid - 60, mid + 60
    c.box(x0, top, x1, top + 180, STEEL, WHITE)
    c.box(x0 + 14, top + 16, x1 - 14, top + 56, NIGHT, WHITE)
    centred(c, x0 + 14, x1 - 14, top + 26, '0000', led, 3)
    for row in range(3):
        for col in range(3):
            bx = x0 + 22 + col * 28
            by = top + 76 + row * 30
            c.box(bx, by, bx + 20, by + 18, PANEL, WHITE)
    for y in range(top + 184, top + 196, 4):
        c.line(x0 + 10, y, x1 - 10, y, EDGE)


def panel(c, left, right, series, program, led):
    top, bottom = 22, 541
    c.box(left, top, right, bottom, PANEL, EDGE)
    centred(c, left, right, top + 40, series, WHITE, 8)
    drive(c, left, right, top + 140, led)
    centred(c, left, right, bottom - 120, program, WHITE, 3)
    centred(c, left, right, bottom - 80, 'FERROWEN', STEEL, 3)


def draw():
    c = Canvas(WIDTH, HEIGHT, NIGHT)
    c.text(10, 6, 'M7 FERROWEN', STEEL, 1)
    panel(c, 10, 306, 'R640', 'M7-6300', GREEN)
    panel(c, 310, 605, 'Q730', 'M7-H4100', AMBER)
    return c


def icon(halves):
    """A drive face of 48 x 48 whose display shows the colours of the halves."""
    c = Canvas(48, 48, NIGHT)
    c.box(10, 2, 37, 45, STEEL, WHITE)
    width = 20 // len(halves)
    for i, colour in enumerate(halves):
        c.fill(14 + i * width, 6, 13 + (i + 1) * width, 15, colour)
    for row in range(3):
        for col in range(3):
            c.box(14 + col * 7, 20 + row * 8, 18 + col * 7, 24 + row * 8, PANEL, WHITE)
    return c


def main():
    resources = os.path.join(HERE, '..', '..', 'resources', 'launcher')
    draw().write_png(os.path.join(resources, 'Z7ozi', 'bitmaps', '131.png'))
    icons = os.path.join(resources, 'desktop', 'icons')
    os.makedirs(icons, exist_ok=True)
    icon([GREEN, AMBER]).write_png(os.path.join(icons, 'm7-ferrowen.png'))
    icon([GREEN]).write_png(os.path.join(icons, 'm7-6300-ferrowen.png'))


if __name__ == '__main__':
    main()
