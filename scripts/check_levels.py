#!/usr/bin/env python3
"""Prove every puzzle level through the headless game, as CI does.

Usage: python3 scripts/check_levels.py [--levels 1,7,12] [--jobs N] [--table FILE] [--pictures]
       python3 scripts/check_levels.py --self-test   (spoilt levels must fail, naming level and reason)

For each level scene named in scenes/build.json after "LevelMenu" it checks that
- the scene names its idea (LevelIdea.idea) and shows the hint button only when it has hints;
- its recorded solution (scenes/solutions/<n>.jsonl) wins at every seed 0..19 with its stated
  stars, after its last line, with at least 10 % more drops in the glass than the goal;
- the lazy answers lose: no ink (a press without movement), one straight stroke from just
  under the tap to the glass's near rim, one flat stroke just under the tap. Each is played at
  the seeds 0..2 and counts as a win if it wins at any. Outside the first five levels, each
  lazy answer may win at most 3 of the other levels;
- every hint line can be drawn as shown (no stroke is cut short by anything solid) and
  drawing only the hints wins at least one star at the seeds 0..2;
- nothing leaves the world: at the end of every run no object is below the floor or beyond
  the sides, and no run logs a warning.
A fault fails the check naming the level and the reason. --table writes the closing table
(markdown); --pictures also saves a picture of each level solved under docs/levels/ and the
ink plot docs/levels/ink.png.
"""
import json
import math
import os
import sys
import time
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import solve_level as sl  # noqa: E402

SCENES = sl.SCENES
SEEDS = range(20)
LAZY_SEEDS = range(3)
TEACHING = 5
LAZY_LIMIT = 3
LAZY = ("no ink", "straight", "flat")
PICTURES = os.path.join(sl.ROOT, "docs", "levels")


def level_names():
    with open(os.path.join(SCENES, "build.json")) as f:
        order = json.load(f)["scenes"]
    return order[order.index("LevelMenu") + 1:]


def walk(objects, parent=(0.0, 0.0)):
    for o in objects:
        p = o.get("position", [0, 0])
        here = (parent[0] + p[0], parent[1] + p[1])
        yield o, here
        yield from walk(o.get("children", []), here)


def component(o, kind):
    return next((c for c in o.get("components", []) if c.get("type") == kind), None)


def read_level(name):
    """What the checker needs of a level file; raises ValueError naming the fault."""
    path = os.path.join(SCENES, name + ".json")
    with open(path) as f:
        doc = json.load(f)
    info = dict(name=name, taps=[], glass=None, hints=[], idea=None, hint_button=False)
    for o, (x, y) in walk(doc.get("objects", [])):
        gen = component(o, "ParticleGenerator")
        if gen and o.get("tag") == "Interactive" and gen.get("particlesState", "WATER") == "WATER":
            info["taps"].append((x, y))
        if o.get("tag") == "GlassParent":
            info["glass"] = (x, y)
        if o.get("tag") == "Hint":
            info["hints"].append([(x + c["position"][0], y + c["position"][1]) for c in o.get("children", [])])
        idea = component(o, "LevelIdea")
        if idea is not None:
            info["idea"] = idea.get("idea")
        if o.get("name") == "HintButton":
            info["hint_button"] = o.get("active", True)
    if not info["idea"]:
        raise ValueError("the level names no idea (a LevelIdea with a text \"idea\")")
    if not info["taps"] or not info["glass"]:
        raise ValueError("the level has no water tap or no glass")
    if info["hint_button"] != bool(info["hints"]):
        raise ValueError("the hint button is %s but the level has %s hint lines" %
                         ("shown" if info["hint_button"] else "missing", len(info["hints"]) or "no"))
    for k, h in enumerate(info["hints"]):
        if len(h) < 2:
            raise ValueError("hint %d has fewer than two markers" % (k + 1))
    return info


