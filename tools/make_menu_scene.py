#!/usr/bin/env python3
"""Writes the menu scene, assets/scenes/LevelSelection.json, on a 1280 x 720 canvas.

    python3 tools/make_menu_scene.py [assets/scenes]

The scene is generated because its widgets repeat (round buttons with shadow,
face, ring and icon; 30 level tiles; four riders and three bikes) in the look of
the level's panels. The display models are built from the visible parts of
templates/motor.json (no bodies, joints or behaviours), so the riders and bikes
in the shops look like the level's. Parts that draw the shared rider or bike
material are dressed in each item's picture by DisplayPaint; the shared
material itself is never changed by browsing.

The small banner sits at the bottom centre (320 x 50, x 480 to 800 below y 670:
the Ads Manager's bannerSmallPosition), so no card or button is laid out there. Escape is the device's back key, which only asks to
quit on the main screen, so no button here is bound to it.
"""
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from scene_json import dump  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
BOLD = "fonts/DejaVuSans-Bold.ttf"
REGULAR = "fonts/DejaVuSans.ttf"

# Colours of the level's panels.
CARD = [0.09, 0.13, 0.24, 0.97]
COVER = [0.02, 0.03, 0.08, 0.6]
GOLD = [1, 0.84, 0.2, 1]
PALE = [0.85, 0.88, 1, 1]
WHITE = [1, 1, 1, 1]
GREEN = [0.18, 0.72, 0.32, 1]
BLUE = [0.2, 0.52, 0.95, 1]
ORANGE = [1, 0.58, 0.1, 1]
GREY = [0.35, 0.38, 0.46, 1]
RED = [0.86, 0.24, 0.22, 1]
PURPLE = [0.58, 0.3, 0.85, 1]

RIDER_MATERIAL = "materials/Rider.json"
BIKE_MATERIAL = "materials/Bike.json"
# Until the shared materials exist the template paints with plain colours; the display models
# then tell their items apart by these colours.
BIKE_PAINT = [0.83, 0.13, 0.11, 1]
SUIT = [0.15, 0.35, 0.8, 1]
BIKE_COLOURS = [BIKE_PAINT, [0.15, 0.45, 0.9, 1], [0.1, 0.7, 0.3, 1]]
SUIT_COLOURS = [SUIT, [0.85, 0.2, 0.2, 1], [0.2, 0.2, 0.22, 1], [0.95, 0.55, 0.1, 1]]

# Riders and bikes differ in their looks only: every one rides the same, so the cards say what
# the player sees and nothing about handling.
RIDERS = [
    ("JACK", "Free", "Blue suit with white bands. On every start line from the first ride."),
    ("ROSA", "600", "Red suit with black bands and gold piping."),
    ("VIKTOR", "2000", "Green suit with yellow bands, seen from the far end of a jump."),
    ("NOVA", "4000", "Black suit with orange bands, bright on every ramp."),
]
BIKES = [
    ("DIRT HOPPER", "Free", "Red with a white flash. Every bike rides the same: pick the look."),
    ("BLUE FANG", "2000", "Blue with a white flash. Rides as every bike does, looks its own."),
    ("THUNDER X", "4000", "Yellow with a black flash. Rides as every bike does, looks its own."),
]


CANVAS = "Canvas"


def rect(anchor=(0.5, 0.5), pivot=None, offset=(0, 0), size=(100, 100), stretch=None):
    if stretch:
        return {"type": "RectTransform", "anchorMin": list(stretch[0]), "anchorMax": list(stretch[1]),
                "pivot": [0.5, 0.5], "offset": [0, 0], "size": list(size)}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot or anchor), "offset": list(offset), "size": list(size)}


def image(colour, picture=None, blocks=False, **extra):
    c = {"type": "Image", "color": colour, "blocksPointers": blocks}
    if picture:
        c["picture"] = picture
    c.update(extra)
    return c


def label(text, size, colour=WHITE, font=BOLD, alignment="middleCenter"):
    return {"type": "TextLabel", "text": text, "fontSize": size, "color": colour,
            "alignment": alignment, "font": font}


def obj(name, components=(), children=(), active=True, **extra):
    o = {"name": name}
    if not active:
        o["active"] = False
    o.update(extra)
    o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def call(type_name, operation, target=CANVAS, text=None, number=None):
    b = {"target": target, "type": type_name, "operation": operation}
    if text is not None:
        b["text"] = text
    if number is not None:
        b["int"] = number
    return b


def menu(id_text):
    return call("MainMenu", "OnButtonPress", text=id_text)


def layer(name, size, colour, picture, offset=(0, 0)):
    return obj(name, [rect(offset=offset, size=size), image(colour, picture)])


def round_button(name, binding, icon, face, diameter=104, anchor=(0.5, 0.5), offset=(0, 0), keys=(),
                 icon_name="Icon", extra=(), caption=None, active=True):
    """A round button as the level draws them: shadow, face, ring and a white icon."""
    d = (diameter, diameter)
    children = [layer("Shadow", d, [0, 0, 0, 0.28], "textures/ui_disc.png", offset=(0, 4)),
                layer("Face", d, face, "textures/ui_disc.png"),
                layer("Ring", d, [1, 1, 1, 0.35], "textures/ui_ring.png"),
                layer(icon_name, (diameter * 0.55, diameter * 0.55), WHITE, icon)]
    if caption:
        children.append(obj("Caption", [rect(anchor=(0.5, 1), pivot=(0.5, 0), offset=(0, 8), size=(160, 30)),
                                        label(caption, 20, PALE)]))
    comps = [rect(anchor=anchor, offset=offset, size=d), {"type": "Button", "onClick": binding}]
    comps += [{"type": "KeyBinding", "key": k} for k in keys]
    comps += list(extra)
    return obj(name, comps, children, active=active)


