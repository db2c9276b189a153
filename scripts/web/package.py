#!/usr/bin/env python3
"""Splits the scenes folder into the web build's data packages.

One package per group of scenes, in load order: the menus first (needed
before the first frame), then cooking, then the puzzle. A scene's group
comes from GROUP_STARTS when named there, otherwise from the scene before it
in build.json, so new scenes fall into place. A package holds its scenes'
files and every file they name (collections, art, sounds), the files the
group's code names, and what no earlier package holds. What nothing names
goes into the last package.

  package.py SCENES OUT FONT

writes OUT/<group>/ trees (scenes under biryani/scenes/, the font under
biryani/fonts/) and OUT/packages.js for the page's script.
"""
import json
import os
import re
import shutil
import sys

GROUPS = ["menus", "cooking", "puzzle"]
GROUP_STARTS = {"Startup": "menus", "MainMenu": "menus", "Loading_br": "menus",
                "Selection_br": "cooking", "LevelMenu": "puzzle"}
CODE_GROUPS = {"app": "menus", "game": "menus", "platform": "menus", "navigation": "menus",
               "presentation": "menus", "cooking": "cooking", "puzzle": "puzzle"}
COMMON = ["build.json", "project.json", "resources.json", "settings.json"]


def strings_in(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for v in value:
            yield from strings_in(v)
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings_in(v)


def files_named(scenes, relative, seen):
    """The file and, for JSON, every file under scenes it names, recursively."""
    if relative in seen:
        return
    seen.add(relative)
    yield relative
    if not relative.endswith(".json"):
        return
    with open(os.path.join(scenes, relative), encoding="utf-8") as f:
        data = json.load(f)
    base = os.path.dirname(relative)
    for s in strings_in(data):
        for candidate in (s, os.path.join(base, s)):
            candidate = os.path.normpath(candidate)
            if not candidate.startswith("..") and os.path.isfile(os.path.join(scenes, candidate)):
                yield from files_named(scenes, candidate, seen)
                break


def code_names(root, folder, all_files):
    """Files of the scenes folder that the code of a folder names in quotes."""
    literals = set()
    for dirpath, _, names in os.walk(os.path.join(root, folder)):
        for name in names:
            if name.endswith((".cpp", ".h")):
                with open(os.path.join(dirpath, name), encoding="utf-8") as f:
                    literals.update(re.findall(r'"([^"\n]+)"', f.read()))
    return {f for f in all_files if f in literals}


def scene_groups(scenes):
    with open(os.path.join(scenes, "build.json"), encoding="utf-8") as f:
        order = json.load(f)["scenes"]
    groups, current = {}, GROUPS[0]
    for scene in order:
        current = GROUP_STARTS.get(scene, current)
        groups[scene] = current
    return groups


def main():
    scenes, out, font = sys.argv[1], sys.argv[2], sys.argv[3]
    root = os.path.dirname(os.path.abspath(scenes))
    all_files = set()
    for dirpath, _, names in os.walk(scenes):
        for name in names:
            relative = os.path.relpath(os.path.join(dirpath, name), scenes)
            if not name.endswith(".md"):
                all_files.add(relative)

    groups = scene_groups(scenes)
    wanted = {g: set() for g in GROUPS}
    seen_common = set()
    for name in COMMON:
        if os.path.isfile(os.path.join(scenes, name)):
            wanted[GROUPS[0]].update(files_named(scenes, name, seen_common))
    for scene, group in groups.items():
        if os.path.isfile(os.path.join(scenes, scene + ".json")):
            wanted[group].update(files_named(scenes, scene + ".json", set()))
    for folder, group in CODE_GROUPS.items():
        wanted[group].update(code_names(root, folder, all_files))

    placed, contents = set(), {}
    for group in GROUPS:
        contents[group] = sorted(wanted[group] - placed)
        placed.update(contents[group])
    contents[GROUPS[-1]] += sorted(all_files - placed)

    if os.path.isdir(out):
        shutil.rmtree(out)
    for group in GROUPS:
        for relative in contents[group]:
            target = os.path.join(out, group, "biryani", "scenes", relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(os.path.join(scenes, relative), target)
    fonts = os.path.join(out, GROUPS[0], "biryani", "fonts")
    os.makedirs(fonts, exist_ok=True)
    shutil.copyfile(font, os.path.join(fonts, "DejaVuSans.ttf"))

    scene_of = {s: g for s, g in groups.items()}
    for group in GROUPS:
        for relative in contents[group]:
            if "/" not in relative and relative.endswith(".json") and relative not in COMMON:
                scene_of.setdefault(relative[:-5], group)
    with open(os.path.join(out, "packages.js"), "w", encoding="utf-8") as f:
        f.write("// Written by scripts/web/package.py.\n")
        f.write("var biryaniPackages = %s;\n" % json.dumps(GROUPS))
        f.write("var biryaniSceneGroups = %s;\n" % json.dumps(scene_of, sort_keys=True))
    for group in GROUPS:
        print("package %s: %d files" % (group, len(contents[group])))


if __name__ == "__main__":
    main()
