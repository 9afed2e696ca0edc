#!/usr/bin/env bash
# End-to-end run of vireclat.exe under Wine as a Windows user runs it, on a private X server with Qt's default
# `windows` platform: the test's own Wine prefix holds the game's registry key in the 32-bit view (written by
# Wine's reg.exe, as the game's installer does) naming a folder with a space and an accent; Ctrl+O must propose
# that folder's data\handling.cfg in the system's file dialog, titled « Ouvrir »; the file is opened from there, ADMIRAL's mass is
# changed with real key presses and saved with Ctrl+S, changed again, and the window is closed with Alt+F4, whose
# unsaved-changes question saves. Both saves are compared byte for byte with what vireclat-cli.exe writes for the
# same edits. Then the program is started with the file's Windows name on its command line and must open it.
# Pictures of the dialog and of the window are kept in OUT_DIR. First, TAILLE_FENETRE_EXE shows the same main
# window with the windowsvista style that Windows users get, at scale 1, and must find it whole without a scroll
# bar (the window tests measure it offscreen, in Fusion).
#
# Usage: e2e_windows.sh VIRECLAT_EXE VIRECLAT_CLI_EXE LISTER_FENETRES_EXE OUT_DIR VERSION TAILLE_FENETRE_EXE
set -u

# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"
# shellcheck source=../support/wine.sh
source "$(dirname "$0")/../support/wine.sh"

APP=${1:?usage: $0 VIRECLAT_EXE VIRECLAT_CLI_EXE LISTER_FENETRES_EXE OUT_DIR VERSION TAILLE_FENETRE_EXE}
CLI=${2:?}
LISTER=${3:?}
OUT=${4:?}
VERSION=${5:?}
TAILLE=${6:?}
TITLE="Vireclat V$VERSION"
MASS_SAVED=1777.5
MASS_CLOSED=1888.5
# Every wait polls until this many seconds have passed, and all of them end within TOTAL seconds (under CTest's
# 600 s timeout, so this script always gets to clean up after itself and say why it stopped). Creating a Wine
# prefix takes 20 s on an idle machine, several times that on a loaded one.
WAIT=${VIRECLAT_E2E_WAIT:-150}
TOTAL=${VIRECLAT_E2E_TOTAL:-560}

APP_PID=
WORK=
WINE=
WINESERVER=
STEP="démarrage"
FAILED=

step() {
    STEP=$*
    echo "e2e_windows: [${SECONDS} s] $STEP"
}

# The Windows side of the windows: titles and the controls X does not see (the file dialog's fields).
list_wine_windows() {
    [[ -n $WORK && -d $WORK/prefix && -n ${DISPLAY:-} ]] || return 0
    (cd "$WORK" && timeout 30 "$WINE" "$LISTER") 2>/dev/null
}

fail() {
    FAILED=1
    echo "e2e_windows: ÉCHEC à ${SECONDS} s, étape « $STEP » : $*" >&2
    if [[ -n ${DISPLAY:-} && -n $XVFB_PID ]]; then
        echo "  fenêtres X visibles :" >&2
        local w name
        for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
            name=$(xdotool getwindowname "$w" 2>/dev/null)
            [[ -n $name ]] && echo "    $w pid $(xdotool getwindowpid "$w" 2>/dev/null) « $name »" >&2
        done
        echo "  focus X : $(xdotool getwindowfocus 2>/dev/null)" >&2
        echo "  fenêtres Windows (lister_fenetres) :" >&2
        list_wine_windows | sed 's/^/    /' >&2
        import -window root "$OUT/e2e_windows_echec.png" 2>/dev/null &&
            echo "  image de l'écran : $OUT/e2e_windows_echec.png" >&2
    fi
    if [[ -n $APP_PID ]] && ! kill -0 "$APP_PID" 2>/dev/null; then
        echo "  vireclat.exe s'est arrêté" >&2
    fi
    for log in app.log wine.log; do
        if [[ -n $WORK && -s $WORK/$log ]]; then
            echo "  $log :" >&2
            sed 's/^/    /' "$WORK/$log" >&2
        fi
    done
    xvfb_report >&2
    exit 1
}

