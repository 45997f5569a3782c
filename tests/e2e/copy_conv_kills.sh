#!/usr/bin/env bash
# OX5-COPY and OX5-CONV killed with SIGKILL at random moments of their writing, each into a
# catalog of the new name that already exists (the copy answers "Y" to re-using it). After
# each kill the catalog of that name is checked as the kill left it: no catalog at all, or a
# pair that checks clean and is the old catalog or the whole new one. The next start of the
# program on that name settles what the kill left: then it is the old catalog or the new one
# (the new one wherever it was committed, the one left otherwise), and no temporary file is
# left. Last, both programs under a file-size limit: error 61 on
# the screen, the old catalog kept, and a normal end.
# Usage: copy_conv_kills.sh <bin-dir> <source-dir>   (OX5_KILLS sets the number of kills, 30)
set -euo pipefail
bin=$(cd "$1" && pwd)
if ! command -v tmux >/dev/null; then
  echo "tmux is not installed: skipping the terminal test"
  exit 77  # ctest counts it as skipped, not passed
fi
kills=${OX5_KILLS:-30}

work=$(mktemp -d "${TMPDIR:-/tmp}/ox5-e2e.XXXXXX")
base_socket="ox5-e2e-copy-kills-$$"
socket=$base_socket
runs=0
cleanup() {
  for r in $(seq 0 "$runs"); do tmux -L "$base_socket-$r" kill-server 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/lib/pane.sh"
c=$work/c
mkdir -p "$c" "$work/config"

# start <program> [limit]: the program in a pane of a new tmux server, its process id in
# $work/pid; limit is a file-size limit for ulimit -f (blocks of 512 or 1024 bytes, by shell).
start() {
  runs=$((runs + 1))
  socket="$base_socket-$runs"
  rm -f "$work/pid"
  tmux -L "$socket" -f /dev/null new-session -d -s ox5 -x 80 -y 25 \
    "cd '$c' && ulimit -f ${2:-unlimited} && env XDG_CONFIG_HOME='$work/config' LANG=C.UTF-8 TERM=tmux-256color \
     sh -c 'echo \$\$ >\"$work/pid\"; exec \"$bin/$1\"'; printf '\\r\\nEXITED %s\\r\\n' \$?; sleep 600"
}
# took_ms <text>: milliseconds until the pane shows the text, looked at closely.
took_ms() {
  local began
  began=$(date +%s%N)
  for _ in $(seq 1 4000); do
    tmux -L "$socket" capture-pane -p -t ox5 | grep -qF -- "$1" && break
    sleep 0.002
  done
  echo $((($(date +%s%N) - began) / 1000000))
}
finish() {  # the server of the last run goes
  tmux -L "$socket" kill-server 2>/dev/null || true
}

# A version-4 catalog of 20 disks and 8,000 files, every third one described.
{
  printf '20,8000\r\n'
  for d in $(seq -w 1 20); do printf '%-8s %-19s%s\r\n' "DISK$d" "Double-Sided 9-sect" " 120"; done
} >"$c/OLD.DT2"
awk 'BEGIN {
  for (r = 0; r < 8000; r++) {
    desc = (r % 3 == 0) ? sprintf("File %d", r) : ""
    printf "%-8s.%-3s%-8s%-10s%-36s%s%6d\r\n", sprintf("F%d", r), "DAT", sprintf("DISK%02d", r % 20 + 1), "", desc, "06/15/90", r
  }
}' >"$c/OLD.DTA"

# The options the copy reads its colours from.
: >"$c/OX5-PGM.DTA"
for i in $(seq 1 61); do
  case $i in 1) v=OX5-READ ;; 2) v=OX5-CAT ;; 3) v=OX5-SORT ;; 5) v=OX5-FILE ;; 14) v=" 7" ;; 15) v=" 0" ;; 16) v=" 15" ;; *) v="" ;; esac
  printf '"%s"\r\n' "$v" >>"$c/OX5-PGM.DTA"
done

# convert <new name> <width>: OX5-CONV through its questions.
convert() {
  start ox5-conv "${3:-}"
  wait_for "What is the filename of your OX4 catalog?"
  keys OLD Enter
  wait_for "What name do you want to give the OX5 catalog?"
  keys "$1" Enter
  wait_for "What should the maximum description length be?"
  keys "$2" Enter
}
# copy_to <new name>: OX5-COPY of BIG through its questions and the grid, up to its writing.
copy_to() {
  start ox5-copy "${2:-}"
  wait_for "Drive and filename of your OX5 catalog?"
  keys BIG Enter
  wait_for "Drive and name to use for the NEW catalog?"
  keys "$1" Enter
  wait_for "What should NEW maximum description length be?"
  keys 20 Enter
  if [[ -f $c/$1.DTA ]]; then
    wait_for "Re-use? (Y/N)"
    keys Y
  fi
  wait_for "Use cursor keys to position;"
  keys Escape
}

# The catalogs: BIG (the copy's source), OLDCAT (what every target holds before a run), and
# the new catalogs an uninterrupted copy and conversion make.
convert BIG 30
wait_for "EXITED 0"
convert OLDCAT 5
wait_for "EXITED 0"
finish
"$bin/ox5-check" "$c/BIG.DTA" >/dev/null || fail "the converted catalog is not clean"
cp "$c/OLDCAT.DTA" "$work/old.DTA" && cp "$c/OLDCAT.DT2" "$work/old.DT2"
old_tree=$("$bin/ox5-check" --tree "$work/old.DTA")
reset_target() {  # the target NEW holds the old catalog, and nothing else of that name
  rm -f "$c"/NEW.*
  cp "$work/old.DTA" "$c/NEW.DTA" && cp "$work/old.DT2" "$c/NEW.DT2"
}