def pill_button(name, binding, text, face, size=(300, 86), anchor=(0.5, 0.5), pivot=None, offset=(0, 0),
                icon=None, keys=(), active=True, font_size=36):
    """A long button as the level's resume button: shadow, face, an icon and a label."""
    children = [layer("Shadow", size, [0, 0, 0, 0.28], "textures/ui_card.png", offset=(0, 4)),
                layer("Face", size, face, "textures/ui_card.png")]
    label_offset = 0
    if icon:
        icon_size = size[1] * 0.55
        children.append(obj("Icon", [rect(anchor=(0, 0.5), pivot=(0, 0.5), offset=(22, 0), size=(icon_size, icon_size)),
                                     image(WHITE, icon)]))
        label_offset = icon_size * 0.6
    children.append(obj("Label", [rect(stretch=((0, 0), (1, 1)), size=(0, 0)) | {"offset": [label_offset, 0]},
                                  label(text, font_size)]))
    comps = [rect(anchor=anchor, pivot=pivot, offset=offset, size=size), {"type": "Button", "onClick": binding}]
    comps += [{"type": "KeyBinding", "key": k} for k in keys]
    return obj(name, comps, children, active=active)


def cover(blocks=True, colour=COVER):
    return obj("Cover", [image(colour, blocks=blocks)])


def card(size, children, offset=(0, 0), anchor=(0.5, 0.5), pivot=None, colour=CARD, name="Card", extra=()):
    return obj(name, [rect(anchor=anchor, pivot=pivot, offset=offset, size=size),
                      image(colour, "textures/ui_card.png", blocks=True), *extra], children)


def title(text, size=48, offset=26, width=580):
    return obj("Title", [rect(anchor=(0.5, 0), offset=(0, offset), size=(width, 70)), label(text, size, GOLD)])


def coin_bar(name, label_name, anchor=(1, 0), offset=(-24, 20)):
    return obj(name, [rect(anchor=anchor, offset=offset, size=(230, 64)),
                      image([0.05, 0.07, 0.14, 0.95], "textures/ui_card.png")], [
        obj("Coin", [rect(anchor=(0, 0.5), pivot=(0, 0.5), offset=(10, 0), size=(48, 48)),
                     image(WHITE, "textures/ui_coin.png")]),
        obj(label_name, [rect(stretch=((0, 0), (1, 1)), size=(-80, 0)) | {"offset": [30, 0]},
                         label("0", 34, GOLD, alignment="middleRight")]),
    ])


def notice(name, text, size, anchor=(0.5, 0.5), pivot=None, offset=(0, 0), font_size=30):
    """A red card with one line that tells the player something did not work; it takes the taps over it."""
    return obj(name, [rect(anchor=anchor, pivot=pivot, offset=offset, size=size),
                      image([0.55, 0.12, 0.12, 1], "textures/ui_card.png", blocks=True)], [
        obj("Text", [rect(stretch=((0, 0), (1, 1)), size=(0, 0)), label(text, font_size)])], active=False)


def pop(duration=0.35, start=0.5, delay=0.0, play_on_enable=False):
    """A value animation that swells a widget from `start` to its size, passing it a little."""
    t = {"type": "Tween", "property": "scale", "from": [start, start, 1], "to": [1, 1, 1],
         "duration": duration, "ease": "outBack", "unscaledTime": True}
    if delay:
        t["delay"] = delay
    if play_on_enable:
        t["playOnEnable"] = True
    return t


# ---- 3D: scenery, stands and display models --------------------------------------------------

def mesh(shape, colour=None, material=None, texture=None, shadows=True):
    m = {"type": "MeshRenderer", "mesh": shape}
    if material:
        m["material"] = material
    if colour:
        m["color"] = colour
    if texture:
        m["texture"] = texture
    if not shadows:
        m["castShadows"] = False
    return m


def prop(name, shape, position, scale, colour=None, material=None, euler=None, shadows=True):
    o = {"name": name, "position": position, "scale": scale}
    if euler:
        o["euler"] = euler
    o["components"] = [mesh(shape, colour, material, shadows=shadows)]
    return o


def visible_parts(node, repaint):
    """The template object without bodies, joints or behaviours; None if nothing of it is drawn."""
    renderers = []
    for c in node.get("components", []):
        if c["type"] == "MeshRenderer":
            renderers.append(repaint({k: v for k, v in c.items()}))
    children = [p for p in (visible_parts(ch, repaint) for ch in node.get("children", [])) if p]
    if not renderers and not children:
        return None
    out = {"name": node["name"]}
    for key in ("position", "euler", "rotation", "scale"):
        if key in node:
            out[key] = node[key]
    out["components"] = renderers
    if children:
        out["children"] = children
    return out


def template_root():
    return json.loads((ASSETS / "templates" / "motor.json").read_text())["template"]


def parts_named(names):
    return [c for c in template_root().get("children", []) if c["name"] in names]


def display_model(name, parts, paints, active=False):
    """`paints`: (material, texture, plain colour, paint colour) for each paint it wears."""
    def repaint(renderer):
        for material, texture, plain, colour in paints:
            if "material" not in renderer and renderer.get("color") == plain:
                renderer["color"] = colour
        return renderer
    children = [p for p in (visible_parts(part, repaint) for part in parts) if p]
    components = [{"type": "DisplayPaint", "material": material, "texture": texture}
                  for material, texture, _, _ in paints if (ASSETS / material).exists()]
    # Centred on the stand: the template's wheels touch y = 0 and the bike spans x -1.05 to 1.05.
    return {"name": name, "active": active, "position": [0, 0.12, 0], "components": components,
            "children": children}


