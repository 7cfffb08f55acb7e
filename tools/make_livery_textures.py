#!/usr/bin/env python3
"""Draws the riders' suits and the bikes' paint as small RGB PNG files.

    python3 tools/make_livery_textures.py [assets/textures]

The level dresses the shared rider and bike materials with one of these
(rider_0..rider_3, bike_0..bike_2), so each picture carries its own colours and
the materials stay white. Round parts map u around and v along, boxes 0..1 per
face: a band across v and a stripe along u show on every part.
"""
import sys
from pathlib import Path

from make_ui_pictures import write_png

SIZE = 64

# (base, band across, stripe along) as 0..255 RGB.
RIDERS = [
    ((38, 89, 204), (242, 242, 242), (20, 40, 110)),    # blue, white bands
    ((200, 30, 36), (25, 25, 28), (250, 200, 40)),      # red, black bands, gold piping
    ((70, 175, 60), (245, 230, 60), (20, 70, 25)),      # green, yellow bands
    ((32, 32, 36), (250, 130, 20), (200, 200, 205)),    # black, orange bands
]
BIKES = [
    ((212, 33, 28), (245, 245, 245), (120, 15, 12)),    # red, white flash
    ((30, 150, 215), (240, 240, 250), (15, 50, 120)),   # blue, white flash
    ((250, 200, 25), (25, 25, 25), (200, 120, 10)),     # yellow, black flash
]


def livery(base, band, stripe, band_rows, stripe_cols):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            colour = base
            if stripe_cols[0] <= x < stripe_cols[1]:
                colour = stripe
            if band_rows[0] <= y < band_rows[1]:
                colour = band
            # a soft shade towards the edges keeps flat faces from looking pasted
            shade = 1.0 - 0.12 * abs(y - SIZE / 2) / (SIZE / 2)
            row += [min(255, int(c * shade)) for c in colour] + [255]
        rows.append(row)
    return rows


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets" / "textures")
    for i, (base, band, stripe) in enumerate(RIDERS):
        write_png(out / f"rider_{i}.png", SIZE, SIZE, livery(base, band, stripe, (22, 30), (28, 36)))
    for i, (base, band, stripe) in enumerate(BIKES):
        write_png(out / f"bike_{i}.png", SIZE, SIZE, livery(base, band, stripe, (26, 38), (0, 6)))


if __name__ == "__main__":
    main()