reset_target
convert NEW 20
conv_took=$(took_ms "EXITED 0")
wait_for "EXITED 0"
finish
conv_tree=$("$bin/ox5-check" --tree "$c/NEW.DTA")
reset_target
copy_to NEW
copy_took=$(took_ms "Press any key to continue:")
wait_for "Press any key to continue:"
keys x
wait_for "EXITED 0"
finish
copy_tree=$("$bin/ox5-check" --tree "$c/NEW.DTA")
[[ $copy_tree != "$old_tree" && $conv_tree != "$old_tree" ]] || fail "the new catalogs equal the old one"

# what_is_there <what> <new tree>: "old", "new" or "none" (the pair between its renames); fails
# on anything else.
what_is_there() {
  if [[ ! -f $c/NEW.DTA ]]; then
    [[ -f $c/NEW.\$TA ]] || fail "$1: no catalog and no committed new one"
    echo none
    return
  fi
  "$bin/ox5-check" "$c/NEW.DTA" >"$work/check" || fail "$1: $(head -5 "$work/check")"
  local tree
  tree=$("$bin/ox5-check" --tree "$c/NEW.DTA")
  if [[ $tree == "$old_tree" ]]; then
    echo old
  elif [[ $tree == "$2" ]]; then
    echo new
  else
    fail "$1: the catalog is neither the old one nor the new one"
  fi
}

declare -A seen=()
for k in $(seq 0 $((kills - 1))); do
  reset_target
  if ((k % 2 == 0)); then
    program=copy took=$copy_took want=$copy_tree
    copy_to NEW
  else
    program=conv took=$conv_took want=$conv_tree
    convert NEW 20
  fi
  delay_ms=$((RANDOM % (took + 5)))
  sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
  kill -KILL "$(cat "$work/pid")" 2>/dev/null || true  # it may have ended already
  wait_for "EXITED"
  finish
  what="kill $k ($program after ${delay_ms} ms)"
  left=$(what_is_there "$what" "$want")
  committed=0  # the new catalog was complete and committed: settling puts it in place
  [[ -f $c/NEW.\$TA ]] && committed=1
  # The next start on that name settles it: a copy asked about re-using it says N, a
  # conversion is given an old catalog that is not there.
  if [[ $program == copy ]]; then
    start ox5-copy
    wait_for "Drive and filename of your OX5 catalog?"
    keys BIG Enter
    wait_for "Drive and name to use for the NEW catalog?"
    keys NEW Enter
    wait_for "What should NEW maximum description length be?"
    keys Enter
    wait_for "Re-use? (Y/N)"
    keys N
    wait_for "Press any key to continue:"
    keys x
    wait_for "EXITED 0"
  else
    start ox5-conv
    wait_for "What is the filename of your OX4 catalog?"
    keys NOSUCH Enter
    wait_for "What name do you want to give the OX5 catalog?"
    keys NEW Enter
    wait_for "What should the maximum description length be?"
    keys 20 Enter
    wait_for "'NOSUCH.DT2' not found"
    wait_for "EXITED 1"
  fi
  finish
  settled=$(what_is_there "$what, settled" "$want")
  [[ $settled != none ]] || fail "$what: settling left no catalog"
  ((committed)) && [[ $settled != new ]] && fail "$what: the committed catalog was not put in place"
  ((committed)) || [[ $left == "$settled" ]] || fail "$what: settling changed a whole catalog ($left, then $settled)"
  compgen -G "$c/NEW.\$*" >/dev/null && fail "$what: temporary files are left: $(ls "$c")"
  [[ -n ${OX5_KILLS_VERBOSE:-} ]] && echo "$what: $left$( ((committed)) && echo " (committed)"), settled $settled"
  seen[$program-$settled]=$((${seen[$program-$settled]:-0} + 1))
  seen[committed]=$((${seen[committed]:-0} + committed))
done
summary=""
for key in copy-old copy-new conv-old conv-new committed; do summary+="$key ${seen[$key]:-0} / "; done
echo "kills $kills: $summary(copy ${copy_took} ms, conversion ${conv_took} ms)"

# A file-size limit (ulimit -f 128) under the size of the new catalogs: a full disk, the old
# catalog kept, no temporary file, and the program ends as usual.
reset_target
copy_to NEW 128
wait_for "Error  61  at line"
wait_for "Press any key to continue:"
keys x
wait_for "Drive and filename of your OX5 catalog?"
keys Enter
wait_for "EXITED 0"
finish
[[ $(what_is_there "copy under a file-size limit" "$copy_tree") == old ]] || fail "the limit lost the old catalog"
reset_target
convert NEW 20 128
wait_for "Error 61  at line"
wait_for "EXITED 1"
finish
[[ $(what_is_there "conversion under a file-size limit" "$conv_tree") == old ]] || fail "the limit lost the old catalog"
compgen -G "$c/NEW.\$*" >/dev/null && fail "a file-size limit left temporary files: $(ls "$c")"
echo "file-size limit: error 61, the old catalog kept"
echo "PASS"
