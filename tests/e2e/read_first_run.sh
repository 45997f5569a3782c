#!/usr/bin/env bash
# The first run of OX5-READ through ./run.sh in a real terminal (tmux), in a fresh home folder
# with no options file: "X" creates the options, the configuration screen creates a new
# catalog, the main menu shows, Q ends on the exit screen. Then the files are checked, and a
# second run is ended by a hang-up at the main menu.
# Usage: read_first_run.sh <bin-dir> <source-dir>
set -euo pipefail
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/ox5-e2e.XXXXXX")
socket="ox5-e2e-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/config"

source "$(dirname "$0")/lib/pane.sh"

# The command line: --help and --version print and exit; anything else is refused.
"$bin/ox5-read" --help | grep -q "OX5-PGM.DTA" || fail "--help does not say where the options live"
"$bin/ox5-read" --help | grep -qF "$bin/ERR.MSG" || fail "--help does not say where ERR.MSG lies"
"$bin/ox5-read" --version | grep -q "ox5-read" || fail "--version does not name the program"
status=0
"$bin/ox5-read" --catalog 2>"$work/refused" >/dev/null || status=$?
[[ $status == 2 ]] || fail "an unknown argument ends with status $status, not 2"
grep -q "Usage:" "$work/refused" || fail "an unknown argument does not print the usage on standard error"

# run.sh --help prints its leading comment and nothing of the script.
[[ $("$src/run.sh" --help | tail -n 1) == *"printed."* ]] || fail "run.sh --help: $("$src/run.sh" --help | tail -n 1)"

# run.sh: options are options, never a folder; a folder that does not exist is created with a
# message when there is no terminal to ask on.
runsh() { HOME="$work/home" XDG_CONFIG_HOME="$work/config" OX5_BIN="$bin" "$src/run.sh" "$@"; }
(cd "$work" && runsh --version) | grep -q "ORBINEX 5" || fail "run.sh --version does not print the version"
status=0
(cd "$work" && runsh --catalog </dev/null >/dev/null 2>"$work/refused") || status=$?
[[ $status == 2 ]] || fail "run.sh --catalog ends with status $status, not 2"
[[ ! -e $work/--version && ! -e $work/--catalog ]] || fail "run.sh made a folder of an option"
status=0
runsh check NONE.DTA >/dev/null 2>"$work/refused" || status=$?
[[ $status == 2 ]] && grep -q "no such file" "$work/refused" || fail "run.sh check: $(cat "$work/refused")"

# A drives-file error names the user's own file and line, though run.sh maps C: itself; a
# folder with a blank and "#" in its name is drive C: as named.
mkdir -p "$work/config/orbinex"
printf 'C: /somewhere/else\nB /x\n' >"$work/config/orbinex/drives"
status=0
runsh "$work/my #1" </dev/null >/dev/null 2>"$work/refused" || status=$?
[[ $status == 1 ]] || fail "a bad drives file ends run.sh with status $status, not 1"
grep -q "$work/config/orbinex/drives:2: " "$work/refused" || fail "the drives error: $(cat "$work/refused")"
grep -q "creating the catalog folder" "$work/refused" || fail "run.sh did not say it creates the folder"
[[ -d "$work/my #1" ]] || fail "run.sh did not create the folder named"
rm "$work/config/orbinex/drives"

start_run_sh

wait_for "Enter drive containing OX5-PGM.DTA (X if not available):"
keys X
wait_for "All the above correct?.. Yes"
wait_for "Catalogs on the data drive:"
keys Up
wait_for "Is this a new catalog?"
keys Y
wait_for "Confirm: Create new catalog with the name OX5-FILE? (Y/N)"
keys Y
keys Y
wait_for "Press #, first letter or Fkey."
wait_for "Catalog: C:OX5-FILE"
keys Q
wait_for "Remember to back up your files:"
wait_for "OX5-FILE.DTA and OX5-FILE.DT2"
wait_for "EXITED 0"

folder="$work/home/orbinex"
[[ -d $folder ]] || fail "~/orbinex was not created"
options="$folder/OX5-PGM.DTA"
[[ -f $options ]] || fail "no options file"
lines=$(grep -c $'^".*"\r$' "$options" || true)
total=$(wc -l <"$options")
[[ $lines == 61 && $total == 61 ]] || fail "OX5-PGM.DTA holds $lines quoted CR LF lines of $total"
[[ $(head -n 1 "$options") == $'"OX5-READ"\r' ]] || fail "OX5-PGM.DTA does not begin with \"OX5-READ\""
catalog="$folder/OX5-FILE.DTA"
[[ -f $catalog ]] || fail "no catalog file"
size=$(stat -c %s "$catalog")
[[ $size == 32 ]] || fail "OX5-FILE.DTA is $size bytes, not one 32-byte record"
[[ $(head -c 1 "$catalog") == H ]] || fail "OX5-FILE.DTA does not start with a header record"
if [[ -x $bin/ox5-check ]]; then
  (cd "$folder" && "$bin/ox5-check" OX5-FILE.DTA >/dev/null) || fail "ox5-check finds faults"
fi
[[ -z $(ls -A "$src" | grep -E '^(OX5-|orbinex)' || true) ]] || fail "files were written into the source tree"

# A hang-up (the terminal window closed) at the main menu still closes the catalog: closing
# writes the header, which fills in the description record length (64) of a fresh catalog.
header_byte() { od -An -tu1 -j "$1" -N1 "$catalog" | tr -d ' '; }
{ printf 'H\001'; head -c 30 /dev/zero; } >"$catalog"
[[ $(header_byte 23) == 0 ]] || fail "the fresh catalog already has a description record length"
tmux -L "$socket" kill-session -t ox5
tmux -L "$socket" -f /dev/null new-session -d -s ox5 -x 80 -y 25 \
  "env HOME='$work/home' XDG_CONFIG_HOME='$work/config' OX5_BIN='$bin' LANG=C.UTF-8 \
   TERM=tmux-256color '$src/run.sh'; sleep 600"
wait_for "All the above correct?.. Yes"
keys Y
wait_for "Press #, first letter or Fkey."
tmux -L "$socket" kill-session -t ox5
for _ in $(seq 1 100); do
  [[ $(header_byte 23) == 64 ]] && break
  sleep 0.1
done
[[ $(header_byte 23) == 64 ]] || fail "a hang-up at the main menu did not close the catalog"
echo "PASS"