cleanup() {
    local status=$?
    if ((status != 0 && status != 77)) && [[ -z $FAILED ]]; then
        echo "e2e_windows: ÉCHEC : arrêt inattendu (code $status) à ${SECONDS} s, étape « $STEP »" >&2
    fi
    # Only what this script started: the program, then the private prefix's server and its processes.
    stop_app
    if [[ -n $WORK && -d $WORK/prefix && -n $WINESERVER ]]; then
        WINEPREFIX=$WORK/prefix timeout 30 "$WINESERVER" -k 2>/dev/null
        WINEPREFIX=$WORK/prefix timeout 30 "$WINESERVER" -w 2>/dev/null
    fi
    stop_private_xvfb
    [[ -n $WORK ]] && rm -rf "$WORK"
}
trap cleanup EXIT
trap 'fail "interrompu par un signal"' INT TERM HUP

for tool in Xvfb xdotool import; do
    if ! command -v "$tool" >/dev/null; then
        echo "e2e_windows: IGNORÉ : $tool manquant (voir scripts/install-deps.sh)" >&2
        exit 77
    fi
done
WINE=/usr/lib/wine/wine64
[[ -x $WINE ]] || WINE=$(command -v wine64 || command -v wine)
WINESERVER=/usr/lib/wine/wineserver64
[[ -x $WINESERVER ]] || WINESERVER=$(command -v wineserver64 || command -v wineserver)
if [[ -z $WINE || -z $WINESERVER ]]; then
    echo "e2e_windows: IGNORÉ : Wine manquant (voir scripts/install-deps.sh)" >&2
    exit 77
fi
for f in "$APP" "$CLI" "$LISTER" "$TAILLE"; do
    [[ -f $f ]] || fail "programme introuvable : $f"
done
mkdir -p "$OUT" || fail "mkdir $OUT"
if ! APP=$(realpath "$APP") || ! CLI=$(realpath "$CLI") || ! LISTER=$(realpath "$LISTER") ||
    ! TAILLE=$(realpath "$TAILLE") || ! OUT=$(realpath "$OUT"); then
    fail "realpath"
fi

WORK="${TMPDIR:-/tmp}/vireclat-e2e-windows-$$-$RANDOM$RANDOM"
mkdir -m 700 "$WORK" || { WORK=; fail "mkdir"; }
mkdir -p "$WORK/home" "$WORK/run" "$WORK/runtime"
chmod 700 "$WORK/runtime"
rm -f "$OUT"/e2e_windows*.png

# Wine hands every variable but QT_* to the program, and WINEQT_* as QT_*: none of them may choose another
# platform or scale for this run. UTF-8 names: the folder's accent goes to Wine as UTF-8.
for v in $(compgen -e); do
    case $v in QT_* | WINEQT_* | WAYLAND_DISPLAY) unset "$v" ;; esac
done
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_STATE_HOME=$WORK/home/.local/state
export XDG_RUNTIME_DIR=$WORK/runtime LANG=C.UTF-8 LC_ALL=C.UTF-8
export WINEPREFIX=$WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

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
            fail "vireclat.exe s'est arrêté en attendant : $what"
        fi
        sleep 0.2
    done
}

# A Wine command of the setup, bounded in time; its output goes to wine.log, shown by fail.
wine_run() {
    local left=$((TOTAL - SECONDS))
    ((left > WAIT)) && left=$WAIT
    ((left > 0)) || fail "temps total dépassé ($TOTAL s)"
    (cd "$WORK" && timeout "$left" "$WINE" "$@") 2>>"$WORK/wine.log"
}

# --- A private X server, then the test's own Wine prefix ------------------------------------------

step "démarrage de Xvfb"
start_private_xvfb e2e_windows 1280x1024x24
step "serveur X $DISPLAY prêt"

step "création du préfixe Wine (wineboot -i)"
wine_run wineboot -i >/dev/null || fail "wineboot -i a échoué (code $?)"
# Without a window manager, a managed window's closing waits about 2 s: Wine's unmanaged windows close at once.
wine_run reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null ||
    fail "reg add Managed=N a échoué"
step "police Tahoma de Wine dans le préfixe"
wine_tahoma wine_run 2>>"$WORK/wine.log" || fail "Tahoma : $(tail -n 1 "$WORK/wine.log")"

