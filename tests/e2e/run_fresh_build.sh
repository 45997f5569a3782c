#!/usr/bin/env bash
# ./run.sh on a fresh set-up: a new home folder, no build folder. It says that it builds,
# shows the build's progress count and reaches OX5-READ's first question. (Run from the
# Release build only: it builds the programs itself.)
# Usage: run_fresh_build.sh <bin-dir> <source-dir>
set -euo pipefail
src=$(cd "$2" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/ox5-e2e.XXXXXX")
socket="ox5-e2e-fresh-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home"
source "$(dirname "$0")/lib/pane.sh"

# Everything the pane shows is logged, since the build's lines scroll away.
tmux -L "$socket" -f /dev/null new-session -d -s ox5 -x 80 -y 25 \
  "while [[ ! -e '$work/go' ]]; do sleep 0.05; done; \
   env -u OX5_BIN -u OX5_BUILD_DIR -u XDG_CACHE_HOME -u XDG_CONFIG_HOME HOME='$work/home' OX5_JOBS=4 \
   LANG=C.UTF-8 TERM=tmux-256color '$src/run.sh'; sleep 600"
tmux -L "$socket" pipe-pane -t ox5 "cat >> '$work/log'"
touch "$work/go"
# The build's own progress count, "[n/m]", while it runs; then the first question.
for _ in $(seq 1 10000); do
  tmux -L "$socket" capture-pane -p -t ox5 | grep -qF "Enter drive containing OX5-PGM.DTA" && break
  sleep 0.1
done
wait_for "Enter drive containing OX5-PGM.DTA (X if not available):"
grep -qF "(first run only)" "$work/log" || fail "run.sh did not say that it builds"
grep -qE '\[[0-9]+/[0-9]+\]' "$work/log" || fail "no progress count was shown while building"
[[ -x $work/home/.cache/orbinex/build/bin/ox5-keys ]] || fail "ox5-keys was not built"
[[ -d $work/home/orbinex ]] || fail "~/orbinex was not created"
echo "PASS"
