#!/usr/bin/env python3
"""Builds the courses of levels 2..30 as level files (level 1 is kept as drawn by hand).

    python3 tools/make_levels.py [assets/levels]

A course is a side-view height profile cut into pieces where it has gaps, with
loose objects, overhead beams and the level flow's pieces on it, and scenery of its
theme around it: meadow (levels 1-10), canyon (11-20) and dusk city (21-30). Each
theme brings its own sky and sun, ground and props; the city paints pale kerbs along
its track's edges. Difficulty rises with the level number: longer courses, taller
kickers, wider gaps, then obstacles that want skill (loose crates, logs and see-saws
on the line, low beams after the kickers that a rider at full speed flies into,
narrow landings). Prints a table of every level's length and features.
"""
import copy
import json
import math
import random
import sys
from pathlib import Path

from level_kit import checkpoint, course_bounds, crate, end_torch, trophy
from scene_json import dump

ROOT = Path(__file__).resolve().parent.parent
RUN_OUT = 65  # flat ground past the finish line: the bike rolls out there with a locked wheel


def r4(v):
    return round(v, 4)


def mesh(name, kind, position, scale, color=None, material=None, euler=None, shadows=True):
    renderer = {"type": "MeshRenderer", "mesh": kind}
    if material:
        renderer["material"] = material
    else:
        renderer["color"] = color
    renderer["castShadows"] = shadows
    obj = {"name": name, "position": [r4(v) for v in position], "scale": [r4(v) for v in scale]}
    if euler:
        obj["euler"] = euler
    obj["components"] = [renderer]
    return obj


# ---------------------------------------------------------------- the course