# The game as its installer leaves it: the 32-bit view of HKLM, which a 64-bit Windows keeps under Wow6432Node.
GAME_WIN='C:\Jeux Été\GTA San Andreas'
GAME="$WINEPREFIX/drive_c/Jeux Été/GTA San Andreas"
KEY='HKLM\SOFTWARE\Rockstar Games\GTA San Andreas\Installation'
step "clé du jeu dans le registre (vue 32 bits)"
# The installer writes the program's name between double quotes, which the proposal drops with the name.
wine_run reg add "$KEY" /v ExePath /t REG_SZ /d "\"$GAME_WIN\\gta_sa.exe\"" /reg:32 /f >/dev/null ||
    fail "reg add ExePath /reg:32 a échoué"
# The server writes the registry to disk when it quits: the key must be in the 32-bit view (Wow6432Node), its
# value with the accents as UTF-16 code units.
timeout "$WAIT" "$WINESERVER" -w
awk '/^\[/ { cle = $0 } /^"ExePath"=/ { print cle " " $0 }' "$WINEPREFIX/system.reg" >"$WORK/reg.txt"
grep -qF '[Software\\Wow6432Node\\Rockstar Games\\GTA San Andreas\\Installation] ' "$WORK/reg.txt" ||
    fail "la clé n'est pas dans la vue 32 bits (Wow6432Node) de system.reg : $(cat "$WORK/reg.txt")"
grep -qF '"ExePath"="\"C:\\Jeux \xc9t\xe9\\GTA San Andreas\\gta_sa.exe\""' "$WORK/reg.txt" ||
    fail "ExePath dans system.reg : $(cat "$WORK/reg.txt")"
# One server for the rest of the run: left alone it quits a few seconds after its last client, and a program
# starting in that moment fails.
"$WINESERVER" -p || fail "wineserver -p"
# The prefix's background services start with the first program and stay while the server lives: started here on
# /dev/null, or they would hold open the output pipe of the first command whose output is read.
wine_run cmd /c exit 0 </dev/null >/dev/null || fail "démarrage des services du préfixe"

# --- The main window's size in Windows' own style -------------------------------------------------

# The same window as vireclat.exe's, with its platform and style plugins, on this 1280 × 1024 screen at Wine's
# 96 dpi: the form must show whole, no scroll bar, within the size that fits a 1366 × 768 screen.
step "taille de la fenêtre dans le style windowsvista (taille_fenetre.exe)"
wine_run "$TAILLE" >"$WORK/taille.txt" </dev/null
status=$?
sed 's/^/  /' "$WORK/taille.txt"
((status == 0)) || fail "taille_fenetre.exe : code $status"

# --- The game's file and the expected results, from the command-line tool -----------------------

step "fichier du jeu : $GAME_WIN\\data\\handling.cfg"
mkdir -p "$GAME/data" || fail "mkdir $GAME/data"
: >"$GAME/gta_sa.exe"
wine_run "$CLI" stock >"$WORK/stock.txt" || fail "vireclat-cli.exe stock a échoué"
grep -q '^ADMIRAL 1650\.0 ' "$WORK/stock.txt" || fail "ADMIRAL 1650.0 absent de vireclat-cli.exe stock"
# The game's own layout: a comment header, CR LF line ends.
{
    printf '; Author: Vireclat e2e Windows\r\n;\r\n'
    sed 's/$/\r/' "$WORK/stock.txt"
} >"$WORK/original.cfg" || fail "construction du fichier d'essai"
cp "$WORK/original.cfg" "$GAME/data/handling.cfg" || fail "copie du fichier d'essai"
# Showing a vehicle writes its flag texts with eight digits, and a save keeps them so.
for mass in "$MASS_SAVED" "$MASS_CLOSED"; do
    wine_run "$CLI" set original.cfg ADMIRAL "fMass=$mass" ModelFlags=00000000 HandlingFlags=00400000 \
        -o "expected-$mass.cfg" || fail "vireclat-cli.exe set fMass=$mass a échoué"
done
cmp -s "$WORK/expected-$MASS_SAVED.cfg" "$WORK/original.cfg" && fail "le résultat attendu ne diffère pas du fichier d'essai"

# --- The window ---------------------------------------------------------------------------------------

# From a folder with no handling.cfg: the dialog can only find the game's file through the registry.
step "démarrage de vireclat.exe"
(cd "$WORK/run" && exec "$WINE" "$APP") >"$WORK/app.log" 2>&1 &
APP_PID=$!

