#!/usr/bin/env bash
# Runs a command with Windows' dialog face, Tahoma (Wine's own, package fonts-wine), as the only font that
# fontconfig knows: the window is then measured in the face Windows users see, wider than Linux's usual ones.
# Exits 77 (skipped) when the face is missing.
set -euo pipefail
polices=/usr/share/wine/fonts
if [ ! -f "$polices/tahoma.ttf" ]; then
  echo "no $polices/tahoma.ttf (package fonts-wine)" >&2
  exit 77
fi
dossier=$(mktemp -d)
trap 'rm -rf "$dossier"' EXIT
cat >"$dossier/fonts.conf" <<FIN
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>$polices</dir>
  <cachedir>$dossier/cache</cachedir>
  <alias><family>sans-serif</family><prefer><family>Tahoma</family></prefer></alias>
  <alias><family>Sans Serif</family><prefer><family>Tahoma</family></prefer></alias>
</fontconfig>
FIN
FONTCONFIG_FILE=$dossier/fonts.conf "$@"
