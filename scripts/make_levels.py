#!/usr/bin/env python3
"""Write the puzzle's scene files from the level table below.

Usage: python3 scripts/make_levels.py

Writes scenes/LevelMenu.json, scenes/1.json ... scenes/N.json and the puzzle's part of
scenes/build.json ("LevelMenu" and the levels after it, in order). Every level shares the
same frame (camera, HUD, level-complete panel, glass, pencil); the table holds what differs.
World units: the screen is about 17.8 x 10, origin at its centre; the ground's top is at y -4.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..", "scenes")
GROUND_TOP = -4.0
GLASS_HALF = 0.975  # from the glass's centre to the bottom of its base

# What each level holds. Boxes are (x, y, width, height[, angle]). Taps are
# (x, y, force x, force y[, "LAVA"]). glass is (x, y of the surface it stands on).
LEVELS = [
    # 1 to 3: one tap, open space, one short line wins with three stars.
    dict(theme="paper", taps=[(-3.2, 1.8, 0, 0)], glass=(2.0, GROUND_TOP),
         walls=[(-3.4, -0.6, 0.9, 0.25)], hints=[[(-3.8, 0.0), (1.6, -1.6)]],
         plan=[[(-3.8, 0.0), (1.6, -1.6)]]),
    # 2: the line leads either way.
    dict(theme="paper", taps=[(3.0, 1.8, 0, 0)], glass=(-2.0, GROUND_TOP),
         walls=[(3.2, -0.6, 0.9, 0.25)], hints=[[(3.6, 0.0), (-1.6, -1.6)]],
         plan=[[(3.6, 0.0), (-1.6, -1.6)]]),
    # 3: the glass stands on a platform; the line bridges the gap.
    dict(theme="sky", taps=[(-3.2, 1.8, 0, 0)], glass=(2.0, -2.2),
         walls=[(-3.4, 0.3, 0.9, 0.25), (2.0, -3.1, 2.4, 1.8)], hints=[[(-3.7, 0.8), (1.6, -0.2)]],
         plan=[[(-3.7, 0.8), (1.6, -0.2)]]),
    # 4: a loose crate under the tap: the line rests on it.
    dict(theme="paper", taps=[(-3.2, 1.8, 0, 0)], glass=(2.2, GROUND_TOP),
         walls=[(-3.4, -1.2, 1.2, 0.25)], obstacles=[(-3.4, -0.77, 0.6, 0.6)],
         hints=[[(-3.9, 0.0), (1.8, -1.6)]], plan=[[(-3.9, 0.0), (1.8, -1.6)]]),
    # 5: a hot plate below the tap boils away what falls on it.
    dict(theme="kitchen", taps=[(-3.2, 1.8, 0, 0)], glass=(2.4, GROUND_TOP),
         walls=[(-3.4, -0.6, 0.9, 0.25)], hot=[(-3.2, -3.9, 2.2, 0.2)],
         hints=[[(-3.8, 0.0), (2.0, -1.6)]], plan=[[(-3.8, 0.0), (2.0, -1.6)]]),
    # 6: two taps, one line under both.
    dict(theme="sky", taps=[(-4.2, 1.8, 0, 0), (-2.6, 1.8, 0, 0)], glass=(2.6, GROUND_TOP),
         walls=[(-3.4, -0.6, 2.2, 0.25)], hints=[[(-4.4, 0.5), (2.2, -1.6)]],
         plan=[[(-4.4, 0.5), (2.2, -1.6)]]),
    # 7: a block slides to and fro under the tap.
    dict(theme="night", taps=[(-3.2, 1.8, 0, 0)], glass=(2.4, GROUND_TOP),
         walls=[(-3.4, -0.6, 0.9, 0.25)],
         movers=[(-3.2, -2.0, 1.4, 0.25, "move", [1.5, 0, 0], [1.6, 0, 0])],
         hints=[[(-3.8, 0.0), (2.0, -1.6)]], plan=[[(-3.8, 0.0), (2.0, -1.6)]]),
    # 8: a rock on the shelf and a hot plate on the way.
    dict(theme="kitchen", taps=[(-3.6, 1.8, 0, 0)], glass=(2.8, GROUND_TOP),
         walls=[(-3.8, -1.2, 1.2, 0.25)], obstacles=[(-3.8, -0.77, 0.6, 0.6, "rock")],
         hot=[(-3.4, -3.9, 2.6, 0.2)], plan=[[(-4.3, 0.0), (2.4, -1.6)]]),
    # 9: lava wells up between the tap and the glass; water that touches it boils to vapour.
    dict(theme="night", taps=[(-3.2, 1.8, 0, 0), (-0.4, -2.4, 0, 0, "LAVA")], glass=(2.6, GROUND_TOP),
         walls=[(-3.4, -0.6, 0.9, 0.25)], hints=[[(-3.8, 0.0), (2.2, -1.6)]],
         plan=[[(-3.8, 0.0), (2.2, -1.6)]]),
    # 10: two taps and a crate.
    dict(theme="paper", taps=[(-4.4, 1.8, 0, 0), (-2.8, 1.8, 0, 0)], glass=(3.0, GROUND_TOP),
         walls=[(-3.6, -1.2, 2.4, 0.25)], obstacles=[(-3.6, -0.77, 0.6, 0.6)],
         plan=[[(-4.6, 0.0), (2.6, -1.6)]]),
    # 11: a hot plate and a block that sweeps across the floor.
    dict(theme="kitchen", taps=[(-3.2, 1.8, 0, 0)], glass=(2.8, GROUND_TOP),
         walls=[(-3.4, -0.6, 0.9, 0.25)], hot=[(-3.2, -3.9, 1.6, 0.2)],
         movers=[(-0.6, -3.0, 0.3, 1.6, "move", [1.2, 0, 0], [1.2, 0, 0])],
         hints=[[(-3.8, 0.0), (2.4, -1.6)]], plan=[[(-3.8, 0.0), (2.4, -1.6)]]),
    # 12: the tap is far from the glass: a long line.
    dict(theme="sky", taps=[(-6.4, 1.8, 0, 0)], glass=(4.6, GROUND_TOP),
         walls=[(-6.6, 0.4, 0.9, 0.25)], hints=[[(-7.0, 1.0), (4.2, -1.6)]],
         plan=[[(-7.0, 1.0), (4.2, -1.6)]]),
    # 13: two taps and a pool of lava.
    dict(theme="night", taps=[(-4.4, 1.8, 0, 0), (-2.8, 1.8, 0, 0), (0.2, -2.4, 0, 0, "LAVA")],
         glass=(3.2, GROUND_TOP), walls=[(-3.6, -0.6, 2.4, 0.25)],
         hints=[[(-4.6, 0.5), (2.8, -1.6)]], plan=[[(-4.6, 0.5), (2.8, -1.6)]]),
    # 14: far away, a crate and a hot plate.
    dict(theme="kitchen", taps=[(-6.2, 1.8, 0, 0)], glass=(4.8, GROUND_TOP),
         walls=[(-6.4, -0.2, 1.2, 0.25)], obstacles=[(-6.4, 0.23, 0.6, 0.6)],
         hot=[(-6.0, -3.9, 2.4, 0.2), (0.0, -3.9, 2.0, 0.2)],
         hints=[[(-6.9, 1.2), (4.4, -1.6)]], plan=[[(-6.9, 1.2), (4.4, -1.6)]]),
    # 15: two taps over a sliding block.
    dict(theme="sky", taps=[(-4.2, 1.8, 0, 0), (-2.6, 1.8, 0, 0)], glass=(3.4, GROUND_TOP),
         walls=[(-3.4, -0.6, 2.2, 0.25)],
         movers=[(-3.4, -2.2, 1.6, 0.25, "move", [1.8, 0, 0], [1.3, 0, 0])],
         hints=[[(-4.4, 0.5), (3.0, -1.6)]], plan=[[(-4.4, 0.5), (3.0, -1.6)]]),
    # 16: a rocking paddle and a hot plate under the tap.
    dict(theme="night", taps=[(-3.6, 1.8, 0, 0)], glass=(3.0, GROUND_TOP),
         walls=[(-3.8, -0.6, 0.9, 0.25)], hot=[(-3.6, -3.9, 2.0, 0.2)],
         movers=[(-3.4, -2.4, 1.8, 0.2, "rock", [0, 0, 30], [0, 0, 2.0])],
         plan=[[(-4.2, 0.0), (2.6, -1.6)]]),
    # 17: the longest way: one star of ink.
    dict(theme="paper", taps=[(6.8, 1.8, 0, 0)], glass=(-5.6, GROUND_TOP),
         walls=[(7.0, 0.9, 0.9, 0.25)], hints=[[(7.6, 1.5), (-5.2, -1.6)]],
         plan=[[(7.6, 1.5), (-5.2, -1.6)]]),
    # 18: lava, a hot plate and two taps, far apart.
    dict(theme="night", taps=[(-6.6, 1.8, 0, 0), (-5.0, 1.8, 0, 0), (-1.0, -2.4, 0, 0, "LAVA")],
         glass=(4.4, GROUND_TOP), walls=[(-5.8, 0.2, 2.4, 0.25)], hot=[(-5.8, -3.9, 2.4, 0.2)],
         hints=[[(-6.8, 1.3), (4.0, -1.6)]], plan=[[(-6.8, 1.3), (4.0, -1.6)]]),
    # 19: a crate, a sweeping block and a hot plate.
    dict(theme="kitchen", taps=[(-5.6, 1.8, 0, 0)], glass=(4.2, GROUND_TOP),
         walls=[(-5.8, -0.4, 1.2, 0.25)], obstacles=[(-5.8, 0.03, 0.6, 0.6)], hot=[(1.0, -3.9, 2.0, 0.2)],
         movers=[(-2.0, -2.6, 0.3, 1.8, "move", [1.4, 0, 0], [1.1, 0, 0])],
         plan=[[(-6.3, 0.8), (3.8, -1.6)]]),
    # 20: everything at once.
    dict(theme="night", taps=[(6.6, 1.8, 0, 0), (5.0, 1.8, 0, 0), (1.0, -2.4, 0, 0, "LAVA")],
         glass=(-5.0, GROUND_TOP), walls=[(5.8, 0.3, 2.4, 0.25)], obstacles=[(4.0, -3.7, 0.6, 0.6, "rock")],
         hot=[(5.8, -3.9, 2.4, 0.2)],
         movers=[(5.8, -2.2, 1.6, 0.25, "move", [1.2, 0, 0], [1.4, 0, 0])],
         hints=[[(6.9, 1.0), (-4.6, -1.6)]], plan=[[(6.9, 1.0), (-4.6, -1.6)]]),
]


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


def hud(ink="#5a3a20"):
    stars = [ui("HudStar%d" % i, (300 + 70 * i, -385), (64, 64), image("art/puzzle/star_full.svg"))
             for i in (1, 2, 3)]
    bar = ui("PenBar", (-60, -385), (480, 48), image("art/puzzle/pen_bar.svg"),
             {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1, "interactable": False, "fill": "PenFill"},
             children=[ui("PenFill", (0, 0), (480, 48), image("art/puzzle/pen_fill.svg"))])
    caption = ui("LevelCaption", (-720, -385), (360, 80), text("L e v e l  ", 52, ink),
                 {"type": "LevelTextSet"})
    percent = ui("PenPercent", (270, -385), (150, 60), text("100 %", 44, ink))
    buttons = [icon_button("HintButton", (-470, -385), "art/puzzle/btn_hint.svg", "Hint", more=[{"type": "HintButton"}]),
               icon_button("MenuButton", (620, -385), "art/puzzle/btn_menu.svg", "Play",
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
            "children": [caption, bar, percent] + stars + buttons + [panel]}


def glass(x, surface):
    y = surface + GLASS_HALF
    wall = lambda name, px, py, w, h: {"name": name, "position": [px, py], "components": [
        {"type": "BoxCollider2D", "size": [w, h], "friction": 0.2}]}
    trigger = lambda name, px, py, w, h, kind: {"name": name, "position": [px, py], "components": [
        {"type": "BoxCollider2D", "size": [w, h], "isTrigger": True}, {"type": kind}]}
    return {"name": "Glass", "tag": "GlassParent", "position": [x, y], "components": [
        {"type": "RigidBody2D", "bodyType": "static", "mass": 1000, "angularDrag": 2}],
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
    for k, w in enumerate(spec.get("walls", [])):
        objects.append(box("Wall%d" % (k + 1), *w[:4], "art/puzzle/wall.svg", angle=w[4] if len(w) > 4 else 0))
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
    objects.append(glass(*spec["glass"]))
    for k, t in enumerate(spec["taps"]):
        # Side by side, a tap's inlet pipe reaches back over its left neighbour's spout:
        # that neighbour draws in front, so the pipe passes behind it.
        neighbour = any(o[1] == t[1] and 0 < o[0] - t[0] < 2.0 for o in spec["taps"])
        objects.append(tap(k + 1, *t, in_front=neighbour))
    for k, points in enumerate(spec.get("hints", [])):
        objects.append(hint(k + 1, points))
    objects.append(hud("#f4ecc8" if spec["theme"] == "night" else "#5a3a20"))
    objects += first_time_hand(n)
    objects.append({"template": "TapEffect"})
    return {"objects": objects}


def first_time_hand(n):
    """Level 1 shows a new player its gesture until it is done once: a line
    drawn from under the tap towards the glass. The water only flows after a
    finished line, so the first drop in the level marks it done."""
    if n != 1:
        return []
    return [{"template": "TutorialHand", "components": [{
        "type": "TutorialHand", "gesture": "Line", "motion": "drag", "from": [-3.4, 0.6, 0], "to": [1.2, -1.4, 0],
        "delay": 0.8, "doneWhenTagged": "DynamicParticle"}]}]


# The blinking chef of the menus, in a corner clear of the list and the home button.
CHEF_CORNER = [8.3, -4.2, 0]


def level_menu(count):
    buttons = []
    per_row = 7
    for i in range(count):
        row, col = divmod(i, per_row)
        name = str(i + 1)
        stars = [ui("Star%d_%d" % (i + 1, k + 1), (-54 + 54 * k, 0 - (5 if k == 1 else 0)), (46, 46),
                    image("art/puzzle/star_full.svg")) for k in range(3)]
        buttons.append(ui(name, (-720 + 240 * col, -260 + 250 * row), (200, 220), image("art/puzzle/level_button.svg"),
                          button("LevelMenu"), {"type": "LockedLevels"},
                          children=[ui("Caption%d" % (i + 1), (0, -30), (180, 110), text(name, 75)),
                                    {"name": "Stars%d" % (i + 1), "position": [0, 53], "children": stars}]))
    rows = (count + per_row - 1) // per_row
    content = ui("LevelList", (0, 0), (1700, 250 * rows + 40), {"type": "LevelCounter"}, children=buttons)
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
        write(str(n), level(n, LEVELS[n - 1]))
    write("LevelMenu", level_menu(len(LEVELS)))
    build["scenes"] = keep + ["LevelMenu"] + [str(n) for n in range(1, len(LEVELS) + 1)]
    with open(build_path, "w") as f:
        json.dump(build, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
