#!/usr/bin/env python3
"""Find and record a solution for a puzzle level by driving the headless game.

Usage: python3 scripts/solve_level.py LEVEL x1,y1 x2,y2 [x3,y3 ...] [--tries N] [--spread D] [--write]

The points are a planned stroke (world units). The tool draws it, and jittered copies of
it, through the real drawing step (one pointer move a frame, about 0.25 units apart), runs
each until the win or 30 s, and keeps the first stroke that wins with the same stars at the
seeds 0, 1 and 2. With --write it saves scenes/solutions/LEVEL.jsonl in the replay format
(see docs/puzzle.md). Several strokes are given as groups separated by "/".
"""
import json
import math
import os
import random
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
BINARY = os.environ.get("BIRYANI", os.path.join(ROOT, "build", "biryani"))
STEP = 0.25


def stroke_commands(points):
    dense = [points[0]]
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        n = max(1, int(math.ceil(math.hypot(bx - ax, by - ay) / STEP)))
        dense += [(ax + (bx - ax) * k / n, ay + (by - ay) * k / n) for k in range(1, n + 1)]
    r = lambda v: round(v, 3)
    cmds = [{"cmd": "pointer", "action": "down", "x": r(dense[0][0]), "y": r(dense[0][1])}, {"cmd": "step"}]
    for x, y in dense[1:]:
        cmds += [{"cmd": "pointer", "action": "move", "x": r(x), "y": r(y)}, {"cmd": "step"}]
    cmds += [{"cmd": "step"}, {"cmd": "pointer", "action": "up", "x": r(dense[-1][0]), "y": r(dense[-1][1])}]
    return cmds


def solution_commands(strokes):
    cmds = []
    for k, s in enumerate(strokes):
        if k:
            cmds.append({"cmd": "step", "frames": 2})
        cmds += stroke_commands(s)
    return cmds


def play(level, cmds, seed):
    """The stars won (or -1) and the ink left, replaying cmds as the test does."""
    lines = [{"cmd": "step", "frames": 2}] + cmds + [
        {"cmd": "until", "trace": "star\"", "timeout": 30},
        {"cmd": "object", "name": "PenBar"}, {"cmd": "trace"}, {"cmd": "quit"}]
    prefs = "/tmp/solve-%d-%d.json" % (os.getpid(), random.randrange(1 << 30))
    flags = [BINARY, "--headless", "--driver", "--scene", level, "--prefs", prefs]
    if seed:
        flags += ["--seed", str(seed)]
    out = subprocess.run(flags, input="".join(json.dumps(c) + "\n" for c in lines), capture_output=True,
                         text=True, timeout=300).stdout
    if os.path.exists(prefs):
        os.remove(prefs)
    replies = [json.loads(l) for l in out.splitlines() if l.strip()]
    ink = None
    for c in replies[-3].get("components", []):
        if c.get("type") == "Slider":
            ink = c["value"]
    stars = -1
    for line in replies[-2].get("lines", []):
        t = line.get("text", "")
        if line.get("event") == "log" and t.endswith("star") and t[:-4].isdigit():
            stars = int(t[:-4])
            break
    return stars, ink


def evaluate(level, strokes):
    cmds = solution_commands(strokes)
    results = [play(level, cmds, seed) for seed in (0, 1, 2)]
    stars = {s for s, _ in results}
    return (results[0][0] if len(stars) == 1 and results[0][0] >= 0 else -1), results[0][1], cmds


def jitter(strokes, spread, rng):
    return [[(x + rng.uniform(-spread, spread), y + rng.uniform(-spread, spread)) for x, y in s] for s in strokes]


def main(argv):
    args = argv[1:]
    write = "--write" in args
    args = [a for a in args if a != "--write"]
    tries, spread = 24, 0.3
    if "--tries" in args:
        i = args.index("--tries")
        tries = int(args[i + 1])
        del args[i:i + 2]
    if "--spread" in args:
        i = args.index("--spread")
        spread = float(args[i + 1])
        del args[i:i + 2]
    level = args[0]
    strokes, current = [], []
    for a in args[1:]:
        if a == "/":
            strokes.append(current)
            current = []
        else:
            x, y = a.split(",")
            current.append((float(x), float(y)))
    strokes.append(current)
    rng = random.Random(int(level) * 7919)
    candidates = [strokes] + [jitter(strokes, spread, rng) for _ in range(tries - 1)]
    with ThreadPoolExecutor(max_workers=int(os.environ.get("JOBS", "4"))) as pool:
        for cand, (stars, ink, cmds) in zip(candidates, pool.map(lambda c: evaluate(level, c), candidates)):
            label = " / ".join(" ".join("%.2f,%.2f" % p for p in s) for s in cand)
            print("stars %2d ink %s  %s" % (stars, ink, label), flush=True)
            if stars >= 0 and write:
                path = os.path.join(ROOT, "scenes", "solutions", level + ".jsonl")
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w") as f:
                    f.write(json.dumps({"level": level, "stars": stars}) + "\n")
                    for c in cmds:
                        f.write(json.dumps(c) + "\n")
                print("wrote", path)
                pool.shutdown(wait=False, cancel_futures=True)
                return 0
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
