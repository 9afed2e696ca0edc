#!/usr/bin/env bash
# Pictures of every sheet of the window and of the about box, for a person to look at, at the scale factors of
# common laptop screens, without a display (Qt's offscreen platform with a given screen size).
#   scripts/captures.sh [FOLDER]      pictures in FOLDER/<scale>/ (default build/captures)
#   CAPTURES_ECRAN=1280x900 scripts/captures.sh     another screen size, in device pixels (default 1366x768)
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-build/captures}
ecran=${CAPTURES_ECRAN:-1366x768}
[[ $ecran =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "captures.sh : CAPTURES_ECRAN attend LARGEURxHAUTEUR" >&2; exit 2; }
largeur=${BASH_REMATCH[1]}
hauteur=${BASH_REMATCH[2]}

if [[ ! -f build/build.ninja ]]; then
  cmake -S . -B build -G Ninja -DVIRECLAT_GUI=ON
fi
cmake --build build --target vireclat-captures

for echelle in 1 1.25 1.5; do
  dir=$out/$echelle
  mkdir -p "$dir"
  config=$dir/ecran.json
  printf '{"screens": [{"name": "ecran", "x": 0, "y": 0, "width": %d, "height": %d, "logicalDpi": 96, "logicalBaseDpi": 96}]}\n' \
    "$largeur" "$hauteur" >"$config"
  echo "== écran ${largeur}x${hauteur}, échelle $echelle : $dir"
  QT_QPA_PLATFORM="offscreen:configfile=$PWD/$config" QT_SCALE_FACTOR=$echelle build/bin/vireclat-captures "$dir"
done
