#!/usr/bin/env bash
# The Windows installer and the portable zip as a user gets them, under Wine, in a prefix of the test's own:
# a silent install for all users, then one for the current user beside it; their files, Start-menu shortcuts,
# "Programmes et fonctionnalités" entries and "Ouvrir avec Vireclat" verb; the installed vireclat.exe opens a
# handling.cfg on a private X server until its window shows, and is closed; each installation is removed by
# its own silent uninstaller, the other one staying whole, and nothing is left but the user's settings, which a
# silent uninstall keeps; an uninstall answered « Oui » removes them. The installed read-me is the installed
# program's own. Then the zip's contents, and its program, portable: its settings go to vireclat.ini beside it,
# never to the registry, and that file read-only leaves the run on its defaults, said once.
#
# Usage: test_installer.sh BUILD_DIR VERSION [WINE]
# Exit code 77: a Linux tool the test needs is missing (scripts/install-deps.sh).
set -u

# shellcheck source=../../support/xvfb.sh
source "$(dirname "$0")/../../support/xvfb.sh"

BUILD=${1:?usage: $0 BUILD_DIR VERSION [WINE]}
VERSION=${2:?usage: $0 BUILD_DIR VERSION [WINE]}
WINE=${3:-/usr/lib/wine/wine64}
SETUP=$BUILD/vireclat-$VERSION-setup.exe
ZIP=$BUILD/vireclat-$VERSION-windows-x64.zip
# Every wait polls until this many seconds have passed, and all of them end within TOTAL seconds (under
# CTest's timeout, so that the test always cleans up and says where it stopped).
WAIT=${VIRECLAT_INSTALLER_WAIT:-120}
TOTAL=${VIRECLAT_INSTALLER_TOTAL:-450}

APP_PID=
WORK=
WINESERVER=
STEP="démarrage"
FAILED=

step() {
    STEP=$*
    echo "packaging_windows_installer: [${SECONDS} s] $STEP"
}

fail() {
    FAILED=1
    echo "packaging_windows_installer: ÉCHEC à ${SECONDS} s, étape « $STEP » : $*" >&2
    # A message box in place of the window says more than the missing window.
    if [[ -n $XVFB_PID ]]; then
        echo "  fenêtres visibles :" >&2
        for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
            echo "    $w « $(xdotool getwindowname "$w" 2>/dev/null) »" >&2
        done
    fi
    if [[ -n $WORK && -s $WORK/app.log ]]; then
        echo "  sortie de vireclat.exe :" >&2
        sed 's/^/    /' "$WORK/app.log" >&2
    fi
    xvfb_report >&2
    exit 1
}

skip() {
    echo "packaging_windows_installer: IGNORÉ : $*" >&2
    exit 77
}

cleanup() {
    local status=$?
    if ((status != 0 && status != 77)) && [[ -z $FAILED ]]; then
        echo "packaging_windows_installer: ÉCHEC : arrêt inattendu (code $status) à ${SECONDS} s, étape « $STEP »" >&2
    fi
    # Only what this script started: the program, every Wine process of the test's own prefix, its X server.
    stop_app
    [[ -n $WINESERVER && -n ${WINEPREFIX:-} && -d $WINEPREFIX ]] && "$WINESERVER" -k 2>/dev/null
    stop_private_xvfb
    [[ -n $WORK ]] && rm -rf "$WORK"
}
trap cleanup EXIT
trap 'fail "interrompu par un signal"' INT TERM HUP

# --- Tools -----------------------------------------------------------------------------------------

[[ -x $WINE ]] || WINE=$(command -v wine64 || command -v wine) || skip "wine64 manquant"
for server in "$(dirname "$WINE")/wineserver64" "$(dirname "$WINE")/wineserver" "$(command -v wineserver64)" \
    "$(command -v wineserver)"; do
    [[ -x $server ]] && { WINESERVER=$server; break; }
done
[[ -n $WINESERVER ]] || skip "wineserver manquant"
for tool in Xvfb xdotool unzip iconv od cmp timeout; do
    command -v "$tool" >/dev/null || skip "$tool manquant (voir scripts/install-deps.sh)"
done

# Seconds left for one wait: WAIT, or less near the end of TOTAL.
remaining() {
    local left=$((TOTAL - SECONDS))
    ((left < WAIT)) && echo $((left > 1 ? left : 1)) || echo "$WAIT"
}

