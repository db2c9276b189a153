#!/usr/bin/env python3
"""Play puzzle levels through the headless game: draw strokes, replay recorded solutions,
search for a solution that wins at many seeds.

Usage:
  python3 scripts/solve_level.py LEVEL x1,y1 x2,y2 [/ x1,y1 ...] [--seeds N] [--tries N]
                                 [--spread D] [--write]
  python3 scripts/solve_level.py LEVEL --plan [...]   (the level table's plan for LEVEL)

The points are planned strokes (world units), several separated by "/". The tool draws
them, and jittered copies, through the real drawing step (one pointer move a frame, about
0.25 units apart), and keeps the first that wins with the same stars and at least 10 %
more drops in the glass than the goal at every seed 0 .. N-1 (default 20). With --write
it saves scenes/solutions/LEVEL.jsonl in the replay format of docs/puzzle.md.

As a library (scripts/check_levels.py): stroke_commands, play, read_solution.
"""
import json
import math
import os
import random
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
BINARY = os.environ.get("BIRYANI", os.path.join(ROOT, "build", "biryani"))
# The scenes played; the level checker's self-test points this at a spoilt copy.
SCENES = os.environ.get("BIRYANI_SCENES", os.path.join(ROOT, "scenes"))
SOLUTIONS = os.path.join(SCENES, "solutions")
STEP = 0.25           # pointer travel a frame while drawing
GOAL = 71             # drops the glass counts for a win
MARGIN = 1.10         # a proven answer leaves this many times the goal in the glass
SETTLE = 9.0          # game seconds played after the last stroke
WORLD = (-10.0, 10.0, -6.0)  # left, right, floor: nothing may be beyond them at the end
GLASS_INSIDE = (0.80, -0.95, 1.05)  # half width, bottom and top of the glass's inside, from its centre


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


def tap_commands(x, y):
    """A press and release without movement: draws nothing, starts the level."""
    return [{"cmd": "tap", "x": round(x, 3), "y": round(y, 3)}]


def solution_commands(strokes):
    cmds = []
    for k, s in enumerate(strokes):
        if s and s[0] == "wait":  # ("wait", seconds): let the level move on before drawing
            cmds.append({"cmd": "step", "frames": int(round(s[1] * 60))})
            continue
        if k and cmds and cmds[-1]["cmd"] != "step":
            cmds.append({"cmd": "step", "frames": 2})
        cmds += stroke_commands(s) if len(s) > 1 else tap_commands(*s[0])
    return cmds


def read_solution(level, folder=None):
    """(stars, commands) of a recorded solution; raises ValueError naming the fault."""
    path = os.path.join(folder or os.path.join(SCENES, "solutions"), level + ".jsonl")
    if not os.path.exists(path):
        raise ValueError("no recorded solution %s" % os.path.relpath(path, ROOT))
    with open(path, encoding="utf-8") as f:
        rows = [l for l in f.read().splitlines() if l.strip()]
    try:
        header = json.loads(rows[0]) if rows else None
    except json.JSONDecodeError:
        header = None
    if not isinstance(header, dict) or set(header) != {"level", "stars"}:
        raise ValueError("the solution's first line is not {\"level\": ..., \"stars\": ...}")
    if header["level"] != level:
        raise ValueError("the solution is for level %r, not %r" % (header["level"], level))
    if header["stars"] not in (0, 1, 2, 3):
        raise ValueError("the solution states %r stars" % (header["stars"],))
    cmds = []
    for k, row in enumerate(rows[1:], 2):
        try:
            c = json.loads(row)
        except json.JSONDecodeError:
            raise ValueError("line %d of the solution is not JSON" % k)
        if not isinstance(c, dict) or c.get("cmd") not in ("step", "run", "tap", "drag", "pointer"):
            raise ValueError("line %d of the solution is not a step, run, tap, drag or pointer command" % k)
        cmds.append(c)
    if not cmds:
        raise ValueError("the solution draws nothing")
    return header["stars"], cmds


def _with_probes(cmds):
    """The commands with a look at the level controller after each stroke ends."""
    out, probes = [], []
    for c in cmds:
        out.append(c)
        if (c["cmd"] == "pointer" and c.get("action") == "up") or c["cmd"] in ("tap", "drag"):
            probes.append(len(out))
            out.append({"cmd": "object", "name": "GameManager"})
    return out, probes


