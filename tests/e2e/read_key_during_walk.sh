#!/usr/bin/env bash
# A key pressed while OX5-READ walks a large tree in a real terminal (tmux) is seen at once:
# 30,000 files in 665 directories (50 files in each of the deepest, more than a page of the
# listing), the listing's pause switched off with Q at its first prompt, then another key: the
# listing pauses again at the end of the page it is on, long before the walk ends. Then Q lets the walk run to its end, and the catalog holds the tree.
# Usage: read_key_during_walk.sh <bin-dir> <source-dir>
set -euo pipefail
bin=$(cd "$1" && pwd)
source "$(dirname "$0")/lib/pane.sh"
start_e2e walk c config/orbinex disk

python3 - "$work/disk" <<'PY'
import os, sys
root = sys.argv[1]
open(os.path.join(root, "README.TXT"), "w").write("x")
for t in range(5):
    for d in range(12):
        for s in range(10):
            folder = os.path.join(root, "T%d" % t, "D%02d" % d, "S%02d" % s)
            os.makedirs(folder, exist_ok=True)
            for f in range(50):
                open(os.path.join(folder, "F%02d.TXT" % f), "w").close()
PY
printf 'A: %s\nC: %s\n' "$work/disk" "$work/c" >"$work/config/orbinex/drives"

start_program "$work/c" "ox5-read"
first_run_to_menu

keys 1
wait_for "Enter drive:\\path"
keys A: Enter
name_the_disk WALK
wait_for "Add sub-directories in this path? (Y/n)"
keys Y
wait_for "Q to quit asking."
keys Q
keys x
# The x typed right behind the Q is mostly seen before the next page is drawn, so the pause
# may stand on the first page again. Without the pause the rest of the walk would take a
# fraction of a second: the pause must hold, unchanged, for two seconds.
still=0
previous=""
for _ in $(seq 1 200); do
  screen=$(tmux -L "$socket" capture-pane -p -t ox5)
  grep -qF "Enter drive:\\path" <<<"$screen" && fail "the walk ended without seeing the key"
  if grep -qF "Q to quit asking." <<<"$screen" && [[ $screen == "$previous" ]]; then
    still=$((still + 1))
    ((still < 40)) || break
  else
    still=0
  fi
  previous=$screen
  sleep 0.05
done
((still == 40)) || fail "the listing never paused for the key"
keys Q
wait_for "Enter drive:\\path"
keys Escape
wait_for "Press #, first letter or Fkey."
keys Q
wait_for "EXITED 0"

catalog="$work/c/OX5-FILE.DTA"
"$bin/ox5-check" "$catalog" >/dev/null || fail "ox5-check finds faults: $("$bin/ox5-check" "$catalog" 2>&1 | head)"
files=$("$bin/ox5-check" --tree "$catalog" | grep -c '^ *FILE ')
[[ $files == 30001 ]] || fail "the catalog holds $files files, not 30001"
echo "PASS"
