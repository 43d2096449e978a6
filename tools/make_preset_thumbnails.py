#!/usr/bin/env python3
"""Remakes the thumbnails of an effect's shipped presets.

Each preset named in the effect's index file is applied by the reference host and rendered over a
small test layer for a few dozen frames; the last frame, shrunk to the strip's thumbnail size,
becomes the preset's 24-bit bitmap. An effect may frame its thumbnails in its own way (FRAMINGS).

usage: make_preset_thumbnails.py FXHOST MODULE PRESET_FOLDER INDEX_FILE [FRAMES]
  e.g. make_preset_thumbnails.py build/linux/fxhost build/linux/plugins/TervoRays64.AEX \
           presets/Kelvane/Rays Rays.prs 3
"""
import os
import random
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


def dark_layer(path):
    """A transparent layer: the light alone, on black."""
    write_png(path, WIDTH, HEIGHT, [[0, 0, 0, 0] * WIDTH for _ in range(HEIGHT)])


def specks_layer(path):
    """A dark, opaque layer with a few white specks: the bright spots highlights look for."""
    rnd = random.Random(7)
    specks = [(rnd.uniform(0.1, 0.9) * WIDTH, rnd.uniform(0.12, 0.88) * HEIGHT, rnd.uniform(8, 14)) for _ in range(10)]
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            light = max(max(0.0, 1 - ((x - sx) ** 2 + (y - sy) ** 2) ** 0.5 / r) for sx, sy, r in specks)
            base = (24 + 20 * y // HEIGHT, 28 + 16 * y // HEIGHT, 44)
            row += [round(c + (255 - c) * min(1.0, 2 * light)) for c in base] + [255]
        rows.append(row)
    write_png(path, WIDTH, HEIGHT, rows)


def point(fx, fy):
    """A point parameter's --set value at fractions of the layer."""
    return "%d,%d" % (round(fx * WIDTH), round(fy * HEIGHT))


# The lens flare's strips each set one group of elements. Its thumbnails show that group alone on
# black (every other element is switched off before the preset is applied, leaving a small glow to
# mark the light), around a light in the middle; the lens spread, whose reflections lie along the
# axis, puts the light up left and the axis's far end down right, so that they cross the thumbnail.
FLARE_ELEMENTS_OFF = [
    "Type of halo\t2", "Value of halo\t60", "Size of halo\t25", "Moire type of halo\t1",
    "Color of halo\t255 255 255 255", "Rainbow of halo\t0", "Crown use\t0", "Type of regular rays\t1", "Type of chroma rays\t1",
    "Type of lens spread\t1", "Type of chroma hoop\t1", "Ring use\t0", "Type of sunshade\t1",
    "Aperture gleam use\t0", "Type of fascia\t1",
]
# A flare of the layer's width (the default is 60 %), so that the group fills the thumbnail.
FLARE_CENTRED = ["Size=100", "Position of flare=" + point(0.5, 0.5), "Position of center=" + point(0.75, 0.75)]
FLARE_ALONG_AXIS = ["Size=100", "Position of flare=" + point(0.22, 0.25), "Position of center=" + point(0.5, 0.5)]

# Per index file: the test layer, the lines applied before each preset, and --set values per
# section of the index (applied after the preset).
FRAMINGS = {
    "lensflare.prs": {
        "layer": dark_layer,
        "before": FLARE_ELEMENTS_OFF,
        "sections": {"Galo": FLARE_CENTRED, "Rays": FLARE_CENTRED, "Hoop": FLARE_CENTRED,
                     "Spread": FLARE_ALONG_AXIS, "Misc": FLARE_CENTRED},
    },
    # Highlights glint on the layer's bright specks, which the default mask (white) picks out.
    "highlight.prs": {"layer": specks_layer},
}


def index_entries(folder, index_file):
    """(section, preset file, thumbnail file) for every entry of the index."""
    with open(os.path.join(folder, index_file), "rb") as f:
        lines = f.read().decode("ascii").splitlines()[1:]
    section = ""
    for line in lines:
        if line.startswith("["):
            section = line[1:].split("]")[0]
            continue
        tokens = line.split()
        if len(tokens) >= 2 and not line.startswith(";"):
            yield section, tokens[0], tokens[1]


def framed_preset(work, preset_path, before):
    """The preset with the framing's lines in front of its own, in the preset format."""
    if not before:
        return preset_path
    with open(preset_path, "rb") as f:
        lines = f.read().split(b"\r\n")
    path = os.path.join(work, "framed.txt")
    with open(path, "wb") as f:
        f.write(b"\r\n".join([lines[0]] + [line.encode("ascii") for line in before] + lines[1:]))
    return path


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
    framing = FRAMINGS.get(index_file, {})
    with tempfile.TemporaryDirectory() as work:
        layer = os.path.join(work, "layer.png")
        framing.get("layer", test_layer)(layer)
        for section, preset, bitmap in index_entries(folder, index_file):
            preset_path = framed_preset(work, os.path.join(folder, preset), framing.get("before"))
            command = [fxhost, "render", module, "--input", layer, "--output", os.path.join(work, "f%03d.png"),
                       "--raw", os.path.join(work, "f%03d.raw"), "--frames", str(frames),
                       "--preset", preset_path]
            for value in framing.get("sections", {}).get(section, []):
                command += ["--set", value]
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
