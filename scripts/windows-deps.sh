#!/usr/bin/env bash
# Builds what the Windows build links, for x86_64-w64-mingw32, from Debian's own sources, into a cache
# outside the clone (one folder per source version, so later runs reuse it):
#   - Xerces-C from its source package (apt-get source), static;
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
  # apt-get source needs a deb-src entry for this machine's release.
  if ! apt-cache showsrc xerces-c 2>/dev/null | grep -q '^Version:'; then
    [[ $(id -u) -eq 0 ]] || { echo "Needs a deb-src entry for xerces-c (run as root to add one)" >&2; exit 1; }
    . /etc/os-release
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
      "$VERSION_CODENAME" /usr/share/keyrings/debian-archive-keyring.gpg >/etc/apt/sources.list.d/kxml-deb-src.sources
    apt-get update -qq
  fi
  local version prefix work
  version=$(apt-cache showsrc xerces-c | sed -n 's/^Version: //p' | sort -V | tail -1)
  prefix=$cache/xerces-c-$version-x86_64-w64-mingw32
  if [[ ! -f $prefix/.complete ]]; then
    echo "Building Xerces-C $version for Windows (a few minutes, once)" >&2
    work=$(mktemp -d)
    (cd "$work" && apt-get source -qq --download-only "xerces-c=$version" >/dev/null 2>&1 &&
      dpkg-source -x --skip-patches ./*.dsc src >/dev/null 2>&1)
    # MinGW's headers are lower case; a test of the source names one in Windows' own case. Only the
    # library is wanted: its samples and tests are not built or installed.
    grep -rl '<Windows.h>' "$work/src" | xargs -r sed -i 's/<Windows.h>/<windows.h>/'
    sed -i '/^add_subdirectory(tests)/d; /^add_subdirectory(samples)/d' "$work/src/CMakeLists.txt"
    # The install step copies API documentation that this build does not make.
    mkdir -p "$work/src/doc/html"
    # Static, so that the plug-in carries its own Xerces-C (README, Windows).
    configure "$work/src" "$work/build" "$prefix" -DBUILD_SHARED_LIBS=OFF -Dtranscoder=windows \
      -Dnetwork=OFF -Dmessage-loader=inmemory -Dxmlch-type=char16_t -Dmutex-manager=windows \
      -DCMAKE_DISABLE_FIND_PACKAGE_ICU=ON
    cmake --build "$work/build" -j "$jobs" >/dev/null
    cmake --install "$work/build" >/dev/null
    rm -rf "$work"
    touch "$prefix/.complete"
  fi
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
