#!/usr/bin/env bash
# OX5-READ killed with SIGKILL at random moments of a disk read of a 5,000-file tree (new
# reads into an empty catalog, second-disk reads, update re-reads of a changed tree) and at the
# idle main menu after a read. After each kill the catalog is opened again: it must check clean
# and hold exactly what the last commit before the kill held (ox5-check --tree of the files as
# the kill left them, which applies the journal, equals the listing after the open). Then a
# data disk that fills up during a read, and a hang-up: the catalog stays as of its last commit.
# Usage: read_kills.sh <bin-dir> <source-dir>   (OX5_KILLS sets the number of kills, 40)
set -euo pipefail
bin=$(cd "$1" && pwd)
if ! command -v tmux >/dev/null; then
  echo "tmux is not installed: skipping the terminal test"
  exit 77  # ctest counts it as skipped, not passed
fi
kills=${OX5_KILLS:-40}

work=$(mktemp -d "${TMPDIR:-/tmp}/ox5-e2e.XXXXXX")
base_socket="ox5-e2e-kills-$$"
socket=$base_socket
runs=0
mounted=""
cleanup() {
  for r in $(seq 0 "$runs"); do tmux -L "$base_socket-$r" kill-server 2>/dev/null || true; done
  tmux -L "$base_socket" kill-server 2>/dev/null || true
  [[ -n $mounted ]] && umount "$mounted" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/lib/pane.sh"

# The tree: 250 directories of 20 files (5,000 files), two levels. Its changed copy for the
# update re-reads loses every fifth directory's first file and gains a file in every seventh.
tree=$work/tree
for d in $(seq -w 0 24); do
  for s in $(seq -w 0 9); do
    mkdir -p "$tree/D$d/S$s"
    (cd "$tree/D$d/S$s" && touch $(printf 'F%02d.TXT ' $(seq 0 19)))
  done
done
changed=$work/changed
cp -r "$tree" "$changed"
n=0
for dir in "$changed"/D*/S*; do
  n=$((n + 1))
  ((n % 5 == 0)) && rm "$dir/F00.TXT"
  ((n % 7 == 0)) && printf 'new' >"$dir/NEW.TXT"
done

c=$work/c
mkdir -p "$c" "$work/config/orbinex"
drives() { printf 'A: %s\nC: %s\n' "$1" "$2" >"$work/config/orbinex/drives"; }
drives "$tree" "$c"
catalog=$c/OX5-FILE.DTA

# start: OX5-READ in the pane, its process id in $work/pid, up to the main menu.
start() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  runs=$((runs + 1))
  socket="$base_socket-$runs"  # a new server each time: the old one may still be going down
  rm -f "$work/pid"
  # EXITED goes to the start of a line of its own: the shell's "Killed" line names the
  # program's whole path, which can run past column 80 and cut the word in two, and a killed
  # program leaves the terminal without its carriage return after a line feed.
  tmux -L "$socket" -f /dev/null new-session -d -s ox5 -x 80 -y 25 \
    "cd '$c' && env XDG_CONFIG_HOME='$work/config' LANG=C.UTF-8 TERM=tmux-256color \
     sh -c 'echo \$\$ >\"$work/pid\"; exec \"$bin/ox5-read\"'; printf '\\r\\nEXITED %s\\r\\n' \$?; sleep 600"
  wait_for "All the above correct?.. Yes"
  keys Y
  wait_for "Press #, first letter or Fkey."
}

# read_disk <name> [update]: menu item 1 up to the subdirectory question, answered Y.
read_disk() {
  keys 1
  wait_for "Enter drive:\\path"
  keys A: Enter
  wait_for "to use same disk name or enter new name or"
  keys "$1" Enter
  wait_for "Do you want to change the disk label (y/N)?"
  keys N
  if [[ ${2:-} == update ]]; then
    wait_for "That disk name is already in the catalog."
    keys U
    # The update pauses after the first path until told to stop asking.
    wait_for "to quit asking."
    keys Q
  fi
  wait_for "Done.  Add sub-directories in this path? (Y/n)"
  keys Y
}

# The first run: the options file and an empty catalog; then the catalogs the kills start from.
start_program "$c" "ox5-read"
first_run_to_menu
keys Q
wait_for "EXITED 0"
cp "$catalog" "$work/empty.DTA"

start
read_disk DISK1
began=$(date +%s%N)
for _ in $(seq 1 4000); do  # the read's length, seen closely
  tmux -L "$socket" capture-pane -p -t ox5 | grep -qF 'Enter drive:\path' && break
  sleep 0.005
done
took=$((($(date +%s%N) - began) / 1000000))
keys Escape
wait_for "Press #, first letter or Fkey."
keys Q
wait_for "EXITED 0"
"$bin/ox5-check" "$catalog" >/dev/null || fail "the full read does not check clean"
[[ $("$bin/ox5-check" --tree "$catalog" | grep -c '^    FILE') == 5000 ]] || fail "the full read lacks files"
cp "$catalog" "$work/one.DTA"

