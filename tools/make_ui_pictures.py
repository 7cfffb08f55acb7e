#!/usr/bin/env python3
"""Draws the in-level interface's pictures as small RGBA PNG files.

    python3 tools/make_ui_pictures.py [assets/textures]

Icons are white on transparent, so a scene tints them with the Image colour;
panel and button backgrounds are white rounded shapes tinted the same way; the
coin and the heart keep their own colours. Shapes are signed distance fields
sampled once per pixel, with a one-pixel soft edge for anti-aliasing.
"""
import math
import struct
import sys
import zlib
from pathlib import Path


def write_png(path, width, height, rgba_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rgba_rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    Path(path).write_bytes(png)


# ---- signed distances in a -1..1 square, y up; negative inside ------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def rounded_box(cx, cy, hw, hh, radius=0.0):
    def d(x, y):
        qx = abs(x - cx) - hw + radius
        qy = abs(y - cy) - hh + radius
        outside = math.hypot(max(qx, 0), max(qy, 0))
        return outside + min(max(qx, qy), 0) - radius
    return d


def polygon(points):
    """A convex polygon, points counter-clockwise."""
    def d(x, y):
        inside_depth = -1e9
        best_outside = 1e9
        outside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            length = math.hypot(ex, ey)
            nx, ny = ey / length, -ex / length  # outward normal
            side = (x - ax) * nx + (y - ay) * ny
            inside_depth = max(inside_depth, side)
            if side > 0:
                outside = True
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (length * length)))
            best_outside = min(best_outside, math.hypot(x - ax - ex * t, y - ay - ey * t))
        return best_outside if outside else inside_depth
    return d


def segment(ax, ay, bx, by, r):
    def d(x, y):
        ex, ey = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
        return math.hypot(x - ax - ex * t, y - ay - ey * t) - r
    return d


def arc(cx, cy, radius, start_deg, end_deg, r):
    """A thick arc from start to end angle (counter-clockwise, degrees)."""
    def d(x, y):
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        span = (end_deg - start_deg) % 360
        if (a - start_deg) % 360 <= span:
            return abs(math.hypot(x - cx, y - cy) - radius) - r
        ends = []
        for e in (start_deg, end_deg):
            ex = cx + radius * math.cos(math.radians(e))
            ey = cy + radius * math.sin(math.radians(e))
            ends.append(math.hypot(x - ex, y - ey) - r)
        return min(ends)
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


def arrow_head(base_x, base_y, angle_deg, size):
    """A triangle whose base is centred on (base_x, base_y), pointing along angle_deg."""
    a = math.radians(angle_deg)
    tip_x, tip_y = base_x + math.cos(a) * size, base_y + math.sin(a) * size
    back_x, back_y = base_x, base_y
    px, py = -math.sin(a) * size * 0.75, math.cos(a) * size * 0.75
    pts = [(tip_x, tip_y), (back_x + px, back_y + py), (back_x - px, back_y - py)]
    # Counter-clockwise order for the polygon test.
    area = sum(pts[i][0] * pts[(i + 1) % 3][1] - pts[(i + 1) % 3][0] * pts[i][1] for i in range(3))
    return polygon(pts if area > 0 else list(reversed(pts)))


def curved_arrow(clockwise):
    """The lean buttons: a quarter-and-more arc with a head, turning the bike."""
    cx, cy, radius = 0, -0.2, 0.6
    end = 20 if clockwise else 160
    ex, ey = cx + radius * math.cos(math.radians(end)), cy + radius * math.sin(math.radians(end))
    heading = end - 90 if clockwise else end + 90
    return union(arc(cx, cy, radius, 20, 160, 0.09), arrow_head(ex, ey, heading, 0.36))


def gear():
    teeth = []
    for k in range(8):
        a = math.radians(k * 45)
        ca, sa = math.cos(a), math.sin(a)
        hw, hh = 0.13, 0.16
        corners = [(-hw, 0.55), (hw, 0.55), (hw, 0.55 + hh * 2), (-hw, 0.55 + hh * 2)]
        pts = [(cx * ca - cy * sa, cx * sa + cy * ca) for cx, cy in corners]
        pts = [(py, -px) for px, py in pts]  # rotate so tooth 0 points right
        area = sum(pts[i][0] * pts[(i + 1) % 4][1] - pts[(i + 1) % 4][0] * pts[i][1] for i in range(4))
        teeth.append(polygon(pts if area > 0 else list(reversed(pts))))
    return subtract(union(circle(0, 0, 0.62), *teeth), circle(0, 0, 0.26))


def speaker():
    return union(rounded_box(-0.5, 0, 0.14, 0.2, 0.03),
                 polygon([(-0.42, -0.2), (-0.05, -0.52), (-0.05, 0.52), (-0.42, 0.2)]))


def brake_disc():
    """A drilled brake disc with the calliper gripping its edge: the brake, not a way back."""
    cx, cy = -0.08, -0.08
    holes = [circle(cx + 0.4 * math.cos(math.radians(a)), cy + 0.4 * math.sin(math.radians(a)), 0.07)
             for a in range(0, 360, 60)]
    disc = subtract(circle(cx, cy, 0.62), union(circle(cx, cy, 0.16), *holes))
    return union(disc, arc(cx, cy, 0.8, 10, 80, 0.13))