BIKE_PARTS = ["Body", "Rear Fork", "Front Fork", "Rear Wheel", "Front Wheel"]


def bike_paint(i):
    return (BIKE_MATERIAL, f"textures/bike_{i}.png", BIKE_PAINT, BIKE_COLOURS[i])


def rider_paint(i):
    return (RIDER_MATERIAL, f"textures/rider_{i}.png", SUIT, SUIT_COLOURS[i])


def stand(name, children=(), active=True):
    """A turning display stand: a low round plinth with a bright rim."""
    parts = [prop("Plinth", "cylinder", [0, 0.05, 0], [2.5, 0.05, 2.5], [0.16, 0.18, 0.24, 1]),
             prop("Rim", "cylinder", [0, 0.03, 0], [2.7, 0.03, 2.7], [1, 0.78, 0.2, 1])]
    turn = {"name": "Turntable", "euler": [0, -25, 0],
            "components": [{"type": "Turntable", "degreesPerSecond": 15}],
            "children": list(children)}
    o = {"name": name, "position": [1.05, 0, 0], "components": [], "children": parts + [turn]}
    if not active:
        o["active"] = False
    return o


def city():
    objects = [prop("Ground", "plane", [0, 0, -20], [160, 1, 120], material="materials/Grass.json"),
               prop("Road", "box", [0, 0.01, -1.5], [160, 0.02, 4.2], [0.22, 0.23, 0.26, 1]),
               prop("Road Line", "box", [0, 0.025, -1.5], [160, 0.01, 0.12], [0.95, 0.9, 0.6, 1], shadows=False)]
    towers = [(-14, -26, 5, 16, [0.55, 0.6, 0.7, 1]), (-8, -30, 6, 24, [0.75, 0.7, 0.62, 1]),
              (-2, -34, 7, 30, [0.45, 0.52, 0.66, 1]), (5, -29, 5, 20, [0.82, 0.78, 0.7, 1]),
              (11, -33, 6, 27, [0.5, 0.58, 0.72, 1]), (17, -27, 5, 14, [0.7, 0.62, 0.58, 1]),
              (-20, -32, 6, 20, [0.62, 0.66, 0.74, 1]), (23, -31, 6, 22, [0.58, 0.62, 0.68, 1])]
    for k, (x, z, w, h, colour) in enumerate(towers):
        objects.append(prop(f"Tower {k + 1}", "box", [x, h / 2, z], [w, h, w * 0.8], colour))
        for row in range(2, int(h) - 1, 3):
            objects.append(prop(f"Tower {k + 1} Windows {row}", "box", [x, row, z + w * 0.4 + 0.01],
                                [w * 0.8, 0.8, 0.02], [0.95, 0.9, 0.65, 1], shadows=False))
    for k, (x, z, s) in enumerate([(-7, -9, 1.2), (-4.5, -12, 1.5), (6.5, -10, 1.3), (9.5, -13, 1.6),
                                   (-11, -14, 1.4), (13, -11, 1.2)]):
        objects.append(prop(f"Tree {k + 1} Trunk", "cylinder", [x, s * 0.6, z], [0.25 * s, 0.6 * s, 0.25 * s],
                            [0.4, 0.27, 0.16, 1]))
        objects.append(prop(f"Tree {k + 1} Crown", "sphere", [x, s * 1.7, z], [1.6 * s, 1.7 * s, 1.6 * s],
                            [0.22, 0.5, 0.24, 1]))
    for k, (x, z, s) in enumerate([(-30, -60, 30), (0, -70, 40), (32, -62, 34)]):
        objects.append(prop(f"Hill {k + 1}", "sphere", [x, -s * 0.2, z], [s * 2.2, s, s * 1.4],
                            material="materials/Hills.json"))
    return {"name": "City", "components": [], "children": objects}


def world_objects():
    # The rider and bike the next level starts with, dressed in the saved choice each time it shows.
    showcase = display_model("Showcase Bike", parts_named(BIKE_PARTS + ["Rider"]), [bike_paint(0), rider_paint(0)],
                             active=True)
    showcase["components"] = [
        {"type": "ChosenPaint", "material": material, "choiceKey": key,
         "pictures": [f"textures/{stem}_{i}.png" for i in range(count)]}
        for material, key, stem, count in [(BIKE_MATERIAL, "SelectedBike", "bike", len(BIKES)),
                                           (RIDER_MATERIAL, "SelectedHero", "rider", len(RIDERS))]]
    riders = [display_model(f"Rider {i}", parts_named(BIKE_PARTS + ["Rider"]), [bike_paint(0), rider_paint(i)])
              for i in range(len(RIDERS))]
    bikes = [display_model(f"Bike {i}", parts_named(BIKE_PARTS), [bike_paint(i)]) for i in range(len(BIKES))]
    return [
        {"name": "Ads Manager", "components": [{"type": "Ads_Manager", "bannerSmallPosition": "bottom"}]},
        {"name": "Audio Holder", "components": [{"type": "AudioManager"}]},
        {"name": "Screen Options", "components": [{"type": "FullScreenOption"}]},
        {"name": "Menu Music", "components": [
            {"type": "SoundSource", "clip": "sounds/menu_music.wav", "loop": True, "playOnCreate": True,
             "volume": 0.45, "spatial": False}]},
        {"name": "Button Click", "components": [
            {"type": "SoundSource", "clip": "sounds/button_click.wav", "volume": 0.6, "spatial": False},
            {"type": "ButtonClickSound", "buttons": "Canvas"}]},
        {"name": "World Light", "euler": [-45, -30, 0], "components": [
            {"type": "DirectionalLight", "color": [1, 0.95, 0.86, 1], "intensity": 1.05, "shadows": True,
             "shadowStrength": 0.55, "shadowDistance": 30},
            {"type": "Environment", "skyTop": [0.2, 0.42, 0.82, 1], "skyHorizon": [0.98, 0.8, 0.62, 1],
             "skyBottom": [0.55, 0.62, 0.5, 1], "ambientSky": [0.55, 0.58, 0.7, 1],
             "ambientGround": [0.3, 0.28, 0.24, 1], "fog": True, "fogStart": 40, "fogEnd": 150}]},
        {"name": "Menu Camera", "tag": "MainCamera", "position": [0, 1.35, 4.6], "euler": [-9, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 50, "near": 0.2, "far": 300}]},
        city(),
        stand("mainBG", [showcase]),
        stand("HeroEnv", riders, active=False),
        stand("BikeBG", bikes, active=False),
    ]


