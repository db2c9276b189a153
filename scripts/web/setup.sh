#!/usr/bin/env bash
# Sets up the web build: Debian's emscripten, chromium, node and npm, the
# page's node tools, and the game's libraries built for WebAssembly from
# Debian's own source packages.
#
# The libraries go to a prefix outside the repository, keyed by the versions
# of the packages and of this recipe, so a second run takes seconds. Prints
# progress; the prefix it made is named in the cache's file "current".
# Safe to run again.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/env.sh"
cache="$web_cache"
jobs="${JOBS:-8}"

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
apt_get() { DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 "$@"; }
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# --- Debian packages --------------------------------------------------------
packages=(emscripten chromium python3-fonttools vorbis-tools brotli zopfli librsvg2-bin dpkg-dev cmake make
  pkg-config python3 xz-utils nlohmann-json3-dev fonts-dejavu-core ca-certificates)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web setup: installing ${missing[*]}"
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi

# --- the cache key ----------------------------------------------------------
# The binary packages carry the same versions as their sources, so the key
# is known before any source is fetched.
libraries=(libsdl2-dev libfreetype-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libbox2d-dev
  nlohmann-json3-dev)
candidate() { apt-cache policy "$1" | awk '/Candidate:/ { print $2 }'; }
key_text="recipe $(sed -n '/^# --- the recipe/,$p' "$0" | sha256sum | cut -c1-16)"
key_text+=" emscripten $(dpkg-query -W -f='${Version}' emscripten)"
for p in "${libraries[@]}"; do key_text+=" $p $(candidate "$p")"; done
key="$(echo "$key_text" | sha256sum | cut -c1-16)"
prefix="$cache/prefix-$key"
mkdir -p "$cache"
echo "$prefix" >"$cache/current"

# --- node tools: the browser test's driver, the service worker's generator, the audit
# Pinned, so that every machine builds the same worker and scores the same way.
tools="$cache/node"
node_tools=(puppeteer-core@22.8.2 workbox-build@7.4.0 lighthouse@12.2.3)
node_major="$(node -p 'process.versions.node.split(".")[0]')"
if [ "$node_major" -lt 18 ]; then
  echo "web setup: node $(node --version) is too old (lighthouse needs 18.16 or newer)" >&2
  exit 1
fi
stamp="$tools/.installed-$(echo "${node_tools[*]}" | sha256sum | cut -c1-16)"
if [ ! -f "$stamp" ]; then
  echo "web setup: installing ${node_tools[*]} into $tools"
  rm -rf "$tools"
  mkdir -p "$tools"
  (cd "$tools" && echo '{"private": true}' >package.json &&
    npm install --no-audit --no-fund --loglevel=error --save-exact "${node_tools[@]}" >/dev/null)
  touch "$stamp"
fi

# Prefixes of other versions are of no more use once this one is built.
prune() {
  for old in "$cache"/prefix-*; do [ "$old" = "$prefix" ] || rm -rf "$old"; done
}
if [ -f "$prefix/.complete" ]; then
  prune
  echo "web setup: libraries ready in $prefix"
  exit 0
fi

