#!/usr/bin/env bash
# The drives file names an unusable drive: a disk image with a broken boot sector on B:. The
# programs start as usual, A: is read, B: alone is "DISK not ready". A drive added to the file
# while OX5-READ runs is read at the next drive question, without a restart; a mistake added
# then keeps the drives as they were and is named.
# Usage: drives_unusable.sh <bin-dir> <source-dir>
set -euo pipefail
bin=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
source "$(dirname "$0")/lib/pane.sh"
start_e2e drives home config/orbinex stick later

# A floppy image whose boot sector names no sizes: bytes per sector 0, no FAT.
{ printf '\353\074\220MSDOS5.0'; head -c 499 /dev/zero; printf '\125\252'; head -c 368128 /dev/zero; } \
  >"$work/broken.img"
echo "one" >"$work/stick/ONE.TXT"
echo "two" >"$work/later/TWO.TXT"
printf 'A: %s/stick\nB: %s/broken.img\n' "$work" "$work" >"$work/config/orbinex/drives"

runsh() {
  echo "env HOME='$work/home' XDG_CONFIG_HOME='$work/config' OX5_BIN='$bin' LANG=C.UTF-8 \
    TERM=tmux-256color '$src/run.sh' $1; echo \"EXITED \$?\"; sleep 600"
}
tmux -L "$socket" -f /dev/null new-session -d -s ox5 -x 80 -y 25 "$(runsh '')"
first_run_to_menu
keys 1
wait_for 'Enter drive:\path'
keys B: Enter
wait_for "DISK not ready"
keys Enter
wait_for 'Enter drive:\path'
keys A: Enter
wait_for "to use same disk name or enter new name"
keys Escape
wait_for 'Enter drive:\path'

# D: added while the program waits at the drive question.
printf 'D: %s/later\n' "$work" >>"$work/config/orbinex/drives"
keys D: Enter
wait_for "to use same disk name or enter new name"
keys Escape
wait_for 'Enter drive:\path'

# A mistake made meanwhile keeps the drives: D: still reads, E: is not there, and the line is
# named under the error and on the terminal when the program ends.
printf 'E %s/later\n' "$work" >>"$work/config/orbinex/drives"
keys E: Enter
wait_for "*** Error 15 reading directory ***"
wait_for "The drives file was changed but not taken; the drives are as before:"
wait_for ':4: expected "X: directory"'
keys Enter
wait_for 'Enter drive:\path'
keys D: Enter
wait_for "to use same disk name or enter new name"
keys Escape
wait_for 'Enter drive:\path'
keys Escape
wait_for "Press #, first letter or Fkey."
keys Q
wait_for "EXITED 0"
wait_for "the drives file was changed but not taken"
tmux -L "$socket" kill-session -t ox5

# The mistake still stops a start, with the line; mended, another program starts on the
# drives file with the broken image.
tmux -L "$socket" -f /dev/null new-session -d -s ox5 -x 80 -y 25 "$(runsh sort)"
wait_for "drives:4: expected"
wait_for "EXITED 1"
tmux -L "$socket" kill-session -t ox5
sed -i '$d' "$work/config/orbinex/drives"
tmux -L "$socket" -f /dev/null new-session -d -s ox5 -x 80 -y 25 "$(runsh sort)"
wait_for "Quit and return to DOS"
keys Q
wait_for "EXITED 0"
echo "PASS"