class Course:
    """The ride line built piece by piece from x = -20; gaps start a new piece of ground."""

    def __init__(self):
        self.pieces = [[[-20, 0.0]]]
        self.loose = []      # loose physics objects
        self.beams = []      # static overhead beams and their posts
        self.bridges = []    # decks over gaps: (x0, x1, y)
        self.checkpoints = []
        self.features = []

    @property
    def x(self):
        return self.pieces[-1][-1][0]

    @property
    def y(self):
        return self.pieces[-1][-1][1]

    def to(self, x, y):
        self.pieces[-1].append([round(x, 3), round(y, 3)])

    def curve(self, length, rise, steps, shape):
        x0, y0 = self.x, self.y
        for i in range(1, steps + 1):
            t = i / steps
            self.to(x0 + length * t, y0 + rise * shape(t))

    def flat(self, length):
        self.to(self.x + length, self.y)

    def bumps(self, count, height, width):
        for _ in range(count):
            x0, y0 = self.x, self.y
            for i in range(1, 11):
                t = i / 10
                self.to(x0 + width * t, y0 + height * (1 - math.cos(2 * math.pi * t)) / 2)
        self.features.append(f"{count} bumps {height:.2g} m")

    def slope(self, length, rise, label=True):
        self.curve(length, rise, 12, lambda t: (1 - math.cos(math.pi * t)) / 2)
        if label:
            self.features.append(("hill up" if rise > 0 else "hill down") + f" {abs(rise):.2g} m")

    def hill(self, height, up, top, down):
        self.slope(up, height, label=False)
        self.flat(top)
        self.slope(down, -height, label=False)
        self.features.append(f"hill {height:.2g} m")

    def kicker(self, height, length, label=True):
        """A ramp curving up to its lip, then a sheer drop back to the ground before it."""
        base = self.y
        self.curve(length, height, 10, lambda t: t * t)
        self.to(self.x + 0.3, base)
        if label:
            self.features.append(f"kicker {height:.2g} m")

    def drop(self, depth):
        self.to(self.x + 0.3, self.y - depth)
        self.features.append(f"drop {depth:.2g} m")

    def steps(self, count, rise, tread):
        for _ in range(count):
            self.to(self.x + 0.15, self.y + rise)
            self.flat(tread)
        self.features.append(f"{count} steps {'up' if rise > 0 else 'down'} {abs(rise):.2g} m")

    def gap(self, width, landing_height, landing_length, label="gap"):
        """Nothing under the line for `width` metres, then a ramp down to the ground."""
        ground = self.y
        self.pieces.append([[round(self.x + width, 3), round(ground + landing_height, 3)]])
        self.slope(landing_length, -landing_height, label=False)
        self.features.append(f"{label} {width:.2g} m")

    def gap_jump(self, height, width, landing_height=None):
        self.kicker(height, 3 + 2.2 * height, label=False)
        self.gap(width, height * 0.8 if landing_height is None else landing_height, 8 + 2 * height,
                 label=f"kicker {height:.2g} m over a gap")

    def narrow_landing(self, height, width, table):
        """A gap onto a short table with a second gap behind it: land short, not long."""
        self.kicker(height, 3 + 2.2 * height, label=False)
        ground = self.y
        self.pieces.append([[round(self.x + width, 3), round(ground + height * 0.6, 3)]])
        self.flat(table)
        self.pieces.append([[round(self.x + 6, 3), round(ground - 1.5, 3)]])
        self.flat(4)
        self.features.append(f"narrow landing {table:.2g} m after a {width:.2g} m gap")

    def bridge(self, length):
        """A plank deck across a gap, level with the ground on both sides."""
        self.bridges.append((self.x, self.x + length, self.y))
        self.pieces.append([[round(self.x + length, 3), self.y]])
        self.features.append(f"bridge {length:.2g} m")

    def crates(self, count, size, spacing):
        for _ in range(count):
            self.flat(spacing)
            self.loose.append(crate(len(self.loose) + 1, self.x, self.y, size))
        self.flat(spacing)
        self.features.append(f"{count} crates {size:.2g} m")

    def log(self, radius):
        self.flat(4)
        self.loose.append({
            "name": f"Log {len(self.loose) + 1}", "position": [self.x, r4(self.y + radius), 0],
            "components": [
                {"type": "RigidBody", "mass": 6, "angularDrag": 0.5},
                {"type": "CapsuleCollider", "radius": radius, "height": 3.6, "axis": "z"},
                {"type": "rigidfreeze"},
            ],
            "children": [mesh("Bark", "cylinder", [0, 0, 0], [radius * 2, 1.8, radius * 2],
                              [0.42, 0.28, 0.16, 1], euler=[90, 0, 0])],
        })
        self.flat(6)
        self.features.append(f"log {radius * 2:.2g} m")

    def seesaw(self, length, pivot):
        """A plank turning about its middle on a pivot, its near end resting on the ground."""
        self.flat(2)
        middle = self.x + length / 2
        tilt = math.degrees(math.asin(min(0.9, pivot / (length / 2))))
        self.loose.append({
            "name": f"See-saw {len(self.loose) + 1}", "tag": "Ground", "position": [r4(middle), r4(self.y + pivot), 0],
            "euler": [0, 0, r4(tilt)],
            "components": [
                {"type": "RigidBody", "mass": 30, "angularDrag": 0.2, "freezePositionX": True, "freezePositionY": True,
                 "freezePositionZ": True, "freezeRotationX": True, "freezeRotationY": True},
                {"type": "BoxCollider", "size": [length, 0.2, 3]},
                {"type": "rigidfreeze"},
            ],
            "children": [mesh("Plank", "box", [0, 0, 0], [length, 0.2, 3], [0.55, 0.38, 0.2, 1])],
        })
        self.beams.append(mesh(f"Pivot {len(self.beams) + 1}", "box", [middle, self.y + pivot / 2 - 0.1, 0],
                               [0.5, pivot - 0.2, 3.2], [0.3, 0.3, 0.32, 1]))
        self.flat(length + 3)
        self.features.append(f"see-saw {length:.2g} m")

    def level_behind(self):
        """How far the ground runs level up to here."""
        piece = self.pieces[-1]
        k = len(piece) - 1
        while k > 0 and piece[k - 1][1] == piece[-1][1]:
            k -= 1
        return piece[-1][0] - piece[k][0]

    def low_beam(self, height, clearance, length, run_up=70):
        """A kicker with a beam over its landing: too much speed flies into it. The flat run-up
        before it brings a rider who never lets go of the throttle back up to speed, whatever
        slowed them before, so holding it always meets the beam; braking passes under it."""
        self.flat(max(0, run_up - self.level_behind()))
        base = self.y
        self.kicker(height, 3 + 2.2 * height, label=False)
        lip = self.x
        bottom = base + height + clearance
        centre = lip + 4 + length / 2
        self.beams.append({
            "name": f"Low Beam {len(self.beams) + 1}", "position": [r4(centre), r4(bottom + 0.4), 0],
            "components": [{"type": "BoxCollider", "size": [length, 0.8, 5]}],
            "children": [
                mesh("Beam", "box", [0, 0, 0], [length, 0.8, 5], [0.62, 0.12, 0.1, 1]),
                # held from behind the track only: a post in front would stand between the camera and the rider
                mesh("Post Back", "box", [0, -(bottom + 0.4 - base) / 2, -2.8], [0.4, bottom + 0.4 - base, 0.4],
                     [0.35, 0.35, 0.38, 1]),
            ],
        })
        self.flat(length + 10)
        self.features.append(f"low beam {clearance:.2g} m over a {height:.2g} m kicker")

    def checkpoint_here(self):
        self.flat(4)
        self.checkpoints.append((self.x, self.y))
        self.flat(16)

    def points(self):
        return [p for piece in self.pieces for p in piece]


