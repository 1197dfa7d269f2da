#!/usr/bin/env bash
# Checks the Debian packages that tools/paquetes built into DEBS as a distribution and a
# software centre would: lintian finds nothing at any level; each package holds its program
# and only its files, with its dependencies, and the program carries no library search path;
# appstreamcli accepts the metainfo and composes a catalog that lists both programs with their
# icons; apt can install both; and each program, unpacked from its package, starts from its
# menu entry (packaging/ventana.py, so this runs on a desktop of its own). Debian's own QA
# tools run on the same packages in test_autopkgtest and test_piuparts.
#
#   test_paquetes.sh SOURCE DEBS
set -euo pipefail
source=$1 debs=$(realpath "$2")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
falla() { echo "FAIL: $*" >&2; exit 1; }
source "$source/packaging/metainfo.sh"

version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

# lintian, on the source package and both binary ones: every tag at every level, pedantic and
# experimental ones and overridden ones too, is printed, and any one fails, but those that only
# a tool newer than Debian 12's can answer. The packages build on Debian 12 too, so they keep
# what its tools ask for, and a newer tool's tag is let through only where that tool is here:
# - newer-standards-version: Debian 12's lintian knows Policy up to 4.6.2, older than the
#   package's Standards-Version; let through where this lintian knows none as new;
# - out-of-date-standards-version: the Standards-Version is 4.7.2, the newest Policy that Debian
#   13's lintian knows (a newer one would be a warning there, as on Debian 12); let through
#   where this lintian knows a newer one, and only for 4.7.2 or later;
# - package-uses-old-debhelper-compat-version: 13 is the highest stable level of Debian 12's
#   debhelper; let through where this debhelper has a higher one;
# - redundant-priority-optional-field, redundant-rules-requires-root-no-field: from dpkg 1.22.13
#   on, these are the defaults; Debian 12's dpkg (1.21) needs them, or lintian there asks for
#   the Priority and the build runs as root. Let through where this dpkg-dev is 1.22.13 or later.
lintian --fail-on none --info --display-info --display-experimental --pedantic --show-overrides \
  --tag-display-limit 0 "$debs/quelmo_${version}_$arch.changes" >"$out/lintian" 2>"$out/lintian.err" ||
  { cat "$out/lintian.err"; falla "lintian did not run"; }
norma=$(sed -n 's/^Standards-Version: *//p' "$source/debian/control")
sabida=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["releases"][0]["version"])' \
         /usr/share/lintian/data/debian-policy/releases.json)
compat=$(sed -n 's/.*debhelper-compat (= \([0-9]*\)).*/\1/p' "$source/debian/control")
estable=$(dh_assistant supported-compat-levels |
          python3 -c 'import json, sys; print(json.load(sys.stdin)["HIGHEST_STABLE_COMPAT_LEVEL"])')
aparte=('^$')
if dpkg --compare-versions "$sabida" lt "$norma"; then
  aparte+=("^W: quelmo source: newer-standards-version ${norma//./\\.} \(current is [0-9.]+\)$")
fi
if dpkg --compare-versions "$norma" ge 4.7.2; then
  aparte+=("^I: quelmo source: out-of-date-standards-version ${norma//./\\.} \(released [0-9-]+\) \(current is [0-9.]+\)$")
fi
if ((estable > compat)); then
  aparte+=("^P: quelmo source: package-uses-old-debhelper-compat-version $compat$")
fi
if dpkg --compare-versions "$(dpkg-query -W -f '${Version}' dpkg-dev)" ge 1.22.13; then
  aparte+=("^P: quelmo source: redundant-(priority-optional|rules-requires-root-no)-field \[debian/control:[0-9]+\]$")
fi
grep -E '^[A-MO-Z]: ' "$out/lintian" >"$out/etiquetas" || true  # N: lines explain the tags
echo "lintian: $(grep -c . "$out/etiquetas" || true) tags (this lintian knows Policy up to $sabida," \
  "this debhelper's highest stable level is $estable)"
