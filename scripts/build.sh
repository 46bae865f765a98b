#!/usr/bin/env bash
# Configures and builds the project into a build folder: build.sh DIR [cmake options...]
# KXML_JOBS sets how many compilers run at once (default: one per core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
shift || true
"$root/scripts/configure.sh" "$dir" "$@"
cmake --build "$dir" -j "${KXML_JOBS:-$(nproc)}"
