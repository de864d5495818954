"""The canvas of the repository's picture scripts: a picture as rows of RGB
pixels, lines, boxes, discs, rings and 5 x 7 letters drawn on it, and PNG
files written from it (compressed at level 9, so the bytes depend only on
the pixels and zlib). Beside it, the pieces the live drive windows' pictures
of both programs draw alike: their extra letters, labels, lamps, keys,
seven-segment digits and a check of a bundle's pictures against the script.

Only the standard library is used.
"""
import os
import struct
import sys
import tempfile
import zlib

MASK = (254, 254, 254)

# 5 x 7 letters, one string of five bits a row.
FONT = {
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
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'i': ["00100", "00000", "01100", "00100", "00100", "00100", "01110"],
    '?': ["01110", "10001", "00001", "00110", "00100", "00000", "00100"],
    '+': ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
    '0': ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    '3': ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    '7': ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    ';': ["00000", "01100", "01100", "00000", "01100", "00100", "01000"],
    # The labels of the live drive windows' pictures.
    'B': ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'H': ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    'K': ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'U': ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    'X': ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    'Y': ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    'Z': ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    '1': ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    '2': ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    '4': ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    '5': ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    '6': ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    '8': ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    '9': ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    ' ': ["00000"] * 7,
    '/': ["00001", "00010", "00010", "00100", "01000", "01000", "10000"],
    '-': ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    '.': ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    ':': ["00000", "01100", "01100", "00000", "01100", "01100", "00000"],
    '(': ["00010", "00100", "01000", "01000", "01000", "00100", "00010"],
    ')': ["01000", "00100", "00010", "00010", "00010", "00100", "01000"],
    '%': ["11001", "11010", "00010", "00100", "01000", "01011", "10011"],
}

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)
LIGHT = (200, 200, 200)
BLUE = (32, 72, 168)
DARKBLUE = (16, 40, 112)
GREEN = (24, 140, 48)
RED = (200, 32, 32)
YELLOW = (240, 200, 48)
PAPER = (250, 250, 240)
STEEL = (96, 112, 128)
ORANGE = (224, 120, 24)


