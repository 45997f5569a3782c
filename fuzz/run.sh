#!/usr/bin/env bash
# Builds the fuzz targets (build/fuzz: clang++-14, libFuzzer, ASan + UBSan) and runs each on
# its corpus: fuzz/corpus/<name>/ holds the seeds and every crash input ever found, run first
# as regression cases; new inputs go to a scratch folder, crash inputs to build/fuzz/crashes/
# (copy each into fuzz/corpus/<name>/ once it is fixed).
# Usage: fuzz/run.sh [--short] [--runs N] [target...]
#   --short   each target for 3 seconds (what test.sh runs)
#   --runs N  each target until N inputs have run (default 1000000)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=1000000
seconds=""
targets=()
while (($#)); do
  case $1 in
    --short) seconds=3 ;;
    --runs) runs=$2; shift ;;
    *) targets+=("$1") ;;
  esac
  shift
done
# A compiler launcher in the environment (test.sh's compiler cache) holds for this build too.
CXX=${CXX:-clang++-14} CC=${CC:-clang-14} cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOX5_FUZZ=ON -DOX5_WERROR=ON -DOX5_BENCHMARKS=OFF \
  ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >/dev/null
cmake --build build/fuzz --target ox5_fuzz -j "${OX5_JOBS:-$(nproc)}"
if ((${#targets[@]} == 0)); then
  for source in fuzz/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
mkdir -p build/fuzz/crashes
# The targets that go through the DOS services make their files in TMPDIR: memory is fastest.
if [[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi
# fuzz <name>: one target on its corpus; its log in build/fuzz/<name>.log, a fault noted in
# build/fuzz/<name>.fault.
fuzz() {
  local name=$1 scratch limit
  mkdir -p "fuzz/corpus/$name"
  rm -f "build/fuzz/$name.fault"
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/ox5-fuzz-$name.XXXXXX")
  limit=(-runs="$runs")
  [[ -n $seconds ]] && limit=(-max_total_time="$seconds")
  # The archive library asks malloc for up to 4 GiB while it scans a crafted ISO and never
  # touches it (the drive fails cleanly at a few MB): allow such a request there.
  [[ $name == archive_tree ]] && limit+=(-malloc_limit_mb=8192)
  build/fuzz/bin/fuzz_"$name" "${limit[@]}" -print_final_stats=1 \
    -artifact_prefix="build/fuzz/crashes/$name-" "$scratch" "fuzz/corpus/$name" \
    >"build/fuzz/$name.log" 2>&1 || touch "build/fuzz/$name.fault"
  rm -rf "$scratch"
}
# Each target runs on one processor: several at once, on at most half the processors, so that
# each still runs about as many inputs in its seconds as it would alone.
parallel=$(((${OX5_JOBS:-$(nproc)} + 1) / 2))
for name in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= parallel)); do wait -n || true; done
  fuzz "$name" &
done
wait
status=0
for name in "${targets[@]}"; do
  if [[ -e build/fuzz/$name.fault ]]; then
    echo "fuzz_$name: FOUND A FAULT (build/fuzz/$name.log, build/fuzz/crashes/)" >&2
    status=1
  fi
  executed=$(grep -o 'stat::number_of_executed_units: [0-9]*' "build/fuzz/$name.log" | awk '{print $2}')
  echo "fuzz_$name: ${executed:-?} inputs"
done
exit $status
