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

It uses the canvas and the glyphs of the repository's bitmap scripts and
writes into the R640 resource bundle's bitmaps folder.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'q730', 'shell', 'tools'))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'q730', 'monitor', 'tools'))
import draw_bitmaps as base  # noqa: E402
import draw_monitor_bitmaps as glyphs  # noqa: E402  (adds the glyphs the labels need)

Canvas = base.Canvas
BLACK, WHITE, GREY, LIGHT = base.BLACK, base.WHITE, base.GREY, base.LIGHT
PANEL = (212, 216, 222)
FACE = (236, 238, 240)
DARK_LAMP = (96, 100, 104)
LCD = (24, 32, 24)
LCD_ON = (255, 60, 40)
LCD_OFF = (60, 36, 32)
BODY = (56, 60, 70)

MORE = {
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'C': ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    'D': ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    'F': ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    'G': ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    'I': ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    'M': ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'P': ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    'Q': ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'V': ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    'W': ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    '0': ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    '3': ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    '7': ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
}
for _ch, _rows in MORE.items():
    base.FONT.setdefault(_ch, _rows)

# Seven segments of a 25 x 39 digit cell.
SEGMENTS = {
    '0': 'abcdef', '1': 'bc', '2': 'abdeg', '3': 'abcdg', '4': 'bcfg',
    '5': 'acdfg', '6': 'acdefg', '7': 'abc', '8': 'abcdefg', '9': 'abcdfg',
}
SEGMENT_BOXES = {
    'a': (6, 3, 19, 6), 'b': (19, 6, 22, 18), 'c': (19, 21, 22, 33), 'd': (6, 33, 19, 36),
    'e': (3, 21, 6, 33), 'f': (3, 6, 6, 18), 'g': (6, 18, 19, 21),
}
DIGIT_IDS = {'0': 156, '1': 158, '2': 159, '3': 160, '4': 161, '5': 162, '6': 163, '7': 164,
             '8': 165, '9': 166}


def label(c, x, y, text, colour=BLACK):
    c.text(x, y, text.upper(), colour)


def lamp(colour, size=22, background=PANEL):
    c = Canvas(size, size, background)
    r = size // 2 - 1
    c.disc(size // 2, size // 2, r, colour)
    c.ring(size // 2, size // 2, r, (70, 70, 70))
    c.disc(size // 2 - r // 3, size // 2 - r // 3, max(1, r // 4), WHITE)
    return c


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
    c = Canvas(25, 39, LCD)
    for name, box in SEGMENT_BOXES.items():
        c.fill(*box, LCD_ON if name in SEGMENTS[ch] else LCD_OFF)
    return c


def point():
    c = Canvas(10, 10, LCD)
    c.disc(5, 5, 3, LCD_ON)
    return c


def led_lamp():
    c = Canvas(15, 9, BODY)
    c.box(1, 1, 13, 7, (255, 60, 40), BLACK)
    return c


def key(c, x0, y0, x1, y1, text):
    c.box(x0, y0, x1, y1, (70, 74, 84), BLACK)
    c.frame(x0 + 2, y0 + 2, x1 - 2, y1 - 2, GREY)
    label(c, (x0 + x1) // 2 - 3 * len(text), (y0 + y1) // 2 - 3, text, WHITE)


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
    os.makedirs(folder, exist_ok=True)

    def save(canvas, number):
        canvas.write_png(os.path.join(folder, '%d.png' % number))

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


def check(folder):
    import tempfile
    with tempfile.TemporaryDirectory() as scratch:
        write_all(scratch)
        stale = []
        for name in sorted(os.listdir(scratch)):
            with open(os.path.join(scratch, name), 'rb') as drawn:
                path = os.path.join(folder, name)
                if not os.path.exists(path) or open(path, 'rb').read() != drawn.read():
                    stale.append(name)
    for name in stale:
        print('%s differs from what the script draws' % os.path.join(folder, name))
    return 1 if stale else 0


if __name__ == '__main__':
    default = os.path.normpath(os.path.join(HERE, '..', '..', '..', 'resources', 'r640', 'Uiskin', 'bitmaps'))
    args = sys.argv[1:]
    if args[:1] == ['--check']:
        sys.exit(check(args[1] if len(args) > 1 else default))
    write_all(os.path.normpath(args[0] if args else default))
