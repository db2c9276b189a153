#!/usr/bin/env bash
# The web build's tests: setup.sh and build.sh (each quick when done
# before), then the driver under node against the web build, the page
# played by touch in headless Chromium on an emulated phone, and a
# Lighthouse audit of the site served as a phone gets it. Nothing of the
# native tree is built. Each part prints "N passed, N failed"; the script
# fails when any part does. SCREENSHOT=FILE keeps the phone's picture.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
. "$here/scripts/web/env.sh"
started=$SECONDS
"$here/scripts/web/setup.sh"
"$here/scripts/web/build.sh"
out="${BUILD_WEB_DIR:-$here/build-web}"
export NODE_PATH="$web_cache/node/node_modules${NODE_PATH:+:$NODE_PATH}"
work="$(mktemp -d)"
servers=()
cleanup() {
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
part() {
  local name="$1" from=$SECONDS
  shift
  echo "web test: $name"
  "$@" || failures=$((failures + 1))
  echo "web test: $name took $((SECONDS - from)) s"
}

# serve NAME SITE: the site pre-compressed on a free port; its address in $address.
serve() {
  python3 "$here/scripts/web/serve.py" "$2" --port 0 >"$work/server-$1.log" 2>&1 &
  servers+=($!)
  echo $! >"$work/$1.pid"
  for _ in $(seq 100); do
    address="$(sed -n 's/^serving //p' "$work/server-$1.log")"
    [ -n "$address" ] && break
    sleep 0.1
  done
  [ -n "$address" ] || { echo "web test: the server did not start" >&2; return 1; }
}

part "the first frame's weight" python3 "$here/scripts/web/sizes.py" "$out/site"
part "the driver under node" node "$here/scripts/web/driver_test.js" "$here/scripts/web/biryani-node"

# Where the buttons the page test touches are, as the web build's own driver
# says: the main menu's and the exit dialog's, then on the way to level 1.
places() {
  "$here/scripts/web/biryani-node" --headless --driver --prefs "$work/prefs-$1.json" |
    python3 -c 'import json, sys
for line in sys.stdin:
    reply = json.loads(line)
    if reply.get("found"):
        print(json.dumps({"level-1" if reply["name"] == "1" else reply["name"]: reply["screen"]}))'
}
{
  printf '%s\n' '{"cmd":"until","scene":"MainMenu"}' '{"cmd":"run","seconds":1}' \
    '{"cmd":"object","name":"accept"}' '{"cmd":"object","name":"play"}' \
    '{"cmd":"object","name":"privacy-policy"}' '{"cmd":"key","key":"back","action":"down"}' '{"cmd":"step"}' \
    '{"cmd":"key","key":"back","action":"up"}' '{"cmd":"run","seconds":1}' '{"cmd":"object","name":"no"}' \
    '{"cmd":"quit"}' | places menu
  printf '%s\n' '{"cmd":"until","scene":"MainMenu"}' '{"cmd":"run","seconds":1}' '{"cmd":"click","name":"accept"}' \
    '{"cmd":"run","seconds":0.5}' '{"cmd":"click","name":"play"}' '{"cmd":"until","scene":"Selection_br"}' \
    '{"cmd":"run","seconds":3.5}' '{"cmd":"object","name":"puzzle"}' '{"cmd":"object","name":"Hyderabad"}' \
    '{"cmd":"click","name":"puzzle"}' '{"cmd":"until","scene":"LevelMenu"}' '{"cmd":"run","seconds":1.5}' \
    '{"cmd":"object","name":"1"}' '{"cmd":"quit"}' | places level
} | python3 -c 'import json, sys
found = {}
for line in sys.stdin:
    found.update(json.loads(line))
json.dump(found, sys.stdout)' >"$work/places.json"

# A copy of the site, which the page test changes to publish a new build.
cp -r "$out/site" "$work/site"
serve page "$work/site"
part "the page in headless Chromium" node "$here/scripts/web/browser_test.js" "${address}index.html" \
  "$work/site" "$work/places.json" "$work/page.pid" ${SCREENSHOT:+"$SCREENSHOT"}

serve audit "$out/site"
part "Lighthouse" node "$here/scripts/web/audit.js" "$address" "$out/lighthouse.html"

echo "web test: $((SECONDS - started)) s in all"
[ "$failures" -eq 0 ]
