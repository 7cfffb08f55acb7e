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


PICTURES = {
    "dirt.png": dirt,
    "crate.png": crate,
    "stripes.png": stripes,
    "rock.png": rock,
    "grass.png": grass,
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
