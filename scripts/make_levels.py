#!/usr/bin/env python3
"""Write the puzzle's scene files from the level table below.

Usage: python3 scripts/make_levels.py

Writes scenes/LevelMenu.json, scenes/1.json ... scenes/N.json and the puzzle's part of
scenes/build.json ("LevelMenu" and the levels after it, in order). Every level shares the
same frame (camera, HUD, level-complete panel, glass, pencil); the table holds what differs.
World units: the screen is about 17.8 x 10, origin at its centre; the ground's top is at y -4.
"""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..", "scenes")
GROUND_TOP = -4.0
GLASS_HALF = 0.975  # from the glass's centre to the bottom of its base
PEG = 0.3  # a peg is a small fixed block a line can hang on

from level_table import LEVELS  # noqa: E402  what each level holds, one idea a level


def box(name, x, y, w, h, sprite, angle=0, tag=None, extra=None, order=1):
    o = {"name": name, "position": [x, y], "scale": [w, h, 1],
         "components": [{"type": "SpriteRenderer", "sprite": sprite, "order": order},
                        {"type": "BoxCollider2D", "size": [1, 1]}]}
    if angle:
        o["rotation"] = [0, 0, angle]
    if tag:
        o["tag"] = tag
    if extra:
        o["components"] += extra
    return o


def ui(name, pos, size, *components, children=None, active=True):
    o = {"name": name, "position": list(pos), "components": [{"type": "UiRect", "size": list(size)}] + list(components)}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def image(sprite, color=None):
    c = {"type": "Image", "sprite": sprite}
    if color:
        c["color"] = color
    return c


def text(t, size, color="#ffffff", align="center"):
    return {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align}


def button(op=None, **extra):
    b = {"type": "Button", "clickSound": "sounds/puzzle_click.wav"}
    if op:
        b["operation"] = op
    b.update(extra)
    return b


def icon_button(name, pos, sprite, op, size=90, more=()):
    comps = [image(sprite), button(op), {"type": "AudioSource"}, {"type": "ButtonManager"}] + list(more)
    return ui(name, pos, (size, size), *comps)


def camera():
    emitters = []
    for i, (x, colour) in enumerate([(-5, "#ffd23a"), (0, "#ff7aa0"), (5, "#7ad0ff")]):
        emitters.append({"name": "Confetti%d" % (i + 1), "position": [x, 3, 10], "components": [
            {"type": "ParticleEmitter", "preset": "burst", "count": 40, "lifetime": 1.6, "speed": 6,
             "spread": 120, "direction": 90, "gravity": 6, "startColor": colour, "endColor": colour[:7] + "00",
             "startSize": 0.35, "endSize": 0.15, "sprite": "art/puzzle/confetti.svg", "order": 19}]})
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "halfHeight": 5, "background": "#fdf6e6"},
        {"type": "AudioSource", "clip": "sounds/puzzle_win.wav"},
        {"type": "TakeScreenshot"}], "children": emitters}


def hud(ink="#5a3a20", hints=True):
    stars = [ui("HudStar%d" % i, (300 + 70 * i, -385), (64, 64), image("art/puzzle/star_full.svg"))
             for i in (1, 2, 3)]
    bar = ui("PenBar", (-60, -385), (480, 48), image("art/puzzle/pen_bar.svg"),
             {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1, "interactable": False, "fill": "PenFill"},
             children=[ui("PenFill", (0, 0), (480, 48), image("art/puzzle/pen_fill.svg"))])
    caption = ui("LevelCaption", (-735, -385), (360, 80), text("L e v e l  ", 52, ink),
                 {"type": "LevelTextSet"})
    percent = ui("PenPercent", (270, -385), (150, 60), text("100 %", 44, ink))
    buttons = ([icon_button("HintButton", (-505, -385), "art/puzzle/btn_hint.svg", "Hint", more=[{"type": "HintButton"}])]
               if hints else [])
    buttons += [icon_button("MenuButton", (620, -385), "art/puzzle/btn_menu.svg", "Play",
                           more=[{"type": "PuzzleBackKey", "operation": "Play"}]),
               icon_button("ReloadButton", (740, -385), "art/puzzle/btn_reload.svg", "Reload"),
               icon_button("HomeButton", (860, -385), "art/puzzle/btn_home.svg", "Home")]
    panel_stars = [ui("PanelStar%d" % (i + 1), (-200 + 200 * i, -30 - (30 if i == 1 else 0)), (150, 150),
                      image("art/puzzle/star_full.svg"), active=False) for i in range(3)]
    panel_buttons = [icon_button("PanelReload", (-160, 190), "art/puzzle/btn_reload.svg", "Reload", 130),
                     icon_button("PanelMenu", (0, 190), "art/puzzle/btn_menu.svg", "Play", 130),
                     icon_button("PanelNext", (160, 190), "art/puzzle/btn_next.svg", "NextLevel", 130),
                     icon_button("PanelClose", (390, -250), "art/puzzle/btn_close.svg", "Close", 100)]
    panel = ui("LevComp", (0, 40), (900, 640), image("art/puzzle/panel_levcomp.svg"), button(),
               children=panel_stars + panel_buttons, active=False)
    return {"name": "HUD", "components": [{"type": "Canvas", "sortingOrder": 10}],
            "children": [caption, bar, percent] + stars + buttons + idea_caption(ink) + [panel, out_of_water()]}


