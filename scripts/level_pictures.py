#!/usr/bin/env python3
"""Pictures for docs/puzzle.md: each level just after its recorded answer won, a few levels
mid-flow, and a plot of the ink each three-star answer leaves (a PNG written by hand, so the
script needs nothing beyond Python).

Usage: python3 scripts/level_pictures.py [--flow 1,6,8,...]   (run by check_levels.py --pictures)
"""
import json
import math
import os
import struct
import subprocess
import sys
import tempfile
import zlib
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import solve_level as sl  # noqa: E402

DOCS = os.path.join(sl.ROOT, "docs")
LEVELS = os.path.join(DOCS, "levels")
FLOW = os.path.join(DOCS, "screenshots")
FLOW_LEVELS = ["1", "5", "6", "8", "9", "14", "15", "18", "22", "30"]


def shoot(level, cmds, path, when, size=(960, 540)):
    """Replay cmds at seed 0; save a frame just after the win ("win") or seconds after the last stroke."""
    wait = ([{"cmd": "until", "trace": "star\"", "timeout": 30}, {"cmd": "run", "seconds": 1.2}]
            if when == "win" else [{"cmd": "run", "seconds": when}])
    lines = [{"cmd": "step", "frames": 2}] + cmds + wait + [
        {"cmd": "screenshot", "path": path, "width": size[0], "height": size[1]}, {"cmd": "quit"}]
    with tempfile.TemporaryDirectory() as tmp:
        out = subprocess.run([sl.BINARY, "--headless", "--driver", "--scene", level, "--prefs",
                              os.path.join(tmp, "p.json")], input="".join(json.dumps(c) + "\n" for c in lines),
                             capture_output=True, text=True, timeout=300).stdout
    replies = [json.loads(l) for l in out.splitlines() if l.strip()]
    if not replies or not replies[-2].get("ok"):
        raise RuntimeError("level %s: no picture: %s" % (level, replies[-2] if replies else out))


# A 3 x 5 pixel font for the plot's numbers and the few letters it needs.
GLYPHS = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001001001001",
    "8": "111101111101111", "9": "111101111001111", "%": "101001010100101", " ": "000000000000000",
}


class Canvas:
    def __init__(self, w, h, bg=(255, 255, 255)):
        self.w, self.h = w, h
        self.px = [list(bg) * w for _ in range(h)]

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            row = self.px[y]
            for x in range(max(0, int(x0)), min(self.w, int(x1))):
                row[3 * x:3 * x + 3] = c

    def text(self, x, y, s, c, scale=3):
        for ch in s:
            g = GLYPHS.get(ch, GLYPHS[" "])
            for k, bit in enumerate(g):
                if bit == "1":
                    gx, gy = k % 3, k // 3
                    self.rect(x + gx * scale, y + gy * scale, x + (gx + 1) * scale, y + (gy + 1) * scale, c)
            x += 4 * scale

    def save(self, path):
        raw = b"".join(b"\0" + bytes(row) for row in self.px)
        chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data +
                                    struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)) +
                    chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ink_plot(names, rows, path):
    """Bars of the ink left by each level's recorded answer; the line is the three-star limit (76 %)."""
    w, h, left, bottom, top = 1000, 420, 70, 50, 20
    c = Canvas(w, h)
    plot_h = h - bottom - top
    y_of = lambda pct: top + plot_h * (1 - pct / 100.0)
    for pct in (0, 25, 50, 75, 100):
        c.rect(left, y_of(pct), w - 10, y_of(pct) + 1, (225, 225, 225))
        c.text(8, y_of(pct) - 7, "%3d%%" % pct, (90, 90, 90))
    step = (w - left - 20) / max(1, len(names))
    for k, n in enumerate(names):
        r = rows.get(n)
        if not r:
            continue
        pct = math.floor(r["ink"] * 100)
        colour = (58, 160, 224) if int(n) > 5 else (120, 200, 120)
        x0 = left + k * step + step * 0.15
        c.rect(x0, y_of(pct), x0 + step * 0.7, y_of(0), colour)
        if int(n) % 5 == 0 or n == "1":
            c.text(x0, h - bottom + 10, n, (60, 60, 60))
    c.rect(left, y_of(76), w - 10, y_of(76) + 2, (220, 60, 60))
    c.save(path)


def make(names, rows, jobs=8, flow=FLOW_LEVELS):
    os.makedirs(LEVELS, exist_ok=True)
    work = []
    for n in names:
        stars, cmds = sl.read_solution(n)
        work.append((n, cmds, os.path.join(LEVELS, n + ".png"), "win", (640, 360)))
        if n in flow:
            work.append((n, cmds, os.path.join(FLOW, "level_%s_flow.png" % n), 1.3, (960, 540)))
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        list(pool.map(lambda job: shoot(*job), work))
    ink_plot(names, rows, os.path.join(LEVELS, "ink.png"))


if __name__ == "__main__":
    import check_levels
    names = check_levels.level_names()
    rows = {}
    for n in names:
        stars, cmds = sl.read_solution(n)
        rows[n] = dict(ink=sl.play(n, cmds, 0)["ink"])
    make(names, rows)
