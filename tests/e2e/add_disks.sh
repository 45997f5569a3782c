#!/usr/bin/env bash
# ox5-add in a real terminal (tmux): its progress line on standard error, redrawn in place,
# then the summary; without a terminal no progress line at all. OX5-READ then browses the
# disks it added.
# Usage: add_disks.sh <bin-dir> <source-dir>
set -euo pipefail
bin=$(cd "$1" && pwd)
source "$(dirname "$0")/lib/pane.sh"
start_e2e add c config/orbinex stick backup

mkdir -p "$work/stick/GAMES/SAVE"
printf 'hello' >"$work/stick/README.TXT"
printf 'x' >"$work/stick/a long name.text"
printf 'MZ' >"$work/stick/GAMES/PACMAN.COM"
printf 's' >"$work/stick/GAMES/SAVE/game1.sav"
for i in $(seq 1 40); do mkdir -p "$work/backup/DIR$i" && printf 'b' >"$work/backup/DIR$i/FILE$i.DAT"; done
printf 'C: %s\n' "$work/c" >"$work/config/orbinex/drives"

tmux -L "$socket" -f /dev/null new-session -d -s ox5 -x 80 -y 25 \
  "cd '$work' && '$bin/ox5-add' --create c/OX5-FILE.DTA stick backup; echo \"EXITED \$?\"; sleep 600"
tmux -L "$socket" pipe-pane -t ox5 "cat >>'$work/pane.log'"
wait_for "EXITED 0"
wait_for "stick: disk STICK added: files 4, paths 3"
wait_for "backup: disk BACKUP added: files 40, paths 41"
# The progress line is gone before the summary.
if tmux -L "$socket" capture-pane -p -t ox5 | grep -qF "files read"; then fail "the progress line stayed"; fi
tmux -L "$socket" kill-server
# What the terminal was sent: the progress line for each disk, each drawn over the last.
sleep 0.3
grep -aqF $'\r''disk 1 of 2, 0 files read' "$work/pane.log" || fail "no progress line for the first disk: $(cat -v "$work/pane.log")"
grep -aqF $'\r''disk 2 of 2, ' "$work/pane.log" || fail "no progress line for the second disk: $(cat -v "$work/pane.log")"

# Not on a terminal: the summary alone.
"$bin/ox5-add" "$work/c/OX5-FILE.DTA" "$work/stick" >"$work/out" 2>"$work/err" || fail "the update failed: $(cat "$work/err")"
[[ ! -s $work/err ]] || fail "standard error was written without a terminal: $(cat -v "$work/err")"
grep -qF "disk STICK updated: files 4, paths 3; same 4, chng 0, dltd 0, new 0" "$work/out" || fail "update: $(cat "$work/out")"
"$bin/ox5-check" "$work/c/OX5-FILE.DTA" >/dev/null || fail "ox5-check finds faults: $("$bin/ox5-check" "$work/c/OX5-FILE.DTA" 2>&1)"

# OX5-READ browses the disks: the options file made on its first start, the catalog kept.
socket="ox5-e2e-add-read-$$"
start_program "$work/c" "ox5-read"
wait_for "Enter drive containing OX5-PGM.DTA (X if not available):"
keys X
wait_for "All the above correct?.. Yes"
keys Y
wait_for "Press #, first letter or Fkey."
keys 5
wait_for "Names of Disks in Catalog"
wait_for "BACKUP        41"
wait_for "STICK          3"
keys Down Enter
wait_for "Subdirectories on Disk STICK"
wait_for "\\GAMES\\SAVE"
keys Enter
wait_for "README  .TXT"
echo "PASS"