wait_for() {
    local what=$1
    shift
    local deadline=$((SECONDS + $(remaining)))
    until "$@"; do
        ((SECONDS < deadline)) || fail "délai dépassé en attendant : $what"
        if [[ -n $APP_PID ]] && ! kill -0 "$APP_PID" 2>/dev/null; then
            wait "$APP_PID"
            local code=$?
            APP_PID=
            fail "vireclat.exe s'est arrêté (code $code) en attendant : $what"
        fi
        sleep 0.2
    done
}

# wine_run ARGS...: one Windows program, its output in $WORK/wine.out; never through a pipe, which Wine's
# background services would inherit and hold open.
wine_run() {
    timeout "$(remaining)" "$WINE" "$@" >"$WORK/wine.out" 2>&1
}

# Waits until every process of the prefix has ended: an NSIS uninstaller copies itself to %TEMP% and goes
# on from there while the command that started it has already returned.
settle() {
    timeout "$(remaining)" "$WINESERVER" -w || fail "des processus Wine tournent encore après $(remaining) s"
}

# --- The files -----------------------------------------------------------------------------------------

step "fichiers à tester"
for f in "$SETUP" "$ZIP" "$BUILD/bin/vireclat.exe"; do
    [[ -s $f ]] || fail "absent : $f (cmake --build $BUILD --target windows_packages)"
done
for f in "$SETUP" "$ZIP"; do
    [[ $f -nt $BUILD/bin/vireclat.exe ]] || fail "$(basename "$f") est plus ancien que bin/vireclat.exe : \
reconstruire avec cmake --build $BUILD --target windows_packages"
done

# The PE header's machine field: makensis writes a 32-bit (0x14c) installer unless told otherwise, and the
# 64-bit Wine "runs" it without installing anything and with exit code 0.
pe_machine() {
    local pe
    pe=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
    od -An -tx2 -j$((pe + 4)) -N2 "$1" | tr -d ' '
}
step "l'installateur est un programme 64 bits"
machine=$(pe_machine "$SETUP")
[[ $machine == 8664 ]] || fail "machine PE 0x$machine au lieu de 0x8664 (x86-64) : Target amd64-unicode manque ?"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vireclat-installateur.XXXXXX") || { WORK=; fail "mktemp"; }
mkdir -p "$WORK/home" "$WORK/runtime"
chmod 700 "$WORK/runtime"

# --- The zip -------------------------------------------------------------------------------------------

step "contenu du zip"
top=vireclat-$VERSION
expected=$(printf '%s\n' "$top/CHANGELOG.md" "$top/LICENSE.txt" "$top/LISEZMOI.txt" "$top/portable.txt" \
    "$top/vireclat-cli.exe" "$top/vireclat.exe")
listing=$(unzip -Z1 "$ZIP" | LC_ALL=C sort) || fail "unzip -Z1 $ZIP"
[[ $listing == "$expected" ]] || fail "le zip contient :
$listing
au lieu de :
$expected"
unzip -q "$ZIP" -d "$WORK/zip" || fail "unzip $ZIP"
PORTABLE=$WORK/zip/$top
grep -q "Vireclat $VERSION pour Windows" "$PORTABLE/LISEZMOI.txt" || fail "LISEZMOI.txt ne nomme pas la version $VERSION"
grep -q $'\r$' "$PORTABLE/LISEZMOI.txt" || fail "LISEZMOI.txt n'a pas de fins de ligne CR LF"
cmp -s "$PORTABLE/LICENSE.txt" "$(dirname "$0")/../../../LICENSE" || fail "LICENSE.txt du zip différent de celui du projet"
# The portable read-me: the folder is the whole program, portable.txt keeps its settings beside it.
for phrase in "supprimez simplement ce dossier" "portable.txt" "vireclat.ini"; do
    grep -qF "$phrase" "$PORTABLE/LISEZMOI.txt" || fail "le LISEZMOI.txt du zip ne dit pas « $phrase »"
done
for exe in vireclat.exe vireclat-cli.exe; do
    machine=$(pe_machine "$PORTABLE/$exe")
    [[ $machine == 8664 ]] || fail "$exe du zip : machine PE 0x$machine"
done

# --- A Wine prefix of the test's own, on a private X server ------------------------------------------------

