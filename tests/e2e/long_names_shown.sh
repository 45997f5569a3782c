#!/usr/bin/env bash
# Long names in a real terminal (tmux): a folder with host names that CP437 cannot show
# (CJK, an en dash) is read with OX5-READ; Examine's paths and files screens and Find draw
# the host names on row 24 in the terminal's own characters, and a row whose host name goes
# away is drawn again from its cells; OX5-CAT shows the entry's host name on row 15; both
# backup reminders name NAME.DTL.
# Usage: long_names_shown.sh <bin-dir> <source-dir>
set -euo pipefail
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
source "$(dirname "$0")/lib/pane.sh"
start_e2e names home config/orbinex disk cat

disk=$work/disk
mkdir -p "$disk/Été – photos"
printf 'x' >"$disk/Été – photos/写真 1.jpg"
printf 'x' >"$disk/Été – photos/PLAIN.TXT"
printf 'x' >"$disk/README.TXT"
printf 'A: %s\n' "$disk" >"$work/config/orbinex/drives"

row() { tmux -L "$socket" capture-pane -p -t ox5 | sed -n "$1p"; }
# expect_row <row> <text>: until that row of the pane shows the text, or fail.
expect_row() {
  for _ in $(seq 1 100); do
    row "$1" | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  fail "row $1 never showed \"$2\""
}

start_run_sh "$work/cat"
first_run_to_menu
keys 1
wait_for "Enter drive:\\path"
keys A: Enter
name_the_disk E2EDISK
wait_for "Done.  Add sub-directories in this path? (Y/n)"
keys Y
wait_for "Enter drive:\\path"
keys Escape
wait_for "Press #, first letter or Fkey."

# Examine: the paths of E2EDISK; the root has no host name, the folder its own.
keys 5
wait_for "E2EDISK"
keys Enter
wait_for "Subdirectories on Disk E2EDISK"
keys Down
expect_row 24 "Long path: \\Été – photos"
keys Enter
wait_for "PLAIN   .TXT"
[[ $(row 24) != *"Long name"* ]] || fail "PLAIN.TXT has no host name"
keys Down
expect_row 24 "Long name: 写真 1.jpg"
keys Up  # the host name goes: its row is drawn again from the cells
for _ in $(seq 1 50); do [[ $(row 24) != *"写真"* ]] && break; sleep 0.1; done
[[ $(row 24) != *"写真"* ]] || fail "row 24 still shows the host name of another file"
keys Escape
wait_for "Print: directory Label"
keys Escape
wait_for "Select path to see files"
keys Escape
wait_for "Names of Disks in Catalog"
keys Escape
wait_for "Press #, first letter or Fkey."

# Find: every match of the page with its host name.
keys 6
wait_for "Name of file to locate:"
keys "*.*" Enter
wait_for "Location(s) of *.*"
expect_row 24 "= 写真 1.jpg"
keys Enter
wait_for "Press #, first letter or Fkey."

# OX5-CAT: the folder's host name under its entry line.
keys 2
wait_for "Desired length of Description field (0-49): 49"
keys Enter
wait_for "E2EDISK        Disk- Hard dsk"
keys PageDown PageDown
expect_row 15 "Long name: Été – photos"
keys PageDown PageDown
expect_row 15 "Long name: 写真 1.jpg"
keys Escape
wait_for "5 Change Cat."
keys 3
wait_for "AND OX5-FILE.DTL (THE LONG NAMES)"
wait_for "EXITED 0"
echo "PASS"
