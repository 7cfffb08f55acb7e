#!/usr/bin/env python3
"""Draws the world's surface textures as tileable RGB PNG files.

    python3 tools/make_world_textures.py [assets/textures]

The pictures are light and mostly neutral in colour: a material tints them with
its colour, so one dirt picture serves a sandy track and a dark rocky one.
Noise is periodic value noise, so every texture repeats without a seam.
"""
import math
import random
import sys
from pathlib import Path

from make_ui_pictures import write_png


def periodic_noise(size, cells, seed):
    """Smooth value noise on a size x size grid that wraps at the edges."""
    rng = random.Random(seed)
    lattice = [[rng.random() for _ in range(cells)] for _ in range(cells)]
    step = size / cells

    def smooth(t):
        return t * t * (3 - 2 * t)

    out = []
    for y in range(size):
        gy, fy = divmod(y / step, 1)
        y0, y1 = int(gy) % cells, (int(gy) + 1) % cells
        row = []
        for x in range(size):
            gx, fx = divmod(x / step, 1)
            x0, x1 = int(gx) % cells, (int(gx) + 1) % cells
            sx, sy = smooth(fx), smooth(fy)
            top = lattice[y0][x0] + (lattice[y0][x1] - lattice[y0][x0]) * sx
            bottom = lattice[y1][x0] + (lattice[y1][x1] - lattice[y1][x0]) * sx
            row.append(top + (bottom - top) * sy)
        out.append(row)
    return out


def fractal(size, seed, octaves=(4, 8, 16, 32, 64)):
    layers = [periodic_noise(size, cells, seed + i) for i, cells in enumerate(octaves)]
    total = sum(0.5 ** i for i in range(len(octaves)))
    return [[sum(layer[y][x] * 0.5 ** i for i, layer in enumerate(layers)) / total for x in range(size)]
            for y in range(size)]


def clamp(v):
    return max(0, min(255, int(v)))


def rows_of(size, colour_at):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            r, g, b = colour_at(x, y)
            row += [clamp(r), clamp(g), clamp(b), 255]
        rows.append(row)
    return rows


def dirt(size=256):
    n = fractal(size, 11)
    pebbles = periodic_noise(size, 48, 99)

    def colour(x, y):
        v = 0.72 + 0.5 * (n[y][x] - 0.5)
        if pebbles[y][x] > 0.8:  # small light stones
            v += 0.08
        return 255 * v, 240 * v, 215 * v
    return rows_of(size, colour)


def crate(size=128):
    grain = fractal(size, 21, octaves=(2, 4, 32, 64))
    planks = 4

    def colour(x, y):
        border = min(x, y, size - 1 - x, size - 1 - y)
        wood = 0.78 + 0.35 * (grain[y][x] - 0.5) + 0.06 * math.sin(y * 0.9 + grain[y][x] * 6)
        if border < 10:
            wood *= 0.78  # the frame
        elif (y - 10) % ((size - 20) // planks) < 2:
            wood *= 0.55  # seams between planks
        elif abs(x - y) < 7 or abs(x + y - size) < 7:
            wood *= 0.85  # the diagonal braces
        return 250 * wood, 205 * wood, 150 * wood
    return rows_of(size, colour)


def stripes(size=128):
    def colour(x, y):
        band = ((x + y) // (size // 4)) % 2
        v = 245 if band == 0 else 40
        return (v, v, v) if band == 0 else (230, 40, 30)
    return rows_of(size, colour)


def rock(size=256):
    n = fractal(size, 31, octaves=(3, 6, 12, 24, 48, 96))

    def colour(x, y):
        v = 0.55 + 0.8 * (n[y][x] - 0.5)
        ridge = abs(n[y][x] - 0.5) < 0.02
        if ridge:
            v *= 0.7
        return 235 * v, 235 * v, 240 * v
    return rows_of(size, colour)


def grass(size=128):
    n = fractal(size, 41, octaves=(8, 16, 32, 64))

    def colour(x, y):
        v = 0.8 + 0.35 * (n[y][x] - 0.5)
        return 235 * v, 250 * v, 220 * v
    return rows_of(size, colour)


def sand(size=256):
    """Canyon floor: fine grain with wind ripples running across the picture."""
    n = fractal(size, 51, octaves=(4, 8, 16, 64))

    def colour(x, y):
        ripple = 0.04 * math.sin(2 * math.pi * (y * 6 / size + 0.6 * n[y][x]))
        v = 0.8 + 0.3 * (n[y][x] - 0.5) + ripple
        return 255 * v, 236 * v, 214 * v
    return rows_of(size, colour)


def sandstone(size=256):
    """Canyon walls and mesas: horizontal strata, each band its own shade, broken by noise."""
    n = fractal(size, 61, octaves=(3, 6, 12, 48))
    bands = [0.92, 0.78, 0.86, 0.7, 0.95, 0.82, 0.74, 0.88]

    def colour(x, y):
        band = bands[int((y + 10 * n[y][x]) * len(bands) / size) % len(bands)]
        v = band + 0.25 * (n[y][x] - 0.5)
        return 255 * v, 228 * v, 205 * v
    return rows_of(size, colour)


def asphalt(size=256):
    """City ground: dark fine grit with lighter chips and a few patched squares."""
    n = fractal(size, 71, octaves=(16, 32, 64))
    chips = periodic_noise(size, 64, 72)
    patches = periodic_noise(size, 4, 73)

    def colour(x, y):
        v = 0.42 + 0.25 * (n[y][x] - 0.5)
        if chips[y][x] > 0.78:
            v += 0.12
        if patches[y][x] > 0.72:
            v *= 0.85  # an old repair, a shade darker
        return 235 * v, 235 * v, 245 * v
    return rows_of(size, colour)


def facade(size=128):
    """A block of flats at dusk: a grid of windows on a plain wall, some of them lit."""
    rng = random.Random(81)
    columns, floors = 4, 4
    lit = [[rng.random() < 0.45 for _ in range(columns)] for _ in range(floors)]
    cell = size // columns

    def colour(x, y):
        cx, cy = x % cell, y % cell
        if 6 <= cx < cell - 6 and 8 <= cy < cell - 6:
            if lit[y // cell][x // cell]:
                return 255, 214, 140
            return 60, 70, 92
        return 200, 200, 205
    return rows_of(size, colour)


PICTURES = {
    "dirt.png": dirt,
    "crate.png": crate,
    "stripes.png": stripes,
    "rock.png": rock,
    "grass.png": grass,
    "sand.png": sand,
    "sandstone.png": sandstone,
    "asphalt.png": asphalt,
    "facade.png": facade,
}


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets" / "textures")
    folder.mkdir(parents=True, exist_ok=True)
    for name, draw in PICTURES.items():
        rows = draw()
        write_png(folder / name, len(rows[0]) // 4, len(rows), rows)
        print("wrote", folder / name)


if __name__ == "__main__":
    main()
