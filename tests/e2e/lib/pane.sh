# Sourced by the end-to-end scripts that drive a program in the tmux pane "ox5" of the
# server named by $socket (which a script may change between programs).

# fail <message>: the message and the screen as it stands, then the script ends.
fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  tmux -L "$socket" capture-pane -p -t ox5 >&2 || true
  exit 1
}

# The pane is looked at every 20 ms: a script waits for the screen a few hundred times, and
# each look costs about as much as a tmux call.
pane_deadline() { echo $((${EPOCHREALTIME/./} + 20000000)); }  # 20 seconds from now, in us

# wait_for <text>: until the pane shows the text, or fail after 20 seconds.
wait_for() {
  local deadline
  deadline=$(pane_deadline)
  until tmux -L "$socket" capture-pane -p -t ox5 | grep -qF -- "$1"; do
    ((${EPOCHREALTIME/./} < deadline)) || fail "the screen never showed \"$1\""
    sleep 0.02
  done
}

keys() { tmux -L "$socket" send-keys -t ox5 "$@"; }

# start_e2e <name> <folder>...: skips the script when tmux is missing; otherwise makes the work
# folder $work with the given folders in it, names the tmux server $socket after <name>, and
# removes both when the script ends.
start_e2e() {
  if ! command -v tmux >/dev/null; then
    echo "tmux is not installed: skipping the terminal test"
    exit 77  # ctest counts it as skipped, not passed
  fi
  work=$(mktemp -d "${TMPDIR:-/tmp}/ox5-e2e.XXXXXX")
  socket="ox5-e2e-$1-$$"
  shift
  trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
  local folder
  for folder in "$@"; do mkdir -p "$work/$folder"; done
}

# start_program <folder> <program> [TERM]: the built program ($bin) started in a new pane, in
# that folder, with the drives file of $work/config; the pane shows "EXITED <status>" after it.
start_program() {
  tmux -L "$socket" -f /dev/null new-session -d -s ox5 -x 80 -y 25 \
    "cd '$1' && env XDG_CONFIG_HOME='$work/config' LANG=C.UTF-8 TERM=${3:-tmux-256color} \
     '$bin/$2'; echo \"EXITED \$?\"; sleep 600"
}

# start_run_sh [argument...]: ./run.sh of the source ($src) started in a new pane as a user
# whose home is $work/home, on the programs of $bin; the pane shows "EXITED <status>" after it.
start_run_sh() {
  local arguments=""
  (($#)) && printf -v arguments ' %q' "$@"
  tmux -L "$socket" -f /dev/null new-session -d -s ox5 -x 80 -y 25 \
    "env HOME='$work/home' XDG_CONFIG_HOME='$work/config' OX5_BIN='$bin' LANG=C.UTF-8 \
     TERM=tmux-256color '$src/run.sh'$arguments; echo \"EXITED \$?\"; sleep 600"
}

# first_run_to_menu: OX5-READ started for the first time (no options file, no catalog): the
# options file made with its defaults and the catalog OX5-FILE created, until the main menu.
first_run_to_menu() {
  wait_for "Enter drive containing OX5-PGM.DTA (X if not available):"
  keys X
  wait_for "All the above correct?.. Yes"
  keys Up
  wait_for "Is this a new catalog?"
  keys Y
  wait_for "Confirm: Create new catalog with the name OX5-FILE? (Y/N)"
  keys Y
  keys Y
  wait_for "Press #, first letter or Fkey."
}

# wait_cursor <row>: until the cursor stands on that screen row (1-25). OX5-SORT's fields drop
# a key typed before they open, so the next key waits for its field.
wait_cursor() {
  local deadline
  deadline=$(pane_deadline)
  until [[ $(tmux -L "$socket" display -p -t ox5 '#{cursor_y}') == $(($1 - 1)) ]]; do
    ((${EPOCHREALTIME/./} < deadline)) || fail "the cursor never reached row $1"
    sleep 0.02
  done
}

# sort_whole_catalog: at the first question of an OX5-SORT report, the whole range and the
# catalog OX5-FILE.DTA on the drive offered, up to the question that follows.
sort_whole_catalog() {
  wait_for "Enter all or first part of sorted field to START with:"
  keys Enter
  wait_cursor 9
  keys Enter
  wait_for "Name of data file: OX5-FILE.DTA"
  keys Enter
  wait_for "Which drive has OX5-FILE.DTA?"
  keys Enter
}

# name_the_disk <name>: at OX5-READ's disk-name question of a read, the name typed and the
# disk's label left as it is.
name_the_disk() {
  wait_for "to use same disk name or enter new name or"
  keys "$1" Enter
  wait_for "Do you want to change the disk label (y/N)?"
  keys N
}
