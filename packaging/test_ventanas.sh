#!/usr/bin/env bash
# On a desktop of its own (tools/escritorio/sesion): starts each program from its menu entry,
# from the build tree and from a scratch prefix that the build is installed into, and checks
# what a taskbar learns of its window: under X11 (packaging/ventana.py), and under Wayland
# (weston on its X11 backend), where the window's app id is the entry's name.
set -euo pipefail
source=$1 build=$2
prefix=$(mktemp -d)
weston=
terminar() {
  [ -z "$weston" ] || { kill "$weston"; wait "$weston" || true; }
  rm -rf "$prefix"
}
trap terminar EXIT
falla() { echo "FAIL: $*" >&2; exit 1; }
cmake --install "$build" --prefix "$prefix" >/dev/null

# Polls for up to 20 s until the command succeeds.
esperar() {
  for _ in $(seq 200); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

socket=quelmo-prueba-$$
weston --backend=x11-backend.so --socket="$socket" --idle-time=0 >"$QUELMO_SESION/weston.log" 2>&1 &
weston=$!
esperar test -S "$XDG_RUNTIME_DIR/$socket" || { cat "$QUELMO_SESION/weston.log"; falla "weston did not start"; }

# The app id that the entry's Exec line, run with BINDIR first in PATH, gives its window.
# WAYLAND_DEBUG logs each request as interface@id.request(...), or from libwayland 1.23 on
# (Debian 13) as interface#id.request(...).
peticion='xdg_toplevel[@#][0-9]*\.set_app_id'
wayland() {
  local entrada=$1 bindir=$2 id registro programa dado
  id=$(basename "$entrada" .desktop)
  registro=$(mktemp "$QUELMO_SESION/wayland.XXXXXX")
  PATH="$bindir:$PATH" WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
    $(sed -n 's/^Exec=//p' "$entrada") 2>"$registro" &
  programa=$!
  esperar grep -q "$peticion(" "$registro" || falla "$id set no app id"
  kill $programa 2>/dev/null || falla "$id ended by itself under Wayland"
  wait $programa || true
  dado=$(sed -n "s/.*$peticion(\"\\([^\"]*\\)\").*/\\1/p" "$registro" | sort -u)
  [ "$dado" = "$id" ] || falla "under Wayland the app id is '$dado', not '$id'"
  echo "$id: Wayland app id $dado"
}

for program in Tarvo Registro; do
  dir=${program,,}
  for origen in build installed; do
    if [ $origen = build ]; then
      entrada=$source/$dir/org.quelmo.$program.desktop bindir=$build/$dir hicolor=$build/$dir/hicolor
    else
      entrada=$prefix/share/applications/org.quelmo.$program.desktop bindir=$prefix/bin
      hicolor=$prefix/share/icons/hicolor
    fi
    echo "$program, $origen:"
    "$source/packaging/ventana.py" "$entrada" "$bindir" "$hicolor" "Quelmo $program v1.0"
    wayland "$entrada" "$bindir"
  done
done
