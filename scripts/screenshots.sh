#!/usr/bin/env bash
# Takes the project's pictures: every scene of scenes/build.json in the game's
# window (1280 x 720, on an Xvfb display of its own), given the steps of
# scripts/screenshot_steps.json at a fixed frame time and seed, written to
# docs/screenshots/NAME.png by the driver's screenshot command.
#
#   scripts/screenshots.sh            all scenes of the build order
#   scripts/screenshots.sh MainMenu   only those named
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
game="${BIRYANI:-$here/build/biryani}"
out="$here/docs/screenshots"

[ -x "$game" ] || { echo "screenshots: no game at $game; build it first (scripts/build.sh)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "screenshots: needs Xvfb (scripts/setup.sh installs it)" >&2; exit 1; }

# A display number nobody holds.
n=$((150 + $$ % 400))
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work="$(mktemp -d)"
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
[ -e "/tmp/.X11-unix/X$n" ] || { echo "screenshots: Xvfb did not start" >&2; exit 1; }

if [ $# -gt 0 ]; then
  scenes=("$@")
else
  mapfile -t scenes < <(python3 -c 'import json, sys; print("\n".join(json.load(open(sys.argv[1]))["scenes"]))' \
    "$here/scenes/build.json")
fi
mkdir -p "$out"

for scene in "${scenes[@]}"; do
  # The scene's steps (and the scene they start in), then the picture.
  start="$(python3 - "$here/scripts/screenshot_steps.json" "$scene" "$out/$scene.png" "$work/$scene.jsonl" <<'PY'
import json, sys
table, scene, picture, script = json.load(open(sys.argv[1])), sys.argv[2], sys.argv[3], sys.argv[4]
entry = table.get(scene, table["level"] if scene.isdigit() else table["default"])
if isinstance(entry, list):
    entry = {"start": scene, "steps": entry}
steps = []
for command in entry["steps"]:
    if command["cmd"] == "solution":
        lines = open(sys.argv[1].replace("scripts/screenshot_steps.json", "scenes/solutions/%s.jsonl" % scene)).read()
        steps += [json.loads(l) for l in lines.splitlines()[1:] if l.strip()]
    else:
        steps.append(command)
entry["steps"] = steps
with open(script, "w") as out:
    for command in entry["steps"] + [{"cmd": "screenshot", "path": picture}]:
        out.write(json.dumps(command) + "\n")
print(entry["start"])
PY
)"
  DISPLAY=":$n" "$game" --script "$work/$scene.jsonl" --window 1280x720 --dt 0.016666666666666666 --seed 7 \
    --scene "$start" --prefs "$work/prefs-$scene.json" >"$work/$scene.out" 2>"$work/$scene.err" || true
  if grep -q '"ok":false' "$work/$scene.out" || [ ! -s "$out/$scene.png" ]; then
    echo "screenshots: $scene failed:" >&2
    cat "$work/$scene.out" "$work/$scene.err" >&2
    exit 1
  fi
  echo "$out/$scene.png"
done
