#!/usr/bin/env bash
# Runs the same demo cycle with two builds of tarvelo-cli on SQLite and tells
# whether they leave the same rows and the same files: every table of the
# three database files (values as SQL literals, so a number stored as text
# differs) and every file of the data folder, hashed with today's
# timestamps masked. What a change that only makes a stage faster must keep.
# Left out: the password table (a fresh salt each run), the list of schema
# steps (a build may add one) and the copy of the loader tool (a build of its
# own).
# Usage: scripts/compare-cycles.sh OLD_CLI NEW_CLI [connections] [cycle options]
# (10000 connections; e.g. --online for the on-line collection).
# Needs the sqlite3 command-line program (Debian package sqlite3).
set -euo pipefail
old_cli=$1
new_cli=$2
connections=${3:-10000}
shift $(($# < 3 ? $# : 3))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
today=$(date +%Y-%m-%d)

mask() { sed -E "s/$today[ T]?[0-9:.]*/TODAY/g"; }

fingerprint() {
  local cli=$1 out=$2
  shift 2
  "$cli" --data "$out/data" cycle --demo --connections "$connections" "$@" >"$out/cycle.txt" 2>&1
  for file in "$out"/data/*.db; do
    local base
    base=$(basename "$file" .db)
    for table in $(sqlite3 "$file" "select name from sqlite_master where type = 'table' and name not in ('chave', 'versao_esquema') order by name"); do
      echo "$base.$table $(sqlite3 -quote "$file" "select * from \"$table\"" | mask | sort | md5sum | cut -d' ' -f1)"
    done
  done
  (cd "$out/data" && find . -type f ! -name '*.db' ! -name '*.ini' ! -name '*-journal' ! -name 'TarveloLoader*' | sort |
    while read -r path; do echo "$path $(mask <"$path" | md5sum | cut -d' ' -f1)"; done)
}

mkdir -p "$work/old" "$work/new"
fingerprint "$old_cli" "$work/old" "$@" >"$work/old.txt"
fingerprint "$new_cli" "$work/new" "$@" >"$work/new.txt"
if diff "$work/old.txt" "$work/new.txt"; then
  echo "same rows and files ($connections connections)"
else
  echo "differences above ($connections connections)"
  exit 1
fi
