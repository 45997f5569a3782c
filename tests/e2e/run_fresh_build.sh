#!/usr/bin/env bash
# ./run.sh on a fresh set-up: a new home folder, no build folder. It says that it builds,
# shows the build's progress count and reaches OX5-READ's first question; a second run, up to
# date, prints nothing of the build; the README's install line then works on that build and
# every manual page opens. (Run from the Release build only: it builds the programs itself.)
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

fresh_env=(env -u OX5_BIN -u OX5_BUILD_DIR -u XDG_CACHE_HOME -u XDG_CONFIG_HOME HOME="$work/home" LANG=C.UTF-8)
"${fresh_env[@]}" "$src/run.sh" --version >"$work/version" 2>"$work/second-run" ||
  fail "the second ./run.sh failed: $(cat "$work/second-run")"
[[ ! -s $work/second-run ]] || fail "an up-to-date ./run.sh printed: $(cat "$work/second-run")"

# The install line as the README gives it, with its "~" in the fresh home folder.
install_line=$(grep -m1 -E '^ +cmake --install ~/\.cache/orbinex/build --prefix ~/\.local' "$src/README.md" | sed 's/#.*//')
[[ -n $install_line ]] || fail "the README has no install line"
"${fresh_env[@]}" bash -c "$install_line" >"$work/install" 2>&1 || fail "the install line failed: $(cat "$work/install")"
prefix=$work/home/.local
for page in "$src"/man/*.1; do
  name=$(basename "$page" .1)
  [[ -x $prefix/bin/$name ]] || fail "$name was not installed into ~/.local/bin"
  MANPAGER=cat MANWIDTH=80 man -l "$prefix/share/man/man1/$name.1.gz" >"$work/page" 2>&1 ||
    fail "man could not open $name.1.gz: $(cat "$work/page")"
  grep -q "$name" "$work/page" || fail "the manual page of $name does not name it"
done
[[ -f $prefix/share/orbinex5/ERR.MSG ]] || fail "ERR.MSG was not installed"
echo "PASS"
