#!/usr/bin/env bash
# Builds and runs every test twice: a Release build, then one under
# AddressSanitizer and UndefinedBehaviorSanitizer. The threaded tests run a
# third time under ThreadSanitizer, in a tree that builds only them and the
# bundles they load. Any failure or sanitizer report fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$root/scripts/install-deps.sh"

run_tree() {
  local tree=$1; shift
  cmake -S "$root" -B "$root/build/$tree" "$@" >/dev/null
  cmake --build "$root/build/$tree" -j"$jobs"
  ctest --test-dir "$root/build/$tree" -j"$jobs" --output-on-failure --timeout 600
}

run_tree test-release -DCMAKE_BUILD_TYPE=Release
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_tree test-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELK_SANITIZE=ON

export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
cmake -S "$root" -B "$root/build/test-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELK_SANITIZE_THREAD=ON >/dev/null
cmake --build "$root/build/test-tsan" -j"$jobs" --target zelk_threaded_editor_test
ctest --test-dir "$root/build/test-tsan" -j"$jobs" --output-on-failure --timeout 600 -R 'ThreadedEditor\.'
