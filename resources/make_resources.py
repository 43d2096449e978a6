#!/usr/bin/env python3
"""Makes every bitmap, the icon and the sample frame the project carries.

Python 3 standard library only. The outputs are committed, so a build needs no run of this script;
run it again after changing a picture here:  python3 resources/make_resources.py
"""
import math
import os
import random
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
BITMAPS = os.path.join(HERE, "bitmaps")

# ---------------------------------------------------------------- files

def write_bmp24(path, width, height, pixel, flip=False):
    """pixel(x, y) -> (r, g, b), y from the top. flip stores the picture upside down (for the
    bitmaps the effect panel hands to the host bottom row first)."""
    row_bytes = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((clamp(b), clamp(g), clamp(r)))
        row += b"\0" * (row_bytes - len(row))
        rows.append(bytes(row))
    if not flip:
        rows.reverse()  # a BMP stores the bottom row first
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def write_bmp8_grey(path, width, height, value):
    """An 8-bit bitmap with a grey palette; value(x, y) -> 0..255, y from the top."""
    row_bytes = (width + 3) // 4 * 4
    rows = []
    for y in range(height):
        row = bytes(clamp(value(x, y)) for x in range(width)) + b"\0" * (row_bytes - width)
        rows.append(row)
    rows.reverse()
    data = b"".join(rows)
    palette = b"".join(bytes((i, i, i, 0)) for i in range(256))
    offset = 54 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(data), 2835, 2835, 256, 0)
    with open(path, "wb") as f:
        f.write(header + info + palette + data)


def write_png_rgba(path, width, height, rows):
    """rows: list of bytes objects of RGBA pixels, top row first."""
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + r for r in rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def write_ico(path, size, pixel):
    """A 32-bit icon of one image; pixel(x, y) -> (r, g, b, a)."""
    rows = []
    for y in range(size):
        rows.append(b"".join(bytes((clamp(b), clamp(g), clamp(r), clamp(a)))
                             for r, g, b, a in (pixel(x, y) for x in range(size))))
    rows.reverse()
    mask_row = (size + 31) // 32 * 4
    image = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    image += b"".join(rows) + b"\0" * (mask_row * size)
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(header + entry + image)


def clamp(v):
    return max(0, min(255, int(v)))

# ---------------------------------------------------------------- a small pixel font

FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "?": ["01110", "10001", "00001", "00110", "00100", "00000", "00100"],
    "i": ["00100", "00000", "01100", "00100", "00100", "00100", "01110"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    " ": ["00000"] * 7,
}


def text_mask(text, scale):
    """Set of (x, y) pixels of the text at the given scale, and its width and height."""
    pixels = set()
    x0 = 0
    for ch in text:
        glyph = FONT.get(ch, FONT["?"])
        for gy, line in enumerate(glyph):
            for gx, bit in enumerate(line):
                if bit == "1":
                    for sy in range(scale):
                        for sx in range(scale):
                            pixels.add((x0 + gx * scale + sx, gy * scale + sy))
        x0 += 6 * scale
    return pixels, x0 - scale, 7 * scale

# ---------------------------------------------------------------- pictures

def glow(x, y, cx, cy, radius):
    d = math.hypot(x - cx, y - cy) / radius
    return max(0.0, 1.0 - d) ** 2


def star(x, y, cx, cy, length, width):
    dx, dy = abs(x - cx), abs(y - cy)
    arm = max(0.0, 1.0 - dx / length) * max(0.0, 1.0 - dy / width) + \
          max(0.0, 1.0 - dy / length) * max(0.0, 1.0 - dx / width)
    return min(1.0, arm)


def make_texture():
    # 999: a noise-like 30 x 30 texture, smooth enough to modulate a glow, tiling at its edges.
    rnd = random.Random(999)
    phases = [(rnd.uniform(0, 6.283), rnd.randint(1, 4), rnd.randint(1, 4)) for _ in range(6)]
    def value(x, y):
        v = 0.0
        for p, fx, fy in phases:
            v += math.sin(2 * math.pi * (fx * x / 30.0 + fy * y / 30.0) + p)
        v = v / len(phases) * 1.6
        grain = rnd.uniform(-0.25, 0.25)
        g = 128 + 110 * max(-1.0, min(1.0, v + grain))
        return (g, g, g)
    write_bmp24(os.path.join(BITMAPS, "999.bmp"), 30, 30, value)


