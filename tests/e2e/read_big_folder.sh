#!/usr/bin/env bash
# A camera card in a real terminal (tmux): one folder of 1,300 photos, more than a floppy's
# directory ever held, read whole by OX5-READ, then every photo found by Find all
# occurrences page by page, the folder shown by its long name in Examine, and every photo
# found by ox5-find with the folder's long name.
# Usage: read_big_folder.sh <bin-dir> <source-dir>
set -euo pipefail
bin=$(cd "$1" && pwd)
source "$(dirname "$0")/lib/pane.sh"
start_e2e big_folder c config/orbinex disk

disk=$work/disk
mkdir -p "$disk/Camera Roll"
for i in $(seq -f '%04g' 1 1300); do printf 'jpg' >"$disk/Camera Roll/IMG_$i.JPG"; done
touch -d '2024-07-14 12:00' "$disk/Camera Roll"/*
printf 'A: %s\nC: %s\n' "$disk" "$work/c" >"$work/config/orbinex/drives"

start_program "$work/c" "ox5-read"
first_run_to_menu

keys 1
wait_for "Enter drive:\\path"
keys A: Enter
name_the_disk CARD
wait_for "Done.  Add sub-directories in this path? (Y/n)"
keys Y
# The folder's table fills page after page: the pause is switched off at the first.
wait_for "to quit asking."
keys Q
wait_for "Enter drive:\\path"
keys Escape
wait_for "Press #, first letter or Fkey."

# Find all occurrences: 21 photos a page, 62 pages, the last ending with the 1,300th.
keys 6
wait_for "Name of file to locate:"
keys "IMG_*.JPG" Enter
wait_for "Location(s) of IMG_*.JPG"
folder=$(tmux -L "$socket" capture-pane -p -t ox5 | grep -F "IMG_0001.JPG" | grep -oE '\\CAM~[0-9A-Z]{4}')
[[ -n $folder ]] || fail "the first photo is not listed in its folder"
for page in $(seq 2 62); do
  keys Enter
  wait_for "IMG_$(printf '%04d' $(((page - 1) * 21 + 1))).JPG"
done
wait_for "IMG_1300.JPG"
keys Enter
wait_for "Press #, first letter or Fkey."

# Examine: the folder selected on the paths screen shows its long name on row 24, and its
# 1,300 photos open below it.
keys 5
wait_for "CARD"
keys Enter
wait_for "Subdirectories on Disk CARD"
keys Down
for _ in $(seq 1 100); do
  tmux -L "$socket" capture-pane -p -t ox5 | sed -n 24p | grep -qF 'Long path: \Camera Roll' && break
  sleep 0.1
done
tmux -L "$socket" capture-pane -p -t ox5 | sed -n 24p | grep -qF 'Long path: \Camera Roll' ||
  fail "the folder's long name is not on row 24"
keys Enter
wait_for "Contents of CARD       $folder"
wait_for "IMG_0001.JPG"
keys PageDown
wait_for "IMG_0021.JPG"
keys Escape
wait_for "Print: directory Label"
keys Escape
wait_for "Select path to see files"
keys Escape
wait_for "Names of Disks in Catalog"
keys Escape
wait_for "Press #, first letter or Fkey."
keys Q
wait_for "EXITED 0"

catalog="$work/c/OX5-FILE.DTA"
"$bin/ox5-check" "$catalog" >/dev/null || fail "ox5-check finds faults: $("$bin/ox5-check" "$catalog" 2>&1)"
tree=$("$bin/ox5-check" --tree "$catalog")
[[ $tree == *"PATH \"$folder\" files 1300 bytes 3900 long_path \"\\Camera Roll\""* ]] ||
  fail "the folder is not in the catalog whole: $(grep PATH <<<"$tree")"
found=$("$bin/ox5-find" 'img_0042.jpg' "$catalog")
[[ $found == *$'\t\\Camera Roll\t'* ]] || fail "ox5-find: $found"
echo "PASS"
