#!/usr/bin/env bash
# Builds the project with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs the whole test suite on SQLite and on a PostgreSQL server it starts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh"

build="$root/build-test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVELO_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

eval "$("$root/scripts/start-test-postgres.sh")"
export TARVELO_TEST_REQUIRE_PG=1
# Qt keeps its plugins loaded until exit; leak reports there say nothing about us.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

(cd "$build" && ctest --output-on-failure -j"$(nproc)")

# A short fuzzing run of the return-file reader (clang, libFuzzer).
"$root/scripts/fuzz.sh" 20
