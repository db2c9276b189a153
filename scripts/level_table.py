"""What each puzzle level holds, one idea a level (read by make_levels.py and solve_level.py).

Boxes are (x, y, width, height[, angle]). Taps are (x, y, force x, force y[, "LAVA"]). glass is
(x, y of the surface it stands on); glass_sway (amplitude, radians a second) makes it sway. pegs
are small fixed blocks (x, y). movers are (x, y, w, h, "move" or "rock", amplitude, frequency).
plan is the recorded three-star answer (strokes of points; a one-point stroke is a press without
movement, and a stroke ("wait", s) waits s game seconds); hints are what the hint button shows.
The ground's top is at y -4; a glass on the ground has its rim at y -2.06, its walls at x +-0.86.
"""

G = -4.0  # the ground's top
RIM = 1.945  # a glass's rim above the surface it stands on



def over(wall, end, clear=0.12):
    """Where a ramp to end starts on a shelf: just behind it, high enough to clear its front corner."""
    x, y, w, h = wall[:4]
    d = 1 if end[0] > x else -1
    sx, xf, top = x - d * (w / 2 + 0.05), x + d * w / 2, y + h / 2
    t = (xf - sx) / (end[0] - sx)
    return (sx, (top + clear - end[1] * t) / (1 - t))


def hook(peg, d):
    """A hook over a peg: the stroke comes up behind the peg (away from d) and over its top."""
    px, py = peg
    return [(px - d * 0.45, py - 0.1), (px - d * 0.1, py + 0.4)]


def into(glass, d, drop=0.3, reach=0.45):
    """Where a ramp ends: over the glass's near rim (d: the glass lies that way), a little inside."""
    gx, surface = glass
    return (gx - d * (0.86 - reach), surface + RIM + drop)


def ramp(wall, glass):
    d = 1 if glass[0] > wall[0] else -1
    end = into(glass, d)
    return [over(wall, end), end]


SHELF1 = (-3.4, -0.6, 0.9, 0.25)
W2, P2 = (3.4, 0.7, 0.9, 0.25), (-1.6, -3.1, 2.4, 1.8)
W4 = (-3.4, -0.3, 0.9, 0.25)
W5L, W5R, P5 = (-2.3, -0.2, 0.9, 0.25), (2.3, -0.2, 0.9, 0.25), (0.0, -3.2, 2.2, 1.6)
LIPS5 = [(-2.81, 0.05, 0.12, 0.5), (2.81, 0.05, 0.12, 0.5)]
PEG6 = (-3.5, -0.2)
W7, B7 = (-2.8, -0.3, 0.9, 0.25), (0.3, -2.6, 0.6, 2.8)
PEG8L, PEG8R = (-2.1, -1.0), (2.1, -1.0)
W10 = (-3.0, -0.3, 0.9, 0.25)

def mirror(spec, **changes):  # noqa: C901
    """The level seen in a mirror (left and right swapped), with some keys changed."""
    fx = lambda p: (-p[0],) + tuple(p[1:])
    out = dict(spec)
    out["taps"] = [(-t[0], t[1], -t[2]) + tuple(t[3:]) for t in spec["taps"]]
    out["glass"] = fx(spec["glass"])
    for key in ("walls", "hot", "obstacles"):
        if key in spec:
            out[key] = [(-b[0], b[1], b[2], b[3]) + ((-b[4],) if len(b) > 4 and not isinstance(b[4], str) else
                                                     tuple(b[4:])) for b in spec[key]]
    if "pegs" in spec:
        out["pegs"] = [fx(p) for p in spec["pegs"]]
    if "movers" in spec:
        out["movers"] = [(-m[0],) + tuple(m[1:]) for m in spec["movers"]]
    if "glass_sway" in spec:
        out["glass_sway"] = (-spec["glass_sway"][0], spec["glass_sway"][1])
    for key in ("plan", "hints"):
        if key in spec:
            out[key] = [s if s[0] == "wait" else [fx(p) for p in s] for s in spec[key]]
    out["mirror_of"] = str(LEVELS.index(spec) + 1)
    out.update(changes)
    return out


