#!/usr/bin/env python3
"""Remakes the thumbnails of an effect's shipped presets.

Each preset named in the effect's index file is applied by the reference host and rendered over a
small test layer for a few dozen frames; the last frame, shrunk to the strip's thumbnail size,
becomes the preset's 24-bit bitmap.

usage: make_preset_thumbnails.py FXHOST MODULE PRESET_FOLDER INDEX_FILE [FRAMES]
  e.g. make_preset_thumbnails.py build/linux/fxhost build/linux/plugins/TervoRays64.AEX \
           presets/Kelvane/Rays Rays.prs 3
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

WIDTH, HEIGHT = 352, 264      # rendered size
SHRINK = 4                    # to 88 x 66, what a strip slot shows
FRAMES = 40


def write_png(path, width, height, rgba_rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + bytes(row) for row in rgba_rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def test_layer(path):
    """A transparent layer with an opaque, shaded disc in the middle: something to emit from."""
    rows = []
    cx, cy, r = WIDTH / 2, HEIGHT / 2, HEIGHT * 0.3
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d <= r:
                shade = int(60 + 120 * (1 - d / r))
                row += [shade, shade // 2, 40, 255]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    write_png(path, WIDTH, HEIGHT, rows)


def index_entries(folder, index_file):
    with open(os.path.join(folder, index_file), "rb") as f:
        lines = f.read().decode("ascii").splitlines()[1:]
    for line in lines:
        tokens = line.split()
        if len(tokens) >= 2 and not line.startswith("[") and not line.startswith(";"):
            yield tokens[0], tokens[1]


def write_bmp(path, width, height, rgb_rows):
    stride = (width * 3 + 3) & ~3
    data = b""
    for row in reversed(rgb_rows):
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        data += line + b"\0" * (stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def thumbnail(raw_path):
    with open(raw_path, "rb") as f:
        raw = f.read()
    w, h = WIDTH // SHRINK, HEIGHT // SHRINK
    rows = []
    for ty in range(h):
        row = []
        for tx in range(w):
            total = [0, 0, 0]
            for y in range(ty * SHRINK, ty * SHRINK + SHRINK):
                for x in range(tx * SHRINK, tx * SHRINK + SHRINK):
                    a, r, g, b = raw[(y * WIDTH + x) * 4:(y * WIDTH + x) * 4 + 4]
                    total[0] += r * a // 255
                    total[1] += g * a // 255
                    total[2] += b * a // 255
            row.append(tuple(min(255, t // (SHRINK * SHRINK)) for t in total))
        rows.append(row)
    return w, h, rows


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    fxhost, module, folder, index_file = sys.argv[1:5]
    frames = int(sys.argv[5]) if len(sys.argv) > 5 else FRAMES
    with tempfile.TemporaryDirectory() as work:
        layer = os.path.join(work, "layer.png")
        test_layer(layer)
        for preset, bitmap in index_entries(folder, index_file):
            command = [fxhost, "render", module, "--input", layer, "--output", os.path.join(work, "f%03d.png"),
                       "--raw", os.path.join(work, "f%03d.raw"), "--frames", str(frames),
                       "--preset", os.path.join(folder, preset)]
            # Thumbnails show the light over the layer unless the preset says otherwise.
            with open(os.path.join(folder, preset), "rb") as f:
                if b"Mix with original" not in f.read():
                    command += ["--set", "Mix with original=Normal"]
            subprocess.run(command, check=True)
            w, h, rows = thumbnail(os.path.join(work, "f%03d.raw" % (frames - 1)))
            write_bmp(os.path.join(folder, bitmap), w, h, rows)
            print(bitmap)


if __name__ == "__main__":
    main()
