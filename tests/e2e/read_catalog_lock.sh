#!/usr/bin/env bash
# Two programs must not change one catalog at once: a second OX5-READ on the catalog that a
# first one has open shows that the catalog is in use and ends, leaving the reason on the
# terminal; once the first has ended, the second opens it.
# Usage: read_catalog_lock.sh <bin-dir> <source-dir>
set -euo pipefail
bin=$(cd "$1" && pwd)
source "$(dirname "$0")/lib/pane.sh"
start_e2e lock c config

# start <session>: OX5-READ on the catalog folder in its own session.
start() {
  tmux -L "$socket" -f /dev/null new-session -d -s "$1" -x 80 -y 25 \
    "cd '$work/c' && env XDG_CONFIG_HOME='$work/config' LANG=C.UTF-8 TERM=tmux-256color \
     '$bin/ox5-read' 2>'$work/err-$1'; echo \"EXITED \$?\"; sleep 600"
}
pane() { tmux -L "$socket" capture-pane -p -t "$1"; }

start ox5
first_run_to_menu

start second
for _ in $(seq 1 100); do pane second | grep -qF "All the above correct?.. Yes" && break; sleep 0.1; done
tmux -L "$socket" send-keys -t second Y
for _ in $(seq 1 100); do pane second | grep -qF "Catalog in use by another program." && break; sleep 0.1; done
pane second | grep -qF "Catalog in use by another program." || fail "the second program: $(pane second)"
tmux -L "$socket" send-keys -t second Enter
for _ in $(seq 1 100); do pane second | grep -qF "EXITED 1" && break; sleep 0.1; done
pane second | grep -qF "EXITED 1" || fail "the second program did not end: $(pane second)"
grep -qF "Error 212: Catalog in use by another program." "$work/err-second" ||
  fail "no reason on standard error: $(cat "$work/err-second")"
"$bin/ox5-check" "$work/c/OX5-FILE.DTA" >/dev/null 2>"$work/check" && fail "ox5-check checked a catalog in use"
grep -qF "in use by another program" "$work/check" || fail "ox5-check: $(cat "$work/check")"

# The first program ends: the lock goes with it.
keys Q
wait_for "EXITED 0"
tmux -L "$socket" kill-session -t second
start second
for _ in $(seq 1 100); do pane second | grep -qF "All the above correct?.. Yes" && break; sleep 0.1; done
tmux -L "$socket" send-keys -t second Y
for _ in $(seq 1 100); do pane second | grep -qF "Press #, first letter or Fkey." && break; sleep 0.1; done
pane second | grep -qF "Press #, first letter or Fkey." || fail "the catalog stayed locked: $(pane second)"
echo "PASS"
