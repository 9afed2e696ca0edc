#!/usr/bin/env bash
# End-to-end run of the editor as a person uses it, on a private X server:
# open a file through the menu shortcut and the file dialog, change ADMIRAL's mass
# in its edit box with real key presses, save, quit, and compare the written bytes
# with what the command-line tool produces from the same edit.
#
# Usage: e2e_edit_save.sh PATH/TO/vireclat PATH/TO/vireclat-cli
set -u

# shellcheck source=../support/e2e.sh
source "$(dirname "$0")/../support/e2e.sh"

APP=${1:?usage: $0 VIRECLAT VIRECLAT_CLI}
CLI=${2:?usage: $0 VIRECLAT VIRECLAT_CLI}
NEW_MASS=1777.5
# Every wait polls until this many seconds have passed, and all of them end within TOTAL seconds
# (under CTest's 300 s timeout, so this script always gets to clean up after itself and say why it stopped).
WAIT=${VIRECLAT_E2E_WAIT:-90}
TOTAL=${VIRECLAT_E2E_TOTAL:-270}

APP_PID=
WORK=
STEP="démarrage"
FAILED=

# Every step is printed with its time, so a failure in CTest's output shows how far the run went.
step() {
    STEP=$*
    echo "e2e_edit_save: [${SECONDS} s] $STEP"
}

fail() {
    FAILED=1
    echo "e2e_edit_save: ÉCHEC à ${SECONDS} s, étape « $STEP » : $*" >&2
    if [[ -n $APP_PID ]] && kill -0 "$APP_PID" 2>/dev/null && [[ -n ${DISPLAY:-} ]]; then
        echo "  fenêtres de l'éditeur :" >&2
        for w in $(xdotool search --pid "$APP_PID" 2>/dev/null); do
            echo "    $w « $(xdotool getwindowname "$w" 2>/dev/null) »" >&2
        done
    fi
    if [[ -n $WORK && -s $WORK/app.log ]]; then
        echo "  sortie de l'éditeur :" >&2
        sed 's/^/    /' "$WORK/app.log" >&2
    fi
    xvfb_report >&2
    exit 1
}

cleanup() {
    local status=$?
    # An exit that did not come through fail (a signal, a shell error) still says where it happened.
    if ((status != 0 && status != 77)) && [[ -z $FAILED ]]; then
        echo "e2e_edit_save: ÉCHEC : arrêt inattendu (code $status) à ${SECONDS} s, étape « $STEP »" >&2
    fi
    e2e_cleanup
}
trap cleanup EXIT
trap 'fail "interrompu par un signal"' INT TERM HUP

e2e_needs e2e_edit_save
[[ -x $APP ]] || fail "éditeur introuvable : $APP"
[[ -x $CLI ]] || fail "outil en ligne de commande introuvable : $CLI"
# The editor runs from the fixture's folder, so relative paths would no longer hold.
APP=$(realpath "$APP") && CLI=$(realpath "$CLI") || fail "realpath"

# Polls a command until it succeeds or the deadline passes.
wait_for() {
    local what=$1
    shift
    step "attente : $what"
    local deadline=$((SECONDS + WAIT))
    ((deadline <= TOTAL)) || deadline=$TOTAL
    until "$@"; do
        ((SECONDS < deadline)) || fail "délai dépassé ($WAIT s) en attendant : $what"
        if [[ -n $APP_PID ]] && ! kill -0 "$APP_PID" 2>/dev/null; then
            fail "l'éditeur s'est arrêté en attendant : $what"
        fi
        sleep 0.2
    done
}

# The path is typed in the file dialog: e2e_work makes it without capitals.
e2e_work edit
mkdir -p "$WORK/wine" "$WORK/game"

# --- The fixture: the stock data in the game's own layout --------------------------------------

"$CLI" stock >"$WORK/stock.txt" || fail "vireclat-cli stock"
[[ -s $WORK/stock.txt ]] || fail "vireclat-cli stock n'a rien écrit"

