#!/usr/bin/env bash
# piuparts on each package, as Debian's QA runs it, in a throwaway system of this release (the
# tarball of packaging/sistema.sh): the package installed and purged; then an earlier build of
# it installed, upgraded to this one and purged. Each time nothing of it may stay behind,
# nothing else may change, no symbolic link may be left broken, and adequate (where this
# release has it) may find nothing wrong with what is installed. Prints each run's result
# and time.
#
#   test_piuparts.sh SOURCE DEBS CACHE
#
# Our packages are in no archive, so the earlier build is made here: these packages with a
# version below this one (VERSION~previa), in a local archive that the throwaway system
# reads, as a user who installed an earlier build of ours has it. Each release has its own
# build (its packages depend on its own libraries), so the upgrade across releases is not
# ours to test. Needs root (or sudo), else it is skipped. With QUELMO_CONSERVAR set, its work
# folder is kept.
set -euo pipefail
source=$(realpath "$1") debs=$(realpath "$2") cache=$(realpath -m "$3")
source "$source/packaging/sistema.sh"
como_root "$0" "$@"
preparar_prueba piuparts

# The earlier build, and the archive that holds it.
archivo=$trabajo/archivo
mkdir "$archivo"
for paquete in quelmo-tarvo quelmo-registro; do
  dpkg-deb -R "$debs/${paquete}_${version}_$arch.deb" "$trabajo/$paquete"
  sed -i "s/^Version: .*/Version: $version~previa/" "$trabajo/$paquete/DEBIAN/control"
  dpkg-deb --root-owner-group -b "$trabajo/$paquete" "$archivo/${paquete}_$version~previa_$arch.deb" >/dev/null
done
(cd "$archivo" && dpkg-scanpackages --multiversion . >Packages 2>/dev/null)

# The throwaway system reads the archives that this machine's apt reads, and the earlier
# build's.
mapfile -t fuentes < <(fuentes_debian)
read -r espejo suite componentes <<<"${fuentes[0]}"
opciones=(--basetgz="$tarball" --distribution="$suite" --mirror="$espejo $componentes"
          --bindmount="$archivo" --extra-repo="deb [trusted=yes] file://$archivo ./"
          --fail-on-broken-symlinks --pedantic-purge-test)
for otra in "${fuentes[@]:1}"; do
  opciones+=(--extra-repo="deb $otra")
done
sin_valid_until && opciones+=(--no-check-valid-until)
if command -v adequate >/dev/null; then
  opciones+=(--fail-if-inadequate)
else
  echo "adequate: not on this release, so piuparts runs without it"
fi

fallos=()
for paquete in quelmo-tarvo quelmo-registro; do
  inicio=$SECONDS s=0
  TMPDIR=$trabajo piuparts "${opciones[@]}" --log-file="$trabajo/$paquete.log" \
    "$debs/${paquete}_${version}_$arch.deb" >/dev/null 2>&1 || s=$?
  # What piuparts passed, as it names it; the upgrade's name differs between its releases.
  pasados=$(sed -n 's/^[0-9m.]*s INFO: PASS: \(.*\)\.$/\1/p' "$trabajo/$paquete.log" | paste -sd';' | sed 's/;/; /g')
  echo "piuparts $paquete on $suite, status $s, in $((SECONDS - inicio)) s: PASS: $pasados"
  # Its warnings and errors, each with the lines that detail it (the files left behind).
  awk '/^[0-9m.]+s (WARN|ERROR)/ { p = 1; print; next } /^[0-9m.]+s / { p = 0 } p' \
    "$trabajo/$paquete.log" | cut -c1-300
  if ((s != 0)) || ! grep -q "INFO: PASS: Installation and purging test" "$trabajo/$paquete.log" ||
     ! grep -qE "INFO: PASS: Installation, upgrade and purging tests?" "$trabajo/$paquete.log"; then
    tail -n 40 "$trabajo/$paquete.log" | cut -c1-1000
    fallos+=("$paquete")
  fi
done
((${#fallos[@]} == 0)) || falla "piuparts did not pass: ${fallos[*]}"
