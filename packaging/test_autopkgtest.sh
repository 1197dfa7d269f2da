#!/usr/bin/env bash
# The packages' as-installed tests (debian/tests), run as Debian's CI runs them: autopkgtest
# unpacks the source package and installs the binary ones in a throwaway system of this
# release (autopkgtest-virt-unshare on the tarball of packaging/sistema.sh, brought up to date
# first), with what each test depends on and nothing else, and runs each test there on the
# installed programs. Every test that debian/tests/control names must pass; prints each one's
# result and time.
#
#   test_autopkgtest.sh SOURCE DEBS CACHE
#
# SOURCE is the tree, DEBS the folder of the packages that tools/paquetes built, CACHE the
# folder that keeps the throwaway system between runs. Needs root (or sudo), else it is
# skipped. With QUELMO_CONSERVAR set, its work folder is kept.
set -euo pipefail
source=$(realpath "$1") debs=$(realpath "$2") cache=$(realpath -m "$3")
source "$source/packaging/sistema.sh"
como_root "$0" "$@"
preparar_prueba autopkgtest

pruebas=$(sed -n 's/^Tests: *//p' "$source/debian/tests/control" | tr ', ' '\n\n' | grep .)

# autopkgtest-virt-unshare gives the testbed this machine's /dev/console, which a booted system
# and a container have and a bare chroot may lack (the Debian 13 system of tools/debian13 has
# none). There autopkgtest runs in a mount namespace of its own, whose /dev is this one's with
# a console added: the null device.
con_consola() {
  if [ -e /dev/console ]; then
    "$@"
    return
  fi
  mkdir "$trabajo/dev"
  unshare --mount --propagation private -- bash -c '
    set -e
    nuevo=$1
    shift
    mount -t tmpfs -o mode=755,nosuid tmpfs "$nuevo"
    for e in /dev/*; do
      if [ -d "$e" ] && [ ! -L "$e" ]; then
        mkdir "$nuevo/${e#/dev/}"
        mount --rbind "$e" "$nuevo/${e#/dev/}"
      else
        cp -a "$e" "$nuevo/"
      fi
    done
    touch "$nuevo/console"
    mount --bind /dev/null "$nuevo/console"
    mount --move "$nuevo" /dev
    exec "$@"' con-consola "$trabajo/dev" "$@"
}

inicio=$SECONDS
s=0
PATH=$source/packaging/como-root:$PATH con_consola \
  autopkgtest --apt-upgrade --output-dir "$trabajo/salida" --summary "$trabajo/resumen" \
    "$debs/quelmo_$version.dsc" "$debs/quelmo-tarvo_${version}_$arch.deb" "$debs/quelmo-registro_${version}_$arch.deb" \
    -- unshare --tarball "$tarball" --unpack-dir "$trabajo/banco" >"$trabajo/autopkgtest.log" 2>&1 || s=$?
echo "autopkgtest on $(basename "$tarball" .tar.gz), status $s, in $((SECONDS - inicio)) s:"
# Each test's result, and how long it took from its preparation (installing what it depends
# on) to its end, from the log's times (autopkgtest 5.49, Debian 13's, starts each line with
# the seconds since its start too).
touch "$trabajo/resumen"  # none if autopkgtest ended before any test
sed -n 's/^\( *[0-9]*s \)\?autopkgtest \[\([0-9:]*\)\]: test \([^:]*\): \(preparing testbed\|-*\]\)$/\2 \3/p' \
  "$trabajo/salida/log" >"$trabajo/tiempos" || true
while read -r nombre resultado resto; do
  desde=$(awk -v t="$nombre" '$2 == t { print $1; exit }' "$trabajo/tiempos")
  hasta=$(awk -v t="$nombre" '$2 == t { h = $1 } END { print h }' "$trabajo/tiempos")
  segundos=$(( $(date -d "${hasta:-00:00:00}" +%s) - $(date -d "${desde:-00:00:00}" +%s) ))
  echo "  $nombre: $resultado${resto:+ $resto} (${segundos} s with its preparation)"
done <"$trabajo/resumen"

fallos=()
for prueba in $pruebas; do
  grep -qE "^$prueba +PASS( |$)" "$trabajo/resumen" || fallos+=("$prueba")
done
if ((s != 0 || ${#fallos[@]})); then
  tail -n 60 "$trabajo/salida/log" 2>/dev/null || tail -n 60 "$trabajo/autopkgtest.log"
  for prueba in "${fallos[@]}"; do
    for salida in stdout stderr; do
      f=$trabajo/salida/$prueba-$salida
      [ -s "$f" ] && { echo "--- $prueba's $salida, its end:"; tail -c 8000 "$f"; }
    done
  done
  falla "autopkgtest ended with status $s; tests that did not pass: ${fallos[*]:-none}"
fi
