"""The level-flow pieces of a course, as scene-file objects (see docs/scene-format.md).

    from level_kit import checkpoint, end_torch, course_bounds, trophy, crate

Every function returns one object tree for a level file's template, placed in the
level's own coordinates (the bike rides along +x, y is up, the track spans z -2..2
and the camera looks from +z). `level` is the template's root name, which the
object references inside the file start from ("Level 1/Checkpoint 1/Flag").
"""

MOTOR_TEMPLATE = "templates/motor.json"


def _mesh(name, mesh, position, scale, color, euler=None, shadows=True):
    obj = {"name": name, "position": position, "scale": scale,
           "components": [{"type": "MeshRenderer", "mesh": mesh, "color": color, "castShadows": shadows}]}
    if euler:
        obj["euler"] = euler
    return obj


def checkpoint(level, index, x, y):
    """A flag beside the track and the trigger across it. The flag turns green when
    the rider passes; the trigger is tagged "Checkpoint" so the rider's body trigger
    leaves it alone, and only the bike's body (tagged "Player") sets it."""
    name = f"Checkpoint {index}"
    return {
        "name": name, "tag": "Checkpoint", "position": [x, y, 0],
        "components": [
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 2.5, 0], "size": [1, 5, 4]},
            {"type": "SoundSource", "clip": "sounds/checkpoint.wav", "spatial": False},
            {"type": "Checkpoint", "motorcycleTemplate": MOTOR_TEMPLATE, "tagToCheck": "Player",
             "activatedColor": [0.15, 0.85, 0.25, 1], "objectToChangeColor": f"{level}/{name}/Flag"},
        ],
        "children": [
            _mesh("Pole", "cylinder", [0, 1.6, -2.3], [0.08, 1.6, 0.08], [0.9, 0.9, 0.9, 1]),
            _mesh("Flag", "box", [0.48, 2.85, -2.3], [0.9, 0.6, 0.04], [0.95, 0.45, 0.1, 1]),
            _mesh("Base", "cylinder", [0, 0.06, -2.3], [0.3, 0.06, 0.3], [0.3, 0.3, 0.32, 1]),
        ],
    }


def end_torch(index, x, y, z):
    """A fire bowl on a post. Its flame is tagged "EndTorch" and stays dark (its
    particles do not play on their own) until the finish lights it."""
    flame = {
        "name": "Flame", "tag": "EndTorch", "position": [0, 2.05, 0],
        "components": [
            {"type": "ParticleEffect", "playOnCreate": False, "looping": True, "rate": 45,
             "lifetime": 0.75, "speed": 1.6, "spread": 18, "emitRadius": 0.18, "size": 0.42,
             "endSize": 0.06, "startColor": [1, 0.78, 0.25, 1], "endColor": [0.85, 0.12, 0.02, 0],
             "gravity": -0.05, "maxParticles": 60, "blend": "additive"},
        ],
        "children": [{
            "name": "Sparks",
            "components": [
                {"type": "ParticleEffect", "playOnCreate": False, "looping": True, "rate": 10,
                 "lifetime": 1.2, "speed": 2.6, "spread": 35, "size": 0.07, "endSize": 0.02,
                 "startColor": [1, 0.9, 0.5, 1], "endColor": [1, 0.4, 0.1, 0], "gravity": 0.15,
                 "maxParticles": 20, "blend": "additive"},
            ],
        }],
    }
    return {
        "name": f"End Torch {index}", "position": [x, y, z],
        "children": [
            _mesh("Post", "cylinder", [0, 0.9, 0], [0.12, 0.9, 0.12], [0.22, 0.16, 0.1, 1]),
            _mesh("Bowl", "cylinder", [0, 1.88, 0], [0.42, 0.1, 0.42], [0.2, 0.2, 0.22, 1]),
            flame,
        ],
    }


def course_bounds(start_x, end_x, lowest_ground):
    """A crash volume under the whole course and past both of its ends: a rider who
    leaves the course (off the end, into a gap) meets it and is judged like any
    crash. It is a trigger, so nothing lands on it."""
    width = end_x - start_x
    return {
        "name": "Course Bounds", "position": [start_x + width / 2, lowest_ground - 6, 0],
        "components": [{"type": "BoxCollider", "isTrigger": True, "size": [width, 4, 40]}],
    }


def trophy(x, y, speed=90):
    """A gold gem turning above the finish banner."""
    return {
        "name": "Trophy", "position": [x, y, 0],
        "components": [{"type": "rotatescript", "speed": speed}],
        "children": [_mesh("Gem", "box", [0, 0, 0], [0.55, 0.55, 0.55], [1, 0.8, 0.15, 1], euler=[0, 0, 45])],
    }


def crate(index, x, y, size=0.8):
    """A loose crate; after a crash it is put back where it stood."""
    return {
        "name": f"Crate {index}", "position": [x, y + size / 2, 0], "scale": [size, size, size],
        "components": [
            {"type": "RigidBody", "mass": 0.6},
            {"type": "BoxCollider"},  # a unit box, scaled with the crate
            {"type": "MeshRenderer", "mesh": "box", "material": "materials/Crate.json"},
            {"type": "rigidfreeze"},
        ],
    }
