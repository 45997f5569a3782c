#!/usr/bin/env bash
# Reading a directory tree into the catalog through OX5-READ in a real terminal (tmux): a
# host folder mapped as drive A: is read as a new disk with all its subdirectories, then the
# closed catalog is checked with ox5-check and its --tree listing compared with the tree.
# Usage: read_tree.sh <bin-dir> <source-dir>
set -euo pipefail
bin=$(cd "$1" && pwd)
source "$(dirname "$0")/lib/pane.sh"
start_e2e read c config/orbinex disk

# The disk: a file in the root, one without extension, a long lower-case name, two levels.
disk=$work/disk
mkdir -p "$disk/GAMES/SAVE"
printf 'hello' >"$disk/README.TXT"
printf 'all:' >"$disk/Makefile"
printf 'x' >"$disk/a long name.text"
printf 'MZ' >"$disk/GAMES/PACMAN.COM"
printf 's' >"$disk/GAMES/SAVE/game1.sav"
touch -d '1990-06-15 12:00' "$disk"/* "$disk"/GAMES/* "$disk"/GAMES/SAVE/*
touch -d '1985-03-01 12:00' "$disk/README.TXT"
# The printer: a command that takes a while to start reading.
printf 'A: %s\nC: %s\nLPT1: |sleep 2; cat > %s/printed\n' "$disk" "$work/c" "$work" \
  >"$work/config/orbinex/drives"

start_program "$work/c" "ox5-read"

# First run: the options file and a new catalog on C:.
first_run_to_menu

keys 1
wait_for "Enter drive:\\path"
keys A: Enter
wait_for "Reading Disk:"
wait_for "ALO~H8F8.TEX   06/15/90          1"
wait_for "README.TXT     03/01/85          5"
name_the_disk E2EDISK
wait_for "Done.  Add sub-directories in this path? (Y/n)"
keys Y
wait_for "Enter drive:\\path"
keys Escape
wait_for "Press #, first letter or Fkey."

# A directory label of the root: "Printing..." is on the screen while the print command is
# still starting up, though the program does not wait for a key meanwhile.
keys 5
wait_for "E2EDISK"
keys Enter
wait_for "Subdirectories on Disk E2EDISK"
keys Enter
wait_for "README  .TXT"
keys Escape
wait_for "Print: directory Label"
keys L
wait_for "Prepare printer. Select 1 or 2"
keys 2
wait_for "Number of copies:"
keys Enter
wait_for "Printing..."
[[ ! -e $work/printed ]] || fail "\"Printing...\" was shown only after the printing"
for _ in $(seq 1 100); do [[ -s $work/printed ]] && break; sleep 0.1; done
grep -q "README.TXT" "$work/printed" || fail "the label was not printed"
for _ in 1 2 3; do
  tmux -L "$socket" capture-pane -p -t ox5 | grep -qF "Press #, first letter or Fkey." && break
  keys Escape
  sleep 0.3
done
wait_for "Press #, first letter or Fkey."
keys Q
wait_for "EXITED 0"

catalog="$work/c/OX5-FILE.DTA"
"$bin/ox5-check" "$catalog" >/dev/null || fail "ox5-check finds faults: $("$bin/ox5-check" "$catalog" 2>&1)"
"$bin/ox5-check" --tree "$catalog" | sed -E 's/free_kb [0-9]+/free_kb */' >"$work/tree"
cat >"$work/expected" <<'TREE'
CATALOG disks 1 paths 3 files 5
DISK "E2EDISK" type "Fixed Disk" free_kb *
  PATH "\" files 3 bytes 10
    FILE "ALO~H8F8.TEX" size 1 date 06/15/90 attr ---A category "" description "" long_name "a long name.text"
    FILE "MAKEFILE" size 4 date 06/15/90 attr ---A category "" description "" long_name "Makefile"
    FILE "README.TXT" size 5 date 03/01/85 attr ---A category "" description ""
  PATH "\GAMES" files 1 bytes 2
    FILE "PACMAN.COM" size 2 date 06/15/90 attr ---A category "" description ""
  PATH "\GAMES\SAVE" files 1 bytes 1
    FILE "GAME1.SAV" size 1 date 06/15/90 attr ---A category "" description "" long_name "game1.sav"
TREE
diff -u "$work/expected" "$work/tree" || fail "the catalog's tree is not the disk's"
echo "PASS"
