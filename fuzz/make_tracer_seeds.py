#!/usr/bin/env python3
"""Writes the tracer fuzzer's seed masks into fuzz/corpus/tracer_fuzz/ in its input form (see
tracer_fuzz.cpp): five header bytes, then rows of packed pixels. The mask ends with the input, so
each file holds every row of its mask. Most shapes come small, which the fuzzer runs hundreds of
times a second, and a few at up to 256 x 256; two at eight bits and 128 x 128 set the fuzzer's
first length limit there. The seeds are committed; run this again only to change them."""
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "tracer_fuzz")
DEPTH_CODES = {1: 0, 2: 1, 4: 2, 8: 3}


def encode(columns, rows, pixel, depth=1, tolerance=1.0, step=30, compare=False):
    """pixel(r, c) gives a value of `depth` bits; tolerance and step as the emitters pass them at
    full resolution (1 and 30) unless given."""
    tolerance_byte = round((tolerance + 2) * 16)
    assert 0 <= tolerance_byte <= 255 and 0 <= step + 8 <= 255
    header = bytes([columns - 1, rows - 1, tolerance_byte, step + 8, DEPTH_CODES[depth] | (4 if compare else 0)])
    body = bytearray()
    for r in range(rows):
        row = bytearray((columns * depth + 7) // 8)
        for c in range(columns):
            v = int(pixel(r, c))
            assert 0 <= v < (1 << depth)
            bit = c * depth
            row[bit // 8] |= v << (8 - depth - bit % 8)
        body += row
    return header + bytes(body)


def inside_disc(cx, cy, radius, r, c):
    return math.hypot(c + 0.5 - cx, r + 0.5 - cy) < radius


def segment_distance(x0, y0, x1, y1, x, y):
    dx, dy = x1 - x0, y1 - y0
    t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - x0 - t * dx, y - y0 - t * dy)


# Shapes of any size: each takes the mask's columns and rows (and a random source where it needs
# one) and gives the value of pixel (r, c).

def rings(w, h, width=7, labels=2):
    """Concentric rings around a centre off the pixel grid; more than two labels touch."""
    return lambda r, c: int(math.hypot(c - w * 0.497, r - h * 0.503) // width) % labels


def nested_squares(w, h, width):
    return lambda r, c: (max(abs(c - (w - 1) / 2), abs(r - (h - 1) / 2)) // width) % 2 == 0


def holes_with_islands(w, h):
    """A disc with holes, each hole holding a ring-shaped island."""
    s = min(w, h) / 240
    holes = [(60 * s, 60 * s, 30 * s), (150 * s, 70 * s, 22 * s), (90 * s, 160 * s, 35 * s), (180 * s, 170 * s, 15 * s)]

    def pixel(r, c):
        if not inside_disc(120 * s, 115 * s, 110 * s, r, c):
            return 0
        for cx, cy, radius in holes:
            if inside_disc(cx, cy, radius, r, c):
                island = inside_disc(cx + 3 * s, cy - 2 * s, radius * 0.45, r, c)
                return 1 if island and not inside_disc(cx + 3 * s, cy - 2 * s, radius * 0.2, r, c) else 0
        return 1

    return pixel


def diagonals(w, h):
    """Thin lines at several slopes, one and two pixels wide, crossing."""
    lines = [(0, 0, 1, 1, 0.5), (0, 1, 1, 0, 0.5), (0, 0.16, 1, 0.66, 0.5), (0.12, 0, 0.37, 1, 0.5),
             (0, 0.78, 1, 0.35, 1.0), (0.04, 0.98, 0.78, 0.02, 0.71), (0.5, 0, 0.504, 1, 0.5)]
    return lambda r, c: any(
        segment_distance(x0 * w, y0 * h, x1 * w, y1 * h, c + 0.5, r + 0.5) <= width for x0, y0, x1, y1, width in lines)


def checkerboard(size, labels=2):
    return lambda r, c: (r // size + (labels - 1) * (c // size)) % labels


def smooth_noise(w, h, cell, level, rng):
    """Smooth noise cut at a level, as a real layer's alpha: blobs with holes."""
    gw, gh = w // cell + 2, h // cell + 2
    grid = [[rng.random() for _ in range(gw)] for _ in range(gh)]

    def pixel(r, c):
        y, x = r / cell, c / cell
        i, j = int(y), int(x)
        fy, fx = y - i, x - j
        top = grid[i][j] * (1 - fx) + grid[i][j + 1] * fx
        bottom = grid[i + 1][j] * (1 - fx) + grid[i + 1][j + 1] * fx
        return top * (1 - fy) + bottom * fy > level

    return pixel


def spiral(w, h, pitch):
    """A band wound round the centre: one long border with many turns."""
    def pixel(r, c):
        x, y = c - (w - 1) / 2, r - (h - 1) / 2
        radius = math.hypot(x, y)
        turn = (radius - pitch / 2 * math.atan2(y, x) / math.pi) / pitch
        return radius < min(w, h) / 2 - 4 and (turn - math.floor(turn)) < 0.35

    return pixel


def pie(w, h):
    """Three slices on the background: three labels meet at the centre and at the rim."""
    def pixel(r, c):
        if not inside_disc(w / 2, h / 2, min(w, h) * 0.43, r, c):
            return 0
        return 1 + int((math.atan2(r + 0.5 - h / 2, c + 0.5 - w / 2) + math.pi) / (2 * math.pi / 3)) % 3

    return pixel


def regions(w, h, count, rng):
    """The label of the nearest of scattered sites."""
    sites = [(rng.uniform(0, w), rng.uniform(0, h), rng.randrange(4)) for _ in range(count)]
    return lambda r, c: min(sites, key=lambda s: math.hypot(s[0] - c, s[1] - r))[2]


def soft_disc(w, h):
    """Every alpha value on the rim of a disc."""
    radius = min(w, h) * 0.4
    return lambda r, c: max(0, min(255, int((radius - math.hypot(c - w * 0.49, r - h * 0.505)) * 40 + 128)))


def outside_label(w, h):
    """The outside's label inside the mask: along two sides and in a hole."""
    def pixel(r, c):
        if r < 2 or c >= w - 4:
            return 121
        if inside_disc(w * 0.42, h * 0.5, h * 0.25, r, c):
            return 121 if inside_disc(w * 0.42, h * 0.5, h * 0.1, r, c) else 255
        return 0

    return pixel


def edge_discs(w, h):
    """Discs cut by the frame."""
    discs = [(0, 0.5, 0.33), (0.85, 0.92, 0.37), (0.5, -0.08, 0.25)]
    return lambda r, c: any(inside_disc(x * w, y * h, radius * h, r, c) for x, y, radius in discs)


def seeds():
    rng = random.Random(26)
    noise = lambda density: (lambda r, c: rng.random() < density)

    # A few shapes at full size, where a trace meets tens of thousands of nodes.
    yield "rings_256", encode(256, 256, rings(256, 256))
    yield "holes_islands_240", encode(240, 232, holes_with_islands(240, 232))
    yield "diagonals_256", encode(256, 256, diagonals(256, 256))
    yield "blobs_256", encode(256, 256, smooth_noise(256, 256, 24, 0.55, rng))
    yield "spiral_256", encode(256, 256, spiral(256, 256, 12))
    yield "empty_256", encode(256, 256, lambda r, c: 0)

    # The same kinds small, most of the fuzzing. A third of the small ones have the plain tracer
    # trace them too (compare=True), which doubles their time; mutations set and clear it.
    yield "rings_40", encode(40, 40, rings(40, 40, 4))
    yield "rings_24", encode(24, 24, rings(24, 24, 3), compare=True)
    yield "holes_islands_64", encode(64, 62, holes_with_islands(64, 62))
    yield "nested_squares_36", encode(36, 36, nested_squares(36, 36, 3))
    yield "diagonals_48", encode(48, 48, diagonals(48, 48))
    yield "stairs_48x32", encode(48, 32, lambda r, c: c * 2 <= r * 3 + (r // 5) % 3, tolerance=0.5, step=2,
                                 compare=True)
    yield "spiral_48", encode(48, 48, spiral(48, 48, 8))
    yield "blobs_64", encode(64, 64, smooth_noise(64, 64, 6, 0.5, rng), tolerance=3, step=10)
    yield "edge_discs_64x40", encode(64, 40, edge_discs(64, 40))

    # Checkerboards: single pixels, where every inner node is a crossing, and blocks.
    yield "checker1_32", encode(32, 32, checkerboard(1))
    yield "checker1_12", encode(12, 12, checkerboard(1), compare=True)
    yield "checker1_64x8", encode(64, 8, checkerboard(1))
    yield "checker3_48x40", encode(48, 40, checkerboard(3))

    # Noise: dense, and sparse specks.
    yield "noise50_24", encode(24, 24, noise(0.5), compare=True)
    yield "specks_64", encode(64, 64, noise(0.04))

    # Three or four labels: rings that touch, slices meeting, regions, label blocks, label noise.
    yield "label_rings_48", encode(48, 48, rings(48, 48, 4, labels=4), depth=2)
    yield "pie_48x44", encode(48, 44, pie(48, 44), depth=2, compare=True)
    yield "regions_64", encode(64, 64, regions(64, 64, 9, rng), depth=2)
    yield "checker_labels_32", encode(32, 32, checkerboard(4, labels=4), depth=2)
    yield "label_noise_24", encode(24, 24, lambda r, c: rng.randrange(4), depth=2, compare=True)
    yield "bands16_32", encode(32, 32, lambda r, c: ((r + 2 * c) // 5) % 16, depth=4, step=4, compare=True)

    # Eight bits: a soft edge, the outside's label inside, grey noise; the first two large too.
    yield "soft_disc_32", encode(32, 32, soft_disc(32, 32), depth=8)
    yield "outside_label_40", encode(40, 40, outside_label(40, 40), depth=8, compare=True)
    yield "grey_noise_12", encode(12, 12, lambda r, c: rng.randrange(256), depth=8, compare=True)
    yield "soft_disc_128", encode(128, 128, soft_disc(128, 128), depth=8)
    yield "outside_label_128", encode(128, 128, outside_label(128, 128), depth=8)

    # Edge cases: a full mask, lines of one pixel.
    yield "full_16", encode(16, 16, lambda r, c: 1, compare=True)
    yield "row_256x1", encode(256, 1, lambda r, c: (c // 5) % 3 == 0)
    yield "column_1x256", encode(1, 256, lambda r, c: (r // 7) % 2)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in os.listdir(OUT):
        os.remove(os.path.join(OUT, name))
    total = 0
    for name, data in seeds():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
        total += len(data)
    print(f"{len(os.listdir(OUT))} seeds, {total} bytes, in {OUT}")


if __name__ == "__main__":
    main()
