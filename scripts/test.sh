#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite.
#   scripts/test.sh             plain build in build/
#   scripts/test.sh --sanitize  AddressSanitizer and UndefinedBehaviorSanitizer build in build-asan/
#   scripts/test.sh --tsan      ThreadSanitizer build in build-tsan/, running the tests that use threads
# KXML_JOBS sets how many compilers and tests run at once (default: one per core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

filter=()
if [[ "${1:-}" == "--sanitize" ]]; then
  dir=$root/build-asan
  "$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Debug -DKXML_SANITIZE=address,undefined
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
elif [[ "${1:-}" == "--tsan" ]]; then
  dir=$root/build-tsan
  # Only the programs whose tests run many threads are built: the stage stays short. kpreset runs its
  # search for what the reader cannot reach beside the library's load, as these of its tests do.
  "$root/scripts/configure.sh" "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKXML_SANITIZE=thread \
    -DKXML_BUILD_TOOLS=ON -DKXML_BUILD_EXAMPLES=OFF
  cmake --build "$dir" -j "${KXML_JOBS:-$(nproc)}" --target test_stress_threads test_reader_object \
    test_kpreset_check test_kpreset_set
  # Any report fails the test that caused it (in kpreset too: it ends the process).
  export TSAN_OPTIONS="halt_on_error=1 abort_on_error=1 second_deadlock_stack=1"
  filter=(-R "^(StressThreads|Reader|Factory|KpresetCheckReach|KpresetSetUnreachable)\\.")
else
  dir=$root/build
  "$root/scripts/build.sh" "$dir"
fi
ctest --test-dir "$dir" --output-on-failure -j "${KXML_JOBS:-$(nproc)}" "${filter[@]}"
