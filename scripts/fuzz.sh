#!/usr/bin/env bash
# Builds the return reader's fuzz target with clang, libFuzzer and the
# address and undefined-behaviour sanitizers, then fuzzes it for a short
# while (default 30 s; first argument in seconds) starting from the seed
# corpus. Exits non-zero when the fuzzer finds a crash, undefined behaviour
# or a leak; the input that did it is left in build-fuzz/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARVELO_FUZZ=ON -DTARVELO_SANITIZE=ON -DTARVELO_BUILD_TESTS=OFF -DTARVELO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"${TARVELO_JOBS:-$(nproc)}" --target return_reader_fuzzer

# New inputs go to a scratch folder; the corpus in the repository stays as it is.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$build/fuzz/return_reader_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/" -print_final_stats=1 "$work" "$root/fuzz/corpus/return_reader"
