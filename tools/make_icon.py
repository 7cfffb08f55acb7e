#!/usr/bin/env python3
"""Draws the game's desktop icon at the sizes a desktop's icon theme asks for.

    python3 tools/make_icon.py [desktop/icons]

A bike on its back wheel over an orange rounded square: two wheels, the frame, the fork and
the rider. Each size is drawn afresh from the shapes (no scaling), so the small ones stay crisp.
Writes korvane-<size>.png for 16, 32, 48, 64, 128 and 256 pixels.
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_ui_pictures import circle, rounded_box, segment, subtract, union, render, write_png  # noqa: E402

SIZES = (16, 32, 48, 64, 128, 256)

ORANGE = (240, 120, 32)
DARK = (34, 30, 40)
WHITE = (250, 248, 240)


def ring(cx, cy, outer, inner):
    return subtract(circle(cx, cy, outer), circle(cx, cy, inner))


# The bike climbs to the upper right in a wheelie: rear wheel low left, front wheel raised.
REAR = (-0.42, -0.42)
FRONT = (0.42, -0.08)
LAYERS = [
    (rounded_box(0, 0, 0.94, 0.94, 0.28), ORANGE),
    (ring(*REAR, 0.3, 0.17), DARK),
    (ring(*FRONT, 0.3, 0.17), DARK),
    (union(segment(*REAR, -0.02, -0.12, 0.07),          # rear fork
           segment(-0.02, -0.12, 0.3, 0.12, 0.09),     # tank and seat
           segment(0.3, 0.12, *FRONT, 0.06),           # front fork
           segment(0.22, 0.12, 0.3, 0.32, 0.05)), DARK),  # handlebar
    (union(circle(-0.02, 0.5, 0.13),                   # the rider's helmet
           segment(-0.08, 0.34, -0.12, 0.0, 0.08),     # back
           segment(-0.05, 0.3, 0.26, 0.32, 0.05)), WHITE),  # arm to the bars
]


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "desktop" / "icons")
    folder.mkdir(parents=True, exist_ok=True)
    for size in SIZES:
        path = folder / f"korvane-{size}.png"
        write_png(path, size, size, render(LAYERS, size))
        print(path)


if __name__ == "__main__":
    main()