start_private_xvfb packaging_windows_installer 1024x768x24
export WINEPREFIX=$WORK/prefix HOME=$WORK/home XDG_RUNTIME_DIR=$WORK/runtime WINEDEBUG=-all
# No .NET or Gecko installer prompts; no menu entries written for the host's desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# reg.exe writes to a file in the OEM code page; the C locale makes it 437, whatever the caller's.
export LC_ALL=C

step "création du préfixe Wine (wineboot -i)"
wine_run wineboot -i || fail "wineboot -i : $(cat "$WORK/wine.out")"
settle

# Windows paths of the prefix, from its own environment, and their Linux counterparts.
wine_run cmd /c set || fail "cmd /c set : $(cat "$WORK/wine.out")"
winvar() { tr -d '\r' <"$WORK/wine.out" | sed -n "s/^$1=//p"; }
PROGRAMFILES=$(winvar ProgramW6432)
PROGRAMDATA=$(winvar ProgramData)
APPDATA=$(winvar APPDATA)
LOCALAPPDATA=$(winvar LOCALAPPDATA)
[[ -n $PROGRAMFILES && -n $PROGRAMDATA && -n $APPDATA && -n $LOCALAPPDATA ]] ||
    fail "variables d'environnement du préfixe : $(cat "$WORK/wine.out")"
