#!/usr/bin/env bash
# Keys typed ahead in a real terminal (tmux) give the same screen as keys sent one at a time:
# OX5-CAT on a catalog of a folder of 60 files, 45 PgDn sent in one go and then, in a new
# start, one by one with a pause between; the two final screens (text and colours) match.
# Usage: cat_typed_ahead.sh <bin-dir> <source-dir>
set -euo pipefail
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
source "$(dirname "$0")/lib/pane.sh"
start_e2e typed home config/orbinex disk cat

for k in $(seq -w 1 60); do printf '%s' "$k" >"$work/disk/FILE$k.TXT"; done
touch -d '1990-06-15 12:00' "$work/disk"/*
printf 'A: %s\n' "$work/disk" >"$work/config/orbinex/drives"

start() {  # start <program>
  start_run_sh "$1" "$work/cat"
}

# The catalog: the folder read with OX5-READ, then OX5-CAT opened on it once.
start read
first_run_to_menu
keys 1
wait_for "Enter drive:\\path"
keys A: Enter
wait_for "Q to quit asking."
keys Q
name_the_disk TYPED
wait_for "Enter drive:\\path"
keys Escape
wait_for "Press #, first letter or Fkey."
keys 2
wait_for "Desired length of Description field (0-49): 49"
keys Enter
wait_for "TYPED          Disk- Hard dsk"
keys Escape
wait_for "5 Change Cat."
keys 3
wait_for "EXITED 0"
tmux -L "$socket" kill-session -t ox5

# settled: the pane's text and colours once they have not changed for half a second; the row of
# the drive's free space is left out, since other programs on this machine change it.
settled() {
  local last="" now
  for _ in $(seq 1 100); do
    now=$(tmux -L "$socket" capture-pane -e -p -t ox5 | grep -v " free on disk.")
    [[ $now == "$last" ]] && { printf '%s\n' "$now"; return 0; }
    last=$now
    sleep 0.5
  done
  fail "the screen never settled"
}

start cat
wait_for "This is the header record for the catalog."
pgdn=()
for _ in $(seq 1 45); do pgdn+=(PageDown); done
keys "${pgdn[@]}"
wait_for "FILE44  .TXT"
ahead=$(settled)
keys Escape
wait_for "5 Change Cat."
keys 3
wait_for "EXITED 0"
tmux -L "$socket" kill-session -t ox5

start cat
wait_for "This is the header record for the catalog."
for _ in $(seq 1 45); do keys PageDown; sleep 0.05; done
wait_for "FILE44  .TXT"
one_by_one=$(settled)
[[ $ahead == "$one_by_one" ]] ||
  fail "typed ahead the screen differs: $(diff <(printf '%s\n' "$ahead") <(printf '%s\n' "$one_by_one"))"
keys Escape
wait_for "5 Change Cat."
keys 3
wait_for "EXITED 0"
echo "PASS"
