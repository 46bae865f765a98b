#!/usr/bin/env bash
# The Windows build: installs what is missing (MinGW-w64, Wine, the cross-built Xerces-C and GoogleTest,
# cached outside the clone), builds the plug-in DLL, kpreset.exe, the examples and the tests in
# build-windows/ with the windows-mingw preset, and runs the whole suite under Wine through ctest.
# KXML_JOBS sets how many compilers and tests run at once (default: one per core); KXML_WINE_PREFIX a
# Wine prefix of the run's own (scripts/wine-session.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
KXML_WITH_WINDOWS=1 "$root/scripts/install-deps.sh"
prefixes=$("$root/scripts/windows-deps.sh" | tail -1)
dir=$root/build-windows

KXML_WINDOWS_PREFIX=$prefixes cmake --preset windows-mingw -S "$root" >/dev/null
cmake --build "$dir" -j "${KXML_JOBS:-$(nproc)}"

source "$root/scripts/wine-session.sh"
# ctest gives every test its timeout (the tests' own, 300 s at most).
ctest --test-dir "$dir" --output-on-failure -j "${KXML_JOBS:-$(nproc)}" --timeout 300 "$@"