cat "$out/lintian"
if grep -vEf <(printf '%s\n' "${aparte[@]}") "$out/etiquetas"; then falla "lintian's tags above"; fi

# What each package holds, its section and its relations.
#   package  section  program  manual page  dependencies beyond the libraries
paquetes=(
  "quelmo-tarvo     games      usr/games/Tarvo   man6/Tarvo.6    fonts-crosextra-carlito"
  "quelmo-registro  education  usr/bin/Registro  man1/Registro.1 fonts-crosextra-carlito qt6-translations-l10n"
)
for fila in "${paquetes[@]}"; do
  read -r paquete seccion programa manual extras <<<"$fila"
  deb="$debs/${paquete}_${version}_$arch.deb"
  id=org.quelmo.${programa##*/}
  esperado=("$programa" "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml"
            "usr/share/man/$manual.gz" "usr/share/man/es/$manual.gz"
            "usr/share/doc/$paquete/changelog.gz" "usr/share/doc/$paquete/copyright")
  for lado in 16 22 24 32 48 64 128 256; do
    esperado+=("usr/share/icons/hicolor/${lado}x$lado/apps/$id.png")
  done
  diff -u <(printf '%s\n' "${esperado[@]}" | LC_ALL=C sort) \
          <(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort) ||
    falla "$paquete holds other files than these"
  [ "$(dpkg-deb -f "$deb" Section)" = "$seccion" ] || falla "$paquete is not in section $seccion"
  [ "$(dpkg-deb -f "$deb" Recommends)" = qt6-wayland ] || falla "$paquete does not recommend qt6-wayland"
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "$paquete: Section: $seccion; Depends: $depends; Recommends: qt6-wayland"
  nombres=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
  for necesario in $extras libc6 libstdc++6; do
    grep -qxF "$necesario" <<<"$nombres" || falla "$paquete does not depend on $necesario"
  done
  for nombre in $nombres; do
    apt-cache show "$nombre" >/dev/null 2>&1 || falla "$paquete depends on $nombre, which this release lacks"
  done

  raiz="$out/raiz-$paquete"
  dpkg-deb -x "$deb" "$raiz"
  # Each library that the program links, Qt's among them, is of a package that it depends on,
  # by that package's name on this release (libqt6core6 on Debian 12, libqt6core6t64 on 13).
  enlazadas=$(readelf -d "$raiz/$programa" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
  # It finds them where the system keeps them: it carries no search path of its own.
  ! readelf -d "$raiz/$programa" | grep -E '\((RPATH|RUNPATH)\)' || falla "$programa carries a library search path"
  for qt in Widgets Gui Core; do
    grep -qxF "libQt6$qt.so.6" <<<"$enlazadas" || falla "$programa does not link Qt 6 $qt"
  done
  de=()
  for biblioteca in $enlazadas; do
    duenos=$(dpkg-query -S "*/$multiarch/$biblioteca" 2>/dev/null | grep -v '^diversion ' |
             sed 's/: \/.*//; s/:[^ ,]*//g; s/, /\n/g' | sort -u || true)
    [ -n "$duenos" ] || falla "no installed package holds $biblioteca, which $programa links"
    grep -qxFf <(printf '%s\n' "$duenos") <<<"$nombres" ||
      falla "$programa links $biblioteca, of $(echo $duenos), which $paquete does not depend on"
    de+=("$biblioteca ($(echo $duenos))")
  done
  echo "$paquete: links $(printf '%s, ' "${de[@]}" | sed 's/, $//')"
  metainfo_valida validate "$raiz/usr/share/metainfo/$id.metainfo.xml" || falla "$id's metainfo"
  metainfo_valida validate-tree "$raiz" || falla "$paquete's tree"
  # The release that the metainfo names is the changelog's.
  fecha=$(date -u -d "$(dpkg-parsechangelog -l "$source/debian/changelog" -S Date)" +%F)
  grep -qF "<release version=\"$version\" date=\"$fecha\"/>" "$raiz/usr/share/metainfo/$id.metainfo.xml" ||
    falla "$id's metainfo does not name release $version of $fecha"
done

# The catalog a software centre reads, composed from both packages' files.
appstreamcli compose --no-net --origin=quelmo --result-root="$out/catalogo" \
  --hints-dir="$out/avisos" "$out"/raiz-* >"$out/compose.log" 2>&1 || { cat "$out/compose.log"; falla "compose"; }
catalogo=$(zcat "$out/catalogo/usr/share/swcatalog/xml/quelmo.xml.gz")
iconos=()
for programa in Tarvo Registro; do
  id=org.quelmo.$programa
  grep -qF "<id>$id</id>" <<<"$catalogo" || falla "the catalog lists no $id"
  grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" <<<"$catalogo" || falla "$id has no launchable"
  grep -qF "<binary>$programa</binary>" <<<"$catalogo" || falla "$id provides no binary $programa"
  # The icon that a software centre shows at each size: the catalog names one cached file for
  # it, which holds an image of that size in the format that its name says (AppStream up to
  # 1.1 caches PNG, 1.2 JPEG XL: packaging/imagen.py reads both from the file's own bytes).
  for lado in 48 64 128; do
    nombres=$(grep -oE "<icon type=\"cached\" width=\"$lado\" height=\"$lado\">[^<]*</icon>" <<<"$catalogo" |
              sed 's/<[^>]*>//g' | grep -F "$id." || true)
    [[ $nombres =~ ^$id\.(png|jxl)$ ]] || falla "the catalog names for $id at ${lado}px the cached icons: ${nombres:-none}"
    imagen=$out/catalogo/usr/share/swcatalog/icons/quelmo/${lado}x$lado/$nombres
    leida=$("$source/packaging/imagen.py" "$imagen") || falla "the ${lado}px icon of $id"
    [ "$leida" = "${nombres##*.} ${lado}x$lado" ] || falla "$nombres at ${lado}px holds $leida"
    iconos+=("$nombres $leida")
  done
done
# compose's hints file lists the severity of every tag, then the tags that it gave.
avisos="$out/avisos/quelmo.hints.yaml"
for tag in $(sed -n 's/^ *- tag: //p' "$avisos" | sort -u); do
  severidad=$(grep -A1 -x -- "- Tag: $tag" "$avisos" | sed -n 's/^ *Severity: //p')
  echo "compose: $tag ($severidad)"
  case $severidad in error | warning) falla "compose gave a hint of severity $severidad" ;; esac
done
echo "catalog: $(grep -c '<component ' <<<"$catalogo") components: $(grep -o '<id>[^<]*</id>' <<<"$catalogo" | sed 's/<[^>]*>//g' | tr '\n' ' ')"
echo "catalog icons: $(printf '%s, ' "${iconos[@]}" | sed 's/, $//')"

# apt can install both with what their dependencies name.
apt-get install --simulate -q "$debs/quelmo-tarvo_${version}_$arch.deb" \
  "$debs/quelmo-registro_${version}_$arch.deb" >"$out/apt.log" 2>&1 || { cat "$out/apt.log"; falla "apt"; }
echo "apt: both packages installable"

# Each program starts from its menu entry as the package installs them.
"$source/packaging/ventana.py" "$out/raiz-quelmo-tarvo/usr/share/applications/org.quelmo.Tarvo.desktop" \
  "$out/raiz-quelmo-tarvo/usr/games" "$out/raiz-quelmo-tarvo/usr/share/icons/hicolor" "Quelmo Tarvo v1.0"
"$source/packaging/ventana.py" "$out/raiz-quelmo-registro/usr/share/applications/org.quelmo.Registro.desktop" \
  "$out/raiz-quelmo-registro/usr/bin" "$out/raiz-quelmo-registro/usr/share/icons/hicolor" "Quelmo Registro v1.0"