# ---- the canvas -----------------------------------------------------------------------------

def main_panel():
    row = [("Settings Button", menu("Settings"), "textures/ui_settings.png", GREY, "Settings"),
           ("Rate Button", menu("RateUs"), "menu_star", ORANGE, "Rate us"),
           ("More Games Button", menu("MoreGames"), "menu_games", PURPLE, "More games"),
           ("Privacy Button", menu("Privacy"), "menu_privacy", BLUE, "Privacy"),
           ("Quit Button", call("MainMenu", "QUITbTN"), "menu_power", RED, "Quit")]
    buttons = []
    for k, (name, binding, icon, face, caption) in enumerate(row):
        if not icon.startswith("textures/"):
            icon = f"textures/{icon}.png"
        buttons.append(round_button(name, binding, icon, face, diameter=92, anchor=(0, 1),
                                    offset=(100 + k * 118, -120), caption=caption))
    rated = obj("Rated Marker", [rect(anchor=(0, 1), offset=(218, -120), size=(92, 92)),
                                 image([0.1, 0.12, 0.18, 0.75], "textures/ui_disc.png", blocks=True)], [
        obj("Tick", [rect(size=(52, 52)), image(GOLD, "textures/menu_check.png")])], active=False)
    play = pill_button("Play Button", menu("MainPlay"), "PLAY", GREEN, size=(420, 120), anchor=(0, 0.5),
                       pivot=(0, 0.5), offset=(64, 20), icon="textures/ui_play.png", keys=("Return", "Space"),
                       font_size=60)
    buttons_panel = obj("Buttons Panel", [], [play, *buttons, rated])
    # Under the tagline and clear of the small banner at the bottom (its top edge is at 670).
    settings = obj("Settings Panel", [], [
        card((680, 410), [
            title("SETTINGS"),
            obj("Sound Label", [rect(offset=(-190, -55), size=(160, 60)), label("Sound", 36, PALE, alignment="middleLeft")]),
            round_button("Sound Button", menu("Sound"), "textures/ui_sound_on.png", BLUE, diameter=96,
                         offset=(-55, -55), icon_name="Sound Picture"),
            *ghost_switch(left=85, top=-55),
            *quality_row(top=40),
            pill_button("Controls Button", call("ControlsPanel", "Open"), "CONTROLS", BLUE, size=(300, 76),
                        offset=(-160, 130), icon="textures/ui_settings.png"),
            pill_button("Back Button", menu("BackFromSettings"), "BACK", GREEN, size=(300, 76), offset=(160, 130)),
        ], anchor=(0, 0.5), pivot=(0, 0.5), offset=(64, 77)),
    ], active=False)
    logo = obj("Logo", [rect(anchor=(0, 0), pivot=(0, 0), offset=(64, 78), size=(620, 110)),
                        label("KORVANE", 96, GOLD, alignment="middleLeft")])
    # On a dark band of its own, so it reads over the trees and towers behind it.
    tagline = obj("Tagline", [rect(anchor=(0, 0), pivot=(0, 0), offset=(60, 178), size=(300, 48)),
                              image([0.05, 0.07, 0.14, 0.8], "textures/ui_card.png")], [
        obj("Text", [rect(stretch=((0, 0), (1, 1)), size=(0, 0)), label("motorbike stunts", 32, PALE)])])
    promo = promo_button()
    # The controls card is larger than the settings card and is drawn last, over a cover, so the
    # logo and the promotion tile it overlaps are dimmed beneath it rather than peeking out.
    return obj("Main Panel", [], [logo, tagline, coin_bar("Coins", "Amount"), buttons_panel, settings,
                                  promo, controls_panel()])


GHOST_BUTTON = "Canvas/Main Panel/Settings Panel/Card/Ghost Button"


def ghost_switch(left, top):
    """The best ride's ghost on the settings card: its label at `left` and an ON / OFF switch after it."""
    switch = pill_button("Ghost Button", call("GhostSwitch", "Toggle", target=GHOST_BUTTON), "ON", BLUE,
                         size=(150, 60), offset=(left + 155, top))
    switch["components"].append({"type": "GhostSwitch", "State": GHOST_BUTTON + "/Label"})
    return [obj("Ghost Label", [rect(offset=(left, top), size=(140, 60)),
                                label("Ghost", 36, PALE, alignment="middleLeft")]), switch]


# The render quality buttons of the settings card: the field of MainMenu, the id its press sends, the
# button's name and caption. The chosen one shows its "Selected" bar.
QUALITIES = [("LowQuality", "Low Quality Button", "LOW"), ("MediumQuality", "Medium Quality Button", "MEDIUM"),
             ("HighQuality", "High Quality Button", "HIGH")]
