#!/usr/bin/env bash
# The random-play soak: BINARY --headless --monkey SECONDS --seed N for each
# seed, each on a fresh preference file; prints each run's summary line and
# fails when any run breaks an invariant (its line names the seed and frame).
# Known warnings (scripts/soak_known_warnings.txt) are counted, not failed.
#   scripts/soak.sh BINARY SECONDS SEED...
set -euo pipefail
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
