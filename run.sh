#!/usr/bin/env bash
# Starts OX5-READ with a catalog folder as drive C:, building the programs (Release) first when
# they are missing or out of date.
#
#   ./run.sh            catalogs and options in ~/orbinex (created when missing)
#   ./run.sh FOLDER     catalogs and options in FOLDER
#
# Drive C: is always the catalog folder. Every other line of your own drives file
# ($XDG_CONFIG_HOME/orbinex/drives, default ~/.config/orbinex/drives) is kept: A:, B:, ...
# and LPT1:. The combined file is written into a private configuration folder that lives as
# long as the run; your own file is never changed. Nothing is written into the source tree:
# the build goes to ~/.cache/orbinex/build (OX5_BUILD_DIR to change it), and the programs run
# inside the catalog folder. OX5_BIN names a folder of programs already built (no build then).
set -euo pipefail

if [[ ${1-} == -h || ${1-} == --help ]]; then
  sed -n '2,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$0"
  exit 0
fi
if (($# > 1)); then
  echo "usage: ./run.sh [FOLDER]" >&2
  exit 2
fi

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
folder=${1:-$HOME/orbinex}
[[ $folder == /* ]] || folder=$PWD/$folder
# The folder goes onto a line of the drives file, where a blank before "#" starts a comment
# and blanks at the end are dropped: such a name would make another folder drive C:.
case $folder in
  *$'\n'* | *[[:space:]]'#'* | *[[:space:]])
    echo "run.sh: \"$folder\" cannot be drive C: (a line break, a blank before \"#\" or a" \
      "blank at the end of its name); choose another folder" >&2
    exit 2
    ;;
esac
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)

if [[ -n ${OX5_BIN-} ]]; then
  bin=$OX5_BIN
else
  build=${OX5_BUILD_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/orbinex/build}
  if [[ ! -f $build/CMakeCache.txt ]]; then
    generator=()
    command -v ninja >/dev/null && generator=(-G Ninja)
    cmake -S "$source_dir" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$build" --target ox5-read -j "$(nproc)" >/dev/null
  # The sibling programs are started from the menu; build those that exist, quietly.
  for target in ox5-cat ox5-sort ox5-copy ox5-conv ox5-check; do
    cmake --build "$build" --target "$target" -j "$(nproc)" >/dev/null 2>&1 || true
  done
  bin=$build/bin
fi

user_drives=${XDG_CONFIG_HOME:-$HOME/.config}/orbinex/drives
config=$(mktemp -d "${TMPDIR:-/tmp}/orbinex-run.XXXXXX")
trap 'rm -rf "$config"' EXIT
mkdir -p "$config/orbinex"
{
  echo "C: $folder"
  if [[ -f $user_drives ]]; then
    grep -v -i -E '^[[:space:]]*C[[:space:]]*:' "$user_drives" || true
  fi
} >"$config/orbinex/drives"

cd "$folder"
status=0
XDG_CONFIG_HOME=$config "$bin/ox5-read" || status=$?
exit $status