# ---------------------------------------------------------------- themes

THEMES = {
    "meadow": {
        "track": "materials/TrackDirt.json", "ground": "materials/MeadowGround.json",
        "verge": [0.33, 0.6, 0.25, 1],
        "environment": {"skyTop": [0.22, 0.48, 0.86, 1], "skyHorizon": [0.72, 0.86, 0.97, 1],
                        "skyBottom": [0.55, 0.62, 0.5, 1], "ambientSky": [0.5, 0.56, 0.66, 1],
                        "ambientGround": [0.3, 0.28, 0.24, 1], "fog": True, "fogStart": 60, "fogEnd": 260},
        "sun": {"euler": [-50, -35, 0], "color": [1, 0.96, 0.88, 1], "intensity": 1.05},
    },
    "canyon": {
        "track": "materials/CanyonTrack.json", "ground": "materials/CanyonGround.json",
        "verge": [0.72, 0.45, 0.28, 1],
        "environment": {"skyTop": [0.25, 0.42, 0.72, 1], "skyHorizon": [0.98, 0.78, 0.55, 1],
                        "skyBottom": [0.7, 0.45, 0.3, 1], "ambientSky": [0.62, 0.52, 0.46, 1],
                        "ambientGround": [0.42, 0.26, 0.16, 1], "fog": True, "fogStart": 70, "fogEnd": 320},
        "sun": {"euler": [-38, -25, 0], "color": [1, 0.86, 0.66, 1], "intensity": 1.15},
    },
    "city": {
        "track": "materials/CityTrack.json", "ground": "materials/CityGround.json",
        "verge": [0.3, 0.3, 0.34, 1],
        "environment": {"skyTop": [0.12, 0.1, 0.3, 1], "skyHorizon": [0.95, 0.48, 0.36, 1],
                        "skyBottom": [0.28, 0.18, 0.3, 1], "ambientSky": [0.42, 0.36, 0.55, 1],
                        "ambientGround": [0.22, 0.18, 0.2, 1], "fog": True, "fogStart": 50, "fogEnd": 230},
        "sun": {"euler": [-14, -30, 0], "color": [1, 0.62, 0.42, 1], "intensity": 0.85},
    },
}