SETTINGS_CARD = "Canvas/Main Panel/Settings Panel/Card"


def quality_row(top):
    """A label and the three quality buttons side by side, `top` below the card's centre."""
    row = [obj("Graphics Label", [rect(offset=(-235, top), size=(160, 56)),
                                  label("Graphics", 32, PALE, alignment="middleLeft")])]
    for k, (_, name, caption) in enumerate(QUALITIES):
        button = pill_button(name, menu(QUALITIES[k][0]), caption, GREY, size=(130, 56), offset=(-35 + k * 140, top),
                             font_size=24)
        button["children"].append(obj("Selected", [rect(anchor=(0.5, 1), pivot=(0.5, 1), offset=(0, -6), size=(70, 6)),
                                                   image(GOLD)], active=False))
        row.append(button)
    return row


# The player's controls, one row per action in the order of the game's action table
# (src/platform/input/control_map.cpp): the name the config uses, and the label shown.
ACTIONS = [("throttle", "Throttle"), ("brake", "Brake"), ("lean-back", "Lean back"),
           ("lean-forward", "Lean forward"), ("pause", "Pause"), ("restart", "Restart"), ("resume", "Confirm")]
CONTROLS_CARD = "Canvas/Main Panel/Controls Panel/Card"


def controls_panel():
    """Opens from the settings card in its place: each action, its bindings and a CHANGE button."""
    rows = []
    for k, (action, shown) in enumerate(ACTIONS):
        top = 110 + k * 58
        rows.append(obj(f"{shown} Row", [rect(anchor=(0.5, 0), offset=(0, top), size=(860, 50))], [
            obj("Action", [rect(anchor=(0, 0.5), pivot=(0, 0.5), offset=(10, 0), size=(220, 50)),
                           label(shown, 28, PALE, alignment="middleLeft")]),
            obj("Bindings", [rect(anchor=(0, 0.5), pivot=(0, 0.5), offset=(240, 0), size=(440, 50)),
                             label("", 22, WHITE, font=REGULAR, alignment="middleLeft")]),
            pill_button("Change Button", call("ControlsPanel", "Rebind", text=action), "CHANGE", BLUE,
                        size=(160, 50), anchor=(1, 0.5), pivot=(1, 0.5), offset=(-10, 0), font_size=24),
        ]))
    return obj("Controls Panel", [], [
        cover(),
        card((920, 600), [
            title("CONTROLS"),
            *rows,
            pill_button("Reset Button", call("ControlsPanel", "ResetControls"), "DEFAULTS", ORANGE,
                        size=(240, 70), anchor=(0.5, 1), pivot=(0.5, 1), offset=(-140, -20), font_size=30),
            pill_button("Back Button", call("ControlsPanel", "Close"), "BACK", GREEN, size=(240, 70),
                        anchor=(0.5, 1), pivot=(0.5, 1), offset=(140, -20), font_size=30),
        ], offset=(0, 0)),
    ], active=False)


def promo_button():
    """The maker's other games take turns in the bottom-right corner."""
    slots = []
    for k, op in enumerate(["promoGameA", "promoGameB", "promoGameC", "promoGameD"]):
        slots.append(obj(f"Promo {k + 1}", [
            rect(anchor=(0.5, 0.5), size=(118, 118)),
            image(WHITE, f"textures/menu_promo_{k + 1}.png"),
            {"type": "Button", "onClick": call("GamelinkBTN", op, target="Canvas/Main Panel/Promotion")},
            pop(0.4, 0.6)], active=k == 0))
    return obj("Promotion", [rect(anchor=(1, 1), pivot=(1, 1), offset=(-36, -70), size=(150, 180)),
                             {"type": "GamelinkBTN", "btn1": "Canvas/Main Panel/Promotion/Slot/Promo 1",
                              "btn2": "Canvas/Main Panel/Promotion/Slot/Promo 2",
                              "btn3": "Canvas/Main Panel/Promotion/Slot/Promo 3",
                              "btn4": "Canvas/Main Panel/Promotion/Slot/Promo 4"}], [
        obj("Caption", [rect(anchor=(0.5, 1), pivot=(0.5, 1), offset=(0, 0), size=(200, 40)),
                        label("MORE GAMES", 22, GOLD)]),
        obj("Slot", [rect(anchor=(0.5, 0), pivot=(0.5, 0), offset=(0, 0), size=(118, 118))], slots)])