WHITE = (255, 255, 255)

ICONS = {
    # Driving buttons.
    "ui_throttle.png": union(rounded_box(-0.2, 0, 0.4, 0.15, 0.05), arrow_head(0.12, 0, 0, 0.58)),
    "ui_brake.png": brake_disc(),
    "ui_lean_back.png": curved_arrow(clockwise=False),
    "ui_lean_forward.png": curved_arrow(clockwise=True),
    # Panel buttons.
    "ui_pause.png": union(rounded_box(-0.25, 0, 0.13, 0.5, 0.05), rounded_box(0.25, 0, 0.13, 0.5, 0.05)),
    "ui_play.png": polygon([(-0.35, -0.55), (0.6, 0), (-0.35, 0.55)]),
    "ui_restart.png": union(arc(0, 0, 0.5, 100, 40, 0.1),
                           arrow_head(0.5 * math.cos(math.radians(40)), 0.5 * math.sin(math.radians(40)), 130, 0.34)),
    "ui_home.png": union(polygon([(-0.7, 0.05), (0.7, 0.05), (0, 0.68)]),
                         subtract(rounded_box(0, -0.3, 0.48, 0.38, 0.04), rounded_box(0, -0.43, 0.13, 0.25))),
    "ui_next.png": union(polygon([(-0.6, -0.5), (0.2, 0), (-0.6, 0.5)]), rounded_box(0.42, 0, 0.1, 0.5, 0.04)),
    "ui_settings.png": gear(),
    "ui_sound_on.png": union(speaker(), arc(-0.05, 0, 0.32, -50, 50, 0.07), arc(-0.05, 0, 0.6, -50, 50, 0.07)),
    "ui_sound_off.png": union(speaker(), segment(0.15, -0.3, 0.7, 0.3, 0.08), segment(0.15, 0.3, 0.7, -0.3, 0.08)),
    "ui_video.png": union(rounded_box(-0.15, 0, 0.5, 0.38, 0.1), polygon([(0.38, -0.1), (0.75, -0.38), (0.75, 0.38), (0.38, 0.1)])),
    "ui_close.png": union(segment(-0.5, -0.5, 0.5, 0.5, 0.12), segment(-0.5, 0.5, 0.5, -0.5, 0.12)),
    # Backgrounds: a rounded card and a disc, tinted per use.
    "ui_card.png": rounded_box(0, 0, 0.98, 0.98, 0.22),
    "ui_disc.png": circle(0, 0, 0.97),
    "ui_ring.png": subtract(circle(0, 0, 0.97), circle(0, 0, 0.82)),
}

# Pictures with their own colours: (distance field, colour) layers, later ones on top.
COLOURED = {
    "ui_coin.png": [(circle(0, 0, 0.95), (196, 138, 20)), (circle(0, 0, 0.82), (250, 200, 40)),
                    (subtract(circle(0, 0, 0.5), circle(0, 0, 0.36)), (214, 160, 30))],
    "ui_heart.png": [(union(circle(-0.36, 0.22, 0.42), circle(0.36, 0.22, 0.42),
                            polygon([(-0.76, 0.12), (0, -0.82), (0.76, 0.12), (0, 0.5)])), (232, 52, 70)),
                     (circle(-0.38, 0.32, 0.13), (255, 150, 160))],
    "ui_heart_lost.png": [(union(circle(-0.36, 0.22, 0.42), circle(0.36, 0.22, 0.42),
                                 polygon([(-0.76, 0.12), (0, -0.82), (0.76, 0.12), (0, 0.5)])), (70, 70, 80)),
                          (union(circle(-0.36, 0.22, 0.3), circle(0.36, 0.22, 0.3),
                                 polygon([(-0.6, 0.12), (0, -0.62), (0.6, 0.12), (0, 0.4)])), (40, 40, 48))],
}


def render(layers, size):
    pixel = 2.0 / size
    rows = []
    for j in range(size):
        y = 1 - (j + 0.5) * pixel
        row = []
        for i in range(size):
            x = -1 + (i + 0.5) * pixel
            r = g = b = a = 0.0
            for shape, colour in layers:
                cover = max(0.0, min(1.0, 0.5 - shape(x, y) / pixel))
                if cover <= 0:
                    continue
                # "over" compositing, straight alpha
                out_a = cover + a * (1 - cover)
                r = (colour[0] * cover + r * a * (1 - cover)) / out_a
                g = (colour[1] * cover + g * a * (1 - cover)) / out_a
                b = (colour[2] * cover + b * a * (1 - cover)) / out_a
                a = out_a
            row += [int(round(r)), int(round(g)), int(round(b)), int(round(a * 255))]
        rows.append(row)
    return rows


def write_pictures(icons, coloured):
    """Writes white icons and coloured pictures, 128 pixels a side, into the folder named on
    the command line (the game's textures by default)."""
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets" / "textures")
    folder.mkdir(parents=True, exist_ok=True)
    size = 128
    pictures = {name: [(shape, WHITE)] for name, shape in icons.items()}
    pictures.update(coloured)
    for name, layers in pictures.items():
        write_png(folder / name, size, size, render(layers, size))
        print(folder / name)


if __name__ == "__main__":
    write_pictures(ICONS, COLOURED)
