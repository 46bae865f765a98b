#!/usr/bin/env bash
# Configures a build folder of the project against its own Xerces-C (scripts/xerces-c.sh, built once
# into the cache), or the system's where that cannot be built:
#   scripts/configure.sh DIR [cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
xerces=$("$root/scripts/xerces-c.sh")
# Named outright, not searched for: a folder configured before against the system's library switches.
options=()
if [[ -n $xerces ]]; then
  options=(-DXercesC_INCLUDE_DIR="$xerces/include" -DXercesC_LIBRARY_RELEASE="$xerces/lib/libxerces-c.a")
fi
cmake -S "$root" -B "$dir" "${options[@]}" "$@" >/dev/null
