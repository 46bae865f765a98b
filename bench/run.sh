#!/usr/bin/env bash
# Builds the benchmarks in Release into build-bench/ and prints the table of results.
# Extra arguments go to the benchmark program (for instance --benchmark_filter=read/).
# KXML_BENCH_REPETITIONS (default 5) and KXML_BENCH_MIN_MS (default 200) tune the runs;
# KXML_BENCH_LARGEST (default 100000) caps the preset sizes, for profiler runs.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"

KXML_WITH_BENCH=1 "$root/scripts/install-deps.sh"
"$root/scripts/configure.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DKXML_BUILD_BENCH=ON -DKXML_BUILD_TESTS=OFF \
  -DKXML_BUILD_TOOLS=ON -DKXML_BUILD_EXAMPLES=OFF
cmake --build "$build" --target kxml_bench -j"$(nproc)" >/dev/null
"$build/bench/kxml_bench" "$@"
