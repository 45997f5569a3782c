#!/usr/bin/env bash
# ox5-keys in a real terminal: the codes shown for keys sent through tmux, once as an xterm
# and once with tmux's own terminal type; Esc twice ends it with the terminal restored and
# the last screen left readable.
# Usage: keys_codes.sh <bin-dir> <source-dir>
set -euo pipefail
bin_dir=$1
if ! command -v tmux >/dev/null; then
  echo "tmux is not installed: skipping the terminal test"
  exit 77  # ctest counts it as skipped, not passed
fi

socket=""
tmux_() { LC_ALL=C.UTF-8 tmux -L "$socket" -f /dev/null "$@"; }
trap '[ -z "$socket" ] || tmux_ kill-server 2>/dev/null || true' EXIT

# wait_for <text>: until the pane shows text, or fail after 10 seconds.
wait_for() {
  for _ in $(seq 100); do
    if tmux_ capture-pane -p -t keys -S -50 | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "FAIL ($term): the pane never showed: $1" >&2
  tmux_ capture-pane -p -t keys -S -50 >&2
  exit 1
}

# Each key sent, and what the programs must receive for it.
keys=(M-F3 C-Right BTab PPage F5 M-k é Escape)
codes=("Key: 0 + 106 (Alt-F3)" "Key: 0 + 116 (Ctrl-Right)" "Key: 0 + 15 (Shift-Tab)"
       "Key: 0 + 73 (PgUp)" "Key: 0 + 63 (F5)" "Key: 0 + 37 (Alt-K)" "Key: 130 (é)"
       "Key: 27 (Esc)")

for term in xterm-256color tmux-own; do
  socket="ox5-keys-codes-$$-$term"
  tmux_ new-session -d -s keys -x 80 -y 25 -e LC_ALL=C.UTF-8
  if [ "$term" = tmux-own ]; then
    set_term=""  # the TERM tmux gives its panes
  else
    set_term="TERM=$term"
  fi
  tmux_ send-keys -t keys "clear; env $set_term '$bin_dir/ox5-keys'; echo \"ended \$?\"; stty -a | tr ' ' '\\n' | grep -x -e echo -e -echo -e icanon -e -icanon" Enter
  wait_for "Keys so far:"
  for i in "${!keys[@]}"; do
    tmux_ send-keys -t keys "${keys[$i]}"
    # The newest key is the last one of the list, and stands in the reverse-video field.
    wait_for "Last key:  ${codes[$i]}"
  done
  listed=$(tmux_ capture-pane -p -t keys | grep -o 'Key: [^)]*)' | tail -n +2)
  expected=$(printf '%s\n' "${codes[@]}")
  if [ "$listed" != "$expected" ]; then
    echo "FAIL ($term): keys listed:" >&2; echo "$listed" >&2; exit 1
  fi
  tmux_ send-keys -t keys Escape
  wait_for "ended 0"
  wait_for "icanon"
  pane=$(tmux_ capture-pane -p -t keys -S -100)
  if grep -qx -e '-echo' -e '-icanon' <<<"$pane"; then
    echo "FAIL ($term): the terminal was not restored" >&2; echo "$pane" >&2; exit 1
  fi
  # The last screen stays readable after the program's own screen is gone.
  grep -qF "Keys so far:" <<<"$pane" || { echo "FAIL ($term): last screen not left" >&2; exit 1; }
  tmux_ kill-server
  echo "ok: $term"
done
