#!/usr/bin/env bash
# The Windows build: installs what is missing (MinGW-w64, Wine, the cross-built Xerces-C and GoogleTest,
# cached outside the clone), builds the plug-in DLL, kpreset.exe, the examples and the tests in
# build-windows/ with the windows-mingw preset, and runs the whole suite under Wine through ctest.
# KXML_JOBS sets how many compilers and tests run at once (default: one per core); KXML_WINE_PREFIX a
# Wine prefix of the run's own, so that runs side by side never share (and end) one Wine server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
KXML_WITH_WINDOWS=1 "$root/scripts/install-deps.sh"
prefixes=$("$root/scripts/windows-deps.sh" | tail -1)
cache=${KXML_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/kxmlpresetreader}
dir=$root/build-windows

KXML_WINDOWS_PREFIX=$prefixes cmake --preset windows-mingw -S "$root" >/dev/null
cmake --build "$dir" -j "${KXML_JOBS:-$(nproc)}"

# One Wine prefix for the run, kept with the cache; no Mono or Gecko installer prompts, no debug noise.
export WINEPREFIX=${KXML_WINE_PREFIX:-$cache/wine-prefix}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
# A persistent server does nothing while an older one of the prefix is still up: wait for that first,
# and end one that a stopped run left persistent.
mkdir -p "$WINEPREFIX"
timeout 20 "$wineserver" -w || { "$wineserver" -k || true; "$wineserver" -w; }
# Without one server kept for the run every test process pays seconds to start its own.
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null || true' EXIT
# The first Wine process starts Wine's background services, which would inherit ctest's output and keep
# it open for as long as the server lives: they are started here, detached from every stream.
"$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
# ctest gives every test its timeout (the tests' own, 300 s at most).
ctest --test-dir "$dir" --output-on-failure -j "${KXML_JOBS:-$(nproc)}" --timeout 300 "$@"