def lazy_strokes(info):
    gx, gy = info["glass"]
    tx, ty = min(info["taps"], key=lambda t: abs(t[0] - gx))
    d = 1 if gx >= tx else -1
    rim = (gx - d * 0.86, gy + 0.97)
    under = ty - 0.5
    return {"no ink": [[(tx, under)]],
            "straight": [[(tx, under), rim]],
            "flat": [[(tx - 0.5 * d, under), (tx + 2.5 * d, under)]]}


def run(job):
    name, kind, cmds, seed = job
    try:
        return job, sl.play(name, cmds, seed), None
    except (ValueError, RuntimeError) as e:
        return job, None, str(e)


def world_faults(r):
    out = []
    if r["strays"]:
        out.append("%d objects left the world (%s)" % (len(r["strays"]), ", ".join(sorted(set(r["strays"]))[:3])))
    if r["warnings"]:
        out.append("%d warnings, the first: %s" % (len(r["warnings"]), r["warnings"][0]))
    return out


def check(names, jobs):
    faults, rows, infos, jobs_list = [], {}, {}, []
    for name in names:
        try:
            info = read_level(name)
            stars, cmds = sl.read_solution(name)
        except (ValueError, OSError) as e:
            faults.append("level %s: %s" % (name, e))
            continue
        info["stars"], info["cmds"] = stars, cmds
        infos[name] = info
        jobs_list += [(name, "solution", cmds, s) for s in SEEDS]
        for kind, strokes in lazy_strokes(info).items():
            jobs_list += [(name, kind, sl.solution_commands(strokes), s) for s in LAZY_SEEDS]
        if info["hints"]:
            jobs_list += [(name, "hint", sl.solution_commands(info["hints"]), s) for s in LAZY_SEEDS]
    results = {}
    with ProcessPoolExecutor(max_workers=jobs) as pool:
        for (name, kind, _, seed), r, err in pool.map(run, jobs_list):
            results[(name, kind, seed)] = r
            if err:
                faults.append("level %s: %s at seed %d: %s" % (name, kind, seed, err))
    lazy_wins = {k: [] for k in LAZY}
    for name, info in infos.items():
        sol = [results.get((name, "solution", s)) for s in SEEDS]
        if any(r is None for r in sol):
            continue
        for s, r in zip(SEEDS, sol):
            why = sl.proven(r, info["stars"])
            if why:
                faults.append("level %s: the recorded solution at seed %d: %s" % (name, s, why))
            if r["blocked"]:
                faults.append("level %s: the recorded solution at seed %d: a stroke was cut short" % (name, s))
            for w in world_faults(r):
                faults.append("level %s: the recorded solution at seed %d: %s" % (name, s, w))
        row = dict(idea=info["idea"], stars=info["stars"], ink=sol[0]["ink"],
                   lowest=min(r["in_glass"] for r in sol), lazy={})
        for kind in LAZY:
            rs = [results.get((name, kind, s)) for s in LAZY_SEEDS]
            rs = [r for r in rs if r]
            won = [r["stars"] for r in rs if r["stars"] >= 0]
            row["lazy"][kind] = (max(won), len(won), len(rs)) if won else (-1, 0, len(rs))
            if won:
                lazy_wins[kind].append(name)
            for r in rs:
                for w in world_faults(r):
                    faults.append("level %s: the lazy answer %r: %s" % (name, kind, w))
        if info["hints"]:
            rs = [results.get((name, "hint", s)) for s in LAZY_SEEDS]
            rs = [r for r in rs if r]
            if any(r["blocked"] for r in rs):
                faults.append("level %s: a hint line cannot be drawn as shown: the stroke stops on something solid"
                              % name)
            if any(r["stars"] < 1 for r in rs):
                faults.append("level %s: drawing only the hint earns no star (at seed %d)" %
                              (name, next(s for s, r in zip(LAZY_SEEDS, rs) if r["stars"] < 1)))
            row["hint"] = min(r["stars"] for r in rs)
        rows[name] = row
    later = [n for n in names[TEACHING:]]
    for kind in LAZY:
        wins = [n for n in lazy_wins[kind] if n in later]
        if len(wins) > LAZY_LIMIT:
            faults.append("the lazy answer %r wins %d of the levels after the first %d (at most %d): %s" %
                          (kind, len(wins), TEACHING, LAZY_LIMIT, ", ".join(wins)))
    return faults, rows


