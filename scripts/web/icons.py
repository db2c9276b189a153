#!/usr/bin/env python3
"""The app's icons, drawn from the game's own art: the Hyderabad dish on the
loading screen's brown.

  icons.py SCENES OUT

writes OUT/icon-192.png and OUT/icon-512.png (the dish on a rounded tile),
OUT/icon-maskable-512.png (the dish inside the central circle that every
launcher's mask keeps, on a full-bleed tile) and OUT/favicon.png (48 px).
"""
import os
import re
import subprocess
import sys
import tempfile

ART = "art/dish_hyderabad.svg"
BACKGROUND = "#2a1a10"
RIM = "#ffcf5a"


def nested(art, x, y, size):
    """The art as an SVG element placed in a size x size box at x, y."""
    art = re.sub(r"<\?xml[^>]*\?>", "", art)
    opening = re.search(r"<svg\b[^>]*>", art)
    box = re.search(r'viewBox="([^"]+)"', opening.group(0))
    if box:
        view = box.group(1)
    else:
        w = re.search(r'width="([\d.]+)', opening.group(0)).group(1)
        h = re.search(r'height="([\d.]+)', opening.group(0)).group(1)
        view = "0 0 %s %s" % (w, h)
    inner = art[opening.end():art.rindex("</svg>")]
    return ('<svg x="%g" y="%g" width="%g" height="%g" viewBox="%s" preserveAspectRatio="xMidYMid meet">%s</svg>'
            % (x, y, size, size, view, inner))


def tile(art, maskable):
    # In a 100 x 100 box. A maskable icon is cut by the launcher to any shape
    # holding the central circle of 80 % of the width: the dish stays inside it.
    if maskable:
        ground = '<rect width="100" height="100" fill="%s"/>' % BACKGROUND
        ground += '<circle cx="50" cy="50" r="38" fill="none" stroke="%s" stroke-width="2.5"/>' % RIM
        dish = nested(art, 22, 22, 56)
    else:
        ground = '<rect x="2" y="2" width="96" height="96" rx="20" fill="%s" stroke="%s" stroke-width="3"/>' % (
            BACKGROUND, RIM)
        dish = nested(art, 9, 9, 82)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">%s%s</svg>'
            % (ground, dish))


def render(svg, size, path):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg)
    try:
        subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size), "--format", "png",
                        "--output", path, f.name], check=True)
    finally:
        os.unlink(f.name)


def main():
    scenes, out = sys.argv[1], sys.argv[2]
    with open(os.path.join(scenes, ART), encoding="utf-8") as f:
        art = f.read()
    os.makedirs(out, exist_ok=True)
    render(tile(art, False), 192, os.path.join(out, "icon-192.png"))
    render(tile(art, False), 512, os.path.join(out, "icon-512.png"))
    render(tile(art, True), 512, os.path.join(out, "icon-maskable-512.png"))
    render(tile(art, False), 48, os.path.join(out, "favicon.png"))


if __name__ == "__main__":
    main()
