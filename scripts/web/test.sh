#!/usr/bin/env bash
# The web build's tests, after setup.sh and build.sh: the navigation driver
# tests run against the build under node, then the page in headless
# Chromium in a phone's viewport, played by touch. Prints the first
# screen's time and the main menu's frame rate; SCREENSHOT=FILE keeps the
# phone's picture.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
. "$here/scripts/web/env.sh"
"$here/scripts/web/setup.sh"
"$here/scripts/web/build.sh" >/dev/null
out="${BUILD_WEB_DIR:-$here/build-web}"
native="${BUILD_DIR:-$here/build}"
work="$(mktemp -d)"
server=""
cleanup() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "web test: the navigation driver tests under node"
[ -x "$native/tests/test_navigation" ] || BUILD_DIR="$native" "$here/scripts/build.sh" >/dev/null
BIRYANI_BINARY="$here/scripts/web/biryani-node" "$native/tests/test_navigation" --gtest_filter='GameDriver.*' \
  --gtest_brief=1

# Where the main menu's buttons are, as the web build's own driver says.
printf '%s\n' '{"cmd":"until","scene":"MainMenu"}' '{"cmd":"run","seconds":1}' \
  '{"cmd":"object","name":"accept"}' '{"cmd":"object","name":"play"}' \
  '{"cmd":"object","name":"privacy-policy"}' '{"cmd":"key","key":"back","action":"down"}' '{"cmd":"step"}' \
  '{"cmd":"key","key":"back","action":"up"}' '{"cmd":"run","seconds":1}' '{"cmd":"object","name":"no"}' \
  '{"cmd":"quit"}' |
  "$here/scripts/web/biryani-node" --headless --driver --prefs "$work/prefs.json" |
  python3 -c 'import json, sys
found = {}
for line in sys.stdin:
    reply = json.loads(line)
    if reply.get("found"):
        found[reply["name"]] = reply["screen"]
json.dump(found, sys.stdout)' >"$work/buttons.json"

echo "web test: the page in headless Chromium"
port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out/site" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done
NODE_PATH="$web_cache/node/node_modules" node "$here/scripts/web/browser_test.js" \
  "http://127.0.0.1:$port/index.html" "$work/buttons.json" ${SCREENSHOT:+"$SCREENSHOT"}
