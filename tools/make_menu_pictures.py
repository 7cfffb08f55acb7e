#!/usr/bin/env python3
"""Draws the menu's own pictures as small RGBA PNG files, in the style of the
in-level interface's pictures (whose shapes and writer it uses).

    python3 tools/make_menu_pictures.py [assets/textures]

Icons are white on transparent, tinted by the scene; the locked level tile and
the four promotion tiles keep their own colours.
"""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_ui_pictures import (arc, circle, polygon, rounded_box, segment, subtract,  # noqa: E402
                              union, write_pictures)


def star(cx, cy, outer, inner):
    """A five-pointed star: the inner pentagon and one triangle per point."""
    def point(k, radius):
        a = math.radians(90 + k * 36)
        return cx + radius * math.cos(a), cy + radius * math.sin(a)
    pentagon = polygon([point(2 * k + 1, inner) for k in range(5)])
    tips = [polygon([point(2 * k - 1, inner), point(2 * k, outer), point(2 * k + 1, inner)])
            for k in range(5)]
    return union(pentagon, *tips)


def padlock(cx, cy, scale):
    body = rounded_box(cx, cy - 0.18 * scale, 0.5 * scale, 0.4 * scale, 0.08 * scale)
    shackle = union(arc(cx, cy + 0.22 * scale, 0.3 * scale, 0, 180, 0.09 * scale),
                    segment(cx - 0.3 * scale, cy + 0.22 * scale, cx - 0.3 * scale, cy + 0.05 * scale, 0.09 * scale),
                    segment(cx + 0.3 * scale, cy + 0.22 * scale, cx + 0.3 * scale, cy + 0.05 * scale, 0.09 * scale))
    keyhole = union(circle(cx, cy - 0.12 * scale, 0.1 * scale),
                    rounded_box(cx, cy - 0.3 * scale, 0.04 * scale, 0.13 * scale))
    return union(subtract(body, keyhole), shackle)


def chevron(pointing_left):
    s = -1 if pointing_left else 1
    return union(segment(-0.22 * s, 0.55, 0.3 * s, 0, 0.14), segment(0.3 * s, 0, -0.22 * s, -0.55, 0.14))


def power():
    return union(arc(0, -0.08, 0.52, 125, 55, 0.11), segment(0, 0.65, 0, 0.1, 0.11))


def grid():
    return union(*[rounded_box(x, y, 0.26, 0.26, 0.08) for x in (-0.33, 0.33) for y in (-0.33, 0.33)])


def shield():
    outline = union(polygon([(-0.6, 0.62), (0.6, 0.62), (0.6, 0.0), (0, -0.72), (-0.6, 0.0)][::-1]))
    tick = union(segment(-0.28, 0.02, -0.06, -0.2, 0.09), segment(-0.06, -0.2, 0.32, 0.3, 0.09))
    return subtract(outline, tick)


def check():
    return union(segment(-0.55, 0.02, -0.15, -0.4, 0.13), segment(-0.15, -0.4, 0.6, 0.45, 0.13))


def tile(colour):
    return (rounded_box(0, 0, 0.96, 0.96, 0.24), colour)


ICONS = {
    "menu_star.png": star(0, -0.03, 0.95, 0.4),
    "menu_lock.png": padlock(0, 0.05, 1.2),
    "menu_arrow_left.png": chevron(pointing_left=True),
    "menu_arrow_right.png": chevron(pointing_left=False),
    "menu_power.png": power(),
    "menu_games.png": grid(),
    "menu_privacy.png": shield(),
    "menu_check.png": check(),
}

COLOURED = {
    # A locked level: a slate tile with a small pale padlock low down, clear of the level number.
    "menu_level_locked.png": [tile((58, 64, 82)), (rounded_box(0, 0, 0.84, 0.84, 0.18), (72, 79, 100)),
                              (padlock(0, -0.6, 0.4), (196, 202, 216))],
    # The four other games of the maker, each a coloured tile with its own sign.
    "menu_promo_1.png": [tile((235, 96, 40)), (polygon([(-0.7, -0.5), (0.7, -0.5), (0.05, 0.6)]), (255, 236, 200)),
                         (polygon([(-0.1, 0.35), (0.05, 0.6), (0.2, 0.35)][::-1]), (255, 255, 255))],
    "menu_promo_2.png": [tile((40, 150, 230)), (subtract(circle(0, 0, 0.62), circle(0, 0, 0.44)), (255, 255, 255)),
                         (union(segment(-0.45, 0, 0.45, 0, 0.06), segment(0, -0.45, 0, 0.45, 0.06)), (255, 255, 255))],
    "menu_promo_3.png": [tile((60, 175, 80)), (rounded_box(-0.45, 0, 0.06, 0.62, 0.03), (255, 255, 255)),
                         (polygon([(-0.4, 0.6), (0.55, 0.35), (-0.4, 0.1)][::-1]), (255, 220, 60))],
    "menu_promo_4.png": [tile((150, 70, 210)), (star(0, -0.03, 0.7, 0.3), (255, 214, 60))],
}


if __name__ == "__main__":
    write_pictures(ICONS, COLOURED)