def theme_of(n):
    return "meadow" if n <= 10 else "canyon" if n <= 20 else "city"


def sky_and_sun(theme):
    t = THEMES[theme]
    return {
        "name": "Sky", "euler": t["sun"]["euler"],
        "components": [
            {"type": "DirectionalLight", "color": t["sun"]["color"], "intensity": t["sun"]["intensity"],
             "shadows": True, "shadowStrength": 0.6, "shadowDistance": 50},
            {"type": "Environment", **t["environment"]},
        ],
    }


def cloud(name, x, y, width, height):
    """A cumulus far behind the course, about `width` across and `height` deep: round white puffs
    side by side on one flat base line, the biggest in the middle, over a low greyer underside that
    fills the gaps between them. The puffs are drawn from a generator of the cloud's own, seeded by
    where it floats, so they move no other scenery."""
    puffs = random.Random(f"cloud at {r4(x)} {r4(y)}")
    base = -0.3 * height

    def puff(name, at, scale, color):
        return {"name": name, "position": [r4(v) for v in at], "scale": [r4(v) for v in scale],
                "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": color,
                                "castShadows": False, "receiveShadows": False}]}

    parts = [puff("Underside", [0, base + height * 0.25, 0], [width * 0.8, height * 0.5, 3], [0.9, 0.92, 0.96, 1])]
    count = puffs.randint(4, 6)
    for k in range(count):
        t = (2 * (k + 0.5) / count - 1) * 0.9 + puffs.uniform(-0.06, 0.06)  # -1 left .. 1 right
        d = height * (1.6 - 0.8 * abs(t)) * puffs.uniform(0.85, 1.1)
        parts.append(puff(f"Puff {k + 1}", [t * width * 0.38, base + d / 2, 0.4 + puffs.uniform(0, 0.6)],
                          [d * 1.15, d, d * 0.8], [1, 1, 1, 1]))
    return {"name": name, "position": [r4(x), r4(y), -60], "children": parts}


# The scenery of each theme between x0 and x1: what stands beside the course on `land(x)`, the
# backdrop far behind it on `base`, the top of the ground there.
def props_meadow(rng, x0, x1, land, base):
    hills, trees, bushes, clouds = [], [], [], []
    x = x0 - 40
    while x < x1 + 40:
        w = rng.uniform(45, 90)
        g = rng.uniform(0.52, 0.6)
        hills.append(mesh(f"Hill {len(hills) + 1}", "sphere", [x, base - w * 0.14, rng.uniform(-68, -48)],
                          [w, w * 0.375, w * 0.625], [rng.uniform(0.3, 0.38), g, 0.3, 1], shadows=False))
        x += rng.uniform(25, 40)
    x = x0
    while x < x1:
        h = rng.uniform(1.1, 1.8)
        at = [r4(x), r4(land(x)), r4(rng.uniform(-9, -5.8))]
        trees.append({"name": f"Tree {len(trees) + 1}", "position": at, "children": [
            mesh("Trunk", "cylinder", [0, h, 0], [0.3, h, 0.3], [0.4, 0.27, 0.15, 1]),
            mesh("Crown", "sphere", [0, 2 * h + 0.6, 0], [2.0, 2.4, 2.0], [0.22, rng.uniform(0.45, 0.55), 0.2, 1])]})
        x += rng.uniform(9, 20)
    x = x0 + 5
    while x < x1:
        s = rng.uniform(0.6, 1.2)
        bushes.append(mesh(f"Bush {len(bushes) + 1}", "sphere", [x, land(x) + s * 0.3, rng.uniform(-5, -3.6)],
                           [s * 1.6, s, s * 1.3], [0.25, rng.uniform(0.5, 0.6), 0.22, 1]))
        x += rng.uniform(12, 26)
    x = x0 - 20
    while x < x1:
        w = rng.uniform(10, 15)
        clouds.append(cloud(f"Cloud {len(clouds) + 1}", x, rng.uniform(16, 23), w, rng.uniform(2.5, 3.9)))
        x += rng.uniform(25, 48)
    return [{"name": "Hills", "children": hills}, {"name": "Trees", "children": trees},
            {"name": "Bushes", "children": bushes}, {"name": "Clouds", "children": clouds}]


