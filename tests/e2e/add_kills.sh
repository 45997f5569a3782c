#!/usr/bin/env bash
# ox5-add killed with SIGKILL at random moments of a run of many sources: after each kill the
# catalog checks clean and holds whole disks only (every disk with all the files of its
# source), as many as before the kill or more, and a run on the same catalog goes on.
# Usage: add_kills.sh <bin-dir> <source-dir>   (OX5_KILLS sets the number of kills, 15)
set -euo pipefail
bin=$(cd "$1" && pwd)
kills=${OX5_KILLS:-15}
work=$(mktemp -d "${TMPDIR:-/tmp}/ox5-e2e.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Twelve sources of 1,500 files in 100 directories each.
sources=()
for s in $(seq -w 1 12); do
  for d in $(seq -w 0 99); do
    mkdir -p "$work/src/DISK$s/D$d"
    touch "$work/src/DISK$s/D$d"/F{01..15}.TXT
  done
  sources+=("$work/src/DISK$s")
done
catalog=$work/c/DISKS.DTA
mkdir -p "$work/c"
"$bin/ox5-add" --create "$catalog" "${sources[0]}" >/dev/null

disks() { "$bin/ox5-check" --tree "$catalog" | grep -c '^DISK ' || true; }
before=$(disks)
for k in $(seq 1 "$kills"); do
  if ((k % 2 == 1)); then
    rm -f "$work"/c/DISKS.*
    "$bin/ox5-add" --create "$catalog" "${sources[0]}" >/dev/null
    before=1
  fi
  "$bin/ox5-add" "$catalog" "${sources[@]}" >/dev/null 2>&1 &
  pid=$!
  sleep "$(printf '0.%03d' $((RANDOM % 150)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  "$bin/ox5-check" "$catalog" >"$work/check" 2>&1 || fail "kill $k: ox5-check finds faults: $(cat "$work/check")"
  tree=$("$bin/ox5-check" --tree "$catalog")
  # Every disk whole: 101 paths and 1,500 files.
  if grep '^DISK ' <<<"$tree" >/dev/null && grep -E '^  PATH ' <<<"$tree" | grep -vqE 'files (0|15) '; then
    fail "kill $k: a path with a part of its files"
  fi
  files=$(grep -c '^    FILE ' <<<"$tree" || true)
  now=$(disks)
  ((files == now * 1500)) || fail "kill $k: $now disks but $files files"
  ((now >= before)) || fail "kill $k: $now disks, $before before the kill"
  before=$now
done
# A last run completes what the kills left: twelve disks, the first read again as an update.
"$bin/ox5-add" "$catalog" "${sources[@]}" >"$work/out" 2>&1 || fail "the last run: $(cat "$work/out")"
(($(disks) == 12)) || fail "$(disks) disks after the last run"
"$bin/ox5-check" "$catalog" >/dev/null || fail "the last run's catalog is not clean"
echo "PASS ($kills kills)"
