#!/usr/bin/env bash
# The terminal front end's drawing, seen through tmux: box-drawing characters and a
# reverse-video field in a C locale, the request to enlarge a small terminal (keys pressed
# behind it dropped) and the redraw after it, the terminal restored when the program is ended by SIGTERM, and an input field's
# cursor shown again after the terminal was too small.
# Usage: keys_screen.sh <bin-dir> <source-dir>
set -euo pipefail
bin_dir=$1
if ! command -v tmux >/dev/null; then
  echo "tmux is not installed: skipping the terminal test"
  exit 77  # ctest counts it as skipped, not passed
fi

socket="ox5-keys-screen-$$"
work=$(mktemp -d)
tmux_() { LC_ALL=C.UTF-8 tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $1" >&2
  tmux_ capture-pane -p -t keys -S -50 >&2 || true
  exit 1
}
wait_for() {  # wait_for <text>: until the pane shows it, at most 10 seconds
  for _ in $(seq 100); do
    if tmux_ capture-pane -p -t keys -S -50 | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "the pane never showed: $1"
}
row() { tmux_ capture-pane -p -t keys | sed -n "${1}p"; }

tmux_ new-session -d -s keys -x 80 -y 25 -e LC_ALL=C.UTF-8
tmux_ set-option -t keys window-size manual
# A C locale: the glyphs must still come out as box drawing, not as bytes or look-alikes.
tmux_ send-keys -t keys "clear; sh -c 'echo \$\$ > $work/pid; exec env -u LC_ALL -u LC_CTYPE LANG=C $bin_dir/ox5-keys'; echo \"ended \$?\"; stty -a | tr ' ' '\\n' | grep -x -e echo -e -echo -e icanon -e -icanon" Enter
wait_for "Keys so far:"

bar=$(printf '═%.0s' $(seq 78))
[ "$(row 1)" = "╔${bar}╗" ] || fail "top edge of the frame: $(row 1)"
[ "$(row 24)" = "╚${bar}╝" ] || fail "bottom edge of the frame: $(row 24)"
for r in 2 12 23; do
  [[ "$(row "$r")" =~ ^║.{78}║$ ]] || fail "sides of the frame on row $r: $(row "$r")"
done

tmux_ send-keys -t keys k
wait_for "Last key:  Key: 107 (k)"
# The field is black on light grey; the label before it is not.
line=$(tmux_ capture-pane -p -e -t keys | sed -n 8p)
esc=$'\e'
[[ "$line" =~ Last\ key:(.*)Key:\ 107\ \(k\) ]] || fail "field row: $line"
between=${BASH_REMATCH[1]}
[[ "$between" == *"${esc}[47m"* || "$between" == *"${esc}[7m"* ]] || fail "field not in reverse video: $line"
[[ "${line%%Last key:*}" != *"${esc}[47m"* ]] || fail "label in reverse video: $line"

tmux_ resize-window -t keys -x 60 -y 20
wait_for "Please enlarge the terminal to at least 80 x 25."
wait_for "It is now 60 x 20."
# A key pressed behind the request is dropped, never acted on once the screen is back.
tmux_ send-keys -t keys j
sleep 0.3
tmux_ resize-window -t keys -x 80 -y 25
wait_for "Last key:  Key: 107 (k)"
[ "$(row 1)" = "╔${bar}╗" ] || fail "frame not redrawn after the resize: $(row 1)"
sleep 0.3
tmux_ capture-pane -p -t keys | grep -qF "Key: 106 (j)" && fail "a key pressed behind the request was acted on"
tmux_ send-keys -t keys m
wait_for "Last key:  Key: 109 (m)"

kill -TERM "$(cat "$work/pid")"
wait_for "ended 143"
wait_for "icanon"
pane=$(tmux_ capture-pane -p -t keys -S -100)
if grep -qx -e '-echo' -e '-icanon' <<<"$pane"; then fail "the terminal was not restored"; fi

# A program waiting in an input field: its cursor is visible on the field, hidden while the
# terminal is too small, and visible on the field again after the terminal is enlarged.
cursor() { tmux_ display -p -t keys '#{cursor_flag} #{cursor_y},#{cursor_x}'; }
mkdir -p "$work/home" "$work/config" "$work/c"
tmux_ send-keys -t keys "clear; cd $work/c; sh -c 'echo \$\$ > $work/pid; exec env HOME=$work/home XDG_CONFIG_HOME=$work/config $bin_dir/ox5-read'" Enter
prompt="Enter drive containing OX5-PGM.DTA (X if not available):"
wait_for "$prompt"
field=$(cursor)
[[ "$field" == "1 "* ]] || fail "no visible cursor on the first field: $field"
tmux_ resize-window -t keys -x 60 -y 20
wait_for "Please enlarge the terminal to at least 80 x 25."
[[ "$(cursor)" == "0 "* ]] || fail "a cursor is shown over the request to enlarge: $(cursor)"
tmux_ resize-window -t keys -x 80 -y 25
wait_for "$prompt"
for _ in $(seq 50); do [ "$(cursor)" = "$field" ] && break; sleep 0.1; done
[ "$(cursor)" = "$field" ] || fail "cursor after the resize: $(cursor), before it: $field"
kill -TERM "$(cat "$work/pid")"
echo "ok"
