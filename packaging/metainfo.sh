# Sourced by the tests of the install and of the Debian packages.
#
#   metainfo_valida validate FILE | validate-tree ROOT
#
# appstreamcli's strict check of the AppStream metainfo: an issue of any severity fails, save
# one. The metainfo names its developer in a <developer> block, the form that AppStream 1.0
# (Debian 13) asks for, where its older <developer_name> is deprecated; AppStream 0.16
# (Debian 12) does not know that block and notes it as an unknown tag. Neither release accepts
# both forms together, so on 0.16 that note alone is let through. On failure prints what
# appstreamcli found.
metainfo_valida() {
  local salida estado=0 aparte='^ *I: [^ ]+: unknown-tag developer$'
  salida=$(appstreamcli "$1" --no-net --strict "$2" 2>&1) || estado=$?
  ((estado == 0)) && return 0
  # 3 is appstreamcli's "the data did not validate"; any other status is a failure of its own.
  if ((estado == 3)) && grep -qE "$aparte" <<<"$salida" &&
     ! grep -E '^ *[EWI]: ' <<<"$salida" | grep -qvE "$aparte"; then
    return 0
  fi
  printf '%s\n' "$salida"
  return 1
}
