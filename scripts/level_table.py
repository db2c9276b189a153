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
W2, P2 = (3.4, 0.3, 0.9, 0.25), (-1.6, -3.1, 2.4, 1.8)
W4 = (-3.4, -0.3, 0.9, 0.25)
W5L, W5R, P5 = (-2.4, 0.6, 0.9, 0.25), (2.4, 0.6, 0.9, 0.25), (0.0, -3.0, 2.2, 2.0)
PEG6 = (-3.5, -0.2)
W7, B7 = (-2.8, -0.3, 0.9, 0.25), (0.3, -2.6, 0.6, 2.8)
PEG8L, PEG8R = (-2.1, -1.0), (2.1, -1.0)
W10 = (-3.0, -0.3, 0.9, 0.25)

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
    dict(idea="one pen, two lines", theme="paper", taps=[(-1.9, 2.4, 0, 0), (1.9, 2.4, 0, 0)], glass=(0.0, -2.0),
         walls=[W5L, W5R, P5], hints=[ramp(W5L, (0.0, -2.0)), ramp(W5R, (0.0, -2.0))],
         plan=[ramp(W5L, (0.0, -2.0)), ramp(W5R, (0.0, -2.0))]),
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
         glass_sway=(1.5, 0.6), walls=[W10], plan=[("wait", 5.8), ramp(W10, (-0.5, G))]),
]
