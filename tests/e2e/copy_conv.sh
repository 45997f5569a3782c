#!/usr/bin/env bash
# OX5-CONV and OX5-COPY in a real terminal (tmux): a version-4 catalog is converted through
# the questions, then the converted catalog is copied with one disk excluded in the grid.
# Both results are checked with ox5-check, and the copy's tree is the converted tree without
# the excluded disk.
# Usage: copy_conv.sh <bin-dir> <source-dir>
set -euo pipefail
bin=$(cd "$1" && pwd)
if ! command -v tmux >/dev/null; then
  echo "tmux is not installed: skipping the terminal test"
  exit 77  # ctest counts it as skipped, not passed
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/ox5-e2e.XXXXXX")
sockets=()
socket=""
cleanup() {
  for s in "${sockets[@]}"; do tmux -L "$s" kill-server 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/c" "$work/config"

source "$(dirname "$0")/lib/pane.sh"
# run <program> [TERM]: starts it in a pane of its own tmux server, with C: the work folder.
run() {
  socket="ox5-e2e-$1-${#sockets[@]}-$$"
  sockets+=("$socket")
  start_program "$work/c" "$1" "${2:-tmux-256color}"
}

# The version-4 pair: three disks, five entries of which three are files.
printf '3,5\r\n' >"$work/c/OLD.DT2"
printf '%-8s %-19s%s\r\n' DISK1 "Double-Sided 9-sect" " 120" DISK2 "Single-Sided 8-sect" " 5" \
  DISK3 "Double-Sided 8-sect" " 40" >>"$work/c/OLD.DT2"
record() { printf '%-8s.%-3s%-8s%-10s%-36s%s%6s\r\n' "$@" >>"$work/c/OLD.DTA"; }
record LABEL "" DISK1 "Vol. Name " "" 01/01/80 0
record COMMAND COM DISK1 System "Command processor" 01/01/80 17792
record PAC EXE DISK2 "" "" 03/01/85 4000
record GAMES "" DISK3 "Subdir.   " "" 05/05/86 0
record NOTES TXT DISK3 "" "My notes" 12/31/99 100

run ox5-conv
wait_for "What is the filename of your OX4 catalog?"
keys OLD Enter
wait_for "What name do you want to give the OX5 catalog?"
keys CAT1 Enter
wait_for "What should the maximum description length be?"
keys 30 Enter
wait_for "EXITED 0"
wait_for "2 Descriptions"
wait_for "3 Files"
"$bin/ox5-check" "$work/c/CAT1.DTA" || fail "the converted catalog is not clean"

# A terminal without a separate screen for full-screen programs (the Linux console): the
# summary is drawn before the program ends and stays in the pane, blank rows and all.
run ox5-conv linux
wait_for "What is the filename of your OX4 catalog?"
keys OLD Enter
wait_for "What name do you want to give the OX5 catalog?"
keys CAT3 Enter
wait_for "What should the maximum description length be?"
keys 30 Enter
wait_for "EXITED 0"
summary=$(tmux -L "$socket" capture-pane -p -t ox5)
for line in "    3 Disks" "    3 Files" "    2 Descriptions"; do
  grep -qF -- "$line" <<<"$summary" || fail "the summary line \"$line\" is not in the pane"
done
# Esc at a question ends the program, with nothing written.
run ox5-conv
wait_for "What is the filename of your OX4 catalog?"
keys OLD Enter
wait_for "What name do you want to give the OX5 catalog?"
keys Escape
wait_for "EXITED 0"
[[ ! -e $work/c/CAT4.DTA ]] || fail "Esc wrote a catalog"

# The options the copy reads its colours from.
: >"$work/c/OX5-PGM.DTA"
for i in $(seq 1 61); do
  case $i in 1) v=OX5-READ ;; 2) v=OX5-CAT ;; 3) v=OX5-SORT ;; 4) v=OX5-FIND ;; 5) v=OX5-FILE ;;
    6) v=-DIRLIST ;; 14) v=" 7" ;; 15) v=" 0" ;; 16) v=" 15" ;; *) v="" ;; esac
  printf '"%s"\r\n' "$v" >>"$work/c/OX5-PGM.DTA"
done

run ox5-copy
wait_for "Drive and filename of your OX5 catalog?"
keys CAT1 Enter
wait_for "Drive and name to use for the NEW catalog?"
keys CAT2 Enter
wait_for "What should NEW maximum description length be?"
keys 30 Enter
wait_for "Use cursor keys to position;  S=Select  E=Exclude  ESCape when finished"
wait_for "DISK3"
keys Right E
wait_for "E DISK2"
keys Escape
wait_for "Press any key to continue:"
keys x
wait_for "EXITED 0"

"$bin/ox5-check" "$work/c/CAT2.DTA" || fail "the copy is not clean"
"$bin/ox5-check" --tree "$work/c/CAT1.DTA" |
  awk '/^DISK / { skip = ($2 == "\"DISK2\"") } !skip' |
  sed 's/disks 3 paths 3 files 3/disks 2 paths 2 files 2/' >"$work/want"
"$bin/ox5-check" --tree "$work/c/CAT2.DTA" >"$work/got"
diff -u "$work/want" "$work/got" || fail "the copy's tree is not the converted tree without DISK2"
grep -q "My notes" "$work/got" || fail "descriptions were not copied"
echo "ok: converted and copied"