# Comment header, fields separated by tabs, a ";" line before the "^" lines, CR LF ends.
# MASS, when set, replaces ADMIRAL's first value and writes its two flag columns with eight digits:
# showing a vehicle widens its flag texts so each check box has a digit, and a save keeps them so.
make_fixture() {
    awk -v mass="${1:-}" '
        BEGIN {
            print "; Author: Vireclat e2e\r"
            print ";\r"
            print "; > FIELD DESCRIPTIONS <\r"
            print "; (A) vehicle identifier\t\t\t[14 characters max]\r"
            print "; (B) fMass\t\t\t\t\t[1.0 to 50000.0]\r"
            print ";\r"
        }
        /^\^/ {
            if (!anim) print ";\tID\t\t\t1st group\t\tAlign\r"
            anim = 1
            print $0 "\r"
            next
        }
        NF == 0 { next }
        {
            if (mass != "" && $1 == "ADMIRAL") {
                $2 = mass
                $32 = substr("00000000" $32, length($32) + 1)
                $33 = substr("00000000" $33, length($33) + 1)
            }
            line = $1
            for (i = 2; i <= NF; i++) line = line ((i % 3) ? "\t" : " \t") $i
            print line "\r"
        }
    ' "$WORK/stock.txt"
}
make_fixture >"$WORK/game/handling.cfg" || fail "construction du fichier d'essai"
make_fixture "$NEW_MASS" >"$WORK/edited.cfg" || fail "construction du fichier modifié"
grep -q $'^ADMIRAL\t1650.0[ \t]' "$WORK/game/handling.cfg" || fail "ADMIRAL 1650.0 absent du fichier d'essai"
cp "$WORK/game/handling.cfg" "$WORK/original.cfg"
"$CLI" normalize "$WORK/edited.cfg" -o "$WORK/expected.cfg" || fail "vireclat-cli normalize"
cmp -s "$WORK/expected.cfg" "$WORK/original.cfg" && fail "le résultat attendu ne diffère pas du fichier d'essai"

# --- A private X server ---------------------------------------------------------------------------

step "démarrage de Xvfb"
start_private_xvfb e2e_edit_save 1280x1024x24
step "serveur X $DISPLAY prêt"

# --- The editor -----------------------------------------------------------------------------------

title_is() { [[ $(xdotool getwindowname "$MAIN" 2>/dev/null) == "$1" ]]; }
focused_is() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }

# Starts the editor from the fixture's folder, with a private home and wine prefix: no registry file names a
# game folder, no user settings apply. Its output goes to app.log, shown by fail.
start_app() {
    step "démarrage de l'éditeur $*"
    (
        cd "$WORK/game" || exit 1
        exec_isolated WINEPREFIX="$WORK/wine" LANG=C.UTF-8 LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb "$APP" "$@"
    ) >"$WORK/app.log" 2>&1 &
    APP_PID=$!
}
start_app

find_main() { MAIN=$(xdotool search --onlyvisible --name '^Vireclat V1\.0b$' 2>/dev/null | head -n1); [[ -n $MAIN ]]; }
wait_for "la fenêtre « Vireclat V1.0b »" find_main

# There is no window manager: give the window the keyboard focus as one would. Its first activation
# puts Qt's focus on the first control of the tab chain, the category tree.
give_focus() { xdotool windowfocus --sync "$1" >/dev/null 2>&1 && focused_is "$1"; }
wait_for "le focus clavier sur la fenêtre principale" give_focus "$MAIN"

# Ctrl held on its own before the key and released after it: on a loaded machine a quick chord's Ctrl was once
# seen lost, which would type the letter instead.
ctrl_key() {
    step "Ctrl+${1^^}"
    xdotool keydown --clearmodifiers Control_L sleep 0.1 key "$1" sleep 0.1 keyup Control_L
}

