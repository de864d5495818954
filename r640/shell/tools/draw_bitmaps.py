#!/usr/bin/env python3
"""Draws the R640 configurator's toolbar pictures as PNG files.

Bitmaps 194 (normal), 195 (disabled) and 196 (hot) of the main toolbar: 33
pixels a button on the mask colour RGB(254, 254, 254). The pictures are the
Q730 script's, so both programs show a command the same way.

    python3 r640/shell/tools/draw_bitmaps.py [output folder]
    python3 r640/shell/tools/draw_bitmaps.py --check [folder]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', '..', 'q730', 'shell', 'tools'))
import draw_bitmaps as q730  # noqa: E402

# In the order of the command table's picture indexes.
MAIN = [q730.draw_new, q730.draw_open, q730.draw_save, q730.draw_print, q730.draw_preview,
        q730.draw_connect, q730.draw_read, q730.draw_write, q730.draw_help, q730.draw_about]


def pictures():
    strip = q730.strip(MAIN)
    return {'194.png': strip, '195.png': q730.variant(strip, q730.disabled),
            '196.png': q730.variant(strip, q730.hot)}


def write_all(folder):
    os.makedirs(folder, exist_ok=True)
    for name, canvas in pictures().items():
        canvas.write_png(os.path.join(folder, name))


def check(folder):
    import tempfile
    failed = 0
    with tempfile.TemporaryDirectory() as drawn:
        write_all(drawn)
        for name in sorted(pictures()):
            mine = os.path.join(folder, name)
            if not os.path.exists(mine):
                print('missing: ' + mine)
                failed = 1
                continue
            with open(mine, 'rb') as a, open(os.path.join(drawn, name), 'rb') as b:
                if q730.png_pixels(a.read()) != q730.png_pixels(b.read()):
                    print('differs: ' + mine)
                    failed = 1
    return failed


def main():
    default = os.path.normpath(os.path.join(HERE, '..', '..', '..', 'resources', 'r640', 'Uiskin', 'bitmaps'))
    args = sys.argv[1:]
    if args and args[0] == '--check':
        sys.exit(check(args[1] if len(args) > 1 else default))
    write_all(args[0] if args else default)


if __name__ == '__main__':
    main()
