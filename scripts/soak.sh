#!/usr/bin/env bash
# The random-play soak: BINARY --headless --monkey SECONDS --seed N for each
# seed, each on a fresh preference file; prints each run's summary line and
# fails when any run breaks an invariant (its line names the seed and frame).
# Known warnings (scripts/soak_known_warnings.txt) are counted, not failed.
#   scripts/soak.sh BINARY SECONDS SEED...
#
# With --compare, one seed on two builds of the game at once (the GCC and the
# Clang one), each writing its --trace; fails unless the two traces are the
# same byte for byte, naming the first line where they part: the same seed
# must play the same game whatever compiled it.
#   scripts/soak.sh --compare BINARY_A BINARY_B SECONDS SEED
set -euo pipefail
if [ "${1:-}" = --compare ]; then
  binaries=("$2" "$3")
  seconds="$4"
  seed="$5"
  tmp="$(mktemp -d)"
  trap 'rm -rf "$tmp"' EXIT
  status=0
  pids=()
  for i in 0 1; do
    "${binaries[$i]}" --headless --monkey "$seconds" --seed "$seed" --prefs "$tmp/prefs-$i.json" \
      --monkey-known "$(dirname "$0")/soak_known_warnings.txt" --trace "$tmp/trace-$i.jsonl" \
      >"$tmp/out-$i.txt" 2>"$tmp/err-$i.txt" &
    pids+=($!)
  done
  for i in 0 1; do
    if ! wait "${pids[$i]}"; then
      echo "soak: ${binaries[$i]} failed:"
      tail -3 "$tmp/err-$i.txt"
      status=1
    fi
    tail -1 "$tmp/out-$i.txt"
  done
  trace_a="$tmp/trace-0.jsonl"
  trace_b="$tmp/trace-1.jsonl"
  lines_a=$(wc -l <"$trace_a")
  lines_b=$(wc -l <"$trace_b")
  if cmp -s "$trace_a" "$trace_b"; then
    echo "soak: seed $seed, $seconds s: the traces of both builds are the same ($lines_a lines)"
  else
    line=$(cmp "$trace_a" "$trace_b" 2>&1 | awk '/differ/ {print $NF; exit}' || true)
    [ -n "$line" ] || line=$((lines_a < lines_b ? lines_a + 1 : lines_b + 1))  # one ends early
    echo "soak: seed $seed, $seconds s: the traces part at line $line ($lines_a and $lines_b lines)"
    echo "  ${binaries[0]}: $(sed -n "${line}p" "$trace_a" | cut -c1-400)"
    echo "  ${binaries[1]}: $(sed -n "${line}p" "$trace_b" | cut -c1-400)"
    status=1
  fi
  exit $status
fi
binary="$1"
seconds="$2"
shift 2
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
status=0
for seed in "$@"; do
  if ! "$binary" --headless --monkey "$seconds" --seed "$seed" --prefs "$tmp/prefs-$seed.json" \
      --monkey-known "$(dirname "$0")/soak_known_warnings.txt" \
      2>"$tmp/err-$seed.txt" | tail -1; then
    status=1
  fi
  # Sanitizer reports go to standard error.
  if grep -qE "Sanitizer|runtime error" "$tmp/err-$seed.txt"; then
    grep -E -A20 "Sanitizer|runtime error" "$tmp/err-$seed.txt" | head -60
    status=1
  fi
done
exit $status
