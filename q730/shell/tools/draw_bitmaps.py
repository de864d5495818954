#!/usr/bin/env python3
"""Draws the bitmaps of the Q730 configurator's resource bundle as PNG files.

Run it after changing a picture; it rewrites resources/q730/Uiskin/bitmaps/.
Only the standard library is used. Toolbar strips are 24-bit pictures on the
mask colour RGB(254, 254, 254), which the program turns transparent; each
button is 33 pixels wide.

    python3 q730/shell/tools/draw_bitmaps.py [output folder]
    python3 q730/shell/tools/draw_bitmaps.py --check [folder]

--check compares the pictures in the folder with what the script draws now
(pixel by pixel, so a different zlib does not matter) and fails on a difference.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'scripts',
                                'pictures'))
from picture_canvas import (  # noqa: E402,F401  (the other scripts take these from here too)
    BLACK, BLUE, DARKBLUE, FONT, GREEN, GREY, LIGHT, MASK, ORANGE, PAPER, RED, STEEL, WHITE, YELLOW, Canvas,
    picture_script, png_pixels, write_rgba_png)

BUTTON_W = 33
BUTTON_H = 30


# ---- Pictures of the main toolbar ---------------------------------------------------------

def page(c, x, y):
    c.fill(x, y, x + 14, y + 19, PAPER)
    c.line(x, y, x + 10, y, BLACK)
    c.line(x, y, x, y + 19, BLACK)
    c.line(x, y + 19, x + 14, y + 19, BLACK)
    c.line(x + 14, y + 4, x + 14, y + 19, BLACK)
    c.line(x + 10, y, x + 14, y + 4, BLACK)
    c.line(x + 10, y, x + 10, y + 4, BLACK)
    c.line(x + 10, y + 4, x + 14, y + 4, BLACK)


def draw_new(c):
    page(c, 9, 4)
    c.disc(25, 8, 3, YELLOW)
    c.dot(25, 8, ORANGE)


def draw_open(c):
    c.box(5, 9, 22, 24, YELLOW)
    c.fill(6, 8, 12, 9, YELLOW)
    c.line(5, 8, 12, 8, BLACK)
    c.triangle([(9, 14), (28, 14), (22, 24)], ORANGE)
    c.line(9, 14, 28, 14, BLACK)
    c.line(28, 14, 22, 24, BLACK)
    c.thick(20, 4, 27, 4, GREEN)
    c.triangle([(26, 1), (30, 4), (26, 7)], GREEN)


def draw_save(c):
    c.box(7, 5, 26, 24, BLUE)
    c.box(11, 5, 22, 12, WHITE)
    c.fill(19, 6, 21, 11, BLUE)
    c.box(10, 16, 23, 24, LIGHT)


def draw_print(c):
    c.box(10, 4, 23, 12, PAPER)
    c.box(5, 12, 28, 21, LIGHT)
    c.box(10, 18, 23, 26, PAPER)
    c.dot(25, 15, GREEN)
    c.line(12, 21, 21, 21, GREY)
    c.line(12, 23, 21, 23, GREY)


def draw_preview(c):
    page(c, 6, 4)
    for y in (9, 12, 15):
        c.line(9, y, 16, y, GREY)
    c.ring(20, 17, 5, BLACK)
    c.disc(20, 17, 3, (200, 230, 255))
    c.thick(24, 21, 28, 25, BLACK)


def draw_connect(c):
    c.box(3, 11, 11, 19, STEEL)
    c.thick(11, 13, 15, 13, BLACK)
    c.thick(11, 17, 15, 17, BLACK)
    c.box(19, 10, 28, 20, STEEL)
    c.fill(17, 14, 19, 16, BLACK)
    c.line(6, 19, 6, 26, BLACK)
    c.line(24, 20, 24, 26, BLACK)
    c.line(6, 26, 24, 26, BLACK)


def drive_box(c):
    c.box(4, 4, 16, 25, STEEL)
    c.box(6, 6, 14, 11, (180, 230, 180))
    c.disc(10, 18, 2, LIGHT)


def draw_read(c):
    drive_box(c)
    c.thick(18, 14, 25, 14, GREEN)
    c.triangle([(24, 10), (29, 14), (24, 18)], GREEN)
    c.text(20, 20, "R", DARKBLUE)


def draw_write(c):
    drive_box(c)
    c.thick(21, 14, 28, 14, RED)
    c.triangle([(22, 10), (17, 14), (22, 18)], RED)
    c.text(20, 20, "W", DARKBLUE)


def ladder_rails(c, x0=4, x1=28, top=5, bottom=25):
    c.thick(x0, top, x0, bottom, BLACK)
    c.thick(x1, top, x1, bottom, BLACK)


def draw_plc_mode(c):
    ladder_rails(c)
    for y in (10, 20):
        c.line(6, y, 11, y, BLACK)
        c.line(12, y - 3, 12, y + 3, BLACK)
        c.line(15, y - 3, 15, y + 3, BLACK)
        c.line(16, y, 20, y, BLACK)
        c.ring(23, y, 3, BLUE)
        c.line(26, y, 28, y, BLACK)


def draw_inv_mode(c):
    c.box(4, 4, 28, 26, WHITE)
    c.fill(5, 5, 27, 9, BLUE)
    for y in (13, 17, 21):
        c.line(6, y, 14, y, GREY)
        c.line(18, y, 26, y, DARKBLUE)
    c.line(16, 10, 16, 25, LIGHT)


def draw_help(c):
    c.disc(16, 15, 11, BLUE)
    c.text(11, 9, "?", WHITE, 2)


def draw_about(c):
    c.disc(16, 15, 11, GREEN)
    c.text(11, 6, "i", WHITE, 2)


MAIN = [draw_new, draw_open, draw_save, draw_print, draw_preview, draw_connect, draw_read, draw_write,
        draw_plc_mode, draw_inv_mode, draw_help, draw_about]


# ---- Pictures of the ladder toolbars ----------------------------------------------------------

def draw_run(c):
    c.triangle([(9, 5), (25, 15), (9, 25)], GREEN)


def draw_simulate(c):
    c.box(4, 5, 28, 21, STEEL)
    c.fill(6, 7, 26, 19, (220, 240, 255))
    c.triangle([(13, 9), (21, 13), (13, 17)], GREEN)
    c.fill(12, 22, 20, 25, STEEL)


def draw_monitor(c):
    drive_box(c)
    c.line(18, 15, 21, 9, RED)
    c.line(21, 9, 24, 21, RED)
    c.line(24, 21, 28, 13, RED)


def draw_stop(c):
    c.box(8, 7, 24, 23, RED)


def draw_quit(c):
    c.thick(8, 7, 23, 22, RED)
    c.thick(23, 7, 8, 22, RED)


def contact(c, letter):
    c.line(2, 11, 11, 11, BLACK)
    c.thick(11, 5, 11, 17, BLACK)
    c.thick(20, 5, 20, 17, BLACK)
    c.line(21, 11, 30, 11, BLACK)
    c.text(14 - 3 * (len(letter) - 1), 20, letter, DARKBLUE)


def coil(c, letter):
    c.line(2, 11, 9, 11, BLACK)
    c.ring(16, 11, 6, BLACK)
    c.fill(14, 4, 18, 18, MASK)
    c.ring(16, 11, 6, MASK)
    for y in range(6, 17):
        c.dot(11 + (0 if 8 <= y <= 14 else 1), y, BLACK)
        c.dot(21 - (0 if 8 <= y <= 14 else 1), y, BLACK)
    c.line(22, 11, 30, 11, BLACK)
    c.text(14 - 3 * (len(letter) - 1), 20, letter, DARKBLUE)


def block(c, letters):
    c.line(2, 13, 6, 13, BLACK)
    c.box(6, 5, 26, 21, (255, 240, 200))
    c.line(26, 13, 30, 13, BLACK)
    c.text(16 - 3 * len(letters), 10, letters, DARKBLUE)


def draw_edge_contact(c):
    contact(c, "D")
    c.line(15, 14, 15, 7, RED)
    c.line(13, 9, 15, 7, RED)
    c.line(17, 9, 15, 7, RED)


LADDER_RUN = [draw_run, draw_simulate, draw_monitor, draw_stop, draw_quit]
LADDER_ELEMENTS = [lambda c: contact(c, "I"), lambda c: coil(c, "Q"), lambda c: coil(c, "M"),
                   lambda c: block(c, "T"), lambda c: block(c, "C"), lambda c: block(c, "G"),
                   lambda c: block(c, "F"), draw_edge_contact, lambda c: block(c, "AS"),
                   lambda c: block(c, "MD")]


def draw_wire(c):
    c.thick(3, 14, 29, 14, BLACK)


def draw_link(c):
    c.line(4, 8, 14, 8, GREY)
    c.line(4, 22, 14, 22, GREY)
    c.thick(15, 6, 15, 24, BLACK)
    c.line(17, 8, 28, 8, GREY)


def draw_delete(c):
    c.line(3, 14, 29, 14, GREY)
    c.thick(9, 7, 22, 21, RED)
    c.thick(22, 7, 9, 21, RED)


def draw_insert_line(c):
    ladder_rails(c, 4, 28, 4, 26)
    c.line(6, 8, 26, 8, GREY)
    c.line(6, 24, 26, 24, GREY)
    c.text(13, 12, "+", GREEN)


def draw_insert_comment(c):
    c.box(4, 6, 28, 22, (255, 255, 210))
    c.text(7, 10, ";", DARKBLUE)
    c.line(14, 12, 25, 12, GREY)
    c.line(14, 16, 25, 16, GREY)


LADDER_LINES = [draw_wire, draw_link, draw_delete, draw_insert_line, draw_insert_comment]


# ---- Pictures of the contact dialog --------------------------------------------------------------

def contact_picture(closed):
    """Pictures 161 and 162: a normally-open and a normally-closed contact."""
    c = Canvas(40, 24, WHITE)
    c.line(2, 12, 15, 12, BLUE)
    c.line(15, 4, 15, 20, BLUE)
    c.line(24, 4, 24, 20, BLUE)
    c.line(24, 12, 37, 12, BLUE)
    if closed:
        c.line(13, 20, 26, 4, BLUE)
    return c


# ---- Pictures of the graph monitor's toolbar 136 -------------------------------------------------

def draw_pause(c):
    c.fill(9, 7, 13, 23, DARKBLUE)
    c.fill(19, 7, 23, 23, DARKBLUE)


def chart_axes(c):
    c.line(5, 4, 5, 26, BLACK)
    c.line(5, 26, 28, 26, BLACK)


def draw_curves(c):
    chart_axes(c)
    c.line(6, 20, 12, 10, RED)
    c.line(12, 10, 18, 18, RED)
    c.line(18, 18, 27, 6, RED)
    c.line(6, 23, 27, 15, GREEN)


def draw_interval(c):
    c.ring(16, 15, 10, DARKBLUE)
    c.line(16, 15, 16, 8, BLACK)
    c.line(16, 15, 21, 15, BLACK)


def draw_export(c):
    page(c, 3, 4)
    c.fill(14, 14, 22, 16, GREEN)
    c.triangle([(22, 10), (28, 15), (22, 20)], GREEN)


def draw_import(c):
    page(c, 3, 4)
    c.fill(20, 14, 28, 16, BLUE)
    c.triangle([(20, 10), (14, 15), (20, 20)], BLUE)


def draw_picture(c):
    c.box(4, 6, 28, 24, STEEL)
    c.fill(6, 8, 26, 22, (200, 230, 255))
    c.triangle([(7, 21), (14, 12), (20, 21)], GREEN)
    c.disc(22, 12, 2, YELLOW)


TREND = [draw_run, draw_pause, draw_curves, draw_interval, draw_export, draw_import, draw_picture]


# ---- Strips and variants ------------------------------------------------------------------------

def strip(pictures):
    c = Canvas(BUTTON_W * len(pictures), BUTTON_H)
    for i, draw in enumerate(pictures):
        draw(c.at(i * BUTTON_W, 0))
    c.at(0, 0)
    return c


def variant(canvas, change):
    out = Canvas(canvas.w, canvas.h)
    out.px = [[p if p == MASK else change(p) for p in row] for row in canvas.px]
    return out


def disabled(p):
    grey = (p[0] * 30 + p[1] * 59 + p[2] * 11) // 100
    v = 128 + grey // 2
    return (v, v, v) if v < 250 else (250, 250, 250)


def hot(p):
    return tuple(min(253, int(v * 0.8) + 40) for v in p)


def program_icon(size):
    c = Canvas(size, size, (0, 0, 0))
    s = size / 48.0
    def sc(v):
        return int(round(v * s))
    c.px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    c.box(sc(8), sc(2), sc(40), sc(45), STEEL, (40, 48, 56))
    c.box(sc(12), sc(6), sc(36), sc(16), (150, 220, 150), (40, 48, 56))
    c.text(sc(13), sc(8), "730", DARKBLUE, max(1, sc(1)))
    for i, colour in enumerate((GREEN, YELLOW, RED)):
        c.disc(sc(16 + 8 * i), sc(24), max(1, sc(2)), colour)
    for row in range(2):
        for col in range(3):
            x, y = sc(14 + 8 * col), sc(31 + 7 * row)
            c.box(x, y, x + sc(5), y + sc(4), LIGHT, (40, 48, 56))
    return c


def check(folder):
    import tempfile
    with tempfile.TemporaryDirectory() as drawn:
        write_all(drawn)
        names = sorted(os.listdir(drawn))
        problems = [name for name in sorted(os.listdir(folder)) if name not in names]
        for name in names:
            mine = os.path.join(folder, name)
            if not os.path.exists(mine):
                problems.append(name + ' (missing)')
                continue
            with open(mine, 'rb') as a, open(os.path.join(drawn, name), 'rb') as b:
                if png_pixels(a.read()) != png_pixels(b.read()):
                    problems.append(name)
    for name in problems:
        print('not what the script draws: ' + name)
    return 1 if problems else 0


def lamp(on):
    """Bitmaps 938 and 939: a lamp of the input status tool, lit or dark."""
    c = Canvas(14, 14)
    c.disc(6, 6, 6, GREEN if on else LIGHT)
    c.ring(6, 6, 6, BLACK)
    if on:
        c.fill(4, 3, 5, 4, WHITE)
    return c


def row_button():
    """Bitmap 152: the picture of every row button of the parameter pages (write this row to the drive)."""
    c = Canvas(20, 16)
    c.box(11, 2, 18, 13, STEEL)
    c.box(13, 4, 16, 7, GREEN, DARKBLUE)
    c.fill(13, 10, 14, 11, WHITE)
    c.fill(16, 10, 16, 11, WHITE)
    c.fill(1, 7, 6, 8, BLUE)
    c.triangle([(6, 4), (10, 7), (6, 11)], BLUE)
    return c


# ---- Mode figures of the element editor's block pages --------------------------------------------

FIGURE_W = 302
FIGURE_H = 115
# The signal rows of a figure: (label, baseline y); a high level lies 14 pixels above it.
FIGURE_ROWS = {2: (36, 72), 3: (30, 62, 94)}


def figure_canvas():
    c = Canvas(FIGURE_W, FIGURE_H)
    c.px = [[(0, 0, 0, 0)] * FIGURE_W for _ in range(FIGURE_H)]
    return c


def waveform(c, y, edges, colour=DARKBLUE, start_high=False):
    """A logic signal on baseline y, switching at the x positions in edges."""
    high = start_high
    x = 40
    for edge in list(edges) + [FIGURE_W - 6]:
        level = y - 14 if high else y
        c.line(x, level, edge, level, colour)
        if edge != FIGURE_W - 6:
            c.line(edge, y - 14, edge, y, colour)
        x = edge
        high = not high


def labelled_rows(c, labels):
    rows = FIGURE_ROWS[len(labels)]
    for label, y in zip(labels, rows):
        c.text(4, y - 10, label, BLACK)
    return rows


def span(c, x0, x1, y, colour=RED):
    """A time span under a signal: a line with end marks."""
    c.line(x0, y, x1, y, colour)
    c.line(x0, y - 3, x0, y + 3, colour)
    c.line(x1, y - 3, x1, y + 3, colour)


def timer_figure(mode):
    """Figures 947-953: the timer modes 1-7 as input and output signals."""
    c = figure_canvas()
    with_reset = mode in (2, 4, 6)
    rows = labelled_rows(c, ['IN', 'R', 'Q'] if with_reset else ['IN', 'Q'])
    inp, out = rows[0], rows[-1]
    if mode in (1, 2):
        waveform(c, inp, [60, 220])
        waveform(c, out, [140, 220])
        span(c, 60, 140, out + 8)
    elif mode in (3, 4):
        waveform(c, inp, [60, 140])
        waveform(c, out, [60, 220])
        span(c, 140, 220, out + 8)
    elif mode in (5, 6):
        waveform(c, inp, [50, 250])
        waveform(c, out, [50, 90, 130, 170, 210, 250])
        span(c, 50, 90, out + 8)
    else:
        waveform(c, inp, [50, 260])
        waveform(c, out, [50, 110, 140, 200, 230])
        span(c, 50, 110, out + 8)
        span(c, 110, 140, out + 8, GREEN)
    if with_reset:
        waveform(c, rows[1], [236, 252], GREEN)
    return c


def counter_figure(mode):
    """Figures 954-957: the counter modes 1-4 as count pulses and the output."""
    c = figure_canvas()
    rows = labelled_rows(c, ['IN', 'R', 'Q'])
    pulses = []
    for k in range(5):
        pulses += [50 + 30 * k, 62 + 30 * k]
    waveform(c, rows[0], pulses)
    waveform(c, rows[1], [250, 266], GREEN)
    # Modes 1 and 3 keep the output until reset; 2 and 4 count on past the preset.
    waveform(c, rows[2], [170, 250] if mode in (1, 3) else [170, 200])
    span(c, 50, 170, rows[2] + 8)
    return c


def comparator_figure():
    """Figure 967: a value against its upper and lower limits."""
    c = figure_canvas()
    c.text(4, 14, 'V', BLACK)
    for y, colour in ((30, RED), (62, GREEN)):
        x = 40
        while x < FIGURE_W - 10:
            c.line(x, y, x + 6, y, colour)
            x += 10
    points = [(40, 80), (100, 50), (160, 20), (220, 50), (290, 76)]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        c.line(x0, y0, x1, y1, DARKBLUE)
    c.text(4, 94, 'Q', BLACK)
    waveform(c, 104, [68, 131, 189, 260])
    return c


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, '..', '..', '..', 'resources', 'q730', 'Uiskin', 'bitmaps')
    args = sys.argv[1:]
    if args and args[0] == '--check':
        sys.exit(check(os.path.normpath(args[1] if len(args) > 1 else default)))
    folder = os.path.normpath(args[0] if args else default)
    write_all(folder)


def write_all(folder):
    os.makedirs(folder, exist_ok=True)
    main_strip = strip(MAIN)
    # Bitmaps 190, 191 and 192: the main toolbar's normal, disabled and hot pictures.
    main_strip.write_png(os.path.join(folder, '190.png'))
    variant(main_strip, disabled).write_png(os.path.join(folder, '191.png'))
    variant(main_strip, hot).write_png(os.path.join(folder, '192.png'))
    # The ladder editor's toolbars 130, 154 and 156.
    strip(LADDER_RUN).write_png(os.path.join(folder, '130.png'))
    strip(LADDER_ELEMENTS).write_png(os.path.join(folder, '154.png'))
    strip(LADDER_LINES).write_png(os.path.join(folder, '156.png'))
    # The graph monitor's toolbar 136.
    strip(TREND).write_png(os.path.join(folder, '136.png'))
    # The row buttons of the parameter pages.
    row_button().write_png(os.path.join(folder, '152.png'))
    # The contact dialog's pictures of the two contact types.
    contact_picture(False).write_png(os.path.join(folder, '161.png'))
    contact_picture(True).write_png(os.path.join(folder, '162.png'))
    # The input status tool's lamps: 938 on, 939 off.
    lamp(True).write_png(os.path.join(folder, '938.png'))
    lamp(False).write_png(os.path.join(folder, '939.png'))
    # The figures of the timer, counter and comparator modes, on a transparent ground.
    for mode in range(1, 8):
        write_rgba_png(timer_figure(mode), os.path.join(folder, '%d.png' % (946 + mode)))
    for mode in range(1, 5):
        write_rgba_png(counter_figure(mode), os.path.join(folder, '%d.png' % (953 + mode)))
    write_rgba_png(comparator_figure(), os.path.join(folder, '967.png'))
    # The program icon 128, in two sizes.
    for size in (32, 48):
        write_rgba_png(program_icon(size), os.path.join(folder, '128-%d.png' % size))
    # The pictures of the monitoring windows, drawn by their own script.
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'monitor', 'tools'))
    import draw_monitor_bitmaps
    draw_monitor_bitmaps.write_all(folder)


if __name__ == '__main__':
    main()
