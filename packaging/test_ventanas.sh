#!/usr/bin/env bash
# On a desktop of its own (tools/escritorio/sesion): starts each program from its menu entry,
# from the build tree and from a scratch prefix that the build is installed into, and checks
# what a taskbar learns of its window (packaging/ventana.py).
set -euo pipefail
source=$1 build=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for program in Tarvo Registro; do
  dir=${program,,}
  echo "from the build tree:"
  "$source/packaging/ventana.py" "$source/$dir/org.quelmo.$program.desktop" "$build/$dir" \
    "$build/$dir/hicolor" "Quelmo $program v1.0"
  echo "installed:"
  "$source/packaging/ventana.py" "$prefix/share/applications/org.quelmo.$program.desktop" "$prefix/bin" \
    "$prefix/share/icons/hicolor" "Quelmo $program v1.0"
done
