#!/usr/bin/env bash
# The main job on the embedded SQLite default, in the data folder
# ($TARVELO_DATA, else ~/.local/share/tarvelo): creates the databases, offers
# a demo billing group from the commercial stand-in and starts the
# application (log in as ADMIN with the default password KWIRD). Without a
# display it says so and runs the whole cycle of a demo group with the
# command-line tool instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh"

build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVELO_BUILD_TESTS=OFF -DTARVELO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target tarvelo-cli tarvelo

cli="$build/src/cli/tarvelo-cli"
"$cli" init

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$cli" demo-seed
  exec "$build/src/gui/tarvelo"
fi

echo "Sem display gráfico: executando o ciclo completo de um grupo de demonstração pela linha de comando."
"$cli" cycle --demo
echo "Roteiros (grupo rota referência situação ligações):"
"$cli" status
