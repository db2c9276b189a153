#!/usr/bin/env python3
"""Checks that includes point one way through the folders of the game.

Fails (exit 1, one line per finding) when
  - a game folder includes SDL, Box2D or nlohmann-json: the game reaches
    them only through platform/;
  - platform/ includes a game header;
  - SDL is included outside app/, platform/render and platform/media (sound
    playback), or Box2D outside platform/physics;
  - the code of the game (app/, game/, the game folders and the modules
    of platform/) includes tests/, bench/ or fuzz/;
  - folders include each other, directly or round a longer loop.

A folder is a top-level folder, or one module of platform/ (platform/core,
platform/ui, ...; the files at the top of platform/ are the folder
"platform", which installs the modules). Tests, benchmarks and fuzz targets
sit above everything and are not part of the loop check.

  scripts/check_layers.py [ROOT]    (default: the repository this is in)
"""

import os
import re
import sys

GAME = ("navigation", "cooking", "puzzle", "presentation")
ABOVE = ("tests", "bench", "fuzz")
CODE = ("app", "game", "platform") + GAME
THIRD_PARTY = {
    "SDL": re.compile(r"^(SDL2?/|SDL[_A-Za-z0-9]*\.h$)"),
    "Box2D": re.compile(r"^box2d/"),
    "nlohmann-json": re.compile(r"^nlohmann/"),
}
SDL_HOMES = ("app", "platform/render", "platform/media")
BOX2D_HOMES = ("platform/physics",)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')

# Findings allowed for now, each a debt to pay: "path: text" as printed
# without the line number, or "folders include each other: a, b". Empty.
KNOWN_EXCEPTIONS = set()


def folder_of(path):
    parts = path.split("/")
    if parts[0] == "platform":
        return "platform/" + parts[1] if len(parts) > 2 else "platform"
    return parts[0]


def sources(root):
    for top in CODE + ABOVE:
        for here, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith((".h", ".hpp", ".cpp", ".cc")):
                    yield os.path.relpath(os.path.join(here, name), root).replace(os.sep, "/")


def includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(2)


def find_loops(edges):
    """Strongly connected groups of more than one folder (Tarjan)."""
    index, low, stack, on, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return groups


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    findings = []
    edges = {}  # folder -> folders it includes from
    why = {}  # (folder, folder) -> the first include that makes the edge

    def find(path, number, text):
        if f"{path}: {text}" not in KNOWN_EXCEPTIONS:
            findings.append(f"{path}:{number}: {text}")

    for path in sources(root):
        mine = folder_of(path)
        top = path.split("/")[0]
        for number, name in includes(root, path):
            if top in GAME:
                for library, pattern in THIRD_PARTY.items():
                    if pattern.search(name):
                        find(path, number, f"the game folder {top}/ includes {library} ({name})")
            elif top in CODE:
                if THIRD_PARTY["SDL"].search(name) and mine not in SDL_HOMES:
                    find(path, number, f"{mine}/ includes SDL ({name}); only {', '.join(SDL_HOMES)} may")
                if THIRD_PARTY["Box2D"].search(name) and mine not in BOX2D_HOMES:
                    find(path, number, f"{mine}/ includes Box2D ({name}); only {', '.join(BOX2D_HOMES)} may")
            target = name.replace("\\", "/")
            if not os.path.isfile(os.path.join(root, target)):
                continue  # a system header, or one beside the file
            theirs = folder_of(target)
            their_top = target.split("/")[0]
            if top == "platform" and their_top in GAME + ("game",):
                find(path, number, f"platform/ includes the game header {target}")
            if top in CODE and their_top in ABOVE:
                find(path, number, f"the game's code includes {target} from {their_top}/")
            if top in CODE and their_top in CODE and theirs != mine:
                edges.setdefault(mine, set()).add(theirs)
                edges.setdefault(theirs, set())
                why.setdefault((mine, theirs), f"{path}:{number} includes {target}")

    for group in find_loops(edges):
        inside = [why[(a, b)] for a in group for b in sorted(edges[a]) if b in group]
        text = "folders include each other: " + ", ".join(group)
        if text not in KNOWN_EXCEPTIONS:
            findings.append(text + "\n    " + "\n    ".join(inside))

    for line in findings:
        print("layers: " + line)
    if findings:
        print(f"layers: {len(findings)} finding(s); the rules are at the top of scripts/check_layers.py")
        return 1
    print(f"layers: ok ({len(edges)} folders, includes point one way)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
