#!/usr/bin/env bash
# A key pressed while OX5-SORT prints a long report in a real terminal (tmux) is seen at once:
# a catalog of 30,000 files (made with ox5-add) sorted by name to LPT1, a print command that
# takes two seconds to start reading, so the report waits in its writes with most of it still
# to come; a key sent meanwhile brings up the interrupt menu, Enter goes on, and the printed
# report is whole.
# Usage: sort_key_during_report.sh <bin-dir> <source-dir>
set -euo pipefail
bin=$(cd "$1" && pwd)
source "$(dirname "$0")/lib/pane.sh"
start_e2e report c w config/orbinex disk

python3 - "$work/disk" <<'PY'
import os, sys
root = sys.argv[1]
for d in range(60):
    folder = os.path.join(root, "D%02d" % d)
    os.makedirs(folder)
    for f in range(500):
        open(os.path.join(folder, "F%03d%02d.TXT" % (f, d)), "w").close()
PY
printf 'C: %s\nW: %s\nLPT1: |sleep 2; cat > %s/printed\n' "$work/c" "$work/w" "$work" \
  >"$work/config/orbinex/drives"

start() {  # start <program>
  start_program "$work/c" "$1"
}

# The options file and an empty catalog, then the tree added to it from the shell.
start ox5-read
first_run_to_menu
keys Q
wait_for "EXITED 0"
tmux -L "$socket" kill-session -t ox5
"$bin/ox5-add" "$work/c/OX5-FILE.DTA" "$work/disk" >/dev/null

start ox5-sort
wait_for "1  Print Catalog sorted by file name"
keys 1
sort_whole_catalog
wait_for "Drive to use for temporary work space:"
keys W Enter
wait_for "Ready to print"
keys Enter
wait_for "1  To printer"
keys 1
wait_for "When sorted field changes:"
keys 1
wait_for "to accept defaults or up cursor to change."
keys Enter
sleep 0.5
[[ ! -e $work/printed ]] || fail "the print command was not still starting"
keys x
wait_for "1-Continue  2-Start printing over  3-Start program over  4-DOS"
[[ ! -s $work/printed || $(wc -l <"$work/printed") -lt 30000 ]] || fail "the report was done before the key was seen"
keys Enter
wait_for "DONE"
keys Enter
wait_for "Q  Quit and return to DOS"
keys Q
wait_for "EXITED 0"
for _ in $(seq 1 50); do (($(grep -c 'F[0-9]*  *\.TXT' "$work/printed" || true) >= 30000)) && break; sleep 0.1; done
printed=$(grep -c 'F[0-9]*  *\.TXT' "$work/printed" || true)
[[ $printed == 30000 ]] || fail "the printed report lists $printed files, not 30000"
echo "PASS"
