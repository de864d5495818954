#!/usr/bin/env python3
"""Draws the pictures of the R640's live windows as PNG files: the status and
terminal panels (186, 188) with their lamps (183 green, 184 orange, 185 red),
and the keypad (155) with its display digits ("0" 156, "1" to "9" 158 to 166),
decimal point (168), LED lamp (170) and source lamps (190 off, 191 on). The
labels are part of the pictures, at the places the windows' code draws its
lamps and values.

    python3 r640/monitor/tools/draw_live_bitmaps.py [output folder]
    python3 r640/monitor/tools/draw_live_bitmaps.py --check [bundle bitmaps folder]

With --check it draws into a scratch folder and fails when a picture of the
bundle differs from what the script draws.

It uses the repository's picture canvas (scripts/pictures) and writes into
the R640 resource bundle's bitmaps folder.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'scripts', 'pictures'))
import picture_canvas as base  # noqa: E402
from picture_canvas import FACE, LCD, LCD_ON, PANEL, label, lamp  # noqa: E402

Canvas = base.Canvas
BLACK, WHITE, GREY, LIGHT = base.BLACK, base.WHITE, base.GREY, base.LIGHT
DARK_LAMP = (96, 100, 104)
BODY = (56, 60, 70)

# A 25 x 39 digit's segments.
SEGMENT_BOXES = {
    'a': (6, 3, 19, 6), 'b': (19, 6, 22, 18), 'c': (19, 21, 22, 33), 'd': (6, 33, 19, 36),
    'e': (3, 21, 6, 33), 'f': (3, 6, 6, 18), 'g': (6, 18, 19, 21),
}
DIGIT_IDS = {'0': 156, '1': 158, '2': 159, '3': 160, '4': 161, '5': 162, '6': 163, '7': 164,
             '8': 165, '9': 166}


def lamp_place(c, x, y):
    """A dark lamp where a lit one of 22 x 22 may be drawn at (x, y)."""
    c.disc(x + 11, y + 11, 10, DARK_LAMP)
    c.ring(x + 11, y + 11, 10, (70, 70, 70))


def station_label(c):
    """The label of the station list that lies on the panel at (222, 12)."""
    label(c, 140, 20, 'STATION:')


def status_panel():
    c = Canvas(711, 435, PANEL)
    station_label(c)
    c.box(20, 90, 300, 270, FACE, GREY)
    label(c, 30, 98, 'STATUS')
    for y, text in [(117, 'READY'), (141, 'FAULT'), (165, 'STOP'), (189, 'RUN'), (213, 'FORWARD'),
                    (237, 'REVERSE')]:
        label(c, 60, y + 8, text)
        lamp_place(c, 143, y)
    c.box(320, 90, 470, 240, FACE, GREY)
    label(c, 330, 98, 'SIGNALS')
    for y, text in [(119, 'HZ'), (142, 'HZ'), (167, 'A.'), (191, 'V'), (215, 'V')]:
        c.box(370, y - 3, 440, y + 17, WHITE, LIGHT)
        label(c, 445, y + 4, text)
    c.box(480, 100, 700, 170, FACE, GREY)
    label(c, 530, 124, 'FAULT CODE')
    lamp_place(c, 497, 117)
    c.box(600, 136, 690, 160, WHITE, LIGHT)
    c.box(20, 290, 700, 360, FACE, GREY)
    label(c, 30, 298, 'FAULT CONTENT')
    c.box(36, 316, 690, 344, WHITE, LIGHT)
    label(c, 44, 327, '-')
    return c


def status_panel_labels(c):
    """The value names left of the signal boxes."""
    for y, text in [(119, 'F SET'), (142, 'F OUT'), (167, 'I OUT'), (191, 'V OUT'), (215, 'V DC')]:
        label(c, 328, y + 4, text)
    return c


def terminal_panel():
    c = Canvas(711, 436, PANEL)
    station_label(c)
    c.box(60, 60, 650, 200, FACE, GREY)
    names = ['RB', 'RA', 'S1', 'S2', 'S3', 'S4', 'S5', '250VAC', 'COM']
    x = 90
    for name in names:
        c.box(x, 120, x + 50, 170, WHITE, BLACK)
        c.disc(x + 25, 150, 8, GREY)
        label(c, x + 25 - 3 * len(name), 128, name)
        x += 60
    c.box(230, 290, 480, 360, FACE, GREY)
    label(c, 245, 300, 'R1')
    lamp_place(c, 251, 320)
    label(c, 330, 300, 'STATUS')
    for n, lx in enumerate([305, 335, 365, 395, 425]):
        lamp_place(c, lx, 320)
        label(c, lx + 5, 346, 'S%d' % (n + 1))
    return c


def digit(ch):
    return base.segment_digit(25, 39, SEGMENT_BOXES, ch)


def point():
    c = Canvas(10, 10, LCD)
    c.disc(5, 5, 3, LCD_ON)
    return c


def led_lamp():
    c = Canvas(15, 9, BODY)
    c.box(1, 1, 13, 7, (255, 60, 40), BLACK)
    return c


def key(c, x0, y0, x1, y1, text):
    base.key(c, x0, y0, x1, y1, text, (70, 74, 84))


def keypad():
    c = Canvas(300, 400, BODY)
    c.box(2, 2, 297, 397, BODY, BLACK)
    c.box(55, 50, 240, 110, LCD, BLACK)
    for x in range(65, 240, 35):
        c.box(x, 59, x + 24, 97, LCD, LCD)
    label(c, 72, 112, 'HZ', WHITE)
    label(c, 118, 112, 'FWD', WHITE)
    label(c, 161, 112, 'REV', WHITE)
    key(c, 43, 137, 110, 184, 'UP')
    key(c, 43, 196, 110, 242, 'DOWN')
    key(c, 43, 253, 110, 295, 'RUN')
    key(c, 112, 253, 179, 295, 'STOP')
    label(c, 116, 300, 'RESET', WHITE)
    c.disc(232, 193, 24, (150, 154, 160))
    c.ring(232, 193, 24, BLACK)
    c.disc(232, 193, 18, (190, 194, 200))
    label(c, 200, 225, 'MIN', WHITE)
    label(c, 248, 225, 'MAX', WHITE)
    return c


def write_all(folder):
    save = base.saver(folder)
    save(status_panel_labels(status_panel()), 186)
    save(terminal_panel(), 188)
    save(lamp((40, 200, 60)), 183)
    save(lamp((240, 150, 30)), 184)
    save(lamp((230, 30, 30)), 185)
    save(keypad(), 155)
    for ch, number in DIGIT_IDS.items():
        save(digit(ch), number)
    save(point(), 168)
    save(led_lamp(), 170)
    save(lamp((110, 110, 110), 14, FACE), 190)
    save(lamp((40, 220, 60), 14, FACE), 191)


if __name__ == '__main__':
    default = os.path.normpath(os.path.join(HERE, '..', '..', '..', 'resources', 'r640', 'Uiskin', 'bitmaps'))
    args = sys.argv[1:]
    if args[:1] == ['--check']:
        sys.exit(base.check_bytes(args[1] if len(args) > 1 else default, write_all))
    write_all(os.path.normpath(args[0] if args else default))