window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
find_main() { MAIN=$(window_named "${TITLE//./\\.}"); [[ -n $MAIN ]]; }
find_main_with_file() { MAIN=$(window_named "${TITLE//./\\.} - Ouverture de : handling\\.cfg"); [[ -n $MAIN ]]; }
wait_for "la fenêtre « $TITLE »" find_main

title_is() { [[ $(xdotool getwindowname "$MAIN" 2>/dev/null) == "$1" ]]; }
# Wine gives an unmanaged window the X focus itself when Windows activates it; asking X again does no harm.
focused_is() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }
give_focus() { focused_is "$1" || { xdotool windowfocus "$1" >/dev/null 2>&1; focused_is "$1"; }; }
wait_for "le focus clavier sur la fenêtre principale" give_focus "$MAIN"

# Held on its own before the key and released after it: on a loaded machine a quick chord's modifier was seen
# lost, which would type the letter instead.
chord() {
    step "$1+$2"
    xdotool keydown --clearmodifiers "$1" sleep 0.1 key "$2" sleep 0.1 keyup "$1"
}

# Ctrl+O: the system's file dialog, another top-level window of the same process.
chord Control_L o
find_dialog() {
    DIALOG=
    local w
    # Any other visible top-level window of the program, found whatever its title, which is checked below.
    for w in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
        [[ $w == "$MAIN" ]] && continue
        DIALOG=$w
        return 0
    done
    return 1
}
wait_for "la boîte d'ouverture de fichier après Ctrl+O" find_dialog
DIALOG_TITLE=$(xdotool getwindowname "$DIALOG")
# The system's dialog shows the title the program gives it, else none at all.
[[ $DIALOG_TITLE == Ouvrir ]] || fail "la boîte d'ouverture a pour titre « $DIALOG_TITLE » au lieu de « Ouvrir »"
# The system's dialog (Wine's comdlg32), not Qt's: its fields are Windows controls that X does not see. It
# proposes the name handling.cfg in the game's data folder; the folder shows in what Enter opens: only the game's
# data folder has a handling.cfg (without the proposal the dialog opens on the program's own folder).
dialog_proposes_game_file() {
    list_wine_windows >"$WORK/dialog.txt"
    grep -q '^  enfant classe="ExplorerBrowserControl"' "$WORK/dialog.txt" &&
        grep -q '^  enfant classe="Edit" .* texte="handling.cfg"$' "$WORK/dialog.txt"
}
wait_for "la boîte « $DIALOG_TITLE » du système et le nom handling.cfg" dialog_proposes_game_file
import -window root "$OUT/e2e_windows_ouvrir.png" || fail "capture de la boîte d'ouverture"
wait_for "le focus clavier sur la boîte « $DIALOG_TITLE »" give_focus "$DIALOG"

# Accepted as proposed: only the game's folder has a handling.cfg, so the title below shows the folder was its.
step "Entrée : ouverture du fichier proposé"
xdotool key Return
dialog_gone() { ! xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | grep -qx "$DIALOG"; }
wait_for "la fermeture de la boîte d'ouverture" dialog_gone
wait_for "le titre « $TITLE - Ouverture de : handling.cfg »" title_is "$TITLE - Ouverture de : handling.cfg"
wait_for "le focus clavier revenu sur la fenêtre principale" give_focus "$MAIN"

# Tab chain from the tree: filter box, vehicle list, tab bar, read-only identifier, then "Masse du véhicule", whose text is
# erased with plain keys (no Ctrl+A: a lost Ctrl would type an "a").
type_mass() {
    step "saisie de la masse d'ADMIRAL : $1"
    local keys=(End) _
    for _ in {1..16}; do keys+=(BackSpace); done
    xdotool key --delay 30 "${keys[@]}"
    xdotool type --delay 20 "$1"
}
step "Tab jusqu'à « Masse du véhicule »"
xdotool key --delay 60 Tab Tab Tab Tab Tab
type_mass "$MASS_SAVED"