def props_canyon(rng, x0, x1, land, base):
    mesas, rocks, cacti = [], [], []
    x = x0 - 40
    while x < x1 + 40:
        w, h = rng.uniform(20, 45), rng.uniform(14, 32)
        mesas.append(mesh(f"Mesa {len(mesas) + 1}", "box", [x, base + h / 2 - 1, rng.uniform(-80, -45)],
                          [w, h, rng.uniform(14, 24)], material="materials/Sandstone.json", shadows=False))
        x += rng.uniform(28, 50)
    x = x0
    while x < x1:
        s = rng.uniform(0.8, 2.4)
        rocks.append(mesh(f"Rock {len(rocks) + 1}", "sphere", [x, land(x) + s * 0.25, rng.uniform(-10, -4.5)],
                          [s * 1.5, s, s * 1.2], [0.62, rng.uniform(0.4, 0.46), 0.32, 1]))
        x += rng.uniform(8, 18)
    x = x0 + 6
    green = [0.3, 0.5, 0.28, 1]
    while x < x1:
        h = rng.uniform(1.2, 2.2)
        at = [r4(x), r4(land(x)), r4(rng.uniform(-8, -5))]
        cacti.append({"name": f"Cactus {len(cacti) + 1}", "position": at, "children": [
            mesh("Stem", "cylinder", [0, h, 0], [0.4, h, 0.4], green),
            mesh("Arm Left", "cylinder", [-0.45, h * 1.1, 0], [0.25, h * 0.35, 0.25], green),
            mesh("Arm Right", "cylinder", [0.45, h * 1.3, 0], [0.25, h * 0.3, 0.25], green)]})
        x += rng.uniform(14, 28)
    return [{"name": "Mesas", "children": mesas}, {"name": "Rocks", "children": rocks},
            {"name": "Cacti", "children": cacti}]


def props_city(rng, x0, x1, land, base):
    buildings, lamps, neon = [], [], []
    fronts = []  # each building's front face: left, right, top, z
    x = x0 - 30
    while x < x1 + 40:
        w, h = rng.uniform(10, 20), rng.uniform(14, 48)
        buildings.append(mesh(f"Building {len(buildings) + 1}", "box", [x, base + h / 2, rng.uniform(-55, -32)],
                              [w, h, rng.uniform(10, 16)], material="materials/Facade.json", shadows=False))
        fronts.append((x - w / 2, x + w / 2, base + h, buildings[-1]["position"][2] + buildings[-1]["scale"][2] / 2))
        x += w + rng.uniform(2, 8)
    x = x0
    while x < x1:
        lamps.append({"name": f"Lamp {len(lamps) + 1}", "position": [r4(x), r4(land(x)), -4.2], "children": [
            mesh("Post", "cylinder", [0, 2.2, 0], [0.14, 2.2, 0.14], [0.2, 0.2, 0.24, 1]),
            mesh("Arm", "box", [0, 4.35, 0.5], [0.1, 0.1, 1.0], [0.2, 0.2, 0.24, 1]),
            mesh("Light", "sphere", [0, 4.2, 1.0], [0.45, 0.3, 0.45], [1, 0.85, 0.5, 1], shadows=False)]})
        x += 18
    x = x0 + 10
    colours = [[1, 0.2, 0.7, 1], [0.2, 0.9, 1, 1], [0.7, 1, 0.2, 1], [1, 0.55, 0.1, 1]]
    while x < x1:
        y, w, h, colour = base + rng.uniform(5, 12), rng.uniform(3, 7), rng.uniform(0.6, 1.4), rng.choice(colours)
        # a sign hangs on the face of a building it fits on; where none is, it is left out
        face = next((z for left, right, top, z in fronts if left <= x - w / 2 and x + w / 2 <= right
                     and y + h / 2 <= top), None)
        if face is not None:
            neon.append(mesh(f"Neon {len(neon) + 1}", "box", [x, y, face + 0.12], [w, h, 0.2], colour, shadows=False))
        x += rng.uniform(15, 30)
    return [{"name": "Buildings", "children": buildings}, {"name": "Lamps", "children": lamps},
            {"name": "Neon", "children": neon}]