def shop_panel(name, behaviour, items, heading, back_id, play_id, amount_label, models):
    path = f"{CANVAS}/{name}"
    cards = []
    for i, (item, price, line) in enumerate(items):
        cards.append(obj(f"Info {i}", [], [
            obj("Name", [rect(anchor=(0, 0), pivot=(0, 0), offset=(30, 24), size=(360, 60)),
                         label(item, 42, GOLD, alignment="middleLeft")]),
            obj("Line", [rect(anchor=(0, 0), pivot=(0, 0), offset=(30, 92), size=(360, 90)),
                         label(line, 24, PALE, font=REGULAR, alignment="upperLeft")]),
            *([obj("Tag", [rect(anchor=(0, 1), pivot=(0, 1), offset=(30, -22), size=(360, 40)),
                           label("FREE RIDE", 24, GREEN, alignment="middleLeft")])] if price == "Free" else []),
        ], active=i == 0))
    # Where the free item's card says "FREE RIDE", shown while a bought item is on show.
    owned = obj("Owned Tag", [rect(anchor=(0, 1), pivot=(0, 1), offset=(30, -22), size=(360, 40)),
                              label("OWNED", 24, GREEN, alignment="middleLeft")], active=False)
    info = card((420, 250), [*cards, owned], anchor=(0, 0.5), pivot=(0, 0.5), offset=(40, 10),
                name="Info Card")
    header = [
        round_button("Back Button", menu(back_id), "textures/menu_arrow_left.png", GREY, diameter=84,
                     anchor=(0, 0), offset=(70, 110)),
        # Beside the back button, over the info card and ending well left of the stand: the turning
        # model, helmet and all, has the right half of the screen to itself.
        obj("Heading", [rect(anchor=(0, 0), pivot=(0, 0), offset=(170, 58), size=(460, 76)),
                        image([0.05, 0.07, 0.14, 0.85], "textures/ui_card.png")], [
            obj("Text", [rect(stretch=((0, 0), (1, 1)), size=(0, 0)), label(heading, 40, GOLD)])]),
        coin_bar("Coins", amount_label),
    ]
    browse = [
        round_button("Previous Button", call(behaviour, "OnBusSelect", target=path, text="Previous"),
                     "textures/menu_arrow_left.png", BLUE, diameter=96, anchor=(0.5, 0.5), offset=(-70, 10),
                     keys=("Left",)),
        round_button("Next Button", call(behaviour, "OnBusSelect", target=path, text="Next"),
                     "textures/menu_arrow_right.png", BLUE, diameter=96, anchor=(1, 0.5), offset=(-70, 10),
                     keys=("Right",)),
    ]
    # A badge on the info card's corner, clear of the model. It is shown exactly while the item on
    # show is not owned, so it also carries the card's "FOR SALE" line, where a free item's card
    # has its own line.
    lock = obj("Lock", [rect(anchor=(0, 0.5), offset=(430, -105), size=(84, 84)),
                        image(ORANGE, "textures/ui_disc.png")], [
        obj("Icon", [rect(size=(48, 48)), image(WHITE, "textures/menu_lock.png")]),
        obj("For Sale", [rect(offset=(-222, 198), size=(360, 40)),
                         label("FOR SALE", 24, ORANGE, alignment="middleLeft")])], active=False)
    price = obj("Price Panel", [rect(anchor=(0.65, 1), pivot=(0.5, 1), offset=(0, -150), size=(250, 70)),
                                image([0, 0, 0, 0.55], "textures/ui_card.png")], [
        obj("Coin", [rect(anchor=(0, 0.5), pivot=(0, 0.5), offset=(16, 0), size=(50, 50)),
                     image(WHITE, "textures/ui_coin.png")]),
        obj("Price", [rect(stretch=((0, 0), (1, 1)), size=(-80, 0)) | {"offset": [30, 0]},
                      label("", 40, GOLD)])], active=False)
    buy = obj("Buy Panel", [], [
        pill_button("Buy Button", call(behaviour, "OnBusSelect", target=path, text="Buy"), "BUY", ORANGE,
                    size=(300, 90), anchor=(1, 1), pivot=(1, 1), offset=(-40, -40), icon="textures/ui_coin.png",
                    keys=("B",))], active=False)
    select = pill_button("Select Button", menu(play_id), "SELECT", GREEN, size=(300, 90), anchor=(1, 1),
                         pivot=(1, 1), offset=(-40, -40), icon="textures/ui_play.png", keys=("Return",))
    # Shown a moment when the store could not save a sale, between the price and the banner.
    not_saved = notice("Not Saved Notice", "Purchase did not go through", size=(480, 64), anchor=(0.5, 1),
                       pivot=(0.5, 1), offset=(0, -74), font_size=26)
    # In the same place, with the coins still missing, while the buy button shakes.
    coins_short = notice("Coins Notice", "", size=(480, 64), anchor=(0.5, 1), pivot=(0.5, 1), offset=(0, -74),
                         font_size=26)
    fields = {**models, "HeroInfo": [f"{path}/Info Card/Info {i}" for i in range(len(items))],
              "PricePanel": f"{path}/Price Panel", "SelectButton": f"{path}/Select Button",
              "BuyPanel": f"{path}/Buy Panel", "LockImage": f"{path}/Lock", "OwnedTag": f"{path}/Info Card/Owned Tag",
              "priceText": f"{path}/Price Panel/Price", "BackButton": f"{path}/Back Button",
              "NotSavedNotice": f"{path}/Not Saved Notice", "CoinsNotice": f"{path}/Coins Notice",
              "BuyButton": f"{path}/Buy Panel/Buy Button"}
    return obj(name, [{"type": behaviour, **fields}],
               [*header, info, *browse, lock, price, buy, select, not_saved, coins_short], active=False)