class Canvas:
    def __init__(self, width, height, background=MASK):
        self.w = width
        self.h = height
        self.px = [[background] * width for _ in range(height)]
        self.ox = 0
        self.oy = 0

    def at(self, ox, oy):
        """Draws relative to (ox, oy) from now on."""
        self.ox, self.oy = ox, oy
        return self

    def dot(self, x, y, c):
        x += self.ox
        y += self.oy
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        self.line(x0, y0, x1, y0, c)
        self.line(x0, y1, x1, y1, c)
        self.line(x0, y0, x0, y1, c)
        self.line(x1, y0, x1, y1, c)

    def box(self, x0, y0, x1, y1, inside, edge=BLACK):
        self.fill(x0, y0, x1, y1, inside)
        self.frame(x0, y0, x1, y1, edge)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.dot(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def thick(self, x0, y0, x1, y1, c):
        self.line(x0, y0, x1, y1, c)
        self.line(x0 + 1, y0, x1 + 1, y1, c)

    def disc(self, cx, cy, r, c):
        for y in range(-r, r + 1):
            for x in range(-r, r + 1):
                if x * x + y * y <= r * r + r:
                    self.dot(cx + x, cy + y, c)

    def ring(self, cx, cy, r, c):
        for y in range(-r, r + 1):
            for x in range(-r, r + 1):
                d = x * x + y * y
                if r * r - r <= d <= r * r + r:
                    self.dot(cx + x, cy + y, c)

    def triangle(self, points, c):
        ys = [p[1] for p in points]
        for y in range(min(ys), max(ys) + 1):
            xs = []
            for i in range(3):
                (x0, y0), (x1, y1) = points[i], points[(i + 1) % 3]
                if y0 != y1 and min(y0, y1) <= y <= max(y0, y1):
                    xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
            if xs:
                for x in range(int(round(min(xs))), int(round(max(xs))) + 1):
                    self.dot(x, y, c)

    def text(self, x, y, s, c, scale=1):
        for ch in s:
            rows = FONT[ch]
            for ry, row in enumerate(rows):
                for rx, bit in enumerate(row):
                    if bit == '1':
                        self.fill(x + rx * scale, y + ry * scale, x + rx * scale + scale - 1,
                                  y + ry * scale + scale - 1, c)
            x += 6 * scale

    def write_png(self, path):
        """A 24-bit picture."""
        write_png_file(path, self.w, self.h, 2, (bytes(v for p in row for v in p) for row in self.px))


def write_png_file(path, width, height, colour_type, rows):
    """Writes a PNG of 8-bit samples: colour type 2 (RGB) or 6 (RGBA), one
    bytes object a row, compressed at level 9."""
    raw = b''.join(b'\x00' + row for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, colour_type, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as out:
        out.write(png)


def write_rgba_png(canvas, path):
    """A 32-bit picture; a pixel without alpha is opaque."""
    rows = (bytes(v for p in row for v in (p if len(p) == 4 else (*p, 255))) for row in canvas.px)
    write_png_file(path, canvas.w, canvas.h, 6, rows)


def png_pixels(data):
    """The header and the raw scan lines of a PNG that this script wrote."""
    pos, header, idat = 8, b'', b''
    while pos < len(data):
        length = struct.unpack('>I', data[pos:pos + 4])[0]
        kind = data[pos + 4:pos + 8]
        if kind == b'IHDR':
            header = data[pos + 8:pos + 8 + length]
        elif kind == b'IDAT':
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    return header, zlib.decompress(idat)


# ---- Pieces of the live drive windows' pictures ---------------------------------------------

PANEL = (212, 216, 222)
FACE = (236, 238, 240)
LCD = (24, 32, 24)
LCD_ON = (255, 60, 40)
LCD_OFF = (60, 36, 32)
LAMP_EDGE = (70, 70, 70)

# The lit segments of each digit: a top, b upper right, c lower right,
# d bottom, e lower left, f upper left, g middle.
SEGMENTS = {
    '0': 'abcdef', '1': 'bc', '2': 'abdeg', '3': 'abcdg', '4': 'bcfg',
    '5': 'acdfg', '6': 'acdefg', '7': 'abc', '8': 'abcdefg', '9': 'abcdfg', '-': 'g',
}


def segment_digit(width, height, boxes, ch):
    """A display digit: each segment's box of `boxes` lit or dark."""
    c = Canvas(width, height, LCD)
    for name in 'abcdefg':
        c.fill(*boxes[name], LCD_ON if name in SEGMENTS[ch] else LCD_OFF)
    return c


def label(c, x, y, text, colour=BLACK):
    c.text(x, y, text.upper(), colour)


def lamp(colour, size=22, background=PANEL):
    """A round lamp with its rim and a highlight."""
    c = Canvas(size, size, background)
    r = size // 2 - 1
    c.disc(size // 2, size // 2, r, colour)
    c.ring(size // 2, size // 2, r, LAMP_EDGE)
    c.disc(size // 2 - r // 3, size // 2 - r // 3, max(1, r // 4), WHITE)
    return c


def key(c, x0, y0, x1, y1, text, face):
    """A keypad key of colour `face` with its centred white label."""
    c.box(x0, y0, x1, y1, face, BLACK)
    c.frame(x0 + 2, y0 + 2, x1 - 2, y1 - 2, GREY)
    label(c, (x0 + x1) // 2 - 3 * len(text), (y0 + y1) // 2 - 3, text, WHITE)


def saver(folder):
    """A function that writes a canvas into `folder` as <number>.png."""
    os.makedirs(folder, exist_ok=True)

    def save(canvas, number):
        canvas.write_png(os.path.join(folder, '%d.png' % number))
    return save


def check_bytes(folder, write_all):
    """Draws into a scratch folder and lists each picture of `folder` whose
    bytes differ from the drawn one (or that is missing); 1 if any did."""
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


def picture_script(pictures, default_folder):
    """The command line of a script that draws `pictures` (file name: canvas):
    [folder] writes them there, --check [folder] compares them with the folder's."""
    def write_all(folder):
        os.makedirs(folder, exist_ok=True)
        for name, canvas in pictures.items():
            canvas.write_png(os.path.join(folder, name))

    args = sys.argv[1:]
    if args[:1] == ['--check']:
        sys.exit(check_bytes(os.path.normpath(args[1] if len(args) > 1 else default_folder), write_all))
    write_all(os.path.normpath(args[0] if args else default_folder))
