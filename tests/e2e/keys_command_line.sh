#!/usr/bin/env bash
# The command line every program shares, seen through ox5-keys: --help and --version, a
# refused argument, a bad drives file reported before the screen starts, no terminal.
# Usage: keys_command_line.sh <bin-dir> <source-dir>
set -uo pipefail
keys="$1/ox5-keys"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# check <name> <expected status> <stream that must hold text: out|err> <text> -- <command...>
check() {
  local name=$1 status=$2 stream=$3 text=$4
  shift 5
  "$@" >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  if [ "$got" != "$status" ] || ! grep -qF -- "$text" "$work/$stream"; then
    echo "FAIL: $name: status $got (wanted $status), $stream lacks \"$text\"" >&2
    cat "$work/out" "$work/err" >&2
    failures=$((failures + 1))
  fi
}

check "--help" 0 out "Usage: ox5-keys" -- "$keys" --help
check "--version" 0 out "ox5-keys (ORBINEX 5) " -- "$keys" --version
check "unknown argument" 2 err "Usage: ox5-keys" -- "$keys" --colour
check "two arguments" 2 err "Usage: ox5-keys" -- "$keys" --help --version
[ -s "$work/out" ] && { echo "FAIL: usage after a refused argument went to stdout" >&2; failures=$((failures + 1)); }

mkdir -p "$work/config/orbinex"
echo "Q: /tmp" >"$work/config/orbinex/drives"
echo "nonsense" >>"$work/config/orbinex/drives"
check "bad drives file" 1 err "drives:2:" -- env XDG_CONFIG_HOME="$work/config" "$keys"

check "no terminal" 1 err "needs a terminal" -- env XDG_CONFIG_HOME="$work/none" "$keys"

((failures == 0)) && echo "ok"
exit $((failures > 0))