def idea_caption(ink):
    """The level's idea, small, under its caption."""
    return [ui("IdeaCaption", (-735, -325), (420, 40), text("", 30, ink))]


def out_of_water():
    """Shown by the glass when the flow dies out, just before the level restarts."""
    return ui("OutOfWater", (0, -40), (900, 220), image("art/puzzle/panel_notice.svg"),
              children=[ui("OutOfWaterText", (0, 0), (860, 160), text("Out of water!", 96, "#5a3a20"))],
              active=False)


def level_rules(spec):
    """The level's idea (shown under its caption) and the edges of its world."""
    return {"name": "LevelRules", "components": [
        {"type": "LevelIdea", "idea": spec["idea"], "caption": "IdeaCaption"},
        {"type": "LevelBounds", "left": -10, "right": 10, "floor": -6}]}


def glass(x, surface, sway=None):
    y = surface + GLASS_HALF
    wall = lambda name, px, py, w, h: {"name": name, "position": [px, py], "components": [
        {"type": "BoxCollider2D", "size": [w, h], "friction": 0.2}]}
    trigger = lambda name, px, py, w, h, kind: {"name": name, "position": [px, py], "components": [
        {"type": "BoxCollider2D", "size": [w, h], "isTrigger": True}, {"type": kind}]}
    return {"name": "Glass", "tag": "GlassParent", "position": [x, y], "components": [
        {"type": "RigidBody2D", "bodyType": "static", "mass": 1000, "angularDrag": 2}] + (
        [{"type": "TrignometricMovement", "Distance": [sway[0], 0, 0], "MovementFrequency": [sway[1], 0, 0]}]
        if sway else []),
        "children": [
            {"name": "GlassFace", "components": [
                {"type": "SpriteRenderer", "sprite": "art/puzzle/glass_calm.svg", "order": 5}]},
            wall("GlassLeft", -0.86, 0.02, 0.12, 1.9),
            wall("GlassRight", 0.86, 0.02, 0.12, 1.9),
            wall("GlassBottom", 0, -0.9, 1.8, 0.15),
            trigger("GlassTrigger", 0, -0.3, 1.5, 1.0, "GlassFill"),
            trigger("GlassOutLeft", -1.25, -0.4, 0.4, 1.0, "GlassOut"),
            trigger("GlassOutRight", 1.25, -0.4, 0.4, 1.0, "GlassOut")]}


def tap(i, x, y, fx, fy, state="WATER", in_front=False):
    lava = state == "LAVA"
    return {"name": "Tap%d" % i, "tag": "Interactive", "position": [x, y], "components": [
        {"type": "SpriteRenderer", "sprite": "art/puzzle/tap_%s.svg" % ("lava" if lava else "water"),
         "order": 8 if in_front else 7, "pivot": [0.75, 0.08]},
        {"type": "ParticleGenerator", "enabled": False, "PARTICLE_LIFETIME": 3, "particleForce": [fx, fy, 0],
         "particlesState": state, "particlesParent": "Particles",
         "particleSprite": "art/puzzle/drop_%s.svg" % ("lava" if lava else "water")},
        {"type": "AudioSource", "clip": "sounds/puzzle_%s.wav" % ("lava" if lava else "water"), "loop": True}]}


def hint(i, points):
    markers = [{"name": "HintMark%d_%d" % (i, k), "position": [px, py], "components": [
        {"type": "SpriteRenderer", "sprite": "art/puzzle/hint_dot.svg", "order": 8}]}
        for k, (px, py) in enumerate(points)]
    return {"name": "Hint%d" % i, "tag": "Hint", "components": [
        {"type": "LineRenderer", "useWorldSpace": True, "startWidth": 0.08, "endWidth": 0.08,
         "startColor": "#f08a2090", "endColor": "#f08a2090", "order": 8},
        {"type": "HintScript", "line": "Hint%d" % i}], "children": markers}


