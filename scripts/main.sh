#!/usr/bin/env bash
# The main job on the embedded SQLite default: creates the databases in the
# data folder ($TARVELO_DATA, else ~/.local/share/tarvelo), offers a demo
# billing group from the commercial stand-in and shows what is there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh"

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVELO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target tarvelo-cli

cli="$build/src/cli/tarvelo-cli"
"$cli" init
"$cli" demo-seed
echo "Grupos oferecidos para recepção:"
"$cli" groups
echo "Roteiros locais (grupo rota referência situação ligações):"
"$cli" status