unix() {
    local p=${1//\\//}
    echo "$WINEPREFIX/drive_c${p#[Cc]:}"
}
ALL_DIR="$PROGRAMFILES\\Vireclat"
ALL_LNK="$PROGRAMDATA\\Microsoft\\Windows\\Start Menu\\Programs\\Vireclat.lnk"
USER_DIR="$LOCALAPPDATA\\Programs\\Vireclat"
USER_LNK="$APPDATA\\Microsoft\\Windows\\Start Menu\\Programs\\Vireclat.lnk"
UNINSTALL='Software\Microsoft\Windows\CurrentVersion\Uninstall\Vireclat'
VERB='Software\Classes\SystemFileAssociations\.cfg\shell\Vireclat'
APPLICATION='Software\Classes\Applications\vireclat.exe'
SETTINGS='HKCU\Software\Vireclat'

# reg_read KEY: the values of KEY (not of its subkeys) in VALUE[name] and TYPE[name]; status 1 if KEY is missing.
declare -A VALUE TYPE
reg_read() {
    VALUE=() TYPE=()
    wine_run reg query "$1" || return 1
    local name type data
    while IFS=$'\t' read -r name type data; do
        VALUE[$name]=$data
        TYPE[$name]=$type
    done < <(iconv -f CP437 -t UTF-8 "$WORK/wine.out" | tr -d '\r' |
        sed -n 's/^    \(.*\)    \(REG_[A-Z_]*\)    \(.*\)$/\1\t\2\t\3/p')
}

# expect_value KEY NAME TYPE DATA
expect_value() {
    [[ ${TYPE[$2]+set} ]] || fail "$1 : pas de valeur $2"
    [[ ${TYPE[$2]} == "$3" && ${VALUE[$2]} == "$4" ]] ||
        fail "$1 : $2 vaut ${TYPE[$2]} « ${VALUE[$2]} » au lieu de $3 « $4 »"
}

expect_no_key() {
    ! wine_run reg query "$1" || fail "la clé $1 existe encore : $(tr -d '\r' <"$WORK/wine.out")"
}

# What an installation may touch and an uninstallation must give back: the registry trees, and the folders
# programs and shortcuts go to.
SNAPSHOT_KEYS=(
    'HKLM\Software\Classes\.cfg' 'HKCU\Software\Classes\.cfg'
    'HKLM\Software\Classes\SystemFileAssociations' 'HKCU\Software\Classes\SystemFileAssociations'
    'HKLM\Software\Classes\Applications' 'HKCU\Software\Classes\Applications'
    'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
    'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'
)
snapshot() {
    local key out=$1
    : >"$out"
    for key in "${SNAPSHOT_KEYS[@]}"; do
        wine_run reg query "$key" /s
        echo "== $key (code $?)" >>"$out"
        tr -d '\r' <"$WORK/wine.out" >>"$out"
    done
    # The per-user programs folder may stay: Windows has it anyway, and it is not the installer's.
    (cd "$WINEPREFIX/drive_c" && find "Program Files" ProgramData/Microsoft/Windows/Start\ Menu \
        users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu users/*/AppData/Local/Programs \
        -mindepth 1 2>/dev/null | LC_ALL=C sort) >>"$out"
}

# The keys that say what opens .cfg files.
cfg_keys() {
    local key
    for key in 'HKCR\.cfg' 'HKLM\Software\Classes\.cfg' 'HKCU\Software\Classes\.cfg'; do
        wine_run reg query "$key" /s
        echo "== $key (code $?)"
        tr -d '\r' <"$WORK/wine.out"
    done
}

# Keys every Windows has, which a new Wine prefix may lack: the installer writes below them, and its
# uninstaller must leave them.
step "clés que Windows a d'office"
printf 'REGEDIT4\r\n' >"$WORK/windows.reg"
for root in HKEY_LOCAL_MACHINE HKEY_CURRENT_USER; do
    for key in 'Software\Classes\SystemFileAssociations' 'Software\Classes\Applications' \
        'Software\Microsoft\Windows\CurrentVersion\Uninstall'; do
        printf '\r\n[%s\\%s]\r\n' "$root" "$key" >>"$WORK/windows.reg"
    done
done
wine_run reg import 'Z:'"${WORK//\//\\}"'\windows.reg' || fail "reg import : $(cat "$WORK/wine.out")"

step "état du préfixe avant toute installation"
snapshot "$WORK/before"
cfg_keys >"$WORK/cfg-before"

# check_installation ROOT DIR LNK: what one installation must have written, ROOT being HKLM or HKCU.
check_installation() {
    local root=$1 dir=$2 lnk=$3 f udir key
    udir=$(unix "$dir")
    for f in vireclat.exe vireclat-cli.exe LISEZMOI.txt LICENSE.txt CHANGELOG.md desinstaller.exe; do
        [[ -s $udir/$f ]] || fail "absent après l'installation : $dir\\$f"
    done
    for f in vireclat.exe vireclat-cli.exe LICENSE.txt CHANGELOG.md; do
        cmp -s "$udir/$f" "$PORTABLE/$f" || fail "$dir\\$f diffère du même fichier dans le zip"
    done
    # The installed program is not the portable one: no marker, and a read-me of its own.
    [[ ! -e $udir/portable.txt ]] || fail "$dir\\portable.txt installé : le programme installé serait portable"
    grep -q $'\r$' "$udir/LISEZMOI.txt" || fail "$dir\\LISEZMOI.txt n'a pas de fins de ligne CR LF"
    for phrase in "Vireclat $VERSION pour Windows" "Ouvrir avec Vireclat" 'HKEY_CURRENT_USER\Software\Vireclat' \
        "Programmes et" "desinstaller.exe" "Ne supprimez pas simplement le dossier"; do
        grep -qF "$phrase" "$udir/LISEZMOI.txt" || fail "$dir\\LISEZMOI.txt ne dit pas « $phrase »"
    done
    ! grep -qF "supprimez simplement ce dossier" "$udir/LISEZMOI.txt" ||
        fail "$dir\\LISEZMOI.txt est celui de la version portable"
    # Wine's shell links hold the target's path as plain text in their LinkInfo block.
    [[ -s $(unix "$lnk") ]] || fail "raccourci absent du menu Démarrer : $lnk"
    grep -aqF "$dir\\vireclat.exe" "$(unix "$lnk")" || fail "le raccourci $lnk ne mène pas à $dir\\vireclat.exe"

    key="$root\\$UNINSTALL"
    reg_read "$key" || fail "clé de désinstallation absente : $key"
    expect_value "$key" DisplayName REG_SZ "Vireclat"
    expect_value "$key" DisplayVersion REG_SZ "$VERSION"
    expect_value "$key" Publisher REG_SZ "L'équipe Vireclat"
    expect_value "$key" DisplayIcon REG_SZ "$dir\\vireclat.exe,0"
    expect_value "$key" InstallLocation REG_SZ "$dir"
    expect_value "$key" UninstallString REG_SZ "\"$dir\\desinstaller.exe\""
    expect_value "$key" QuietUninstallString REG_SZ "\"$dir\\desinstaller.exe\" /S"
    expect_value "$key" NoModify REG_DWORD 0x1
    expect_value "$key" NoRepair REG_DWORD 0x1
    [[ ${TYPE[EstimatedSize]:-} == REG_DWORD ]] || fail "$key : EstimatedSize n'est pas un REG_DWORD"
    local kib=$((VALUE[EstimatedSize])) bytes
    bytes=$(cat "$udir"/* | wc -c)
    ((kib * 1024 > bytes * 9 / 10 && kib * 1024 < bytes * 11 / 10)) ||
        fail "$key : EstimatedSize $kib Kio pour $((bytes / 1024)) Kio installés"

    reg_read "$root\\$VERB" || fail "verbe « Ouvrir avec Vireclat » absent : $root\\$VERB"
    expect_value "$root\\$VERB" MUIVerb REG_SZ "Ouvrir avec Vireclat"
    expect_value "$root\\$VERB" AppliesTo REG_SZ 'System.FileName:="handling.cfg"'
    reg_read "$root\\$VERB\\command" || fail "commande du verbe absente : $root\\$VERB\\command"
    expect_value "$root\\$VERB\\command" "(Default)" REG_SZ "\"$dir\\vireclat.exe\" \"%1\""
    reg_read "$root\\$APPLICATION" || fail "clé absente : $root\\$APPLICATION"
    expect_value "$root\\$APPLICATION" FriendlyAppName REG_SZ "Vireclat"
    reg_read "$root\\$APPLICATION\\SupportedTypes" || fail "clé absente : $root\\$APPLICATION\\SupportedTypes"
    expect_value "$root\\$APPLICATION\\SupportedTypes" .cfg REG_SZ ""

    # .cfg files in general stay with whatever opened them before.
    cfg_keys >"$WORK/cfg"
    diff -u "$WORK/cfg-before" "$WORK/cfg" >"$WORK/diff" || fail "l'installation a touché aux fichiers .cfg :
$(cat "$WORK/diff")"
}

check_removed() {
    local root=$1 dir=$2 lnk=$3
    [[ ! -e $(unix "$dir") ]] || fail "dossier laissé par la désinstallation : $dir ($(ls -A "$(unix "$dir")"))"
    [[ ! -e $(unix "$lnk") ]] || fail "raccourci laissé par la désinstallation : $lnk"
    expect_no_key "$root\\$UNINSTALL"
    expect_no_key "$root\\$VERB"
    expect_no_key "$root\\$APPLICATION"
}

# --- For all users -------------------------------------------------------------------------------------

step "installation silencieuse pour tous les utilisateurs (/S)"
wine_run "$SETUP" /S || fail "l'installateur a échoué (code $?) : $(cat "$WORK/wine.out")"
settle

step "fichiers, raccourci, clé de désinstallation et verbe (tous les utilisateurs)"
check_installation HKLM "$ALL_DIR" "$ALL_LNK"

# --- The installed program ---------------------------------------------------------------------------------

step "vireclat-cli.exe installé écrit un handling.cfg"
GAME='C:\Mon jeu\data\handling.cfg'
mkdir -p "$(dirname "$(unix "$GAME")")"
wine_run "$ALL_DIR\\vireclat-cli.exe" stock -o "$GAME" || fail "vireclat-cli stock : $(cat "$WORK/wine.out")"
[[ -s $(unix "$GAME") ]] || fail "vireclat-cli stock n'a rien écrit dans $GAME"

# The program the verb names, started as Explorer would, with the file in place of %1.
reg_read "HKLM\\$VERB\\command" || fail "commande du verbe absente"
command=${VALUE["(Default)"]}
program=${command#\"}
program=${program%%\"*}
step "vireclat.exe installé ouvre $GAME (commande du verbe : $command)"
"$WINE" "$program" "$GAME" >"$WORK/app.log" 2>&1 &
APP_PID=$!
TITLE="Vireclat V$VERSION - Ouverture de : handling.cfg"
title_re="^$(sed 's/[.[\*^$]/\\&/g' <<<"$TITLE")\$"
window_shown() { [[ -n $(xdotool search --onlyvisible --name "$title_re" 2>/dev/null) ]]; }
wait_for "la fenêtre « $TITLE »" window_shown

step "fermeture de la fenêtre (WM_CLOSE, comme sa case de fermeture)"
wine_run taskkill /im vireclat.exe || fail "taskkill : $(cat "$WORK/wine.out")"
app_ended() { ! kill -0 "$APP_PID" 2>/dev/null; }
deadline=$((SECONDS + $(remaining)))
until app_ended; do
    ((SECONDS < deadline)) || fail "vireclat.exe ne s'est pas fermé"
    sleep 0.2
done
wait "$APP_PID"
code=$?
APP_PID=
((code == 0)) || fail "vireclat.exe a fini avec le code $code"
settle

step "le programme installé garde ses réglages dans le registre ($SETTINGS)"
wine_run reg query "$SETTINGS\\vireclat" || fail "pas de réglages dans $SETTINGS\\vireclat"
grep -q fichiersRecents "$WORK/wine.out" || fail "$SETTINGS\\vireclat sans fichiers récents"

# --- For the current user, beside it ---------------------------------------------------------------

step "installation silencieuse pour l'utilisateur seul (/S /CurrentUser)"
wine_run "$SETUP" /S /CurrentUser || fail "l'installateur a échoué (code $?) : $(cat "$WORK/wine.out")"
settle

step "fichiers, raccourci, clé de désinstallation et verbe (utilisateur seul)"
check_installation HKCU "$USER_DIR" "$USER_LNK"
check_installation HKLM "$ALL_DIR" "$ALL_LNK"

# --- Uninstalling, each with the command "Programmes et fonctionnalités" runs -------------------------------

# uninstall ROOT: runs the QuietUninstallString of ROOT's key.
uninstall() {
    reg_read "$1\\$UNINSTALL" || fail "clé de désinstallation absente : $1\\$UNINSTALL"
    local quiet=${VALUE[QuietUninstallString]} program
    program=${quiet#\"}
    program=${program%%\"*}
    [[ $quiet == "\"$program\" /S" ]] || fail "QuietUninstallString inattendue : $quiet"
    wine_run "$program" /S || fail "le désinstallateur a échoué (code $?) : $(cat "$WORK/wine.out")"
    settle
}

step "désinstallation silencieuse de l'installation de l'utilisateur"
uninstall HKCU
check_removed HKCU "$USER_DIR" "$USER_LNK"
step "l'installation pour tous les utilisateurs est intacte"
check_installation HKLM "$ALL_DIR" "$ALL_LNK"

step "désinstallation silencieuse de l'installation pour tous les utilisateurs"
uninstall HKLM
check_removed HKLM "$ALL_DIR" "$ALL_LNK"

step "la désinstallation silencieuse garde les réglages de l'utilisateur"
wine_run reg query "$SETTINGS" /s || fail "réglages effacés par la désinstallation silencieuse : $SETTINGS"
grep -q fichiersRecents "$WORK/wine.out" || fail "$SETTINGS ne garde pas les fichiers récents : $(tr -d '\r' <"$WORK/wine.out")"

step "rien ne reste : registre et dossiers comme avant l'installation"
snapshot "$WORK/after"
diff -u "$WORK/before" "$WORK/after" >"$WORK/diff" || fail "différences avec l'état d'avant l'installation :
$(cat "$WORK/diff")"

# --- Uninstalling as a user does, answering the question about the settings -----------------------------

step "installation pour l'utilisateur seul, puis désinstallation par ses pages"
wine_run "$SETUP" /S /CurrentUser || fail "l'installateur a échoué (code $?) : $(cat "$WORK/wine.out")"
settle
reg_read "HKCU\\$UNINSTALL" || fail "clé de désinstallation absente : HKCU\\$UNINSTALL"
uninstaller=${VALUE[UninstallString]#\"}
uninstaller=${uninstaller%\"}
"$WINE" "$uninstaller" >"$WORK/un.log" 2>&1 &
UN_PID=$!
# The uninstaller's window: the confirmation page, whose default button uninstalls.
un_window() { UN=$(xdotool search --onlyvisible --name 'Vireclat' 2>/dev/null | head -n1); [[ -n $UN ]]; }
wait_for "la fenêtre du désinstallateur" un_window
press_in() { xdotool windowfocus "$1" >/dev/null 2>&1; xdotool key --delay 100 "$2"; }
press_in "$UN" Return
# The question, another window of its own; « Oui » by its mnemonic (Wine's buttons in the C locale: &Yes, &No).
question() {
    local w
    for w in $(xdotool search --onlyvisible --name 'Vireclat' 2>/dev/null); do
        [[ $w != "$UN" ]] && { QUESTION=$w; return 0; }
    done
    return 1
}
wait_for "la question sur les réglages" question
question_gone() { ! xdotool search --onlyvisible --name 'Vireclat' 2>/dev/null | grep -qx "$QUESTION"; }
# Pressed again until the box goes: on a loaded machine a key sent before the box had the focus is lost.
deadline=$((SECONDS + $(remaining)))
until question_gone; do
    ((SECONDS < deadline)) || fail "la question sur les réglages ne se ferme pas"
    press_in "$QUESTION" y
    sleep 1
done
# The last page: its default button closes.
un_closed() { ! xdotool search --onlyvisible --name 'Vireclat' 2>/dev/null | grep -q .; }
deadline=$((SECONDS + $(remaining)))
until un_closed; do
    ((SECONDS < deadline)) || fail "le désinstallateur ne se ferme pas"
    un_window && press_in "$UN" Return
    sleep 1
done
wait "$UN_PID"
settle
check_removed HKCU "$USER_DIR" "$USER_LNK"
expect_no_key "$SETTINGS"

# --- The portable program ------------------------------------------------------------------------------

step "vireclat-cli.exe du zip, sans installation"
wine_run "$PORTABLE/vireclat-cli.exe" --version || fail "vireclat-cli --version : $(cat "$WORK/wine.out")"
[[ $(tr -d '\r' <"$WORK/wine.out") == "vireclat-cli $VERSION" ]] ||
    fail "vireclat-cli --version du zip : « $(cat "$WORK/wine.out") »"

# open_and_close PROGRAM FILE: the editor opens FILE until its window shows, then is closed as its close box
# does; its output in $WORK/app.log.
open_and_close() {
    "$WINE" "$1" "$2" >"$WORK/app.log" 2>&1 &
    APP_PID=$!
    wait_for "la fenêtre « $TITLE »" window_shown
    wine_run taskkill /im vireclat.exe || fail "taskkill : $(cat "$WORK/wine.out")"
    local deadline=$((SECONDS + $(remaining))) code
    until app_ended; do
        ((SECONDS < deadline)) || fail "vireclat.exe ne s'est pas fermé"
        sleep 0.2
    done
    wait "$APP_PID"
    code=$?
    APP_PID=
    ((code == 0)) || fail "vireclat.exe a fini avec le code $code"
    settle
}

settings_dump() {
    wine_run reg query "$SETTINGS" /s
    echo "code $?"
    tr -d '\r' <"$WORK/wine.out"
}

step "vireclat.exe du zip ouvre $GAME : réglages dans vireclat.ini à côté de lui, rien dans le registre"
settings_dump >"$WORK/settings-before"
INI=$PORTABLE/vireclat.ini
[[ ! -e $INI ]] || fail "vireclat.ini est déjà dans le zip"
open_and_close "$PORTABLE/vireclat.exe" "$GAME"
[[ -s $INI ]] || fail "pas de vireclat.ini à côté du programme portable"
grep -q '^fichiersRecents=' "$INI" || fail "vireclat.ini sans fichiers récents : $(cat "$INI")"
grep -qF 'Mon jeu' "$INI" || fail "vireclat.ini ne nomme pas le fichier ouvert : $(cat "$INI")"
settings_dump >"$WORK/settings-after"
diff -u "$WORK/settings-before" "$WORK/settings-after" >"$WORK/diff" ||
    fail "le programme portable a écrit dans le registre :
$(cat "$WORK/diff")"

step "vireclat.ini en lecture seule : réglages par défaut, dit une fois, rien d'écrit"
cp "$INI" "$WORK/ini-before"
chmod a-w "$INI"
open_and_close "$PORTABLE/vireclat.exe" "$GAME"
cmp -s "$INI" "$WORK/ini-before" || fail "vireclat.ini en lecture seule a changé"
said=$(grep -c "ne seront pas enregistrés pendant cette session" "$WORK/app.log")
((said == 1)) || fail "le programme portable l'a dit $said fois au lieu d'une : $(cat "$WORK/app.log")"
grep -qF 'vireclat.ini' "$WORK/app.log" || fail "le message ne nomme pas vireclat.ini : $(cat "$WORK/app.log")"
settings_dump >"$WORK/settings-after"
diff -u "$WORK/settings-before" "$WORK/settings-after" >"$WORK/diff" ||
    fail "le programme portable a écrit dans le registre :
$(cat "$WORK/diff")"
chmod u+w "$INI"

echo "packaging_windows_installer: réussi en ${SECONDS} s ; $(basename "$SETUP") $(($(wc -c <"$SETUP") / 1024)) Kio," \
    "$(basename "$ZIP") $(($(wc -c <"$ZIP") / 1024)) Kio, vireclat.exe $(($(wc -c <"$PORTABLE/vireclat.exe") / 1024)) Kio"