LEVELS = [
    # 1: a shelf holds the line's top, the glass's rim its foot.
    dict(idea="a ramp", theme="paper", taps=[(-3.2, 1.8, 0, 0)], glass=(1.8, G), walls=[SHELF1],
         hints=[ramp(SHELF1, (1.8, G))], plan=[ramp(SHELF1, (1.8, G))]),
    # 2: the other way, up to a glass on a platform.
    dict(idea="a bridge to a raised glass", theme="sky", taps=[(3.0, 1.8, 0, 0)], glass=(-1.6, -2.2),
         walls=[W2, P2], hints=[ramp(W2, (-1.6, -2.2))], plan=[ramp(W2, (-1.6, -2.2))]),
    # 3: what falls on the hot plate boils away.
    dict(idea="a line over a hot plate", theme="kitchen", taps=[(-3.2, 1.8, 0, 0)], glass=(1.9, G),
         walls=[SHELF1], hot=[(-2.9, -3.9, 2.8, 0.2)], hints=[ramp(SHELF1, (1.9, G))],
         plan=[ramp(SHELF1, (1.9, G))]),
    # 4: two taps side by side over one line.
    dict(idea="two taps, one line", theme="sky", taps=[(-3.0, 1.8, 0, 0), (-1.8, 1.8, 0, 0)], glass=(1.8, G),
         walls=[W4], hints=[ramp(W4, (1.8, G))], plan=[ramp(W4, (1.8, G))]),
    # 5: two taps far apart: a line from each.
    dict(idea="one pen, two lines", theme="paper", taps=[(-1.9, 1.8, 0, 0), (1.9, 1.8, 0, 0)], glass=(0.0, -2.4),
         walls=[W5L, W5R, P5] + LIPS5, hints=[ramp(W5L, (0.0, -2.4)), ramp(W5R, (0.0, -2.4))],
         plan=[ramp(W5L, (0.0, -2.4)), ramp(W5R, (0.0, -2.4))]),
    # 6: no shelf, only a peg behind the tap: a straight line slides off it, a hooked one holds.
    dict(idea="hang the line on a peg", theme="night", taps=[(-2.6, 1.8, 0, 0)], glass=(1.2, G), pegs=[PEG6],
         plan=[hook(PEG6, 1) + [into((1.2, G), 1)]]),
    # 7: a block beside the glass stops the straight way; the line rests on top of it.
    dict(idea="over the block, not through it", theme="paper", taps=[(-2.4, 1.8, 0, 0)], glass=(1.8, G),
         walls=[W7, B7], plan=[[(-2.97, 0.36), (1.00, -1.26)]]),
    # 8: a diamond splits the stream; two hooked lines bring both halves back.
    dict(idea="a funnel of two lines", theme="sky", taps=[(0.0, 2.4, 0, 0)], glass=(0.0, G),
         walls=[(0.0, 0.9, 0.6, 0.6, 45)], pegs=[PEG8L, PEG8R],
         plan=[hook(PEG8L, 1) + [into((0.0, G), 1)], hook(PEG8R, -1) + [into((0.0, G), -1)]]),
    # 9: the tap shoots over the glass; a staple over a peg stops the jet.
    dict(idea="a curtain that stops a jet", theme="kitchen", taps=[(-3.0, 1.8, 600, 0)], glass=(0.5, G),
         pegs=[(0.9, 0.2)], plan=[[(0.65, -1.5), (0.65, 0.45), (1.15, 0.45), (1.15, 0.0)]]),
    # 10: the glass sways; the stream must meet it where it turns.
    dict(idea="wait for the swaying glass", theme="night", taps=[(-2.6, 1.8, 0, 0)], glass=(1.0, G),
         glass_sway=(1.5, 0.6), pegs=[(-3.5, -0.2), (-1.2, -1.35)],
         plan=[("wait", 5.8), hook((-3.5, -0.2), 1) + [(-1.0, -1.05)]]),
    # 11: the peg on the other side.
    dict(idea="hang the line on a peg", theme="sky", taps=[(2.6, 1.8, 0, 0)], glass=(-1.2, G), pegs=[(3.5, -0.2)],
         hints=[hook((3.5, -0.2), -1) + [into((-1.2, G), -1)]], plan=[hook((3.5, -0.2), -1) + [into((-1.2, G), -1)]]),
    # 12: a hooked line, and a hot plate for what spills.
    dict(idea="hang the line on a peg", theme="kitchen", taps=[(-3.0, 1.8, 0, 0)], glass=(1.0, G),
         pegs=[(-3.9, 0.0)], hot=[(-2.4, -3.9, 3.4, 0.2)], plan=[hook((-3.9, 0.0), 1) + [into((1.0, G), 1)]]),
    None,  # 13: the block on the other side, filled in below
    # 14: the jet from the right.
    dict(idea="a curtain that stops a jet", theme="paper", taps=[(3.0, 1.8, -600, 0)], glass=(-0.5, G),
         pegs=[(-0.9, 0.2)], hints=[[(-0.55, -1.55), (-0.59, 0.47), (-1.11, 0.47), (-1.25, 0.07)]],
         plan=[[(-0.55, -1.55), (-0.59, 0.47), (-1.11, 0.47), (-1.25, 0.07)]]),
    # 15: a diamond over a glass between hot plates.
    dict(idea="a funnel of two lines", theme="kitchen", taps=[(0.0, 2.2, 0, 0)], glass=(0.0, G),
         walls=[(0.0, 0.7, 0.6, 0.6, 45)], pegs=[PEG8L, PEG8R],
         hot=[(-3.6, -3.9, 3.4, 0.2), (3.6, -3.9, 3.4, 0.2)],
         plan=[hook(PEG8L, 1) + [into((0.0, G), 1)], hook(PEG8R, -1) + [into((0.0, G), -1)]]),
    # 16: two taps over one hooked line.
    dict(idea="two taps on a hooked line", theme="sky", taps=[(-2.8, 1.8, 0, 0), (-1.7, 1.8, 0, 0)], glass=(1.6, G),
         pegs=[(-3.7, -0.1)], hints=[hook((-3.7, -0.1), 1) + [into((1.6, G), 1)]],
         plan=[hook((-3.7, -0.1), 1) + [into((1.6, G), 1)]]),
    # 17: the peg far behind the tap: a long hooked line, just three stars of ink.
    dict(idea="hang the line on a peg", theme="night", taps=[(-3.0, 1.8, 0, 0)], glass=(0.9, G), pegs=[(-4.0, 0.1)],
         plan=[hook((-4.0, 0.1), 1) + [into((0.9, G), 1)]]),
    # 18: a jet over the glass, a hot plate where it would land.
    dict(idea="a curtain that stops a jet", theme="kitchen", taps=[(-3.2, 1.8, 650, 0)], glass=(0.4, G),
         pegs=[(0.85, 0.3)], hot=[(2.6, -3.9, 3.0, 0.2)],
         plan=[[(0.6, -1.45), (0.6, 0.55), (1.1, 0.55), (1.1, 0.1)]]),
    # 19: the glass on a platform, the line hooked on a peg.
    dict(idea="a hooked bridge to a raised glass", theme="sky", taps=[(-2.8, 1.8, 0, 0)], glass=(1.4, -2.4),
         walls=[(1.4, -3.2, 2.0, 1.6)], pegs=[(-3.7, 0.4)], hints=[hook((-3.7, 0.4), 1) + [into((1.4, -2.4), 1)]],
         plan=[hook((-3.7, 0.4), 1) + [into((1.4, -2.4), 1)]]),
    # 20: hooked on a peg and over a block.
    dict(idea="over the block, not through it", theme="paper", taps=[(-2.4, 1.8, 0, 0)], glass=(1.8, G),
         walls=[(0.3, -2.6, 0.6, 2.8)], pegs=[(-3.3, -0.1)], plan=[hook((-3.3, -0.1), 1) + [(1.0, -1.26)]]),
    # 21: a lower, wider jet.
    dict(idea="a curtain that stops a jet", theme="night", taps=[(-3.4, 2.0, 500, 0)], glass=(0.0, G),
         pegs=[(0.45, -0.2)], plan=[[(0.2, -1.6), (0.2, 0.05), (0.7, 0.05), (0.7, -0.4)]]),
    # 22: two taps far apart, a hooked line under each.
    dict(idea="one pen, two hooked lines", theme="paper", taps=[(-1.7, 1.8, 0, 0), (1.7, 1.8, 0, 0)],
         glass=(0.0, -2.4), walls=[P5], pegs=[(-2.5, -0.1), (2.5, -0.1)],
         plan=[hook((-2.5, -0.1), 1) + [into((0.0, -2.4), 1, reach=0.3)],
               hook((2.5, -0.1), -1) + [into((0.0, -2.4), -1, reach=0.3)]]),
    # 23: lava wells up under the way: water that meets it boils to vapour.
    dict(idea="a hooked line over lava", theme="night", taps=[(-2.8, 1.8, 0, 0), (-0.6, -2.6, 0, 0, "LAVA")],
         glass=(1.4, G), pegs=[(-3.7, 0.0)], hints=[hook((-3.7, 0.0), 1) + [into((1.4, G), 1)]],
         plan=[hook((-3.7, 0.0), 1) + [into((1.4, G), 1)]]),
    None,  # 24: the swaying glass seen in a mirror, filled in below
    # 25: a block sweeps beside the glass: the line must pass over its reach.
    dict(idea="keep clear of the sweeper", theme="kitchen", taps=[(-2.6, 1.8, 0, 0)], glass=(1.8, G),
         walls=[(-3.0, -0.3, 0.9, 0.25)], movers=[(0.0, -2.2, 0.3, 1.0, "move", [0.6, 0, 0], [1.6, 0, 0])],
         plan=[[(-3.45, 0.35), (1.3, -1.45)]]),
    None,  # 26: the swaying glass over a hot plate, filled in below
]
LEVELS[23] = mirror(LEVELS[9], theme="sky")
LEVELS[25] = dict(LEVELS[9], theme="kitchen", hot=[(-2.7, -3.9, 2.0, 0.2)])
LEVELS += [
    # 27: the diamond's halves led to a glass on a platform.
    dict(idea="a funnel of two lines", theme="night", taps=[(0.0, 2.2, 0, 0)], glass=(0.0, -2.8),
         walls=[(0.0, 0.9, 0.6, 0.6, 45), (0.0, -3.4, 2.0, 1.2)], pegs=[(-2.1, -0.5), (2.1, -0.5)],
         plan=[hook((-2.1, -0.5), 1) + [into((0.0, -2.8), 1)], hook((2.1, -0.5), -1) + [into((0.0, -2.8), -1)]]),
    mirror(LEVELS[11], theme="sky"),     # 28: hooked, over a hot plate
    mirror(LEVELS[15], theme="kitchen"),  # 29: two taps on a hooked line
    mirror(LEVELS[18], theme="paper"),    # 30: a hooked bridge to a raised glass
    mirror(LEVELS[19], theme="night"),    # 31: hooked and over a block
    mirror(LEVELS[22], theme="kitchen"),  # 32: a hooked line over lava
    mirror(LEVELS[24], theme="sky"),      # 33: keep clear of the sweeper
    mirror(LEVELS[17], theme="night"),    # 34: a jet over a hot plate
    mirror(LEVELS[20], theme="paper"),    # 35: a lower jet
    mirror(LEVELS[16], theme="kitchen"),  # 36: the long hooked line
    None,  # 37: the swaying glass, seen in a mirror, over a hot plate, filled in below
    # 38: a hooked line over lava and a hot plate.
    dict(idea="a hooked line over lava and fire", theme="night",
         taps=[(-2.8, 1.8, 0, 0), (-0.6, -2.6, 0, 0, "LAVA")], glass=(1.4, G), pegs=[(-3.7, 0.0)],
         hot=[(-2.9, -3.9, 2.2, 0.2)], plan=[hook((-3.7, 0.0), 1) + [into((1.4, G), 1)]]),
    # 39: the sweeper beside the glass and a hot plate under the tap.
    dict(LEVELS[24], theme="night", hot=[(-2.6, -3.9, 2.4, 0.2)]),
    # 40: a jet over the glass, lava below the tap and a hot plate beyond.
    dict(idea="a curtain, lava and fire", theme="night",
         taps=[(-3.2, 1.8, 650, 0), (-2.0, -2.6, 0, 0, "LAVA")], glass=(0.4, G), pegs=[(0.85, 0.3)],
         hot=[(2.6, -3.9, 3.0, 0.2)], plan=[[(0.6, -1.45), (0.6, 0.55), (1.1, 0.55), (1.1, 0.1)]]),
]
LEVELS[36] = dict(LEVELS[23], theme="paper", hot=[(2.7, -3.9, 2.0, 0.2)])
LEVELS[12] = mirror(LEVELS[6], theme="night")