def _behaviour(reply, name):
    for c in reply.get("components", []):
        if c.get("type") == "Behaviour" and c.get("name") == name:
            return c
    return {}


def _in_glass(glass, drops):
    if not glass.get("found"):
        return 0
    gx, gy = glass["position"][:2]
    a = -math.radians(glass["rotation"][2])
    half, bottom, top = GLASS_INSIDE
    n = 0
    for d in drops:
        dx, dy = d["position"][0] - gx, d["position"][1] - gy
        lx, ly = dx * math.cos(a) - dy * math.sin(a), dx * math.sin(a) + dy * math.cos(a)
        n += abs(lx) < half and bottom < ly < top
    return n


def strays(objects):
    """Bodies left beyond the world: all of one below the floor, or its middle past a side.

    A drawn line is its segments ("Collider" objects listed after it), not its own place.
    A little slack over the level's own edges: what crosses them goes in that frame.
    """
    left, right, floor = WORLD
    bodies, out = [], []
    for o in objects:
        if o["name"] == "Collider" and bodies and bodies[-1][0] == "Line":
            bodies[-1][1].append(o["position"])
        else:
            bodies.append((o["name"], [o["position"]]))
    for name, points in bodies:
        if name == "Line" and len(points) > 1:
            points = points[1:]
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        middle = (min(xs) + max(xs)) / 2
        if max(ys) < floor - 0.5 or middle < left - 0.5 or middle > right + 0.5:
            out.append(name)
    return out


def play(level, cmds, seed, settle=SETTLE, screenshot=None, shot_at=None):
    """Replay cmds on a fresh game at a seed; what a checker needs to know of the result.

    stars: the stars won (-1: no win); won_after_last: the win came after the last command;
    ink: the pen left; in_glass: drops inside the glass at the end; counted: the glass's count;
    blocked: how many strokes were cut short by something solid; restarted: the level
    reloaded itself; warnings: warning texts; strays: bodies beyond the world at the end.
    shot_at: seconds after the last stroke at which to save screenshot (else at the end).
    """
    body, probes = _with_probes(cmds)
    lines = [{"cmd": "step", "frames": 2}] + body
    last = len(lines) - 1
    if screenshot and shot_at is not None:
        lines += [{"cmd": "run", "seconds": shot_at},
                  {"cmd": "screenshot", "path": screenshot, "width": 960, "height": 540},
                  {"cmd": "run", "seconds": max(0.0, settle - shot_at)}]
    else:
        lines.append({"cmd": "run", "seconds": settle})
        if screenshot:
            lines.append({"cmd": "screenshot", "path": screenshot, "width": 960, "height": 540})
    tail = len(lines)
    lines += [{"cmd": "objects", "tag": "InGlassWater"}, {"cmd": "object", "name": "Glass"},
              {"cmd": "object", "name": "PenBar"}, {"cmd": "object", "name": "GlassTrigger"},
              {"cmd": "objects"}, {"cmd": "trace"}, {"cmd": "quit"}]
    with tempfile.TemporaryDirectory() as tmp:
        flags = [BINARY, "--headless", "--driver", "--scenes", SCENES, "--scene", level, "--prefs",
                 os.path.join(tmp, "prefs.json"), "--seed", str(seed)]
        out = subprocess.run(flags, input="".join(json.dumps(c) + "\n" for c in lines), capture_output=True,
                             text=True, timeout=600).stdout
    replies = [json.loads(l) for l in out.splitlines() if l.strip()]
    if len(replies) < len(lines) - 1:
        raise RuntimeError("level %s seed %d: the game answered %d of %d commands" %
                           (level, seed, len(replies), len(lines)))
    bad = [(i, r) for i, r in enumerate(replies[:tail]) if not r.get("ok")]
    if bad:
        raise ValueError("command %d was refused: %s" % (bad[0][0], bad[0][1].get("error")))
    drops, glass, pen, trigger, everything, trace = (replies[tail + k] for k in range(6))
    last_frame = replies[last]["frame"]
    result = dict(stars=-1, won_after_last=False, blocked=0, restarted=False, warnings=[], strays=[])
    for p in probes:
        result["blocked"] += bool(_behaviour(replies[p + 1], "GameManager").get("stopHolding"))
    for line in trace.get("lines", []):
        event, text = line.get("event"), line.get("text", "")
        if event == "log" and text.endswith("star") and text[:-4].isdigit() and result["stars"] < 0:
            result["stars"] = int(text[:-4])
            result["won_after_last"] = line["frame"] > last_frame
        elif event == "warning":
            result["warnings"].append(text)
        elif event == "scene-start" and line["frame"] > 0:
            result["restarted"] = True
    result["ink"] = next((c["value"] for c in pen.get("components", []) if c.get("type") == "Slider"), None)
    result["counted"] = _behaviour(trigger, "GlassFill").get("trigCont", 0)
    result["in_glass"] = 0 if result["restarted"] else _in_glass(glass, drops.get("objects", []))
    result["strays"] = strays(everything.get("objects", []))
    return result


