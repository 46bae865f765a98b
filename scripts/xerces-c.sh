#!/usr/bin/env bash
# Builds the project's own Xerces-C from Debian's source package (apt-get source, Debian's patches and
# then the project's, scripts/xerces-c-patches) into a cache outside the clone, once per version and
# recipe, and prints its prefix:
#   scripts/xerces-c.sh            for this machine (static, position-independent)
#   scripts/xerces-c.sh windows    for x86_64-w64-mingw32 (static), with the MinGW-w64 toolchain
# Both builds leave out what the plug-in must never do: network access (no libcurl, so no external
# entity can be fetched whatever a parser is told) and message files read from disk. This machine's
# keeps Debian's transcoder, ICU, so that texts convert exactly as with Debian's library (names in the
# local code page are UTF-8 whatever the locale); Windows' uses the system's. A static Xerces-C with
# hidden symbols also spares every process the symbol binding of the dozens of shared libraries
# Debian's libxerces-c pulls in (about 18 ms per kpreset run, docs/performance.md).
# Without root and without a deb-src entry this machine's build prints nothing: CMake then finds the
# system's Xerces-C (libxerces-c-dev), which works the same with a slower start.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${KXML_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/kxmlpresetreader}
jobs=${KXML_JOBS:-$(nproc)}
target=${1:-native}
mkdir -p "$cache"

# apt-get source needs a deb-src entry for this machine's release.
has_source() { apt-cache showsrc xerces-c 2>/dev/null | grep -q '^Version:'; }
if ! has_source; then
  if [[ $(id -u) -ne 0 ]]; then
    [[ $target == native ]] && { echo "No deb-src entry for xerces-c: using the system's Xerces-C" >&2; exit 0; }
    echo "Needs a deb-src entry for xerces-c (run as root to add one)" >&2
    exit 1
  fi
  . /etc/os-release
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
    "$VERSION_CODENAME" /usr/share/keyrings/debian-archive-keyring.gpg >/etc/apt/sources.list.d/kxml-deb-src.sources
  apt-get update -qq
fi
version=$(apt-cache showsrc xerces-c | sed -n 's/^Version: //p' | sort -V | tail -1)

common=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -Dnetwork=OFF -Dmessage-loader=inmemory
  -Dxmlch-type=char16_t)
if [[ $target == windows ]]; then
  platform=x86_64-w64-mingw32
  recipe=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" "${common[@]}" -Dtranscoder=windows
    -Dmutex-manager=windows -DCMAKE_DISABLE_FIND_PACKAGE_ICU=ON -DCMAKE_CXX_FLAGS=-w)
else
  platform=$(uname -m)-linux
  # Debian's hardening flags, without the debug information and the build folder's name.
  flags=$(echo "$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" |
    tr ' ' '\n' | grep -v -e '^-g$' -e '^-ffile-prefix-map=' | tr '\n' ' ')
  recipe=("${common[@]}" -Dtranscoder=icu -Dmutex-manager=posix -DCMAKE_POSITION_INDEPENDENT_CODE=ON
    "-DCMAKE_CXX_FLAGS=-w -fvisibility=hidden -fvisibility-inlines-hidden ${flags% }")
fi

# The project's own changes to the source, applied after Debian's (each says why).
patches=("$root"/scripts/xerces-c-patches/*.patch)

# One folder per version, recipe and patches: clones of different ages share the cache without
# rebuilding each other's, and a folder is complete once it has its name.
# The toolchain file counts by its content, not by the clone it is in.
toolchain=()
[[ $target != windows ]] || toolchain=("$root/cmake/mingw-w64-x86_64.cmake")
digest=$( (printf '%s\n' "${recipe[@]//"$root"/}"; cat "${patches[@]}" "${toolchain[@]}") | sha256sum | cut -c1-12)
prefix=$cache/xerces-c-$version-$platform-$digest
exec 9>"$cache/.xerces-c.lock"
flock 9
if [[ ! -d $prefix ]]; then
  echo "Building Xerces-C $version ($target) from Debian's source (a few minutes, once)" >&2
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # apt checks the files against the release's signed index; dpkg-source cannot check the maintainer's
  # own signature without Debian's keyring of developers and only warns of that.
  (cd "$work" && apt-get source -qq --download-only "xerces-c=$version" >"$work/log" 2>&1 &&
    dpkg-source -x ./*.dsc src >>"$work/log" 2>&1) || { cat "$work/log" >&2; exit 1; }
  for patch in "${patches[@]}"; do patch -s -d "$work/src" -p1 <"$patch"; done
  # MinGW's headers are lower case; a test of the source names one in Windows' own case. Only the
  # library is wanted: its samples and tests are not built or installed.
  grep -rl '<Windows.h>' "$work/src" | xargs -r sed -i 's/<Windows.h>/<windows.h>/'
  sed -i '/^add_subdirectory(tests)/d; /^add_subdirectory(samples)/d' "$work/src/CMakeLists.txt"
  # The install step copies API documentation that this build does not make.
  mkdir -p "$work/src/doc/html"
  cmake -S "$work/src" -B "$work/build" -G "Unix Makefiles" -DCMAKE_INSTALL_PREFIX="$prefix" "${recipe[@]}" \
    >/dev/null
  cmake --build "$work/build" -j "$jobs" >/dev/null
  DESTDIR=$work/installed cmake --install "$work/build" >/dev/null
  mv "$work/installed$prefix" "$prefix"
fi
echo "$prefix"
