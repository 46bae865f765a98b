#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while on its seeds.
#   fuzz/run.sh [SECONDS] [TARGET...]   default: 60 s for every target
# The corpus each run grows is kept in the build folder (build-fuzz/corpus/<target>), so later runs go
# on from it; fuzz/corpus/<target> holds the checked-in seeds, which a run only reads. A crash, leak,
# timeout or sanitizer report leaves its input in build-fuzz/artifacts/ and fails the script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
dir=${KXML_FUZZ_BUILD_DIR:-$root/build-fuzz}
KXML_WITH_FUZZ=1 "$root/scripts/install-deps.sh"

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then targets=(fuzz_load_buffer fuzz_property_element fuzz_preset_json fuzz_preset_check); fi

# Only the targets are built: clang links the sanitizer runtime into executables, so the shared plug-in,
# linked with --no-undefined, cannot be linked in this configuration and is not needed.
"$root/scripts/configure.sh" "$dir" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKXML_SANITIZE=address,undefined,fuzzer-no-link -DKXML_BUILD_FUZZ=ON \
  -DKXML_BUILD_TESTS=OFF -DKXML_BUILD_EXAMPLES=OFF
cmake --build "$dir" -j "${KXML_JOBS:-$(nproc)}" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$dir/artifacts"
status=0
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  binary=$dir/fuzz/$target
  if [[ ! -x $binary ]]; then
    echo "== $target: not built" >&2
    status=1
    continue
  fi
  dict=$root/fuzz/dict
  [[ $name == preset_json ]] && dict=$root/fuzz/json.dict
  mkdir -p "$dir/corpus/$name"
  echo "== $target for $seconds s"
  # Temporary files of the library go to a folder of this run, so that one left behind is seen.
  tmp=$(mktemp -d)
  if ! TMPDIR=$tmp "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -max_len=65536 \
      -dict="$dict" -artifact_prefix="$dir/artifacts/$name-" -print_final_stats=1 \
      "$dir/corpus/$name" "$root/fuzz/corpus/$name" 2>"$dir/$name.log"; then
    tail -n 60 "$dir/$name.log" >&2
    status=1
  else
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)' "$dir/$name.log" || true
  fi
  left=$(find "$tmp" -type f | wc -l)
  if [[ $left -ne 0 ]]; then
    echo "== $target left $left temporary files behind:" >&2
    find "$tmp" -type f | head >&2
    status=1
  fi
  rm -rf "$tmp"
done
exit $status