def proven(result, stars):
    """Why a replay at one seed falls short of a proven answer, or None."""
    if result["stars"] < 0:
        return "won no star" + (" (a stroke was cut short)" if result["blocked"] else "")
    if result["stars"] != stars:
        return "won no star" if result["stars"] < 0 else "won %d stars, not %d" % (result["stars"], stars)
    if not result["won_after_last"]:
        return "won before its last line"
    if result["in_glass"] < GOAL * MARGIN:
        return "%d drops in the glass, fewer than %d" % (result["in_glass"], math.ceil(GOAL * MARGIN))
    return None


def jitter(strokes, spread, rng):
    return [s if s[0] == "wait" else
            [(x + rng.uniform(-spread, spread), y + rng.uniform(-spread, spread)) for x, y in s] for s in strokes]


def parse_strokes(args):
    strokes, current = [], []
    for a in args:
        if a == "/":
            if current:
                strokes.append(current)
            current = []
        elif a.startswith("wait="):
            strokes.append(("wait", float(a[5:])))
        else:
            x, y = a.split(",")
            current.append((float(x), float(y)))
    strokes.append(current)
    return strokes


def write_solution(level, stars, cmds):
    path = os.path.join(SOLUTIONS, level + ".jsonl")
    with open(path, "w") as f:
        f.write(json.dumps({"level": level, "stars": stars}) + "\n")
        for c in cmds:
            f.write(json.dumps(c) + "\n")
    return path


def evaluate(level, strokes, seeds, pool):
    cmds = solution_commands(strokes)
    results = list(pool.map(lambda s: play(level, cmds, s), seeds))
    stars = results[0]["stars"]
    faults = [(s, proven(r, stars)) for s, r in zip(seeds, results)]
    faults = [(s, f) for s, f in faults if f]
    return stars, results, faults, cmds


def describe(strokes):
    return repr([s if s[0] == "wait" else [(round(x, 2), round(y, 2)) for x, y in s] for s in strokes])


def search(level, strokes, tries, spread, seeds, pool, stars_wanted=3):
    """Jittered copies of strokes scored on four seeds, the best proven on all seeds."""
    rng = random.Random(int(level) * 7919)
    candidates = [strokes] + [jitter(strokes, spread, rng) for _ in range(tries - 1)]
    first = [0, 1, 2, 3]
    jobs = [(c, s) for c in candidates for s in first]
    out = list(pool.map(lambda j: play(level, solution_commands(j[0]), j[1]), jobs))
    scored = []
    for k, c in enumerate(candidates):
        rs = out[4 * k:4 * k + 4]
        ok = all(r["stars"] >= stars_wanted and r["won_after_last"] and not r["blocked"] for r in rs)
        scored.append((ok, min(r["in_glass"] for r in rs), k, c, rs[0]["ink"]))
    scored.sort(key=lambda t: (not t[0], -t[1]))
    for ok, low, k, c, ink in scored[:3]:
        label = describe(c)
        print("candidate %2d ok %d lowest %3d ink %.3f  %s" % (k, ok, low, ink, label), flush=True)
    best = None  # of the three best on four seeds, the one with the most drops at its worst seed
    for ok, low, k, c, ink in scored[:3]:
        if not ok:
            break
        stars, results, faults, cmds = evaluate(level, c, seeds, pool)
        lowest = min(r["in_glass"] for r in results)
        print("  proving %2d: stars %d lowest %d faults %d  %s" % (k, stars, lowest, len(faults), describe(c)),
              flush=True)
        if not faults and (best is None or lowest > best[0]):
            best = (lowest, (c, stars, cmds))
    return best[1] if best else None