# reopen_and_check <what>: the catalog opened again after a kill; clean, and as committed.
clean=0
kept_total=0
journals=0
reopen_and_check() {
  local committed reopened
  committed=$("$bin/ox5-check" --tree "$catalog" 2>/dev/null) || true
  local had_journal=0
  [[ -f $c/OX5-FILE.DTJ ]] && had_journal=1
  start
  if ((had_journal)); then
    journals=$((journals + 1))
    wait_for "The catalog was not closed; the changes since the last save were undone."
  fi
  keys Q
  wait_for "EXITED 0"
  [[ ! -f $c/OX5-FILE.DTJ ]] || fail "$1: the journal is still there after the open"
  "$bin/ox5-check" "$catalog" >"$work/check" || fail "$1: $(head -5 "$work/check")"
  reopened=$("$bin/ox5-check" --tree "$catalog")
  [[ $reopened == "$committed" ]] || fail "$1: the open did not keep what was committed"
  clean=$((clean + 1))
  kept_total=$((kept_total + $(grep -c '^  PATH' <<<"$reopened" || true)))
}

kind_of_run() {  # four kinds in turn: new read, second disk, update re-read, idle menu
  case $(($1 % 4)) in
    0) echo new ;;
    1) echo second ;;
    2) echo update ;;
    3) echo idle ;;
  esac
}

for k in $(seq 0 $((kills - 1))); do
  what=$(kind_of_run "$k")
  case $what in
    new) cp "$work/empty.DTA" "$catalog"; drives "$tree" "$c" ;;
    second) cp "$work/one.DTA" "$catalog"; drives "$tree" "$c" ;;
    update) cp "$work/one.DTA" "$catalog"; drives "$changed" "$c" ;;
    idle) cp "$work/empty.DTA" "$catalog"; drives "$tree" "$c" ;;
  esac
  rm -f "$c/OX5-FILE.DT2" "$c/OX5-FILE.DTJ"
  start
  case $what in
    new) read_disk DISK1 ;;
    second) read_disk DISK2 ;;
    update) read_disk DISK1 update ;;
    idle)
      read_disk DISK1
      wait_for "Enter drive:\\path"
      keys Escape
      wait_for "Press #, first letter or Fkey."
      ;;
  esac
  # A moment of the read: within its measured length (some kills still find it done).
  delay_ms=$((RANDOM % (took + 1)))
  [[ $what == idle ]] && delay_ms=$((RANDOM % 300))
  sleep "$(printf '0.%03d' $((delay_ms % 1000)))"
  sleep $((delay_ms / 1000))
  kill -KILL "$(cat "$work/pid")"
  wait_for "EXITED"  # gone, and its lock on the catalog with it
  [[ -n ${OX5_KILLS_VERBOSE:-} ]] && echo "kill $k: $what after $delay_ms ms, journal $([[ -f $c/OX5-FILE.DTJ ]] && echo yes || echo no)"
  reopen_and_check "kill $k ($what after ${delay_ms} ms)"
done
echo "kills $kills / clean $clean / directories kept $kept_total / journals found $journals (read ${took} ms)"

# A data disk that fills up during a read, then a hang-up: the read stops with error 61, the
# hang-up closes what it can, and the catalog is as of its last commit. Needs a small tmpfs.
if [[ $(id -u) == 0 ]] && mkdir -p "$work/small" && mount -t tmpfs -o size=160k tmpfs "$work/small" 2>/dev/null; then
  mounted=$work/small
  for run in 1 2; do
    rm -rf "${mounted:?}"/*
    cp "$c/OX5-PGM.DTA" "$work/empty.DTA" "$mounted/"
    mv "$mounted/empty.DTA" "$mounted/OX5-FILE.DTA"
    saved_c=$c
    c=$mounted
    catalog=$c/OX5-FILE.DTA
    drives "$tree" "$c"
    start
    read_disk "FULL$run"
    wait_for "Error  61"
    [[ $run == 2 ]] && keys Enter && wait_for "Press #, first letter or Fkey."
    # The program still runs (and holds its catalog): a copy of its files is checked.
    rm -rf "$work/snap" && mkdir "$work/snap"
    for f in "$c"/OX5-FILE.DT?; do cp "$f" "$work/snap/K.${f##*.}"; done
    committed=$("$bin/ox5-check" --tree "$work/snap/K.DTA" 2>/dev/null) || fail "full disk: the committed catalog is not clean"
    kill -HUP "$(cat "$work/pid")"
    wait_for "EXITED"
    "$bin/ox5-check" "$catalog" >"$work/check" || fail "full disk, hang-up: $(head -5 "$work/check")"
    [[ $("$bin/ox5-check" --tree "$catalog" 2>/dev/null) == "$committed" ]] || fail "full disk: the hang-up lost commits"
    mount -o remount,size=20m "$mounted"
    start
    keys Q
    wait_for "EXITED 0"
    "$bin/ox5-check" "$catalog" >"$work/check" || fail "full disk, reopened: $(head -5 "$work/check")"
    [[ $("$bin/ox5-check" --tree "$catalog") == "$committed" ]] || fail "full disk: the open lost commits"
    echo "full disk + hang-up $run: clean, $(grep -c '^  PATH' <<<"$committed") directories kept"
    tmux -L "$socket" kill-server 2>/dev/null || true
    sleep 0.2
    umount "$mounted"
    mount -t tmpfs -o size=160k tmpfs "$mounted"
    c=$saved_c
    catalog=$c/OX5-FILE.DTA
  done
else
  echo "not root: the full-disk case is skipped"
fi
echo "PASS"
