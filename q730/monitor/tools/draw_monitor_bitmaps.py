#!/usr/bin/env python3
"""Draws the pictures of the Q730's monitoring windows as PNG files: the status
and terminal panels (325, 326), their lamps (322 green, 323 orange, 324 red),
the keypad (317) with its communication lamps (318, 319), LEDs (320, 183 to
187), display digits (306, 308 to 316), minus sign (207), output segment (208)
and decimal point (321). Lamp places of the status panel are labelled by bit.

    python3 q730/monitor/tools/draw_monitor_bitmaps.py [output folder]

It uses the repository's picture canvas (scripts/pictures) and writes into the resource
bundle's bitmaps folder beside the others.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'scripts', 'pictures'))
import picture_canvas as base  # noqa: E402
from picture_canvas import FACE, LCD, LCD_ON, PANEL, label, lamp  # noqa: E402

Canvas = base.Canvas
BLACK, WHITE, GREY, LIGHT = base.BLACK, base.WHITE, base.GREY, base.LIGHT
DARK = (40, 44, 52)

# A 20 x 30 digit's segments.
SEGMENT_BOXES = {
    'a': (4, 2, 15, 4), 'b': (15, 4, 17, 14), 'c': (15, 16, 17, 26), 'd': (4, 26, 15, 28),
    'e': (2, 16, 4, 26), 'f': (2, 4, 4, 14), 'g': (4, 14, 15, 16),
}
DIGIT_IDS = {'0': 306, '1': 308, '2': 309, '3': 310, '4': 311, '5': 312, '6': 313, '7': 314,
             '8': 315, '9': 316, '-': 207}


def digit(ch):
    return base.segment_digit(20, 30, SEGMENT_BOXES, ch)


def output_segment():
    c = Canvas(20, 30, LCD)
    c.fill(3, 12, 16, 17, LCD_ON)
    return c


def point():
    c = Canvas(8, 8, LCD)
    c.disc(3, 4, 2, LCD_ON)
    return c


def led(lit, colour=(255, 40, 40)):
    c = Canvas(17, 10, FACE)
    c.box(1, 1, 15, 8, colour if lit else (90, 40, 40), DARK)
    return c


STATUS_BITS_LEFT = [78, 102, 128, 152, 176, 199, 223, 247]
STATUS_BITS_RIGHT = [80, 104, 128, 152, 176, 200, 224, 248]
VALUE_ROWS = [(80, 'FREQ. COMMAND  HZ'), (105, 'OUTPUT FREQ.  HZ'), (131, 'DC VOLTAGE  V'),
              (154, 'CURRENT  A'), (179, 'REG. 2528'), (203, 'DO STATE'), (226, 'AI1  %'),
              (249, 'AI2  %')]


def panel_base(title):
    c = Canvas(711, 435, PANEL)
    c.box(2, 2, 708, 432, PANEL, GREY)
    c.box(8, 44, 702, 300, FACE, GREY)
    label(c, 12, 50, title)
    return c


def status_panel():
    c = panel_base('STATUS WORD')
    for n, y in enumerate(STATUS_BITS_LEFT):
        c.box(150, y - 2, 179, y + 25, FACE, LIGHT)
        label(c, 100, y + 8, 'BIT %d' % n)
    for n, y in enumerate(STATUS_BITS_RIGHT):
        c.box(357, y - 2, 386, y + 25, FACE, LIGHT)
        label(c, 300, y + 8, 'BIT %d' % (n + 8))
    label(c, 150, 62, 'RUN')
    for y, text in VALUE_ROWS:
        label(c, 440, y + 4, text)
        c.box(574, y - 3, 690, y + 17, WHITE, LIGHT)
    c.box(8, 330, 702, 425, FACE, GREY)
    label(c, 12, 340, 'FAULT')
    c.box(70, 366, 500, 392, WHITE, LIGHT)
    return c


def terminal_panel():
    c = panel_base('TERMINALS')
    c.box(180, 300, 500, 350, FACE, GREY)
    for n, x in enumerate([303, 335, 365, 395, 424, 453]):
        c.ring(x + 11, 331, 12, LIGHT)
        label(c, x + 5, 305, 'S%d' % (n + 1))
    for n, x in enumerate([196, 223, 252]):
        c.ring(x + 11, 331, 12, LIGHT)
        label(c, x + 2, 305, 'DO%d' % (n + 1))
    return c


def key(c, x0, y0, x1, y1, text):
    base.key(c, x0, y0, x1, y1, text, (60, 64, 72))


def keypad():
    c = Canvas(300, 471, (48, 52, 60))
    c.box(4, 4, 295, 466, (56, 60, 70), BLACK)
    for x, text in [(50, 'RST'), (98, 'FWD'), (144, 'REV'), (188, 'SEQ'), (236, 'REF')]:
        label(c, x, 20, text, WHITE)
    c.box(80, 92, 226, 142, LCD, BLACK)
    key(c, 40, 241, 115, 292, 'FWD/REV')
    key(c, 40, 312, 115, 364, 'RESET')
    key(c, 121, 241, 282, 292, 'UP')
    key(c, 121, 312, 282, 364, 'DOWN')
    key(c, 44, 376, 149, 422, 'RUN')
    key(c, 161, 376, 266, 422, 'STOP')
    return c


def write_all(folder):
    save = base.saver(folder)
    save(status_panel(), 325)
    save(terminal_panel(), 326)
    save(lamp((40, 200, 60)), 322)
    save(lamp((240, 150, 30)), 323)
    save(lamp((230, 30, 30)), 324)
    save(keypad(), 317)
    save(lamp((110, 110, 110), 14), 318)
    save(lamp((40, 220, 60), 14), 319)
    save(led(True), 320)
    save(led(False), 183)
    save(led(False, (40, 220, 60)), 184)
    save(led(True, (40, 220, 60)), 185)
    save(led(False), 186)
    save(led(True), 187)
    for ch, number in DIGIT_IDS.items():
        save(digit(ch), number)
    save(output_segment(), 208)
    save(point(), 321)


if __name__ == '__main__':
    default = os.path.join(HERE, '..', '..', '..', 'resources', 'q730', 'Uiskin', 'bitmaps')
    write_all(os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else default))