def table(rows, names):
    lazy = lambda t: "lost" if t[0] < 0 else "won %d* (%d/%d seeds)" % t
    out = ["| level | idea | stars | ink left | lowest drops / goal | hint | no ink | straight | flat |",
           "| --- | --- | --- | --- | --- | --- | --- | --- | --- |"]
    for n in names:
        if n not in rows:
            continue
        r = rows[n]
        out.append("| %s | %s | %d | %d %% | %d / %d | %s | %s | %s | %s |" % (
            n, r["idea"], r["stars"], math.floor(r["ink"] * 100), r["lowest"], sl.GOAL,
            "%d*" % r["hint"] if "hint" in r else "none", lazy(r["lazy"]["no ink"]), lazy(r["lazy"]["straight"]),
            lazy(r["lazy"]["flat"])))
    return "\n".join(out) + "\n"


def self_test(jobs):
    """A spoilt copy of three levels must fail the check, each naming its level and reason."""
    import shutil
    import subprocess
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        spoilt = os.path.join(tmp, "scenes")
        shutil.copytree(SCENES, spoilt, symlinks=True)
        with open(os.path.join(spoilt, "6.json")) as f:
            doc = json.load(f)
        for o in doc["objects"]:
            for c in o.get("components", []):
                c.pop("idea", None) if c.get("type") == "LevelIdea" else None
        with open(os.path.join(spoilt, "6.json"), "w") as f:
            json.dump(doc, f)
        with open(os.path.join(spoilt, "solutions", "7.jsonl")) as f:
            rows = f.read().splitlines()
        with open(os.path.join(spoilt, "solutions", "7.jsonl"), "w") as f:
            f.write("\n".join([json.dumps({"level": "8", "stars": 3})] + rows[1:]) + "\n")
        with open(os.path.join(spoilt, "1.json")) as f:
            doc = json.load(f)
        for o in doc["objects"]:
            if o.get("tag") == "Hint":  # through the shelf under the tap
                o["children"][0]["position"] = [-4.2, -0.6]
                o["children"][1]["position"] = [-2.0, -0.6]
        with open(os.path.join(spoilt, "1.json"), "w") as f:
            json.dump(doc, f)
        out = subprocess.run([sys.executable, os.path.abspath(__file__), "--levels", "1,6,7", "--jobs", str(jobs)],
                             env=dict(os.environ, BIRYANI_SCENES=spoilt), capture_output=True, text=True).stdout
    wanted = ["level 6: the level names no idea", "level 7: the solution is for level '8', not '7'",
              "level 1: a hint line cannot be drawn as shown"]
    missing = [w for w in wanted if w not in out]
    print("".join(l + "\n" for l in out.splitlines() if l.startswith("level check")), end="")
    for w in missing:
        print("level check self-test: the spoilt copy did not fail with %r" % w)
    return 1 if missing else 0


def main(argv):
    args = argv[1:]
    if "--self-test" in args:
        return self_test(int(os.environ.get("JOBS", 8)))
    names = level_names()
    jobs = int(os.environ.get("JOBS", min(12, os.cpu_count() or 4)))
    table_path, pictures = None, "--pictures" in args
    if "--levels" in args:
        wanted = args[args.index("--levels") + 1].split(",")
        names = [n for n in names if n in wanted]
    if "--jobs" in args:
        jobs = int(args[args.index("--jobs") + 1])
    if "--table" in args:
        table_path = args[args.index("--table") + 1]
    started = time.time()
    faults, rows = check(names, jobs)
    print(table(rows, names))
    if table_path:
        with open(table_path, "w") as f:
            f.write(table(rows, names))
    if pictures:
        import level_pictures
        level_pictures.make(names, rows, jobs)
    for f in faults:
        print("level check:", f)
    print("level check: %d levels, %d faults, %.0f s" % (len(rows), len(faults), time.time() - started))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
