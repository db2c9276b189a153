#!/usr/bin/env bash
# Screenshots of levels mid-flow: each level's recorded solution played
# headless (empty store, default seed), then a 1920x1080 picture a while after
# its last stroke, while the water runs.
#
#   scripts/water_screenshots.sh [OUT_DIR] [SECONDS] LEVEL...
#   scripts/water_screenshots.sh docs/screenshots 1.5 1 6 9 13
#
# writes OUT_DIR/water_<level>.png. Needs a built build/biryani.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:?an output folder}"
after="${2:?seconds after the last stroke}"
shift 2
game="${BIRYANI:-$here/build/biryani}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
out="$(cd "$out" && pwd)"
for level in "$@"; do
  solution="$here/scenes/solutions/$level.jsonl"
  [ -f "$solution" ] || { echo "no recorded solution for level $level" >&2; exit 1; }
  {
    echo '{"cmd": "step", "frames": 2}'
    tail -n +2 "$solution"
    echo "{\"cmd\": \"run\", \"seconds\": $after}"
    echo "{\"cmd\": \"screenshot\", \"path\": \"$out/water_$level.png\"}"
    echo '{"cmd": "quit"}'
  } > "$work/script.jsonl"
  rm -f "$work/prefs.json"
  reply="$("$game" --headless --scene "$level" --prefs "$work/prefs.json" --script "$work/script.jsonl" 2>/dev/null |
    grep '"path"' || true)"
  case "$reply" in
    *'"ok":true'*) echo "level $level: $out/water_$level.png" ;;
    *) echo "level $level: no screenshot: $reply" >&2; exit 1 ;;
  esac
done
