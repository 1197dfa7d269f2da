# Sourced by the tests that run Debian's own QA tools on the packages (test_autopkgtest,
# test_piuparts).
#
#   como_root SCRIPT ARG...     runs the script again as root through sudo, or skips it
#   fuentes_debian              the Debian archives that this machine's apt reads, one
#                               "URI SUITE COMPONENT..." a line, its own release's first
#   sin_valid_until             succeeds when one of their Release files is past its
#                               Valid-Until, as Debian unstable's are at a mirror's date
#   sistema_de_prueba FOLDER    prints the tarball of a minimal system of this release
#   preparar_prueba NAME        what both tests start with, in $cache (see below)
#   falla MESSAGE...            fails the test with the message
#
# The throwaway system is this machine's own release, from the archives that its apt reads
# however its sources are written (one-line or deb822: apt-get indextargets reads both), made
# with mmdebstrap (variant apt: the essential packages and apt) and kept as
# FOLDER/SUITE.tar.gz. It is made again when a week old, so that it stays close to the archive;
# the tests bring it up to date anyway. It is made under a lock: tests that run at once make it
# once.

# Both tools need root: piuparts to chroot, autopkgtest-virt-unshare as this machine has no
# user namespace range for another user. A user with sudo that asks no password gets it.
como_root() {
  (($(id -u) == 0)) && return 0
  if sudo -n true 2>/dev/null; then
    exec sudo -n -- "$@"
  fi
  echo "SKIP: $(basename "$1") needs root, or sudo that asks no password"
  exit 77
}

fuentes_debian() {
  apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' \
    'Created-By: Packages' 'Origin: Debian' 2>/dev/null |
    awk '{ c[$1 " " $2] = c[$1 " " $2] " " $3 }
         !($1 " " $2 in orden) { orden[$1 " " $2] = ++n; clave[n] = $1 " " $2 }
         END { for (i = 1; i <= n; i++) print clave[i] c[clave[i]] }' |
    # the release itself (a suite without "-updates" or "-security") first
    awk '$2 !~ /-/ { print; next } { resto = resto $0 "\n" } END { printf "%s", resto }'
}

sin_valid_until() {
  local f hasta ahora
  ahora=$(date +%s)
  for f in /var/lib/apt/lists/*Release; do
    [ -e "$f" ] || continue
    hasta=$(sed -n 's/^Valid-Until: //p' "$f" | head -n 1)
    [ -n "$hasta" ] && (($(date -d "$hasta" +%s) < ahora)) && return 0
  done
  return 1
}

sistema_de_prueba() {
  local carpeta=$1 fuentes suite tarball opciones=()
  fuentes=$(fuentes_debian)
  [ -n "$fuentes" ] || { echo "FAIL: apt knows no Debian archive here; run apt-get update" >&2; return 1; }
  suite=$(head -n 1 <<<"$fuentes" | cut -d' ' -f2)
  tarball=$carpeta/$suite.tar.gz
  mkdir -p "$carpeta"
  (
    flock 9
    if [ -s "$tarball" ] && [ -z "$(find "$tarball" -mtime +6)" ]; then exit 0; fi
    sin_valid_until && opciones+=(--aptopt='Acquire::Check-Valid-Until "false"')
    echo "making a $suite system for the tests in $tarball" >&2
    # dpkg in it skips its fsyncs: a throwaway system is rebuilt, never recovered.
    mapfile -t lineas < <(sed 's/^/deb /' <<<"$fuentes")
    # mmdebstrap hands apt a descriptor of its own for sh to write to, and dash writes only to
    # descriptors 0 to 9: it runs with no other descriptor open, so that its own are low.
    if ! (
      for fd in /proc/$BASHPID/fd/*; do
        ((${fd##*/} > 2)) && eval "exec ${fd##*/}>&-"
      done
      exec mmdebstrap --variant=apt --format=tar --dpkgopt=force-unsafe-io "${opciones[@]}" \
        "$suite" "$carpeta/$suite.nuevo.tar.gz" "${lineas[@]}"
    ) >"$carpeta/mmdebstrap.log" 2>&1; then
      tail -n 30 "$carpeta/mmdebstrap.log" >&2
      echo "FAIL: mmdebstrap could not make the $suite system; its log is $carpeta/mmdebstrap.log" >&2
      exit 1
    fi
    mv "$carpeta/$suite.nuevo.tar.gz" "$tarball"
  ) 9>>"$carpeta/cerrojo" || return 1
  echo "$tarball"
}

falla() { echo "FAIL: $*" >&2; exit 1; }

# Sets tarball (the throwaway system, kept in $cache), version and arch (the packages'), and
# trabajo: a work folder of its own in $cache, named after the test, removed when the test
# ends unless QUELMO_CONSERVAR is set.
preparar_prueba() {
  tarball=$(sistema_de_prueba "$cache")
  version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
  arch=$(dpkg --print-architecture)
  trabajo=$(mktemp -d "$cache/$1.XXXXXX")
  trap '[ -n "${QUELMO_CONSERVAR:-}" ] && echo "kept $trabajo" || rm -rf "$trabajo"' EXIT
}
