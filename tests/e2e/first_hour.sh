#!/usr/bin/env bash
# A new user's first hour in a real terminal (tmux) through ./run.sh, with a fresh home folder:
# the first question offers a way out, X makes the options file, a new catalog is created, a
# stick (a folder as drive A:) is read, and a sorted report written to a file on a drive
# marked "text" lists the stick's files as UTF-8 text. Then, from another folder, ox5-find
# finds the catalog of ~/orbinex by itself, matches a shell pattern and lists a file kept in
# two folders of the stick.
# Usage: first_hour.sh <bin-dir> <source-dir>
set -euo pipefail
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
source "$(dirname "$0")/lib/pane.sh"
start_e2e first-hour home config/orbinex stick/old reports elsewhere


stick=$work/stick
printf 'read me\n' >"$stick/README"
printf 'to do\n' >"$stick/TODO"
printf 'come at eight\n' >"$stick/Party invitation.txt"
printf 'Grüße\n' >"$stick/Müller.txt"
head -c 5000 /dev/zero >"$stick/NEWS.GZ"
cp "$stick/NEWS.GZ" "$stick/old/NEWS.GZ"
touch -d '2020-05-17 12:00' "$stick/NEWS.GZ" "$stick/old/NEWS.GZ"
printf 'A: %s\nE: %s text\n' "$stick" "$work/reports" >"$work/config/orbinex/drives"

start_run_sh

wait_for "Esc ends the program."
first_run_to_menu
grep -q '^"123456"' "$work/home/orbinex/OX5-PGM.DTA" || fail "the options file holds no field list"

# The stick, with its subfolder.
keys 1
wait_for "Enter drive:\\path"
keys A: Enter
name_the_disk USBSTICK
for _ in 1 2 3; do
  tmux -L "$socket" capture-pane -p -t ox5 | grep -qF "Enter drive:\\path" && break
  wait_for "Add sub-directories in this path?"
  keys Y
  sleep 0.3
done
wait_for "Enter drive:\\path"
keys Escape
wait_for "Press #, first letter or Fkey."

# OX5-SORT by file name into E:STICK.TXT, the settings as X left them.
keys 7
wait_for "1  Print Catalog sorted by file name"
keys 1
sort_whole_catalog
wait_for " records"
keys Enter
wait_for "3  To disk"
keys 3
wait_for "When sorted field changes:"
keys 1
wait_for "Drive to send data to:"
keys E
wait_for "Enter name for output file:"
keys STICK.TXT Enter
wait_for "to accept defaults or up cursor to change."
keys Enter
wait_for "DONE"
keys Enter
wait_for "Q  Quit and return to DOS"
keys Q
wait_for "EXITED 0"

report=$work/reports/STICK.TXT
[[ -f $report ]] || fail "no report file: $(ls -la "$work/reports")"
! grep -q $'\r' "$report" || fail "the report has CR line ends"
grep -qF "File name    Disk name   Subdirectory Size     Date     Category" "$report" ||
  fail "the report has not the fields of the options file: $(head -5 "$report")"
for name in 'README  .    USBSTICK' 'TODO    .    USBSTICK' 'NEWS    .GZ  USBSTICK' 'MÜL' 'PAR'; do
  grep -qF "$name" "$report" || fail "the report does not list \"$name\": $(cat "$report")"
done
[[ $(grep -c 'NEWS    .GZ  USBSTICK' "$report") == 2 ]] || fail "NEWS.GZ is not listed twice: $(cat "$report")"
iconv -f UTF-8 -t UTF-8 "$report" >/dev/null || fail "the report is not UTF-8"

# ox5-find from another folder: the catalogs of ~/orbinex, shell patterns, duplicates.
find_tool() { (cd "$work/elsewhere" && env HOME="$work/home" XDG_CONFIG_HOME="$work/config" "$bin/ox5-find" "$@"); }
found=$(find_tool '*party*' | cut -f4,10) || fail "ox5-find '*party*' failed"
[[ $(wc -l <<<"$found") == 1 && $found == *$'\t'"Party invitation.txt" ]] || fail "ox5-find '*party*' gave: $found"
dups=$(find_tool --duplicates) || fail "ox5-find --duplicates found nothing"
[[ $dups == "NEWS.GZ, 5000 bytes, 2020-05-17: 2 copies"* ]] || fail "ox5-find --duplicates gave: $dups"
grep -qF $'USBSTICK\t\\OLD' <<<"$dups" || fail "the copy in OLD is not listed: $dups"
if env HOME="$work/nobody" XDG_CONFIG_HOME="$work/nobody" "$bin/ox5-find" '*' 2>"$work/err"; then
  fail "ox5-find without any catalog folder succeeded"
fi
grep -qF "no OX5-PGM.DTA in" "$work/err" || fail "the error does not say where it looked: $(cat "$work/err")"
echo "first hour: OK"
