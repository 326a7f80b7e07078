#!/usr/bin/env bash
# The long pass of the crash test: tarvelo-cli killed at every journal write
# and commit point of the operations that span database files, then at
# ROUNDS random moments of each (default 200). The test suite runs a short
# pass of the same test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-200}

"$root/scripts/setup.sh"

build="$root/build-test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVELO_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target crash_tests tarvelo-cli tarvelo_kill_at

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export TARVELO_TEST_BACKEND=sqlite QT_QPA_PLATFORM=offscreen
TARVELO_CRASH_ROUNDS=$rounds "$build/tests/crash_tests"
