#!/usr/bin/env bash
# Builds what the Windows build links, for x86_64-w64-mingw32, from Debian's own sources, into a cache
# outside the clone (one folder per source version, so later runs reuse it):
#   - Xerces-C from its source package, static (scripts/xerces-c.sh);
#   - GoogleTest from /usr/src/googletest;
#   - the header-only CLI11 and nlohmann-json, whose headers are linked into a prefix of their own, so
#     that the cross build never sees /usr/include.
# Prints the prefixes as a CMake list (CMAKE_PREFIX_PATH) on its last line. Needs the cross toolchain
# (scripts/install-deps.sh with KXML_WITH_WINDOWS=1).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${KXML_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/kxmlpresetreader}
jobs=${KXML_JOBS:-$(nproc)}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
mkdir -p "$cache"

configure() {  # configure SOURCE BUILD PREFIX [options...]
  local src=$1 build=$2 prefix=$3
  shift 3
  cmake -S "$src" -B "$build" -G "Unix Makefiles" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-w -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
}

xerces() {
  local prefix
  prefix=$("$root/scripts/xerces-c.sh" windows)
  prefixes+=("$prefix")
}

googletest() {
  local version prefix
  version=$(dpkg-query -W -f='${Version}' googletest)
  prefix=$cache/googletest-$version-x86_64-w64-mingw32
  if [[ ! -f $prefix/.complete ]]; then
    echo "Building GoogleTest $version for Windows (once)" >&2
    rm -rf "$cache/googletest-build"
    configure /usr/src/googletest "$cache/googletest-build" "$prefix" -Dgtest_disable_pthreads=OFF
    cmake --build "$cache/googletest-build" -j "$jobs" >/dev/null
    cmake --install "$cache/googletest-build" >/dev/null
    rm -rf "$cache/googletest-build"
    touch "$prefix/.complete"
  fi
  prefixes+=("$prefix")
}

# Their CMake files find the headers relative to themselves: copied beside linked headers, they name
# this prefix's include folder.
header_only() {
  local prefix=$cache/header-only-x86_64-w64-mingw32
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  for package in CLI11:CLI nlohmann_json:nlohmann; do
    ln -sfn "/usr/include/${package#*:}" "$prefix/include/${package#*:}"
    rm -rf "$prefix/share/cmake/${package%%:*}"
    cp -r "/usr/share/cmake/${package%%:*}" "$prefix/share/cmake/"
  done
  prefixes+=("$prefix")
}

prefixes=()
xerces
googletest
header_only
(IFS=';'; echo "${prefixes[*]}")
