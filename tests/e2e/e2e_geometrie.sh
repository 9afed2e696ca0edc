#!/usr/bin/env bash
# The window's place and size from one start to the next, under a window manager that frames it (Openbox, on a
# private X server): placed and sized by the user, then closed, it comes back ten times in a row at the same
# pixel with the same size, its frame whole on the screen. A window placed by its frame's corner would creep by
# the frame's size at every start.
#
# Usage: e2e_geometrie.sh PATH/TO/vireclat
set -u

# shellcheck source=../support/e2e.sh
source "$(dirname "$0")/../support/e2e.sh"

APP=${1:?usage: $0 VIRECLAT}
WAIT=${VIRECLAT_E2E_WAIT:-60}
APP_PID=
WM_PID=
WORK=

fail() {
    echo "e2e_geometrie: ÉCHEC : $*" >&2
    [[ -n $WORK && -s $WORK/app.log ]] && sed 's/^/    /' "$WORK/app.log" >&2
    [[ -n $WORK && -s $WORK/wm.log ]] && sed 's/^/    wm: /' "$WORK/wm.log" >&2
    xvfb_report >&2
    exit 1
}

cleanup() {
    stop_app
    if [[ -n $WM_PID ]]; then
        kill "$WM_PID" 2>/dev/null
        wait "$WM_PID" 2>/dev/null
    fi
    e2e_cleanup
}
trap cleanup EXIT
trap 'fail "interrompu par un signal"' INT TERM HUP

e2e_needs e2e_geometrie
for tool in openbox xwininfo xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "e2e_geometrie: IGNORÉ : $tool manquant (voir scripts/install-deps.sh)" >&2
        exit 77
    fi
done
[[ -x $APP ]] || fail "éditeur introuvable : $APP"

e2e_work geometrie

# A private X server of that size with Openbox managing it; LARGEUR and HAUTEUR are its size.
serveur() {
    if [[ -n $WM_PID ]]; then
        kill "$WM_PID" 2>/dev/null
        wait "$WM_PID" 2>/dev/null
        WM_PID=
    fi
    stop_private_xvfb
    LARGEUR=${1%x*} HAUTEUR=${1#*x}
    start_private_xvfb e2e_geometrie "${1}x24"
    (exec_isolated openbox --sm-disable) >"$WORK/wm.log" 2>&1 &
    WM_PID=$!
    local deadline=$((SECONDS + WAIT))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        kill -0 "$WM_PID" 2>/dev/null || fail "openbox s'est arrêté"
        ((SECONDS < deadline)) || fail "openbox ne répond pas"
        sleep 0.2
    done
}

# The client area's place and size, then the frame's extents (left, right, top, bottom), of window $1.
client() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF}
        /Height:/ {h=$NF} END {print x, y, w, h}'
}
cadre() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ','
}

# Starts the editor and waits until its window is framed and stays still; sets ID and GEO.
demarrer() {
    exec_isolated "$APP" >"$WORK/app.log" 2>&1 &
    APP_PID=$!
    local deadline=$((SECONDS + WAIT))
    ID=
    until [[ -n $ID ]]; do
        kill -0 "$APP_PID" 2>/dev/null || fail "l'éditeur s'est arrêté"
        ((SECONDS < deadline)) || fail "pas de fenêtre après $WAIT s"
        ID=$(xdotool search --onlyvisible --pid "$APP_PID" --name '^Vireclat' 2>/dev/null | head -1)
        sleep 0.2
    done
    # Framed, then still for half a second: the sheets behind the first one are filled after it shows.
    local avant="" stable=0
    while ((stable < 3)); do
        ((SECONDS < deadline)) || fail "la fenêtre ne s'arrête pas de bouger"
        GEO="$(client "$ID") / $(cadre "$ID")"
        if [[ $GEO == "$avant" && -n $(cadre "$ID") ]]; then
            stable=$((stable + 1))
        else
            stable=0
        fi
        avant=$GEO
        sleep 0.2
    done
}

quitter() {
    xdotool windowactivate --sync "$ID" >/dev/null 2>&1 || fail "fenêtre non activable"
    xdotool key --clearmodifiers ctrl+f
    local deadline=$((SECONDS + WAIT))
    while kill -0 "$APP_PID" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "Ctrl+F ne ferme pas l'éditeur"
        sleep 0.2
    done
    wait "$APP_PID" 2>/dev/null
    APP_PID=
}

# Whole on the screen: the frame's outer rectangle inside it.
entier() {
    local x y w h g d hh b
    read -r x y w h <<<"$(client "$ID")"
    read -r g d hh b <<<"$(cadre "$ID")"
    ((x - g >= 0 && y - hh >= 0 && x + w + d <= LARGEUR && y + h + b <= HAUTEUR)) ||
        fail "$1 : le cadre sort de l'écran ${LARGEUR} × ${HAUTEUR} ($GEO)"
}

# A screen lower than the form: the window takes the whole height, its frame (known only once the window
# manager framed it) included.
serveur 1024x540
demarrer
entier "écran de 1024 × 540"
echo "e2e_geometrie: écran de 1024 × 540 : $GEO"
quitter
rm -f "$WORK/home/.config/Vireclat/vireclat.conf"

serveur 1366x768
demarrer
entier "premier démarrage"
echo "e2e_geometrie: premier démarrage : $GEO"
# The user's own place and size, away from the centre.
xdotool windowsize --sync "$ID" 700 450 >/dev/null 2>&1 || true
xdotool windowmove --sync "$ID" 150 120 >/dev/null 2>&1 || true
sleep 0.5
GEO="$(client "$ID") / $(cadre "$ID")"
voulu=$(client "$ID")
echo "e2e_geometrie: placée par l'utilisateur : $GEO"
[[ $voulu == "$(client "$ID")" ]] || fail "placement instable"
quitter

for i in 2 3 4 5 6 7 8 9 10 11; do
    demarrer
    entier "démarrage $i"
    [[ $(client "$ID") == "$voulu" ]] || fail "démarrage $i : $(client "$ID") au lieu de $voulu ($GEO)"
    quitter
done
echo "e2e_geometrie: dix démarrages à $voulu"
echo "e2e_geometrie: réussi"
