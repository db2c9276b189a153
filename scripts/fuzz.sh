#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each for SECONDS
# (default 60) on its seed corpus in fuzz/corpus/ plus the game's own files.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# SECONDS 0 replays the seeds and the grown corpus once, without mutating.
# A crash leaves the input in build-fuzz/findings/ and fails the script.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(driver_line scene_file level_file pref_file settings_file svg_art)
build="${FUZZ_BUILD_DIR:-$here/build-fuzz}"

CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBIRYANI_FUZZ=ON \
  -DBIRYANI_TESTS=OFF -DBIRYANI_BENCH=OFF >/dev/null
cmake --build "$build" -j"${FUZZ_JOBS:-8}" --target $(printf 'fuzz_%s ' "${targets[@]}") >/dev/null

mkdir -p "$build/findings"
status=0
for t in "${targets[@]}"; do
  work="$build/corpus/$t"  # grows run by run; the committed seeds stay as they are
  seeds="$build/seeds/$t"
  rm -rf "$seeds"
  mkdir -p "$work" "$seeds"
  case "$t" in
    scene_file) cp "$here"/scenes/*.json "$seeds"/ ;;
    level_file) cp "$here"/scenes/[0-9]*.json "$seeds"/ ;;  # every shipped level
    settings_file) cp "$here/scenes/settings.json" "$seeds"/ ;;
    svg_art)  # every picture, its folder in its name (two folders share names)
      for f in $(cd "$here/scenes" && find art -name '*.svg'); do cp "$here/scenes/$f" "$seeds/${f//\//_}"; done ;;
  esac
  max_len=4096
  [ "$t" = scene_file ] && max_len=65536
  [ "$t" = level_file ] && max_len=131072  # room for a level with its objects copied
  [ "$t" = svg_art ] && max_len=16384
  dict=()  # words the mutations splice in, where a target has them
  [ -f "$here/fuzz/$t.dict" ] && dict=(-dict="$here/fuzz/$t.dict")
  limit=(-max_total_time="$seconds")
  [ "$seconds" = 0 ] && limit=(-runs=0)
  log="$build/findings/$t.log"
  asan=detect_leaks=1
  [ "$t" = svg_art ] && asan="$asan:fast_unwind_on_malloc=0"
  if ! ASAN_OPTIONS="$asan" LSAN_OPTIONS="suppressions=$here/fuzz/lsan.supp" "$build/fuzz/fuzz_$t" "$work" "$here/fuzz/corpus/$t" "$seeds" \
      "${dict[@]}" "${limit[@]}" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/findings/$t-" -print_final_stats=1 >"$log" 2>&1; then
    echo "fuzz: $t FOUND A CRASH (see $log)"
    tail -40 "$log"
    status=1
  fi
  # The last status line: executions, coverage, corpus; and the rate.
  done_line=$(grep -E '^#[0-9]+[[:space:]].*cov:' "$log" | tail -1 || true)
  rate=$(grep -E '^stat::average_exec_per_sec' "$log" | awk '{print $2}' || true)
  echo "fuzz: $t ${seconds}s: ${done_line:-no DONE line} (average ${rate:-?} exec/s)"
done
exit $status
