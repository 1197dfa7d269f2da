#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what lands there: both programs, their
# menu entries, AppStream metainfo and manual pages (valid ones) and their icon theme images,
# and nothing else; the programs carry no run-time library search path (RPATH or RUNPATH).
set -euo pipefail
build=$1
here=$(dirname "$0")
source "$here/metainfo.sh"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
diff -u "$here/archivos.txt" <(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
for program in Tarvo Registro; do
  [ -x "$prefix/bin/$program" ] || { echo "bin/$program is not executable"; exit 1; }
  ! readelf -d "$prefix/bin/$program" | grep -E '\((RPATH|RUNPATH)\)' || { echo "bin/$program has a search path"; exit 1; }
done
desktop-file-validate "$prefix"/share/applications/*.desktop
metainfo_valida validate-tree "$prefix"
# man prints what groff finds amiss on its standard error.
for page in "$prefix"/share/man/man*/* "$prefix"/share/man/es/man*/*; do
  problems=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$problems" ] || { echo "${page#"$prefix"/}: $problems"; exit 1; }
  LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" | grep -q . || { echo "${page#"$prefix"/} is empty"; exit 1; }
done
echo "install: $(wc -l < "$here/archivos.txt") files; menu entries, metainfo and manual pages valid"