def track_height(pieces, x):
    """The ride line's height at x, level past either end of the course; None over a gap."""
    first, last = pieces[0][0], pieces[-1][-1]
    if x <= first[0]:
        return first[1]
    if x >= last[0]:
        return last[1]
    for piece in pieces:
        for (xa, ya), (xb, yb) in zip(piece, piece[1:]):
            if xa <= x <= xb and xb > xa:
                return ya + (yb - ya) * (x - xa) / (xb - xa)
    return None


def land_under(pieces, base, x, reach=4):
    """Where scenery beside the course stands: the lowest the ride line gets within `reach` of x, so
    a prop behind a kicker or a crest sinks out of sight behind the track instead of hanging in the
    air beside it; near a gap, the ground behind the course that shows through it."""
    heights = [track_height(pieces, x + reach * (k / 8 - 1)) for k in range(17)]
    return base if None in heights else min(heights)


def kerbs(pieces, height=0.14, depth=0.3):
    """Pale strips painted along both top edges of every piece of ground, a box a segment, so the
    dark city track stands out from the dusk behind it as a road. Decor only: nothing collides with
    them, and they stand a hair proud of the surface and of the track's sides, so neither shows
    through them."""
    out = []
    proud = 0.015
    for piece in pieces:
        for (xa, ya), (xb, yb) in zip(piece, piece[1:]):
            length = math.hypot(xb - xa, yb - ya)
            if length == 0:
                continue
            nx, ny = -(yb - ya) / length, (xb - xa) / length  # the surface's upward normal
            sink = proud - height / 2
            for side in (1, -1):  # the near edge, then the far one
                at = [(xa + xb) / 2 + nx * sink, (ya + yb) / 2 + ny * sink, side * (2 + proud - depth / 2)]
                # a little longer than its segment, so neighbours meet without a notch over a crest
                out.append(mesh(f"Kerb {len(out) + 1}", "box", at, [length + 0.1, height, depth],
                                [0.9, 0.88, 0.8, 1], euler=[0, 0, r4(math.degrees(math.atan2(yb - ya, xb - xa)))],
                                shadows=False))
    return out


PROPS = {"meadow": props_meadow, "canyon": props_canyon, "city": props_city}


# ---------------------------------------------------------------- the levels

# What levels 3 to 5 teach (levels 1 and 2 teach the throttle and the climb with what they have): the
# lesson comes first, where the level's prompt (the "Level N Lesson" objects of scenes/Main.json)
# points at it, and once more as the level's last feature.
LESSONS = {3: "drop", 4: "low_beam", 5: "flip_kicker"}


