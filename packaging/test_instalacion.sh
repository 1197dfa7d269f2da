#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what lands there: both programs, their
# desktop entries (valid ones) and their icons, and nothing else.
set -euo pipefail
build=$1
here=$(dirname "$0")
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
diff -u "$here/archivos.txt" <(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
for program in Tarvo Registro; do
  [ -x "$prefix/bin/$program" ] || { echo "bin/$program is not executable"; exit 1; }
done
desktop-file-validate "$prefix"/share/applications/*.desktop
echo "install: $(wc -l < "$here/archivos.txt") files, desktop entries valid"
