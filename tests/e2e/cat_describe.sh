#!/usr/bin/env bash
# Describing a catalog with OX5-CAT in a real terminal (tmux), started through ./run.sh: a
# small tree is read with OX5-READ, its menu item 2 starts OX5-CAT (the description length
# is asked), two files get a category and a description, Esc and program menu item 1 go back
# to OX5-READ; ox5-check --tree shows both descriptions. A second run ends OX5-CAT with a
# hang-up in the middle of editing, and the catalog is still clean.
# Usage: cat_describe.sh <bin-dir> <source-dir>
set -euo pipefail
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
source "$(dirname "$0")/lib/pane.sh"
start_e2e cat home config/orbinex disk cat

disk=$work/disk
printf 'notes' >"$disk/NOTES.TXT"
printf 'report' >"$disk/REPORT.DOC"
printf 'data' >"$disk/ZDATA.BIN"
touch -d '1990-06-15 12:00' "$disk"/*
printf 'A: %s\n' "$disk" >"$work/config/orbinex/drives"

start() {
  start_run_sh "$work/cat"
}

start
first_run_to_menu
keys 1
wait_for "Enter drive:\\path"
keys A: Enter
name_the_disk E2EDISK
wait_for "Enter drive:\\path"
keys Escape
wait_for "Press #, first letter or Fkey."

# Menu item 2: OX5-CAT, on a catalog it has never opened.
keys 2
wait_for "Desired length of Description field (0-49): 49"
keys Enter
wait_for "E2EDISK        Disk- Hard dsk"
keys PageDown
wait_for "NOTES   .TXT"
keys -l "DOCS"
keys Enter
keys -l "first notes, café"
keys Enter
wait_for "REPORT  .DOC"
keys -l "WORK"
keys Enter
wait_for "Documentation file for REPORT"
keys -l "quarterly report"
keys Enter
wait_for "ZDATA   .BIN"
keys Escape
wait_for "5 Change Cat."
keys 1
wait_for "All the above correct?.. Yes"
keys Y
wait_for "Press #, first letter or Fkey."
keys Q
wait_for "EXITED 0"

catalog="$work/cat/OX5-FILE.DTA"
"$bin/ox5-check" "$catalog" >/dev/null || fail "ox5-check finds faults: $("$bin/ox5-check" "$catalog" 2>&1)"
tree=$("$bin/ox5-check" --tree "$catalog")
grep -qF 'FILE "NOTES.TXT" size 5 date 06/15/90 attr ---A category "DOCS" description "first notes, café"' <<<"$tree" ||
  fail "the tree lacks the first description: $tree"
grep -qF 'FILE "REPORT.DOC" size 6 date 06/15/90 attr ---A category "WORK" description "quarterly report"' <<<"$tree" ||
  fail "the tree lacks the second description: $tree"
[[ $(head -c 64 "$work/cat/OX5-FILE.DT2" | tail -c 59) == "Header    OX5-FILE.dta catalog header record."* ]] ||
  fail "record 1 of the .DT2 is not the catalog's own description"
# The accented letter is stored as its CP437 byte.
grep -q $'caf\x82' "$work/cat/OX5-FILE.DT2" || fail "the description is not stored in CP437"

# Second run: a hang-up in the middle of editing leaves both files consistent.
tmux -L "$socket" kill-session -t ox5
start
wait_for "All the above correct?.. Yes"
keys Y
wait_for "Press #, first letter or Fkey."
keys 2
wait_for "This is the header record for the catalog."
keys PageDown PageDown PageDown PageDown
wait_for "ZDATA   .BIN"
keys -l "BINARY"
keys Enter
keys -l "raw data"
keys Enter
wait_for "LAST RECORD"
keys Up
keys -l "half typed"
tmux -L "$socket" kill-session -t ox5
for _ in $(seq 1 100); do
  "$bin/ox5-check" --tree "$catalog" 2>/dev/null | grep -qF 'category "BINARY" description "raw data"' && break
  sleep 0.1
done
"$bin/ox5-check" "$catalog" >/dev/null || fail "after the hang-up ox5-check finds faults: $("$bin/ox5-check" "$catalog" 2>&1)"
"$bin/ox5-check" --tree "$catalog" | grep -qF 'category "BINARY" description "raw data"' ||
  fail "the description saved before the hang-up is lost"
echo "PASS"