def design(n, rng):
    """The course of level n: warm-up, then stretches of features, with checkpoints between."""
    c = Course()
    d = (n - 2) / 28  # 0 at level 2, 1 at level 30
    c.flat(60)
    stretches = 4 + n // 3
    checkpoints = 0 if n < 3 else 1 if n < 8 else 2 if n < 20 else 3
    marks = {round((k + 1) * stretches / (checkpoints + 1)) for k in range(checkpoints)}
    easy = ["bumps", "hill", "kicker", "steps_down", "valley"]
    middle = ["gap", "bridge", "drop"]
    tricky = ["steps_up", "log", "bumps"]
    hard = ["crates", "seesaw", "big_gap", "low_beam", "narrow"]
    for s in range(stretches):
        pool = easy + (middle if n >= 4 else []) + (tricky if n >= 7 else []) + (hard if n >= 10 else [])
        feature = rng.choice(pool)
        if n in LESSONS and s in (0, stretches - 1):
            feature = LESSONS[n]
        elif n >= 5 and s == stretches // 2:
            feature = "low_beam"  # from the level after the first beam, each has one: it wants braking
        build(c, feature, d, rng)
        # a rider who slowed down for a loose object gets a run-up to the next feature
        c.flat(rng.uniform(18, 30) - 6 * d + (20 if feature in ("log", "crates", "seesaw") else 0))
        if s + 1 in marks:
            c.checkpoint_here()
    c.flat(20)
    return c


def build(c, feature, d, rng):
    if feature == "bumps":
        c.bumps(rng.randint(3, 5), 0.25 + 0.35 * d, 7 - 2 * d)
    elif feature == "hill":
        h = rng.uniform(2, 3 + 3 * d)
        c.hill(h, 5.5 * h, rng.uniform(6, 14), 7 * h)
    elif feature == "valley":
        h = rng.uniform(2, 3 + 2 * d)
        c.slope(16, -h)
        c.flat(8)
        c.slope(18, h)
    elif feature == "kicker":
        c.kicker(1.5 + 2 * d, 7 + 3 * d)
    elif feature == "steps_down":
        c.steps(rng.randint(2, 4), -(0.5 + 0.3 * d), 5)
    elif feature == "steps_up":
        c.steps(rng.randint(2, 3), 0.22 + 0.1 * d, 6)
    elif feature == "gap":
        c.gap_jump(1.6 + 1.5 * d, 5 + 7 * d)
    elif feature == "bridge":
        c.bridge(rng.uniform(10, 18))
    elif feature == "drop":
        c.slope(14, 2 + 3 * d, label=False)
        c.flat(8)
        c.drop(2 + 3 * d)
    elif feature == "log":
        c.log(0.15 + 0.1 * d)
    elif feature == "crates":
        c.crates(rng.randint(2, 4), 0.45 + 0.2 * d, 5)
    elif feature == "seesaw":
        c.seesaw(8, 0.9 + 0.5 * d)
    elif feature == "big_gap":
        c.gap_jump(2.8 + 1.2 * d, 12 + 8 * d)
    elif feature == "flip_kicker":
        c.kicker(4, 11, label=False)
        c.slope(18, -3, label=False)  # landing downhill: the air time for a whole turn, and a soft touchdown
        c.flat(6)
        c.features.append("kicker 4 m for a flip")
    elif feature == "low_beam":
        # low enough that the rider's head meets it off the lip at full throttle, not after braking
        c.low_beam(1.5 + 0.5 * d, 3.7 - 0.3 * d, 14)
    elif feature == "narrow":
        c.narrow_landing(2 + d, 6 + 3 * d, 9 - 3 * d)


def finish_pieces(level1, finish_x, y):
    """Start and finish gates and the end marker as level 1 draws them, moved to this course."""
    out = []
    for obj in level1["children"]:
        if obj["name"] in ("Start Gate", "Finish Gate", "End Marker"):
            o = copy.deepcopy(obj)
            x, oy, z = o["position"]
            if obj["name"] != "Start Gate":
                o["position"] = [r4(finish_x + x - 318), r4(y + oy), z]
            out.append(o)
    return out