def make_sprites():
    # 9991 and 9992: 100 x 100 quadrant sprites; 9993: a 200 x 200 whole sprite.
    write_bmp8_grey(os.path.join(BITMAPS, "9991.bmp"), 100, 100,
                    lambda x, y: 255 * min(1.0, glow(x, y, 0, 0, 100) + 0.6 * star(x, y, 0, 0, 100, 6)))
    write_bmp8_grey(os.path.join(BITMAPS, "9992.bmp"), 100, 100,
                    lambda x, y: 255 * min(1.0, 0.8 * glow(x, y, 0, 0, 95) +
                                           0.5 * max(0.0, 1.0 - abs(math.hypot(x, y) - 70) / 6)))
    def big(x, y):
        r = math.hypot(x - 100, y - 100)
        ring = max(0.0, 1.0 - abs(r - 80) / 5) * 0.55
        return 255 * min(1.0, glow(x, y, 100, 100, 100) + ring + 0.7 * star(x, y, 100, 100, 100, 4))
    write_bmp8_grey(os.path.join(BITMAPS, "9993.bmp"), 200, 200, big)


PANEL_TOP = (18, 24, 40)
PANEL_BOTTOM = (6, 8, 16)
ACCENT = (255, 170, 60)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def make_backdrops():
    names = {"emitter": "CINDREL", "rays": "RAYS", "flare": "FLARE", "highlights": "HIGHLIGHT",
             "blink": "BLINK"}
    for key, name in names.items():
        title, tw, th = text_mask("KELVANE " + name, 3)
        sub, sw, sh = text_mask("VANTOREL", 2)
        tx, ty = 120, 24
        sx, sy = 122, 60
        def pixel(x, y):
            c = mix(PANEL_TOP, PANEL_BOTTOM, y / 99.0)
            # a soft flare in the right part of the panel
            c = mix(c, ACCENT, min(1.0, 0.9 * glow(x, y, 395, 50, 60) + 0.5 * star(x, y, 395, 50, 55, 2)))
            if (x - tx, y - ty) in title:
                c = (250, 236, 210)
            elif (x - tx - 2, y - ty - 2) in title:
                c = mix(c, (0, 0, 0), 0.6)
            if (x - sx, y - sy) in sub:
                c = ACCENT
            if x == 0 or y == 0 or x == 444 or y == 99:
                c = (70, 80, 110)
            return c
        write_bmp24(os.path.join(BITMAPS, "998_%s.bmp" % key), 445, 100, pixel, flip=True)


