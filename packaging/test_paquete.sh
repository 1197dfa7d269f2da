#!/usr/bin/env bash
# Builds the Debian package and checks its files and its dependencies.
set -euo pipefail
build=$1
here=$(dirname "$0")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
deb=$(ls "$out"/quelmo_*.deb)
diff -u <(sed 's|^|usr/|' "$here/archivos.txt") \
        <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort)

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for needed in fonts-crosextra-carlito libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
  grep -qxF "$needed" <<<"$names" || { echo "missing dependency: $needed"; exit 1; }
done