# Ctrl+O: the open dialog, a second top-level window of the same process, which takes the focus itself.
ctrl_key o
find_dialog() {
    DIALOG=
    local w
    for w in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
        [[ $w == "$MAIN" ]] && continue
        [[ -n $(xdotool getwindowname "$w" 2>/dev/null) ]] || continue
        DIALOG=$w
        return 0
    done
    return 1
}
wait_for "la boîte d'ouverture de fichier après Ctrl+O" find_dialog
wait_for "le focus clavier sur la boîte « $(xdotool getwindowname "$DIALOG") »" give_focus "$DIALOG"

# The file name box has the focus; replace its text with the fixture's full path. Plain keys, no
# Ctrl+A: on a loaded machine a chord's Ctrl was once seen lost, which would type an "a" instead.
step "saisie du chemin dans la boîte d'ouverture"
xdotool key --delay 30 End $(printf 'BackSpace %.0s' {1..40})
xdotool type --delay 20 "$WORK/game/handling.cfg"
xdotool key Return

dialog_gone() { ! xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | grep -qx "$DIALOG"; }
wait_for "la fermeture de la boîte d'ouverture" dialog_gone
wait_for "le titre « Vireclat V1.0b - Ouverture de : handling.cfg »" \
    title_is "Vireclat V1.0b - Ouverture de : handling.cfg"

# The dialog's focus went back to the root window when it closed; Qt gives the tree its focus back.
wait_for "le focus clavier revenu sur la fenêtre principale" give_focus "$MAIN"

# Tab chain from the tree: filter box, vehicle list, tab bar, read-only identifier, then "Masse du véhicule",
# whose "1650.0" is then erased with plain keys. X delivers these after the focus change, in order.
step "saisie de la masse d'ADMIRAL"
xdotool key --delay 60 Tab Tab Tab Tab Tab
xdotool key --delay 30 End $(printf 'BackSpace %.0s' {1..16})
xdotool type --delay 20 "$NEW_MASS"

# Ctrl+S writes the file opened last; the write replaces it whole, so any change is the complete file.
ctrl_key s
file_changed() { ! cmp -s "$WORK/game/handling.cfg" "$WORK/original.cfg"; }
wait_for "l'enregistrement de handling.cfg après Ctrl+S" file_changed

# Ctrl+F quits without asking: everything was saved.
ctrl_key f
quit_app() {
    local what=$1
    step "attente : $what"
    local deadline=$((SECONDS + WAIT))
    ((deadline <= TOTAL)) || deadline=$TOTAL
    while kill -0 "$APP_PID" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "délai dépassé ($WAIT s) en attendant : $what"
        sleep 0.2
    done
    wait "$APP_PID"
    local status=$?
    APP_PID=
    ((status == 0)) || fail "l'éditeur s'est terminé avec le code $status"
}
quit_app "l'arrêt de l'éditeur après Ctrl+F"

if ! cmp "$WORK/expected.cfg" "$WORK/game/handling.cfg"; then
    echo "  valeurs différentes du stock, attendu :" >&2
    "$CLI" diff "$WORK/expected.cfg" 2>&1 | sed 's/^/    /' >&2
    echo "  valeurs différentes du stock, enregistré :" >&2
    "$CLI" diff "$WORK/game/handling.cfg" 2>&1 | sed 's/^/    /' >&2
    fail "le fichier enregistré n'est pas celui attendu"
fi
leftovers=$(find "$WORK/game" -mindepth 1 ! -name handling.cfg)
[[ -z $leftovers ]] || fail "fichiers en trop à côté de handling.cfg : $leftovers"

# A file named on the command line opens at start-up as through the dialog; nothing changed, so Ctrl+F quits.
start_app "$WORK/game/handling.cfg"
find_opened() {
    MAIN=$(xdotool search --onlyvisible --name '^Vireclat V1\.0b - Ouverture de : handling\.cfg$' 2>/dev/null | head -n1)
    [[ -n $MAIN ]]
}
wait_for "la fenêtre « Vireclat V1.0b - Ouverture de : handling.cfg » de vireclat FICHIER" find_opened
wait_for "le focus clavier sur la fenêtre principale" give_focus "$MAIN"
ctrl_key f
quit_app "l'arrêt de l'éditeur ouvert sur un fichier après Ctrl+F"
cmp -s "$WORK/expected.cfg" "$WORK/game/handling.cfg" || fail "le fichier a changé sans enregistrement"

