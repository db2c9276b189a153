#!/usr/bin/env python3
"""Time to the first frame in a window: the game cold (no rasters kept on
disk), the game warm, and a bare SDL window, each measured the same way (the
process's own line at its first present, from the kernel's start time of the
process), in alternating rounds under one Xvfb.

  scripts/first_frame.py [--build build] [--game BINARY] [--rounds 7] [--size 1280x720]

--game times another build of the game against this build's bare window.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

LINE = re.compile(r"first frame presented ([0-9]+) ms after the process started")


def first_frame_ms(command, env):
    run = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=120)
    found = LINE.search(run.stdout)
    if run.returncode != 0 or not found:
        sys.exit("no first frame from %s (exit %d):\n%s" % (command[0], run.returncode, run.stdout[-2000:]))
    return int(found.group(1))


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(here, "build"))
    parser.add_argument("--game", help="the game binary (default: BUILD/biryani)")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--size", default="1280x720")
    args = parser.parse_args()
    game = args.game or os.path.join(args.build, "biryani")
    bare = os.path.join(args.build, "bench", "bare_window")
    for binary in (game, bare):
        if not os.access(binary, os.X_OK):
            sys.exit("missing %s: build with benchmarks first (scripts/build.sh)" % binary)
    if not re.fullmatch(r"[0-9]+x[0-9]+", args.size):
        sys.exit("--size takes WIDTHxHEIGHT, e.g. 1280x720")
    if args.rounds < 1:
        sys.exit("--rounds takes at least 1")
    if not shutil.which("Xvfb"):
        sys.exit("Xvfb is needed: apt-get install xvfb")

    display = ":%d" % (200 + os.getpid() % 500)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1)
        env = dict(os.environ, DISPLAY=display, ASAN_OPTIONS="detect_leaks=0")
        env.pop("SDL_VIDEODRIVER", None)
        with tempfile.TemporaryDirectory() as folder:
            script = os.path.join(folder, "script.txt")
            with open(script, "w") as f:
                f.write('{"cmd":"step"}\n{"cmd":"quit"}\n')
            prefs = os.path.join(folder, "user", "prefs.json")
            rasters = os.path.join(folder, "user", "rasters")
            game_cmd = [game, "--script", script, "--prefs", prefs, "--window", args.size,
                        "--scenes", os.path.join(here, "scenes")]
            width, height = args.size.split("x")
            times = {"bare": [], "cold": [], "warm": []}
            for _ in range(args.rounds):
                times["bare"].append(first_frame_ms([bare, width, height], env))
                shutil.rmtree(rasters, ignore_errors=True)
                times["cold"].append(first_frame_ms(game_cmd, env))
                times["warm"].append(first_frame_ms(game_cmd, env))
    finally:
        xvfb.terminate()
        xvfb.wait()

    bare_median = statistics.median(times["bare"])
    load = os.getloadavg()[0]
    print("first frame in a %s window, %d alternating rounds, load average %.0f on %d cores:" %
          (args.size, args.rounds, load, os.cpu_count()))
    for name in ("bare", "cold", "warm"):
        t = times[name]
        m = statistics.median(t)
        print("  %-4s median %4.0f ms (%d to %d), %.2f times the bare window" %
              (name, m, min(t), max(t), m / bare_median))


if __name__ == "__main__":
    main()
