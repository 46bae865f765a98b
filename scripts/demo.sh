#!/usr/bin/env bash
# Installs what is missing, builds, and shows a bundled example preset with kpreset.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" -DKXML_BUILD_TESTS=OFF
if [[ -x "$root/build/tools/kpreset/kpreset" ]]; then
  exec "$root/build/tools/kpreset/kpreset" show "$root/examples/web-video.kpreset"
fi
exec "$root/build/examples/example_host"
