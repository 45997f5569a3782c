#!/usr/bin/env bash
# Fails when a C++ source or header differs from the house style in .clang-format; run by ctest.
# usage: check_format.sh <source dir>
set -euo pipefail
cd "$1"
formatter=$(command -v clang-format-14 || true)
if [ -z "$formatter" ]; then echo "clang-format-14 is not installed: skipped"; exit 77; fi
find . \( -name build -o -name '.git' \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 "$formatter" --dry-run -Werror
