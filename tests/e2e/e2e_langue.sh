#!/usr/bin/env bash
# The window's language at start-up, on a private X server: `--langue` chooses for one run, otherwise the choice
# the menu saved in the settings holds, and a value that is not a language is ignored. The first thing the editor
# shows, the error about a file that does not exist, names the language by its title.
#
# Usage: e2e_langue.sh PATH/TO/vireclat
set -u

# shellcheck source=../support/e2e.sh
source "$(dirname "$0")/../support/e2e.sh"

APP=${1:?usage: $0 VIRECLAT}
WAIT=${VIRECLAT_E2E_WAIT:-60}
APP_PID=
WORK=

fail() {
    echo "e2e_langue: ÉCHEC : $*" >&2
    [[ -n $WORK && -s $WORK/app.log ]] && sed 's/^/    /' "$WORK/app.log" >&2
    xvfb_report >&2
    exit 1
}

trap e2e_cleanup EXIT
trap 'fail "interrompu par un signal"' INT TERM HUP

e2e_needs e2e_langue
[[ -x $APP ]] || fail "éditeur introuvable : $APP"

e2e_work langue
mkdir -p "$WORK/home/.config/Vireclat"
start_private_xvfb e2e_langue 1280x1024x24

# demarrer SETTINGS TITLE [OPTION...]: SETTINGS is the saved "langue" value ("" for none); the error box must
# come with TITLE.
demarrer() {
    local reglage=$1 titre=$2
    shift 2
    rm -f "$WORK/home/.config/Vireclat/vireclat.conf"
    [[ -n $reglage ]] && printf '[General]\nlangue=%s\n' "$reglage" >"$WORK/home/.config/Vireclat/vireclat.conf"
    exec_isolated "$APP" "$@" "$WORK/absent.cfg" >"$WORK/app.log" 2>&1 &
    APP_PID=$!
    local deadline=$((SECONDS + WAIT))
    until xdotool search --pid "$APP_PID" --name "^Vireclat - (Erreur|Error)\$" >/dev/null 2>&1; do
        kill -0 "$APP_PID" 2>/dev/null || fail "l'éditeur s'est arrêté (réglage « $reglage », options $*)"
        ((SECONDS < deadline)) || fail "aucune boîte d'erreur après $WAIT s (réglage « $reglage », options $*)"
        sleep 0.2
    done
    xdotool search --pid "$APP_PID" --name "^$titre\$" >/dev/null 2>&1 ||
        fail "réglage « $reglage », options « $* » : la boîte n'est pas « $titre »"
    stop_app
    # The command line never changes the saved choice.
    if [[ -n $reglage ]]; then
        grep -qx "langue=$reglage" "$WORK/home/.config/Vireclat/vireclat.conf" || fail "réglage « $reglage » changé"
    fi
    echo "e2e_langue: réglage « $reglage », options « $* » : « $titre »"
}

demarrer "" "Vireclat - Erreur"
demarrer "" "Vireclat - Error" --langue en
demarrer "en" "Vireclat - Error"
demarrer "en" "Vireclat - Erreur" --langue fr
demarrer "fr" "Vireclat - Error" --langue=en
demarrer "klingon" "Vireclat - Erreur"
echo "e2e_langue: réussi"