def level(n, spec):
    objects = [camera(),
               {"name": "Background", "position": [0, 0, 5], "components": [
                   {"type": "SpriteRenderer", "sprite": "art/puzzle/bg_%s.svg" % spec["theme"], "order": -10}]},
               {"name": "GameManager", "components": [{
                   "type": "GameManager", "lineColor": [0.18, 0.16, 0.22, 1], "lineMaterial": "LineMaterial",
                   "Pencil": "Pencil", "SurpriseGlass": "art/puzzle/glass_surprise.svg",
                   "HappyGlass": "art/puzzle/glass_happy.svg", "PenCapacity": "PenBar", "PenPercent": "PenPercent",
                   "Star1": "HudStar1", "Star2": "HudStar2", "Star3": "HudStar3", "LevComp": "LevComp"}]},
               {"name": "LineMaterial", "components": [{"type": "LineMaterial"}]},
               {"name": "Pencil", "components": [
                   {"type": "SpriteRenderer", "sprite": "art/puzzle/pencil.svg", "order": 19, "pivot": [0.5, 0]},
                   {"type": "TrignometricRotation", "AngleLimit": [0, 0, 10], "RotationFrequency": [0, 0, 16]}],
                "rotation": [0, 0, -25]},
               {"name": "Particles"},
               box("Ground", 0, GROUND_TOP - 0.5, 18.2, 1.0, "art/puzzle/ground.svg")]
    objects += level_pieces(spec)
    objects.append(glass(*spec["glass"], sway=spec.get("glass_sway")))
    for k, t in enumerate(spec["taps"]):
        # Side by side, a tap's inlet pipe reaches back over its left neighbour's spout:
        # that neighbour draws in front, so the pipe passes behind it.
        neighbour = any(o[1] == t[1] and 0 < o[0] - t[0] < 2.0 for o in spec["taps"])
        objects.append(tap(k + 1, *t, in_front=neighbour))
    for k, points in enumerate(spec.get("hints", [])):
        objects.append(hint(k + 1, points))
    objects.append(hud("#f4ecc8" if spec["theme"] == "night" else "#5a3a20", hints=bool(spec.get("hints"))))
    objects.append(level_rules(spec))
    objects += first_time_hand(n)
    objects.append({"template": "TapEffect"})
    return {"objects": objects}


def level_pieces(spec):
    """The level's own pieces: shelves, pegs, hot plates, loose obstacles and moving parts."""
    objects = []
    for k, w in enumerate(spec.get("walls", [])):
        objects.append(box("Wall%d" % (k + 1), *w[:4], "art/puzzle/wall.svg", angle=w[4] if len(w) > 4 else 0))
    for k, (x, y) in enumerate(spec.get("pegs", [])):
        objects.append(box("Peg%d" % (k + 1), x, y, PEG, PEG, "art/puzzle/peg.svg"))
    for k, h in enumerate(spec.get("hot", [])):
        objects.append(box("Hot%d" % (k + 1), *h[:4], "art/puzzle/hot_plate.svg", tag="Hot"))
    for k, o in enumerate(spec.get("obstacles", [])):
        sprite = "art/puzzle/%s.svg" % (o[4] if len(o) > 4 else "crate")
        objects.append(box("Obstacle%d" % (k + 1), *o[:4], sprite, tag="Obstacle", extra=[
            {"type": "RigidBody2D", "bodyType": "static", "useAutoMass": True}]))
    for k, m in enumerate(spec.get("movers", [])):
        x, y, w, h, kind, amp, freq = m
        motion = ({"type": "TrignometricMovement", "Distance": amp, "MovementFrequency": freq}
                  if kind == "move" else
                  {"type": "TrignometricRotation", "AngleLimit": amp, "RotationFrequency": freq})
        objects.append(box("Mover%d" % (k + 1), x, y, w, h, "art/puzzle/mover.svg", extra=[
            {"type": "RigidBody2D", "bodyType": "kinematic"}, motion]))
    return objects


def first_time_hand(n):
    """Level 1 shows a new player its gesture until it is done once: a line
    drawn from under the tap towards the glass. The water only flows after a
    finished line, so the first drop in the level marks it done."""
    if n != 1:
        return []
    return [{"template": "TutorialHand", "components": [{
        "type": "TutorialHand", "gesture": "Line", "motion": "drag", "from": [-3.4, 0.6, 0], "to": [1.2, -1.4, 0],
        "delay": 0.8, "doneWhenTagged": "DynamicParticle"}, {
        "type": "LineRenderer", "useWorldSpace": True, "startWidth": 0.12, "endWidth": 0.12,
        "startColor": [0.18, 0.16, 0.22, 0.45], "endColor": [0.18, 0.16, 0.22, 0.45], "order": 18}]}]


