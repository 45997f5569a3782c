#!/usr/bin/env bash
# The Debian package: made with cpack -G DEB from this build, its file list and dependencies
# checked with dpkg-deb, then unpacked into a scratch root (nothing is installed into the
# system) and ox5-read --version, ox5-add --version and ox5-sort --help run from there.
set -euo pipefail
bin=$1
build=$(dirname "$bin")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" > "$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack -G DEB"; }
debs=("$scratch"/out/*.deb)
((${#debs[@]} == 1)) || fail "cpack made ${#debs[@]} packages"
deb=${debs[0]}

files=$(dpkg-deb -c "$deb" | awk '{print $NF}')
expected=(./usr/share/orbinex5/ERR.MSG ./usr/share/doc/orbinex5/README.md)
for program in "$bin"/ox5-*; do
  name=$(basename "$program")
  expected+=("./usr/bin/$name" "./usr/share/man/man1/$name.1.gz")
done
for file in "${expected[@]}"; do
  grep -qxF "$file" <<<"$files" || fail "the package lacks $file"
done
grep -q '^\./usr/bin/ERR.MSG$' <<<"$files" && fail "ERR.MSG among the programs"

[[ $(dpkg-deb -f "$deb" Package) == orbinex5 ]] || fail "package name $(dpkg-deb -f "$deb" Package)"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libncursesw6* ]] || fail "Depends does not name ncursesw: $depends"

dpkg -x "$deb" "$scratch/root"
version=$("$scratch/root/usr/bin/ox5-read" --version)
[[ $version == "ox5-read (ORBINEX 5) "* ]] || fail "ox5-read --version from the package: $version"
# Installed, the programs' --help names the ERR.MSG of share/orbinex5, not one beside them.
"$scratch/root/usr/bin/ox5-sort" --help | grep -qF "$scratch/root/usr/share/orbinex5/ERR.MSG." ||
  fail "--help of the installed ox5-sort does not name share/orbinex5/ERR.MSG"
"$scratch/root/usr/bin/ox5-add" --version | grep -q '^ox5-add (ORBINEX 5) ' || fail "ox5-add --version from the package"
zcat "$scratch/root/usr/share/man/man1/ox5-find.1.gz" | grep -q '^\.SH NAME' || fail "ox5-find.1.gz is no manual page"
echo "package_deb: ok ($(basename "$deb"))"
