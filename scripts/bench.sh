#!/usr/bin/env bash
# The whole cycle of a demo group on SQLite and on PostgreSQL (started as the
# tests start it, but with fsync and synchronous commit on), side by side:
# per stage the seconds, the floor and their ratio on each backend, and the
# ratio PostgreSQL / SQLite. Usage: scripts/bench.sh [connections] (100000).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
connections=${1:-100000}
build="$root/build"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target cycle_bench >/dev/null
eval "$(TARVELO_PG_DURABLE=1 "$root/scripts/start-test-postgres.sh")"

results=$(mktemp)
trap 'rm -f "$results"' EXIT
"$build/bench/cycle_bench" "$connections" --tsv >>"$results"
"$build/bench/cycle_bench" "$connections" --backend postgresql --tsv >>"$results"

echo "$(nproc) cores, $(date -u +%Y-%m-%d), $connections connections; seconds (floor, ratio to floor)"
awk -F'\t' '
  { key = $2; if (!(key in seen)) { seen[key] = 1; order[++n] = key }
    handled[$1, key] = $3; secs[$1, key] = $5; floor[$1, key] = $6; ratio[$1, key] = $7 }
  function cell(b, k) {
    if (k == "peak MB") return sprintf("%6s MB", secs[b, k])
    return floor[b, k] > 0 ? sprintf("%7.2f (%6.2f, %4.1f)", secs[b, k], floor[b, k], ratio[b, k]) \
                           : sprintf("%7.2f", secs[b, k])
  }
  END {
    printf "%-13s %9s  %-24s %-24s %s\n", "stage", "handled", "sqlite", "postgresql", "pg/sqlite"
    for (i = 1; i <= n; i++) {
      k = order[i]
      r = (secs["sqlite", k] > 0) ? sprintf("%.2f", secs["postgresql", k] / secs["sqlite", k]) : ""
      printf "%-13s %9s  %-24s %-24s %s\n", k, handled["sqlite", k], cell("sqlite", k), cell("postgresql", k), r
    }
  }' "$results"