def make_buttons():
    # (normal id, hovered id, width, height, symbol)
    buttons = [(992, 993, 41, 36, "?"), (994, 995, 52, 55, "W"), (996, 997, 45, 39, "i")]
    for normal, hovered, w, h, symbol in buttons:
        mask, mw, mh = text_mask(symbol, 3)
        for bid, hot in ((normal, False), (hovered, True)):
            def pixel(x, y):
                face = (44, 54, 84) if not hot else (90, 70, 40)
                c = mix(mix(face, (255, 255, 255), 0.18), face, y / max(1, h - 1))
                if x in (0, w - 1) or y in (0, h - 1):
                    c = ACCENT if hot else (110, 124, 160)
                if (x - (w - mw) // 2, y - (h - mh) // 2) in mask:
                    c = (255, 255, 255) if hot else (220, 226, 240)
                return c
            write_bmp24(os.path.join(BITMAPS, "%d.bmp" % bid), w, h, pixel, flip=True)


def make_arrows():
    # left: normal 550, pressed 551, cannot 563; right: normal 561, pressed 560, cannot 553
    states = {"normal": ((40, 48, 72), (230, 236, 250)), "pressed": ((90, 70, 40), (255, 200, 120)),
              "cannot": ((40, 42, 48), (90, 94, 104))}
    ids = {("left", "normal"): 550, ("left", "pressed"): 551, ("left", "cannot"): 563,
           ("right", "normal"): 561, ("right", "pressed"): 560, ("right", "cannot"): 553}
    for (side, state), bid in ids.items():
        back, fore = states[state]
        def pixel(x, y):
            # a triangle 10 pixels wide and 20 high, centred
            t = y - 15
            inside = 0 <= t <= 20 and abs(t - 10) <= (x - 3 if side == "left" else 12 - x)
            if side == "left":
                inside = 0 <= t <= 20 and (x - 3) >= abs(t - 10) * 0.5 and x <= 12
            else:
                inside = 0 <= t <= 20 and (12 - x) >= abs(t - 10) * 0.5 and x >= 3
            return fore if inside else back
        write_bmp24(os.path.join(BITMAPS, "%d.bmp" % bid), 16, 50, pixel, flip=True)


def make_skins():
    # button skins, 18 x 24: (left cap, middle, right cap) for normal, default, hover, pressed
    sets = {(124, 123, 125): (214, 218, 228), (127, 126, 128): (190, 208, 240),
            (130, 129, 131): (236, 226, 204), (133, 132, 134): (170, 176, 190)}
    for (left, middle, right), face in sets.items():
        for bid, part in ((left, "left"), (middle, "middle"), (right, "right")):
            def pixel(x, y):
                c = mix(mix(face, (255, 255, 255), 0.5), face, y / 23.0)
                edge = (120, 126, 140)
                if y in (0, 23):
                    return edge
                if part == "left" and x == 0 or part == "right" and x == 17:
                    return edge
                return c
            write_bmp24(os.path.join(BITMAPS, "%d.bmp" % bid), 18, 24, pixel)


def make_about_picture():
    # 9994: the About dialog's picture, 181 x 315.
    title, tw, th = text_mask("KELVANE", 3)
    def pixel(x, y):
        c = mix((12, 16, 32), (40, 20, 10), y / 314.0)
        c = mix(c, ACCENT, min(1.0, glow(x, y, 90, 120, 80) + 0.8 * star(x, y, 90, 120, 85, 2)))
        if (x - (181 - tw) // 2, y - 250) in title:
            c = (250, 236, 210)
        return c
    write_bmp24(os.path.join(BITMAPS, "9994.bmp"), 181, 315, pixel)


def make_icon():
    def pixel(x, y):
        v = min(1.0, glow(x, y, 15.5, 15.5, 16) + star(x, y, 15.5, 15.5, 16, 1.5))
        return (255, 200 * v + 40, 90 * v, 255 * v)
    write_ico(os.path.join(HERE, "icons", "kelvane.ico"), 32, pixel)


def make_sample_frame():
    # 1920 x 1080 RGBA: a dark layer, transparent at the corners, with a few bright shapes.
    width, height = 1920, 1080
    rows = []
    for y in range(height):
        row = bytearray(width * 4)
        for x in range(width):
            r = 14 + 20 * y / height
            g = 18 + 14 * y / height
            b = 34 + 30 * y / height
            a = 255
            if math.hypot(x - 960, y - 540) > 1000:  # transparent corners
                a = 0
            # a bright disc, a bright bar and a ring
            if math.hypot(x - 600, y - 420) < 90:
                r, g, b = 255, 236, 190
            elif 1150 <= x <= 1550 and 620 <= y <= 660:
                r, g, b = 200, 230, 255
            elif abs(math.hypot(x - 1300, y - 330) - 120) < 10:
                r, g, b = 255, 160, 80
            elif 300 <= x <= 420 and 760 <= y <= 880:
                r, g, b = 120, 255, 160
            i = x * 4
            row[i:i + 4] = bytes((clamp(r), clamp(g), clamp(b), a))
        rows.append(bytes(row))
    os.makedirs(os.path.join(HERE, "..", "samples"), exist_ok=True)
    write_png_rgba(os.path.join(HERE, "..", "samples", "sample_1920x1080.png"), width, height, rows)


if __name__ == "__main__":
    os.makedirs(BITMAPS, exist_ok=True)
    make_texture()
    make_sprites()
    make_backdrops()
    make_buttons()
    make_arrows()
    make_skins()
    make_about_picture()
    make_icon()
    make_sample_frame()
