#!/usr/bin/env bash
# Installs what is missing, builds kpreset, and shows a bundled example preset with it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/configure.sh" "$root/build"
cmake --build "$root/build" -j "${KXML_JOBS:-$(nproc)}" --target kpreset
exec "$root/build/tools/kpreset/kpreset" show "$root/examples/web-video.kpreset"
