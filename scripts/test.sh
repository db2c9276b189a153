#!/usr/bin/env bash
# Sets up, builds and runs every test (CTest). The window tests start their
# own Xvfb display.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$@"
ctest --test-dir "${BUILD_DIR:-$here/build}" --output-on-failure -j"$(nproc)" --timeout 300
