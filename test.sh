#!/usr/bin/env bash
# Builds ORBINEX 5 twice (Release, and AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test of
# both, runs the tests of the threaded services under ThreadSanitizer, then runs each fuzz target briefly
# (clang's libFuzzer). Each build compiles only what its tests run, and every compile goes through
# the compiler cache, so a second run compiles only what changed.
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ pkg-config libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev tmux locales dosfstools mtools python3 dpkg-dev
          clang-14 libclang-rt-14-dev libarchive-dev xorriso genisoimage zip unzip p7zip-full ccache clang-format-14)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  if [ "$(id -u)" = 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "These packages are needed; install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

jobs=$(nproc)
# The compiler cache, for these builds and for every build folder configured below them: the
# fuzz build, and the fresh set-up's build of ./run.sh in the end-to-end tests, whose compiles
# match the Release build's (OX5_WERROR from the environment) and so come from the cache.
export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache OX5_WERROR=ON
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}
build() {  # build <dir> <cmake options...> [-- <targets...>]
  local dir=$1 options=() targets=()
  shift
  while (($#)) && [[ $1 != -- ]]; do options+=("$1"); shift; done
  (($#)) && shift && targets=(--target "$@")
  cmake -S . -B "$dir" -G Ninja -DOX5_WERROR=ON -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "${options[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs" "${targets[@]}"
}
run_tests() {  # run_tests <dir>
  ctest --test-dir "$1" --output-on-failure -j "$jobs" --timeout 600
}

build build/release -DCMAKE_BUILD_TYPE=Release
# The benchmarks run with the Release tests only.
build build/sanitize -DCMAKE_BUILD_TYPE=Debug -DOX5_SANITIZE=ON -DOX5_BENCHMARKS=OFF
status=0
run_tests build/release || status=1
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build/sanitize || status=1
# The services that run threads (the tree's read-ahead, the headless program) under
# ThreadSanitizer: the platform and disk-reading tests, with line tables only (-g1: all its
# reports need), which compiles in two thirds of the time of full debug information.
build build/thread -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DOX5_TSAN=ON -DOX5_BENCHMARKS=OFF -- platform_tests read_tests
for t in platform_tests read_tests; do
  TSAN_OPTIONS=halt_on_error=1 build/thread/bin/$t --gtest_brief=1 || status=1
done
# The fuzz targets, a few seconds each, after their kept regression inputs (fuzz/run.sh).
fuzz/run.sh --short || status=1
if ((status)); then echo "test.sh: FAILED" >&2; else echo "test.sh: all tests passed"; fi
exit $status