def level_panel():
    path = f"{CANVAS}/Level Selection Panel"
    pages = []
    for page in range(2):
        tiles = []
        for slot in range(15):
            level = page * 15 + slot + 1
            col, row = slot % 5, slot // 5
            tiles.append(obj(f"Level {level}", [
                rect(anchor=(0.5, 0.5), offset=(-300 + col * 150, -130 + row * 140), size=(124, 124)),
                image(ORANGE if page == 0 else BLUE, "textures/ui_card.png"),
                {"type": "Button", "onClick": call("LevelSelection", "OnLevelSelect", target=path, number=level),
                 "disabledColor": [1, 1, 1, 1]}], [
                obj("Number", [rect(anchor=(0.5, 0), pivot=(0.5, 0), offset=(0, 10), size=(120, 70)),
                               label(str(level), 50)]),
                # the level's best time once it is won, filled by the game
                obj("Best Time", [rect(anchor=(0.5, 1), pivot=(0.5, 1), offset=(0, -8), size=(120, 30)),
                                  label("", 20)]),
                # the best medal won on it, named and coloured by the game, shown once it is won
                obj("Medal", [rect(anchor=(0.5, 0), pivot=(0.5, 0), offset=(0, 4), size=(84, 22)),
                              image([0.05, 0.07, 0.14, 0.85], "textures/ui_card.png"),
                              label("", 15)], active=False),
                # over a locked tile, whose own button takes no taps: the tap shakes it instead
                obj("Locked Tap", [rect(stretch=((0, 0), (1, 1)), size=(0, 0)),
                                   {"type": "Button", "onClick": call("LevelSelection", "OnLockedLevel",
                                                                      target=path, number=level)}],
                    active=False)]))
        pages.append(obj(f"Page {page + 1}", [], tiles + [page_dots(page, 2)], active=page == 0))
    arrows = [
        round_button("Previous Page", call("LevelSelection", "LevelSelectionIndex", target=path, text="Previous"),
                     "textures/menu_arrow_left.png", BLUE, diameter=96, anchor=(0, 0.5), offset=(90, 10),
                     keys=("Left",)),
        round_button("Next Page", call("LevelSelection", "LevelSelectionIndex", target=path, text="Next"),
                     "textures/menu_arrow_right.png", BLUE, diameter=96, anchor=(1, 0.5), offset=(-90, 10),
                     keys=("Right",)),
    ]
    header = [
        round_button("Back Button", menu("BackFromLevels"), "textures/menu_arrow_left.png", GREY, diameter=84,
                     anchor=(0, 0), offset=(70, 110)),
        obj("Heading", [rect(anchor=(0.5, 0), offset=(0, 58), size=(640, 76)),
                        image([0.05, 0.07, 0.14, 0.85], "textures/ui_card.png")], [
            obj("Text", [rect(stretch=((0, 0), (1, 1)), size=(0, 0)), label("SELECT LEVEL", 44, GOLD)])]),
    ]
    board = card((800, 450), [], offset=(0, 10), colour=[0.09, 0.13, 0.24, 0.85], name="Board")
    # Under the board, clear of the small banner at the bottom.
    locked = notice("Locked Notice", "", size=(520, 60), anchor=(0.5, 1), pivot=(0.5, 1), offset=(0, -64),
                    font_size=26)
    dummy = obj("Dummy Panel", [image([0, 0, 0, 0], blocks=True)], active=False)
    fields = {"Levels": [f"{path}/Page {p + 1}/Level {p * 15 + s + 1}" for p in range(2) for s in range(15)],
              "bestTimes": [f"{path}/Page {p + 1}/Level {p * 15 + s + 1}/Best Time"
                            for p in range(2) for s in range(15)],
              "medals": [f"{path}/Page {p + 1}/Level {p * 15 + s + 1}/Medal" for p in range(2) for s in range(15)],
              "LockImage": "textures/menu_level_locked.png",
              "buttonPanels": [f"{path}/Page 1", f"{path}/Page 2"], "dummyPanel": f"{path}/Dummy Panel",
              "lockedTaps": [f"{path}/Page {p + 1}/Level {p * 15 + s + 1}/Locked Tap"
                             for p in range(2) for s in range(15)],
              "lockedNotice": f"{path}/Locked Notice"}
    return obj("Level Selection Panel", [{"type": "LevelSelection", **fields}],
               [cover(colour=[0.02, 0.03, 0.08, 0.35]), *header, board, *pages, *arrows, locked, dummy],
               active=False)


def page_dots(shown, count):
    """Under the level grid: a dot for each page, the one on show lit."""
    dots = [obj(f"Dot {k + 1}", [rect(offset=(-15 * (count - 1) + 30 * k, 0), size=(18, 18)),
                                 image(GOLD if k == shown else [1, 1, 1, 0.35], "textures/ui_disc.png")])
            for k in range(count)]
    return obj("Page Dots", [rect(offset=(0, 258), size=(30 * count, 24))], dots)


def loading_panel():
    path = f"{CANVAS}/Loading Panel"
    return obj("Loading Panel", [{"type": "loader", "Filler": f"{path}/Bar", "Tip": f"{path}/Tip"}], [
        cover(colour=[0.05, 0.07, 0.14, 1]),
        obj("Logo", [rect(offset=(0, -120), size=(800, 120)), label("KORVANE", 100, GOLD)]),
        obj("Loading", [rect(offset=(0, 60), size=(600, 60)), label("LOADING...", 36, PALE)]),
        # No picture: the renderer rounds a flat panel's corners at any size, where the card picture
        # stretched this thin smeared its corners into tapering blurs.
        obj("Bar Backing", [rect(offset=(0, 130), size=(620, 40)), image([0.02, 0.03, 0.06, 1])]),
        obj("Bar", [rect(offset=(0, 130), size=(608, 28)),
                    image(ORANGE, fillMethod="horizontal", fillAmount=0.1)]),
        obj("Tip", [rect(offset=(0, 210), size=(900, 50)),
                    label("", 24, PALE, font=REGULAR)]),
    ], active=False)


def quit_panel():
    return obj("Quit Panel", [], [
        cover(),
        card((600, 330), [
            title("LEAVING SO SOON?", 40),
            obj("Question", [rect(offset=(0, -30), size=(540, 50)), label("Quit the game?", 30, PALE)]),
            pill_button("Yes Button", call("MainMenu", "yes"), "YES", RED, size=(220, 80), offset=(-125, 90)),
            pill_button("No Button", call("MainMenu", "no"), "NO", GREEN, size=(220, 80), offset=(125, 90),
                        keys=("Return",)),
        ]),
    ], active=False)


