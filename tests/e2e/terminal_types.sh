#!/usr/bin/env bash
# Terminal types and looks: a TERM without a description here is drawn as xterm-256color with a
# notice; TERM=dumb is refused with a message; OX5_ASCII=1 draws ASCII look-alikes in a UTF-8
# locale.
# Usage: terminal_types.sh <bin-dir> <source-dir>
set -euo pipefail
bin=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/ox5-e2e.XXXXXX")
socket="ox5-e2e-types-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/lib/pane.sh"
row() { tmux -L "$socket" capture-pane -p -t ox5 | sed -n "${1}p"; }

# start <env assignments...>: ox5-keys in a fresh pane with them; its exit status is shown.
start() {
  tmux -L "$socket" kill-session -t ox5 2>/dev/null || true
  tmux -L "$socket" -f /dev/null new-session -d -s ox5 -x 80 -y 25 \
    "env LANG=C.UTF-8 $* '$bin/ox5-keys' 2>'$work/err'; echo \"EXITED \$?\"; sleep 600"
}

start TERM=ox5-no-such-terminal
wait_for "Keys so far:"
[[ $(row 1) == "╔"* ]] || fail "an unknown TERM does not draw the frame: $(row 1)"
keys Escape Escape
wait_for "EXITED 0"
grep -qF 'The terminal type "ox5-no-such-terminal" is not known here; drawing as xterm-256color.' \
  "$work/err" || fail "no notice for an unknown TERM: $(cat "$work/err")"

start TERM=dumb
wait_for "EXITED 1"
grep -qF "cannot place the cursor" "$work/err" || fail "TERM=dumb: $(cat "$work/err")"

start TERM=tmux-256color OX5_ASCII=1
wait_for "Keys so far:"
[[ $(row 1) =~ ^[[:print:]]{80}$ ]] || fail "OX5_ASCII=1 draws other than ASCII: $(row 1)"
[[ $(row 1) != *"═"* ]] || fail "OX5_ASCII=1 draws box characters: $(row 1)"
keys Escape Escape
wait_for "EXITED 0"
echo "PASS"