def level(n, level1):
    rng = random.Random(1000 + n)
    theme = theme_of(n)
    c = design(n, rng)
    finish_x, y = c.x, c.y
    c.flat(RUN_OUT)
    berm = c.x
    c.slope(8, 3, label=False)
    c.flat(6)
    points = c.points()
    lowest = min(p[1] for p in points)
    t = THEMES[theme]
    name = f"Level {n}"
    children = []
    for k, piece in enumerate(c.pieces):
        children.append({
            "name": "Track" if k == 0 else f"Track {k + 1}", "tag": "Ground", "layer": "Track",
            "components": [
                {"type": "TrackProfile", "points": piece, "depth": 4, "thickness": 2},
                {"type": "MeshCollider", "friction": 1.0},
                {"type": "MeshRenderer", "mesh": "track", "material": t["track"]},
            ],
        })
    for k, (x0, x1, by) in enumerate(c.bridges):
        children.append({
            "name": f"Bridge {k + 1}", "tag": "Ground", "layer": "Track",
            "components": [
                {"type": "TrackProfile", "points": [[x0, by], [x1, by]], "depth": 3.2, "thickness": 0.35},
                {"type": "MeshCollider", "friction": 1.0},
                {"type": "MeshRenderer", "mesh": "track", "color": [0.5, 0.34, 0.2, 1]},
            ],
            "children": [mesh(f"Rail {side}", "box", [(x0 + x1) / 2, by + 0.9, z], [x1 - x0, 0.12, 0.12],
                              [0.35, 0.22, 0.12, 1]) for side, z in (("Back", -1.8), ("Front", 1.8))],
        })
    if theme == "city":
        children.append({"name": "Kerbs", "children": kerbs(c.pieces)})
    floor = min(0, lowest)
    width = berm + 40
    children.append(mesh("Verge", "box", [width / 2 - 20, floor - 0.05, -3.0], [width + 40, 0.1, 2], t["verge"]))
    # The ground behind the course reaches far down, so no sky shows below the track's edge.
    ground_top = floor - 0.1
    children.append(mesh("Ground", "box", [width / 2 - 20, ground_top - 30, -30], [width + 240, 60, 50],
                         material=t["ground"], shadows=False))
    children.append(sky_and_sun(theme))
    children += PROPS[theme](rng, -20, berm + 20, lambda x: land_under(c.pieces, ground_top, x), ground_top)
    if c.loose:
        children.append({"name": "Obstacles", "children": c.loose})
    if c.beams:
        children.append({"name": "Structures", "children": c.beams})
    children += finish_pieces(level1, finish_x, y)
    children.append({"name": "Checkpoints", "children": [
        checkpoint(f"{name}/Checkpoints", k + 1, x, cy) for k, (x, cy) in enumerate(c.checkpoints)]})
    # The back three stand beyond the track, the front two on its front edge, clear of the
    # rider's line.
    torches = [(3, -2.7), (8, -2.7), (13, -2.7), (3, 1.6), (13, 1.6)]
    children.append({"name": "End Torches", "children": [
        end_torch(k + 1, finish_x + dx, y, z) for k, (dx, z) in enumerate(torches)]})
    children.append(trophy(finish_x, y + 5.3))
    children.append(course_bounds(-30, berm + 30, lowest))
    doc = {"format": 1, "template": {"name": name, "children": children}}
    row = (n, round(finish_x), theme, len(c.checkpoints), ", ".join(dict.fromkeys(c.features)))
    return doc, row


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "assets" / "levels"
    level1 = json.loads((ROOT / "assets" / "levels" / "level01.json").read_text())["template"]
    print(f"{'level':>5} {'length':>6}  {'theme':<7} {'cp':>2}  features")
    print(f"{1:>5} {318:>6}  {'meadow':<7} {1:>2}  bumps, hill 3 m, kicker 3 m, hill 3.2 m, bumps, hump (hand-drawn)")
    for n in range(2, 31):
        doc, row = level(n, level1)
        (folder / f"level{n:02d}.json").write_text(dump(doc))
        print(f"{row[0]:>5} {row[1]:>6}  {row[2]:<7} {row[3]:>2}  {row[4]}")


if __name__ == "__main__":
    main()