# --- sources ----------------------------------------------------------------
# apt-get source needs a deb-src entry for the archive the machine already
# uses; it lives in a file of its own, removed again however this ends.
src_list=/etc/apt/sources.list.d/biryani-web-src.sources
work="$(mktemp -d "$cache/build.XXXXXX")"
cleanup() {
  $sudo rm -f "$src_list"
  [ -n "${BIRYANI_WEB_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

# The machine's own entries as deb822 stanzas of type deb-src, keeping their
# options (a second entry for an archive must name the same keyring).
deb_src_stanzas() {
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1 == "deb" {
        options = ""; i = 2
        if ($2 ~ /^\[/) {
          while ($i !~ /\]$/) { options = options " " $i; i++ }
          options = options " " $i; i++
          gsub(/[][]/, "", options)
        }
        printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $i, $(i + 1)
        for (j = i + 2; j <= NF; j++) printf " %s", $j
        printf "\n"
        n = split(options, kv, " ")
        for (j = 1; j <= n; j++) if (kv[j] ~ /^signed-by=/) { sub(/^signed-by=/, "", kv[j]); print "Signed-By: " kv[j] }
        printf "\n"
      }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$src_list" ] || continue
    awk 'function flush() {
           if (types ~ /(^| )deb( |$)/ && uris ~ /debian/) printf "%s\n", stanza
           types = uris = stanza = "" }
         /^[ \t]*$/ { flush(); next }
         /^#/ { next }
         $1 == "Types:" { types = $0; sub(/^Types:[ \t]*/, "", types); stanza = stanza "Types: deb-src\n"; next }
         $1 == "URIs:" { uris = $0 }
         { stanza = stanza $0 "\n" }
         END { flush() }' "$f"
  done
}
deb_src_stanzas | $sudo tee "$src_list" >/dev/null
if ! grep -q "^URIs:.*debian" "$src_list"; then
  echo "web setup: found no Debian archive in the apt sources" >&2
  exit 1
fi
echo "web setup: fetching the sources ($(grep -c "^Types:" "$src_list") deb-src entries)"
apt_get update -qq
(cd "$work" && apt-get source -qq "${libraries[@]}" >/dev/null 2>"$work/source.log") || {
  cat "$work/source.log" >&2
  exit 1
}

# --- the recipe ---------------------------------------------------------------
# Static WebAssembly builds with Debian's emscripten (its system libraries
# come prebuilt); each library finds the ones before it in the prefix.
staging="$work/prefix"
source_dir() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n1; }
# Code that runs while the game loads (fonts, image decoders) is built for
# size; what runs every frame (SDL's drawing, the mixer, Box2D) for speed.
cmake_build() {
  local name="$1" dir="$2" opt=-O2
  shift 2
  case "$name" in freetype | sdl2_ttf | sdl2_image) opt=-Os ;; esac
  echo "web setup: building $name"
  emcmake cmake -S "$dir" -B "$work/build-$name" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$staging" -DCMAKE_PREFIX_PATH="$staging" -DCMAKE_FIND_ROOT_PATH="$staging" \
    -DCMAKE_C_FLAGS="$opt" -DCMAKE_CXX_FLAGS="$opt" "$@" >"$work/$name.log" 2>&1 &&
    cmake --build "$work/build-$name" -j"$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 || {
    tail -n 40 "$work/$name.log" >&2
    echo "web setup: building $name failed (log above)" >&2
    exit 1
  }
}
export PKG_CONFIG_LIBDIR="$staging/lib/pkgconfig"

cmake_build nlohmann "$(source_dir nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON
# What a page downloads before its first frame: no joysticks, no force
# feedback, no sensors, and SDL's own small character conversion instead of
# the C library's iconv with every legacy code page's tables.
cmake_build sdl2 "$(source_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_SYSTEM_ICONV=OFF -DHAVE_ICONV=OFF
# The game's one font is TrueType: FreeType's TrueType driver and its smooth
# renderer, none of the other formats' drivers, hinters or tables.
cat >"$(source_dir freetype)/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES
cmake_build freetype "$(source_dir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
sdl_common=(-DSDL2_DIR="$staging/lib/cmake/SDL2" -DSDL2MAIN_LIBRARY="")
cmake_build sdl2_ttf "$(source_dir libsdl2-ttf)" "${sdl_common[@]}" -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
cmake_build sdl2_image "$(source_dir libsdl2-image)" "${sdl_common[@]}" -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF
cmake_build sdl2_mixer "$(source_dir libsdl2-mixer)" "${sdl_common[@]}" -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON
cmake_build box2d "$(source_dir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF

# The companions' CMake builds do not always install a pkg-config file.
write_pc() {
  local name="$1" library="$2" version="$3" requires="$4"
  [ -f "$staging/lib/pkgconfig/$name.pc" ] && return 0
  cat >"$staging/lib/pkgconfig/$name.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $name built for WebAssembly
Version: $version
Requires: $requires
Libs: -L\${libdir} -l$library
Cflags: -I\${includedir}/SDL2
EOF
}
version_of() { basename "$(source_dir "$1")" | sed "s/^$1-//; s/+dfsg.*//"; }
write_pc SDL2_ttf SDL2_ttf "$(version_of libsdl2-ttf)" "sdl2 freetype2"
write_pc SDL2_image SDL2_image "$(version_of libsdl2-image)" sdl2
write_pc SDL2_mixer SDL2_mixer "$(version_of libsdl2-mixer)" sdl2

# The files name the staging folder; move it into place and point them there.
grep -rlIF "$staging" "$staging" | while read -r f; do sed -i "s|$staging|$prefix|g" "$f"; done
rm -rf "$prefix"
mv "$staging" "$prefix"
touch "$prefix/.complete"
prune
echo "web setup: libraries ready in $prefix"
