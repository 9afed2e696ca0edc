#!/usr/bin/env bash
# Runs a Windows test program under Wine as uid and gid 65534, in a Wine prefix of that user's own: Wine turns a
# folder's access rights (DACL) into Unix mode bits, which root, who runs the tests, ignores.
#   wine_autre_utilisateur.sh WINE PROGRAM [COMPANION...] -- [ARGUMENTS...]
# The program and its companions (programs it starts from its own folder) are copied into a temporary folder that
# user owns, with its home and prefix, removed at the end. Exits 77 (skipped) when the switch cannot be made.
set -euo pipefail
wine=$1
shift
programmes=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  programmes+=("$1")
  shift
done
[ $# -gt 0 ] && shift

if [ "$(id -u)" != 0 ]; then
  echo "not run as root: the test program run as this user already covers these cases"
  exit 77
fi
if ! command -v setpriv >/dev/null; then
  echo "no setpriv (package util-linux): cannot switch to uid 65534"
  exit 77
fi
wineserver=$(dirname "$wine")/wineserver64
[ -x "$wineserver" ] || wineserver=$(dirname "$wine")/wineserver

dossier=$(mktemp -d)
comme=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$dossier/maison" USER=nobody LOGNAME=nobody
  WINEPREFIX="$dossier/maison/prefixe" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=")
# Only this user's server is stopped: its prefix is this run's own.
trap '"${comme[@]}" "$wineserver" -k 2>/dev/null || true; rm -rf "$dossier"' EXIT
chmod 755 "$dossier"
mkdir "$dossier/maison" "$dossier/bin"
cp "${programmes[@]}" "$dossier/bin/"
chown -R 65534:65534 "$dossier"
if ! "${comme[@]}" test -x "$dossier/bin"; then
  echo "uid 65534 cannot enter $dossier"
  exit 77
fi

if ! timeout 120 "${comme[@]}" "$wine" wineboot -i </dev/null >/dev/null 2>&1; then
  echo "wineboot -i failed for uid 65534" >&2
  exit 1
fi
# Then one server kept alive for the whole run (see scripts/test-windows.sh); the prefix's services start with the
# first program, here on /dev/null, so that they do not hold the test program's output open.
timeout 60 "${comme[@]}" "$wineserver" -w
"${comme[@]}" "$wineserver" -p
timeout 60 "${comme[@]}" "$wine" cmd /c exit 0 </dev/null >/dev/null 2>&1
cd "$dossier/bin"
"${comme[@]}" "$wine" "$dossier/bin/$(basename "${programmes[0]}")" "$@" </dev/null
