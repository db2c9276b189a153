#!/usr/bin/env bash
# Builds the game for the web into build-web/ (or $BUILD_WEB_DIR), with the
# libraries scripts/web/setup.sh built. build-web/site/ is then the whole
# page: index.html, biryani.js, biryani.wasm, the data packages and their
# loaders, each with a gzip and a brotli copy for servers that send them.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
. "$here/scripts/web/env.sh"
prefix="${BIRYANI_WEB_PREFIX:-$(cat "$web_cache/current" 2>/dev/null || true)}"
if [ -z "$prefix" ] || [ ! -f "$prefix/.complete" ]; then
  echo "web build: no libraries built for the web yet; run scripts/web/setup.sh first" >&2
  exit 1
fi
out="${BUILD_WEB_DIR:-$here/build-web}"
data="$out/data"
site="$out/site"
mkdir -p "$out"

# The font, cut to the characters the scenes and the code can show.
python3 - "$here" >"$out/font-text.txt" <<'EOF'
import os, sys
root = sys.argv[1]
chars = {chr(c) for c in range(0x20, 0x7f)}
for folder in ("scenes", "app", "game", "platform", "navigation", "cooking", "puzzle", "presentation"):
    for dirpath, _, names in os.walk(os.path.join(root, folder)):
        for name in names:
            if name.endswith((".json", ".cpp", ".h")):
                with open(os.path.join(dirpath, name), encoding="utf-8") as f:
                    chars.update(c for c in f.read() if ord(c) > 0x7f)
sys.stdout.write("".join(sorted(chars)))
EOF
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
if [ ! -f "$out/DejaVuSans.ttf" ] || [ "$out/font-text.txt" -nt "$out/DejaVuSans.ttf" ]; then
  # Debian's fonttools, for Debian's python.
  /usr/bin/python3 -m fontTools.subset "$font" --text-file="$out/font-text.txt" --output-file="$out/DejaVuSans.ttf"
fi

# One data package per scene group, next to biryani.js (node reads them
# there too); the first one's loader is linked into biryani.js.
python3 "$here/scripts/web/package.py" "$here/scenes" "$data" "$out/DejaVuSans.ttf"
# Sounds as Ogg Vorbis beside the names the scenes give (SDL_mixer decodes
# them; the WAV files stay the sources).
find "$data" -name '*.wav' | while read -r wav; do
  # A fixed serial number: the same sources give the same files, and the same service worker.
  oggenc --quiet --quality 3 --serial 1 --output "${wav%.wav}.ogg" "$wav"
  rm "$wav"
done
groups=($(python3 -c 'import json,re,sys; print(" ".join(json.loads(re.search(r"biryaniPackages = (.*);", open(sys.argv[1]).read()).group(1))))' "$data/packages.js"))
for g in "${groups[@]}"; do
  (cd "$out" && python3 /usr/share/emscripten/tools/file_packager.py "$g.data" --preload "$data/$g@/" \
    --js-output="$out/$g.js" 2>&1 >/dev/null | grep -v FORCE_FILESYSTEM || true)
done

# The game; a configuration made with other libraries starts afresh.
if [ "$(cat "$out/.prefix" 2>/dev/null || true)" != "$prefix" ]; then
  rm -rf "$out/CMakeCache.txt" "$out/CMakeFiles"
  echo "$prefix" >"$out/.prefix"
fi
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
unset PKG_CONFIG_PATH
cmake -S "$here" -B "$out" -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DBIRYANI_TESTS=OFF -DBIRYANI_BENCH=OFF -DBIRYANI_SCENES_DIR=/biryani/scenes \
  -DBIRYANI_WEB_PACKAGE_TABLE="$data/packages.js" -DBIRYANI_WEB_FIRST_PACKAGE="$out/${groups[0]}.js" \
  "$@" >/dev/null
cmake --build "$out" -j"${JOBS:-8}" --target biryani

# The page: the files, the app's manifest and icons (drawn from the art),
# the service worker that keeps them for offline play, and beside each file
# its brotli and gzip copies for servers that send those (serve.py does).
rm -rf "$site"
mkdir -p "$site"
cp "$here/scripts/web/index.html" "$here/scripts/web/manifest.webmanifest" "$out/biryani.js" "$out/biryani.wasm" \
  "$site/"
for g in "${groups[@]}"; do cp "$out/$g.data" "$site/"; done
for g in "${groups[@]:1}"; do cp "$out/$g.js" "$site/"; done
python3 "$here/scripts/web/icons.py" "$here/scenes" "$site"
NODE_PATH="$web_cache/node/node_modules" node "$here/scripts/web/service_worker.js" "$site"
for f in "$site"/*; do
  case "$f" in *.png) continue ;; esac  # already compressed
  # zopfli writes gzip that any gzip reads, a few per cent smaller than gzip -9.
  zopfli --i"${ZOPFLI_ITERATIONS:-5}" -c "$f" >"$f.gz" &
  brotli -q 11 -k "$f" &
done
wait
echo "web build: $site"
(cd "$site" && for f in index.html biryani.js biryani.wasm menus.data; do
  printf '  %-14s %9d bytes, gzip %9d, brotli %9d\n' "$f" "$(stat -c %s "$f")" "$(stat -c %s "$f.gz")" \
    "$(stat -c %s "$f.br")"
  done
  printf '  %-14s %9d bytes, gzip %9d, brotli %9d\n' "first frame" \
    "$(cat index.html biryani.js biryani.wasm menus.data | wc -c)" \
    "$(cat index.html.gz biryani.js.gz biryani.wasm.gz menus.data.gz | wc -c)" \
    "$(cat index.html.br biryani.js.br biryani.wasm.br menus.data.br | wc -c)"
  for f in cooking.data puzzle.data cooking.js puzzle.js sw.js manifest.webmanifest; do
    printf '  %-14s %9d bytes, gzip %9d, brotli %9d (after the first frame)\n' "$f" "$(stat -c %s "$f")" \
      "$(stat -c %s "$f.gz")" "$(stat -c %s "$f.br")"
  done)
