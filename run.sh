#!/usr/bin/env bash
# Starts a program of ORBINEX 5 with a catalog folder as drive C:, building the programs
# (Release) first when they are missing or out of date.
#
#   ./run.sh                   OX5-READ; catalogs and options in ~/orbinex
#   ./run.sh FOLDER            OX5-READ; catalogs and options in FOLDER
#   ./run.sh copy [FOLDER]     OX5-COPY (likewise: read, cat, sort, conv)
#   ./run.sh check NAME.DTA    ox5-check on a catalog (of ~/orbinex unless found here)
#   ./run.sh add NAME.DTA SOURCE...
#                              ox5-add: folders, disk images and archives read into a catalog
#                              (of ~/orbinex unless found here; --create makes it here)
#   ./run.sh keys              ox5-keys: the key codes your terminal sends
#   ./run.sh --version         the version of the programs
#
# A folder named like a program is given as ./copy. The default folder ~/orbinex is created
# when missing; another missing folder is created after a question (with a message when
# there is no terminal to ask on).
#
# Drive C: is always the catalog folder (OX5_DRIVE_C tells the programs so). Every other line
# of your own drives file ($XDG_CONFIG_HOME/orbinex/drives, default ~/.config/orbinex/drives)
# holds as written: A:, B:, ... and LPT1:; the file is never changed. Nothing is written into
# the source tree: the build goes to ~/.cache/orbinex/build (OX5_BUILD_DIR to change it), and
# the programs run inside the catalog folder. OX5_BIN names a folder of programs already
# built (no build then), OX5_JOBS the number of build jobs. The Debian packages the build
# needs are installed when run as root; otherwise the apt-get line that installs them is
# printed.
set -euo pipefail

usage() { echo "usage: ./run.sh [read|cat|sort|copy|conv] [FOLDER] | check NAME.DTA | add [OPTIONS] NAME.DTA SOURCE... | keys | --help | --version" >&2; }

program=read
case ${1-} in
  -h | --help)
    sed -n '2,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$0"
    exit 0
    ;;
  --version) program=version; shift ;;
  read | cat | sort | copy | conv | check | add | keys) program=$1; shift ;;
  -*)
    echo "run.sh: unknown option \"$1\"" >&2
    usage
    exit 2
    ;;
esac
case $program in
  check | add) (($# >= 1)) || { usage; exit 2; } ;;
  keys | version) (($# == 0)) || { usage; exit 2; } ;;
  *)
    if (($# > 1)) || [[ ${1-} == -* ]]; then
      usage
      exit 2
    fi
    ;;
esac

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The programs need these to build; the tests need more (./test.sh installs those).
packages=(cmake ninja-build g++ pkg-config libncurses-dev libarchive-dev)
ensure_packages() {
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  if [[ $(id -u) == 0 ]]; then
    echo "run.sh: installing ${missing[*]}" >&2
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "These packages are needed to build the programs; install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

if [[ -n ${OX5_BIN-} ]]; then
  bin=$OX5_BIN
else
  command -v dpkg-query >/dev/null && ensure_packages
  build=${OX5_BUILD_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/orbinex/build}
  if [[ ! -f $build/CMakeCache.txt ]]; then
    echo "run.sh: building ORBINEX 5 into $build (first run only)" >&2
    cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >&2
  fi
  # Every program and tool, and the manual pages, so that "cmake --install" of this build finds
  # all it installs.
  targets=(ox5-read ox5-cat ox5-sort ox5-copy ox5-conv ox5-check ox5-keys ox5-find ox5-add manual_pages)
  # ninja shows its own progress count; a build that is up to date says nothing: the lines
  # ninja prints when there is nothing to build are left out, and the first other line is
  # preceded by what is built.
  quiet_when_up_to_date() {
    local said=0 line
    while IFS= read -r line; do
      case $line in
        *'Re-checking globbed directories'* | 'ninja: no work to do.' | 'ninja: Entering directory'*) continue ;;
      esac
      ((said)) || echo "run.sh: building ${targets[*]}" >&2
      said=1
      printf '%s\n' "$line" >&2
    done
  }
  cmake --build "$build" --target "${targets[@]}" -j "${OX5_JOBS:-$(nproc)}" 2>&1 | quiet_when_up_to_date
  bin=$build/bin
fi

binary() {  # binary <name>: the path of a built program, or a message and exit
  [[ -x $bin/$1 ]] && return 0
  echo "run.sh: $1 is not in $bin" >&2
  exit 1
}

case $program in
  version) binary ox5-read; exec "$bin/ox5-read" --version ;;
  keys) binary ox5-keys; exec "$bin/ox5-keys" ;;
  check)
    binary ox5-check
    # A bare catalog name that is not here is looked for in the default catalog folder.
    args=()
    for arg in "$@"; do
      if [[ $arg != -* && ! -e $arg && -e $HOME/orbinex/$arg ]]; then arg=$HOME/orbinex/$arg; fi
      args+=("$arg")
    done
    exec "$bin/ox5-check" "${args[@]}"
    ;;
  add)
    binary ox5-add
    # The catalog (the first argument that is no option or an option's value) that is not here
    # is looked for in the default catalog folder.
    args=()
    catalog_seen=false
    takes_value=false
    for arg in "$@"; do
      if $takes_value; then
        takes_value=false
      elif [[ $arg == --name || $arg == --desc-length ]]; then
        takes_value=true
      elif [[ $arg != -* ]] && ! $catalog_seen; then
        catalog_seen=true
        if [[ ! -e $arg && ! -e $arg.DTA ]] && [[ -e $HOME/orbinex/$arg || -e $HOME/orbinex/$arg.DTA ]]; then
          arg=$HOME/orbinex/$arg
        fi
      fi
      args+=("$arg")
    done
    exec "$bin/ox5-add" "${args[@]}"
    ;;
esac
binary "ox5-$program"

folder=${1:-$HOME/orbinex}
[[ $folder == /* ]] || folder=$PWD/$folder
if [[ ! -d $folder ]]; then
  if [[ -e $folder ]]; then
    echo "run.sh: \"$folder\" is not a folder" >&2
    exit 2
  fi
  if (($# == 1)) && [[ -t 0 ]]; then
    read -r -p "run.sh: the folder \"$folder\" does not exist. Create it? (y/N) " answer
    [[ $answer == [yY]* ]] || exit 1
  else
    echo "run.sh: creating the catalog folder \"$folder\"" >&2
  fi
  mkdir -p "$folder"
fi
folder=$(cd "$folder" && pwd)

cd "$folder"
status=0
OX5_DRIVE_C=$folder "$bin/ox5-$program" || status=$?
exit $status