def rate_panel():
    path = f"{CANVAS}/Rate Panel/Card"
    stars = []
    for k in range(5):
        # The picture sits on a child: a solid button's own image would cast a square shadow.
        stars.append(obj(f"Star {k + 1}", [
            rect(offset=(-200 + k * 100, -10), size=(84, 84)),
            {"type": "Button", "onClick": call("MainMenu", "starClicked", number=k + 1)},
            pop(0.3, 0.6)], [obj("Picture", [image([0.32, 0.35, 0.45, 1], "textures/menu_star.png")])]))
    return obj("Rate Panel", [], [
        cover(),
        card((640, 430), [
            title("ENJOYING KORVANE?", 40),
            obj("Ask", [rect(offset=(0, -100), size=(560, 40)), label("Tap a star to rate the game", 26, PALE)]),
            *stars,
            pill_button("Rate Button", call("MainMenu", "rateLink"), "RATE NOW", GREEN, size=(300, 80),
                        offset=(0, 130), icon="textures/menu_star.png", active=False),
            pill_button("Thank You Button", call("MainMenu", "thankuBtnClicked"), "THANK YOU", BLUE,
                        size=(300, 80), offset=(0, 130), icon="textures/menu_check.png", active=False),
            round_button("Close Button", call("MainMenu", "closeRateBtnClicked"), "textures/ui_close.png", RED,
                         diameter=72, anchor=(1, 0), offset=(-20, 20), extra=[pop(0.3, 0.3, 0.15)]),
            notice("Offline Notice", "No connection", size=(460, 80), offset=(0, 130)),
            obj("Unlit Star", [image([0.32, 0.35, 0.45, 1])], active=False),
        ], extra=[pop(0.35, 0.5)]),
    ], active=False)


def canvas():
    main_fields = {
        "MainPanel": "Canvas/Main Panel", "SettingsPanel": "Canvas/Main Panel/Settings Panel",
        "ButtonsPanel": "Canvas/Main Panel/Buttons Panel", "HeroSelectionPanel": "Canvas/Hero Selection Panel",
        "BikeSelectionPanel": "Canvas/Bike Selection Panel", "LevelSelectionPanel": "Canvas/Level Selection Panel",
        "LoadingPanel": "Canvas/Loading Panel", "quitpanel": "Canvas/Quit Panel",
        "HeroEnv": "HeroEnv", "BikeBG": "BikeBG", "City": "City", "mainBG": "mainBG",
        "SoundImage": "Canvas/Main Panel/Settings Panel/Card/Sound Button/Sound Picture",
        "SoundOn": "textures/ui_sound_on.png", "SoundOff": "textures/ui_sound_off.png",
        "AmountText": "Canvas/Main Panel/Coins/Amount", "AmountText1": "Canvas/Hero Selection Panel/Coins/Amount",
        "bike": "mainBG/Turntable/Showcase Bike",
        "ratePanel": "Canvas/Rate Panel", "rateBtn": "Canvas/Rate Panel/Card/Rate Button",
        "thankuBtn": "Canvas/Rate Panel/Card/Thank You Button",
        "rateWarning": "Canvas/Rate Panel/Card/Offline Notice", "dummyBtn": "Canvas/Rate Panel/Card/Unlit Star",
        "disableRateBtn": "Canvas/Main Panel/Buttons Panel/Rated Marker", "rateImg": "Canvas/Rate Panel/Card",
        "closeBtn": "Canvas/Rate Panel/Card/Close Button",
        "starBtns": [f"Canvas/Rate Panel/Card/Star {k + 1}" for k in range(5)],
        **{field: f"{SETTINGS_CARD}/{name}" for field, name, _ in QUALITIES},
    }
    wallet = {"type": "totalCoins", "moreAmountTexts": ["Canvas/Bike Selection Panel/Coins/Amount"]}
    controls = {"type": "ControlsPanel", "panel": "Canvas/Main Panel/Controls Panel",
                "settingsPanel": "Canvas/Main Panel/Settings Panel",
                "bindingTexts": [f"{CONTROLS_CARD}/{shown} Row/Bindings" for _, shown in ACTIONS]}
    # The panels that cover the screens beneath them, in drawing order: keys reach only the topmost.
    covered_keys = {"type": "CoveredKeys",
                    "covers": ["Canvas/Loading Panel", "Canvas/Quit Panel", "Canvas/Rate Panel"]}
    return obj(CANVAS, [{"type": "Canvas", "referenceResolution": [1280, 720]},
                        {"type": "MainMenu", **main_fields}, wallet, controls, covered_keys], [
        main_panel(),
        shop_panel("Hero Selection Panel", "HeroSelection", RIDERS, "CHOOSE YOUR RIDER", "BackFromHero",
                   "HeroPlay", "Amount", {"Hero": [f"HeroEnv/Turntable/Rider {i}" for i in range(len(RIDERS))]}),
        shop_panel("Bike Selection Panel", "BikeSelection", BIKES, "CHOOSE YOUR BIKE", "BackFromBike",
                   "BikePlay", "Amount", {"Bike": [f"BikeBG/Turntable/Bike {i}" for i in range(len(BIKES))]}),
        level_panel(),
        loading_panel(),
        quit_panel(),
        rate_panel(),
    ])


def main():
    scene = {"format": 1, "objects": world_objects() + [canvas()]}
    out = Path(sys.argv[1] if len(sys.argv) > 1 else ASSETS / "scenes") / "LevelSelection.json"
    out.write_text(dump(scene))
    print(out)


if __name__ == "__main__":
    main()
