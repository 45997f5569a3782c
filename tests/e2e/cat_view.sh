#!/usr/bin/env bash
# Viewing a file with OX5-CAT in a real terminal (tmux), started through ./run.sh: a folder
# mapped as drive A: is read with OX5-READ, OX5-CAT starts from its menu, Alt-V on a text file
# of two pages shows both (the form feed as a blank, bytes of every value drawn as glyphs
# without disturbing the terminal) and comes back to the entry; the catalog stays clean.
# Usage: cat_view.sh <bin-dir> <source-dir>
set -euo pipefail
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
source "$(dirname "$0")/lib/pane.sh"
start_e2e view home config/orbinex disk cat

disk=$work/disk
{
  printf 'first page top\r\n'
  for i in $(seq 1 25); do printf 'text line %d\r\n' "$i"; done
  printf 'form\ffeed\r\n'
  # Every byte value but the line ends, on one line of its own.
  python3 -c 'import sys; sys.stdout.buffer.write(bytes(b for b in range(256) if b not in (10, 13)) + b"\r\n")'
  printf 'last line here\r\n'
} >"$disk/NOTES.TXT"
touch -d '1990-06-15 12:00' "$disk"/*
printf 'A: %s\n' "$disk" >"$work/config/orbinex/drives"

start_run_sh "$work/cat"

first_run_to_menu
keys 1
wait_for "Enter drive:\\path"
keys A: Enter
name_the_disk VIEWDISK
wait_for "Enter drive:\\path"
keys Escape
wait_for "Press #, first letter or Fkey."
keys 2
wait_for "Desired length of Description field (0-49): 49"
keys Enter
wait_for "VIEWDISK       Disk-"
keys PageDown
wait_for "NOTES   .TXT"

# The file is on drive A:, not on the current drive: the drive is asked for.
keys M-v
wait_for "NOTES   .TXT is not on drive"
wait_for "Which drive contains the disk VIEWDISK:?"
keys a
wait_for "A:\\NOTES   .TXT"
wait_for "first page top"
wait_for "text line 17"
screen=$(tmux -L "$socket" capture-pane -p -t ox5)
grep -qF "text line 18" <<<"$screen" && fail "the first page runs past row 20"
keys Enter
wait_for "last line here"
wait_for "<End of File>"
screen=$(tmux -L "$socket" capture-pane -p -t ox5)
grep -qF "form feed" <<<"$screen" || fail "the form feed is not shown as a blank"
# The line of every byte value: its glyphs stand in row order, in one row of the pane.
grep -qF "!\"#\$%&'()*+,-./0123456789" <<<"$screen" || fail "the bytes of every value are not shown in place"
[[ $(wc -l <<<"$screen") -eq 25 ]] || fail "the pane does not hold 25 rows"
keys Enter
wait_for "NOTES   .TXT"
wait_for "Use PgUp and PgDn to scroll entries."
keys -l "DOCS"
keys Enter
keys -l "viewed first"
keys Enter
wait_for "LAST RECORD"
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
"$bin/ox5-check" --tree "$catalog" | grep -qF 'category "DOCS" description "viewed first"' ||
  fail "the description typed after viewing is not in the catalog"
echo "PASS"