# The blinking chef of the menus, in a corner clear of the list and the home button.
CHEF_CORNER = [8.3, -4.2, 0]


def level_menu(count):
    # Ten buttons a row: forty levels fit the screen in four rows without scrolling.
    buttons = []
    per_row, dx, dy = 10, 170, 180
    rows = (count + per_row - 1) // per_row
    height = dy * rows + 40
    for i in range(count):
        row, col = divmod(i, per_row)
        name = str(i + 1)
        stars = [ui("Star%d_%d" % (i + 1, k + 1), (-42 + 42 * k, 0 - (4 if k == 1 else 0)), (38, 38),
                    image("art/puzzle/star_full.svg")) for k in range(3)]
        buttons.append(ui(name, (-dx * (per_row - 1) / 2 + dx * col, -height / 2 + 20 + dy / 2 + dy * row), (150, 164),
                          image("art/puzzle/level_button.svg"), button("LevelMenu"), {"type": "LockedLevels"},
                          children=[ui("Caption%d" % (i + 1), (0, -22), (150, 100), text(name, 75)),
                                    {"name": "Stars%d" % (i + 1), "position": [0, 48], "children": stars}]))
    content = ui("LevelList", (0, 0), (1700, height), {"type": "LevelCounter"}, children=buttons)
    scroll = ui("LevelScroll", (0, 110), (1720, 760), {"type": "ScrollView", "content": "LevelList",
                                                        "horizontal": False}, children=[content])
    home = icon_button("HomeButton", (-820, -375), "art/puzzle/btn_home.svg", "Home", 120,
                       more=[{"type": "PuzzleBackKey", "operation": "Home"}])
    title = ui("Title", (0, -356), (800, 160), image("art/puzzle/title_levels.svg"))  # below the banner
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "halfHeight": 5, "background": "#3a7ac8"}, {"type": "TakeScreenshot"}]},
        {"name": "Background", "position": [0, 0, 5], "components": [
            {"type": "SpriteRenderer", "sprite": "art/puzzle/bg_levelmenu.svg", "order": -10}]},
        {"name": "Menu", "components": [{"type": "Canvas", "sortingOrder": 10}],
         "children": [title, scroll, home]},
        {"template": "Chef", "position": CHEF_CORNER, "scale": [0.7, 0.7, 1]},
        {"template": "TapEffect"}]}


# The puzzle mode's music and, in a level, the pause panel: the menus' panel
# (the "PauseMenu" template of resources.json) with its pause button moved into
# the HUD row as a UI button like its neighbours, so a press on it draws no line.
PAUSE_BUTTON_AT = (-362, -385)  # between the hint button and the pen bar
PUZZLE_MUSIC = {"name": "bg", "components": [
    {"type": "BgSoundScript"},
    {"type": "AudioSource", "clip": "sounds/music_puzzle.wav", "loop": True, "playAtStart": True, "volume": 0.6}]}


def with_pause_and_music(doc, pause=True):
    doc["objects"].append(copy.deepcopy(PUZZLE_MUSIC))
    if not pause:
        return doc
    with open(os.path.join(SCENES, "resources.json")) as f:
        panel = copy.deepcopy(next(t for t in json.load(f)["templates"] if t["name"] == "PauseMenu"))
    panel["children"] = [c for c in panel["children"] if c.get("name") != "Paused_Menu"]
    hud = next(o for o in doc["objects"] if o.get("name") == "HUD")
    hud["children"].append(ui("Paused_Menu", PAUSE_BUTTON_AT, (90, 90), image("art/puzzle/btn_pause.svg"),
                              button("Paused_Fun", target="PauseMenu"), {"type": "AudioSource"}))
    doc["objects"].append(panel)
    return doc


def write(name, doc):
    with open(os.path.join(SCENES, name + ".json"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    build_path = os.path.join(SCENES, "build.json")
    with open(build_path) as f:
        build = json.load(f)
    order = build["scenes"]
    keep = order[:order.index("LevelMenu")]
    for n in range(1, len(LEVELS) + 1):
        write(str(n), with_pause_and_music(level(n, LEVELS[n - 1])))
    write("LevelMenu", with_pause_and_music(level_menu(len(LEVELS)), pause=False))
    build["scenes"] = keep + ["LevelMenu"] + [str(n) for n in range(1, len(LEVELS) + 1)]
    with open(build_path, "w") as f:
        json.dump(build, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