def strokes_from(cmds, flip=False):
    """The strokes (and waits) a recorded solution draws, seen in a mirror when flip is set."""
    strokes, current, sign = [], None, -1 if flip else 1
    for c in cmds:
        if c["cmd"] == "pointer":
            p = (sign * c["x"], c["y"])
            if c["action"] == "down":
                current = [p]
            elif c["action"] == "move":
                current.append(p)
            else:
                strokes.append(current)
        elif c["cmd"] == "tap":
            strokes.append([(sign * c["x"], c["y"])])
        elif c["cmd"] == "step" and c.get("frames", 1) > 2 and current is None or (
                c["cmd"] == "step" and c.get("frames", 1) > 2 and strokes and strokes[-1] is current):
            strokes.append(("wait", c["frames"] / 60.0))
    return strokes


def record(levels, tries, spread, seeds):
    """Search every level from its plan and write what is proven; say which were not."""
    import make_levels
    missing = []
    with ThreadPoolExecutor(max_workers=int(os.environ.get("JOBS", "12"))) as pool:
        for level in levels:
            print("== level", level, flush=True)
            spec = make_levels.LEVELS[int(level) - 1]
            found = None
            if spec.get("mirror_of"):  # first the mirror image of the source level's proven answer
                try:
                    mirrored = strokes_from(read_solution(spec["mirror_of"])[1], flip=True)
                    found = search(level, mirrored, 1, 0, seeds, pool)
                except ValueError as e:
                    print("  no mirror:", e)
            found = found or search(level, spec["plan"], tries, spread, seeds, pool)
            if found:
                print("wrote", write_solution(level, found[1], found[2]), describe(found[0]), flush=True)
            else:
                missing.append(level)
    print("not proven:", ",".join(missing) or "none")
    return 1 if missing else 0


def main(argv):
    args = argv[1:]
    opts = {"--tries": "12", "--spread": "0.15", "--seeds": "20"}
    write = "--write" in args
    args = [a for a in args if a != "--write"]
    for k in list(opts):
        if k in args:
            i = args.index(k)
            opts[k] = args[i + 1]
            del args[i:i + 2]
    if args[0] == "--record":  # record every listed level from its plan: --record 1,2,3
        return record(args[1].split(","), int(opts["--tries"]), float(opts["--spread"]),
                      list(range(int(opts["--seeds"]))))
    level = args[0]
    if "--search" in args:
        args.remove("--search")
        os.environ["SEARCH"] = "1"
    if args[1:] == ["--plan"]:  # the plan of the level table in make_levels.py
        import make_levels
        strokes = make_levels.LEVELS[int(level) - 1]["plan"]
    else:
        strokes = parse_strokes(args[1:])
    seeds = list(range(int(opts["--seeds"])))
    if "--search" in args or os.environ.get("SEARCH"):
        with ThreadPoolExecutor(max_workers=int(os.environ.get("JOBS", "8"))) as pool:
            found = search(level, strokes, int(opts["--tries"]), float(opts["--spread"]), seeds, pool)
        if found and write:
            print("wrote", write_solution(level, found[1], found[2]))
        return 0 if found else 1
    rng = random.Random(int(level) * 7919)
    candidates = [strokes] + [jitter(strokes, float(opts["--spread"]), rng) for _ in range(int(opts["--tries"]) - 1)]
    with ThreadPoolExecutor(max_workers=int(os.environ.get("JOBS", "8"))) as pool:
        for cand in candidates:
            stars, results, faults, cmds = evaluate(level, cand, seeds, pool)
            label = describe(cand)
            low = min(r["in_glass"] for r in results)
            print("stars %2d ink %.3f lowest %3d (counted %s) blocked %d faults %2d  %s" % (
                stars, results[0]["ink"], low, min(r["counted"] for r in results), results[0]["blocked"], len(faults),
                label), flush=True)
            for s, f in faults[:3]:
                print("   seed %d: %s" % (s, f))
            if not faults and stars >= 0:
                if write:
                    print("wrote", write_solution(level, stars, cmds))
                return 0
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