chord Control_L s
file_is() { cmp -s "$GAME/data/handling.cfg" "$1"; }
file_changed() { ! file_is "$WORK/original.cfg"; }
wait_for "l'enregistrement de handling.cfg après Ctrl+S" file_changed
# The save replaces the file whole: once it differs, it is complete.
show_difference() {
    echo "  valeurs différentes du stock, attendu :" >&2
    (cd "$WORK" && "$WINE" "$CLI" diff "$1") 2>&1 | sed 's/^/    /' >&2
    echo "  valeurs différentes du stock, enregistré :" >&2
    cp "$GAME/data/handling.cfg" "$WORK/saved.cfg"
    (cd "$WORK" && "$WINE" "$CLI" diff saved.cfg) 2>&1 | sed 's/^/    /' >&2
}
if ! file_is "$WORK/expected-$MASS_SAVED.cfg"; then
    show_difference "expected-$MASS_SAVED.cfg"
    fail "le fichier enregistré par Ctrl+S n'est pas celui attendu"
fi
import -window root "$OUT/e2e_windows.png" || fail "capture de la fenêtre"

# A second change, left unsaved; Alt+F4 closes the window as its close button does, through the question.
type_mass "$MASS_CLOSED"
chord Alt_L F4
find_question() { QUESTION=$(window_named Vireclat); [[ -n $QUESTION ]]; }
wait_for "la question « Vireclat » sur les modifications non enregistrées" find_question
wait_for "le focus clavier sur la question" give_focus "$QUESTION"
import -window root "$OUT/e2e_windows_question.png" || fail "capture de la question"
# Enter takes « Annuler », which loses nothing: « Enregistrer » is two buttons back from it.
step "Maj+Tab deux fois puis Espace : « Enregistrer »"
xdotool key shift+Tab shift+Tab space

step "attente : l'arrêt de vireclat.exe"
deadline=$((SECONDS + WAIT))
((deadline <= TOTAL)) || deadline=$TOTAL
while kill -0 "$APP_PID" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "délai dépassé ($WAIT s) en attendant l'arrêt de vireclat.exe"
    sleep 0.2
done
wait "$APP_PID"
status=$?
APP_PID=
((status == 0)) || fail "vireclat.exe s'est terminé avec le code $status"

if ! file_is "$WORK/expected-$MASS_CLOSED.cfg"; then
    show_difference "expected-$MASS_CLOSED.cfg"
    fail "le fichier enregistré par la question n'est pas celui attendu"
fi
leftovers=$(cd "$GAME" && find . -mindepth 1 ! -path ./data ! -path ./data/handling.cfg ! -path ./gta_sa.exe)
[[ -z $leftovers ]] || fail "fichiers en trop dans le dossier du jeu : $leftovers"

# --- The file named on the command line, as Explorer's "Open with" passes it ------------------------

# Wine turns this UTF-8 argument into the UTF-16 command line a Windows program gets: spaces and accents.
step "démarrage de vireclat.exe \"$GAME_WIN\\data\\handling.cfg\""
(cd "$WORK/run" && exec "$WINE" "$APP" "$GAME_WIN\data\handling.cfg") >"$WORK/app.log" 2>&1 &
APP_PID=$!
wait_for "la fenêtre « $TITLE - Ouverture de : handling.cfg »" find_main_with_file
wait_for "le focus clavier sur la fenêtre principale" give_focus "$MAIN"
import -window root "$OUT/e2e_windows_ligne_de_commande.png" || fail "capture de la fenêtre"
# Nothing changed: Alt+F4 closes at once, with no question.
chord Alt_L F4
step "attente : l'arrêt de vireclat.exe"
deadline=$((SECONDS + WAIT))
((deadline <= TOTAL)) || deadline=$TOTAL
while kill -0 "$APP_PID" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "délai dépassé ($WAIT s) en attendant l'arrêt de vireclat.exe sans question"
    sleep 0.2
done
wait "$APP_PID"
status=$?
APP_PID=
((status == 0)) || fail "vireclat.exe (ligne de commande) s'est terminé avec le code $status"
file_is "$WORK/expected-$MASS_CLOSED.cfg" || fail "le fichier a changé sans modification"

echo "e2e_windows: OK (ADMIRAL fMass = $MASS_SAVED par Ctrl+S, $MASS_CLOSED par la question à la fermeture," \
    "$(wc -c <"$WORK/expected-$MASS_CLOSED.cfg") octets identiques ; images dans $OUT)"
