#!/usr/bin/env bash
# Sorted reports in a real terminal (tmux) through ./run.sh: OX5-READ reads a folder of 30
# files as drive A:, its menu item 7 starts OX5-SORT, a report by category goes to the screen,
# is paged and ended; a second report goes to LPT1, set to a file in the drives file, and that
# file's bytes are compared with the report expected.
# Usage: sort_report.sh <bin-dir> <source-dir>
set -euo pipefail
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
source "$(dirname "$0")/lib/pane.sh"
start_e2e sort home config/orbinex disk catalogs

for k in $(seq -w 1 30); do printf 'x' >"$work/disk/F$k.TXT"; done
printf 'A: %s\nLPT1: %s\n' "$work/disk" "$work/lpt1.prn" >"$work/config/orbinex/drives"

start_run_sh "$work/catalogs"

# OX5-READ: the options file, a new catalog, drive A: read into it.
first_run_to_menu
keys 1
wait_for "Enter drive:\\path"
keys A: Enter
name_the_disk FILES
wait_for "Enter drive:\\path"
keys Escape
wait_for "Press #, first letter or Fkey."

# Item 7: OX5-SORT, sorted by category, to the screen; the fields to print (option 61) are
# file name and category.
sed -i '61s/^".*"/"16"/' "$work/catalogs/OX5-PGM.DTA"
keys 7
wait_for "4  Print Catalog sorted by category"
keys 4
sort_whole_catalog
wait_for " 30 records"
keys Enter
wait_for "2  To screen"
keys 2
wait_for "When sorted field changes:"
keys 1
wait_for "OX5-FILE CATALOG >> Sorted by CATEGORY on"
wait_for "1-Continue  2-Start printing over  3-Start program over  4-DOS"
tmux -L "$socket" capture-pane -p -t ox5 | grep -qF "F19     .TXT" || fail "page 1 does not end with F19"
keys Enter
wait_for "page 2"
wait_for "F30     .TXT"
wait_for "DONE"
keys Enter
wait_for "Q  Quit and return to DOS"

# The same report to LPT1, with the fields typed again on the settings screen.
keys 4
sort_whole_catalog
wait_for " 30 records"
keys Enter
wait_for "1  To printer"
keys 1
wait_for "When sorted field changes:"
keys 1
wait_for "to accept defaults or up cursor to change."
keys Up
wait_cursor 16
keys 16 Enter
wait_cursor 19
keys Enter
wait_for "DONE"
keys Enter
wait_for "Q  Quit and return to DOS"
keys Q
wait_for "EXITED 0"

title="OX5-FILE CATALOG >> Sorted by CATEGORY on $(date +%m-%d-%Y)              page 1 "
{
  printf '%s\r\n\r\n' "$title"
  printf 'File name    Category  \r\n------------ ----------\r\n'
  for k in $(seq -w 1 30); do printf 'F%s     .TXT           \r\n' "$k"; done
  printf '\f'
} >"$work/expected"
cmp "$work/expected" "$work/lpt1.prn" || fail "LPT1 got: $(od -c "$work/lpt1.prn" | head -20)"
[[ -z $(find "$work/catalogs" -iname 'dta*') ]] || fail "work files were left behind"
echo "sort report: OK"
