# Sourced by the scripts that run Windows programs under Wine: one Wine prefix for the run, kept with the
# cache (KXML_WINE_PREFIX names one of the run's own, so that runs side by side never share and end one
# Wine server), no Mono or Gecko installer prompts, no debug noise, and one persistent server, ended when
# the script exits. Sets `wine` to Wine's 64-bit loader.
# shellcheck shell=bash
cache=${KXML_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/kxmlpresetreader}
export WINEPREFIX=${KXML_WINE_PREFIX:-$cache/wine-prefix}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
# A persistent server does nothing while an older one of the prefix is still up: wait for that first,
# and end one that a stopped run left persistent.
mkdir -p "$WINEPREFIX"
timeout 20 "$wineserver" -w || { "$wineserver" -k || true; "$wineserver" -w; }
# Without one server kept for the run every process pays seconds to start its own.
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null || true' EXIT
# The first Wine process starts Wine's background services, which would inherit the caller's output and
# keep it open for as long as the server lives: they are started here, detached from every stream.
"$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