# --- « Tout réinitialiser » undone, « Enregistrer sous » then Ctrl+S -------------------------------------------

mass_in() { [[ $("$CLI" get "$1" ADMIRAL fMass 2>/dev/null) == "fMass=$2" ]]; }
# A menu through the keyboard: Alt+F opens « Fichier » with its first item active, Right moves on to « Edition »,
# whose first enabled item is active; Down moves on, Return runs the item.
menu_keys() {
    step "menu : $*"
    xdotool keydown --clearmodifiers Alt_L sleep 0.1 key f sleep 0.1 keyup Alt_L
    sleep 0.3
    xdotool key --delay 150 "$@"
}

start_app "$WORK/game/handling.cfg"
wait_for "la fenêtre ouverte sur handling.cfg pour « Tout réinitialiser »" find_opened
wait_for "le focus clavier sur la fenêtre principale" give_focus "$MAIN"
# Nothing to undo yet: « Valeurs par défaut » is the first enabled item of Edition, « Tout réinitialiser » next.
menu_keys Right Down Return
ctrl_key s
wait_for "handling.cfg réinitialisé et enregistré (ADMIRAL fMass=1650.0)" mass_in "$WORK/game/handling.cfg" 1650.0
# Alt+Backspace undoes the reset; the save writes the mod's values back.
step "Alt+Retour arrière"
xdotool keydown --clearmodifiers Alt_L sleep 0.1 key BackSpace sleep 0.1 keyup Alt_L
ctrl_key s
wait_for "la réinitialisation annulée et enregistrée (ADMIRAL fMass=$NEW_MASS)" mass_in "$WORK/game/handling.cfg" "$NEW_MASS"
cmp -s "$WORK/expected.cfg" "$WORK/game/handling.cfg" || fail "l'annulation n'a pas remis le fichier tel qu'il était"

# « Enregistrer sous ... », the third item of Fichier, to copie.cfg: the copy is the open file from now on.
menu_keys Down Down Return
wait_for "la boîte d'enregistrement" find_dialog
wait_for "le focus clavier sur la boîte « $(xdotool getwindowname "$DIALOG") »" give_focus "$DIALOG"
step "saisie du chemin dans la boîte d'enregistrement"
xdotool key --delay 30 End $(printf 'BackSpace %.0s' {1..60})
xdotool type --delay 20 "$WORK/game/copie.cfg"
xdotool key Return
wait_for "la fermeture de la boîte d'enregistrement" dialog_gone
wait_for "le titre « Vireclat V1.0b - Ouverture de : copie.cfg »" title_is "Vireclat V1.0b - Ouverture de : copie.cfg"
cmp -s "$WORK/expected.cfg" "$WORK/game/copie.cfg" || fail "copie.cfg n'est pas le fichier enregistré"
wait_for "le focus clavier revenu sur la fenêtre principale" give_focus "$MAIN"
# Ctrl+Alt+Z puts ADMIRAL's stock values back; Ctrl+S writes the copy, not the file the user kept.
step "Ctrl+Alt+Z"
xdotool keydown --clearmodifiers Control_L keydown Alt_L sleep 0.1 key z sleep 0.1 keyup Alt_L keyup Control_L
ctrl_key s
wait_for "copie.cfg enregistré par Ctrl+S (ADMIRAL fMass=1650.0)" mass_in "$WORK/game/copie.cfg" 1650.0
cmp -s "$WORK/expected.cfg" "$WORK/game/handling.cfg" || fail "Ctrl+S après « Enregistrer sous » a écrit handling.cfg"
ctrl_key f
quit_app "l'arrêt de l'éditeur après « Enregistrer sous » et Ctrl+S"

echo "e2e_edit_save: OK (ADMIRAL fMass = $NEW_MASS, $(wc -c <"$WORK/expected.cfg") octets identiques)"
