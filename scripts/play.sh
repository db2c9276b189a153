#!/usr/bin/env bash
# Sets up, builds and runs the game: in a window when there is a display,
# otherwise headless for a short run that prints what happens.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$here/build/biryani" "$@"
fi
echo "play: no display found; running headless for 20 seconds of game time, printing the trace"
exec "$here/build/biryani" --headless --seconds 20 --trace /dev/stdout "$@"
