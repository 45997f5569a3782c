#!/usr/bin/env bash
# Builds ORBINEX 5 twice (Release, and AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test of
# both, runs the tests of the threaded services under ThreadSanitizer, then runs each fuzz target briefly
# (clang's libFuzzer).
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ pkg-config libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev tmux locales dosfstools mtools python3 dpkg-dev
          clang-14 libclang-rt-14-dev libarchive-dev xorriso genisoimage zip unzip p7zip-full)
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
build() {  # build <dir> <cmake options...>
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DOX5_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}
run_tests() {  # run_tests <dir>
  ctest --test-dir "$1" --output-on-failure -j "$jobs" --timeout 600
}

build build/release -DCMAKE_BUILD_TYPE=Release
build build/sanitize -DCMAKE_BUILD_TYPE=Debug -DOX5_SANITIZE=ON
status=0
run_tests build/release || status=1
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build/sanitize || status=1
# The services that run threads (the tree's read-ahead, the headless program) under
# ThreadSanitizer: the platform and disk-reading tests.
cmake -S . -B build/thread -G Ninja -DOX5_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOX5_TSAN=ON >/dev/null
cmake --build build/thread -j "$jobs" --target platform_tests read_tests
for t in platform_tests read_tests; do
  TSAN_OPTIONS=halt_on_error=1 build/thread/bin/$t --gtest_brief=1 || status=1
done
# The fuzz targets, a few seconds each, after their kept regression inputs (fuzz/run.sh).
fuzz/run.sh --short || status=1
if ((status)); then echo "test.sh: FAILED" >&2; else echo "test.sh: all tests passed"; fi
exit $status
